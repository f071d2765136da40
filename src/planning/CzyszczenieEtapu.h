#pragma once

#include <QString>
#include <QVector>

// Clearing a stage: the stage's vehicle is taken away from the bookings a list shows.
namespace planning
{

struct Etap;

struct WynikCzyszczenia {
    bool ok = false;           // the main database was written (nothing was when false)
    QVector<int> wyczyszczone; // the bookings cleared
    QString blad;              // the database's error when something failed
};

// Gives the stage's leg of every booking of `ids` that is not handed to another carrier
// (Przekaz 1) vehicle 0 and stop number Null, A and the other leg kept, all in one transaction
// on the main database: a failure leaves every booking as it was. The cleared bookings then
// reach the day database through the day-row refresh; a failure there is returned with ok set.
WynikCzyszczenia wyczyscEtap(const Etap &e, const QVector<int> &ids);

} // namespace planning
