#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <vector>

// The things on a map: locations, pushpins in their data sets, and pushpin symbols.
// Collections count from 1 (Item(1) is the first); an index out of range gives null or an
// invalid location. An operation that fails returns false, null or an invalid location and
// leaves its reason in Map::LastError().
namespace map
{

class Map;
class MapDataSet;

// A point of the map with a name; a value. GoTo moves the view of the map it came from.
class MapLocation
{
public:
    MapLocation() = default;
    MapLocation(const QString &name, double latitude, double longitude, Map *map = nullptr);

    bool isValid() const { return m_valid; }
    QString Name() const { return m_name; }
    double Latitude() const { return m_lat; }
    double Longitude() const { return m_lon; }
    // Centres the view on the location at town zoom; false for a location of no map.
    bool GoTo() const;

    Map *map() const;
    bool operator==(const MapLocation &o) const;

private:
    QString m_name;
    double m_lat = 0;
    double m_lon = 0;
    bool m_valid = false;
    QPointer<Map> m_map;
};

// The results of a search, best first.
class MapFindResults
{
public:
    MapFindResults() = default;
    explicit MapFindResults(QVector<MapLocation> items) : m_items(std::move(items)) {}

    int Count() const { return int(m_items.size()); }
    MapLocation Item(int i) const
    {
        return i >= 1 && i <= Count() ? m_items[i - 1] : MapLocation();
    }

private:
    QVector<MapLocation> m_items;
};

class MapPushpin : public QObject
{
    Q_OBJECT
public:
    QString Name() const { return m_name; }
    void setName(const QString &name);
    QString Note() const { return m_note; }
    void setNote(const QString &note);
    MapLocation Location() const { return m_location; }
    int SymbolNo() const { return m_symbol; }
    // false (and no change) for a symbol the map does not have
    bool setSymbolNo(int symbolId);
    MapDataSet *dataSet() const;
    // Removes the pushpin from the map; the object is gone afterwards.
    void Delete();

private:
    friend class MapDataSet;
    MapPushpin(MapDataSet *set, const MapLocation &location, const QString &name);

    MapDataSet *m_set;
    MapLocation m_location;
    QString m_name;
    QString m_note;
    int m_symbol = 0;
};

// Walks the records (pushpins) of a data set, as they were when it was opened.
class MapRecords
{
public:
    MapRecords() = default;
    explicit MapRecords(const QVector<QPointer<MapPushpin>> &records);

    bool AtEnd() const { return m_pos >= m_records.size(); }
    MapLocation RecordLocation() const;
    MapPushpin *RecordPushpin() const;
    void NextRecord();

private:
    void skipGone();
    QVector<QPointer<MapPushpin>> m_records;
    qsizetype m_pos = 0;
};

class MapDataSet : public QObject
{
    Q_OBJECT
public:
    QString Name() const { return m_name; }
    MapRecords AllRecords() const;
    int RecordCount() const { return int(m_pins.size()); }
    // Removes the data set and its pushpins; the object is gone afterwards.
    void Delete();

    const std::vector<MapPushpin *> &pushpins() const { return m_pins; }
    Map *map() const { return m_map; }
    MapPushpin *addPushpin(const MapLocation &location, const QString &name);
    void removePushpin(MapPushpin *pin);

private:
    friend class MapDataSets;
    MapDataSet(Map *map, const QString &name);
    ~MapDataSet() override;

    Map *m_map;
    QString m_name;
    std::vector<MapPushpin *> m_pins;
};

class MapDataSets : public QObject
{
    Q_OBJECT
public:
    // The data set that AddPushpin fills.
    static constexpr const char *kMyPushpins = "My pushpins";

    explicit MapDataSets(Map *map);
    ~MapDataSets() override;

    int Count() const { return int(m_sets.size()); }
    MapDataSet *Item(int i) const;
    MapDataSet *itemNamed(const QString &name) const;
    // "My pushpins", made when it is missing.
    MapDataSet *myPushpins();
    void remove(MapDataSet *set);
    void clear();
    MapDataSet *add(const QString &name);
    const std::vector<MapDataSet *> &sets() const { return m_sets; }
    // The view shows every pushpin of every data set (Map::fitDataSets).
    bool ZoomTo();

private:
    Map *m_map;
    std::vector<MapDataSet *> m_sets;
};

class MapSymbol : public QObject
{
    Q_OBJECT
public:
    int SymbolId() const { return m_id; }
    QString Name() const { return m_name; }
    const QImage &image() const { return m_image; }
    bool isBuiltIn() const { return m_id < kFirstCustomId; }

    static constexpr int kFirstCustomId = 256;

private:
    friend class MapSymbols;
    MapSymbol(QObject *parent, int id, const QString &name, const QImage &image);
    int m_id;
    QString m_name;
    QImage m_image;
};

// Pushpin symbols: the built-in ones (0 the plain pin, 16 a person) and the ones added from
// picture files, which get ids from 256 on.
class MapSymbols : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPin = 0;
    static constexpr int kPerson = 16;

    explicit MapSymbols(Map *map);

    int Count() const { return int(m_symbols.size()); }
    MapSymbol *Item(int i) const;
    // A picture file (BMP, PNG, ...) as a new last symbol; the colour of its top left pixel is
    // transparent when the picture has no transparency of its own. Null when it cannot be read.
    MapSymbol *AddSymbol(const QString &pictureFile);
    MapSymbol *byId(int id) const;
    // Adds a custom symbol under a given id (reading a saved map); null when the id is taken.
    MapSymbol *addCustom(int id, const QString &name, const QImage &image);
    void clearCustom();

private:
    Map *m_map;
    std::vector<MapSymbol *> m_symbols;
    int m_nextId = MapSymbol::kFirstCustomId;
};

// What a pick on the map selected: a pushpin, a route waypoint or a bare location.
class MapWaypoint;
class MapSelection
{
public:
    enum class Kind { None, Pushpin, Waypoint, Location };

    MapSelection() = default;
    static MapSelection ofPushpin(MapPushpin *pin);
    static MapSelection ofWaypoint(MapWaypoint *waypoint);
    static MapSelection ofLocation(const MapLocation &location);

    // None once the selected pushpin or waypoint is gone.
    Kind kind() const;
    MapPushpin *pushpin() const { return m_pin.data(); }
    MapWaypoint *waypoint() const;
    MapLocation location() const { return m_location; }

private:
    Kind m_kind = Kind::None;
    QPointer<MapPushpin> m_pin;
    QPointer<QObject> m_waypoint;
    MapLocation m_location;
};

} // namespace map

Q_DECLARE_METATYPE(map::MapSelection)
Q_DECLARE_METATYPE(map::MapLocation)
