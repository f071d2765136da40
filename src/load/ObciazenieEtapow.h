#pragma once

#include <QColor>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QTableWidget;

namespace mainwindow
{
class OknoGlowne;
struct Pojazd;
} // namespace mainwindow

// The stage loads of the vehicles: for each of the four stages of the planning dates, the persons
// and parcel units that the stage's assignments put on every active vehicle, kept in the vehicle
// table (columns 4 to 11) and shown in the stage's load grid beside its stop list.
namespace load
{

// What tells the four stages apart.
struct OpisEtapu {
    int etap = 1;         // 1 to 4
    QString kolumnaAuta;  // "A1" (pick-up leg, stages 1 and 3) or "A2" (drop-off leg, 2 and 4)
    int tempKraj = 0;     // 0 outbound (stages 1, 2), 1 return (3, 4)
    int kolumnaOsob = 4;  // the vehicle table's columns of the stage: persons ...
    int kolumnaPaczek = 5; // ... and parcel units
};
// Stage 1 to 4; a stage outside that range is taken as stage 1.
OpisEtapu opisEtapu(int etap);

// The settings that decide how a booking turns into parcel units, as the settings record holds
// them: B2P and Z2P count only when exactly 1; P2P is the weight of one large parcel.
struct UstawieniaJednostek {
    bool bagazJakoPaczki = true;    // B2P = 1: a person's extra luggage counts
    bool zwierzetaJakoPaczki = true; // Z2P = 1: a person's animals count
    int paczkaDuza = 2;              // P2P
};
// From the main window's copy of the settings record; Null values are taken as 0.
UstawieniaJednostek ustawieniaJednostek();

struct Ladunek {
    int osoby = 0;
    int jednostki = 0; // parcel units
};

// The load of vehicle `idAuta` in a stage on `data` from the bookings on `db`; nullopt when a
// query could not be run (error text in *blad). A sum over no rows is 0.
std::optional<Ladunek> obliczLadunek(QSqlDatabase db, const OpisEtapu &etap, int idAuta,
                                     const QString &data, const UstawieniaJednostek &u,
                                     QString *blad = nullptr);

// The loads of every vehicle in a stage on each of `daty` from the bookings on `db`, keyed by
// the vehicle's ID and the date; a vehicle and date missing from the answer carries nothing. One
// statement for the whole fleet per date, so that the cost does not grow with the vehicles.
// nullopt when a statement could not be run (error text in *blad).
using LadunkiPojazdow = QHash<std::pair<int, QString>, Ladunek>;
std::optional<LadunkiPojazdow> ladunkiPojazdow(QSqlDatabase db, const OpisEtapu &etap,
                                              const QStringList &daty,
                                              const UstawieniaJednostek &u,
                                              QString *blad = nullptr);

// The colour of a load cell against the capacity: yellow when equal, red when above, none
// (an invalid colour) when below or when the capacity was never entered.
QColor kolorObciazenia(int ladunek, std::optional<int> pojemnosc);

// Writes the stage's loads on `data` into the vehicle table; when the fleet's statement fails
// every vehicle keeps its two columns.
void obliczObciazeniaEtapu(QVector<mainwindow::Pojazd> &pojazdy, QSqlDatabase db,
                           const OpisEtapu &etap, const QString &data);

// Fills a load grid from the vehicle table for the stage: row i shows vehicle row i (number,
// label, persons and parcel units when above 0, coloured against the capacities), under a header
// row with "Lp", "Auto" and the person and parcel pictures. The grid is hidden while it fills and
// keeps its top row.
void wypelnijSiatkeObciazenia(QTableWidget *grid, const QVector<mainwindow::Pojazd> &pojazdy,
                              const OpisEtapu &etap);

// What the stage loads read and fill on the planning page. That page belongs to the planning,
// which builds on the loads, so the composition installs the way to it together with the pages.
// While none is installed the window has no planning page and the stage operations do nothing.
struct StronaPlanowania {
    QLineEdit *dataWyjazdu = nullptr; // the date of stages 1 and 2
    QLineEdit *dataPowrotu = nullptr; // the date of stages 3 and 4
    std::array<QTableWidget *, 4> siatki{}; // the load grid of stage 1 to 4
};
using DostepDoPlanowania = std::function<StronaPlanowania(const mainwindow::OknoGlowne &)>;
DostepDoPlanowania &dostepDoPlanowania();

// The four stage operations: the loads of stage 1 and 2 on the departure date (XPText2), of
// stages 3 and 4 on the return date (XPText12), read from the day database, written into the
// vehicle table and shown in Grid5, Grid6, Grid12 or Grid13.
void WypAutaEtapu(mainwindow::OknoGlowne &t, int etap);
void WypAuta5(mainwindow::OknoGlowne &t);
void WypAuta6(mainwindow::OknoGlowne &t);
void WypAuta12(mainwindow::OknoGlowne &t);
void WypAuta13(mainwindow::OknoGlowne &t);

} // namespace load
