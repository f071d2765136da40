#pragma once

#include "core/ZapisListy.h"
#include "mainwindow/MainState.h"

#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// The stop lists of a vehicle apart from any window: which bookings a stage's list holds, the
// numbers a display, a move and "1 2 3" give them, and the writes that keep the main database
// and the day database in step: every change of a stop number goes through the one write of
// both databases (planning::zapiszRazem), all or nothing.
namespace routes
{

// What tells the four stop lists apart.
struct OpisListy {
    int etap = 1;      // 1 to 4
    int noga = 1;      // 1: pick-up leg A1 with Lp1 (stages 1, 3); 2: drop-off leg A2 with Lp2
    int tempKraj = 0;  // 0 outbound (stages 1, 2), 1 return (3, 4)
    QString kolumnaLp; // "Lp1" or "Lp2"
    int trybMapy = 5;  // the map mode while the map shows this list: 5, 7, 6, 8
};
// Stage 1 to 4; anything else is taken as stage 1.
OpisListy opisListy(int etap);

// The selection of the stage's list of vehicle `idAuta` on `data` (the departure date for
// stages 1 and 2, the vehicle's return date for 3 and 4).
mainwindow::WyborPrzystankow wyborListy(int etap, int idAuta, const QString &data);

// One stop as the list shows it.
struct Przystanek {
    int id = 0;
    QVariant lp;          // the stop number of the list's leg; Null for none
    QString kto;          // "Nazwisko Imie"; empty when no client has the IDP
    QString co;           // "O" persons, anything else parcels
    QVariant ilosc;
    QString kraj;         // the name of the leg's country; empty for none
    QString miejscowosc;
    QString ulica;        // street, a blank, house number
    QString lokalizacja;  // the leg's place on the map
    int klient = 0;       // the booking's client (IDP)
};

// Reads the stops of a selection from the day database, with the clients' names from the main
// database and the countries' names from the dictionary cache. False with the error when a read
// failed.
// `znane`, when given, holds client names read before (by client ID): only the others are read,
// and they are added to it.
bool wczytajPrzystanki(const mainwindow::WyborPrzystankow &w, QVector<Przystanek> *lista,
                       QString *blad, QHash<int, QString> *znane = nullptr);
// The two steps of it, so that the stops of several lists get their names in one statement: the
// stops without the clients' names, then the names of the lists' clients (those of `znane` as
// they are, the others read and added to it).
bool wczytajPrzystankiBezNazw(const mainwindow::WyborPrzystankow &w, QVector<Przystanek> *lista,
                              QString *blad);
bool nazwijKlientow(const QVector<QVector<Przystanek> *> &listy, QHash<int, QString> *znane,
                    QString *blad);

// A new stop number of one booking.
struct Zmiana {
    int id = 0;
    QVariant lp; // never Null
    bool operator==(const Zmiana &) const = default;
};

// The numbers a display gives: the stop in position k (from 1) gets k where its number differs;
// a stop without a number keeps none and still takes its position.
QVector<Zmiana> numeracjaWyswietlenia(const QVector<Przystanek> &lista);
// Moving stop `i` (from 0) one place up (kierunek -1) or down (+1): the two neighbours exchange
// places, each getting its own number minus or plus 1. None when the move is blocked: the first
// stop up, the last down, a stop number not above 1 going up, or either number empty.
std::optional<QVector<Zmiana>> przesuniecie(const QVector<Przystanek> &lista, int i,
                                            int kierunek);
// "1 2 3": every stop gets its position, numbered or not.
QVector<Zmiana> numeracjaKolejna(const QVector<Przystanek> &lista);

struct WynikZapisu {
    bool ok = true;
    QString blad; // the database's error when !ok
    // The main database no longer holds the stops the list showed (another desk changed them):
    // nothing was written.
    bool zmienionaGdzieIndziej = false;
    // The day file was stale and has been built again (planning::WynikRazem): nothing was
    // written, and the lists read from it before must be read again.
    bool bazaDniaOdnowiona = false;
};
// New numbers of a list on screen into both databases, all or nothing, through the one write of
// both (planning::zapiszRazem), and only where the main database still holds what the list
// showed (core::zapiszNadPokazanymi, inside the write's transaction). When it does not, nothing
// is written (zmienionaGdzieIndziej). `numer`, when given, receives the database's error number
// ("0" when it gave none).
WynikZapisu zapiszNaLiscie(const core::ListaNaEkranie &lista, const QVector<Zmiana> &zmiany,
                           QString *numer = nullptr);
// The stop list as the one rule of writes over a list sees it: the vehicle's leg on the date and
// direction, under the vehicle's stop lock (core::lockStops).
core::ListaNaEkranie naEkranie(const mainwindow::WyborPrzystankow &w,
                               const QVector<Przystanek> &lista);
// The same for a stop list: `pokazane` are the stops of selection `w` as read, before these
// numbers, under the vehicle's stop lock (core::lockStops). Used by the stop lists' display,
// moves and "1 2 3", here and on the map.
WynikZapisu zapiszNumeryListy(const mainwindow::WyborPrzystankow &w,
                              const QVector<Przystanek> &pokazane, const QVector<Zmiana> &zmiany,
                              QString *numer = nullptr);
// Whether the list shows the bookings and numbers that the main database holds for its
// selection; false also when that cannot be read (the error in *blad).
bool zgodnaZBaza(const mainwindow::WyborPrzystankow &w, const QVector<Przystanek> &lista,
                 QString *blad);
// The same for the lists of several stages at once, in one statement: for each stage given (its
// selection and its stops), whether its list still matches, under that stage's number; no value
// when that cannot be read (the error in *blad).
using ListaDoSprawdzenia = std::pair<mainwindow::WyborPrzystankow, const QVector<Przystanek> *>;
std::optional<QMap<int, bool>> zgodneZBaza(const QMap<int, ListaDoSprawdzenia> &etapy,
                                           QString *blad);
// Makes the day rows of the selection what the main database holds (planning::odswiezWybor). So
// a desk's list takes in what another desk sharing the server database changed.
bool odswiezWybor(const mainwindow::WyborPrzystankow &w, QString *blad);
// Applies written numbers to the rows in memory.
void zastosuj(QVector<Przystanek> &lista, const QVector<Zmiana> &zmiany);

} // namespace routes
