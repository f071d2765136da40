/*
 * Spherical distances and Web Mercator conversions in degrees. mercator maps a point into the unit
 * world square, inverseMercator maps it back, and kmPerWorldUnit gives that square's ground scale.
 */
#include "map/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace map
{

namespace
{
// This is the latitude where the Web Mercator square closes, so clamping to it keeps y within 0 to
// 1 and keeps the tangent finite near the poles.
constexpr double kMaxLatitude = 85.05112878;
double radians(double deg)
{
    return deg * std::numbers::pi / 180.0;
}
} // namespace

double greatCircleKm(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // min keeps sqrt(a) within asin's domain when rounding lifts it just above 1 for nearly
    // antipodal points.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

QPointF mercator(double lat, double lon)
{
    const double phi = radians(std::clamp(lat, -kMaxLatitude, kMaxLatitude));
    const double x = (lon + 180.0) / 360.0;
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0;
    return {x, y};
}

void inverseMercator(const QPointF &world, double &lat, double &lon)
{
    lon = world.x() * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * world.y());
    lat = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
}

double kmPerWorldUnit(double lat)
{
    // The square's width of 1 spans a whole parallel. At 60 degrees that is 40030 km × 0.5, about
    // 20015 km.
    return 2 * std::numbers::pi * kEarthRadiusKm * std::cos(radians(lat));
}

} // namespace map
