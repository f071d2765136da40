#pragma once

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <QHash>

#include <functional>
#include <optional>

class QSqlQuery;

struct sqlite3;
struct sqlite3_mutex;
struct sqlite3_stmt;
// The engine's own name for its values, as its header declares it.
struct Mem;
typedef struct Mem sqlite3_value;

// A Qt SQL driver over the SQLCipher C API, so that every database file of the program (main
// database, day database, archive copies, data packages) is reached through QSqlDatabase and
// QSqlQuery like the server database.
//
// The password given to QSqlDatabase::open (or setPassword) is the file's key; an empty password
// opens a plain SQLite file. A key that does not fit fails at open, not at the first query.
// Every cipher setting of the file is fixed by the driver (not left to the library's defaults),
// so that files open alike with SQLCipher 3 and 4.
// Connect options (";"-separated): "CREATE" creates a missing file (without it a missing file
// fails to open), "EXCLUSIVE" keeps the file locked while the connection is open, "READONLY"
// opens an existing file that the connection never writes.
namespace core {

inline constexpr const char *kSqlCipherDriverName = "KSQLCIPHER";

// Whether a database file is there: a zero-length file counts as missing, since it holds no
// database and would open with any key or none.
bool databaseFileExists(const QString &path);

// Registers the driver under kSqlCipherDriverName; safe to call more than once.
void registerSqlCipherDriver();

// Steps an executed query of this driver to its end and hands each row not yet fetched to `row`
// while the engine holds it (read it with the sqlite3_column functions or columnValue), so that a
// long read converts only what it uses instead of a QVariant per column. False when the query is
// not an active one of this driver, or when the engine fails on a row (the error is then the
// query's lastError()).
bool forEachRow(QSqlQuery &query, const std::function<void(sqlite3_stmt *)> &row);
// As forEachRow, but `row` returns false to stop the reading at that row: the query is then at
// its end and the engine's statement is let go, and the call still returns true.
bool forEachRowWhile(QSqlQuery &query, const std::function<bool(sqlite3_stmt *)> &row);
// Runs a query of this driver, prepared once, again with `values` bound, and hands its rows to
// `row` as forEachRowWhile does, without the description of its columns and its first row made
// into values that exec() makes: for a statement run once for each of many rows. False when
// the query is not a prepared one of this driver, or when a value cannot be bound or the engine
// fails on a row (the error is then the query's lastError()).
bool runForEachRow(QSqlQuery &query, const QVariantList &values,
                   const std::function<bool(sqlite3_stmt *)> &row);
// A column of the row the statement holds, as the driver's results give it; a Null is a null
// value of `nullType`.
QVariant columnValue(sqlite3_stmt *stmt, int column, QMetaType nullType = QMetaType());

// The engine's lock of the connection of `stmt`, held while a row is read column by column. The
// program's connections serve any thread, so each sqlite3_column call takes and gives back that
// lock itself (two or three times a value on a long read); held here, they find it theirs. It
// also makes the values of sqlite3_column_value safe to read with the sqlite3_value functions,
// one look-up of the column for its kind, number and text.
class RowLock {
public:
    explicit RowLock(sqlite3_stmt *stmt);
    ~RowLock();
    RowLock(const RowLock &) = delete;
    RowLock &operator=(const RowLock &) = delete;

private:
    sqlite3_mutex *m_mutex;
};

// A value of the row the engine holds, read under RowLock, as columnValue gives it.
QVariant storedValue(sqlite3_value *value, QMetaType nullType = QMetaType());

class SqlCipherDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit SqlCipherDriver(QObject *parent = nullptr);
    ~SqlCipherDriver() override;

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host,
              int port, const QString &connOpts) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QVariant handle() const override;

    sqlite3 *connection() const { return m_db; }
    // Changes at every close: statements prepared before it are gone with the connection.
    int generation() const { return m_generation; }

    // A number worked out from the file of a connection opened "READONLY", kept by its name
    // until the connection closes: nothing writes the file through it, and the check of a file
    // from outside and the taking of its rows after the check ask for some such numbers more
    // than once, each a pass over a table. A connection that may write keeps none.
    std::optional<qint64> zapamietany(const QString &nazwa) const;
    void zapamietaj(const QString &nazwa, qint64 wartosc) const;

private:
    bool execSimple(const QString &sql, QString *error = nullptr) const;

    sqlite3 *m_db = nullptr;
    int m_generation = 0;
    bool m_tylkoOdczyt = false;
    mutable QHash<QString, qint64> m_zapamietane;
};

class SqlCipherResult : public QSqlResult {
public:
    explicit SqlCipherResult(const SqlCipherDriver *driver);
    ~SqlCipherResult() override;

    QVariant handle() const override;
    // See core::forEachRowWhile.
    bool forEachRow(const std::function<bool(sqlite3_stmt *)> &row);
    // See core::runForEachRow.
    bool runAgain(const QVariantList &values, const std::function<bool(sqlite3_stmt *)> &row);

protected:
    bool reset(const QString &query) override;
    bool prepare(const QString &query) override;
    bool exec() override;
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool fetch(int i) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    bool fetchNext() override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    void finalize();
    bool bindAll(const QVariantList &values);
    // The statement back at its start with `values` bound, for a run; false with the error.
    bool rewind(const QVariantList &values);
    bool step();
    int stepEngine();
    void setStatementError(const QString &text);
    sqlite3 *db() const;
    const SqlCipherDriver *drv() const;
    bool statementValid() const;

    sqlite3_stmt *m_stmt = nullptr;
    int m_generation = -1;
    QVector<QVariant> m_row;
    bool m_hasPendingRow = false; // the first row stepped by exec() and not yet fetched
    bool m_atEnd = false;
    int m_rowsAffected = 0;
    qint64 m_lastInsertId = 0;
    QSqlRecord m_record;
    QVector<QMetaType> m_typyNull; // each column's type, which its Null takes (m_record's)
};

} // namespace core
