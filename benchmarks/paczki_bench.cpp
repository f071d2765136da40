// Two figures on the large database (100,000 clients, 1,000,000 bookings, encrypted with the
// database password), each beside its baseline, measured in one run:
//
// - the restore of the database's own unchanged archive copy (the file checked, then every row
//   found), against the raw statements that read every row of the archive's eight tables and
//   the keys of the main tables;
// - the import of a data package of 31 days back into the same database (every row found, none
//   changed), against the raw statements that read the package's clients and bookings and the
//   main keys of both tables, and against the engine's own merge of the same rows: the package
//   attached to a copy of the database and its clients and bookings inserted or replaced there
//   by IDUni (every non-Null column over the stored row, the client translated), in one
//   transaction; and against the engine's merge of the same work as the import: the same
//   statement kept to the package rows that the database lacks or that differ from their main
//   rows (none here), so that it writes what the import writes;
// - the same import where every booking of the package differs from the database in its note
//   and its vehicle (two packages imported in turn, so each run writes every booking), against
//   both merges (the merge of changes taking the two packages in turn as well).
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_paczki_bench [import] [clients] [bookings]
//
// The optional first word "import" leaves the restore out and gives the package's figures alone
// (at a million bookings the restore's rounds take most of the run).
//
// The restore and its raw reads are taken in turn (five rounds after one), the import and the
// merge of changes likewise (seven rounds after one), wall and CPU time, each ratio the median
// of the rounds' ratios; five more imports are split into the package's opening and check and
// its merge. The other figures are the median of five runs after one run that warms the file
// cache.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikZewnetrzny.h"
#include "maintenance/Scalanie.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

const QString kPlik = QStringLiteral("bench_plik");
const QString kKopia = QStringLiteral("bench_kopia");

double median5(const std::function<bool()> &run)
{
    int ok = 0;
    const double ms = bench::medianMs([&] { return run() ? 1 : 0; }, &ok);
    return ok ? ms : -1;
}

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)),
                     qPrintable(q.lastError().text()));
    return ok;
}

// The columns a merge copies: the table's schema columns without IDTemp.
QStringList mergedColumns(const QString &table)
{
    QStringList out;
    for (const core::ColumnDef &c : core::schemaColumns(core::schemaIndexOf(table))) {
        if (c.name != QStringLiteral("IDTemp"))
            out << c.name;
    }
    return out;
}

// The engine's own merge of the package into the database open on kKopia: clients, then
// bookings, each package row over the main row of its IDUni (a new row when there is none),
// its Null columns keeping the stored values, a booking's client the main row of its package
// client's key; attached, merged in one transaction, detached.
bool engineMerge(const QString &package)
{
    QSqlDatabase db = QSqlDatabase::database(kKopia, false);
    if (!exec(db, QStringLiteral("ATTACH DATABASE ? AS paczka KEY ?"),
              {package, core::hasloBazy()}))
        return false;
    bool ok = exec(db, QStringLiteral("BEGIN"));
    for (const QString table : {"TS_Klienci", "TS_Zgloszenia"}) {
        const bool bookings = table == QStringLiteral("TS_Zgloszenia");
        QStringList names{QStringLiteral("ID")};
        QStringList values{QStringLiteral("m.ID")};
        for (const QString &c : mergedColumns(table)) {
            const QString col = core::ident(c);
            names << col;
            values << (bookings && c == QStringLiteral("IDP")
                           ? QStringLiteral("coalesce(mk.ID, m.IDP)")
                           : QStringLiteral("coalesce(p.%1, m.%1)").arg(col));
        }
        const QString clients =
            bookings ? QStringLiteral(" LEFT JOIN paczka.TS_Klienci pk ON pk.ID=p.IDP LEFT JOIN "
                                      "main.TS_Klienci mk ON mk.IDUni=pk.IDUni")
                     : QString();
        ok = ok
             && exec(db, QStringLiteral("INSERT OR REPLACE INTO main.%1 (%2) SELECT %3 FROM "
                                        "paczka.%1 p LEFT JOIN main.%1 m ON m.IDUni=p.IDUni%4 "
                                        "WHERE p.ID IS NOT NULL ORDER BY p.ID")
                             .arg(table, names.join(QLatin1Char(',')),
                                  values.join(QLatin1Char(',')), clients));
    }
    ok = ok && exec(db, QStringLiteral("COMMIT"));
    if (!ok)
        exec(db, QStringLiteral("ROLLBACK"));
    return exec(db, QStringLiteral("DETACH DATABASE paczka")) && ok;
}

// The engine's merge of the same work as the import: the statement of engineMerge, kept to the
// package rows that the database lacks or whose non-Null columns differ from their main row
// (an unchanged package writes nothing). The number of rows written, -1 on failure.
int engineMergeDiffering(const QString &package)
{
    QSqlDatabase db = QSqlDatabase::database(kKopia, false);
    if (!exec(db, QStringLiteral("ATTACH DATABASE ? AS paczka KEY ?"),
              {package, core::hasloBazy()}))
        return -1;
    int written = 0;
    bool ok = exec(db, QStringLiteral("BEGIN"));
    for (const QString table : {"TS_Klienci", "TS_Zgloszenia"}) {
        const bool bookings = table == QStringLiteral("TS_Zgloszenia");
        QStringList names{QStringLiteral("ID")};
        QStringList values{QStringLiteral("m.ID")};
        QStringList differs{QStringLiteral("m.ID IS NULL")};
        for (const QString &c : mergedColumns(table)) {
            const QString col = core::ident(c);
            names << col;
            if (bookings && c == QStringLiteral("IDP")) {
                values << QStringLiteral("coalesce(mk.ID, m.IDP)");
                differs << QStringLiteral("coalesce(mk.ID, m.IDP) IS NOT m.IDP");
            } else {
                values << QStringLiteral("coalesce(p.%1, m.%1)").arg(col);
                differs << QStringLiteral("(p.%1 IS NOT NULL AND p.%1 IS NOT m.%1)").arg(col);
            }
        }
        const QString clients =
            bookings ? QStringLiteral(" LEFT JOIN paczka.TS_Klienci pk ON pk.ID=p.IDP LEFT JOIN "
                                      "main.TS_Klienci mk ON mk.IDUni=pk.IDUni")
                     : QString();
        QSqlQuery q(db);
        if (ok
            && !q.exec(QStringLiteral("INSERT OR REPLACE INTO main.%1 (%2) SELECT %3 FROM "
                                      "paczka.%1 p LEFT JOIN main.%1 m ON m.IDUni=p.IDUni%4 "
                                      "WHERE p.ID IS NOT NULL AND (%5) ORDER BY p.ID")
                           .arg(table, names.join(QLatin1Char(',')),
                                values.join(QLatin1Char(',')), clients,
                                differs.join(QStringLiteral(" OR "))))) {
            std::fprintf(stderr, "merge of %s: %s\n", qPrintable(table),
                         qPrintable(q.lastError().text()));
            ok = false;
        }
        written += qMax(0, q.numRowsAffected());
    }
    ok = ok && exec(db, QStringLiteral("COMMIT"));
    if (!ok)
        exec(db, QStringLiteral("ROLLBACK"));
    return exec(db, QStringLiteral("DETACH DATABASE paczka")) && ok ? written : -1;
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
            ok = bench::readToEnd(file, QStringLiteral("SELECT * FROM %1").arg(t)) >= 0 && ok;
    }
    core::closeConnection(kPlik);
    for (const QString &k : mainKeys)
        ok = bench::readToEnd(core::ConBaza(), k) >= 0 && ok;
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

// The import as the settings window takes it: the package opened and checked, then merged.
// `check` and `merge`, where given, get the time of each.
bool import(const QString &path, qint64 *bookings, int *updated = nullptr, double *check = nullptr,
            double *merge = nullptr)
{
    QElapsedTimer t;
    t.start();
    const maintenance::WynikSprawdzenia s =
        maintenance::otworzPlikZewnetrzny(kPlik, path, maintenance::wymaganiaPaczki());
    if (check)
        *check = double(t.nsecsElapsed()) / 1e6;
    if (!s.ok) {
        std::fprintf(stderr, "package refused: %s\n", qPrintable(s.blad));
        return false;
    }
    t.restart();
    const maintenance::WynikScalenia w =
        maintenance::ScalPaczke(QSqlDatabase::database(kPlik, false), core::ConBaza());
    if (merge)
        *merge = double(t.nsecsElapsed()) / 1e6;
    core::closeConnection(kPlik);
    if (!w.ok || w.dodaneWyjazdy != 0)
        std::fprintf(stderr, "import: %s, %d added\n", qPrintable(w.blad), w.dodaneWyjazdy);
    *bookings = w.wyjazdy;
    if (updated)
        *updated = w.zmienioneWyjazdy;
    return w.ok;
}

void line(const char *name, double ms, const char *baseline, double rawMs)
{
    std::printf("%-52s %10.1f ms  %-13s %10.1f ms  ratio %5.2f\n", name, ms, baseline, rawMs,
                rawMs > 0 ? ms / rawMs : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolvera"));
    QTemporaryDir dir;
    if (!dir.isValid() || !bench::wlasneUstawienia(dir.path()))
        return 1;
    core::state().KatalogProgramu = dir.path();
    core::state().KatalogDanych = dir.path();

    const bool importOnly = argc > 1 && qstrcmp(argv[1], "import") == 0;
    if (importOnly) {
        --argc;
        ++argv;
    }
    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options) || !bench::zapiszUstawienia())
        return 1;
    // The archive and the package carry the key of the main file, as they do in the program.
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("HasloBazy"), options.key);
    core::state().BazaZHaslem = -1;

    // A measure beside its baseline taken in turn, wall and CPU.
    const auto inTurnLine = [](const char *name, const bench::InTurn &m, const char *baseline) {
        std::printf("%-52s %10.1f ms  %-13s %10.1f ms  ratio %5.2f  (CPU %.0f / %.0f ms, "
                    "%.2f)\n",
                    name, m.ms, baseline, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    };

    if (!importOnly) {
        const QString archive = dir.filePath(QStringLiteral("Kopia_bench.db"));
        if (!maintenance::buildCopyFile(archive, maintenance::BuildMode::Archive).ok)
            return 1;
        // The restore and its raw reads in turn, each side as the other has them.
        int failed = 0, restored = 0, readRows = 0;
        const bench::InTurn restoreTurn = bench::inTurn(
            [&] {
                if (restore(archive))
                    return 1;
                ++failed;
                return 0;
            },
            [&] {
                if (raw(archive,
                        {"TS_Klienci", "TS_Auta", "TS_Kraj", "TS_Region", "TS_Kierowcy",
                         "TS_Zgloszenia", "TS_Ustawienia", "TS_Ulubione"},
                        {"SELECT ID FROM TS_Klienci", "SELECT ID FROM TS_Auta",
                         "SELECT ID FROM TS_Kraj", "SELECT ID FROM TS_Region",
                         "SELECT ID FROM TS_Kierowcy", "SELECT ID, IDUni FROM TS_Zgloszenia",
                         "SELECT ID FROM TS_Ulubione"}))
                    return 1;
                ++failed;
                return 0;
            },
            &restored, &readRows, 5);
        inTurnLine("restore of the unchanged archive", restoreTurn, "raw reads");
        std::printf("(the restore and its raw reads alternate, five rounds after one)\n");
        if (failed)
            bench::bladKroku("restore of the unchanged archive or its raw reads failed in %d "
                             "rounds\n",
                             failed);
    }

    const QDate from = bench::middleDay(options);
    const QString package = dir.filePath(QStringLiteral("PaczkaDanych.db"));
    if (!maintenance::buildCopyFile(package, maintenance::BuildMode::Package,
                                    from.toString(QStringLiteral("yyyy-MM-dd")),
                                    from.addDays(30).toString(QStringLiteral("yyyy-MM-dd")))
             .ok)
        return 1;
    // As another office sends the bookings back: a package bearing the database's own letter
    // is refused.
    {
        QString error;
        if (!core::openDatabaseFile(kPlik, package, core::hasloBazy(), false, false, &error) ||
            !exec(QSqlDatabase::database(kPlik, false),
                  QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'"))) {
            std::fprintf(stderr, "package: %s\n", qPrintable(error));
            return 1;
        }
    }
    core::closeConnection(kPlik);
    // The same bookings with another note and vehicle; imported in turn with the package, so
    // that every run changes every booking.
    const QString changed = dir.filePath(QStringLiteral("Zmieniona/PaczkaDanych.db"));
    QDir(dir.path()).mkpath(QStringLiteral("Zmieniona"));
    if (!QFile::copy(package, changed))
        return 1;
    QFile(changed).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QString error;
        if (!core::openDatabaseFile(kPlik, changed, core::hasloBazy(), false, false, &error)
            || !exec(QSqlDatabase::database(kPlik, false),
                     QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=coalesce(Uwagi,'')||'*', "
                                    "A1=coalesce(A1,0)+1"))) {
            std::fprintf(stderr, "changed package: %s\n", qPrintable(error));
            return 1;
        }
    }
    core::closeConnection(kPlik);

    // The engine's merge runs on a copy of the database, with the cipher settings of the
    // program's files for the attached package.
    const QString copy = dir.filePath(QStringLiteral("Kopia_silnika.db"));
    if (!QFile::copy(dir.filePath(QStringLiteral("Kolvera.db")), copy))
        return 1;
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QString error;
        if (!core::openDatabaseFile(kKopia, copy, options.key, false, false, &error)) {
            std::fprintf(stderr, "copy: %s\n", qPrintable(error));
            return 1;
        }
        QSqlDatabase db = QSqlDatabase::database(kKopia, false);
        for (const char *pragma :
             {"PRAGMA cipher_default_page_size = 4096", "PRAGMA cipher_default_kdf_iter = 64000",
              "PRAGMA cipher_default_kdf_algorithm = PBKDF2_HMAC_SHA1",
              "PRAGMA cipher_default_use_hmac = ON",
              "PRAGMA cipher_default_hmac_algorithm = HMAC_SHA1"}) {
            if (!exec(db, QString::fromLatin1(pragma)))
                return 1;
        }
    }

    // The import and the merge of what differs, taken in turn: the unchanged package, then the
    // changed and the unchanged one in turn, each side as the other has them.
    qint64 bookings = 0;
    int rows = 0, writtenSame = 0;
    const bench::InTurn same = bench::inTurn(
        [&] { return import(package, &bookings) ? 1 : 0; },
        [&] { return engineMergeDiffering(package); }, &rows, &writtenSame);
    int run = 0, turn = 0, updated = 0, writtenChanged = 0;
    const bench::InTurn changes = bench::inTurn(
        [&] {
            qint64 n = 0;
            return import(++run % 2 ? changed : package, &n, &updated) ? 1 : 0;
        },
        [&] { return engineMergeDiffering(++turn % 2 ? changed : package); }, &rows,
        &writtenChanged);
    const double importRaw = median5([&] {
        return raw(package, {"TS_Klienci", "TS_Zgloszenia"},
                   {"SELECT ID, IDUni FROM TS_Klienci", "SELECT ID, IDUni FROM TS_Zgloszenia"});
    });
    const double engineMs = median5([&] { return engineMerge(package); });
    // Where the import's time goes: five imports, each split into the check of the package
    // and its merge.
    std::vector<double> imports, checks, merges;
    for (int i = 0; i < 5; ++i) {
        double c = 0, m = 0;
        QElapsedTimer t;
        t.start();
        qint64 n = 0;
        if (!import(package, &n, nullptr, &c, &m))
            return 1;
        imports.push_back(double(t.nsecsElapsed()) / 1e6);
        checks.push_back(c);
        merges.push_back(m);
    }
    const auto med = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    core::closeConnection(kKopia);

    std::printf("package of 31 days: %lld bookings\n", static_cast<long long>(bookings));
    line("import of the package into its database", same.ms, "raw reads", importRaw);
    line("import of the package into its database", same.ms, "engine merge", engineMs);
    std::printf("merge of what differs: %d rows written for the unchanged package\n",
                writtenSame);
    inTurnLine("import of the package into its database", same, "merge of changes");
    std::printf("  where it goes (five imports, median %.0f ms): the package opened and checked "
                "%.0f ms, its merge (the rows it points at in the lists, its clients and "
                "bookings read and each looked up by key and compared, the counters) %.0f ms\n",
                med(imports), med(checks), med(merges));
    std::printf("package with every booking's note and vehicle changed: %d bookings a run "
                "(the merge of changes wrote %d rows a run)\n",
                updated, writtenChanged);
    line("import of the changed package", changes.ms, "engine merge", engineMs);
    inTurnLine("import of the changed package", changes, "merge of changes");
    std::printf("(\"in turn\": the import and the merge of changes alternate, seven rounds after "
                "one, each ratio the median of the rounds' ratios)\n");
    return bench::wynik();
}
