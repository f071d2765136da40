#pragma once

#include "map/MapObjects.h"

#include <QPainter>
#include <QRectF>

#include <functional>
#include <vector>

// Draws a map view (on a widget, a picture or a printer page) and tells what lies under a
// point of it. Pushpins stand on their place, waypoints are numbered flags on a pole beside
// it, so a pushpin and a waypoint at one place are picked apart.
namespace map
{

class Map;
class MapData;
class MapViewport;
class MapWaypoint;

class MapRenderer
{
public:
    struct Options {
        bool scaleBar = true;
        MapSelection selection;
    };

    // The sources of what the map shows; with roads, the road data of a drawn route too.
    static QString attribution(bool roads = false);
    // Whether the route is drawn along roads of an OpenStreetMap extract.
    static bool routeFollowsRoads(const Map &map);

    static void render(QPainter &painter, const MapViewport &view, const MapData &data,
                       const Map &map, const Options &options);
    // What a pick at a pixel selects: the topmost pushpin or waypoint flag there, else the
    // bare location (the map names it after the nearest town).
    static MapSelection hitTest(const MapViewport &view, Map &map, const QPointF &pixel);

    // Where a pushpin's symbol and a waypoint's flag are drawn, for a point at a pixel.
    static QRectF pushpinRect(const QPointF &point, const QSizeF &symbolSize);
    static QRectF flagRect(const QPointF &point, int position);
    static QRectF poleRect(const QPointF &point);
    // Where the scale bar and the attribution stand in a view.
    static QRectF scaleBarRect(const MapViewport &view);
    static QRectF attributionRect(const MapViewport &view, bool roads = false);
    // Where a town's name goes: right of its dot, or beside what covers that place; a null
    // rectangle when every place is covered or taken by another name. covered gives what covers
    // a rectangle (nullptr for nothing), taken whether another name is there.
    static QRectF townLabelRect(const QPointF &point, const QSizeF &size,
                                const std::function<const QRectF *(const QRectF &)> &covered,
                                const std::function<bool(const QRectF &)> &taken);

private:
    static void drawBase(QPainter &p, const MapViewport &view, const MapData &data);
    static void drawTowns(QPainter &p, const MapViewport &view, const MapData &data,
                          const std::vector<QRectF> &covered);
    static double scaleBarKm(const MapViewport &view);
    static void drawRoute(QPainter &p, const MapViewport &view, const Map &map);
    static void drawShapes(QPainter &p, const MapViewport &view, const Map &map);
    static void drawWaypoints(QPainter &p, const MapViewport &view, const Map &map,
                              const Options &options);
    static void drawPushpins(QPainter &p, const MapViewport &view, const Map &map,
                             const Options &options);
    static void drawScaleBar(QPainter &p, const MapViewport &view);
    static void drawAttribution(QPainter &p, const MapViewport &view, bool roads);
};

// A Windows colour number (blue in the high byte) as a colour.
QColor colourFromNumber(int bgr);

} // namespace map
