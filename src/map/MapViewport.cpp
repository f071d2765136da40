/*
 * Converts between latitude and longitude, base-map units and window pixels for one view. A
 * geographic point goes through mercator into a square of BaseMap::kWorldSize units. The view
 * stores its centre in those units, and the factor 2^zoom scales units to pixels around the
 * window's middle. Every conversion, pan and zoom is computed from the centre, zoom and size, so
 * the size should be set before fit or zoomAt for their results to match the window.
 */
#include "map/MapViewport.h"

#include "map/BaseMap.h"
#include "map/GeoMath.h"

#include <algorithm>
#include <cmath>

namespace map
{

MapViewport::MapViewport()
{
    // Starts centred on latitude 52, longitude 15, at the default zoom of 4.
    setCenter(52.0, 15.0);
}

void MapViewport::setZoom(double zoom)
{
    // A zoom past either limit (3 or 13) is cut to the limit; fit and zoomAt both go through here.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

double MapViewport::centerLatitude() const
{
    double lat = 0, lon = 0;
    inverseMercator(m_center / BaseMap::kWorldSize, lat, lon);
    return lat;
}

double MapViewport::centerLongitude() const
{
    double lat = 0, lon = 0;
    inverseMercator(m_center / BaseMap::kWorldSize, lat, lon);
    return lon;
}

void MapViewport::setCenter(double lat, double lon)
{
    m_center = mercator(lat, lon) * BaseMap::kWorldSize;
}

QTransform MapViewport::worldTransform() const
{
    const double s = std::exp2(m_zoom);
    QTransform t;
    t.translate(m_size.width() / 2.0, m_size.height() / 2.0);
    t.scale(s, s);
    t.translate(-m_center.x(), -m_center.y());
    return t;
}

QPointF MapViewport::worldToPixel(const QPointF &world256) const
{
    // The offset from the centre is scaled, then moved to the window's middle: at zoom 1 in an
    // 800-pixel-wide window, a point 10 units east of the centre lands at 10 * 2 + 400 = 420.
    const double s = std::exp2(m_zoom);
    return {(world256.x() - m_center.x()) * s + m_size.width() / 2.0,
            (world256.y() - m_center.y()) * s + m_size.height() / 2.0};
}

QPointF MapViewport::toPixel(double lat, double lon) const
{
    return worldToPixel(mercator(lat, lon) * BaseMap::kWorldSize);
}

void MapViewport::toLatLon(const QPointF &pixel, double &lat, double &lon) const
{
    const double s = std::exp2(m_zoom);
    // This undoes worldToPixel step by step.
    const QPointF world((pixel.x() - m_size.width() / 2.0) / s + m_center.x(),
                        (pixel.y() - m_size.height() / 2.0) / s + m_center.y());
    inverseMercator(world / BaseMap::kWorldSize, lat, lon);
}

QRectF MapViewport::visibleWorld() const
{
    const double s = std::exp2(m_zoom);
    const double w = m_size.width() / s, h = m_size.height() / s;
    return {m_center.x() - w / 2, m_center.y() - h / 2, w, h};
}

double MapViewport::pixelsPerKm(double lat) const
{
    return BaseMap::kWorldSize * std::exp2(m_zoom) / kmPerWorldUnit(lat);
}

void MapViewport::panBy(const QPointF &pixels)
{
    const double s = std::exp2(m_zoom);
    // The centre moves against the drag and is held inside the world square.
    m_center -= pixels / s;
    m_center.setX(std::clamp(m_center.x(), 0.0, BaseMap::kWorldSize));
    m_center.setY(std::clamp(m_center.y(), 0.0, BaseMap::kWorldSize));
}

void MapViewport::zoomAt(double steps, const QPointF &pixel)
{
    // The world point under the pixel is found before the zoom changes, then the centre is moved
    // so that the same point maps back to that pixel after the clamped zoom.
    const double before = std::exp2(m_zoom);
    const QPointF world((pixel.x() - m_size.width() / 2.0) / before + m_center.x(),
                        (pixel.y() - m_size.height() / 2.0) / before + m_center.y());
    setZoom(m_zoom + steps);
    const double after = std::exp2(m_zoom);
    m_center = QPointF(world.x() - (pixel.x() - m_size.width() / 2.0) / after,
                       world.y() - (pixel.y() - m_size.height() / 2.0) / after);
}

void MapViewport::fit(double west, double south, double east, double north)
{
    const QPointF a = mercator(north, west) * BaseMap::kWorldSize;
    const QPointF b = mercator(south, east) * BaseMap::kWorldSize;
    m_center = (a + b) / 2;
    // The 1e-9 floor keeps a single-point box from dividing by zero; such a box ends at kMaxZoom.
    // A box 100 units wide in an 800-pixel window gives log2(8) = 3.
    const double w = std::max(1e-9, b.x() - a.x()), h = std::max(1e-9, b.y() - a.y());
    setZoom(std::log2(std::min(m_size.width() / w, m_size.height() / h)));
}

} // namespace map
