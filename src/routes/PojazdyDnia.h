#pragma once

#include "mainwindow/MainState.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The decisions of the vehicles of the day apart from the window: the colour of a load against
// its capacity, what a press on the list does to the document switches, the label of the day of
// each vehicle and the driver of a vehicle on a date.
namespace routes
{

enum class KolorLadunku {
    Zwykly,       // below the capacity, or an empty capacity
    Pelny,        // equal: QBColor(14), yellow
    Przeladowany, // above: QBColor(12), light red
};
KolorLadunku kolorLadunku(int ladunek, const std::optional<int> &pojemnosc);

// What a press or a double-click on the list leads to.
enum class Skutek {
    Nic,      // nothing
    Odswiez,  // the switches may have changed: the list is filled again
    Kierowca, // the driver dialog of the vehicle
};
// The switch action for a cell of the list (row 0 and 1 the header rows, row i + 1 vehicle i;
// columns as the list lays them out): changes the switches of `tab` and says what follows.
Skutek akcjaPrzelacznika(QVector<mainwindow::Pojazd> &tab, int wiersz, int kolumna);
// A press reaches the switch action only on column 0, a header row or a switch column.
bool naciskPrzelacza(int wiersz, int kolumna);

// The driver assignment of a vehicle on a date: the first row by ID counts.
struct KierowcaDnia {
    QString opis;     // the label of the day (Opis), empty for Null
    bool zKierowca = false;
    QString kierowca; // the driver's Opis; empty when no driver has the IDK
};
// The assignments of every vehicle on the date, by vehicle ID, from the main database in one
// statement. False with the error when the read failed.
bool wczytajKierowcowDnia(const QString &data, QHash<int, KierowcaDnia> *wynik, QString *blad);
// Column 24 of the vehicle (the label, a blank, the driver) and the list's column 1 (the label,
// " | ", the driver; the vehicle's text without a driver).
QString etykietaDnia(const KierowcaDnia &k);
QString tekstPojazdu(const KierowcaDnia &k, const QString &etykietaPojazdu);

// The label and the driver a vehicle's cell of column 1 pre-fills the driver dialog with; a
// label always one the database holds whole where the cell allows (see kDlugoscOpisu).
struct Wypelnienie {
    QString opis;
    QString kierowca;
};
Wypelnienie wypelnienieZKomorki(const QString &komorka);

// The longest label the database stores.
constexpr int kDlugoscOpisu = 10;

struct WynikKierowcy {
    bool ok = true;
    QString blad;         // the database's error when !ok
    QString etykietaDnia; // new column 24 of the vehicle
    QString komorka;      // new text of the list's column 1
    // The vehicle's driver of the date is no longer what the list showed (another desk changed
    // it): nothing was written (!ok, no error).
    bool zmienionaGdzieIndziej = false;
    // The driver the dialog listed is no longer there under that name (another desk deleted or
    // renamed him): nothing was written (!ok, blad names him).
    bool kierowcaUsuniety = false;
};
// The driver dialog accepted: `kierowca` the text of the driver box, `opis` the label box,
// `opisWstepny` the label it was pre-filled with, `etykietaPojazdu` the vehicle's text
// (column 22). A known driver is stored on the vehicle's first row of the date (added when
// missing) with the label (the pre-filled one when the box was emptied); a label longer than
// the database holds is refused (!ok, the reason in `blad`) and nothing is written; no driver
// empties the driver and label of that row and writes nothing without one. Written on `db` (the
// main connection, or another desk's in tests). Two desks that add the vehicle's row of the date at
// the same moment leave one row, with the driver of the later. `pokazana`, when given, is the
// text the list showed in the vehicle's column 1 when the dialog was opened: the write is made
// only while the stored driver and label of the date still read so (tekstPojazdu), in one
// transaction with the check, otherwise nothing is written (zmienionaGdzieIndziej).
// `zListy`: the driver was one the dialog listed; where no driver has that name any more (another
// desk deleted or renamed him) nothing is written (kierowcaUsuniety), rather than taking the
// name for none; with `pokazana` he is held until the commit.
WynikKierowcy zapiszKierowce(QSqlDatabase db, const QString &data, int idAuta,
                             const QString &kierowca, const QString &opis,
                             const QString &opisWstepny, const QString &etykietaPojazdu,
                             const std::optional<QString> &pokazana = std::nullopt,
                             bool zListy = false);
// Called by zapiszKierowce after it found no row of the vehicle and date and before it writes
// one: the moment another desk may add that row. Tests make the other desk act there; none by
// default.
void ustawChwilePrzedDodaniemKierowcy(std::function<void()> chwila);

} // namespace routes
