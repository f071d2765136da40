#pragma once

#include "core/CoreState.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// The data side of the main window's reload of dictionaries and settings: the queries, the
// caches of the dictionaries and of the settings record, the vehicle and driver tables, and the
// texts of the main window's choice lists. The window fills its controls from the result.
namespace mainwindow
{

struct Pojazd;

// The steps of a reload, in their order.
enum KrokSlownikow {
    KrokKraje = 1,
    KrokRegiony,
    KrokPojazdy,
    KrokGrupy,
    KrokMiejscowosci,
    KrokKategorie,
    KrokUlubione,
    KrokKierowcy,
    KrokUstawienia,
    KrokOpcje,
};

struct DaneSlownikow {
    // The last step that completed; a reload that failed stops after it (0: the first failed).
    int ukonczonyKrok = 0;
    QString blad; // the database's text when a step failed

    QStringList kraje;        // Kraj of every country, by name
    QStringList regiony;      // Region of every region of every country, by name
    QStringList rejestracje;  // Rejestracja of every active vehicle, by plate
    // The IDs of the three lists above, in the same order: the filters of the stage lists
    // compare IDs, and two regions of one name in different countries are two entries.
    QVariantList idKrajow, idRegionow, idAut;
    QStringList adresyStron;  // route page address of every active vehicle, same order
    QStringList grupy;        // every group letter of all vehicles, by letter
    QStringList miejscowosci; // every town of the clients
    QStringList kategorie;    // every category of the clients
    QStringList ulubione;     // the favourite addresses, by name

    bool kompletne() const { return ukonczonyKrok >= KrokOpcje; }
};

// Runs the reload: the country, region, vehicle and driver caches, the vehicle table (made anew,
// every computed column reset), the driver table, the settings record and the options flag, in
// this order. The first step that fails ends it; what the earlier steps built stays.
DaneSlownikow wczytajSlowniki(const core::Firma &firma);

// The statement of the distinct values of a client column (Miejscowosc, Kategoria),
// in the engine's order of the column, as the grouping of every client gives them. A local file
// with the column's index steps from each value straight to the next one through the index, so
// the list costs a look-up per value, not a read of every client; the server databases, and a
// file whose upgrade has not added the index yet, group.
QString rozneWartosciKlientow(const QString &kolumna);

// A vehicle's label: "(" + Grupa + ") " + Rejestracja, or Rejestracja alone without a group.
QString opisPojazdu(const QString &rejestracja, const QVariant &grupa);
// The vehicle table row of a TS_Auta row, every computed column at its start value.
Pojazd pojazdZRekordu(const QSqlRecord &r);

// Re-reads one cache (after the countries or the regions window); false when the query failed,
// the cache then left as it was.
bool wczytajKraje(QString *error = nullptr);
bool wczytajRegiony(QString *error = nullptr);
// The drivers (RsKierowcy) read again; the driver table keeps its rows and takes the new ones.
bool wczytajKierowcowPonownie(QString *error = nullptr);

// The dictionaries this desk holds in memory: the countries (RsKraje), the regions (RsRegiony),
// the active vehicles (RsAuta with the vehicle table TabAuta) and the drivers (RsKierowcy with
// TabKierowcy).
enum class Slownik { Kraje, Regiony, Pojazdy, Kierowcy };
// Whether the dictionary in memory holds a row of each of `ids` (0 and Null stand for none).
// One it lacks was added at another desk after this desk read the dictionary: the dictionary
// is read again first, so that a window decides on what the database holds, not on what it
// held at the start. The vehicle and driver tables keep their rows, with what was computed in
// them, and take the new ones after. True when every ID is held then; false when one is in
// no row of the database either, or the read failed.
bool slownikZawiera(Slownik slownik, const QVariantList &ids);
// The same for a name as the dictionary's name column holds it (Kraj, Region, Rejestracja,
// Opis), for a window that meets the row by the name a list shows.
bool slownikZawieraNazwe(Slownik slownik, const QString &nazwa);

// Whether the settings record holds an options password (the hash, or an old clear text that is
// not empty).
bool jestHasloOpcji(const QSqlRecord &ustawienia);

// Copies the stage headings, transfer texts, other-leg columns and page order of the settings
// record into the stage table and the page order.
void przepiszUstawieniaEtapow(const QSqlRecord &ustawienia);

} // namespace mainwindow
