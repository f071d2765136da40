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

namespace
{

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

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

    // One warm-up round, then the median of five.
    baseline(kolumnyPojazdow);
    baseline(kolumnyKierowcow);
    view(true);
    view(false);
    std::vector<double> baseVehicles, baseDrivers, vehicles, drivers;
    qint64 rows = 0, stVehicles = 0, stDrivers = 0;
    for (int i = 0; i < 5; ++i) {
        const auto bv = baseline(kolumnyPojazdow);
        baseVehicles.push_back(bv.first);
        rows = bv.second;
        const auto v = view(true);
        vehicles.push_back(v.first);
        stVehicles = v.second;
        baseDrivers.push_back(baseline(kolumnyKierowcow).first);
        const auto dr = view(false);
        drivers.push_back(dr.first);
        stDrivers = dr.second;
    }
    const double bv = median(baseVehicles);
    const double bd = median(baseDrivers);
    const double v = median(vehicles);
    const double dr = median(drivers);
    std::printf("Load calendar, %s to %s, %d vehicles, %d drivers, %lld bookings in the days\n",
                qPrintable(first), qPrintable(last), int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()), rows);
    std::printf("  vehicles view: raw query of its %lld columns %8.1f ms, whole calculation "
                "%8.1f ms (%lld statements), ratio %.2f\n",
                qlonglong(kolumnyPojazdow.size()), bv, v, stVehicles, v / bv);
    std::printf("  drivers view:  raw query of its %lld columns %8.1f ms, whole calculation "
                "%8.1f ms (%lld statements), ratio %.2f\n",
                qlonglong(kolumnyKierowcow.size()), bd, dr, stDrivers, dr / bd);
    std::printf("  cells filled: %d x 14 and %d x 14\n", int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()));
    okno.hide();
    core::closeConnection(core::kConBaza);
    return 0;
}
