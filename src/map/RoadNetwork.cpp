#include "map/RoadNetwork.h"

#include <routino.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <cstdlib>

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

QString pointKey(const GeoPoint &p)
{
    return QStringLiteral("%1 %2").arg(p.lat, 0, 'f', 5).arg(p.lon, 0, 'f', 5);
}

struct Stamp {
    QString signature;
    QHash<QString, qint64> sizes;
};

std::optional<Stamp> readStamp(const QString &databaseFolder)
{
    QFile f(QDir(databaseFolder).filePath(QLatin1String(RoadNetwork::kStampFile)));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    Stamp s;
    s.signature = lines.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].lastIndexOf(QLatin1Char('\t'));
        if (tab > 0)
            s.sizes.insert(lines[i].left(tab), lines[i].mid(tab + 1).toLongLong());
    }
    return s;
}

// Every database file is there at the size it was written with.
bool filesWhole(const QString &databaseFolder, const Stamp &stamp)
{
    const QDir dir(databaseFolder);
    for (const QString &name : RoadNetwork::databaseFiles()) {
        const QString file = QStringLiteral("%1-%2").arg(QLatin1String(RoadNetwork::kPrefix), name);
        const QFileInfo info(dir.filePath(file));
        if (!info.isFile() || !stamp.sizes.contains(file) || stamp.sizes.value(file) != info.size())
            return false;
    }
    return true;
}

bool writeStamp(const QString &databaseFolder, const QString &signature)
{
    QString text = signature + QLatin1Char('\n');
    const QDir dir(databaseFolder);
    for (const QString &name : RoadNetwork::databaseFiles()) {
        const QString file = QStringLiteral("%1-%2").arg(QLatin1String(RoadNetwork::kPrefix), name);
        const QFileInfo info(dir.filePath(file));
        if (!info.isFile())
            return false;
        text += QStringLiteral("%1\t%2\n").arg(file).arg(info.size());
    }
    QFile f(dir.filePath(QLatin1String(RoadNetwork::kStampFile)));
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size() &&
           f.flush();
}

struct Cached {
    QString stampText;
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
                                      QStringLiteral("ways.mem"), QStringLiteral("relations.mem")};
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
    return parts.join(QLatin1Char('|'));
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
    return State::Ready;
}

std::shared_ptr<RoadNetwork> RoadNetwork::forFolder(const QString &mapFolder, QString *error)
{
    const QString key = QDir(mapFolder).absolutePath();
    if (state(mapFolder) != State::Ready) {
        networks().remove(key);
        return nullptr;
    }
    QFile stampFile(QDir(databaseFolder(mapFolder)).filePath(QLatin1String(kStampFile)));
    const QString stampText =
        stampFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(stampFile.readAll()) : QString();
    auto it = networks().find(key);
    if (it != networks().end() && it->stampText == stampText)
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
    networks().insert(key, Cached{stampText, network});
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
    for (Routino_Waypoint *w : std::as_const(m_waypoints))
        std::free(w);
    if (m_database)
        Routino_UnloadDatabase(m_database);
}

Routino_Waypoint *RoadNetwork::waypoint(const GeoPoint &p)
{
    const QString key = pointKey(p);
    auto it = m_waypoints.find(key);
    if (it != m_waypoints.end())
        return *it;
    Routino_Waypoint *w = Routino_FindWaypoint(
        m_database, static_cast<Routino_Profile *>(m_profile), p.lat, p.lon);
    m_waypoints.insert(key, w);
    return w;
}

std::optional<RoadNetwork::Leg> RoadNetwork::route(const GeoPoint &from, const GeoPoint &to)
{
    const QString key = pointKey(from) + QLatin1Char('>') + pointKey(to);
    if (auto it = m_legs.find(key); it != m_legs.end())
        return *it;
    // The planner asks for many legs; the answers are kept, within bounds.
    if (m_legs.size() > 20000)
        m_legs.clear();
    if (m_waypoints.size() > 20000) {
        for (Routino_Waypoint *w : std::as_const(m_waypoints))
            std::free(w);
        m_waypoints.clear();
    }
    std::optional<Leg> leg;
    Routino_Waypoint *ends[2] = {waypoint(from), waypoint(to)};
    if (ends[0] && ends[1]) {
        Routino_Output *out = Routino_CalculateRoute(
            m_database, static_cast<Routino_Profile *>(m_profile),
            static_cast<Routino_Translation *>(m_translation), ends, 2,
            ROUTINO_ROUTE_QUICKEST | ROUTINO_ROUTE_LIST_TEXT_ALL, nullptr);
        if (out) {
            Leg l;
            for (const Routino_Output *o = out; o; o = o->next) {
                l.path.push_back({double(o->lat) * kRadiansToDegrees,
                                  double(o->lon) * kRadiansToDegrees});
                l.km = double(o->dist);
                l.seconds = double(o->time);
            }
            Routino_DeleteRoute(out);
            leg = std::move(l);
        }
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

// Leftovers of a preparation that did not end (the program was stopped): folders under the
// temporary names.
void removeLeftovers(const QString &mapFolder)
{
    const QString pattern = QLatin1String(RoadNetwork::kFolder);
    const QFileInfoList dirs =
        QDir(mapFolder).entryInfoList({pattern + QStringLiteral(".tmp-*"), pattern + QStringLiteral(".old-*")},
                                      QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &d : dirs)
        QDir(d.absoluteFilePath()).removeRecursively();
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
    if (isRunning()) {
        m_cancelled = true;
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(5000);
        removeTemporary();
    }
}

QString RoadNetworkPreparation::program()
{
    const QString beside = QStandardPaths::findExecutable(QStringLiteral("planetsplitter"),
                                                          {QCoreApplication::applicationDirPath()});
    if (!beside.isEmpty())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("planetsplitter"));
}

bool RoadNetworkPreparation::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool RoadNetworkPreparation::start()
{
    if (isRunning())
        return true;
    m_error.clear();
    m_log.clear();
    m_cancelled = false;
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
    if (exe.isEmpty()) {
        m_error = QStringLiteral("Brak programu planetsplitter (pakiet routino).");
        return false;
    }
    removeLeftovers(m_mapFolder);
    m_temporary = QDir(m_mapFolder).filePath(QStringLiteral("%1.tmp-%2")
                                                 .arg(QLatin1String(RoadNetwork::kFolder), randomTag()));
    if (!QDir().mkpath(m_temporary)) {
        m_error = QStringLiteral("Nie można utworzyć folderu %1.").arg(QDir::toNativeSeparators(m_temporary));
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
}

void RoadNetworkPreparation::processEnded()
{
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
        fail(QStringLiteral("Przygotowanie mapy dróg nie powiodło się: %1")
                 .arg(lines.isEmpty() ? QString() : lines.constLast()));
        return;
    }
    QString why;
    if (!writeStamp(m_temporary, m_signature)) {
        fail(QStringLiteral("Przygotowanie mapy dróg nie utworzyło wszystkich plików."));
        return;
    }
    if (!RoadNetwork::canLoad(m_temporary, &why)) {
        fail(QStringLiteral("Przygotowana mapa dróg nie daje się wczytać: %1").arg(why));
        return;
    }
    // Into place: the old database steps aside under a temporary name first, so that at no
    // moment a partial one stands under the final name.
    const QString target = RoadNetwork::databaseFolder(m_mapFolder);
    QDir dir(m_mapFolder);
    QString aside;
    if (QFileInfo::exists(target)) {
        aside = dir.filePath(QStringLiteral("%1.old-%2").arg(QLatin1String(RoadNetwork::kFolder), randomTag()));
        if (!dir.rename(target, aside)) {
            fail(QStringLiteral("Nie można zastąpić folderu %1.").arg(QDir::toNativeSeparators(target)));
            return;
        }
    }
    if (!dir.rename(m_temporary, target)) {
        if (!aside.isEmpty())
            dir.rename(aside, target);
        fail(QStringLiteral("Nie można przenieść przygotowanej mapy dróg do folderu %1.")
                 .arg(QDir::toNativeSeparators(target)));
        return;
    }
    m_temporary.clear();
    if (!aside.isEmpty())
        QDir(aside).removeRecursively();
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
