// Distances, the projection and the view, and the folding of names for search.
#include "map/GeoMath.h"
#include "map/MapViewport.h"
#include "map/TextFold.h"

#include <QtTest>

#include <cmath>

using namespace map;

namespace
{
// The great-circle distance by the spherical law of cosines, a second formula to check against.
double lawOfCosinesKm(double lat1, double lon1, double lat2, double lon2)
{
    // Degrees are multiplied by this factor to get the radians that std::sin, std::cos and
    // std::acos expect.
    const double r = M_PI / 180;
    return kEarthRadiusKm *
           std::acos(std::sin(lat1 * r) * std::sin(lat2 * r) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r));
}
} // namespace

// Each private slot is one test case. A slot ending in _data adds rows through QTest::newRow, and
// the slot of the same name without that suffix runs once per row, reading the row's columns with
// QFETCH.
class TestGeometry : public QObject
{
    Q_OBJECT
private slots:
    void distanceKrakowWarszawa()
    {
        // Kraków to Warszawa must agree with the law-of-cosines check within 1 km and fall between
        // 251.5 and 253.5 km.
        const double d = greatCircleKm(50.06143, 19.93658, 52.22977, 21.01178);
        QVERIFY(std::abs(d - lawOfCosinesKm(50.06143, 19.93658, 52.22977, 21.01178)) < 1.0);
        QVERIFY2(d > 251.5 && d < 253.5, qPrintable(QString::number(d)));
    }

    void distanceIsSymmetricAndZeroAtAPoint_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::newRow("Lisboa-Moskva") << 38.71667 << -9.13333 << 55.75222 << 37.61556;
        QTest::newRow("across the date line") << 60.0 << 179.5 << 60.0 << -179.5;
        QTest::newRow("pole to pole") << 90.0 << 0.0 << -90.0 << 0.0;
        QTest::newRow("one point") << 52.0 << 21.0 << 52.0 << 21.0;
    }
    void distanceIsSymmetricAndZeroAtAPoint()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        const double there = greatCircleKm(lat1, lon1, lat2, lon2);
        QCOMPARE(there, greatCircleKm(lat2, lon2, lat1, lon1));
        // No two points on the sphere are farther apart than half the circumference, pi times the
        // radius, which the pole-to-pole row reaches; 1e-6 absorbs its rounding.
        QVERIFY(std::isfinite(there) && there >= 0 && there <= M_PI * kEarthRadiusKm + 1e-6);
        if (lat1 == lat2 && lon1 == lon2)
            QCOMPARE(there, 0.0);
        // Longitudes 179.5 and -179.5 are only one degree apart across the date line. At latitude
        // 60 a degree of longitude is about 111 × cos 60 ≈ 55.6 km, so a correct result stays
        // under 60 km.
        if (lon1 == 179.5)
            QVERIFY(there < 60); // the short way, not around the world
    }

    void projectionRoundTrip_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("Kraków") << 50.06143 << 19.93658;
        QTest::newRow("Lisboa") << 38.71667 << -9.13333;
        QTest::newRow("North Cape") << 71.17 << 25.78;
        QTest::newRow("equator, meridian") << 0.0 << 0.0;
    }
    void projectionRoundTrip()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        double backLat = 0, backLon = 0;
        // The round trip must return both coordinates within 1e-9 degrees, including the high
        // latitude of North Cape.
        inverseMercator(mercator(lat, lon), backLat, backLon);
        QVERIFY(std::abs(backLat - lat) < 1e-9);
        QVERIFY(std::abs(backLon - lon) < 1e-9);
    }

    void projectionKeepsNorthUpAndIsConformal()
    {
        // North is up, east is right.
        QVERIFY(mercator(55, 20).y() < mercator(50, 20).y());
        // On the map the y axis grows downward, so the more northern latitude has the smaller y.
        QVERIFY(mercator(50, 21).x() > mercator(50, 20).x());
        // Conformal: a small step north and one east of equal ground length have equal length
        // on the map.
        const double lat = 52, step = 0.01;
        const QPointF o = mercator(lat, 20);
        const double north = (mercator(lat + step, 20) - o).manhattanLength();
        // A degree of longitude is shorter on the ground by cos(lat), so the east step is widened
        // by 1/cos(lat). At 52° that is 0.01 / 0.616 ≈ 0.0162°. Each step moves along one map
        // axis, so manhattanLength serves as its length.
        const double east =
            (mercator(lat, 20 + step / std::cos(lat * M_PI / 180)) - o).manhattanLength();
        QVERIFY(std::abs(north - east) / north < 0.01);
        // Beyond the limit of the projection the map holds at its edge.
        QVERIFY(std::isfinite(mercator(90, 0).y()));
    }

    void viewportPixelsRoundTrip()
    {
        MapViewport v;
        v.setSize(QSize(1000, 700));
        v.setCenter(52, 19);
        v.setZoom(7.3);
        const QPointF centre = v.toPixel(52, 19);
        // The centre set on the view must land at the middle of the 1000 × 700 size, (500, 350).
        QVERIFY(std::abs(centre.x() - 500) < 1e-6 && std::abs(centre.y() - 350) < 1e-6);
        double lat = 0, lon = 0;
        v.toLatLon(v.toPixel(50.06143, 19.93658), lat, lon);
        QVERIFY(std::abs(lat - 50.06143) < 1e-9 && std::abs(lon - 19.93658) < 1e-9);
        // The transform of the base map agrees with the pixel positions.
        const QPointF viaTransform = v.worldTransform().map(mercator(50.06143, 19.93658) * 256.0);
        QVERIFY((viaTransform - v.toPixel(50.06143, 19.93658)).manhattanLength() < 1e-6);
    }

    void viewportZoomKeepsThePointUnderTheMouse()
    {
        MapViewport v;
        v.setSize(QSize(800, 600));
        v.setZoom(6);
        const QPointF mouse(123, 456);
        double lat = 0, lon = 0, lat2 = 0, lon2 = 0;
        v.toLatLon(mouse, lat, lon);
        v.zoomAt(1.5, mouse);
        // zoomAt adds its delta to the zoom, 6 + 1.5 = 7.5, while the latitude and longitude under
        // the mouse stay put.
        QCOMPARE(v.zoom(), 7.5);
        v.toLatLon(mouse, lat2, lon2);
        QVERIFY(std::abs(lat - lat2) < 1e-9 && std::abs(lon - lon2) < 1e-9);
        v.zoomAt(100, mouse);
        // Deltas far beyond the range clamp to kMaxZoom and kMinZoom.
        QCOMPARE(v.zoom(), MapViewport::kMaxZoom);
        v.zoomAt(-100, mouse);
        QCOMPARE(v.zoom(), MapViewport::kMinZoom);
    }

    void viewportFitShowsTheWholeBox()
    {
        MapViewport v;
        v.setSize(QSize(900, 600));
        // The corner pairs below show the arguments taken as west, south, east, north.
        v.fit(-11, 35.5, 34, 63.5);
        const QRectF all(QPointF(0, 0), QSizeF(v.size()));
        for (auto [lat, lon] : {std::pair{35.5, -11.0}, {63.5, 34.0}, {63.5, -11.0}, {35.5, 34.0}})
            QVERIFY(all.adjusted(-1, -1, 1, 1).contains(v.toPixel(lat, lon)));
        QVERIFY(v.pixelsPerKm(52) > 0);
    }

    void foldIgnoresCaseDiacriticsAndPunctuation_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Each row pairs a name with a plain spelling that must fold to the same key.
        QTest::newRow("Kraków") << QStringLiteral("Kraków") << QStringLiteral("KRAKOW");
        QTest::newRow("Łódź") << QStringLiteral("Łódź") << QStringLiteral("lodz");
        QTest::newRow("Köln") << QStringLiteral("Köln") << QStringLiteral("koln");
        // The two spellings differ only in using s with comma below versus s with cedilla, which
        // are separate code points.
        QTest::newRow("s-comma and s-cedilla")
            << QStringLiteral("Timișoara") << QStringLiteral("Timişoara");
        QTest::newRow("ß") << QStringLiteral("Großenhain") << QStringLiteral("grossenhain");
        QTest::newRow("ø") << QStringLiteral("Tønsberg") << QStringLiteral("tonsberg");
        QTest::newRow("hyphen") << QStringLiteral("Bielsko-Biała")
                                << QStringLiteral("bielsko biala");
        // Runs of blanks collapse and the ends are trimmed. The hyphen and apostrophe rows show
        // those marks folding like a blank.
        QTest::newRow("blanks") << QStringLiteral("  Nowy   Sącz ") << QStringLiteral("nowy sacz");
        QTest::newRow("apostrophe") << QStringLiteral("L’Aquila") << QStringLiteral("l aquila");
    }
    void foldIgnoresCaseDiacriticsAndPunctuation()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(foldForSearch(a), foldForSearch(b));
        // This keeps a row from passing merely because both sides fold to an empty key.
        QVERIFY(!foldForSearch(a).empty());
    }

    void foldKeepsDifferentNamesApart()
    {
        // A name and a longer name that starts with it must keep different keys.
        QVERIFY(foldForSearch(u"Kraków") != foldForSearch(u"Krakow am See"));
        QVERIFY(foldForSearch(u"Łódź") != foldForSearch(u"Lodzia"));
        // Empty input gives an empty std::string.
        QCOMPARE(foldForSearch(u""), std::string());
    }

    void sanitizeRemovesTheMarksOfTheNamingRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Kraków") << QStringLiteral("Kraków");
        QTest::newRow("parentheses")
            << QStringLiteral("Halle (Saale)") << QStringLiteral("Halle - Saale");
        QTest::newRow("comma") << QStringLiteral("Rüti / Dorf, Süd")
                               << QStringLiteral("Rüti / Dorf - Süd");
        QTest::newRow("brackets") << QStringLiteral("Nowa Wieś [kolonia]")
                                  << QStringLiteral("Nowa Wieś - kolonia");
        QTest::newRow("nested") << QStringLiteral("Zürich (Kreis 7) / Witikon")
                                << QStringLiteral("Zürich - Kreis 7 / Witikon");
    }
    void sanitizeRemovesTheMarksOfTheNamingRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString s = sanitizePlaceName(name);
        QCOMPARE(s, expected);
        // Beyond the exact match, none of the five marks may remain in the result.
        for (QChar c : {u'(', u')', u'[', u']', u','})
            QVERIFY(!s.contains(c));
    }
};

// The test runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
