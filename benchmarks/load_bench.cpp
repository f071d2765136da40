// The load calendar on a large database: each view's whole calculation (the grid filled, the
// event loop served after each cell) against the raw query that reads the same fourteen days'
// bookings with the columns that view uses, on the same connection.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_load_bench [clients] [bookings]
//
// The database (100,000 clients and 1,000,000 bookings over two years by default, 20 active
// vehicles and 20 drivers with assignments on every day) comes encrypted from the shared
// generator; the indexes of the current schema are added as the schema upgrade adds them.
#include "BenchData.h"

#include "app/Podsystemy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "load/KalendarzObciazen.h"
#include "load/LoadState.h"
#include "mainwindow/MainState.h"
#include "load/ObciazenieTab.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"
#include "mainwindow/ZakladkiSS.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    core::state().KatalogDanych = dir.path();
    const mainwindow::DaneSlownikow d = mainwindow::wczytajSlowniki(core::state().DaneFirmy);
    if (!d.kompletne()) {
        std::fprintf(stderr, "dictionaries failed: %s\n", qPrintable(d.blad));
        return 1;
    }

    const QDate start = bench::middleDay(options);
    const QString first = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString last = start.addDays(13).toString(QStringLiteral("yyyy-MM-dd"));

    // The raw read of the 14 days' bookings with the columns a view uses: the vehicles view
    // reads the directions, vehicles, kinds and quantities; the drivers view also the stop
    // numbers and the places.
    const QStringList kolumnyPojazdow = {
        QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("TempKraj"),
        QStringLiteral("Kraj1"), QStringLiteral("A1"), QStringLiteral("A2"),
        QStringLiteral("Co"), QStringLiteral("Ilosc"), QStringLiteral("IloscDB"),
        QStringLiteral("IloscZ")};
    const QStringList kolumnyKierowcow =
        kolumnyPojazdow + QStringList{QStringLiteral("Kraj2"), QStringLiteral("Miejscowosc1"),
                                      QStringLiteral("Miejscowosc2"), QStringLiteral("Lokalizacja1"),
                                      QStringLiteral("Lokalizacja2"), QStringLiteral("Lp1"),
                                      QStringLiteral("Lp2")};
    auto baseline = [&](const QStringList &kolumny) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(core::ConBaza());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE Data>=? AND Data<=?")
                      .arg(kolumny.join(QLatin1Char(','))));
        q.addBindValue(first);
        q.addBindValue(last);
        if (!q.exec())
            std::fprintf(stderr, "baseline failed: %s\n", qPrintable(q.lastError().text()));
        qint64 rows = 0;
        qint64 sum = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < kolumny.size(); ++c)
                sum += q.value(c).toString().size();
        }
        return std::make_pair(t.nsecsElapsed() / 1e6, rows);
    };

    bench::bezPrzegladarki();
    app::podlaczStrony();
    mainwindow::TransportForm okno;
    load::podlaczKalendarz(okno);
    load::KalendarzObciazen *kal = load::kalendarzObciazen(okno);
    okno.resize(1600, 1000);
    okno.show();
    QApplication::processEvents();
    okno.SSTab1->setCurrentIndex(3);
    load::T8(okno)->XPText17->setText(first);

    auto view = [&](bool vehicles) {
        (vehicles ? load::T8(okno)->XPOption4 : load::T8(okno)->XPOption5)->setChecked(true);
        const qint64 before = load::loadState().zapytaniaKalendarza;
        QElapsedTimer t;
        t.start();
        kal->XPButton25_Click();
        return std::make_pair(t.nsecsElapsed() / 1e6,
                              load::loadState().zapytaniaKalendarza - before);
    };

    // Each view and its raw query taken in turn (one round unmeasured, then seven), so that a
    // change of load on the machine falls on both alike; wall and CPU time.
    qint64 stVehicles = 0, stDrivers = 0;
    int rows = 0, cells = 0;
    const bench::InTurn mv = bench::inTurn(
        [&] {
            stVehicles = view(true).second;
            return int(mainwindow::mainState().TabAuta.size()) * 14;
        },
        [&] { return int(baseline(kolumnyPojazdow).second); }, &cells, &rows);
    const bench::InTurn md = bench::inTurn(
        [&] {
            stDrivers = view(false).second;
            return int(mainwindow::mainState().TabKierowcy.size()) * 14;
        },
        [&] { return int(baseline(kolumnyKierowcow).second); }, &cells, &rows);
    std::printf("Load calendar, %s to %s, %d vehicles, %d drivers, %d bookings in the days\n",
                qPrintable(first), qPrintable(last), int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()), rows);
    const auto linia = [](const char *co, qsizetype kolumny, const bench::InTurn &m,
                          qint64 statements) {
        std::printf("  %-14s raw query of its %lld columns %7.2f ms, whole calculation %7.2f ms "
                    "(%lld statements), ratio %.2f  (CPU %.2f / %.2f ms, %.2f)\n",
                    co, qlonglong(kolumny), m.baseMs, m.ms, qlonglong(statements), m.ratio,
                    m.cpuBaseMs, m.cpuMs, m.cpuRatio);
    };
    linia("vehicles view:", kolumnyPojazdow.size(), mv, stVehicles);
    linia("drivers view:", kolumnyKierowcow.size(), md, stDrivers);
    std::printf("  cells filled: %d x 14 and %d x 14 (each ratio the median of seven rounds' "
                "ratios, the view and its raw query taken in turn)\n",
                int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()));
    okno.hide();
    core::closeConnection(core::kConBaza);
    return 0;
}
