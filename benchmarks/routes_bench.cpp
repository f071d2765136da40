// Stop order on a large encrypted database: entering the stop-order tab (each vehicle's next
// return date and return-run loads, the vehicles of the day with their drivers, the current
// vehicle's four stop lists) and the four stop lists of every vehicle in turn, as the print and
// publishing runs walk them, each beside its baseline, taken in turn (wall and CPU time): the very
// statements the screen ran (recorded once from its kept reads), run again through the same kept
// reads on the same connections with every value of every row taken, so that a ratio is the
// screen's own cost; and the next return dates alone, read for the fleet by one statement and by
// one statement per vehicle.
//
//   <build>/bench_routes_bench [clients] [bookings]
//
// The data are those of the stage planning benchmark: the shared generator's database, every
// booking of the middle day and of its return day given a vehicle and a stop number on both
// legs, and the day database built for the two days.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/ZapytaniaPrzygotowane.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"
#include "mainwindow/ZakladkiSS.h"
#include "planning/BazaDnia.h"
#include "planning/Odswiezanie.h"
#include "routes/ListyPrzystankow.h"
#include "routes/RoutesState.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace
{

// The reads a run of `f` makes through the kept reads, recorded in one run outside the measured
// rounds.
QVector<core::Czytanie> czytaniaZ(const std::function<int()> &f)
{
    QVector<core::Czytanie> z;
    core::zapisujCzytania(&z);
    f();
    core::zapisujCzytania(nullptr);
    return z;
}

// The baseline of a measure: the statements it ran, run again on the same connections through the
// same kept reads, every value of every row taken. The rows read.
int przeczytajTeSame(const QVector<core::Czytanie> &czytania)
{
    int n = 0;
    for (const core::Czytanie &c : czytania) {
        int kolumny = -1;
        core::czytajPrzygotowane(QSqlDatabase::database(c.polaczenie, false), c.sql, c.wartosci,
                                 [&](const QSqlQuery &q) {
                                     if (kolumny < 0)
                                         kolumny = q.record().count();
                                     ++n;
                                     for (int k = 0; k < kolumny; ++k)
                                         q.value(k);
                                 });
    }
    return n;
}

void linia(const char *co, const char *baza, const bench::InTurn &m, int wiersze)
{
    std::printf("  %-30s %7.1f ms  %-34s %7.1f ms  ratio %.2f  (CPU %.1f / %.1f ms, %.2f)  "
                "(%d rows)\n",
                co, m.ms, baza, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio, wiersze);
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
    const QVector<int> auta = bench::przydzielDwaDni(D, R);
    if (auta.isEmpty() || !bench::zapiszUstawienia(1))
        return 1;

    bench::bezPrzegladarki();
    app::podlaczPodsystemy();
    mainwindow::TransportForm okno;
    okno.resize(1600, 1000);
    okno.show();
    QApplication::processEvents();
    okno.OpenInne();
    planning::T2(okno)->XPText2->setText(D);
    planning::T2(okno)->XPText12->setText(R);
    routes::T3(okno)->XPText7->setText(D);
    if (!planning::OpenDzien(D, R).ok) {
        bench::bladKroku("day database failed\n");
        return 1;
    }
    // Tab 1 first, so that entering tab 2 from it builds no day database (the stage planning
    // benchmark measures that build).
    okno.SSTab1->setCurrentIndex(1);
    okno.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    routes::ListyPrzystankow *listy = routes::ListyPrzystankow::z(okno);
    const int n = int(mainwindow::mainState().TabAuta.size());
    std::printf("Stop order, departure %s, return %s, %d active vehicles\n", qPrintable(D),
                qPrintable(R), n);

    auto przystankiBiezacego = [&] {
        int s = 0;
        for (int e = 1; e <= 4; ++e)
            s += int(listy->przystanki(e).size());
        return s;
    };

    // Entering tab 2 from tab 1: return dates, return loads, the vehicles of the day and the
    // current vehicle's four stop lists.
    const auto wejscie = [&] {
        okno.SSTab1_Click(1);
        return n + przystankiBiezacego();
    };
    const QVector<core::Czytanie> czytaniaWejscia = czytaniaZ(wejscie);
    const auto surowe = [&] { return przeczytajTeSame(czytaniaWejscia); };
    int wiersze = 0, w = 0;
    // Entering tab 2 from tab 1 beside the same reads, taken in turn.
    const bench::InTurn m = bench::inTurn(wejscie, surowe, &wiersze, &w);
    linia("entering tab 2", "same reads: dates, loads, drivers, stops", m, wiersze);

    // The next return dates alone: the fleet's one statement (what entering the tab runs) and one
    // statement per vehicle, each beside the fleet's statement read again.
    const auto flota = [&] {
        planning::WypelnijDatyPowrotu(okno);
        return n;
    };
    const auto kazdy = [&] {
        int s = 0;
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
            s += planning::FindNextData(okno, p.id).isEmpty() ? 0 : 1;
        return s;
    };
    const QVector<core::Czytanie> czytaniaDat = czytaniaZ(flota);
    const auto datySurowe = [&] { return przeczytajTeSame(czytaniaDat); };
    const bench::InTurn mf = bench::inTurn(flota, datySurowe, &wiersze, &w);
    linia("  return dates, the fleet", "same reads: the fleet's statement", mf, wiersze);
    const bench::InTurn mk = bench::inTurn(kazdy, datySurowe, &wiersze, &w);
    linia("  return dates, per vehicle", "same reads: the fleet's statement", mk, wiersze);

    // The four stop lists of every vehicle in turn.
    routes::RoutesState &rs = routes::routesState();
    const auto wszystkie = [&] {
        int s = 0;
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta) {
            rs.IDAutaWyjazd = rs.IDAutaPowrot = p.id;
            listy->GridKolej();
            s += przystankiBiezacego();
        }
        return s;
    };
    const QVector<core::Czytanie> czytaniaList = czytaniaZ(wszystkie);
    const auto wszystkieSurowe = [&] { return przeczytajTeSame(czytaniaList); };
    const bench::InTurn ml = bench::inTurn(wszystkie, wszystkieSurowe, &wiersze, &w);
    linia("stop lists of every vehicle", "same reads: stops, checks, names", ml, wiersze);
    std::printf("  (each time the median of seven rounds, the measure and its baseline taken "
                "in turn; each ratio the median of the rounds' ratios)\n");
    okno.hide();
    core::closeConnection(core::kConDzien);
    core::closeConnection(core::kConBaza);
    return bench::wynik();
}
