#pragma once

#include <QString>

// Program-wide values of the stop order and route lists. One instance, reached through
// routes::routesState(); tests reset it with resetRoutesState().
namespace routes
{

struct RoutesState {
    // The departure and return dates of the day file open on ConDzien; both empty while none
    // is open (before the first date of the run, or after a build that failed).
    QString DataWyjazdu;
    QString DataPowrotu;
    // The dates of the last build, kept when it failed: the gate of the day database builds
    // them again when the file is stale or missing.
    QString DataWyjazduBudowy;
    QString DataPowrotuBudowy;
    // The vehicle whose outbound stop lists (stages 1 and 2) and whose return stop lists
    // (stages 3 and 4) are shown and printed; 0 for none.
    int IDAutaWyjazd = 0;
    int IDAutaPowrot = 0;
};

RoutesState &routesState();
void resetRoutesState();

} // namespace routes
