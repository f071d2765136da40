#pragma once

#include "core/Warunek.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

class QSqlError;

// Short shared queries by ID or name, the counters and the status text. Several lookups leave
// their result in the current values of state() (IDKraj, IDRegion, CenyRegionu, GrupaAuta) that
// their callers read next. Values are always bound, so a name with an apostrophe works.
namespace core {

QString GetKraj(int id);
void FindKraj(const QString &name);
int KrajID(const QString &name);
QString GetRegion(int id);
void FindRegion(const QString &name);
int RegionID(const QString &name);
QString GetKlient(int id);
QString GetTelefon(int id);
QString GetAuto(int id);
// The vehicle's ID, 0 when no vehicle has the registration; no value, with the engine's error
// in *error, when the query failed: a vehicle not found and a server that did not answer are
// not the same to the writer that asks.
std::optional<int> FindAuto(const QString &displayText, QSqlError *error = nullptr);
int KierowcaID(const QString &label);
QString GetKierowca(int id);

// The largest value of column plus one, or 1, on the main (NextNr) or the day database
// (NextNrW). condition is SQL with "?" placeholders, values its bound values; column, table and
// condition are the program's own text, never input. No value when the query failed (a closed
// connection, a missing column): the caller then writes nothing, since a guessed number would
// be handed out twice.
std::optional<int> NextNr(const QString &column, const QString &table,
                          const QString &condition = QString(), const QVariantList &values = {});
std::optional<int> NextNrW(const QString &column, const QString &table,
                           const QString &condition = QString(), const QVariantList &values = {});
// The same on any connection; the engine's error in *error when the query failed.
std::optional<int> nextNumber(QSqlDatabase db, const QString &column, const QString &table,
                              const QString &condition, const QVariantList &values,
                              QSqlError *error = nullptr);
// Makes the desks that share a server database hand out one counter of one key (a date) in
// turn: held until the caller's transaction ends, so that the MAX+1 read after it sees every
// number another desk committed. The counter and key are the program's own text; a null one
// locks as the empty one. SQLite already lets one writer at a time in. False, with the
// engine's error in *error, when it cannot be taken.
bool lockCounter(QSqlDatabase db, const QString &counter, const QString &key,
                 QSqlError *error = nullptr);
// Holds the rows of `table` whose `column` is one of `values` for the caller's transaction: a
// change or delete of one of them by another desk waits until that transaction ends, and a row
// another desk deleted before is no longer found by what the caller reads next. SQLite needs
// nothing: the transaction already holds the file's one write lock. Table and column are the
// program's own names. False, with the engine's error in *error, when the rows cannot be held.
bool lockRows(QSqlDatabase db, const QString &table, const QString &column,
              const QVariantList &values, QSqlError *error = nullptr);
// A row a write holds until its transaction ends: its table (the program's own name) and ID.
struct TrzymanyWiersz {
    QString tabela;
    int id = 0;
};
// Holds the rows (as lockRows) in the one order every write takes them in, whatever the order a
// window names them in: by table (the settings with the rates, the countries, the regions, the
// vehicles, the drivers, the clients, the bookings, then any other by its name), then by ID. Two
// desks holding the same rows in opposite orders would each wait for the other until the server
// refused one of them; in one order the later desk waits for the earlier one's commit only.
// False, with the engine's error in *error, when the rows cannot be held.
bool lockRowsInOrder(QSqlDatabase db, QVector<TrzymanyWiersz> wiersze, QSqlError *error = nullptr);
// Rows a write holds by a condition on their table: the program's own SQL text, its values
// bound. Those that meet it when the hold is taken are held.
struct TrzymaneWarunkiem {
    QString tabela;
    Warunek wybor;
};
// The same with rows found by conditions besides those named, each table's in one statement by
// ID. A write of several rows another desk may write (bookings above all) in an order of its
// own (a route's, a list's, the changes') holds them here before its first write, also where
// one statement then writes them by a condition, which would take them in the order the table
// stores them.
bool lockRowsInOrder(QSqlDatabase db, QVector<TrzymanyWiersz> wiersze,
                     const QVector<TrzymaneWarunkiem> &warunki, QSqlError *error = nullptr);
// A dictionary row (a country, a region, a vehicle, a driver) a write points to, as the window
// showed it: its table and name column (the program's own names), its ID and the name shown,
// and what a message calls such a row ("Region").
struct WierszSlownika {
    QString tabela;
    QString kolumna;
    int id = 0;
    QString nazwa;
    QString rodzaj;
};
// Holds the rows, together with the caller's other rows `takze` (the row a change overwrites),
// in the one order (lockRowsInOrder), and reads them in the caller's transaction: the first one,
// in the window's order, that is no longer there under the name shown (another desk deleted or
// renamed it; an ID of 0 is no row), so that nothing is written pointing to it; none when every
// one stands, or when a hold or a read failed (then *error holds the engine's error and the
// caller writes nothing either).
std::optional<WierszSlownika> brakujacyWierszSlownika(QSqlDatabase db,
                                                      const QVector<WierszSlownika> &wiersze,
                                                      QSqlError *error,
                                                      const QVector<TrzymanyWiersz> &takze = {});
// What a save refused for such a row says ("Region „Bawaria” nie istnieje - mógł zostać usunięty
// lub zmieniony na innym stanowisku. " and `co`, what was not saved).
QString brakWierszaSlownika(const WierszSlownika &w, const QString &co);
// The same turn for the stop numbers of one vehicle on one leg ("Lp1" or "Lp2"), date and
// direction: taken by every write that hands out or rewrites them, before it reads them.
// The key of that turn.
QString kluczPrzystankow(int vehicle, const QString &date, int tempKraj);
bool lockStops(QSqlDatabase db, const QString &stopColumn, int vehicle, const QString &date,
               int tempKraj, QSqlError *error = nullptr);
// Whether a column's value as the database holds it now is the one a desk read before: Null
// equals Null only, numbers compare by value (drivers hand them back as whole or floating
// numbers), all else by text.
bool takaSamaWartosc(const QVariant &teraz, const QVariant &odczytana);
// The number of rows; no value when the query failed.
std::optional<int> IleRekordow(const QString &table, const QString &condition = QString(),
                               const QVariantList &values = {});

QString StatusTekst(int status);

} // namespace core
