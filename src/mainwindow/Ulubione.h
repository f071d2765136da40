#pragma once

#include "core/BladBazy.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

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

// Adds the address on the connection `db` (the main database for the forms without it). The
// database's error in *blad when it failed (Blad).
DodanieUlubionego dodajUlubiony(QSqlDatabase db, const QString &adres,
                                core::BladBazy *blad = nullptr);
DodanieUlubionego dodajUlubiony(const QString &adres, core::BladBazy *blad = nullptr);
// Deletes the rows of the address, held by ID first; true when the delete was written (also
// when it matched no row), else the database's error in *blad.
bool usunUlubiony(QSqlDatabase db, const QString &adres, core::BladBazy *blad = nullptr);
bool usunUlubiony(const QString &adres, core::BladBazy *blad = nullptr);
// Every non-null Nazwa by name, each once; false when the query failed.
bool wczytajUlubione(QStringList &out, QString *error = nullptr);

// Called by dodajUlubiony after it found no row of the address and before it adds one: the
// moment another desk may add the same address. Tests make the other desk act there; none by
// default.
void ustawChwilePrzedDodaniemUlubionego(std::function<void()> chwila);

} // namespace mainwindow
