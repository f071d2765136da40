/*
 * Clips outlines against an axis-aligned rectangle. clipRing runs four Sutherland-Hodgman passes
 * through clipEdge, for the left, right, top and bottom edges in that order, each pass taking the
 * previous pass's polygon. Each pass keeps the points on the inside and adds a crossing point
 * wherever the outline passes the edge. clipPolyline instead cuts a line into runs of consecutive
 * segments whose bounding boxes meet the rectangle.
 */
#include "map/Clip.h"

#include <algorithm>

namespace map
{

namespace
{

// One pass of the clipping against one edge: inside(p) tells the kept side, cross(a, b) the
// point where the segment meets the edge.
template <typename Inside, typename Cross>
QPolygonF clipEdge(const QPolygonF &in, Inside inside, Cross cross)
{
    QPolygonF out;
    if (in.isEmpty())
        return out;
    out.reserve(in.size() + 4);
    // Starting from the last point treats the ring as closed, so the segment from the last point
    // back to the first is clipped too.
    QPointF prev = in.back();
    bool prevIn = inside(prev);
    for (const QPointF &p : in) {
        const bool pIn = inside(p);
        // A change of side means the segment crosses the edge. An entering segment adds the
        // crossing and then p, while a leaving one adds only the crossing.
        if (pIn != prevIn)
            out << cross(prev, p);
        if (pIn)
            out << p;
        prev = p;
        prevIn = pIn;
    }
    return out;
}

QPointF atX(const QPointF &a, const QPointF &b, double x)
{
    // Only reached for a segment whose ends lie on opposite sides of x, so the divisor is nonzero:
    // a=(0,0), b=(4,2) and x=2 give t=0.5 and the point (2,1).
    const double t = (x - a.x()) / (b.x() - a.x());
    return {x, a.y() + t * (b.y() - a.y())};
}

QPointF atY(const QPointF &a, const QPointF &b, double y)
{
    const double t = (y - a.y()) / (b.y() - a.y());
    return {a.x() + t * (b.x() - a.x()), y};
}

bool segmentTouches(const QPointF &a, const QPointF &b, const QRectF &r)
{
    // Compares the segment's bounding box with the rectangle, so a diagonal segment passing just
    // outside a corner still counts as touching.
    return std::max(a.x(), b.x()) >= r.left() && std::min(a.x(), b.x()) <= r.right() &&
           std::max(a.y(), b.y()) >= r.top() && std::min(a.y(), b.y()) <= r.bottom();
}

} // namespace

QPolygonF clipRing(const QPolygonF &ring, const QRectF &rect)
{
    const double l = rect.left(), r = rect.right(), t = rect.top(), b = rect.bottom();
    QPolygonF p = clipEdge(
        ring, [l](const QPointF &q) { return q.x() >= l; },
        [l](const QPointF &a, const QPointF &c) { return atX(a, c, l); });
    p = clipEdge(
        p, [r](const QPointF &q) { return q.x() <= r; },
        [r](const QPointF &a, const QPointF &c) { return atX(a, c, r); });
    p = clipEdge(
        p, [t](const QPointF &q) { return q.y() >= t; },
        [t](const QPointF &a, const QPointF &c) { return atY(a, c, t); });
    p = clipEdge(
        p, [b](const QPointF &q) { return q.y() <= b; },
        [b](const QPointF &a, const QPointF &c) { return atY(a, c, b); });
    // A ring that clipped away entirely, or down to a point or a line, gives an empty polygon.
    return p.size() >= 3 ? p : QPolygonF();
}

void clipPolyline(const QPolygonF &line, const QRectF &rect, std::vector<QPolygonF> &out)
{
    QPolygonF run;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (segmentTouches(line[i - 1], line[i], rect)) {
            // A run opens with the segment's first point, which may lie outside the rectangle, so
            // the drawn line reaches the edge.
            if (run.isEmpty())
                run << line[i - 1];
            run << line[i];
        } else if (!run.isEmpty()) {
            out.push_back(std::move(run));
            run = QPolygonF();
        }
    }
    // Closes the run that is still open when the line ends inside the rectangle.
    if (run.size() >= 2)
        out.push_back(std::move(run));
}

} // namespace map
