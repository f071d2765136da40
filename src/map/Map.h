#pragma once

#include "map/MapData.h"
#include "map/MapObjects.h"
#include "map/MapViewport.h"
#include "map/Route.h"
#include "map/Shapes.h"

#include <QObject>
#include <QSharedPointer>

#include <optional>

class QPrinter;

// The map a map control shows (its active map): the searches, the pushpins in their data
// sets, the route, the drawings, the symbols and the view. Without its data files the map is
// not usable: every search and every addition fails with a message in LastError().
namespace map
{

class Map : public QObject
{
    Q_OBJECT
public:
    explicit Map(QSharedPointer<const MapData> data, QObject *parent = nullptr);
    ~Map() override;

    bool isUsable() const { return !m_data.isNull(); }
    const MapData *data() const { return m_data.data(); }
    QString LastError() const { return m_lastError; }
    void setLastError(const QString &error) { m_lastError = error; }

    MapRoute *Route() const { return m_route; }
    MapDataSets *DataSets() const { return m_dataSets; }
    MapShapes *Shapes() const { return m_shapes; }
    MapSymbols *Symbols() const { return m_symbols; }

    // A location at a point, named after the town at most 25 km away (empty when none is).
    // The altitude is not used.
    MapLocation LocationAt(double latitude, double longitude, double altitude = 0);
    // Great-circle distance in km; none when a location is invalid.
    std::optional<double> Distance(const MapLocation &from, const MapLocation &to);

    // Places by name: "Town", "Town,Country", a name the map handed out, or a place text with
    // "[latitude longitude]" (located by its coordinates only, named by the whole text).
    MapFindResults FindPlace(const QString &text);
    // As FindPlace, without the places whose names only begin with the text.
    MapFindResults Find(const QString &text);
    // A town narrowed by region and postal code in a country; the street and the other town
    // are not used (the map has no streets).
    MapFindResults FindAddress(const QString &street, const QString &city, const QString &otherCity,
                               const QString &region, const QString &postalCode,
                               const QString &country);

    // A pushpin in the data set "My pushpins" (made when missing), with the plain pin symbol.
    MapPushpin *AddPushpin(const MapLocation &location, const QString &name = QString());

    // Prints the current view, with the title above it, on a printer of its own: the
    // system's default printer, or a PDF file when outputFile is given. copies below 1 count
    // as 1; orientation 1 is portrait, 2 landscape, anything else the printer's own; area and
    // quality are not used (the map prints what the view shows). The last four arguments are
    // not used.
    bool PrintMap(const QString &outputFile, const QString &title, int copies, int area,
                  int quality, int orientation, int reserved1 = 0, int reserved2 = 0,
                  int reserved3 = 0, int reserved4 = 0);
    bool PrintMap(QPrinter &printer, const QString &title = QString());

    // The view shows the whole of Europe again and nothing is selected.
    void InitMap();
    bool MapFlag() const { return m_flag; }
    void setMapFlag(bool flag) { m_flag = flag; }

    // Everything on the map is removed (pushpins, route, drawings, added symbols).
    void clearContent();

    MapViewport &viewport() { return m_view; }
    const MapViewport &viewport() const { return m_view; }
    void setViewport(const MapViewport &view);
    void goTo(double lat, double lon);
    void showEurope();
    // The view shows every pushpin of every data set, as close as they fit (a single place at
    // town zoom); false, with the view unchanged, when the map holds no pushpin.
    bool fitDataSets();
    // Whether the view still shows the whole of Europe as showEurope left it.
    bool showsEurope() const { return m_fit == Fit::Europe; }
    // Whether the view was fitted (to Europe or to the data sets) and not moved since; the
    // control then fits it again when its size changes.
    bool keepsFit() const { return m_fit != Fit::None; }
    void refit();
    void viewMoved() { m_fit = Fit::None; }

    // Called by the parts of the map when they change.
    void touch();

signals:
    void contentChanged();
    void viewChanged();
    void initialised();

private:
    MapLocation placeLocation(int place);
    MapFindResults results(const QVector<int> &places);
    bool unusable();
    std::optional<MapLocation> coordinateForm(const QString &text);

    QSharedPointer<const MapData> m_data;
    MapRoute *m_route;
    MapDataSets *m_dataSets;
    MapShapes *m_shapes;
    MapSymbols *m_symbols;
    MapViewport m_view;
    QString m_lastError;
    bool m_flag = false;
    enum class Fit { None, Europe, DataSets };
    Fit m_fit = Fit::Europe;
};

} // namespace map
