#pragma once

#include "core/ZapisListy.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class QSqlDatabase;
class QSqlError;

// Saving a planned pick-up route as the vehicle's stops, apart from any window: every booking
// that had the vehicle as its pick-up vehicle on the date and run is freed, then the route's
// bookings get the vehicle and the stop numbers 1, 2, 3 ... in route order. Only while the
// vehicle's stops are still those the plan was made on: a stop another desk gave the vehicle
// since is never freed by a plan that did not know it. All of it goes
// through the one write of both databases, which the day file's owner hands in: either both are
// written or neither is.
namespace map
{

// A vehicle's seats and parcel capacity; an empty one counts as 0.
struct Pojemnosc {
    int miejsca = 0;
    int paczki = 0;
    bool jest = true; // false: the vehicle is not in the database
};

// The vehicle's capacity as `baza` holds it now; a vehicle not found has none (jest false). No value when it
// cannot be read (the error in *blad).
std::optional<Pojemnosc> pojemnoscPojazdu(QSqlDatabase baza, int idAuta, QSqlError *blad);

struct ZapisTrasy {
    QString data;         // the date of the run, "yyyy-mm-dd"
    int tempKraj = 0;     // 0 outbound, 1 return
    int idAuta = 0;       // the vehicle (never 0: the caller refuses a vehicle not found)
    QVariant grupa;       // its group letter; Null leaves A as it is on the stops
    QVector<int> przystanki; // booking IDs in route order
    int osoby = 0;           // persons and parcels of the route
    int paczki = 0;
    // The pick-up stops of every vehicle on the date and run when the plan was made
    // (przystankiPojazdow): the save goes on only while the vehicle's are still these.
    QHash<int, QVector<core::WierszListy>> dotad;
    // The bookings of the list the plan was made from, each with the pick-up vehicle its row
    // showed (0 for none), when known. A stop of the vehicle that is not among them (another
    // desk's booking, or one the list's filter hid) is never freed by a plan that could not
    // show it (spozaListy). Every booking the save writes or frees must still be of the date and
    // run with the vehicle its row showed, and every booking the list showed on the vehicle
    // must still have it (zmienionaGdzieIndziej).
    std::optional<QHash<int, int>> naLiscie;
    // The vehicle's capacity the plan was made with (seats, parcels), when known: under the
    // vehicle's lock the capacity is read again, and a route that does not fit a capacity
    // lowered since is refused (brakMiejsca).
    std::optional<Pojemnosc> pojemnosc;
};

// The pick-up stops (ID and Lp1) of every vehicle on the date and run, by vehicle, as the main
// database holds them; no value when they cannot be read (the error in *blad).
std::optional<QHash<int, QVector<core::WierszListy>>>
przystankiPojazdow(const QString &data, int tempKraj, QSqlError *blad);

struct WynikZapisuTrasy {
    bool ok = false;
    QString numer; // the database's error number ("0" when it gave none)
    QString opis;  // the database's error text
    QVector<int> zwolnione; // the bookings freed and not on the route
    // The vehicle's stops are no longer those the plan was made on: nothing was written.
    bool zmienionaGdzieIndziej = false;
    // The vehicle has a stop that is not in the list the plan was made from: nothing was
    // written.
    bool spozaListy = false;
    // The vehicle's capacity was lowered since the plan and the route does not fit it: nothing
    // was written.
    bool brakMiejsca = false;
    // The vehicle is not in the main database any more (another desk deleted it): nothing was
    // written.
    bool pojazdUsuniety = false;

    // Another desk's change stood in the way of the plan.
    bool odmowa() const
    {
        return zmienionaGdzieIndziej || spozaListy || brakMiejsca || pojazdUsuniety;
    }
};

// The main-database half of the save: its statements on `baza`, inside the transaction of the
// joint write; `wiersze` receives the ID of every booking it changed. False with the database's
// error in `blad` when a statement failed.
using ZapisNaBazie =
    std::function<bool(QSqlDatabase baza, QVector<int> &wiersze, QSqlError &blad)>;
// The one write of the main and the day database together, run over `naBazie`: ok, or the
// error number and text (zwolnione is left to the save).
using ZapisRazem = std::function<WynikZapisuTrasy(const ZapisNaBazie &naBazie)>;

WynikZapisuTrasy zapiszTrase(const ZapisTrasy &z, const ZapisRazem &razem);

} // namespace map
