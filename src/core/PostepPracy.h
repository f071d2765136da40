#pragma once

#include <QString>

namespace core
{

// Where long copies show how far they are: the main window's progress bar (0 to 100, shown
// only while a table is copied) and the fourth panel of its status bar. The composition installs
// the main window's in state().postep while a command of it runs.
class ArchiveProgress {
public:
    virtual ~ArchiveProgress() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setValue(int percent) = 0;
    virtual void setStatus(const QString &text) = 0;
};

} // namespace core
