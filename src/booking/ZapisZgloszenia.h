#pragma once

#include "core/BladBazy.h"
#include "core/Lookups.h"
#include "dictionaries/Repricing.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The booking save apart from the window: the checks in their order, the dates and counts as
// they are stored, the questions about the cost, and the write of the rows (one booking, the
// bookings of a split, the client's mark) as one transaction.
namespace booking
{

// A date as the booking stores it: "yyyy-mm-dd", a date in the program's locale ("1.2.2027",
// "01.02.2027") or with dashes or slashes ("01-02-2027", "1/2/2027"). Invalid when the text
// names no date of the calendar ("31.02.2027").
QDate dataZgloszenia(const QString &tekst);
// The date in the stored form; the text itself when it is no date.
QString dataDoZapisu(const QString &tekst);

// A count as it is stored: a whole number from min to 32767; none otherwise.
std::optional<int> liczbaSztuk(const QString &tekst, int min);

// What the window's boxes hold when it saves.
struct PolaZgloszenia {
    QString data;             // XPText2
    QString rodzaj;           // XPCombo2 text
    int indeksRodzaju = -1;   // 0 persons, 1 parcels
    QString ilosc;            // XPText1
    bool dodatkowe = false;   // XPCheck1 ticked
    QString iloscDB;          // XPText13
    bool zwierzeta = false;   // XPCheck2 ticked
    QString iloscZ;           // XPText14
    QString kraj1;            // XPCombo1
    QString miejscowosc1;     // XPText4
    bool miejsce1 = false;    // a place chosen in XPList1
    QString region1;          // XPCombo4
    QString kraj2;            // XPCombo3
    QString miejscowosc2;     // XPText8
    bool miejsce2 = false;    // a place chosen in XPList2
    QString region2;          // XPCombo5
    QString koszt;            // XPText11
    QString kosztEU;          // XPText12
    QString walutaObca;
    bool bezKwotyObcej = false; // the currency has no rate: no foreign amount to check
    bool adresat = false;     // XPFrame7 shown
    QString nazwiskoAdresata; // XPText21
    QString telefonAdresata;  // XPText18
    QString dataZP;           // XPText23
    QString nrZP;             // XPText24
    QString dzienZP;          // XPText25
};

// The boxes the save checks, in the order of the checks.
enum class PoleZgloszenia {
    Data,
    Rodzaj,
    Ilosc,
    IloscDB,
    IloscZ,
    Kraj1,
    Miejscowosc1,
    Lokalizacja1,
    Region1,
    Kraj2,
    Miejscowosc2,
    Lokalizacja2,
    Region2,
    Koszt,
    KosztEU,
    NazwiskoAdresata,
    TelefonAdresata,
    DataZP,
    NrZP,
    DzienZP
};

struct BladZgloszenia {
    PoleZgloszenia pole;
    QString komunikat;
};

// The first failing check, or none. The places are asked for only while the map is usable.
std::optional<BladZgloszenia> sprawdzZgloszenie(const PolaZgloszenia &p, bool mapaAktywna);

// An amount of a cost box as it is stored (read by kwotaWpisana); 0 when it is none entry takes.
double kwotaZPola(const QString &tekst);

// The questions before writing, in their order: a cost of zero in złoty, a cost of zero in the
// foreign currency (not asked without one: kosztEU empty), a cost that differs from its
// suggestion.
QStringList pytaniaOKoszt(const QString &koszt, const QString &kosztEU, const QString &waluta,
                          bool roznica);

// One column of the booking row and its value.
struct Kolumna {
    QString nazwa;
    QVariant wartosc;
};

// What one save writes.
struct ZapisWierszy {
    int idZgloszenia = 0;   // 0: new bookings; else the booking that is changed
    int idKlienta = 0;      // IDP of new bookings and the client marked
    int liczba = 1;         // new bookings: how many rows (a split), each the same columns
    QVector<Kolumna> kolumny; // every column set from the window, in order (Data among them)
    // An edit: the values of `kolumny`, in their order, as the window read them when it opened.
    // The row is written only while it still holds every one of them.
    QVector<QVariant> odczytane;
    QString literaBazy;     // the installation's letter of IDUni
    QString dzis;           // today, "yyyy-mm-dd": the client's mark
    // The rates the window worked the foreign amount (KosztEU) out at and its currency; none:
    // the amount is written as it stands.
    std::optional<dictionaries::KursyWalut> kursy;
    QString waluta;
    // The countries and regions the rows point to, as the window showed them: held until the
    // commit, and the save refused where another desk deleted or renamed one.
    QVector<core::WierszSlownika> slowniki;
};

// Writes the rows in one transaction. New bookings: each row gets A1 0, A2 0, IDP, the next
// day-list position LpZ of its date, Potwierdz 0, the columns and IDUni; then the client gets
// DataLP today and the next NrLP of today. An edit changes the columns and IDUni of its row and,
// when its date changes, gives it the next LpZ of the new date; nothing else. An edit holds the
// row first and compares the columns it writes with `odczytane`: where another desk changed one
// meanwhile nothing is written, the save fails with a message naming the booking and
// *zmienione is set. A booking or a client that is no longer there fails the save with a
// message and no error number. On failure nothing is written. ids receives the IDs of the rows.
// With `kursy`, the rates are held against a re-pricing first and the foreign amount follows
// the rates the database holds by then, for a booking dated today or later. A country or region
// of `slowniki` that is no longer there under the name shown fails the save with a message naming
// it and sets *slownikZmieniony.
core::BladBazy zapiszZgloszenia(QSqlDatabase db, const ZapisWierszy &z, QVector<int> *ids = nullptr,
                                bool *zmienione = nullptr, bool *slownikZmieniony = nullptr);

// Called by zapiszZgloszenia once it holds the save's countries and regions, before it writes:
// the moment another desk may delete one. Tests make the other desk act there; none by default.
void ustawChwilePoSlownikach(std::function<void()> chwila);

// What the operator is told of a failed save: the message of a missing row as it stands, a
// database error with its number.
QString tekstBleduZapisu(const core::BladBazy &b);

} // namespace booking
