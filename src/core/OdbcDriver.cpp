#include "core/OdbcDriver.h"

#include "core/BladBazy.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <sql.h>
#include <sqlext.h>

namespace core {

namespace {

class OdbcCreator : public QSqlDriverCreatorBase {
public:
    QSqlDriver *createObject() const override { return new OdbcDriver(); }
};

} // namespace

void registerOdbcDriver()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QSqlDatabase::registerSqlDriver(QString::fromLatin1(kOdbcDriverName), new OdbcCreator());
}

bool tylkoOdczyt(const QString &sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*\\(*\\s*SELECT\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // SELECT ... INTO makes a table; a second statement after ";" may write.
    static const QRegularExpression pisze(QStringLiteral("\\bINTO\\b|;\\s*\\S"),
                                          QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch() && !pisze.match(sql).hasMatch();
}

bool utrataPolaczenia(const QString &stan, const QString &tekst)
{
    // The client library's words (and psqlODBC's own) for a connection closed under it.
    static const QRegularExpression slowa(
        QStringLiteral("server closed the connection unexpectedly|no connection to the server|"
                       "could not (send|receive) data (to|from) server|"
                       "connection has been lost"),
        QRegularExpression::CaseInsensitiveOption);
    return stan.startsWith(QLatin1String("08")) || stan.startsWith(QLatin1String("57P"))
           || slowa.match(tekst).hasMatch();
}

QSqlRecord withDoubles(QSqlRecord record)
{
    for (int i = 0; i < record.count(); ++i) {
        QSqlField f = record.field(i);
        if (f.metaType().id() == QMetaType::Float) {
            f.setMetaType(QMetaType(QMetaType::Double));
            record.replace(i, f);
        }
    }
    return record;
}

// ---------------------------------------------------------------------------------------------

namespace {
// A connection of Qt's ODBC driver that is not in the list of named connections: this driver
// owns it alone, and the list (locked while a driver is made or removed) is never touched.
class UnlistedConnection : public QSqlDatabase {
public:
    UnlistedConnection() : QSqlDatabase(QStringLiteral("QODBC")) {}
};
// The ODBC handle that Qt's driver hands out (a SQLHANDLE, which is a void pointer).
SQLHANDLE uchwyt(const QVariant &h)
{
    if (!h.isValid() || !h.data()
        || (qstrcmp(h.typeName(), "SQLHANDLE") != 0 && qstrcmp(h.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE *>(h.data());
}

// The error of a statement or transaction on a connection that was never opened or was closed.
QSqlError brakPolaczenia()
{
    return QSqlError(QStringLiteral("Brak połączenia z bazą danych."), QString(),
                     QSqlError::ConnectionError);
}

// Whether a diagnostic record of the handle says that the connection is gone (see
// utrataPolaczenia()).
bool stanUtraty(SQLSMALLINT rodzaj, SQLHANDLE h)
{
    if (!h)
        return false;
    for (SQLSMALLINT i = 1; i < 20; ++i) {
        SQLCHAR stan[6] = {0};
        SQLINTEGER kod = 0;
        SQLCHAR tekst[SQL_MAX_MESSAGE_LENGTH] = {0};
        SQLSMALLINT dlugosc = 0;
        const SQLRETURN r =
            SQLGetDiagRec(rodzaj, h, i, stan, &kod, tekst, sizeof(tekst), &dlugosc);
        if (r == SQL_NO_DATA || !SQL_SUCCEEDED(r))
            return false;
        if (utrataPolaczenia(QString::fromLatin1(reinterpret_cast<const char *>(stan)),
                             QString::fromUtf8(reinterpret_cast<const char *>(tekst))))
            return true;
    }
    return false;
}

// The error of a failed statement, with PostgreSQL's code (SQLSTATE) of another desk's hold as
// its number: a deadlock (40P01), a lock waited for past the lock timeout (55P03), a
// serialization failure (40001). psqlODBC gives the driver's own number in its place, by which
// the program cannot tell them (told in its busy words, bladZapytania) from any other failure.
// SQL Server's numbers of them (1205, 1222, 3960) are the driver's already.
QSqlError bladInstrukcji(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    const SQLHANDLE h = query.result() ? uchwyt(query.result()->handle()) : nullptr;
    SQLCHAR stan[6] = {0};
    SQLINTEGER kod = 0;
    SQLSMALLINT dlugosc = 0;
    if (!h || zakleszczenie(e.nativeErrorCode()) || zajetyWiersz(e.nativeErrorCode()) ||
        !SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, h, 1, stan, &kod, nullptr, 0, &dlugosc)))
        return e;
    const QString sqlState = QString::fromLatin1(reinterpret_cast<const char *>(stan));
    if (zakleszczenie(sqlState) || zajetyWiersz(sqlState))
        return QSqlError(e.driverText(), e.databaseText(), e.type(), sqlState);
    return e;
}

} // namespace

OdbcDriver::OdbcDriver(QObject *parent) : QSqlDriver(parent) {}

OdbcDriver::~OdbcDriver()
{
    close();
}

QSqlDatabase OdbcDriver::inner() const
{
    return m_db;
}

bool OdbcDriver::hasFeature(DriverFeature f) const
{
    // Transactions are this driver's own: begun, committed and rolled back here, also while the
    // connection underneath is closed after a failed reopening. Asked then, Qt's driver says it
    // has none, and a transaction would be neither begun (which reopens) nor ended (which
    // clears it).
    if (f == Transactions)
        return true;
    return f >= 0 && static_cast<size_t>(f) < m_funkcje.size() && m_funkcje.test(f);
}

void OdbcDriver::zapamietajFunkcje()
{
    const QSqlDriver *d = m_db.driver();
    for (size_t f = 0; f < m_funkcje.size(); ++f)
        m_funkcje.set(f, d && d->hasFeature(static_cast<DriverFeature>(f)));
}

bool OdbcDriver::open(const QString &dbName, const QString &user, const QString &password,
                      const QString &host, int port, const QString &connOpts)
{
    // Made at the first open, not with the driver: the driver is made while the list of
    // connections is locked.
    if (!m_db.isValid())
        m_db = UnlistedConnection();
    QSqlDatabase db = m_db;
    db.close();
    db.setDatabaseName(dbName);
    db.setHostName(host);
    db.setPort(port);
    db.setConnectOptions(connOpts);
    m_user = user;
    m_password = password;
    m_transakcja = false;
    m_utracone = false;
    // What was prepared on the connection before belongs to it.
    ++m_pokolenie;
    const bool ok = db.open(user, password);
    if (ok)
        zapamietajFunkcje();
    setLastError(db.lastError());
    setOpen(ok);
    setOpenError(!ok);
    return ok;
}

void OdbcDriver::close()
{
    m_transakcja = false;
    m_utracone = false;
    m_db.close();
    setOpen(false);
    setOpenError(false);
}

QSqlResult *OdbcDriver::createResult() const
{
    return new OdbcDriverResult(this);
}

bool OdbcDriver::utracone(const QSqlQuery *query) const
{
    // The statement's records first: asking the connection anything clears its own.
    if (query && query->result() && stanUtraty(SQL_HANDLE_STMT, uchwyt(query->result()->handle())))
        return true;
    const SQLHANDLE dbc = m_db.driver() ? uchwyt(m_db.driver()->handle()) : nullptr;
    if (stanUtraty(SQL_HANDLE_DBC, dbc))
        return true;
    SQLUINTEGER martwe = SQL_CD_FALSE;
    return dbc
           && SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &martwe, 0, nullptr))
           && martwe == SQL_CD_TRUE;
}

bool OdbcDriver::polaczPonownie(QSqlError *error)
{
    QSqlDatabase db = m_db;
    db.close();
    bool ok = db.open(m_user, m_password);
    if (ok && m_transakcja)
        ok = db.transaction();
    if (!ok) {
        m_utracone = true;
        if (error)
            *error = QSqlError(db.lastError().text(), kBrakSerwera, QSqlError::ConnectionError,
                               db.lastError().nativeErrorCode());
        return false;
    }
    m_utracone = false;
    ++m_pokolenie;
    zapamietajFunkcje();
    return true;
}

bool OdbcDriver::beginTransaction()
{
    // Asked also when never opened or closed: Qt asks no more than hasFeature().
    if (!isOpen()) {
        setLastError(brakPolaczenia());
        return false;
    }
    QSqlDatabase db = inner();
    // Begun again inside one (the engine joins the two): what ran in it still counts.
    if (m_transakcja) {
        const bool ok = db.transaction();
        if (!ok)
            setLastError(db.lastError());
        return ok;
    }
    // Nothing of the transaction has run yet: a lost connection is simply reopened.
    QSqlError e;
    bool ok = (!m_utracone || polaczPonownie(&e)) && db.transaction();
    if (!ok && !e.isValid() && utracone())
        ok = polaczPonownie(&e) && db.transaction();
    if (!ok)
        setLastError(e.isValid() ? e : db.lastError());
    m_transakcja = ok;
    m_transakcjaUzyta = false;
    return ok;
}

bool OdbcDriver::commitTransaction()
{
    QSqlDatabase db = inner();
    const bool ok = !m_utracone && db.commit();
    if (!ok) {
        if (m_utracone) {
            m_transakcja = false;
            setLastError(QSqlError(QString(), kTransakcjaPrzerwana, QSqlError::TransactionError));
        } else if (utracone()) {
            m_utracone = true;
            m_transakcja = false;
            setLastError(QSqlError(db.lastError().text(), kZatwierdzenieNieznane,
                                   QSqlError::TransactionError,
                                   db.lastError().nativeErrorCode()));
        } else {
            setLastError(db.lastError());
        }
    }
    if (ok)
        m_transakcja = false;
    return ok;
}

bool OdbcDriver::rollbackTransaction()
{
    QSqlDatabase db = inner();
    m_transakcja = false;
    // The server dropped the transaction with the connection: it is rolled back already.
    if (m_utracone)
        return true;
    const bool ok = db.rollback();
    if (!ok && utracone()) {
        m_utracone = true;
        return true;
    }
    if (!ok)
        setLastError(db.lastError());
    return ok;
}

QStringList OdbcDriver::tables(QSql::TableType type) const
{
    return inner().tables(type);
}

QSqlRecord OdbcDriver::record(const QString &tableName) const
{
    return withDoubles(inner().record(tableName));
}

QSqlIndex OdbcDriver::primaryIndex(const QString &tableName) const
{
    return inner().primaryIndex(tableName);
}

QString OdbcDriver::escapeIdentifier(const QString &identifier, IdentifierType type) const
{
    const QSqlDatabase db = inner();
    return db.driver() ? db.driver()->escapeIdentifier(identifier, type) : identifier;
}

QString OdbcDriver::formatValue(const QSqlField &field, bool trimStrings) const
{
    const QSqlDatabase db = inner();
    return db.driver() ? db.driver()->formatValue(field, trimStrings)
                       : QSqlDriver::formatValue(field, trimStrings);
}

QVariant OdbcDriver::handle() const
{
    const QSqlDatabase db = inner();
    return db.driver() ? db.driver()->handle() : QVariant();
}

// ---------------------------------------------------------------------------------------------

OdbcDriverResult::OdbcDriverResult(const OdbcDriver *driver) : QSqlResult(driver) {}

QVariant OdbcDriverResult::handle() const
{
    return m_query.result() ? m_query.result()->handle() : QVariant();
}

OdbcDriver *OdbcDriverResult::sterownik() const
{
    // The driver that made this result; it reopens its own connection for the result.
    return const_cast<OdbcDriver *>(static_cast<const OdbcDriver *>(driver()));
}

void OdbcDriverResult::start()
{
    const auto *d = static_cast<const OdbcDriver *>(driver());
    m_query = QSqlQuery(d->inner());
    m_query.setForwardOnly(isForwardOnly());
    m_query.setNumericalPrecisionPolicy(numericalPrecisionPolicy());
    m_single.clear();
}

bool OdbcDriverResult::after(bool ok)
{
    setLastError(ok ? m_query.lastError() : bladInstrukcji(m_query));
    m_single.clear();
    if (ok) {
        const QSqlRecord r = m_query.record();
        m_single.resize(r.count());
        for (int i = 0; i < r.count(); ++i)
            m_single[i] = r.field(i).metaType().id() == QMetaType::Float;
    }
    setSelect(ok && m_query.isSelect());
    setActive(ok && m_query.isActive());
    setAt(m_query.at());
    return ok;
}

bool OdbcDriverResult::moved(bool ok)
{
    setAt(m_query.at());
    return ok;
}

bool OdbcDriverResult::gotowe()
{
    OdbcDriver *d = sterownik();
    if (!d || !d->isOpen()) {
        setLastError(brakPolaczenia());
        return false;
    }
    if (!d->doPonownegoPolaczenia())
        return true;
    if (d->wTransakcji()) {
        setLastError(QSqlError(QString(), kTransakcjaPrzerwana, QSqlError::ConnectionError));
        return false;
    }
    return polaczPonownie();
}

bool OdbcDriverResult::polaczPonownie()
{
    QSqlError e;
    if (sterownik()->polaczPonownie(&e)) {
        start();
        return true;
    }
    setLastError(e);
    return false;
}

bool OdbcDriverResult::utrata(const QString &tekst)
{
    sterownik()->oznaczUtracone();
    const QSqlError e = m_query.lastError();
    setLastError(QSqlError(e.text(), tekst, QSqlError::ConnectionError, e.nativeErrorCode()));
    return false;
}

bool OdbcDriverResult::przygotuj()
{
    OdbcDriver *d = sterownik();
    if (!gotowe())
        return false;
    start();
    bool ok = m_query.prepare(m_sql);
    if (!ok && d->utracone(&m_query)) {
        // Nothing has run: prepared again on a reopened connection, unless a transaction whose
        // statements ran is lost with it.
        if (d->wTransakcji() && d->transakcjaUzyta())
            return utrata(kTransakcjaPrzerwana);
        if (!polaczPonownie())
            return false;
        ok = m_query.prepare(m_sql);
    }
    m_pokolenie = d->pokolenie();
    setLastError(m_query.lastError());
    return ok;
}

bool OdbcDriverResult::wykonaj(bool przygotowane)
{
    OdbcDriver *d = sterownik();
    const auto uruchom = [&] {
        if (!przygotowane)
            return m_query.exec(m_sql);
        const QVariantList &values = boundValues();
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        return m_query.exec();
    };
    const bool pierwszaWTransakcji = d->wTransakcji() && !d->transakcjaUzyta();
    d->oznaczUzycie();
    const bool ok = uruchom();
    if (ok || !d->utracone(&m_query))
        return after(ok);
    const bool powtorz = d->wTransakcji() ? pierwszaWTransakcji : tylkoOdczyt(m_sql);
    if (!powtorz)
        return utrata(d->wTransakcji() ? kTransakcjaPrzerwana : kZapisNieznany);
    if (!polaczPonownie())
        return false;
    const bool ponownie = (!przygotowane || m_query.prepare(m_sql)) && uruchom();
    m_pokolenie = d->pokolenie();
    if (!ponownie && d->utracone(&m_query))
        return utrata(kBrakSerwera);
    return after(ponownie);
}

bool OdbcDriverResult::reset(const QString &query)
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    m_sql = query;
    if (!gotowe())
        return false;
    start();
    return wykonaj(false);
}

bool OdbcDriverResult::prepare(const QString &query)
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    m_sql = query;
    return przygotuj();
}

bool OdbcDriverResult::exec()
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    const auto *d = static_cast<const OdbcDriver *>(driver());
    // A statement prepared before the connection was reopened is prepared again first.
    if (!gotowe() || (m_pokolenie != d->pokolenie() && !przygotuj()))
        return false;
    return wykonaj(true);
}

QVariant OdbcDriverResult::data(int field)
{
    const QVariant v = m_query.value(field);
    if (field < 0 || field >= m_single.size() || !m_single.at(field))
        return v;
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::Double));
    // The driver's text of the number, always with a point.
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? QVariant(d) : v;
}

bool OdbcDriverResult::isNull(int field)
{
    return m_query.isNull(field);
}

bool OdbcDriverResult::fetch(int i)
{
    return moved(m_query.seek(i));
}

bool OdbcDriverResult::fetchFirst()
{
    return moved(m_query.first());
}

bool OdbcDriverResult::fetchLast()
{
    return moved(m_query.last());
}

bool OdbcDriverResult::fetchNext()
{
    return moved(m_query.next());
}

bool OdbcDriverResult::fetchPrevious()
{
    return moved(m_query.previous());
}

int OdbcDriverResult::size()
{
    return m_query.size();
}

int OdbcDriverResult::numRowsAffected()
{
    return m_query.numRowsAffected();
}

QVariant OdbcDriverResult::lastInsertId() const
{
    return m_query.lastInsertId();
}

QSqlRecord OdbcDriverResult::record() const
{
    return withDoubles(m_query.record());
}

void OdbcDriverResult::detachFromResultSet()
{
    m_query.finish();
}

} // namespace core
