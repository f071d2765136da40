// Figures of the map control: loading its data, a place search, and full repaints with 200
// pushpins and a route of 30 stops: of Europe, and at town zoom (6 to 10) around Kraków, where
// the goal is every view's median under the Europe view's times 1.5. The views are painted in
// turn, round after round, so that each median is taken under the same load of the machine.
// Prints each figure; it is not a test.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_map_bench [map data folder]
//
// The data folder defaults to "Mapa" beside the program, then to data/map of the sources.
#include "BenchData.h"

#include "map/MapControl.h"
#include "map/MapData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace map;

namespace
{

struct Figures {
    double first = 0, median = 0, mean = 0, max = 0;
};

Figures summarise(std::vector<double> ms)
{
    Figures f;
    if (ms.empty())
        return f;
    f.first = ms.front();
    double sum = 0;
    for (double v : ms)
        sum += v;
    f.mean = sum / double(ms.size());
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.max = ms.back();
    return f;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Mapa"));
    if (!QFile::exists(QDir(folder).filePath(QLatin1String(MapData::kGazetteerFile))))
        folder = QStringLiteral(KOLVERA_SOURCE_DIR "/data/map");
    std::printf("map data: %s\n", qPrintable(QDir::toNativeSeparators(folder)));

    // Loading, as the program does at start (the first load), and again without the cache.
    QElapsedTimer t;
    t.start();
    QString error;
    const auto data = MapData::load(folder, &error);
    const double firstLoad = msSince(t);
    if (!data) {
        std::printf("cannot load the map data: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> loads;
    for (int i = 0; i < 5; ++i) {
        BaseMap base;
        Gazetteer gazetteer;
        t.restart();
        base.load(QDir(folder).filePath(QLatin1String(MapData::kBaseMapFile)), nullptr);
        gazetteer.loadShipped(QDir(folder).filePath(QLatin1String(MapData::kGazetteerFile)),
                              nullptr);
        loads.push_back(msSince(t));
    }
    const Figures load = summarise(loads);
    std::printf("load of the shipped data: first %.1f ms, again median %.1f ms, max %.1f ms "
                "(%d places, limit 300 ms)\n",
                firstLoad, load.median, load.max, data->gazetteer().placeCount());

    // Each view in its own control, so that the views can be painted in turn: a load on the
    // shared machine then falls on all of them alike.
    std::vector<std::unique_ptr<MapControl>> controls;
    auto newControl = [&]() -> Map & {
        controls.push_back(std::make_unique<MapControl>(folder));
        MapControl &control = *controls.back();
        control.resize(1280, 800);
        control.ShowToolbar(1);
        control.ShowToolbar(2);
        control.ShowToolbar(4);
        return *control.ActiveMap();
    };
    Map &europe = newControl();

    // A place search for a town name.
    const QStringList queries{QStringLiteral("Kraków,Poland"),
                              QStringLiteral("Warszawa,Polska"),
                              QStringLiteral("lodz"),
                              QStringLiteral("Köln,Germany"),
                              QStringLiteral("Osiek,Polska"),
                              QStringLiteral("Nowa Wieś,Polska"),
                              QStringLiteral("Bruxelles,Belgia"),
                              QStringLiteral("Amsterdam,Netherlands"),
                              QStringLiteral("Luxembourg,Luxembourg"),
                              QStringLiteral("London,United Kingdom"),
                              QStringLiteral("Monachium,Niemcy"),
                              QStringLiteral("Frankfurt"),
                              QStringLiteral("Rzeszów"),
                              QStringLiteral("Gdańsk,Poland"),
                              QStringLiteral("Paris,Francja"),
                              QStringLiteral("Wien"),
                              QStringLiteral("Bielsko-Biala"),
                              QStringLiteral("Zielona Góra,Polska"),
                              QStringLiteral("Dortmund,Niemcy"),
                              QStringLiteral("Eindhoven,Holandia")};
    std::vector<double> searches;
    int found = 0;
    for (int round = 0; round < 25; ++round) {
        for (const QString &q : queries) {
            t.restart();
            const MapFindResults r = europe.FindPlace(q);
            searches.push_back(msSince(t));
            found += r.Count() > 0;
        }
    }
    const Figures search = summarise(searches);
    std::printf(
        "FindPlace of a town name: mean %.3f ms, median %.3f ms, max %.3f ms over %zu searches "
        "(%d found, limit 5 ms)\n",
        search.mean, search.median, search.max, searches.size(), found);

    // 200 pushpins and a calculated route through the first 30 of the places.
    const Gazetteer &g = data->gazetteer();
    auto pinsAndRoute = [&](Map &m, const std::vector<int> &places) {
        for (size_t i = 0; i < 200 && i < places.size(); ++i) {
            const auto &p = g.place(places[i]);
            MapPushpin *pin =
                m.AddPushpin(MapLocation(g.displayName(places[i]), p.lat, p.lon, &m));
            pin->setNote(QStringLiteral("%1 %2").arg(i + 1).arg(p.name));
            pin->setSymbolNo(i % 2 ? MapSymbols::kPerson : MapSymbols::kPin);
        }
        for (size_t i = 0; i < 30 && i < places.size(); ++i) {
            const auto &p = g.place(places[i]);
            m.Route()->Waypoints()->AddWaypoint(MapLocation(p.name, p.lat, p.lon, &m),
                                                QStringLiteral("%1 %2").arg(i + 1).arg(p.name));
        }
        m.Route()->CalculateRoute();
    };

    // Europe: towns across the continent.
    std::mt19937 random(20240601);
    std::vector<int> towns;
    for (int i : data->placesByImportance()) {
        const auto &p = g.place(i);
        if (p.lat > 36 && p.lat < 62 && p.lon > -10 && p.lon < 33)
            towns.push_back(i);
        if (towns.size() >= 2000)
            break;
    }
    std::shuffle(towns.begin(), towns.end(), random);
    pinsAndRoute(europe, towns);
    europe.InitMap();

    // Town zoom (6 to 10) around Kraków: places near the town.
    std::vector<int> near;
    for (int i : data->placesByImportance()) {
        const auto &p = g.place(i);
        if (std::abs(p.lat - 50.06) < 0.6 && std::abs(p.lon - 19.94) < 0.9)
            near.push_back(i);
        if (near.size() >= 200)
            break;
    }
    for (int zoom = 6; zoom <= 10; ++zoom) {
        Map &m = newControl();
        m.InitMap();
        pinsAndRoute(m, near);
        m.goTo(50.06, 19.94);
        m.viewport().setZoom(zoom);
    }

    // Full repaints: each control's own paint of everything it shows, into a picture; one
    // unmeasured round, then 60 rounds of every view in turn (bench::wTurze).
    QImage image(controls.front()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> firsts(controls.size());
    std::vector<int> runs(controls.size(), 0);
    std::vector<std::function<bench::Czas()>> views;
    for (size_t v = 0; v < controls.size(); ++v)
        views.push_back([&, v] {
            image.fill(Qt::white);
            const bench::Czas c = bench::zmierz([&] { controls[v]->render(&image); });
            if (runs[v] == 0)
                firsts[v] = c.ms;
            if (argc > 2 && runs[v] == 1 && (v == 0 || v == 4))
                image.save(v == 0 ? QString::fromLocal8Bit(argv[2])
                                  : QString::fromLocal8Bit(argv[2]).replace(
                                        QLatin1String(".png"), QLatin1String("-zoom9.png")));
            ++runs[v];
            return c;
        });
    const bench::Tury paints = bench::wTurze(views, 60);
    const auto wall = [&paints](size_t v) {
        std::vector<double> ms;
        for (const bench::Czas &c : paints.czasy[v])
            ms.push_back(c.ms);
        return summarise(ms);
    };
    Figures paint = wall(0);
    paint.first = firsts[0];
    const bench::InTurn europa = paints.strona(0, 0);
    std::printf(
        "full repaint of Europe, 1280 x 800, 200 pushpins, route of 30 stops: first %.1f ms, "
        "median %.1f ms, mean %.1f ms, max %.1f ms (limit 16 ms; CPU median %.1f ms)\n",
        paint.first, paint.median, paint.mean, paint.max, europa.cpuMs);
    bool underGoal = true;
    for (int zoom = 6; zoom <= 10; ++zoom) {
        const Figures town = wall(size_t(zoom - 5));
        const bench::InTurn m = paints.strona(size_t(zoom - 5), 0);
        underGoal = underGoal && town.median < paint.median * 1.5;
        std::printf("full repaint at zoom %d around Kraków, %zu pushpins, route of 30 stops: "
                    "median %.1f ms, max %.1f ms (Europe: median %.1f ms, max %.1f ms; goal "
                    "median under %.1f ms); to Europe in turn %.2f (CPU %.1f ms, %.2f)\n",
                    zoom, near.size(), town.median, town.max, paint.median, paint.max,
                    paint.median * 1.5, m.ratio, m.cpuMs, m.cpuRatio);
    }
    std::printf("every town view under the Europe view's median x 1.5: %s\n",
                underGoal ? "yes" : "no");
    return bench::wynik();
}
