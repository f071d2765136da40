// What a map holds: pushpins in their data sets, symbols, the route and its waypoints, the
// drawings, and the measures of distance.
#include "MapTestSupport.h"

#include "core/Settings.h"
#include "map/GeoMath.h"
#include "map/Map.h"

#include <QtTest>

#include <memory>

using namespace map;

class TestMapObjects : public QObject
{
    Q_OBJECT
private:
    // Loaded once per test case in initTestCase and shared by every Map that init creates, so the
    // shipped data is read only once.
    QSharedPointer<const MapData> m_data;
    std::unique_ptr<maptest::Sandbox> m_box;
    std::unique_ptr<Map> m_map;

    // QVERIFY2 expands to a bare return, which is not allowed in a function that returns a value,
    // so it sits in a lambda; a failure is logged, but the lambda returns and Item(1) is still
    // taken.
    MapLocation place(const QString &name)
    {
        const MapFindResults r = m_map->Find(name);
        [&] { QVERIFY2(r.Count() >= 1, qPrintable(name)); }();
        return r.Item(1);
    }
    // Besides collecting the names, it checks that each waypoint's ListPosition equals its
    // one-based index, so every test that lists names also proves the numbering is consistent.
    static QStringList waypointNames(const Map &map)
    {
        QStringList out;
        for (int i = 1; i <= map.Route()->Waypoints()->Count(); ++i) {
            const MapWaypoint *w = map.Route()->Waypoints()->Item(i);
            out << w->Name();
            [&] { QCOMPARE(w->ListPosition(), i); }();
        }
        return out;
    }
    static QStringList shapeTexts(const Map &map)
    {
        QStringList out;
        for (int i = 1; i <= map.Shapes()->Count(); ++i)
            out << map.Shapes()->Item(i)->ShapeText();
        return out;
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_data = MapData::load(maptest::shippedDataFolder(), &error);
        QVERIFY2(m_data, qPrintable(error));
    }
    void init()
    {
        m_box = std::make_unique<maptest::Sandbox>();
        // A new Map on the shared data, so pushpins, waypoints and shapes never carry over between
        // tests.
        m_map = std::make_unique<Map>(m_data);
    }
    void cleanup()
    {
        m_map.reset();
        m_box.reset();
    }

    // ---- pushpins and data sets ----

    void pushpinsGoIntoMyPushpins()
    {
        // A new map has no data sets; the first pushpin creates one.
        QCOMPARE(m_map->DataSets()->Count(), 0);
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        MapPushpin *pin = m_map->AddPushpin(k, QStringLiteral("Klient"));
        QVERIFY(pin);
        QCOMPARE(m_map->DataSets()->Count(), 1);
        // The set created on demand is named My pushpins, the name the helpers search for.
        QCOMPARE(m_map->DataSets()->Item(1)->Name(), QStringLiteral("My pushpins"));
        QCOMPARE(pin->Name(), QStringLiteral("Klient"));
        QCOMPARE(pin->Location(), k);
        // A pushpin with no chosen symbol uses kPin.
        QCOMPARE(pin->SymbolNo(), MapSymbols::kPin);
        QVERIFY(pin->Note().isEmpty());
        pin->setNote(QStringLiteral("3 Kraków | (A) KR 12345"));
        QCOMPARE(pin->Note(), QStringLiteral("3 Kraków | (A) KR 12345"));
        // An invalid location gives null and records the reason in LastError.
        QVERIFY(!m_map->AddPushpin(MapLocation()));
        QVERIFY(!m_map->LastError().isEmpty());
        // Item is one-based: 0 and one past Count both give null instead of failing.
        QVERIFY(!m_map->DataSets()->Item(0) && !m_map->DataSets()->Item(2));
    }

    void severalPushpinsAtOnePlaceAndDeleting()
    {
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        // QPointer is cleared when its QObject is destroyed, which lets the test see that Delete
        // really destroys the pushpin.
        QList<QPointer<MapPushpin>> pins;
        for (int i = 1; i <= 3; ++i) {
            pins << m_map->AddPushpin(w);
            pins.last()->setNote(QStringLiteral("%1 Warszawa").arg(i));
        }
        MapDataSet *set = m_map->DataSets()->Item(1);
        // Three pushpins at one place are three records, not one.
        QCOMPARE(set->RecordCount(), 3);
        pins[1]->Delete();
        QVERIFY(!pins[1]);
        QCOMPARE(set->RecordCount(), 2);
        QStringList notes;
        // Iterate with AtEnd and NextRecord; the records that remain keep their order of addition
        // after the middle one is deleted.
        for (MapRecords r = set->AllRecords(); !r.AtEnd(); r.NextRecord()) {
            QCOMPARE(r.RecordLocation(), w);
            notes << r.RecordPushpin()->Note();
        }
        QCOMPARE(notes, (QStringList{QStringLiteral("1 Warszawa"), QStringLiteral("3 Warszawa")}));
        QVERIFY(pins[0] && pins[2]);
    }

    void recordsSkipPushpinsDeletedMeanwhile()
    {
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        QPointer<MapPushpin> a = m_map->AddPushpin(w), b = m_map->AddPushpin(w);
        // The records are taken before the deletion, so this checks how an iterator that is
        // already open deals with a pushpin deleted under it.
        MapRecords r = m_map->DataSets()->Item(1)->AllRecords();
        a->Delete();
        // At the deleted pushpin's position the record gives null, while NextRecord still moves on
        // to b.
        QCOMPARE(r.RecordPushpin(), nullptr); // gone, not dangling
        r.NextRecord();
        QCOMPARE(r.RecordPushpin(), b.data());
        r.NextRecord();
        QVERIFY(r.AtEnd());
        // Past the end, the record location is invalid rather than the last one.
        QVERIFY(!r.RecordLocation().isValid());
    }

    void myPushpinsFoundDeletedAndFoundAgainByExactName()
    {
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        const MapLocation l = place(QStringLiteral("Łódź, Polska"));
        m_map->AddPushpin(k);
        m_map->AddPushpin(l);
        // The way the helpers look a place up among the pushpins: the first record of the first
        // data set whose location is named exactly so.
        auto lookUp = [this](const QString &name) {
            // With no data set there is nothing to search, so an invalid location is returned
            // instead of touching Item(1), which would be null.
            if (m_map->DataSets()->Count() < 1)
                return MapLocation();
            for (MapRecords r = m_map->DataSets()->Item(1)->AllRecords(); !r.AtEnd();
                 r.NextRecord())
                if (r.RecordLocation().Name() == name)
                    return r.RecordLocation();
            return MapLocation();
        };
        QCOMPARE(lookUp(QStringLiteral("Łódź, Polska")), l);
        // The lookup compares with ==, so a name that differs only in case is not found.
        QVERIFY(!lookUp(QStringLiteral("łódź, polska")).isValid()); // case counts
        // Delete every data set named "My pushpins".
        for (int i = m_map->DataSets()->Count(); i >= 1; --i)
            if (m_map->DataSets()->Item(i)->Name() == QLatin1String("My pushpins"))
                m_map->DataSets()->Item(i)->Delete();
        QCOMPARE(m_map->DataSets()->Count(), 0);
        QVERIFY(!lookUp(QStringLiteral("Łódź, Polska")).isValid());
        // Adding a pushpin after all sets are gone creates My pushpins again, holding only the new
        // pin.
        m_map->AddPushpin(l);
        QCOMPARE(m_map->DataSets()->Count(), 1);
        QCOMPARE(lookUp(QStringLiteral("Łódź, Polska")), l);
        QVERIFY(!lookUp(QStringLiteral("Kraków, Polska")).isValid());
    }

    // ---- symbols ----

    void symbolsBuiltInAndFromAPicture()
    {
        MapPushpin *pin = m_map->AddPushpin(place(QStringLiteral("Kraków, Polska")));
        QVERIFY(m_map->Symbols()->byId(MapSymbols::kPerson));
        // 16 is accepted as a symbol number and 999 is refused, leaving the symbol unchanged.
        QVERIFY(pin->setSymbolNo(16));
        QCOMPARE(pin->SymbolNo(), 16);
        QVERIFY(!pin->setSymbolNo(999));
        QCOMPARE(pin->SymbolNo(), 16);

        // A 16 x 16 bitmap whose white background becomes transparent.
        QImage bmp(16, 16, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        // An 8 by 8 square from (4, 4) to (11, 11) in the middle, so (8, 8) lies inside it and
        // stays opaque, while the corner (0, 0) is white and must become transparent.
        for (int i = 4; i < 12; ++i)
            for (int j = 4; j < 12; ++j)
                bmp.setPixel(i, j, qRgb(255, 128, 0));
        const QString file = m_box->path(QStringLiteral("P3.bmp"));
        QVERIFY(bmp.save(file, "BMP"));
        const int before = m_map->Symbols()->Count();
        MapSymbol *added = m_map->Symbols()->AddSymbol(file);
        QVERIFY(added);
        QCOMPARE(m_map->Symbols()->Count(), before + 1);
        // An added symbol goes to the end of the list, at index Count.
        QCOMPARE(m_map->Symbols()->Item(m_map->Symbols()->Count()), added);
        // Added symbols are numbered from kFirstCustomId up, above the built-in ones.
        QVERIFY(added->SymbolId() >= MapSymbol::kFirstCustomId);
        QCOMPARE(qAlpha(added->image().pixel(0, 0)), 0);
        QCOMPARE(qAlpha(added->image().pixel(8, 8)), 255);
        QVERIFY(pin->setSymbolNo(added->SymbolId()));
        // A second symbol gets the next number and becomes the last one.
        MapSymbol *second = m_map->Symbols()->AddSymbol(file);
        QCOMPARE(second->SymbolId(), added->SymbolId() + 1);
        QCOMPARE(m_map->Symbols()->Item(m_map->Symbols()->Count())->SymbolId(), second->SymbolId());
    }

    void aSymbolThatCannotBeReadFails_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file
        QTest::newRow("missing") << QByteArray();
        // Starts with BM, the bitmap signature, but is not a picture, so the reader must fail on
        // the contents and not only on the file name.
        QTest::newRow("not a picture") << QByteArray("BM this is not a bitmap");
    }
    void aSymbolThatCannotBeReadFails()
    {
        QFETCH(QByteArray, contents);
        const QString file = m_box->path(QStringLiteral("P3.bmp"));
        if (!contents.isEmpty())
            QVERIFY(maptest::writeFile(file, contents));
        const int before = m_map->Symbols()->Count();
        QVERIFY(!m_map->Symbols()->AddSymbol(file));
        // A failed addition leaves the symbol count unchanged, and the error names the file.
        QCOMPARE(m_map->Symbols()->Count(), before);
        QVERIFY2(m_map->LastError().contains(QStringLiteral("P3.bmp")),
                 qPrintable(m_map->LastError()));
    }

    // ---- waypoints ----

    void waypointsKeepTheOrderOfAddition()
    {
        MapWaypoints *wp = m_map->Route()->Waypoints();
        // Each place is the text after the first space plus ", Polska": for example, "2 Łódź" is
        // looked up as "Łódź, Polska" and added under the name "2 Łódź".
        for (const char *n : {"1 Kraków", "2 Łódź", "3 Warszawa"})
            QVERIFY(wp->AddWaypoint(place(QString::fromUtf8(n).section(QLatin1Char(' '), 1) +
                                          QStringLiteral(", Polska")),
                                    QString::fromUtf8(n)));
        QCOMPARE(waypointNames(*m_map),
                 (QStringList{QStringLiteral("1 Kraków"), QStringLiteral("2 Łódź"),
                              QStringLiteral("3 Warszawa")}));
        // Waypoint indexes are one-based like the others: 0 and Count + 1 give null.
        QVERIFY(!wp->Item(0) && !wp->Item(4));
        // An invalid location is refused and does not change the count.
        QVERIFY(!wp->AddWaypoint(MapLocation(), QStringLiteral("nowhere")));
        QCOMPARE(wp->Count(), 3);
        // A waypoint may share its place with another.
        QVERIFY(
            wp->AddWaypoint(place(QStringLiteral("Kraków, Polska")), QStringLiteral("4 Kraków")));
        // The shared location is the same value for both stops; the second stop is not merged into
        // the first.
        QCOMPARE(wp->Item(4)->Location(), wp->Item(1)->Location());
    }

    // Four waypoints A to D; moving the first earlier or the last later does nothing and returns
    // false, and any value of how other than kEarlier or kLater is refused.
    void moveWaypoint_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("order");
        QTest::newRow("first earlier")
            << 1 << MapWaypoint::kEarlier << false << QStringLiteral("ABCD");
        QTest::newRow("first later") << 1 << MapWaypoint::kLater << true << QStringLiteral("BACD");
        QTest::newRow("second earlier")
            << 2 << MapWaypoint::kEarlier << true << QStringLiteral("BACD");
        QTest::newRow("third later") << 3 << MapWaypoint::kLater << true << QStringLiteral("ABDC");
        QTest::newRow("last later") << 4 << MapWaypoint::kLater << false << QStringLiteral("ABCD");
        QTest::newRow("last earlier")
            << 4 << MapWaypoint::kEarlier << true << QStringLiteral("ABDC");
        QTest::newRow("unknown way") << 2 << 5 << false << QStringLiteral("ABCD");
    }
    void moveWaypoint()
    {
        QFETCH(int, position);
        QFETCH(int, how);
        QFETCH(bool, moved);
        QFETCH(QString, order);
        MapWaypoints *wp = m_map->Route()->Waypoints();
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        for (const QString &n :
             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
            wp->AddWaypoint(k, n);
        MapWaypoint *w = wp->Item(position);
        const QString name = w->Name();
        // The return value says whether the order changed; rows with a refused move expect false
        // and the order ABCD unchanged.
        QCOMPARE(w->MoveWaypoint(how), moved);
        QCOMPARE(waypointNames(*m_map).join(QString()), order);
        // The moved waypoint's position follows it: in the row "first later", A ends in BACD at
        // index 1, so its ListPosition is 2.
        QCOMPARE(w->ListPosition(), order.indexOf(name) + 1);
    }

    void threeMovesBringTheFourthStopToTheFront()
    {
        MapWaypoints *wp = m_map->Route()->Waypoints();
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        for (const QString &n :
             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
            wp->AddWaypoint(k, n);
        MapWaypoint *d = wp->Item(4);
        // Each move earlier swaps D with the stop before it: ABCD, ABDC, ADBC, DABC.
        for (int i = 0; i < 3; ++i)
            QVERIFY(d->MoveWaypoint(MapWaypoint::kEarlier));
        QCOMPARE(waypointNames(*m_map).join(QString()), QStringLiteral("DABC"));
        // At the front no further move earlier is possible.
        QVERIFY(!d->MoveWaypoint(MapWaypoint::kEarlier));
    }

    void deletingAWaypointShiftsTheLaterOnes()
    {
        MapWaypoints *wp = m_map->Route()->Waypoints();
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        for (const QString &n :
             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
            wp->AddWaypoint(k, n);
        QPointer<MapWaypoint> c = wp->Item(3), b = wp->Item(2);
        b->Delete();
        QVERIFY(!b);
        // Deleting B, the second stop, moves C from 3 to 2, and waypointNames checks the rest of
        // the numbering.
        QCOMPARE(c->ListPosition(), 2);
        QCOMPARE(waypointNames(*m_map).join(QString()), QStringLiteral("ACD"));
        // ClearRoute destroys the waypoint objects themselves, which is why the QPointer c becomes
        // null, and it also removes the calculated distance.
        m_map->Route()->ClearRoute();
        QCOMPARE(wp->Count(), 0);
        QVERIFY(!c);
        QVERIFY(!m_map->Route()->RouteDistance());
    }

    // ---- distances and the route ----

    void distanceKrakowWarszawa()
    {
        // The search also accepts the English country name with no space after the comma.
        const MapLocation k = place(QStringLiteral("Kraków,Poland"));
        const MapLocation w = place(QStringLiteral("Warszawa,Poland"));
        const auto there = m_map->Distance(k, w), back = m_map->Distance(w, k);
        QVERIFY(there && back);
        QCOMPARE(*there, *back);
        // The distance is the same in both directions and about 252.5 km, within 1 km; the actual
        // value is printed when the check fails.
        QVERIFY2(std::abs(*there - 252.5) < 1.0, qPrintable(QString::number(*there)));
        QCOMPARE(*m_map->Distance(k, k), 0.0);
        // A distance to an invalid location gives no value rather than a number.
        QVERIFY(!m_map->Distance(k, MapLocation()));
    }

    void routeDistanceIsTheLegsTimesTheFactor_data()
    {
        // An invalid QVariant means that nothing is written, so the map uses its default factor.
        QTest::addColumn<QVariant>("setting"); // invalid: not set
        QTest::addColumn<double>("factor");
        // Without a setting the factor is 1.20; text with a decimal comma is read as a number,
        // while text, values below one and 40 all fall back to 1.20.
        QTest::newRow("default") << QVariant() << 1.20;
        QTest::newRow("set") << QVariant(1.4) << 1.4;
        QTest::newRow("decimal comma") << QVariant(QStringLiteral("1,3")) << 1.3;
        QTest::newRow("text") << QVariant(QStringLiteral("dużo")) << 1.20;
        QTest::newRow("below one") << QVariant(0.5) << 1.20;
        QTest::newRow("absurd") << QVariant(40) << 1.20;
    }
    void routeDistanceIsTheLegsTimesTheFactor()
    {
        QFETCH(QVariant, setting);
        QFETCH(double, factor);
        if (setting.isValid())
            core::writeSetting(QStringLiteral("Mapa"), QStringLiteral("WspolczynnikObjazdu"),
                               setting);
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        const MapLocation l = place(QStringLiteral("Łódź, Polska"));
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        MapRoute *route = m_map->Route();
        route->Waypoints()->AddWaypoint(k);
        // A single waypoint is not a route, so calculating fails.
        QVERIFY(!route->CalculateRoute()); // one waypoint is no route
        route->Waypoints()->AddWaypoint(l);
        route->Waypoints()->AddWaypoint(w);
        // Waypoints added but not yet calculated give no distance.
        QVERIFY(!route->RouteDistance()); // not calculated yet
        QVERIFY(route->CalculateRoute());
        // Changing the route option after calculating does not drop the distance, as the next
        // check shows.
        route->SetRouteOption(0);
        // The expected value is the sum of the two great-circle legs times the factor: with legs
        // L1 and L2 and the row "decimal comma", the distance must equal 1.3 × (L1 + L2) within
        // 1e-9.
        const double legs =
            greatCircleKm(k.Latitude(), k.Longitude(), l.Latitude(), l.Longitude()) +
            greatCircleKm(l.Latitude(), l.Longitude(), w.Latitude(), w.Longitude());
        QVERIFY(route->RouteDistance());
        QVERIFY(std::abs(*route->RouteDistance() - legs * factor) < 1e-9);
        // The same again: deterministic.
        const double first = *route->RouteDistance();
        QVERIFY(route->CalculateRoute());
        QCOMPARE(*route->RouteDistance(), first);
        // A changed route must be calculated again.
        route->Waypoints()->Item(3)->Delete();
        QVERIFY(!route->RouteDistance());
    }

    void routeDistanceIsSymmetric()
    {
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        const MapLocation b = place(QStringLiteral("Berlin, Niemcy"));
        MapRoute *route = m_map->Route();
        route->Waypoints()->AddWaypoint(k);
        route->Waypoints()->AddWaypoint(b);
        // The distance in one direction is recorded, the route is cleared, and the same two stops
        // are added in the opposite order.
        route->CalculateRoute();
        const double there = *route->RouteDistance();
        route->ClearRoute();
        route->Waypoints()->AddWaypoint(b);
        route->Waypoints()->AddWaypoint(k);
        route->CalculateRoute();
        QCOMPARE(*route->RouteDistance(), there);
        // The route distance is longer than the straight great-circle line, since the factor is
        // above one.
        QVERIFY(there > greatCircleKm(k.Latitude(), k.Longitude(), b.Latitude(), b.Longitude()));
    }

    // ---- locations ----

    void locationAtIsNamedAfterTheNearTown()
    {
        // The result keeps the exact coordinates it was given and takes its name from the near
        // town.
        const MapLocation near = m_map->LocationAt(50.0613, 19.9383, 0);
        QVERIFY(near.isValid());
        QCOMPARE(near.Name(), QStringLiteral("Kraków"));
        QCOMPARE(near.Latitude(), 50.0613);
        QCOMPARE(near.Longitude(), 19.9383);
        // A point at sea still gives a valid location, only without a name.
        const MapLocation sea = m_map->LocationAt(55.0, 3.0, 0);
        QVERIFY(sea.isValid());
        QVERIFY(sea.Name().isEmpty());
        // Latitude 95 lies outside the allowed range, so no location is made.
        QVERIFY(!m_map->LocationAt(95, 0, 0).isValid());
    }

    // Coordinates in square brackets, with a decimal comma or point, decide the place; the name
    // before the brackets is not looked up, and the whole text becomes the location's name.
    void aPlaceTextWithCoordinatesIsLocatedByThemOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("decimal comma")
            << QStringLiteral("Gdańsk, [50,06143 19,93658]") << 50.06143 << 19.93658;
        QTest::newRow("decimal point")
            << QStringLiteral("Kraków, [50.06143 19.93658]") << 50.06143 << 19.93658;
        QTest::newRow("bare") << QStringLiteral("[52,22977 21,01178]") << 52.22977 << 21.01178;
    }
    void aPlaceTextWithCoordinatesIsLocatedByThemOnly()
    {
        QFETCH(QString, text);
        QFETCH(double, lat);
        QFETCH(double, lon);
        // Find and FindPlace must both treat such text the same way.
        for (const MapFindResults &r : {m_map->Find(text), m_map->FindPlace(text)}) {
            QCOMPARE(r.Count(), 1);
            QCOMPARE(r.Item(1).Latitude(), lat);
            QCOMPARE(r.Item(1).Longitude(), lon);
            QCOMPARE(r.Item(1).Name(), text);
        }
        // Brackets that do not hold numbers give no result, and the name before them is not
        // searched for instead.
        QCOMPARE(m_map->Find(QStringLiteral("Kraków, [abc def]")).Count(), 0);
    }

    void goToMovesTheViewToTownZoom()
    {
        const MapLocation l = place(QStringLiteral("Łódź, Polska"));
        // The spy counts emissions, so the test can require that GoTo notifies the view exactly
        // once.
        QSignalSpy viewChanged(m_map.get(), &Map::viewChanged);
        QVERIFY(l.GoTo());
        QCOMPARE(viewChanged.size(), 1);
        // GoTo centres on the location and sets the fixed town zoom, whatever the zoom was before.
        QCOMPARE(m_map->viewport().zoom(), MapViewport::kTownZoom);
        QVERIFY(std::abs(m_map->viewport().centerLatitude() - l.Latitude()) < 1e-6);
        QVERIFY(std::abs(m_map->viewport().centerLongitude() - l.Longitude()) < 1e-6);
        // A location built directly, not taken from a map, has no map to move, so GoTo fails.
        QVERIFY(!MapLocation(QStringLiteral("x"), 50, 20).GoTo()); // a location of no map
    }

    // ---- drawings ----

    void shapesOfEachKind()
    {
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        MapShapes *shapes = m_map->Shapes();
        MapShape *mark = shapes->AddShape(MapShape::kOval, k, 5, 5);
        QVERIFY(mark);
        // An oval has kind 1; the clearing test shows that rectangles are kind 1 too.
        QCOMPARE(mark->ShapeKind(), 1);
        MapShape *box = shapes->AddTextBox(k, 27, 20);
        QCOMPARE(box->ShapeKind(), MapShape::kTextBox);
        box->setShapeText(QStringLiteral("X"));
        MapShape *line = shapes->AddLine(k, w);
        QCOMPARE(line->ShapeKind(), MapShape::kLine);
        line->ShapeLine()->setLineColour(16711680);
        line->ShapeLine()->setLineWeight(1);
        line->ShapeLine()->setLineFlag(true);
        QCOMPARE(line->ShapeLine()->LineColour(), 16711680);
        QVERIFY(line->ShapeLine()->LineFlag());
        // Shapes are listed in order of addition, one-based, with the newest at Count.
        QCOMPARE(shapes->Item(shapes->Count()), line); // newest last
        QCOMPARE(shapes->Item(1), mark);
        // An unknown kind number and invalid locations are refused and leave the count at 3.
        QVERIFY(!shapes->AddShape(5, k, 5, 5));
        QVERIFY(!shapes->AddShape(MapShape::kOval, MapLocation(), 5, 5));
        QVERIFY(!shapes->AddLine(k, MapLocation()));
        QCOMPARE(shapes->Count(), 3);
    }

    void clearingMarksKeepsTextBoxesAndLinesInOrder()
    {
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        MapShapes *shapes = m_map->Shapes();
        shapes->AddShape(MapShape::kOval, k, 5, 5)->setShapeText(QStringLiteral("mark 1"));
        shapes->AddLine(k, w)->setShapeText(QStringLiteral("line 1"));
        shapes->AddShape(MapShape::kRectangle, w, 5, 5)->setShapeText(QStringLiteral("mark 2"));
        shapes->AddTextBox(w, 27, 20)->setShapeText(QStringLiteral("X"));
        shapes->AddShape(MapShape::kOval, w, 5, 5)->setShapeText(QStringLiteral("mark 3"));
        shapes->AddLine(w, k)->setShapeText(QStringLiteral("line 2"));
        // The helpers' clear: from the last shape to the first, delete those of kind 1.
        for (int i = shapes->Count(); i >= 1; --i)
            if (shapes->Item(i)->ShapeKind() == 1)
                shapes->Item(i)->Delete();
        QCOMPARE(shapeTexts(*m_map), (QStringList{QStringLiteral("line 1"), QStringLiteral("X"),
                                                  QStringLiteral("line 2")}));
        // Deleting Item(1) moves the others forward.
        shapes->Item(1)->Delete();
        QCOMPARE(shapeTexts(*m_map), (QStringList{QStringLiteral("X"), QStringLiteral("line 2")}));
    }

    void anUnusableMapFailsEveryOperation()
    {
        // A map made from a null data pointer is unusable, yet it can be constructed and queried
        // without crashing.
        Map broken{QSharedPointer<const MapData>()};
        QVERIFY(!broken.isUsable());
        QCOMPARE(broken.FindPlace(QStringLiteral("Kraków")).Count(), 0);
        QVERIFY(!broken.LastError().isEmpty());
        // Even text with explicit coordinates, which needs no place data, is refused on an
        // unusable map.
        QCOMPARE(broken.Find(QStringLiteral("Kraków, [50.06 19.93]")).Count(), 0);
        QCOMPARE(broken
                     .FindAddress({}, QStringLiteral("Kraków"), {}, {}, QStringLiteral("31-000"),
                                  QStringLiteral("Polska"))
                     .Count(),
                 0);
        QVERIFY(!broken.LocationAt(50, 20, 0).isValid());
        QVERIFY(!broken.AddPushpin(MapLocation(QStringLiteral("x"), 50, 20)));
        // Printing fails too and leaves no PDF file behind.
        QVERIFY(!broken.PrintMap(m_box->path(QStringLiteral("mapa.pdf")), {}, 1, 0, 2, 2));
        QVERIFY(!QFile::exists(m_box->path(QStringLiteral("mapa.pdf"))));
    }
};

QTEST_MAIN(TestMapObjects)
#include "tst_mapobjects.moc"
