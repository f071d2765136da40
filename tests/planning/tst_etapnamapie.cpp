// Stage lists on the map, with the real map window and control over the shipped map data: the
// pushpins and their notes, the coordinates stored, the map cleared for each run, the picker's
// mark and centring, an unassigned booking's pushpin, the stage 3 load grid's "X", and the map
// emptied after a date pick.

#include "MapaPlanTestSupport.h"

#include "../map/MapTestSupport.h"
#include "core/CoreState.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/Shapes.h"
#include "planning/PasekFiltrow.h"
#include "planning/PoleceniaEtapow.h"

#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <cmath>

class TestEtapNaMapie : public QObject
{
    Q_OBJECT

private slots:
    void etap1();
    void etap2INotatki();
    void drugiRazBezPowtorzen();
    void pierwszaBezMiejscaCzysciMape();
    void pickerZnaczyICentruje();
    void odebranyPojazdWracaNaMape();
    void grid12Krzyzyk();
    void pustaListaIBezMapy();
    void dataCzysciMape();
};

void TestEtapNaMapie::etap1()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    planning::T2(*f.t)->SSTab2->setCurrentIndex(0);
    int widocznyPasek = 0;
    f.env.host().onMessage = [&](const core::MessageRequest &) {
        widocznyPasek += f.pol().ProgBarXP2->isVisible() ? 1 : 0;
    };
    f.pol().XPButton15->click();
    // One message per booking without a place; the map's own for a place it cannot find.
    QCOMPARE(f.env.host().messageTexts(),
             (QStringList{"Brak lokalizacji dla: Nowak Jan - Pomijam !",
                          QStringLiteral("Nie potrafię wskazać lokalizacji.") + QChar(13) +
                              "Xyzzyville, Polska"}));
    QCOMPARE(f.env.host().messages.first().icon, 16);
    QCOMPARE(widocznyPasek, 2);
    QVERIFY(f.pol().ProgBarXP2->isHidden());
    // Stage 1 puts " - " before the vehicle; vehicle 0 ends the note with it; the skipped and
    // the unfound bookings keep their numbers.
    QCOMPARE(MapaPlanFixture::notatki(),
             (QStringList{" 1 Kraków - KR 1", " 2 Warszawa - ", " 5 Gdańsk - WX 3"}));
    QCOMPARE(map::mapState().TrybMapy, 1);
    QCOMPARE(mainwindow::mainState().GridMapy.data(), f.l().lista(1));
    QCOMPARE(map::mapState().okno->MP->PaneState(), 3);

    // Coordinates: a person and a parcel each get the place of their own pushpin (longitude,
    // latitude); a place not found stores nothing; a placed booking keeps its own.
    for (const auto &[id, notatka] : {std::pair{f.p, QStringLiteral(" 1 Kraków - KR 1")},
                                      std::pair{f.q, QStringLiteral(" 2 Warszawa - ")}}) {
        const map::MapPushpin *pin = MapaPlanFixture::pinezka(notatka);
        QVERIFY(pin);
        QVERIFY(std::abs(PlanFixture::glowna("Lx1", id).toDouble() - pin->Location().Longitude()) < 1e-3);
        QVERIFY(std::abs(PlanFixture::glowna("Ly1", id).toDouble() - pin->Location().Latitude()) < 1e-3);
    }
    QVERIFY(std::abs(PlanFixture::glowna("Ly1", f.q).toDouble() -
                     PlanFixture::glowna("Ly1", f.p).toDouble()) > 0.5);
    QVERIFY(PlanFixture::glowna("Lx1", f.s).isNull());
    QVERIFY(PlanFixture::glowna("Lx1", f.r).isNull());
    QCOMPARE(PlanFixture::glowna("Lx1", f.u).toDouble(), 1.5);
    QCOMPARE(PlanFixture::glowna("Ly1", f.u).toDouble(), 2.5);
    // Only the stage's side is written.
    QVERIFY(PlanFixture::glowna("Lx2", f.p).isNull());
    // The view shows all pushpins: Kraków, Warszawa and Gdańsk.
    const map::MapViewport &w = MapaPlanFixture::mapa().viewport();
    QVERIFY(w.centerLatitude() > 50.0 && w.centerLatitude() < 54.5);
}

void TestEtapNaMapie::etap2INotatki()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    f.pol().XPButton16->click();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{"Brak lokalizacji dla: Nowak Jan - Pomijam !"});
    // A single blank before the vehicle; a vehicle 0 ends with it; an empty vehicle adds nothing.
    QCOMPARE(MapaPlanFixture::notatki(),
             (QStringList{" 1 Gdańsk ", " 2 Łódź", " 3 Kraków KR 2", " 4 Warszawa KR 2"}));
    QCOMPARE(map::mapState().TrybMapy, 2);
    QCOMPARE(mainwindow::mainState().GridMapy.data(), f.l().lista(2));
    QVERIFY(!PlanFixture::glowna("Lx2", f.q).isNull());
    QVERIFY(PlanFixture::glowna("Lx1", f.r).isNull());
    // Stage 3 of the return run.
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    f.pol().XPButton26->click();
    QCOMPARE(MapaPlanFixture::notatki(), QStringList{" 1 Łódź KR 1"});
    QCOMPARE(map::mapState().TrybMapy, 3);
}

void TestEtapNaMapie::drugiRazBezPowtorzen()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    f.pol().XPButton15->click();
    f.pol().XPButton15->click();
    QCOMPARE(MapaPlanFixture::notatki().size(), 3);
    // The route holds the person bookings' places once.
    QCOMPARE(MapaPlanFixture::mapa().Route()->Waypoints()->Count(), 2);
}

void TestEtapNaMapie::pierwszaBezMiejscaCzysciMape()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    f.pol().XPButton16->click();
    QCOMPARE(MapaPlanFixture::notatki().size(), 4);
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Lokalizacja1=NULL WHERE ID=?",
                                       {f.p}));
    f.t->WypGrid3();
    f.env.host().messages.clear();
    f.pol().XPButton15->click();
    QCOMPARE(f.env.host().messages.size(), 3);
    // Nothing of the stage 2 run is left beside the stage 1 pushpins.
    QCOMPARE(MapaPlanFixture::notatki(), (QStringList{" 2 Warszawa - ", " 5 Gdańsk - WX 3"}));
    QCOMPARE(map::mapState().TrybMapy, 1);
}

void TestEtapNaMapie::pickerZnaczyICentruje()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    // Before the list is on the map a click marks nothing.
    f.kliknij(1, 2);
    QVERIFY(MapaPlanFixture::ksztalty().isEmpty());
    f.pol().XPButton15->click();
    const double lat = MapaPlanFixture::mapa().viewport().centerLatitude();
    const double lon = MapaPlanFixture::mapa().viewport().centerLongitude();
    // A click marks the booking's place without moving the view.
    f.kliknij(1, 2);
    QList<const map::MapShape *> k = MapaPlanFixture::ksztalty();
    QCOMPARE(k.size(), 1);
    QCOMPARE(k.first()->ShapeKind(), map::MapShape::kMark);
    const map::MapLocation warszawa = MapaPlanFixture::miejsce("Warszawa, Polska");
    QVERIFY(MapaPlanFixture::blisko(k.first()->Location(), warszawa.Latitude(), warszawa.Longitude()));
    QCOMPARE(MapaPlanFixture::mapa().viewport().centerLatitude(), lat);
    QCOMPARE(MapaPlanFixture::mapa().viewport().centerLongitude(), lon);
    // A double-click centres on it; the earlier mark goes.
    f.kliknij(1, 1);
    f.l().Grid_DblClick(1);
    QVERIFY(!map::mapState().PodwojneKlikniecie);
    const map::MapLocation krakow = MapaPlanFixture::miejsce("Kraków, Polska");
    QVERIFY(std::abs(MapaPlanFixture::mapa().viewport().centerLatitude() - krakow.Latitude()) < 1e-3);
    QCOMPARE(MapaPlanFixture::ksztalty().size(), 1);
    QVERIFY(MapaPlanFixture::blisko(MapaPlanFixture::ksztalty().first()->Location(),
                                    krakow.Latitude(), krakow.Longitude()));
    // With another stage on the map a click here marks nothing.
    map::mapState().TrybMapy = 3;
    f.kliknij(1, 2);
    QCOMPARE(MapaPlanFixture::ksztalty().size(), 1);
    QVERIFY(MapaPlanFixture::blisko(MapaPlanFixture::ksztalty().first()->Location(),
                                    krakow.Latitude(), krakow.Longitude()));
}

void TestEtapNaMapie::odebranyPojazdWracaNaMape()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    f.pol().XPButton15->click();
    f.kliknij(1, 1);
    f.wybierz(1, "");
    QCOMPARE(PlanFixture::glowna("A1", f.p).toInt(), 0);
    // The booking's pushpin comes back, noted with its row number, and the map centres on it.
    QCOMPARE(MapaPlanFixture::notatki().size(), 4);
    QCOMPARE(MapaPlanFixture::notatki().last(), QStringLiteral("1"));
    const map::MapLocation krakow = MapaPlanFixture::miejsce("Kraków, Polska");
    QVERIFY(std::abs(MapaPlanFixture::mapa().viewport().centerLatitude() - krakow.Latitude()) < 1e-3);
    // Not while the map shows another list.
    map::mapState().TrybMapy = 2;
    f.kliknij(1, 5);
    f.wybierz(1, "");
    QCOMPARE(MapaPlanFixture::notatki().size(), 4);
}

void TestEtapNaMapie::grid12Krzyzyk()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    planning::PasekFiltrow &pf = *planning::PasekFiltrow::z(*f.t);
    // Stage 1 on the map, one mark on it.
    f.pol().XPButton15->click();
    f.kliknij(1, 2);
    const int przed = MapaPlanFixture::ksztalty().size();
    QCOMPARE(przed, 1);
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    QTableWidget *g12 = f.l().siatkaObciazenia(3);
    int wiersz = -1;
    for (int i = 0; i < g12->rowCount(); ++i)
        if (g12->item(i, 1)->text() == QStringLiteral("(B) KR 2"))
            wiersz = i;
    QVERIFY(wiersz >= 0);
    // A click only selects column 1.
    g12->setCurrentCell(wiersz, 0);
    pf.Grid12_Click(wiersz);
    QCOMPARE(g12->currentColumn(), 1);
    QCOMPARE(g12->selectionModel()->selectedIndexes(),
             QModelIndexList{g12->model()->index(wiersz, 1)});
    QCOMPARE(MapaPlanFixture::ksztalty().size(), przed);

    // Stage 3 on the map: the shapes go and the last stage 2 stop of KR 2 on the departure date
    // (stop number 2, Kraków) gets an "X"; a booking without a number does not count as last.
    f.pol().XPButton26->click();
    f.kliknij(3, 1);
    QCOMPARE(map::mapState().TrybMapy, 3);
    QCOMPARE(MapaPlanFixture::ksztalty().size(), 1);
    const QRect komorka = g12->visualRect(g12->model()->index(wiersz, 0));
    QTest::mouseClick(g12->viewport(), Qt::LeftButton, {}, komorka.center());
    QCOMPARE(g12->currentColumn(), 1);
    // Column 1 alone is selected, not the whole row.
    QCOMPARE(g12->selectionModel()->selectedIndexes(),
             QModelIndexList{g12->model()->index(wiersz, 1)});
    const QList<const map::MapShape *> k = MapaPlanFixture::ksztalty();
    QCOMPARE(k.size(), 1);
    QCOMPARE(k.first()->ShapeKind(), map::MapShape::kTextBox);
    QCOMPARE(k.first()->ShapeText(), QStringLiteral("X"));
    const map::MapLocation krakow = MapaPlanFixture::miejsce("Kraków, Polska");
    QVERIFY(MapaPlanFixture::blisko(k.first()->Location(), krakow.Latitude(), krakow.Longitude()));
    // A vehicle without a stage 2 booking: the shapes go, nothing is marked.
    int wx = -1;
    for (int i = 0; i < g12->rowCount(); ++i)
        if (g12->item(i, 1)->text() == QStringLiteral("WX 3"))
            wx = i;
    pf.Grid12_Click(wx);
    QVERIFY(MapaPlanFixture::ksztalty().isEmpty());
}

void TestEtapNaMapie::pustaListaIBezMapy()
{
    {
        MapaPlanFixture f;
        QVERIFY(f.przygotuj());
        f.pol().XPButton15->click();
        QVERIFY(MainWindowFixture::wykonaj("DELETE FROM TS_Zgloszenia WHERE TempKraj=1"));
        f.t->WypGrid10();
        QVERIFY(f.l().lista(3)->isHidden());
        f.env.host().messages.clear();
        f.pol().XPButton26->click();
        QVERIFY(f.env.host().messages.isEmpty());
        QCOMPARE(MapaPlanFixture::notatki().size(), 3);
        QCOMPARE(map::mapState().TrybMapy, 1);
        QCOMPARE(mainwindow::mainState().GridMapy.data(), f.l().lista(1));
        QVERIFY(f.pol().ProgBarXP2->isHidden());
    }
    MapaPlanFixture f;
    QVERIFY(f.przygotuj(false));
    f.pol().XPButton16->click();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Nie wykryto danych mapy.\r\rKolveraMap nie może "
                                        "wskazać lokalizacji na mapie!")});
    QCOMPARE(f.env.host().messages.first().icon, 16);
    QCOMPARE(map::mapState().TrybMapy, 0);
    QVERIFY(PlanFixture::glowna("Lx2", f.p).isNull());
}

void TestEtapNaMapie::dataCzysciMape()
{
    MapaPlanFixture f;
    QVERIFY(f.przygotuj());
    f.pol().XPButton15->click();
    // Esc: no new date, the map mode stays, yet the pushpins go.
    f.wyjazd(QDate());
    QVERIFY(MapaPlanFixture::notatki().isEmpty());
    QCOMPARE(map::mapState().TrybMapy, 1);
    f.pol().XPButton15->click();
    QCOMPARE(MapaPlanFixture::notatki().size(), 3);
    // An accepted date: nothing on the map, and a click no longer marks.
    f.wyjazd(dD.addDays(1));
    QVERIFY(MapaPlanFixture::notatki().isEmpty());
    QCOMPARE(map::mapState().TrybMapy, 0);
    f.wyjazd(dD);
    const int ksztalty = MapaPlanFixture::ksztalty().size();
    f.kliknij(1, 2);
    QCOMPARE(MapaPlanFixture::ksztalty().size(), ksztalty);
}

QTEST_MAIN(TestEtapNaMapie)
#include "tst_etapnamapie.moc"
