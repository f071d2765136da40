#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

// The land, country borders and coasts of the map, read from the base map file. Points are
// kept in world coordinates of the projection (GeoMath.h) scaled to kWorldSize, so that a
// view draws them through one transform.
namespace map
{

class BaseMap
{
public:
    static constexpr double kWorldSize = 256.0;

    struct Country {
        int isoNumeric = 0;
        QString name;
        QPainterPath shape; // rings, odd-even filled (holes are rings too)
        QRectF bounds;
        // The same rings one by one, for drawing only the part a close view shows.
        std::vector<QPolygonF> rings;
        std::vector<QRectF> ringBounds;
    };
    struct Line {
        QPolygonF points;
        QRectF bounds;
    };
    struct Level {
        std::vector<Country> countries;
        std::vector<Line> borders;
        std::vector<Line> coasts;
        int pointCount = 0;
    };

    bool load(const QString &path, QString *error);

    bool isLoaded() const { return !m_levels.empty(); }
    int levelCount() const { return int(m_levels.size()); }
    // The coarse level first, then finer ones.
    const Level &level(int i) const { return m_levels[size_t(i)]; }
    // The area the data covers, in world coordinates.
    QRectF coverage() const { return m_coverage; }
    // Degrees of the covered box: west, south, east, north.
    double west() const { return m_west; }
    double south() const { return m_south; }
    double east() const { return m_east; }
    double north() const { return m_north; }

private:
    std::vector<Level> m_levels;
    QRectF m_coverage;
    double m_west = 0, m_south = 0, m_east = 0, m_north = 0;
};

} // namespace map
