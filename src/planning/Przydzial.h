#pragma once

#include <QString>

// Giving a booking a vehicle on one stage, or taking it away: the main database is written
// first, then the day database follows that booking's main row.
namespace planning
{

struct Etap;

struct WynikPrzydzialu {
    bool zapisano = false; // the main database was written
    QString blad;          // the database's error when something failed; empty otherwise
    QString numer;         // the database's error number, when it gave one
};

// The next stop number of vehicle `idAuta` on the stage's leg, date and direction, read from the
// day database: the highest number plus 1, or 1 when none has one. False with the error when
// the read failed, which is not the same as "no number yet".
bool nastepnyPrzystanek(const Etap &e, int idAuta, const QString &data, int *numer,
                        QString *blad);

// The choice `wpis` of the stage's picker for booking `id` on `data` (the stage's date): an
// empty entry takes the vehicle away (vehicle 0, stop number Null, A kept); a vehicle gets its
// next stop number and A its group letter (Null for none). Nothing is written when the entry's
// vehicle is no longer in the vehicle table or the stop number cannot be read.
WynikPrzydzialu przydzielPojazd(const Etap &e, int id, const QString &wpis, const QString &data);

// The same choice made on the map, all or nothing: an empty entry frees the leg (vehicle 0, stop
// number Null, A kept); a vehicle gets its next stop number and A its group letter. The main
// database is written in one transaction that is committed only after the day database followed
// the booking; when any step fails both databases stay as they were (zapisano false with the
// error). Nothing is written, and no error given, when the entry's vehicle is no longer found.
WynikPrzydzialu przydzielRazem(const Etap &e, int id, const QString &wpis, const QString &data);

} // namespace planning
