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
};

RoutesState &routesState();
void resetRoutesState();

} // namespace routes
