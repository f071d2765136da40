// Stage planning on a large encrypted database: a page of the planning tab (its two stage
// lists with their load grids and the first offer), the build of the day database and the
// whole date-change refresh, each beside a baseline in the same process (the raw queries, the
// engine's own copy of the day's rows, bare and into the day file's typed table with its
// indexes, the build and the page, and the build and both pages of
// the tab, departures and returns, which the refresh fills), each taken in turn with its
// baseline, wall and CPU time.
//
//   <build>/bench_planning_bench [clients] [bookings]
//
// The database (100,000 clients and 1,000,000 bookings by default, 20 active vehicles) comes
// from the shared generator's cache (KOLVERA_BENCH_CACHE, else ./bench-data). Every booking of
// the middle day and of its return day gets a vehicle and a stop number on both legs first.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"
#include "mainwindow/ZakladkiSS.h"
#include "planning/ListyEtapow.h"
#include "planning/Odswiezanie.h"
#include "planning/BazaDnia.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

bool wykonaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        bench::bladKroku("failed: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

int czytaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec())
        return 0;
    int n = 0;
    const int kolumny = q.record().count();
    while (q.next()) {
        ++n;
        for (int c = 0; c < kolumny; ++c)
            q.value(c);
    }
    return n;
}

void linia(const char *co, const char *baza, const bench::InTurn &m, int wiersze)
{
    std::printf("  %-34s %8.1f ms   %-30s %8.1f ms   ratio %.2f   (%d rows)\n", co, m.ms, baza,
                m.baseMs, m.ratio, wiersze);
    std::printf("    CPU %.1f / %.1f ms, ratio %.2f\n", m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    QSqlDatabase baza = core::ConBaza();
    core::state().KatalogRoboczy = QDir(dir.path()).filePath(QStringLiteral("Kolvera"));

    const QDate dzien = bench::middleDay(options);
    const QString D = dzien.toString(QStringLiteral("yyyy-MM-dd"));
    const QString R = dzien.addDays(7).toString(QStringLiteral("yyyy-MM-dd"));
    // Both legs of every booking of the two days on one of the vehicles, numbered by ID.
    if (bench::przydzielDwaDni(D, R).isEmpty() || !bench::zapiszUstawienia())
        return 1;

    bench::bezPrzegladarki();
    app::podlaczPodsystemy();
    // The first tab's client list is not what is measured here beyond its share of the refresh.
    mainwindow::TransportForm okno;
    okno.resize(1600, 1000);
    okno.show();
    QApplication::processEvents();
    okno.OpenInne();
    okno.SSTab1->setCurrentIndex(1);
    planning::T2(okno)->XPText2->setText(D);
    planning::T2(okno)->XPText12->setText(R);
    routes::T3(okno)->XPText7->setText(D);
    if (!planning::OpenDzien(D, R).ok) {
        bench::bladKroku("day database failed\n");
        return 1;
    }
    planning::ListyEtapow *l = planning::ListyEtapow::z(okno);

    std::printf("Stage planning, departure %s, return %s, %d active vehicles\n", qPrintable(D),
                qPrintable(R), int(mainwindow::mainState().TabAuta.size()));

    // A page: the stage 1 and stage 2 lists, each with its load grid and the first offer,
    // beside the raw reads of the same rows, in turn.
    const QString klienci = QStringLiteral(
        "SELECT z.*, k.Nazwisko, k.Imie FROM TS_Zgloszenia z LEFT JOIN TS_Klienci k ON "
        "k.ID=z.IDP WHERE z.Data=? AND z.TempKraj=0 ORDER BY z.LpZ, z.ID");
    int wierszeStrony = 0;
    int w = 0;
    const bench::InTurn strona = bench::inTurn(
        [&] {
            okno.WypGrid3();
            okno.WypGrid4();
            return int(l->wiersze(1).size() + l->wiersze(2).size());
        },
        [&] {
            int n = czytaj(baza, klienci, {D}) + czytaj(baza, klienci, {D});
            for (const QString &leg : {QStringLiteral("A1"), QStringLiteral("A2")})
                for (const QString &co : {QStringLiteral("O"), QStringLiteral("P")})
                    czytaj(core::ConDzien(),
                           QStringLiteral("SELECT %1, SUM(Ilosc), SUM(IloscDB), SUM(IloscZ) FROM "
                                          "TS_Zgloszenia WHERE Co=? AND Data=? AND TempKraj=0 "
                                          "GROUP BY %1")
                               .arg(leg),
                           {co, D});
            return n;
        },
        &wierszeStrony, &w);
    linia("page: two lists, loads, offer", "raw: rows with names, loads", strona, wierszeStrony);

    // The day database build against SQLite's own copy into an attached file, in turn.
    int wierszeDnia = 0;
    const auto budowa = [&] {
        const bench::Czas c = bench::zmierz([&] { planning::OpenDzien(D, R); });
        QSqlQuery q(core::ConDzien());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia"));
        wierszeDnia = q.next() ? q.value(0).toInt() : 0;
        return c;
    };
    // On a connection of its own opened as for a new file, so that ATTACH may create the target.
    const QString kopia = QDir(dir.path()).filePath(QStringLiteral("kopia.db"));
    const QString polaczenie = QStringLiteral("bench_kopia");
    core::openDatabaseFile(polaczenie, QDir(dir.path()).filePath(QStringLiteral("Kolvera.db")),
                           options.key, true);
    QSqlDatabase silnikDb = QSqlDatabase::database(polaczenie, false);
    const auto silnik = [&] {
        return bench::zmierz([&] {
            QFile::remove(kopia);
            wykonaj(silnikDb, QStringLiteral("ATTACH DATABASE ? AS kopia KEY ''"), {kopia});
            wykonaj(silnikDb,
                    QStringLiteral("CREATE TABLE kopia.TS_Zgloszenia AS SELECT * FROM "
                                   "main.TS_Zgloszenia WHERE Data=? OR Data=? ORDER BY ID"),
                    {D, R});
            wykonaj(silnikDb, QStringLiteral("DETACH DATABASE kopia"));
        });
    };
    // The same work in the engine: the table as the day file has it (its typed columns, made on
    // the file's own connection), the rows copied into it in ID order by the main connection,
    // then the day file's indexes built on the file's connection; waiting for the disk only at
    // the end, as the build does.
    const QString plikDnia = QStringLiteral("bench_plik_dnia");
    const QString zgloszenia = QStringLiteral("TS_Zgloszenia");
    const auto silnikTypowany = [&] {
        return bench::zmierz([&] {
            QFile::remove(kopia);
            bool ok = core::openDatabaseFile(plikDnia, kopia, QString(), true);
            {
                QSqlDatabase plik = QSqlDatabase::database(plikDnia, false);
                ok = ok && wykonaj(plik, QStringLiteral("PRAGMA synchronous = OFF"))
                     && wykonaj(plik, QStringLiteral("PRAGMA journal_mode = MEMORY"))
                     && wykonaj(plik, QStringLiteral("BEGIN"))
                     && core::CreateTable(plik, zgloszenia)
                     && core::AddMissingFields(plik, zgloszenia, core::schemaIndexOf(zgloszenia))
                     && wykonaj(plik, QStringLiteral("COMMIT"));
                ok = ok
                     && wykonaj(silnikDb, QStringLiteral("ATTACH DATABASE ? AS kopia KEY ''"),
                                {kopia})
                     && wykonaj(silnikDb, QStringLiteral("PRAGMA kopia.synchronous = OFF"))
                     && wykonaj(silnikDb, QStringLiteral("PRAGMA kopia.journal_mode = MEMORY"))
                     && wykonaj(silnikDb,
                                QStringLiteral("INSERT INTO kopia.TS_Zgloszenia SELECT * FROM "
                                               "main.TS_Zgloszenia WHERE Data=? OR Data=? "
                                               "ORDER BY ID"),
                                {D, R});
                wykonaj(silnikDb, QStringLiteral("DETACH DATABASE kopia"));
                ok = ok && wykonaj(plik, QStringLiteral("PRAGMA synchronous = FULL"))
                     && wykonaj(plik, QStringLiteral("BEGIN"));
                for (const core::IndexDef &i : core::schemaIndexes()) {
                    if (i.table == zgloszenia)
                        ok = ok && wykonaj(plik, core::createIndexSql(core::Dialect::SQLite, i));
                }
                ok = ok && wykonaj(plik, QStringLiteral("COMMIT"));
            }
            core::closeConnection(plikDnia);
            if (!ok)
                bench::bladKroku("typed engine copy failed\n");
        });
    };
    const bench::Tury kopie = bench::wTurze({budowa, silnik, silnikTypowany}, 5);
    linia("day database build", "engine: copy into attached file", kopie.strona(0, 1),
          wierszeDnia);
    linia("day database build", "engine: typed table + indexes", kopie.strona(0, 2), wierszeDnia);

    // The whole refresh; its baselines: the build and the departures page, and the build and
    // both pages of the tab, the work that depends on the dates. The refresh and the parts of
    // its baselines are taken in turn, one round after another, so that a change of load on the
    // machine falls on both alike; each ratio is the median of the rounds' ratios (the times
    // printed are the medians of each).
    const bench::Tury zmiana = bench::wTurze(
        {[&] { return bench::zmierz([&] { planning::OdswiezPoZmianieDat(okno); }); },
         [&] { return bench::zmierz([&] { planning::OpenDzien(D, R); }); },
         [&] {
             return bench::zmierz([&] {
                 okno.WypGrid3();
                 okno.WypGrid4();
             });
         },
         // The tab's other page, the returns: the stage 3 and stage 4 lists, which a date
         // change fills as well.
         [&] {
             return bench::zmierz([&] {
                 okno.WypGrid10();
                 okno.WypGrid11();
             });
         }},
        7);
    linia("whole date-change refresh", "day database build + page", zmiana.suma({0}, {1, 2}),
          wierszeDnia);
    // The refresh fills both pages of the tab, departures and returns: the same work in both.
    linia("whole date-change refresh", "build + both pages of the tab",
          zmiana.suma({0}, {1, 2, 3}), wierszeDnia);
    okno.hide();
    silnikDb = QSqlDatabase();
    core::closeConnection(polaczenie);
    core::closeConnection(core::kConDzien);
    core::closeConnection(core::kConBaza);
    return bench::wynik();
}
