#pragma once

#include "ScriptedDialogHost.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A test case's own world: a temporary program folder (also the database folder), its own
// settings store, fresh program-wide state and a scripted dialog host. Create one per test
// function (init/cleanup) so that nothing leaks between cases or into the user's files.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    ScriptedDialogHost &host() { return *m_host; }

    // Opens (creating) the main database file through the program's own start-up steps:
    // OpenBaza, UpgradeBaza and, when asked, UstawDomyslne. Returns false when it failed.
    bool openMainDatabase(bool withDefaults = true);

    // The server test database, when scripts/test started one: false (and the test should
    // QSKIP) when none is there. Sets the connection values of state() to it and creates a
    // fresh database of the given name, dropping an old one.
    static bool serverAvailable();
    bool useServerDatabase(const QString &database);
    // The main database moved (closing the one open) to a fresh server test database of that
    // name, through the same start-up steps as openMainDatabase; false when no server is there
    // or a step failed.
    bool openServerDatabase(const QString &database, bool withDefaults = true);
    // A second desk: a connection of the given name to the database ConBaza is open on (the
    // same file, or the same server database), as another desk of the program holds it.
    static QSqlDatabase drugieStanowisko(const QString &nazwa);
    // The mark of the keys given beside the program, as the installation's own saves leave it,
    // for the keys of the open installation's letter in a database whose keys the test wrote
    // itself: the program tells of a mark missing while the database holds keys.
    static void znakKluczyJakPoZapisach();
    // The server process of a connection to the PostgreSQL test server; 0 when it did not answer.
    static int procesSerwera(QSqlDatabase db);
    // Whether the server process `pid` waits for a lock another holds, asked on `db` (pg_locks
    // is read live, also inside a transaction).
    static bool czekaNaBlokade(QSqlDatabase db, int pid);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedScriptedHost> m_scoped;
    ScriptedDialogHost *m_host = nullptr;
};
