// The GeoNames files an operator may add to the map folder: the place dump of a country
// (geonameid, name, asciiname, alternatenames, latitude, longitude, feature class, feature
// code, country code, cc2, admin1 ... admin4 codes, population, elevation, dem, timezone,
// modification date) and the postal-code file (country code, postal code, place name, admin
// name and code 1 to 3, latitude, longitude, accuracy); both tab-separated UTF-8.
#include "map/Gazetteer.h"

#include "map/TextFold.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace map
{

namespace
{

// The column count of a line tells the two file kinds apart in geoNamesFileKind and filters
// malformed rows while loading.
constexpr int kDumpColumns = 19;
constexpr int kPostalColumns = 12;
// How far a file's place may lie from a known place of the same name and still be that place.
constexpr double kSamePlaceDegrees = 0.02;
// A postal row's place is merged with a known place up to 0.1 degrees away, a looser limit than
// for dump rows.
constexpr double kPostalPlaceDegrees = 0.1;
constexpr int kMaxAliases = 12;

// Uses GeoNames feature codes: a capital ranks 5, seats of first to fourth order administrative
// divisions rank 4 down to 1, and any other place ranks 0.
quint8 seatRank(QStringView featureCode)
{
    if (featureCode == u"PPLC")
        return 5;
    if (featureCode == u"PPLA")
        return 4;
    if (featureCode == u"PPLA2")
        return 3;
    if (featureCode == u"PPLA3")
        return 2;
    if (featureCode == u"PPLA4")
        return 1;
    return 0;
}

// Places that no longer exist, or exist only in history.
bool isGone(QStringView featureCode)
{
    return featureCode == u"PPLH" || featureCode == u"PPLQ" || featureCode == u"PPLW" ||
           featureCode == u"PPLCH";
}

// Other names worth searching for: Latin letters only, no codes or numbers.
bool usefulAlias(const QString &a)
{
    // Characters above U+024F, the end of Latin Extended-B, reject the alias. Requiring a
    // lowercase letter drops all-capital codes, so "WAW" fails and "Warschau" passes.
    if (a.isEmpty() || a.size() > 60)
        return false;
    bool lower = false;
    for (QChar c : a) {
        if (c.isDigit() || c.unicode() > 0x24f)
            return false;
        lower = lower || c.isLower();
    }
    return lower;
}

bool readCoordinates(const QString &latText, const QString &lonText, double &lat, double &lon)
{
    bool okLat = false, okLon = false;
    lat = latText.trimmed().toDouble(&okLat);
    lon = lonText.trimmed().toDouble(&okLon);
    // A field that fails to parse or lies out of range makes the caller skip the whole row.
    return okLat && okLon && std::abs(lat) <= 90 && std::abs(lon) <= 180;
}

} // namespace

// Only the first non-empty line among the first 20 decides the kind; blank lines are skipped.
// Lines are read at most 64 KiB at a time, and the column count is the number of tabs plus one.
Gazetteer::FileKind Gazetteer::geoNamesFileKind(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Unknown;
    for (int lines = 0; lines < 20 && !f.atEnd(); ++lines) {
        const QByteArray line = f.readLine(1 << 16).trimmed();
        if (line.isEmpty())
            continue;
        const auto columns = line.count('\t') + 1;
        if (columns == kDumpColumns)
            return FileKind::PlaceDump;
        if (columns == kPostalColumns)
            return FileKind::PostalCodes;
        return FileKind::Unknown;
    }
    return FileKind::Unknown;
}

bool Gazetteer::loadGeoNamesFile(const QString &path, QString *error)
{
    const QString fileName = QFileInfo(path).fileName();
    auto failWith = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, why);
        return false;
    };
    // Rows resolve their countries and regions against the spis already held, so a file cannot be
    // loaded before it.
    if (m_countries.empty())
        return failWith(QStringLiteral("brak wczytanego spisu miejscowości"));
    const FileKind kind = geoNamesFileKind(path);
    if (kind == FileKind::Unknown)
        return failWith(QStringLiteral("to nie jest plik GeoNames"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("nie można otworzyć pliku (%1)").arg(f.errorString()));

    // Regions by name, for postal files whose region codes need not match the place dumps.
    std::unordered_map<std::string, int> regionByName;
    // Keys have the form "country|parent|folded name", so the same region name under different
    // parents stays distinct.
    if (kind == FileKind::PostalCodes)
        for (int r = 0; r < int(m_regions.size()); ++r)
            regionByName.emplace(std::to_string(m_regions[size_t(r)].country) + '|' +
                                     std::to_string(m_regions[size_t(r)].parent) + '|' +
                                     foldForSearch(m_regions[size_t(r)].name),
                                 r);
    // For a blank name this returns -1. A name not yet seen goes to regionFor with no code, and
    // the result is cached under the same key, so each name in a postal file is resolved once.
    auto regionNamed = [&](int country, int parent, const QString &name) {
        if (name.trimmed().isEmpty())
            return -1;
        const std::string key =
            std::to_string(country) + '|' + std::to_string(parent) + '|' + foldForSearch(name);
        if (const auto it = regionByName.find(key); it != regionByName.end())
            return it->second;
        const int r = regionFor(country, parent, QString(), name.trimmed());
        regionByName.emplace(key, r);
        return r;
    };

    // The key set is cleared and then filled from every place held before the file, and it is
    // cleared again once the file is read.
    m_keysWhileLoading.clear();
    for (int i = 0; i < int(m_places.size()); ++i)
        rememberKeys(i);

    int used = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = line.split(QLatin1Char('\t'));
        if (kind == FileKind::PlaceDump) {
            // Only feature class P (populated places) is taken, minus the historical codes isGone
            // lists.
            if (c.size() != kDumpColumns || c[6] != QLatin1String("P") || isGone(c[7]))
                continue;
            const int country = findCountry(c[8]);
            Place p;
            if (country < 0 || c[1].trimmed().isEmpty() ||
                !readCoordinates(c[4], c[5], p.lat, p.lon))
                continue;
            p.country = country;
            p.name = c[1].trimmed();
            // Aliases are drawn from the name, the ASCII name and the comma-separated alternate
            // names. Any alias equal to the shown form is skipped, so the raw name becomes an
            // alias only when sanitizePlaceName changes it. Duplicates are dropped, and at most
            // kMaxAliases are kept.
            const QString shown = sanitizePlaceName(p.name);
            for (const QString &a : QStringList{p.name, c[2]} + c[3].split(QLatin1Char(','))) {
                const QString alias = a.trimmed();
                if (alias != shown && usefulAlias(alias) && !p.aliases.contains(alias) &&
                    p.aliases.size() < kMaxAliases)
                    p.aliases << alias;
            }
            // admin2 is looked up only under a known admin1, because its code is resolved as a
            // child of that region.
            p.admin1 = c[10].isEmpty() ? -1 : regionFor(country, -1, c[10].trimmed(), QString());
            p.admin2 = (p.admin1 < 0 || c[11].isEmpty())
                           ? -1
                           : regionFor(country, p.admin1, c[11].trimmed(), QString());
            // An empty or non-numeric population becomes 0.
            p.population = c[14].trimmed().toUInt();
            p.seatRank = seatRank(c[7]);
            if (addOrMerge(std::move(p), kSamePlaceDegrees) >= 0)
                ++used;
        } else {
            if (c.size() != kPostalColumns)
                continue;
            const int country = findCountry(c[0]);
            PostalCode code;
            QString normalized;
            // Spaces and hyphens are dropped and letters upper-cased, so "00-950" becomes "00950"
            // and "sw1a 1aa" becomes "SW1A1AA".
            for (QChar ch : c[1])
                if (!ch.isSpace() && ch != QLatin1Char('-'))
                    normalized += ch.toUpper();
            if (country < 0 || normalized.isEmpty() || c[2].trimmed().isEmpty() ||
                !readCoordinates(c[9], c[10], code.lat, code.lon))
                continue;
            Place p;
            p.country = country;
            p.name = c[2].trimmed();
            p.lat = code.lat;
            p.lon = code.lon;
            // Postal files are matched by region name (columns 3 and 5) rather than code, using
            // the name cache built above.
            p.admin1 = regionNamed(country, -1, c[3]);
            p.admin2 = p.admin1 < 0 ? -1 : regionNamed(country, p.admin1, c[5]);
            code.country = country;
            code.code = normalized;
            code.place = addOrMerge(std::move(p), kPostalPlaceDegrees);
            m_postal.push_back(code);
            // One normalized code may list several entries, for example one code shared by several
            // places.
            m_postalByCode[normalized.toStdString()].push_back(int(m_postal.size()) - 1);
            m_countryHasPostal[size_t(country)] = true;
            ++used;
        }
    }
    m_keysWhileLoading.clear();
    // Indexes are rebuilt once after all rows instead of after each added place.
    rebuildIndexes();
    // When no row was usable, the file is reported as failed.
    if (used == 0)
        return failWith(QStringLiteral("brak miejscowości obsługiwanych krajów"));
    return true;
}

} // namespace map
