#pragma once

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVector>

#include <bitset>

// The server connection: Qt's ODBC driver underneath, with numbers coming back as numbers, and
// the one place where a connection lost to the server (a restart, a crash, a dropped network) is
// mended.
//
// Qt's ODBC driver hands single-precision columns (`real`, which the schema uses for every
// price, weight and rate) back as text, while the database files give numbers: the same column
// would show "30.5" on a server and "30,5" from a file. This driver passes every call on to an
// ODBC connection of its own and gives such values back as double, as the file driver does.
//
// A lost connection: every statement and transaction of the program goes through here, so a
// desk survives a server restart, a crash of the server or of its session, without a restart of
// its own. The connection is reopened once and a read is run again; so is any statement that
// was only being prepared, or that began a transaction (the server drops an uncommitted
// transaction with its connection, so nothing of it is stored). A write outside a transaction,
// a later statement of a transaction and a commit are never repeated: whether they reached the
// server is unknown, and the error says so. Within a transaction nothing is reopened, so that
// its remaining statements cannot run, each on its own, on a fresh connection; its rollback
// ends it, and the next statement or transaction reopens. A reopening that fails leaves the
// connection to be reopened by the next one.
namespace core {

// The texts of a lost connection (the driver's own description follows each).
inline const QString kBrakSerwera =
    QStringLiteral("Nie można połączyć się z serwerem bazy danych.");
inline const QString kZapisNieznany = QStringLiteral(
    "Przerwano połączenie z serwerem bazy danych - nie wiadomo, czy zmiana została zapisana.");
inline const QString kTransakcjaPrzerwana = QStringLiteral(
    "Przerwano połączenie z serwerem bazy danych - zmiany nie zostały zapisane.");
inline const QString kZatwierdzenieNieznane = QStringLiteral(
    "Przerwano połączenie z serwerem bazy danych podczas zatwierdzania zmian - nie wiadomo, czy "
    "zostały zapisane.");

// Whether the statement only reads: a SELECT that writes into no table. Only such a statement
// is run again on a reopened connection outside a transaction.
bool tylkoOdczyt(const QString &sql);

// Whether a driver's diagnostic record (its SQLSTATE and text) says that the session with the
// server is gone. Drivers say so with class 08, connection exception (08S01 communication link
// failure, 08003 connection not open, ...), or pass on the server's reason for ending it, class
// 57P (57P01 an administrator or a shutdown, 57P02 a crash, 57P03 a server still starting).
// psqlODBC reports a server that crashed or a link that dropped also as a general error (S1000,
// HY000) in the words of the PostgreSQL client library: those count as well.
bool utrataPolaczenia(const QString &stan, const QString &tekst);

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

    // Whether the last failure on the connection underneath (of `query`, when given) was the
    // loss of the connection.
    bool utracone(const QSqlQuery *query = nullptr) const;
    // Reopens the connection underneath with the values of the last open, and begins again the
    // transaction that was begun on it. False, with the reason in *error, when the server
    // cannot be reached; the next statement then tries again.
    bool polaczPonownie(QSqlError *error);
    // Counts the reopenings: a statement prepared before one is prepared again.
    int pokolenie() const { return m_pokolenie; }
    // The connection was found lost and is to be reopened before the next statement.
    bool doPonownegoPolaczenia() const { return m_utracone; }
    void oznaczUtracone() const { m_utracone = true; }
    bool wTransakcji() const { return m_transakcja; }
    // Whether a statement ran in the current transaction; one runs from oznaczUzycie() on.
    bool transakcjaUzyta() const { return m_transakcjaUzyta; }
    void oznaczUzycie() const { m_transakcjaUzyta = m_transakcja; }

private:
    // Takes what the connection underneath can do while it is open (see hasFeature()).
    void zapamietajFunkcje();

    QSqlDatabase m_db;
    // What the connection underneath could do when it was last open, by DriverFeature.
    std::bitset<32> m_funkcje;
    QString m_user;
    QString m_password;
    int m_pokolenie = 0;
    bool m_transakcja = false;
    mutable bool m_transakcjaUzyta = false;
    mutable bool m_utracone = false;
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
    OdbcDriver *sterownik() const;
    void start(); // a fresh query on the connection underneath
    bool after(bool ok);
    bool moved(bool ok);
    // Reopens a connection found lost, unless a transaction is under way on it. False with the
    // error set when it cannot.
    bool gotowe();
    // Prepares m_sql on the connection underneath, reopening it once when it is found lost.
    bool przygotuj();
    // Runs m_sql (prepared, with the bound values, or directly) and mends a lost connection as
    // the class comment says.
    bool wykonaj(bool przygotowane);
    // Reopens the connection and starts a fresh query on it; false with the error set.
    bool polaczPonownie();
    // The connection is lost and stays so until the next statement: the error says what
    // became of this one. Always false.
    bool utrata(const QString &tekst);

    QSqlQuery m_query;
    QString m_sql;
    int m_pokolenie = 0; // the driver's pokolenie() when m_query was prepared
    QVector<bool> m_single; // per column: a single-precision number the driver gives as text
};

// The record with every single-precision field typed as double.
QSqlRecord withDoubles(QSqlRecord record);

} // namespace core
