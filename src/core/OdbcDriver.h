#pragma once

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVector>

// The server connection: Qt's ODBC driver underneath, with numbers coming back as numbers.
//
// Qt's ODBC driver hands single-precision columns (`real`, which the schema uses for every
// price, weight and rate) back as text, while the database files give numbers: the same column
// would show "30.5" on a server and "30,5" from a file. This driver passes every call on to an
// ODBC connection of its own and gives such values back as double, as the file driver does.
namespace core {

inline constexpr const char *kOdbcDriverName = "KODBC";

// Registers the driver under kOdbcDriverName; safe to call more than once.
void registerOdbcDriver();

class OdbcDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit OdbcDriver(QObject *parent = nullptr);
    ~OdbcDriver() override;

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
    QSqlIndex primaryIndex(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QString formatValue(const QSqlField &field, bool trimStrings) const override;
    QVariant handle() const override;

    // The ODBC connection underneath (invalid before the first open).
    QSqlDatabase inner() const;

private:
    QSqlDatabase m_db;
};

class OdbcDriverResult : public QSqlResult {
public:
    explicit OdbcDriverResult(const OdbcDriver *driver);

    QVariant handle() const override;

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
    bool fetchPrevious() override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    bool start(); // a fresh query on the connection underneath
    bool after(bool ok);
    bool moved(bool ok);

    QSqlQuery m_query;
    QVector<bool> m_single; // per column: a single-precision number the driver gives as text
};

// The record with every single-precision field typed as double.
QSqlRecord withDoubles(QSqlRecord record);

} // namespace core
