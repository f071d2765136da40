#pragma once

#include "mainwindow/Obrazki.h"

#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <optional>

// The cells of the fourteen-day load calendar, each computed from the main database by its own
// queries: a vehicle's day, a driver's day and the day totals of one direction.
namespace load
{

struct KomorkaKalendarza {
    QString tekst;                      // lines separated by "\n"
    int wyrownanie = -1;                // grid alignment code of the text; -1 the grid's default
    std::optional<mainwindow::Obrazek> obrazek;
    int wyrownanieObrazka = 0;          // grid alignment code of the picture
    QColor tlo;                         // invalid: the grid's normal background
    QString miejsce;                    // drivers view: the place of the town shown
};

// The result of one cell: the cell, or the database's error of the query that failed.
struct WynikKomorki {
    KomorkaKalendarza komorka;
    std::optional<QSqlError> blad;
    int zapytania = 0; // statements run for the cell
};

// Vehicle `idAuta` on `data`: outbound only, the arrow Image30 on the left and "O = persons",
// "B = load" on the right; return only, Image31 on the right and the numbers on the left; both,
// the red cross Image32 centred without numbers; neither, an empty cell. p2p: the settings P2P.
WynikKomorki komorkaPojazdu(QSqlDatabase db, int idAuta, const QString &data, int p2p);

// Driver `idKierowcy` on `data`: the vehicle of his first assignment of the day (by ID); among
// that day's bookings starting in the home country, the country and town of its last drop-off,
// else of its first pick-up on yellow; empty without either. The country name comes from GetKraj.
WynikKomorki komorkaKierowcy(QSqlDatabase db, int idKierowcy, const QString &data);

// The day total of a direction (tempKraj 0 outbound, 1 return): every booking of the day and
// direction, "O = " the sum of Ilosc, "B = " the sum of IloscDB and IloscZ, with the direction's
// arrow; no picture and no text when the sums come to nothing. The fixed-cell background is the
// grid's to give.
WynikKomorki sumaDnia(QSqlDatabase db, const QString &data, int tempKraj);

// The heading of a day column: "yyyy-mm-dd", a line break, the abbreviated weekday in the
// program's locale.
QString naglowekDnia(const QDate &dzien);

// A database error as the program shows it: a heading, then "Numer błędu: " and "Opis błędu: ".
QString tekstBleduBazy(const QString &naglowek, const QSqlError &blad);

} // namespace load
