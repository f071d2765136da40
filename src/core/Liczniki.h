#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The numbers from which rows take their IDs and clients and bookings their keys IDUni (the ID
// followed by the installation's letter). A key once given is never given again: whatever
// renumbers the bookings of a file (the securing, the re-index, a copy taken as the main file)
// leaves the file's counters above every number a key was made from.
namespace core {

// The highest ID the program's keys hold (a 32-bit int). A counter at it leaves no number for a
// new row.
inline constexpr qint64 kNajwyzszeId = 2147483647;

// The counter of the schema's table `table` in an SQLite file: the last number it gave; none
// when the file holds none for the table (or is no SQLite file). *ok false when it cannot be
// read.
std::optional<qint64> licznikTabeli(QSqlDatabase db, const QString &table, bool *ok = nullptr);

// The installation's letter of a file: the first settings row's IDUni, "A" without one (the
// letter the first-run defaults give).
QString literaInstalacji(QSqlDatabase db);

// The highest number a new row of `table` must stay above: the table's counter, its highest ID
// and, for the tables keyed by IDUni, the number of every key that carries `litera`. -1 when it
// cannot be read.
qint64 najwyzszyUzytyNumer(QSqlDatabase db, const QString &table, const QString &litera);

// Sets the counter of `table` of the SQLite file open on `db` to `numer` where it is lower or
// missing; a higher counter stays. False, with the reason, when `numer` leaves no number for a
// new row or the counter cannot be written.
bool podniesLicznik(QSqlDatabase db, const QString &table, qint64 numer, QString *blad);

// Every table's counter of the SQLite file on `target` raised to the highest number used in
// `source` (najwyzszyUzytyNumer with the letter of `source`); the same file may be both.
bool przeniesLiczniki(QSqlDatabase source, QSqlDatabase target, QString *blad);

// Whether `klucz` is one this installation gave: digits followed by `litera`.
bool kluczInstalacji(const QString &klucz, const QString &litera);

// The number of a fresh key for a booking that gets one on an edit (its key is another
// installation's, or none): on an SQLite file the next number of the bookings' counter, which
// is taken, since the booking's own ID may be one a key was made from before a renumbering; on
// a server, whose bookings are never renumbered, `id` itself. -1 on a failure.
qint64 numerNowegoKlucza(QSqlDatabase db, qint64 id);

// The way out of keys given twice: of the bookings that share a key, the oldest (lowest ID)
// keeps it and each newer one gets a fresh key from the bookings' counter, which is raised past
// it. One transaction on an SQLite file; `zmiany` gets a line per booking changed ("ID 7: 5A →
// 14A"). Nothing is done on a server database, whose bookings are never renumbered.
bool nadajNoweKlucze(QSqlDatabase db, QStringList *zmiany, QString *blad);

} // namespace core
