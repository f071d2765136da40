/*
 * Gives each test isolated program-wide state. The constructor points paths, settings and the
 * KOLVERA_KATALOG variable at a temporary folder, then resets core state, installs a scripted
 * dialog host and connects the tab pages. The destructor closes both named connections before it
 * removes the host and resets state again. The helpers open the main database either as a file or
 * on the PostgreSQL test server through the program's own start-up calls. They also open a second
 * connection to the same database and read the server's pid and lock waits for the concurrency
 * tests.
 */
#include "TestEnvironment.h"

#include "app/Podsystemy.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Liczniki.h"
#include "core/SqlCipherDriver.h"

#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

TestEnvironment::TestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    qputenv("KOLVERA_KATALOG", m_dir.path().toLocal8Bit());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Both formats point into the temporary folder, so settings of either kind stay out of the
    // user's store.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath("settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
    // State is reset first and only then given the temporary folders.
    core::resetState();
    core::setClock({});
    core::registerSqlCipherDriver();
    core::state().KatalogProgramu = m_dir.path();
    core::state().KatalogDanych = m_dir.path();
    core::state().KatalogRoboczy = m_dir.filePath("Kolvera");
    m_scoped = std::make_unique<ScopedScriptedHost>();
    // Points into the object m_scoped owns, so it is valid only while m_scoped lives.
    m_host = &**m_scoped;
    // A main window built by a test has the pages of its tabs, as in the program.
    app::podlaczStrony();
}

TestEnvironment::~TestEnvironment()
{
    // Connections are closed while the host and state still exist; they are torn down after.
    core::closeConnection(core::kConBaza);
    core::closeConnection(core::kConDzien);
    m_scoped.reset();
    core::setClock({});
    core::resetState();
}

bool TestEnvironment::openMainDatabase(bool withDefaults)
{
    // TypBazy 1 is the file path; 2 selects the server, as drugieStanowisko tests.
    core::state().TypBazy = 1;
    core::OpenBaza(0);
    // For a file, WynikOK of 0 is failure; the server path below accepts only -1.
    if (core::state().WynikOK == 0)
        return false;
    core::UpgradeBaza();
    // Checked again after the upgrade: a connection left closed counts as failure.
    if (!core::ConBaza().isOpen())
        return false;
    if (withDefaults)
        core::UstawDomyslne();
    return true;
}

bool TestEnvironment::openServerDatabase(const QString &database, bool withDefaults)
{
    // The open connection is closed first so that OpenBaza opens kConBaza on the new server
    // database.
    core::closeConnection(core::kConBaza);
    if (!useServerDatabase(database))
        return false;
    core::OpenBaza(0);
    if (core::state().WynikOK != -1)
        return false;
    core::UpgradeBaza();
    if (withDefaults)
        core::UstawDomyslne();
    return true;
}

QSqlDatabase TestEnvironment::drugieStanowisko(const QString &nazwa)
{
    QString blad;
    // With a server, this opens a fresh ODBC connection from the same connection text. With a
    // file, it opens the same file name, passing the database password only when BazaZHaslem is
    // set.
    const bool ok = core::state().TypBazy == 2
                        ? core::openOdbc(nazwa, core::serverConnectionText(), &blad)
                        : core::openDatabaseFile(nazwa, core::ConBaza().databaseName(),
                                                 core::state().BazaZHaslem ? core::hasloBazy()
                                                                           : QString(),
                                                 false, false, &blad);
    if (!ok)
        qWarning("second desk: %s", qPrintable(blad));
    // The open flag is false, so this returns the handle without a new open attempt; the caller
    // checks isOpen().
    return QSqlDatabase::database(nazwa, false);
}

bool TestEnvironment::serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("KOLVERA_TEST_PG_SERVER");
}

bool TestEnvironment::useServerDatabase(const QString &database)
{
    if (!serverAvailable())
        return false;
    auto &s = core::state();
    s.TypBazy = 2;
    s.SterownikODBC = qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER");
    s.SerwerSQL = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
    s.UzytkownikSQL = qEnvironmentVariable("KOLVERA_TEST_PG_UID");
    s.HasloSQL = qEnvironmentVariable("KOLVERA_TEST_PG_PWD");
    // The admin connection goes to the postgres database, because PostgreSQL cannot drop the
    // database a session is connected to.
    s.NazwaBazySQL = QStringLiteral("postgres");
    const QString admin = QStringLiteral("kolvera_test_admin");
    if (!core::openOdbc(admin, core::serverConnectionText()))
        return false;
    {
        QSqlDatabase db = QSqlDatabase::database(admin, false);
        QSqlQuery q(db);
        // Test database names are the tests' own constants.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
        if (!q.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(database))) {
            qWarning("server test database: %s", qPrintable(q.lastError().text()));
            return false;
        }
    }
    core::closeConnection(admin);
    // Only now is the name switched, so OpenBaza connects to the fresh database.
    s.NazwaBazySQL = database;
    return true;
}

void TestEnvironment::znakKluczyJakPoZapisach()
{
    QSqlDatabase db = core::ConBaza();
    const QString litera = core::literaInstalacji(db);
    // For both key tables, raises the mark to the highest number already used with this
    // installation's letter.
    for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")})
        core::podniesZnakKluczy(t, litera, core::najwyzszyUzytyNumer(db, t, litera));
}

int TestEnvironment::procesSerwera(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Returns 0 when the query fails or gives no row.
    return q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
}

bool TestEnvironment::czekaNaBlokade(QSqlDatabase db, int pid)
{
    QSqlQuery q(db);
    // Unlike the row-only check in OdmowaSerwera, this counts any lock not yet granted, table
    // locks included.
    return q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid=? AND NOT granted")) &&
           (q.addBindValue(pid), q.exec()) && q.next() && q.value(0).toInt() > 0;
}
