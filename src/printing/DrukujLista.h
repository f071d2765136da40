#pragma once

#include "printing/PlanStron.h"

namespace printing
{

// Prints the whole passenger list of one vehicle on the printer of document type 1, page after
// page, at zoom 1: the stage pages of its switched-on groups and the service-order pages, with
// the print run's page layout. Sets mainState().Wydrukowano whenever a page is started. A list
// without pages sends nothing. No printer at all, or a failing printer or query: a message, and
// what was printed up to there is sent. With the pause option every page is its own print job,
// sent before the pause message. False when the list could not be printed (the message came).
bool DrukujLista(const ParametryListy &parametry);

} // namespace printing
