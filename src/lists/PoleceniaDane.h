#pragma once

#include "lists/DaneList.h"

#include <QSqlDatabase>
#include <QVector>

// The writes of the first tab's commands: the deletions and the marks of the print of the
// clients entered on a day. Each is one transaction: on failure nothing is changed.
namespace lists
{

// Deletes the client's bookings and then the client.
BladBazy usunKlienta(QSqlDatabase db, int idKlienta);
BladBazy usunZgloszenie(QSqlDatabase db, int idZgloszenia);

// Clears the marks IDTemp of the bookings that hold one, then marks the latest booking (highest
// ID) of each client with the client's ID. A client without bookings marks nothing.
BladBazy oznaczOstatnieZgloszenia(QSqlDatabase db, const QVector<int> &klienci);

// What the edit-booking command hands to the booking window of a booking.
struct WyboryZgloszenia {
    int idp = 0;
    int rodzaj = 0; // 0 persons (Co "O"), 1 parcels
    int rejon1 = 0;
    int rejon2 = 0;
    int zaplata = 0;
    int tempKraj = 0;
};
BladBazy wyboryZgloszenia(QSqlDatabase db, int idZgloszenia, WyboryZgloszenia &w);

} // namespace lists
