/*
 * Implements the things on a map: named locations, pushpins grouped in data sets, pushpin symbols
 * and selections. Data sets own and delete their pushpins, and the MapDataSets collection owns and
 * deletes the data sets. Each change to their contents calls Map::touch, and each refusal leaves
 * its reason through Map::setLastError. Record walks and selections may outlive the objects they
 * point at, so they hold QPointers and treat a deleted pushpin or waypoint as gone.
 */
#include "map/MapObjects.h"

#include "map/Map.h"
#include "map/SymbolPainter.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace map
{

// ---- MapLocation ----

MapLocation::MapLocation(const QString &name, double latitude, double longitude, Map *map)
    : m_name(name), m_lat(latitude), m_lon(longitude), m_valid(true), m_map(map)
{
}

// A default-constructed location is invalid and does nothing. So does a location whose map is
// missing or has been deleted, since m_map is a QPointer.
bool MapLocation::GoTo() const
{
    if (!m_valid || !m_map)
        return false;
    m_map->goTo(m_lat, m_lon);
    return true;
}

Map *MapLocation::map() const
{
    return m_map.data();
}

// The map pointer is left out, so the same point taken from two maps compares equal.
bool MapLocation::operator==(const MapLocation &o) const
{
    return m_valid == o.m_valid && m_name == o.m_name && m_lat == o.m_lat && m_lon == o.m_lon;
}

// ---- MapPushpin ----

MapPushpin::MapPushpin(MapDataSet *set, const MapLocation &location, const QString &name)
    : QObject(set), m_set(set), m_location(location), m_name(name)
{
}

void MapPushpin::setName(const QString &name)
{
    m_name = name;
    m_set->map()->touch();
}

void MapPushpin::setNote(const QString &note)
{
    m_note = note;
    m_set->map()->touch();
}

// An unknown id leaves the current symbol and reports through the map's last error.
bool MapPushpin::setSymbolNo(int symbolId)
{
    Map *map = m_set->map();
    if (!map->Symbols()->byId(symbolId)) {
        map->setLastError(QStringLiteral("Nie ma symbolu o numerze %1.").arg(symbolId));
        return false;
    }
    m_symbol = symbolId;
    map->touch();
    return true;
}

MapDataSet *MapPushpin::dataSet() const
{
    return m_set;
}

void MapPushpin::Delete()
{
    m_set->removePushpin(this);
}

// ---- MapRecords ----

MapRecords::MapRecords(const QVector<QPointer<MapPushpin>> &records) : m_records(records)
{
    // Moves onto the first live record, so RecordPushpin is valid right after construction.
    skipGone();
}

// Records hold QPointers, which become null when a pushpin is deleted during the walk; those
// entries are passed over.
void MapRecords::skipGone()
{
    while (m_pos < m_records.size() && !m_records[m_pos])
        ++m_pos;
}

MapLocation MapRecords::RecordLocation() const
{
    // The null check covers a pushpin deleted after the walk moved onto it.
    return AtEnd() || !m_records[m_pos] ? MapLocation() : m_records[m_pos]->Location();
}

MapPushpin *MapRecords::RecordPushpin() const
{
    return AtEnd() ? nullptr : m_records[m_pos].data();
}

void MapRecords::NextRecord()
{
    if (!AtEnd())
        ++m_pos;
    skipGone();
}

// ---- MapDataSet ----

MapDataSet::MapDataSet(Map *map, const QString &name) : QObject(nullptr), m_map(map), m_name(name)
{
}

MapDataSet::~MapDataSet()
{
    // Each pin is also a QObject child of the set. Deleting it here takes it off the child list,
    // so the QObject base does not destroy it a second time.
    for (MapPushpin *p : m_pins)
        delete p;
}

MapRecords MapDataSet::AllRecords() const
{
    QVector<QPointer<MapPushpin>> records;
    records.reserve(qsizetype(m_pins.size()));
    // A snapshot, so the walk sees the pushpins as they are now even if the set changes later.
    for (MapPushpin *p : m_pins)
        records << p;
    return MapRecords(records);
}

void MapDataSet::Delete()
{
    m_map->DataSets()->remove(this);
}

MapPushpin *MapDataSet::addPushpin(const MapLocation &location, const QString &name)
{
    auto *pin = new MapPushpin(this, location, name);
    m_pins.push_back(pin);
    m_map->touch();
    return pin;
}

void MapDataSet::removePushpin(MapPushpin *pin)
{
    const auto it = std::find(m_pins.begin(), m_pins.end(), pin);
    if (it == m_pins.end())
        return;
    m_pins.erase(it);
    delete pin;
    m_map->touch();
}

// ---- MapDataSets ----

MapDataSets::MapDataSets(Map *map) : QObject(map), m_map(map) {}

MapDataSets::~MapDataSets()
{
    for (MapDataSet *s : m_sets)
        delete s;
}

MapDataSet *MapDataSets::Item(int i) const
{
    // Counts from 1: Item(1) is m_sets[0], and 0 or Count()+1 gives null.
    return i >= 1 && i <= Count() ? m_sets[size_t(i - 1)] : nullptr;
}

MapDataSet *MapDataSets::itemNamed(const QString &name) const
{
    for (MapDataSet *s : m_sets)
        if (s->Name() == name)
            return s;
    return nullptr;
}

MapDataSet *MapDataSets::add(const QString &name)
{
    auto *set = new MapDataSet(m_map, name);
    m_sets.push_back(set);
    m_map->touch();
    return set;
}

MapDataSet *MapDataSets::myPushpins()
{
    if (MapDataSet *s = itemNamed(QLatin1String(kMyPushpins)))
        return s;
    return add(QLatin1String(kMyPushpins));
}

void MapDataSets::remove(MapDataSet *set)
{
    const auto it = std::find(m_sets.begin(), m_sets.end(), set);
    if (it == m_sets.end())
        return;
    m_sets.erase(it);
    delete set;
    m_map->touch();
}

void MapDataSets::clear()
{
    // m_sets is emptied before any set is deleted, so the collection never holds a pointer to a
    // deleted set. clear() is needed because a moved-from vector is only valid, not guaranteed to
    // be empty.
    const auto sets = std::move(m_sets);
    m_sets.clear();
    for (MapDataSet *s : sets)
        delete s;
    m_map->touch();
}

// ---- MapSymbol(s) ----

MapSymbol::MapSymbol(QObject *parent, int id, const QString &name, const QImage &image)
    : QObject(parent), m_id(id), m_name(name), m_image(image)
{
}

MapSymbols::MapSymbols(Map *map) : QObject(map), m_map(map)
{
    // Built-ins are made in this order, so Item(1) is the pin and Item(2) the person.
    m_symbols.push_back(new MapSymbol(this, kPin, QStringLiteral("Pinezka"), SymbolPainter::pin()));
    m_symbols.push_back(
        new MapSymbol(this, kPerson, QStringLiteral("Osoba"), SymbolPainter::person()));
}

MapSymbol *MapSymbols::Item(int i) const
{
    return i >= 1 && i <= Count() ? m_symbols[size_t(i - 1)] : nullptr;
}

MapSymbol *MapSymbols::byId(int id) const
{
    for (MapSymbol *s : m_symbols)
        if (s->SymbolId() == id)
            return s;
    return nullptr;
}

MapSymbol *MapSymbols::AddSymbol(const QString &pictureFile)
{
    QImageReader reader(pictureFile);
    QImage image = reader.read();
    if (image.isNull()) {
        m_map->setLastError(QStringLiteral("Nie można wczytać symbolu z pliku %1 (%2).")
                                .arg(QFileInfo(pictureFile).fileName(), reader.errorString()));
        return nullptr;
    }
    return addCustom(m_nextId, QFileInfo(pictureFile).fileName(),
                     SymbolPainter::fromPicture(image));
}

MapSymbol *MapSymbols::addCustom(int id, const QString &name, const QImage &image)
{
    // Refuses ids below 256, ids already taken and null pictures, which keeps every custom id
    // unique.
    if (id < MapSymbol::kFirstCustomId || byId(id) || image.isNull()) {
        m_map->setLastError(QStringLiteral("Nie można dodać symbolu %1.").arg(id));
        return nullptr;
    }
    auto *symbol = new MapSymbol(this, id, name, image);
    m_symbols.push_back(symbol);
    // The next id always goes past the highest one added: loading ids 256 and 300 makes the next
    // added symbol 301.
    m_nextId = std::max(m_nextId, id + 1);
    m_map->touch();
    return symbol;
}

void MapSymbols::clearCustom()
{
    for (auto it = m_symbols.begin(); it != m_symbols.end();) {
        if (!(*it)->isBuiltIn()) {
            delete *it;
            it = m_symbols.erase(it);
        } else {
            ++it;
        }
    }
    // With no custom symbols left, numbering starts at 256 again.
    m_nextId = MapSymbol::kFirstCustomId;
}

// ---- MapSelection ----

MapSelection MapSelection::ofPushpin(MapPushpin *pin)
{
    MapSelection s;
    s.m_kind = Kind::Pushpin;
    s.m_pin = pin;
    if (pin)
        s.m_location = pin->Location();
    return s;
}

MapSelection MapSelection::ofWaypoint(MapWaypoint *waypoint)
{
    MapSelection s;
    s.m_kind = Kind::Waypoint;
    s.m_waypoint = waypoint;
    if (waypoint)
        s.m_location = waypoint->Location();
    return s;
}

MapSelection MapSelection::ofLocation(const MapLocation &location)
{
    MapSelection s;
    s.m_kind = location.isValid() ? Kind::Location : Kind::None;
    s.m_location = location;
    return s;
}

MapSelection::Kind MapSelection::kind() const
{
    // The QPointer turns null when the pushpin is deleted, which makes the selection read as none.
    if (m_kind == Kind::Pushpin && !m_pin)
        return Kind::None;
    if (m_kind == Kind::Waypoint && !m_waypoint)
        return Kind::None;
    return m_kind;
}

MapWaypoint *MapSelection::waypoint() const
{
    // Kept as a QObject pointer. It was set from a MapWaypoint in ofWaypoint, so casting back is
    // sound.
    return static_cast<MapWaypoint *>(m_waypoint.data());
}

} // namespace map

namespace map
{

bool MapDataSets::ZoomTo()
{
    return m_map->fitDataSets();
}

} // namespace map
