// The map helpers on the real map control of a loaded map window.
#include "MapaFormTestSupport.h"

#include "map/Map.h"
#include "map/MapaPomoc.h"
#include "map/MapRenderer.h"

#include <QtTest>

using namespace map;

namespace
{

// Dereferences the active map of the shared map state's window without any check, so it may only
// be called while a fixture has a map window loaded.
Map &mapa()
{
    return *mapState().okno->MP->ActiveMap();
}

// Sums RecordCount over every data set, so pushpins in any set are counted, not only those in the
// "my pushpins" set.
int pushpinCount()
{
    int n = 0;
    for (const MapDataSet *set : mapa().DataSets()->sets())
        n += set->RecordCount();
    return n;
}

// Looks only in the data set named kMyPushpins and returns null when that set has no pushpins; the
// tests read its final entry as the pushpin added most recently.
MapPushpin *lastPushpin()
{
    const auto &pins = mapa().DataSets()->itemNamed(QLatin1String(MapDataSets::kMyPushpins))->pushpins();
    return pins.empty() ? nullptr : pins.back();
}

} // namespace

class TestMapaPomoc : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init for every test function and destroyed in cleanup, so each test starts from a
    // freshly loaded map window.
    std::unique_ptr<MapaFixture> m_fx;
    // The scripted dialog host records every message the helpers show; the tests assert on its
    // messages list.
    ScriptedDialogHost &host() { return m_fx->env.host(); }

private slots:
    void init()
    {
        m_fx = std::make_unique<MapaFixture>();
        QVERIFY(m_fx->load());
        // Messages raised while the fixture loads are dropped, so each test counts only the
        // messages its own calls produce.
        host().messages.clear();
    }
    void cleanup() { m_fx.reset(); }

    void coordinateFormsAreReadWithEitherSeparator_data()
    {
        QTest::addColumn<QString>("place");
        // Every row names the same point, so one set of expectations in the test covers both
        // decimal separators and the bare bracket.
        QTest::newRow("comma, Polish format") << QStringLiteral("Kraków, [50,06143 19,93658]");
        QTest::newRow("point") << QStringLiteral("Kraków, [50.06143 19.93658]");
        QTest::newRow("bare") << QStringLiteral("[50.06143 19.93658]");
        // The name in front is not searched: a name the map does not know changes nothing.
        QTest::newRow("unknown name") << QStringLiteral("Xyzzyville, [50,06143 19,93658]");
    }
    void coordinateFormsAreReadWithEitherSeparator()
    {
        QFETCH(QString, place);
        const Pinezka p = DodajPinezke(place, true, true, QStringLiteral("1"), QStringLiteral("O"));
        QVERIFY(p.ok);
        QVERIFY(host().messages.isEmpty());
        // WynikOK is -1 after a successful placement and 0 after a failed one (see
        // aFailureKeepsTheResetAndStoresNoCoordinates).
        QCOMPARE(core::state().WynikOK, -1);
        // The bracket is read as latitude then longitude: 50.06143, the first number, ends up in
        // szerokosc and 19.93658, the second, in dlugosc.
        QVERIFY(std::abs(p.dlugosc - 19.93658f) < 1e-4);
        QVERIFY(std::abs(p.szerokosc - 50.06143f) < 1e-4);
        // The stored place coordinates keep longitude at index 0 and latitude at index 1, matching
        // the returned values exactly.
        QVERIFY(mapState().maWspolrzedneMiejsca);
        QCOMPARE(mapState().WspolrzedneMiejsca[0], p.dlugosc);
        QCOMPARE(mapState().WspolrzedneMiejsca[1], p.szerokosc);
        // The view went there.
        QVERIFY(std::abs(mapa().viewport().centerLatitude() - 50.06143) < 1e-3);
    }

    void aPinnedNameIsFoundAgainOnTheMap()
    {
        // A pushpin put on coordinates is named after the nearest town, but stands apart from it.
        QVERIFY(DodajPinezke(QStringLiteral("[50.02 19.99]"), true, false, QStringLiteral("1"),
                             QStringLiteral("P"))
                    .ok);
        // Captured before the second pin is added, so its name and coordinates serve as the
        // reference for both checks below.
        const MapLocation pinned = lastPushpin()->Location();
        QVERIFY(!pinned.Name().isEmpty());
        PokazNaMapie(pinned.Name(), true, 5, false);
        QCOMPARE(mapa().Shapes()->Count(), 1);
        // Shapes are indexed from 1, so Item(1) is the only shape; its position equals the
        // pushpin's, not the town's, so the name resolves to the pushpin's own point.
        QCOMPARE(mapa().Shapes()->Item(1)->Location().Latitude(), pinned.Latitude());
        QCOMPARE(mapa().Shapes()->Item(1)->Location().Longitude(), pinned.Longitude());
        // Pinned again by that name: a second pushpin at the same place.
        QVERIFY(DodajPinezke(pinned.Name(), false, false, QStringLiteral("2"), QStringLiteral("P")).ok);
        QCOMPARE(pushpinCount(), 2);
        QCOMPARE(lastPushpin()->Location().Latitude(), pinned.Latitude());
    }

    void aSecondPushpinAtOnePlace()
    {
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, true, QStringLiteral("1 Kraków"),
                             QStringLiteral("O"))
                    .ok);
        // With false as the second argument, the earlier pushpin and waypoint stay, so both pins
        // and both waypoints are counted.
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), false, true,
                             QStringLiteral("2 Kraków"), QStringLiteral("O"))
                    .ok);
        QCOMPARE(pushpinCount(), 2);
        QCOMPARE(mapa().Route()->Waypoints()->Count(), 2);
        QCOMPARE(lastPushpin()->Note(), QStringLiteral("2 Kraków"));
        // Waypoints are also indexed from 1; the second one takes the note text as its name.
        QCOMPARE(mapa().Route()->Waypoints()->Item(2)->Name(), QStringLiteral("2 Kraków"));
    }

    void kindsAfterAReset_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("person");
        QTest::addColumn<int>("waypoints");
        // The "O" kind uses the person symbol and adds a waypoint. "OP" uses a custom symbol and
        // adds a waypoint. "P" uses a custom symbol and adds no waypoint.
        QTest::newRow("O a person") << QStringLiteral("O") << true << 1;
        QTest::newRow("OP a parcel on the route") << QStringLiteral("OP") << false << 1;
        QTest::newRow("P a parcel") << QStringLiteral("P") << false << 0;
    }
    void kindsAfterAReset()
    {
        QFETCH(QString, kind);
        QFETCH(bool, person);
        QFETCH(int, waypoints);
        // A Warszawa pin and a shape are put down first, so the reset in the later call has
        // something to clear.
        QVERIFY(DodajPinezke(QStringLiteral("Warszawa, Polska"), true, true, QStringLiteral("1"),
                             QStringLiteral("O"))
                    .ok);
        PokazNaMapie(QStringLiteral("Warszawa, Polska"), true, 5, false);
        const Pinezka p = DodajPinezke(QStringLiteral("Kraków, Polska"), true, true,
                                       QStringLiteral("1 Kraków"), kind);
        QVERIFY(p.ok);
        QCOMPARE(pushpinCount(), 1);
        QCOMPARE(mapa().Shapes()->Count(), 0); // the reset cleared the drawings
        const MapSymbols *symbols = mapa().Symbols();
        // For kinds other than a person, the pin's symbol is the last entry in the symbol list,
        // reached with Count() as a 1-based index.
        QCOMPARE(lastPushpin()->SymbolNo(), person ? int(MapSymbols::kPerson)
                                                   : symbols->Item(symbols->Count())->SymbolId());
        // Whatever the kind, the last symbol in the list has a custom id.
        QVERIFY(symbols->Item(symbols->Count())->SymbolId() >= MapSymbol::kFirstCustomId);
        QCOMPARE(mapa().Route()->Waypoints()->Count(), waypoints);
        // A latitude near 50.06 belongs to the Kraków lookup, not the earlier Warszawa one, both
        // in the result and in the stored coordinates.
        QVERIFY(std::abs(p.szerokosc - 50.06f) < 0.01f);
        QVERIFY(std::abs(mapState().WspolrzedneMiejsca[1] - 50.06f) < 0.01f);
    }

    void aFailureKeepsTheResetAndStoresNoCoordinates()
    {
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, true, QStringLiteral("1"),
                             QStringLiteral("O"))
                    .ok);
        // The panel is shown first, so finding it hidden afterwards proves that the failing call
        // hid it.
        mapState().okno->Picture2->show();
        const Pinezka p = DodajPinezke(QStringLiteral("Xyzzyville, Polska"), true, true,
                                       QStringLiteral("2"), QStringLiteral("O"));
        QVERIFY(!p.ok);
        QCOMPARE(core::state().WynikOK, 0);
        QVERIFY(!mapState().maWspolrzedneMiejsca);
        QCOMPARE(host().messages.size(), 1);
        // The message is a fixed line, a carriage return, and then the place exactly as it was
        // passed in.
        QCOMPARE(host().messages[0].text,
                 QStringLiteral("Nie potrafię wskazać lokalizacji.\rXyzzyville, Polska"));
        QCOMPARE(host().messages[0].alignment, 2);
        QCOMPARE(host().messages[0].icon, 16);
        // What the reset cleared stays cleared; the panel is hidden.
        QCOMPARE(pushpinCount(), 0);
        QCOMPARE(mapa().Route()->Waypoints()->Count(), 0);
        QVERIFY(mapState().okno->Picture2->isHidden());
        // A plain town name is no name the map hands out: it is not pinned.
        QVERIFY(!DodajPinezke(QStringLiteral("Kraków"), false, false, QString(), QStringLiteral("O")).ok);
    }

    void searchPrecision_data()
    {
        QTest::addColumn<QVariant>("precision");
        QTest::addColumn<QStringList>("taken");
        const QStringList names{QStringLiteral("Osiek, Polska"), QStringLiteral("Osiek (Mazowsze), Polska"),
                                QStringLiteral("Osiek, [50.1 20.1]")};
        // Precision 0 accepts only the plain "Name, Country" form. 1 also accepts the
        // parenthesised form. 2 also accepts the bracketed-coordinate form. The string "1" works
        // like the number 1, while an empty string, a null QVariant and 3 accept nothing.
        QTest::newRow("0") << QVariant(0) << QStringList{names[0]};
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << QStringList{names[0], names[1]};
        QTest::newRow("2") << QVariant(2) << names;
        QTest::newRow("empty") << QVariant(QString()) << QStringList();
        QTest::newRow("none set") << QVariant() << QStringList();
        QTest::newRow("other") << QVariant(3) << QStringList();
    }
    void searchPrecision()
    {
        QFETCH(QVariant, precision);
        QFETCH(QStringList, taken);
        // The same names as in the data rows, repeated because the data function's locals do not
        // reach the test function.
        const QStringList names{QStringLiteral("Osiek, Polska"), QStringLiteral("Osiek (Mazowsze), Polska"),
                                QStringLiteral("Osiek, [50.1 20.1]")};
        QStringList got;
        // The names are tested in list order, so got keeps that order and can be compared directly
        // with taken.
        for (const QString &n : names)
            if (nazwaPrzyjeta(n, precision))
                got << n;
        QCOMPARE(got, taken);
        // A real search: every Osiek at precision 2, none without a precision.
        MapaFixture::setPrecision(precision);
        SzukajMiejsca(QStringLiteral("Osiek,Polska"));
        // A search result list begins with an empty entry. When the precision admits no names,
        // that entry is all the list holds.
        QCOMPARE(mapState().WynikiSzukania.value(0), QString());
        if (taken.isEmpty())
            QCOMPARE(mapState().WynikiSzukania.size(), 1);
        else
            QVERIFY(mapState().WynikiSzukania.size() > 3); // town names hold no "(" or "["
    }

    void addressSearch()
    {
        MapaFixture::setPrecision(0);
        SzukajAdresu(QStringLiteral("Kraków"), QString(), QStringLiteral("Polska"));
        // Index 1 holds the first real match, because index 0 is the leading empty entry.
        QVERIFY(mapState().WynikiSzukania.size() >= 2);
        QCOMPARE(mapState().WynikiSzukania[1], QStringLiteral("Kraków, Polska"));
        SzukajAdresu(QStringLiteral("Kraków"), QString(), QStringLiteral("Atlantyda"));
        // An unknown country leaves only the leading empty entry.
        QCOMPARE(mapState().WynikiSzukania, QStringList{QString()});
    }

    void distanceRounding_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("text");
        // The figure is the next multiple of ten strictly above the value, with thousands grouped
        // by spaces. So 120 gives 130, 0 gives 10, 9.99 gives 10, 1234.5 gives "1 240" and 1234567
        // gives "1 234 570".
        QTest::newRow("120") << 120.0 << QStringLiteral("130");
        QTest::newRow("0") << 0.0 << QStringLiteral("10");
        QTest::newRow("1 234,5") << 1234.5 << QStringLiteral("1 240");
        QTest::newRow("9,99") << 9.99 << QStringLiteral("10");
        QTest::newRow("1 234 567") << 1234567.0 << QStringLiteral("1 234 570");
    }
    void distanceRounding()
    {
        QFETCH(double, km);
        QFETCH(QString, text);
        QCOMPARE(zaokraglonaOdleglosc(km), text);
    }

    void distanceOnTheMap()
    {
        // The second place is a bare bracket with comma decimals, so no name lookup is involved
        // for it.
        const QString d =
            ObliczOdleglosc(QStringLiteral("Kraków, Polska"), QStringLiteral("[52,2297 21,0122]"));
        // The map folder holds no road map: an estimate, which the figure says.
        QVERIFY(d.startsWith(QLatin1String("ok. ")));
        QVERIFY(mapa().Route()->IsEstimate());
        const double km = *mapa().Route()->RouteDistance();
        // Removing the "ok. " prefix and the grouping spaces leaves a number. Per distanceRounding
        // it is strictly above the route distance.
        QVERIFY(d.mid(4).remove(QLatin1Char(' ')).toDouble() > km);
        QVERIFY(km > 250 && km < 400);
        QCOMPARE(mapa().Route()->Waypoints()->Count(), 2); // the two places stay as the route
        // Working out a distance also leaves the control's pane state at 3.
        QCOMPARE(mapState().okno->MP->PaneState(), 3);
        // A place the map cannot find: no distance, not "10".
        QCOMPARE(ObliczOdleglosc(QStringLiteral("Kraków, Polska"), QStringLiteral("Xyzzyville")),
                 QString());
    }

    void showingAPlaceClearsMarksOnlyAndMovesOnlyOnADoubleClick()
    {
        // InitMap runs first, so the zoom captured is the starting view that the later calls must
        // keep.
        mapa().InitMap();
        const double zoom = mapa().viewport().zoom();
        PokazNaMapie(QStringLiteral("Kraków, Polska"), true, 5, true); // a box with "X"
        PokazNaMapie(QStringLiteral("Warszawa, Polska"), true, 5, false);
        // Without the double-click flag, showing a place leaves the zoom untouched.
        QCOMPARE(mapa().viewport().zoom(), zoom);
        QCOMPARE(mapa().Shapes()->Count(), 2);
        // Item(1) is the box from the first call; Item(2) is the mark from the second.
        QCOMPARE(mapa().Shapes()->Item(1)->ShapeText(), QStringLiteral("X"));
        QCOMPARE(mapa().Shapes()->Item(1)->ShapeLine()->LineColour(), 255);
        QCOMPARE(mapa().Shapes()->Item(2)->ShapeLine()->LineWeight(), 10.0);
        // The next mark replaces the earlier mark; the box stays.
        mapState().PodwojneKlikniecie = true;
        PokazNaMapie(QStringLiteral("Gdańsk, Polska"), true, 5, false);
        mapState().PodwojneKlikniecie = false;
        // There are still two shapes: the Gdańsk mark replaced the Warszawa mark, and the box is
        // still Item(1).
        QCOMPARE(mapa().Shapes()->Count(), 2);
        QCOMPARE(mapa().Shapes()->Item(1)->ShapeKind(), int(MapShape::kTextBox));
        // The view centre moved to the latitude of Gdańsk.
        QVERIFY(std::abs(mapa().viewport().centerLatitude() - 54.35) < 0.05);
        // A place that cannot be found changes nothing.
        PokazNaMapie(QStringLiteral("Xyzzyville"), true, 5, false);
        QCOMPARE(mapa().Shapes()->Count(), 2);
    }

    void clearingPushpinsKeepsTheMarksClearingShapesRemovesThem()
    {
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QStringLiteral("1"),
                             QStringLiteral("O"))
                    .ok);
        PokazNaMapie(QStringLiteral("Kraków, Polska"), true, 5, false);
        // Second argument false, last argument true: this adds a box next to the mark from the
        // previous call.
        PokazNaMapie(QStringLiteral("Kraków, Polska"), false, 5, true);
        // The panel is shown first, so finding it hidden afterwards proves that CzyscPinezki hid
        // it.
        mapState().okno->Picture1->show();
        CzyscPinezki();
        QCOMPARE(pushpinCount(), 0);
        QCOMPARE(mapa().Route()->Waypoints()->Count(), 0);
        // Clearing pushpins and waypoints leaves both shapes in place.
        QCOMPARE(mapa().Shapes()->Count(), 2);
        QVERIFY(mapState().okno->Picture1->isHidden());
        // Thirty more marks are drawn without checking their count; CzyscKsztalty must then remove
        // every shape, however many there are.
        for (int i = 0; i < 30; ++i)
            PokazNaMapie(QStringLiteral("Kraków, Polska"), false, 5, false);
        CzyscKsztalty();
        QCOMPARE(mapa().Shapes()->Count(), 0);
    }

    void theViewFitsAllDataSetsAndKeepsThemOverAResize()
    {
        MapControl *mp = mapState().okno->MP;
        mp->resize(800, 600);
        // The viewport takes the control's 800 by 600 size only when an image is rendered.
        mp->renderImage(); // the view takes the control's size
        // ZoomTo reports false when there is no pushpin to fit.
        QVERIFY(!mapa().DataSets()->ZoomTo()); // nothing to fit
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QString(), QStringLiteral("O")).ok);
        QVERIFY(DodajPinezke(QStringLiteral("Gdańsk, Polska"), false, false, QString(), QStringLiteral("P")).ok);
        // True when every pin of data set 1 projects inside the viewport rectangle, starting at
        // pixel (0, 0).
        auto allInView = [&] {
            for (const MapPushpin *pin : mapa().DataSets()->Item(1)->pushpins()) {
                const QPointF pt = mapa().viewport().toPixel(pin->Location().Latitude(),
                                                             pin->Location().Longitude());
                if (!QRectF(QPointF(0, 0), QSizeF(mapa().viewport().size())).contains(pt))
                    return false;
            }
            return true;
        };
        QVERIFY(mapa().DataSets()->ZoomTo());
        QVERIFY(allInView());
        QVERIFY(mapa().viewport().zoom() > 6); // closer than Europe
        // After shrinking the control to 300 by 200 and rendering again, both pins must still be
        // in view, so the view is refitted to the new size.
        mp->resize(300, 200);
        mp->renderImage();
        QCOMPARE(mapa().viewport().size(), QSize(300, 200));
        QVERIFY(allInView());
        // One place: a town's view, not closer.
        CzyscPinezki();
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), false, false, QString(), QStringLiteral("O")).ok);
        QVERIFY(mapa().DataSets()->ZoomTo());
        // A single pin zooms to exactly kTownZoom, not closer.
        QCOMPARE(mapa().viewport().zoom(), MapViewport::kTownZoom);
    }

    void aTownNameMovesBesideAPushpinOnIt()
    {
        const QPointF town(100, 100);
        const QSizeF name(50, 12);
        const QRectF pin = MapRenderer::pushpinRect(town, QSizeF(20, 20));
        // The second callback never reports a conflict, so only the first callback steers
        // placement in these cases.
        auto nothing = [](const QRectF &) { return false; };
        // Nothing there: right of the town's dot.
        const QRectF free = MapRenderer::townLabelRect(
            town, name, [](const QRectF &) { return static_cast<const QRectF *>(nullptr); }, nothing);
        // With no obstacle, the label starts 4 pixels right of the town's x of 100.
        QCOMPARE(free.left(), 104.0);
        // A pushpin on the town: right of the pushpin.
        const QRectF beside = MapRenderer::townLabelRect(
            town, name, [&](const QRectF &r) { return r.intersects(pin) ? &pin : nullptr; }, nothing);
        QVERIFY(!beside.intersects(pin));
        // The label then starts 2 pixels past the pin's right edge.
        QCOMPARE(beside.left(), pin.right() + 2);
        // The scale bar in the corner: the name goes where the bar is not.
        MapViewport view;
        view.setSize(QSize(400, 300));
        const QRectF bar = MapRenderer::scaleBarRect(view);
        // The town sits at the bar's centre, so every spot right beside it risks overlapping the
        // bar.
        const QPointF under = bar.center();
        const QRectF moved = MapRenderer::townLabelRect(
            under, QSizeF(30, 12), [&](const QRectF &r) { return r.intersects(bar) ? &bar : nullptr; },
            nothing);
        // The result is either no place at all (a null rectangle) or a place clear of the bar.
        QVERIFY(moved.isNull() || !moved.intersects(bar));
    }

    void withoutTheMapEveryHelperFails()
    {
        // The loaded fixture is destroyed first, before one is built with false, which fails to
        // load a map.
        m_fx.reset();
        m_fx = std::make_unique<MapaFixture>(false);
        QVERIFY(!m_fx->load());
        QVERIFY(!mapState().okno);
        QVERIFY(!DodajPinezke(QStringLiteral("Kraków, Polska"), true, true, QStringLiteral("1"),
                              QStringLiteral("O"))
                     .ok);
        // A missing map gives the same failure text as an unknown place.
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Nie potrafię wskazać lokalizacji.\rKraków, Polska")});
        SzukajMiejsca(QStringLiteral("Kraków"));
        QCOMPARE(mapState().WynikiSzukania, QStringList{QString()});
        QCOMPARE(ObliczOdleglosc(QStringLiteral("Kraków, Polska"), QStringLiteral("Warszawa, Polska")),
                 QString());
        // These calls have nothing to check; without a map they must simply return.
        PokazNaMapie(QStringLiteral("Kraków, Polska"), true, 5, false);
        CzyscPinezki();
        CzyscKsztalty();
    }
};

QTEST_MAIN(TestMapaPomoc)
#include "tst_mapapomoc.moc"
