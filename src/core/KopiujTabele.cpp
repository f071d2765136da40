#include "core/KopiujTabele.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace core {

namespace {

const QString kBookings = QStringLiteral("TS_Zgloszenia");

struct ColumnMap {
    int sourceIndex;
    QString targetName;
};

void bindAll(QSqlQuery &q, const QVariantList &values)
{
    for (const QVariant &v : values)
        q.addBindValue(v);
}

QString failure(const QSqlQuery &q)
{
    return opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
}

// Hides the progress bar on every way out of the copy.
class ProgressBar {
public:
    explicit ProgressBar(ArchiveProgress *p) : m_p(p)
    {
        if (m_p) {
            m_p->setValue(0);
            m_p->setVisible(true);
        }
    }
    ~ProgressBar()
    {
        if (m_p)
            m_p->setVisible(false);
    }
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    void set(int percent)
    {
        if (m_p && percent != m_last)
            m_p->setValue(percent);
        m_last = percent;
    }

private:
    ArchiveProgress *m_p;
    int m_last = 0;
};

} // namespace

int progressPercent(qint64 read, qint64 total)
{
    if (total <= 0 || read <= 0)
        return 0;
    if (read >= total)
        return 100;
    // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
    return int(std::nearbyint(double(read) * 100.0 / double(total)));
}

CopyResult KopiujTabele(QSqlDatabase source, QSqlDatabase target, const QString &table,
                        const Condition &where, bool keepId)
{
    CopyResult result;
    const int index = core::schemaIndexOf(table);
    if (index < 0) {
        result.error = QStringLiteral("Nieznana tabela: %1").arg(table);
        return result;
    }
    // Identifiers in the statements come from the schema only.
    const QString name = core::schemaTables().at(index).name;
    const bool newIds = name == kBookings && !keepId;

    ArchiveProgress *progress = state().postep;
    if (progress)
        progress->setStatus(name.mid(3));

    const QString tail = where.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.sql;

    QSqlQuery count(source);
    count.setForwardOnly(true);
    if (!count.prepare(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(name, tail))) {
        result.error = failure(count);
        return result;
    }
    bindAll(count, where.values);
    if (!count.exec() || !count.next()) {
        result.error = failure(count);
        return result;
    }
    const qint64 total = count.value(0).toLongLong();
    count.finish();

    // The target's own spelling of each column, found by its name in any letter case.
    QHash<QString, QString> targetColumns;
    {
        QSqlQuery q(target);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(name))) {
            result.error = failure(q);
            return result;
        }
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            targetColumns.insert(rec.fieldName(i).toLower(), rec.fieldName(i));
    }

    QSqlQuery src(source);
    src.setForwardOnly(true);
    if (!src.prepare(QStringLiteral("SELECT * FROM %1%2 ORDER BY ID").arg(name, tail))) {
        result.error = failure(src);
        return result;
    }
    bindAll(src, where.values);
    if (!src.exec()) {
        result.error = failure(src);
        return result;
    }

    const QSqlRecord sourceRecord = src.record();
    int idIndex = -1;
    QVector<ColumnMap> columns;
    for (int i = 0; i < sourceRecord.count(); ++i) {
        const QString lower = sourceRecord.fieldName(i).toLower();
        if (lower == QLatin1String("id")) {
            idIndex = i;
            if (newIds)
                continue;
        }
        const auto it = targetColumns.constFind(lower);
        if (it != targetColumns.constEnd())
            columns.append({i, *it});
    }
    if (idIndex < 0) {
        result.error = QStringLiteral("Tabela %1 nie ma kolumny ID.").arg(name);
        return result;
    }

    ProgressBar bar(progress);
    // One prepared statement per set of assigned columns: a Null value is left out of the
    // INSERT so that the column keeps its default.
    QHash<QByteArray, QSqlQuery> inserts;
    QVariantList values(sourceRecord.count());
    while (src.next()) {
        ++result.read;
        bar.set(progressPercent(result.read, total));

        // Read in column order: some drivers deliver a row's values only once and forwards.
        for (int i = 0; i < sourceRecord.count(); ++i)
            values[i] = src.value(i);

        if (!values.at(idIndex).isNull()) {
            QByteArray key(columns.size(), '0');
            for (int c = 0; c < columns.size(); ++c) {
                if (!values.at(columns.at(c).sourceIndex).isNull())
                    key[c] = '1';
            }
            auto it = inserts.find(key);
            if (it == inserts.end()) {
                QStringList names;
                QStringList marks;
                for (int c = 0; c < columns.size(); ++c) {
                    if (key.at(c) == '1') {
                        names << core::ident(columns.at(c).targetName);
                        marks << QStringLiteral("?");
                    }
                }
                const QString sql =
                    names.isEmpty()
                        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name)
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(name, names.join(QLatin1Char(',')),
                                   marks.join(QLatin1Char(',')));
                QSqlQuery insert(target);
                insert.setForwardOnly(true);
                if (!insert.prepare(sql)) {
                    result.error = failure(insert);
                    return result;
                }
                it = inserts.insert(key, insert);
            }
            QSqlQuery &insert = *it;
            for (int c = 0; c < columns.size(); ++c) {
                if (key.at(c) == '1')
                    insert.addBindValue(values.at(columns.at(c).sourceIndex));
            }
            if (!insert.exec()) {
                result.error = failure(insert);
                return result;
            }
        }
        QCoreApplication::processEvents();
    }
    if (src.lastError().isValid()) {
        // The rows ran out because reading failed, not because there were no more.
        result.error = failure(src);
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

struct EngineColumn {
    QString name;
    bool notNull = false;
    QString defaultValue; // the default as the table's DDL writes it; empty when none
};

// The columns of `schema`.`table` in their order, as the engine declares them.
bool engineColumns(QSqlDatabase db, const QString &schema, const QString &table,
                   QVector<EngineColumn> *columns, QString *error)
{
    // Both names are the program's own: the schema's table, the caller's schema name.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table))) {
        *error = failure(q);
        return false;
    }
    // cid, name, type, notnull, dflt_value, pk; in the order of cid.
    while (q.next())
        columns->append({q.value(1).toString(), q.value(3).toInt() != 0,
                         q.value(4).isNull() ? QString() : q.value(4).toString()});
    if (columns->isEmpty()) {
        *error = QStringLiteral("Brak tabeli %1.%2").arg(schema, table);
        return false;
    }
    return true;
}

// Whether `schema`.`table` is empty and hands out 1 as its next ID.
bool startsAtOne(QSqlDatabase db, const QString &schema, const QString &table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, table)) || !q.next()
        || q.value(0).toLongLong() != 0)
        return false;
    q.finish();
    // A table without AUTOINCREMENT counts from its highest ID, none here; one with it from
    // its entry in sqlite_sequence, where a file holds one only after its first row.
    if (!q.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE name='sqlite_sequence'")
                    .arg(schema)))
        return false;
    if (!q.next())
        return true;
    q.finish();
    q.prepare(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name=?").arg(schema));
    q.addBindValue(table);
    if (!q.exec())
        return false;
    return !q.next() || q.value(0).toLongLong() == 0;
}

struct IndexStatement {
    QString name;   // as the engine keeps it
    QString create; // the statement that makes it again in its schema
};

// The indexes of `schema`.`table` as the engine keeps them. None, with *ok false, when one is of
// a kind this cannot make again (a unique index, or one the engine made for a constraint).
QVector<IndexStatement> indexStatements(QSqlDatabase db, const QString &schema,
                                        const QString &table, bool *ok)
{
    *ok = false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type='index' AND "
                             "tbl_name=?")
                  .arg(schema));
    q.addBindValue(table);
    if (!q.exec())
        return {};
    // The engine keeps the text from the index name on, after its own "CREATE INDEX ".
    const QString head = QStringLiteral("CREATE INDEX ");
    QVector<IndexStatement> out;
    while (q.next()) {
        const QString sql = q.value(1).toString();
        if (q.value(1).isNull() || !sql.startsWith(head))
            return {};
        out.append(
            {q.value(0).toString(), head + schema + QLatin1Char('.') + sql.mid(head.size())});
    }
    *ok = !q.lastError().isValid();
    return out;
}

// Makes the indexes again where a copy gave up; what already stands stays.
void createIndexes(QSqlDatabase db, const QVector<IndexStatement> &indexes)
{
    for (const IndexStatement &index : indexes)
        QSqlQuery(db).exec(index.create);
}

// The bytes of the file attached as `schema`; 0 when unknown.
qint64 fileBytes(QSqlDatabase db, const QString &schema)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA %1.page_count").arg(schema)) || !q.next())
        return 0;
    const qint64 pages = q.value(0).toLongLong();
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA %1.page_size").arg(schema)) || !q.next())
        return 0;
    return pages * q.value(0).toLongLong();
}

bool isEmpty(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)) && !q.next() &&
           !q.lastError().isValid();
}

} // namespace

CopyResult copyTableInEngine(QSqlDatabase db, const QString &source, const QString &table,
                             const Condition &where, bool keepId, const QString &target)
{
    CopyResult result;
    const int index = core::schemaIndexOf(table);
    if (index < 0) {
        result.error = QStringLiteral("Nieznana tabela: %1").arg(table);
        return result;
    }
    // Identifiers come from the schema; the schema names of both files from the caller.
    const QString name = core::schemaTables().at(index).name;
    const QString from = source + QLatin1Char('.') + name;
    const QString into = target + QLatin1Char('.') + name;
    const bool newIds = name == kBookings && !keepId;

    ArchiveProgress *progress = state().postep;
    if (progress)
        progress->setStatus(name.mid(3));

    QVector<EngineColumn> targetColumns;
    QVector<EngineColumn> sourceColumns;
    if (!engineColumns(db, target, name, &targetColumns, &result.error)
        || !engineColumns(db, source, name, &sourceColumns, &result.error))
        return result;
    QHash<QString, int> targetByLower;
    for (int i = 0; i < targetColumns.size(); ++i)
        targetByLower.insert(targetColumns.at(i).name.toLower(), i);
    QStringList intoNames;
    QStringList select;
    // The engine moves whole records only from a table of the same columns in the same order.
    bool sameLayout = sourceColumns.size() == targetColumns.size();
    for (int i = 0; i < sourceColumns.size(); ++i) {
        const EngineColumn &s = sourceColumns.at(i);
        const QString lower = s.name.toLower();
        if (lower == QLatin1String("id") && newIds)
            continue;
        const auto it = targetByLower.constFind(lower);
        if (it == targetByLower.constEnd()) {
            sameLayout = false;
            continue;
        }
        const EngineColumn &t = targetColumns.at(*it);
        if (*it != i)
            sameLayout = false;
        intoNames << core::ident(t.name);
        // A Null is not assigned, as KopiujTabele leaves it out: a column that has a default
        // and takes no Null gets the default.
        if (t.notNull && !t.defaultValue.isEmpty() && !s.notNull) {
            select << QStringLiteral("COALESCE(%1,%2)").arg(core::ident(s.name), t.defaultValue);
            sameLayout = false;
        } else {
            select << core::ident(s.name);
        }
    }

    // Rows without an ID are read (counted) but not copied.
    const QString condition =
        where.sql.isEmpty() ? QString() : QStringLiteral(" AND (") + where.sql + QLatin1Char(')');
    QSqlQuery span(db);
    span.setForwardOnly(true);
    if (!span.prepare(QStringLiteral("SELECT COUNT(*), MIN(ID), MAX(ID) FROM %1 WHERE 1=1%2")
                          .arg(from, condition))) {
        result.error = failure(span);
        return result;
    }
    bindAll(span, where.values);
    if (!span.exec() || !span.next()) {
        result.error = failure(span);
        return result;
    }
    const qint64 total = span.value(0).toLongLong();
    const qint64 first = span.value(1).toLongLong();
    const qint64 last = span.value(2).toLongLong();
    const bool noIds = span.value(1).isNull();
    span.finish();

    ProgressBar bar(progress);
    if (total == 0 || noIds) {
        result.read = total;
        result.ok = true;
        return result;
    }

    // Bookings numbered 1 to n, whole, into an empty table that starts at 1: the new numbers
    // are the old ones, so the rows may go over with their IDs.
    const bool sameNumbers = newIds && where.sql.isEmpty() && first == 1 && last == total
                             && startsAtOne(db, target, name);
    const bool whole = where.sql.isEmpty() && (!newIds || sameNumbers) && sameLayout;
    // A whole table of the same layout goes in one statement, which the engine carries out by
    // moving whole records; so does a copy small enough to leave the event loop waiting only
    // for a moment. Others go in chunks of about a thousand rows, judged by the density of the
    // IDs, with the progress and the event loop after each.
    constexpr qint64 kRowsPerChunk = 1000;
    constexpr qint64 kRowsInOneGo = 10 * kRowsPerChunk;
    const bool oneGo = whole || total <= kRowsInOneGo;
    const qint64 width = last - first + 1;
    const qint64 step =
        oneGo ? width : qMax<qint64>(1, width / qMax<qint64>(1, total / kRowsPerChunk));

    // A long copy that cannot move whole records into an empty table builds the table's
    // indexes after its rows: each index then takes its entries sorted, in one pass, instead
    // of one by one at random places as every row goes in, provided the rows stay in the page
    // cache meanwhile. So the target's cache is made room for the whole source file while the
    // table is built; a file larger than the room keeps the entries going in row by row.
    constexpr qint64 kMostCacheBytes = qint64(1) << 30;
    QVector<IndexStatement> indexesAfter;
    std::optional<PageCache> cache;
    if (!oneGo && isEmpty(db, into)) {
        const qint64 bytes = fileBytes(db, source);
        bool rebuildable = false;
        const QVector<IndexStatement> indexes = indexStatements(db, target, name, &rebuildable);
        if (rebuildable && !indexes.isEmpty() && bytes > 0 && bytes <= kMostCacheBytes) {
            cache.emplace(db, bytes / 1024 + 1024, target);
            for (const IndexStatement &index : indexes) {
                QSqlQuery drop(db);
                if (!drop.exec(
                        QStringLiteral("DROP INDEX %1.%2").arg(target, core::ident(index.name)))) {
                    result.error = failure(drop);
                    createIndexes(db, indexesAfter);
                    return result;
                }
                indexesAfter.append(index);
            }
        }
    }
    // A failure on the way leaves the table with its indexes, whether or not the caller's
    // transaction takes the whole copy back.
    const auto fail = [&](const QSqlQuery &q) {
        result.error = failure(q);
        createIndexes(db, indexesAfter);
        return result;
    };

    QSqlQuery insert(db);
    const QString sql =
        whole ? QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(into, from)
              : QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5%6 ORDER BY ID")
                    .arg(into, intoNames.join(QLatin1Char(',')), select.join(QLatin1Char(',')),
                         from,
                         oneGo ? QStringLiteral("ID IS NOT NULL")
                               : QStringLiteral("ID>=? AND ID<=?"),
                         condition);
    if (!insert.prepare(sql))
        return fail(insert);
    qint64 copied = 0;
    for (qint64 low = first; low <= last;) {
        const qint64 high = last - low < step ? last : low + step - 1;
        if (!whole) {
            if (!oneGo) {
                insert.addBindValue(low);
                insert.addBindValue(high);
            }
            bindAll(insert, where.values);
        }
        if (!insert.exec())
            return fail(insert);
        copied += qMax(0, insert.numRowsAffected());
        bar.set(progressPercent(oneGo ? total : copied, total));
        if (high == last)
            break;
        // Between chunks only: after the last one the caller goes on at once, and a yield there
        // would only paint the window in the middle of the caller's work (a date change repaints
        // the whole disabled main window that way, and again when it ends).
        QCoreApplication::processEvents();
        low = high + 1;
    }
    insert.finish();
    for (const IndexStatement &index : std::as_const(indexesAfter)) {
        QCoreApplication::processEvents();
        QSqlQuery create(db);
        if (!create.exec(index.create))
            return fail(create);
    }
    result.read = total;
    result.ok = true;
    return result;
}

} // namespace core
