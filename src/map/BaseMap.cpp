/*
 * Loads a versioned base-map data file into levels of country outlines, borders and coastlines,
 * each point projected and scaled to a square of kWorldSize units. A header gives the format
 * version, the bounds as integers divided by a unit, the source world size and the number of
 * levels. Any read failure, bad header value, leftover bytes or empty first level clears every
 * level and reports the file as damaged.
 */
#include "map/BaseMap.h"

#include "map/DataFile.h"
#include "map/GeoMath.h"

namespace map
{

namespace
{

// Points of one ring or line: a count, then projected coordinate pairs (x first) as
// differences from the previous pair, the world being a square of `world` units.
QPolygonF readPoints(ByteReader &in, qint64 world)
{
    const quint32 n = in.count(2);
    QPolygonF out;
    out.reserve(qsizetype(n));
    const double scale = BaseMap::kWorldSize / double(world);
    qint64 x = 0, y = 0;
    // Stops early once the reader has failed, so a truncated file never loops over a count it
    // could not back.
    for (quint32 i = 0; i < n && in.ok(); ++i) {
        x += in.svarint();
        y += in.svarint();
        // A point outside the world square fails the reader and is not appended. The caller then
        // sees the failure through in.ok() and rejects the whole file.
        if (x < 0 || x > world || y < 0 || y > world) {
            in.fail();
            break;
        }
        out.append(QPointF(double(x) * scale, double(y) * scale));
    }
    return out;
}

} // namespace

bool BaseMap::load(const QString &path, QString *error)
{
    m_levels.clear();
    const QByteArray data = readDataFile(path, "KVBASEMP", error);
    if (data.isEmpty())
        return false;
    ByteReader in(data);
    const quint32 version = in.u32();
    const double west = in.i32(), south = in.i32(), east = in.i32(), north = in.i32();
    const double unit = in.u32();
    const qint64 world = in.u32();
    const int levels = in.u8();
    auto damaged = [&] {
        m_levels.clear();
        if (error)
            *error =
                QStringLiteral("%1: plik jest uszkodzony").arg(path.section(QLatin1Char('/'), -1));
        return false;
    };
    // Only format version 2 with one to eight levels is accepted.
    if (!in.ok() || version != 2 || unit <= 0 || world <= 0 || levels < 1 || levels > 8)
        return damaged();
    // For example, a stored west of -10500000 with unit 1000000 gives -10.5.
    m_west = west / unit;
    m_south = south / unit;
    m_east = east / unit;
    m_north = north / unit;
    if (!(m_west < m_east && m_south < m_north))
        return damaged();
    // The rectangle runs from its north-west corner to its south-east corner in world units.
    m_coverage =
        QRectF(mercator(m_north, m_west) * kWorldSize, mercator(m_south, m_east) * kWorldSize);

    for (int l = 0; l < levels && in.ok(); ++l) {
        Level level;
        const quint32 countries = in.count(3);
        for (quint32 c = 0; c < countries && in.ok(); ++c) {
            Country country;
            country.isoNumeric = in.u16();
            country.name = in.text();
            country.shape.setFillRule(Qt::OddEvenFill);
            const quint32 rings = in.count(1);
            for (quint32 r = 0; r < rings && in.ok(); ++r) {
                const QPolygonF ring = readPoints(in, world);
                // Counts every point read, including those of rings dropped for having fewer than
                // three points.
                level.pointCount += int(ring.size());
                if (ring.size() >= 3) {
                    country.shape.addPolygon(ring);
                    country.ringBounds.push_back(ring.boundingRect());
                    country.rings.push_back(ring);
                }
            }
            country.shape.closeSubpath();
            country.bounds = country.shape.boundingRect();
            level.countries.push_back(std::move(country));
        }
        // Borders come first, then coasts, each with its own count. Lines with fewer than two
        // points are counted but not kept.
        for (auto *lines : {&level.borders, &level.coasts}) {
            const quint32 n = in.count(1);
            lines->reserve(n);
            for (quint32 i = 0; i < n && in.ok(); ++i) {
                Line line;
                line.points = readPoints(in, world);
                line.bounds = line.points.boundingRect();
                level.pointCount += int(line.points.size());
                if (line.points.size() >= 2)
                    lines->push_back(std::move(line));
            }
        }
        m_levels.push_back(std::move(level));
    }
    // Trailing bytes mean the file does not match the format, so they count as damage just as a
    // short read does.
    if (!in.ok() || !in.atEnd() || m_levels.empty() || m_levels.front().countries.empty())
        return damaged();
    return true;
}

} // namespace map
