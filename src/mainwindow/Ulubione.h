#pragma once

#include <QString>
#include <QStringList>

// The favourite web addresses of the web tab (table TS_Ulubione, column Nazwa), each stored
// exactly as typed. Values are bound, so an address with an apostrophe is stored like any other.
namespace mainwindow
{

enum class DodanieUlubionego {
    Pusty,    // empty text: nothing done
    Dodany,   // a new row was stored
    Istnieje, // the address is already a favourite
    Blad,     // the query or the insert failed; nothing was stored
};

DodanieUlubionego dodajUlubiony(const QString &adres);
// Deletes the rows of the address; true when the statement ran (also when it matched no row).
bool usunUlubiony(const QString &adres);
// Every non-null Nazwa by name; false when the query failed.
bool wczytajUlubione(QStringList &out, QString *error = nullptr);

} // namespace mainwindow
