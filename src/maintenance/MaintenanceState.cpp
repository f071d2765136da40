/*
 * Keeps one MaintenanceState for the whole program, made on first use; resetting assigns a
 * default-constructed one.
 */
#include "maintenance/MaintenanceState.h"

namespace maintenance {

namespace {
MaintenanceState &instance()
{
    static MaintenanceState s;
    return s;
}
} // namespace

MaintenanceState &maintenanceState()
{
    return instance();
}

void resetMaintenanceState()
{
    instance() = MaintenanceState();
}

} // namespace maintenance
