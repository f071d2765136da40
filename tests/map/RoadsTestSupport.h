#pragma once

// A road network as a road test writes it (nodes, ways, turn restrictions), its extract, and the
// test's own shortest drive over it, which road legs are compared with.

#include "map/GeoMath.h"
#include "map/RoadNetwork.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace roadtest
{

using map::GeoPoint;

constexpr double kKmPerDegreeLat = 111.195;

// A point at a bearing (degrees clockwise from north) and distance from a centre.
inline GeoPoint atBearing(const GeoPoint &centre, double degrees, double km)
{
    const double b = degrees * M_PI / 180.0;
    return {centre.lat + km * std::cos(b) / kKmPerDegreeLat,
            centre.lon + km * std::sin(b) / (kKmPerDegreeLat * std::cos(centre.lat * M_PI / 180.0))};
}

// Nodes, ways of them (one-way in their node order) and turn restrictions.
struct Roads {
    std::vector<GeoPoint> nodes;
    struct Way {
        std::vector<int> nodes;
        bool oneway;
        const char *highway;
    };
    std::vector<Way> ways;
    // A turn restriction from a way to a way at a node that both ways end at: "no_..." bans that
    // turn, "only_..." every other turn from the first way there. One whose exceptions name cars
    // does not bind them.
    struct Restriction {
        int fromWay;
        int via;
        int toWay;
        const char *kind;
        // The OSM "except" tag: the kinds of vehicle the ban does not bind, ";" between them.
        QByteArray except = {};
        bool bindsCars() const { return !except.split(';').contains("motorcar"); }
    };
    std::vector<Restriction> restrictions;

    int node(double lat, double lon)
    {
        nodes.push_back({lat, lon});
        return int(nodes.size()) - 1;
    }
    int way(std::vector<int> wayNodes, bool oneway, const char *highway)
    {
        ways.push_back({std::move(wayNodes), oneway, highway});
        return int(ways.size()) - 1;
    }

    QByteArray osm() const
    {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" "
                       "generator=\"kolvera-test\">\n";
        for (size_t i = 0; i < nodes.size(); ++i)
            x += QStringLiteral(" <node id=\"%1\" lat=\"%2\" lon=\"%3\" version=\"1\"/>\n")
                     .arg(i + 1)
                     .arg(nodes[i].lat, 0, 'f', 7)
                     .arg(nodes[i].lon, 0, 'f', 7)
                     .toUtf8();
        for (size_t w = 0; w < ways.size(); ++w) {
            x += QStringLiteral(" <way id=\"%1\" version=\"1\">").arg(w + 1).toUtf8();
            for (int n : ways[w].nodes)
                x += QStringLiteral("<nd ref=\"%1\"/>").arg(n + 1).toUtf8();
            x += QStringLiteral("<tag k=\"highway\" v=\"%1\"/>")
                     .arg(QLatin1String(ways[w].highway))
                     .toUtf8();
            if (ways[w].oneway)
                x += "<tag k=\"oneway\" v=\"yes\"/>";
            x += "</way>\n";
        }
        for (size_t r = 0; r < restrictions.size(); ++r) {
            const Restriction &t = restrictions[r];
            x += QStringLiteral(" <relation id=\"%1\" version=\"1\"><member type=\"way\" ref=\"%2\" "
                                "role=\"from\"/><member type=\"node\" ref=\"%3\" role=\"via\"/>"
                                "<member type=\"way\" ref=\"%4\" role=\"to\"/><tag k=\"type\" "
                                "v=\"restriction\"/><tag k=\"restriction\" v=\"%5\"/>")
                     .arg(r + 1)
                     .arg(t.fromWay + 1)
                     .arg(t.via + 1)
                     .arg(t.toWay + 1)
                     .arg(QLatin1String(t.kind))
                     .toUtf8();
            if (!t.except.isEmpty())
                x += "<tag k=\"except\" v=\"" + t.except + "\"/>";
            x += "</relation>\n";
        }
        return x + "</osm>\n";
    }

    // Where a place meets a road: each piece of way (between two nodes) at the least distance.
    struct Foot {
        int from, to; // the piece's nodes, in the way's order
        int way;
        bool oneway;
        double t;       // how far along the piece, 0 to 1
        double pieceKm; // the piece's length
        double offKm;   // from the place to the piece
    };
    std::vector<Foot> feet(const GeoPoint &p) const
    {
        const double cosLat = std::cos(p.lat * M_PI / 180.0);
        std::vector<Foot> all;
        double best = std::numeric_limits<double>::max();
        for (size_t w = 0; w < ways.size(); ++w)
            for (size_t i = 1; i < ways[w].nodes.size(); ++i) {
                const int from = ways[w].nodes[i - 1], to = ways[w].nodes[i];
                const GeoPoint a = nodes[size_t(from)], b = nodes[size_t(to)];
                const double ax = (a.lon - p.lon) * cosLat * kKmPerDegreeLat,
                             ay = (a.lat - p.lat) * kKmPerDegreeLat;
                const double bx = (b.lon - p.lon) * cosLat * kKmPerDegreeLat,
                             by = (b.lat - p.lat) * kKmPerDegreeLat;
                const double dx = bx - ax, dy = by - ay;
                const double t = std::clamp(-(ax * dx + ay * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                const double off = std::hypot(ax + t * dx, ay + t * dy);
                all.push_back({from, to, int(w), ways[w].oneway, t,
                               map::greatCircleKm(a.lat, a.lon, b.lat, b.lon), off});
                best = std::min(best, off);
            }
        std::vector<Foot> nearest;
        for (const Foot &f : all)
            if (f.offKm <= best + 0.001)
                nearest.push_back(f);
        return nearest;
    }

    // A place whose nearest road point lies this near a node along its piece stands at that
    // junction: its car leaves by any road there and arrives from any, whatever the turns.
    static constexpr double kAtJunctionKm = 0.005;

    // The shortest drive from one place to another: to the nearest road, along the ways as
    // their directions allow, turning at a node only where the restrictions let a car and
    // never back the way it came but at a dead end, and from the destination's nearest road to
    // it. A car's state is the piece it drives and which way, so a turn is known at each node.
    double drive(const GeoPoint &from, const GeoPoint &to) const
    {
        struct Piece {
            int from, to, way;
            double km;
        };
        std::vector<Piece> pieces;
        std::vector<std::vector<size_t>> leaving(nodes.size());
        const auto add = [&](int a, int b, int w) {
            leaving[size_t(a)].push_back(pieces.size());
            pieces.push_back({a, b, w,
                              map::greatCircleKm(nodes[size_t(a)].lat, nodes[size_t(a)].lon,
                                                 nodes[size_t(b)].lat, nodes[size_t(b)].lon)});
        };
        for (size_t w = 0; w < ways.size(); ++w)
            for (size_t i = 1; i < ways[w].nodes.size(); ++i) {
                add(ways[w].nodes[i - 1], ways[w].nodes[i], int(w));
                if (!ways[w].oneway)
                    add(ways[w].nodes[i], ways[w].nodes[i - 1], int(w));
            }
        std::vector<std::vector<int>> neighbours(nodes.size());
        for (const Piece &p : pieces) {
            neighbours[size_t(p.from)].push_back(p.to);
            neighbours[size_t(p.to)].push_back(p.from);
        }
        const auto turnAllowed = [&](int fromNode, int fromWay, int via, int toNode, int toWay) {
            std::vector<int> around = neighbours[size_t(via)];
            std::sort(around.begin(), around.end());
            around.erase(std::unique(around.begin(), around.end()), around.end());
            if (toNode == fromNode && around.size() > 1)
                return false;
            for (const Restriction &r : restrictions) {
                if (r.via != via || r.fromWay != fromWay || !r.bindsCars())
                    continue;
                const bool only = QByteArray(r.kind).startsWith("only_");
                if (only != (r.toWay == toWay))
                    return false;
            }
            return true;
        };

        // The junctions a place stands at, each with the way along its piece to it.
        const auto standsAt = [](const Foot &f) {
            std::vector<std::pair<int, double>> at;
            if (f.t * f.pieceKm <= kAtJunctionKm)
                at.emplace_back(f.from, f.t * f.pieceKm);
            if ((1 - f.t) * f.pieceKm <= kAtJunctionKm)
                at.emplace_back(f.to, (1 - f.t) * f.pieceKm);
            return at;
        };

        double best = std::numeric_limits<double>::max();
        const auto starts = feet(from), ends = feet(to);
        std::vector<double> dist(pieces.size(), std::numeric_limits<double>::max());
        using Item = std::pair<double, size_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        // A piece driven to its end from a place on it.
        for (const Foot &s : starts) {
            for (size_t p = 0; p < pieces.size(); ++p) {
                const Piece &q = pieces[p];
                if (q.way != s.way)
                    continue;
                double km = -1;
                if (q.from == s.from && q.to == s.to)
                    km = s.offKm + (1 - s.t) * s.pieceKm;
                else if (q.from == s.to && q.to == s.from)
                    km = s.offKm + s.t * s.pieceKm;
                if (km >= 0 && km < dist[p]) {
                    dist[p] = km;
                    queue.push({km, p});
                }
            }
            for (const Foot &e : ends)
                if (e.from == s.from && e.to == s.to && (!s.oneway || e.t >= s.t))
                    best = std::min(best, s.offKm + std::abs(e.t - s.t) * s.pieceKm + e.offKm);
            // From a junction the place stands at, by any road there.
            for (const auto &[node, along] : standsAt(s)) {
                for (const size_t p : leaving[size_t(node)]) {
                    const double km = s.offKm + along + pieces[p].km;
                    if (km < dist[p]) {
                        dist[p] = km;
                        queue.push({km, p});
                    }
                }
                for (const Foot &e : ends) {
                    // Straight onto the destination's piece, or to the junction it stands at.
                    if (e.from == node)
                        best = std::min(best, s.offKm + along + e.t * e.pieceKm + e.offKm);
                    if (e.to == node && !e.oneway)
                        best = std::min(best, s.offKm + along + (1 - e.t) * e.pieceKm + e.offKm);
                    for (const auto &[endNode, endAlong] : standsAt(e))
                        if (endNode == node)
                            best = std::min(best, s.offKm + along + endAlong + e.offKm);
                }
            }
        }
        while (!queue.empty()) {
            const auto [d, p] = queue.top();
            queue.pop();
            if (d > dist[p])
                continue;
            const Piece &in = pieces[p];
            // Into the destination's piece at its node.
            for (const Foot &e : ends) {
                const auto into = [&](int at, int next, double km) {
                    if (at == in.to && turnAllowed(in.from, in.way, at, next, e.way))
                        best = std::min(best, d + km + e.offKm);
                };
                into(e.from, e.to, e.t * e.pieceKm);
                if (!e.oneway)
                    into(e.to, e.from, (1 - e.t) * e.pieceKm);
                // Into a junction the destination stands at, by any road.
                for (const auto &[node, along] : standsAt(e))
                    if (in.to == node)
                        best = std::min(best, d + along + e.offKm);
            }
            for (const size_t n : leaving[size_t(in.to)]) {
                const Piece &out = pieces[n];
                if (!turnAllowed(in.from, in.way, in.to, out.to, out.way) || d + out.km >= dist[n])
                    continue;
                dist[n] = d + out.km;
                queue.push({dist[n], n});
            }
        }
        return best;
    }
};

// The legs from a place to every other and back that differ from the test's own drive.
inline QStringList legsNotTheDrive(map::RoadNetwork &net, const Roads &roads,
                                   const std::vector<GeoPoint> &places, size_t place,
                                   double toleranceKm, double toleranceShare)
{
    QStringList wrong;
    for (size_t other = 0; other < places.size(); ++other) {
        if (other == place)
            continue;
        for (const auto &[from, to] :
             {std::pair{places[place], places[other]}, std::pair{places[other], places[place]}}) {
            const double drive = roads.drive(from, to);
            const auto leg = net.route(from, to);
            if (!leg || std::abs(leg->km - drive) > std::max(toleranceKm, toleranceShare * drive))
                wrong << QStringLiteral("[%1 %2] -> [%3 %4]: %5 km, the drive %6 km")
                             .arg(from.lat, 0, 'f', 5)
                             .arg(from.lon, 0, 'f', 5)
                             .arg(to.lat, 0, 'f', 5)
                             .arg(to.lon, 0, 'f', 5)
                             .arg(leg ? QString::number(leg->km, 'f', 2) : QStringLiteral("none"))
                             .arg(drive, 0, 'f', 2);
        }
    }
    return wrong;
}

} // namespace roadtest
