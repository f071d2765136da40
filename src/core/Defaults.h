#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// The first-run defaults and the fills of every later start.
namespace core {

// Makes the main database ready for work: settings defaults (first run) or fills of Null
// settings (later starts), the default user, driver and countries when their tables are empty,
// the Null repairs and the universal keys. Shows the first-run notice once: on the desk whose
// write stored the first-run values, after storing them, when several desks start together.
void UstawDomyslne();

// The settings columns to write for a settings row as read, in schema order: on the first run
// (Ng1 holds no value) every first-run value, otherwise the later-start value of each column
// that is Null.
QList<QPair<QString, QVariant>> settingsDefaults(const QSqlRecord &row, const QDateTime &now);

// The Null repairs of every start: one UPDATE per table, setting each of its repaired columns
// that is Null to 0 (the vehicles' active flag A to 1), in the order of the tables' first repair.
QStringList nullRepairStatements();

class ArchiveProgress;
// The Null repairs on `db`, as every start runs them: each table's rows to repair held by ID
// before its UPDATE; how far each has got shown on `postep` (none: nothing shown).
void uzupelnijPuste(QSqlDatabase db, ArchiveProgress *postep = nullptr);

// The text of the first-run notice.
QString firstRunNotice();

} // namespace core
