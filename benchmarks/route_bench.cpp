// Road routes over an OpenStreetMap extract: the preparation of the routing database (time and
// size) and a route of 30 stops across Poland, its time beside the estimate's time. Prints its
// figures; it is not a test. Run by hand with the extract named by an environment variable
// (skipped without it):
//
//   KOLVERA_OSM_EXTRACT=/data/poland-latest.osm.pbf <build>/bench_route_bench [map data folder]
//
// The extract is linked into a temporary map folder beside the shipped map data, so the
// preparation never touches the program's own map folder.
#include "BenchData.h"

#include "map/GeoMath.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/RoadNetwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace map;

namespace
{

// Thirty towns spread over Poland, in an order a route across the country might take.
const char *const kStops[] = {
    "Szczecin",  "Koszalin",   "Słupsk",     "Gdańsk",     "Elbląg",  "Olsztyn",
    "Suwałki",   "Białystok",  "Łomża",      "Ostrołęka",  "Warszawa", "Siedlce",
    "Biała Podlaska", "Lublin", "Zamość",    "Przemyśl",   "Rzeszów", "Tarnów",
    "Nowy Sącz", "Kraków",     "Katowice",   "Opole",      "Wrocław", "Legnica",
    "Zielona Góra", "Poznań",  "Bydgoszcz",  "Toruń",      "Łódź",    "Kielce",
};

QString dataFolder(int argc, char *argv[])
{
    if (argc > 1)
        return QString::fromLocal8Bit(argv[1]);
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/Mapa");
    if (QFileInfo::exists(beside + QStringLiteral("/places.gazetteer")))
        return beside;
    return QStringLiteral(KOLVERA_SOURCE_DIR "/data/map");
}

qint64 folderBytes(const QString &folder)
{
    qint64 n = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
        n += f.size();
    return n;
}

// The route through the stops on a map over the folder: its time in ms, its length, whether
// it is an estimate.
struct Timed {
    bench::Czas czas;
    double km = 0;
    bool estimate = false;
};

Timed timeRoute(Map &m, const std::vector<MapLocation> &stops)
{
    MapRoute *route = m.Route();
    route->ClearRoute();
    for (const MapLocation &l : stops)
        route->Waypoints()->AddWaypoint(l);
    Timed r;
    r.czas = bench::zmierz([&] { route->CalculateRoute(); });
    r.km = route->RouteDistance().value_or(0);
    r.estimate = route->IsEstimate();
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString extract = qEnvironmentVariable("KOLVERA_OSM_EXTRACT");
    if (extract.isEmpty() || !QFileInfo(extract).isFile()) {
        std::printf("route_bench: skipped (KOLVERA_OSM_EXTRACT names no OpenStreetMap extract)\n");
        return 0;
    }
    const QString shipped = dataFolder(argc, argv);
    QTemporaryDir tmp;
    // The road network's settings are read from the benchmark's own store, never the user's.
    if (!tmp.isValid() || !bench::wlasneUstawienia(tmp.path()))
        return 1;
    const QString folder = tmp.filePath(QStringLiteral("Mapa"));
    QDir().mkpath(folder);
    for (const char *f : {MapData::kBaseMapFile, MapData::kGazetteerFile})
        QFile::copy(QDir(shipped).filePath(QLatin1String(f)), QDir(folder).filePath(QLatin1String(f)));
    QFile::link(QFileInfo(extract).absoluteFilePath(),
                QDir(folder).filePath(QFileInfo(extract).fileName()));

    std::printf("extract %s: %.1f MB\n", qPrintable(QFileInfo(extract).fileName()),
                double(QFileInfo(extract).size()) / 1e6);
    QElapsedTimer t;
    t.start();
    QString error;
    if (!RoadNetworkPreparation::prepare(folder, &error)) {
        std::printf("preparation failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("preparation: %.1f s, routing database %.1f MB\n", double(t.elapsed()) / 1000,
                double(folderBytes(RoadNetwork::databaseFolder(folder))) / 1e6);

    Map roads(MapData::load(folder, &error));
    Map estimate(MapData::load(shipped, &error));
    if (!roads.isUsable() || !estimate.isUsable()) {
        std::printf("map data: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<MapLocation> stops;
    for (const char *name : kStops) {
        const MapLocation l = roads.FindPlace(QString::fromUtf8(name) + QStringLiteral(",Polska")).Item(1);
        if (l.isValid())
            stops.push_back(l);
        else
            std::printf("not found: %s\n", name);
    }
    t.restart();
    const bool loaded = RoadNetwork::forFolder(folder, &error) != nullptr;
    std::printf("loading the routing database: %.1f ms%s\n", double(t.nsecsElapsed()) / 1e6,
                loaded ? "" : qPrintable(QStringLiteral(" (failed: ") + error + QLatin1Char(')')));

    // The first route by road once (its legs are kept after it); then the same route again and
    // as an estimate over the shipped data, in turn, five rounds after one.
    const Timed first = timeRoute(roads, stops);
    Timed again, guess;
    const bench::Tury tury = bench::wTurze({[&] {
                                                again = timeRoute(roads, stops);
                                                return again.czas;
                                            },
                                            [&] {
                                                guess = timeRoute(estimate, stops);
                                                return guess.czas;
                                            }},
                                           5);
    const bench::InTurn m = tury.strona(0, 1), g = tury.strona(1, 1);
    std::printf("route of %zu stops by road: %.1f ms (CPU %.1f ms; again, legs kept: %.2f ms, CPU "
                "%.2f ms), %.1f km%s\n",
                stops.size(), first.czas.ms, first.czas.cpuMs, m.ms, m.cpuMs, first.km,
                first.estimate ? " (partly estimated)" : "");
    std::printf("the same as an estimate:   %.3f ms (CPU %.3f ms), %.1f km (factor %.2f); again "
                "by road to the estimate, in turn: %.2f (CPU %.2f)\n",
                g.ms, g.cpuMs, guess.km, MapRoute::detourFactor(), m.ratio, m.cpuRatio);
    return bench::wynik();
}
