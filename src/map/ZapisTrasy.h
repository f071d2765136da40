#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// Saving a planned pick-up route as the vehicle's stops, apart from any window: every booking
// that had the vehicle as its pick-up vehicle on the date and run is freed, then the route's
// bookings get the vehicle and the stop numbers 1, 2, 3 ... in route order. All of it goes
// through the one write of both databases (routes::zapiszRazem): either both are written or
// neither is.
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

WynikZapisuTrasy zapiszTrase(const ZapisTrasy &z);

} // namespace map
