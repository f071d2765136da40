#pragma once

#include "core/PostepPracy.h"

#include <QString>

// Program-wide values of the settings and data maintenance subsystem, reached through
// maintenance::maintenanceState(); tests reset them with resetMaintenanceState().
namespace maintenance {

// The progress display of long copies lives in core, below the day database and the copier.
using ArchiveProgress = core::ArchiveProgress;

struct MaintenanceState {
    // Date bounds of a data package ("yyyy-mm-dd", empty for no bound); set by the package
    // dialog, kept for the rest of the run.
    QString PaczkaOd;
    QString PaczkaDo;
    // The progress of operations shown (PostepScalania) that are still at work: one inside
    // another (the renaming at a restore's end) leaves the bar to the outer one.
    int PostepyWToku = 0;
};

MaintenanceState &maintenanceState();
void resetMaintenanceState();

} // namespace maintenance
