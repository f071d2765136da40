// The automatic route planner and the route table's edits, on plain geometry: distances are
// planar (the length of the segment between two points), so every key and order can be worked
// out by hand.
#include "map/PlanTrasy.h"

#include <QtTest>

#include <cmath>

using namespace map;

namespace
{

double planarna(const Punkt &a, const Punkt &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

WierszListy wiersz(int id, double x, double y, int ilosc = 1, const QVariant &a1 = QVariant(),
                   const QString &co = QStringLiteral("O"), const QVariant &miasto = QVariant())
{
    WierszListy w;
    w.id = id;
    w.co = co;
    w.ilosc = ilosc;
    w.iloscDB = 0;
    w.iloscZ = 0;
    w.a1 = a1;
    w.lx1 = x;
    w.ly1 = y;
    w.miejscowosc = miasto.isValid() ? miasto : QVariant(QStringLiteral("M%1").arg(id));
    return w;
}

// The picked booking (row 1 unless told) with its destination as the target.
DanePlanu dane(QVector<WierszListy> lista, Metoda m, Punkt cel, int miejsca = 50,
               int paczki = 50, int idAuta = 7)
{
    DanePlanu d;
    d.lista = std::move(lista);
    d.lista[0].lx2 = cel.x;
    d.lista[0].ly2 = cel.y;
    d.wybranyWiersz = 1;
    d.metoda = m;
    d.idAuta = idAuta;
    d.miejscaAuta = miejsca;
    d.paczkiAuta = paczki;
    return d;
}

QVector<int> ids(const TabelaTrasy &t)
{
    QVector<int> r;
    for (const WierszTrasy &w : t.wiersze)
        r << w.id;
    return r;
}

QVector<int> wziete(const TabelaTrasy &t)
{
    QVector<int> r;
    for (const WierszTrasy &w : t.wiersze)
        if (w.wzieta == 1)
            r << w.id;
    return r;
}

const WierszTrasy *wg(const TabelaTrasy &t, int id)
{
    for (const WierszTrasy &w : t.wiersze)
        if (w.id == id)
            return &w;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(QVector<int>)

class TestPlanTrasy : public QObject
{
    Q_OBJECT
private slots:
    // Keys of methods 1 to 3: the distance from the line start-target (Heron), that plus the
    // distance from the start, the distance from the start alone.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void klucze_data()
    {
        QTest::addColumn<int>("metoda");
        QTest::addColumn<double>("klucz");
        QTest::newRow("1. Wzdłuż trasy") << 0 << 3.0;
        QTest::newRow("2. Okolica wzdłuż trasy") << 1 << 3.0 + std::sqrt(34.0);
        QTest::newRow("3. Okolica") << 2 << std::sqrt(34.0);
    }
    void klucze()
    {
        QFETCH(int, metoda);
        QFETCH(double, klucz);
        // Method 3 aims at the start itself, so the target does not matter for its key.
        const Plan p = planuj(dane({wiersz(1, 0, 0), wiersz(2, 5, 3), wiersz(3, 5, 0)},
                                   Metoda(metoda), {10, 0}),
                              planarna);
        QCOMPARE(p.wynik, WynikPlanu::Zaplanowano);
        QCOMPARE(*wg(p.tabela, 1)->klucz, 0.0);
        QVERIFY(std::abs(*wg(p.tabela, 2)->klucz - klucz) < 1e-6);
        if (metoda == 0)
            QCOMPARE(*wg(p.tabela, 3)->klucz, 0.0); // on the line
    }

    // A product below zero, which only a measure breaking the triangle rule gives (rounding
    // on a line), counts as 5: the key is 2·√5 / D, not 0.
    void iloczynUjemnyDajePiec()
    {
        const Odleglosc odl = [](const Punkt &a, const Punkt &b) {
            auto jest = [](const Punkt &p, double x) { return p.x == x; };
            auto para = [&](double u, double v) {
                return (jest(a, u) && jest(b, v)) || (jest(a, v) && jest(b, u));
            };
            if (para(0, 10))
                return 10.0; // S-T
            if (para(0, 3))
                return 0.5; // S-R
            if (para(10, 3))
                return 9.0; // T-R
            return 0.0;
        };
        const Plan p = planuj(dane({wiersz(1, 0, 0), wiersz(2, 3, 0)}, Metoda::WzdluzTrasy, {10, 0}),
                              odl);
        QCOMPARE(p.wynik, WynikPlanu::Zaplanowano);
        QVERIFY(std::abs(*wg(p.tabela, 2)->klucz - 0.447214) < 1e-9);
    }

    // Target at the start (D = 0): every h is 0, method 1 keeps the collection order, and
    // methods 1 and 2 keep only bookings at the target itself.
    void celWStarcie()
    {
        DanePlanu d = dane({wiersz(1, 0, 0), wiersz(2, 0, 0), wiersz(3, 1, 1)}, Metoda::WzdluzTrasy,
                           {0, 0});
        Plan p = planuj(d, planarna);
        QCOMPARE(ids(p.tabela), (QVector<int>{1, 2}));
        QCOMPARE(*p.tabela.wiersze.at(1).klucz, 0.0);
        d.metoda = Metoda::OkolicaWzdluzTrasy;
        QCOMPARE(ids(planuj(d, planarna).tabela), (QVector<int>{1, 2}));
        // Method 3 takes every booking whatever the distance to the target.
        d.metoda = Metoda::Okolica;
        d.lista[0].lx2 = 100;
        d.lista[0].ly2 = 100;
        p = planuj(d, planarna);
        QCOMPARE(p.cel.x, 0.0);
        QCOMPARE(ids(p.tabela), (QVector<int>{1, 2, 3}));
    }

    // Equal keys keep their collection order, and of equal distances the first one wins.
    void sortowanieStabilne_data()
    {
        QTest::addColumn<bool>("odwrotnie");
        QTest::newRow("2 then 3") << false;
        QTest::newRow("3 then 2") << true;
    }
    void sortowanieStabilne()
    {
        QFETCH(bool, odwrotnie);
        QVector<WierszListy> l{wiersz(1, 0, 0), wiersz(2, 1, 1), wiersz(3, 1, -1)};
        if (odwrotnie)
            std::swap(l[1], l[2]);
        const Plan p = planuj(dane(l, Metoda::WzdluzTrasy, {10, 0}), planarna);
        QCOMPARE(*p.tabela.wiersze.at(1).klucz, *p.tabela.wiersze.at(2).klucz);
        QCOMPARE(ids(p.tabela), odwrotnie ? (QVector<int>{1, 3, 2}) : (QVector<int>{1, 2, 3}));
    }

    // Six seats, persons 2 (picked), 3, 2, 1, 1 in sorted order: methods 1 to 3 skip the 2 that
    // does not fit and still take the first 1; method 4 ends its chain at the 2.
    void szescMiejsc_data()
    {
        QTest::addColumn<int>("metoda");
        QTest::addColumn<QVector<int>>("oczekiwane");
        QTest::newRow("1") << 0 << QVector<int>{1, 2, 4};
        QTest::newRow("2") << 1 << QVector<int>{1, 2, 4};
        QTest::newRow("3") << 2 << QVector<int>{1, 2, 4};
        QTest::newRow("4") << 3 << QVector<int>{1, 2};
    }
    void szescMiejsc()
    {
        QFETCH(int, metoda);
        QFETCH(QVector<int>, oczekiwane);
        const Plan p = planuj(dane({wiersz(1, 0, 0, 2), wiersz(2, 10, 1, 3), wiersz(3, 20, 2, 2),
                                    wiersz(4, 30, 3, 1), wiersz(5, 40, 4, 1)},
                                   Metoda(metoda), {100, 0}, 6),
                              planarna);
        QCOMPARE(p.wynik, WynikPlanu::Zaplanowano);
        QCOMPARE(wziete(p.tabela), oczekiwane);
        QCOMPARE(p.tabela.ZajeteMiejsca, metoda == 3 ? 5 : 6);
        // Method 4 lists every booking of the list, methods 1 to 3 the candidates.
        QCOMPARE(p.tabela.IlePunktow(), 5);
    }

    // Another vehicle's booking is never a candidate of methods 1 to 3, this vehicle's is; one
    // beyond the target is only for method 3; method 4 takes every booking of the list.
    void kandydaci_data()
    {
        QTest::addColumn<int>("metoda");
        QTest::addColumn<QVector<int>>("oczekiwane");
        QTest::newRow("1") << 0 << QVector<int>{1, 3, 5};
        QTest::newRow("2") << 1 << QVector<int>{1, 3, 5};
        QTest::newRow("3") << 2 << QVector<int>{1, 3, 5, 4};
        QTest::newRow("4") << 3 << QVector<int>{1, 2, 3, 5, 4};
    }
    void kandydaci()
    {
        QFETCH(int, metoda);
        QFETCH(QVector<int>, oczekiwane);
        const Plan p = planuj(dane({wiersz(1, 0, 0), wiersz(2, 1, 0, 1, 9), wiersz(3, 2, 0, 1, 7),
                                    wiersz(4, 25, 0, 1, 0), wiersz(5, 3, 0, 1, 0)},
                                   Metoda(metoda), {10, 0}),
                              planarna);
        QCOMPARE(ids(p.tabela), oczekiwane);
        if (metoda == 3)
            QCOMPARE(wg(p.tabela, 2)->wiersz, 2);
    }

    // Parcels are weighed against the parcel capacity by their quantity alone; the persons on
    // the route do not count for them.
    void paczki()
    {
        QVector<WierszListy> l{wiersz(1, 0, 0, 2), wiersz(2, 1, 0, 3, {}, QStringLiteral("P")),
                               wiersz(3, 2, 0, 2, {}, QStringLiteral("P")), wiersz(4, 3, 0, 1)};
        l[1].iloscDB = 5; // over-weight units do not count
        l[1].iloscZ = 1;
        const Plan p = planuj(dane(l, Metoda::Okolica, {10, 0}, 2, 4), planarna);
        QCOMPARE(wziete(p.tabela), (QVector<int>{1, 2}));
        QCOMPARE(p.tabela.ZajeteMiejsca, 2);
        QCOMPARE(p.tabela.ZajetePaczki, 3);
        QCOMPARE(wg(p.tabela, 2)->dodatkowe, 6);
    }

    // The improvement pass runs from four rows on, over rows taken or not; with three rows the
    // table stays in key order.
    void ulepszenie_data()
    {
        QTest::addColumn<bool>("czwarty");
        QTest::addColumn<QVector<int>>("oczekiwane");
        QTest::newRow("three rows") << false << QVector<int>{1, 2, 3};
        QTest::newRow("four rows") << true << QVector<int>{1, 3, 2, 4};
    }
    void ulepszenie()
    {
        QFETCH(bool, czwarty);
        QFETCH(QVector<int>, oczekiwane);
        QVector<WierszListy> l{wiersz(1, 0, 0), wiersz(2, 1, 0), wiersz(3, 0, -1.1)};
        if (czwarty)
            l << wiersz(4, 1.2, 0);
        // One seat: only the picked booking is taken, the others stay in key order.
        const Plan p = planuj(dane(l, Metoda::Okolica, {0, 0}, 1), planarna);
        QCOMPARE(ids(p.tabela), oczekiwane);
    }

    // The end check needs three taken rows: with three it undoes here the exchange the
    // improvement pass made among them; with two it does not run.
    void kontrolaKonca_data()
    {
        QTest::addColumn<int>("miejsca");
        QTest::addColumn<QVector<int>>("oczekiwane");
        QTest::addColumn<QVector<int>>("wzieteOczekiwane");
        QTest::newRow("three taken") << 3 << QVector<int>{1, 3, 2, 4} << QVector<int>{1, 3, 2};
        QTest::newRow("two taken") << 2 << QVector<int>{1, 2, 3, 4} << QVector<int>{1, 3};
    }
    void kontrolaKonca()
    {
        QFETCH(int, miejsca);
        QFETCH(QVector<int>, oczekiwane);
        QFETCH(QVector<int>, wzieteOczekiwane);
        // The chain visits (-2,2) then (-2,5); the improvement pass exchanges them.
        const Plan p = planuj(dane({wiersz(1, 0, 0), wiersz(2, -2, 5), wiersz(3, -2, 2),
                                    wiersz(4, -1, -5)},
                                   Metoda::DoNajblizszego, {10, 0}, miejsca),
                              planarna);
        QCOMPARE(ids(p.tabela), oczekiwane);
        QCOMPARE(wziete(p.tabela), wzieteOczekiwane);
    }

    // Methods 1 to 3 order only stops nearer than 100,000 km to the row before; method 4's
    // chain ends at 10,000 km.
    void progiOdleglosci_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QVector<int>>("oczekiwane");
        QTest::addColumn<QVector<int>>("lancuch");
        QTest::newRow("100,001 km") << 100001.0 << QVector<int>{1, 2, 3} << QVector<int>{1};
        QTest::newRow("99,999 km") << 99999.0 << QVector<int>{1, 3, 2} << QVector<int>{1};
        QTest::newRow("10,000 km") << 10000.0 << QVector<int>{1, 3, 2} << QVector<int>{1};
        QTest::newRow("9,999 km") << 9999.0 << QVector<int>{1, 3, 2} << QVector<int>{1, 2};
    }
    void progiOdleglosci()
    {
        QFETCH(double, x);
        QFETCH(QVector<int>, oczekiwane);
        QFETCH(QVector<int>, lancuch);
        // Row 2 does not fit; row 3 moves up only when it is near enough to the picked one.
        const Plan p = planuj(dane({wiersz(1, 0, 0), wiersz(2, 10, 1, 5), wiersz(3, x, 2)},
                                   Metoda::WzdluzTrasy, {200000, 0}, 2),
                              planarna);
        QCOMPARE(ids(p.tabela), oczekiwane);
        QCOMPARE(wziete(p.tabela), (QVector<int>{1, 3}));
        const Plan p4 = planuj(dane({wiersz(1, 0, 0), wiersz(2, x, 0)}, Metoda::DoNajblizszego,
                                    {1, 0}),
                               planarna);
        QCOMPARE(wziete(p4.tabela), lancuch);
    }

    void brakKandydatow()
    {
        // The picked booking belongs to another vehicle, the other one lies beyond the target.
        const Plan p = planuj(dane({wiersz(1, 0, 0, 1, 9), wiersz(2, 30, 0)}, Metoda::WzdluzTrasy,
                                   {10, 0}),
                              planarna);
        QCOMPARE(p.wynik, WynikPlanu::BrakKandydatow);
        QCOMPARE(p.tabela.IlePunktow(), 0);
    }

    // No target: no destination and no transfer point, a transfer point without latitude,
    // method 3 from a booking without pick-up coordinates, or a picked booking without them.
    void brakCelu_data()
    {
        QTest::addColumn<int>("metoda");
        QTest::addColumn<QVariant>("lx2");
        QTest::addColumn<QVariant>("lxP");
        QTest::addColumn<QVariant>("lyP");
        QTest::addColumn<bool>("startBezWspolrzednych");
        QTest::addColumn<bool>("brak");
        const QVariant nic;
        QTest::newRow("no destination") << 0 << nic << nic << nic << false << true;
        QTest::newRow("transfer point replaces it") << 0 << nic << QVariant(5.0) << QVariant(1.0)
                                                    << false << false;
        QTest::newRow("transfer point without latitude")
            << 1 << QVariant(5.0) << QVariant(5.0) << nic << false << true;
        QTest::newRow("latitude alone is no transfer point")
            << 1 << QVariant(5.0) << nic << QVariant(1.0) << false << false;
        QTest::newRow("method 3 from no start") << 2 << QVariant(5.0) << nic << nic << true << true;
        QTest::newRow("method 4 from no start") << 3 << QVariant(5.0) << nic << nic << true << true;
    }
    void brakCelu()
    {
        QFETCH(int, metoda);
        QFETCH(QVariant, lx2);
        QFETCH(QVariant, lxP);
        QFETCH(QVariant, lyP);
        QFETCH(bool, startBezWspolrzednych);
        QFETCH(bool, brak);
        DanePlanu d = dane({wiersz(1, 0, 0), wiersz(2, 1, 0)}, Metoda(metoda), {5, 0});
        d.lista[0].lx2 = lx2;
        d.lxP = lxP;
        d.lyP = lyP;
        if (startBezWspolrzednych)
            d.lista[0].ly1 = QVariant();
        const Plan p = planuj(d, planarna);
        QCOMPARE(p.wynik == WynikPlanu::BrakCelu, brak);
        if (!brak && !lxP.isNull()) {
            QCOMPARE(p.cel.x, 5.0);
            QCOMPARE(p.cel.y, 1.0);
        }
    }

    // Bookings without pick-up coordinates are left out of the table, in every method.
    void wierszeBezWspolrzednych_data()
    {
        QTest::addColumn<int>("metoda");
        for (int m = 0; m < 4; ++m)
            QTest::newRow(qPrintable(QString::number(m + 1))) << m;
    }
    void wierszeBezWspolrzednych()
    {
        QFETCH(int, metoda);
        QVector<WierszListy> l{wiersz(1, 0, 0), wiersz(2, 1, 0), wiersz(3, 2, 0)};
        l[1].lx1 = QVariant();
        const Plan p = planuj(dane(l, Metoda(metoda), {10, 0}), planarna);
        QCOMPARE(ids(p.tabela), (QVector<int>{1, 3}));
        QCOMPARE(wg(p.tabela, 3)->wiersz, 3);
    }

    // Labels: the waypoint's place in the route with a leading blank, ". " and the town; a row
    // without a waypoint (a parcel) keeps an empty label; the first row of a list row takes it.
    void etykiety()
    {
        TabelaTrasy t;
        WierszTrasy a;
        a.wiersz = 4;
        a.miejscowosc = QStringLiteral("Kraków");
        WierszTrasy b;
        b.wiersz = 2;
        b.miejscowosc = QStringLiteral("Bochnia");
        t.wiersze = {a, b};
        etykietuj(t, {{2, 1}, {4, 3}, {9, 2}});
        QCOMPARE(t.wiersze.at(0).etykieta, QStringLiteral(" 3. Kraków"));
        QCOMPARE(t.wiersze.at(1).etykieta, QStringLiteral(" 1. Bochnia"));
        etykietuj(t, {});
        TabelaTrasy pusta;
        pusta.wiersze = {a};
        etykietuj(pusta, {{2, 1}});
        QVERIFY(pusta.wiersze.at(0).etykieta.isEmpty());
    }

    // One taken stop: the route has no leg, its length is 0.
    void jedenPrzystanek()
    {
        TabelaTrasy t;
        WierszTrasy w;
        w.wzieta = 1;
        w.ilosc = 2;
        w.co = QStringLiteral("O");
        WierszTrasy n;
        n.x = 3;
        n.ilosc = 1;
        n.co = QStringLiteral("O");
        t.wiersze = {w, n};
        t.MiejscaAuta = 8;
        t.PaczkiAuta = 20;
        const Rysunek r = rysunek(t, planarna);
        QCOMPARE(r.przystanki.size(), 1);
        QCOMPARE(r.dlugosc, 0.0);
        QCOMPARE(r.ZajeteMiejsca, 2);
        QCOMPARE(tekstDlugosci(r.dlugosc), QStringLiteral("Trasa = 0,0 km"));
        QCOMPARE(tekstDlugosci(123.44), QStringLiteral("Trasa = 123,4 km"));
        t.ZajeteMiejsca = 7;
        t.ZajetePaczki = 3;
        QCOMPARE(tekstZaladunku(t), QStringLiteral("[7/8] [3/20]"));
    }

    // The length counts only the legs between taken stops, in table order.
    void dlugosc()
    {
        TabelaTrasy t;
        for (auto [x, wz] : {std::pair{0.0, 1}, {3.0, 0}, {4.0, 1}, {10.0, 1}}) {
            WierszTrasy w;
            w.x = x;
            w.wzieta = wz;
            t.wiersze << w;
        }
        QCOMPARE(rysunek(t, planarna).dlugosc, 10.0);
    }

    // Up: nothing on lines 0 and 1 or on a stop not taken; down: nothing on line 0, the last
    // line or a stop not taken.
    void strzalki_data()
    {
        QTest::addColumn<bool>("wGore");
        QTest::addColumn<int>("linia");
        QTest::addColumn<QVector<int>>("oczekiwane");
        const QVector<int> bez{1, 2, 3, 4};
        QTest::newRow("up 0") << true << 0 << bez;
        QTest::newRow("up 1") << true << 1 << bez;
        QTest::newRow("up 2") << true << 2 << QVector<int>{1, 3, 2, 4};
        QTest::newRow("up not taken") << true << 3 << bez;
        QTest::newRow("down 0") << false << 0 << bez;
        QTest::newRow("down 1") << false << 1 << QVector<int>{1, 3, 2, 4};
        QTest::newRow("down 2") << false << 2 << QVector<int>{1, 2, 4, 3};
        QTest::newRow("down last") << false << 3 << bez;
        QTest::newRow("beyond") << false << 7 << bez;
    }
    void strzalki()
    {
        QFETCH(bool, wGore);
        QFETCH(int, linia);
        QFETCH(QVector<int>, oczekiwane);
        TabelaTrasy t;
        for (int i = 1; i <= 4; ++i) {
            WierszTrasy w;
            w.id = i;
            w.wzieta = i == 4 ? 0 : 1;
            t.wiersze << w;
        }
        t.wiersze[3].wzieta = 0;
        const bool zmiana = wGore ? przesunWGore(t, linia) : przesunWDol(t, linia);
        QCOMPARE(ids(t), oczekiwane);
        QCOMPARE(zmiana, oczekiwane != QVector<int>({1, 2, 3, 4}));
    }

    // Taking in: allowed while the load of the kind is below its capacity ([10/8] after 7 of
    // 8), refused at 8/8; parcels weigh only against parcels; taking out is always allowed.
    void przelaczanie()
    {
        TabelaTrasy t;
        t.MiejscaAuta = 8;
        t.PaczkiAuta = 2;
        auto dodaj = [&](int ilosc, int wz, const QString &co) {
            WierszTrasy w;
            w.id = t.IlePunktow() + 1;
            w.ilosc = ilosc;
            w.wzieta = wz;
            w.co = co;
            t.wiersze << w;
        };
        const QString O = QStringLiteral("O");
        dodaj(7, 1, O);
        dodaj(3, 0, O);
        dodaj(1, 0, O);
        dodaj(5, 0, QStringLiteral("P"));
        QVERIFY(przelaczPrzystanek(t, 1));
        Rysunek r = rysunek(t, planarna);
        t.ZajeteMiejsca = r.ZajeteMiejsca;
        QCOMPARE(tekstZaladunku(t), QStringLiteral("[10/8] [0/2]"));
        QVERIFY(!przelaczPrzystanek(t, 2)); // 10 of 8
        QVERIFY(przelaczPrzystanek(t, 3));  // parcels: 0 of 2, the persons do not count
        QVERIFY(przelaczPrzystanek(t, 1));  // taken out
        QVERIFY(przelaczPrzystanek(t, 0));  // the first line too
        QCOMPARE(wziete(t), (QVector<int>{4}));
        t.wiersze[0].wzieta = 1;
        t.wiersze[0].ilosc = 8;
        QVERIFY(!przelaczPrzystanek(t, 2)); // 8 of 8
        QVERIFY(!przelaczPrzystanek(t, 9));
    }

    // A stop not taken is marked when a taken stop of the same town stands above it; the mark
    // follows moves and take-outs; a Null town matches nothing; towns compare case included.
    void tenSamoMiasto()
    {
        TabelaTrasy t;
        t.MiejscaAuta = 10;
        auto dodaj = [&](const QVariant &miasto, int wz) {
            WierszTrasy w;
            w.id = t.IlePunktow() + 1;
            w.co = QStringLiteral("O");
            w.ilosc = 1;
            w.wzieta = wz;
            w.miejscowosc = miasto;
            t.wiersze << w;
        };
        const QString K = QStringLiteral("Kraków");
        dodaj(K, 1);
        dodaj(K, 0);
        dodaj(QStringLiteral("kraków"), 0);
        dodaj(QVariant(), 1);
        dodaj(QVariant(), 0);
        dodaj(K, 1);
        QCOMPARE(rysunek(t, planarna).tenSamoMiasto,
                 (QVector<bool>{false, true, false, false, false, false}));
        // The taken Kraków of line 0 out: the one on line 5 stands below line 1, no mark.
        QVERIFY(przelaczPrzystanek(t, 0));
        QCOMPARE(rysunek(t, planarna).tenSamoMiasto,
                 (QVector<bool>{false, false, false, false, false, false}));
        // Line 5 moved up to line 4 and then 3, 2, 1: above line 1's Kraków only from line 1 on.
        for (int l = 5; l >= 2; --l)
            QVERIFY(przesunWGore(t, l));
        QCOMPARE(ids(t), (QVector<int>{1, 6, 2, 3, 4, 5}));
        QCOMPARE(rysunek(t, planarna).tenSamoMiasto,
                 (QVector<bool>{false, false, true, false, false, false}));
    }
};

QTEST_GUILESS_MAIN(TestPlanTrasy)
#include "tst_plantrasy.moc"
