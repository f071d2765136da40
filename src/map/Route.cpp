/*
 * Keeps a route as an ordered list of waypoints and works out its length leg by leg. MapWaypoints
 * owns the waypoint objects and deletes them. It reports each addition, move and removal to its
 * MapRoute, which marks the route as not calculated and touches the map. CalculateRoute takes each
 * pair of neighbouring places and routes it over the map folder's road network when a database
 * loads and gives a leg. Otherwise it counts the great-circle distance times the configured detour
 * factor and marks the whole result as an estimate.
 */
#include "map/Route.h"

#include "core/Settings.h"
#include "map/GeoMath.h"
#include "map/Map.h"

#include <QLocale>

#include <algorithm>

namespace map
{

// ---- MapWaypoint ----

MapWaypoint::MapWaypoint(MapRoute *route, const MapLocation &location, const QString &name)
    : QObject(nullptr), m_route(route), m_location(location), m_name(name)
{
}

void MapWaypoint::setName(const QString &name)
{
    m_name = name;
    // A new name leaves the route's length unchanged, so the route stays calculated and only the
    // map is touched.
    m_route->map()->touch();
}

int MapWaypoint::ListPosition() const
{
    // The position is 1-based, and it is 0 when this waypoint is no longer in the list.
    return m_route->Waypoints()->positionOf(this);
}

bool MapWaypoint::MoveWaypoint(int how)
{
    if (how != kEarlier && how != kLater) {
        m_route->map()->setLastError(
            QStringLiteral("Nieznany sposób przesunięcia punktu trasy: %1.").arg(how));
        return false;
    }
    // kEarlier swaps the waypoint with the one before it and kLater with the one after; at either
    // end of the list move returns false.
    return m_route->Waypoints()->move(this, how == kEarlier ? -1 : 1);
}

void MapWaypoint::Delete()
{
    m_route->Waypoints()->remove(this);
}

// ---- MapWaypoints ----

MapWaypoints::MapWaypoints(MapRoute *route) : QObject(route), m_route(route) {}

MapWaypoints::~MapWaypoints()
{
    for (MapWaypoint *w : m_items)
        delete w;
}

MapWaypoint *MapWaypoints::Item(int i) const
{
    // Item(1) is the first waypoint; any other index outside 1..Count() gives null.
    return i >= 1 && i <= Count() ? m_items[size_t(i - 1)] : nullptr;
}

MapWaypoint *MapWaypoints::AddWaypoint(const MapLocation &location, const QString &name)
{
    if (!location.isValid()) {
        m_route->map()->setLastError(QStringLiteral("Nie wskazano miejsca punktu trasy."));
        return nullptr;
    }
    auto *w = new MapWaypoint(m_route, location, name);
    m_items.push_back(w);
    m_route->waypointsChanged();
    return w;
}

int MapWaypoints::positionOf(const MapWaypoint *w) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), w);
    return it == m_items.end() ? 0 : int(it - m_items.begin()) + 1;
}

bool MapWaypoints::move(MapWaypoint *w, int delta)
{
    const int from = positionOf(w) - 1;
    const int to = from + delta;
    // A from below zero means the waypoint is not in the list.
    if (from < 0 || to < 0 || to >= int(m_items.size()))
        return false;
    std::swap(m_items[size_t(from)], m_items[size_t(to)]);
    m_route->waypointsChanged();
    return true;
}

void MapWaypoints::remove(MapWaypoint *w)
{
    const auto it = std::find(m_items.begin(), m_items.end(), w);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    delete w;
    m_route->waypointsChanged();
}

void MapWaypoints::clear()
{
    // The list is emptied before any waypoint is deleted. Unlike remove, this reports no change;
    // ClearRoute resets the route state itself.
    const auto items = std::move(m_items);
    m_items.clear();
    for (MapWaypoint *w : items)
        delete w;
}

// ---- MapRoute ----

MapRoute::MapRoute(Map *map) : QObject(map), m_map(map), m_waypoints(new MapWaypoints(this)) {}

double MapRoute::detourFactor()
{
    const QVariant v = core::readSetting(
        QStringLiteral("Mapa"), QStringLiteral("WspolczynnikObjazdu"), kDefaultDetourFactor);
    QString text = v.toString().trimmed();
    bool ok = false;
    // The setting is read first as "1.3", then in the Polish form "1,3". Text that is unreadable
    // in both forms, or a factor outside 1 to 5, gives the default.
    double factor = QLocale::c().toDouble(text, &ok);
    if (!ok)
        factor = QLocale(QLocale::Polish, QLocale::Poland).toDouble(text, &ok);
    // A road is never shorter than the straight line, nor many times longer.
    if (!ok || !(factor >= 1.0 && factor <= 5.0))
        return kDefaultDetourFactor;
    return factor;
}

bool MapRoute::CalculateRoute()
{
    const auto &items = m_waypoints->items();
    if (items.size() < 2) {
        m_map->setLastError(QStringLiteral("Trasa musi mieć co najmniej dwa punkty."));
        m_calculated = false;
        m_map->touch();
        return false;
    }
    const std::shared_ptr<RoadNetwork> roads =
        m_map->data() ? RoadNetwork::forFolder(m_map->data()->folder()) : nullptr;
    const double factor = detourFactor();
    double km = 0;
    bool estimate = false;
    std::vector<std::vector<GeoPoint>> legs;
    for (size_t i = 1; i < items.size(); ++i) {
        const MapLocation a = items[i - 1]->Location(), b = items[i]->Location();
        const GeoPoint from{a.Latitude(), a.Longitude()}, to{b.Latitude(), b.Longitude()};
        // Below 0.001 km (one metre) the leg adds no distance, and its path is just the two
        // places.
        const double straight = greatCircleKm(from.lat, from.lon, to.lat, to.lon);
        std::vector<GeoPoint> path{from};
        // Two stops at one place are no way at all, with or without roads.
        if (straight < 0.001) {
        } else if (const auto leg = roads ? roads->route(from, to) : std::nullopt) {
            km += leg->km;
            path.insert(path.end(), leg->path.begin(), leg->path.end());
        } else {
            // For example, 10 km in a straight line with a factor of 1.3 counts as 13 km.
            km += straight * factor;
            estimate = true;
        }
        // The road path runs between road points, so the places themselves are put at both ends of
        // each leg.
        path.push_back(to);
        legs.push_back(std::move(path));
    }
    m_distance = km;
    // A single estimated leg is enough to mark the whole distance as an estimate.
    m_estimate = estimate;
    m_legs = std::move(legs);
    m_calculated = true;
    m_map->touch();
    return true;
}

void MapRoute::ClearRoute()
{
    m_waypoints->clear();
    m_calculated = false;
    m_estimate = false;
    m_distance = 0;
    m_legs.clear();
    m_map->touch();
}

std::optional<double> MapRoute::RouteDistance() const
{
    if (!m_calculated) {
        m_map->setLastError(QStringLiteral("Trasa nie została wyznaczona."));
        return std::nullopt;
    }
    return m_distance;
}

void MapRoute::setCalculated(bool calculated)
{
    // Recalculating can fail when there are fewer than two waypoints, and the route then stays not
    // calculated.
    if (calculated)
        CalculateRoute();
    else
        m_calculated = false;
}

void MapRoute::waypointsChanged()
{
    m_calculated = false;
    m_map->touch();
}

} // namespace map
