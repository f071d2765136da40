#pragma once

#include <QString>

// Program-wide values of the settings and data maintenance subsystem, reached through
// maintenance::maintenanceState(); tests reset them with resetMaintenanceState().
namespace maintenance {

// Where long copies show how far they are: the main window's progress bar (0 to 100, shown
// only while a table is copied) and the fourth panel of its status bar. The main window
// implements it and installs itself in maintenanceState().postep while it exists.
class ArchiveProgress {
public:
    virtual ~ArchiveProgress() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setValue(int percent) = 0;
    virtual void setStatus(const QString &text) = 0;
};

struct MaintenanceState {
    // Date bounds of a data package ("yyyy-mm-dd", empty for no bound); set by the package
    // dialog, kept for the rest of the run.
    QString PaczkaOd;
    QString PaczkaDo;
    // Not owned; null while no window shows progress.
    ArchiveProgress *postep = nullptr;
};

MaintenanceState &maintenanceState();
void resetMaintenanceState();

} // namespace maintenance
