#pragma once

#include "core/BladBazy.h"
#include "core/Schema.h"
#include "core/Warunek.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

// The data of the first tab's lists: the statements, one pass over their rows into the rows the
// grids show, and the writes of the notes, the remarks and the day-list positions. Every row
// carries its ID; every write goes by that ID.
namespace lists
{

struct Klient {
    int id = 0; // 0: no client row (a booking whose client is missing)
    QString nazwa;
    QString telefon;
    QString kodMiejscowosc;
    QString kategoria;
    int staly = 0;
    bool obcy = false; // from another installation: its Lp cell is red
    // False while only the ID and the name were read: the other cells come from
    // uzupelnijKlientow when the row is shown or searched.
    bool wczytany = true;
};

struct Zgloszenie {
    int id = 0;
    int idp = 0;
    QString data;
    QString coIle;
    bool osoby = false; // Co "O"
    int zaplata = 0;
    bool potwierdzone = false;
    bool przekazane = false;
    bool rabat = false;
    QString z;
    QString doMiejsca;
    QString godzina;
    QVariant lpz;
    QVariant uwagi; // the remarks as read; the remarks box keeps it up to date
    Klient klient; // the day list only: the booking's client
};

// A statement with its bound values.
struct Zapytanie {
    QString sql;
    QVariantList wartosci;
    // The client list read by ID and name alone and put in Polish order of surname, first name
    // and ID by the reading rather than by the statement; its other cells are read for the rows
    // shown (uzupelnijKlientow).
    bool porzadekNazwisk = false;
};

// What the rows need besides their columns.
struct KontekstList {
    QString literaBazy;       // IDUni of the settings record
    bool mapa = false;        // the map is usable: places are the stored place texts
    QHash<int, QString> kraje; // country names by ID, for the places without the map
};

// The result of a read or a write, shared with the booking windows below the lists.
using core::BladBazy;
using core::tekstBledu;

Zapytanie zapytanieKlientow(core::Dialect dialect, const core::Warunek &warunek);
Zapytanie zapytanieKlientowDnia(const QString &data);
Zapytanie zapytanieZgloszenKlienta(int idKlienta);
// The day list with each booking's client, in day-list order (Null positions first).
Zapytanie zapytanieDnia(core::Dialect dialect, const QString &data);
// The marks IDTemp this desk gave in its last print of the clients entered on a day: the values
// `od` to `do_`, its own, so that another desk's marks neither show in its list nor clear it.
struct Znaczniki {
    int od = 1;
    int do_ = 0; // below od: none
};
// The bookings that hold one of the desk's marks, in mark order.
Zapytanie zapytanieOznaczonych(const Znaczniki &z);

BladBazy wczytajKlientow(QSqlDatabase db, const Zapytanie &z, const KontekstList &k,
                         QVector<Klient> &wiersze);
// The cells not yet read of the rows from `od`, `ile` of them (see Klient::wczytany), by the
// rows' IDs; a client no longer in the table keeps its name and empty cells.
BladBazy uzupelnijKlientow(QSqlDatabase db, const KontekstList &k, QVector<Klient> &wiersze,
                           qsizetype od, qsizetype ile);
// withClient: the statement joins the client's columns (the day list).
BladBazy wczytajZgloszenia(QSqlDatabase db, const Zapytanie &z, const KontekstList &k,
                           bool zKlientem, QVector<Zgloszenie> &wiersze);

// Uwagi of one row; a Null value when the row is missing or Uwagi is Null.
QVariant uwagi(QSqlDatabase db, const QString &tabela, int id, BladBazy *blad = nullptr);
// Writes Uwagi of one row (Null for an empty text) only while it still holds `wBoksie`, the
// text the box was filled with or last wrote (an empty text stands for Null as well). *zapisano
// tells whether it was written: false when another desk changed the remark or deleted the row.
BladBazy zapiszUwagi(QSqlDatabase db, const QString &tabela, int id, const QString &tekst,
                     const QString &wBoksie, bool *zapisano);

// New day-list positions of the bookings of `data`, all in one transaction: either all are
// stored or none. `pokazane` is the day list as read; under the date's LpZ lock the positions
// are written only where the database still holds that list (core::zapiszNadPokazanymi). When
// another desk changed it, nothing is written and *zmienionaGdzieIndziej is set.
BladBazy zapiszPozycje(QSqlDatabase db, const QString &data, const QVector<Zgloszenie> &pokazane,
                       const QVector<QPair<int, QVariant>> &pozycje,
                       bool *zmienionaGdzieIndziej);
// The positions of a move of the row above (or below) the selected one: the two positions go one
// step towards each other (a swap when they are consecutive); Null stays Null.
QPair<QVariant, QVariant> pozycjePrzesuniecia(const QVariant &wybrana, const QVariant &sasiednia,
                                              bool wGore);

// Prepares the statement, binds its values and runs it forward-only.
bool wykonajZapytanie(QSqlQuery &q, const Zapytanie &z);
// The error of a failed statement as a result.
BladBazy bladZapytania(const QSqlError &e);

} // namespace lists
