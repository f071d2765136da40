// Road routes over an OpenStreetMap extract: Routino's preparation (temporary name, move into
// place, reuse until the extract changes, cancel, a failing or damaged database never used),
// routes and distances over a small road network written by the test and checked against
// figures worked out by hand, the estimate where there are no roads, and the map window
// preparing the road map under its progress window.
#include "MapaFormTestSupport.h"
#include "RoadsTestSupport.h"

#include "map/GeoMath.h"
#include "map/Map.h"
#include "map/MapaPomoc.h"
#include "map/MapRenderer.h"
#include "map/RoadNetwork.h"

#include <QCryptographicHash>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>

using namespace map;

Q_DECLARE_METATYPE(map::GeoPoint)

namespace
{

// The road network, near 50 N 20 E (0.1 degree of latitude is 11.132 km on Routino's earth of
// radius 6378.137 km):
//
//   G (50.40, 20.00)
//   |  primary road, 11.132 km
//   F (50.30, 20.00)
//   :  ferry for cars, 11.132 km (F and G are reached only by the ferry)
//   C (50.20, 20.00)
//   |  \   primary road C-E 9.045 km
//   |   E (50.15, 20.10)
//   |  /   primary road E-B 9.051 km
//   |  one-way street C -> B, 11.132 km (no way from B to C along it)
//   B (50.10, 20.00)
//   |  primary road, 11.132 km
//   A (50.00, 20.00)
//
// A -> C: A-B-E-C = 11.132 + 9.051 + 9.045 = 29.227 km (the one-way street is closed that way).
// C -> A: C-B-A along the one-way street = 2 x 11.132 = 22.264 km.
// A -> G: A-B-E-C, the ferry, F-G = 29.227 + 11.132 + 11.132 = 51.491 km.
//
// Apart from it, near 51 N 21 E, two ways from P to Q: a residential street straight north,
// 11.132 km at 48 km/h (13.9 min), and primary roads by way of R, 2 x 6.574 = 13.148 km at
// 96 km/h (8.2 min). The quickest route is the longer one.
//
//   Q (51.10, 21.00)
//   |    `-.
//   |       R (51.05, 21.05)
//   |    .-'
//   P (51.00, 21.00)
QByteArray roadNetworkOsm(const char *extraWay = "")
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="kolvera-test">
 <node id="1" lat="50.00" lon="20.00" version="1"/>
 <node id="2" lat="50.10" lon="20.00" version="1"/>
 <node id="3" lat="50.20" lon="20.00" version="1"/>
 <node id="4" lat="50.15" lon="20.10" version="1"/>
 <node id="5" lat="50.30" lon="20.00" version="1"/>
 <node id="6" lat="50.40" lon="20.00" version="1"/>
 <way id="10" version="1"><nd ref="1"/><nd ref="2"/><tag k="highway" v="primary"/></way>
 <way id="11" version="1"><nd ref="3"/><nd ref="2"/><tag k="highway" v="primary"/><tag k="oneway" v="yes"/></way>
 <way id="12" version="1"><nd ref="2"/><nd ref="4"/><nd ref="3"/><tag k="highway" v="primary"/></way>
 <way id="13" version="1"><nd ref="3"/><nd ref="5"/><tag k="route" v="ferry"/><tag k="motorcar" v="yes"/></way>
 <way id="14" version="1"><nd ref="5"/><nd ref="6"/><tag k="highway" v="primary"/></way>
 <node id="7" lat="51.00" lon="21.00" version="1"/>
 <node id="8" lat="51.10" lon="21.00" version="1"/>
 <node id="9" lat="51.05" lon="21.05" version="1"/>
 <way id="15" version="1"><nd ref="7"/><nd ref="8"/><tag k="highway" v="residential"/></way>
 <way id="16" version="1"><nd ref="7"/><nd ref="9"/><nd ref="8"/><tag k="highway" v="primary"/></way>
)") + extraWay +
           "</osm>\n";
}

// A motorway of two one-way carriageways 22 m apart near 52 N 19 E, from 19.00 E to 19.30 E
// (20.56 km; 0.01 degree of longitude is 0.685 km there), the two joined at both ends by a
// two-way road, so a car turns only there:
//
//   eastbound, lat 52.0002: a bend every 0.005 degree (343 m)  ------>
//   westbound, lat 52.0000: a bend every 0.06 degree (4.1 km)  <------
//
// Halfway between two bends of the westbound a point of it is two kilometres from its own
// bends, but near those of the eastbound.
QByteArray dualCarriagewayOsm()
{
    QByteArray osm = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="kolvera-test">
)";
    QByteArray east = " <way id=\"900\" version=\"1\">";
    QByteArray west = " <way id=\"901\" version=\"1\">";
    for (int i = 0; i <= 60; ++i) {
        osm += QStringLiteral(" <node id=\"%1\" lat=\"52.0002\" lon=\"%2\" version=\"1\"/>\n")
                   .arg(100 + i)
                   .arg(19.0 + 0.005 * i, 0, 'f', 3)
                   .toUtf8();
        east += QStringLiteral("<nd ref=\"%1\"/>").arg(100 + i).toUtf8();
    }
    for (int i = 5; i >= 0; --i) {
        osm += QStringLiteral(" <node id=\"%1\" lat=\"52.0000\" lon=\"%2\" version=\"1\"/>\n")
                   .arg(200 + i)
                   .arg(19.0 + 0.06 * i, 0, 'f', 2)
                   .toUtf8();
        west += QStringLiteral("<nd ref=\"%1\"/>").arg(200 + i).toUtf8();
    }
    const QByteArray motorway = R"(<tag k="highway" v="motorway"/><tag k="oneway" v="yes"/></way>
)";
    osm += east + motorway + west + motorway;
    osm +=
        R"( <way id="902" version="1"><nd ref="200"/><nd ref="100"/><tag k="highway" v="primary"/></way>
 <way id="903" version="1"><nd ref="205"/><nd ref="160"/><tag k="highway" v="primary"/></way>
</osm>
)";
    return osm;
}

// Near 53 N 22 E, road B west to east, bending every 0.005 degree, and from its point at
// 22.01 E a cycle path cars may take (motorcar=yes) 1.85 km north. Routino asked for a point
// of the path 50 m from B puts it on B, at the junction; that route ends on another road than
// the one asked for, 50 m short of where it was asked.
//
//        T, 20 m east of the path at 53.016
//   :
//   : cycle path, 22.01 E, from B to 53.0185
//   :
//   B (53.00)  22.00 ==========+========== 22.02     S, 22 m south of B at 22.01 E
QByteArray cyclePathOsm()
{
    QByteArray osm = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="kolvera-test">
)";
    QByteArray roadB = " <way id=\"951\" version=\"1\">";
    for (int i = 0; i <= 4; ++i) {
        osm += QStringLiteral(" <node id=\"%1\" lat=\"53.00\" lon=\"%2\" version=\"1\"/>\n")
                   .arg(400 + i)
                   .arg(22.0 + 0.005 * i, 0, 'f', 3)
                   .toUtf8();
        roadB += QStringLiteral("<nd ref=\"%1\"/>").arg(400 + i).toUtf8();
    }
    osm += roadB + R"(<tag k="highway" v="primary"/></way>
 <node id="502" lat="53.0185" lon="22.01" version="1"/>
 <way id="953" version="1"><nd ref="402"/><nd ref="502"/><tag k="highway" v="cycleway"/><tag k="motorcar" v="yes"/></way>
</osm>
)";
    return osm;
}

// Road B west to east along 53.00 N from 22.000 to 22.050 E; a cycle path cars may take (which
// Routino does not route on) 2 km north from B at 22.040 E (J) to a dead end; and road F from
// B's west end straight north-east over the path on a bridge, 50 m short of the path's dead end,
// joined to nothing there. A route asked to that point of the path Routino ends on F, which
// the path does not meet:
//
//                 F .   | cycle path, dead end at 53.018
//                 .     |  T, 7 m east of the path at 53.017
//               .       |
//             .         |
//   B (53.00) 22.000 =====================+===== 22.050
//              S at 22.001                J (22.040)
QByteArray bridgeOverThePathOsm()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="kolvera-test">
 <node id="700" lat="53.000" lon="22.000" version="1"/>
 <node id="701" lat="53.000" lon="22.010" version="1"/>
 <node id="702" lat="53.000" lon="22.020" version="1"/>
 <node id="703" lat="53.000" lon="22.030" version="1"/>
 <node id="704" lat="53.000" lon="22.040" version="1"/>
 <node id="705" lat="53.000" lon="22.050" version="1"/>
 <node id="710" lat="53.018" lon="22.040" version="1"/>
 <node id="720" lat="53.019305" lon="22.044" version="1"/>
 <way id="971" version="1"><nd ref="700"/><nd ref="701"/><nd ref="702"/><nd ref="703"/><nd ref="704"/><nd ref="705"/><tag k="highway" v="primary"/></way>
 <way id="972" version="1"><nd ref="704"/><nd ref="710"/><tag k="highway" v="cycleway"/><tag k="motorcar" v="yes"/></way>
 <way id="973" version="1"><nd ref="700"/><nd ref="720"/><tag k="highway" v="primary"/><tag k="bridge" v="yes"/><tag k="layer" v="1"/></way>
</osm>
)";
}

// Near 55 N 19 E: a one-way road from the east into the junction J, which a car may not leave
// to the left (south, road S); from J a road west, and a road that loops from it back to J from
// the north (1.94 km round); a cycle path cars may take 200 m north-east from J to a dead end;
// S 222 m south to J2, and from J2 a road 638 m east to a dead end. Routino puts a point of the
// cycle path on the one-way road beside it, from where its route reaches J, may not turn
// south, and comes back to J round the loop; a car on the path turns south at J.
//
//   + ---------- N1
//   |            |   .  cycle path to a dead end
//   |            | .
//   W ---------- J <====== one-way into J
//                |
//                S
//                |
//                J2 ------------ Q, to a dead end
QByteArray lapAtTheStartOsm()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="kolvera-test">
 <node id="800" lat="55.000" lon="19.000" version="1"/>
 <node id="801" lat="55.000" lon="19.010" version="1"/>
 <node id="802" lat="55.000" lon="18.990" version="1"/>
 <node id="803" lat="55.003" lon="18.990" version="1"/>
 <node id="804" lat="55.003" lon="19.000" version="1"/>
 <node id="805" lat="55.000899" lon="19.002716" version="1"/>
 <node id="806" lat="54.998" lon="19.000" version="1"/>
 <node id="807" lat="54.998" lon="19.010" version="1"/>
 <way id="981" version="1"><nd ref="801"/><nd ref="800"/><tag k="highway" v="primary"/><tag k="oneway" v="yes"/></way>
 <way id="982" version="1"><nd ref="800"/><nd ref="802"/><tag k="highway" v="primary"/></way>
 <way id="983" version="1"><nd ref="802"/><nd ref="803"/><nd ref="804"/><nd ref="800"/><tag k="highway" v="primary"/></way>
 <way id="984" version="1"><nd ref="800"/><nd ref="805"/><tag k="highway" v="cycleway"/><tag k="motorcar" v="yes"/></way>
 <way id="985" version="1"><nd ref="800"/><nd ref="806"/><tag k="highway" v="primary"/></way>
 <way id="986" version="1"><nd ref="806"/><nd ref="807"/><tag k="highway" v="primary"/></way>
 <relation id="987" version="1"><member type="way" ref="981" role="from"/><member type="node" ref="800" role="via"/><member type="way" ref="985" role="to"/><tag k="type" v="restriction"/><tag k="restriction" v="no_left_turn"/></relation>
</osm>
)";
}

const GeoPoint A{50.00, 20.00}, C{50.20, 20.00}, E{50.15, 20.10}, G{50.40, 20.00};
const GeoPoint P{51.00, 21.00}, Q{51.10, 21.00}, R{51.05, 21.05};
// Halfway along the 11.132 km road A-B, where no junction is near.
const GeoPoint MidAB{50.05, 20.00};
// A place the given distance east of a point.
GeoPoint eastOf(const GeoPoint &p, double km)
{
    return {p.lat, p.lon + km / (111.195 * std::cos(p.lat * M_PI / 180.0))};
}
// 36 km east of A: no road within reach.
const GeoPoint Away{50.00, 20.50};

QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("trasy.*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

bool passesNear(const std::vector<GeoPoint> &path, const GeoPoint &p)
{
    for (const GeoPoint &q : path)
        if (std::abs(q.lat - p.lat) < 1e-4 && std::abs(q.lon - p.lon) < 1e-4)
            return true;
    return false;
}

// A town near 54 N 18 E: an uneven grid of two-way streets, columns at -1.7, -1.0, 0, 1.0 and
// 1.6 km east of its centre K and rows at -1.0, 0, 1.0 and 1.5 km north of it, each street
// its own way from junction to junction. At K three turn restrictions: no left turn from the
// west arm into the north arm, only straight on from the south arm, no right turn from the east
// arm into the south arm. Each arm of K ends at a junction 1 km out; with `bendKm` below 1 it
// bends there too, so the pieces of road that touch K are that long. The column 1 km west of K
// has no street either side of K's row, nor the one 1 km east south of it: the ways round the
// blocks there are long, those round the others by K short. The places: on every arm 0.12 of
// its first piece out on the road (6 m out: Routino takes a point so near for the junction),
// 0.4 of it 10 m to one side, 0.6 km out 15 m to the other, two on streets away from K, and
// two standing at K (within 5 m of it), whose car leaves K by any arm and arrives by any.
// Each restriction may carry an "except" tag (in the order above); one that names cars does not
// bind them.
struct RestrictedTown {
    roadtest::Roads roads;
    std::vector<GeoPoint> places;
};
RestrictedTown restrictedTown(double bendKm, const QByteArrayList &exceptions = {})
{
    const GeoPoint centre{54.0, 18.0};
    const auto at = [&centre](double eastKm, double northKm) {
        return roadtest::atBearing(roadtest::atBearing(centre, 90, eastKm), 0, northKm);
    };
    const std::vector<double> columns = {-1.7, -1.0, 0, 1.0, 1.6}, rows = {-1.0, 0, 1.0, 1.5};
    RestrictedTown t;
    std::vector<std::vector<int>> junction(columns.size(), std::vector<int>(rows.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < rows.size(); ++r)
            junction[c][r] = t.roads.node(at(columns[c], rows[r]).lat, at(columns[c], rows[r]).lon);
    constexpr size_t kc = 2, kr = 1; // K
    const int k = junction[kc][kr];
    // The arms, each from K: west, east, south, north.
    const std::pair<int, int> steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int arm[4] = {};
    for (int a = 0; a < 4; ++a) {
        const auto [dc, dr] = steps[a];
        std::vector<int> nodes = {k};
        if (bendKm < 1)
            nodes.push_back(
                t.roads.node(at(dc * bendKm, dr * bendKm).lat, at(dc * bendKm, dr * bendKm).lon));
        nodes.push_back(junction[size_t(int(kc) + dc)][size_t(int(kr) + dr)]);
        arm[a] = t.roads.way(nodes, false, "residential");
        const double first = std::min(bendKm, 1.0);
        for (const auto &[along, side] :
             {std::pair{0.12 * first, 0.0}, {0.4 * first, 0.01}, {0.6, -0.015}})
            t.places.push_back(at(dc * along + dr * side, dr * along - dc * side));
    }
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < rows.size(); ++r) {
            if (c + 1 < columns.size() && !(r == kr && (c == kc || c + 1 == kc)))
                t.roads.way({junction[c][r], junction[c + 1][r]}, false, "residential");
            const bool missing =
                (c == kc - 1 && (r == kr || r + 1 == kr)) || (c == kc + 1 && r + 1 == kr);
            if (r + 1 < rows.size() && !(c == kc && (r == kr || r + 1 == kr)) && !missing)
                t.roads.way({junction[c][r], junction[c][r + 1]}, false, "residential");
        }
    enum { West, East, South, North };
    t.roads.restrictions = {{arm[West], k, arm[North], "no_left_turn", exceptions.value(0)},
                            {arm[South], k, arm[North], "only_straight_on", exceptions.value(1)},
                            {arm[East], k, arm[South], "no_right_turn", exceptions.value(2)}};
    t.places.push_back(at(0.5, 1.01));
    t.places.push_back(at(-1.35, -1.015));
    // At K: 3.6 m north-east of it, and 4 m down the south arm 1 m beside it.
    t.places.push_back(roadtest::atBearing(centre, 45, 0.0036));
    t.places.push_back(at(0.001, -0.004));
    return t;
}

} // namespace

class TestRoadNetwork : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<maptest::Sandbox> m_box;
    QString m_folder;

    QString extract() const { return QDir(m_folder).filePath(QStringLiteral("okolica.osm")); }
    void prepareFolder()
    {
        m_folder = m_box->copyOfShippedData();
        QVERIFY(maptest::writeFile(extract(), roadNetworkOsm()));
    }

    // The test's road network, prepared and loaded; null (with the failure recorded) when not.
    std::shared_ptr<RoadNetwork> preparedNetwork(const QByteArray &osm = roadNetworkOsm())
    {
        m_folder = m_box->copyOfShippedData();
        if (!maptest::writeFile(extract(), osm)) {
            QTest::qFail("cannot write the extract", __FILE__, __LINE__);
            return nullptr;
        }
        QString error;
        if (!RoadNetworkPreparation::prepare(m_folder, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return nullptr;
        }
        auto net = RoadNetwork::forFolder(m_folder, &error);
        if (!net)
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return net;
    }

    // The test's road network prepared, and a map of its folder; null (with the failure
    // recorded) when not.
    std::unique_ptr<Map> preparedMap()
    {
        prepareFolder();
        QString error;
        if (!RoadNetworkPreparation::prepare(m_folder, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return nullptr;
        }
        auto m = std::make_unique<Map>(MapData::load(m_folder, &error));
        if (!m->isUsable()) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return nullptr;
        }
        return m;
    }

    static MapRoute *routeOver(Map &m, std::initializer_list<GeoPoint> stops)
    {
        for (const GeoPoint &p : stops)
            m.Route()->Waypoints()->AddWaypoint(m.LocationAt(p.lat, p.lon));
        return m.Route();
    }

    // The map folder of the window's test environment: the shipped data and the extract.
    bool windowFolder(const MapaFixture &fx)
    {
        m_folder = QDir(fx.env.path(QStringLiteral("Mapa"))).absolutePath();
        QDir().mkpath(m_folder);
        const QDir shipped(maptest::shippedDataFolder());
        for (const QString &f : shipped.entryList(QDir::Files))
            if (!QFile::copy(shipped.filePath(f), QDir(m_folder).filePath(f)))
                return false;
        return maptest::writeFile(extract(), roadNetworkOsm());
    }

    // Eight bytes in the middle of a file overwritten, its size kept.
    static bool overwriteBytes(const QString &path)
    {
        QFile f(path);
        const qint64 size = f.size();
        return f.open(QIODevice::ReadWrite) && f.seek(size / 2) &&
               f.write(QByteArray(8, '\xA5')) == 8 && f.flush() && f.size() == size;
    }

private slots:
    void init()
    {
        m_box = std::make_unique<maptest::Sandbox>();
        m_folder.clear();
    }
    void cleanup() { m_box.reset(); }

    void preparationMovesAWholeDatabaseIntoPlaceAndReusesIt()
    {
        prepareFolder();
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NeedsPreparation);
        QVERIFY(!RoadNetwork::forFolder(m_folder));

        RoadNetworkPreparation p(m_folder);
        QSignalSpy progress(&p, &RoadNetworkPreparation::progress);
        QSignalSpy finished(&p, &RoadNetworkPreparation::finished);
        QVERIFY2(p.start(), qPrintable(p.error()));
        // Written under a temporary name; nothing stands under the final one yet.
        QCOMPARE(leftovers(m_folder).size(), 1);
        QVERIFY(leftovers(m_folder).constFirst().startsWith(QLatin1String("trasy.tmp-")));
        QVERIFY(!QFileInfo::exists(RoadNetwork::databaseFolder(m_folder)));
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.constFirst().constFirst().toBool(), true);
        QCOMPARE(progress.constLast().constFirst().toInt(), 100);
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i].constFirst().toInt() >= progress[i - 1].constFirst().toInt());

        QVERIFY(leftovers(m_folder).isEmpty());
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        const auto net = RoadNetwork::forFolder(m_folder);
        QVERIFY(net);
        QCOMPARE(RoadNetwork::forFolder(m_folder), net); // loaded once

        // Unchanged extract: nothing to prepare. A changed one makes the database stale, and it
        // is not used until it is prepared again.
        const QDateTime prepared = QFileInfo(QDir(RoadNetwork::databaseFolder(m_folder))
                                                 .filePath(QStringLiteral("zrodlo.txt")))
                                       .lastModified();
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        QVERIFY(maptest::writeFile(extract(), roadNetworkOsm(R"( <!-- changed -->
)")));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NeedsPreparation);
        QVERIFY(!RoadNetwork::forFolder(m_folder));
        QString error;
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        QVERIFY(QFileInfo(QDir(RoadNetwork::databaseFolder(m_folder)).filePath(QStringLiteral("zrodlo.txt")))
                    .lastModified() >= prepared);
        QVERIFY(leftovers(m_folder).isEmpty()); // the old database went
        const auto again = RoadNetwork::forFolder(m_folder);
        QVERIFY(again);
        QVERIFY(again != net);
    }

    void routesFollowTheRoads_data()
    {
        QTest::addColumn<GeoPoint>("from");
        QTest::addColumn<GeoPoint>("to");
        QTest::addColumn<double>("km");
        QTest::addColumn<bool>("viaE");
        QTest::newRow("A-C around the one-way street") << A << C << 29.227 << true;
        QTest::newRow("C-A along the one-way street") << C << A << 22.264 << false;
        QTest::newRow("A-G with the ferry") << A << G << 51.491 << true;
        // A place beside the roads: the way to the nearest road point is part of the leg.
        QTest::newRow("from 360 m beside the road")
            << GeoPoint{50.00, 20.005} << C << 29.227 + 0.358 << true;
        // Halfway along a long road: the nearest road point is far from any junction. From
        // there to B and on by E to C: 5.566 + 9.051 + 9.045 km.
        for (const double off : {0.0, 0.1, 0.5, 0.9})
            QTest::addRow("%.1f km beside the middle of a long road", off)
                << eastOf(MidAB, off) << C << 23.662 + off << true;
        QTest::newRow("to 0.9 km beside the middle of a long road")
            << C << eastOf(MidAB, 0.9) << 11.132 + 5.566 + 0.9 << false;
    }
    void routesFollowTheRoads()
    {
        QFETCH(GeoPoint, from);
        QFETCH(GeoPoint, to);
        QFETCH(double, km);
        QFETCH(bool, viaE);
        const auto net = preparedNetwork();
        QVERIFY(net);
        const auto leg = net->route(from, to);
        QVERIFY(leg);
        QVERIFY2(std::abs(leg->km - km) < 0.02, qPrintable(QString::number(leg->km)));
        QCOMPARE(passesNear(leg->path, E), viaE);
        QVERIFY(leg->seconds > 0);
        QVERIFY(!net->route(from, Away)); // off the road network
    }

    // The car's quickest route, not its shortest: the primary roads by R, not the residential
    // street that is 2 km shorter.
    void theRouteIsTheQuickestNotTheShortest()
    {
        const auto net = preparedNetwork();
        QVERIFY(net);
        for (const auto &[from, to] : {std::pair{P, Q}, std::pair{Q, P}}) {
            const auto leg = net->route(from, to);
            QVERIFY(leg);
            QVERIFY2(std::abs(leg->km - 13.148) < 0.02, qPrintable(QString::number(leg->km)));
            QVERIFY(passesNear(leg->path, R));
            // 13.148 km at 96 km/h.
            QVERIFY2(std::abs(leg->seconds - 493.0) < 5, qPrintable(QString::number(leg->seconds)));
        }
    }

    // A place 0.1 km beside a carriageway of the motorway starts and ends its leg on that
    // carriageway where Routino would put it on the other one (whose bends are near), from
    // which it would drive the wrong way to the motorway's end and back. A place bound the
    // other way joins its own carriageway all the same, as a car there can only: it drives it
    // to the motorway's end, turns there, and at the other end turns again onto its
    // destination's carriageway. Along the motorway 0.01 degree of longitude is 0.6853 km
    // (the whole eastbound 20.52 km as Routino counts it, in whole metres for each of its 60
    // pieces); 0.1002 km from each place to its carriageway, 0.0222 km across at each end.
    void placesBesideADualCarriagewayStartOnTheirOwn_data()
    {
        QTest::addColumn<GeoPoint>("from");
        QTest::addColumn<GeoPoint>("to");
        QTest::addColumn<double>("km");
        QTest::newRow("west along the westbound")
            << GeoPoint{51.9991, 19.15} << GeoPoint{51.9991, 19.03} << 12 * 0.6853 + 2 * 0.1002;
        QTest::newRow("west along the westbound, between its ends")
            << GeoPoint{51.9991, 19.27} << GeoPoint{51.9991, 19.15} << 12 * 0.6853 + 2 * 0.1002;
        QTest::newRow("east along the eastbound")
            << GeoPoint{52.0011, 19.03} << GeoPoint{52.0011, 19.15} << 12 * 0.6853 + 2 * 0.1002;
        QTest::newRow("beside the westbound, bound east: to its end, and back from the other")
            << GeoPoint{51.9991, 19.15} << GeoPoint{51.9991, 19.27}
            << 0.1002 + 15 * 0.6853 + 0.0222 + 20.52 + 0.0222 + 3 * 0.6853 + 0.1002;
    }
    void placesBesideADualCarriagewayStartOnTheirOwn()
    {
        QFETCH(GeoPoint, from);
        QFETCH(GeoPoint, to);
        QFETCH(double, km);
        const auto net = preparedNetwork(dualCarriagewayOsm());
        QVERIFY(net);
        const auto leg = net->route(from, to);
        QVERIFY(leg);
        QVERIFY2(std::abs(leg->km - km) < 0.03, qPrintable(QString::number(leg->km)));
    }

    // A route Routino ends on another road than the one it was asked to reach is not the
    // place's: S to T is 0.022 km from S to B, 1.781 km up the cycle path and 0.020 km from it
    // to T, 1.823 km; the route that ends on B, where the path begins, would make it 1.773.
    void aRouteEndedOnAnotherRoadIsNotThePlaces()
    {
        const auto net = preparedNetwork(cyclePathOsm());
        QVERIFY(net);
        const auto leg = net->route({52.9998, 22.01}, {53.016, 22.0103});
        QVERIFY(leg);
        QVERIFY2(std::abs(leg->km - 1.823) < 0.01, qPrintable(QString::number(leg->km, 'f', 3)));
    }

    // A route Routino ends on a road the place's road does not meet is no way to the place,
    // however short: S to T is 0.022 km from S to B, 2.609 km along B to J, 1.890 km up the
    // path and 0.007 km from it to T, 4.528 km; by F, over the bridge near the path's end, it
    // would be about 3.6 km.
    void aRouteToARoadThePlacesRoadDoesNotMeetIsNotItsLeg()
    {
        const auto net = preparedNetwork(bridgeOverThePathOsm());
        QVERIFY(net);
        const auto leg = net->route({52.9998, 22.001}, {53.017, 22.0401});
        QVERIFY(leg);
        QVERIFY2(std::abs(leg->km - 4.528) < 0.03, qPrintable(QString::number(leg->km, 'f', 3)));
    }

    // Where the junction a leg is cut at forbids a turn, the leg turns there only as a car may:
    // from 0.4 km west of K to 0.4 km north of it is 4.0 km, straight on at K and round the
    // block east of the north arm, not 0.8 km by the left turn. Every leg between the town's
    // places, both ways, is the test's own shortest drive that obeys the restrictions, whether
    // the pieces at K are 50 m or 1 km long. A place standing at K leaves it by any arm: from
    // 4 m down the south arm to 6 m out on the west arm is 0.01 km, though a car coming up the
    // south arm may only go straight on. A restriction whose exceptions name cars does not
    // bind them, and the leg takes the turn (0.8 km where the left turn is theirs); one that
    // exempts other vehicles only binds cars as one without exceptions.
    void legsTurnAtARestrictedJunctionOnlyAsACarMay_data()
    {
        QTest::addColumn<double>("bendKm");
        QTest::addColumn<QByteArrayList>("exceptions");
        QTest::newRow("pieces of 50 m at the junction") << 0.05 << QByteArrayList();
        QTest::newRow("pieces of 1 km at the junction") << 1.0 << QByteArrayList();
        QTest::newRow("pieces of 1 km, every restriction except=motorcar")
            << 1.0 << QByteArrayList{"motorcar", "motorcar", "motorcar"};
        QTest::newRow("pieces of 1 km, the left turn ban except=psv;motorcar")
            << 1.0 << QByteArrayList{"psv;motorcar", "", ""};
        QTest::newRow("pieces of 1 km, only straight on except=psv;motorcar")
            << 1.0 << QByteArrayList{"", "psv;motorcar", ""};
        QTest::newRow("pieces of 1 km, the right turn ban except=bicycle;motorcar")
            << 1.0 << QByteArrayList{"", "", "bicycle;motorcar"};
        for (const double bend : {0.05, 1.0})
            QTest::addRow("pieces of %s, exceptions for other vehicles only",
                          bend < 1 ? "50 m" : "1 km")
                << bend << QByteArrayList{"psv", "bicycle", "psv;bicycle"};
    }
    void legsTurnAtARestrictedJunctionOnlyAsACarMay()
    {
        QFETCH(double, bendKm);
        QFETCH(QByteArrayList, exceptions);
        const RestrictedTown town = restrictedTown(bendKm, exceptions);
        const auto net = preparedNetwork(town.roads.osm());
        QVERIFY(net);
        QStringList wrong;
        for (size_t place = 0; place < town.places.size(); ++place) {
            std::vector<GeoPoint> these(town.places.begin() + qsizetype(place), town.places.end());
            wrong << roadtest::legsNotTheDrive(*net, town.roads, these, 0, 0.05, 0.03);
        }
        const size_t n = town.places.size();
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 legs of %2:\n")
                                                 .arg(wrong.size())
                                                 .arg(n * (n - 1)) +
                                             wrong.join(QLatin1Char('\n'))));
    }

    // A lap the router adds where the car starts is not the car's: from 10 m beside the cycle
    // path 100 m from J to 10 m beside Q 300 m from J2 is 0.010 + 0.100 km to J, 0.223 km to
    // J2 and 0.300 + 0.010 km on, 0.643 km; Routino's route from the one-way road passes J
    // twice, and with the loop between its passes the leg would be 2.59 km.
    void aLapTheRouterAddsAtTheStartIsNotTheLegs()
    {
        const auto net = preparedNetwork(lapAtTheStartOsm());
        QVERIFY(net);
        const auto leg = net->route({55.0005275, 19.0012796}, {54.9979101, 19.004703});
        QVERIFY(leg);
        QVERIFY2(std::abs(leg->km - 0.643) < 0.02, qPrintable(QString::number(leg->km, 'f', 3)));
    }

    // Beyond a kilometre from every road a place has no road leg.
    void placesMoreThanAKilometreOffTheRoadsHaveNoRoute()
    {
        const auto net = preparedNetwork();
        QVERIFY(net);
        QVERIFY(net->route(eastOf(MidAB, 0.98), C));
        QVERIFY(!net->route(eastOf(MidAB, 1.02), C));
        QVERIFY(!net->route(C, eastOf(MidAB, 1.02)));
    }

    void theMapsRouteUsesRoadsAndEstimatesOffThem()
    {
        const auto map = preparedMap();
        QVERIFY(map);
        Map &m = *map;
        MapRoute *route = routeOver(m, {A, C, A});
        QVERIFY(route->CalculateRoute());
        QVERIFY(!route->IsEstimate());
        QVERIFY(std::abs(*route->RouteDistance() - (29.227 + 22.264)) < 0.03);
        QCOMPARE(route->legPaths().size(), size_t(2));
        QVERIFY(passesNear(route->legPaths()[0], E)); // drawn along the roads
        QVERIFY(!passesNear(route->legPaths()[1], E));
        // The road data is named in the map's corner while a route follows the roads.
        QVERIFY(MapRenderer::routeFollowsRoads(m));
        QVERIFY(MapRenderer::attribution(true).endsWith(QStringLiteral("Drogi: © OpenStreetMap")));

        // A stop off the roads: that leg is estimated and the route says so.
        route->Waypoints()->AddWaypoint(m.LocationAt(Away.lat, Away.lon));
        QVERIFY(route->CalculateRoute());
        QVERIFY(route->IsEstimate());
        const double straight = greatCircleKm(A.lat, A.lon, Away.lat, Away.lon);
        QVERIFY(std::abs(*route->RouteDistance() -
                         (29.227 + 22.264 + straight * MapRoute::detourFactor())) < 0.05);
        QCOMPARE(route->legPaths().back().size(), size_t(2)); // drawn straight

        route->ClearRoute();
        QVERIFY(route->legPaths().empty());
        QVERIFY(!route->IsEstimate());
        QVERIFY(!MapRenderer::routeFollowsRoads(m));
    }

    void withoutAnExtractTheRouteIsAnEstimate()
    {
        m_folder = m_box->copyOfShippedData();
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NoExtract);
        QString error;
        Map m(MapData::load(m_folder, &error));
        m.Route()->Waypoints()->AddWaypoint(m.LocationAt(A.lat, A.lon));
        m.Route()->Waypoints()->AddWaypoint(m.LocationAt(C.lat, C.lon));
        QVERIFY(m.Route()->CalculateRoute());
        QVERIFY(m.Route()->IsEstimate());
        QVERIFY(std::abs(*m.Route()->RouteDistance() - 22.239 * 1.20) < 0.01);
    }

    void aCancelledPreparationLeavesNoTrace()
    {
        prepareFolder();
        RoadNetworkPreparation p(m_folder);
        QSignalSpy finished(&p, &RoadNetworkPreparation::finished);
        QVERIFY(p.start());
        p.cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toBool(), false);
        QVERIFY(p.wasCancelled());
        QVERIFY(!p.isRunning());
        QVERIFY(leftovers(m_folder).isEmpty());
        QVERIFY(!QFileInfo::exists(RoadNetwork::databaseFolder(m_folder)));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NeedsPreparation);
    }

    void aFailedPreparationKeepsTheEarlierDatabase()
    {
        prepareFolder();
        QString error;
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        // A second extract that is not OpenStreetMap data: the preparation fails.
        QVERIFY(maptest::writeFile(QDir(m_folder).filePath(QStringLiteral("zepsuty.osm")),
                                   "<osm><node id='1' lat='x' lon=</osm>\n"));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NeedsPreparation);
        QVERIFY(!RoadNetworkPreparation::prepare(m_folder, &error));
        // In the operator's language, naming the files; not the router's own English.
        QCOMPARE(error, QStringLiteral("Przygotowanie mapy dróg nie powiodło się: program "
                                       "planetsplitter nie przetworzył plików mapy (okolica.osm, "
                                       "zepsuty.osm) - sprawdź, czy są poprawnymi plikami "
                                       "OpenStreetMap."));
        QVERIFY(leftovers(m_folder).isEmpty());
        // The earlier database stands, whole, but made from other extracts: not used.
        QVERIFY(QFileInfo::exists(QDir(RoadNetwork::databaseFolder(m_folder))
                                      .filePath(QStringLiteral("trasy-nodes.mem"))));
        QVERIFY(!RoadNetwork::forFolder(m_folder));
        QFile::remove(QDir(m_folder).filePath(QStringLiteral("zepsuty.osm")));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
    }

    // Two desks prepare the road map of one folder at once: the second removes nothing of the
    // first's work, says in Polish that it waits, and takes the first one's result; when the
    // first is cancelled it prepares the map itself. A leftover no running preparation owns is
    // still removed.
    void twoDesksPrepareAtOnce_data()
    {
        QTest::addColumn<bool>("cancelFirst");
        QTest::newRow("the first finishes") << false;
        QTest::newRow("the first is cancelled") << true;
    }
    void twoDesksPrepareAtOnce()
    {
        QFETCH(bool, cancelFirst);
        prepareFolder();
        QVERIFY(QDir().mkpath(QDir(m_folder).filePath(QStringLiteral("trasy.tmp-porzucony"))));
        RoadNetworkPreparation first(m_folder), second(m_folder);
        QSignalSpy firstDone(&first, &RoadNetworkPreparation::finished);
        QSignalSpy secondDone(&second, &RoadNetworkPreparation::finished);
        QSignalSpy waiting(&second, &RoadNetworkPreparation::waitingForAnotherDesk);
        QVERIFY2(first.start(), qPrintable(first.error()));
        QVERIFY(!leftovers(m_folder).contains(QStringLiteral("trasy.tmp-porzucony")));
        const QStringList firstsFolder = leftovers(m_folder);
        QCOMPARE(firstsFolder.size(), 1);
        QVERIFY2(second.start(), qPrintable(second.error()));
        QCOMPARE(leftovers(m_folder), firstsFolder);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.constFirst().constFirst().toString(),
                 QStringLiteral("Mapa dróg jest właśnie przygotowywana na innym stanowisku - "
                                "czekam na jej zakończenie."));
        if (cancelFirst)
            first.cancel();
        QVERIFY(firstDone.size() == 1 || firstDone.wait(60000));
        QCOMPARE(firstDone.constFirst().constFirst().toBool(), !cancelFirst);
        QVERIFY2(first.error().isEmpty() || cancelFirst, qPrintable(first.error()));
        QVERIFY(secondDone.size() == 1 || secondDone.wait(60000));
        QVERIFY2(secondDone.constFirst().constFirst().toBool(), qPrintable(second.error()));
        QVERIFY(leftovers(m_folder).isEmpty());
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        QVERIFY(RoadNetwork::forFolder(m_folder));
    }

    // A database cut short, without a file or a stamp needs preparing; one whose files keep
    // their sizes but not their bytes (8 overwritten in the middle) is damaged: never used,
    // the route is the estimate, and the operator is told why.
    void aDamagedDatabaseIsNotUsed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("file");
        QTest::newRow("file cut short")
            << QStringLiteral("cut") << QStringLiteral("trasy-segments.mem");
        QTest::newRow("file missing")
            << QStringLiteral("missing") << QStringLiteral("trasy-ways.mem");
        QTest::newRow("no stamp") << QStringLiteral("stamp") << QStringLiteral("zrodlo.txt");
        for (const char *f :
             {"trasy-segments.mem", "trasy-nodes.mem", "trasy-ways.mem", "trasy-drogi.mem"})
            QTest::addRow("bytes of %s overwritten", f)
                << QStringLiteral("bytes") << QString::fromLatin1(f);
    }
    void aDamagedDatabaseIsNotUsed()
    {
        QFETCH(QString, damage);
        QFETCH(QString, file);
        prepareFolder();
        QString error;
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        const QDir db(RoadNetwork::databaseFolder(m_folder));
        QFile f(db.filePath(file));
        if (damage == QLatin1String("cut")) {
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        } else if (damage == QLatin1String("bytes")) {
            QVERIFY(overwriteBytes(f.fileName()));
        } else {
            QVERIFY(f.remove());
        }
        if (damage == QLatin1String("bytes")) {
            QVERIFY(RoadNetwork::state(m_folder) != RoadNetwork::State::Ready);
            QVERIFY(!RoadNetwork::forFolder(m_folder, &error));
            QVERIFY2(error.startsWith(QStringLiteral("Mapa dróg w folderze ")) &&
                         error.contains(QStringLiteral("jest uszkodzona")),
                     qPrintable(error));
        } else {
            QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NeedsPreparation);
            QVERIFY(!RoadNetwork::forFolder(m_folder));
        }
        Map m(MapData::load(m_folder, &error));
        QVERIFY2(m.isUsable(), qPrintable(error));
        m.Route()->Waypoints()->AddWaypoint(m.LocationAt(A.lat, A.lon));
        m.Route()->Waypoints()->AddWaypoint(m.LocationAt(C.lat, C.lon));
        QVERIFY(m.Route()->CalculateRoute());
        QVERIFY(m.Route()->IsEstimate());
    }

    // A road map prepared again in the same run is checked again before it is used: files
    // damaged after the new preparation (their sizes kept) are found, though the earlier
    // database was found whole and the new one is stamped just as it was.
    void aDatabasePreparedAgainIsCheckedAgain()
    {
        prepareFolder();
        QString error;
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        QVERIFY(RoadNetwork::forFolder(m_folder));
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        QVERIFY(overwriteBytes(QDir(RoadNetwork::databaseFolder(m_folder))
                                   .filePath(QStringLiteral("trasy-segments.mem"))));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Damaged);
        QVERIFY(!RoadNetwork::forFolder(m_folder));
    }

    // A road map the previous form of the program prepared (its grid of the car roads tagged
    // "KVDROGI3", which still held the turns that exempt cars) is prepared again, though it is
    // whole and made from the extract the folder holds: until then it is not used. The grid is
    // today's with the old tag, stamped as that program stamped it.
    void aRoadMapOfThePreviousFormIsPreparedAgain()
    {
        const QByteArray previousTag = "KVDROGI3";
        prepareFolder();
        QString error;
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        QVERIFY(RoadNetwork::forFolder(m_folder));

        const QDir db(RoadNetwork::databaseFolder(m_folder));
        const QString grid = db.filePath(QStringLiteral("trasy-drogi.mem"));
        QFile gridFile(grid);
        QVERIFY(gridFile.open(QIODevice::ReadWrite));
        const QByteArray tag = gridFile.read(previousTag.size());
        QVERIFY(gridFile.seek(0) && gridFile.write(previousTag) == previousTag.size());
        gridFile.close();
        QVERIFY(gridFile.open(QIODevice::ReadOnly));
        const QByteArray sum =
            QCryptographicHash::hash(gridFile.readAll(), QCryptographicHash::Md5).toHex();
        gridFile.close();
        QFile stampFile(db.filePath(QStringLiteral("zrodlo.txt")));
        QVERIFY(stampFile.open(QIODevice::ReadOnly));
        QList<QByteArray> stamp = stampFile.readAll().split('\n');
        stampFile.close();
        QVERIFY(stamp.size() > 1 && stamp[0].startsWith(tag + '|'));
        stamp[0] = previousTag + stamp[0].mid(tag.size());
        for (QByteArray &line : stamp) {
            QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3 && fields[0] == "trasy-drogi.mem")
                line = fields[0] + '\t' + fields[1] + '\t' + sum;
        }
        QVERIFY(maptest::writeFile(stampFile.fileName(), stamp.join('\n')));

        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::NeedsPreparation);
        QVERIFY(!RoadNetwork::forFolder(m_folder));
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        QCOMPARE(RoadNetwork::state(m_folder), RoadNetwork::State::Ready);
        QVERIFY(gridFile.open(QIODevice::ReadOnly));
        QCOMPARE(gridFile.read(tag.size()), tag);
        QVERIFY(RoadNetwork::forFolder(m_folder));
    }

    // Another desk sharing the map folder prepares the road map again and puts its files in
    // place, each new file renamed over ours, between two routes of this desk: the next route
    // does not crash and follows the new files. Once from the same extract, after this desk
    // found its files damaged (the new files are stamped just as the damaged ones were); once
    // from a changed extract (a motorway from A by H to C, 2 x 11.69 km at 112 km/h).
    void roadFilesReplacedBetweenTwoRoutesAreReadAgain_data()
    {
        QTest::addColumn<bool>("changedExtract");
        QTest::addColumn<double>("km");
        QTest::newRow("the same extract, over damaged files") << false << 29.227;
        QTest::newRow("a changed extract") << true << 2 * 11.69;
    }
    void roadFilesReplacedBetweenTwoRoutesAreReadAgain()
    {
        QFETCH(bool, changedExtract);
        QFETCH(double, km);
        const auto map = preparedMap();
        QVERIFY(map);
        MapRoute *route = routeOver(*map, {A, C});
        QVERIFY(route->CalculateRoute());
        QVERIFY(std::abs(*route->RouteDistance() - 29.227) < 0.03);
        QString error;
        const QDir ours(RoadNetwork::databaseFolder(m_folder));
        if (!changedExtract) {
            // Written over in place, a second later (file times are coarse).
            const QString ways = ours.filePath(QStringLiteral("trasy-ways.mem"));
            const QDateTime written = QFileInfo(ways).lastModified();
            QVERIFY(overwriteBytes(ways));
            QFile f(ways);
            QVERIFY(f.open(QIODevice::ReadWrite) &&
                    f.setFileTime(written.addSecs(1), QFileDevice::FileModificationTime));
            QVERIFY(route->CalculateRoute());
            QVERIFY(route->IsEstimate());
        }

        const QString other = m_box->path(QStringLiteral("drugie"));
        QVERIFY(QDir().mkpath(other));
        const QString otherExtract = QDir(other).filePath(QStringLiteral("okolica.osm"));
        if (changedExtract) {
            QVERIFY(maptest::writeFile(
                otherExtract, roadNetworkOsm(R"( <node id="20" lat="50.10" lon="19.95" version="1"/>
 <way id="17" version="1"><nd ref="1"/><nd ref="20"/><nd ref="3"/><tag k="highway" v="motorway"/></way>
)")));
        } else {
            // The other desk sees the very file this one does.
            QVERIFY(QFile::copy(extract(), otherExtract));
            QFile f(otherExtract);
            QVERIFY(f.open(QIODevice::ReadWrite) &&
                    f.setFileTime(QFileInfo(extract()).lastModified(),
                                  QFileDevice::FileModificationTime));
        }
        QVERIFY2(RoadNetworkPreparation::prepare(other, &error), qPrintable(error));
        const auto renameOver = [](const QString &from, const QString &to) {
            return std::rename(QFile::encodeName(from).constData(),
                               QFile::encodeName(to).constData()) == 0;
        };
        QVERIFY(renameOver(otherExtract, extract()));
        const QDir theirs(RoadNetwork::databaseFolder(other));
        for (const QString &f : theirs.entryList(QDir::Files))
            QVERIFY(renameOver(theirs.filePath(f), ours.filePath(f)));

        QVERIFY(route->CalculateRoute());
        QVERIFY(!route->IsEstimate());
        QVERIFY2(std::abs(*route->RouteDistance() - km) < 0.05,
                 qPrintable(QString::number(*route->RouteDistance())));
    }

    // The map window finds the road map damaged when it opens: it says so, and prepares it
    // anew, after which routes follow the roads again.
    void theMapWindowPreparesADamagedRoadMapAgain()
    {
        m_box.reset(); // the window's test environment is the only one
        MapaFixture fx(false);
        QVERIFY(windowFolder(fx));
        QString error;
        QVERIFY2(RoadNetworkPreparation::prepare(m_folder, &error), qPrintable(error));
        QVERIFY(overwriteBytes(QDir(RoadNetwork::databaseFolder(m_folder))
                                   .filePath(QStringLiteral("trasy-ways.mem"))));

        MapaForm *okno = fx.load();
        QVERIFY(okno);
        const auto &m = fx.env.host().messages;
        QCOMPARE(m.size(), 1);
        QVERIFY2(m.at(0).text.startsWith(QStringLiteral("Mapa dróg w folderze ")) &&
                     m.at(0).text.contains(QStringLiteral("jest uszkodzona")),
                 qPrintable(m.at(0).text));
        QVERIFY(m.at(0).icon >= 32 && m.at(0).icon < 64); // a warning
        QVERIFY(okno->findChild<QProgressDialog *>(QStringLiteral("PrzygotowanieMapyDrog")));
        QVERIFY(ObliczOdleglosc(QStringLiteral("[50.00 20.00]"), QStringLiteral("[50.20 20.00]"))
                    .startsWith(QLatin1String("ok. ")));
        QTRY_VERIFY_WITH_TIMEOUT(RoadNetwork::state(m_folder) == RoadNetwork::State::Ready, 60000);
        QTRY_VERIFY(!okno->findChild<QProgressDialog *>(QStringLiteral("PrzygotowanieMapyDrog")));
        QCOMPARE(ObliczOdleglosc(QStringLiteral("[50.00 20.00]"), QStringLiteral("[50.20 20.00]")),
                 QStringLiteral("30"));
        QCOMPARE(m.size(), 1);
    }

    void theMapWindowPreparesTheRoadMapOnce()
    {
        m_box.reset(); // the window's test environment is the only one
        MapaFixture fx(false);
        QVERIFY(windowFolder(fx));

        MapaForm *okno = fx.load();
        QVERIFY(okno);
        auto *postep = okno->findChild<QProgressDialog *>(QStringLiteral("PrzygotowanieMapyDrog"));
        QVERIFY(postep);
        QVERIFY(postep->labelText().contains(QLatin1String("okolica.osm")));
        // Meanwhile the distance is an estimate, and says so.
        QVERIFY(ObliczOdleglosc(QStringLiteral("[50.00 20.00]"), QStringLiteral("[50.20 20.00]"))
                    .startsWith(QLatin1String("ok. ")));
        QTRY_VERIFY_WITH_TIMEOUT(RoadNetwork::state(m_folder) == RoadNetwork::State::Ready, 60000);
        QTRY_VERIFY(!okno->findChild<QProgressDialog *>(QStringLiteral("PrzygotowanieMapyDrog")));
        QVERIFY(fx.env.host().messages.isEmpty());

        // Road figures now: 29.227 km rounded up to the next ten, with no "ok.".
        QCOMPARE(ObliczOdleglosc(QStringLiteral("[50.00 20.00]"), QStringLiteral("[50.20 20.00]")),
                 QStringLiteral("30"));
        QCOMPARE(ObliczOdleglosc(QStringLiteral("[50.20 20.00]"), QStringLiteral("[50.00 20.00]")),
                 QStringLiteral("30"));
        QCOMPARE(ObliczOdleglosc(QStringLiteral("[50.00 20.00]"), QStringLiteral("[50.40 20.00]")),
                 QStringLiteral("60"));
        // An end off the roads: the estimate.
        QCOMPARE(ObliczOdleglosc(QStringLiteral("[50.00 20.00]"), QStringLiteral("[50.00 20.50]")),
                 QStringLiteral("ok. ") + zaokraglonaOdleglosc(greatCircleKm(50, 20, 50, 20.5) * 1.2));
        // Prepared once: a new start of the window finds nothing to do.
        QVERIFY(!okno->przygotujMapeDrog());
    }
};

QTEST_MAIN(TestRoadNetwork)
#include "tst_roadnetwork.moc"
