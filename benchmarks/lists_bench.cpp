// The first tab's lists on a large encrypted database: each fill of the window (the query, the
// rows read into the grid's model, the selection and the choice that follows) beside the raw
// query of the same rows on the same connection, the two taken in turn, with the ratio of the
// two in wall and CPU time.
//
//   <build>/bench_lists_bench [clients] [bookings]
//
// The database (100,000 clients and 1,000,000 bookings by default) comes from the shared
// generator's cache (KOLVERA_BENCH_CACHE, else ./bench-data), made there on the first run.
#include "BenchData.h"

#include "app/Podsystemy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/SqlCipherDriver.h"
#include "lists/DaneList.h"
#include "lists/Filtry.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/KlienciTab.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// The statement read to the end.
int surowe(const lists::Zapytanie &z)
{
    return bench::readToEnd(z.sql, z.wartosci);
}

void wiersz(const char *nazwa, const std::function<int()> &wypelnienie,
            const lists::Zapytanie &zapytanie)
{
    int w1 = 0, w2 = 0;
    const bench::InTurn m =
        bench::inTurn(wypelnienie, [&] { return surowe(zapytanie); }, &w1, &w2);
    std::printf("%-28s %8d rows  fill %8.2f ms  raw query %8.2f ms  ratio %5.2f  (CPU %.2f / "
                "%.2f ms, %.2f)\n",
                nazwa, w1, m.ms, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    std::fflush(stdout);
    if (w1 != w2)
        std::printf("  (the fill shows %d rows, the query gives %d)\n", w1, w2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::BenchDataOptions options;
    QTemporaryDir dir;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    mainwindow::wczytajUstawienia();
    mainwindow::wczytajKraje();

    bench::bezPrzegladarki();
    app::podlaczStrony();
    lists::podlaczListy(mainwindow::rozszerzenia());
    mainwindow::TransportForm okno;
    okno.resize(1600, 1000);
    lists::Listy *l = lists::Listy::z(okno);
    lists::KlienciTab *t1 = lists::T1(okno);
    const core::Dialect d = core::dialectOf(core::ConBaza());

    const int wszystko = lists::kPrzyciskWszystko;
    wiersz("client list \"Wszystko\"",
           [&] {
               l->XPButton36_Click(wszystko);
               return l->modelKlientow()->rowCount();
           },
           lists::zapytanieKlientow(d, {}));

    wiersz("letter filter \"K\"",
           [&] {
               l->XPButton36_Click(10);
               return l->modelKlientow()->rowCount();
           },
           lists::zapytanieKlientow(d, lists::warunekLitery(d, 10)));

    const QString nazwisko = QStringLiteral("kowal");
    wiersz("surname filter \"kowal\"",
           [&] {
               {
                   const QSignalBlocker b(t1->XPText1);
                   t1->XPText1->setText(nazwisko);
               }
               l->filtrNazwiska();
               return l->modelKlientow()->rowCount();
           },
           lists::zapytanieKlientow(
               d, lists::warunekFiltru(d, lists::RodzajFiltru::Nazwisko, nazwisko)));

    l->XPButton36_Click(10);
    t1->Grid1->setCurrentIndex(t1->Grid1->model()->index(0, 2));
    const int klient = l->biezacyKlient();
    wiersz("a client's bookings",
           [&] {
               okno.Grid1_Click();
               return l->modelZgloszen()->rowCount();
           },
           lists::zapytanieZgloszenKlienta(klient));

    const QString dzien = bench::middleDay(options).toString(Qt::ISODate);
    l->XPText10->setText(dzien);
    okno.stan.TrybDnia = true;
    wiersz("a day's bookings",
           [&] {
               okno.WypGrid2(1);
               return l->modelZgloszen()->rowCount();
           },
           lists::zapytanieDnia(d, dzien));

    core::closeConnection(core::kConBaza);
    return bench::wynik();
}
