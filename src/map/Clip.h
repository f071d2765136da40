#pragma once

#include <QPolygonF>
#include <QRectF>

#include <vector>

// Cutting outlines to a rectangle, so that a close view draws only the part it shows.
namespace map
{

// The part of a closed ring inside the rectangle (Sutherland-Hodgman); the cut follows the
// rectangle's edges, so rings filled together keep their odd-even filling inside it. Empty
// when nothing of the ring lies inside.
QPolygonF clipRing(const QPolygonF &ring, const QRectF &rect);

// The runs of a line whose segments touch the rectangle, each run with the points just outside
// it, appended to out.
void clipPolyline(const QPolygonF &line, const QRectF &rect, std::vector<QPolygonF> &out);

} // namespace map
