/*
 * Draws a whole map view onto any QPainter in fixed layers and answers which pushpin, waypoint
 * flag or location lies under a pixel. render builds the sea and countries from the base map, then
 * town names, route legs, shapes, waypoint flags, pushpins, the scale bar and the attribution,
 * each later layer painted over the earlier ones. Rectangles of the layers drawn after the towns
 * are collected first, so names can avoid them. The public rectangle helpers (pushpinRect,
 * flagRect, poleRect, scaleBarRect, attributionRect) are shared by drawing, name placement and
 * hitTest, so the three agree on where each item stands. hitTest walks items in reverse drawing
 * order, so the topmost item wins.
 */
#include "map/MapRenderer.h"

#include "map/BaseMap.h"
#include "map/Clip.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapViewport.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
#include <QPainterPath>

#include <algorithm>
#include <deque>
#include <cmath>
#include <numbers>

namespace map
{

namespace
{

// Sea fill; the whole view is painted with it before any land.
const QColor kSea(166, 203, 227);
// Six land colours; drawBase picks one per country from its numeric code.
const QColor kLand[] = {QColor(246, 240, 219), QColor(233, 241, 214), QColor(247, 229, 213),
                        QColor(238, 231, 242), QColor(228, 238, 232), QColor(243, 236, 205)};
const QColor kBorder(138, 104, 138);
const QColor kCoast(96, 136, 170);
const QColor kTownDot(70, 60, 60);
const QColor kTownText(40, 35, 35);
const QColor kRouteLeg(140, 70, 200);

// The coarse base map until the view comes this close.
constexpr double kFineFromZoom = 6.5;
// Caps the town names drawn in one frame; the town loop stops once this many have been placed.
constexpr int kMaxTownLabels = 400;
// Smallest side in pixels of a mark shape, so a mark sized in kilometres stays visible when zoomed
// far out.
constexpr double kMinMarkPixels = 10;

// The laid-out names of the towns, by place and weight.
const QStaticText &townText(int place, const QString &name, const QFont &font)
{
    // Shared by every call and every frame, so a name is laid out only when first seen or when its
    // text changes.
    static QHash<qint64, QStaticText> cache;
    // Key is the place index shifted left one bit, with the low bit set for a bold font; place 12
    // in bold gives 25. The same place in the other weight gets its own entry.
    const qint64 key = (qint64(place) << 1) | (font.bold() ? 1 : 0);
    auto it = cache.find(key);
    // A hit whose text differs from the requested name is laid out again and replaces the stored
    // entry.
    if (it == cache.end() || it->text() != name) {
        // Grows without limit otherwise; past 20000 entries everything is dropped and rebuilt as
        // names are drawn again.
        if (cache.size() > 20000)
            cache.clear();
        QStaticText text(name);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        it = cache.insert(key, text);
    }
    return *it;
}

// A font of the map, sized in the view's pixels: the point size as a screen of 96 dots an inch
// shows it. Everything else of the map is laid out in those pixels, so the names keep their
// size beside it on any device: printed, the view is scaled to the page as a whole, and a size
// in points would grow with the printer's resolution on top of that.
QFont mapFont(double pointSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Points to pixels at 96 per inch: 7.5 points gives 10 pixels, 6.5 gives 8.67, rounded to 9.
    // Never below one pixel.
    f.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
    f.setBold(bold);
    return f;
}

// Towns below this population are left out at a zoom, so that names stay readable.
quint32 townThreshold(double zoom)
{
    // Ordered by rising zoom; the first step whose zoom exceeds the view's sets the minimum
    // population. Zoom 5.2 passes 4.5 and 5.0 and stops at 5.5, giving 120000.
    const std::pair<double, quint32> steps[] = {{4.5, 600000}, {5.0, 250000}, {5.5, 120000},
                                                {6.0, 60000},  {6.5, 30000},  {7.0, 15000},
                                                {7.5, 8000},   {8.0, 4000},   {9.0, 1500}};
    for (auto [z, threshold] : steps)
        if (zoom < z)
            return threshold;
    // From zoom 9 on every town qualifies.
    return 0;
}

const QImage &symbolImage(const Map &map, int id)
{
    // A symbol number with no matching symbol falls back to the collection's Item(1), so drawing,
    // covering and hit testing all use one size.
    if (const MapSymbol *s = map.Symbols()->byId(id))
        return s->image();
    return map.Symbols()->Item(1)->image();
}

void drawArrowHead(QPainter &p, const QPointF &from, const QPointF &to, double weight)
{
    const QLineF line(from, to);
    // A line shorter than a pixel has no usable direction, so no head is drawn.
    if (line.length() < 1)
        return;
    // The head grows with the line weight: weight 2 gives sides of 11 pixels.
    const double size = 7 + 2 * weight;
    // The y difference is negated so the angle is counted as on a y-up plane; the sine terms below
    // are negated to match screen coordinates. The two sides are spread pi/7 either side of the
    // line.
    const double angle = std::atan2(-line.dy(), line.dx());
    const QPointF a = to - QPointF(std::cos(angle + std::numbers::pi / 7) * size,
                                   -std::sin(angle + std::numbers::pi / 7) * size);
    const QPointF b = to - QPointF(std::cos(angle - std::numbers::pi / 7) * size,
                                   -std::sin(angle - std::numbers::pi / 7) * size);
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF{to, a, b});
    p.restore();
}

// Rectangles on the view, found by a grid of cells: a close view checks hundreds of names
// against hundreds of pushpins and other names.
class RectIndex
{
public:
    // Three extra columns and rows: one for everything left of or above the view, one for the
    // part-cell at the far edge and one for everything beyond. An 800-pixel width gives 800/64 + 3
    // = 15 columns.
    explicit RectIndex(const QSize &view) : m_cols(view.width() / kCell + 3), m_rows(view.height() / kCell + 3)
    {
        m_cells.resize(size_t(m_cols * m_rows));
    }
    void add(const QRectF &r)
    {
        m_rects.push_back(r);
        // The index of the new rectangle, stored in each cell it touches; with the deque, earlier
        // pointers handed out by hit stay valid as more are added.
        const int k = int(m_rects.size()) - 1;
        forCells(r, [&](std::vector<int> &cell) { cell.push_back(k); });
    }
    // The first rectangle that meets r, or nullptr.
    const QRectF *hit(const QRectF &r) const
    {
        const QRectF *found = nullptr;
        // forCells is non-const only because it passes cells by mutable reference; this lambda
        // reads them and does not change them.
        const_cast<RectIndex *>(this)->forCells(r, [&](std::vector<int> &cell) {
            // A rectangle spanning several cells is met more than once; once one is found the rest
            // are skipped.
            for (int k : cell)
                if (!found && m_rects[size_t(k)].intersects(r))
                    found = &m_rects[size_t(k)];
        });
        return found;
    }

private:
    // Cell side in view pixels.
    static constexpr int kCell = 64;
    template <typename F> void forCells(const QRectF &r, F f)
    {
        // Shifted by one so that column 0 gathers everything left of the view and the last column
        // everything right of it, clamped. A rectangle from x = -10 to 700 covers columns
        // floor(-0.16)+1 = 0 through floor(10.9)+1 = 11.
        const int c0 = std::clamp(int(std::floor(r.left() / kCell)) + 1, 0, m_cols - 1);
        const int c1 = std::clamp(int(std::floor(r.right() / kCell)) + 1, 0, m_cols - 1);
        const int r0 = std::clamp(int(std::floor(r.top() / kCell)) + 1, 0, m_rows - 1);
        const int r1 = std::clamp(int(std::floor(r.bottom() / kCell)) + 1, 0, m_rows - 1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                f(m_cells[size_t(y * m_cols + x)]);
    }
    int m_cols, m_rows;
    std::vector<std::vector<int>> m_cells;
    // A deque, not a vector, so that pointers returned by hit are not moved by later push_back
    // calls.
    std::deque<QRectF> m_rects;
};

} // namespace

QColor colourFromNumber(int bgr)
{
    // The low byte is red and the third byte blue: 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

QString MapRenderer::attribution(bool roads)
{
    const QString text = QStringLiteral("Miejscowości: GeoNames (CC BY 4.0) · Granice: Natural Earth");
    return roads ? text + QStringLiteral(" · Drogi: © OpenStreetMap") : text;
}

// True only for a calculated route with at least one leg of more than two points, meaning the leg
// bends between its waypoints rather than running straight.
bool MapRenderer::routeFollowsRoads(const Map &map)
{
    if (!map.Route()->IsCalculated())
        return false;
    for (const auto &leg : map.Route()->legPaths())
        if (leg.size() > 2)
            return true;
    return false;
}

QRectF MapRenderer::pushpinRect(const QPointF &point, const QSizeF &symbolSize)
{
    return QRectF(point.x() - symbolSize.width() / 2, point.y() - symbolSize.height() / 2,
                  symbolSize.width(), symbolSize.height());
}

QRectF MapRenderer::flagRect(const QPointF &point, int position)
{
    // Built once and kept; the flag font never changes.
    static const QFontMetricsF metrics(mapFont(7, true));
    // Wide enough for the number plus 7 pixels of padding, and never under 15, so single digits
    // get the same flag width.
    const double w = std::max(15.0, metrics.horizontalAdvance(QString::number(position)) + 7);
    // The flag sits right of the point at the top of the 30-pixel pole, 13 pixels high.
    return QRectF(point.x() + 1, point.y() - 30, w, 13);
}

QRectF MapRenderer::poleRect(const QPointF &point)
{
    // Five pixels wide, centred on the point, reaching 30 pixels up as the pole drawWaypoints
    // draws.
    return QRectF(point.x() - 2.5, point.y() - 30, 5, 30);
}

void MapRenderer::render(QPainter &p, const MapViewport &view, const MapData &data, const Map &map,
                         const Options &options)
{
    p.save();
    drawBase(p, view, data);
    // Town names keep clear of what is drawn over them: pushpins, waypoint flags, the scale
    // bar and the attribution. A name moves beside a pushpin standing on its town.
    std::vector<QRectF> covered;
    // Every pushpin counts, on screen or not; off-screen rectangles fall into the index's edge
    // cells.
    for (const MapDataSet *set : map.DataSets()->sets())
        for (const MapPushpin *pin : set->pushpins())
            covered.push_back(pushpinRect(
                view.toPixel(pin->Location().Latitude(), pin->Location().Longitude()),
                symbolImage(map, pin->SymbolNo()).size()));
    const auto &waypoints = map.Route()->Waypoints()->items();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const QPointF pt = view.toPixel(waypoints[i]->Location().Latitude(),
                                        waypoints[i]->Location().Longitude());
        // A waypoint covers its flag and pole together; numbers start at 1 as they are drawn.
        covered.push_back(flagRect(pt, int(i) + 1).united(poleRect(pt)));
    }
    if (options.scaleBar)
        covered.push_back(scaleBarRect(view));
    // Decided once so the attribution's reserved space and its drawn text use the same wording and
    // width.
    const bool roads = routeFollowsRoads(map);
    covered.push_back(attributionRect(view, roads));
    // Towns come right after the base so everything collected above is painted over them.
    drawTowns(p, view, data, covered);
    drawRoute(p, view, map);
    drawShapes(p, view, map);
    drawWaypoints(p, view, map, options);
    drawPushpins(p, view, map, options);
    if (options.scaleBar)
        drawScaleBar(p, view);
    drawAttribution(p, view, roads);
    p.restore();
}

void MapRenderer::drawBase(QPainter &p, const MapViewport &view, const MapData &data)
{
    // The sea fills the view in pixels before the world transform is applied.
    const QRectF viewRect(QPointF(0, 0), QSizeF(view.size()));
    p.fillRect(viewRect, kSea);
    const BaseMap &base = data.baseMap();
    // Below zoom 6.5 the first, coarsest level is used; from 6.5 on, the last and finest.
    const bool fine = view.zoom() >= kFineFromZoom;
    const BaseMap::Level &level = base.level(fine ? base.levelCount() - 1 : 0);
    const QRectF visible = view.visibleWorld();
    // World units per pixel factor; zoom 3 gives 8 pixels per unit.
    const double pixelsPerUnit = std::exp2(view.zoom());
    // A close view draws only the part of each outline it shows: a whole country's outline
    // costs many times more to fill than the piece on screen.
    const QRectF clip = visible.adjusted(-visible.width() * 0.05, -visible.height() * 0.05,
                                         visible.width() * 0.05, visible.height() * 0.05);
    std::vector<QPolygonF> runs;
    auto drawLine = [&](const BaseMap::Line &line) {
        // The coarse level and outlines wholly inside the clip are drawn as they are; only fine
        // outlines crossing the clip are cut into pieces.
        if (!fine || clip.contains(line.bounds)) {
            p.drawPolyline(line.points);
            return;
        }
        runs.clear();
        clipPolyline(line.points, clip, runs);
        for (const QPolygonF &run : runs)
            p.drawPolyline(run);
    };

    p.save();
    p.setTransform(view.worldTransform(), true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // Countries whose bounds miss the view are skipped before any path work.
    for (const auto &country : level.countries) {
        if (!country.bounds.intersects(visible))
            continue;
        // A stable colour per country from its numeric code: 616 gives (616*7+3) % 6 = 4315 % 6 =
        // 1, the second land colour. The unsigned cast keeps a negative code from giving a
        // negative index.
        p.setBrush(kLand[unsigned(country.isoNumeric * 7 + 3) % std::size(kLand)]);
        if (!fine || clip.contains(country.bounds)) {
            p.drawPath(country.shape);
            continue;
        }
        // Only rings that reach the clip are cut and gathered; odd-even filling lets a hole ring
        // cut its opening out of the ring around it.
        QPainterPath part;
        part.setFillRule(Qt::OddEvenFill);
        for (size_t r = 0; r < country.rings.size(); ++r) {
            if (!country.ringBounds[r].intersects(clip))
                continue;
            const QPolygonF piece = clipRing(country.rings[r], clip);
            if (!piece.isEmpty())
                part.addPolygon(piece);
        }
        p.drawPath(part);
    }
    p.setBrush(Qt::NoBrush);
    QPen coast(kCoast, 0.8);
    // Cosmetic pens keep their width in pixels under the world transform, so lines do not thicken
    // with zoom.
    coast.setCosmetic(true);
    p.setPen(coast);
    // A coastline whose longer side spans no more than 1.5 pixels, such as a tiny island far out,
    // is left out.
    for (const auto &line : level.coasts)
        if (line.bounds.intersects(visible) &&
            std::max(line.bounds.width(), line.bounds.height()) * pixelsPerUnit > 1.5)
            drawLine(line);
    QPen border(kBorder, fine ? 1.4 : 1.0);
    border.setCosmetic(true);
    p.setPen(border);
    for (const auto &line : level.borders)
        if (line.bounds.intersects(visible))
            drawLine(line);
    p.restore();
}

void MapRenderer::drawTowns(QPainter &p, const MapViewport &view, const MapData &data,
                            const std::vector<QRectF> &covered)
{
    // Towns under this population are not drawn at the current zoom.
    const quint32 threshold = townThreshold(view.zoom());
    const Gazetteer &gazetteer = data.gazetteer();
    // Widened 20 pixels to each side and 10 up and down, so a town just off the edge can still
    // show a name reaching into view.
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(view.size())).adjusted(-20, -10, 20, 10);
    const QFont normal = mapFont(7.5), big = mapFont(8.5, true);
    const QFontMetricsF normalMetrics(normal), bigMetrics(big);
    // Two indexes: one for what is drawn over names, one for the names and dots already placed.
    RectIndex coveredIndex(view.size()), taken(view.size());
    for (const QRectF &r : covered)
        coveredIndex.add(r);
    int labels = 0;
    // The towns out of view are passed over before they are projected.
    double north = 0, south = 0, west = 0, east = 0;
    // The widened corners as latitude and longitude: the top-left gives the north and west limits,
    // the bottom-right the south and east.
    view.toLatLon(area.topLeft(), north, west);
    view.toLatLon(area.bottomRight(), south, east);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i : data.placesByImportance()) {
        const auto &place = gazetteer.place(i);
        // Stops at the first place under the threshold, so places listed after it are never drawn;
        // the loop also ends after 400 names.
        if (place.population < threshold || labels >= kMaxTownLabels)
            break;
        // A cheap test in degrees before projecting to pixels.
        if (place.lat > north || place.lat < south || place.lon < west || place.lon > east)
            continue;
        const QPointF pt = view.toPixel(place.lat, place.lon);
        if (!area.contains(pt))
            continue;
        // Seat rank 5 or more, or a million people, gets the larger bold font and a bigger dot.
        const bool major = place.seatRank >= 5 || place.population >= 1000000;
        const QFontMetricsF &fm = major ? bigMetrics : normalMetrics;
        const QRectF dot(pt.x() - 3, pt.y() - 3, 6, 6);
        // A town whose dot would land on an earlier name or dot is dropped, dot and name together.
        if (taken.hit(dot))
            continue;
        const QRectF label = townLabelRect(pt, QSizeF(fm.horizontalAdvance(place.name) + 2,
                                                      fm.height()),
                                           [&](const QRectF &r) { return coveredIndex.hit(r); },
                                           [&](const QRectF &r) { return taken.hit(r) != nullptr; });
        if (label.isNull())
            continue;
        // The name and dot are reserved together with a small margin, so later names keep a gap
        // from both.
        taken.add(label.united(dot).adjusted(-2, -1, 2, 1));
        ++labels;
        p.setPen(Qt::NoPen);
        p.setBrush(kTownDot);
        const double r = major ? 2.6 : 1.8;
        p.drawEllipse(pt, r, r);
        p.setFont(major ? big : normal);
        // Laid out once per name and kept: a close view draws hundreds of names a frame.
        const QStaticText &text = townText(i, place.name, major ? big : normal);
        const QPointF at(label.left(), label.top() + (label.height() - fm.height()) / 2);
        // A light copy one pixel down and right, then the dark text over it, keeps names readable
        // on any land colour.
        p.setPen(QColor(255, 255, 255, 200));
        p.drawStaticText(at + QPointF(1, 1), text);
        p.setPen(kTownText);
        p.drawStaticText(at, text);
    }
    p.restore();
}

QRectF MapRenderer::townLabelRect(const QPointF &pt, const QSizeF &size,
                                  const std::function<const QRectF *(const QRectF &)> &covered,
                                  const std::function<bool(const QRectF &)> &taken)
{
    // A rectangle of the label's size with its top-left at the given point.
    auto at = [&](double left, double top) { return QRectF(QPointF(left, top), size); };
    // The top that centres the label on the dot, one pixel higher. With a 12-pixel label at y = 50
    // it is 43.
    const double middle = pt.y() - size.height() / 2 - 1;
    // Right of the dot; else right or left of what covers it (a pushpin on the town); else
    // left of the dot, above or below it.
    QRectF candidates[6] = {at(pt.x() + 4, middle), QRectF(), QRectF(),
                            at(pt.x() - 4 - size.width(), middle),
                            at(pt.x() - size.width() / 2, pt.y() - 4 - size.height()),
                            at(pt.x() - size.width() / 2, pt.y() + 4)};
    // Only when the spot right of the dot is covered are the spots beside the covering item tried;
    // otherwise those two stay null and are skipped.
    if (const QRectF *o = covered(candidates[0])) {
        candidates[1] = at(o->right() + 2, middle);
        candidates[2] = at(o->left() - 2 - size.width(), middle);
    }
    // Tried in order: right of the dot, right of the cover, left of the cover, left of the dot,
    // above, below. The first one neither covered nor taken wins.
    for (const QRectF &c : candidates)
        if (!c.isNull() && !covered(c) && !taken(c))
            return c;
    // A null rectangle tells drawTowns to skip the town.
    return {};
}

void MapRenderer::drawRoute(QPainter &p, const MapViewport &view, const Map &map)
{
    const MapRoute *route = map.Route();
    // A route needs to be calculated and to have at least two waypoints to be drawn.
    if (!route->IsCalculated() || route->Waypoints()->Count() < 2)
        return;
    // Leg by leg, opaque, with flat ends: a translucent or round-ended wide line, or one
    // polyline that crosses itself, costs many times more to fill. A road leg has many points;
    // those within a pixel of the last one drawn add nothing.
    std::vector<QLineF> legs;
    for (const std::vector<GeoPoint> &path : route->legPaths()) {
        if (path.empty())
            continue;
        QPointF last = view.toPixel(path.front().lat, path.front().lon);
        for (size_t i = 1; i < path.size(); ++i) {
            const QPointF pt = view.toPixel(path[i].lat, path[i].lon);
            // Points within a pixel of the last kept one on both axes are dropped, except the last
            // point of each leg, so every leg still ends at its waypoint.
            if (i + 1 < path.size() && std::abs(pt.x() - last.x()) < 1 &&
                std::abs(pt.y() - last.y()) < 1)
                continue;
            legs.emplace_back(last, pt);
            last = pt;
        }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kRouteLeg, 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // All segments go in one call, each as a separate line, so no joins are formed between them.
    p.drawLines(legs.data(), int(legs.size()));
    p.restore();
}

void MapRenderer::drawShapes(QPainter &p, const MapViewport &view, const Map &map)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const MapShape *s : map.Shapes()->items()) {
        const MapLineFormat *line = s->ShapeLine();
        // Line colours are stored as colour numbers with red in the low byte.
        QPen pen(colourFromNumber(line->LineColour()), line->LineWeight(), Qt::SolidLine,
                 Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const MapLocation at = s->Location();
        const QPointF c = view.toPixel(at.Latitude(), at.Longitude());
        switch (s->ShapeKind()) {
        case MapShape::kLine: {
            const MapLocation to = s->endLocation();
            const QPointF e = view.toPixel(to.Latitude(), to.Longitude());
            p.drawLine(c, e);
            // A set flag adds an arrow head at the end point.
            if (line->LineFlag())
                drawArrowHead(p, c, e, line->LineWeight());
            break;
        }
        case MapShape::kMark: {
            // A mark is sized in kilometres and scaled at its own latitude, never below 10 pixels
            // a side.
            const double k = view.pixelsPerKm(at.Latitude());
            const double w = std::max(kMinMarkPixels, s->width() * k);
            const double h = std::max(kMinMarkPixels, s->height() * k);
            const QRectF r(c.x() - w / 2, c.y() - h / 2, w, h);
            if (s->form() == MapShape::kOval)
                p.drawEllipse(r);
            else
                p.drawRect(r);
            break;
        }
        case MapShape::kTextBox: {
            // A text box is sized in pixels and keeps its size at every zoom.
            const QRectF r(c.x() - s->width() / 2, c.y() - s->height() / 2, s->width(),
                           s->height());
            p.setBrush(Qt::white);
            p.drawRect(r);
            QFont f = mapFont(8, true);
            // The font's pixel size follows the box: 70% of its height, at least 8. A 20-pixel box
            // gives 14.
            f.setPixelSize(std::max(8, int(s->height() * 0.7)));
            p.setFont(f);
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, s->ShapeText());
            break;
        }
        default:
            break;
        }
    }
    p.restore();
}

void MapRenderer::drawWaypoints(QPainter &p, const MapViewport &view, const Map &map,
                                const Options &options)
{
    const auto &items = map.Route()->Waypoints()->items();
    if (items.empty())
        return;
    // Widened most to the left and below: a point up to 40 pixels left of the view still has its
    // flag reaching right into it, and one below still has its 30-pixel pole reaching up.
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(view.size())).adjusted(-40, -10, 10, 40);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(mapFont(7, true));
    // Only a waypoint selection highlights a flag; any other selection leaves this null.
    const MapWaypoint *selected = options.selection.kind() == MapSelection::Kind::Waypoint
                                      ? options.selection.waypoint()
                                      : nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        const MapWaypoint *w = items[i];
        const QPointF pt = view.toPixel(w->Location().Latitude(), w->Location().Longitude());
        if (!area.contains(pt))
            continue;
        const int position = int(i) + 1;
        // The first waypoint is green, the last red, the rest amber; a lone waypoint counts as
        // first.
        const QColor colour = i == 0                  ? QColor(30, 150, 60)
                              : i + 1 == items.size() ? QColor(200, 40, 40)
                                                      : QColor(230, 160, 20);
        // The pole matches poleRect's 30 pixels.
        p.setPen(QPen(QColor(60, 60, 60), 1.6));
        p.drawLine(pt, pt - QPointF(0, 30));
        const QRectF flag = flagRect(pt, position);
        p.setPen(QPen(selected == w ? QColor(255, 240, 0) : QColor(50, 50, 50),
                      selected == w ? 2.5 : 1));
        p.setBrush(colour);
        p.drawRect(flag);
        p.setPen(Qt::white);
        p.drawText(flag, Qt::AlignCenter, QString::number(position));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(pt, 2, 2);
    }
    p.restore();
}

void MapRenderer::drawPushpins(QPainter &p, const MapViewport &view, const Map &map,
                               const Options &options)
{
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(view.size())).adjusted(-20, -20, 20, 20);
    const MapPushpin *selected = options.selection.kind() == MapSelection::Kind::Pushpin
                                     ? options.selection.pushpin()
                                     : nullptr;
    for (const MapDataSet *set : map.DataSets()->sets()) {
        for (const MapPushpin *pin : set->pushpins()) {
            const QPointF pt =
                view.toPixel(pin->Location().Latitude(), pin->Location().Longitude());
            if (!area.contains(pt))
                continue;
            const QImage &img = symbolImage(map, pin->SymbolNo());
            const QRectF r = pushpinRect(pt, img.size());
            // The selection ring is painted before the image, so the symbol stays on top of it.
            if (pin == selected) {
                p.save();
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(QPen(QColor(255, 220, 0), 3));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(r.adjusted(-3, -3, 3, 3));
                p.restore();
            }
            // The image's top-left corner, so its centre lands on the point.
            p.drawImage(r.topLeft(), img);
        }
    }
}

double MapRenderer::scaleBarKm(const MapViewport &view)
{
    const double perKm = view.pixelsPerKm(view.centerLatitude());
    // A zero, negative or NaN scale returns 0, which tells callers to draw and reserve nothing.
    if (!(perKm > 0))
        return 0;
    // The longest round distance (1, 2 or 5 times a power of ten) under 120 pixels.
    double km = 1;
    const double target = 120 / perKm;
    // Power of ten at or below the target: a target of 240 km gives 100.
    const double power = std::pow(10, std::floor(std::log10(target)));
    // The largest factor that fits wins: with target 240, 500 is too long and 200 fits, so the bar
    // shows 200 km. Factor 1 always fits, since the power never exceeds the target.
    for (double f : {5.0, 2.0, 1.0}) {
        if (f * power <= target) {
            km = f * power;
            break;
        }
    }
    return km;
}

QRectF MapRenderer::scaleBarRect(const MapViewport &view)
{
    const double km = scaleBarKm(view);
    if (km <= 0)
        return {};
    // Bar length in pixels: 200 km at 0.5 pixels per km gives 100.
    const double w = km * view.pixelsPerKm(view.centerLatitude());
    // The same box drawScaleBar fills behind the bar, so names keep clear of exactly that space.
    return QRectF(6, view.size().height() - 34, w + 12, 26);
}

QRectF MapRenderer::attributionRect(const MapViewport &view, bool roads)
{
    const QFontMetricsF fm(mapFont(6.5));
    // Text width plus 8 pixels of padding, height plus 2, placed in the bottom-right corner.
    const double w = fm.horizontalAdvance(attribution(roads)) + 8, h = fm.height() + 2;
    return QRectF(view.size().width() - w, view.size().height() - h, w, h);
}

void MapRenderer::drawScaleBar(QPainter &p, const MapViewport &view)
{
    const double km = scaleBarKm(view);
    if (km <= 0)
        return;
    const double w = km * view.pixelsPerKm(view.centerLatitude());
    const QPointF origin(12, view.size().height() - 16);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The backing box spans 6 pixels either side of the bar and rises 18 above it to hold the
    // label.
    p.fillRect(QRectF(origin.x() - 6, origin.y() - 18, w + 12, 26), QColor(255, 255, 255, 170));
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.drawLine(origin, origin + QPointF(w, 0));
    p.drawLine(origin, origin - QPointF(0, 5));
    p.drawLine(origin + QPointF(w, 0), origin + QPointF(w, -5));
    p.setFont(mapFont(7.5));
    // Lengths under 1 km are shown in metres: 0.5 km reads as 500 m.
    const QString text =
        km >= 1 ? QStringLiteral("%1 km").arg(km) : QStringLiteral("%1 m").arg(km * 1000);
    p.drawText(QRectF(origin.x(), origin.y() - 18, w, 13), Qt::AlignCenter, text);
    p.restore();
}

void MapRenderer::drawAttribution(QPainter &p, const MapViewport &view, bool roads)
{
    p.save();
    p.setFont(mapFont(6.5));
    const QRectF r = attributionRect(view, roads);
    p.fillRect(r, QColor(255, 255, 255, 180));
    p.setPen(QColor(60, 60, 60));
    p.drawText(r, Qt::AlignCenter, attribution(roads));
    p.restore();
}

MapSelection MapRenderer::hitTest(const MapViewport &view, Map &map, const QPointF &pixel)
{
    // Pushpins first, the topmost (last drawn) first.
    const auto &sets = map.DataSets()->sets();
    // Sets and pins are walked in reverse of drawing order, so the pin painted last, on top, is
    // found first. Pins come before flags because they are painted over them; a 1-pixel margin
    // widens each target.
    for (auto s = sets.rbegin(); s != sets.rend(); ++s) {
        const auto &pins = (*s)->pushpins();
        for (auto it = pins.rbegin(); it != pins.rend(); ++it) {
            MapPushpin *pin = *it;
            const QPointF pt =
                view.toPixel(pin->Location().Latitude(), pin->Location().Longitude());
            const QImage &img = symbolImage(map, pin->SymbolNo());
            if (pushpinRect(pt, img.size()).adjusted(-1, -1, 1, 1).contains(pixel))
                return MapSelection::ofPushpin(pin);
        }
    }
    // Then the waypoint flags: the flag, its pole, or the foot of the pole.
    const auto &items = map.Route()->Waypoints()->items();
    // Highest number first, since later flags are painted over earlier ones.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        MapWaypoint *w = items[size_t(i)];
        const QPointF pt = view.toPixel(w->Location().Latitude(), w->Location().Longitude());
        // A pick selects a waypoint on its flag, its pole, or within 5 pixels of its foot.
        if (flagRect(pt, i + 1).adjusted(-1, -1, 1, 1).contains(pixel) ||
            poleRect(pt).contains(pixel) || QRectF(pt.x() - 5, pt.y() - 5, 10, 10).contains(pixel))
            return MapSelection::ofWaypoint(w);
    }
    double lat = 0, lon = 0;
    view.toLatLon(pixel, lat, lon);
    // With nothing under the pixel, the pick becomes the location there, found by the map.
    return MapSelection::ofLocation(map.LocationAt(lat, lon, 0));
}

} // namespace map
