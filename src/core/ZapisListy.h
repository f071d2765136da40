#pragma once

#include "core/Warunek.h"

#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// The one rule for every write of numbers taken from a list of bookings on screen (stop numbers,
// day-list positions, the order abroad): under the lock of that counter, the rows the list holds
// must still be the rows the database holds for its selection, each with the number the list
// showed, and every number is written only over the number the list showed. Otherwise nothing
// is written: the list was read before another desk changed it.
namespace core
{

// One row of the list as read: its ID and the number it showed; no number when the list does
// not show one (then only that the row is still in the selection counts).
struct WierszListy {
    int id = 0;
    std::optional<QVariant> numer;
};

// What a list on screen holds.
struct ListaNaEkranie {
    QString kolumna;  // the column of the numbers in TS_Zgloszenia; the program's own name
    Warunek wybor;    // the rows of the list: a condition on TS_Zgloszenia
    QString licznik;  // the lock of the numbers (lockCounter): counter and key
    QString klucz;
    QVector<WierszListy> wiersze;
};

enum class WynikNadpisania {
    Zapisano,
    ZmienionaGdzieIndziej, // the database no longer holds what the list showed: nothing written
    Blad,                  // a statement failed (the engine's error in *blad)
};

// Inside the caller's transaction on `db`: takes the lock, compares, and writes the new numbers
// (ID, number; Null allowed) of `zmiany`. Every ID of `zmiany` must be a row of the list.
// `zapisane`, when given, receives the IDs written.
WynikNadpisania zapiszNadPokazanymi(QSqlDatabase db, const ListaNaEkranie &lista,
                                    const QVector<QPair<int, QVariant>> &zmiany, QSqlError *blad,
                                    QVector<int> *zapisane = nullptr);

// The rows of the list's selection and their numbers as `db` holds them; no value when they
// cannot be read (the engine's error in *blad).
std::optional<QHash<int, QVariant>> numeryWBazie(QSqlDatabase db, const ListaNaEkranie &lista,
                                                 QSqlError *blad = nullptr);
// Whether the database holds for the list's selection exactly its rows with the numbers it
// showed; no value when that cannot be read (the engine's error in *blad). Without the lock:
// for a reader that only decides whether to read its list again.
std::optional<bool> zgodnaZBaza(QSqlDatabase db, const ListaNaEkranie &lista,
                                QSqlError *blad = nullptr);
// As zgodnaZBaza for several lists at once, in one statement: whether each list still matches
// the database, in the order of `listy`.
std::optional<QVector<bool>> zgodneZBaza(QSqlDatabase db, const QVector<ListaNaEkranie> &listy,
                                         QSqlError *blad = nullptr);

} // namespace core
