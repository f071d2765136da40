#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The one definition of the program's data: the eleven tables with their columns in declared order,
// the indexes, and the statements that bring them into being on each database engine.
//
// SQL conventions of the program: identifiers are written plain (no brackets); the columns whose
// names begin with a digit ("1Telefon1") go through ident(), which writes them in double quotes
// in their specified case. Every value is a bound parameter.
namespace core {

// Real is a number of 4 bytes on a server; Double one of 8 bytes on every engine (declared real in
// a database file, whose real is 8 bytes: a file keeps the build it always had).
enum class ColumnType { VarChar, SmallInt, Int, Real, Bit, Text, Double };

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0; // varchar size; for bit the default (0)
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns; // declared order, without ID and IDTemp
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    // A partial index holds only the rows that meet this condition (empty: every row). An
    // engine without partial indexes for such a condition indexes every row instead.
    QString where = QString();
    // Made in SQLite files only: an index the program's own reading of a file needs, where a
    // server database reads the same list in its own way.
    bool sqliteOnly = false;
};

// An index of an earlier schema that a later one replaced: dropped where it is found.
struct RetiredIndex {
    QString name;
    QString table;
};

enum class Dialect { SQLite, SqlServer, PostgreSQL };

// Table names by index: 0 TS_Klienci ... 9 TS_Auto_Kierowca, 10 TS_NoweKlucze.
inline constexpr int kTableCount = 11;
const QVector<TableDef> &schemaTables();
// The column list of a table index; an index outside 0 to 10 gives an empty list.
QVector<ColumnDef> schemaColumns(int index);
int schemaIndexOf(const QString &table); // -1 when not a table of the schema
const QVector<IndexDef> &schemaIndexes();
const QVector<RetiredIndex> &retiredIndexes();

// The column of the identity of a row of a table without keys (vehicles, drivers, countries,
// regions, favourites), which an ID cannot give: a copy of a database (a server's dump, a file
// put back, a file's tables copied to a server) numbers its new rows apart from the original, so
// one ID names two rows. Made once where the row is made, unique to it, never changed by an
// edit, and carried as it is by every copy; Null for a row made before it (an upgrade gives old
// rows none: two copies of one old row would get two).
inline const QString kKolumnaTozsamosci = QStringLiteral("Tozsamosc");
// Whether the rows of the schema's table `table` carry such an identity.
bool maTozsamosc(const QString &table);

// The condition of the rows the start-up repairs find Null in one of `columns`: the same text
// in the repair and in the partial index that serves it, since the engine uses a partial index
// only for a query whose condition is written as the index's own.
QString nullCondition(const QStringList &columns);
// The bookings' columns the start-up repairs (IloscDB, IloscZ, IDK, Potwierdz, Przekaz, Rabat).
const QStringList &repairedBookingColumns();

QString typeWord(ColumnType type);
// The identifier as written in SQL text: plain, or double-quoted when it begins with a digit.
QString ident(const QString &name);

// The engine a connection talks to: our SQLite driver, or the DBMS an ODBC driver reports.
Dialect dialectOf(const QSqlDatabase &db);

// DDL of one dialect.
QString createTableSql(Dialect dialect, const QString &table);
QString addColumnSql(Dialect dialect, const QString &table, const QString &column,
                     ColumnType type, int size);
// The statement that makes a column of a server a number of 8 bytes (Double) where an earlier
// schema made it one of 4 (real); none for a database file, whose real is 8 bytes already.
QString widenColumnSql(Dialect dialect, const QString &table, const QString &column);
// The statement that gives a column's type as the server's catalogue names it ("real" for one of
// 4 bytes on PostgreSQL and SQL Server alike), bound the table's and the column's name in lower
// case.
QString columnTypeSql();
QString createIndexSql(Dialect dialect, const IndexDef &index);
QString dropIndexSql(Dialect dialect, const RetiredIndex &index);

// Inserts one row with bound values and gives its new ID on every dialect (0 on failure, with
// the error in *error when given).
int insertRow(QSqlDatabase db, const QString &table, const QStringList &columns,
              const QVariantList &values, QString *error = nullptr);

} // namespace core
