/*
 * Checks how the program reaches its SQL database through ODBC. It reads and saves the four
 * values, driver, server, login and password, either in an ODBC.ini file or in the settings store,
 * and builds connection texts with braced values and ports. It masks passwords, runs the UstawSQL
 * start-up loop against a scripted server and drives the ODBCIni window. env->host() stands in for
 * the user: answers for the window and for questions are queued there beforehand, onOdbc can react
 * when the window is asked for, and every window request and message is recorded for the checks.
 * SerwerTestowy replaces the real connector in the loop tests; the last tests use lacznikODBC()
 * against a PostgreSQL test server and skip when none is available.
 */
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/ODBCIni.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Twips.h"
#include "core/UstawSQL.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace core;

namespace
{

// A scripted server: the password it accepts, whether the program's database exists and
// whether it can be created; it records what it was asked.
class SerwerTestowy : public LacznikSQL
{
public:
    // The accepted password: polaczSerwer looks for PWD= followed by odbcValue of it, so it sees
    // the password encoded as the program encodes it in the text.
    QString haslo = QStringLiteral("dobre");
    // What otworzBaze answers; a successful utworzBaze sets it, so a later open finds the new
    // database.
    bool bazaIstnieje = true;
    // Returned by utworzBaze; a default Wynik is success, as the return {} in polaczSerwer shows.
    Wynik tworzenie;
    // Every text and name received, kept so tests can check what was sent and how often.
    QStringList tekstySerwera;
    QStringList tekstyBazy;
    QStringList utworzone;
    // Successful connects not yet closed; rozlacz never takes it below zero, and 0 at the end
    // means every connect was closed.
    int otwartych = 0;

    Wynik polaczSerwer(const QString &text) override
    {
        tekstySerwera << text;
        // A failure carries the error number and description that UstawSQL puts into its message.
        if (!text.contains(QStringLiteral("PWD=") + odbcValue(haslo)))
            return {false, QStringLiteral("-2147467259"), QStringLiteral("Login failed")};
        ++otwartych;
        return {};
    }
    bool otworzBaze(const QString &text) override
    {
        tekstyBazy << text;
        return bazaIstnieje;
    }
    Wynik utworzBaze(const QString &name) override
    {
        utworzone << name;
        if (tworzenie.ok)
            bazaIstnieje = true;
        return tworzenie;
    }
    void rozlacz() override
    {
        if (otwartych > 0)
            --otwartych;
    }
};

// Values this scripted server accepts: the password matches haslo.
OdbcValues dobre()
{
    return {QStringLiteral("SQL Server"), QStringLiteral("serwer"), QStringLiteral("sa"),
            QStringLiteral("dobre")};
}

} // namespace

class OdbcTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

    // The settings store keeps the four values under keys of the ODBC group.
    void storeInSettings(const OdbcValues &v)
    {
        writeSetting("ODBC", "Driver", v.driver);
        writeSetting("ODBC", "Server", v.server);
        writeSetting("ODBC", "UID", v.uid);
        writeSetting("ODBC", "PWD", v.pwd);
    }
    OdbcValues fromSettings()
    {
        return {readSetting("ODBC", "Driver").toString(), readSetting("ODBC", "Server").toString(),
                readSetting("ODBC", "UID").toString(), readSetting("ODBC", "PWD").toString()};
    }
    // Writes the bytes exactly as given; a test that calls this works with the file store from
    // then on.
    void writeIni(const QByteArray &content)
    {
        QFile f(env->path("ODBC.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Taken from the test script's environment variables.
    static OdbcValues testServer()
    {
        return {qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER"),
                qEnvironmentVariable("KOLVERA_TEST_PG_SERVER"),
                qEnvironmentVariable("KOLVERA_TEST_PG_UID"),
                qEnvironmentVariable("KOLVERA_TEST_PG_PWD")};
    }
    // A clean server: no database "Kolvera" (its capital K is kept: quoted).
    static bool dropProgramDatabase(const OdbcValues &serwer)
    {
        // The server text opens no program database (for PostgreSQL it names postgres), so the
        // drop can run; the values are cleared again so the test starts with none set. Returns
        // false when the open or the drop fails.
        ustawWartosciODBC(serwer);
        bool ok = openOdbc("pg_admin", tekstPolaczeniaSerwera());
        if (ok) {
            QSqlQuery q(QSqlDatabase::database("pg_admin", false));
            ok = q.exec("DROP DATABASE IF EXISTS \"Kolvera\" WITH (FORCE)");
        }
        closeConnection("pg_admin");
        ustawWartosciODBC({});
        return ok;
    }
    QByteArray readIni()
    {
        QFile f(env->path("ODBC.ini"));
        // A missing file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The stores.

    void readsSettingsWithoutIniFile()
    {
        // ReadODBC also puts the program's own database name back into NazwaBazySQL, whatever it
        // held.
        storeInSettings(dobre());
        state().NazwaBazySQL = "inna";
        ReadODBC();
        QCOMPARE(wartosciODBC(), dobre());
        QCOMPARE(state().NazwaBazySQL, QStringLiteral("Kolvera"));
    }

    void readsIniFile_data()
    {
        // Lines end in CRLF or LF; missing lines read as empty, lines past the fourth are ignored,
        // blanks and the characters ; and } are kept as they are, and a last line without an
        // ending is still read.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("four lines") << QByteArray("drv\r\nsrv\r\nusr\r\npwd\r\n")
                                    << QStringList{"drv", "srv", "usr", "pwd"};
        QTest::newRow("line feeds only")
            << QByteArray("drv\nsrv\nusr\npwd\n") << QStringList{"drv", "srv", "usr", "pwd"};
        QTest::newRow("two lines")
            << QByteArray("drv\r\nsrv\r\n") << QStringList{"drv", "srv", "", ""};
        QTest::newRow("no final line end") << QByteArray("drv\r\nsrv\r\nusr\r\np;w}d")
                                           << QStringList{"drv", "srv", "usr", "p;w}d"};
        QTest::newRow("more lines")
            << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\n") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("blanks kept") << QByteArray("drv\r\nsrv\r\n usr\r\npwd \r\n")
                                     << QStringList{"drv", "srv", " usr", "pwd "};
    }
    void readsIniFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, values);
        // The settings hold other values; the file is read in their place.
        storeInSettings(dobre());
        writeIni(content);
        ReadODBC();
        QCOMPARE(wartosciODBC(), (OdbcValues{values[0], values[1], values[2], values[3]}));
    }

    // SaveODBC rewrites the file as four CRLF lines in the local 8-bit encoding and drops the
    // group and other permissions the test gave it first.
    void savesToIniFileOwnerOnly()
    {
        writeIni("stary\r\n");
        QFile::setPermissions(env->path("ODBC.ini"), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::ReadGroup);
        ustawWartosciODBC({"drv", "srv", "usr", "pąss"});
        SaveODBC();
        QCOMPARE(readIni(), QString("drv\r\nsrv\r\nusr\r\npąss\r\n").toLocal8Bit());
        QCOMPARE(QFile::permissions(env->path("ODBC.ini")) &
                     (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
                 QFile::Permissions());
        // The settings store is neither read nor written while the file exists.
        QCOMPARE(fromSettings(), OdbcValues());
    }

    void savesToSettingsWithoutIniFile()
    {
        ustawWartosciODBC(dobre());
        SaveODBC();
        QCOMPARE(fromSettings(), dobre());
        // The program never creates the file.
        QVERIFY(!QFile::exists(env->path("ODBC.ini")));
    }

    // The connection texts.

    void serverConnectionTexts()
    {
        // A value with ; or } is braced and its } doubled: a;b}c becomes {a;b}}c}. The first text
        // has no trailing semicolon, the second names the program's database and ends in one.
        ustawWartosciODBC({"SQL Server", "srv", "sa", "a;b}c"});
        // A ";" or "}" in a value cannot add attributes.
        QCOMPARE(tekstPolaczeniaSerwera(),
                 QStringLiteral("DRIVER=SQL Server;Server=srv;UID=sa;PWD={a;b}}c}"));
        QCOMPARE(serverConnectionText(),
                 QStringLiteral("DRIVER=SQL Server;SERVER=srv;DATABASE=Kolvera;UID=sa;"
                                "PWD={a;b}}c};"));
        // For a PostgreSQL driver the server text also names the postgres database, and a value
        // with = is braced too.
        ustawWartosciODBC({"PostgreSQL Unicode", "/tmp/x", "k", "p=q"});
        QCOMPARE(tekstPolaczeniaSerwera(),
                 QStringLiteral("DRIVER=PostgreSQL Unicode;Server=/tmp/x;UID=k;PWD={p=q};"
                                "DATABASE=postgres"));
        QCOMPARE(tekstTestuPolaczenia({"FreeTDS", "srv", "sa", "x;y"}),
                 QStringLiteral("SERVER=srv;DRIVER=FreeTDS;UID=sa;PWD={x;y};"));
    }

    // A server on another port, typed "host:port" or "host,port": each of the three texts passes
    // the port as the driver reads it (psqlODBC and FreeTDS: their Port keyword; other drivers
    // of SQL Server: "host,port"). What is no port stays in the server name as typed.
    void serverPortInConnectionTexts_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("server");
        // What the three texts must hold between SERVER= and the next attribute.
        QTest::addColumn<QString>("expected"); // the value of SERVER= and what follows it

        QTest::newRow("PostgreSQL, colon") << "PostgreSQL Unicode" << "db.firma.pl:5433"
                                           << "db.firma.pl;Port=5433";
        QTest::newRow("PostgreSQL, comma") << "PostgreSQL ANSI" << "10.0.0.7,6543"
                                           << "10.0.0.7;Port=6543";
        QTest::newRow("PostgreSQL, socket folder") << "PostgreSQL Unicode" << "/tmp/pg.1:5433"
                                                   << "/tmp/pg.1;Port=5433";
        QTest::newRow("PostgreSQL, no port") << "PostgreSQL Unicode" << "/tmp/pg.1"
                                             << "/tmp/pg.1";
        // Brackets around an IPv6 address are dropped with the port; a bare IPv6 address keeps all
        // its colons and gets no port.
        QTest::newRow("PostgreSQL, IPv6 in brackets") << "PostgreSQL Unicode" << "[fe80::7]:5433"
                                                      << "fe80::7;Port=5433";
        QTest::newRow("PostgreSQL, IPv6 alone") << "PostgreSQL Unicode" << "fe80::7"
                                                << "fe80::7";
        QTest::newRow("PostgreSQL, lowest port") << "PostgreSQL Unicode" << "h:1"
                                                 << "h;Port=1";
        QTest::newRow("PostgreSQL, highest port") << "PostgreSQL Unicode" << "h:65535"
                                                  << "h;Port=65535";
        // Only ports from 1 to 65535 are taken; 0, 65536, no digits or no host leave the field as
        // typed.
        QTest::newRow("PostgreSQL, port too high") << "PostgreSQL Unicode" << "h:65536"
                                                   << "h:65536";
        QTest::newRow("PostgreSQL, port 0") << "PostgreSQL Unicode" << "h:0" << "h:0";
        QTest::newRow("PostgreSQL, no digits") << "PostgreSQL Unicode" << "h:" << "h:";
        QTest::newRow("PostgreSQL, no host") << "PostgreSQL Unicode" << ":5433" << ":5433";
        // The host part is braced on its own before ;Port is added.
        QTest::newRow("PostgreSQL, host needing braces") << "PostgreSQL Unicode" << "a;b:5433"
                                                         << "{a;b};Port=5433";
        QTest::newRow("FreeTDS, colon") << "FreeTDS" << "sql.firma.pl:1444"
                                        << "sql.firma.pl;Port=1444";
        QTest::newRow("FreeTDS, comma") << "FreeTDS" << "sql.firma.pl,1444"
                                        << "sql.firma.pl;Port=1444";
        QTest::newRow("FreeTDS, instance") << "FreeTDS" << "SQL\\BIURO" << "SQL\\BIURO";
        // Drivers of SQL Server other than FreeTDS get host,port even when the colon form was
        // typed.
        QTest::newRow("SQL Server, colon") << "ODBC Driver 18 for SQL Server"
                                           << "sql.firma.pl:1444" << "sql.firma.pl,1444";
        QTest::newRow("SQL Server, comma") << "SQL Server" << "sql.firma.pl,1444"
                                           << "sql.firma.pl,1444";
        QTest::newRow("SQL Server, instance and port") << "SQL Server" << "SQL\\BIURO,1444"
                                                       << "SQL\\BIURO,1444";
    }
    void serverPortInConnectionTexts()
    {
        QFETCH(QString, driver);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        // Decides whether the server text and the test text end with the postgres database.
        const bool postgres = driver.startsWith(QLatin1String("PostgreSQL"));
        ustawWartosciODBC({driver, server, "u", "p"});
        QCOMPARE(serverConnectionText(), "DRIVER=" + driver + ";SERVER=" + expected
                                             + ";DATABASE=Kolvera;UID=u;PWD=p;");
        QCOMPARE(serverConnectionTextMasked(), "DRIVER=" + driver + ";SERVER=" + expected
                                                   + ";DATABASE=Kolvera;UID=u;PWD=********;");
        QCOMPARE(tekstPolaczeniaSerwera(),
                 "DRIVER=" + driver + ";Server=" + expected + ";UID=u;PWD=p"
                     + (postgres ? ";DATABASE=postgres" : ""));
        QCOMPARE(tekstTestuPolaczenia({driver, server, "u", "p"}),
                 "SERVER=" + expected + ";DRIVER=" + driver + ";UID=u;PWD=p;"
                     + (postgres ? "DATABASE=postgres;" : ""));
        // Both stores keep the field as typed.
        SaveODBC();
        // Values cleared, then read back from the settings store, as no file exists yet; then a
        // file is written so the same values are saved there.
        ustawWartosciODBC({});
        ReadODBC();
        QCOMPARE(wartosciODBC().server, server);
        writeIni("stary\r\n");
        ustawWartosciODBC({driver, server, "u", "p"});
        SaveODBC();
        QCOMPARE(readIni(), (driver + "\r\n" + server + "\r\nu\r\np\r\n").toLocal8Bit());
    }

    // The value after PWD or Password, in any letter case and even braced around ; and }, becomes
    // eight asterisks; an empty password stays empty.
    void passwordIsMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("plain") << "DRIVER=x;PWD=tajne;UID=u"
                               << "DRIVER=x;PWD=********;UID=u";
        QTest::newRow("braced with ; and }") << "UID={u}; PWD={a;b}}c};"
                                             << "UID={u}; PWD=********;";
        QTest::newRow("Password key") << "Server=s;Password=abc;"
                                      << "Server=s;Password=********;";
        QTest::newRow("lower case, last") << "uid=u;pwd=abc"
                                          << "uid=u;pwd=********";
        QTest::newRow("empty password") << "UID=u;PWD=;"
                                        << "UID=u;PWD=;";
        QTest::newRow("no password") << "DSN=x;UID=u;"
                                     << "DSN=x;UID=u;";
    }
    void passwordIsMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(zamaskujHaslo(text), masked);
    }

    void driverListIsSortedWithoutCase()
    {
        const QStringList drivers = sterownikiODBC();
        QStringList sorted = drivers;
        // Compared before the skip, so an empty list still proves nothing goes wrong in the sort.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(drivers, sorted);
        if (drivers.isEmpty())
            QSKIP("no ODBC driver installed");
    }

    // The set-up loop.

    void nothingStoredOpensTheWindowAtOnce()
    {
        // With nothing stored the window is asked for at once, with empty values. The answer is
        // saved to the settings, WynikOK becomes -1, the connection is closed again and, the
        // database existing, nothing is created and no message shown.
        SerwerTestowy serwer;
        env->host().odbcAnswers.enqueue({true, dobre()});
        QVERIFY(UstawSQL(QString(), serwer));
        QCOMPARE(env->host().odbcRequests, QList<OdbcValues>{OdbcValues()});
        QCOMPARE(fromSettings(), dobre());
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(serwer.otwartych, 0);
        QVERIFY(serwer.utworzone.isEmpty());
        QVERIFY(env->host().messages.isEmpty());
    }

    // The failed connect shows one message, lines joined by carriage returns, with the Wynik's
    // number and text; the window then opens with the stored wrong values, and the accepted answer
    // replaces them in the settings.
    void wrongPasswordShowsTheErrorAndTheWindowAgain()
    {
        SerwerTestowy serwer;
        OdbcValues zle = dobre();
        zle.pwd = "zle";
        storeInSettings(zle);
        env->host().odbcAnswers.enqueue({true, dobre()});
        QVERIFY(UstawSQL(QString(), serwer));
        QCOMPARE(env->host().messageTexts(),
                 QStringList{"Nie mogę podłączyć się do SQL Server.\rNumer błędu: "
                             "-2147467259\rOpis błędu: Login failed"});
        QCOMPARE(env->host().messages.first().icon, 16);
        QCOMPARE(env->host().odbcRequests, QList<OdbcValues>{zle});
        QCOMPARE(fromSettings(), dobre());
    }

    // A missing database is created once, under the program's database name, without asking the
    // user; the open is tried with the full server text.
    void missingDatabaseIsCreated()
    {
        SerwerTestowy serwer;
        serwer.bazaIstnieje = false;
        storeInSettings(dobre());
        QVERIFY(UstawSQL(QString(), serwer));
        QCOMPARE(serwer.utworzone, QStringList{"Kolvera"});
        QVERIFY(env->host().odbcRequests.isEmpty());
        QVERIFY(env->host().messages.isEmpty());
        QCOMPARE(fromSettings(), dobre());
        QCOMPARE(serwer.tekstyBazy.first(), serverConnectionText());
        QVERIFY(serwer.tekstyBazy.first().contains("DATABASE=Kolvera;"));
    }

    void failedCreationShowsTheErrorAndTheWindowAgain()
    {
        SerwerTestowy serwer;
        serwer.bazaIstnieje = false;
        serwer.tworzenie = {false, "262", "CREATE DATABASE permission denied"};
        storeInSettings(dobre());
        // Confirmed once; then the creation works.
        env->host().onOdbc = [&](const OdbcValues &v) {
            serwer.tworzenie = {};
            env->host().odbcAnswers.enqueue({true, v});
        };
        QVERIFY(UstawSQL(QString(), serwer));
        QCOMPARE(env->host().messageTexts(),
                 QStringList{"Nie mogę utworzyć bazy.\rNumer błędu: 262\rOpis błędu: CREATE "
                             "DATABASE permission denied"});
        QCOMPARE(env->host().odbcRequests.size(), 1);
        // Two creations: the failed one before the window, the successful one after.
        QCOMPARE(serwer.utworzone.size(), 2);
        QCOMPARE(serwer.otwartych, 0);
    }

    void resetShowsTheWindowOnceWithWorkingValues()
    {
        SerwerTestowy serwer;
        storeInSettings(dobre());
        // Confirms whatever values the window shows.
        env->host().onOdbc = [this](const OdbcValues &v) {
            env->host().odbcAnswers.enqueue({true, v});
        };
        // A reset argument opens the window even though the stored values work.
        QVERIFY(UstawSQL(QStringLiteral("reset"), serwer));
        QCOMPARE(env->host().odbcRequests, QList<OdbcValues>{dobre()});
        QCOMPARE(fromSettings(), dobre());
    }

    void cancelThenNoTriesThePreviousValues()
    {
        SerwerTestowy serwer;
        storeInSettings(dobre());
        // "RESET" opens the window; it is cancelled and NIE keeps the stored values.
        env->host().answerNo();
        // The argument is upper case here, and still opens the window.
        QVERIFY(UstawSQL(QStringLiteral("RESET"), serwer));
        QCOMPARE(env->host().odbcRequests.size(), 1);
        QCOMPARE(env->host().messages.size(), 1);
        const MessageRequest &m = env->host().messages.first();
        QVERIFY(m.question);
        QCOMPARE(m.text, QStringLiteral("Nie zdefiniowano połączenia z bazą danych.\rCzy "
                                        "zrezygnować z uruchomienia programu ?"));
        QCOMPARE(m.icon, 16);
        QCOMPARE(m.caption, QStringLiteral("UWAGA !!!"));
        QCOMPARE(wartosciODBC(), dobre());
        // Nothing was written for the database type.
        QCOMPARE(readSetting("Baza", "TypBazy", "<brak>").toString(), QStringLiteral("<brak>"));
    }

    // Giving up makes UstawSQL return false, stores database type 0, leaves the settings' ODBC
    // values empty and never connects.
    void cancelThenYesGivesUp()
    {
        SerwerTestowy serwer;
        writeSetting("Baza", "TypBazy", "2");
        env->host().answerYes();
        QVERIFY(!UstawSQL(QString(), serwer));
        QCOMPARE(readSetting("Baza", "TypBazy").toString(), QStringLiteral("0"));
        QCOMPARE(fromSettings(), OdbcValues());
        QVERIFY(serwer.tekstySerwera.isEmpty());
    }

    // The file holds only a driver and a server and the settings other values. The window shows
    // the file's values with empty login and password, and the accepted values go back into the
    // file while the settings stay as they were.
    void iniFileValuesAreWrittenBackToIt()
    {
        SerwerTestowy serwer;
        OdbcValues inne{"inny", "inny", "inny", "inny"};
        storeInSettings(inne);
        writeIni("SQL Server\r\nserwer\r\n");
        // Login and password empty: refused, then entered.
        env->host().odbcAnswers.enqueue({true, dobre()});
        QVERIFY(UstawSQL(QString(), serwer));
        const OdbcValues zPliku{"SQL Server", "serwer", "", ""};
        QCOMPARE(env->host().odbcRequests, QList<OdbcValues>{zPliku});
        QCOMPARE(readIni(), QByteArray("SQL Server\r\nserwer\r\nsa\r\ndobre\r\n"));
        QCOMPARE(fromSettings(), inne);
    }

    // The window.

    void windowStartsNarrowAndEnterActsAsRun()
    {
        // The window opens at its narrow width with no close button, the password hidden, and the
        // drivers listed in sterownikiODBC order.
        ODBCIni okno;
        okno.PutODBC({});
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.windowTitle(), QStringLiteral("Dostęp do SQL przez ODBC"));
        QCOMPARE(okno.width(), twipsToPixels(4515));
        QCOMPARE(okno.ostatniPrzycisk(), 0);
        QCOMPARE(okno.txtPWD->echoMode(), QLineEdit::Password);
        okno.txtPWD->setText("abc");
        QCOMPARE(okno.txtPWD->displayText(), QStringLiteral("***"));
        okno.txtPWD->clear();
        QVERIFY(!(okno.windowFlags() & Qt::WindowCloseButtonHint));
        for (int i = 0; i < okno.cboDrivers->count(); ++i)
            QCOMPARE(okno.cboDrivers->itemText(i), sterownikiODBC().at(i));

        // Enter right after the window opens acts as "&Uruchom": the driver is missing.
        QTest::keyClick(okno.cboDrivers, Qt::Key_Return);
        QVERIFY(okno.isVisible());
        QCOMPARE(env->host().messageTexts(),
                 QStringList{"Nie wskazano sterownika ODBC - Przerywam !"});
        // Each missing field shows its own message and leaves the window open; once driver and
        // server are given, Enter accepts and GetODBC returns the fields, login and password
        // empty.
        okno.cboDrivers->setCurrentText("FreeTDS");
        QTest::keyClick(okno.txtServer, Qt::Key_Return);
        QCOMPARE(env->host().messageTexts().last(),
                 QStringLiteral("Nie wskazano serwera SQL - Przerywam !"));
        QVERIFY(okno.isVisible());
        QTest::keyClicks(okno.txtServer, "srv");
        QTest::keyClick(okno.txtServer, Qt::Key_Return);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        QCOMPARE(okno.GetODBC(), (OdbcValues{"FreeTDS", "srv", "", ""}));
    }

    void enterFollowsTheLastFocusedButton()
    {
        ODBCIni okno;
        okno.PutODBC(dobre());
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // Focusing a button records it: 1 is the cancel button, 0 the run button.
        okno.cmdCancel->setFocus();
        QCOMPARE(okno.ostatniPrzycisk(), 1);
        // Back in a field, Enter still acts as "&Anuluj".
        okno.txtUID->setFocus();
        QTest::keyClick(okno.txtUID, Qt::Key_Return);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Rejected));
    }

    void escapeCancels()
    {
        ODBCIni okno;
        okno.PutODBC(dobre());
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // Escape rejects without any message.
        QTest::keyClick(okno.txtServer, Qt::Key_Escape);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Rejected));
        QVERIFY(env->host().messages.isEmpty());
    }

    void connectionTestWidensTheWindow_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("active") << true << "Połączenie aktywne - możesz uruchamiać"
                                << QColor(0, 0, 0);
        QTest::newRow("inactive") << false << "Połączenie prawdopodobnie nieaktywne"
                                  << QColor(255, 0, 0);
    }
    void connectionTestWidensTheWindow()
    {
        QFETCH(bool, active);
        QFETCH(QString, verdict);
        QFETCH(QColor, colour);
        ODBCIni okno;
        QList<OdbcValues> tested;
        // Replaces the real connection test with one that records the values and answers with the
        // given verdict.
        okno.ustawTest([&](const OdbcValues &v) {
            tested << v;
            return TestPolaczenia{zamaskujHaslo(tekstTestuPolaczenia(v)), "odpowiedz", active};
        });
        okno.PutODBC(dobre());
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.Command1->setFocus();
        QTest::keyClick(okno.Command1, Qt::Key_Return);
        QCOMPARE(tested, QList<OdbcValues>{dobre()});
        QVERIFY(okno.isVisible());
        // A test widens the window; the first box shows the sent text with the password masked,
        // the second the reply, and the verdict label is black when active and red when not.
        QCOMPARE(okno.width(), twipsToPixels(9420));
        QCOMPARE(okno.Text1[0]->toPlainText(),
                 QStringLiteral("SERVER=serwer;DRIVER=SQL Server;UID=sa;PWD=********;"));
        QCOMPARE(okno.Text1[1]->toPlainText(), QStringLiteral("odpowiedz"));
        QCOMPARE(okno.Label1->text(), verdict);
        QCOMPARE(okno.Label1->palette().color(QPalette::WindowText), colour);
    }

    void connectionTestNeedsDriverAndServer()
    {
        ODBCIni okno;
        int tests = 0;
        okno.ustawTest([&](const OdbcValues &) {
            ++tests;
            return TestPolaczenia{};
        });
        // An empty server: the test is not run and the window keeps its narrow width.
        okno.PutODBC({"SQL Server", "", "sa", "x"});
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.Command1->click();
        QCOMPARE(tests, 0);
        QCOMPARE(okno.width(), twipsToPixels(4515));
    }

    void overLongValuesAreRefusedBeforeAnyConnection_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("driver") << 0;
        QTest::newRow("server") << 1;
        QTest::newRow("login") << 2;
        QTest::newRow("password") << 3;
    }
    void overLongValuesAreRefusedBeforeAnyConnection()
    {
        QFETCH(int, field);
        OdbcValues v{"PostgreSQL Unicode", "srv", "sa", "pw"};
        QString *pola[] = {&v.driver, &v.server, &v.uid, &v.pwd};
        *pola[field] = QString(kNajdluzszaWartoscODBC, QLatin1Char('x'));
        QVERIFY(bladDlugosciODBC(v).isEmpty());
        *pola[field] += QLatin1Char('x');
        QVERIFY(!bladDlugosciODBC(v).isEmpty());

        // Stored so, at start: the message, then the window; the driver manager (which would
        // end the process on the long driver name) is never reached.
        storeInSettings(v);
        // The window is cancelled with the long values.
        env->host().odbcAnswers.enqueue({false, v});
        env->host().answerYes(); // "&OK" to the message
        env->host().answerYes(); // then gives up
        // The real connector, which the refusal must keep from being reached.
        auto lacznik = lacznikODBC();
        QVERIFY(!UstawSQL(QString(), *lacznik));
        QVERIFY(env->host().messages.first().text.contains(bladDlugosciODBC(v)));
        QCOMPARE(env->host().odbcRequests.size(), 1);
        // OpenBaza does not hand it on either.
        ustawWartosciODBC(v);
        // With database type 2 and the long values set, OpenBaza leaves WynikOK at 0.
        state().TypBazy = 2;
        OpenBaza(0);
        QCOMPARE(state().WynikOK, 0);

        // Typed into the window: "&Sprawdź" and "&Uruchom" say so and connect nowhere.
        env->host().messages.clear();
        ODBCIni okno;
        okno.PutODBC(v);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.Command1->click();
        QCOMPARE(env->host().messageTexts(), QStringList{bladDlugosciODBC(v)});
        QVERIFY(okno.Text1[1]->toPlainText().isEmpty());
        // The run button also refuses: the window stays open and the second message is its own.
        okno.cmdOK->click();
        QVERIFY(okno.isVisible());
        QCOMPARE(env->host().messages.size(), 2);
        // The connection test itself refuses it too.
        QCOMPARE(sprawdzPolaczenie(v).odpowiedz, bladDlugosciODBC(v));
    }

    // Against the PostgreSQL server of the test script.

    void realServerCreatesTheDatabase()
    {
        // Runs only when the test script provides a server.
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const OdbcValues serwer = testServer();
        QVERIFY(dropProgramDatabase(serwer));

        // First the wrong password, then the right one.
        OdbcValues zle = serwer;
        // The semicolon forces braces, and the message must not show this password.
        zle.pwd = "zle;haslo";
        storeInSettings(zle);
        env->host().odbcAnswers.enqueue({true, serwer});
        auto lacznik = lacznikODBC();
        QVERIFY(UstawSQL(QString(), *lacznik));
        QCOMPARE(env->host().messages.size(), 1);
        QVERIFY(env->host().messages.first().text.startsWith(
            "Nie mogę podłączyć się do SQL Server.\rNumer błędu: "));
        QVERIFY(!env->host().messages.first().text.contains("zle;haslo"));
        QCOMPARE(fromSettings(), serwer);

        // The database is there, under its own name, and the program's connection opens it.
        state().TypBazy = 2;
        // Opens the program's connection on the database just created; the query is finished
        // before the connection is closed.
        OpenBaza(0);
        QCOMPARE(state().WynikOK, -1);
        QVERIFY(ConBaza().isOpen());
        QCOMPARE(dialectOf(ConBaza()), Dialect::PostgreSQL);
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT current_database()") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Kolvera"));
        q.finish();
        closeConnection(kConBaza);

        // Next start: it exists, nothing is asked.
        env->host().messages.clear();
        env->host().odbcRequests.clear();
        QVERIFY(UstawSQL(QString(), *lacznik));
        QVERIFY(env->host().messages.isEmpty());
        QVERIFY(env->host().odbcRequests.isEmpty());
        // Already existing counts as created.
        ustawWartosciODBC(serwer);
        // Connecting and asking again to create the database that is already there reports
        // success.
        QVERIFY(lacznik->polaczSerwer(tekstPolaczeniaSerwera()).ok);
        QVERIFY(lacznik->utworzBaze("Kolvera").ok);
        lacznik->rozlacz();
    }

    void realServerStartUpFromIniFile()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const OdbcValues serwer = testServer();
        QVERIFY(dropProgramDatabase(serwer));
        // The database type in the settings is 1 and the file holds the server's values, so
        // start-up must take them from the file.
        writeSetting("Baza", "TypBazy", "1");
        const QByteArray ini = (serwer.driver + "\r\n" + serwer.server + "\r\n" + serwer.uid +
                                "\r\n" + serwer.pwd + "\r\n")
                                   .toLocal8Bit();
        writeIni(ini);
        UslugiStartu u;
        // Every special folder the start-up asks for is the environment's folder.
        u.specialFolder = [this](int) { return env->dir(); };

        QCOMPARE(Main(QString(), u), WynikStartu::BezOknaGlownego);
        // The database type in use is 2, yet the stored setting stays 1, the file is untouched and
        // the settings' ODBC values stay empty.
        QCOMPARE(state().TypBazy, 2);
        QCOMPARE(readSetting("Baza", "TypBazy").toString(), QStringLiteral("1"));
        QVERIFY(env->host().odbcRequests.isEmpty());
        QCOMPARE(readIni(), ini);
        QCOMPARE(fromSettings(), OdbcValues());
        QVERIFY(ConBaza().isOpen());
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT current_database()") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Kolvera"));
        // The schema was created on the new database, with a value in the first Ng1 of
        // TS_Ustawienia.
        QVERIFY(q.exec("SELECT Ng1 FROM TS_Ustawienia ORDER BY ID") && q.next());
        QVERIFY(!q.value(0).isNull());
        q.finish();
        closeConnection(kConBaza);
    }

    void realServerConnectionTest()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        OdbcValues v = testServer();
        TestPolaczenia t = sprawdzPolaczenie(v);
        QVERIFY2(t.aktywne, qPrintable(t.odpowiedz));
        // Neither the sent text nor the reply holds the password; a wrong password gives an
        // inactive result that still carries a reply.
        QVERIFY(!t.wyslany.contains(v.pwd));
        QVERIFY(!t.odpowiedz.contains(v.pwd));
        QVERIFY(!t.odpowiedz.isEmpty());
        v.pwd = "zle";
        t = sprawdzPolaczenie(v);
        QVERIFY(!t.aktywne);
        QVERIFY(!t.odpowiedz.isEmpty());
    }

    void realServerReplyHidesThePassword()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        // Letters and digits only: the driver writes such a password back as it stands (the
        // test server's own would come back encoded and prove nothing).
        const QString haslo = QStringLiteral("Tajne12345Xyz");
        const OdbcValues serwer = testServer();
        {
            // Creates a login role with the known password through an admin connection; the result
            // of DROP ROLE is not checked, so a missing role is no failure.
            QVERIFY(openOdbc("admin", tekstTestuPolaczenia(serwer)));
            QSqlQuery q(QSqlDatabase::database("admin", false));
            q.exec("DROP ROLE IF EXISTS kolvera_maska");
            QVERIFY(q.exec("CREATE ROLE kolvera_maska LOGIN PASSWORD '" + haslo + "'"));
        }
        closeConnection("admin");
        OdbcValues v = serwer;
        v.uid = "kolvera_maska";
        v.pwd = haslo;
        const TestPolaczenia t = sprawdzPolaczenie(v);
        QVERIFY2(t.aktywne, qPrintable(t.odpowiedz));
        // The password the driver writes back in its reply appears masked, in any letter case.
        QVERIFY2(t.odpowiedz.contains("PWD=********", Qt::CaseInsensitive), qPrintable(t.odpowiedz));
        QVERIFY(!t.odpowiedz.contains(haslo));
        QVERIFY(!t.wyslany.contains(haslo));

        ODBCIni okno;
        // The window uses the real connection test; the button is clicked without showing the
        // window, and both boxes must be free of the password.
        okno.ustawTest(sprawdzPolaczenie);
        okno.PutODBC(v);
        okno.Command1->click();
        QVERIFY(!okno.Text1[1]->toPlainText().isEmpty());
        QVERIFY(!okno.Text1[1]->toPlainText().contains(haslo));
        QVERIFY(!okno.Text1[0]->toPlainText().contains(haslo));
    }
};

QTEST_MAIN(OdbcTest)
#include "tst_odbc.moc"
