/*
 * Loads the shipped gazetteer into country, region and place tables, builds the lookups that
 * search them, and merges places read from operator files. loadShipped clears everything, reads
 * the tables in file order, then fills the country and region maps and calls rebuildIndexes.
 * addOrMerge finds earlier places of the same name through m_keysWhileLoading, and new places
 * reach the sorted name and alias indexes only when rebuildIndexes runs. nearest scans a grid of
 * quarter-degree cells that grid() builds on first use; rebuildIndexes empties it so it is made
 * again. isBetter ranks search results, and namesFirst orders a name group for naming.
 */
#include "map/Gazetteer.h"

#include "map/DataFile.h"
#include "map/GeoMath.h"
#include "map/TextFold.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace map
{

namespace
{

constexpr double kCellDegrees = 0.25;

// Packs two cell numbers into one sortable key; the offset of 1000 keeps negative cells positive.
// Lat 50.06 and lon 19.94 give cells 200 and 79, so the key is 1200 * 100000 + 1079 = 120001079.
qint64 cellKey(int latCell, int lonCell)
{
    return qint64(latCell + 1000) * 100000 + (lonCell + 1000);
}

int cellOf(double degrees)
{
    // floor rather than truncation puts -0.1 degrees in cell -1, not in cell 0 with +0.1.
    return int(std::floor(degrees / kCellDegrees));
}

} // namespace

void Gazetteer::clear()
{
    m_countries.clear();
    m_regions.clear();
    m_places.clear();
    m_shippedCount = 0;
    m_postal.clear();
    m_countryHasPostal.clear();
    m_countryByName.clear();
    m_regionByKey.clear();
    m_nameIndex.clear();
    m_aliasIndex.clear();
    m_postalByCode.clear();
    m_keysWhileLoading.clear();
    m_grid.clear();
}

bool Gazetteer::loadShipped(const QString &path, QString *error)
{
    clear();
    const QByteArray data = readDataFile(path, "KVGAZETT", error);
    if (data.isEmpty())
        return false;
    ByteReader in(data);
    // Clears whatever was read so far, so a damaged file leaves an empty gazetteer rather than a
    // partial one.
    auto damaged = [&] {
        clear();
        if (error)
            *error = QStringLiteral("%1: plik jest uszkodzony").arg(QFileInfo(path).fileName());
        return false;
    };
    const quint32 version = in.u32();
    // Coordinates are stored as integers; unit is the divisor that turns them into degrees.
    const double unit = in.u32();
    if (!in.ok() || version != 1 || unit <= 0)
        return damaged();

    // Each count names the fewest bytes one item can take, so a damaged count is refused before
    // the loop runs.
    const quint32 countries = in.count(3);
    for (quint32 i = 0; i < countries && in.ok(); ++i) {
        Country c;
        c.code = in.text();
        const quint32 names = in.count(1);
        for (quint32 n = 0; n < names && in.ok(); ++n)
            c.names << in.text();
        // Every country needs at least one name, because the first is the one shown.
        if (c.names.isEmpty())
            in.fail();
        m_countries.push_back(std::move(c));
    }
    if (!in.ok() || m_countries.empty())
        return damaged();

    const quint32 regions = in.count(3);
    for (quint32 i = 0; i < regions && in.ok(); ++i) {
        Region r;
        r.country = int(in.varint());
        r.code = in.text();
        r.name = in.text();
        if (r.country >= int(m_countries.size()))
            in.fail();
        m_regions.push_back(std::move(r));
    }
    // Districts follow the regions in the same table, so a district index from the file is offset
    // by firstDistrict, and a district's parent must be an index below it.
    const int firstDistrict = int(m_regions.size());
    const quint32 districts = in.count(4);
    for (quint32 i = 0; i < districts && in.ok(); ++i) {
        Region r;
        r.country = int(in.varint());
        r.parent = int(in.varint());
        r.code = in.text();
        r.name = in.text();
        if (r.country >= int(m_countries.size()) || r.parent >= firstDistrict)
            in.fail();
        m_regions.push_back(std::move(r));
    }

    const quint32 places = in.count(8);
    m_places.reserve(places);
    qint64 lat = 0, lon = 0;
    for (quint32 i = 0; i < places && in.ok(); ++i) {
        Place p;
        const QString original = in.text();
        const quint32 aliases = in.count(1);
        for (quint32 a = 0; a < aliases && in.ok(); ++a)
            p.aliases << in.text();
        p.country = int(in.varint());
        // The file stores region and district indexes plus one, so 0 decodes to -1 for none.
        const qint64 admin1 = qint64(in.varint()) - 1;
        const qint64 admin2 = qint64(in.varint()) - 1;
        // Coordinates are delta-coded: each place stores its offset from the previous one, and the
        // running sums give the absolute values.
        lat += in.svarint();
        lon += in.svarint();
        // Populations above 32 bits are clamped rather than wrapped.
        p.population = quint32(std::min<quint64>(in.varint(), 0xffffffffu));
        p.seatRank = in.u8();
        p.lat = double(lat) / unit;
        p.lon = double(lon) / unit;
        // admin2 counts within the district block here and is shifted into the shared table below.
        if (p.country < 0 || p.country >= int(m_countries.size()) || admin1 >= firstDistrict ||
            admin2 >= qint64(districts) || std::abs(p.lat) > 90 || std::abs(p.lon) > 180 ||
            original.isEmpty()) {
            in.fail();
            break;
        }
        p.admin1 = int(admin1);
        p.admin2 = admin2 >= 0 ? int(admin2) + firstDistrict : -1;
        // The sanitized name is the one shown; the file's own spelling, when different, stays
        // findable as an alias.
        p.name = sanitizePlaceName(original);
        if (p.name != original)
            p.aliases << original;
        p.key = foldForSearch(p.name);
        // The naming fields keep the shipped values, so later merges cannot change how shipped
        // places are named.
        p.namingPopulation = p.population;
        p.namingSeat = p.seatRank;
        m_places.push_back(std::move(p));
    }
    // Trailing bytes count as damage, as does a file with no places.
    if (!in.ok() || !in.atEnd() || m_places.empty())
        return damaged();
    m_shippedCount = int(m_places.size());

    m_countryHasPostal.assign(m_countries.size(), false);
    for (int i = 0; i < int(m_countries.size()); ++i) {
        // Keys are the folded ISO code and every name of a country; a later country with the same
        // folded name takes the key.
        m_countryByName[foldForSearch(m_countries[size_t(i)].code)] = i;
        for (const QString &n : m_countries[size_t(i)].names)
            m_countryByName[foldForSearch(n)] = i;
    }
    for (int i = 0; i < int(m_regions.size()); ++i) {
        const Region &r = m_regions[size_t(i)];
        // Key format "country|parent|code", the same one regionFor builds, so a region from an
        // operator file with the same code finds the shipped entry.
        m_regionByKey.emplace(std::to_string(r.country) + '|' + std::to_string(r.parent) + '|' +
                                  r.code.toStdString(),
                              i);
    }
    rebuildIndexes();
    return true;
}

// The name index lists place indexes ordered by folded name, with stable_sort keeping index order
// among equal keys. The alias index holds one entry per distinct folded alias and place, sorted by
// key and then place. The grid is emptied because places may have been added since it was built.
void Gazetteer::rebuildIndexes()
{
    // The shipped file holds its places in name order, so the sort is mostly a check.
    const auto byKey = [this](int a, int b) {
        return m_places[size_t(a)].key < m_places[size_t(b)].key;
    };
    m_nameIndex.resize(m_places.size());
    for (int i = 0; i < int(m_places.size()); ++i)
        m_nameIndex[size_t(i)] = i;
    if (!std::is_sorted(m_nameIndex.begin(), m_nameIndex.end(), byKey))
        std::stable_sort(m_nameIndex.begin(), m_nameIndex.end(), byKey);

    m_aliasIndex.clear();
    for (int i = 0; i < int(m_places.size()); ++i) {
        const Place &p = m_places[size_t(i)];
        for (const QString &a : p.aliases) {
            std::string k = foldForSearch(a);
            // An alias that folds to the place's own key is left out, since the name index already
            // finds it.
            if (!k.empty() && k != p.key)
                m_aliasIndex.push_back({std::move(k), i});
        }
    }
    std::sort(m_aliasIndex.begin(), m_aliasIndex.end(),
              [](const AliasEntry &a, const AliasEntry &b) {
                  return a.key < b.key || (a.key == b.key && a.place < b.place);
              });
    // Duplicates arise when two aliases of a place fold to the same key.
    m_aliasIndex.erase(std::unique(m_aliasIndex.begin(), m_aliasIndex.end(),
                                   [](const AliasEntry &a, const AliasEntry &b) {
                                       return a.key == b.key && a.place == b.place;
                                   }),
                       m_aliasIndex.end());
    m_grid.clear();
}

// Registers a new place under its key and every folded alias that differs from it, so later merges
// find it by any of them.
void Gazetteer::rememberKeys(int i)
{
    const Place &p = m_places[size_t(i)];
    m_keysWhileLoading[p.key].push_back(i);
    for (const QString &a : p.aliases) {
        std::string k = foldForSearch(a);
        if (!k.empty() && k != p.key)
            m_keysWhileLoading[std::move(k)].push_back(i);
    }
}

const std::vector<std::pair<qint64, int>> &Gazetteer::grid() const
{
    // Built once on first use. The entries are (cell key, place) pairs sorted together, so a
    // cell's places are contiguous and ordered by index.
    if (m_grid.empty() && !m_places.empty()) {
        m_grid.reserve(m_places.size());
        for (int i = 0; i < int(m_places.size()); ++i)
            m_grid.emplace_back(
                cellKey(cellOf(m_places[size_t(i)].lat), cellOf(m_places[size_t(i)].lon)), i);
        std::sort(m_grid.begin(), m_grid.end());
    }
    return m_grid;
}

int Gazetteer::findCountry(const QString &text) const
{
    const auto it = m_countryByName.find(foldForSearch(text));
    return it == m_countryByName.end() ? -1 : it->second;
}

bool Gazetteer::hasPostalCodes(int country) const
{
    return country >= 0 && country < int(m_countryHasPostal.size()) &&
           m_countryHasPostal[size_t(country)];
}

// Returns the region for a code under a country and parent, adding it when unknown. With an empty
// code, the folded name stands in behind a "name:" marker, so a named region without a code is
// still reused. A found region that has no name takes the given one. With neither code nor name
// there is no region, giving -1.
int Gazetteer::regionFor(int country, int parent, const QString &code, const QString &name)
{
    const std::string key = std::to_string(country) + '|' + std::to_string(parent) + '|' +
                            (code.isEmpty() ? "name:" + foldForSearch(name) : code.toStdString());
    const auto it = m_regionByKey.find(key);
    if (it != m_regionByKey.end()) {
        Region &r = m_regions[size_t(it->second)];
        if (r.name.isEmpty() && !name.isEmpty())
            r.name = name;
        return it->second;
    }
    if (code.isEmpty() && name.isEmpty())
        return -1;
    m_regions.push_back({country, parent, code, name});
    m_regionByKey.emplace(key, int(m_regions.size()) - 1);
    return int(m_regions.size()) - 1;
}

int Gazetteer::addOrMerge(Place place, double mergeDegrees)
{
    // The place is named and keyed as shipped places are, so both kinds compare by the same key.
    place.name = sanitizePlaceName(place.name);
    place.key = foldForSearch(place.name);
    if (place.key.empty())
        return -1;
    // Only a place of the same key and country within mergeDegrees counts, measured as the larger
    // of the latitude and longitude differences. The nearest wins, and because of <= a later place
    // wins a tie.
    int best = -1;
    double bestDistance = mergeDegrees;
    if (const auto it = m_keysWhileLoading.find(place.key); it != m_keysWhileLoading.end()) {
        for (int i : it->second) {
            const Place &p = m_places[size_t(i)];
            if (p.country != place.country)
                continue;
            const double d = std::max(std::abs(p.lat - place.lat), std::abs(p.lon - place.lon));
            if (d <= bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
    }
    if (best >= 0) {
        Place &p = m_places[size_t(best)];
        // A merge keeps the larger population and the higher seat but leaves the naming fields as
        // they were.
        if (place.population > p.population)
            p.population = place.population;
        p.seatRank = std::max(p.seatRank, place.seatRank);
        // A shipped place keeps the regions its name was made from.
        if (best >= m_shippedCount && p.admin1 < 0)
            p.admin1 = place.admin1;
        if (best >= m_shippedCount && p.admin2 < 0)
            p.admin2 = place.admin2;
        return best;
    }
    place.namingPopulation = place.population;
    place.namingSeat = place.seatRank;
    // The new place is not in the name or alias index until rebuildIndexes runs.
    m_places.push_back(std::move(place));
    const int index = int(m_places.size()) - 1;
    rememberKeys(index);
    return index;
}

int Gazetteer::nearest(double lat, double lon, double maxKm) const
{
    // dLat and dLon bound a box of cells around the point, about 111 km to a degree of latitude.
    // At lat 50 with maxKm 20, dLat is about 0.18 and dLon about 20 / (111 * 0.643) = 0.28
    // degrees.
    if (m_places.empty() || maxKm <= 0)
        return -1;
    const double dLat = maxKm / 111.0;
    // The cosine is floored at 0.05 near the poles, and dLon is capped at 180 degrees, so the box
    // stays finite.
    const double cosLat = std::max(0.05, std::cos(lat * 3.14159265358979 / 180.0));
    const double dLon = std::min(180.0, maxKm / (111.0 * cosLat));
    int best = -1;
    double bestKm = maxKm;
    const auto &cells = grid();
    for (int a = cellOf(lat - dLat); a <= cellOf(lat + dLat); ++a) {
        for (int b = cellOf(lon - dLon); b <= cellOf(lon + dLon); ++b) {
            const qint64 key = cellKey(a, b);
            // Pairing the key with -1 finds the first entry of the cell, since place indexes are
            // never negative.
            auto it = std::lower_bound(cells.begin(), cells.end(), std::pair<qint64, int>(key, -1));
            for (; it != cells.end() && it->first == key; ++it) {
                const int i = it->second;
                const Place &p = m_places[size_t(i)];
                const double km = greatCircleKm(lat, lon, p.lat, p.lon);
                // bestKm starts at maxKm, so a place exactly at maxKm is never taken. A tie with a
                // place already found goes to the better-known one.
                if (km < bestKm || (km == bestKm && best >= 0 && isBetter(i, best))) {
                    best = i;
                    bestKm = km;
                }
            }
        }
    }
    return best;
}

bool Gazetteer::namesFirst(int a, int b) const
{
    // Shipped places first, by their shipped standing; operator places in the order read.
    const bool shippedA = a < m_shippedCount, shippedB = b < m_shippedCount;
    if (shippedA != shippedB)
        return shippedA;
    if (!shippedA)
        return a < b;
    const Place &x = m_places[size_t(a)];
    const Place &y = m_places[size_t(b)];
    if (x.namingPopulation != y.namingPopulation)
        return x.namingPopulation > y.namingPopulation;
    if (x.namingSeat != y.namingSeat)
        return x.namingSeat > y.namingSeat;
    if (x.lat != y.lat)
        return x.lat > y.lat;
    if (x.lon != y.lon)
        return x.lon < y.lon;
    return a < b;
}

// Search ranking as a strict order: population, seat, country index, more northern, more western,
// name, then index, so no two places compare equal.
bool Gazetteer::isBetter(int a, int b) const
{
    const Place &x = m_places[size_t(a)];
    const Place &y = m_places[size_t(b)];
    if (x.population != y.population)
        return x.population > y.population;
    if (x.seatRank != y.seatRank)
        return x.seatRank > y.seatRank;
    if (x.country != y.country)
        return x.country < y.country;
    if (x.lat != y.lat)
        return x.lat > y.lat;
    if (x.lon != y.lon)
        return x.lon < y.lon;
    if (x.name != y.name)
        return x.name < y.name;
    return a < b;
}

} // namespace map
