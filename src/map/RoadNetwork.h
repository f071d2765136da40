#pragma once

#include <QFileInfoList>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;
class QProcess;
class QTimer;

struct _Routino_Database;
struct _Routino_Waypoint;

// Road routes over an OpenStreetMap extract that the operator put into the map folder
// ("Mapa"): any *.osm.pbf or *.osm there. Routino's own preparation (planetsplitter) turns the
// extracts into a routing database once, in the subfolder "trasy" beside them; the library of
// the same program (libroutino) then finds the fastest route for a car. Routino looks for the
// road of a place only near the road's junctions and bends, which on a long straight road can
// be kilometres away; so the preparation also lists the car roads (Routino's filedumper) in a
// grid of our own, where a place finds the nearest point of any road. A database is used only
// when it is whole and was made from the extracts the folder holds now: it is prepared under a
// temporary name, checked, stamped with the extracts it was made from and the checksums of its
// files and only then moved into place; a changed extract makes it stale, a changed file
// damaged.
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

    // Damaged: made from the extracts the folder holds and whole in size, but a file no longer
    // holds what was written (its checksum differs): never used, prepared anew.
    enum class State { NoExtract, NeedsPreparation, Damaged, Ready };

    // The extracts of a map folder, by name.
    static QFileInfoList extracts(const QString &mapFolder);
    // What the database must have been made from: each extract's name, size and time.
    static QString extractsSignature(const QString &mapFolder);
    // The files' checksums are read once, and again when other files stand under the names
    // (see filesIntact in the source).
    static State state(const QString &mapFolder);
    // What the operator is told of a damaged database.
    static QString damagedMessage(const QString &mapFolder);
    static QString databaseFolder(const QString &mapFolder);

    // The routing database of a map folder, loaded once and shared; null when the folder has
    // no extract, its database is not (yet) prepared or stale, is damaged (error: the damage
    // message) or cannot be loaded (error).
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
    // How far a place may lie from the nearest road and still have a road leg.
    static constexpr double kMaxKmOffRoad = 1.0;
    // The fastest route by car between two points, from the nearest road point of the start to
    // that of the end, driven as the roads' traffic goes, with the distances from the places to
    // their road points added; none when either lies off the road network (no road within a
    // kilometre) or no road joins them.
    std::optional<Leg> route(const GeoPoint &from, const GeoPoint &to);

    // The car roads' grid file in a database folder, written from filedumper's lists of the
    // roads and of the one-way ones ("segmentN lat1 lon1 lat2 lon2" lines; a one-way piece
    // from where its traffic comes to where it goes) and of the forbidden turns
    // ("turn-relationN" and the latitude and longitude of the node the turn comes from, the
    // node it is made at and the node it goes to), and of those turns' details ("Relation N",
    // and "except=… (motorcar, …)" for one that does not bind the vehicles named): a turn that
    // does not bind a car is left out.
    static bool writeRoadGrid(const QString &roadList, const QString &onewayList,
                              const QString &turnList, const QString &turnDump,
                              const QString &gridFile, QString *error);

private:
    RoadNetwork() = default;
    static std::shared_ptr<RoadNetwork> load(const QString &databaseFolder, QString *error);

    // How a place joins the road network: a car at the place drives straight to the nearest
    // point of its road, and on along that road only as its traffic goes (a one-way road, the
    // carriageway of a motorway, one way only) to the next junction. Routino takes a point of a
    // road only near the road's junctions and bends, so a route is asked from a point just
    // before the junction the car reaches (leaving) or just after the one it comes from
    // (arriving). Of Routino's answer only the part between the junctions is the car's: the way
    // from the place to its junction is counted along the road.
    struct Anchor {
        _Routino_Waypoint *waypoint = nullptr;
        quint32 piece = 0;  // the piece of road (see Foot)
        GeoPoint road;      // the place's nearest point of the road
        GeoPoint junction;  // the end of the piece the car leaves it by or enters it at
        GeoPoint beyond;    // the piece's other end
        double offKm = 0;   // from the place to the road
        double alongKm = 0; // along the piece between the road point and the junction
        // 0: the nearest road; higher: the next ones, for a nearest road cars cannot take.
        int rank = 0;
    };
    // A place's nearest point on one piece of road (between two junctions or bends), for two
    // places on one piece, whose leg is the drive along it.
    struct Foot {
        quint32 piece = 0;
        GeoPoint road;
        double offKm = 0; // from the place to the road
        double along = 0; // km from the piece's first end (where a one-way piece's traffic enters)
        bool oneway = false;
        int rank = 0;
    };
    struct Joint {
        std::vector<Anchor> leaving, arriving;
        std::vector<Foot> feet;
        std::vector<_Routino_Waypoint *> owned;
    };
    Joint &joint(const GeoPoint &p);
    void forgetAnchors();

    _Routino_Database *m_database = nullptr;
    void *m_profile = nullptr;
    void *m_translation = nullptr;
    struct RoadGrid;
    std::unique_ptr<RoadGrid> m_grid;
    // A node map: the joints of both ends of a leg are held by reference while it is routed.
    std::map<QString, Joint> m_anchors;
    QHash<QString, std::optional<Leg>> m_legs;
};

// Runs Routino's preparation for a map folder as a separate process, reports its progress and
// can be cancelled. The database is written under a temporary name in the map folder and moved
// into place when whole, file by file; a cancelled or failed preparation leaves no trace and
// the folder's earlier database as it was (but for a failure to move a file, after which the
// folder's database is incomplete and is prepared again).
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
    // What went wrong, for the operator; the preparation programs' own words are in details().
    QString error() const { return m_error; }
    QString details() const { return m_details; }
    bool isWaiting() const;
    int percent() const { return m_percent; }
    // Runs the whole preparation and waits for it (for tools and benchmarks).
    static bool prepare(const QString &mapFolder, QString *error);
    // The preparation program: "planetsplitter" beside the program file or on the path.
    static QString program();
    // Routino's program that lists the roads of a prepared database, found the same way.
    static QString dumpProgram();

signals:
    void progress(int percent);
    void finished(bool ok);
    // Another desk is preparing the same folder's road map: this one waits for it (the text
    // says so to the operator) and then takes its result, or prepares the map itself when that
    // one gave none.
    void waitingForAnotherDesk(const QString &text);

private:
    void readOutput();
    void pollInputPosition();
    void processEnded();
    void listRoads();
    void roadsListed();
    void finishDatabase();
    void setPercent(int percent);
    void fail(const QString &why);
    void removeTemporary();
    bool startOwn();
    void checkAnotherDesk();
    QString programFailed(const QString &program) const;

    QString m_mapFolder;
    QString m_signature;
    QString m_temporary;
    QProcess *m_process = nullptr;
    // Which of filedumper's lists of the roads is being written (0: none yet).
    int m_listing = 0;
    QTimer *m_poll = nullptr;
    QFileInfoList m_inputs;
    qint64 m_inputBytes = 0;
    int m_inputDone = 0;
    int m_stage = -1;
    int m_percent = 0;
    bool m_cancelled = false;
    QString m_error;
    QString m_details;
    QString m_log;
    // Held while the temporary folder is this preparation's: no other desk removes it.
    std::unique_ptr<QLockFile> m_lock;
    // Polls, while another desk prepares the folder, for that preparation's end.
    QTimer *m_waitTimer = nullptr;
};

} // namespace map
