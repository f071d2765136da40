#pragma once

#include <QString>
#include <QVector>

// Clearing a stage: the stage's vehicle is taken away from the bookings a list shows.
namespace planning
{

struct Etap;
struct WierszEtapu;

struct WynikCzyszczenia {
    bool ok = false;           // both databases were written (nothing was when false)
    QVector<int> wyczyszczone; // the bookings cleared
    QString numer;             // the database's error number when !ok ("0" when none)
    QString blad;              // the database's error when !ok
    // A row's leg no longer holds the vehicle the list showed, or the booking was moved to
    // another date or run, handed over or deleted, by another desk: nothing was written.
    bool zmienionaGdzieIndziej = false;
    // The day file was stale and has been built again: nothing was written.
    bool bazaDniaOdnowiona = false;
};

// Gives the stage's leg of every booking of the list's rows `wiersze` that is not handed to
// another carrier (Przekaz 1) vehicle 0 and stop number Null, A and the other leg kept, in both
// databases through their one write (planning::zapiszRazem): a failure leaves every booking as
// it was in both. Each leg is cleared only while its booking is still of `data` (the date the
// list was read for) and the stage's run, holds the vehicle its row showed and is not handed
// over; when one does not, nothing at all is cleared (zmienionaGdzieIndziej).
WynikCzyszczenia wyczyscEtap(const Etap &e, const QString &data,
                             const QVector<WierszEtapu> &wiersze);

} // namespace planning
