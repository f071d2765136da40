#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

// What part of the map a view shows: its centre, its zoom and its size in pixels. Zoom z shows
// the world square (GeoMath.h) as 256 * 2^z pixels.
namespace map
{

class MapViewport
{
public:
    static constexpr double kMinZoom = 3.0;
    static constexpr double kMaxZoom = 13.0;
    // A town and its surroundings fill a window.
    static constexpr double kTownZoom = 10.0;

    MapViewport();

    QSize size() const { return m_size; }
    void setSize(const QSize &size) { m_size = size.isEmpty() ? QSize(1, 1) : size; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double centerLatitude() const;
    double centerLongitude() const;
    void setCenter(double lat, double lon);

    // Pixel position of a point, and the point under a pixel.
    QPointF toPixel(double lat, double lon) const;
    QPointF worldToPixel(const QPointF &world256) const;
    void toLatLon(const QPointF &pixel, double &lat, double &lon) const;
    // The transform from base-map units (BaseMap::kWorldSize) to pixels.
    QTransform worldTransform() const;
    // The visible part of the map, in base-map units.
    QRectF visibleWorld() const;
    // Pixels per km at a latitude.
    double pixelsPerKm(double lat) const;

    void panBy(const QPointF &pixels);
    // Zooms by steps (positive in), keeping the point under the given pixel in place.
    void zoomAt(double steps, const QPointF &pixel);
    // The whole box in view, as close as it fits.
    void fit(double west, double south, double east, double north);

private:
    QPointF m_center; // base-map units
    double m_zoom = 4.0;
    QSize m_size{800, 600};
};

} // namespace map
