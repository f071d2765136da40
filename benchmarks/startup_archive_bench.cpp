// Two figures on the large database (100,000 clients, 1,000,000 bookings, encrypted with the
// database password), each beside its baselines, measured in one run:
//
// - start-up to the main window (the start-up sequence with its first-run repairs, the main
//   window's load and its showing) on the large database, against the same on an empty one,
//   the two taking turns, in wall and CPU time; the number of clients is the first number
//   given (for instance 1000000);
// - the archive copy of the large database after one booking was deleted (when the archive's
//   numbering of the bookings 1 to n changes their IDs), against the same work done plainly by
//   the engine (the tables made without indexes, the rows copied by one statement each, the
//   bookings renumbered 1 to n in ID order, the indexes made after the rows, the commit, the
//   check the restore runs) and against the engine's own copy of the same file (sqlcipher_export
//   into a new encrypted file); the same before the deletion, and the same copy made by the
//   securing of the database file, which checks it as a main database; and how often the byte
//   copy of the main file, which the archive is built from, gave up and left the picture to the
//   engine's slower backup, with the cost of that.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_startup_archive_bench [start|archive] [clients]
//   [bookings]
//
// "start" or "archive" runs that part alone. The generated database is kept in the benchmarks'
// cache folder (see BenchData.h). Start-up is measured without the embedded browser, whose start
// does not depend on the database, with a documents folder of the benchmark's own (the user's
// is checked to be left as it was); the archive copies and the engine's copies take turns, one
// unmeasured round and five measured ones, each ratio the median of the rounds' ratios; the
// other figures are the median of five runs after one that warms the file cache. The archive
// copy includes the picture of the main file that it is built from.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/Schema.h"
#include "core/KopiaBazy.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "core/Startup.h"
#include "maintenance/Archiwum.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/PlikZewnetrzny.h"
#include "mainwindow/MainState.h"
#include "app/Podsystemy.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QProgressBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace
{

// The progress of the archive copy goes nowhere, but goes.
class CountingProgress : public core::ArchiveProgress
{
public:
    void setVisible(bool) override {}
    void setValue(int) override { ++values; }
    void setStatus(const QString &) override {}
    long values = 0;
};

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

// One warm-up run, then the median of five, wall and CPU (bench::wTurze of one side).
bench::InTurn measure(const std::function<bench::Czas()> &run)
{
    return bench::wTurze({run}, 5).strona(0, 0);
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// One start: wall and CPU time, and the part of it spent after the start-up sequence returned,
// in the events that show the main window.
struct Start {
    double ms = 0, cpuMs = 0, showMs = 0;
};

// The program's start in `folder` up to its main window shown; the window is then taken down
// without the closing question. The documents folder is `documents`, never the user's own: the
// start makes its working folder there. False when the start did not reach the main window or
// put its working folder elsewhere.
bool startup(const QString &folder, const QString &documents, Start *out = nullptr)
{
    qputenv("KOLVERA_KATALOG", QFile::encodeName(folder));
    core::resetState();
    mainwindow::resetMainState();
    mainwindow::resetRozszerzenia();
    app::podlaczPodsystemy();
    mainwindow::setWebViewFactory({});
    core::UslugiStartu uslugi;
    uslugi.specialFolder = [documents](int) { return documents; };
    uslugi.pokazOknoGlowne = [] {
        auto *okno = new mainwindow::TransportForm;
        okno->Form_Load();
        okno->showMaximized();
    };
    QElapsedTimer t;
    const double cpu0 = bench::cpuMs();
    t.start();
    const core::WynikStartu wynik = core::Main(QString(), uslugi);
    const double sequence = msSince(t);
    QCoreApplication::processEvents();
    const double ms = msSince(t);
    if (out)
        *out = {ms, bench::cpuMs() - cpu0, ms - sequence};
    bool ok = true;
    if (wynik != core::WynikStartu::OknoGlowne) {
        std::fprintf(stderr, "start-up in %s did not reach the main window\n", qPrintable(folder));
        ok = false;
    }
    if (!core::state().KatalogRoboczy.startsWith(documents + QLatin1Char('/'))) {
        std::fprintf(stderr, "the working folder went to %s\n",
                     qPrintable(core::state().KatalogRoboczy));
        ok = false;
    }
    // A measured start that asked the operator anything (the answer given at once) is not the
    // start an office makes every morning, and may have done more than one.
    const QStringList pytania = bench::pytaniaOdOstatniego();
    if (out && !pytania.isEmpty()) {
        std::fprintf(stderr, "start-up in %s asked: %s\n", qPrintable(folder),
                     qPrintable(pytania.join(QStringLiteral(" | "))));
        ok = false;
    }
    delete mainwindow::TransportForm::instancja();
    // What the window left for later (its children's deferred deletion) is done here, not
    // inside the next start's measure.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::closeConnection(core::kConBaza);
    core::closeConnection(core::kConDzien);
    return ok;
}

// The build of the archive file (the archive's folder question, its date and its message
// aside), or with `mode` WholeCopy the same copy as the securing of the database file makes it,
// checked as a main database.
// The pieces the byte copy of the main file asked about so far (see core::kopiujPlikBazy): a
// copy that asked about fewer than a whole copy does gave up and left the picture to the backup.
long piecesAsked = 0;

struct GiveUps {
    long wholeCopyPieces = 0; // the pieces of a copy that went to its end
    int copies = 0;
    int givenUp = 0;
};
GiveUps giveUps;

bench::Czas archiveCopy(const QString &folder, CountingProgress *progress,
                        maintenance::BuildMode mode = maintenance::BuildMode::Archive)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Kopia_bench.db"));
    core::state().postep = progress;
    const long before = piecesAsked;
    const bench::Czas t = bench::teraz();
    const maintenance::BuildResult r = maintenance::buildCopyFile(path, mode);
    const bench::Czas ms = bench::od(t);
    ++giveUps.copies;
    if (piecesAsked - before < giveUps.wholeCopyPieces)
        ++giveUps.givenUp;
    core::state().postep = nullptr;
    if (!r.ok)
        bench::bladKroku("archive copy failed: %s\n", qPrintable(r.error));
    QFile::remove(path);
    return ms;
}

// The parts of the archive copy that differ with the numbering: the bookings copied by the
// engine from the main file into a new file of the schema (whole or renumbered, as the main
// file's IDs allow), in one transaction as the archive copies them.
bench::Czas bookingsCopy(const QString &folder)
{
    const QString connection = QStringLiteral("bench_bookings");
    const QString path = QDir(folder).filePath(QStringLiteral("Zgloszenia_bench.db"));
    QFile::remove(path);
    bench::Czas ms;
    if (!core::openDatabaseFile(connection, path, core::hasloBazy(), true)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return ms;
    }
    {
        QSqlDatabase target = QSqlDatabase::database(connection, false);
        if (!core::CreateSchema(target) || !maintenance::attachSource(core::ConBaza(), target)) {
            std::fprintf(stderr, "cannot prepare the bookings' copy\n");
        } else {
            const bench::Czas t = bench::teraz();
            core::Transaction tx(target);
            const core::CopyResult r = core::copyTableInEngine(
                target, maintenance::kSchematZrodla, QStringLiteral("TS_Zgloszenia"));
            if (!r.ok || !tx.commit())
                bench::bladKroku("bookings' copy failed: %s\n", qPrintable(r.error));
            ms = bench::od(t);
        }
    }
    core::closeConnection(connection);
    QFile::remove(path);
    return ms;
}

// The check of the built archive at `path` as the restore checks it (the last part of the
// archive copy, the same whatever the numbering).
bench::Czas copyCheck(const QString &path)
{
    const bench::Czas t = bench::teraz();
    const QString connection = QStringLiteral("bench_check");
    const maintenance::WynikSprawdzenia check =
        maintenance::otworzPlikZewnetrzny(connection, path, maintenance::wymaganiaArchiwum());
    maintenance::zamknijPlikZewnetrzny(connection);
    const bench::Czas ms = bench::od(t);
    if (!check.ok)
        bench::bladKroku("check failed: %s\n", qPrintable(check.blad));
    return ms;
}

// The same work as the archive's, done by the engine in the plainest way: a new file of the
// program's tables without their indexes, every table's rows copied from the main file by one
// statement, the bookings renumbered 1 to n in the order of their IDs, the indexes made after
// the rows, the commit, and the file checked as the restore checks an archive.
bench::Czas sameWork(const QString &folder)
{
    const QString connection = QStringLiteral("bench_same_work");
    const QString path = QDir(folder).filePath(QStringLiteral("Tak_samo_bench.db"));
    QFile::remove(path);
    const bench::Czas t = bench::teraz();
    if (!core::openDatabaseFile(connection, path, core::hasloBazy(), true, true)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return bench::od(t);
    }
    bool ok = true;
    {
        QSqlDatabase target = QSqlDatabase::database(connection, false);
        const auto &tables = core::schemaTables();
        for (int i = 0; i < tables.size() && ok; ++i)
            ok = core::CreateTable(target, tables.at(i).name)
                 && core::AddMissingFields(target, tables.at(i).name, i);
        ok = ok && maintenance::attachSource(core::ConBaza(), target);
        QSqlQuery q(target);
        {
            core::Transaction tx(target);
            for (int i = 0; i < tables.size() && ok; ++i) {
                const QString &name = tables.at(i).name;
                QStringList columns;
                const QSqlRecord record = target.record(name);
                for (int c = 0; c < record.count(); ++c) {
                    if (record.fieldName(c).compare(QLatin1String("ID"), Qt::CaseInsensitive))
                        columns << core::ident(record.fieldName(c));
                }
                // The bookings without their IDs: rows added in ID order to an empty table
                // take the numbers 1 to n (the engine has no window functions to number them).
                if (name != QLatin1String("TS_Zgloszenia"))
                    columns.prepend(QStringLiteral("ID"));
                const QString list = columns.join(QLatin1Char(','));
                ok = q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1 "
                                           "ORDER BY ID")
                                .arg(name, list, maintenance::kSchematZrodla));
            }
            ok = ok && core::AddMissingIndexes(target) && tx.commit();
        }
        if (!ok)
            bench::bladKroku("same-work copy failed: %s\n", qPrintable(q.lastError().text()));
        q.exec(QStringLiteral("DETACH DATABASE %1").arg(maintenance::kSchematZrodla));
    }
    core::closeConnection(connection);
    const maintenance::WynikSprawdzenia check = maintenance::otworzPlikZewnetrzny(
        QStringLiteral("bench_same_check"), path, maintenance::wymaganiaArchiwum());
    maintenance::zamknijPlikZewnetrzny(QStringLiteral("bench_same_check"));
    const bench::Czas ms = bench::od(t);
    if (!check.ok)
        bench::bladKroku("same-work check failed: %s\n", qPrintable(check.blad));
    QFile::remove(path);
    return ms;
}

// The picture of the main file the archive is built from, taken by the byte copy (with no time
// limit) or by the engine's backup, which decrypts and encrypts every page.
bench::Czas picture(const QString &folder, bool backup)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Obraz_bench.db"));
    QFile::remove(path);
    const bench::Czas t = bench::teraz();
    bool ok = false;
    QString error;
    if (!backup) {
        ok = core::kopiujPlikBazy(core::ConBaza(), path, std::numeric_limits<int>::max());
    } else if (core::openDatabaseFile(QStringLiteral("bench_picture"), path, core::hasloBazy(),
                                      true, false, &error)) {
        ok = core::kopiujCalaBaze(core::ConBaza(),
                                  QSqlDatabase::database(QStringLiteral("bench_picture"), false),
                                  &error);
    }
    const bench::Czas ms = bench::od(t);
    core::closeConnection(QStringLiteral("bench_picture"));
    if (!ok)
        bench::bladKroku("picture failed: %s\n", qPrintable(error));
    QFile::remove(path);
    return ms;
}

// The engine's own copy of the whole file into a new file under the same password and page
// size.
bench::Czas engineExport(const QString &source, const QString &key)
{
    const QString connection = QStringLiteral("bench_export");
    const QString target = source + QStringLiteral(".export");
    QFile::remove(target);
    bench::Czas ms;
    // Opened as for a new file: the attached export target is created through it.
    if (!core::openDatabaseFile(connection, source, key, true)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(source));
        return ms;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA cipher_default_page_size = 4096"));
        const bench::Czas t = bench::teraz();
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS kopia KEY ?"));
        q.addBindValue(target);
        q.addBindValue(key);
        bool ok = q.exec();
        ok = ok && q.exec(QStringLiteral("SELECT sqlcipher_export('kopia')"));
        ok = ok && q.exec(QStringLiteral("DETACH DATABASE kopia"));
        ms = bench::od(t);
        if (!ok)
            bench::bladKroku("sqlcipher_export failed: %s\n", qPrintable(q.lastError().text()));
        q.exec(QStringLiteral("PRAGMA cipher_default_page_size = 1024"));
    }
    core::closeConnection(connection);
    QFile::remove(target);
    return ms;
}

// The archive figures on the large database in `large` (its file `largeFile`).
bool archiveFigures(const QString &large, const QString &largeFile,
                    const bench::BenchDataOptions &options)
{
    // The archive copy reads the main database as the program has it open.
    qputenv("KOLVERA_KATALOG", QFile::encodeName(large));
    core::resetState();
    core::state().TypBazy = 1;
    core::state().KatalogProgramu = large;
    core::state().KatalogDanych = large;
    core::OpenBaza(0);
    if (!core::ConBaza().isOpen()) {
        std::fprintf(stderr, "cannot open the large database\n");
        return false;
    }
    // Every piece the byte copy of the main file asks about is counted; a copy to the end
    // tells how many a whole copy asks about.
    core::ustawPoddanieKopiiPliku([] {
        ++piecesAsked;
        return false;
    });
    picture(large, false);
    giveUps.wholeCopyPieces = piecesAsked;
    CountingProgress progress;
    // The archive and the engine's copy of the same file take turns.
    const auto engineCopy = [&] { return engineExport(largeFile, options.key); };
    const bench::InTurn copy =
        bench::wTurze({[&] { return archiveCopy(large, &progress); }, engineCopy}, 5).strona(0, 1);
    const bench::InTurn bookingsWhole = measure([&] { return bookingsCopy(large); });
    // The archive numbers the bookings 1 to n: with a booking deleted the numbers change, and
    // the bookings go over row by row instead of whole.
    {
        QSqlQuery q(core::ConBaza());
        q.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"));
        q.addBindValue(options.bookings / 2);
        if (!q.exec())
            bench::bladKroku("delete failed: %s\n", qPrintable(q.lastError().text()));
    }
    // The archive, the securing's copy and the same work done plainly by the engine, in turn
    // with the engine's export.
    const bench::Tury gap = bench::wTurze(
        {[&] { return archiveCopy(large, &progress); },
         [&] { return archiveCopy(large, &progress, maintenance::BuildMode::WholeCopy); },
         [&] { return sameWork(large); }, engineCopy},
        5);
    const bench::InTurn archive = gap.strona(0, 3), whole = gap.strona(1, 3),
                        same = gap.strona(2, 3), toSameWork = gap.strona(0, 2);
    const bench::InTurn bookingsRenumbered = measure([&] { return bookingsCopy(large); });
    bench::InTurn check;
    {
        const QString built = QDir(large).filePath(QStringLiteral("Kopia_bench.db"));
        if (maintenance::buildCopyFile(built, maintenance::BuildMode::Archive).ok)
            check = measure([&] { return copyCheck(built); });
        QFile::remove(built);
    }
    // The two ways of taking the picture, in turn.
    const bench::InTurn byBackup =
        bench::wTurze({[&] { return picture(large, true); }, [&] { return picture(large, false); }},
                      5)
            .strona(0, 1);
    core::ustawPoddanieKopiiPliku({});
    core::closeConnection(core::kConBaza);
    // An office's database has deleted bookings: that is the archive's main figure.
    std::printf("archive copy, a booking deleted: %8.0f ms (same work in the engine %8.0f ms, "
                "%.2fx; CPU %.0f / %.0f ms, %.2fx)\n",
                toSameWork.ms, toSameWork.baseMs, toSameWork.ratio, toSameWork.cpuMs,
                toSameWork.cpuBaseMs, toSameWork.cpuRatio);
    std::printf("                                             (sqlcipher_export %8.0f ms, %.2fx, "
                "CPU %.2fx; the same work %.2fx of it, CPU %.2fx; %ld progress steps in all "
                "runs)\n",
                archive.baseMs, archive.ratio, archive.cpuRatio, same.ratio, same.cpuRatio,
                progress.values);
    std::printf("  bookings numbered 1 to n:      %8.0f ms (sqlcipher_export %8.0f ms, %.2fx; CPU "
                "%.2fx)\n",
                copy.ms, copy.baseMs, copy.ratio, copy.cpuRatio);
    std::printf("  the securing's copy, deleted:  %8.0f ms (%.2fx, CPU %.2fx; checked as a main "
                "database)\n",
                whole.ms, whole.ratio, whole.cpuRatio);
    std::printf("  (each ratio the median of five rounds' ratios, the copies and the engine's "
                "taking turns)\n");
    // Where the time of the two goes apart: the bookings' own copy; the check of the file,
    // common to both.
    std::printf("  of which the bookings' copy:   %8.0f ms renumbered, %8.0f ms whole; "
                "the check of the file %8.0f ms (CPU %.0f, %.0f and %.0f ms)\n",
                bookingsRenumbered.ms, bookingsWhole.ms, check.ms, bookingsRenumbered.cpuMs,
                bookingsWhole.cpuMs, check.cpuMs);
    // The picture: the byte copy gives up after holding the main file a second, and the
    // engine's backup takes the picture instead.
    std::printf("  the byte copy of the main file gave up in %d of %d copies; the picture by "
                "the byte copy %.0f ms, by the backup %.0f ms (%.2fx, CPU %.2fx): a give-up "
                "costs up to 1,000 ms of copying plus %.0f ms\n",
                giveUps.givenUp, giveUps.copies, byBackup.baseMs, byBackup.ms, byBackup.ratio,
                byBackup.cpuRatio, byBackup.ms - byBackup.baseMs);
    return true;
}

} // namespace

// What the start-up's window showed of an upgrade: when it was first served after the start,
// how long at most the start then went without serving it, and how many figures it showed.
struct UpgradeWindow {
    double firstMs = -1;
    double longestGapMs = 0;
    double upgradeMs = 0; // from the window's first serving to its last
    int figures = 0;
};

// The large file made to look as the version before left it: the names' index of the clients
// and the (date, leg 1) index of the bookings missing, the stamp one version lower. The next
// start upgrades it and builds the two indexes again.
bool makeOlder(const QString &file)
{
    const QString name = QStringLiteral("bench_older");
    bool ok = core::openDatabaseFile(name, file, core::hasloBazy(), false);
    if (ok) {
        QSqlQuery q(QSqlDatabase::database(name, false));
        ok = q.exec(QStringLiteral("DROP INDEX IF EXISTS IX_Klienci_Nazwy"))
             && q.exec(QStringLiteral("DROP INDEX IF EXISTS IX_Zgloszenia_DataA1"))
             && q.exec(QStringLiteral("UPDATE TS_Ustawienia SET Wersja='01000003'"));
        if (!ok)
            std::fprintf(stderr, "cannot make the file older: %s\n",
                         qPrintable(q.lastError().text()));
    }
    core::closeConnection(name);
    return ok;
}

// The first start after an upgrade of the program, timed from the start by what its window
// showed (sampled whenever the start served the program's events), beside the next start of
// the same file, three times.
bool upgradeFigures(const QString &folder, const QString &file, const QString &documents)
{
    // The first start writes the settings row and its stamp, outside the measure.
    if (!startup(folder, documents))
        return false;
    std::printf("first start after an upgrade (two indexes to build), each line one start:\n");
    for (int run = 0; run < 3; ++run) {
        if (!makeOlder(file))
            return false;
        UpgradeWindow w;
        QElapsedTimer t;
        double last = -1;
        int shown = -1;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            for (QWidget *okno : QApplication::topLevelWidgets()) {
                if (okno->objectName() != QLatin1String("PostepStartu") || !okno->isVisible())
                    continue;
                const double now = msSince(t);
                if (w.firstMs < 0)
                    w.firstMs = now;
                else
                    w.longestGapMs = std::max(w.longestGapMs, now - last);
                const auto *pasek = okno->findChild<QProgressBar *>(QStringLiteral("Pasek"));
                if (pasek && pasek->value() != shown) {
                    shown = pasek->value();
                    ++w.figures;
                }
                w.upgradeMs = now - w.firstMs;
                last = now;
            }
        });
        sample.start(0);
        Start first, next;
        t.start();
        bool ok = startup(folder, documents, &first);
        sample.stop();
        ok = ok && startup(folder, documents, &next);
        if (!ok)
            return false;
        std::printf("  window first served at %6.0f ms, the upgrade under it %7.0f ms, at most "
                    "%5.0f ms without serving it, %4d figures; start to the main window %7.0f "
                    "ms (CPU %7.0f ms); the next start %5.0f ms (CPU %5.0f ms)\n",
                    w.firstMs, w.upgradeMs, w.longestGapMs, w.figures, first.ms, first.cpuMs,
                    next.ms, next.cpuMs);
        if (w.firstMs < 0) {
            std::fprintf(stderr, "no window during the upgrade\n");
            return false;
        }
    }
    return true;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kolvera"));
    QApplication::setApplicationName(QStringLiteral("Kolvera"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    core::registerSqlCipherDriver();

    // An optional first word runs one part only: "start", "archive" or "upgrade".
    QStringList args = app.arguments().mid(1);
    bool starts = true, archive = true, upgrade = false;
    if (!args.isEmpty() && (args.first() == QLatin1String("start")
                            || args.first() == QLatin1String("archive")
                            || args.first() == QLatin1String("upgrade"))) {
        upgrade = args.first() == QLatin1String("upgrade");
        starts = args.first() == QLatin1String("start");
        archive = args.first() == QLatin1String("archive");
        args.removeFirst();
    }

    // The user's own documents folder, where the program keeps its working folder: the
    // benchmark's starts must leave it as it was.
    const QString userWorking =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/Kolvera");
    const QFileInfo userBefore(userWorking);
    const bool userHad = userBefore.exists();
    const QDateTime userChanged = userHad ? userBefore.lastModified() : QDateTime();

    QTemporaryDir work;
    if (!work.isValid() || !bench::wlasneUstawienia(work.path()))
        return 1;
    const QString documents = work.filePath(QStringLiteral("Dokumenty"));
    // A local database file, and no notice of the missing map or monitor.
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy"), QStringLiteral("1"));
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Kom1"), QStringLiteral("1"));
    bench::bezDialogow();

    bench::BenchDataOptions options;
    if (args.size() > 0)
        options.clients = args.at(0).toInt();
    if (args.size() > 1)
        options.bookings = args.at(1).toInt();
    options.key = core::hasloBazy();

    const QString empty = work.filePath(QStringLiteral("pusta"));
    const QString large = work.filePath(QStringLiteral("duza"));
    QDir().mkpath(empty);
    QDir().mkpath(large);
    const QString largeFile = QDir(large).filePath(QStringLiteral("Kolvera.db"));
    QString error;
    if (!bench::preparedCopy(largeFile, options, &error)) {
        std::fprintf(stderr, "no benchmark database: %s\n", qPrintable(error));
        return 1;
    }
    // The mark of the keys beside it, where an office's saves leave it: a start weighs the
    // keys against it, and one without it would read every key (and tell of a mark lost).
    if (!bench::znakObokPliku(largeFile, options.key, large))
        return 1;
    std::printf("database: %d clients, %d bookings, encrypted, with the mark of its keys\n",
                options.clients, options.bookings);

    bool ok = true;
    if (starts) {
        // The empty database is made by its first start, outside the measure. Then the starts
        // on the empty and on the large database take turns, so that a change of load on the
        // machine falls on both alike; each ratio is the median of the ratios of each pair.
        ok = startup(empty, documents) && startup(large, documents);
        std::vector<double> showEmpty, showLarge;
        const auto start = [&](const QString &folder, std::vector<double> *show) {
            return [&, show, folder] {
                Start s;
                ok = ok && startup(folder, documents, &s);
                show->push_back(s.showMs);
                return bench::Czas{s.ms, s.cpuMs};
            };
        };
        const int pairs = 7;
        const bench::InTurn m = bench::wTurze({start(large, &showLarge), start(empty, &showEmpty)},
                                              pairs)
                                    .strona(0, 1);
        if (!ok)
            return 1;
        std::printf("start-up to the main window: %8.0f ms (empty database %8.0f ms, %.2fx; "
                    "median of %d pairs taken in turn)\n",
                    m.ms, m.baseMs, m.ratio, pairs);
        std::printf("  CPU time:                  %8.0f ms (empty database %8.0f ms, %.2fx)\n",
                    m.cpuMs, m.cpuBaseMs, m.cpuRatio);
        std::printf("  of which showing the window after the start-up sequence: %.0f ms "
                    "(empty database %.0f ms)\n",
                    median(showLarge), median(showEmpty));
        // Every start opens the encrypted file once, and the opening derives the key from the
        // password (PBKDF2, 64,000 rounds): a cost of its own, the same on both sides, which
        // brings both ratios towards 1. Measured alone on the empty database's file, and the
        // ratios without it beside them.
        const auto otworzPlik = [&] {
            const QString name = QStringLiteral("bench_opening");
            const bench::Czas t = bench::teraz();
            if (core::openDatabaseFile(name, QDir(empty).filePath(QStringLiteral("Kolvera.db")),
                                       options.key, false)) {
                QSqlQuery q(QSqlDatabase::database(name, false));
                q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            }
            const bench::Czas c = bench::od(t);
            core::closeConnection(name);
            return c;
        };
        const bench::InTurn otwarcie = bench::wTurze({otworzPlik}, pairs).strona(0, 0);
        const double o = otwarcie.ms, co = otwarcie.cpuMs;
        std::printf("  of which opening the encrypted file (its key derived): %.0f ms, CPU %.0f "
                    "ms; without it %.2fx, CPU %.2fx (quotients of the medians)\n",
                    o, co, (m.ms - o) / qMax(0.001, m.baseMs - o),
                    (m.cpuMs - co) / qMax(0.001, m.cpuBaseMs - co));
        // Shown before the archive figures, which take minutes.
        std::fflush(stdout);
    }

    if (archive)
        ok = archiveFigures(large, largeFile, options) && ok;
    if (upgrade)
        ok = upgradeFigures(large, largeFile, documents) && ok;

    // The user's documents folder as it was: the starts made their working folder in the
    // benchmark's own folder.
    const QFileInfo userAfter(userWorking);
    if (userAfter.exists() != userHad || (userHad && userAfter.lastModified() != userChanged)) {
        std::fprintf(stderr, "the user's %s was changed\n", qPrintable(userWorking));
        return 1;
    }
    std::printf("the user's %s: %s as before\n", qPrintable(userWorking),
                userHad ? "there" : "absent");
    return ok ? bench::wynik() : 1;
}
