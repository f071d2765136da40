#include "core/SqlCipherDriver.h"

#include "core/BladBazy.h"
#include "core/KrokiSilnika.h"
#include "core/Warunek.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cstring>

namespace core {

namespace {

class SqlCipherCreator : public QSqlDriverCreatorBase {
public:
    QSqlDriver *createObject() const override { return new SqlCipherDriver(); }
};

QString engineError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("brak połączenia");
}

// The engine's primary code of the last failure (5 a file another connection holds), for the
// callers that say that in their own words.
QString kodBledu(sqlite3 *db)
{
    return db ? QString::number(sqlite3_errcode(db) & 0xff) : QString();
}

// The engine's failure as the program reports it: a file another connection held past the
// busy wait is told in the one wording every write shows, whatever the statement was.
QSqlError bladSilnika(const QString &tekst, const QString &silnik, QSqlError::ErrorType typ,
                      int kod, const QString &numer)
{
    if (zajetyPlik(kod))
        return QSqlError(tekstZajetejBazy(), QString(), typ, numer);
    return QSqlError(tekst, silnik, typ, numer);
}

QMetaType typeOfDeclared(const char *declType, int storageType)
{
    const QString t = QString::fromLatin1(declType ? declType : "").toLower();
    if (t.startsWith(QLatin1String("int")) || t == QLatin1String("smallint")
        || t == QLatin1String("integer") || t == QLatin1String("bit"))
        return QMetaType(QMetaType::LongLong);
    if (t == QLatin1String("real") || t.startsWith(QLatin1String("float"))
        || t.startsWith(QLatin1String("double")))
        return QMetaType(QMetaType::Double);
    if (t.startsWith(QLatin1String("varchar")) || t == QLatin1String("text"))
        return QMetaType(QMetaType::QString);
    switch (storageType) {
    case SQLITE_INTEGER:
        return QMetaType(QMetaType::LongLong);
    case SQLITE_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQLITE_BLOB:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

const char *const kCipherSettings[] = {
    "PRAGMA cipher_page_size = 4096",
    "PRAGMA kdf_iter = 64000",
    "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1",
    "PRAGMA cipher_use_hmac = ON",
    "PRAGMA cipher_hmac_algorithm = HMAC_SHA1",
};

} // namespace

KrokiSilnika::KrokiSilnika(const QSqlDatabase &db, int kroki, std::function<void(qint64)> co)
    : m_kroki(qMax(1, kroki)), m_co(std::move(co))
{
    if (const auto *d = qobject_cast<const SqlCipherDriver *>(db.driver()))
        m_db = d->connection();
    if (m_db)
        sqlite3_progress_handler(m_db, m_kroki, &KrokiSilnika::wywolanie, this);
}

KrokiSilnika::~KrokiSilnika()
{
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int KrokiSilnika::wywolanie(void *self)
{
    auto *k = static_cast<KrokiSilnika *>(self);
    ++k->m_wywolania;
    if (k->m_co)
        k->m_co(k->m_wywolania * k->m_kroki);
    return 0; // never stops the statement
}

bool forEachRow(QSqlQuery &query, const std::function<void(sqlite3_stmt *)> &row)
{
    // The query owns its result; only the pointer it hands out is const.
    return forEachRowWhile(query, [&row](sqlite3_stmt *stmt) {
        row(stmt);
        return true;
    });
}

bool forEachRowWhile(QSqlQuery &query, const std::function<bool(sqlite3_stmt *)> &row)
{
    auto *result = dynamic_cast<SqlCipherResult *>(const_cast<QSqlResult *>(query.result()));
    return result && result->forEachRow(row);
}

bool runForEachRow(QSqlQuery &query, const QVariantList &values,
                   const std::function<bool(sqlite3_stmt *)> &row)
{
    auto *result = dynamic_cast<SqlCipherResult *>(const_cast<QSqlResult *>(query.result()));
    return result && result->runAgain(values, row);
}

RowLock::RowLock(sqlite3_stmt *stmt) : m_mutex(sqlite3_db_mutex(sqlite3_db_handle(stmt)))
{
    sqlite3_mutex_enter(m_mutex);
}

RowLock::~RowLock()
{
    sqlite3_mutex_leave(m_mutex);
}

QVariant storedValue(sqlite3_value *value, QMetaType nullType)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QVariant(nullType);
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                                   sqlite3_value_bytes(value)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                          sqlite3_value_bytes(value)));
    }
}

QVariant columnValue(sqlite3_stmt *stmt, int column, QMetaType nullType)
{
    const RowLock lock(stmt);
    return storedValue(sqlite3_column_value(stmt, column), nullType);
}

bool databaseFileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (!info.isFile() || info.size() > 0);
}

void registerSqlCipherDriver()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QSqlDatabase::registerSqlDriver(QString::fromLatin1(kSqlCipherDriverName),
                                    new SqlCipherCreator());
}

// ---------------------------------------------------------------------------------------------

SqlCipherDriver::SqlCipherDriver(QObject *parent) : QSqlDriver(parent) {}

SqlCipherDriver::~SqlCipherDriver()
{
    close();
}

bool SqlCipherDriver::hasFeature(DriverFeature f) const
{
    switch (f) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case BLOB:
    case Unicode:
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

bool SqlCipherDriver::execSimple(const QString &sql, QString *error) const
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        if (error)
            *error = msg ? QString::fromUtf8(msg) : engineError(m_db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool SqlCipherDriver::open(const QString &dbName, const QString &, const QString &password,
                           const QString &, int, const QString &connOpts)
{
    if (isOpen())
        close();

    bool create = false;
    bool exclusive = false;
    bool readOnly = false;
    for (const QString &opt : connOpts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString o = opt.trimmed().toUpper();
        if (o == QLatin1String("CREATE"))
            create = true;
        else if (o == QLatin1String("EXCLUSIVE"))
            exclusive = true;
        else if (o == QLatin1String("READONLY"))
            readOnly = true;
    }
    // A file that is only read (one chosen from outside) is never created nor written.
    if (readOnly)
        create = exclusive = false;

    // A zero-length file (what a crash or a full disk leaves) holds no database: it is taken as
    // missing, so that a new one gets its key from the first byte instead of opening keyless.
    const bool existed = databaseFileExists(dbName);
    if (!existed && !create) {
        setLastError(QSqlError(QStringLiteral("Nie znaleziono pliku bazy danych."), dbName,
                               QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }

    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(dbName.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // The system's reason (a read-only folder, a missing one) and the path: without them the
        // user cannot tell what to mend.
        QString cause = engineError(m_db);
        if (const int err = m_db ? sqlite3_system_errno(m_db) : 0)
            cause += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err))
                     + QLatin1Char(')');
        cause += QStringLiteral(": ") + QDir::toNativeSeparators(dbName);
        setLastError(QSqlError(existed ? QStringLiteral("Nie można otworzyć bazy danych.")
                                       : QStringLiteral("Nie można utworzyć pliku bazy danych."),
                               cause, QSqlError::ConnectionError));
        sqlite3_close(m_db);
        m_db = nullptr;
        setOpenError(true);
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);

    QString error;
    bool ok = true;
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        ok = sqlite3_key(m_db, key.constData(), key.size()) == SQLITE_OK;
        // None of the cipher settings can be read from an encrypted file, and their defaults
        // differ between library versions (SQLCipher 4 changed the rounds and the hashes), so
        // every one the file depends on is named on each open: 4 KiB pages and the rest as
        // SQLCipher 3 writes them. A library that lacks a setting (3.x has no algorithm
        // choice, its only one is the one named) ignores it.
        for (const char *pragma : kCipherSettings) {
            if (!ok)
                break;
            ok = execSimple(QString::fromLatin1(pragma), &error);
        }
    } else if (!existed) {
        ok = execSimple(QStringLiteral("PRAGMA page_size = 4096"), &error);
    }
    // A new file is written at once, so that it carries its key from the first byte: an empty
    // file would open with any key, or none.
    if (ok && !existed)
        ok = execSimple(QStringLiteral("PRAGMA user_version = 1"), &error);
    // Reading the schema proves the key: a wrong key (or a key on a plain file, or none on an
    // encrypted one) fails here instead of at the first query of a caller.
    ok = ok && execSimple(QStringLiteral("SELECT count(*) FROM sqlite_master"), &error);
    ok = ok && execSimple(QStringLiteral("PRAGMA cache_size = -65536"), &error);
    if (ok && exclusive)
        ok = execSimple(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), &error)
             && execSimple(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"), &error);
    // Names compare and sort by the program's Polish rule on every connection.
    if (ok && !zarejestrujRegulyPolskie(m_db))
        ok = false;
    if (!ok) {
        setLastError(QSqlError(QStringLiteral("Nie można otworzyć bazy danych."),
                               error.isEmpty() ? engineError(m_db) : error,
                               QSqlError::ConnectionError));
        sqlite3_close(m_db);
        m_db = nullptr;
        setOpenError(true);
        return false;
    }

    m_tylkoOdczyt = readOnly;
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::close()
{
    if (!m_db)
        return;
    // Results still hold prepared statements; finalize them so that the file is released.
    sqlite3_stmt *stmt = nullptr;
    while ((stmt = sqlite3_next_stmt(m_db, nullptr)) != nullptr)
        sqlite3_finalize(stmt);
    sqlite3_close(m_db);
    m_db = nullptr;
    ++m_generation;
    m_zapamietane.clear();
    setOpen(false);
    setOpenError(false);
}

QSqlResult *SqlCipherDriver::createResult() const
{
    return new SqlCipherResult(this);
}

bool SqlCipherDriver::beginTransaction()
{
    QString error;
    // IMMEDIATE takes the write lock at the start, where the busy wait applies; a deferred
    // transaction that reads first and then writes could only fail with "database is locked"
    // halfway through.
    if (!isOpen() || !execSimple(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        setLastError(bladSilnika(QStringLiteral("Nie można rozpocząć transakcji."), error,
                                 QSqlError::TransactionError, m_db ? sqlite3_errcode(m_db) : 0,
                                 kodBledu(m_db)));
        return false;
    }
    return true;
}

bool SqlCipherDriver::commitTransaction()
{
    QString error;
    if (!isOpen() || !execSimple(QStringLiteral("COMMIT"), &error)) {
        setLastError(bladSilnika(QStringLiteral("Nie można zatwierdzić transakcji."), error,
                                 QSqlError::TransactionError, m_db ? sqlite3_errcode(m_db) : 0,
                                 kodBledu(m_db)));
        return false;
    }
    return true;
}

bool SqlCipherDriver::rollbackTransaction()
{
    QString error;
    if (!isOpen() || !execSimple(QStringLiteral("ROLLBACK"), &error)) {
        setLastError(QSqlError(QStringLiteral("Nie można wycofać transakcji."), error,
                               QSqlError::TransactionError));
        return false;
    }
    return true;
}

QStringList SqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList out;
    if (!isOpen())
        return out;
    QString sql;
    if (type & QSql::Tables)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                             "'sqlite_%' ORDER BY name");
    if (type & QSql::Views) {
        if (!sql.isEmpty())
            sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name NOT LIKE 'sqlite_%' ORDER BY name");
        else
            sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' ORDER BY name");
    }
    if (sql.isEmpty())
        return out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

QSqlRecord SqlCipherDriver::record(const QString &tableName) const
{
    QSqlRecord rec;
    if (!isOpen())
        return rec;
    // The table name goes into a pragma, which takes no bound values: it is accepted only when
    // it names an existing table, compared without regard to case like the engine does.
    QString actual;
    for (const QString &t : tables(QSql::AllTables)) {
        if (t.compare(tableName, Qt::CaseInsensitive) == 0)
            actual = t;
    }
    if (actual.isEmpty())
        return rec;
    const QString sql = QStringLiteral("PRAGMA table_info(%1)")
                            .arg(escapeIdentifier(actual, TableName));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return rec;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        const auto *decl = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
        QSqlField field(name, typeOfDeclared(decl, SQLITE_NULL), actual);
        field.setRequiredStatus(sqlite3_column_int(stmt, 3) ? QSqlField::Required
                                                           : QSqlField::Optional);
        rec.append(field);
    }
    sqlite3_finalize(stmt);
    return rec;
}

QString SqlCipherDriver::escapeIdentifier(const QString &identifier, IdentifierType) const
{
    QString id = identifier;
    if (id.startsWith(QLatin1Char('"')) && id.endsWith(QLatin1Char('"')) && id.size() > 1)
        return id;
    id.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + id + QLatin1Char('"');
}

std::optional<qint64> SqlCipherDriver::zapamietany(const QString &nazwa) const
{
    const auto it = m_zapamietane.constFind(nazwa);
    return m_db && m_tylkoOdczyt && it != m_zapamietane.constEnd() ? std::optional(*it)
                                                                   : std::nullopt;
}

void SqlCipherDriver::zapamietaj(const QString &nazwa, qint64 wartosc) const
{
    if (m_db && m_tylkoOdczyt)
        m_zapamietane.insert(nazwa, wartosc);
}

QVariant SqlCipherDriver::handle() const
{
    return QVariant::fromValue(static_cast<void *>(m_db));
}

// ---------------------------------------------------------------------------------------------

SqlCipherResult::SqlCipherResult(const SqlCipherDriver *driver) : QSqlResult(driver) {}

// The driver may be gone before its results (a connection removed while a query object lives):
// QSqlResult keeps a guarded pointer to it.
const SqlCipherDriver *SqlCipherResult::drv() const
{
    return static_cast<const SqlCipherDriver *>(driver());
}

bool SqlCipherResult::statementValid() const
{
    return m_stmt && db() && drv()->generation() == m_generation;
}

SqlCipherResult::~SqlCipherResult()
{
    finalize();
}

sqlite3 *SqlCipherResult::db() const
{
    return drv() ? drv()->connection() : nullptr;
}

QVariant SqlCipherResult::handle() const
{
    return QVariant::fromValue(static_cast<void *>(m_stmt));
}

void SqlCipherResult::finalize()
{
    if (statementValid())
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_row.clear();
    m_hasPendingRow = false;
    m_atEnd = false;
    m_record.clear();
    m_typyNull.clear();
}

void SqlCipherResult::setStatementError(const QString &text)
{
    setLastError(bladSilnika(text, QString::fromUtf8(sqlite3_errmsg(db())),
                             QSqlError::StatementError, sqlite3_extended_errcode(db()),
                             QString::number(sqlite3_extended_errcode(db()))));
}

bool SqlCipherResult::reset(const QString &query)
{
    return prepare(query) && exec();
}

bool SqlCipherResult::prepare(const QString &query)
{
    finalize();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!db()) {
        setLastError(QSqlError(QStringLiteral("Brak połączenia z bazą danych."), QString(),
                               QSqlError::ConnectionError));
        return false;
    }
    m_generation = drv()->generation();
    const QByteArray sql = query.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db(), sql.constData(), sql.size(), &m_stmt, &tail) != SQLITE_OK) {
        setStatementError(QStringLiteral("Nie można przygotować zapytania."));
        m_stmt = nullptr;
        return false;
    }
    if (tail && *tail) {
        const QByteArray rest = QByteArray(tail).trimmed();
        if (!rest.isEmpty() && rest != ";") {
            // One statement per query: a second one would run unseen, so it is refused.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            setLastError(QSqlError(QStringLiteral("Zapytanie zawiera więcej niż jedną instrukcję."),
                                   QString(), QSqlError::StatementError));
            return false;
        }
    }
    return true;
}

bool SqlCipherResult::bindAll(const QVariantList &values)
{
    const int paramCount = sqlite3_bind_parameter_count(m_stmt);
    if (values.size() != paramCount) {
        setLastError(QSqlError(QStringLiteral("Liczba wartości nie zgadza się z zapytaniem."),
                               QString(), QSqlError::StatementError));
        return false;
    }
    for (int i = 0; i < paramCount; ++i) {
        const QVariant &v = values.at(i);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i + 1);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Float:
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, i + 1, b.constData(), int(b.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, i + 1, s.constData(), int(s.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            setStatementError(QStringLiteral("Nie można przypisać wartości."));
            return false;
        }
    }
    return true;
}

bool SqlCipherResult::rewind(const QVariantList &values)
{
    if (!statementValid()) {
        // Say why: the caller shows this text, and an empty one tells the user nothing.
        if (!db())
            setLastError(QSqlError(QStringLiteral("Brak połączenia z bazą danych."), QString(),
                                   QSqlError::ConnectionError));
        else if (m_stmt)
            setLastError(QSqlError(
                QStringLiteral("Połączenie z bazą danych zostało zamknięte po przygotowaniu "
                               "zapytania."),
                QString(), QSqlError::ConnectionError));
        else
            setLastError(QSqlError(QStringLiteral("Zapytanie nie zostało przygotowane."),
                                   QString(), QSqlError::StatementError));
        m_stmt = nullptr;
        return false;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_row.clear();
    m_hasPendingRow = false;
    m_atEnd = false;
    setAt(QSql::BeforeFirstRow);
    return bindAll(values);
}

bool SqlCipherResult::runAgain(const QVariantList &values,
                               const std::function<bool(sqlite3_stmt *)> &row)
{
    if (!rewind(values))
        return false;
    setActive(true);
    return forEachRow(row);
}

bool SqlCipherResult::exec()
{
    if (!rewind(boundValues()))
        return false;

    const int cols = sqlite3_column_count(m_stmt);
    m_record.clear();
    m_typyNull.clear();
    for (int c = 0; c < cols; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, c));
        const QString table = QString::fromUtf8(sqlite3_column_table_name(m_stmt, c));
        const QMetaType typ = typeOfDeclared(sqlite3_column_decltype(m_stmt, c), SQLITE_NULL);
        m_record.append(QSqlField(name, typ, table));
        m_typyNull.append(typ);
    }

    const int changesBefore = sqlite3_total_changes(db());
    if (!step()) {
        setActive(false);
        return false;
    }
    m_rowsAffected = sqlite3_total_changes(db()) - changesBefore;
    m_lastInsertId = sqlite3_last_insert_rowid(db());
    setSelect(cols > 0);
    setActive(true);
    return true;
}

// Steps the engine once. SQLITE_ROW: it holds a row. Otherwise the statement is at its end; on
// an error the error is set.
int SqlCipherResult::stepEngine()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return rc;
    m_atEnd = true;
    if (rc != SQLITE_DONE) {
        setStatementError(QStringLiteral("Nie można wykonać zapytania."));
        // A statement left unreset after an error (a busy lock above all) keeps counting as in
        // progress, and the COMMIT that follows fails with "SQL statements in progress".
        sqlite3_reset(m_stmt);
    }
    return rc;
}

// Steps once; a row is kept in m_row. Returns false on an error.
bool SqlCipherResult::step()
{
    const int rc = stepEngine();
    m_hasPendingRow = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW) {
        const int cols = sqlite3_column_count(m_stmt);
        m_row.resize(cols);
        // The engine's lock once for the row, and each column's type read at exec() (a field
        // of the record is a copy made on every call): on a long read these cost more than the
        // values themselves.
        const RowLock lock(m_stmt);
        for (int c = 0; c < cols; ++c)
            m_row[c] = storedValue(sqlite3_column_value(m_stmt, c),
                                   c < m_typyNull.size() ? m_typyNull.at(c) : QMetaType());
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool SqlCipherResult::forEachRow(const std::function<bool(sqlite3_stmt *)> &row)
{
    if (!isActive() || !statementValid())
        return false;
    // The row exec stepped to is still the engine's.
    bool dalej = true;
    if (at() == QSql::BeforeFirstRow && m_hasPendingRow)
        dalej = row(m_stmt);
    m_hasPendingRow = false;
    bool ok = true;
    while (dalej && !m_atEnd) {
        const int rc = stepEngine();
        if (rc == SQLITE_ROW)
            dalej = row(m_stmt);
        else
            ok = rc == SQLITE_DONE;
    }
    if (!m_atEnd) {
        // Stopped by the reader: a statement left mid-way would keep its read open until the
        // query is used again.
        sqlite3_reset(m_stmt);
        m_atEnd = true;
    }
    setAt(QSql::AfterLastRow);
    return ok;
}

QVariant SqlCipherResult::data(int field)
{
    if (field < 0 || field >= m_row.size())
        return QVariant();
    return m_row.at(field);
}

bool SqlCipherResult::isNull(int field)
{
    return field < 0 || field >= m_row.size() || m_row.at(field).isNull();
}

bool SqlCipherResult::fetchNext()
{
    if (!isActive() || !statementValid())
        return false;
    if (at() == QSql::BeforeFirstRow) {
        if (!m_hasPendingRow)
            return false;
        m_hasPendingRow = false;
        setAt(0);
        return true;
    }
    if (m_atEnd)
        return false;
    if (!step() || !m_hasPendingRow) {
        setAt(QSql::AfterLastRow);
        return false;
    }
    m_hasPendingRow = false;
    setAt(at() + 1);
    return true;
}

bool SqlCipherResult::fetch(int i)
{
    // Forward-only: only the next row can be reached.
    if (i == at())
        return at() >= 0;
    if (i == at() + 1 || (at() == QSql::BeforeFirstRow && i == 0))
        return fetchNext();
    return false;
}

bool SqlCipherResult::fetchFirst()
{
    if (at() == QSql::BeforeFirstRow)
        return fetchNext();
    return at() == 0;
}

bool SqlCipherResult::fetchLast()
{
    bool any = false;
    while (fetchNext())
        any = true;
    return any;
}

int SqlCipherResult::size()
{
    return -1;
}

int SqlCipherResult::numRowsAffected()
{
    return m_rowsAffected;
}

QVariant SqlCipherResult::lastInsertId() const
{
    return m_lastInsertId > 0 ? QVariant(m_lastInsertId) : QVariant();
}

QSqlRecord SqlCipherResult::record() const
{
    return m_record;
}

void SqlCipherResult::detachFromResultSet()
{
    if (statementValid())
        sqlite3_reset(m_stmt);
}

} // namespace core
