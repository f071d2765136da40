/*
 * Keeps the map's drawings as an ordered list of MapShape objects owned by MapShapes, each shape
 * owning its MapLineFormat outline. MapShapes checks the input and creates lines, marks and text
 * boxes; bad input sets the map's last error and returns null. Every add, remove and clear calls
 * Map::touch, and so does every edit: outline setters go through MapShape::changed, and both that
 * and setShapeText reach MapShapes::changed.
 */
#include "map/Shapes.h"

#include "map/Map.h"

#include <algorithm>

namespace map
{

// ---- MapLineFormat ----

MapLineFormat::MapLineFormat(MapShape *shape) : QObject(shape), m_shape(shape) {}

void MapLineFormat::setLineColour(int colour)
{
    // Only the low 24 bits are kept, so a high byte is dropped: 0x01000000 | 255 is stored as 255.
    m_colour = colour & 0xffffff;
    m_shape->changed();
}

void MapLineFormat::setLineWeight(double weight)
{
    // Out-of-range weights are clamped rather than refused: 0 becomes 0.25 and 80 becomes 50.
    m_weight = std::clamp(weight, 0.25, 50.0);
    m_shape->changed();
}

void MapLineFormat::setLineFlag(bool flag)
{
    m_flag = flag;
    m_shape->changed();
}

// ---- MapShape ----

MapShape::MapShape(MapShapes *shapes, int kind, int form, const MapLocation &location,
                   const MapLocation &end, double width, double height)
    : QObject(nullptr), m_shapes(shapes), m_kind(kind), m_form(form), m_location(location),
      m_end(end), m_width(width), m_height(height), m_line(new MapLineFormat(this))
{
}

void MapShape::setShapeText(const QString &text)
{
    m_text = text;
    m_shapes->changed();
}

void MapShape::changed()
{
    m_shapes->changed();
}

void MapShape::Delete()
{
    m_shapes->remove(this);
}

// ---- MapShapes ----

MapShapes::MapShapes(Map *map) : QObject(map), m_map(map) {}

// The list owns its shapes, so they are deleted with it.
MapShapes::~MapShapes()
{
    for (MapShape *s : m_items)
        delete s;
}

MapShape *MapShapes::Item(int i) const
{
    // Positions start at 1; 0, negatives and anything past Count give null.
    return i >= 1 && i <= Count() ? m_items[size_t(i - 1)] : nullptr;
}

MapShape *MapShapes::append(MapShape *shape)
{
    m_items.push_back(shape);
    m_map->touch();
    return shape;
}

MapShape *MapShapes::AddLine(const MapLocation &from, const MapLocation &to)
{
    if (!from.isValid() || !to.isValid()) {
        m_map->setLastError(QStringLiteral("Nie wskazano końców linii."));
        return nullptr;
    }
    return append(new MapShape(this, MapShape::kLine, 0, from, to, 0, 0));
}

MapShape *MapShapes::AddShape(int form, const MapLocation &location, double width, double height)
{
    // Writing the size checks as !(x > 0) also rejects NaN, along with zero and negative sizes.
    if (!location.isValid() || (form != MapShape::kRectangle && form != MapShape::kOval) ||
        !(width > 0) || !(height > 0)) {
        m_map->setLastError(QStringLiteral("Nie można narysować znaku (rodzaj %1).").arg(form));
        return nullptr;
    }
    return append(
        new MapShape(this, MapShape::kMark, form, location, MapLocation(), width, height));
}

MapShape *MapShapes::AddTextBox(const MapLocation &location, double width, double height)
{
    if (!location.isValid() || !(width > 0) || !(height > 0)) {
        m_map->setLastError(QStringLiteral("Nie można narysować pola tekstowego."));
        return nullptr;
    }
    return append(
        new MapShape(this, MapShape::kTextBox, 0, location, MapLocation(), width, height));
}

void MapShapes::remove(MapShape *shape)
{
    // A shape that is not in this list is left alone and not deleted.
    const auto it = std::find(m_items.begin(), m_items.end(), shape);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    delete shape;
    m_map->touch();
}

void MapShapes::clear()
{
    // Moving the list out and clearing it leaves m_items empty before any shape is deleted.
    const auto items = std::move(m_items);
    m_items.clear();
    for (MapShape *s : items)
        delete s;
    m_map->touch();
}

void MapShapes::changed()
{
    m_map->touch();
}

} // namespace map
