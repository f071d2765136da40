#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

class QSqlError;

// Giving a booking a vehicle on one stage, or taking it away, in the main and the day database
// together.
namespace planning
{

struct Etap;

// What put the booking's row on the stage list where the operator chose: the list was read for
// the stage's date and run (given with the write), and the row showed this vehicle on the leg
// (0 for none) and this hand-over mark.
struct PokazanyWiersz {
    int pojazd = 0;
    int przekaz = 0;
};

struct WynikPrzydzialu {
    bool zapisano = false; // both databases were written
    QString blad;          // the database's error when something failed; empty otherwise
    QString numer;         // the database's error number, when it gave one
    // The vehicle has no room for the booking any more, as the main database holds its load
    // (another desk filled it): nothing was written.
    bool brakMiejsca = false;
    // The booking is no longer as the list showed it (another desk changed its leg, its date,
    // its run or its hand-over, or deleted it): nothing was written.
    bool zmienionaGdzieIndziej = false;
    // With zmienionaGdzieIndziej: the booking is not in the main database any more.
    bool usunieta = false;
    // With zmienionaGdzieIndziej: the booking is of another date or run now.
    bool przeniesiona = false;
    // The chosen vehicle is not in the main database any more (another desk deleted it):
    // nothing was written.
    bool pojazdUsuniety = false;
    // The day file was stale and has been built again: nothing was written, and the IDs the
    // list holds may name other bookings now.
    bool bazaDniaOdnowiona = false;

    // Another desk's change stood in the way: the list, its day rows and the loads are to be
    // read again.
    bool odmowa() const { return zmienionaGdzieIndziej || brakMiejsca || pojazdUsuniety; }
};

// The next stop number of vehicle `idAuta` on the stage's leg, date and direction, read from the
// main database `baza` inside the caller's transaction: the highest number plus 1, or 1 when
// none has one. The vehicle's stop lock (core::lockStops) is taken first and held until the
// transaction ends, so that desks sharing a server database hand the numbers out in turn and
// none twice. False with the error when the lock or the read failed, which is not the same as
// "no number yet".
bool nastepnyPrzystanek(QSqlDatabase baza, const Etap &e, int idAuta, const QString &data,
                        int *numer, QSqlError *blad);

// The choice `wpis` of a stage's picker (on the planning tab or on the map) for booking `id` on
// `data` (the stage's date), all or nothing: an empty entry frees the leg (vehicle 0, stop
// number Null, A kept); a vehicle gets its next stop number and A its group letter (Null for
// none). It goes through the one write of both databases (planning::zapiszRazem): when any step
// fails both stay as they were (zapisano false with the error). Nothing is written when the
// entry's vehicle is no longer in the main database, at the choice or inside the write
// (pojazdUsuniety); a lookup of the vehicle that failed is an error like any other. The room the picker offered was judged on this desk's day file:
// under the vehicle's stop lock the vehicle's load is read again from the main database and
// tested with the picker's rule (load::maMiejsce); without room nothing is written
// (brakMiejsca). `pokazany`, when given, is the row as the list showed it: the leg is written
// only while the booking is still of `data` and the stage's run, with that vehicle on the leg and
// that hand-over mark, so that another desk's assignment, move to another date or hand-over
// made meanwhile is never replaced or freed (zmienionaGdzieIndziej, with the cause). Whatever
// the outcome, the day rows of the vehicle's stage then hold what the main database holds, so
// that the load grids show it.
WynikPrzydzialu przydzielRazem(const Etap &e, int id, const QString &wpis, const QString &data,
                               std::optional<PokazanyWiersz> pokazany = std::nullopt);

} // namespace planning
