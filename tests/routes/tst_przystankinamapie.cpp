// Stop lists on the map, with the real map window and control over the shipped map data: the
// numbered pushpins and the route in list order, the stage-4 plate, a parcel stop placed as a
// person, no map, the mark of a second press, and stage-1 moves that follow the route only while
// that list is on the map, finding a row's stop by its number when an earlier place is unknown.

#include "KolejnoscTestSupport.h"

#include "../map/MapTestSupport.h"
#include "core/CoreState.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/MapaPomoc.h"
#include "map/NumeryNaMapie.h"
#include "map/Route.h"
#include "map/Shapes.h"
#include "routes/KolejnoscNaMapie.h"

#include <QProgressBar>
#include <QtTest>

class MapaKolejnosciFixture : public KolejnoscFixture
{
public:
    MapaKolejnosciFixture()
    {
        maptest::daneMapy(env);
    }
    ~MapaKolejnosciFixture() { maptest::zamknijMape(); }

    bool przygotuj(bool zMapa = true)
    {
        if (!otworzKolejnosc())
            return false;
        if (zMapa) {
            if (!map::zaladujOknoMapy())
                return false;
            mainwindow::mainState().MapaAktywna = true;
        }
        k = PlanFixture::klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        return true;
    }

    // A stop on the stage's leg of vehicle KR 1 with its place and town.
    int przystanek(int etap, int lp, const QVariant &miejsce, const QString &miasto,
                   const QString &co = QStringLiteral("O"))
    {
        const routes::OpisListy o = routes::opisListy(etap);
        const QString s = QString::number(o.noga);
        return PlanFixture::zgl({{"IDP", k}, {"Data", o.tempKraj ? R : D},
                                 {"TempKraj", o.tempKraj}, {"Co", co}, {"Ilosc", 1},
                                 {"A" + s, kr1}, {"Lp" + s, lp},
                                 {"Lokalizacja" + s, miejsce}, {"Miejscowosc" + s, miasto}});
    }

    routes::KolejnoscNaMapie &km() { return *routes::KolejnoscNaMapie::z(*t); }
    static map::Map &mapa() { return *map::mapState().okno->MP->ActiveMap(); }

    static QStringList notatki()
    {
        QStringList n;
        if (map::MapDataSet *set =
                mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (const map::MapPushpin *pin : set->pushpins())
                n << pin->Note();
        return n;
    }
    static QStringList trasa()
    {
        QStringList n;
        for (const map::MapWaypoint *w : mapa().Route()->Waypoints()->items())
            n << w->Name();
        return n;
    }

    int k = 0;
};

class TestPrzystankiNaMapie : public QObject
{
    Q_OBJECT

private slots:
    void numerNotatki_data();
    void numerNotatki();
    void trzyPrzystanki();
    void etap4ZRejestracja();
    void paczkaJakOsoba();
    void bezMapy();
    void drugieNacisniecieZaznacza();
    void nieznaneMiejsceIPrzesuniecie();
    void przesuniecieInnejListyNieRuszaTrasy_data();
    void przesuniecieInnejListyNieRuszaTrasy();
};

void TestPrzystankiNaMapie::numerNotatki_data()
{
    QTest::addColumn<QString>("notatka");
    QTest::addColumn<int>("numer");
    QTest::addColumn<QString>("zmieniona");
    QTest::newRow("row note") << " 3 Berlin" << 3 << " 7 Berlin";
    QTest::newRow("two digits") << " 12 Łódź KR 1" << 12 << " 7 Łódź KR 1";
    QTest::newRow("no number") << "Berlin 3" << 0 << "Berlin 3";
    QTest::newRow("empty") << "" << 0 << "";
}

void TestPrzystankiNaMapie::numerNotatki()
{
    QFETCH(QString, notatka);
    QFETCH(int, numer);
    QFETCH(QString, zmieniona);
    QCOMPARE(map::numerNotatki(notatka), numer);
    QCOMPARE(map::zmienNumerNotatki(notatka, 7), zmieniona);
}

void TestPrzystankiNaMapie::trzyPrzystanki()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.przystanek(1, 2, "Warszawa, Polska", "Warszawa");
    f.przystanek(1, 3, "Gdańsk, Polska", "Gdańsk");
    f.data(f.dD);
    // Something of an earlier list.
    map::DodajPinezke(QStringLiteral("Łódź, Polska"), true, false, QStringLiteral(" 9 Łódź"),
                      QStringLiteral("O"));
    map::PokazNaMapie(QStringLiteral("Łódź, Polska"), false, 5, true);
    f.env.host().messages.clear();
    QTest::mouseClick(f.km().XPButton17, Qt::LeftButton);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    const QStringList oczekiwane{" 1 Kraków", " 2 Warszawa", " 3 Gdańsk"};
    QCOMPARE(f.notatki(), oczekiwane);
    QCOMPARE(f.trasa(), oczekiwane);
    QCOMPARE(f.mapa().Shapes()->Count(), 0);
    QCOMPARE(map::mapState().TrybMapy, 5);
    QCOMPARE(mainwindow::mainState().GridMapy.data(), f.ls().lista(1));
    QCOMPARE(map::mapState().TagImage1, f.t->T3->XPText9->text());
    QVERIFY(f.km().ProgBarXP1->isHidden());
}

void TestPrzystankiNaMapie::etap4ZRejestracja()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.przystanek(4, 1, "Łódź, Polska", "Łódź");
    f.przystanek(4, 2, "Gdańsk, Polska", "Gdańsk");
    f.data(f.dD);
    QCOMPARE(f.ls().przystanki(4).size(), 2);
    f.km().SzukajEtap(4);
    QCOMPARE(f.notatki(), (QStringList{" 1 Łódź KR 1", " 2 Gdańsk KR 1"}));
    QCOMPARE(map::mapState().TrybMapy, 8);
}

void TestPrzystankiNaMapie::paczkaJakOsoba()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(2, 1, "Warszawa, Polska", "Warszawa", QStringLiteral("P"));
    f.data(f.dD);
    f.km().SzukajEtap(2);
    map::MapDataSet *set =
        f.mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins));
    QVERIFY(set);
    QCOMPARE(int(set->pushpins().size()), 1);
    QCOMPARE(set->pushpins().front()->SymbolNo(), 16);
    QCOMPARE(f.trasa(), QStringList{" 1 Warszawa"});
    QCOMPARE(map::mapState().TrybMapy, 7);
}

void TestPrzystankiNaMapie::bezMapy()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj(false));
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.data(f.dD);
    map::mapState().TrybMapy = 3;
    f.env.host().messages.clear();
    f.km().SzukajEtap(1);
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Nie wykryto danych mapy.\r\rKolveraMap nie może "
                                        "wskazać lokalizacji na mapie!")});
    QCOMPARE(map::mapState().TrybMapy, 3);
}

void TestPrzystankiNaMapie::drugieNacisniecieZaznacza()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.przystanek(1, 2, "Warszawa, Polska", "Warszawa");
    f.data(f.dD);
    f.km().SzukajEtap(1);
    QCOMPARE(f.mapa().Shapes()->Count(), 0);
    f.km().SzukajEtap(1);
    QCOMPARE(f.notatki(), (QStringList{" 1 Kraków", " 2 Warszawa"}));
    QCOMPARE(f.mapa().Shapes()->Count(), 1);
    // Choosing a stop in the list hides the map's floating stop-order panel.
    map::mapState().okno->Picture1->show();
    f.ls().Grid_Click(1);
    QVERIFY(map::mapState().okno->Picture1->isHidden());
}

void TestPrzystankiNaMapie::nieznaneMiejsceIPrzesuniecie()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.przystanek(1, 2, "Xyzzyville, Polska", "Xyzzy");
    f.przystanek(1, 3, "Gdańsk, Polska", "Gdańsk");
    f.przystanek(1, 4, "Łódź, Polska", "Łódź");
    f.data(f.dD);
    f.env.host().messages.clear();
    f.km().SzukajEtap(1);
    QCOMPARE(f.env.host().messages.size(), 1); // the unknown place
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 3 Gdańsk", " 4 Łódź"}));

    // Row 3 down: Gdańsk and Łódź change places in the list and in the route.
    QTableWidget *g = f.ls().lista(1);
    g->setCurrentCell(2, 1);
    f.ls().Grid_Click(1);
    QTest::mouseClick(f.t->T3->Image14, Qt::LeftButton);
    QCOMPARE(PlanFixture::komorka(g, 4, 5), QStringLiteral("Gdańsk"));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 3 Łódź", " 4 Gdańsk"}));
    QCOMPARE(f.notatki(), (QStringList{" 1 Kraków", " 4 Gdańsk", " 3 Łódź"}));

    // Row 3 (now Łódź) up past the stop without a place: the route keeps following the list.
    g->setCurrentCell(2, 1);
    f.ls().Grid_Click(1);
    QTest::mouseClick(f.t->T3->Image12, Qt::LeftButton);
    QCOMPARE(PlanFixture::komorka(g, 2, 5), QStringLiteral("Łódź"));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Łódź", " 4 Gdańsk"}));
}

void TestPrzystankiNaMapie::przesuniecieInnejListyNieRuszaTrasy_data()
{
    QTest::addColumn<int>("tryb");
    QTest::newRow("stage list 1 on the map") << 1;
    QTest::newRow("stage-3 stop list on the map") << 6;
}

void TestPrzystankiNaMapie::przesuniecieInnejListyNieRuszaTrasy()
{
    QFETCH(int, tryb);
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.przystanek(1, 2, "Gdańsk, Polska", "Gdańsk");
    f.data(f.dD);
    f.km().SzukajEtap(1);
    map::mapState().TrybMapy = tryb;
    QTableWidget *g = f.ls().lista(1);
    g->setCurrentCell(1, 1);
    f.ls().Grid_Click(1);
    QTest::mouseClick(f.t->T3->Image12, Qt::LeftButton);
    QCOMPARE(PlanFixture::komorka(g, 1, 5), QStringLiteral("Gdańsk"));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Gdańsk"}));
}

QTEST_MAIN(TestPrzystankiNaMapie)
#include "tst_przystankinamapie.moc"
