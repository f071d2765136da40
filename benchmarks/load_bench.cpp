// The load calendar on a large database: each view's whole calculation (the grid filled, the
// event loop served after each cell) against the raw query that reads the same fourteen days'
// bookings with the columns the calendar uses, on the same connection.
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

    auto baseline = [&] {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(core::ConBaza());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "SELECT Data,TempKraj,A1,A2,Co,Ilosc,IloscDB,IloscZ,Kraj1,Kraj2,Miejscowosc1,"
            "Miejscowosc2,Lokalizacja1,Lokalizacja2,Lp1,Lp2 FROM TS_Zgloszenia "
            "WHERE Data>=? AND Data<=?"));
        q.addBindValue(first);
        q.addBindValue(last);
        if (!q.exec())
            std::fprintf(stderr, "baseline failed: %s\n", qPrintable(q.lastError().text()));
        qint64 rows = 0;
        qint64 sum = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < 16; ++c)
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
    baseline();
    view(true);
    view(false);
    std::vector<double> base, vehicles, drivers;
    qint64 rows = 0, stVehicles = 0, stDrivers = 0;
    for (int i = 0; i < 5; ++i) {
        const auto b = baseline();
        base.push_back(b.first);
        rows = b.second;
        const auto v = view(true);
        vehicles.push_back(v.first);
        stVehicles = v.second;
        const auto dr = view(false);
        drivers.push_back(dr.first);
        stDrivers = dr.second;
    }
    const double b = median(base);
    const double v = median(vehicles);
    const double dr = median(drivers);
    std::printf("Load calendar, %s to %s, %d vehicles, %d drivers\n", qPrintable(first),
                qPrintable(last), int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()));
    std::printf("  baseline, raw query of the 14 days: %8.1f ms (%lld rows, 1 statement)\n", b,
                rows);
    std::printf("  vehicles view, whole calculation:   %8.1f ms (%lld statements) ratio %.2f\n", v,
                stVehicles, v / b);
    std::printf("  drivers view, whole calculation:    %8.1f ms (%lld statements) ratio %.2f\n",
                dr, stDrivers, dr / b);
    std::printf("  cells filled: %d x 14 and %d x 14\n", int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()));
    okno.hide();
    core::closeConnection(core::kConBaza);
    return 0;
}
