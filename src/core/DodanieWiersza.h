#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace core {

// insertRow (Schema.h) in two steps, for many rows of one set of columns: the statement prepared
// on `q` (a query of `db`) once, then run with each row's values, its new ID given as insertRow
// gives it (0 on failure, with the error in *error when given). False with *error where the
// statement cannot be prepared.
bool prepareInsertRow(QSqlDatabase db, QSqlQuery *q, const QString &table,
                      const QStringList &columns, QString *error = nullptr);
int insertPreparedRow(QSqlDatabase db, QSqlQuery &q, const QString &table,
                      const QVariantList &values, QString *error = nullptr);

} // namespace core
