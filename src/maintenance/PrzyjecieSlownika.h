#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The rows of tables without keys (vehicles, drivers, countries, regions, favourites) that an
// archive or a data package brings, and the references of other rows into them.
namespace maintenance
{

// The value of a reference of a row that came in: the ID in the main database of the row the
// file's ID was taken for; Null when the file brought no row of that ID, which may name another
// row here. Null, and 0 or below (none), stay as they are.
QVariant przetlumacz(const QHash<qint64, qint64> &mapa, const QVariant &wartosc);

// What names a row of a table without keys to the operator, as its window shows it and refuses
// a second row of: a vehicle's registration, a driver's name, a country's name, a region's
// country and name, a favourite's name. Empty for a table whose rows have keys.
QStringList kolumnyNazwy(const QString &tabela);

// The rows of a table without keys (kolumnyNazwy) that a file (an archive, a package) brings,
// and how they come in.
struct SlownikPliku {
    QString tabela;
    // The reference columns of the table and the maps of the tables they point into (a region's
    // country).
    QHash<QString, const QHash<qint64, qint64> *> odwolania;
    // Only the file's rows of these IDs (those the rows brought point at); every row when Null.
    const QSet<qint64> *tylko = nullptr;
    // Told the file's ID of each row before it is added.
    std::function<void(const QVariant &)> dodawany;
};

// The one rule by which every path that brings rows of a table without keys from a file takes
// them. A row whose identity (core::kKolumnaTozsamosci) is here is that row, whatever its ID
// or name now; identities are matched first, for every row of the file. A row not found so
// (one without an identity, made before it, or one this database does not hold) is the row of
// its ID only where that row is named the same (kolumnyNazwy, its references translated first:
// a region's country as this database numbers it), otherwise the first row by ID of its name:
// a copy of a database (a server's dump put back, a file put back or copied to a server) gives
// its new rows the IDs the other copy gives others, so an ID alone never tells, whatever the
// database's identity (IdBazy) says; and the windows hold one row of a name, so a row named the
// same is the one the operator knows by it (the countries every database begins with, a vehicle
// entered at two offices). A row found by none of these is added (its references translated,
// its identity kept), and a later row of the file named as one added is that one. The main rows
// relied on, however found, are held until the commit (a desk deleting or renaming one waits).
// `mapa` gets the main ID of every file row taken, `dodane` the file IDs of the rows added.
// False with *blad.
bool przyjmijSlownik(QSqlDatabase plik, QSqlDatabase baza, const SlownikPliku &slownik,
                     QHash<qint64, qint64> *mapa, QSet<qint64> *dodane, QString *blad);

} // namespace maintenance
