#pragma once

#include "core/Schema.h"
#include "lists/DaneList.h"
#include "reports/SiatkaRaportu.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

// The statements of the reports, the payments register and the courier search, and the rows the
// grids show, apart from the windows. Every statement joins the client (and the country or the
// vehicle) it needs, names its columns, and gives the client's name under names of its own, so a
// row never shows the parcel recipient's surname in the client's place. Every value is bound.
namespace reports
{

using lists::BladBazy;
using lists::Zapytanie;

// --- Booking reports over a range of run dates ------------------------------------------------

struct RekordWyjazdu {
    QVariant idp;
    bool jestKlient = false;
    QString nazwa;     // the client's "Nazwisko Imie" (a single blank when there is no client)
    QString telefon1;  // the client's Telefon1
    QString telefon;   // the booking's own Telefon (the parcel recipient's)
    QVariant ilosc;
    QVariant iloscZ;
    QString data;
    QString adres;     // the pick-up address
};

// Person bookings (parcels false) or parcel bookings whose run date lies in the range, both ends
// included; ordered by the client's surname and first name in Polish order (no client first),
// then by run date.
Zapytanie zapytanieWyjazdow(core::Dialect dialect, const QString &od, const QString &doDaty,
                            bool paczki, bool zAdresem);
BladBazy wczytajWyjazdy(QSqlDatabase db, const Zapytanie &z, bool zAdresem,
                        QVector<RekordWyjazdu> &rekordy);

// The pick-up address: country name, then each of postcode, town, number after the town,
// street and house number that is not Null, each after one blank.
QString adresOdbioru(const QString &kraj, const QVariantList &czesci);

// Bookings by client: a shaded first row per client group, following rows with count and date.
QVector<WierszRaportu> wierszeWgKlienta(const QVector<RekordWyjazdu> &rekordy, bool paczki);
// Bookings with addresses: one row per booking; the parcels grid has a fourth, empty column.
QVector<WierszRaportu> wierszeZAdresami(const QVector<RekordWyjazdu> &rekordy, bool paczki);

// --- Bookings of one vehicle ------------------------------------------------------------------

enum class Noga { Wszystko = 0, Wyjazd = 1, Powrot = 2 };

// Every vehicle with a plate (inactive ones too), in Polish order of the plates: ID and plate.
BladBazy wczytajPojazdy(QSqlDatabase db, QVector<QPair<int, QString>> &pojazdy);
// Empty bounds are left out.
Zapytanie zapytaniePojazdu(core::Dialect dialect, int idAuta, Noga noga, const QString &od,
                           const QString &doDaty);
// Rows: running number, client's name, his Telefon1, run date.
BladBazy wczytajWierszePojazdu(QSqlDatabase db, const Zapytanie &z,
                               QVector<WierszRaportu> &wiersze);

// --- Clients of one category ------------------------------------------------------------------

BladBazy wczytajKategorie(QSqlDatabase db, QStringList &kategorie);
Zapytanie zapytanieKategorii(core::Dialect dialect, const QString &kategoria);
// Rows: running number, name, Telefon1, Telefon2.
BladBazy wczytajKlientowKategorii(QSqlDatabase db, const Zapytanie &z,
                                  QVector<WierszRaportu> &wiersze);

// --- Bank-transfer payments -------------------------------------------------------------------

struct Przelew {
    int id = 0;
    WierszRaportu wiersz; // Lp, Data, name, phone, amount, plate, remarks
};

// Bookings awaiting a transfer (Zaplata 3), by run date; empty bounds are left out.
Zapytanie zapytaniePrzelewow(const QString &od, const QString &doDaty);
BladBazy wczytajPrzelewy(QSqlDatabase db, const Zapytanie &z, QVector<Przelew> &przelewy);
// "0.00" with the locale's decimal separator; Null gives an empty text.
QString kwota(const QVariant &koszt);

enum class WynikWplaty { Zapisano, JuzNieOczekuje, Blad };
// Turns the booking's payment mode from 3 to 1; nothing changes when it is no longer 3.
WynikWplaty zarejestrujWplate(QSqlDatabase db, int idZgloszenia, BladBazy *blad = nullptr);

// --- Courier orders ---------------------------------------------------------------------------

struct FiltrKuriera {
    QString zlecenieOd, zlecenieDo; // order date bounds, "yyyy-mm-dd" or empty
    QString dostawaOd, dostawaDo;   // delivery date bounds
    QString numer;                  // part of the order number, typed
};

struct ZlecenieKuriera {
    int id = 0;
    QString dataZP, dzienZP, nrZP;
    QString nadawca, kod1, miejscowosc1, ulica1, dom1;
    QString odbiorca, kod2, miejscowosc2, ulica2, dom2;
};

// Bookings with an order number, by order date (none first), then by ID.
Zapytanie zapytanieKuriera(core::Dialect dialect, const FiltrKuriera &f);
BladBazy wczytajZlecenia(QSqlDatabase db, const Zapytanie &z, QVector<ZlecenieKuriera> &zlecenia);

// A date box's text as a bound: "yyyy-mm-dd" when it reads as a date, else empty.
QString granicaDaty(const QString &tekst);

} // namespace reports
