/*
 * Finds, loads and caches the map's data. load takes the base map and gazetteer from the first
 * folder, of the given one and then the shipped ones, that holds either file, and adds the
 * readable GeoNames text files of the given folder. Loaded data are cached through weak pointers
 * under a signature of the folders' contents, so controls share one copy while any holds it, and a
 * changed file leads to a fresh load. isPresent keeps its last successful result alive, so a
 * control made afterwards finds it in the cache. placesByImportance sorts the places once, on
 * first use.
 */
#include "map/MapData.h"

#include "core/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QWeakPointer>

#include <algorithm>

namespace map
{

namespace
{

// What the folder holds, so that a changed or added file is read again.
QString signatureOf(const QString &folder)
{
    // Example: "/x/Mapa|a.txt:120:1700000000000" plus one such part per file in name order; a new
    // file, a new size or a new modification time changes the signature.
    QString s = QDir(folder).absolutePath();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &f : files)
        s += QStringLiteral("|%1:%2:%3")
                 .arg(f.fileName())
                 .arg(f.size())
                 .arg(f.lastModified().toMSecsSinceEpoch());
    return s;
}

QHash<QString, QWeakPointer<const MapData>> &cache()
{
    // Entries do not keep the data alive: once the last holder lets go, toStrongRef gives null and
    // the next load reads the files again.
    static QHash<QString, QWeakPointer<const MapData>> c;
    return c;
}

// The data last shown present stays loaded for the control that follows.
QSharedPointer<const MapData> &lastPresent()
{
    static QSharedPointer<const MapData> p;
    return p;
}

} // namespace

QSharedPointer<const MapData> MapData::load(const QString &folder, QString *error,
                                            const QStringList &shippedFolders)
{
    // The base map and the gazetteer belong together: both from the first folder that holds
    // either (where a missing or damaged one is then reported).
    QStringList lookedIn;
    QString shipped;
    // Folders are compared by absolute path, so one listed twice is searched once.
    for (const QString &f : QStringList{folder} + shippedFolders) {
        const QString absolute = QDir(f).absolutePath();
        if (lookedIn.contains(absolute))
            continue;
        lookedIn << absolute;
        const QDir d(absolute);
        if (QFileInfo::exists(d.filePath(QLatin1String(kBaseMapFile))) ||
            QFileInfo::exists(d.filePath(QLatin1String(kGazetteerFile)))) {
            shipped = absolute;
            break;
        }
    }
    if (shipped.isEmpty()) {
        // The error lists every folder searched.
        if (error)
            *error = QStringLiteral("Nie znaleziono danych mapy (%1, %2) w folderach: %3.")
                         .arg(QLatin1String(kBaseMapFile), QLatin1String(kGazetteerFile),
                              core::listaFolderow(lookedIn));
        return {};
    }
    // The given folder counts for its extra GeoNames files; the shipped folder is added only when
    // the data come from elsewhere, after '>'.
    const QString signature = signatureOf(folder) + QLatin1Char('>') +
                              (shipped == lookedIn.constFirst() ? QString() : signatureOf(shipped));
    if (auto cached = cache().value(signature).toStrongRef())
        return cached;

    auto data = QSharedPointer<MapData>::create();
    data->m_folder = QDir(folder).absolutePath();
    data->m_shippedFolder = shipped;
    QString why;
    const QDir dir(folder);
    const QDir from(shipped);
    // Either load failing leaves its reason in why, and nothing is cached.
    if (!data->m_baseMap.load(from.filePath(QLatin1String(kBaseMapFile)), &why) ||
        !data->m_gazetteer.loadShipped(from.filePath(QLatin1String(kGazetteerFile)), &why)) {
        // why holds the reason
    } else {
        // A .txt file not recognised as GeoNames is skipped silently; a recognised one that fails
        // to load adds a warning but the load still succeeds.
        const QFileInfoList extra =
            dir.entryInfoList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")},
                              QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &f : extra) {
            if (Gazetteer::geoNamesFileKind(f.absoluteFilePath()) == Gazetteer::FileKind::Unknown)
                continue;
            QString warning;
            if (!data->m_gazetteer.loadGeoNamesFile(f.absoluteFilePath(), &warning))
                data->m_warnings << warning;
        }
        cache().insert(signature, data);
        return data;
    }
    if (error)
        *error = QStringLiteral("Nie można wczytać danych mapy z folderu %1: %2")
                     .arg(QDir::toNativeSeparators(shipped), why);
    return {};
}

QString MapData::programFolder()
{
    // value(0) gives an empty string when no data folder is known.
    return core::folderyDanychProgramu(QStringLiteral("Mapa")).value(0);
}

QStringList MapData::programShippedFolders()
{
    return core::folderyDanychProgramu(QStringLiteral("Mapa")).mid(1);
}

bool MapData::isPresent(const QString &folder, QString *error, const QStringList &shippedFolders)
{
    // A successful result is kept in lastPresent, which keeps its cache entry alive.
    auto data = load(folder, error, shippedFolders);
    if (data)
        lastPresent() = data;
    return !data.isNull();
}

const std::vector<int> &MapData::placesByImportance() const
{
    // The order is computed once and kept; with no places the empty result is returned every time.
    const int n = m_gazetteer.placeCount();
    if (!m_byImportance.empty() || n == 0)
        return m_byImportance;
    // Largest population first, then the higher seat, ties in place order: a stable radix
    // sort, which costs little even in a debugging build.
    const size_t size = static_cast<size_t>(n);
    std::vector<quint64> keys(size);
    for (int i = 0; i < n; ++i) {
        const auto &p = m_gazetteer.place(i);
        // The low 8 bits hold the seat rank, the bits above them the population; complementing
        // within 40 bits makes an ascending sort put the largest population first and, at equal
        // population, the higher rank. Example: population 1000 and rank 2 give 256002 before
        // complementing.
        keys[size_t(i)] = ~((quint64(p.population) << 8) | p.seatRank) & ((quint64(1) << 40) - 1);
    }
    std::vector<int> order(size), next(size);
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // Five passes of 8 bits, lowest byte first. Counts sit one slot up so that after the prefix
    // sums count[b] is where bucket b starts; filling in the current order keeps each pass stable.
    for (int shift = 0; shift < 40; shift += 8) {
        size_t count[257] = {};
        for (int i : order)
            ++count[((keys[size_t(i)] >> shift) & 0xff) + 1];
        for (int b = 0; b < 256; ++b)
            count[b + 1] += count[b];
        for (int i : order)
            next[count[(keys[size_t(i)] >> shift) & 0xff]++] = i;
        order.swap(next);
    }
    m_byImportance = std::move(order);
    return m_byImportance;
}

} // namespace map
