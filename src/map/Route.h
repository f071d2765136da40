#pragma once

#include "map/MapObjects.h"

#include <optional>

// The map's route: waypoints in order, a calculated road distance and the legs drawn between
// the waypoints. The road distance is an estimate: the great-circle legs through the
// waypoints times a detour factor (setting "Mapa" / "WspolczynnikObjazdu", default 1.25).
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
    static constexpr double kDefaultDetourFactor = 1.25;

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
    double m_distance = 0;
    int m_option = 0;
};

} // namespace map
