// The reports, the payments register and the courier search on a large encrypted database: each
// from the click to the filled grid, beside the raw statement of the same rows read to the end on
// the same connection, the two taken in turn, with the ratio of the two in wall and CPU time.
//
//   <build>/bench_reports_bench [clients] [bookings]
//
// The database (100,000 clients and 1,000,000 bookings by default) comes from the shared
// generator's cache (KOLVERA_BENCH_CACHE, else ./bench-data), made there on the first run.
#include "BenchData.h"

#include "core/Database.h"
#include "core/SqlCipherDriver.h"
#include "reports/DaneRaportow.h"
#include "reports/KurierSzukaj.h"
#include "reports/PrzelewyForm.h"
#include "reports/SiatkaRaportu.h"
#include "reports/ZestawienieWyjazdow.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// The statements read to the end.
int surowe(const QList<lists::Zapytanie> &zapytania)
{
    int n = 0;
    for (const lists::Zapytanie &z : zapytania)
        n += bench::readToEnd(z.sql, z.wartosci);
    return n;
}

void wiersz(const char *nazwa, const std::function<int()> &klik,
            const QList<lists::Zapytanie> &zapytania)
{
    int w1 = 0, w2 = 0;
    const bench::InTurn m = bench::inTurn(klik, [&] { return surowe(zapytania); }, &w1, &w2);
    std::printf("%-34s %8d rows  click %8.2f ms  raw %8.2f ms  ratio %5.2f  (CPU %.2f / %.2f ms, "
                "%.2f)\n",
                nazwa, w1, m.ms, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    if (w1 != w2)
        std::printf("  (the grid shows %d rows, the statements give %d)\n", w1, w2);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::BenchDataOptions options;
    QTemporaryDir dir;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    const core::Dialect d = core::dialectOf(core::ConBaza());

    const QDate koniec = bench::middleDay(options);
    using reports::ZestawienieWyjazdow;
    for (const auto rodzaj : {ZestawienieWyjazdow::Rodzaj::WgKlienta,
                              ZestawienieWyjazdow::Rodzaj::ZAdresami}) {
        const bool zAdresem = rodzaj == ZestawienieWyjazdow::Rodzaj::ZAdresami;
        for (const int dni : {7, 31}) {
            ZestawienieWyjazdow okno(rodzaj, nullptr);
            okno.resize(okno.width(), 800);
            const QString od = koniec.addDays(1 - dni).toString(Qt::ISODate);
            const QString doDaty = koniec.toString(Qt::ISODate);
            okno.XPText1->setText(od);
            okno.XPText2->setText(doDaty);
            const QByteArray nazwa = QStringLiteral("%1, %2 days")
                                         .arg(zAdresem ? QStringLiteral("bookings with addresses")
                                                       : QStringLiteral("bookings by client"))
                                         .arg(dni)
                                         .toUtf8();
            wiersz(nazwa.constData(),
                   [&] {
                       okno.XPButton1_Click();
                       return okno.Grid1->model()->rowCount() + okno.Grid2->model()->rowCount();
                   },
                   {reports::zapytanieWyjazdow(d, od, doDaty, false, zAdresem),
                    reports::zapytanieWyjazdow(d, od, doDaty, true, zAdresem)});
        }
    }

    {
        reports::PrzelewyForm okno(nullptr);
        wiersz("payments register",
               [&] {
                   okno.WypPrzelewy();
                   return okno.Grid1->model()->rowCount();
               },
               {reports::zapytaniePrzelewow({}, {})});
    }
    {
        reports::KurierSzukaj okno(nullptr);
        wiersz("courier search, empty boxes",
               [&] {
                   okno.XPButton37_Click();
                   return okno.Grid1->model()->rowCount();
               },
               {reports::zapytanieKuriera(d, {})});
    }

    core::closeConnection(core::kConBaza);
    return bench::wynik();
}
