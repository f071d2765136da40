#pragma once

#include "core/BladBazy.h"
#include "core/Lookups.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// The client card's decisions apart from the window: the one form of a client's phone, the
// checks of a save in their order, the write of the row with its universal key, the search for
// another client holding a phone, and the place texts of the candidate list.
namespace booking
{

// Only the digits; exactly 9 digits get "+48" in front, more than 9 get "+", fewer stay as
// they are (none gives the empty text).
QString NormalizujTelefon(const QString &tekst);

// What the card's boxes hold when it saves.
struct PolaKlienta {
    QString nazwisko;    // XPText1
    QString imie;        // XPText2
    QString kod;         // XPText3
    QString miejscowosc; // XPText4
    QString nrM;         // XPText10
    QString ulica;       // XPText5
    QString dom;         // XPText6
    QString lokalizacja; // the selected entry of XPList1
    bool wybranaLokalizacja = false;
    QString region;      // XPCombo2
    QString telefon1;    // XPText7
    QString telefon2;    // XPText8
    QString poczta;      // XPText9
    QString status;      // XPCombo3 text
    int staly = 0;       // XPCombo3 index
    QString kategoria;   // XPCombo4
    // The country and region of the card's lists, as it showed them: held until the commit, and
    // the save refused where another desk deleted or renamed one.
    QVector<core::WierszSlownika> slowniki;
};

// The boxes the save checks, in the order of the checks.
enum class PoleKlienta { Nazwisko, Miejscowosc, Lokalizacja, Region, Telefon1, Status };

struct BladKlienta {
    PoleKlienta pole;
    QString komunikat;
};

// The first failing check of a save, or none. The place is asked for only while the map is
// usable.
std::optional<BladKlienta> sprawdzKlienta(const PolaKlienta &p, bool mapaAktywna);

// Writes the client: a new row (id 0) or the row id, with the phones as given (normalised by
// the caller), empty optional texts as Null, Lokalizacja only when zapiszLokalizacje, IDK and
// IDR as given. A new row gets its ID and key IDUni from core::dodajWierszZKluczem; an edited
// row keeps a key of this installation, and another's key, or none, gives way to a fresh one
// (core::kluczPoprawianego). A new row and its key go in one transaction: on failure no row is
// left; a file with no number left fails the save with words saying so. id receives the new row's ID. *jest tells
// whether the row edited was there to be written (another desk may have deleted it). An edit
// given the row its card read (`odczytany`) holds the row and writes only while every column it
// writes still holds the value read; otherwise nothing is written, the save fails with a
// message naming the client and *zmieniony is set.
core::BladBazy zapiszKlienta(QSqlDatabase db, const PolaKlienta &p, bool zapiszLokalizacje,
                              int idk, int idr, const QString &literaBazy, int &id,
                              bool *jest = nullptr, const QSqlRecord *odczytany = nullptr,
                              bool *zmieniony = nullptr);

// Another client (not pominiety; 0 none) whose Telefon1 or Telefon2 contains the number.
struct WlascicielTelefonu {
    QString nazwisko;
    QString imie;
    int staly = 0;
};
std::optional<WlascicielTelefonu> wlascicielTelefonu(QSqlDatabase db, const QString &numer,
                                                     int pominiety, core::BladBazy *blad);
// The block of the phone message naming that client with his status.
QString blokTelefonu(const WlascicielTelefonu &w);

// Town from a place: the text before the first comma; none when the text holds no comma.
std::optional<QString> miejscowoscZMiejsca(const QString &miejsce);
// The place text of a location chosen on the map: the name, ", [", the latitude and the
// longitude with five decimals (in the program's number format) and "]".
QString miejsceZeWspolrzednymi(const QString &nazwa, double szerokosc, double dlugosc);

} // namespace booking
