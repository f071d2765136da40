#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <unordered_map>
#include <vector>

// The places the map can find: the shipped gazetteer (GeoNames places of the served countries)
// and the GeoNames files an operator puts into the map folder. Searches ignore case and
// diacritics and rank an exact name first, then the population.
//
// Names handed out follow one rule: "Town, Country" for the best-known shipped place of that
// name in a country (largest population, then the higher seat, as the shipped file gives
// them), "Town, Region, Country" for the others; the region grows to "Town, District, Region,
// Country" and then takes a coordinate tag only as far as needed to tell the places of one
// name apart. No name holds "(" or "[", so every town passes the strictest search precision.
// The names of shipped places depend on the shipped file alone, so a name once shown finds
// the same place whatever operator files are added later; an operator file's place that
// shares a name takes the first told-apart form no earlier place holds (the plain name only
// when no earlier place has the name). Countries are named in Polish. A name handed out is
// found again, to the letter, by find() as long as the same data files are loaded.
namespace map
{

class Gazetteer
{
public:
    struct Country {
        QString code;      // ISO 3166-1 alpha-2
        QStringList names; // the name shown (Polish), the English name, other names
    };
    struct Region {
        int country = -1;
        int parent = -1; // for a district, its region
        QString code;
        QString name;
    };
    struct Place {
        QString name;
        QStringList aliases;
        std::string key; // folded name
        int country = -1;
        int admin1 = -1; // region index
        int admin2 = -1; // district index (in the same table as the regions)
        double lat = 0;
        double lon = 0;
        quint32 population = 0;
        quint8 seatRank = 0; // 5 capital, 4 region seat ... 0 none
        // Population and seat as the place was first read: what its name was chosen by,
        // whatever a later file merges into it.
        quint32 namingPopulation = 0;
        quint8 namingSeat = 0;
    };
    struct PostalCode {
        int country = -1;
        QString code;
        int place = -1;
        double lat = 0;
        double lon = 0;
    };
    enum class FileKind { Unknown, PlaceDump, PostalCodes };

    static constexpr int kMaxResults = 50;

    // The shipped gazetteer file; replaces everything loaded before.
    bool loadShipped(const QString &path, QString *error);
    // A GeoNames place dump (19 columns) or postal-code file (12 columns), told apart by its
    // columns. Places of countries outside the gazetteer are passed over; lines that cannot be
    // read are skipped. Fails with a message when the file holds nothing usable.
    bool loadGeoNamesFile(const QString &path, QString *error);
    static FileKind geoNamesFileKind(const QString &path);

    int countryCount() const { return int(m_countries.size()); }
    const Country &country(int i) const { return m_countries[size_t(i)]; }
    // The country a text names (Polish, English or another known name, or the ISO code);
    // -1 for none.
    int findCountry(const QString &text) const;
    bool hasPostalCodes(int country) const;

    int placeCount() const { return int(m_places.size()); }
    const Place &place(int i) const { return m_places[size_t(i)]; }
    const Region &region(int i) const { return m_regions[size_t(i)]; }
    // Places 0 to shippedCount() - 1 come from the shipped file, the others from operator files.
    int shippedCount() const { return m_shippedCount; }
    int postalCodeCount() const { return int(m_postal.size()); }

    // The name under which the map hands out a place (see above).
    QString displayName(int place) const;

    // Places whose name (or other name) equals the name in the text: "Town", "Town,Country",
    // "Town (Region), Country" or "Town, Region". A handed-out name comes first.
    QVector<int> find(const QString &text) const;
    // As find(), then places whose name begins with the text; at most kMaxResults.
    QVector<int> findPlace(const QString &text) const;
    // A town in a country, narrowed by a postal code when postal codes of that country are
    // loaded: the town's places near the code's places, or the code's own places. Either the
    // town or the postal code may be empty.
    QVector<int> findAddress(const QString &town, const QString &region, const QString &postalCode,
                             const QString &country) const;

    // The place nearest to a point within maxKm, the best-known of equally near ones; -1 for
    // none.
    int nearest(double lat, double lon, double maxKm) const;

private:
    struct AliasEntry {
        std::string key;
        int place;
    };
    // Orders of the two indexes, also against a bare key.
    struct KeyOrder {
        const Gazetteer *g;
        const std::string &key(int i) const { return g->m_places[size_t(i)].key; }
        bool operator()(int a, const std::string &b) const { return key(a) < b; }
        bool operator()(const std::string &a, int b) const { return a < key(b); }
        bool operator()(int a, int b) const { return key(a) < key(b); }
    };
    struct AliasOrder {
        bool operator()(const AliasEntry &a, const std::string &b) const { return a.key < b; }
        bool operator()(const std::string &a, const AliasEntry &b) const { return a < b.key; }
    };
    struct Parsed {
        std::string name;
        std::vector<std::string> qualifiers;
        int country = -1;
        bool countryUnknown = false;
    };

    void clear();
    // Adds a place, or merges it into a near place of the same name; returns its index.
    int addOrMerge(Place place, double mergeDegrees);
    int regionFor(int country, int parent, const QString &code, const QString &name);
    void rebuildIndexes();
    void rememberKeys(int place);
    const std::vector<std::pair<qint64, int>> &grid() const;

    Parsed parse(const QString &text) const;
    std::vector<int> exactCandidates(const Parsed &q) const;
    std::vector<int> prefixCandidates(const Parsed &q, size_t limit) const;
    bool qualifiersMatch(int place, const std::vector<std::string> &qualifiers) const;
    std::vector<int> groupOf(int place) const;
    QStringList groupNames(const std::vector<int> &group) const;
    bool isBetter(int a, int b) const;
    bool namesFirst(int a, int b) const;
    QVector<int> rank(const QString &text, const Parsed &q, std::vector<int> candidates,
                      bool withPrefix) const;

    std::vector<Country> m_countries;
    std::vector<Region> m_regions;
    std::vector<Place> m_places;
    int m_shippedCount = 0;
    std::vector<PostalCode> m_postal;
    std::vector<bool> m_countryHasPostal;

    std::unordered_map<std::string, int> m_countryByName;
    std::unordered_map<std::string, int> m_regionByKey;
    std::vector<int> m_nameIndex;         // places by folded name (then by place)
    std::vector<AliasEntry> m_aliasIndex; // other names, folded, sorted
    std::unordered_map<std::string, std::vector<int>> m_postalByCode;
    // Places by folded name and other name, only while a GeoNames file is read.
    std::unordered_map<std::string, std::vector<int>> m_keysWhileLoading;
    // Places by cell of a quarter degree, made when first asked for.
    mutable std::vector<std::pair<qint64, int>> m_grid;
};

} // namespace map
