#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// The row copier shared by every builder of another database file: the archive copy, the data
// package, the secured database file and the day database.
namespace core {

// A row condition in SQL with "?" marks, and the values bound to them in order. The text is
// written by the program; every value from outside goes into `values`.
struct Condition {
    QString sql;
    QVariantList values;
};

struct CopyResult {
    bool ok = false;
    qint64 read = 0; // source rows read, rows without an ID included
    QString error;   // the database's error text when !ok
};

// Copies the rows of `table` (a table of the schema) that meet `where` (all rows when its text
// is empty) from `source` into the table of the same name on `target`, in ascending ID order,
// column by column by name (case-insensitively, so a server's lower-case names match). A Null
// source value is not assigned, so the target keeps Null or the column's default; a row whose
// ID is Null is read but not copied; source columns the target lacks are left out.
// Every table keeps its IDs, except TS_Zgloszenia, whose rows take the target's next IDs
// (1, 2, 3 ... in a new file) unless keepId is set.
// The connections are neither opened, closed nor switched; the caller wraps the copy in a
// transaction on `target` when it wants all or nothing (and speed). Shows the table name
// without "TS_" and the progress on the installed ArchiveProgress and lets the event loop run
// after every row. Stops at the first failing row.
CopyResult KopiujTabele(QSqlDatabase source, QSqlDatabase target, const QString &table,
                        const Condition &where = {}, bool keepId = false);

// The same copy done inside the database engine, for SQLite files: on the connection `db`, from
// the table of the schema name `source` into the table of the schema name `target` (the file
// open on `db` is "main"; the other one is attached to it). The rules are those of KopiujTabele
// (ascending IDs, columns matched by name, a Null not assigned so that a column with a default
// takes it, the bookings renumbered unless keepId). A whole table of the same layout goes in
// one statement, which lets the engine move whole records, with their index entries where the
// target's indexes are the source's; so do bookings numbered 1 to n into an empty table, whose
// numbers the renumbering keeps. A copy of up to ten thousand rows goes in one statement too; a
// longer one in chunks of IDs, with the progress and the event loop after each. `where` refers
// to the table's own columns without a schema name.
CopyResult copyTableInEngine(QSqlDatabase db, const QString &source, const QString &table,
                             const Condition &where = {}, bool keepId = false,
                             const QString &target = QStringLiteral("main"));

// The progress position after `read` of `total` rows: read * 100 / total rounded to the nearest
// whole number, halves to the even one; 0 when there is nothing to copy, at most 100.
int progressPercent(qint64 read, qint64 total);

} // namespace core
