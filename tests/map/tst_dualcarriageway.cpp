// Road legs beside a dual carriageway (two one-way carriageways a few tens of metres apart,
// joined only at junctions 10 to 20 km apart, with places on both sides) and on one-way loops (a
// ring road and a gyratory, with places just after each road into them, the roads in and out
// beside each other, crossing on a bridge or one two-way road). Each leg must be the
// drive a car at the place really makes: it joins its nearest road (the carriageway beside it)
// in that road's direction of travel, leaves at a junction, and arrives at its destination's
// road point the same way, by the shortest way there. The test works that drive out itself, by
// its own shortest-path search over the ways it wrote, and compares every leg of the program
// with it.
#include "MapTestSupport.h"
#include "RoadsTestSupport.h"

#include "map/GeoMath.h"
#include "map/RoadNetwork.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace map;

namespace
{

using roadtest::atBearing;
using roadtest::kKmPerDegreeLat;
using roadtest::legsNotTheDrive;
using roadtest::Roads;

// A motorway along a line of points from west to east: the eastbound carriageway on the line,
// the westbound 30 m north of it, each one-way, and at every junction (every so many points) a
// two-way link across, where a car turns.
Roads dualCarriageway(const std::vector<GeoPoint> &line, size_t junctionEvery)
{
    Roads r;
    constexpr double kApartDeg = 0.03 / kKmPerDegreeLat;
    std::vector<int> east, west;
    for (const GeoPoint &p : line) {
        east.push_back(r.node(p.lat, p.lon));
        west.push_back(r.node(p.lat + kApartDeg, p.lon));
    }
    r.ways.push_back({east, true, "motorway"});
    r.ways.push_back({{west.rbegin(), west.rend()}, true, "motorway"});
    for (size_t i = 0; i < line.size(); i += junctionEvery)
        r.ways.push_back({{east[i], west[i]}, false, "primary"});
    return r;
}

// Near 53 N, where 0.2 degree of longitude is 13.4 km: a straight motorway from 18.0 E to
// 18.6 E whose only points are its junctions, at 18.0, 18.2, 18.45 and 18.6 E.
std::vector<GeoPoint> straightLine()
{
    return {{53.0, 18.0}, {53.0, 18.2}, {53.0, 18.45}, {53.0, 18.6}};
}

// Near 53.5 N: a motorway bending every 1.3 km (0.02 degree of longitude), swinging 3 km
// north and south, with junctions every tenth point (13.4 km), at 18.0, 18.2, 18.4 and 18.6 E.
std::vector<GeoPoint> bendingLine()
{
    std::vector<GeoPoint> line;
    for (int i = 0; i <= 30; ++i)
        line.push_back({53.5 + 0.03 * std::sin(i * 0.5), 18.0 + 0.02 * i});
    return line;
}

// The latitude of the eastbound carriageway at a longitude.
double latitudeAt(const std::vector<GeoPoint> &line, double lon)
{
    for (size_t i = 1; i < line.size(); ++i)
        if (lon <= line[i].lon) {
            const double f = (lon - line[i - 1].lon) / (line[i].lon - line[i - 1].lon);
            return line[i - 1].lat + f * (line[i].lat - line[i - 1].lat);
        }
    return line.back().lat;
}

// The places: their longitude, and how far north of the westbound (positive) or south of the
// eastbound (negative) they lie, in km.
struct Place {
    double lon;
    double besideKm;
};
const Place kPlaces[] = {
    {18.03, 0.1}, {18.11, -0.1}, {18.11, 0.3},  {18.199, -0.3}, {18.2, 0.1},   {18.33, -0.4},
    {18.33, 0.1}, {18.44, -0.1}, {18.452, 0.1}, {18.52, 0.1},   {18.57, -0.2},
};

GeoPoint placeBeside(const std::vector<GeoPoint> &line, const Place &p)
{
    const double lat = latitudeAt(line, p.lon);
    return p.besideKm > 0 ? GeoPoint{lat + (0.03 + p.besideKm) / kKmPerDegreeLat, p.lon}
                          : GeoPoint{lat + p.besideKm / kKmPerDegreeLat, p.lon};
}

// A one-way loop with roads in and out, and the places of its test: just after each road meets
// the loop (where a car has only just entered it), a little further on the loop, and out on the
// roads.
struct Loop {
    Roads roads;
    std::vector<GeoPoint> places;
};

// At a junction of a loop, a road in and a road out: two one-way roads from the junction
// outwards (along `bearing`) for `km`, 20 m apart from 50 m out on, joined at their far ends so
// that a car can turn there. The places: 60 m beside each `placeKm` out, and 25 m beside each
// 100 m out, just after a car leaves the loop or just before it enters.
void roadsInAndOut(Loop &l, int junction, const GeoPoint &at, double bearing, double km,
                   double placeKm)
{
    const auto beside = [&](double along, double side) {
        return atBearing(atBearing(at, bearing, along), bearing + 90, side);
    };
    const auto node = [&l](const GeoPoint &p) { return l.roads.node(p.lat, p.lon); };
    const int inFar = node(beside(km, -0.01)), outFar = node(beside(km, 0.01));
    l.roads.ways.push_back(
        {{inFar, node(beside(km / 2, -0.01)), node(beside(0.05, -0.01)), junction}, true, "primary"});
    l.roads.ways.push_back(
        {{junction, node(beside(0.05, 0.01)), node(beside(km / 2, 0.01)), outFar}, true, "primary"});
    l.roads.ways.push_back({{outFar, inFar}, false, "primary"});
    l.places.push_back(beside(placeKm, -0.07));
    l.places.push_back(beside(placeKm, 0.07));
    l.places.push_back(beside(0.1, 0.035));
    l.places.push_back(beside(0.1, -0.035));
}

// A one-way ring of radius 1.5 km near 51.5 N 17.5 E, driven clockwise, a bend every 10 degrees
// (262 m), with a road in and a road out (roadsInAndOut, 3.5 km long) meeting it at 0, 90, 180
// and 270 degrees. The places: 30 m after each junction 20 m inside the ring, 150 m after it
// 40 m inside and outside, and 2.5 km out beside both roads.
Loop oneWayRing()
{
    const GeoPoint c{51.5, 17.5};
    constexpr double kRadius = 1.5;
    Loop l;
    std::vector<int> ring;
    for (int deg = 0; deg < 360; deg += 10)
        ring.push_back(l.roads.node(atBearing(c, deg, kRadius).lat, atBearing(c, deg, kRadius).lon));
    ring.push_back(ring.front());
    l.roads.ways.push_back({ring, true, "primary"});
    const double kmToDeg = 180.0 / (M_PI * kRadius); // degrees per km along the ring
    for (int deg = 0; deg < 360; deg += 90) {
        roadsInAndOut(l, ring[size_t(deg / 10)], atBearing(c, deg, kRadius), deg, 3.5, 2.5);
        // Nearest the ring, not the road out beside the junction.
        for (const auto &[km, side] : {std::pair{0.03, -0.02}, {0.15, -0.04}, {0.15, 0.04}})
            l.places.push_back(atBearing(c, deg + km * kmToDeg, kRadius + side));
    }
    return l;
}

// A one-way gyratory near 52.5 N 16.5 E: a block 800 m east-west and 500 m north-south driven
// clockwise, with a road in and a road out (roadsInAndOut, 2 km long) at the middle of each
// side. The places: 30 m after each junction 15 m inside the block, 100 m after it 25 m outside,
// and 1.5 km out beside both roads.
Loop oneWayGyratory()
{
    const GeoPoint c{52.5, 16.5};
    const auto at = [&c](double eastKm, double northKm) {
        return atBearing(atBearing(c, 90, eastKm), 0, northKm);
    };
    Loop l;
    const std::pair<double, double> corners[] = {{-0.4, 0.25}, {0.4, 0.25}, {0.4, -0.25}, {-0.4, -0.25}};
    std::vector<int> block;
    std::vector<std::pair<int, int>> middles; // the node and the side
    for (int side = 0; side < 4; ++side) {
        const auto [e1, n1] = corners[side];
        const auto [e2, n2] = corners[(side + 1) % 4];
        block.push_back(l.roads.node(at(e1, n1).lat, at(e1, n1).lon));
        const GeoPoint m = at((e1 + e2) / 2, (n1 + n2) / 2);
        block.push_back(l.roads.node(m.lat, m.lon));
        middles.push_back({block.back(), side});
    }
    block.push_back(block.front());
    l.roads.ways.push_back({block, true, "primary"});
    for (const auto &[middle, side] : middles) {
        const auto [e1, n1] = corners[side];
        const auto [e2, n2] = corners[(side + 1) % 4];
        const double outward = side * 90.0;                      // north, east, south, west
        const double length = std::hypot(e2 - e1, n2 - n1);
        roadsInAndOut(l, middle, at((e1 + e2) / 2, (n1 + n2) / 2), outward, 2, 1.5);
        // Nearest the block, not the road out beside the junction.
        for (const auto &[km, side] : {std::pair{0.03, -0.015}, {0.1, 0.025}}) {
            const double f = 0.5 + km / length;
            l.places.push_back(atBearing(at(e1 + f * (e2 - e1), n1 + f * (n2 - n1)), outward, side));
        }
    }
    return l;
}


// A one-way loop (ring or gyratory, driven clockwise) for the legs into places just after a car
// enters it: its outline, the junctions where roads meet it, and the places of its legs.
struct Entering {
    Roads roads;
    std::vector<int> outline;    // the loop's nodes in the order of travel
    std::vector<size_t> entries; // where a road in joins the loop (index into outline)
    std::vector<GeoPoint> starts; // on the roads in and on the loop about the junctions
};

// A point `km` along the loop from its node `from` (backwards when negative) and `insideKm` to
// the inside of it (the right of a clockwise loop's traffic; outside when negative).
GeoPoint onLoop(const Entering &e, size_t from, double km, double insideKm)
{
    const size_t n = e.outline.size();
    const int step = km < 0 ? -1 : 1;
    size_t i = from;
    for (double left = std::abs(km);;) {
        const size_t j = step > 0 ? (i + 1) % n : (i + n - 1) % n;
        const GeoPoint a = e.roads.nodes[size_t(e.outline[i])], b = e.roads.nodes[size_t(e.outline[j])];
        const double length = greatCircleKm(a.lat, a.lon, b.lat, b.lon);
        if (left <= length || length <= 0) {
            const double f = length > 0 ? left / length : 0;
            const GeoPoint p{a.lat + f * (b.lat - a.lat), a.lon + f * (b.lon - a.lon)};
            // The bearing of travel on this piece, and the inside to its right.
            const double cosLat = std::cos(p.lat * M_PI / 180.0);
            double travel = std::atan2((b.lon - a.lon) * cosLat, b.lat - a.lat) * 180.0 / M_PI;
            if (step < 0)
                travel += 180;
            return atBearing(p, travel + 90, insideKm);
        }
        left -= length;
        i = j;
    }
}

// How roads meet the loop at each junction.
enum class RoadsIn {
    Beside,   // a one-way road in and a one-way road out at the junction, 20 m apart
    Crossing, // the road out leaves 80 m before the road in joins; both slant 60 degrees from
              // the straight way out and cross each other 45 m along on a bridge
    TwoWay,   // one two-way road, ending 3 km out
};

// The roads of a junction `at` of the loop whose straight way out is `outward` (a bearing): 3 km
// long, a road in and a road out joined at their far ends; `exit` is the loop's node the road
// out leaves from (the junction itself but for Crossing). The starts: beside the road in 2.5 km
// and 30 m before the junction, and on it 6 m before (but on a slanting road in, as near the
// loop there).
void roadsAt(Entering &e, int junction, const GeoPoint &at, int exit, const GeoPoint &exitAt,
             double outward, RoadsIn kind)
{
    const auto node = [&e](const GeoPoint &p) { return e.roads.node(p.lat, p.lon); };
    const bool crossing = kind == RoadsIn::Crossing;
    // Along the road in from the junction outwards (and along the road out), `side` to the
    // right looking out.
    const auto in = [&](double km, double side) {
        const GeoPoint bend = atBearing(at, outward - (crossing ? 60 : 0), std::min(km, 0.3));
        return atBearing(atBearing(bend, outward, std::max(km - 0.3, 0.0)), outward + 90,
                         side - (kind == RoadsIn::Beside ? 0.01 : 0));
    };
    const auto out = [&](double km) {
        const GeoPoint bend = atBearing(exitAt, outward + (crossing ? 60 : 0), std::min(km, 0.3));
        return atBearing(atBearing(bend, outward, std::max(km - 0.3, 0.0)), outward + 90,
                         kind == RoadsIn::Beside ? 0.01 : 0);
    };
    const int inFar = node(in(3, 0));
    e.roads.ways.push_back({{inFar, node(in(1.5, 0)), node(in(0.3, 0)), node(in(0.05, 0)), junction},
                            kind != RoadsIn::TwoWay, "primary"});
    if (kind != RoadsIn::TwoWay) {
        const int outFar = node(out(3));
        e.roads.ways.push_back(
            {{exit, node(out(0.05)), node(out(0.3)), node(out(1.5)), outFar}, true, "primary"});
        e.roads.ways.push_back({{outFar, inFar}, false, "primary"});
    }
    e.starts.push_back(in(2.5, -0.03));
    e.starts.push_back(in(0.03, -0.005));
    if (!crossing)
        e.starts.push_back(in(0.006, 0));
}

// A one-way ring of radius 1.5 km near 51.5 N 17.5 E with a bend every `bend` degrees (90: only
// at its junctions, 2.4 km apart), roads meeting it at 7, 97, 187 and 277 degrees.
Entering ringWithRoads(int bend, RoadsIn kind)
{
    const GeoPoint c{51.5, 17.5};
    constexpr double kRadius = 1.5;
    std::vector<double> bearings;
    for (int deg = 0; deg < 360; deg += bend)
        bearings.push_back(deg);
    for (const double j : {7.0, 97.0, 187.0, 277.0}) {
        bearings.push_back(j);
        if (kind == RoadsIn::Crossing)
            bearings.push_back(j - 3); // 79 m before
    }
    std::sort(bearings.begin(), bearings.end());
    Entering e;
    for (const double b : bearings)
        e.outline.push_back(e.roads.node(atBearing(c, b, kRadius).lat, atBearing(c, b, kRadius).lon));
    std::vector<int> closed = e.outline;
    closed.push_back(closed.front());
    e.roads.ways.push_back({closed, true, "primary"});
    const auto index = [&bearings](double b) {
        return size_t(std::find(bearings.begin(), bearings.end(), b) - bearings.begin());
    };
    for (const double j : {7.0, 97.0, 187.0, 277.0}) {
        const size_t in = index(j), out = kind == RoadsIn::Crossing ? index(j - 3) : in;
        roadsAt(e, e.outline[in], atBearing(c, j, kRadius), e.outline[out],
                atBearing(c, bearings[out], kRadius), j, kind);
        e.entries.push_back(in);
    }
    return e;
}

// A one-way gyratory near 52.5 N 16.5 E: a block 800 m east-west and 500 m north-south, with
// roads meeting it at the middle of each side.
Entering gyratoryWithRoads(RoadsIn kind)
{
    const GeoPoint c{52.5, 16.5};
    const auto at = [&c](double eastKm, double northKm) {
        return atBearing(atBearing(c, 90, eastKm), 0, northKm);
    };
    const std::pair<double, double> corners[] = {{-0.4, 0.25}, {0.4, 0.25}, {0.4, -0.25}, {-0.4, -0.25}};
    Entering e;
    std::vector<std::pair<size_t, size_t>> junctions; // road in, road out
    std::vector<GeoPoint> points;
    for (int side = 0; side < 4; ++side) {
        const auto [e1, n1] = corners[side];
        const auto [e2, n2] = corners[(side + 1) % 4];
        const double length = std::hypot(e2 - e1, n2 - n1);
        points.push_back(at(e1, n1));
        const auto onSide = [&](double km) {
            const double f = 0.5 + km / length;
            return at(e1 + f * (e2 - e1), n1 + f * (n2 - n1));
        };
        if (kind == RoadsIn::Crossing)
            points.push_back(onSide(-0.08));
        points.push_back(onSide(0));
        junctions.push_back({points.size() - 1, points.size() - (kind == RoadsIn::Crossing ? 2 : 1)});
    }
    for (const GeoPoint &p : points)
        e.outline.push_back(e.roads.node(p.lat, p.lon));
    std::vector<int> closed = e.outline;
    closed.push_back(closed.front());
    e.roads.ways.push_back({closed, true, "primary"});
    for (int side = 0; side < 4; ++side) {
        const auto [in, out] = junctions[size_t(side)];
        roadsAt(e, e.outline[in], points[in], e.outline[out], points[out], side * 90.0, kind);
        e.entries.push_back(in);
    }
    return e;
}

struct EnteringShape {
    const char *name;
    Entering (*build)();
};
const EnteringShape kEnteringShapes[] = {
    {"ring, bends every 10 degrees, roads beside", [] { return ringWithRoads(10, RoadsIn::Beside); }},
    {"ring, bends every 30 degrees, roads beside", [] { return ringWithRoads(30, RoadsIn::Beside); }},
    {"ring, bends only at junctions, roads beside", [] { return ringWithRoads(90, RoadsIn::Beside); }},
    {"ring, bends every 10 degrees, two-way roads", [] { return ringWithRoads(10, RoadsIn::TwoWay); }},
    {"ring, bends only at junctions, two-way roads", [] { return ringWithRoads(90, RoadsIn::TwoWay); }},
    {"ring, bends every 10 degrees, roads crossing", [] { return ringWithRoads(10, RoadsIn::Crossing); }},
    {"ring, bends only at junctions, roads crossing", [] { return ringWithRoads(90, RoadsIn::Crossing); }},
    {"gyratory, roads beside", [] { return gyratoryWithRoads(RoadsIn::Beside); }},
    {"gyratory, roads crossing", [] { return gyratoryWithRoads(RoadsIn::Crossing); }},
};

} // namespace

class TestDualCarriageway : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QHash<QString, std::shared_ptr<RoadNetwork>> m_networks;

    // A network prepared as the program prepares an extract, once per run of the test.
    std::shared_ptr<RoadNetwork> prepared(const QString &name, const Roads &roads)
    {
        if (m_networks.contains(name))
            return m_networks.value(name);
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        QString error;
        if (!maptest::writeFile(QDir(folder).filePath(name + QStringLiteral(".osm")),
                                roads.osm()) ||
            !RoadNetworkPreparation::prepare(folder, &error)) {
            QTest::qFail(qPrintable(QStringLiteral("preparation: ") + error), __FILE__, __LINE__);
            return nullptr;
        }
        auto net = RoadNetwork::forFolder(folder, &error);
        if (!net)
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        m_networks.insert(name, net);
        return net;
    }

private slots:
    // Each row is a place; its legs to every other place of the same motorway and back are
    // checked, so every pair is driven both ways.
    void legsBesideADualCarriagewayAreTheDrive_data()
    {
        QTest::addColumn<bool>("bending");
        QTest::addColumn<int>("place");
        for (const bool bending : {false, true})
            for (int i = 0; i < int(std::size(kPlaces)); ++i)
                QTest::addRow("%s, %.2f E, %.1f km %s", bending ? "bending" : "straight",
                              kPlaces[i].lon, std::abs(kPlaces[i].besideKm),
                              kPlaces[i].besideKm > 0 ? "north of the westbound"
                                                      : "south of the eastbound")
                    << bending << i;
    }
    void legsBesideADualCarriagewayAreTheDrive()
    {
        QFETCH(bool, bending);
        QFETCH(int, place);
        const std::vector<GeoPoint> line = bending ? bendingLine() : straightLine();
        const Roads roads = dualCarriageway(line, bending ? 10 : 1);
        const auto net =
            prepared(bending ? QStringLiteral("bending") : QStringLiteral("straight"), roads);
        QVERIFY(net);
        std::vector<GeoPoint> places;
        for (const Place &p : kPlaces)
            places.push_back(placeBeside(line, p));
        const QStringList wrong = legsNotTheDrive(*net, roads, places, size_t(place), 0.2, 0.05);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // On a one-way loop a leg is the shortest drive that reaches the place as the loop's traffic
    // goes: a place just after a junction is reached from that junction, not by a lap more.
    void legsOnAOneWayLoopAreTheDrive_data()
    {
        QTest::addColumn<bool>("ring"); // else the gyratory
        QTest::addColumn<int>("place");
        for (const bool ring : {true, false}) {
            const Loop l = ring ? oneWayRing() : oneWayGyratory();
            for (int i = 0; i < int(l.places.size()); ++i)
                QTest::addRow("%s, place %d [%.5f %.5f]", ring ? "ring" : "gyratory", i,
                              l.places[size_t(i)].lat, l.places[size_t(i)].lon)
                    << ring << i;
        }
    }
    void legsOnAOneWayLoopAreTheDrive()
    {
        QFETCH(bool, ring);
        QFETCH(int, place);
        const Loop l = ring ? oneWayRing() : oneWayGyratory();
        const auto net = prepared(ring ? QStringLiteral("ring") : QStringLiteral("gyratory"), l.roads);
        QVERIFY(net);
        const QStringList wrong = legsNotTheDrive(*net, l.roads, l.places, size_t(place), 0.1, 0.03);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Into a place just after a car enters a one-way loop, and out of it, a leg is the drive
    // from that junction: neither a lap more nor a way round that only the point the router is
    // asked to end at (or start from) leads to, where Routino puts that point on another road
    // near it. Each row is a loop and how far after each road in its places lie: on the loop's
    // line and, from 20 m on, 20 m inside and 10 m outside; their legs from and to the starts
    // about each junction (on the roads in and on the loop 30 m before it and 300 m after) are
    // checked.
    void legsIntoAOneWayLoopAreTheDrive_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("afterKm");
        for (int shape = 0; shape < int(std::size(kEnteringShapes)); ++shape)
            for (const int metres : {6, 10, 20, 40, 49, 51, 60, 100, 200})
                QTest::addRow("%s, %d m after the junction", kEnteringShapes[shape].name, metres)
                    << shape << metres / 1000.0;
    }
    void legsIntoAOneWayLoopAreTheDrive()
    {
        QFETCH(int, shape);
        QFETCH(double, afterKm);
        const Entering e = kEnteringShapes[shape].build();
        const auto net = prepared(QStringLiteral("entering%1").arg(shape), e.roads);
        QVERIFY(net);
        std::vector<GeoPoint> places = e.starts;
        for (const size_t entry : e.entries)
            for (const double km : {-0.03, 0.3})
                places.push_back(onLoop(e, entry, km, 0.01));
        const size_t first = places.size();
        for (const size_t entry : e.entries)
            for (const double inside : {0.0, 0.02, -0.01})
                // Nearest the loop: not as near a road in or out at the junction.
                if (inside == 0 || afterKm >= 0.02)
                    places.push_back(onLoop(e, entry, afterKm, inside));
        QStringList wrong;
        for (size_t place = first; place < places.size(); ++place) {
            std::vector<GeoPoint> these(places.begin(), places.begin() + qsizetype(first));
            these.push_back(places[place]);
            wrong << legsNotTheDrive(*net, e.roads, these, these.size() - 1, 0.1, 0.03);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 legs of %2:\n")
                                                 .arg(wrong.size())
                                                 .arg((places.size() - first) * first * 2) +
                                             wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDualCarriageway)
#include "tst_dualcarriageway.moc"
