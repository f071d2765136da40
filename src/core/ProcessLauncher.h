#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Starting another process and ending this one: the restart after a change of the database type
// and after the program update. Tests install a launcher and an end of their own.
namespace core
{

class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program with the arguments, without a shell, not waiting for it.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

ProcessLauncher &processLauncher();
// Takes ownership; nullptr restores the launcher of QProcess.
void setProcessLauncher(std::unique_ptr<ProcessLauncher> launcher);

// Ends the program at once, without the closing question of the main window: the connections
// are closed and the settings written first. Tests replace it; an empty function restores the
// real end.
void zakonczProgram();
void setProgramEnd(std::function<void()> end);

// The running program's own file (applicationFilePath()); the update replaces it and the restart
// starts it. Tests name a dummy file in a folder of their own; an empty path restores the real one.
QString plikProgramu();
void ustawPlikProgramu(const QString &path);

// The running program's own file started again with "/updaterestart" and this process number,
// then the end of this process, whatever the start answered. Marks the program as closing and
// unloads the map window first.
void restartProgramu();

} // namespace core
