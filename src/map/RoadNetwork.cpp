#include "map/RoadNetwork.h"

#include "map/GeoMath.h"

#include <routino.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace map
{

namespace
{

constexpr double kRadiansToDegrees = 180.0 / M_PI;

// Where Routino's own routing profiles may be: an operator's copy in the map folder first.
QString profilesFile(const QString &mapFolder)
{
    const QStringList candidates = {
        QDir(mapFolder).filePath(QStringLiteral("profiles.xml")),
        QCoreApplication::applicationDirPath() + QStringLiteral("/routino/profiles.xml"),
        QStringLiteral("/usr/share/routino/profiles.xml"),
        QStringLiteral("/usr/local/share/routino/profiles.xml"),
    };
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return {};
}

// The profiles are the library's global state: read once per run.
bool profilesLoaded(const QString &mapFolder, QString *error)
{
    static bool loaded = false;
    if (loaded)
        return true;
    const QString file = profilesFile(mapFolder);
    if (file.isEmpty()) {
        *error = QStringLiteral("brak pliku profili tras Routino (profiles.xml)");
        return false;
    }
    if (Routino_ParseXMLProfiles(QFile::encodeName(file).constData()) != 0) {
        *error = QStringLiteral("nie można odczytać pliku %1").arg(file);
        return false;
    }
    loaded = true;
    return true;
}

// Distances along a road as Routino measures its routes (on a sphere of the equator's radius),
// so that the stretch of a leg counted here and the stretch Routino counts agree.
double roadKm(const GeoPoint &a, const GeoPoint &b)
{
    constexpr double kRoutinoEarthRadiusKm = 6378.137;
    return greatCircleKm(a.lat, a.lon, b.lat, b.lon) * kRoutinoEarthRadiusKm / kEarthRadiusKm;
}

QString pointKey(const GeoPoint &p)
{
    return QStringLiteral("%1 %2").arg(p.lat, 0, 'f', 5).arg(p.lon, 0, 'f', 5);
}

// What a database was made from, and each of its files as it was written: size and checksum.
struct Stamp {
    QString text; // the stamp file as it stands
    QString signature;
    struct File {
        qint64 size = -1;
        QByteArray checksum;
    };
    QHash<QString, File> files;
};

std::optional<Stamp> readStamp(const QString &databaseFolder)
{
    QFile f(QDir(databaseFolder).filePath(QLatin1String(RoadNetwork::kStampFile)));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Stamp s;
    s.text = QString::fromUtf8(f.readAll());
    const QStringList lines = s.text.split(QLatin1Char('\n'));
    s.signature = lines.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        if (fields.size() == 3)
            s.files.insert(fields[0], {fields[1].toLongLong(), fields[2].toLatin1()});
    }
    return s;
}

QString databaseFile(const QString &name)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(RoadNetwork::kPrefix), name);
}

// Every database file is there at the size it was written with.
bool filesWhole(const QString &databaseFolder, const Stamp &stamp)
{
    const QDir dir(databaseFolder);
    for (const QString &name : RoadNetwork::databaseFiles()) {
        const QString file = databaseFile(name);
        const QFileInfo info(dir.filePath(file));
        if (!info.isFile() || !stamp.files.contains(file) ||
            stamp.files.value(file).size != info.size())
            return false;
    }
    return true;
}

// The file's checksum in hexadecimal; empty when it cannot be read.
QByteArray checksum(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result().toHex();
}

// Which files stand under the database's names now: each one's file number, size and times.
// A file put in place by another desk (renamed over ours) or written over in place reads
// differently from the one a desk checked and opened.
QByteArray filesNow(const QString &databaseFolder)
{
    QByteArray now;
    const QDir dir(databaseFolder);
    for (const QString &name : RoadNetwork::databaseFiles()) {
        struct stat st = {};
        if (::stat(QFile::encodeName(dir.filePath(databaseFile(name))).constData(), &st) != 0)
            return {};
        now += QByteArray::number(qulonglong(st.st_dev)) + ':' +
               QByteArray::number(qulonglong(st.st_ino)) + ':' +
               QByteArray::number(qlonglong(st.st_size)) + ':' +
               QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
               QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' +
               QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
               QByteArray::number(qlonglong(st.st_ctim.tv_nsec)) + ';';
    }
    return now;
}

// Every database file still holds what was written: damage that keeps a file's size (a few
// bytes overwritten) would make Routino crash or route over the wrong roads. Reading the files
// takes a while on a large extract, so the files are checked once per run, and again only when
// other files stand under their names (prepared anew, by this desk or another) or they were
// written to.
// The databases checked in this run: folder, and its stamp and files with the verdict.
struct Checked {
    QString stampText;
    QByteArray files;
    bool intact = false;
};
QHash<QString, Checked> &checkedDatabases()
{
    static QHash<QString, Checked> checked;
    return checked;
}

bool filesIntact(const QString &databaseFolder, const Stamp &stamp)
{
    QHash<QString, Checked> &checked = checkedDatabases();
    const QString key = QDir(databaseFolder).absolutePath();
    const QByteArray files = filesNow(databaseFolder);
    const auto it = checked.constFind(key);
    if (it != checked.cend() && it->stampText == stamp.text && it->files == files &&
        !files.isEmpty())
        return it->intact;
    bool intact = true;
    const QDir dir(databaseFolder);
    for (const QString &name : RoadNetwork::databaseFiles()) {
        const QString file = databaseFile(name);
        const QByteArray sum = checksum(dir.filePath(file));
        if (sum.isEmpty() || sum != stamp.files.value(file).checksum) {
            intact = false;
            break;
        }
    }
    checked.insert(key, {stamp.text, files, intact});
    return intact;
}

bool writeStamp(const QString &databaseFolder, const QString &signature)
{
    QString text = signature + QLatin1Char('\n');
    const QDir dir(databaseFolder);
    for (const QString &name : RoadNetwork::databaseFiles()) {
        const QString file = databaseFile(name);
        const QFileInfo info(dir.filePath(file));
        const QByteArray sum = checksum(info.filePath());
        if (!info.isFile() || sum.isEmpty())
            return false;
        text += QStringLiteral("%1\t%2\t%3\n").arg(file).arg(info.size()).arg(QLatin1String(sum));
    }
    QFile f(dir.filePath(QLatin1String(RoadNetwork::kStampFile)));
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size() &&
           f.flush();
}

// ---- The grid of the car roads ----
//
// A file of our own beside Routino's: the roads' straight pieces in micro-degrees, and for each
// cell of a 0.01 degree grid the pieces that pass through it. Read through a memory map, so a
// country's roads cost no time at load. A one-way piece is stored in its direction of travel,
// so that a place beside it joins it only that way. The turns the router forbids a car (its
// turn restrictions, but for those that exempt cars) follow, each as the three nodes of the
// turn, by the node turned at.
//
//   "KVDROGI4", cell count, entry count, piece count, turn count (32 bits each)
//   cells: (key, first entry) sorted by key; entries: piece numbers;
//   pieces: lat1 lon1 lat2 lon2 one-way (0 or 1);
//   turns: via lat, via lon, from lat, from lon, to lat, to lon, sorted

// The last figure goes up whenever what the file holds changes (4: turns that exempt cars are
// no longer in it), so that a road map prepared before is prepared again.
constexpr char kGridMagic[8] = {'K', 'V', 'D', 'R', 'O', 'G', 'I', '4'};
constexpr int kPieceInts = 5;
constexpr int kTurnInts = 6;
constexpr int kGridCounts = 4;
constexpr qint32 kCellMicro = 10000; // 0.01 degree
constexpr double kKmPerDegree = kEarthRadiusKm * M_PI / 180.0;
// A piece is entered in the cells of points at most this far apart along it, so the cells
// within a place's reach plus this much hold every piece within that reach.
constexpr qint32 kSampleMicro = kCellMicro / 2;
constexpr qint32 kLatCells = 18000, kLonCells = 36000;

qint32 cellIndex(qint64 micro)
{
    return qint32(micro >= 0 ? micro / kCellMicro : -((-micro + kCellMicro - 1) / kCellMicro));
}

quint32 cellKey(qint32 latCell, qint32 lonCell)
{
    latCell = std::clamp(latCell, -kLatCells / 2, kLatCells / 2 - 1);
    lonCell = ((lonCell + kLonCells / 2) % kLonCells + kLonCells) % kLonCells;
    return quint32(latCell + kLatCells / 2) * quint32(kLonCells) + quint32(lonCell);
}

struct CellEntry {
    quint32 key;
    quint32 first;
};

// One line of filedumper's lists: a name of the given kind and its points' latitudes and
// longitudes, in micro-degrees ("segmentN lat1 lon1 lat2 lon2" for a piece of road,
// "turn-relationN lat lon lat lon lat lon" for a forbidden turn, from, at and to).
template <size_t N>
bool readListLine(const QByteArray &line, const char *kind, QByteArray *name,
                  std::array<qint32, N> *values)
{
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() != qsizetype(N) + 1 || !parts[0].startsWith(kind))
        return false;
    bool ok = true;
    for (size_t i = 0; i < N && ok; ++i)
        (*values)[i] = qint32(std::lround(parts[qsizetype(i) + 1].toDouble(&ok) * 1e6));
    *name = parts[0];
    return ok;
}

// The turn restrictions that do not bind a car, by the name the turn list gives them
// ("turn-relationN"), from filedumper's dump of them: a "Relation N" line, and an
// "except=240 (motorcar, psv)" line where the restriction names vehicles it does not bind (the
// turn list leaves the exceptions out, while the router lets the vehicles they name turn).
QSet<QByteArray> turnsCarsMayMake(QFile &dump)
{
    QSet<QByteArray> exempt;
    QByteArray relation;
    while (!dump.atEnd()) {
        const QByteArray line = dump.readLine().trimmed();
        if (line.startsWith("Relation ")) {
            relation = "turn-relation" + line.mid(9).trimmed();
        } else if (line.startsWith("except=") && !relation.isEmpty()) {
            const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
            if (open < 0 || close < open)
                continue;
            for (const QByteArray &vehicle : line.mid(open + 1, close - open - 1).split(','))
                if (vehicle.trimmed() == "motorcar")
                    exempt.insert(relation);
        }
    }
    return exempt;
}

} // namespace

bool RoadNetwork::writeRoadGrid(const QString &roadList, const QString &onewayList,
                                const QString &turnList, const QString &turnDump,
                                const QString &gridFile, QString *error)
{
    QFile in(roadList), oneway(onewayList), turnsIn(turnList), turnDetails(turnDump);
    if (!in.open(QIODevice::ReadOnly) || !oneway.open(QIODevice::ReadOnly) ||
        !turnsIn.open(QIODevice::ReadOnly) || !turnDetails.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("nie można odczytać listy dróg");
        return false;
    }
    // The one-way pieces, each as its traffic goes.
    QHash<QByteArray, std::array<qint32, 4>> forward;
    while (!oneway.atEnd()) {
        QByteArray name;
        std::array<qint32, 4> piece{};
        if (readListLine(oneway.readLine(), "segment", &name, &piece))
            forward.insert(name, piece);
    }
    std::vector<std::array<qint32, kPieceInts>> pieces;
    std::vector<std::pair<quint32, quint32>> cells; // key, piece
    while (!in.atEnd()) {
        QByteArray name;
        std::array<qint32, 4> ends{};
        if (!readListLine(in.readLine(), "segment", &name, &ends))
            continue;
        const auto f = forward.constFind(name);
        if (f != forward.cend())
            ends = *f;
        const std::array<qint32, kPieceInts> piece{ends[0], ends[1], ends[2], ends[3],
                                                   f != forward.cend() ? 1 : 0};
        const auto n = quint32(pieces.size());
        const qint64 dLat = piece[2] - piece[0], dLon = piece[3] - piece[1];
        const qint64 steps = std::max(std::abs(dLat), std::abs(dLon)) / kSampleMicro + 1;
        quint32 last = 0;
        for (qint64 i = 0; i <= steps; ++i) {
            const quint32 key = cellKey(cellIndex(piece[0] + dLat * i / steps),
                                        cellIndex(piece[1] + dLon * i / steps));
            if (i == 0 || key != last)
                cells.emplace_back(key, n);
            last = key;
        }
        pieces.push_back(piece);
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

    std::vector<CellEntry> table;
    std::vector<quint32> entries;
    entries.reserve(cells.size());
    for (const auto &[key, piece] : cells) {
        if (table.empty() || table.back().key != key)
            table.push_back({key, quint32(entries.size())});
        entries.push_back(piece);
    }
    // A turn a car may make is no turn restriction for the cut.
    const QSet<QByteArray> carsMayTurn = turnsCarsMayMake(turnDetails);
    std::vector<std::array<qint32, kTurnInts>> turns;
    while (!turnsIn.atEnd()) {
        QByteArray name;
        std::array<qint32, kTurnInts> t{};
        if (readListLine(turnsIn.readLine(), "turn-relation", &name, &t) &&
            !carsMayTurn.contains(name))
            turns.push_back({t[2], t[3], t[0], t[1], t[4], t[5]});
    }
    std::sort(turns.begin(), turns.end());
    QFile out(gridFile);
    const quint32 counts[kGridCounts] = {quint32(table.size()), quint32(entries.size()),
                                         quint32(pieces.size()), quint32(turns.size())};
    const auto put = [&out](const void *data, qint64 bytes) {
        return out.write(static_cast<const char *>(data), bytes) == bytes;
    };
    if (!out.open(QIODevice::WriteOnly) || !put(kGridMagic, sizeof kGridMagic) ||
        !put(counts, sizeof counts) ||
        !put(table.data(), qint64(table.size() * sizeof(CellEntry))) ||
        !put(entries.data(), qint64(entries.size() * sizeof(quint32))) ||
        !put(pieces.data(), qint64(pieces.size() * sizeof(pieces[0]))) ||
        !put(turns.data(), qint64(turns.size() * sizeof(turns[0]))) || !out.flush()) {
        *error = QStringLiteral("nie można zapisać pliku %1").arg(QDir::toNativeSeparators(gridFile));
        return false;
    }
    return true;
}

struct RoadNetwork::RoadGrid {
    QFile file;
    const CellEntry *cells = nullptr;
    const quint32 *entries = nullptr;
    const qint32 *pieces = nullptr;
    const std::array<qint32, kTurnInts> *turns = nullptr;
    quint32 cellCount = 0, entryCount = 0, pieceCount = 0, turnCount = 0;

    bool open(const QString &path)
    {
        file.setFileName(path);
        quint32 counts[kGridCounts];
        const qint64 header = sizeof kGridMagic + sizeof counts;
        if (!file.open(QIODevice::ReadOnly) || file.size() < header)
            return false;
        const uchar *data = file.map(0, file.size());
        if (!data || std::memcmp(data, kGridMagic, sizeof kGridMagic) != 0)
            return false;
        std::memcpy(counts, data + sizeof kGridMagic, sizeof counts);
        cellCount = counts[0];
        entryCount = counts[1];
        pieceCount = counts[2];
        turnCount = counts[3];
        if (file.size() != header + qint64(cellCount) * qint64(sizeof(CellEntry)) +
                               qint64(entryCount) * 4 + qint64(pieceCount) * kPieceInts * 4 +
                               qint64(turnCount) * kTurnInts * 4)
            return false;
        cells = reinterpret_cast<const CellEntry *>(data + header);
        entries = reinterpret_cast<const quint32 *>(cells + cellCount);
        pieces = reinterpret_cast<const qint32 *>(entries + entryCount);
        turns = reinterpret_cast<const std::array<qint32, kTurnInts> *>(
            pieces + size_t(pieceCount) * kPieceInts);
        for (quint32 i = 0; i < entryCount; ++i)
            if (entries[i] >= pieceCount)
                return false;
        return true;
    }

    // Whether the router forbids a car the turn at a node from the road towards one point onto
    // the road towards another. A point stands for the piece of road it lies on: a node of the
    // router's route or a point it was asked from or to, both on the pieces that meet there.
    bool turnForbidden(const GeoPoint &from, const GeoPoint &via, const GeoPoint &to) const
    {
        // The node as the list gave it; the route's points are a fraction of a metre off it.
        constexpr qint32 kNodeMicro = 10;
        const auto lat = qint32(std::lround(via.lat * 1e6));
        const auto lon = qint32(std::lround(via.lon * 1e6));
        std::array<qint32, kTurnInts> first;
        first.fill(std::numeric_limits<qint32>::min());
        first[0] = lat - kNodeMicro;
        const auto *end = turns + turnCount;
        for (const auto *t = std::lower_bound(turns, end, first);
             t != end && (*t)[0] <= lat + kNodeMicro; ++t) {
            if (std::abs((*t)[1] - lon) > kNodeMicro)
                continue;
            const GeoPoint node{(*t)[0] / 1e6, (*t)[1] / 1e6};
            if (towards(node, {(*t)[2] / 1e6, (*t)[3] / 1e6}, from) &&
                towards(node, {(*t)[4] / 1e6, (*t)[5] / 1e6}, to))
                return true;
        }
        return false;
    }

    // Whether a point lies on the piece of road from a node to its neighbour, or beyond it in
    // that direction.
    static bool towards(const GeoPoint &node, const GeoPoint &neighbour, const GeoPoint &p)
    {
        constexpr double kOffKm = 0.0015;
        const double cosLat = std::cos(node.lat * M_PI / 180.0);
        const double vx = (neighbour.lon - node.lon) * cosLat * kKmPerDegree,
                     vy = (neighbour.lat - node.lat) * kKmPerDegree;
        const double wx = (p.lon - node.lon) * cosLat * kKmPerDegree,
                     wy = (p.lat - node.lat) * kKmPerDegree;
        const double length = std::hypot(vx, vy);
        return length > 0 && vx * wx + vy * wy > 0 &&
               std::abs(vx * wy - vy * wx) / length <= kOffKm;
    }

    struct Near {
        quint32 piece;
        double km;
        GeoPoint point;  // the nearest point of the piece
        GeoPoint ends[2]; // a one-way piece's traffic goes from the first to the second
        bool oneway;
        double t; // where the point lies, from the first end (0) to the second (1)
    };
    // The pieces of road within reach of a place, nearest first.
    std::vector<Near> near(const GeoPoint &p, double reachKm) const
    {
        const double cosLat = std::max(0.01, std::cos(p.lat * M_PI / 180.0));
        const double marginLat = reachKm / kKmPerDegree + kSampleMicro / 1e6;
        const double marginLon = reachKm / (kKmPerDegree * cosLat) + kSampleMicro / 1e6;
        const auto micro = [](double deg) { return qint64(std::floor(deg * 1e6)); };
        QHash<quint32, Near> found;
        for (qint32 la = cellIndex(micro(p.lat - marginLat)); la <= cellIndex(micro(p.lat + marginLat)); ++la) {
            for (qint32 lo = cellIndex(micro(p.lon - marginLon)); lo <= cellIndex(micro(p.lon + marginLon)); ++lo) {
                const quint32 key = cellKey(la, lo);
                const CellEntry *c = std::lower_bound(
                    cells, cells + cellCount, key, [](const CellEntry &e, quint32 k) { return e.key < k; });
                if (c == cells + cellCount || c->key != key)
                    continue;
                const quint32 end = (c + 1 == cells + cellCount) ? entryCount : (c + 1)->first;
                for (quint32 e = c->first; e < end; ++e) {
                    const quint32 n = entries[e];
                    if (found.contains(n))
                        continue;
                    const qint32 *q = pieces + size_t(n) * kPieceInts;
                    const GeoPoint a{q[0] / 1e6, q[1] / 1e6}, b{q[2] / 1e6, q[3] / 1e6};
                    // On a plane about the place: a kilometre off, the earth is flat enough.
                    const double ax = (a.lon - p.lon) * cosLat * kKmPerDegree, ay = (a.lat - p.lat) * kKmPerDegree;
                    const double bx = (b.lon - p.lon) * cosLat * kKmPerDegree, by = (b.lat - p.lat) * kKmPerDegree;
                    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
                    const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
                    const double x = ax + t * dx, y = ay + t * dy;
                    const GeoPoint at{a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon)};
                    found.insert(n, Near{n, std::hypot(x, y), at, {a, b}, q[4] != 0, t});
                }
            }
        }
        std::vector<Near> result;
        for (const Near &n : std::as_const(found))
            if (n.km <= reachKm)
                result.push_back(n);
        std::sort(result.begin(), result.end(), [](const Near &x, const Near &y) {
            return x.km < y.km || (x.km == y.km && x.piece < y.piece);
        });
        return result;
    }
};

namespace
{

struct Cached {
    QString stampText;
    QByteArray files;
    std::shared_ptr<RoadNetwork> network;
};

QHash<QString, Cached> &networks()
{
    static QHash<QString, Cached> n;
    return n;
}

} // namespace

const QStringList &RoadNetwork::databaseFiles()
{
    static const QStringList files = {QStringLiteral("nodes.mem"), QStringLiteral("segments.mem"),
                                      QStringLiteral("ways.mem"), QStringLiteral("relations.mem"),
                                      QStringLiteral("drogi.mem")};
    return files;
}

QFileInfoList RoadNetwork::extracts(const QString &mapFolder)
{
    QFileInfoList found;
    const QFileInfoList files = QDir(mapFolder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &f : files) {
        const QString name = f.fileName().toLower();
        if (name.endsWith(QLatin1String(".osm.pbf")) || name.endsWith(QLatin1String(".osm")))
            found << f;
    }
    return found;
}

QString RoadNetwork::extractsSignature(const QString &mapFolder)
{
    QStringList parts;
    for (const QFileInfo &f : extracts(mapFolder))
        parts << QStringLiteral("%1:%2:%3")
                     .arg(f.fileName())
                     .arg(f.size())
                     .arg(f.lastModified().toMSecsSinceEpoch());
    if (parts.isEmpty())
        return {};
    // The form of our own grid file goes first: a database prepared by an earlier form of the
    // program is prepared again.
    return QLatin1String(kGridMagic, sizeof kGridMagic) + QLatin1Char('|') +
           parts.join(QLatin1Char('|'));
}

QString RoadNetwork::databaseFolder(const QString &mapFolder)
{
    return QDir(mapFolder).filePath(QLatin1String(kFolder));
}

RoadNetwork::State RoadNetwork::state(const QString &mapFolder)
{
    const QString signature = extractsSignature(mapFolder);
    if (signature.isEmpty())
        return State::NoExtract;
    const QString folder = databaseFolder(mapFolder);
    const auto stamp = readStamp(folder);
    if (!stamp || stamp->signature != signature || !filesWhole(folder, *stamp))
        return State::NeedsPreparation;
    if (!filesIntact(folder, *stamp))
        return State::Damaged;
    return State::Ready;
}

QString RoadNetwork::damagedMessage(const QString &mapFolder)
{
    // In lines, as a message shows them: in one line it is wider than a screen.
    return QStringLiteral("Mapa dróg w folderze %1\rjest uszkodzona i nie będzie używana;\rdo "
                          "czasu jej ponownego przygotowania odległości są szacowane.")
        .arg(QDir::toNativeSeparators(databaseFolder(mapFolder)));
}

std::shared_ptr<RoadNetwork> RoadNetwork::forFolder(const QString &mapFolder, QString *error)
{
    const QString key = QDir(mapFolder).absolutePath();
    const State now = state(mapFolder);
    if (now != State::Ready) {
        networks().remove(key);
        if (now == State::Damaged && error)
            *error = damagedMessage(mapFolder);
        return nullptr;
    }
    // A desk that meets other files than it opened (another desk prepared the road map again
    // and put its files in place) reads them again; the files it opened stay its own until then.
    QFile stampFile(QDir(databaseFolder(mapFolder)).filePath(QLatin1String(kStampFile)));
    const QString stampText =
        stampFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(stampFile.readAll()) : QString();
    const QByteArray files = filesNow(databaseFolder(mapFolder));
    auto it = networks().find(key);
    if (it != networks().end() && it->stampText == stampText && it->files == files)
        return it->network;
    QString why;
    if (!profilesLoaded(mapFolder, &why)) {
        if (error)
            *error = why;
        return nullptr;
    }
    auto network = load(databaseFolder(mapFolder), &why);
    if (!network && error)
        *error = why;
    // A database that cannot be loaded is not tried again until it is prepared anew.
    networks().insert(key, Cached{stampText, files, network});
    return network;
}

std::shared_ptr<RoadNetwork> RoadNetwork::load(const QString &databaseFolder, QString *error)
{
    if (Routino_CheckAPIVersion() != ROUTINO_ERROR_NONE) {
        *error = QStringLiteral("niezgodna wersja biblioteki Routino");
        return nullptr;
    }
    Routino_Database *db = Routino_LoadDatabase(QFile::encodeName(databaseFolder).constData(), kPrefix);
    if (!db) {
        *error = QStringLiteral("nie można wczytać bazy tras z folderu %1 (błąd Routino %2)")
                     .arg(QDir::toNativeSeparators(databaseFolder))
                     .arg(Routino_errno);
        return nullptr;
    }
    Routino_Profile *profile = Routino_GetProfile("motorcar");
    Routino_Translation *translation = Routino_GetTranslation(nullptr);
    if (!profile || !translation || Routino_ValidateProfile(db, profile) != ROUTINO_ERROR_NONE) {
        *error = QStringLiteral("profil tras samochodu nie pasuje do bazy tras (błąd Routino %1)")
                     .arg(Routino_errno);
        Routino_UnloadDatabase(db);
        return nullptr;
    }
    std::shared_ptr<RoadNetwork> network(new RoadNetwork);
    network->m_database = db;
    network->m_profile = profile;
    network->m_translation = translation;
    network->m_grid = std::make_unique<RoadGrid>();
    const QString grid = QDir(databaseFolder).filePath(QStringLiteral("%1-drogi.mem").arg(QLatin1String(kPrefix)));
    if (!network->m_grid->open(grid)) {
        *error = QStringLiteral("nie można wczytać pliku %1").arg(QDir::toNativeSeparators(grid));
        return nullptr;
    }
    return network;
}

bool RoadNetwork::canLoad(const QString &databaseFolder, QString *error)
{
    QString why;
    // The database folder stands in its map folder, where an operator's profiles may be.
    if (!profilesLoaded(QFileInfo(databaseFolder).absolutePath(), &why) ||
        !load(databaseFolder, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

RoadNetwork::~RoadNetwork()
{
    forgetAnchors();
    if (m_database)
        Routino_UnloadDatabase(m_database);
}

void RoadNetwork::forgetAnchors()
{
    for (const auto &[key, joint] : m_anchors)
        for (Routino_Waypoint *w : joint.owned)
            std::free(w);
    m_anchors.clear();
}

RoadNetwork::Joint &RoadNetwork::joint(const GeoPoint &p)
{
    const QString key = pointKey(p);
    if (auto it = m_anchors.find(key); it != m_anchors.end())
        return it->second;
    Joint joint;
    // A route is asked this far from the junction, well within Routino's reach of it, so that
    // Routino puts it on the place's own road and not on another one near the junction.
    constexpr double kBeforeJunctionKm = 0.05;
    // Routino takes a point nearer a node than this for the node itself, and a route from there
    // may leave it by any road, as if the car stood at the junction: the route is asked no
    // nearer a piece's ends, but for a place that does stand at the junction.
    constexpr double kOffNodeKm = 0.015;
    // Pieces this much further than the nearest are as near (the place faces a junction).
    constexpr double kAsNearKm = 0.005;
    // A road Routino does not route cars on (a track) may lie nearest: the next ones are kept.
    const auto near = m_grid->near(p, kMaxKmOffRoad);
    int rank = 0;
    for (size_t i = 0; i < near.size() && i < 4; ++i) {
        const auto &n = near[i];
        if (i > 0 && n.km > near[i - 1].km + kAsNearKm)
            ++rank;
        const double length = roadKm(n.ends[0], n.ends[1]);
        joint.feet.push_back({n.piece, n.point, n.km, n.t * length, n.oneway, rank});
        for (const int end : {0, 1}) {
            const GeoPoint &e = n.ends[end];
            const double along = (end == 0 ? n.t : 1 - n.t) * length;
            // A one-way piece is left at its second end and entered at its first; a place at a
            // junction leaves and arrives there whichever way its pieces go.
            const bool atJunction = along <= kAsNearKm;
            const bool leaving = end == 1 || !n.oneway || atJunction;
            const bool arriving = end == 0 || !n.oneway || atJunction;
            const double least = std::min(kOffNodeKm, length / 2);
            const double most = std::max(least, std::min(kBeforeJunctionKm, length - least));
            const double back = atJunction ? along : std::clamp(along, least, most);
            const double f = length > 0 ? back / length : 0;
            const GeoPoint &o = n.ends[1 - end];
            const GeoPoint at{e.lat + f * (o.lat - e.lat), e.lon + f * (o.lon - e.lon)};
            Routino_Waypoint *w = Routino_FindWaypoint(
                m_database, static_cast<Routino_Profile *>(m_profile), at.lat, at.lon);
            if (!w)
                continue;
            joint.owned.push_back(w);
            const Anchor anchor{w, n.piece, n.point, e, n.ends[1 - end], n.km, along, rank};
            if (leaving)
                joint.leaving.push_back(anchor);
            if (arriving)
                joint.arriving.push_back(anchor);
        }
    }
    return m_anchors.emplace(key, std::move(joint)).first->second;
}

std::optional<RoadNetwork::Leg> RoadNetwork::route(const GeoPoint &from, const GeoPoint &to)
{
    const QString key = pointKey(from) + QLatin1Char('>') + pointKey(to);
    if (auto it = m_legs.find(key); it != m_legs.end())
        return *it;
    // The planner asks for many legs; the answers are kept, within bounds.
    if (m_legs.size() > 20000)
        m_legs.clear();
    if (m_anchors.size() > 20000)
        forgetAnchors();
    const Joint &start = joint(from);
    const Joint &end = joint(to);
    // Routino puts the point a route is asked from or to on whichever road it finds nearest,
    // which near a junction or where roads cross may be another than the place's, and its
    // route to that point may go a long way round. The car's leg is only the part of the route
    // from the last time it passes the junction where the car leaves the start's road to the
    // first time after that it passes the junction where it enters the destination's road,
    // each a pass where the car may turn between its road and the route (a turn restriction
    // there may send it round a block first); a route that passes neither is not the car's. A
    // point of the route is the junction when it lies this near it.
    constexpr double kSamePointKm = 0.005;
    constexpr double kDefaultKmh = 50.0;
    // The pace on a place's road: that of the route's first or last stretch on it.
    QHash<quint32, double> kmhOnPiece;
    std::optional<Leg> leg;
    const auto take = [&leg](Leg &&l) {
        if (!leg || l.seconds < leg->seconds)
            leg = std::move(l);
    };
    struct Passed {
        GeoPoint point;
        double km, seconds, kmh; // so far, and the speed of the stretch that ends here
    };
    const auto at = [](const Passed &p, const GeoPoint &junction) {
        return greatCircleKm(p.point.lat, p.point.lon, junction.lat, junction.lon) <= kSamePointKm;
    };
    const auto tryRoute = [&](const Anchor &a, const Anchor &b) {
        Routino_Waypoint *points[2] = {a.waypoint, b.waypoint};
        Routino_Output *out =
            Routino_CalculateRoute(m_database, static_cast<Routino_Profile *>(m_profile),
                                   static_cast<Routino_Translation *>(m_translation), points, 2,
                                   ROUTINO_ROUTE_QUICKEST | ROUTINO_ROUTE_LIST_TEXT_ALL, nullptr);
        if (!out)
            return;
        std::vector<Passed> route;
        for (const Routino_Output *o = out; o; o = o->next)
            // The time in minutes, whatever the library's header says (its router prints the
            // same figure as minutes).
            route.push_back({{double(o->lat) * kRadiansToDegrees, double(o->lon) * kRadiansToDegrees},
                             double(o->dist), double(o->time) * 60.0, double(o->speed)});
        Routino_DeleteRoute(out);
        std::optional<size_t> leaving, arriving;
        // The route's points before and after a pass of a junction, away from it: the pieces
        // the route comes by and goes on.
        const auto beside = [&route, &at](size_t i, int step) -> std::optional<GeoPoint> {
            for (auto j = qsizetype(i) + step; j >= 0 && j < qsizetype(route.size()); j += step)
                if (!at(route[size_t(j)], route[i].point))
                    return route[size_t(j)].point;
            return std::nullopt;
        };
        // A pass counts only where the car may turn as the leg would have it: off the start's
        // piece onto the way the route goes on, and from the way it comes by onto the
        // destination's piece.
        const auto mayTurn = [this](const std::optional<GeoPoint> &from, const GeoPoint &via,
                                    const std::optional<GeoPoint> &to) {
            return !from || !to || !m_grid->turnForbidden(*from, via, *to);
        };
        for (size_t i = 0; i < route.size() && !arriving; ++i) {
            if (at(route[i], a.junction) && mayTurn(a.beyond, a.junction, beside(i, 1)))
                leaving = i;
            if (leaving && at(route[i], b.junction) &&
                mayTurn(i == *leaving ? a.beyond : beside(i, -1), b.junction, b.beyond))
                arriving = i;
        }
        if (!arriving)
            return;
        const Passed &first = route[*leaving], &last = route[*arriving];
        Leg l;
        l.path.push_back(a.road);
        for (size_t i = *leaving; i <= *arriving; ++i)
            l.path.push_back(route[i].point);
        l.path.push_back(b.road);
        l.km = last.km - first.km;
        l.seconds = last.seconds - first.seconds;
        // The pace on the places' own pieces: of the stretch the route drove on each, else of
        // the stretch next to it.
        const auto kmh = [&route](size_t on, size_t beside) {
            return on < route.size() && route[on].kmh > 0 ? route[on].kmh : route[beside].kmh;
        };
        const double average = l.km > 0 && l.seconds > 0 ? 3600.0 * l.km / l.seconds : kDefaultKmh;
        double firstKmh = kmh(*leaving, std::min(*leaving + 1, route.size() - 1));
        double lastKmh = kmh(*arriving + 1, *arriving);
        firstKmh = firstKmh > 0 ? firstKmh : average;
        lastKmh = lastKmh > 0 ? lastKmh : average;
        kmhOnPiece.insert(a.piece, firstKmh);
        kmhOnPiece.insert(b.piece, lastKmh);
        const double startKm = a.offKm + a.alongKm, endKm = b.alongKm + b.offKm;
        l.km += startKm + endKm;
        l.seconds += 3600.0 * (startKm / firstKmh + endKm / lastKmh);
        take(std::move(l));
    };
    // Two places on one piece of road, the second ahead of the first as its traffic goes: the
    // drive along it.
    const auto tryAlong = [&](const Foot &a, const Foot &b) {
        if (a.piece != b.piece || (a.oneway && b.along < a.along))
            return;
        Leg l;
        l.path = {a.road, b.road};
        l.km = a.offKm + std::abs(b.along - a.along) + b.offKm;
        l.seconds = 3600.0 * l.km / kmhOnPiece.value(a.piece, kDefaultKmh);
        take(std::move(l));
    };
    // The nearest roads first; the next ones only when no leg joins the nearest.
    const auto ranks = [](const auto &list) {
        int most = -1;
        for (const auto &x : list)
            most = std::max(most, x.rank);
        return most;
    };
    const int most = std::max(ranks(start.feet), ranks(end.feet));
    for (int sum = 0; sum <= 2 * most && !leg; ++sum) {
        for (const Anchor &a : start.leaving)
            for (const Anchor &b : end.arriving)
                if (a.rank + b.rank == sum)
                    tryRoute(a, b);
        for (const Foot &a : start.feet)
            for (const Foot &b : end.feet)
                if (a.rank + b.rank == sum)
                    tryAlong(a, b);
    }
    m_legs.insert(key, leg);
    return leg;
}

// ---- RoadNetworkPreparation ----

namespace
{

// The headings planetsplitter prints, and how far along the whole work each one starts.
struct Stage {
    const char *heading;
    int percent;
};
constexpr Stage kStages[] = {
    {"Parse OSM Data", 0},         {"Sort OSM Data", 45},
    {"Process OSM Data", 55},      {"Prune Unneeded Data", 70},
    {"Process Super-Data", 80},    {"Combine Segments and Super-Segments", 90},
    {"Cross-Reference Nodes", 93}, {"Write Out Database Files", 96},
};
constexpr int kParseShare = 45;

// A preparation holds a lock file beside its temporary folder (the folder's name and ".lock")
// from before the folder is made until it is gone. A lock whose process no longer runs on this
// machine is stale at once; one of another machine (a map folder shared by desks) after a day.
constexpr int kStaleLockMs = 24 * 3600 * 1000;

QString lockFileOf(const QString &temporary)
{
    return temporary + QStringLiteral(".lock");
}

// Leftovers of a preparation that did not end (the program was stopped): folders under the
// temporary names that no running preparation owns, and their lock files. Whether another
// preparation of the folder is running (owns one of them).
bool removeLeftovers(const QString &mapFolder)
{
    const QString pattern = QLatin1String(RoadNetwork::kFolder);
    const QDir dir(mapFolder);
    bool running = false;
    for (const QFileInfo &d : dir.entryInfoList({pattern + QStringLiteral(".tmp-*")},
                                                 QDir::Dirs | QDir::NoDotAndDotDot)) {
        QLockFile lock(lockFileOf(d.absoluteFilePath()));
        lock.setStaleLockTime(kStaleLockMs);
        if (!lock.tryLock(0)) {
            running = true;
            continue;
        }
        QDir(d.absoluteFilePath()).removeRecursively();
    }
    // Lock files left without their folder.
    for (const QFileInfo &f : dir.entryInfoList({pattern + QStringLiteral(".tmp-*.lock")}, QDir::Files)) {
        const QString folder = f.absoluteFilePath().chopped(5);
        if (QFileInfo::exists(folder))
            continue;
        QLockFile lock(f.absoluteFilePath());
        lock.setStaleLockTime(kStaleLockMs);
        if (!lock.tryLock(0))
            running = true;
    }
    for (const QFileInfo &d : dir.entryInfoList({pattern + QStringLiteral(".old-*")},
                                                 QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(d.absoluteFilePath()).removeRecursively();
    return running;
}

QString randomTag()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

} // namespace

RoadNetworkPreparation::RoadNetworkPreparation(const QString &mapFolder, QObject *parent)
    : QObject(parent), m_mapFolder(QDir(mapFolder).absolutePath())
{
}

RoadNetworkPreparation::~RoadNetworkPreparation()
{
    if (m_lock && !isRunning())
        removeTemporary();
    if (isRunning()) {
        m_cancelled = true;
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(5000);
        removeTemporary();
    }
}

namespace
{

QString routinoProgram(const QString &name)
{
    const QString beside = QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    if (!beside.isEmpty())
        return beside;
    return QStandardPaths::findExecutable(name);
}

} // namespace

QString RoadNetworkPreparation::program()
{
    return routinoProgram(QStringLiteral("planetsplitter"));
}

QString RoadNetworkPreparation::dumpProgram()
{
    return routinoProgram(QStringLiteral("filedumper"));
}

bool RoadNetworkPreparation::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool RoadNetworkPreparation::isWaiting() const
{
    return m_waitTimer && m_waitTimer->isActive();
}

bool RoadNetworkPreparation::start()
{
    if (isRunning() || isWaiting())
        return true;
    m_error.clear();
    m_details.clear();
    m_log.clear();
    m_cancelled = false;
    m_listing = 0;
    m_stage = -1;
    m_inputDone = 0;
    m_percent = 0;
    m_inputs = RoadNetwork::extracts(m_mapFolder);
    m_signature = RoadNetwork::extractsSignature(m_mapFolder);
    if (m_inputs.isEmpty()) {
        m_error = QStringLiteral("W folderze mapy nie ma pliku OpenStreetMap (.osm.pbf, .osm).");
        return false;
    }
    const QString exe = program();
    if (exe.isEmpty() || dumpProgram().isEmpty()) {
        m_error = QStringLiteral("Brak programu %1 (pakiet routino).")
                      .arg(exe.isEmpty() ? QStringLiteral("planetsplitter") : QStringLiteral("filedumper"));
        return false;
    }
    if (removeLeftovers(m_mapFolder)) {
        // Another desk prepares the same extracts: its result will serve this desk too.
        if (!m_waitTimer) {
            m_waitTimer = new QTimer(this);
            m_waitTimer->setInterval(500);
            connect(m_waitTimer, &QTimer::timeout, this, &RoadNetworkPreparation::checkAnotherDesk);
        }
        m_waitTimer->start();
        setPercent(0);
        emit waitingForAnotherDesk(QStringLiteral("Mapa dróg jest właśnie przygotowywana na innym "
                                                  "stanowisku - czekam na jej zakończenie."));
        return true;
    }
    return startOwn();
}

void RoadNetworkPreparation::checkAnotherDesk()
{
    if (removeLeftovers(m_mapFolder))
        return;
    m_waitTimer->stop();
    if (RoadNetwork::state(m_mapFolder) == RoadNetwork::State::Ready) {
        setPercent(100);
        emit finished(true);
        return;
    }
    // The other desk gave no database (cancelled, failed, or made from other extracts): this
    // desk prepares its own.
    m_inputs = RoadNetwork::extracts(m_mapFolder);
    m_signature = RoadNetwork::extractsSignature(m_mapFolder);
    if (m_inputs.isEmpty()) {
        m_error = QStringLiteral("W folderze mapy nie ma pliku OpenStreetMap (.osm.pbf, .osm).");
        emit finished(false);
        return;
    }
    if (!startOwn())
        emit finished(false);
}

bool RoadNetworkPreparation::startOwn()
{
    const QString exe = program();
    m_temporary = QDir(m_mapFolder).filePath(QStringLiteral("%1.tmp-%2")
                                                 .arg(QLatin1String(RoadNetwork::kFolder), randomTag()));
    // The lock first: a desk that sees the folder sees that it is owned.
    m_lock = std::make_unique<QLockFile>(lockFileOf(m_temporary));
    m_lock->setStaleLockTime(kStaleLockMs);
    if (!m_lock->tryLock(0) || !QDir().mkpath(m_temporary)) {
        m_error = QStringLiteral("Nie można utworzyć folderu %1.").arg(QDir::toNativeSeparators(m_temporary));
        m_temporary.clear();
        m_lock.reset();
        return false;
    }
    m_inputBytes = 0;
    QStringList args = {QStringLiteral("--dir=") + m_temporary,
                        QStringLiteral("--prefix=") + QLatin1String(RoadNetwork::kPrefix),
                        QStringLiteral("--loggable")};
    for (const QFileInfo &f : std::as_const(m_inputs)) {
        args << f.absoluteFilePath();
        m_inputBytes += f.size();
    }
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setWorkingDirectory(m_temporary);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &RoadNetworkPreparation::readOutput);
    connect(m_process, &QProcess::finished, this, &RoadNetworkPreparation::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(QStringLiteral("Nie można uruchomić programu planetsplitter."));
    });
    m_poll = new QTimer(this);
    m_poll->setInterval(300);
    connect(m_poll, &QTimer::timeout, this, &RoadNetworkPreparation::pollInputPosition);
    m_process->start(exe, args);
    m_poll->start();
    setPercent(0);
    return true;
}

void RoadNetworkPreparation::cancel()
{
    if (isWaiting()) {
        m_waitTimer->stop();
        m_cancelled = true;
        m_error = QStringLiteral("Przygotowanie mapy dróg przerwano.");
        emit finished(false);
        return;
    }
    if (!isRunning())
        return;
    m_cancelled = true;
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(5000);
    m_poll->stop();
    removeTemporary();
    m_error = QStringLiteral("Przygotowanie mapy dróg przerwano.");
    emit finished(false);
}

void RoadNetworkPreparation::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_percent && percent != 0)
        return;
    m_percent = percent;
    emit progress(percent);
}

void RoadNetworkPreparation::readOutput()
{
    const QString text = QString::fromLocal8Bit(m_process->readAllStandardOutput());
    m_log += text;
    if (m_log.size() > 20000)
        m_log = m_log.right(10000);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        for (int i = 0; i < int(std::size(kStages)); ++i) {
            if (!l.startsWith(QLatin1String(kStages[i].heading)))
                continue;
            if (i == 0 && m_stage == 0)
                ++m_inputDone; // the next extract
            m_stage = std::max(m_stage, i);
            setPercent(std::max(m_percent, kStages[i].percent));
        }
    }
}

// While an extract is read, how far into it planetsplitter is (the position of its file, on
// systems that show it).
void RoadNetworkPreparation::pollInputPosition()
{
    if (m_stage != 0 || !isRunning() || m_inputBytes <= 0)
        return;
    const qint64 pid = m_process->processId();
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    const QFileInfoList fds = QDir(fdDir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    qint64 before = 0;
    for (int i = 0; i < m_inputDone && i < m_inputs.size(); ++i)
        before += m_inputs[i].size();
    const QString current = m_inputs.value(m_inputDone).canonicalFilePath();
    for (const QFileInfo &fd : fds) {
        if (fd.symLinkTarget() != current)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd.fileName()));
        if (!info.open(QIODevice::ReadOnly))
            return;
        const QByteArray first = info.readLine();
        if (!first.startsWith("pos:"))
            return;
        const qint64 pos = first.mid(4).trimmed().toLongLong();
        setPercent(std::max(m_percent, int(kParseShare * double(before + pos) / double(m_inputBytes))));
        return;
    }
}

void RoadNetworkPreparation::fail(const QString &why)
{
    if (m_poll)
        m_poll->stop();
    removeTemporary();
    m_error = why;
    emit finished(false);
}

void RoadNetworkPreparation::removeTemporary()
{
    if (!m_temporary.isEmpty())
        QDir(m_temporary).removeRecursively();
    m_temporary.clear();
    m_lock.reset(); // unlocked: the lock file goes
}

// What the operator is told of a preparation program that ended with an error: in Polish,
// naming the extracts; the program's own last words go to details().
QString RoadNetworkPreparation::programFailed(const QString &program) const
{
    QStringList files;
    for (const QFileInfo &f : m_inputs)
        files << f.fileName();
    return QStringLiteral("Przygotowanie mapy dróg nie powiodło się: program %1 nie przetworzył "
                          "plików mapy (%2) - sprawdź, czy są poprawnymi plikami OpenStreetMap.")
        .arg(program, files.join(QStringLiteral(", ")));
}

void RoadNetworkPreparation::processEnded()
{
    if (m_listing > 0) {
        roadsListed();
        return;
    }
    m_poll->stop();
    readOutput();
    if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0) {
        // planetsplitter says what went wrong on its last line; underlines of headings say nothing.
        QStringList lines;
        for (const QString &line : m_log.split(QLatin1Char('\n'))) {
            const QString l = line.trimmed();
            if (!l.isEmpty() && !l.startsWith(QLatin1String("===")))
                lines << l;
        }
        m_details = lines.isEmpty() ? QString() : lines.constLast();
        fail(programFailed(QStringLiteral("planetsplitter")));
        return;
    }
    listRoads();
}

namespace
{
// filedumper's lists: the roads a car may take, those of them that are one-way, the turns the
// router forbids, and those turns' details (the vehicles each does not bind).
constexpr const char *kRoadLists[] = {"drogi.txt", "jednokierunkowe.txt", "skrety.txt",
                                      "skrety-wyjatki.txt"};
QStringList roadListArguments(int list)
{
    if (list == 3)
        return {QStringLiteral("--dump"), QStringLiteral("--turn-relation=all")};
    static const char *const data[] = {"--data=transport-motorcar", "--data=waytype-oneway",
                                       "--data=turns"};
    return {QStringLiteral("--visualiser"), QStringLiteral("--latmin=-90"),
            QStringLiteral("--latmax=90"),  QStringLiteral("--lonmin=-180"),
            QStringLiteral("--lonmax=180"), QLatin1String(data[list])};
}
} // namespace

// The car roads of the prepared database, which of them are one-way and the turns forbidden
// between them, for the grid that finds a place's nearest road, the ways a car joins it and
// the turns it may make where a leg is cut.
void RoadNetworkPreparation::listRoads()
{
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = new QProcess(this);
    m_process->setWorkingDirectory(m_temporary);
    m_process->setStandardOutputFile(
        QDir(m_temporary).filePath(QLatin1String(kRoadLists[m_listing])));
    ++m_listing;
    connect(m_process, &QProcess::finished, this, &RoadNetworkPreparation::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(QStringLiteral("Nie można uruchomić programu filedumper."));
    });
    const QStringList database = {QStringLiteral("--dir=") + m_temporary,
                                  QStringLiteral("--prefix=") +
                                      QLatin1String(RoadNetwork::kPrefix)};
    m_process->start(dumpProgram(), database + roadListArguments(m_listing - 1));
    setPercent(std::max(m_percent, 95 + m_listing));
}

void RoadNetworkPreparation::roadsListed()
{
    if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0) {
        const QStringList lines =
            QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed().split(QLatin1Char('\n'));
        m_details = lines.constLast();
        fail(programFailed(QStringLiteral("filedumper")));
        return;
    }
    if (m_listing < int(std::size(kRoadLists))) {
        listRoads();
        return;
    }
    const QDir dir(m_temporary);
    QString why;
    const bool written = RoadNetwork::writeRoadGrid(
        dir.filePath(QLatin1String(kRoadLists[0])), dir.filePath(QLatin1String(kRoadLists[1])),
        dir.filePath(QLatin1String(kRoadLists[2])), dir.filePath(QLatin1String(kRoadLists[3])),
        dir.filePath(QStringLiteral("%1-drogi.mem").arg(QLatin1String(RoadNetwork::kPrefix))),
        &why);
    for (const char *list : kRoadLists)
        QFile::remove(dir.filePath(QLatin1String(list)));
    if (!written) {
        fail(QStringLiteral("Przygotowanie mapy dróg nie powiodło się: %1").arg(why));
        return;
    }
    finishDatabase();
}

void RoadNetworkPreparation::finishDatabase()
{
    QString why;
    if (!writeStamp(m_temporary, m_signature)) {
        fail(QStringLiteral("Przygotowanie mapy dróg nie utworzyło wszystkich plików."));
        return;
    }
    if (!RoadNetwork::canLoad(m_temporary, &why)) {
        fail(QStringLiteral("Przygotowana mapa dróg nie daje się wczytać: %1").arg(why));
        return;
    }
    // Into place, file by file, each new file renamed over the old one and the stamp last: a
    // desk running on the old files keeps those it opened (they live on while open), and meets
    // the new ones at its next route. At no moment is a file under its final name partly
    // written.
    const QString target = RoadNetwork::databaseFolder(m_mapFolder);
    if (!QFileInfo::exists(target) && !QDir(m_mapFolder).rename(m_temporary, target)) {
        fail(QStringLiteral("Nie można przenieść przygotowanej mapy dróg do folderu %1.")
                 .arg(QDir::toNativeSeparators(target)));
        return;
    }
    if (QFileInfo::exists(m_temporary)) {
        QStringList files;
        for (const QString &name : RoadNetwork::databaseFiles())
            files << databaseFile(name);
        files << QLatin1String(RoadNetwork::kStampFile);
        const QDir from(m_temporary), to(target);
        for (const QString &f : std::as_const(files)) {
            if (std::rename(QFile::encodeName(from.filePath(f)).constData(),
                            QFile::encodeName(to.filePath(f)).constData()) != 0) {
                fail(QStringLiteral("Nie można przenieść przygotowanej mapy dróg do folderu %1.")
                         .arg(QDir::toNativeSeparators(target)));
                return;
            }
        }
    }
    removeTemporary();
    setPercent(100);
    emit finished(true);
}

bool RoadNetworkPreparation::prepare(const QString &mapFolder, QString *error)
{
    RoadNetworkPreparation p(mapFolder);
    bool ok = false, ended = false;
    QEventLoop loop;
    connect(&p, &RoadNetworkPreparation::finished, &loop, [&](bool done) {
        ok = done;
        ended = true;
        loop.quit();
    });
    if (!p.start()) {
        if (error)
            *error = p.error();
        return false;
    }
    if (!ended)
        loop.exec();
    if (!ok && error)
        *error = p.error();
    return ok;
}

} // namespace map
