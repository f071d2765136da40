#include "core/OdbcDriver.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>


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
    const QSqlDatabase db = inner();
    return db.driver() && db.driver()->hasFeature(f);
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
    const bool ok = db.open(user, password);
    setLastError(db.lastError());
    setOpen(ok);
    setOpenError(!ok);
    return ok;
}

void OdbcDriver::close()
{
    m_db.close();
    setOpen(false);
    setOpenError(false);
}

QSqlResult *OdbcDriver::createResult() const
{
    return new OdbcDriverResult(this);
}

bool OdbcDriver::beginTransaction()
{
    QSqlDatabase db = inner();
    const bool ok = db.transaction();
    if (!ok)
        setLastError(db.lastError());
    return ok;
}

bool OdbcDriver::commitTransaction()
{
    QSqlDatabase db = inner();
    const bool ok = db.commit();
    if (!ok)
        setLastError(db.lastError());
    return ok;
}

bool OdbcDriver::rollbackTransaction()
{
    QSqlDatabase db = inner();
    const bool ok = db.rollback();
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

bool OdbcDriverResult::start()
{
    const auto *d = static_cast<const OdbcDriver *>(driver());
    if (!d || !d->isOpen()) {
        setLastError(QSqlError(QStringLiteral("Brak połączenia z bazą danych."), QString(),
                               QSqlError::ConnectionError));
        return false;
    }
    m_query = QSqlQuery(d->inner());
    m_query.setForwardOnly(isForwardOnly());
    m_query.setNumericalPrecisionPolicy(numericalPrecisionPolicy());
    m_single.clear();
    return true;
}

bool OdbcDriverResult::after(bool ok)
{
    setLastError(m_query.lastError());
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

bool OdbcDriverResult::reset(const QString &query)
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!start())
        return false;
    return after(m_query.exec(query));
}

bool OdbcDriverResult::prepare(const QString &query)
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!start())
        return false;
    const bool ok = m_query.prepare(query);
    setLastError(m_query.lastError());
    return ok;
}

bool OdbcDriverResult::exec()
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    const auto *d = static_cast<const OdbcDriver *>(driver());
    if (!d || !d->isOpen()) {
        setLastError(QSqlError(QStringLiteral("Brak połączenia z bazą danych."), QString(),
                               QSqlError::ConnectionError));
        return false;
    }
    const QVariantList &values = boundValues();
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values.at(i));
    return after(m_query.exec());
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
