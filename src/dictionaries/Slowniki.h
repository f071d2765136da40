#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

// The data side of the dictionary windows: reading their lists and writing their rows, one
// function per change, each with bound values only. The windows read their boxes, call these and
// show the outcome; nothing here touches a widget.
namespace dictionaries
{

// The home country: written at the first run, its currency always "PLN", never deleted.
inline constexpr int kKrajDomowy = 1;

// The outcome of a write: ok, or the database's own error text. id is the row written (the new
// row's ID after an insert). zmienionyGdzieIndziej: nothing was written because another desk
// changed the row since the window read it; blad then says so in the operator's words.
struct WynikZapisu {
    bool ok = false;
    QString blad;
    int id = 0;
    bool zmienionyGdzieIndziej = false;
};

// The rows of a query on the main connection, read whole; empty when the query failed (the
// error in *error when given).
QVector<QSqlRecord> wczytajListe(const QString &sql, const QVariantList &values = {},
                                 QString *error = nullptr);

// A text as a dictionary cell shows it: a null value gives an empty cell.
QString tekstKomorki(const QVariant &value);
// A fare or rate as the windows show it: two decimals with the program's decimal separator,
// no grouping; a null value gives empty text.
QString formatKwoty(const QVariant &value);
// The number a box holds, read in the program's locale (blanks around it ignored).
std::optional<double> liczbaZTekstu(const QString &text);

// Whether `text` equals (exactly, letter case and blanks included) one of the names, leaving
// out the row whose ID is skipId (the row being edited; 0 leaves out none).
struct NazwaWiersza {
    int id = 0;
    QString nazwa;
};
bool jestDuplikat(const QVector<NazwaWiersza> &rows, const QString &text, int skipId);

// A change of a row shown in a window takes `odczytany`, the row as the window read it: the row
// is written only while it still holds those values in every column the change writes (held for
// the check on a server); otherwise nothing is written and the result says another desk changed
// it. id 0 adds a row and needs no `odczytany`.

// Countries.
QStringList proponowaneKraje(); // the names the name box offers
QStringList walutyKraju();      // "EU", "GBP", "CHF"
WynikZapisu zapiszKraj(int id, const QString &kraj, const QString &waluta,
                       const QSqlRecord &odczytany = {});
// Deletes the country's regions and the country together: both go or neither does. The home
// country is refused.
WynikZapisu usunKraj(int id);

// Regions. The eight fares in the order of the window's boxes: Cena, CenaEU, CenaP, CenaEUP,
// CenaN, CenaEUN, CenaZ, CenaEUZ.
const QStringList &kolumnyCen();
using CenyRegionu = std::array<double, 8>;
WynikZapisu zapiszRegion(int id, int idKraju, const QString &nazwa, const CenyRegionu &ceny,
                         const QSqlRecord &odczytany = {});
WynikZapisu usunRegion(int id);

// Vehicles.
// A seat or parcel count as the boxes may hold it: a whole number from 0 to 99.
std::optional<int> pojemnoscPojazdu(const QString &text);
// A new vehicle (id 0) is active; an edited one keeps its flag. An empty group is stored as
// Null.
WynikZapisu zapiszPojazd(int id, const QString &rejestracja, const QString &grupa, int osoby,
                         int paczki, const QSqlRecord &odczytany = {});
// The active flag: 1 becomes 0, anything else (0, Null) becomes 1.
int przelaczonaAktywnosc(const QVariant &a);
// Toggles the flag the window showed in `odczytany`; refused when another desk changed it since.
WynikZapisu przelaczAktywnosc(const QSqlRecord &odczytany);
WynikZapisu usunPojazd(int id);

// Drivers.
WynikZapisu zapiszKierowce(int id, const QString &opis, const QSqlRecord &odczytany = {});
WynikZapisu usunKierowce(int id);

} // namespace dictionaries
