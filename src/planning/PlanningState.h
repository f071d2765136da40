#pragma once

#include <QString>

// Program-wide values of the day file the planning works on. One instance, reached through
// planning::planningState(); tests reset it with resetPlanningState().
namespace planning
{

struct PlanningState {
    // The departure and return dates of the day file open on ConDzien; both empty while none
    // is open (before the first date of the run, or after a build that failed).
    QString DataWyjazdu;
    QString DataPowrotu;
    // The dates of the last build, kept when it failed: the gate of the day database builds
    // them again when the file is stale or missing.
    QString DataWyjazduBudowy;
    QString DataPowrotuBudowy;
    // Counts the builds of the day database that replaced a stale one in this run (the IDs
    // may have moved since). A list read from the day file remembers it: when it has changed,
    // the IDs the list holds may name other bookings now.
    int BudowaBazyDnia = 0;
};

PlanningState &planningState();
void resetPlanningState();

} // namespace planning
