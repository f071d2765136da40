#pragma once

#include "map/MapObjects.h"
#include "map/RoadNetwork.h"

#include <optional>

// The map's route: waypoints in order, a calculated road distance and the legs drawn between
// the waypoints. When the map folder holds a prepared OpenStreetMap extract (RoadNetwork) each
// leg follows the roads (the fastest route by car); a leg without one, or with an end off the
// road network, is an estimate: the great-circle distance times a detour factor (setting
// "Mapa" / "WspolczynnikObjazdu", default 1.20), drawn straight.
namespace map
{

class MapRoute;

class MapWaypoint : public QObject
{
    Q_OBJECT
public:
    // How MoveWaypoint moves a waypoint.
    static constexpr int kEarlier = 2;
    static constexpr int kLater = 3;

    QString Name() const { return m_name; }
    void setName(const QString &name);
    MapLocation Location() const { return m_location; }
    // Its place in the route, 1 for the first.
    int ListPosition() const;
    // One place earlier (kEarlier) or later (kLater); false at the route's end in that
    // direction or for another value, and nothing moves.
    bool MoveWaypoint(int how);
    // Removes the waypoint; the later ones move one place up. The object is gone afterwards.
    void Delete();

private:
    friend class MapWaypoints;
    MapWaypoint(MapRoute *route, const MapLocation &location, const QString &name);
    MapRoute *m_route;
    MapLocation m_location;
    QString m_name;
};

class MapWaypoints : public QObject
{
    Q_OBJECT
public:
    explicit MapWaypoints(MapRoute *route);
    ~MapWaypoints() override;

    int Count() const { return int(m_items.size()); }
    MapWaypoint *Item(int i) const;
    // A new last waypoint; null for an invalid location.
    MapWaypoint *AddWaypoint(const MapLocation &location, const QString &name = QString());

    const std::vector<MapWaypoint *> &items() const { return m_items; }
    int positionOf(const MapWaypoint *w) const;
    bool move(MapWaypoint *w, int delta);
    void remove(MapWaypoint *w);
    void clear();

private:
    MapRoute *m_route;
    std::vector<MapWaypoint *> m_items;
};

class MapRoute : public QObject
{
    Q_OBJECT
public:
    // The factor that best fits road distances measured between well-known towns.
    static constexpr double kDefaultDetourFactor = 1.20;

    explicit MapRoute(Map *map);

    MapWaypoints *Waypoints() const { return m_waypoints; }
    // Works out the road distance through the waypoints in their order; false with fewer
    // than two waypoints.
    bool CalculateRoute();
    // Removes every waypoint and the calculated route.
    void ClearRoute();
    // Road length of the calculated route in km; none before CalculateRoute or after the
    // waypoints changed.
    std::optional<double> RouteDistance() const;
    bool IsCalculated() const { return m_calculated; }
    // Whether the calculated distance is (in part) an estimate rather than a road figure;
    // where it is shown, it says so ("ok. " before the number).
    bool IsEstimate() const { return m_estimate; }
    // The calculated legs, each from its waypoint to the next: along the roads, or the two
    // waypoints for an estimated leg.
    const std::vector<std::vector<GeoPoint>> &legPaths() const { return m_legs; }
    void SetRouteOption(int option) { m_option = option; }
    int RouteOption() const { return m_option; }

    // The factor from the settings; values that make no sense give the default.
    static double detourFactor();
    // Restores a calculated state read from a saved map.
    void setCalculated(bool calculated);

    Map *map() const { return m_map; }
    void waypointsChanged();

private:
    Map *m_map;
    MapWaypoints *m_waypoints;
    bool m_calculated = false;
    bool m_estimate = false;
    double m_distance = 0;
    std::vector<std::vector<GeoPoint>> m_legs;
    int m_option = 0;
};

} // namespace map
