#pragma once

#include <QString>

// Program-wide values of the stop order and route lists (the day file's dates are the
// planning's, in planning::PlanningState). One instance, reached through
// routes::routesState(); tests reset it with resetRoutesState().
namespace routes
{

struct RoutesState {
    // The vehicle whose outbound stop lists (stages 1 and 2) and whose return stop lists
    // (stages 3 and 4) are shown and printed; 0 for none.
    int IDAutaWyjazd = 0;
    int IDAutaPowrot = 0;
};

RoutesState &routesState();
void resetRoutesState();

} // namespace routes
