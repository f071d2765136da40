/*
 * Holds one function-local static PlanningState, built on first use; reset overwrites it with
 * default values.
 */
#include "planning/PlanningState.h"

namespace planning
{

namespace
{
PlanningState &instance()
{
    static PlanningState s;
    return s;
}
} // namespace

PlanningState &planningState()
{
    return instance();
}

void resetPlanningState()
{
    instance() = PlanningState();
}

} // namespace planning
