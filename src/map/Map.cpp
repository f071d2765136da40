/*
 * Map is the map's facade, holding the shared map data, the viewport and the route, data set,
 * shape and symbol parts. Each public call first checks that the data is usable. On failure it
 * leaves a message in m_lastError and returns empty, null or false. Changes to the view emit
 * viewChanged and record m_fit, so that refit can redo the last automatic framing. Content changes
 * are announced through touch, and printing draws the current view with MapRenderer.
 */
#include "map/Map.h"

#include "map/GeoMath.h"
#include "map/MapRenderer.h"

#include "core/Komunikat.h"
#include "core/PapierDrukarki.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace map
{

namespace
{
// The view that shows the whole of Europe: west, south, east, north.
constexpr double kEurope[4] = {-11.0, 35.5, 34.0, 63.5};
// A picked point is named after a town at most this far away.
constexpr double kNamingRadiusKm = 25.0;

const QString &notUsable()
{
    static const QString text = QStringLiteral("Mapa jest niedostępna: nie wczytano danych mapy.");
    return text;
}
} // namespace

Map::Map(QSharedPointer<const MapData> data, QObject *parent)
    : QObject(parent), m_data(std::move(data)), m_route(new MapRoute(this)),
      m_dataSets(new MapDataSets(this)), m_shapes(new MapShapes(this)),
      m_symbols(new MapSymbols(this))
{
    showEurope();
}

// m_symbols is not deleted here and is left to QObject's deletion of children.
Map::~Map()
{
    // The parts refer to the map while they go; take them down before the map itself.
    delete m_dataSets;
    delete m_shapes;
    delete m_route;
    // The null pointers make touch silent while the remaining parts are taken down.
    m_dataSets = nullptr;
    m_shapes = nullptr;
    m_route = nullptr;
}

void Map::touch()
{
    if (m_dataSets && m_shapes && m_route)
        emit contentChanged();
}

// Every public entry point calls this first, so an unusable map always explains itself through
// m_lastError.
bool Map::unusable()
{
    if (isUsable())
        return false;
    m_lastError = notUsable();
    return true;
}

MapLocation Map::placeLocation(int place)
{
    const auto &p = m_data->gazetteer().place(place);
    return MapLocation(m_data->gazetteer().displayName(place), p.lat, p.lon, this);
}

MapFindResults Map::results(const QVector<int> &places)
{
    QVector<MapLocation> out;
    out.reserve(places.size());
    for (int i : places)
        out << placeLocation(i);
    // The error is set, but the empty result is still returned to the caller.
    if (out.isEmpty())
        m_lastError = QStringLiteral("Nie znaleziono miejscowości.");
    return MapFindResults(out);
}

// Returns nullopt when the text has no "[", so callers search by name. With a "[" but bad numbers
// it returns an invalid location, so callers return no results instead of searching. The character
// after "[" up to the last is split at the first space: "Kraków [50,06 19,94]" gives lat 50.06 and
// lon 19.94 in a Polish locale. "[50.06 19.94]" also parses, through the C locale fallback.
std::optional<MapLocation> Map::coordinateForm(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    if (open < 0)
        return std::nullopt;
    QString inside = text.mid(open + 1);
    inside.chop(1);
    const QString latText = inside.section(QLatin1Char(' '), 0, 0);
    const QString lonText = inside.section(QLatin1Char(' '), 1);
    auto number = [](const QString &s, bool *ok) {
        double v = QLocale().toDouble(s.trimmed(), ok);
        if (!*ok)
            v = QLocale::c().toDouble(s.trimmed(), ok);
        return v;
    };
    bool okLat = false, okLon = false;
    const double lat = number(latText, &okLat), lon = number(lonText, &okLon);
    if (!okLat || !okLon || std::abs(lat) > 90 || std::abs(lon) > 180)
        return MapLocation();
    return MapLocation(text.trimmed(), lat, lon, this);
}

// The third argument is ignored. The name is that of the nearest place within 25 km, or empty when
// none lies that close.
MapLocation Map::LocationAt(double latitude, double longitude, double)
{
    if (unusable())
        return {};
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180) {
        m_lastError = QStringLiteral("Nieprawidłowe współrzędne.");
        return {};
    }
    const int near = m_data->gazetteer().nearest(latitude, longitude, kNamingRadiusKm);
    return MapLocation(near >= 0 ? m_data->gazetteer().place(near).name : QString(), latitude,
                       longitude, this);
}

std::optional<double> Map::Distance(const MapLocation &from, const MapLocation &to)
{
    if (!from.isValid() || !to.isValid()) {
        m_lastError = QStringLiteral("Nie wskazano miejsca.");
        return std::nullopt;
    }
    return greatCircleKm(from.Latitude(), from.Longitude(), to.Latitude(), to.Longitude());
}

MapFindResults Map::FindPlace(const QString &text)
{
    if (unusable())
        return {};
    if (auto loc = coordinateForm(text))
        return MapFindResults(loc->isValid() ? QVector<MapLocation>{*loc} : QVector<MapLocation>{});
    return results(m_data->gazetteer().findPlace(text));
}

MapFindResults Map::Find(const QString &text)
{
    if (unusable())
        return {};
    if (auto loc = coordinateForm(text))
        return MapFindResults(loc->isValid() ? QVector<MapLocation>{*loc} : QVector<MapLocation>{});
    return results(m_data->gazetteer().find(text));
}

MapFindResults Map::FindAddress(const QString &, const QString &city, const QString &,
                                const QString &region, const QString &postalCode,
                                const QString &country)
{
    if (unusable())
        return {};
    return results(m_data->gazetteer().findAddress(city, region, postalCode, country));
}

MapPushpin *Map::AddPushpin(const MapLocation &location, const QString &name)
{
    if (unusable())
        return nullptr;
    if (!location.isValid()) {
        m_lastError = QStringLiteral("Nie wskazano miejsca pinezki.");
        return nullptr;
    }
    return m_dataSets->myPushpins()->addPushpin(location, name);
}

// Only copies, orientation and the output file are used. An empty output file means the default
// printer, and the call fails when there is none.
bool Map::PrintMap(const QString &outputFile, const QString &title, int copies, int, int,
                   int orientation, int, int, int, int)
{
    if (unusable())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        m_lastError = QStringLiteral("Nie ma drukarki, na której można wydrukować mapę.");
        return false;
    }
    printer.setCopyCount(std::max(1, copies));
    // The map is laid out on the printer's own paper and area, and the job asks for its
    // orientation.
    QPageLayout::Orientation o = printer.pageLayout().orientation();
    // 1 forces portrait and 2 landscape; any other value keeps the printer's orientation.
    if (orientation == 1)
        o = QPageLayout::Portrait;
    else if (orientation == 2)
        o = QPageLayout::Landscape;
    printer.setDocName(title.isEmpty() ? QStringLiteral("Mapa") : title);
    // ustawPapier returns a non-empty message when the paper needs explaining, and the message is
    // shown without stopping the print.
    const QString oPapierze = core::ustawPapier(printer, o);
    if (!oPapierze.isEmpty())
        core::Komunikat(oPapierze, 2, 48);
    return PrintMap(printer, title);
}

bool Map::PrintMap(QPrinter &printer, const QString &title)
{
    if (unusable())
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_lastError = QStringLiteral("Nie można rozpocząć wydruku mapy.");
        return false;
    }
    // Drawing starts at the paintable area's top-left, so the area begins at 0,0 and a title band
    // of 1.6 font heights is taken from its top.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QRectF area(0, 0, page.width(), page.height());
    if (!title.isEmpty()) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(14);
        painter.setFont(font);
        const QRectF titleRect(0, 0, area.width(), painter.fontMetrics().height() * 1.6);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
        area.setTop(titleRect.bottom());
    }
    // The view as it is on screen, scaled to fill the page.
    const QSizeF view = m_view.size();
    // The smaller ratio keeps the view's shape. For an area of 4000×6000 and a view of 1000×800,
    // the scale is 4, giving a 4000×3200 image centred across the page and placed at the top of
    // the area.
    const double scale = std::min(area.width() / view.width(), area.height() / view.height());
    painter.translate(area.left() + (area.width() - view.width() * scale) / 2, area.top());
    painter.scale(scale, scale);
    // The clip keeps drawing that spills past the view's edges off the page.
    painter.setClipRect(QRectF(QPointF(0, 0), view));
    MapRenderer::render(painter, m_view, *m_data, *this, MapRenderer::Options());
    return painter.end();
}

void Map::InitMap()
{
    showEurope();
    emit initialised();
}

void Map::clearContent()
{
    m_dataSets->clear();
    m_route->ClearRoute();
    m_shapes->clear();
    m_symbols->clearCustom();
    m_flag = false;
    touch();
}

void Map::setViewport(const MapViewport &view)
{
    m_view = view;
    // A view set by hand drops the fit mode, so refit leaves it alone.
    m_fit = Fit::None;
    emit viewChanged();
}

void Map::goTo(double lat, double lon)
{
    m_view.setCenter(lat, lon);
    m_view.setZoom(MapViewport::kTownZoom);
    m_fit = Fit::None;
    emit viewChanged();
}

void Map::showEurope()
{
    m_view.fit(kEurope[0], kEurope[1], kEurope[2], kEurope[3]);
    m_fit = Fit::Europe;
    emit viewChanged();
}

bool Map::fitDataSets()
{
    if (unusable())
        return false;
    // The bounds start inverted, so the first pushpin sets all four edges.
    double west = 180, east = -180, south = 90, north = -90;
    int count = 0;
    for (const MapDataSet *set : m_dataSets->sets()) {
        for (const MapPushpin *pin : set->pushpins()) {
            const MapLocation at = pin->Location();
            west = std::min(west, at.Longitude());
            east = std::max(east, at.Longitude());
            south = std::min(south, at.Latitude());
            north = std::max(north, at.Latitude());
            ++count;
        }
    }
    if (count == 0) {
        m_lastError = QStringLiteral("Na mapie nie ma pinezek.");
        return false;
    }
    // A margin, so that no pushpin stands on the edge; never closer than a town's view.
    const double padLon = std::max(0.02, (east - west) * 0.08);
    // Each margin is 8% of the span, but at least 0.02 degrees. A single pin has a span of 0, so
    // it gets ±0.02, and the zoom cap below keeps that from zooming in past a town.
    const double padLat = std::max(0.02, (north - south) * 0.08);
    m_view.fit(west - padLon, south - padLat, east + padLon, north + padLat);
    if (m_view.zoom() > MapViewport::kTownZoom)
        m_view.setZoom(MapViewport::kTownZoom);
    m_fit = Fit::DataSets;
    emit viewChanged();
    return true;
}

// This re-applies the last automatic framing, for example after a resize. When the data sets no
// longer hold pins, the view stays as it is and later refits leave it alone.
void Map::refit()
{
    if (m_fit == Fit::Europe)
        showEurope();
    else if (m_fit == Fit::DataSets && !fitDataSets())
        m_fit = Fit::None;
}

} // namespace map
