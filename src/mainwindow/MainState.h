#pragma once

#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

class QTableWidget;

// Program-wide values of the main window: the in-memory vehicle and driver tables, the stage
// working slots, the page order, the caches of the dictionaries and of the settings record, and
// the values the main window's load initialises for the other subsystems. One instance, reached
// through mainwindow::mainState(); tests reset it with resetMainState().
namespace mainwindow
{

// One active vehicle. Other subsystems cite the columns of the vehicle table by number; the
// number of each column is given once, on its field. Row i of the table (1 to n) is
// TabAuta[i - 1]; the count n (row 0, column 0) is TabAuta.size().
struct Pojazd {
    int id = 0;      // column 0: ID of the TS_Auta row
    QString opis;    // column 1: "(" + Grupa + ") " + Rejestracja, or Rejestracja alone
    // Columns 2 and 3: seats O and parcel capacity P in parcel units; empty when never entered
    // (Null), which is not the same as 0: an empty capacity is never full and never has room.
    std::optional<int> miejsca;
    std::optional<int> paczki;
    // Columns 4 to 11, by stage 1 to 4 (index 0 to 3): persons and parcel units loaded.
    // Stage 1 is columns 4/5, stage 2 6/7, stage 3 8/9, stage 4 10/11.
    std::array<int, 4> osoby{};
    std::array<int, 4> jednostki{};
    std::array<int, 4> drukuj{}; // columns 12 to 15: document switches of the print run, 0 off
    // Columns 16 to 19 are reserved and hold nothing.
    QString dataPowrotu;          // column 20: next return date "yyyy-mm-dd", empty for none
    bool wybranyWFiltrze = false; // column 21: mark of the vehicle-group filter
    QString etykieta;             // column 22: the vehicle's label on documents (copy of column 1)
    QVariant grupa;               // column 23: group letter, a null value when the vehicle has none
    QString etykietaDnia;         // column 24: label of the day with its driver, empty for none
};

// One driver (the driver table): column 0 ID, column 1 Opis. IleKierowcow is the size.
struct Kierowca {
    int id = 0;
    QString opis;
};

// The selection of a stop list: the bookings of one date on one leg of one vehicle in one
// direction, in stop order. Kept as values; the statement is built from them with bound values.
// Bookings without a stop number come first, then by stop number, then by ID, on every engine.
struct WyborPrzystankow {
    QString data;      // "yyyy-mm-dd"
    int noga = 1;      // 1: pick-up leg A1 ordered by Lp1; 2: drop-off leg A2 ordered by Lp2
    int idAuta = 0;    // the vehicle's ID
    int tempKraj = 0;  // 0 outbound, 1 return

    QString sql() const;
    QVariantList wartosci() const { return {data, idAuta, tempKraj}; }
    bool operator==(const WyborPrzystankow &) const = default;
};

// The working values of one stage of the printed and published lists. The stage table is
// addressed by stage k (1 to 4) and column; the flat slot of a column c is 5 * c + k.
struct Etap {
    QString naglowek;          // column 1, slot 5 + k: heading Ng1 to Ng4
    WyborPrzystankow wybor;    // column 2, slot 10 + k: the selection of the stop list
    int liczbaPrzystankow = 0; // column 3, slot 15 + k: number of stops of the stop list
    QString tekstPrzesiadki;   // column 4, slot 20 + k: Przes1 (stages 1, 3) or Przes2 (2, 4)
    int drugaNoga = 0;         // column 5, slot 25 + k: 2 ("A2") for stages 1, 3; 1 ("A1") for 2, 4
    QString dataWydruku;       // column 6, slot 30 + k: date printed on the stage's list
};

struct MainState {
    QVector<Pojazd> TabAuta;
    QVector<Kierowca> TabKierowcy;
    std::array<Etap, 5> TabEtapy{};      // index 1 to 4; index 0 is not used
    std::array<int, 5> KolejnoscStron{}; // slots 1 to 4: Nr1 to Nr4; slot 0 is not used

    // Caches of the dictionaries and of the settings record, rebuilt by every OpenInne run
    // (whole rows, in the order of their statements).
    QVector<QSqlRecord> RsKraje;    // TS_Kraj by Kraj
    QVector<QSqlRecord> RsRegiony;  // TS_Region by Region
    QVector<QSqlRecord> RsAuta;     // active TS_Auta rows by Rejestracja
    QVector<QSqlRecord> RsKierowcy; // TS_Kierowcy by Opis
    QSqlRecord RsUstawienia;        // first row of TS_Ustawienia by ID; empty when none

    // Printers of the passenger and day lists, the luggage labels and the parcel labels; empty
    // means the system's default printer.
    QString DrukarkaDomyslna1;
    QString DrukarkaDomyslna2;
    QString DrukarkaDomyslna3;

    int WierszAuta = 2;       // row of the chosen vehicle in the vehicles-of-the-day list
    int PotrzebneMiejsca = 0; // quantities of the booking clicked in a stage list
    int PotrzebnePaczki = 0;
    bool TrybDopisani = false; // the client list shows the clients entered on a chosen day
    // Set whenever a passenger list or labels start a page; the print run clears it before each
    // vehicle and asks whether to go on only when it is set.
    bool Wydrukowano = false;

    bool MapaAktywna = false; // the map window is usable
    QString BrakMapy;         // why not: where its data were looked for
    bool Zamykanie = false;   // the program is closing; only now may the map window unload
    // The list whose rows the map's pushpins are numbered after; none when null.
    QPointer<QTableWidget> GridMapy;
};

MainState &mainState();
void resetMainState();

// The label of vehicle `id` from the vehicle table: its label of the day (column 24) when not
// empty, else its label (column 22); empty text when no row holds the ID. When a row is found
// the current vehicle group (core state GrupaAuta) becomes its group letter (column 23).
QString GetAutoT(int id);

// The row of the vehicle table with the ID, or nullptr.
Pojazd *pojazdWgId(int id);

// Reads the settings record (the first row of TS_Ustawienia by ID) into the cache. False, with
// the cache left as it was, when the query failed.
bool wczytajUstawienia(QString *error = nullptr);
// A value of the cached settings record; a null value when the column or the row is missing.
QVariant ustawienie(const QString &column);

// The number at the start of a text, as the settings store's numeric values are read: blanks
// before it are skipped, a sign and a decimal part are allowed; 0 when the text does not start
// with a number. Rounded and held to the 16-bit range.
int liczbaZPoczatku(const QString &text);

} // namespace mainwindow
