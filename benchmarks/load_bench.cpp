// The load calendar on a large database: each view's whole calculation (the grid filled, the
// event loop served after each cell) against its baseline: the calendar's own statements for
// that view, on the same connection, prepared and read as the calendar reads them.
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
#include "core/SqlCipherDriver.h"
#include "load/KalendarzObciazen.h"
#include "load/KomorkiKalendarza.h"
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
#include <QSqlRecord>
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
        bench::bladKroku("dictionaries failed: %s\n", qPrintable(d.blad));
        return 1;
    }

    const QDate start = bench::middleDay(options);
    const QString first = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString last = start.addDays(13).toString(QStringLiteral("yyyy-MM-dd"));

    // The baseline of a view: the calendar's own statements (its bookings of the 14 days; for
    // the drivers view also the assignments and the countries), prepared on each run as the
    // calendar prepares them, and every value of every row taken as the calendar takes it: the
    // bookings from the engine's row on a database file, the rest through the driver's rows.
    auto baseline = [&](bool kierowcy) {
        QElapsedTimer t;
        t.start();
        const QStringList sql = load::DniKalendarza::zapytaniaDni(kierowcy);
        QSqlDatabase db = core::ConBaza();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        qint64 rows = 0;
        qint64 sum = 0;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            q.prepare(sql.at(i));
            if (i < 2) {
                q.addBindValue(first);
                q.addBindValue(last);
            }
            if (!q.exec()) {
                bench::bladKroku("baseline failed: %s\n", qPrintable(q.lastError().text()));
                continue;
            }
            const int kolumny = q.record().count();
            if (i == 0 && core::dialectOf(db) == core::Dialect::SQLite) {
                core::forEachRow(q, [&](sqlite3_stmt *s) {
                    ++rows;
                    for (int c = 0; c < kolumny; ++c)
                        sum += core::columnValue(s, c).isNull() ? 0 : 1;
                });
                continue;
            }
            while (q.next()) {
                if (i == 0)
                    ++rows;
                for (int c = 0; c < kolumny; ++c)
                    sum += q.value(c).isNull() ? 0 : 1;
            }
        }
        return std::make_pair(t.nsecsElapsed() / 1e6, rows + (sum < 0 ? 1 : 0));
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

    // Each view and its baseline taken in turn (one round unmeasured, then seven), so that a
    // change of load on the machine falls on both alike; wall and CPU time.
    qint64 stVehicles = 0, stDrivers = 0;
    int rows = 0, cells = 0;
    const bench::InTurn mv = bench::inTurn(
        [&] {
            stVehicles = view(true).second;
            return int(mainwindow::mainState().TabAuta.size()) * 14;
        },
        [&] { return int(baseline(false).second); }, &cells, &rows);
    const bench::InTurn md = bench::inTurn(
        [&] {
            stDrivers = view(false).second;
            return int(mainwindow::mainState().TabKierowcy.size()) * 14;
        },
        [&] { return int(baseline(true).second); }, &cells, &rows);
    std::printf("Load calendar, %s to %s, %d vehicles, %d drivers, %d bookings in the days\n",
                qPrintable(first), qPrintable(last), int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()), rows);
    const auto linia = [](const char *co, qsizetype zapytan, const bench::InTurn &m,
                          qint64 statements) {
        std::printf("  %-14s its statements read alone (%lld) %7.2f ms, whole calculation %7.2f ms "
                    "(%lld statements), ratio %.2f  (CPU %.2f / %.2f ms, %.2f)\n",
                    co, qlonglong(zapytan), m.baseMs, m.ms, qlonglong(statements), m.ratio,
                    m.cpuBaseMs, m.cpuMs, m.cpuRatio);
    };
    linia("vehicles view:", load::DniKalendarza::zapytaniaDni(false).size(), mv, stVehicles);
    linia("drivers view:", load::DniKalendarza::zapytaniaDni(true).size(), md, stDrivers);
    std::printf("  cells filled: %d x 14 and %d x 14 (each ratio the median of seven rounds' "
                "ratios, the view and its statements read alone taken in turn)\n",
                int(mainwindow::mainState().TabAuta.size()),
                int(mainwindow::mainState().TabKierowcy.size()));
    okno.hide();
    core::closeConnection(core::kConBaza);
    return bench::wynik();
}
