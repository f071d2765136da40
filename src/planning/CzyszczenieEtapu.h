#pragma once

#include <QString>
#include <QVector>

// Clearing a stage: the stage's vehicle is taken away from the bookings a list shows.
namespace planning
{

struct Etap;

struct WynikCzyszczenia {
    bool ok = false;           // both databases were written (nothing was when false)
    QVector<int> wyczyszczone; // the bookings cleared
    QString numer;             // the database's error number when !ok ("0" when none)
    QString blad;              // the database's error when !ok
};

// Gives the stage's leg of every booking of `ids` that is not handed to another carrier
// (Przekaz 1) vehicle 0 and stop number Null, A and the other leg kept, in both databases
// through their one write (planning::zapiszRazem): a failure leaves every booking as it was in
// both.
WynikCzyszczenia wyczyscEtap(const Etap &e, const QVector<int> &ids);

} // namespace planning
