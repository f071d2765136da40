#pragma once

#include "map/MapObjects.h"

// Drawings on the map, drawn in their order (the newest on top): lines, marks and text boxes.
namespace map
{

class MapShape;
class MapShapes;

// The outline of a shape: colour as a Windows colour number (blue in the high byte, so 255 is
// red), weight in pixels, and for lines an arrowhead at the end when LineFlag is on.
class MapLineFormat : public QObject
{
    Q_OBJECT
public:
    int LineColour() const { return m_colour; }
    void setLineColour(int colour);
    double LineWeight() const { return m_weight; }
    void setLineWeight(double weight);
    bool LineFlag() const { return m_flag; }
    void setLineFlag(bool flag);

private:
    friend class MapShape;
    explicit MapLineFormat(MapShape *shape);
    MapShape *m_shape;
    int m_colour = 0;
    double m_weight = 1;
    bool m_flag = false;
};

class MapShape : public QObject
{
    Q_OBJECT
public:
    // What ShapeKind tells: every shape made by AddShape is a mark, whatever its form.
    static constexpr int kMark = 1;
    static constexpr int kLine = 2;
    static constexpr int kTextBox = 3;
    // Forms of a mark (the kind passed to AddShape).
    static constexpr int kRectangle = 1;
    static constexpr int kOval = 9;

    int ShapeKind() const { return m_kind; }
    int form() const { return m_form; }
    QString ShapeText() const { return m_text; }
    void setShapeText(const QString &text);
    MapLineFormat *ShapeLine() const { return m_line; }
    // The centre (marks, text boxes) or the start (lines).
    MapLocation Location() const { return m_location; }
    MapLocation endLocation() const { return m_end; }
    // Marks: km on the ground; text boxes: pixels on the screen.
    double width() const { return m_width; }
    double height() const { return m_height; }
    // Removes the shape; the later ones move one place up. The object is gone afterwards.
    void Delete();

private:
    friend class MapShapes;
    friend class MapLineFormat;
    void changed();
    MapShape(MapShapes *shapes, int kind, int form, const MapLocation &location,
             const MapLocation &end, double width, double height);
    MapShapes *m_shapes;
    int m_kind;
    int m_form;
    MapLocation m_location;
    MapLocation m_end;
    double m_width;
    double m_height;
    QString m_text;
    MapLineFormat *m_line;
};

class MapShapes : public QObject
{
    Q_OBJECT
public:
    explicit MapShapes(Map *map);
    ~MapShapes() override;

    int Count() const { return int(m_items.size()); }
    MapShape *Item(int i) const;
    MapShape *AddLine(const MapLocation &from, const MapLocation &to);
    // A mark of a form (kRectangle, kOval) around a location, width and height in km.
    MapShape *AddShape(int form, const MapLocation &location, double width, double height);
    // A box with a text, width and height in pixels, centred on the location.
    MapShape *AddTextBox(const MapLocation &location, double width, double height);

    const std::vector<MapShape *> &items() const { return m_items; }
    void remove(MapShape *shape);
    void clear();
    Map *map() const { return m_map; }
    void changed();

private:
    MapShape *append(MapShape *shape);
    Map *m_map;
    std::vector<MapShape *> m_items;
};

} // namespace map
