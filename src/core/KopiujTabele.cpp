#include "core/KopiujTabele.h"

#include "core/Schema.h"
#include "core/CoreState.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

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
    const QString text = q.lastError().text();
    return text.isEmpty() ? QStringLiteral("Nieznany błąd bazy danych.") : text;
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

// The column names of a table as a query on `db` sees them.
bool columnNames(QSqlDatabase db, const QString &qualified, QStringList *names, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(qualified))) {
        *error = failure(q);
        return false;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        *names << rec.fieldName(i);
    return true;
}

} // namespace

CopyResult copyTableInEngine(QSqlDatabase target, const QString &source, const QString &table,
                             const Condition &where, bool keepId)
{
    CopyResult result;
    const int index = core::schemaIndexOf(table);
    if (index < 0) {
        result.error = QStringLiteral("Nieznana tabela: %1").arg(table);
        return result;
    }
    // Identifiers come from the schema; the schema name of the source from the caller.
    const QString name = core::schemaTables().at(index).name;
    const QString from = source + QLatin1Char('.') + name;
    const bool newIds = name == kBookings && !keepId;

    ArchiveProgress *progress = state().postep;
    if (progress)
        progress->setStatus(name.mid(3));

    QStringList targetNames;
    QStringList sourceNames;
    if (!columnNames(target, QStringLiteral("main.") + name, &targetNames, &result.error)
        || !columnNames(target, from, &sourceNames, &result.error))
        return result;
    QHash<QString, QString> targetByLower;
    for (const QString &n : std::as_const(targetNames))
        targetByLower.insert(n.toLower(), n);
    QStringList into;
    QStringList select;
    for (const QString &n : std::as_const(sourceNames)) {
        const QString lower = n.toLower();
        if (lower == QLatin1String("id") && newIds)
            continue;
        const auto it = targetByLower.constFind(lower);
        if (it == targetByLower.constEnd())
            continue;
        into << core::ident(*it);
        select << core::ident(n);
    }

    // Rows without an ID are read (counted) but not copied.
    const QString condition =
        where.sql.isEmpty() ? QString() : QStringLiteral(" AND (") + where.sql + QLatin1Char(')');
    QSqlQuery span(target);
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

    // About a thousand rows a chunk, judged by the density of the IDs.
    constexpr qint64 kRowsPerChunk = 1000;
    const qint64 width = last - first + 1;
    const qint64 step = qMax<qint64>(1, width / qMax<qint64>(1, total / kRowsPerChunk));

    QSqlQuery insert(target);
    if (!insert.prepare(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 "
                                       "WHERE ID>=? AND ID<=?%5 ORDER BY ID")
                            .arg(name, into.join(QLatin1Char(',')),
                                 select.join(QLatin1Char(',')), from, condition))) {
        result.error = failure(insert);
        return result;
    }
    qint64 copied = 0;
    for (qint64 low = first; low <= last;) {
        const qint64 high = last - low < step ? last : low + step - 1;
        insert.addBindValue(low);
        insert.addBindValue(high);
        bindAll(insert, where.values);
        if (!insert.exec()) {
            result.error = failure(insert);
            return result;
        }
        copied += qMax(0, insert.numRowsAffected());
        bar.set(progressPercent(copied, total));
        QCoreApplication::processEvents();
        if (high == last)
            break;
        low = high + 1;
    }
    result.read = total;
    result.ok = true;
    return result;
}

} // namespace core
