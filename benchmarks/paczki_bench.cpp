// Two figures on the large database (100,000 clients, 1,000,000 bookings, encrypted with the
// database password), each beside its baseline, measured in one run:
//
// - the restore of the database's own unchanged archive copy (the file checked, then every row
//   found), against the raw statements that read every row of the archive's eight tables and
//   the keys of the main tables;
// - the import of a data package of 31 days back into the same database (every row found and
//   updated), against the raw statements that read the package's clients and bookings and the
//   main keys of both tables.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_paczki_bench [clients] [bookings]
//
// Each figure is the median of three runs after one run that warms the file cache.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

const QString kPlik = QStringLiteral("bench_plik");

double median3(const std::function<bool()> &run)
{
    run();
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run())
            return -1;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[1];
}

// Every column of every row of a statement, read to the end.
qint64 read(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return -1;
    }
    qint64 n = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++n;
    }
    return n;
}

// The raw reading: the file's tables whole, the main keys.
bool raw(const QString &path, const QStringList &fileTables, const QStringList &mainKeys)
{
    QString error;
    if (!core::openDatabaseFile(kPlik, path, core::hasloBazy(), false, false, &error)) {
        std::fprintf(stderr, "open %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    bool ok = true;
    {
        QSqlDatabase file = QSqlDatabase::database(kPlik, false);
        for (const QString &t : fileTables)
            ok = read(file, QStringLiteral("SELECT * FROM %1").arg(t)) >= 0 && ok;
    }
    core::closeConnection(kPlik);
    for (const QString &k : mainKeys)
        ok = read(core::ConBaza(), k) >= 0 && ok;
    return ok;
}

bool restore(const QString &path)
{
    const maintenance::WynikSprawdzenia s =
        maintenance::otworzPlikZewnetrzny(kPlik, path, maintenance::wymaganiaArchiwum());
    if (!s.ok) {
        std::fprintf(stderr, "archive refused: %s\n", qPrintable(s.blad));
        return false;
    }
    const maintenance::WynikOdzyskania w =
        maintenance::odzyskajArchiwum(QSqlDatabase::database(kPlik, false), core::ConBaza());
    core::closeConnection(kPlik);
    if (!w.ok || w.dodane != 0)
        std::fprintf(stderr, "restore: %s, %d added\n", qPrintable(w.blad), w.dodane);
    return w.ok;
}

bool import(const QString &path, qint64 *bookings)
{
    const maintenance::WynikSprawdzenia s =
        maintenance::otworzPlikZewnetrzny(kPlik, path, maintenance::wymaganiaPaczki());
    if (!s.ok) {
        std::fprintf(stderr, "package refused: %s\n", qPrintable(s.blad));
        return false;
    }
    const maintenance::WynikImportu w =
        maintenance::ScalPaczke(QSqlDatabase::database(kPlik, false), core::ConBaza());
    core::closeConnection(kPlik);
    if (!w.ok || w.dodaneWyjazdy != 0)
        std::fprintf(stderr, "import: %s, %d added\n", qPrintable(w.blad), w.dodaneWyjazdy);
    *bookings = w.wyjazdy;
    return w.ok;
}

void line(const char *name, double ms, double rawMs)
{
    std::printf("%-44s %10.1f ms  raw %10.1f ms  ratio %5.2f\n", name, ms, rawMs,
                rawMs > 0 ? ms / rawMs : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolvera"));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("settings"));
    core::state().KatalogProgramu = dir.path();
    core::state().KatalogDanych = dir.path();

    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    // The archive and the package carry the key of the main file, as they do in the program.
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("HasloBazy"), options.key);
    core::state().BazaZHaslem = -1;

    const QString archive = dir.filePath(QStringLiteral("Kopia_bench.db"));
    if (!maintenance::buildCopyFile(archive, maintenance::BuildMode::Archive).ok)
        return 1;
    const double restoreMs = median3([&] { return restore(archive); });
    const double restoreRaw = median3([&] {
        return raw(archive,
                   {"TS_Klienci", "TS_Auta", "TS_Kraj", "TS_Region", "TS_Kierowcy",
                    "TS_Zgloszenia", "TS_Ustawienia", "TS_Ulubione"},
                   {"SELECT ID FROM TS_Klienci", "SELECT ID FROM TS_Auta",
                    "SELECT ID FROM TS_Kraj", "SELECT ID FROM TS_Region",
                    "SELECT ID FROM TS_Kierowcy", "SELECT ID, IDUni FROM TS_Zgloszenia",
                    "SELECT ID FROM TS_Ulubione"});
    });
    line("restore of the unchanged archive", restoreMs, restoreRaw);

    const QDate from = bench::middleDay(options);
    const QString package = dir.filePath(QStringLiteral("PaczkaDanych.db"));
    if (!maintenance::buildCopyFile(package, maintenance::BuildMode::Package,
                                    from.toString(QStringLiteral("yyyy-MM-dd")),
                                    from.addDays(30).toString(QStringLiteral("yyyy-MM-dd")))
             .ok)
        return 1;
    qint64 bookings = 0;
    const double importMs = median3([&] { return import(package, &bookings); });
    const double importRaw = median3([&] {
        return raw(package, {"TS_Klienci", "TS_Zgloszenia"},
                   {"SELECT ID, IDUni FROM TS_Klienci", "SELECT ID, IDUni FROM TS_Zgloszenia"});
    });
    std::printf("package of 31 days: %lld bookings\n", static_cast<long long>(bookings));
    line("import of the package into its database", importMs, importRaw);
    return 0;
}
