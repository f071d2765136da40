#pragma once

#include <QPointF>

// Measures on the globe and the map's projection. Latitude and longitude are in degrees.
namespace map
{

// Mean radius of the earth (IUGG), the usual figure for great-circle distances.
inline constexpr double kEarthRadiusKm = 6371.0088;

// Great-circle distance in km (haversine formula); symmetric, 0 for equal points.
double greatCircleKm(double lat1, double lon1, double lat2, double lon2);

// Web Mercator: the world as a square of side 1, x growing to the east, y to the south.
// Latitudes beyond the projection's limit (about 85.05 degrees) are held at that limit.
QPointF mercator(double lat, double lon);
void inverseMercator(const QPointF &world, double &lat, double &lon);

// Ground size of one unit of the world square at a latitude, in km.
double kmPerWorldUnit(double lat);

} // namespace map
