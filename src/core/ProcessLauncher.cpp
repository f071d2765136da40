/*
 * Keeps the process-wide hooks used to start a program and to end this one. Each can be replaced:
 * another launcher, another program file path, another way to end. Without a replacement, the
 * launcher falls back to QProcess and the path to Qt's own application path. restartProgramu uses
 * all three: it closes the map, starts the program file again with this process's id, and ends.
 */
#include "core/ProcessLauncher.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>

namespace core
{

namespace
{

class QProcessLauncher : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// A function-local static is made on first use, so it exists before any call reaches it.
std::unique_ptr<ProcessLauncher> &launcherSlot()
{
    static std::unique_ptr<ProcessLauncher> launcher;
    return launcher;
}

std::function<void()> &endSlot()
{
    static std::function<void()> end;
    return end;
}

QString &plikProgramuSlot()
{
    static QString plik;
    return plik;
}

} // namespace

QString plikProgramu()
{
    const QString &plik = plikProgramuSlot();
    // An empty override means Qt's path of the running program file.
    return plik.isEmpty() ? QCoreApplication::applicationFilePath() : plik;
}

void ustawPlikProgramu(const QString &path)
{
    plikProgramuSlot() = path;
}

ProcessLauncher &processLauncher()
{
    auto &launcher = launcherSlot();
    // The default is made only when nothing was set. Passing a null pointer to setProcessLauncher
    // brings it back on the next call.
    if (!launcher)
        launcher = std::make_unique<QProcessLauncher>();
    return *launcher;
}

void setProcessLauncher(std::unique_ptr<ProcessLauncher> launcher)
{
    launcherSlot() = std::move(launcher);
}

void setProgramEnd(std::function<void()> end)
{
    endSlot() = std::move(end);
}

void zakonczProgram()
{
    // A set end hook replaces the whole shutdown below, including closing the connections and
    // syncing the settings.
    if (const auto &end = endSlot()) {
        end();
        return;
    }
    // Modal windows may be open: leaving the event loops would run their callers on. The
    // process ends here, after what must not be lost is on disk.
    closeConnection(kConDzien);
    closeConnection(kConBaza);
    syncSettings();
    std::exit(0);
}

void restartProgramu()
{
    // Any exception thrown while closing the map is swallowed, so the restart still goes ahead.
    try {
        if (const auto &zamknij = state().zamknijMape)
            zamknij();
    } catch (...) {
    }
    // The new process gets "/updaterestart" and this process's id as arguments.
    processLauncher().startDetached(
        plikProgramu(),
        {QStringLiteral("/updaterestart"), QString::number(QCoreApplication::applicationPid())});
    zakonczProgram();
}

} // namespace core
