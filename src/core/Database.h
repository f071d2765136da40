#pragma once

#include "core/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>

// The database connections of the program and the procedures that create and upgrade the schema.
//
// ConBaza is the main connection for the whole run, ConDzien the day database. The schema
// procedures take the connection they work on, so that a builder of another database file (day
// database, archive copy, data package) works on a connection of its own and never repoints
// the main one.
namespace core {

inline const QString kConBaza = QStringLiteral("ConBaza");
inline const QString kConDzien = QStringLiteral("ConDzien");

QSqlDatabase ConBaza();
// The day database, through its one gate: every reader and writer of the day file takes it
// here, and it is built again first (BazaDniaGotowa) when it is stale or missing. While it is
// stale and cannot be built, the connection returned is not open.
QSqlDatabase ConDzien();
// The gate of the day database. When a file operation marked it stale (BazaDniaNieaktualna),
// or a day database was built in this run and its connection is closed or its file is gone, it
// is built again for the dates of its last build (state().zbudujBazeDnia). True when ConDzien
// is then open on a current file; false with the reason otherwise. Nothing is built before the
// first build of the run. A writer passes it before it opens its transaction on the main
// database, so that a build never copies rows the writer has not committed.
bool BazaDniaGotowa(QString *blad = nullptr);
// Makes the empty file with owner-only rights before the engine writes to it, so that no other
// user can open it in between; a file already there is narrowed the same way.
bool createOwnerOnly(const QString &path);
// Creates the folder `path` (with its parents) when missing, and then makes it its owner's only;
// a folder already there is left as it is. False when it cannot be made.
bool createOwnerOnlyFolder(const QString &path);

// The password that protects the main file when the program creates it, archive copies and
// data packages (settings store, section Baza, key HasloBazy).
QString hasloBazy();
// KatalogDanych + "/Kolvera.db".
QString plikBazy();

// Opens an SQLite file (encrypted with key when the key is not empty) on the named connection,
// replacing whatever that connection was open on. create: a missing file is created.
bool openDatabaseFile(const QString &connectionName, const QString &path, const QString &key,
                      bool create, bool exclusive = false, QString *error = nullptr);
// Opens a server database through ODBC on the named connection.
bool openOdbc(const QString &connectionName, const QString &connectionText,
              QString *error = nullptr);
void closeConnection(const QString &connectionName);

// A value for an ODBC connection text: a value holding ";", "{", "}", "=" or blanks at its ends
// goes in braces with a "}" inside doubled, so that it cannot add attributes; others stay plain.
QString odbcValue(const QString &value);
// The server name field as typed, taken apart: a field ending in ":port" or ",port" (1 to
// 65535) names a server on that port. An IPv6 address, whose colons are its own, takes ":port"
// only in brackets ("[fe80::7]:5433"), which are not part of the host. Anything else is the
// host as typed, with port 0: the driver's own.
struct AdresSerwera {
    QString host;
    int port = 0;
};
AdresSerwera adresSerwera(const QString &pole);
// The value of the server attribute of a connection text for `driver`, from the field as typed,
// with the port in the form that driver reads: psqlODBC and FreeTDS a "Port" attribute of their
// own after it, other drivers of SQL Server "host,port" in the one value.
QString serwerPolaczenia(const QString &driver, const QString &pole);
// The server connection text from the values held in state(): driver, server, database, user
// and password, in the specified order.
QString serverConnectionText();
// The same with the password masked, for display.
QString serverConnectionTextMasked();

// Opens ConBaza on the main database (file or server by state().TypBazy); sets state().WynikOK
// and, for a file that needed the password, state().BazaZHaslem.
void OpenBaza(int exclusive);
// Decides whether the schema needs an upgrade and carries it out; see the decision in
// needsUpgrade(). Leaves ConBaza open shared on the main database.
void UpgradeBaza();

// The schema version of the running program (8 digits) and its display form (02.040.077).
QString wersjaSchematu();
QString wersjaProgramuTekst();
QString ZeroPad(const QString &text, int width);
// Whether a database stamped with `stored` (null when there is no row or no value) must be
// upgraded by a program of schema version `current`.
bool needsUpgrade(const QVariant &stored, const QString &current);

bool TableExists(QSqlDatabase db, const QString &table);
bool FieldExists(QSqlDatabase db, const QString &table, const QString &column);
// True also when the CREATE failed because the table is there (another desk made it first).
bool CreateTable(QSqlDatabase db, const QString &table, QString *error = nullptr);
// Adds one column; on failure shows "Błąd podczas generowania pola" with the error and sets
// state().WynikOK to 0. Returns whether the column is there: one another desk added a moment
// earlier counts, without a message.
bool AddField(QSqlDatabase db, const QString &table, const QString &column, ColumnType type,
              int size);
// Adds ID (when missing), the columns of the list `index` and IDTemp, each only when missing, and
// widens on a server a column of 8 bytes that an earlier schema made of 4 (widenColumnSql).
// Returns false when a column could not be added or widened.
bool AddMissingFields(QSqlDatabase db, const QString &table, int index);
// Creates the schema's indexes of the tables present that lack them and drops the retired
// ones still there; one that another desk created (or dropped) meanwhile counts as done.
bool AddMissingIndexes(QSqlDatabase db);
// Creates every table of the schema and completes it (the builders of other database files).
bool CreateSchema(QSqlDatabase db, const QStringList &tables = {});

// Holds apart the desks that share one server database while one of them prepares it (the
// settings row of the upgrade, the first-run defaults): a lock of the server session, taken
// when made (waiting for another desk that holds it) and given back by zwolnij() or the
// destructor. A database file needs none: its engine lets one writer in at a time, and the
// conditional writes of the defaults do the rest. When the lock cannot be taken the work goes
// on without it, as it did before there was one.
class BlokadaSerwera {
public:
    BlokadaSerwera(QSqlDatabase db, const QString &nazwa);
    ~BlokadaSerwera();
    BlokadaSerwera(const BlokadaSerwera &) = delete;
    BlokadaSerwera &operator=(const BlokadaSerwera &) = delete;

    bool wzieta() const { return m_wzieta; }
    void zwolnij();

private:
    QSqlDatabase m_db;
    QString m_nazwa;
    bool m_wzieta = false;
};

// The page cache of one schema of a connection, `kib` KiB for the life of the object; the size
// it had is put back at the end. Left as it was when that size cannot be read.
class PageCache
{
public:
    PageCache(QSqlDatabase db, qint64 kib, const QString &schema = QStringLiteral("main"));
    ~PageCache();
    PageCache(const PageCache &) = delete;
    PageCache &operator=(const PageCache &) = delete;

private:
    QSqlDatabase m_db;
    QString m_schema;
    qint64 m_before = 0;
    bool m_set = false;
};

// Every write of several rows goes through one of these: it commits when told and rolls back
// when it goes out of scope otherwise.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    // True when everything was written. A commit that fails rolls the whole transaction back
    // and returns false; error() then says why.
    bool commit();
    void rollback();
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QString m_error;
};

// Runs `f` once the Transaction open on `db`'s connection has committed, and never when it rolls
// back (or its commit fails); at once when no Transaction is open on it, since each statement
// is then written by itself. For what outside the database follows a write (a file beside the
// program): a write that is undone leaves nothing outside.
void poZatwierdzeniu(QSqlDatabase db, std::function<void()> f);

} // namespace core
