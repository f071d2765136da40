// Two figures on the large database (100,000 clients, 1,000,000 bookings, encrypted with the
// database password), each beside its baseline, measured in one run:
//
// - start-up to the main window (the start-up sequence with its first-run repairs, the main
//   window's load and its showing) on the large database, against the same on an empty one,
//   the two taking turns; the number of clients is the first argument (for instance 1000000);
// - the archive copy of the large database, against the engine's own copy of the same file
//   (sqlcipher_export into a new encrypted file); again after one booking was deleted, when the
//   archive's numbering of the bookings 1 to n changes their IDs; and the same copy made by the
//   securing of the database file, which checks it as a main database.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_startup_archive_bench [clients] [bookings]
//
// The generated database is kept in the benchmarks' cache folder (see BenchData.h). Start-up is
// measured without the embedded browser, whose start does not depend on the database; the
// archive copies and the engine's copy take turns, one unmeasured round and five measured ones,
// each ratio the median of the rounds' ratios; the other figures are the median of five runs
// after one that warms the file cache. The archive copy includes the picture of the main file
// that it is built from.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// One warm-up run, then the median of five.
double measure(const std::function<double()> &run)
{
    run();
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i)
        ms.push_back(run());
    return median(ms);
}

struct InTurn {
    double ms = 0;    // the median time
    double ratio = 0; // the median of the rounds' ratios to the baseline
};

// Each of `runs`, then `baseline`, in turn: one unmeasured round, then five, so that a change
// of load on the machine falls on all alike. The baseline's median goes to *baselineMs.
std::vector<InTurn> inTurn(const std::vector<std::function<double()>> &runs,
                           const std::function<double()> &baseline, double *baselineMs)
{
    std::vector<std::vector<double>> times(runs.size()), ratios(runs.size());
    std::vector<double> base;
    for (int round = 0; round < 6; ++round) {
        std::vector<double> ms;
        for (const auto &run : runs)
            ms.push_back(run());
        const double b = baseline();
        if (round == 0)
            continue;
        base.push_back(b);
        for (size_t i = 0; i < runs.size(); ++i) {
            times[i].push_back(ms[i]);
            ratios[i].push_back(b > 0 ? ms[i] / b : 0.0);
        }
    }
    *baselineMs = median(base);
    std::vector<InTurn> out;
    for (size_t i = 0; i < runs.size(); ++i)
        out.push_back({median(times[i]), median(ratios[i])});
    return out;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The program's start in `folder` up to its main window shown; the window is then taken down
// without the closing question.
double startup(const QString &folder)
{
    qputenv("KOLVERA_KATALOG", QFile::encodeName(folder));
    core::resetState();
    mainwindow::resetMainState();
    mainwindow::resetRozszerzenia();
    app::podlaczPodsystemy();
    mainwindow::setWebViewFactory({});
    core::UslugiStartu uslugi;
    uslugi.pokazOknoGlowne = [] {
        auto *okno = new mainwindow::TransportForm;
        okno->Form_Load();
        okno->showMaximized();
    };
    QElapsedTimer t;
    t.start();
    const core::WynikStartu wynik = core::Main(QString(), uslugi);
    QCoreApplication::processEvents();
    const double ms = msSince(t);
    if (wynik != core::WynikStartu::OknoGlowne)
        std::fprintf(stderr, "start-up in %s did not reach the main window\n", qPrintable(folder));
    delete mainwindow::TransportForm::instancja();
    core::closeConnection(core::kConBaza);
    core::closeConnection(core::kConDzien);
    return ms;
}

// The build of the archive file (the archive's folder question, its date and its message
// aside), or with `mode` WholeCopy the same copy as the securing of the database file makes it,
// checked as a main database.
double archiveCopy(const QString &folder, CountingProgress *progress,
                   maintenance::BuildMode mode = maintenance::BuildMode::Archive)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Kopia_bench.db"));
    core::state().postep = progress;
    QElapsedTimer t;
    t.start();
    const maintenance::BuildResult r = maintenance::buildCopyFile(path, mode);
    const double ms = msSince(t);
    core::state().postep = nullptr;
    if (!r.ok)
        std::fprintf(stderr, "archive copy failed: %s\n", qPrintable(r.error));
    QFile::remove(path);
    return ms;
}

// The parts of the archive copy that differ with the numbering: the bookings copied by the
// engine from the main file into a new file of the schema (whole or renumbered, as the main
// file's IDs allow), in one transaction as the archive copies them.
double bookingsCopy(const QString &folder)
{
    const QString connection = QStringLiteral("bench_bookings");
    const QString path = QDir(folder).filePath(QStringLiteral("Zgloszenia_bench.db"));
    QFile::remove(path);
    double ms = 0;
    if (!core::openDatabaseFile(connection, path, core::hasloBazy(), true)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return 0;
    }
    {
        QSqlDatabase target = QSqlDatabase::database(connection, false);
        if (!core::CreateSchema(target) || !maintenance::attachSource(core::ConBaza(), target)) {
            std::fprintf(stderr, "cannot prepare the bookings' copy\n");
        } else {
            QElapsedTimer t;
            t.start();
            core::Transaction tx(target);
            const core::CopyResult r = core::copyTableInEngine(
                target, maintenance::kSchematZrodla, QStringLiteral("TS_Zgloszenia"));
            if (!r.ok || !tx.commit())
                std::fprintf(stderr, "bookings' copy failed: %s\n", qPrintable(r.error));
            ms = msSince(t);
        }
    }
    core::closeConnection(connection);
    QFile::remove(path);
    return ms;
}

// The check of the built archive at `path` as the restore checks it (the last part of the
// archive copy, the same whatever the numbering).
double copyCheck(const QString &path)
{
    QElapsedTimer t;
    t.start();
    const QString connection = QStringLiteral("bench_check");
    const maintenance::WynikSprawdzenia check =
        maintenance::otworzPlikZewnetrzny(connection, path, maintenance::wymaganiaArchiwum());
    maintenance::zamknijPlikZewnetrzny(connection);
    const double ms = msSince(t);
    if (!check.ok)
        std::fprintf(stderr, "check failed: %s\n", qPrintable(check.blad));
    return ms;
}

// The engine's own copy of the whole file into a new file under the same password and page
// size.
double engineExport(const QString &source, const QString &key)
{
    const QString connection = QStringLiteral("bench_export");
    const QString target = source + QStringLiteral(".export");
    QFile::remove(target);
    double ms = 0;
    // Opened as for a new file: the attached export target is created through it.
    if (!core::openDatabaseFile(connection, source, key, true)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(source));
        return 0;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA cipher_default_page_size = 4096"));
        QElapsedTimer t;
        t.start();
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS kopia KEY ?"));
        q.addBindValue(target);
        q.addBindValue(key);
        bool ok = q.exec();
        ok = ok && q.exec(QStringLiteral("SELECT sqlcipher_export('kopia')"));
        ok = ok && q.exec(QStringLiteral("DETACH DATABASE kopia"));
        ms = msSince(t);
        if (!ok)
            std::fprintf(stderr, "sqlcipher_export failed: %s\n", qPrintable(q.lastError().text()));
        q.exec(QStringLiteral("PRAGMA cipher_default_page_size = 1024"));
    }
    core::closeConnection(connection);
    QFile::remove(target);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kolvera"));
    QApplication::setApplicationName(QStringLiteral("Kolvera"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    core::registerSqlCipherDriver();

    QTemporaryDir work;
    if (!work.isValid() || !bench::wlasneUstawienia(work.path()))
        return 1;
    // A local database file, and no notice of the missing map or monitor.
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy"), QStringLiteral("1"));
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Kom1"), QStringLiteral("1"));
    bench::bezDialogow();

    bench::BenchDataOptions options;
    if (argc > 1)
        options.clients = QByteArray(argv[1]).toInt();
    if (argc > 2)
        options.bookings = QByteArray(argv[2]).toInt();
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
    std::printf("database: %d clients, %d bookings, encrypted\n", options.clients,
                options.bookings);

    // The empty database is made by its first start, outside the measure. Then the starts on
    // the empty and on the large database take turns, so that a change of load on the machine
    // falls on both alike; the ratio is the median of the ratios of each pair.
    startup(empty);
    startup(large);
    std::vector<double> emptyRuns, largeRuns, ratios;
    for (int i = 0; i < 7; ++i) {
        emptyRuns.push_back(startup(empty));
        largeRuns.push_back(startup(large));
        ratios.push_back(largeRuns.back() / qMax(0.001, emptyRuns.back()));
    }
    std::printf("start-up to the main window: %8.0f ms (empty database %8.0f ms, %.2fx; "
                "median of %d pairs taken in turn)\n",
                median(largeRuns), median(emptyRuns), median(ratios), int(ratios.size()));
    // Shown before the archive figures, which take minutes.
    std::fflush(stdout);

    // The archive copy reads the main database as the program has it open.
    qputenv("KOLVERA_KATALOG", QFile::encodeName(large));
    core::resetState();
    core::state().TypBazy = 1;
    core::state().KatalogProgramu = large;
    core::state().KatalogDanych = large;
    core::OpenBaza(0);
    if (!core::ConBaza().isOpen()) {
        std::fprintf(stderr, "cannot open the large database\n");
        return 1;
    }
    CountingProgress progress;
    // The archive and the engine's copy of the same file take turns.
    const auto engineCopy = [&] { return engineExport(largeFile, options.key); };
    double engineWhole = 0;
    const InTurn copy = inTurn({[&] { return archiveCopy(large, &progress); }}, engineCopy,
                               &engineWhole)
                            .front();
    const double bookingsWhole = measure([&] { return bookingsCopy(large); });
    // The archive numbers the bookings 1 to n: with a booking deleted the numbers change, and
    // the bookings go over row by row instead of whole.
    {
        QSqlQuery q(core::ConBaza());
        q.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"));
        q.addBindValue(options.bookings / 2);
        if (!q.exec())
            std::fprintf(stderr, "delete failed: %s\n", qPrintable(q.lastError().text()));
    }
    double engine = 0;
    const std::vector<InTurn> gap = inTurn(
        {[&] { return archiveCopy(large, &progress); },
         [&] { return archiveCopy(large, &progress, maintenance::BuildMode::WholeCopy); }},
        engineCopy, &engine);
    const double bookingsRenumbered = measure([&] { return bookingsCopy(large); });
    double check = 0;
    {
        const QString built = QDir(large).filePath(QStringLiteral("Kopia_bench.db"));
        if (maintenance::buildCopyFile(built, maintenance::BuildMode::Archive).ok)
            check = measure([&] { return copyCheck(built); });
        QFile::remove(built);
    }
    core::closeConnection(core::kConBaza);
    // An office's database has deleted bookings: that is the archive's main figure.
    std::printf("archive copy, a booking deleted: %8.0f ms (sqlcipher_export %8.0f ms, %.2fx; "
                "%ld progress steps in all runs)\n",
                gap[0].ms, engine, gap[0].ratio, progress.values);
    std::printf("  bookings numbered 1 to n:      %8.0f ms (sqlcipher_export %8.0f ms, %.2fx)\n",
                copy.ms, engineWhole, copy.ratio);
    std::printf("  the securing's copy, deleted:  %8.0f ms (%.2fx; checked as a main database)\n",
                gap[1].ms, gap[1].ratio);
    std::printf("  (each ratio the median of five rounds' ratios, the copies and the engine's "
                "taking turns)\n");
    // Where the time of the two goes apart: the bookings' own copy; the check of the file,
    // common to both.
    std::printf("  of which the bookings' copy:   %8.0f ms renumbered, %8.0f ms whole; "
                "the check of the file %8.0f ms\n",
                bookingsRenumbered, bookingsWhole, check);
    return 0;
}
