/*
 * Tests the program's start sequence Main and the screens and settings around it, with the host
 * answers, folders and settings held in a TestEnvironment that init makes anew for every test.
 * ZawszeDziala replaces the server connector and counts each connection attempt, so a test can
 * tell whether a start took the server path. ZapisanyStart replaces the process launcher and
 * records a restart instead of running one. ProbkiPostepu samples the start-up progress window
 * from a zero-interval timer, which fires only when Main lets events through. Main is often called
 * twice in one test: the first call creates the database file, then the connection is closed so
 * that the second call opens it again and runs its start-up steps on the altered data.
 */
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/JakaBaza.h"
#include "core/Liczniki.h"
#include "core/ProcessLauncher.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TlumaczeniaQt.h"
#include "core/UstawSQL.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace core;

namespace
{

// A server that accepts every connection and has the program's database.
class ZawszeDziala : public LacznikSQL
{
public:
    // Counts every connect call and returns a default Wynik; startupSequence reads the count to
    // tell whether a start went to the server.
    Wynik polaczSerwer(const QString &) override
    {
        ++polaczenia;
        return {};
    }
    bool otworzBaze(const QString &) override { return true; }
    Wynik utworzBaze(const QString &) override { return {}; }
    void rozlacz() override {}
    // Set back to 0 in init by assigning a fresh object.
    int polaczenia = 0;
};

class ZapisanyStart : public ProcessLauncher
{
public:
    // Keeps the program and arguments of the last call and counts the calls, so a test can check
    // one restart was asked for and with what.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        this->program = program;
        this->arguments = arguments;
        ++starts;
        return false; // the end follows whatever the start answered
    }
    QString program;
    QStringList arguments;
    int starts = 0;
};

// Sentinel for "no value stored", kept apart from the empty string, which is a row of its own in
// startupSequence.
const QString kBrak = QStringLiteral("<brak>");

// The start-up window as it stood at one moment the start let the program's events through.
struct Chwila {
    qint64 ms; // since the start began
    bool widoczne;
    QString tekst;
    int procent;
    bool caly; // its text has the room its lines need, inside the window
};

// Found by object name among the top-level widgets; null when no such window exists, which is the
// case for a start that never makes it.
QWidget *oknoPostepu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("PostepStartu"))
            return w;
    return nullptr;
}

// False both when the window is absent and when it is hidden.
bool widocznePostepu()
{
    const QWidget *w = oknoPostepu();
    return w && w->isVisible();
}

// Looks at the start-up window whenever the start lets the program's events through.
class ProbkiPostepu
{
public:
    ProbkiPostepu()
    {
        m_czas.start();
        // Each timer tick records one Chwila, but only when the window and both its named
        // children, the label "Tekst" and the bar "Pasek", are found.
        QObject::connect(&m_probka, &QTimer::timeout, [this] {
            QWidget *w = oknoPostepu();
            if (!w)
                return;
            auto *tekst = w->findChild<QLabel *>(QStringLiteral("Tekst"));
            auto *pasek = w->findChild<QProgressBar *>(QStringLiteral("Pasek"));
            if (!tekst || !pasek)
                return;
            // The label's rectangle in window coordinates. caly needs the label to be at least as
            // tall as its text needs at its current width and the whole rectangle to lie inside
            // the window.
            const QRect wOknie(tekst->mapTo(w, QPoint(0, 0)), tekst->size());
            const bool caly = tekst->height() >= tekst->heightForWidth(tekst->width())
                              && w->rect().contains(wOknie);
            chwile << Chwila{m_czas.elapsed(), w->isVisible(), tekst->text(), pasek->value(), caly};
        });
        // Interval 0 fires whenever the event loop runs, so samples are taken only while Main
        // processes events; a start that never yields records none.
        m_probka.start(0);
    }
    qint64 ms() const { return m_czas.elapsed(); }
    QList<Chwila> chwile;

private:
    QElapsedTimer m_czas;
    QTimer m_probka;
};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    // One connector for every test, reset in init so that its count starts at 0.
    ZawszeDziala serwer;

    // Returns kBrak when the setting is absent, so "no value" and "" stay apart.
    QString storedType() const { return readSetting("Baza", "TypBazy", kBrak).toString(); }
    UslugiStartu uslugi()
    {
        UslugiStartu u;
        // Only folder number 5 gets a path, the Dokumenty folder made in init; any other number
        // gets an empty string.
        u.specialFolder = [this](int folder) {
            return folder == 5 ? env->path("Dokumenty") : QString();
        };
        u.lacznik = &serwer;
        return u;
    }
    // Writes ODBC.ini into the test's own folder; the file is closed when f leaves scope.
    void writeOdbcIni(const QByteArray &content)
    {
        QFile f(env->path("ODBC.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QDir().mkdir(env->path("Dokumenty"));
        serwer = ZawszeDziala();
    }
    void cleanup()
    {
        env.reset();
        // Replaces the launcher and the program end that the change-of-type tests install, so that
        // they do not carry over into the next test.
        setProcessLauncher(nullptr);
        setProgramEnd({});
    }

    // Rows showing how odczytajTypBazy reads text: leading digits are taken, fractions round half
    // to even (1.6→2, 2.5→2, 3.5→4), -1 is kept, and a value outside 16 bits (40000) or no digits
    // at all gives 0.
    void storedTypeIsReadAsANumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("leading blank") << " 2" << 2;
        QTest::newRow("number and text") << "2abc" << 2;
        QTest::newRow("fraction rounds") << "1.6" << 2;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("beyond 16 bits") << "40000" << 0;
        QTest::newRow("sign only") << "-" << 0;
    }
    void storedTypeIsReadAsANumber()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QCOMPARE(odczytajTypBazy(text), type);
    }

    // Only a command line that is the word reset alone, in any case, counts; a following word or
    // any other argument does not.
    void commandLineReset_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("reset");
        QTest::newRow("upper") << "RESET" << true;
        QTest::newRow("lower") << "reset" << true;
        QTest::newRow("mixed") << "Reset" << true;
        QTest::newRow("followed by a word") << "RESET x" << false;
        QTest::newRow("restart") << "/updaterestart 42" << false;
        QTest::newRow("empty") << "" << false;
    }
    void commandLineReset()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, reset);
        QCOMPARE(jestReset(commandLine), reset);
    }

    // The start as a table: what is stored and what the command line says, against whether the
    // type window shows, which type the run uses and what is stored afterwards.
    void startupSequence_data()
    {
        QTest::addColumn<QString>("stored"); // kBrak: no value
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("odbcIni");
        QTest::addColumn<int>("answer"); // type chosen in the window, 0 cancels
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<int>("runType");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<bool>("serverSetUp");

        // Reading a row: no stored type, empty command line, no ODBC.ini and answer 1 give a shown
        // window, a run of type 1, a stored "1" and no server contact.
        QTest::newRow("first start, file chosen")
            << kBrak << "" << false << 1 << true << 1 << "1" << false;
        QTest::newRow("empty value") << ""
                                     << "" << false << 1 << true << 1 << "1" << false;
        QTest::newRow("not a number, server chosen")
            << "abc"
            << "" << false << 2 << true << 2 << "2" << true;
        QTest::newRow("stored file") << "1"
                                     << "" << false << 0 << false << 1 << "1" << false;
        QTest::newRow("reset lower case") << "1"
                                          << "reset" << false << 2 << true << 2 << "2" << true;
        QTest::newRow("Reset cancelled keeps 2")
            << "2"
            << "Reset" << false << 0 << true << 2 << "2" << true;
        QTest::newRow("reset followed by a word")
            << "1"
            << "RESET x" << false << 0 << false << 1 << "1" << false;
        QTest::newRow("restart argument")
            << "1"
            << "/updaterestart 42" << false << 0 << false << 1 << "1" << false;
        // An ODBC.ini file makes the run use type 2, and contact the server, while the stored 1 is
        // left as it is.
        QTest::newRow("file stored, ODBC.ini present")
            << "1"
            << "" << true << 0 << false << 2 << "1" << true;
        // RESET with ODBC.ini present: the window shows and its answer 1 is stored, yet the run
        // still uses type 2.
        QTest::newRow("RESET with ODBC.ini, file chosen")
            << "2"
            << "RESET" << true << 1 << true << 2 << "1" << true;
        // A stored 3 shows no window and goes to the server, as type 2 does.
        QTest::newRow("stored 3, no ODBC.ini") << "3"
                                               << "" << false << 0 << false << 3 << "3" << true;
        QTest::newRow("RESET with 3 stored, cancelled")
            << "3"
            << "RESET" << false << 0 << true << 3 << "3" << true;
        // A stored -1 shows no window and contacts no server, and as a type other than 1 it ends
        // in the Koniec branch.
        QTest::newRow("negative stored") << "-1"
                                         << "" << false << 0 << false << -1 << "-1" << false;
    }
    void startupSequence()
    {
        QFETCH(QString, stored);
        QFETCH(QString, commandLine);
        QFETCH(bool, odbcIni);
        QFETCH(int, answer);
        QFETCH(bool, dialogShown);
        QFETCH(int, runType);
        QFETCH(QString, storedAfter);
        QFETCH(bool, serverSetUp);

        // kBrak rows write nothing, so the setting stays absent.
        if (stored != kBrak)
            writeSetting("Baza", "TypBazy", stored);
        // Server values that a server run finds; no such driver exists, so the server database
        // itself does not open and the start ends at the question that follows.
        writeSetting("ODBC", "Driver", "Sterownik testowy");
        writeSetting("ODBC", "Server", "serwer");
        if (odbcIni)
            writeOdbcIni("Sterownik testowy\r\nserwer\r\nuser\r\nhaslo\r\n");
        // An answer of 0 queues nothing; the table counts that as a cancelled window.
        if (answer != 0)
            env->host().databaseTypeAnswers.enqueue({true, answer});
        // "RESET" shows the connection window once: it is confirmed unchanged.
        env->host().onOdbc = [this](const OdbcValues &v) {
            env->host().odbcAnswers.enqueue({true, v});
        };
        int hookCalls = 0;
        UslugiStartu u = uslugi();
        u.pokazOknoGlowne = [&hookCalls] { ++hookCalls; };

        const WynikStartu wynik = Main(commandLine, u);

        // dialogShown is checked here as "at least one request" and again at the end as exactly
        // one.
        QCOMPARE(!env->host().databaseTypeRequests.isEmpty(), dialogShown);
        QCOMPARE(state().TypBazy, runType);
        QCOMPARE(storedType(), storedAfter);
        QCOMPARE(serwer.polaczenia > 0, serverSetUp);
        // A file run must open Kolvera.db in the test's folder and call the main-window hook
        // exactly once.
        if (runType == 1) {
            QCOMPARE(wynik, WynikStartu::OknoGlowne);
            QCOMPARE(hookCalls, 1);
            QVERIFY(ConBaza().isOpen());
            QVERIFY(QFile::exists(env->path("Kolvera.db")));
        } else {
            // The server database cannot be opened here: the error and the offer of the type
            // window; the cautious answer ends the program without a main window.
            QCOMPARE(wynik, WynikStartu::Koniec);
            QCOMPARE(hookCalls, 0);
            QVERIFY(!ConBaza().isOpen());
            // The last message must be the question that offers the type window again.
            const auto &last = env->host().messages.last();
            QVERIFY(last.question);
            QVERIFY(last.text.startsWith("Nie można otworzyć bazy danych."));
            QVERIFY(last.text.endsWith("Czy wybrać ponownie typ bazy danych ?"));
        }
        QCOMPARE(env->host().databaseTypeRequests.size(), dialogShown ? 1 : 0);
    }

    void firstStartRunsOnTheDatabaseFile()
    {
        env->host().databaseTypeAnswers.enqueue({true, 1});
        // uslugi() sets no pokazOknoGlowne hook; such starts are expected to return
        // BezOknaGlownego rather than OknoGlowne.
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        // Each request records the type the window was opened with: 0 on the first start, and 1
        // after RESET with 1 stored.
        QCOMPARE(env->host().databaseTypeRequests, QList<int>{0});
        QCOMPARE(storedType(), QStringLiteral("1"));
        QCOMPARE(ConBaza().databaseName(), env->path("Kolvera.db"));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT Ng1 FROM TS_Ustawienia") && q.next());
        QVERIFY(!q.value(0).isNull());
        // Both the program folder and the data folder are the test's own folder.
        QCOMPARE(state().KatalogProgramu, env->dir());
        QCOMPARE(state().KatalogDanych, env->dir());
        QCOMPARE(state().FormatDaty, QStringLiteral("yyyy-MM-dd"));
        QVERIFY(!state().JestDrugiMonitor); // one screen on the test platform

        // The next start asks nothing; "RESET" asks again.
        env->host().databaseTypeRequests.clear();
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        QVERIFY(env->host().databaseTypeRequests.isEmpty());
        QCOMPARE(Main(QStringLiteral("RESET"), uslugi()), WynikStartu::BezOknaGlownego);
        QCOMPARE(env->host().databaseTypeRequests, QList<int>{1});
    }

    // A database whose letter an older version took as a digit is told at every start, before
    // the first save, naming the field that mends it; a letter is not told.
    void digitLetterToldAtStart_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("told");
        QTest::newRow("digit") << QStringLiteral("1") << true;
        QTest::newRow("Polish letter") << QStringLiteral("Ż") << false;
    }
    void digitLetterToldAtStart()
    {
        QFETCH(QString, letter);
        QFETCH(bool, told);
        // The first start creates the file as type 1, and the test then writes its letter into the
        // settings.
        env->host().databaseTypeAnswers.enqueue({true, 1});
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        {
            QSqlQuery q(ConBaza());
            // Sets IDUni in every settings row to the letter under test.
            QVERIFY(q.prepare("UPDATE TS_Ustawienia SET IDUni=?"));
            q.addBindValue(letter);
            QVERIFY(q.exec());
        }
        // Two starts, to show that the message is given again at each start and not just once.
        for (int start = 0; start < 2; ++start) {
            // Closed so that the next Main opens the file again and repeats its start-up checks.
            closeConnection(kConBaza);
            env->host().messages.clear();
            QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
            QStringList said;
            // Only messages naming the database's identifier are kept, so unrelated start-up
            // messages do not disturb the count.
            for (const QString &t : env->host().messageTexts())
                if (t.contains(QStringLiteral("Identyfikator bazy")))
                    said << t;
            if (!told) {
                QCOMPARE(said, QStringList());
                continue;
            }
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(QStringLiteral("Identyfikator bazy tej bazy danych "
                                                            "(„1”) jest cyfrą")),
                     qPrintable(said.first()));
            QVERIFY2(said.first().contains(QStringLiteral("w polu „Identyfikator bazy” w oknie "
                                                          "„Ustawienia programu”")),
                     qPrintable(said.first()));
        }
    }

    // A start that upgrades a large file says what it does before the long step runs and shows
    // how far it is while the step runs; a start of a current file shows nothing of it. What the
    // window shows is read whenever the start lets the program's events through.
    void upgradeShowsItsProgress_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("older file without the names' index") << true;
        QTest::newRow("current file") << false;
    }
    void upgradeShowsItsProgress()
    {
        QFETCH(bool, older);
        env->host().databaseTypeAnswers.enqueue({true, 1});
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        {
            QSqlQuery q(ConBaza());
            // The engine builds an index over this many clients in a few hundred thousand steps.
            QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                           "i<20000) INSERT INTO TS_Klienci (Nazwisko, Imie, IDUni) "
                           "SELECT 'Nowak' || (i % 977), 'Jan' || i, i || 'A' FROM n"));
            if (older) {
                // With the index dropped and an older Wersja written, the next start has an
                // upgrade that builds the index over all 20000 rows.
                QVERIFY(q.exec("DROP INDEX IX_Klienci_Nazwy"));
                QVERIFY(q.exec("UPDATE TS_Ustawienia SET Wersja='01000003'"));
            }
        }
        // Closed so that the next Main reopens the file and runs the upgrade.
        closeConnection(kConBaza);

        QList<Chwila> chwile;
        {
            // Scoped so that the sampler's timer is gone before the samples are checked.
            ProbkiPostepu probki;
            QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
            chwile = probki.chwile;
        }
        // No progress window may stay visible once Main has returned.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(w->objectName() != QLatin1String("PostepStartu") || !w->isVisible(),
                     "the window stays after the start");
        if (!older) {
            // A current file needs no upgrade, so the window never appears and not one sample is
            // taken.
            QCOMPARE(chwile.size(), 0);
            return;
        }

        // Shown, saying what it does, before the upgrade began.
        QVERIFY(!chwile.isEmpty());
        QVERIFY(chwile.first().widoczne);
        QVERIFY2(chwile.first().tekst.startsWith("Aktualizacja bazy danych do wersji "),
                 qPrintable(chwile.first().tekst));
        // The index named with the bar at 0 before its build started, its progress rising
        // while the engine built it, 100 at its end.
        QList<Chwila> indeks;
        // Every sample must show a visible window whose text fits; samples naming the index are
        // gathered for the checks that follow.
        for (const Chwila &c : std::as_const(chwile)) {
            QVERIFY(c.widoczne);
            QVERIFY2(c.caly, qPrintable(c.tekst));
            if (c.tekst.contains("IX_Klienci_Nazwy"))
                indeks << c;
        }
        QVERIFY(!indeks.isEmpty());
        QVERIFY2(indeks.first().tekst.startsWith("Budowanie indeksu IX_Klienci_Nazwy tabeli "
                                                 "TS_Klienci"),
                 qPrintable(indeks.first().tekst));
        // The first index sample has the bar at 0 and the last at 100, and the loop below requires
        // each value to be at least the one before it.
        QCOMPARE(indeks.first().procent, 0);
        QCOMPARE(indeks.last().procent, 100);
        QSet<int> wTrakcie;
        for (qsizetype i = 0; i < indeks.size(); ++i) {
            if (i > 0)
                QVERIFY(indeks.at(i).procent >= indeks.at(i - 1).procent);
            if (indeks.at(i).procent > 0 && indeks.at(i).procent < 100)
                wTrakcie.insert(indeks.at(i).procent);
        }
        // At least 10 different values strictly between 0 and 100, so the bar moved during the
        // build and not only at its two ends.
        QVERIFY2(wTrakcie.size() >= 10, qPrintable(QString::number(wTrakcie.size())));
        QSqlQuery q(ConBaza());
        // After the start the index exists again in the file.
        QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE name='IX_Klienci_Nazwy'") && q.next());
    }

    // A file whose every booking and client lacks its counts and its universal key: the start
    // shows its window within a second, with each step's progress, and keeps it until the main
    // window is there; then it goes, and every row has its values.
    void fillingEmptyValuesShowsTheStartWindow()
    {
        env->host().databaseTypeAnswers.enqueue({true, 1});
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        // SQL condition text that tests the repaired booking columns for null.
        const QString doNaprawy = nullCondition(repairedBookingColumns());
        {
            QSqlQuery q(ConBaza());
            // 30000 bookings with no IDUni, and then 5000 clients with only a surname.
            QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                           "i<30000) INSERT INTO TS_Zgloszenia (Co, Data, IDP) "
                           "SELECT 'O', '2026-01-01', i FROM n"));
            QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                           "i<5000) INSERT INTO TS_Klienci (Nazwisko) SELECT 'Nowak' || i FROM n"));
            // IS NULL AND the condition: all 30000 bookings lack both their key and their repaired
            // values before the start.
            QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDUni IS NULL AND "
                           + doNaprawy) && q.next());
            QCOMPARE(q.value(0).toInt(), 30000);
        }
        closeConnection(kConBaza);

        bool przyOknieGlownym = false;
        UslugiStartu u = uslugi();
        // The hook records whether the progress window was still visible at the moment the main
        // window is shown.
        u.pokazOknoGlowne = [&przyOknieGlownym] { przyOknieGlownym = widocznePostepu(); };
        QList<Chwila> chwile;
        {
            ProbkiPostepu probki;
            QCOMPARE(Main(QString(), u), WynikStartu::OknoGlowne);
            chwile = probki.chwile;
        }
        QVERIFY(przyOknieGlownym);
        QVERIFY2(!widocznePostepu(), "the window stays after the main window");

        QVERIFY(!chwile.isEmpty());
        // The first sample must fall within 1000 ms of the sampler's creation, just before Main
        // began.
        QVERIFY2(chwile.first().ms < 1000, qPrintable(QString::number(chwile.first().ms)));
        QSet<int> wTrakcie;
        for (const Chwila &c : std::as_const(chwile)) {
            QVERIFY2(c.widoczne, qPrintable(c.tekst));
            QVERIFY2(c.caly, qPrintable(c.tekst));
            if (c.procent > 0 && c.procent < 100)
                wTrakcie.insert(c.procent);
        }
        QVERIFY2(wTrakcie.size() >= 10, qPrintable(QString::number(wTrakcie.size())));

        QSqlQuery q(ConBaza());
        // IS NULL OR the condition: not one booking may still lack any of the values after the
        // start.
        QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDUni IS NULL OR " + doNaprawy)
                && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Klienci WHERE IDUni IS NULL") && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // The key mark weighed at start, before the defaults give a key to a row without one and
    // before any save: a file holding keys of its letter with the mark missing is told once,
    // naming the keys the file held before the start gave any; with its mark, nothing.
    void keyMarkWeighedBeforeTheFirstKey_data()
    {
        QTest::addColumn<bool>("brakZnaku");
        QTest::newRow("mark missing") << true;
        QTest::newRow("mark kept") << false;
    }
    void keyMarkWeighedBeforeTheFirstKey()
    {
        QFETCH(bool, brakZnaku);
        env->host().databaseTypeAnswers.enqueue({true, 1});
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        {
            QSqlQuery q(ConBaza());
            // A booking keyed 7A, and one without a key, which the start's defaults key.
            QVERIFY(q.exec("INSERT INTO TS_Zgloszenia (ID, Co, Data, IDUni) VALUES "
                           "(7, 'O', '2026-01-01', '7A'), (8, 'O', '2026-01-01', NULL)"));
        }
        closeConnection(kConBaza);
        // Removing the key mark file leaves the mark missing; when the mark is to be kept,
        // podniesZnakKluczy records letter A at 7 again.
        QFile::remove(plikZnakowKluczy());
        if (!brakZnaku)
            QVERIFY(podniesZnakKluczy(QStringLiteral("TS_Zgloszenia"), QStringLiteral("A"), 7));
        // A run of its own.
        state().BrakZnakuKluczyZgloszony = false;
        env->host().messages.clear();
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        {
            QSqlQuery q(ConBaza());
            // A fresh number, above the highest ID.
            QVERIFY(q.exec("SELECT IDUni FROM TS_Zgloszenia WHERE ID=8") && q.next());
            // The highest ID is 8, so the fresh key is 9 with the file's letter A.
            QCOMPARE(q.value(0).toString(), QStringLiteral("9A"));
        }
        const QStringList teksty = env->host().messageTexts();
        if (!brakZnaku) {
            QCOMPARE(teksty, QStringList());
            return;
        }
        QCOMPARE(teksty.size(), 1);
        // Only the text before the first carriage return is compared.
        QCOMPARE(teksty.first().section(QChar(13), 0, 0),
                 QStringLiteral("W folderze programu brak pliku Kolvera.klucze (%1), choć baza "
                                "danych ma już klucze z literą A (zgłoszenia do 7A).")
                     .arg(QDir::toNativeSeparators(plikZnakowKluczy())));
        QCOMPARE(env->host().messages.first().icon, 48);
    }

    void workingFolderIsCreatedOnce()
    {
        // A stored type 1, so the type window does not show and the start goes straight to the
        // file.
        writeSetting("Baza", "TypBazy", "1");
        const QString folder = env->path("Dokumenty/Kolvera");
        QVERIFY(!QFileInfo::exists(folder));
        Main(QString(), uslugi());
        QCOMPARE(state().KatalogRoboczy, folder);
        QVERIFY(QFileInfo(folder).isDir());
        // It holds the day files' personal data: its owner's only.
        QCOMPARE(QFileInfo(folder).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        // The owner must have read, write and execute, so that the folder can be listed and
        // entered.
        QVERIFY(QFileInfo(folder).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner));
        // Already there: nothing happens.
        Main(QString(), uslugi());
        QVERIFY(QFileInfo(folder).isDir());
    }

    // The folder KOLVERA_KATALOG names, or the user's data folder of an installed program, is
    // there before the database file is made in it: made whole, its owner's only.
    void missingProgramFolderIsMade()
    {
        writeSetting("Baza", "TypBazy", "1");
        const QString folder = env->path("dom/dane/Kolvera");
        // The folder named here does not exist, nor do its parents, so the start must make the
        // whole path.
        qputenv("KOLVERA_KATALOG", folder.toLocal8Bit());
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        QCOMPARE(state().KatalogProgramu, folder);
        QVERIFY(QFileInfo(QDir(folder).filePath("Kolvera.db")).isFile());
        QCOMPARE(QFileInfo(folder).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        // No message about the program folder may appear.
        QVERIFY2(!env->host().messageTexts().join('|').contains("folderu programu"),
                 qPrintable(env->host().messageTexts().join('|')));
    }

    // A program folder that cannot be made is named, and nothing is opened or made elsewhere.
    void programFolderThatCannotBeMadeIsReported()
    {
        writeSetting("Baza", "TypBazy", "1");
        // A regular file named "plik" blocks making any folder below it.
        QFile f(env->path("plik"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString folder = env->path("plik/Kolvera");
        qputenv("KOLVERA_KATALOG", folder.toLocal8Bit());
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::Koniec);
        const QStringList texts = env->host().messageTexts();
        QCOMPARE(texts.size(), 1);
        // The message is the text, a carriage return, and the folder in native separators.
        QCOMPARE(texts.first(), QStringLiteral("Nie można utworzyć folderu programu:") + QChar(13) +
                                    QDir::toNativeSeparators(folder));
        QVERIFY(!ConBaza().isOpen());
    }

    void workingFolderIsMadeWithTheWholePath()
    {
        writeSetting("Baza", "TypBazy", "1");
        // No documents folder at all, as on many Linux desktops.
        UslugiStartu u = uslugi();
        // Every folder number maps to a path that does not exist yet.
        u.specialFolder = [this](int) { return env->path("dom/Dokumenty"); };
        QCOMPARE(Main(QString(), u), WynikStartu::BezOknaGlownego);
        QVERIFY(QFileInfo(env->path("dom/Dokumenty/Kolvera")).isDir());
        QVERIFY(!env->host().messageTexts().join('|').contains("folderu roboczego"));
    }

    void workingFolderThatCannotBeMadeIsReported()
    {
        writeSetting("Baza", "TypBazy", "1");
        QFile f(env->path("plik"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        UslugiStartu u = uslugi();
        // Under a regular file the working folder cannot be made; unlike the program folder, the
        // start still goes on and returns BezOknaGlownego.
        u.specialFolder = [this](int) { return env->path("plik/Dokumenty"); };
        QCOMPARE(Main(QString(), u), WynikStartu::BezOknaGlownego);
        const QStringList texts = env->host().messageTexts();
        QVERIFY(!texts.isEmpty());
        QVERIFY(texts.first().startsWith("Nie można utworzyć folderu roboczego:"));
        QVERIFY(texts.first().contains(env->path("plik/Dokumenty/Kolvera")));
    }

    void qtTextsArePolish()
    {
        // One text is compared exactly, and another only has to differ from the English source.
        QVERIFY(zaladujTlumaczeniaQt(QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Szukaj w:"));
        QVERIFY(QCoreApplication::translate("QLineEdit", "&Undo") != QLatin1String("&Undo"));
    }

    void settingsFileIsOwnerOnlyFromTheStart()
    {
#ifdef Q_OS_UNIX
        // Whatever the process's mask, the store is made owner-only, and the mask is given back.
        const mode_t before = ::umask(0);
        writeSetting("Baza", "TypBazy", "1");
        const mode_t after = ::umask(before);
        QCOMPARE(after, mode_t(0));
        QSettings s(QStringLiteral("Kolvera"), QStringLiteral("Kolvera"));
        // Masking with 0x0FFF keeps Qt's user, group and other bits and drops the owner bits; only
        // user read and write may remain.
        QCOMPARE(QFileInfo(s.fileName()).permissions() & 0x0FFF,
                 QFile::Permissions(QFile::ReadUser | QFile::WriteUser));
#endif
    }

    void fileInPlaceOfTheWorkingFolderIsLeftAlone()
    {
        writeSetting("Baza", "TypBazy", "1");
        // A file takes the name the working folder would have; the start must leave it a file and
        // still finish.
        QFile f(env->path("Dokumenty/Kolvera"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        QVERIFY(QFileInfo(env->path("Dokumenty/Kolvera")).isFile());
    }

    void operatorDetailsAreReadAtStart()
    {
        writeSetting("Baza", "TypBazy", "1");
        writeSetting("Firma", "NazwaFirmy", "Przewozy Nowak");
        writeSetting("Firma", "SerwerFTP", "ftp.example.test");
        writeSetting("Firma", "UzytkownikFTP", "nowak");
        // A password holding a semicolon must come back whole.
        writeSetting("Firma", "HasloFTP", "tajne;haslo");
        writeSetting("Firma", "KatalogWWW", "/trasy");
        Main(QString(), uslugi());
        const Firma &f = state().DaneFirmy;
        QCOMPARE(f.NazwaFirmy, QStringLiteral("Przewozy Nowak"));
        QCOMPARE(f.SerwerFTP, QStringLiteral("ftp.example.test"));
        QCOMPARE(f.UzytkownikFTP, QStringLiteral("nowak"));
        QCOMPARE(f.HasloFTP, QStringLiteral("tajne;haslo"));
        QCOMPARE(f.KatalogWWW, QStringLiteral("/trasy"));
        // Never written, so it is read as an empty string.
        QCOMPARE(f.KatalogSerweraFTP, QString());
        // The password must not appear in any shown message.
        for (const QString &t : env->host().messageTexts())
            QVERIFY(!t.contains("tajne"));
    }

    void unopenableDatabaseOffersTheTypeAgain()
    {
        writeSetting("Baza", "TypBazy", "1");
        // A folder where the database file should be: it cannot be opened.
        QVERIFY(QDir().mkdir(env->path("Kolvera.db")));
        // Answers are used in the order queued: yes to choosing again, type 1, then no.
        env->host().answerYes();                            // choose the type again
        env->host().databaseTypeAnswers.enqueue({true, 1}); // the same type
        env->host().answerNo();                             // then give up
        int hookCalls = 0;
        UslugiStartu u = uslugi();
        u.pokazOknoGlowne = [&hookCalls] { ++hookCalls; };

        QCOMPARE(Main(QString(), u), WynikStartu::Koniec);
        QCOMPARE(hookCalls, 0);
        QVERIFY(!ConBaza().isOpen());
        // The type window opened once, with the stored 1, and two messages came, both questions
        // with icon 16.
        QCOMPARE(env->host().databaseTypeRequests, QList<int>{1});
        QCOMPARE(env->host().messages.size(), 2);
        for (const auto &m : env->host().messages) {
            QVERIFY(m.question);
            QCOMPARE(m.icon, 16);
        }
        // Giving up leaves the stored type at 1.
        QCOMPARE(storedType(), QStringLiteral("1"));
    }

    void typeChosenAgainAfterFailureIsUsed()
    {
        writeSetting("Baza", "TypBazy", "2");
        writeSetting("ODBC", "Driver", "Sterownik testowy");
        writeSetting("ODBC", "Server", "serwer");
        // The server database does not open (no such driver); the file type is chosen instead.
        env->host().onOdbc = [this](const OdbcValues &v) {
            env->host().odbcAnswers.enqueue({true, v});
        };
        // Yes to choosing the type again after the failed server open, then type 1, which is then
        // both used and stored.
        env->host().answerYes();
        env->host().databaseTypeAnswers.enqueue({true, 1});
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::BezOknaGlownego);
        QCOMPARE(state().TypBazy, 1);
        QCOMPARE(storedType(), QStringLiteral("1"));
        QVERIFY(ConBaza().isOpen());
        QCOMPARE(ConBaza().databaseName(), env->path("Kolvera.db"));
    }

    void serverGiveUpEndsBeforeTheDatabase()
    {
        writeSetting("Baza", "TypBazy", "2");
        // Nothing stored: the connection window opens, is cancelled, and TAK gives up.
        env->host().answerYes();
        QCOMPARE(Main(QString(), uslugi()), WynikStartu::Koniec);
        QCOMPARE(env->host().odbcRequests.size(), 1);
        // Giving up here leaves "0" stored and no database file made.
        QCOMPARE(storedType(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(env->path("Kolvera.db")));
        QVERIFY(!ConBaza().isOpen());
    }

    // The type window.

    void typeWindowPreselection_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        // Types 0 and 3 fall on index 0, the file entry; only 2 selects index 1, the server entry.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("file") << 1 << 0;
        QTest::newRow("server") << 2 << 1;
        QTest::newRow("other") << 3 << 0;
    }
    void typeWindowPreselection()
    {
        QFETCH(int, type);
        QFETCH(int, index);
        JakaBaza okno(type);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.Combo1->count(), 2);
        QCOMPARE(okno.Combo1->itemText(0), QStringLiteral("Baza danych w pliku (SQLite)"));
        QCOMPARE(okno.Combo1->itemText(1), QStringLiteral("Serwer bazy danych SQL (ODBC)"));
        QCOMPARE(okno.Combo1->currentIndex(), index);
        // The description shown under the list belongs to the selected index.
        QCOMPARE(okno.Label2->text(), opisTypuBazy(index));
        QCOMPARE(okno.windowTitle(), QStringLiteral("Wybór typu bazy danych"));
    }

    void typeWindowRefusesCancelWithoutType()
    {
        JakaBaza okno(0);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // Cancel while the type is 0 is refused: the window stays open with one message.
        okno.SSCommand2->click();
        QVERIFY(okno.isVisible());
        QCOMPARE(env->host().messageTexts(),
                 QStringList{"Nie można anulować wyboru Typu bazy danych, gdy nie jest on "
                             "zdefiniowany !"});
        QCOMPARE(env->host().messages.first().alignment, 2);
        // The close box and Esc are "&Anuluj" too.
        okno.close();
        QVERIFY(okno.isVisible());
        QTest::keyClick(okno.SSCommand1, Qt::Key_Escape);
        QVERIFY(okno.isVisible());
        // Three refusals, one each for the button, the close box and Esc.
        QCOMPARE(env->host().messages.size(), 3);
        // Only "&Dalej" closes it, with the preselected file entry.
        okno.SSCommand1->setFocus();
        QTest::keyClick(okno.SSCommand1, Qt::Key_Return);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        // The preselected index 0 gives type 1.
        QCOMPARE(okno.typBazy(), 1);
    }

    void typeWindowCancelKeepsType()
    {
        JakaBaza okno(2);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // The selection is changed and then cancelled: typBazy keeps its starting 2, and with a
        // type already set no message is shown.
        okno.Combo1->setCurrentIndex(0);
        okno.SSCommand2->setFocus();
        QTest::keyClick(okno.SSCommand2, Qt::Key_Return);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Rejected));
        QCOMPARE(okno.typBazy(), 2);
        QVERIFY(env->host().messages.isEmpty());
    }

    void typeWindowChoiceAndKeys()
    {
        JakaBaza okno(1);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.Combo1->setFocus();
        // Typed characters, Enter and Esc change nothing and close nothing.
        QTest::keyClicks(okno.Combo1, "Serwer");
        QTest::keyClick(okno.Combo1, Qt::Key_Return);
        QTest::keyClick(okno.Combo1, Qt::Key_Escape);
        QVERIFY(okno.isVisible());
        QCOMPARE(okno.Combo1->currentIndex(), 0);
        // The arrow picks the other entry and its description.
        QTest::keyClick(okno.Combo1, Qt::Key_Down);
        QCOMPARE(okno.Combo1->currentIndex(), 1);
        QCOMPARE(okno.Label2->text(), opisTypuBazy(1));
        okno.SSCommand1->click();
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.typBazy(), 2);
    }

    void typeWindowThroughTheHost()
    {
        state().TypBazy = 2;
        // A refused answer leaves TypBazy at 2 and WynikOK at 0; an accepted answer of 1 sets
        // TypBazy to 1 and WynikOK to -1.
        env->host().databaseTypeAnswers.enqueue({false, 2});
        pokazJakaBaza();
        QCOMPARE(state().TypBazy, 2);
        QCOMPARE(state().WynikOK, 0);
        env->host().databaseTypeAnswers.enqueue({true, 1});
        pokazJakaBaza();
        QCOMPARE(state().TypBazy, 1);
        QCOMPARE(state().WynikOK, -1);
    }

    // The settings button "Zmień typ bazy danych".

    void changeOfTypeWithRestart()
    {
        writeSetting("Baza", "TypBazy", "2");
        // The unique_ptr is handed over, and the raw pointer is kept to read the recorded start
        // afterwards.
        auto launcher = std::make_unique<ZapisanyStart>();
        ZapisanyStart *start = launcher.get();
        setProcessLauncher(std::move(launcher));
        int ends = 0;
        bool closedBeforeStart = false;
        setProgramEnd([&ends] { ++ends; });
        // Records whether the map was closed before any restart was launched.
        state().zamknijMape = [&] { closedBeforeStart = start->starts == 0; };
        env->host().onMessage = [this](const MessageRequest &) {
            // Forgotten before the question is asked.
            QCOMPARE(storedType(), QStringLiteral("0"));
        };
        env->host().answerYes();

        ZmienTypBazy();

        QCOMPARE(env->host().messages.size(), 1);
        const MessageRequest &m = env->host().messages.first();
        QCOMPARE(m.text, QStringLiteral("Aby zakończyć działanie opcji, konieczne jest ponowne "
                                        "uruchomienie programu.\r\rCzy wykonać restart programu "
                                        "teraz?"));
        QCOMPARE(m.icon, 128);
        QCOMPARE(m.alignment, 2);
        // Launched once, as this program with "/updaterestart" and its own process id.
        QCOMPARE(start->starts, 1);
        QCOMPARE(start->program, QCoreApplication::applicationFilePath());
        QCOMPARE(
            start->arguments,
            (QStringList{"/updaterestart", QString::number(QCoreApplication::applicationPid())}));
        QVERIFY(closedBeforeStart);
        // The program end is called once even though startDetached answered false.
        QCOMPARE(ends, 1);
        // The type stays forgotten, so the restarted program asks for it.
        QCOMPARE(storedType(), QStringLiteral("0"));
    }

    void changeOfTypeAnsweredNo()
    {
        writeSetting("Baza", "TypBazy", "1");
        auto launcher = std::make_unique<ZapisanyStart>();
        ZapisanyStart *start = launcher.get();
        setProcessLauncher(std::move(launcher));
        int ends = 0;
        setProgramEnd([&ends] { ++ends; });
        // Answered no: nothing is launched and the program is not ended, but the stored type is
        // already 0.
        env->host().answerNo();

        ZmienTypBazy();

        QCOMPARE(start->starts, 0);
        QCOMPARE(ends, 0);
        QCOMPARE(storedType(), QStringLiteral("0"));
        // The next start asks for the type.
        env->host().databaseTypeAnswers.enqueue({true, 1});
        Main(QString(), uslugi());
        // The next start opens the type window with 0, as on a first start.
        QCOMPARE(env->host().databaseTypeRequests, QList<int>{0});
    }
};

// QTEST_MAIN makes the application object and runs every slot of StartupTest.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
