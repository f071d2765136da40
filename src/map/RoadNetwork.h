#pragma once

#include <QFileInfoList>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QProcess;
class QTimer;

struct _Routino_Database;
struct _Routino_Waypoint;

// Road routes over an OpenStreetMap extract that the operator put into the map folder
// ("Mapa"): any *.osm.pbf or *.osm there. Routino's own preparation (planetsplitter) turns the
// extracts into a routing database once, in the subfolder "trasy" beside them; the library of
// the same program (libroutino) then finds the fastest route for a car. A database is used only
// when it is whole and was made from the extracts the folder holds now: it is prepared under a
// temporary name, checked, stamped with the extracts it was made from and only then moved into
// place; a changed extract makes it stale.
namespace map
{

struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

class RoadNetwork
{
public:
    static constexpr const char *kFolder = "trasy";
    static constexpr const char *kPrefix = "trasy";
    static constexpr const char *kStampFile = "zrodlo.txt";
    // The database files planetsplitter writes, after the prefix and a dash.
    static const QStringList &databaseFiles();

    enum class State { NoExtract, NeedsPreparation, Ready };

    // The extracts of a map folder, by name.
    static QFileInfoList extracts(const QString &mapFolder);
    // What the database must have been made from: each extract's name, size and time.
    static QString extractsSignature(const QString &mapFolder);
    static State state(const QString &mapFolder);
    static QString databaseFolder(const QString &mapFolder);

    // The routing database of a map folder, loaded once and shared; null when the folder has
    // no extract, its database is not (yet) prepared or stale, or it cannot be loaded (error).
    static std::shared_ptr<RoadNetwork> forFolder(const QString &mapFolder,
                                                  QString *error = nullptr);
    // Whether a folder holds a usable database (the files are whole and the library loads
    // them); used on a freshly prepared one before it is moved into place.
    static bool canLoad(const QString &databaseFolder, QString *error = nullptr);

    ~RoadNetwork();
    RoadNetwork(const RoadNetwork &) = delete;
    RoadNetwork &operator=(const RoadNetwork &) = delete;

    struct Leg {
        double km = 0;
        double seconds = 0;
        // The points of the road, from the start's nearest road point to the end's.
        std::vector<GeoPoint> path;
    };
    // The fastest route by car between two points; none when either lies off the road
    // network (no road within a kilometre) or no road joins them.
    std::optional<Leg> route(const GeoPoint &from, const GeoPoint &to);

private:
    RoadNetwork() = default;
    static std::shared_ptr<RoadNetwork> load(const QString &databaseFolder, QString *error);
    _Routino_Waypoint *waypoint(const GeoPoint &p);

    _Routino_Database *m_database = nullptr;
    void *m_profile = nullptr;
    void *m_translation = nullptr;
    QHash<QString, _Routino_Waypoint *> m_waypoints;
    QHash<QString, std::optional<Leg>> m_legs;
};

// Runs Routino's preparation for a map folder as a separate process, reports its progress and
// can be cancelled. The database is written under a temporary name in the map folder and moved
// into place when whole; a cancelled or failed preparation leaves no trace and the folder's
// earlier database as it was.
class RoadNetworkPreparation : public QObject
{
    Q_OBJECT
public:
    explicit RoadNetworkPreparation(const QString &mapFolder, QObject *parent = nullptr);
    ~RoadNetworkPreparation() override;

    // Starts the preparation; false, with error(), when there is nothing to prepare from or
    // the preparation program cannot be started.
    bool start();
    void cancel();
    bool isRunning() const;
    bool wasCancelled() const { return m_cancelled; }
    QString error() const { return m_error; }
    int percent() const { return m_percent; }
    // Runs the whole preparation and waits for it (for tools and benchmarks).
    static bool prepare(const QString &mapFolder, QString *error);
    // The preparation program: "planetsplitter" beside the program file or on the path.
    static QString program();

signals:
    void progress(int percent);
    void finished(bool ok);

private:
    void readOutput();
    void pollInputPosition();
    void processEnded();
    void setPercent(int percent);
    void fail(const QString &why);
    void removeTemporary();

    QString m_mapFolder;
    QString m_signature;
    QString m_temporary;
    QProcess *m_process = nullptr;
    QTimer *m_poll = nullptr;
    QFileInfoList m_inputs;
    qint64 m_inputBytes = 0;
    int m_inputDone = 0;
    int m_stage = -1;
    int m_percent = 0;
    bool m_cancelled = false;
    QString m_error;
    QString m_log;
};

} // namespace map
