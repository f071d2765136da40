// The database file as a whole: export, import and securing, on real files, with their refusals
// and failures; the lock that keeps them from a file another running program works on; the
// settings window's buttons that start them.

#include "ArchiveTestData.h"
#include "UstawieniaTestSupport.h"

#include "core/BlokadaPliku.h"
#include "core/HasloForm.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Reindeks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace archivetest;
using namespace maintenance;
using namespace ustawieniatest;

namespace
{

// Each test builds a fresh Fixture, opens a seeded main database through otworzZDanymi and queues
// the host's answers to folder, file and yes/no prompts. It then calls EksportujBaze,
// ImportujBaze, ZabezpieczBaze or Reindeksuj and checks the texts and icons of the messages shown.
// Side files to import or inspect are built and read on a separate connection named by kObcy,
// which callers close again once their handles are out of scope. Failures come either from
// ustawPrzerwanieKroku, given a predicate on a step name and reset in both init and cleanup, or
// from real obstacles such as read-only folders and folders sitting on a temporary name. Refusals
// are proved by comparing stanKatalogu checksums and dumpAll table dumps taken before and after.
// Started with --trzymaj-baze and a folder, the same executable runs trzymajBaze instead and acts
// as a second program holding the database file.
const QString kObcy = QStringLiteral("plikbazy_obcy");
// Expected as the second line of an export or securing failure message, after the action's own
// first line.
const QString kMozeKtosInny =
    QStringLiteral("Być może ktoś inny korzysta w tej chwili z bazy - Przerywam !");
// Two lines joined by a carriage return, so comparing it with pierwszaLinia(text, 2) checks the
// first two lines of an import refusal.
const QString kImportNieudany =
    QStringLiteral("Import bazy danych nie powiódł się.\rPozostaję przy starej bazie.");

QString pierwszaLinia(const QString &text, int lines = 1)
{
    return text.section(QChar(13), 0, lines - 1);
}

// The files of a folder with their contents' checksums: "nothing changed" in one value.
QMap<QString, QByteArray> stanKatalogu(const QString &dir)
{
    QMap<QString, QByteArray> out;
    // Only plain files of the folder itself are listed, so subfolders such as inny or a non-empty
    // *.part folder never enter the map.
    for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files)) {
        // A file named settings and any .ini file are left out, so only the other files are
        // compared.
        if (f.fileName() == QLatin1String("settings") || f.suffix() == QLatin1String("ini"))
            continue;
        QFile file(f.absoluteFilePath());
        // A file that cannot be opened is left out of the map instead of stopping the comparison.
        if (file.open(QIODevice::ReadOnly))
            out.insert(f.fileName(),
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

bool zapiszPlik(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // True only when the open succeeds and every byte is written; empty content writes 0 of 0
    // bytes and so leaves a zero-length file, which the zero-length import case relies on.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// A database file of the test's own, opened on its own connection.
QSqlDatabase otworzObcy(const QString &path, const QString &key = QString(), bool create = false)
{
    // On failure an invalid handle comes back, so callers see isOpen() false. The handle is
    // fetched with open=false because openDatabaseFile has already opened it; each caller drops
    // its handle in an inner block before calling core::closeConnection(kObcy).
    if (!core::openDatabaseFile(kObcy, path, key, create))
        return QSqlDatabase();
    return QSqlDatabase::database(kObcy, false);
}

// The bookings of a file as (ID, IDUni) pairs; empty when the file does not open with the key.
QList<QPair<int, QString>> rezerwacje(const QString &path, const QString &key = QString())
{
    QList<QPair<int, QString>> out;
    {
        // The handle and query live in this inner block so they are gone before closeConnection
        // runs below.
        QSqlDatabase db = otworzObcy(path, key);
        QSqlQuery q(db);
        // A file that does not open with the given key, or has no such table, yields an empty
        // list; securingProtectsFile uses that to show the file now needs its key.
        if (db.isOpen() && q.exec("SELECT ID, IDUni FROM TS_Zgloszenia ORDER BY ID"))
            while (q.next())
                out << qMakePair(q.value(0).toInt(), q.value(1).toString());
    }
    core::closeConnection(kObcy);
    return out;
}

QList<QPair<int, QString>> oczekiwaneRezerwacje()
{
    QList<QPair<int, QString>> out;
    // The seed's bookings keep their IDs and carry the ID followed by the letter A, so booking 12
    // is expected as (12, "12A").
    for (const Booking &b : bookings())
        out << qMakePair(b.id, QString::number(b.id) + "A");
    return out;
}

// A second running program: this test program started again, holding the database file of
// `dir` as Kolvera does (its start opens the file) until its input closes.
int trzymajBaze(int argc, char **argv)
{
    // Runs in the child started by heldFileIsRefused, with only a QCoreApplication, so no widgets
    // are needed.
    QCoreApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // INI settings are stored under the test's folder rather than the user's own settings
    // location.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir + "/settings");
    core::registerSqlCipherDriver();
    // The state fields are set before OpenBaza so that it opens the database found in dir.
    core::state().KatalogProgramu = dir;
    core::state().KatalogDanych = dir;
    core::state().TypBazy = 1;
    core::OpenBaza(0);
    // One line tells the parent whether the open worked; here any non-zero WynikOK counts as
    // success, and the parent expects exactly "gotowe".
    std::puts(core::state().WynikOK != 0 ? "gotowe" : "blad");
    // Flushed at once because stdout to a pipe is buffered, and the parent blocks in
    // waitForReadyRead until this line arrives.
    std::fflush(stdout);
    // Blocks until the parent closes its write channel, keeping the database open the whole time.
    while (std::getchar() != EOF) {
    }
    core::closeConnection(core::kConBaza);
    return 0;
}

} // namespace

class PlikBazyTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so every test starts with its own folder and host.
    std::unique_ptr<Fixture> fx;

    // Resolves names inside the fixture's folder, where the tests look for numbered copies,
    // _Kolvera.db and KolveraP.db.
    QString sciezka(const QString &name) const { return fx->env.path(name); }

    // A main file without the password, as older installations have it (a new one is made
    // with the password), with the seed.
    bool otworzZDanymi()
    {
        // Creating the file plain on the side connection first means openMainDatabase finds an
        // existing file without a key. The side connection is closed before the main one opens the
        // same file.
        if (!core::openDatabaseFile(kObcy, core::plikBazy(), QString(), true))
            return false;
        core::closeConnection(kObcy);
        // Each step needs the one before it: seeding needs the open main connection, and wczytaj
        // loads the program's state from the seeded data. The first failure returns false, which
        // every caller wraps in QVERIFY.
        if (!fx->env.openMainDatabase() || !seed(core::ConBaza()))
            return false;
        return fx->wczytaj();
    }

    Zapisane<QString> teksty() const { return fx->host().messageTexts(); }

    // The main connection and the settings record open again after an action.
    void sprawdzOtwarte()
    {
        // A QVERIFY in this helper returns only from the helper, but QtTest still records the
        // failure against the calling test.
        QVERIFY(core::ConBaza().isOpen());
        // After every action, refusals included, the main connection must end with WynikOK at -1.
        QCOMPARE(core::state().WynikOK, -1);
        // The settings record must be loaded again; an open connection alone is not enough.
        QVERIFY(!mainwindow::mainState().RsUstawienia.isEmpty());
        QSqlQuery q(core::ConBaza());
        // A query on the bookings table must succeed, so the connection reaches a usable database
        // and is not merely an open handle.
        QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Zgloszenia"));
    }

    // A copy of the main database with a marked client, written through the program.
    QString przygotujDoImportu(const QString &folder, const QString &nazwisko)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("Kolvera.db");
        {
            // Created plain and given the full schema, then one settings row with letter B and a
            // client with ID 7 whose name marks the file. The letter B differs from the seed's A,
            // which is why imports of this file report a change of letter. Ng1 and MasaP are what
            // the settings window shows after an import.
            QSqlDatabase db = otworzObcy(path, QString(), true);
            core::CreateSchema(db);
            put(db, "TS_Ustawienia", {"Ng1", "MasaP", "IDUni"}, {"Etap importu", 44, "B"});
            put(db, "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {7, nazwisko, "7B"});
        }
        // Closed after the inner block, so the returned file is not held open when the import
        // copies or checks it.
        core::closeConnection(kObcy);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<Fixture>();
        // Clears any step interruption before this test starts.
        ustawPrzerwanieKroku({});
    }
    void cleanup()
    {
        // Cleared here as well, so an interruption set by this test does not outlive it.
        ustawPrzerwanieKroku({});
        // Closes the side connection in case a test stopped while it was open, before the fixture
        // and its folder are destroyed.
        core::closeConnection(kObcy);
        fx.reset();
    }

    void backupName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("kept");
        // The next number is one past the highest existing Kolvera(N).db: with (1) and (3) present
        // the answer is (4), and the gap at (2) is not filled.
        QTest::newRow("none") << QStringList{"Kolvera.db"} << "Kolvera(1).db";
        QTest::newRow("1 and 3") << QStringList{"Kolvera.db", "Kolvera(1).db", "Kolvera(3).db"}
                                 << "Kolvera(4).db";
        // Names match without regard to case, but the result uses the canonical spelling, so
        // KOLVERA(7).DB makes the next name Kolvera(8).db.
        QTest::newRow("other case") << QStringList{"KOLVERA(7).DB", "kolvera(2).db"}
                                    << "Kolvera(8).db";
        // Only the exact pattern counts. A non-number, an extra suffix, a prefix or text after the
        // number are all ignored, so numbering starts at 1.
        QTest::newRow("not numbered") << QStringList{"Kolvera(x).db", "Kolvera(5).db.part",
                                                     "_Kolvera.db", "Kolvera(2)a.db"}
                                      << "Kolvera(1).db";
    }
    void backupName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, kept);
        // nazwaKopiiImportu works on a list of names alone, so this test needs no files.
        QCOMPARE(nazwaKopiiImportu(names), kept);
    }

    // --- Export ---------------------------------------------------------------------------------

    void exportReplacesFileInFolder()
    {
        QVERIFY(otworzZDanymi());
        const QString folder = sciezka("cel");
        QVERIFY(QDir().mkpath(folder));
        QFile stary(folder + "/Kolvera.db");
        // An older copy under the target name, which the export must overwrite rather than refuse.
        QVERIFY(zapiszPlik(stary.fileName(), "stara kopia"));
        // The folder answer is queued before the call; the host hands it to the export's folder
        // request.
        fx->host().folderAnswers.enqueue(folder);

        QVERIFY(EksportujBaze(nullptr));

        QCOMPARE(fx->host().folderRequests.value(0).title, QStringLiteral("Wskaż folder docelowy"));
        QCOMPARE(teksty(), QStringList{"Eksport zakończony."});
        QCOMPARE(fx->host().messages.value(0).icon, 64);
        QCOMPARE(rezerwacje(folder + "/Kolvera.db"), oczekiwaneRezerwacje());
        // Exactly one file in the folder, so no temporary file is left beside the exported one.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Kolvera.db"});
        sprawdzOtwarte();
    }

    void exportFailureLeavesTargetWhole_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only folder") << "chmod";
        QTest::newRow("temporary name taken") << "part";
        QTest::newRow("copy stopped") << "stop";
    }
    void exportFailureLeavesTargetWhole()
    {
        QFETCH(QString, how);
        // Permissions are not enforced for root, so a read-only folder would not make the export
        // fail.
        if (how == "chmod" && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(otworzZDanymi());
        const QString folder = sciezka("cel");
        QVERIFY(QDir().mkpath(folder));
        QFile stary(folder + "/Kolvera.db");
        QVERIFY(zapiszPlik(stary.fileName(), "stara kopia"));
        if (how == "chmod")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (how == "part")
            QVERIFY(QDir().mkpath(folder + "/Kolvera.db.part/zajete"));
        if (how == "stop")
            ustawPrzerwanieKroku([](const QString &k) { return k == "eksport"; });
        // A dump of every table of the main database, compared after the failure to show the
        // export changed nothing there.
        const auto przed = dumpAll(core::ConBaza());
        fx->host().folderAnswers.enqueue(folder);

        QVERIFY(!EksportujBaze(nullptr));
        // Write permission comes back right after the call, before any check, so a failing check
        // cannot leave a folder the fixture cannot clear.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(teksty().size(), 1);
        // Only the first two lines are compared; later lines may carry details.
        QCOMPARE(pierwszaLinia(teksty().value(0), 2),
                 "Eksport bazy danych nie powiódł się.\r" + kMozeKtosInny);
        QCOMPARE(fx->host().messages.value(0).icon, 16);
        // In all three cases the earlier file must still hold its bytes.
        QVERIFY(stary.open(QIODevice::ReadOnly));
        QCOMPARE(stary.readAll(), QByteArray("stara kopia"));
        sprawdzOtwarte();
        QCOMPARE(dumpAll(core::ConBaza()), przed);
    }

    void exportCancelledDoesNothing()
    {
        QVERIFY(otworzZDanymi());
        // No folder answer is queued, which the test takes as the operator cancelling the choice:
        // false comes back and no message is shown.
        QVERIFY(!EksportujBaze(nullptr));
        QVERIFY(teksty().isEmpty());
        QVERIFY(core::ConBaza().isOpen());
    }

    // --- Import ---------------------------------------------------------------------------------

    void importKeepsCurrentFileNumbered_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("kept");
        QTest::newRow("none") << QStringList{} << "Kolvera(1).db";
        QTest::newRow("1 and 3") << QStringList{"Kolvera(1).db", "Kolvera(3).db"}
                                 << "Kolvera(4).db";
    }
    void importKeepsCurrentFileNumbered()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, kept);
        QVERIFY(otworzZDanymi());
        // Each numbered file already present holds its own name as content, so any overwrite of it
        // shows up below.
        for (const QString &name : present)
            QVERIFY(zapiszPlik(sciezka(name), name.toUtf8()));
        const QString nowy = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        fx->host().fileAnswers.enqueue(nowy);
        // Cleared here, so the check at the end proves the import itself sets the flag.
        core::state().BazaDniaNieaktualna = false;

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);

        const core::FileRequest r = fx->host().fileRequests.value(0);
        QCOMPARE(r.title, QStringLiteral("Wskaż plik bazy"));
        // The file dialog starts in the fixture's folder.
        QCOMPARE(r.initialDir, fx->env.dir());
        QCOMPARE(r.filters.value(0).first, QStringLiteral("Baza KolveraMap"));
        QCOMPARE(r.filters.value(0).second, QStringLiteral("Kolvera.db"));
        // Only the first two lines are fixed; the letter notice checked next comes later in the
        // same message.
        QCOMPARE(teksty().last().section(QChar(13), 0, 1),
                 QStringLiteral("Import bazy danych zakończony.\rRozpoczynam pracę z nową wersją "
                                "bazy."));
        // The file bears the letter B: the closing message says so.
        QVERIFY2(teksty().last().contains(QStringLiteral("identyfikator bazy z „A” na „B”")),
                 qPrintable(teksty().last()));
        // The old file is kept whole; the numbered files already there are untouched.
        QCOMPARE(rezerwacje(sciezka(kept)), oczekiwaneRezerwacje());
        for (const QString &name : present) {
            QFile f(sciezka(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), name.toUtf8());
        }
        // The program works on the new file, read into memory.
        sprawdzOtwarte();
        // Ng1 comes from the settings row written by przygotujDoImportu, so the settings were read
        // again from the new file.
        QCOMPARE(mainwindow::ustawienie("Ng1").toString(), QStringLiteral("Etap importu"));
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("SELECT Nazwisko FROM TS_Klienci WHERE ID=7") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Zaimportowany"));
        // A successful import marks the day's data stale.
        QVERIFY(core::state().BazaDniaNieaktualna);
        // The working copy under the .import name beside the main file must be gone afterwards.
        QVERIFY(!QFile::exists(core::plikBazy() + ".import"));
    }

    // A file whose letter an older version let be a digit is taken as it is, and the operator
    // is told at once, as at start, that its new keys would be digits alone and where to set
    // the letter; a file of a proper letter is not told.
    void importTellsDigitLetter_data()
    {
        QTest::addColumn<QString>("litera");
        QTest::addColumn<QString>("poczatek");
        // The example key in the message ends with the digit itself: 3007 for 7, 3000 for 0.
        QTest::newRow("digit")
            << QStringLiteral("7")
            << QStringLiteral("Identyfikator bazy tej bazy danych („7”) jest cyfrą: nowe "
                              "zgłoszenia i nowi klienci dostaną klucze z samych cyfr (np. "
                              "3007), które inne biura odczytają jako klucze innego biura.");
        QTest::newRow("digit zero")
            << QStringLiteral("0")
            << QStringLiteral("Identyfikator bazy tej bazy danych („0”) jest cyfrą: nowe "
                              "zgłoszenia i nowi klienci dostaną klucze z samych cyfr (np. "
                              "3000), które inne biura odczytają jako klucze innego biura.");
        // A letter outside ASCII is still a letter, so no notice is expected (poczatek is empty).
        QTest::newRow("Polish letter") << QStringLiteral("Ż") << QString();
    }
    void importTellsDigitLetter()
    {
        QFETCH(QString, litera);
        QFETCH(QString, poczatek);
        QVERIFY(otworzZDanymi());
        const QString nowy = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        {
            // Replaces the B written by przygotujDoImportu with the letter under test in every
            // settings row.
            QSqlDatabase db = otworzObcy(nowy);
            QSqlQuery q(db);
            QVERIFY(q.prepare("UPDATE TS_Ustawienia SET IDUni=?"));
            q.addBindValue(litera);
            QVERIFY(q.exec());
        }
        core::closeConnection(kObcy);
        fx->host().fileAnswers.enqueue(nowy);

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);

        // The letter is kept as the file had it, digit or not.
        QCOMPARE(zapisane("IDUni").toString(), litera);
        QStringList powiedziane;
        // Only messages opening with the notice's first words are collected, so other import
        // messages do not change the count.
        for (const QString &t : teksty()) {
            if (t.startsWith(QStringLiteral("Identyfikator bazy tej bazy danych")))
                powiedziane << t;
        }
        if (poczatek.isEmpty()) {
            QCOMPARE(powiedziane, QStringList());
            return;
        }
        // Exactly one notice among all the messages of the import.
        QCOMPARE(powiedziane.size(), 1);
        QCOMPARE(pierwszaLinia(powiedziane.first()), poczatek);
        QVERIFY2(powiedziane.first().contains(QStringLiteral("w polu „Identyfikator bazy” w "
                                                             "oknie „Ustawienia programu”")),
                 qPrintable(powiedziane.first()));
    }

    // A file in write-ahead mode: reading it makes the engine's log and index beside it, and
    // neither stays beside the operator's file nor beside the copy taken in.
    void importOfWriteAheadFileLeavesNoFilesBehind()
    {
        QVERIFY(otworzZDanymi());
        const QString nowy = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        {
            QSqlDatabase db = otworzObcy(nowy);
            QSqlQuery q(db);
            // journal_mode answers with the mode now in effect as a row; "wal" shows the switch
            // took place.
            QVERIFY(q.exec("PRAGMA journal_mode=WAL") && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        }
        core::closeConnection(kObcy);
        // Once the last connection is closed, only the database file remains; this list is the
        // baseline for after the import.
        const QStringList wybrane = QDir(sciezka("inny")).entryList(QDir::Files);
        QCOMPARE(wybrane, QStringList{"Kolvera.db"});
        fx->host().fileAnswers.enqueue(nowy);

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);

        // The operator's folder must end as it began, with no -wal or -shm file created by reading
        // it.
        QCOMPARE(QDir(sciezka("inny")).entryList(QDir::Files), wybrane);
        // The copy read under the main file's .import name must not leave its engine files either.
        QVERIFY(!QFile::exists(core::plikBazy() + ".import-wal"));
        QVERIFY(!QFile::exists(core::plikBazy() + ".import-shm"));
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("SELECT Nazwisko FROM TS_Klienci WHERE ID=7") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Zaimportowany"));
    }

    void importUpgradesOlderFile()
    {
        QVERIFY(otworzZDanymi());
        // An older program's file: three tables with a few columns, a client and a booking,
        // the options password in clear.
        const QString stary = sciezka("stary/Kolvera.db");
        QVERIFY(QDir().mkpath(sciezka("stary")));
        {
            QSqlDatabase db = otworzObcy(stary, QString(), true);
            QSqlQuery q(db);
            // A minimal old layout: the settings table has only ID, Ng1, Password and Wersja, and
            // no table has IDUni.
            QVERIFY(q.exec("CREATE TABLE TS_Ustawienia (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "Ng1 varchar(30), Password varchar(10), Wersja varchar(10))"));
            QVERIFY(q.exec("INSERT INTO TS_Ustawienia (Ng1, Password, Wersja) VALUES "
                           "('Stary etap', 'tajne', '01000000')"));
            QVERIFY(q.exec("CREATE TABLE TS_Klienci (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "Nazwisko varchar(50))"));
            QVERIFY(q.exec("INSERT INTO TS_Klienci (Nazwisko) VALUES ('Dawny')"));
            QVERIFY(q.exec("CREATE TABLE TS_Zgloszenia (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "IDP int, Data varchar(10))"));
            QVERIFY(q.exec("INSERT INTO TS_Zgloszenia (IDP, Data) VALUES (1, '2019-05-01')"));
        }
        core::closeConnection(kObcy);
        fx->host().fileAnswers.enqueue(stary);

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);

        sprawdzOtwarte();
        // The version is raised to the current schema's.
        QCOMPARE(zapisane("Wersja").toString(), core::wersjaSchematu());
        QCOMPARE(zapisane("Ng1").toString(), QStringLiteral("Stary etap"));
        // The clear password became its hash.
        QVERIFY(zapisane("Password").isNull());
        // The stored hash must verify against the old clear password.
        QVERIFY(core::zgodneHaslo("tajne", zapisane("HasloHash").toString()));
        // Every table of the current schema must exist after the upgrade, including those the old
        // file lacked.
        for (const core::TableDef &t : core::schemaTables())
            QVERIFY2(core::TableExists(core::ConBaza(), t.name), qPrintable(t.name));
        QVERIFY(core::FieldExists(core::ConBaza(), "TS_Zgloszenia", "IDUni"));
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("SELECT IDP, Data, IDUni FROM TS_Zgloszenia") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("2019-05-01"));
        QVERIFY(q.exec("SELECT Nazwisko FROM TS_Klienci") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Dawny"));
        // The file that was replaced is kept under the first free number.
        QVERIFY(QFile::exists(sciezka("Kolvera(1).db")));
    }

    void importRefusesBadFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("truncated file") << "truncated";
        QTest::newRow("another key") << "key";
        QTest::newRow("missing table") << "table";
        QTest::newRow("current file") << "current";
        QTest::newRow("copy stopped") << "stop kopia";
        QTest::newRow("keeping stopped") << "stop zachowanie";
        QTest::newRow("rename stopped") << "stop zamiana";
    }
    void importRefusesBadFile()
    {
        QFETCH(QString, kind);
        QVERIFY(otworzZDanymi());
        QString wybrany = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        if (kind == "text") {
            QFile f(wybrany);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 500 copies of a 25-byte line, 12,500 bytes of text with no database header.
            f.write(QByteArray("To nie jest baza danych.\n").repeated(500));
        } else if (kind == "truncated") {
            // Enough rows that the tables reach beyond the first pages.
            {
                QSqlDatabase db = otworzObcy(wybrany);
                QSqlQuery q(db);
                // Adds 3000 clients with 200-character notes; SQLite's printf repeats the
                // character when %c is given a precision.
                QVERIFY(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                               "WHERE i<3000) INSERT INTO TS_Klienci (Nazwisko, Uwagi) "
                               "SELECT 'Klient ' || i, printf('%.200c', 'x') FROM n"));
            }
            core::closeConnection(kObcy);
            QFile f(wybrany);
            // Halved on disk, so the start of the file is intact but tables refer to pages past
            // its end.
            QVERIFY(f.resize(f.size() / 2));
        } else if (kind == "key") {
            wybrany = sciezka("klucz/Kolvera.db");
            QVERIFY(QDir().mkpath(sciezka("klucz")));
            {
                // Created with a key other than the program's, so the program's key cannot read
                // it.
                QSqlDatabase db = otworzObcy(wybrany, "inny-klucz", true);
                core::CreateSchema(db);
            }
            core::closeConnection(kObcy);
        } else if (kind == "table") {
            {
                QSqlDatabase db = otworzObcy(wybrany);
                QVERIFY(QSqlQuery(db).exec("DROP TABLE TS_Zgloszenia"));
            }
            core::closeConnection(kObcy);
        } else if (kind == "current") {
            // The main file itself is offered as the file to import.
            wybrany = core::plikBazy();
        } else {
            // kind.mid(5) drops the leading "stop ", so "stop zamiana" names the step zamiana.
            const QString krok = kind.mid(5);
            ustawPrzerwanieKroku([krok](const QString &k) { return k == krok; });
        }
        const auto przed = dumpAll(core::ConBaza());
        // Checksums of the fixture's folder, so a leftover copy, backup or temporary file would
        // show as a difference.
        const auto pliki = stanKatalogu(fx->env.dir());
        fx->host().fileAnswers.enqueue(wybrany);

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Odmowa);

        // Exactly one message, the refusal.
        QCOMPARE(teksty().size(), 1);
        QCOMPARE(pierwszaLinia(teksty().value(0), 2), kImportNieudany);
        QCOMPARE(fx->host().messages.value(0).icon, 16);
        QCOMPARE(stanKatalogu(fx->env.dir()), pliki);
        sprawdzOtwarte();
        QCOMPARE(dumpAll(core::ConBaza()), przed);
    }

    // A file that opens and holds the tables but whose values the restore of its archives would
    // refuse is refused by the same checks, with the reason in Polish and the operator's file
    // named (never the copy of it that was checked); nothing changes.
    void importRefusesWhatTheRestoreWouldRefuse_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        // CREATE TABLE AS copies the rows but not the primary key, so the rebuilt table accepts a
        // second row with ID 7.
        QTest::newRow("one ID twice")
            << "CREATE TABLE K2 AS SELECT * FROM TS_Klienci; DROP TABLE TS_Klienci; "
               "ALTER TABLE K2 RENAME TO TS_Klienci; INSERT INTO TS_Klienci (ID, Nazwisko) "
               "VALUES (7, 'Drugi')"
            << "Tabela TS_Klienci: kolumna ID nie jest kluczem tabeli.";
        // An empty statement makes the test write a zero-length file instead of running SQL.
        QTest::newRow("zero-length file") << "" << "Plik jest pusty (0 bajtów).";
        // Structures under which the program's own writes would lose or refuse rows.
        const QString bezZgloszen = "DROP TABLE TS_Zgloszenia; ";
        // In SQLite only a plain INTEGER PRIMARY KEY stands for the row ID; declared DESC it is an
        // ordinary key, which the check reports.
        QTest::newRow("ID a descending key")
            << bezZgloszen
                   + "CREATE TABLE TS_Zgloszenia (ID INTEGER PRIMARY KEY DESC, IDUni VARCHAR(15))"
            << "Tabela TS_Zgloszenia: kolumna ID nie jest kluczem tabeli.";
        // A WITHOUT ROWID table has no row ID at all, so the same reason is expected.
        QTest::newRow("table without row IDs")
            << bezZgloszen
                   + "CREATE TABLE TS_Zgloszenia (ID INTEGER PRIMARY KEY, IDUni VARCHAR(15)) "
                     "WITHOUT ROWID"
            << "Tabela TS_Zgloszenia: kolumna ID nie jest kluczem tabeli.";
        // The body ends in ";END" with no space, so splitting on "; " below keeps the trigger as
        // one statement.
        QTest::newRow("trigger of the file")
            << "CREATE TRIGGER czysc AFTER INSERT ON TS_Zgloszenia BEGIN DELETE FROM "
               "TS_Klienci;END"
            << "W pliku jest wyzwalacz czysc: program nie przyjmuje pliku z wyzwalaczami.";
        QTest::newRow("view in place of a table")
            << "DROP TABLE TS_Auta; CREATE VIEW TS_Auta AS SELECT * FROM TS_Kraj"
            << "TS_Auta jest w pliku widokiem, nie tabelą.";
        QTest::newRow("empty booking keys")
            << "INSERT INTO TS_Zgloszenia (IDUni, IDP) VALUES ('', 7), ('', 7)"
            << "Tabela TS_Zgloszenia: 2 wiersze bez klucza IDUni.";
        // Three rows share 77A, and the reason counts all three, not only the two repeats.
        QTest::newRow("one booking key three times")
            << "INSERT INTO TS_Zgloszenia (IDUni, IDP) VALUES ('77A', 7), ('77A', 7), ('77A', 7)"
            << "Tabela TS_Zgloszenia: 3 wiersze z powtórzonym kluczem IDUni.";
        // Client 8 has no key; as the row's name says, start-up would give it 8B, which client 9
        // already holds, so both rows count as repeated.
        QTest::newRow("a client key the start-up would give another client")
            << "INSERT INTO TS_Klienci (ID, Nazwisko) VALUES (8, 'Bez klucza'); "
               "INSERT INTO TS_Klienci (ID, Nazwisko, IDUni) VALUES (9, 'Cudzy', '8B')"
            << "Tabela TS_Klienci: 2 wiersze z powtórzonym kluczem IDUni.";
    }
    void importRefusesWhatTheRestoreWouldRefuse()
    {
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        QVERIFY(otworzZDanymi());
        const QString wybrany = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        if (statement.isEmpty()) {
            QVERIFY(zapiszPlik(wybrany, QByteArray()));
        } else {
            {
                QSqlDatabase db = otworzObcy(wybrany);
                // Split on semicolon and space and run one at a time, because QSqlQuery::exec runs
                // a single statement.
                for (const QString &s : statement.split("; ")) {
                    QSqlQuery q(db);
                    QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
                }
            }
            core::closeConnection(kObcy);
        }
        const auto przed = dumpAll(core::ConBaza());
        const auto pliki = stanKatalogu(fx->env.dir());
        // The chosen file's folder is checked too, so no copy or engine file may appear beside the
        // operator's file.
        const QString folderWybranego = QFileInfo(wybrany).absolutePath();
        const auto wybrane = stanKatalogu(folderWybranego);
        fx->host().fileAnswers.enqueue(wybrany);

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Odmowa);

        QCOMPARE(stanKatalogu(folderWybranego), wybrane);
        // The whole message: the fixed refusal, the chosen file with native separators, then the
        // reason after its label.
        QCOMPARE(teksty(), QStringList{kImportNieudany + QStringLiteral("\rWskazany plik: ")
                                       + QDir::toNativeSeparators(wybrany)
                                       + QStringLiteral("\rOpis błędu: ") + reason});
        QCOMPARE(fx->host().messages.value(0).icon, 16);
        QCOMPARE(stanKatalogu(fx->env.dir()), pliki);
        sprawdzOtwarte();
        QCOMPARE(dumpAll(core::ConBaza()), przed);
    }

    // A file holding values whose type does not fit their column (an older version's data, a
    // hand edit) is taken as it is, as a database file holds them, and the rows that hold them
    // are named afterwards as the windows show them, with the window to mend each in.
    void importTakesValuesAsTheyAreAndNamesTheRows_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("named");
        // Long values appear as their first 40 characters and an ellipsis, followed by their
        // length.
        const QString x40 = QString(40, QLatin1Char('x')) + QStringLiteral("…");
        QTest::newRow("text in a number column")
            << "UPDATE TS_Klienci SET IDK='dwa' WHERE ID=7"
            << "Klient Zaimportowany, pole IDK, wartość „dwa”: wartość niezgodna z typem kolumny "
               "(liczba całkowita). Popraw dane w oknie klienta.";
        // printf builds the 5,000,000-character name, and the client is then named by the same
        // shortened form.
        QTest::newRow("5,000,000 characters in a name")
            << "UPDATE TS_Klienci SET Nazwisko=printf('%.5000000c', 'x') WHERE ID=7"
            << QStringLiteral("Klient %1, pole Nazwisko, wartość „%1” (5000000 znaków): wartość "
                              "niezgodna z typem kolumny (tekst do 50 znaków). Popraw dane w "
                              "oknie klienta.")
                   .arg(x40);
    }
    void importTakesValuesAsTheyAreAndNamesTheRows()
    {
        QFETCH(QString, statement);
        QFETCH(QString, named);
        QVERIFY(otworzZDanymi());
        const QString wybrany = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        {
            QSqlDatabase db = otworzObcy(wybrany);
            QSqlQuery q(db);
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        }
        core::closeConnection(kObcy);
        fx->host().fileAnswers.enqueue(wybrany);

        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);

        // The file is another office's (letter B): its letter is told in the same message.
        QVERIFY2(teksty().value(0).startsWith(QStringLiteral("Import bazy danych zakończony.\r"
                                                             "Rozpoczynam pracę z nową wersją "
                                                             "bazy.")),
                 qPrintable(teksty().value(0)));
        // The named row sits on a later line of some message, so a carriage return comes right
        // before it.
        const auto nazwany = std::find_if(
            fx->host().messages.cbegin(), fx->host().messages.cend(),
            [&](const core::MessageRequest &m) { return m.text.contains(QChar(13) + named); });
        QVERIFY2(nazwany != fx->host().messages.cend(), qPrintable(teksty().join("\n")));
        QCOMPARE(nazwany->icon, 48);
        sprawdzOtwarte();
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT Nazwisko, IDK FROM TS_Klienci WHERE ID=7")) &&
                q.next());
        // The value is stored untouched: the full length, or the text "dwa" in a number column.
        if (statement.contains(QStringLiteral("Nazwisko")))
            QCOMPARE(q.value(0).toString().size(), 5000000);
        else
            QCOMPARE(q.value(1).toString(), QStringLiteral("dwa"));
    }

    // --- Securing -------------------------------------------------------------------------------

    void securingProtectsFile_data()
    {
        QTest::addColumn<bool>("deleteUnprotected");
        QTest::newRow("TAK") << true;
        QTest::newRow("NIE") << false;
    }
    void securingProtectsFile()
    {
        QFETCH(bool, deleteUnprotected);
        QVERIFY(otworzZDanymi());
        // The seeded main file starts without a key.
        QCOMPARE(core::state().BazaZHaslem, 0);
        // An older unprotected file of another database is replaced.
        QVERIFY(zapiszPlik(sciezka("_Kolvera.db"), "dawny"));
        const auto przed = dumpAll(core::ConBaza());
        fx->host().answerYes(); // "Baza danych została zabezpieczona."
        // The second answer goes to the question whether to delete the unprotected version.
        if (deleteUnprotected)
            fx->host().answerYes();
        else
            fx->host().answerNo();

        QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Zabezpieczono);

        QCOMPARE(teksty(), (QStringList{"Baza danych została zabezpieczona.",
                                        "Czy usunąć niezabezpieczoną wersję bazy?"}));
        QCOMPARE(fx->host().messages.value(0).icon, 64);
        QCOMPARE(fx->host().messages.value(1).icon, 16);
        // Only with the key now; the bookings numbered 1..n, each with its own IDUni.
        QVERIFY(rezerwacje(core::plikBazy()).isEmpty());
        QList<QPair<int, QString>> oczekiwane;
        int nr = 0;
        // Expected IDs are positions in bookings() order while IDUni keeps the old ID: if
        // bookings() gave IDs 4 and 9, the list would be (1, "4A"), (2, "9A").
        for (const Booking &b : bookings())
            oczekiwane << qMakePair(++nr, QString::number(b.id) + "A");
        QCOMPARE(rezerwacje(core::plikBazy(), core::hasloBazy()), oczekiwane);
        QCOMPARE(core::state().BazaZHaslem, -1);
        sprawdzOtwarte();
        // SD is saved as 1 after securing; a failed securing leaves it at 0.
        QCOMPARE(zapisane("SD").toInt(), 1);
        QVERIFY(core::state().BazaDniaNieaktualna);
        // Every other table as it was.
        const auto po = dumpAll(core::ConBaza());
        // Bookings are left out of this comparison because securing renumbers them.
        QCOMPARE(po.value("TS_Klienci"), przed.value("TS_Klienci"));
        QCOMPARE(po.value("TS_Auta"), przed.value("TS_Auta"));
        // _Kolvera.db remains only when the operator answers no, and then it holds the unprotected
        // database with the original IDs, not the placeholder bytes.
        QCOMPARE(QFile::exists(sciezka("_Kolvera.db")), !deleteUnprotected);
        if (!deleteUnprotected)
            QCOMPARE(rezerwacje(sciezka("_Kolvera.db")), oczekiwaneRezerwacje());
        // Neither the built file nor its temporary name is left behind.
        QVERIFY(!QFile::exists(sciezka("KolveraP.db")));
        QVERIFY(!QFile::exists(sciezka("KolveraP.db.part")));
    }

    // A database holding a value whose type does not fit its column (a surname longer than its
    // 50 characters) is secured all the same, the value kept, and the row is named as the
    // windows show it, not by an ID.
    void securingKeepsWhatTheDatabaseHoldsAndNamesTheRow()
    {
        QVERIFY(otworzZDanymi());
        // Five letters and 75 a's make 80 characters, past the column's 50.
        const QString nazwisko = QStringLiteral("Nowak") + QString(75, QLatin1Char('a'));
        {
            QSqlQuery q(core::ConBaza());
            q.prepare(QStringLiteral("UPDATE TS_Klienci SET Nazwisko=? WHERE ID=2"));
            q.addBindValue(nazwisko);
            QVERIFY(q.exec());
        }
        fx->host().answerYes(); // "Baza danych została zabezpieczona."
        fx->host().answerYes(); // the rows named
        // No to deleting the unprotected version.
        fx->host().answerNo();

        QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Zabezpieczono);

        // The row is named by its first 40 characters and an ellipsis.
        const QString krotkie = nazwisko.left(40) + QStringLiteral("…");
        QCOMPARE(teksty(),
                 (QStringList{"Baza danych została zabezpieczona.",
                              QStringLiteral("Baza danych zawiera wartości, których program nie "
                                             "przyjąłby przy wpisywaniu albo które nie pasują do "
                                             "typu swojej kolumny. Zabezpieczona baza zachowała "
                                             "je bez zmian - popraw je w programie:\rKlient %1 "
                                             "(Łódź), pole Nazwisko, wartość „%1” (80 znaków): "
                                             "wartość niezgodna z typem kolumny (tekst do 50 "
                                             "znaków). Popraw dane w oknie klienta.")
                                  .arg(krotkie),
                              "Czy usunąć niezabezpieczoną wersję bazy?"}));
        // The notice about kept values carries icon 48, unlike the 64 of the success message
        // before it.
        QCOMPARE(fx->host().messages.value(1).icon, 48);
        QCOMPARE(core::state().BazaZHaslem, -1);
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE ID=2")) && q.next());
        // The full 80-character surname is still stored.
        QCOMPARE(q.value(0).toString(), nazwisko);
    }

    void securingFailureLeavesOldFile_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("exchangeReached");
        // Reaching the exchange of files decides the result: a failure while building gives
        // Odmowa, and one at a later step gives Nieudane.
        QTest::newRow("build") << "budowa" << false;
        QTest::newRow("unprotected copy") << "kopia niezabezpieczona" << true;
        QTest::newRow("rename") << "zamiana" << true;
    }
    void securingFailureLeavesOldFile()
    {
        QFETCH(QString, step);
        QFETCH(bool, exchangeReached);
        QVERIFY(otworzZDanymi());
        ustawPrzerwanieKroku([step](const QString &k) { return k == step; });

        QCOMPARE(ZabezpieczBaze(), exchangeReached ? WynikZabezpieczenia::Nieudane
                                                   : WynikZabezpieczenia::Odmowa);

        QCOMPARE(teksty().size(), 1);
        QVERIFY(teksty().value(0).startsWith("Baza danych NIE ZOSTAŁA ZABEZPIECZONA!"));
        QCOMPARE(fx->host().messages.value(0).icon, 16);
        // The old file, whole and still without a key.
        QCOMPARE(rezerwacje(core::plikBazy()), oczekiwaneRezerwacje());
        QCOMPARE(core::state().BazaZHaslem, 0);
        // SD stays at 0 whichever step was interrupted.
        QVERIFY(zapisane("SD").toInt() == 0);
        QVERIFY(!QFile::exists(sciezka("KolveraP.db")));
        sprawdzOtwarte();
    }

    void securingBuildFailureTouchesNothing()
    {
        // A real failure of the build: its temporary name is taken by a folder that cannot go.
        QVERIFY(otworzZDanymi());
        // The non-empty folder blocks the temporary name, and stanKatalogu ignores folders, so the
        // snapshot holds only the real files.
        QVERIFY(QDir().mkpath(sciezka("KolveraP.db.part/zajete")));
        const auto pliki = stanKatalogu(fx->env.dir());

        QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Odmowa);

        QCOMPARE(pierwszaLinia(teksty().value(0)), "Baza danych NIE ZOSTAŁA ZABEZPIECZONA!");
        QCOMPARE(stanKatalogu(fx->env.dir()), pliki);
        QCOMPARE(rezerwacje(core::plikBazy()), oczekiwaneRezerwacje());
        sprawdzOtwarte();
    }

    // --- The file held by another running program ------------------------------------------------

    void heldFileIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("otherProcess");
        // Each action runs twice: against a second running program, and against a second shared
        // lock taken in this process.
        for (const char *a : {"eksport", "import", "zabezpieczenie", "reindeks"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, second process").arg(a)))
                << QString::fromLatin1(a) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, second holder").arg(a)))
                << QString::fromLatin1(a) << false;
        }
    }
    void heldFileIsRefused()
    {
        QFETCH(QString, action);
        QFETCH(bool, otherProcess);
        QVERIFY(otworzZDanymi());
        const QString nowy = przygotujDoImportu(sciezka("inny"), "Zaimportowany");
        const QString folder = sciezka("cel");
        QVERIFY(QDir().mkpath(folder));

        QProcess drugi;
        core::BlokadaPliku innaBlokada;
        if (otherProcess) {
            // Starts this same executable again in holder mode, on the fixture's folder.
            drugi.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--trzymaj-baze"), fx->env.dir()});
            QVERIFY(drugi.waitForStarted(10000));
            // Waits for the child's single line, printed once it has opened the database.
            QVERIFY(drugi.waitForReadyRead(20000));
            QCOMPARE(drugi.readLine().trimmed(), QByteArray("gotowe"));
        } else {
            // A shared lock on the main file from a second holder in this process.
            QCOMPARE(innaBlokada.zablokuj(core::plikBazy(), core::BlokadaPliku::Rodzaj::Wspolna),
                     core::BlokadaPliku::Wynik::Zablokowano);
        }
        const auto przed = dumpAll(core::ConBaza());
        const auto pliki = stanKatalogu(fx->env.dir());

        QString oczekiwany;
        if (action == "eksport") {
            fx->host().folderAnswers.enqueue(folder);
            QVERIFY(!EksportujBaze(nullptr));
            oczekiwany = "Eksport bazy danych nie powiódł się.\r" + kMozeKtosInny;
            // The refused export must not leave even a temporary file in the target folder.
            QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        } else if (action == "import") {
            fx->host().fileAnswers.enqueue(nowy);
            QCOMPARE(ImportujBaze(nullptr), WynikImportu::Odmowa);
            oczekiwany = kImportNieudany;
        } else if (action == "zabezpieczenie") {
            QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Odmowa);
            oczekiwany = "Baza danych NIE ZOSTAŁA ZABEZPIECZONA!\r" + kMozeKtosInny;
        } else {
            // Cleared here, so the later check proves a refused reindex does not mark the day's
            // data stale.
            core::state().BazaDniaNieaktualna = false;
            // The answer queued for the reindex's prompt.
            fx->host().answerYes();
            Reindeksuj(nullptr);
            oczekiwany = "Błąd tworzenia tablicy tymczasowej!";
            QVERIFY(!core::state().BazaDniaNieaktualna);
        }

        const Zapisane<QString> t = teksty();
        // The expected text may span lines; its count of carriage returns decides how many lines
        // of the last message are compared.
        QCOMPARE(pierwszaLinia(t.last(), oczekiwany.count(QChar(13)) + 1), oczekiwany);
        // Every refusal adds that the file is used by another program.
        QVERIFY(t.last().contains("używany przez inny program"));
        QCOMPARE(stanKatalogu(fx->env.dir()), pliki);
        sprawdzOtwarte();
        QCOMPARE(dumpAll(core::ConBaza()), przed);
        // This program holds its file shared again, next to the other one.
        QVERIFY(core::blokadaBazy().trzyma());
        QCOMPARE(core::blokadaBazy().rodzaj(), core::BlokadaPliku::Rodzaj::Wspolna);

        if (otherProcess) {
            // Closing the child's input ends its read loop, so it closes the database and exits.
            drugi.closeWriteChannel();
            QVERIFY(drugi.waitForFinished(10000));
        }
        // The holder in this process lets go as well, so the file is free in both variants.
        innaBlokada.zwolnij();
        // Once the other program has gone, the file is free for the action.
        if (action == "zabezpieczenie") {
            fx->host().messages.clear();
            // Securing, refused while the file was held, succeeds once no one else holds it.
            QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Zabezpieczono);
        }
    }

    void runningProgramHoldsItsFileShared()
    {
        QVERIFY(otworzZDanymi());
        core::BlokadaPliku inna;
        // Shared beside this program, never exclusive.
        QCOMPARE(inna.zablokuj(core::plikBazy(), core::BlokadaPliku::Rodzaj::Wspolna),
                 core::BlokadaPliku::Wynik::Zablokowano);
        // An exclusive lock is refused while this program holds its shared one.
        QCOMPARE(inna.zablokuj(core::plikBazy(), core::BlokadaPliku::Rodzaj::Wylaczna),
                 core::BlokadaPliku::Wynik::Zajety);
        // A refused exclusive lock leaves its shared one.
        QVERIFY(inna.trzyma());
        QCOMPARE(inna.rodzaj(), core::BlokadaPliku::Rodzaj::Wspolna);
        // Nor can the program take its own file exclusively while the other shared holder remains.
        QVERIFY(!core::zablokujBazeWylacznie());
        inna.zwolnij();
        // After the release the program gets exclusive use, and then another shared lock is
        // refused.
        QVERIFY(core::zablokujBazeWylacznie());
        QCOMPARE(inna.zablokuj(core::plikBazy(), core::BlokadaPliku::Rodzaj::Wspolna),
                 core::BlokadaPliku::Wynik::Zajety);
        // Returns the program to its shared lock for the rest of the test and for cleanup.
        QVERIFY(core::zablokujBazeWspolnie());
    }

    // --- The settings window ---------------------------------------------------------------------

    void windowButtonsRunTheActions()
    {
        QVERIFY(otworzZDanymi());
        UstawieniaForm &f = fx->otworz();
        // The securing button is shown while the file has no key.
        QVERIFY(f.XPButton7->isVisible());

        // Export.
        const QString folder = sciezka("cel");
        QVERIFY(QDir().mkpath(folder));
        fx->host().folderAnswers.enqueue(folder);
        // XPButton5 runs the export.
        QTest::mouseClick(f.XPButton5, Qt::LeftButton);
        QCOMPARE(teksty(), QStringList{"Eksport zakończony."});
        QVERIFY(QFile::exists(folder + "/Kolvera.db"));

        // A typed value stays while the import dialog is cancelled.
        f.XPText13[0]->setText("Wpisane");
        fx->host().messages.clear();
        // No file answer is queued, so the import dialog counts as cancelled.
        QTest::mouseClick(f.XPButton6, Qt::LeftButton);
        QCOMPARE(f.XPText13[0]->text(), QStringLiteral("Wpisane"));
        QVERIFY(teksty().isEmpty());

        // Import: the window shows the settings of the new file.
        fx->host().fileAnswers.enqueue(przygotujDoImportu(sciezka("inny"), "Zaimportowany"));
        QTest::mouseClick(f.XPButton6, Qt::LeftButton);
        // After the import the fields show the new file's Ng1 and MasaP, as written by
        // przygotujDoImportu.
        QCOMPARE(f.XPText13[0]->text(), QStringLiteral("Etap importu"));
        QCOMPARE(f.XPText1->text(), QStringLiteral("44"));

        // Securing: the button goes.
        fx->host().messages.clear();
        // Two yes answers: one to the success message, one to deleting the unprotected version.
        fx->host().answerYes();
        fx->host().answerYes();
        QTest::mouseClick(f.XPButton7, Qt::LeftButton);
        QCOMPARE(teksty().value(0), QStringLiteral("Baza danych została zabezpieczona."));
        QVERIFY(!f.XPButton7->isVisible());
        QCOMPARE(core::state().BazaZHaslem, -1);
        // After securing, the field still shows the imported value.
        QCOMPARE(f.XPText13[0]->text(), QStringLiteral("Etap importu"));
    }

    void securingButtonHiddenAfterFailedExchange()
    {
        QVERIFY(otworzZDanymi());
        UstawieniaForm &f = fx->otworz();
        // A failure while building leaves the file unprotected and the button in place for another
        // try.
        ustawPrzerwanieKroku([](const QString &k) { return k == "budowa"; });
        QTest::mouseClick(f.XPButton7, Qt::LeftButton);
        QVERIFY(f.XPButton7->isVisible());
        // A failure at the rename, after the exchange has begun, hides the button even though
        // BazaZHaslem stays 0.
        ustawPrzerwanieKroku([](const QString &k) { return k == "zamiana"; });
        QTest::mouseClick(f.XPButton7, Qt::LeftButton);
        QVERIFY(!f.XPButton7->isVisible());
        QCOMPARE(core::state().BazaZHaslem, 0);
    }
};

int main(int argc, char **argv)
{
    // Checked before any application object exists, so the child started by heldFileIsRefused runs
    // trzymajBaze with its own QCoreApplication instead of the test suite.
    if (argc == 3 && qstrcmp(argv[1], "--trzymaj-baze") == 0)
        return trzymajBaze(argc, argv);
    // A QApplication, because the settings window tests create and click widgets.
    QApplication app(argc, argv);
    PlikBazyTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plikbazy.moc"
