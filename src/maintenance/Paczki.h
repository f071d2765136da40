#pragma once

#include "maintenance/NoweKlucze.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QSqlDatabase>
#include <QString>

// Data packages: the bookings of a date range with their clients, written by one installation
// (the copy builder in package mode) and merged into another by the universal key IDUni.
namespace maintenance
{

// KatalogProgramu + "/Paczka/PaczkaDanych.db".
QString plikPaczki();

// A bound of the package as typed in its dialog: "yyyy-mm-dd" when the text reads as a date
// (also in the program's locale, "5.3.2020"), else empty, which is no bound.
QString granicaPaczki(const QString &text);

struct WynikScalenia {
    bool ok = false;
    QString blad;                // the database's text when !ok
    // Refused before anything was written: the package bears the main database's own letter.
    bool literaBazy = false;
    qint64 wyjazdy = 0;          // booking rows read from the package, rows without ID included
    int dodaniKlienci = 0;
    int zmienieniKlienci = 0;
    int dodaneWyjazdy = 0;
    int zmienioneWyjazdy = 0;
    // What the mark of the keys given lacks for the keys the database holds now, weighed before
    // the commit raised it (core::znakKluczyDoZgloszenia): told after the closing message.
    QString znakKluczy;
    // Rows saved in this database under keys the package's rows hold (przekluczZajete's
    // lines): both kept, the row here under a new key.
    QStringList przekluczone;
    // The same as the list of renamed rows holds them, written with the renaming.
    QList<NowyKlucz> noweKlucze;
};

// The refusal of a package that bears `litera`, the main database's own installation letter:
// two installations sharing a letter give the same keys, and the merge would put one office's
// bookings and clients over the other's.
QString odmowaLiteryPaczki(const QString &litera);

// Merges the clients and then the bookings of the package open on `paczka` (checked by
// otworzPlikZewnetrzny with wymaganiaPaczki(); it is only read) into `baza`, in one transaction:
// on any failure nothing is changed. Each package row is looked up by IDUni among the main rows
// (those there before and those the import added) and takes over its non-Null columns, or is
// added under a new ID. A booking's client becomes the main ID of its package client; a booking
// whose client the package lacks keeps the client it has, or is added without one. A package
// whose settings row bears the letter of `baza` is refused before anything is read or written
// (literaBazy, blad odmowaLiteryPaczki). IDTemp is neither copied nor written. The progress and
// the table name go to the installed ArchiveProgress.
WynikScalenia ScalPaczke(QSqlDatabase paczka, QSqlDatabase baza);

} // namespace maintenance
