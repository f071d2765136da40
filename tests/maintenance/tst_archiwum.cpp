#include "ArchiveTestData.h"
#include "TestEnvironment.h"

#include "core/BlokadaPliku.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/KopiaBazy.h"
#include "core/Liczniki.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "maintenance/Archiwum.h"
#include "maintenance/MaintenanceState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <atomic>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace archivetest;
using namespace maintenance;

Q_DECLARE_METATYPE(maintenance::BuildMode)

namespace {

const QString kCheck = QStringLiteral("archive_check");

void fixDate(const QDate &date)
{
    core::setClock([date] { return QDateTime(date, QTime(18, 30)); });
}

// Reads of the main file slowed down, as those of a file many times larger take long: the
// engine's default file system with the page reads of every Kolvera.db delayed while `delayUs`
// is above 0. Installed as the default before the files are opened.
namespace slowreads {
sqlite3_vfs vfs;
sqlite3_vfs *original = nullptr;
sqlite3_io_methods methods;
const sqlite3_io_methods *originalMethods = nullptr;
std::atomic<int> delayUs = 0;

int read(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    if (const int us = delayUs.load())
        QThread::usleep(us);
    return originalMethods->xRead(file, buffer, amount, offset);
}

int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = original->xOpen(original, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB) && name
        && QByteArray(name).endsWith("/Kolvera.db")) {
        if (!originalMethods) {
            originalMethods = file->pMethods;
            methods = *file->pMethods;
            methods.xRead = read;
        }
        file->pMethods = &methods;
    }
    return rc;
}

void install()
{
    original = sqlite3_vfs_find(nullptr);
    vfs = *original;
    vfs.zName = "kolvera_slow_reads";
    vfs.xOpen = open;
    sqlite3_vfs_register(&vfs, 1);
}

void uninstall()
{
    sqlite3_vfs_register(original, 1);
}
} // namespace slowreads

// Another desk's program: saves in a loop on a connection of its own, in a thread of its own,
// for `forMs`; each save's wait for the file is measured.
class SavingDesk : public QThread {
public:
    SavingDesk(const QString &path, const QString &key, qint64 forMs)
        : m_path(path), m_key(key), m_forMs(forMs)
    {
    }
    qint64 longestMs = -1;
    std::atomic<int> saves = 0;
    QStringList failures;

protected:
    void run() override
    {
        const QString name = QStringLiteral("saving_desk");
        QString error;
        if (core::openDatabaseFile(name, m_path, m_key, false, false, &error)) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < m_forMs) {
                QElapsedTimer save;
                save.start();
                QSqlQuery q(db);
                q.prepare(QStringLiteral("INSERT INTO TS_Kierowcy (Opis) VALUES (?)"));
                q.addBindValue(QStringLiteral("Zapis %1").arg(saves.load()));
                if (!q.exec())
                    failures << q.lastError().text();
                longestMs = std::max(longestMs, save.elapsed());
                ++saves;
                msleep(5);
            }
        } else {
            failures << error;
        }
        core::closeConnection(name);
    }

private:
    QString m_path;
    QString m_key;
    qint64 m_forMs;
};

} // namespace

class ArchiwumTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

    // The main database with the first-run defaults and the seed, the notice of the first run
    // already answered.
    bool openSeeded()
    {
        if (!env->openMainDatabase() || !seed(core::ConBaza()))
            return false;
        env->host().messages.clear();
        return true;
    }

    // The seeded main database on the test server, opened as the start-up opens it.
    bool openSeededServer(const char *name)
    {
        if (!env->useServerDatabase(name))
            return false;
        core::OpenBaza(0);
        if (core::state().WynikOK != -1)
            return false;
        core::UpgradeBaza();
        core::UstawDomyslne();
        if (!seed(core::ConBaza()))
            return false;
        env->host().messages.clear();
        return true;
    }

    QString setting(const QString &column)
    {
        QSqlQuery q(core::ConBaza());
        q.exec(QStringLiteral("SELECT %1 FROM TS_Ustawienia ORDER BY ID").arg(column));
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }

    void setSetting(const QString &column, const QVariant &value)
    {
        QSqlQuery q(core::ConBaza());
        q.prepare(QStringLiteral("UPDATE TS_Ustawienia SET %1=?").arg(column));
        q.addBindValue(value);
        QVERIFY(q.exec());
    }

    // Opens a built file on a connection of the test's own.
    QSqlDatabase openFile(const QString &path, const QString &key = core::hasloBazy())
    {
        if (!core::openDatabaseFile(kCheck, path, key, false))
            return QSqlDatabase();
        return QSqlDatabase::database(kCheck, false);
    }

    static QList<int> ids(QSqlDatabase db, const QString &table)
    {
        QList<int> out;
        for (const Row &r : dump(db, table))
            out << r.value("id").toInt();
        return out;
    }

    QStringList filesIn(const QString &dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Every table but the bookings holds the rows of the source with their IDs; the bookings
    // are the source's bookings `expectedOldIds`, renumbered 1..n in that order.
    static void compareCopy(const QMap<QString, QList<Row>> &source,
                            const QMap<QString, QList<Row>> &copy,
                            const QList<int> &expectedOldIds, const QStringList &skip = {})
    {
        for (const core::TableDef &t : core::schemaTables()) {
            if (t.name == QLatin1String("TS_Zgloszenia") || skip.contains(t.name))
                continue;
            QCOMPARE(copy.value(t.name), source.value(t.name));
        }
        const QList<Row> before = source.value("TS_Zgloszenia");
        const QList<Row> after = copy.value("TS_Zgloszenia");
        QCOMPARE(after.size(), expectedOldIds.size());
        for (int i = 0; i < after.size(); ++i) {
            Row expected;
            for (const Row &r : before) {
                if (r.value("id") == QString::number(expectedOldIds.at(i)))
                    expected = r;
            }
            QVERIFY(!expected.isEmpty());
            expected["id"] = QString::number(i + 1);
            QCOMPARE(after.at(i), expected);
        }
    }

    // The file as a restore finds it: the next booking goes on from the highest number the
    // main database gave (so that it takes neither the number nor the key of an older one,
    // though the bookings are numbered afresh), the next client the main database's, the file
    // sound and every index of the schema holding every row it covers.
    // The indexes of a file as the engine keeps them, in the order of their names.
    static QStringList indexesOf(QSqlDatabase db)
    {
        QStringList out;
        QSqlQuery q(db);
        if (q.exec("SELECT name, sql FROM sqlite_master WHERE type='index' ORDER BY name")) {
            while (q.next())
                out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        }
        return out;
    }

    void checkCopiedFile(QSqlDatabase copy, int highestUsed)
    {
        QSqlQuery c(copy);
        QVERIFY(c.exec("SELECT seq FROM sqlite_sequence WHERE name='TS_Zgloszenia'") && c.next());
        QCOMPARE(c.value(0).toInt(), highestUsed);
        QVERIFY(c.exec("SELECT seq FROM sqlite_sequence WHERE name='TS_Klienci'") && c.next());
        QCOMPARE(c.value(0).toInt(), ids(core::ConBaza(), "TS_Klienci").last());
        QVERIFY(c.exec("PRAGMA integrity_check") && c.next());
        QCOMPARE(c.value(0).toString(), QStringLiteral("ok"));
        for (const core::IndexDef &i : core::schemaIndexes()) {
            const QString where = i.where.isEmpty() ? QString() : " WHERE " + i.where;
            QVERIFY2(c.exec(QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2%3")
                                .arg(i.table, i.name, where))
                         && c.next(),
                     qPrintable(i.name + ": " + c.lastError().text()));
            QSqlQuery m(core::ConBaza());
            QVERIFY(m.exec(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(i.table, where))
                    && m.next());
            QCOMPARE(c.value(0).toInt(), m.value(0).toInt());
        }
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        resetMaintenanceState();
    }
    void cleanup()
    {
        core::closeConnection(kCheck);
        resetMaintenanceState();
        env.reset();
    }

    void archiveFileName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("5 March 2020") << QDate(2020, 3, 5) << "Kopia_Kolvera_2020_03_05.db";
        QTest::newRow("end of year") << QDate(2021, 12, 31) << "Kopia_Kolvera_2021_12_31.db";
        QTest::newRow("short year") << QDate(987, 1, 9) << "Kopia_Kolvera_0987_01_09.db";
    }
    void archiveFileName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        const QString got = maintenance::archiveFileName(date);
        QCOMPARE(got, name);
        // The purge reads the date from characters 15 to 24.
        QCOMPARE(got.mid(14, 10), date.toString("yyyy_MM_dd"));
    }

    void purgeRemovesOnlyExpiredCopies()
    {
        fixDate(QDate(2020, 3, 20));
        QStringList stay = {"Kopia_Kolvera_2020_03_06.db", // 14 days: still kept
                                  "Kopia_Kolvera_2020_03_20.db",
                                  "Kopia_Kolvera_2020_03_01_moja.db", // renamed by the user
                                  "Kopia_Kolvera_2020_13_45.db",      // no date
                                  "Kopia_Kolvera_2020_03_01.txt",
                                  // today's build may still be running
                                  "Kopia_Kolvera_2020_03_20.db.part",
                                  "Kopia_Kolvera_2020_03_01.db.part.x",
                                  "Kolvera.db"};
        // Leftovers of interrupted builds go from the next day on, however recent.
        QStringList go = {"Kopia_Kolvera_2020_03_05.db", "Kopia_Kolvera_2019_12_31.db",
                          "Kopia_Kolvera_2020_03_01.db.part", "Kopia_Kolvera_2020_03_19.db.part"};
        // Names are compared as the file system compares them: another letter case is another
        // file (someone else's) where the system tells them apart.
#ifdef Q_OS_WIN
        go << "kopia_kolvera_2020_02_01.DB";
#else
        stay << "kopia_kolvera_2020_02_01.DB";
#endif
        for (const QString &name : stay + go) {
            QFile f(env->path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder that looks like a copy, and a copy in another folder.
        QVERIFY(QDir(env->dir()).mkdir("Kopia_Kolvera_2020_01_01.db"));
        QVERIFY(QDir(env->dir()).mkpath("inny"));
        QFile elsewhere(env->path("inny/Kopia_Kolvera_2020_01_01.db"));
        QVERIFY(elsewhere.open(QIODevice::WriteOnly));
        elsewhere.close();

        UsunStareKopie();

        for (const QString &name : stay)
            QVERIFY2(QFile::exists(env->path(name)), qPrintable(name));
        for (const QString &name : go)
            QVERIFY2(!QFile::exists(env->path(name)), qPrintable(name));
        QVERIFY(QFileInfo(env->path("Kopia_Kolvera_2020_01_01.db")).isDir());
        QVERIFY(QFile::exists(env->path("inny/Kopia_Kolvera_2020_01_01.db")));
        QVERIFY(env->host().messages.isEmpty());
    }

    // What runs of our file operations leave when they are stopped (killed): at the start
    // those of today go when no other program has the main file open (none can be building
    // then), those of an earlier day whatever; nothing of other names or of others' files.
    void startUpRemovesWhatStoppedRunsLeft_data()
    {
        QTest::addColumn<bool>("anotherProgram");
        QTest::newRow("alone") << false;
        QTest::newRow("another program runs") << true;
    }
    void startUpRemovesWhatStoppedRunsLeft()
    {
        QFETCH(bool, anotherProgram);
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 20));
        QVERIFY(QDir(env->dir()).mkpath("Paczka"));
        const QStringList ofToday = {"Kopia_Kolvera_2020_03_20.db.part",
                                     "Kopia_Kolvera_2020_03_20.db.part-journal",
                                     "Kopia_Kolvera_2020_03_20.db.zrodlo",
                                     "Kopia_Kolvera_2020_03_20.db.zrodlo-journal",
                                     "Paczka/PaczkaDanych.db.part",
                                     "Paczka/PaczkaDanych.db.part-journal",
                                     "Paczka/PaczkaDanych.db.zrodlo",
                                     "KolveraP.db",
                                     "KolveraP.db.part",
                                     "KolveraP.db.part-journal",
                                     "KolveraP.db.zrodlo",
                                     "Kolvera.db.import",
                                     "Kolvera.db.import.part",
                                     "_Kolvera.db.part",
                                     "Kolvera(2).db.part",
                                     // the engine's super-journals of a write over two files
                                     "Kopia_Kolvera_2020_03_20.db.part-mj1A2B3C94F",
                                     "Paczka/PaczkaDanych.db.part-mj0A0B0C9FF",
                                     "KolveraP.db.part-mjABCDEF901",
                                     // the import's copy read in write-ahead mode
                                     "Kolvera.db.import-wal",
                                     "Kolvera.db.import-shm",
                                     // the journal of the import's copy, stopped while written
                                     "Kolvera.db.import-journal",
                                     // a day file being built, in the working folder
                                     "Kolvera/2020-03-20.db.part",
                                     "Kolvera/2020-03-20.db.part-journal"};
        const QStringList ofAnEarlierDay = {"Kopia_Kolvera_2020_03_19.db.part-journal",
                                            "Kopia_Kolvera_2020_03_19.db.zrodlo",
                                            "Kopia_Kolvera_2020_03_19.db.part-mj1A2B3C94F"};
        const QStringList ofOthers = {"Kopia_Kolvera_2020_03_20.db",
                                      "Paczka/PaczkaDanych.db",
                                      "Kolvera(1).db",
                                      "_Kolvera.db",
                                      "2020-03-20.db.part", // the day database's, not ours
                                      "KolveraP.txt",
                                      "Kolvera.db.import.x",
                                      "notatka.part-journal",
                                      "inny/Kolvera.db.import",
                                      // look-alikes
                                      "Kopia_Kolvera_2020_03_20.db.part-mjXYZ",
                                      "Kopia_Kolvera_2020_03_20.db.part-mj1A2B3C94FF",
                                      "Kolvera.db.import-walx",
                                      "Kolvera/2020-03-20.db",
                                      "Kolvera/notatki.db.part",
                                      "Kolvera/2020-3-20.db.part",
                                      "Kolvera/2020-03-20.db.partx",
#ifndef Q_OS_WIN
                                      // another letter case is another file here
                                      "kolverap.db",
                                      "KOLVERA.DB.IMPORT",
                                      "kopia_kolvera_2020_03_19.db.part",
                                      "Kolvera/2020-03-20.DB.PART",
#endif
                                      "inny/cel"};
        QVERIFY(QDir(env->dir()).mkpath("inny"));
        QVERIFY(QDir(env->dir()).mkpath("Kolvera"));
        QCOMPARE(core::state().KatalogRoboczy, env->path("Kolvera"));
        for (const QString &name : ofToday + ofAnEarlierDay + ofOthers) {
            QFile f(env->path(name));
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(name));
            f.write("x");
        }
        // A link under one of our names points at a file that is not ours.
        QVERIFY(QFile::link(env->path("inny/cel"), env->path("Kolvera(9).db.part")));
        core::BlokadaPliku other;
        if (anotherProgram)
            QCOMPARE(other.zablokuj(core::plikBazy(), core::BlokadaPliku::Rodzaj::Wspolna),
                     core::BlokadaPliku::Wynik::Zablokowano);

        UsunStareKopie();

        for (const QString &name : ofToday)
            QVERIFY2(QFile::exists(env->path(name)) == anotherProgram, qPrintable(name));
        for (const QString &name : ofAnEarlierDay)
            QVERIFY2(!QFile::exists(env->path(name)), qPrintable(name));
        for (const QString &name : ofOthers)
            QVERIFY2(QFile::exists(env->path(name)), qPrintable(name));
        QVERIFY(QFileInfo(env->path("Kolvera(9).db.part")).isSymLink());
        // The program still holds its file shared, as a running program does.
        QVERIFY(core::blokadaBazy().trzyma());
        QCOMPARE(core::blokadaBazy().rodzaj(), core::BlokadaPliku::Rodzaj::Wspolna);
        QVERIFY(put(core::ConBaza(), "TS_Kierowcy", {"Opis"}, {"Po starcie"}));
    }

    // Another program saves while the copy runs: the copy reads a picture of the main file and
    // locks only the file it writes, so the save goes through at once, and the copy holds the
    // main file as it stood when the copy began.
    void anotherProgramWritesWhileTheCopyRuns_data()
    {
        QTest::addColumn<BuildMode>("mode");
        QTest::newRow("archive") << BuildMode::Archive;
        QTest::newRow("package") << BuildMode::Package;
    }
    void anotherProgramWritesWhileTheCopyRuns()
    {
        QFETCH(BuildMode, mode);
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        const QString other = QStringLiteral("another_program");
        const QString key = core::state().BazaZHaslem ? core::hasloBazy() : QString();
        RecordingProgress progress;
        core::state().postep = &progress;
        bool tried = false;
        bool saved = false;
        QString error;
        progress.onStatus = [&](const QString &table) {
            // Half-way: the clients and the bookings are being copied.
            if (table != QLatin1String("Zgloszenia") || tried)
                return;
            tried = true;
            QString openError;
            if (!core::openDatabaseFile(other, core::plikBazy(), key, false, false, &openError)) {
                error = openError;
                return;
            }
            QSqlQuery q(QSqlDatabase::database(other, false));
            // The write may not wait: with the engine's busy wait off, a lock the copy still
            // held would refuse it at once, however fast or slow the machine.
            if (!q.exec("PRAGMA busy_timeout = 0")) {
                error = q.lastError().text();
                return;
            }
            saved = q.exec("INSERT INTO TS_Klienci (ID, Nazwisko, IDUni) VALUES (40, 'Inny "
                           "program', '40A')");
            error = q.lastError().text();
        };
        const QString name = mode == BuildMode::Archive ? QStringLiteral("Kopia.db")
                                                        : QStringLiteral("Paczka.db");

        const BuildResult built = buildCopyFile(env->path(name), mode);
        core::closeConnection(other);

        QVERIFY2(built.ok, qPrintable(built.error));
        QVERIFY(tried);
        // Without the engine's busy wait (5 s).
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(dump(core::ConBaza(), "TS_Klienci").last().value("nazwisko"),
                 QStringLiteral("Inny program"));
        QSqlDatabase copy = openFile(env->path(name));
        QVERIFY(copy.isOpen());
        for (const Row &r : dump(copy, "TS_Klienci"))
            QVERIFY(r.value("id") != QLatin1String("40"));
        // Nothing of the picture is left.
        QVERIFY(!QFile::exists(env->path(name + ".zrodlo")));
        QVERIFY(!QFile::exists(env->path(name + ".zrodlo-journal")));
        QVERIFY(!QFile::exists(env->path(name + ".part-journal")));
    }

    // A file too large to copy under the lock in a moment, and another desk saving all the while:
    // the picture is taken in short steps however often the saves make it begin again, so no
    // save waits long and none fails.
    void anotherDeskSavesInALoopWhileALargeFileIsCopied_data()
    {
        QTest::addColumn<BuildMode>("mode");
        QTest::newRow("archive") << BuildMode::Archive;
        QTest::newRow("package") << BuildMode::Package;
    }
    void anotherDeskSavesInALoopWhileALargeFileIsCopied()
    {
        QFETCH(BuildMode, mode);
        slowreads::install();
        QVERIFY(openSeeded());
        slowreads::uninstall();
        fixDate(QDate(2020, 3, 5));
        QVERIFY(QSqlQuery(core::ConBaza())
                    .exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                          "i<10000) INSERT INTO TS_Klienci (Nazwisko, IDUni, Uwagi) SELECT "
                          "'Klient ' || i, 'K' || i, printf('%.2000c', 'u') FROM n"));
        // The byte copy gives up, as it does on a file too large to copy in a moment, and each
        // page of the main file takes long to read.
        core::ustawPoddanieKopiiPliku([] { return true; });
        slowreads::delayUs = 1000;
        SavingDesk desk(core::plikBazy(),
                        core::state().BazaZHaslem ? core::hasloBazy() : QString(), 4000);
        desk.start();
        // The desk saves already when the copy begins.
        QTRY_VERIFY_WITH_TIMEOUT(desk.saves > 2, 20000);

        const BuildResult built = buildCopyFile(env->path("Kopia.db"), mode);
        QVERIFY(desk.wait(60000));
        core::ustawPoddanieKopiiPliku({});
        slowreads::delayUs = 0;

        QVERIFY2(built.ok, qPrintable(built.error));
        QVERIFY2(desk.failures.isEmpty(), qPrintable(desk.failures.join('\n')));
        QVERIFY(desk.saves > 10);
        // A save waits for one step of the copy at most, never for the whole file.
        QVERIFY2(desk.longestMs < 1000, qPrintable(QString::number(desk.longestMs)));
    }

    // A main database holding a value that its column cannot hold (a file imported before the
    // import checked its values): the archive is the office's own data and is made, holding the
    // value as it is; the row is named as the windows show it, never by an ID.
    void copyOfAValueItsColumnCannotHoldNamesTheRow()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        QVERIFY(QSqlQuery(core::ConBaza()).exec("UPDATE TS_Zgloszenia SET IDP='dwa' WHERE ID=5"));

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        QVERIFY(QFile::exists(env->path("Kopia_Kolvera_2020_03_05.db")));
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-03-05"));
        QCOMPARE(env->host().messageTexts(),
                 (QStringList{"Archiwizacja zakończona.",
                              "Baza danych zawiera wartości, których program nie przyjąłby przy "
                              "wpisywaniu albo które nie pasują do typu swojej kolumny. Archiwum "
                              "zachowało je bez zmian - popraw je w programie:\rZgłoszenie z dnia "
                              "2020-03-15, pole IDP, wartość „dwa”: wartość niezgodna z typem "
                              "kolumny (liczba całkowita). Popraw dane w oknie zgłoszenia."}));
        QCOMPARE(env->host().messages.last().icon, 48);
        {
            QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
            QSqlQuery q(copy);
            QVERIFY(q.exec("SELECT IDP FROM TS_Zgloszenia WHERE IDUni='5A'") && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("dwa"));
        }
        core::closeConnection(kCheck);
    }

    // The package's check against the picture it was built from (the seeded main database,
    // clients 1 to 4): a booking whose client the picture holds and the file does not is
    // refused; one whose client the picture lacks too travels without him, as it stands there.
    void packageCheckFindsABookingWithoutItsClient_data()
    {
        QTest::addColumn<QVariant>("client");      // IDP of the file's booking 3
        QTest::addColumn<bool>("clientInTheFile"); // the file holds client 2
        QTest::addColumn<QString>("refusal");
        QTest::newRow("client lost on the way")
            << QVariant(2) << false
            << "Tabela TS_Zgloszenia, kolumna IDP: klienta zgłoszenia nie ma w pliku (ID 5).";
        QTest::newRow("client in the file") << QVariant(2) << true << QString();
        QTest::newRow("client in neither") << QVariant(99) << false << QString();
        QTest::newRow("no client") << QVariant() << false << QString();
    }
    void packageCheckFindsABookingWithoutItsClient()
    {
        QFETCH(QVariant, client);
        QFETCH(bool, clientInTheFile);
        QFETCH(QString, refusal);
        QVERIFY(openSeeded());
        const QString name = QStringLiteral("test_paczka");
        {
            QVERIFY(core::openDatabaseFile(name, env->path("Paczka.db"), core::hasloBazy(), true));
            QSqlDatabase file = QSqlDatabase::database(name, false);
            QVERIFY(core::CreateSchema(file, {"TS_Klienci", "TS_Zgloszenia"}));
            QVERIFY(put(file, "TS_Zgloszenia", {"ID", "IDP", "Data"}, {3, client, "2020-03-15"}));
            if (clientInTheFile)
                QVERIFY(put(file, "TS_Klienci", {"ID", "Nazwisko"}, {2, "Nowak"}));
            const WynikSprawdzenia w = klienciPaczki(
                file, core::ConBaza(), [](const QString &table, const QVariant &id) {
                    // The file's booking 3 is the main database's booking 5.
                    return table == QLatin1String("TS_Zgloszenia") && id.toInt() == 3 ? QVariant(5)
                                                                                       : id;
                });
            QCOMPARE(w.ok, refusal.isEmpty());
            QCOMPARE(w.blad, refusal);
        }
        core::closeConnection(name);
    }

    // The package build itself checks the file it wrote: a booking whose client did not reach
    // the file (lost on the way, here deleted from it while the build runs) fails the build
    // with the check's reason, and no package is left.
    void packageBuildRefusesABookingWithoutItsClient()
    {
        QVERIFY(openSeeded());
        const QString path = env->path("PaczkaDanych.db");
        RecordingProgress progress;
        progress.onStatus = [](const QString &table) {
            // The clients are in the file by now.
            if (table == QLatin1String("Ulubione"))
                QSqlQuery(QSqlDatabase::database(QStringLiteral("ConKopia"), false))
                    .exec(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=2"));
        };
        core::state().postep = &progress;
        const BuildResult r = buildCopyFile(path, BuildMode::Package);
        core::state().postep = nullptr;
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Utworzony plik nie przeszedł kontroli: Tabela "
                                         "TS_Zgloszenia, kolumna IDP: klienta zgłoszenia nie ma w "
                                         "pliku (ID 2)."));
        QVERIFY(!QFile::exists(path));
    }

    // The main file copied as it lies, or through the engine's backup where the file alone is not
    // the database: the same archive either way.
    void archiveHoldsEveryTableWhole_data()
    {
        QTest::addColumn<bool>("writeAheadLog");
        QTest::newRow("file copied") << false;
        QTest::newRow("backup") << true;
    }
    void archiveHoldsEveryTableWhole()
    {
        QFETCH(bool, writeAheadLog);
        QVERIFY(openSeeded());
        if (writeAheadLog)
            QVERIFY(QSqlQuery(core::ConBaza()).exec("PRAGMA journal_mode = WAL"));
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        const auto before = dumpAll(core::ConBaza());

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        const QString path = env->path("Kopia_Kolvera_2020_03_05.db");
        QVERIFY(QFile::exists(path));
        QSqlDatabase copy = openFile(path);
        QVERIFY(copy.isOpen());
        compareCopy(before, dumpAll(copy), {1, 2, 5, 9, 12});

        // Spot checks of what the comparison covers.
        QSqlQuery q(copy);
        QVERIFY(q.exec("SELECT ID, IDP, IDUni, Lp2, \"1Telefon1\" FROM TS_Zgloszenia ORDER BY ID"));
        QVERIFY(q.next() && q.next() && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toString(), QStringLiteral("5A"));
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toString(), QStringLiteral("+486005"));
        QVERIFY(q.exec("SELECT Imie FROM TS_Klienci WHERE ID=2"));
        QVERIFY(q.next() && q.value(0).isNull());

        // The file carries the whole schema, columns in declared order.
        for (const core::TableDef &t : core::schemaTables()) {
            QStringList expected{"ID"};
            for (const core::ColumnDef &c : t.columns)
                expected << c.name;
            expected << "IDTemp";
            QStringList got;
            QSqlQuery info(copy);
            QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t.name)));
            while (info.next())
                got << info.value(1).toString();
            QCOMPARE(got, expected);
        }

        // The main database keeps its bookings and learns the date of the archive.
        QCOMPARE(dump(core::ConBaza(), "TS_Zgloszenia"), before.value("TS_Zgloszenia"));
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-03-05"));
        QCOMPARE(core::ConBaza().databaseName(), core::plikBazy());
    }

    // Bookings numbered 1 to n take the same numbers in the copy, so the engine moves them whole
    // with their index entries: the copy is what the renumbering gives, the counter of the new
    // IDs included, and its indexes are sound.
    void bookingsWithoutGapsCopiedWhole()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("DELETE FROM TS_Zgloszenia WHERE ID>2"));
        const auto before = dumpAll(core::ConBaza());

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
        QVERIFY(copy.isOpen());
        compareCopy(before, dumpAll(copy), {1, 2});
        checkCopiedFile(copy, 12);
    }

    // Bookings whose numbers have gaps (deleted bookings, the first or the last ones among
    // them) move down to 1 to n in the order of their old numbers, with every index entry
    // pointing at the new number.
    void bookingsWithGapsRenumbered_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("gaps of the seed") << QString() << QList<int>{1, 2, 5, 9, 12};
        QTest::newRow("the first deleted") << "ID=1" << QList<int>{2, 5, 9, 12};
        QTest::newRow("only the last") << "ID<12" << QList<int>{12};
        QTest::newRow("the last deleted") << "ID=12" << QList<int>{1, 2, 5, 9};
        QTest::newRow("one gap in the middle") << "ID IN (9, 12)" << QList<int>{1, 2, 5};
    }
    void bookingsWithGapsRenumbered()
    {
        QFETCH(QString, deleted);
        QFETCH(QList<int>, kept);
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        if (!deleted.isEmpty()) {
            QSqlQuery q(core::ConBaza());
            QVERIFY(q.exec("DELETE FROM TS_Zgloszenia WHERE " + deleted));
        }
        const auto before = dumpAll(core::ConBaza());

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
        QVERIFY(copy.isOpen());
        compareCopy(before, dumpAll(copy), kept);
        checkCopiedFile(copy, 12);
        // The main database keeps its numbers.
        QCOMPARE(dump(core::ConBaza(), "TS_Zgloszenia"), before.value("TS_Zgloszenia"));
    }

    // The copy inside the engine and the copy row by row give the same file, row for row, the
    // counter of the new booking IDs included, whatever was deleted: bookings at the start, in
    // the middle and across the chunks of a long table, a client whose bookings still refer to
    // him.
    void copyInTheEngineEqualsTheCopyRowByRow_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("gaps of the seed") << QStringList();
        QTest::newRow("the first booking deleted") << QStringList{"DELETE FROM TS_Zgloszenia WHERE ID=1"};
        QTest::newRow("a client with bookings deleted")
            << QStringList{"DELETE FROM TS_Klienci WHERE ID=2"};
        // More bookings than go in one statement, with a gap at the start, a long run deleted
        // and single gaps all over.
        QTest::newRow("long table with gaps")
            << QStringList{
                   "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i+1 FROM n WHERE i<17099) "
                   "INSERT INTO TS_Zgloszenia (ID, IDP, Co, Data, A1, Koszt, Uwagi, IDUni) "
                   "SELECT i, 1 + i % 5, CASE i % 2 WHEN 0 THEN 'O' ELSE 'P' END, "
                   "printf('2020-%02d-%02d', 1 + i % 12, 1 + i % 28), i % 4, i * 0.25, "
                   "CASE WHEN i % 3 = 0 THEN NULL ELSE 'u' || i END, i || 'A' FROM n",
                   "DELETE FROM TS_Zgloszenia WHERE ID IN (1, 2) OR ID BETWEEN 4000 AND 6499 "
                   "OR ID % 7 = 0",
                   "DELETE FROM TS_Klienci WHERE ID=3"};
    }
    void copyInTheEngineEqualsTheCopyRowByRow()
    {
        QFETCH(QStringList, changes);
        QVERIFY(openSeeded());
        for (const QString &sql : changes) {
            QSqlQuery q(core::ConBaza());
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        const auto before = dumpAll(core::ConBaza());

        QMap<QString, QList<Row>> copies[2];
        QStringList indexes[2];
        QVariant nextIds[2];
        for (int i = 0; i < 2; ++i) {
            const QString name = i == 0 ? QStringLiteral("copy_row_by_row")
                                        : QStringLiteral("copy_in_engine");
            QVERIFY(core::openDatabaseFile(name, env->path(name + ".db"), core::hasloBazy(), true));
            {
                QSqlDatabase target = QSqlDatabase::database(name, false);
                QVERIFY(core::CreateSchema(target));
                QVERIFY(i == 0 || attachSource(core::ConBaza(), target));
                core::Transaction tx(target);
                QVERIFY(tx.isActive());
                for (const core::TableDef &t : core::schemaTables()) {
                    const core::CopyResult r =
                        i == 0 ? core::KopiujTabele(core::ConBaza(), target, t.name)
                               : core::copyTableInEngine(target, kSchematZrodla, t.name);
                    QVERIFY2(r.ok, qPrintable(t.name + ": " + r.error));
                    QCOMPARE(r.read, qint64(before.value(t.name).size()));
                }
                QVERIFY(tx.commit());
                copies[i] = dumpAll(target);
                indexes[i] = indexesOf(target);
                QSqlQuery check(target);
                QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
                QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
                check.finish();
                QSqlQuery seq(target);
                QVERIFY(seq.exec("SELECT seq FROM sqlite_sequence WHERE name='TS_Zgloszenia'"));
                if (seq.next())
                    nextIds[i] = seq.value(0);
            }
            core::closeConnection(name);
        }
        for (const core::TableDef &t : core::schemaTables())
            QCOMPARE(copies[1].value(t.name), copies[0].value(t.name));
        QCOMPARE(nextIds[1], nextIds[0]);
        // Every index of the schema stands in both, as the schema makes it.
        QCOMPARE(indexes[1], indexes[0]);
        QCOMPARE(indexes[1], indexesOf(core::ConBaza()));

        // Both follow the rule: every table as it was, but the bookings numbered 1 to n in the
        // order of their old IDs, their clients and universal keys unchanged.
        QList<Row> renumbered = before.value("TS_Zgloszenia");
        for (int i = 0; i < renumbered.size(); ++i)
            renumbered[i]["id"] = QString::number(i + 1);
        QCOMPARE(copies[1].value("TS_Zgloszenia"), renumbered);
        QCOMPARE(nextIds[1].toInt(), int(renumbered.size()));
        for (const core::TableDef &t : core::schemaTables()) {
            if (t.name != QLatin1String("TS_Zgloszenia"))
                QCOMPARE(copies[1].value(t.name), before.value(t.name));
        }
    }

    // A long copy that fails on the way, with no transaction of the caller around it, leaves
    // the target's table with all its indexes (the copy builds them after the rows).
    void failedLongCopyKeepsTheIndexes()
    {
        QVERIFY(openSeeded());
        {
            QSqlQuery q(core::ConBaza());
            QVERIFY2(q.exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i+1 FROM n WHERE "
                            "i<20099) INSERT INTO TS_Zgloszenia (ID, IDP, Data, IDUni) SELECT i, "
                            "1 + i % 5, '2020-01-01', i || 'A' FROM n"),
                     qPrintable(q.lastError().text()));
        }
        const QString name = QStringLiteral("copy_that_fails");
        QVERIFY(core::openDatabaseFile(name, env->path(name + ".db"), core::hasloBazy(), true));
        {
            QSqlDatabase target = QSqlDatabase::database(name, false);
            QVERIFY(core::CreateSchema(target));
            const QStringList before = indexesOf(target);
            QVERIFY(before.size() > 1);
            // A row far into the copy is refused.
            QSqlQuery trigger(target);
            QVERIFY2(
                trigger.exec("CREATE TRIGGER refuse BEFORE INSERT ON TS_Zgloszenia "
                             "WHEN NEW.IDUni='15000A' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                qPrintable(trigger.lastError().text()));
            QVERIFY(attachSource(core::ConBaza(), target));
            const core::CopyResult r =
                core::copyTableInEngine(target, kSchematZrodla, QStringLiteral("TS_Zgloszenia"));
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains("refused"), qPrintable(r.error));
            QCOMPARE(indexesOf(target), before);
        }
        core::closeConnection(name);
    }

    void copyOpensOnlyWithTheDatabasePassword()
    {
        core::writeSetting("Baza", "HasloBazy", "Inne#Haslo;1");
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        const QString path = env->path("Kopia_Kolvera_2020_03_05.db");

        QVERIFY(!openFile(path, QString()).isOpen());
        QVERIFY(!openFile(path, "Mx7rTq2bWnZ").isOpen());
        QSqlDatabase copy = openFile(path, "Inne#Haslo;1");
        QVERIFY(copy.isOpen());
        QCOMPARE(dump(copy, "TS_Klienci").size(), 4);
        // The password is not in the clear in the file.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("Inne#Haslo"));
        QVERIFY(!bytes.contains("Kowalski"));
    }

    void cancelledFolderDialogStillCompletesTheArchive()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        const QStringList filesBefore = filesIn(env->dir());

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        QCOMPARE(env->host().folderRequests.size(), 1);
        QCOMPARE(env->host().folderRequests.first().title, QStringLiteral("Wskaż folder"));
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-03-05"));
        QCOMPARE(env->host().messageTexts(), QStringList{"Archiwizacja zakończona."});
        QCOMPARE(env->host().messages.first().icon, 64);
        QCOMPARE(env->host().messages.first().alignment, 2);
        QStringList expected = filesBefore;
        expected << "Kopia_Kolvera_2020_03_05.db";
        expected.sort();
        QCOMPARE(filesIn(env->dir()), expected);
    }

    void chosenFolderReceivesTheCopy_data()
    {
        QTest::addColumn<bool>("trailingSlash");
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("plain") << false << false;
        QTest::newRow("trailing slash") << true << false;
        QTest::newRow("replaces a file of that name") << false << true;
    }
    void chosenFolderReceivesTheCopy()
    {
        QFETCH(bool, trailingSlash);
        QFETCH(bool, fileThere);
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QTemporaryDir target;
        const QString name = "Kopia_Kolvera_2020_03_05.db";
        if (fileThere) {
            QFile old(target.filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old copy");
        }
        env->host().folderAnswers.enqueue(target.path() + (trailingSlash ? "/" : ""));

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{name});
        QFile a(env->path(name));
        QFile b(target.filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());
        QCOMPARE(env->host().messageTexts(), QStringList{"Archiwizacja zakończona."});
    }

    void programFolderChosenKeepsTheCopy()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        env->host().folderAnswers.enqueue(env->dir());
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
        QVERIFY(copy.isOpen());
        QCOMPARE(dump(copy, "TS_Zgloszenia").size(), 5);
        QCOMPARE(env->host().messageTexts(), QStringList{"Archiwizacja zakończona."});
    }

    void folderCopyFailureIsReported()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        env->host().folderAnswers.enqueue(env->path("no/such/folder"));
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QVERIFY(!env->host().messages.isEmpty());
        QVERIFY(env->host().messages.at(0).icon < 32);
        QVERIFY(env->host().messages.at(0).text.contains("Kopia pozostała w folderze programu."));
        // The failure is the last word: no success message after it.
        QCOMPARE(env->host().messages.size(), 1);
        QVERIFY(QFile::exists(env->path("Kopia_Kolvera_2020_03_05.db")));
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-03-05"));
    }

    // The copies hold every client's data: only their owner may read them, from the moment
    // they exist (the archive in both folders, and a data package).
    void filesAreTheOwnersOnly()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QTemporaryDir target;
        env->host().folderAnswers.enqueue(target.path());
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QVERIFY(QDir(env->dir()).mkpath("Paczka"));
        QVERIFY(Archiwizuj("Paczka/PaczkaDanych.db", BuildMode::Package));
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        for (const QString &path : {env->path("Kopia_Kolvera_2020_03_05.db"),
                                    target.filePath("Kopia_Kolvera_2020_03_05.db"),
                                    env->path("Paczka/PaczkaDanych.db")}) {
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     ownerOnly);
        }
    }

#ifdef Q_OS_LINUX
    // A copy of the day that is rebuilt, or a file of that name in the chosen folder, is replaced
    // by one rename: the old file is never deleted first, so an interruption leaves the old or
    // the new file, never none.
    void replacingNeverLeavesTheNameEmpty()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QTemporaryDir target;
        const QString name = "Kopia_Kolvera_2020_03_05.db";
        env->host().folderAnswers.enqueue(target.path());
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QVERIFY(QFile::exists(env->path(name)) && QFile::exists(target.filePath(name)));

        const int watch = inotify_init1(IN_NONBLOCK);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(env->dir()).constData(), IN_DELETE) >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(target.path()).constData(), IN_DELETE)
                >= 0);
        env->host().folderAnswers.enqueue(target.path());
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QStringList deleted;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(watch, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + i);
                if (e->len > 0)
                    deleted << QString::fromLocal8Bit(e->name);
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        close(watch);
        QVERIFY2(!deleted.contains(name), qPrintable(deleted.join(", ")));
        QSqlDatabase copy = openFile(target.filePath(name));
        QVERIFY(copy.isOpen());
        QCOMPARE(dump(copy, "TS_Zgloszenia").size(), 5);
    }
#endif

    // A main database upgraded from an older program holds its columns in another order, and
    // may hold columns the schema no longer has: the copy goes by column name.
    void columnsMatchedByNameWhateverTheirOrder()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("DROP TABLE TS_Kierowcy"));
        QVERIFY(q.exec("CREATE TABLE TS_Kierowcy (Stara TEXT, IDTemp INTEGER, Opis TEXT, "
                       "ID INTEGER PRIMARY KEY AUTOINCREMENT)"));
        QVERIFY(q.exec("INSERT INTO TS_Kierowcy (ID, Opis, Stara, IDTemp) VALUES "
                       "(3, 'Jan', 'x', NULL), (7, NULL, 'y', 5)"));
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
        QVERIFY(copy.isOpen());
        QSqlQuery c(copy);
        QVERIFY(c.exec("SELECT ID, Opis, IDTemp FROM TS_Kierowcy ORDER BY ID"));
        QVERIFY(c.next());
        QCOMPARE(c.value(0).toInt(), 3);
        QCOMPARE(c.value(1).toString(), QStringLiteral("Jan"));
        QVERIFY(c.value(2).isNull());
        QVERIFY(c.next());
        QCOMPARE(c.value(0).toInt(), 7);
        QVERIFY(c.value(1).isNull());
        QCOMPARE(c.value(2).toInt(), 5);
        QVERIFY(!c.next());
    }

    void secondArchiveOfTheDayReplacesTheFirst()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QVERIFY(put(core::ConBaza(), "TS_Kierowcy", {"ID", "Opis"}, {51, "Ewa"}));
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
        QVERIFY(copy.isOpen());
        QCOMPARE(dump(copy, "TS_Kierowcy"), dump(core::ConBaza(), "TS_Kierowcy"));
        QCOMPARE(dump(copy, "TS_Kierowcy").last().value("opis"), QStringLiteral("Ewa"));
    }

    void packageHoldsTheBookingsOfTheRangeAndTheirClients_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("bookingIds");
        QTest::addColumn<QList<int>>("clientIds");
        QTest::newRow("both bounds, inclusive")
            << "2020-03-10" << "2020-03-25" << QList<int>{2, 5, 9} << QList<int>{1, 2, 3};
        QTest::newRow("one day") << "2020-03-15" << "2020-03-15" << QList<int>{5} << QList<int>{1};
        QTest::newRow("lower bound only")
            << "2020-03-20" << "" << QList<int>{9, 12} << QList<int>{2, 3};
        QTest::newRow("upper bound only")
            << "" << "2020-03-10" << QList<int>{1, 2} << QList<int>{1, 2};
        QTest::newRow("no bound")
            << "" << "" << QList<int>{1, 2, 5, 9, 12} << QList<int>{1, 2, 3};
        QTest::newRow("nothing in range") << "2021-01-01" << "" << QList<int>{} << QList<int>{};
        // A bound is a value, never SQL.
        QTest::newRow("bound with a quote")
            << "2020-03-10' OR '1'='1" << "2020-03-10" << QList<int>{} << QList<int>{};
    }
    void packageHoldsTheBookingsOfTheRangeAndTheirClients()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, bookingIds);
        QFETCH(QList<int>, clientIds);
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        QVERIFY(QDir(env->dir()).mkdir("Paczka"));
        const auto before = dumpAll(core::ConBaza());
        maintenanceState().PaczkaOd = from;
        maintenanceState().PaczkaDo = to;

        QVERIFY(Archiwizuj("Paczka/PaczkaDanych.db", BuildMode::Package));

        QSqlDatabase file = openFile(env->path("Paczka/PaczkaDanych.db"));
        QVERIFY(file.isOpen());
        const auto copy = dumpAll(file);
        compareCopy(before, copy, bookingIds, {"TS_Klienci"});

        QList<Row> expectedClients;
        for (const Row &r : before.value("TS_Klienci")) {
            if (clientIds.contains(r.value("id").toInt())) {
                Row marked = r;
                marked["idtemp"] = "-123";
                expectedClients << marked;
            }
        }
        QCOMPARE(copy.value("TS_Klienci"), expectedClients);

        // The main database is only read; no folder, no date, no message.
        QCOMPARE(dumpAll(core::ConBaza()), before);
        QVERIFY(env->host().folderRequests.isEmpty());
        QVERIFY(env->host().messages.isEmpty());
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-01-01"));
    }

    void wholeCopyForSecuringHasNoArchiveTail()
    {
        QVERIFY(openSeeded());
        setSetting("DataArch", "2020-01-01");
        const auto before = dumpAll(core::ConBaza());
        maintenanceState().PaczkaOd = "2020-03-10"; // the bounds belong to packages only

        QVERIFY(Archiwizuj("KolveraP.db", BuildMode::WholeCopy));

        QSqlDatabase file = openFile(env->path("KolveraP.db"));
        QVERIFY(file.isOpen());
        compareCopy(before, dumpAll(file), {1, 2, 5, 9, 12});
        QVERIFY(env->host().folderRequests.isEmpty());
        QVERIFY(env->host().messages.isEmpty());
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-01-01"));
    }

    void failureInTheMiddleLeavesNothingBehind()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        // A vehicles table of an old layout whose IDs repeat: the copy fails on the repeated
        // row, after the tables before it and a row of this one were written.
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("DROP TABLE TS_Auta"));
        QVERIFY(q.exec("CREATE TABLE TS_Auta (ID int, Rejestracja varchar(10), IDTemp int)"));
        QVERIFY(q.exec("INSERT INTO TS_Auta (ID, Rejestracja) VALUES (1, 'A'), (2, 'B'), (2, 'C'),"
                       " (3, 'D')"));
        RecordingProgress progress;
        core::state().postep = &progress;
        const QStringList filesBefore = filesIn(env->dir());

        QVERIFY(!Archiwizuj(QString(), BuildMode::Archive));

        QCOMPARE(filesIn(env->dir()), filesBefore);
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-01-01"));
        QVERIFY(env->host().folderRequests.isEmpty());
        QCOMPARE(env->host().messages.size(), 1);
        const core::MessageRequest &m = env->host().messages.first();
        QVERIFY(m.icon < 32);
        QVERIFY(m.text.startsWith("Archiwizacja nie powiodła się."));
        QVERIFY2(m.text.contains("UNIQUE"), qPrintable(m.text));
        QVERIFY(!m.text.contains(core::hasloBazy()));
        // The copy got as far as the vehicles; the bar is hidden and the panel empty again.
        QVERIFY(progress.statuses.contains("Auta"));
        QVERIFY(!progress.statuses.contains("Klienci"));
        QVERIFY(!progress.visible);
        QCOMPARE(progress.statuses.last(), QString());

        // The main connection still works on the main database.
        QSqlDatabase main = core::ConBaza();
        QVERIFY(main.isOpen());
        QCOMPARE(main.databaseName(), core::plikBazy());
        QVERIFY(put(main, "TS_Kierowcy", {"Opis"}, {"Po"}));
        QCOMPARE(dump(main, "TS_Kierowcy").last().value("opis"), QStringLiteral("Po"));
    }

    void failedRebuildKeepsTheEarlierCopyOfTheDay()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        const QString path = env->path("Kopia_Kolvera_2020_03_05.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray first = f.readAll();
        f.close();
        env->host().messages.clear();

        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("DROP TABLE TS_Ulubione"));
        QVERIFY(!Archiwizuj(QString(), BuildMode::Archive));

        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == first);
        QVERIFY(!QFile::exists(path + ".part"));
        QVERIFY(env->host().messages.first().text.contains("TS_Ulubione", Qt::CaseInsensitive));
    }

    void progressFollowsTheCopyAndTheWindowStaysResponsive()
    {
        QVERIFY(openSeeded());
        // The list of renamed rows too has a row.
        QSqlQuery wpis(core::ConBaza());
        QVERIFY(wpis.exec(QStringLiteral("INSERT INTO TS_NoweKlucze (Kiedy, Tabela, StaryKlucz, "
                                         "NowyKlucz) VALUES ('2020-03-04 10:00:00', "
                                         "'TS_Zgloszenia', '1A', '9A')")));
        fixDate(QDate(2020, 3, 5));
        RecordingProgress progress;
        core::state().postep = &progress;
        bool timerRan = false;
        bool ranBeforeTheEnd = false;
        QTimer::singleShot(0, this, [&] { timerRan = true; });
        progress.onStatus = [&](const QString &text) {
            if (text == QLatin1String("Auto_Kierowca"))
                ranBeforeTheEnd = timerRan;
        };

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        QVERIFY(ranBeforeTheEnd);
        QCOMPARE(progress.statuses,
                 QStringList({"Wektor", "Ustawienia", "Kraj", "Region", "Auta", "Klienci",
                              "Zgloszenia", "Ulubione", "Kierowcy", "Auto_Kierowca", "NoweKlucze",
                              ""}));
        QCOMPARE(progress.events.count("show"), 11);
        QCOMPARE(progress.events.count("hide"), 11);
        QVERIFY(!progress.visible);
        QVERIFY(!progress.outOfRange);
        // Each table's bar starts at 0 and ends full; every table has rows here.
        QCOMPARE(progress.values.count(0), 11);
        QCOMPARE(progress.values.count(100), 11);
        QCOMPARE(progress.values.last(), 100);
    }

    void archiveFromWindowDisablesTheWindowMeanwhile()
    {
        QVERIFY(openSeeded());
        fixDate(QDate(2020, 3, 5));
        QWidget window;
        bool enabledDuring = true;
        env->host().onMessage = [&](const core::MessageRequest &) {
            enabledDuring = window.isEnabled();
        };
        archiveFromWindow(&window);
        QVERIFY(!enabledDuring);
        QVERIFY(window.isEnabled());
        QCOMPARE(env->host().folderRequests.first().parent, &window);
        QVERIFY(QFile::exists(env->path("Kopia_Kolvera_2020_03_05.db")));
    }

    // A main database holding a value entry would refuse (an older version's, one typed at the
    // server): the archive, also the one offered at closing, is the office's own data and goes
    // through holding the value as it is, naming the row; so does the secured copy. The package
    // leaves for another office and is refused, naming the row as the windows show it and the
    // window that mends it; the restore of the archive takes it and lists the value, to be
    // named in the same words.
    void backupsHoldTheOfficesOwnValues_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("key"); // the row's IDUni or ID
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        const QString mended =
            QStringLiteral(" w programie, w którym plik utworzono, i utwórz plik ponownie.");
        for (const bool server : {false, true}) {
            const char *engine = server ? "server" : "file";
            QTest::addRow("%s, a booking's cost past the bound", engine)
                << server << "TS_Zgloszenia" << "Koszt" << "1A" << 200000.0
                << "Zgłoszenie z dnia 2020-03-01 (Kowalski Jan), KOSZT TRANSPORTU [PLN], wartość "
                   "200000: kwota przekracza 131072,00 - tak dużej kwoty baza danych nie przechowa "
                   "dokładnie. Popraw kwotę w oknie zgłoszenia"
                       + mended;
            QTest::addRow("%s, a booking's foreign cost with a third decimal", engine)
                << server << "TS_Zgloszenia" << "KosztEU" << "5A" << 25.125
                << "Zgłoszenie z dnia 2020-03-15 (Kowalski Jan), KOSZT TRANSPORTU [waluta obca], "
                   "wartość 25,125: kwota może mieć najwyżej 2 miejsca po przecinku. Popraw kwotę "
                   "w oknie zgłoszenia"
                       + mended;
            QTest::addRow("%s, a region's fare with a third decimal above 65 536", engine)
                << server << "TS_Region" << "CenaEU" << "30" << 100000.125
                << "Region \"Wiedeń\" (Austria), CENA [waluta obca] przewozu OSOBY, wartość "
                   "100000,125: kwota może mieć najwyżej 2 miejsca po przecinku. Popraw cenę w "
                   "oknie regionów"
                       + mended;
            QTest::addRow("%s, a negative rate", engine)
                << server << "TS_Ustawienia" << "GBP" << "" << -6.0
                << "Kurs waluty GBP, wartość -6: Kurs waluty musi być większy od zera. Wpisz kurs "
                   "ponownie w oknie „Kurs walut”"
                       + mended;
        }
        QTest::addRow("file, a rate with seven decimals")
            << false << "TS_Ustawienia" << "EU" << "" << 4.1234567
            << "Kurs waluty EU, wartość 4,1234567: Kurs waluty może mieć najwyżej 6 miejsc po "
               "przecinku. Wpisz kurs ponownie w oknie „Kurs walut”"
                   + mended;
    }
    void backupsHoldTheOfficesOwnValues()
    {
        QFETCH(bool, server);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        if (server) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no test server (scripts/test starts one)");
            QVERIFY(openSeededServer("kolvera_archiwum_wartosci"));
        } else {
            QVERIFY(openSeeded());
        }
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        // The row: a booking by its key (an archive numbers its bookings anew), another by ID.
        const QString where = table == QLatin1String("TS_Zgloszenia") ? QStringLiteral("IDUni=?")
                              : key.isEmpty() ? QStringLiteral("ID IS NOT NULL AND ?=?")
                                              : QStringLiteral("ID=?");
        const QVariantList at = key.isEmpty() ? QVariantList{1, 1} : QVariantList{key};
        const auto stored = [&](QSqlDatabase db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where));
            for (const QVariant &v : at)
                q.addBindValue(v);
            return q.exec() && q.next() ? q.value(0) : QVariant();
        };
        {
            QSqlQuery u(core::ConBaza());
            u.prepare(QStringLiteral("UPDATE %1 SET %2=? WHERE %3").arg(table, column, where));
            u.addBindValue(value);
            for (const QVariant &v : at)
                u.addBindValue(v);
            QVERIFY2(u.exec(), qPrintable(u.lastError().text()));
        }
        const double held = stored(core::ConBaza()).toDouble();

        // The archive goes through (the closing offer takes the same way), holds the value and
        // names its row.
        const QString mended =
            QStringLiteral(" w programie, w którym plik utworzono, i utwórz plik ponownie.");
        QVERIFY(refusal.endsWith(mended));
        const QString listed = refusal.chopped(mended.size()) + QLatin1Char('.');
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QCOMPARE(env->host().messageTexts().size(), 2);
        QCOMPARE(env->host().messageTexts().first(), QStringLiteral("Archiwizacja zakończona."));
        QVERIFY2(env->host().messageTexts().last().endsWith(QChar(13) + listed),
                 qPrintable(env->host().messageTexts().last()));
        const QString archive = env->path("Kopia_Kolvera_2020_03_05.db");
        QCOMPARE(stored(openFile(archive)).toDouble(), held);
        core::closeConnection(kCheck);

        // The package is refused, the row named as the windows show it; none is left.
        const BuildResult package = buildCopyFile(env->path("PaczkaDanych.db"), BuildMode::Package);
        QVERIFY(!package.ok);
        QCOMPARE(package.error, QStringLiteral("Utworzony plik nie przeszedł kontroli: ") + refusal);
        QVERIFY(!QFile::exists(env->path("PaczkaDanych.db")));

        // The restore of the archive: the one check of the command takes it and lists the value.
        const WynikSprawdzenia restore = otworzPlikZewnetrzny(kCheck, archive, wymaganiaArchiwum());
        QVERIFY2(restore.ok, qPrintable(restore.blad));
        QCOMPARE(restore.wartosci.size(), 1);
        QCOMPARE(opisWartosciPliku(QSqlDatabase::database(kCheck, false), restore.wartosci.first(),
                                   restore.wartosci.first().id),
                 listed);
        zamknijPlikZewnetrzny(kCheck);

        // The secured copy (a database file's) goes through and holds the value.
        if (!server) {
            const QString copy = env->path("KolveraP.db");
            const BuildResult secured = buildCopyFile(copy, BuildMode::WholeCopy);
            QVERIFY2(secured.ok, qPrintable(secured.error));
            QCOMPARE(secured.wartosci, QStringList{listed});
            QCOMPARE(stored(openFile(copy)).toDouble(), held);
            core::closeConnection(kCheck);
        }
    }

    // A save took the last number the program gives (the bookings' counter at 2147483647, the
    // key made of it): the archive and the package add no row and are made; only a new row is
    // refused. The archive comes back.
    void archiveAndPackageAtTheLastNumber_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void archiveAndPackageAtTheLastNumber()
    {
        QFETCH(bool, server);
        if (server) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no test server (scripts/test starts one)");
            QVERIFY(openSeededServer("kolvera_archiwum_szczyt"));
        } else {
            QVERIFY(openSeeded());
        }
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        QSqlDatabase db = core::ConBaza();
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(server ? "SELECT setval(pg_get_serial_sequence('ts_zgloszenia', 'id'), "
                                    "2147483647)"
                                  : "UPDATE sqlite_sequence SET seq=2147483647 WHERE "
                                    "name='TS_Zgloszenia'"));
            QVERIFY(q.exec("UPDATE TS_Zgloszenia SET IDUni='2147483647A' WHERE IDUni='12A'"));
        }

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        QCOMPARE(env->host().messageTexts(), QStringList{"Archiwizacja zakończona."});
        QVERIFY(QDir(env->dir()).mkdir("Paczka"));
        maintenanceState().PaczkaOd = "2020-03-20";
        QVERIFY(Archiwizuj("Paczka/PaczkaDanych.db", BuildMode::Package));
        QCOMPARE(env->host().messageTexts(), QStringList{"Archiwizacja zakończona."});
        {
            QSqlDatabase package = openFile(env->path("Paczka/PaczkaDanych.db"));
            QVERIFY(package.isOpen());
            QCOMPARE(ids(package, "TS_Zgloszenia"), QList<int>({1, 2}));
        }
        core::closeConnection(kCheck);

        // The archive is taken by the restore.
        const WynikSprawdzenia restore = otworzPlikZewnetrzny(
            kCheck, env->path("Kopia_Kolvera_2020_03_05.db"), wymaganiaArchiwum());
        zamknijPlikZewnetrzny(kCheck);
        QVERIFY2(restore.ok, qPrintable(restore.blad));

        // A new booking is refused.
        QString blad;
        QCOMPARE(core::dodajWierszZKluczem(db, "TS_Zgloszenia", {"Data"}, {"2020-05-01"}, "A",
                                           &blad),
                 0);
        QVERIFY(!blad.isEmpty());
        if (server)
            core::closeConnection(core::kConBaza);
    }

    void archiveOfTheServerDatabase()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(openSeededServer("kolvera_archiwum"));
        fixDate(QDate(2020, 3, 5));
        setSetting("DataArch", "2020-01-01");
        const auto before = dumpAll(core::ConBaza());

        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));

        {
            QSqlDatabase copy = openFile(env->path("Kopia_Kolvera_2020_03_05.db"));
            QVERIFY(copy.isOpen());
            compareCopy(before, dumpAll(copy), {1, 2, 5, 9, 12});
            QSqlQuery q(copy);
            QVERIFY(q.exec("SELECT \"1Telefon1\", \"2Telefon2\" FROM TS_Zgloszenia WHERE ID=3"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("+486005"));
            QCOMPARE(q.value(1).toString(), QStringLiteral("+44700"));
        }
        core::closeConnection(kCheck);
        QCOMPARE(setting("DataArch"), QStringLiteral("2020-03-05"));
        QCOMPARE(env->host().messageTexts(), QStringList{"Archiwizacja zakończona."});

        // A package from the server: the clients of the range, marked in the file only.
        env->host().messages.clear();
        QVERIFY(QDir(env->dir()).mkdir("Paczka"));
        maintenanceState().PaczkaOd = "2020-03-20";
        QVERIFY(Archiwizuj("Paczka/PaczkaDanych.db", BuildMode::Package));
        {
            QSqlDatabase package = openFile(env->path("Paczka/PaczkaDanych.db"));
            QVERIFY(package.isOpen());
            const QList<Row> clients = dump(package, "TS_Klienci");
            QCOMPARE(clients.size(), 2);
            QCOMPARE(clients.at(0).value("id"), QStringLiteral("2"));
            QCOMPARE(clients.at(1).value("id"), QStringLiteral("3"));
            QCOMPARE(clients.at(1).value("idtemp"), QStringLiteral("-123"));
            QCOMPARE(ids(package, "TS_Zgloszenia"), QList<int>({1, 2}));
        }
        QCOMPARE(dump(core::ConBaza(), "TS_Klienci"), before.value("TS_Klienci"));
    }
};

QTEST_MAIN(ArchiwumTest)
#include "tst_archiwum.moc"
