#pragma once

#include "maintenance/PlikZewnetrzny.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

// What the parts of the check of a file from outside share: the reading of the file and the
// check's run (PlikZewnetrzny.cpp), the file's build against the one the program makes
// (BudowaPliku.cpp) and the steps each table of the schema takes (TabelePliku.cpp). Not for
// other callers: maintenance/PlikZewnetrzny.h is what they include.
namespace maintenance::plik
{

// The column names of a table as a connection sees them, in lower case; none when the table
// cannot be read.
QSet<QString> kolumnyTabeli(QSqlDatabase db, const QString &table);

WynikSprawdzenia odmowa(const QString &blad, bool kluczeUni = false);
WynikSprawdzenia przyjety();
WynikSprawdzenia bladTabeli(const QString &table, const QSqlQuery &q);

// What one step of the check found. A value refused is worded only on the caller's thread,
// which reads its row on the caller's connection.
struct WynikKroku {
    WynikSprawdzenia wynik = przyjety();
    // The value that refuses the file.
    std::optional<WartoscPliku> zlaWartosc;
    // The values taken that do not fit (PrzyjecieWartosci::Lista, Serwer).
    QList<WartoscPliku> lista;
    bool wiecej = false;
};

WynikKroku krok(const WynikSprawdzenia &wynik);

// The file's build (BudowaPliku.cpp).

// The build the program gives a file, made once at the first call.
struct WzorSchematu;
const WzorSchematu &wzorSchematu();
// Whether ID is the table's row key, the one the engine numbers new rows by. A key declared
// "INTEGER PRIMARY KEY DESC", or the key of a table WITHOUT ROWID, is not: the engine keeps such
// a key in an index of its own, and a row saved without an ID gets none (or is refused).
bool idJestKluczem(QSqlDatabase db, const QString &table);
// The table's column list against the one the program makes: each column as the program
// declares it (type, key, AUTOINCREMENT, default, NOT NULL, nothing more), no column and no
// constraint of another program, nothing after the list. A column the file lacks is one an
// older program had not yet: the upgrade adds it, and a merge copies only the columns both
// sides have.
WynikSprawdzenia porownajTabele(QSqlDatabase db, const QString &table);
// What the file holds besides the tables of the schema, each compared with what the program
// makes: a trigger would run the file's own statements on every write of the program, a view
// in place of a table reads rows from elsewhere and takes no writes, a table or an index of
// another program is no part of the program's data, and an index of the schema's name built
// otherwise (unique, over other columns) would refuse or misorder the program's writes. An
// index an earlier schema made and the upgrade drops stays harmless until then. The indexes the
// engine makes for a table's constraints are weighed with their table.
WynikSprawdzenia sprawdzBudowe(QSqlDatabase db);

// The steps of each table of the schema (TabelePliku.cpp), `index` its place in the schema.

// One table of the schema: that the file holds it as required, its build and the values of its
// columns.
WynikKroku sprawdzTabele(QSqlDatabase db, int index, const WymaganiaPliku &w);
// The counter from which the engine numbers a table's new rows: one at the top leaves no number
// for a new row (or one the program's keys cannot hold), and one below the highest ID, or none,
// would give a new row the number of one already there, and with it its key IDUni. A file to
// become the main database has such a counter raised when it is taken.
WynikKroku sprawdzLicznik(QSqlDatabase db, int index, const WymaganiaPliku &w);
// The keys IDUni of a table merged by them, in a file that holds the table: none empty, none
// shared.
WynikKroku sprawdzKlucze(QSqlDatabase db, int index, const WymaganiaPliku &w);

} // namespace maintenance::plik
