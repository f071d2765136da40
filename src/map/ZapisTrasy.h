#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QSqlDatabase;
class QSqlError;

// Saving a planned pick-up route as the vehicle's stops, apart from any window: every booking
// that had the vehicle as its pick-up vehicle on the date and run is freed, then the route's
// bookings get the vehicle and the stop numbers 1, 2, 3 ... in route order. All of it goes
// through the one write of both databases, which the day file's owner hands in: either both are
// written or neither is.
namespace map
{

struct ZapisTrasy {
    QString data;         // the date of the run, "yyyy-mm-dd"
    int tempKraj = 0;     // 0 outbound, 1 return
    int idAuta = 0;       // the vehicle (never 0: the caller refuses a vehicle not found)
    QVariant grupa;       // its group letter; Null leaves A as it is on the stops
    QVector<int> przystanki; // booking IDs in route order
};

struct WynikZapisuTrasy {
    bool ok = false;
    QString numer; // the database's error number ("0" when it gave none)
    QString opis;  // the database's error text
    QVector<int> zwolnione; // the bookings freed and not on the route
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
