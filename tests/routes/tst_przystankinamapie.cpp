// Stop lists on the map, with the real map window and control over the shipped map data: the
// numbered pushpins and the route in list order, the stage-4 plate, a parcel stop placed as a
// person, no map, the mark of a second press, and moves that follow the route only while their
// list is on the map, finding a row's stop by its number when an earlier place is unknown; the
// picks and the stop order of the map window over a stop list.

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
#include <QSqlQuery>
#include <QtTest>

class MapaKolejnosciFixture : public KolejnoscFixture
{
public:
    // Loads the shipped map data into the test environment before any list or map window is
    // opened, so every test of this file starts from the same map data.
    MapaKolejnosciFixture()
    {
        maptest::daneMapy(env);
    }
    // Each test function builds its own fixture, so the map window is closed at the end of every
    // test and the next one opens a fresh one.
    ~MapaKolejnosciFixture() { maptest::zamknijMape(); }

    // Returns false as soon as the stop order or the map window fails to open, so the caller's
    // QVERIFY stops the test there. With zMapa false no map window is loaded and MapaAktywna is
    // left as it was, which is how bezMapy gets its no-map case. The client created last supplies
    // the id k that every stop of the test belongs to.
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
        // The stage picks the leg whose columns hold the stop: for leg 2 the row gets A2, Lp2,
        // Lokalizacja2 and Miejscowosc2. The tests read stages 2 and 4 back through Lp2 and stages
        // 1 and 3 through Lp1. The date is R for a temp-country list and D otherwise. The returned
        // id is what the tests later pass to numery.
        const routes::OpisListy o = routes::opisListy(etap);
        const QString s = QString::number(o.noga);
        return PlanFixture::zgl({{"IDP", k}, {"Data", o.tempKraj ? R : D},
                                 {"TempKraj", o.tempKraj}, {"Co", co}, {"Ilosc", 1},
                                 {"A" + s, kr1}, {"Lp" + s, lp},
                                 {"Lokalizacja" + s, miejsce}, {"Miejscowosc" + s, miasto}});
    }

    // The map-order controller attached to the fixture's form t; SzukajEtap and the list's buttons
    // are reached through it.
    routes::KolejnoscNaMapie &km() { return *routes::KolejnoscNaMapie::z(*t); }
    // The map currently active in the loaded map window; notatki, trasa and the shape counts all
    // read from it.
    static map::Map &mapa() { return *map::mapState().okno->MP->ActiveMap(); }

    // Pushpin notes in the order the data set holds them, which is not the list order once stops
    // move (see nieznaneMiejsceIPrzesuniecie). If there is no pushpin set, the result is an empty
    // list.
    static QStringList notatki()
    {
        QStringList n;
        if (map::MapDataSet *set =
                mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (const map::MapPushpin *pin : set->pushpins())
                n << pin->Note();
        return n;
    }
    // Waypoint names in route order; unlike notatki, this order follows the list after a move.
    static QStringList trasa()
    {
        QStringList n;
        for (const map::MapWaypoint *w : mapa().Route()->Waypoints()->items())
            n << w->Name();
        return n;
    }

    static map::MapaForm *okno() { return map::mapState().okno; }
    // Picks the pushpin or the route waypoint whose note or name begins with `wiersz`.
    static bool wybierzPinezke(int wiersz)
    {
        // The match uses the number parsed by numerNotatki, so " 12 Łódź" is row 12 and never row
        // 1. The pick goes through MP_SelectionChange, the same handler a map click reaches.
        // Returns false if no pushpin carries that number.
        if (map::MapDataSet *set =
                mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (map::MapPushpin *pin : set->pushpins())
                if (map::numerNotatki(pin->Note()) == wiersz) {
                    okno()->MP_SelectionChange(map::MapSelection::ofPushpin(pin));
                    return true;
                }
        return false;
    }
    // Only route waypoints are searched. A stop whose place could not be found has no waypoint, so
    // its row number can never be picked this way.
    static bool wybierzPrzystanek(int wiersz)
    {
        for (map::MapWaypoint *w : mapa().Route()->Waypoints()->items())
            if (map::numerNotatki(w->Name()) == wiersz) {
                okno()->MP_SelectionChange(map::MapSelection::ofWaypoint(w));
                return true;
            }
        return false;
    }
    // The selected row of the stage's list (from 1).
    int wybrany(int etap) { return ls().biezacy(etap) + 1; }
    // The towns of the list's rows.
    QStringList miasta(int etap)
    {
        QStringList m;
        for (const routes::Przystanek &p : ls().przystanki(etap))
            m << p.miejscowosc;
        return m;
    }

    // Client id set by przygotuj; 0 until then.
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
    void wyborPoNieznanymMiejscu();
    void wGoreNaMapie();
    void kranceNaMapie_data();
    void kranceNaMapie();
    void trzyRazyWGore();
    void wypGridNaprawia();
    void bezNumeru();
    void bladBazyDnia();
    void wlasnyRuchListyNaMapie();
};

void TestPrzystankiNaMapie::numerNotatki_data()
{
    // The number is read only from a leading space and digits. "Berlin 3" gives 0, and
    // zmienNumerNotatki then returns the note unchanged. The same holds for the empty note.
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
    // On failure the collected host messages are joined with '|' and printed as the failure text.
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    const QStringList oczekiwane{" 1 Kraków", " 2 Warszawa", " 3 Gdańsk"};
    // The pushpins and the waypoints carry the same notes in list order, and the earlier " 9 Łódź"
    // pin is gone.
    QCOMPARE(f.notatki(), oczekiwane);
    QCOMPARE(f.trasa(), oczekiwane);
    // The first showing of a list draws no shape; drugieNacisniecieZaznacza shows that a second
    // press of the same list adds one.
    QCOMPARE(f.mapa().Shapes()->Count(), 0);
    // The stage-1 stop list leaves mode 5. The other tests show stage 2 giving 7, stage 3 giving 6
    // and stage 4 giving 8.
    QCOMPARE(map::mapState().TrybMapy, 5);
    // The main state's map grid points at the stage-1 list widget, the grid whose row moves the
    // map later follows.
    QCOMPARE(mainwindow::mainState().GridMapy.data(), f.ls().lista(1));
    QCOMPARE(map::mapState().TagImage1, routes::T3(*f.t)->XPText9->text());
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
    // Stage-4 notes carry the vehicle's registration after the town.
    QCOMPARE(f.notatki(), (QStringList{" 1 Łódź KR 1", " 2 Gdańsk KR 1"}));
    QCOMPARE(map::mapState().TrybMapy, 8);
}

void TestPrzystankiNaMapie::paczkaJakOsoba()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    // A parcel stop, Co "P", still gets one pushpin, with symbol 16, and one waypoint.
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
    // Without a map window the mode set here must survive SzukajEtap, which only reports the
    // missing map data.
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
    // The same list shown again keeps its pushpins and adds exactly one shape, the mark.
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
    // Xyzzyville cannot be placed. The single message is for it, and row 2 gets no waypoint, while
    // the other waypoints keep their row numbers 1, 3 and 4.
    QCOMPARE(f.env.host().messages.size(), 1); // the unknown place
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 3 Gdańsk", " 4 Łódź"}));

    // Row 3 down: Gdańsk and Łódź change places in the list and in the route.
    QTableWidget *g = f.ls().lista(1);
    // setCurrentCell uses 0-based rows, so row index 2 is list row 3. komorka reads 1-based rows,
    // with the town in column 5.
    g->setCurrentCell(2, 1);
    f.ls().Grid_Click(1);
    // Image14 moves the current row down.
    QTest::mouseClick(routes::T3(*f.t)->Image14, Qt::LeftButton);
    QCOMPARE(PlanFixture::komorka(g, 4, 5), QStringLiteral("Gdańsk"));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 3 Łódź", " 4 Gdańsk"}));
    // The route is reordered, but the pushpins keep their creation order and only have their
    // numbers rewritten: Gdańsk's pin becomes 4 and Łódź's becomes 3.
    QCOMPARE(f.notatki(), (QStringList{" 1 Kraków", " 4 Gdańsk", " 3 Łódź"}));

    // Row 3 (now Łódź) up past the stop without a place: the route keeps following the list.
    g->setCurrentCell(2, 1);
    f.ls().Grid_Click(1);
    // Image12 moves the current row up; Łódź swaps with the unplaced Xyzzy row and becomes
    // waypoint 2.
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton);
    QCOMPARE(PlanFixture::komorka(g, 2, 5), QStringLiteral("Łódź"));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Łódź", " 4 Gdańsk"}));
}

void TestPrzystankiNaMapie::przesuniecieInnejListyNieRuszaTrasy_data()
{
    QTest::addColumn<int>("tryb");
    // Modes 1 and 6 belong to lists other than the stage-1 stop list, so moving a stage-1 stop
    // must not touch the route drawn for it.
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
    // The route drawn for stage 1 stays on the map while the mode says another list is shown.
    map::mapState().TrybMapy = tryb;
    QTableWidget *g = f.ls().lista(1);
    g->setCurrentCell(1, 1);
    f.ls().Grid_Click(1);
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton);
    QCOMPARE(PlanFixture::komorka(g, 1, 5), QStringLiteral("Gdańsk"));
    // The grid row moved (Gdańsk is now row 1), yet the route keeps the old order.
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Gdańsk"}));
}

void TestPrzystankiNaMapie::wyborPoNieznanymMiejscu()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    f.przystanek(1, 2, "Xyzzyville, Polska", "Xyzzy");
    f.przystanek(1, 3, "Gdańsk, Polska", "Gdańsk");
    f.przystanek(1, 4, "Łódź, Polska", "Łódź");
    f.data(f.dD);
    f.km().SzukajEtap(1);
    map::MapaForm *o = MapaKolejnosciFixture::okno();
    // The third pushpin and the third stop's waypoint (second in the route) select row 3.
    QVERIFY(f.wybierzPinezke(3));
    QCOMPARE(f.wybrany(1), 3);
    QVERIFY(o->Picture1->isHidden());
    // Waypoint 4 is the third in the route because row 2 has none, yet it selects row 4 by its
    // number.
    QVERIFY(f.wybierzPrzystanek(4));
    QCOMPARE(f.wybrany(1), 4);
    QVERIFY(f.wybierzPrzystanek(3));
    QCOMPARE(f.wybrany(1), 3);
    QCOMPARE(o->WybranyWiersz, 3);
    QVERIFY(o->Picture1->isHidden() == false);
    // The selection shows in light red.
    QCOMPARE(f.ls().lista(1)->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    // The pick selects six items in the stage-1 list.
    QCOMPARE(f.ls().lista(1)->selectedItems().size(), 6);
    // Gdańsk up across the stop without a place: each object still finds its own row.
    QTest::mouseClick(o->XPButton1, Qt::LeftButton);
    QCOMPARE(f.miasta(1), (QStringList{"Kraków", "Gdańsk", "Xyzzy", "Łódź"}));
    QCOMPARE(f.wybrany(1), 2);
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Gdańsk", " 4 Łódź"}));
    QVERIFY(f.wybierzPrzystanek(4));
    QCOMPARE(f.wybrany(1), 4);
    // Gdańsk's pushpin note is now " 2 Gdańsk", so pin 2 finds Gdańsk even though the pins were
    // never reordered.
    QVERIFY(f.wybierzPinezke(2));
    QCOMPARE(f.ls().przystanki(1).at(f.wybrany(1) - 1).miejscowosc, QStringLiteral("Gdańsk"));
    // Łódź up past the gap, then Łódź's pushpin.
    QVERIFY(f.wybierzPrzystanek(4));
    // Łódź moves from row 4 to row 3 past the unplaced row, and the route becomes continuous 1, 2,
    // 3.
    QTest::mouseClick(o->XPButton1, Qt::LeftButton);
    QCOMPARE(f.miasta(1), (QStringList{"Kraków", "Gdańsk", "Łódź", "Xyzzy"}));
    QVERIFY(f.wybierzPinezke(3));
    QCOMPARE(f.ls().przystanki(1).at(f.wybrany(1) - 1).miejscowosc, QStringLiteral("Łódź"));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Gdańsk", " 3 Łódź"}));
}

void TestPrzystankiNaMapie::wGoreNaMapie()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    const int a = f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    const int b = f.przystanek(1, 2, "Warszawa, Polska", "Warszawa");
    const int c = f.przystanek(1, 3, "Gdańsk, Polska", "Gdańsk");
    f.data(f.dD);
    f.km().SzukajEtap(1);
    map::MapaForm *o = MapaKolejnosciFixture::okno();
    QVERIFY(f.wybierzPrzystanek(2));
    QTest::mouseClick(o->XPButton1, Qt::LeftButton);
    // dzien false reads the main database and true reads the day database; both must hold the
    // swapped numbers 2, 1, 3 for a, b and c.
    for (bool dzien : {false, true})
        QCOMPARE(KolejnoscFixture::numery("Lp1", {a, b, c}, dzien),
                 KolejnoscFixture::lista({2, 1, 3}));
    QCOMPARE(PlanFixture::komorka(f.ls().lista(1), 1, 5), QStringLiteral("Warszawa"));
    // After an up move the selection moves with the stop, to row 1 and grid row 0.
    QCOMPARE(f.wybrany(1), 1);
    QCOMPARE(f.ls().lista(1)->currentRow(), 0);
    // The panel stays for the next click; the route follows.
    QVERIFY(o->Picture1->isHidden() == false);
    QCOMPARE(f.trasa(), (QStringList{" 1 Warszawa", " 2 Kraków", " 3 Gdańsk"}));
    // As in nieznaneMiejsceIPrzesuniecie, the pins stay in creation order with rewritten numbers.
    QCOMPARE(f.notatki(), (QStringList{" 2 Kraków", " 1 Warszawa", " 3 Gdańsk"}));
    // Down on the last stop changes nothing.
    QVERIFY(f.wybierzPrzystanek(3));
    // XPButton2 is the panel's down command. Pressed on the last row, it leaves the numbers as
    // they were.
    QTest::mouseClick(o->XPButton2, Qt::LeftButton);
    QCOMPARE(KolejnoscFixture::numery("Lp1", {a, b, c}, false), KolejnoscFixture::lista({2, 1, 3}));
    // Down on the first stop of stage 2's list works the same on its own column.
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestPrzystankiNaMapie::kranceNaMapie_data()
{
    QTest::addColumn<int>("stopow");
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<bool>("wGore");
    // The cases at the ends of the list, including a one-stop list where both directions are at an
    // end.
    QTest::newRow("up on the first") << 3 << 1 << true;
    QTest::newRow("down on the last") << 3 << 3 << false;
    QTest::newRow("one stop up") << 1 << 1 << true;
    QTest::newRow("one stop down") << 1 << 1 << false;
}

void TestPrzystankiNaMapie::kranceNaMapie()
{
    QFETCH(int, stopow);
    QFETCH(int, wiersz);
    QFETCH(bool, wGore);
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    const QStringList miasta{"Kraków", "Warszawa", "Gdańsk"};
    QVector<int> ids;
    for (int i = 0; i < stopow; ++i)
        ids << f.przystanek(3, i + 1, miasta[i] + ", Polska", miasta[i]);
    f.data(f.dD);
    f.km().SzukajEtap(3);
    // Stage 3 lists use leg 1, so their numbers are read from Lp1.
    QCOMPARE(map::mapState().TrybMapy, 6);
    const QStringList trasa = f.trasa();
    const QVariantList przed = KolejnoscFixture::numery("Lp1", ids, false);
    QVERIFY(f.wybierzPrzystanek(wiersz));
    QTest::mouseClick(wGore ? MapaKolejnosciFixture::okno()->XPButton1
                            : MapaKolejnosciFixture::okno()->XPButton2,
                      Qt::LeftButton);
    // A move at an end must leave both databases, the route, the selected row and the messages
    // untouched.
    QCOMPARE(KolejnoscFixture::numery("Lp1", ids, false), przed);
    QCOMPARE(KolejnoscFixture::numery("Lp1", ids, true), przed);
    QCOMPARE(f.trasa(), trasa);
    QCOMPARE(f.wybrany(3), wiersz);
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestPrzystankiNaMapie::trzyRazyWGore()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    const QStringList miasta{"Kraków", "Warszawa", "Gdańsk", "Łódź"};
    QVector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids << f.przystanek(2, i + 1, miasta[i] + ", Polska", miasta[i]);
    f.data(f.dD);
    f.km().SzukajEtap(2);
    QCOMPARE(map::mapState().TrybMapy, 7);
    // Łódź, row 4, is moved up three times. Each press swaps it with the row above, and the
    // selection follows 3, 2, 1.
    QVERIFY(f.wybierzPrzystanek(4));
    const QStringList trasy[] = {{" 1 Kraków", " 2 Warszawa", " 3 Łódź", " 4 Gdańsk"},
                                 {" 1 Kraków", " 2 Łódź", " 3 Warszawa", " 4 Gdańsk"},
                                 {" 1 Łódź", " 2 Kraków", " 3 Warszawa", " 4 Gdańsk"}};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(MapaKolejnosciFixture::okno()->XPButton1, Qt::LeftButton);
        QCOMPARE(f.wybrany(2), 3 - i);
        QCOMPARE(f.trasa(), trasy[i]);
    }
    QCOMPARE(f.miasta(2), (QStringList{"Łódź", "Kraków", "Warszawa", "Gdańsk"}));
    for (bool dzien : {false, true})
        QCOMPARE(KolejnoscFixture::numery("Lp2", ids, dzien), KolejnoscFixture::lista({2, 3, 4, 1}));
}

void TestPrzystankiNaMapie::wypGridNaprawia()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    const int a = f.przystanek(4, 1, "Kraków, Polska", "Kraków");
    const int b = f.przystanek(4, 2, "Warszawa, Polska", "Warszawa");
    const int c = f.przystanek(4, 3, "Gdańsk, Polska", "Gdańsk");
    f.data(f.dD);
    f.km().SzukajEtap(4);
    // A gap and a double number in both databases after the list was shown.
    for (QSqlDatabase db : {core::ConBaza(), core::ConDzien()}) {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET Lp2=3 WHERE ID IN (%1, %2)")
                           .arg(a)
                           .arg(b)));
        QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET Lp2=7 WHERE ID=%1").arg(c)));
    }
    // WypGrid refills the grid and renumbers from 1. Here a stays before b and c stays last,
    // giving 1, 2, 3 in both databases.
    MapaKolejnosciFixture::okno()->WypGrid();
    for (bool dzien : {false, true})
        QCOMPARE(KolejnoscFixture::numery("Lp2", {a, b, c}, dzien),
                 KolejnoscFixture::lista({1, 2, 3}));
    QCOMPARE(f.miasta(4), (QStringList{"Kraków", "Warszawa", "Gdańsk"}));
}

void TestPrzystankiNaMapie::bezNumeru()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    const int a = f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    const int b = f.przystanek(1, 2, "Warszawa, Polska", "Warszawa");
    f.data(f.dD);
    f.km().SzukajEtap(1);
    for (QSqlDatabase db : {core::ConBaza(), core::ConDzien()}) {
        QSqlQuery q(db);
        // a's number is removed in both databases, leaving only b numbered.
        QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET Lp1=NULL WHERE ID=%1").arg(a)));
    }
    // The refill keeps the Null number Null; a move next to it writes nothing.
    MapaKolejnosciFixture::okno()->WypGrid();
    auto bezPierwszego = [&](bool dzien) {
        const QVariantList n = KolejnoscFixture::numery("Lp1", {a, b}, dzien);
        return n.at(0).isNull() && n.at(1).toInt() == 2;
    };
    // The refill must not give the Null row a number or move b from 2 to 1; this is checked in the
    // day database before any move.
    QVERIFY(bezPierwszego(true));
    const QStringList trasa = f.trasa();
    QVERIFY(f.wybierzPrzystanek(2));
    // Moving b up next to the unnumbered row must write nothing, so both databases and the route
    // are unchanged afterwards.
    QTest::mouseClick(MapaKolejnosciFixture::okno()->XPButton1, Qt::LeftButton);
    QVERIFY(bezPierwszego(false));
    QVERIFY(bezPierwszego(true));
    QCOMPARE(f.trasa(), trasa);
}

void TestPrzystankiNaMapie::bladBazyDnia()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    const int a = f.przystanek(1, 1, "Kraków, Polska", "Kraków");
    const int b = f.przystanek(1, 2, "Warszawa, Polska", "Warszawa");
    f.data(f.dD);
    f.km().SzukajEtap(1);
    QSqlQuery q(core::ConDzien());
    // The trigger aborts any insert into the day database's table. The move reaches such an
    // insert, since its message carries the trigger's text.
    QVERIFY(q.exec("CREATE TRIGGER blokada BEFORE INSERT ON TS_Zgloszenia "
                   "BEGIN SELECT RAISE(ABORT, 'blokada dnia'); END"));
    f.env.host().messages.clear();
    QVERIFY(f.wybierzPrzystanek(2));
    QTest::mouseClick(MapaKolejnosciFixture::okno()->XPButton1, Qt::LeftButton);
    // Exactly one message is shown. Neither database, the route nor the selected row changes, so
    // the main database is not left ahead of the day database.
    QCOMPARE(f.env.host().messages.size(), 1);
    QVERIFY(f.env.host().messages.first().text.contains(QStringLiteral("blokada dnia")));
    for (bool dzien : {false, true})
        QCOMPARE(KolejnoscFixture::numery("Lp1", {a, b}, dzien), KolejnoscFixture::lista({1, 2}));
    QCOMPARE(f.trasa(), (QStringList{" 1 Kraków", " 2 Warszawa"}));
    QCOMPARE(f.wybrany(1), 2);
}

void TestPrzystankiNaMapie::wlasnyRuchListyNaMapie()
{
    MapaKolejnosciFixture f;
    QVERIFY(f.przygotuj());
    f.przystanek(2, 1, "Kraków, Polska", "Kraków");
    f.przystanek(2, 2, "Warszawa, Polska", "Warszawa");
    f.data(f.dD);
    f.km().SzukajEtap(2);
    // The list's own down command on the stage-2 list that is on the map: the map follows.
    f.ls().lista(2)->setCurrentCell(0, 1);
    f.ls().Grid_Click(2);
    QTest::mouseClick(routes::T3(*f.t)->Image16, Qt::LeftButton);
    QCOMPARE(f.miasta(2), (QStringList{"Warszawa", "Kraków"}));
    // Because stage 2 is the list on the map, the route is rebuilt in the new order with new
    // numbers.
    QCOMPARE(f.trasa(), (QStringList{" 1 Warszawa", " 2 Kraków"}));
    // Kraków's pin now carries number 2 and still selects the Kraków row.
    QVERIFY(f.wybierzPinezke(2));
    QCOMPARE(f.ls().przystanki(2).at(f.wybrany(2) - 1).miejscowosc, QStringLiteral("Kraków"));
}

QTEST_MAIN(TestPrzystankiNaMapie)
#include "tst_przystankinamapie.moc"
