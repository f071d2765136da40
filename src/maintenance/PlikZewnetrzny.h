#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A database file chosen by the user (an archive copy, a data package) comes from outside the
// program: it is opened read-only and checked whole before a single row of it is used, so that
// a file that is damaged, of another program or hand-edited cannot change the main database
// half-way, nor put into it values its columns cannot hold.
namespace maintenance
{

struct WymaganiaPliku {
    // Tables of the schema the file must hold; each must have ID.
    QStringList tabele;
    // Further columns a table must have (the keys and references a merge reads).
    QMap<QString, QStringList> kolumny;
    // The file may also be a plain file without the database password.
    bool takzeBezHasla = false;
};

struct WynikSprawdzenia {
    bool ok = false;
    QString blad; // why the file was refused (for tests and for the record, not the user)
};

// Opens `path` read-only on the connection `connectionName` (replacing what it was open on) with
// the database password (and, when allowed, without one) and checks it: the engine's quick
// check, the tables and columns required, and in every column of the schema that a table holds
// (ID included) only values of the column's type: whole numbers within the column's range in
// integer and bit columns, numbers in real columns, texts within their width in text columns.
// The connection stays open only when the file passed; the caller closes it.
WynikSprawdzenia otworzPlikZewnetrzny(const QString &connectionName, const QString &path,
                                      const WymaganiaPliku &wymagania);

// The columns of the schema's table `table` (without ID and IDTemp) that both connections have,
// in the schema's spelling and order: the columns a merge copies.
QStringList wspolneKolumny(QSqlDatabase a, QSqlDatabase b, const QString &table);

} // namespace maintenance
