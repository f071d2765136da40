#pragma once

#include "lists/DaneList.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

// The reads and writes of the commands on the chosen booking: its confirmation with the
// departure time, its hand-over to another carrier, and what its clipboard text is made of.
namespace lists
{

// What the confirmation and the hand-over dialogs start from.
struct StanWyjazdu {
    bool jest = false; // the booking row exists
    bool potwierdzone = false;
    QString godzina; // empty for Null
    bool przekazane = false; // Przekaz is 1
    int a1 = 0;
    int a2 = 0;
};
BladBazy czytajStanWyjazdu(QSqlDatabase db, int id, StanWyjazdu &stan);

// Potwierdz 1 or 0 and Godzina (Null for an empty time) of the booking. *jest tells whether
// the booking was there to be written.
BladBazy zapiszPotwierdzenie(QSqlDatabase db, int id, bool potwierdzone, const QString &godzina,
                             bool *jest = nullptr);

// The designations of all vehicles, active or not, in Polish order; Null designations left out.
BladBazy rejestracjeAut(QSqlDatabase db, QStringList &wynik);

// Hands the booking over to the vehicle of the designation, which then serves both legs
// (Przekaz 1, A1 and A2 its ID, 0 when no vehicle has it); the stop numbers of the earlier
// vehicles' lists mean nothing on its list, so both are Null. An empty
// designation withdraws the hand-over: Przekaz 0 and both legs unassigned (vehicle 0, stop
// number Null). *jest tells whether the booking was there to be written. `pokazany`, when given,
// is the booking as the dialog was opened on it: the legs are written only while the booking
// is still handed over or not, with the vehicles, as it was then, so that another desk's
// assignment or hand-over made meanwhile is never replaced or freed (*zmieniony, nothing
// written). A designation no vehicle has any longer (another desk deleted it after the dialog
// listed it) writes nothing either (*bezPojazdu): the booking would be handed over to nobody.
BladBazy zapiszPrzekazanie(QSqlDatabase db, int id, const QString &rejestracja,
                           bool *jest = nullptr, const StanWyjazdu *pokazany = nullptr,
                           bool *zmieniony = nullptr, bool *bezPojazdu = nullptr);
// Called by zapiszPrzekazanie after it read the vehicle of the designation and before it writes
// the booking: the moment another desk may delete that vehicle. Tests make the other desk act
// there; none by default.
void ustawChwilePoOdczycieAuta(std::function<void()> chwila);

// The booking as its clipboard text reads it.
struct WyjazdDoSchowka {
    QHash<QString, QVariant> zgloszenie; // columns of TS_Zgloszenia by name
    QHash<QString, QVariant> klient;     // columns of TS_Klienci; empty when the row is missing
    QString kraj1;                       // country names of the two sides, empty for none
    QString kraj2;
    // The currency the stored foreign amount is shown with (walutaKwotyZapisanej); empty when
    // none is shown, the złoty amount then standing alone.
    QString waluta;
};

// Reads the booking, its client, its country names (GetKraj) and the currency its foreign
// amount is shown with, from the countries in memory (`kraje`), which are read again first when
// they lack the booking's (slownikZawiera). *jest is false when no booking has the ID.
BladBazy wczytajWyjazd(QSqlDatabase db, int id, const QVector<QSqlRecord> &kraje,
                       WyjazdDoSchowka &wyjazd, bool *jest);

// The currency of the booking's foreign amount (walutaZgloszenia); empty when its country is not
// in the list.
QString walutaWyjazdu(int kraj1, int kraj2, const QVector<QSqlRecord> &kraje);

// The text put on the clipboard: lines ended by CR LF; the notes line, when present, last and
// without a line end.
QString tekstWyjazdu(const WyjazdDoSchowka &w);

} // namespace lists
