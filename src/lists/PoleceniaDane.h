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

// Marks the latest booking (highest ID) of each client with a mark IDTemp of this desk, in the
// order of the clients' IDs; a client without bookings marks nothing. The desk's marks of its
// last print (`znaczniki`) are cleared first and then replaced by the new ones: values above
// every mark the table holds, taken in turn with the other desks, so that no desk reads or
// clears another's. On failure nothing is changed.
BladBazy oznaczOstatnieZgloszenia(QSqlDatabase db, const QVector<int> &klienci,
                                  Znaczniki &znaczniki);
// The same for a desk that holds no marks yet.
inline BladBazy oznaczOstatnieZgloszenia(QSqlDatabase db, const QVector<int> &klienci)
{
    Znaczniki z;
    return oznaczOstatnieZgloszenia(db, klienci, z);
}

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
