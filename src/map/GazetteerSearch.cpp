// Searching the gazetteer and the names it hands out.
#include "map/Gazetteer.h"

#include "map/GeoMath.h"
#include "map/TextFold.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace map
{

namespace
{

// How far from a postal code's place a town may lie and still be that code's town.
constexpr double kPostalRadiusKm = 15.0;

// Builds the coordinate part of a told-apart name. Lat 50.0614, lon 19.9366 and 2 decimals give
// "50.06N 19.94E"; zero counts as north and east.
QString coordinateTag(double lat, double lon, int decimals)
{
    return QStringLiteral("%1%2 %3%4")
        .arg(QString::number(std::abs(lat), 'f', decimals),
             lat >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
             QString::number(std::abs(lon), 'f', decimals),
             lon >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

// Drops spaces and hyphens and upper-cases the rest: "31-042" gives "31042", and "ab1 2cd" gives
// "AB12CD".
QString normalizedPostalCode(const QString &code)
{
    QString out;
    for (QChar c : code)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out += c.toUpper();
    return out;
}

bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

Gazetteer::Parsed Gazetteer::parse(const QString &text) const
{
    Parsed q;
    QString rest = text.trimmed();
    // Finds the last comma outside parentheses. Only the text after it may name the country, and
    // only when it is a known country does it come off the text.
    int depth = 0, lastComma = -1;
    for (int i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        else if (c == QLatin1Char(',') && depth == 0)
            lastComma = i;
    }
    if (lastComma >= 0) {
        const int c = findCountry(rest.mid(lastComma + 1).trimmed());
        if (c >= 0) {
            q.country = c;
            rest = rest.left(lastComma).trimmed();
        }
    }
    QString name;
    QStringList qualifiers;
    // With a parenthesis, the name is the text before it, and the qualifiers are the
    // comma-separated parts inside plus those after the closing one. Without a parenthesis, the
    // first comma-separated part is the name. "Town (Region), Country" and "Town, Region, Country"
    // both give the name Town, the qualifier Region and the country. An unclosed parenthesis runs
    // to the end of the text.
    const int open = rest.indexOf(QLatin1Char('('));
    if (open >= 0) {
        name = rest.left(open);
        const int close = rest.lastIndexOf(QLatin1Char(')'));
        const int end = close > open ? close : int(rest.size());
        qualifiers = rest.mid(open + 1, end - open - 1).split(QLatin1Char(','));
        if (close > open)
            qualifiers += rest.mid(close + 1).split(QLatin1Char(','));
    } else {
        qualifiers = rest.split(QLatin1Char(','));
        name = qualifiers.takeFirst();
    }
    q.name = foldForSearch(name);
    for (const QString &part : std::as_const(qualifiers)) {
        std::string k = foldForSearch(part);
        if (k.empty())
            continue;
        // A country named once more (a handed-out name typed into a town box) is no region.
        const int c = findCountry(part.trimmed());
        // A country qualifier that conflicts with an already known country stays a qualifier, so
        // the query then matches no place.
        if (c >= 0 && (q.country < 0 || q.country == c)) {
            q.country = c;
            continue;
        }
        q.qualifiers.push_back(std::move(k));
    }
    return q;
}

// Each qualifier must equal the folded name of the place's region or district, or its coordinate
// tag at 2 to 5 decimals. A handed-out name, split at its commas, thus matches part by part.
bool Gazetteer::qualifiersMatch(int index, const std::vector<std::string> &qualifiers) const
{
    const Place &p = m_places[size_t(index)];
    for (const std::string &q : qualifiers) {
        if (q.front() == '#')
            continue; // the order number of a twin, which names no region
        bool ok = false;
        for (int r : {p.admin1, p.admin2})
            if (r >= 0 && foldForSearch(m_regions[size_t(r)].name) == q)
                ok = true;
        for (int d = 2; d <= 5 && !ok; ++d)
            ok = foldForSearch(coordinateTag(p.lat, p.lon, d)) == q;
        if (!ok)
            return false;
    }
    return true;
}

std::vector<int> Gazetteer::exactCandidates(const Parsed &q) const
{
    std::vector<int> out;
    if (q.name.empty())
        return out;
    // Exact matches on the folded name, from both indexes, within the country if one is given; the
    // qualifiers are left to rank(). The result is sorted by index with duplicates removed, since
    // a place can match by name and by alias.
    const auto names =
        std::equal_range(m_nameIndex.begin(), m_nameIndex.end(), q.name, KeyOrder{this});
    for (auto it = names.first; it != names.second; ++it)
        if (q.country < 0 || m_places[size_t(*it)].country == q.country)
            out.push_back(*it);
    const auto aliases =
        std::equal_range(m_aliasIndex.begin(), m_aliasIndex.end(), q.name, AliasOrder());
    for (auto it = aliases.first; it != aliases.second; ++it)
        if (q.country < 0 || m_places[size_t(it->place)].country == q.country)
            out.push_back(it->place);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<int> Gazetteer::prefixCandidates(const Parsed &q, size_t limit) const
{
    std::vector<int> out;
    if (q.name.empty())
        return out;
    auto take = [&](int i) {
        if ((q.country < 0 || m_places[size_t(i)].country == q.country) &&
            qualifiersMatch(i, q.qualifiers))
            out.push_back(i);
    };
    // upper_bound starts past keys equal to the name, so this collects only proper prefixes and
    // leaves the exact matches to exactCandidates.
    for (auto it = std::upper_bound(m_nameIndex.begin(), m_nameIndex.end(), q.name, KeyOrder{this});
         it != m_nameIndex.end() && startsWith(m_places[size_t(*it)].key, q.name); ++it)
        take(*it);
    for (auto it = std::upper_bound(m_aliasIndex.begin(), m_aliasIndex.end(), q.name, AliasOrder());
         it != m_aliasIndex.end() && startsWith(it->key, q.name); ++it)
        take(it->place);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // Over the limit, only the best by isBetter are kept.
    if (out.size() > limit) {
        std::partial_sort(out.begin(), out.begin() + qsizetype(limit), out.end(),
                          [this](int a, int b) { return isBetter(a, b); });
        out.resize(limit);
    }
    return out;
}

// All places of the same folded name and country, ordered by namesFirst. The place itself is added
// if the name index lacks it, as it does for a place added since the last rebuild.
std::vector<int> Gazetteer::groupOf(int index) const
{
    const Place &p = m_places[size_t(index)];
    std::vector<int> group;
    const auto names =
        std::equal_range(m_nameIndex.begin(), m_nameIndex.end(), p.key, KeyOrder{this});
    for (auto it = names.first; it != names.second; ++it)
        if (m_places[size_t(*it)].country == p.country)
            group.push_back(*it);
    if (std::find(group.begin(), group.end(), index) == group.end())
        group.push_back(index);
    std::sort(group.begin(), group.end(), [this](int a, int b) { return namesFirst(a, b); });
    return group;
}

QStringList Gazetteer::groupNames(const std::vector<int> &group) const
{
    QStringList names;
    if (group.empty())
        return names;
    // Returns one handed-out name for each group member, in group order, all of them built from
    // the group alone.
    const QString country =
        m_countries[size_t(m_places[size_t(group.front())].country)].names.front();
    auto regionName = [this](int r) {
        return r >= 0 ? sanitizePlaceName(m_regions[size_t(r)].name) : QString();
    };
    const size_t n = group.size();
    // The shipped places come first in the group; their names depend on them alone.
    size_t shipped = 0;
    // namesFirst puts shipped places first, so the shipped ones form a prefix of the group.
    while (shipped < n && group[shipped] < m_shippedCount)
        ++shipped;

    std::vector<QString> level1(n), level2(n), chosen(n);
    for (size_t k = 0; k < n; ++k) {
        const Place &p = m_places[size_t(group[k])];
        level1[k] = regionName(p.admin1);
        const QString district = regionName(p.admin2);
        // level1 is the region; level2 is "District, Region", or only the district when the region
        // is missing.
        level2[k] =
            district.isEmpty()
                ? QString()
                : (level1[k].isEmpty() ? district : district + QStringLiteral(", ") + level1[k]);
    }
    auto tagged = [&](size_t k, int decimals) {
        const Place &p = m_places[size_t(group[k])];
        const QString b = level2[k].isEmpty() ? level1[k] : level2[k];
        return (b.isEmpty() ? QString() : b + QStringLiteral(", ")) +
               coordinateTag(p.lat, p.lon, decimals);
    };

    // Shipped places: the first qualifier that tells a place apart from the other non-plain
    // shipped places of its name.
    std::unordered_map<std::string, int> count1, count2;
    // The first shipped place takes the plain name, so uniqueness is counted among the other
    // shipped places only.
    for (size_t k = 1; k < shipped; ++k) {
        ++count1[foldForSearch(level1[k])];
        ++count2[foldForSearch(level2[k])];
    }
    std::vector<size_t> unresolved;
    // If two places share region R but lie in districts D1 and D2, R counts twice, so they take
    // "D1, R" and "D2, R".
    for (size_t k = 1; k < shipped; ++k) {
        if (!level1[k].isEmpty() && count1[foldForSearch(level1[k])] == 1)
            chosen[k] = level1[k];
        else if (!level2[k].isEmpty() && count2[foldForSearch(level2[k])] == 1)
            chosen[k] = level2[k];
        else
            unresolved.push_back(k);
    }
    // Places that share their regions: a coordinate tag, as short as tells them apart.
    for (int decimals = 2; decimals <= 5 && !unresolved.empty(); ++decimals) {
        std::unordered_map<std::string, int> seen;
        std::vector<QString> tags(n);
        for (size_t k : unresolved) {
            tags[k] = tagged(k, decimals);
            ++seen[foldForSearch(tags[k])];
        }
        std::vector<size_t> still;
        for (size_t k : unresolved) {
            // At 5 decimals every remaining place takes its tag, and places whose tags still
            // collide are numbered below.
            if (seen[foldForSearch(tags[k])] == 1 || decimals == 5)
                chosen[k] = tags[k];
            if (seen[foldForSearch(tags[k])] > 1)
                still.push_back(k);
        }
        if (decimals == 5) {
            // Twins at the very same point: numbered in their group's order.
            std::unordered_map<std::string, int> order;
            for (size_t k : still) {
                // The first of a set of twins keeps the bare tag; the second adds ", #2", and so
                // on.
                const int nr = ++order[foldForSearch(tags[k])];
                if (nr > 1)
                    chosen[k] += QStringLiteral(", #%1").arg(nr);
            }
            still.clear();
        }
        unresolved = still;
    }

    auto full = [&](size_t k) {
        const QString &name = m_places[size_t(group[k])].name;
        return chosen[k].isEmpty() ? name + QStringLiteral(", ") + country
                                   : name + QStringLiteral(", ") + chosen[k] +
                                         QStringLiteral(", ") + country;
    };
    std::unordered_set<std::string> taken;
    for (size_t k = 0; k < shipped; ++k) {
        names << full(k);
        taken.insert(foldForSearch(names.back()));
    }
    // Operator places, in the order read: the first form no earlier place holds.
    for (size_t k = shipped; k < n; ++k) {
        QStringList forms;
        // k is 0 only when the group has no shipped place, so the first operator place may take
        // the plain name.
        if (k == 0)
            forms << QString();
        forms << level1[k] << level2[k];
        for (int decimals = 2; decimals <= 5; ++decimals)
            forms << tagged(k, decimals);
        bool named = false;
        for (const QString &form : std::as_const(forms)) {
            // A missing region or district gives an empty form, which is skipped.
            if (form.isEmpty() && k != 0)
                continue;
            chosen[k] = form;
            // Forms are tried in order, and the first full name no earlier place holds is kept.
            if (taken.insert(foldForSearch(full(k))).second) {
                named = true;
                break;
            }
        }
        // When every form is taken, numbers from 2 up are tried until one is free.
        for (int nr = 2; !named; ++nr) {
            chosen[k] = tagged(k, 5) + QStringLiteral(", #%1").arg(nr);
            named = taken.insert(foldForSearch(full(k))).second;
        }
        names << full(k);
    }
    return names;
}

QString Gazetteer::displayName(int index) const
{
    if (index < 0 || index >= int(m_places.size()))
        return {};
    // The group and all its names are worked out anew on each call. value() gives an empty string
    // if the place is not in its own group's list.
    const std::vector<int> group = groupOf(index);
    const QStringList names = groupNames(group);
    const auto pos = std::find(group.begin(), group.end(), index) - group.begin();
    return names.value(qsizetype(pos));
}

QVector<int> Gazetteer::rank(const QString &text, const Parsed &q, std::vector<int> exact,
                             bool withPrefix) const
{
    // Names of the candidates' groups, each group worked out once.
    std::unordered_map<int, QString> names;
    auto nameOf = [&](int i) -> const QString & {
        auto it = names.find(i);
        // One groupNames call fills the cache for every member of the group, so the group's other
        // candidates cost nothing more.
        if (it == names.end()) {
            const std::vector<int> group = groupOf(i);
            const QStringList list = groupNames(group);
            for (size_t k = 0; k < group.size(); ++k)
                names[group[k]] = list[qsizetype(k)];
            it = names.find(i);
        }
        return it->second;
    };
    const QString wanted = text.trimmed();
    QVector<int> out;
    std::vector<int> rest;
    for (int i : exact) {
        // A handed-out name matches only to the letter after trimming, and such places come first,
        // in index order. The other exact candidates must pass the qualifiers, are ranked by
        // isBetter and are capped at kMaxResults.
        if (nameOf(i) == wanted)
            out << i;
        else if (qualifiersMatch(i, q.qualifiers))
            rest.push_back(i);
    }
    std::sort(rest.begin(), rest.end(), [this](int a, int b) { return isBetter(a, b); });
    for (int i : rest) {
        if (out.size() >= kMaxResults)
            break;
        out << i;
    }
    if (withPrefix && out.size() < kMaxResults) {
        // Prefix matches only fill the room left, ranked by isBetter, skipping places already
        // listed.
        std::vector<int> more = prefixCandidates(q, size_t(kMaxResults - out.size()));
        std::sort(more.begin(), more.end(), [this](int a, int b) { return isBetter(a, b); });
        for (int i : more)
            if (!out.contains(i))
                out << i;
    }
    return out;
}

QVector<int> Gazetteer::find(const QString &text) const
{
    const Parsed q = parse(text);
    return rank(text, q, exactCandidates(q), false);
}

QVector<int> Gazetteer::findPlace(const QString &text) const
{
    const Parsed q = parse(text);
    return rank(text, q, exactCandidates(q), true);
}

QVector<int> Gazetteer::findAddress(const QString &town, const QString &region,
                                    const QString &postalCode, const QString &country) const
{
    int c = -1;
    // A country given but not known, or one that disagrees with a country in the town text, gives
    // no result.
    if (!country.trimmed().isEmpty()) {
        c = findCountry(country.trimmed());
        if (c < 0)
            return {};
    }
    Parsed q = parse(town);
    if (c >= 0) {
        if (q.country >= 0 && q.country != c)
            return {};
        q.country = c;
    }
    // The region becomes one more qualifier, matched like those in the town text.
    if (!foldForSearch(region).empty())
        q.qualifiers.push_back(foldForSearch(region));
    QVector<int> townResults;
    if (!q.name.empty())
        townResults = rank(town, q, exactCandidates(q), true);

    const QString code = normalizedPostalCode(postalCode);
    if (code.isEmpty())
        return townResults;
    std::vector<int> entries;
    auto take = [&](int e) {
        if (q.country < 0 || m_postal[size_t(e)].country == q.country)
            entries.push_back(e);
    };
    // The exact normalized code is looked up first. If that finds nothing, a linear scan takes
    // known codes that begin with the given one or that it begins with, so "310" finds "31042" and
    // "AB12CD" finds "AB1".
    if (const auto it = m_postalByCode.find(code.toStdString()); it != m_postalByCode.end())
        for (int e : it->second)
            take(e);
    if (entries.empty()) {
        // A shortened code ("31-0") or a longer one than the file holds (outward codes).
        for (int e = 0; e < int(m_postal.size()); ++e) {
            const QString &known = m_postal[size_t(e)].code;
            if (known.startsWith(code) || code.startsWith(known))
                take(e);
        }
    }
    if (entries.empty())
        return townResults; // a code the loaded files do not know narrows nothing

    QVector<int> near;
    // A town result is kept if it lies within kPostalRadiusKm of any entry for the code.
    for (int i : std::as_const(townResults)) {
        const Place &p = m_places[size_t(i)];
        for (int e : entries) {
            if (greatCircleKm(p.lat, p.lon, m_postal[size_t(e)].lat, m_postal[size_t(e)].lon) <=
                kPostalRadiusKm) {
                near << i;
                break;
            }
        }
    }
    if (!near.isEmpty())
        return near;
    // With no town near the code, or no town given, the code's own places are returned instead,
    // deduplicated, ranked by isBetter and capped at kMaxResults.
    std::vector<int> own;
    for (int e : entries)
        if (m_postal[size_t(e)].place >= 0)
            own.push_back(m_postal[size_t(e)].place);
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    std::sort(own.begin(), own.end(), [this](int a, int b) { return isBetter(a, b); });
    QVector<int> out;
    for (int i : own) {
        if (out.size() >= kMaxResults)
            break;
        out << i;
    }
    return out;
}

} // namespace map
