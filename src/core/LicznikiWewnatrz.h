#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// What the parts of the keys' numbering share: the file's counters and the keys a database holds
// (Liczniki.cpp), the mark beside the program (ZnakKluczy.cpp), the server's numbering
// (NumeracjaSerwera.cpp) and the giver (DawcaKluczy.cpp). Not for other callers: core/Liczniki.h
// is what they include.
namespace core::liczniki
{

// The engine of the database, asked here alone: an SQLite file, else a server.
bool jestSqlite(QSqlDatabase db);
// The schema's spelling of a table; empty for a name that is none of the schema's.
QString nazwaTabeli(const QString &table);
// Whether the table's rows carry keys IDUni (clients, bookings).
bool maKlucze(const QString &table);
QString bladZapytania(const QSqlQuery &q);
// Whether the character shows as one of its own (the rule of the installation's letter).
bool znakWidoczny(char32_t c);
// The number a key carrying `litera` was made from; -1 for a key of another form.
qint64 numerKlucza(const QString &klucz, const QString &litera);
// The highest number a key of `table` (schema spelling) carrying `litera` was made from; 0 when
// none, -1 when it cannot be read.
qint64 najwyzszyKlucz(QSqlDatabase db, const QString &table, const QString &litera);
// Sets the counter of the table (schema spelling) of an SQLite file to `numer` where it is lower
// or missing; `odczytany`, where given, the counter as read in the same transaction.
bool ustawLicznik(QSqlDatabase db, const QString &name, qint64 numer, QString *blad,
                  const std::optional<std::optional<qint64>> &odczytany = std::nullopt);
// The refusal where the numbers of a table leave none for a new row.
QString brakNumeru(const QString &name, qint64 numer);
// The counter of the table (schema spelling) and its highest ID; -1 when it cannot be read.
// `licznik` gets the counter as read.
qint64 numerLicznikow(QSqlDatabase db, const QString &name,
                      std::optional<qint64> *licznik = nullptr);
// Whether every key of the numbers od..od+ile-1 carrying `litera` is free in `name`; empty when
// it cannot be read.
std::optional<bool> kluczeWolne(QSqlDatabase db, const QString &name, const QString &litera,
                                qint64 od, int ile);

// What the numbers given stand at or under, where the mark read is `znak` (the mark beside the
// program for `name` and `litera`): the mark, or where it is what this run wrote ahead on a
// server, the highest number this run gave. The bound a number from the server's numbering
// passes and the height it is lifted to, so that a save does not lift the numbering above the
// numbers the mark holds in reserve (a lift waits for every desk that holds the table).
qint64 granicaNadanych(const QString &name, const QString &litera, qint64 znak);
// Where the server's numbering gave a number that does not pass (set back under the running
// desk, or a key put in above it by other means), the numbers the mark holds in reserve are no
// longer counted on: the numbers given stand under the whole mark again, and the numbering is
// lifted above it before the next number is taken.
void bezZapasuZnaku(const QString &name, const QString &litera);

// The server's numbering of `name` lifted to `numer` where this run does not know it to stand
// there yet.
bool podniesNumeracjeDo(QSqlDatabase db, const QString &name, qint64 numer, QString *blad);
// The giver on a server: `ile` numbers of its numbering, above the mark, each one's key free.
qint64 numeryNaSerwerze(QSqlDatabase db, const QString &name, const QString &litera, int ile,
                        QList<qint64> *numery, QString *blad);
// A new row on PostgreSQL with no number given, its number, its key's check and its values in
// one statement: its ID, -1 where the number does not pass, 0 with *blad where the server
// refuses.
int wierszPodNastepnymNumerem(QSqlDatabase db, const QString &name, const QStringList &columns,
                              const QVariantList &values, const QString &litera, QString *blad);

} // namespace core::liczniki
