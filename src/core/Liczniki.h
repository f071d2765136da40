#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// The numbers from which rows take their IDs and clients and bookings their keys IDUni (the ID
// followed by the installation's letter). A key once given is never given again: whatever
// renumbers the bookings of a file (the securing, the re-index, a copy taken as the main file)
// leaves the file's counters above every number a key was made from. Kept by what each part
// keeps: the file's counters and the keys a database holds (Liczniki.cpp), the mark beside the
// program (ZnakKluczy.cpp), the server's numbering (NumeracjaSerwera.cpp) and the giver
// (DawcaKluczy.cpp); this header is the one callers include.
namespace core {

// The file beside the program (in its folder, where every desk of the installation reads it)
// that keeps, per letter and table, the highest number a key was given from: a mark no older
// database file taken as the main one can lower.
QString plikZnakowKluczy();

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

// The rule of a letter the operator gives the installation ("Identyfikator bazy"), which ends
// every key it gives and stands first on the mark's lines: one visible character, never a blank,
// a space, a control character or a digit (a key's number and its letter are told apart by
// reading). The operator's message naming the field where `litera` breaks it; empty where it
// keeps it. Every path that sets the letter holds it to this. (A letter an older version stored
// otherwise is still taken, and the mark keeps it; literaBazyDoZgloszenia tells it.)
QString bladLiteryBazy(const QString &litera);

// What the operator is told of a database whose letter breaks bladLiteryBazy's rule (set by an
// older version): the letter, why it matters and the field to mend it in; empty where it keeps
// the rule. sprawdzLitereBazy shows it.
QString literaBazyDoZgloszenia(QSqlDatabase db);
void sprawdzLitereBazy(QSqlDatabase db);

// The highest number a key of `table` (clients, bookings) carrying `litera` was made from in
// the file open on `db`; 0 when none, -1 when it cannot be read.
qint64 najwyzszyNumerKlucza(QSqlDatabase db, const QString &table, const QString &litera);

// The length in bytes from which the mark beside the program, which grows by a line at each
// raise, is written anew with one line per letter and table (about 150 raises).
inline constexpr qint64 kDlugoscZnakow = 4096;

// How far ahead of the numbers given the mark is written on a server: a save whose number passes
// it writes that number and the next kZapasZnaku - 1, and the saves after it whose numbers stand
// under it write nothing (ZnakKluczy.cpp).
inline constexpr qint64 kZapasZnaku = 64;

// The mark of plikZnakowKluczy for the letter and table: 0 when none.
qint64 znakKluczy(const QString &table, const QString &litera);
// Raises the mark to `numer` where it is lower; a mark that cannot be written stays as it was
// (the file's counter still holds the number), and the operator is told once a run; false then.
// What could not be written is held in memory for the run (znakKluczy reads it with the file)
// and goes to the file with the next raise that can be written.
bool podniesZnakKluczy(const QString &table, const QString &litera, qint64 numer);
// The mark raised to `numer` (on an SQLite file: and to the file's counter) once the write of
// the Transaction open on `db` has committed, never for a write that rolls back: every raise of
// a write goes through here, and the raises of one write (its rows, its tables) are written to
// the mark together, once. Where the mark knows no key of the letter while the SQLite file on
// `db` holds some (the mark lost, or the file brought from another computer), the operator is
// told once a run, after the commit. A server's keys raise it too, so that a server database
// rebuilt from an older archive raises its identity above them. `znakPrzed`: the mark as the
// giver read it in this write, after which it set the file's counter to `numer` (so that a
// save reads neither twice); without it both are read here.
void podniesZnakPoZatwierdzeniu(QSqlDatabase db, const QString &table, const QString &litera,
                                qint64 numer, std::optional<qint64> znakPrzed = std::nullopt);

// The highest number a new row of `table` must stay above: the table's counter, its highest ID
// and, for the tables keyed by IDUni, the number of every key that carries `litera` and the mark
// of that letter beside the program. -1 when it cannot be read. It reads every key: for what
// carries the numbers to another file or renumbers one (an archive, a re-index), not for a save.
qint64 najwyzszyUzytyNumer(QSqlDatabase db, const QString &table, const QString &litera);

// Sets the counter of `table` of the SQLite file open on `db` to `numer` where it is lower or
// missing; a higher counter stays. False, with the reason, when `numer` is past the last number
// the program gives (at it, only a new row is refused) or the counter cannot be written.
bool podniesLicznik(QSqlDatabase db, const QString &table, qint64 numer, QString *blad);

// Every table's counter of the SQLite file on `target` raised to the highest number used in
// `source` (najwyzszyUzytyNumer with the letter of `source`); the same file may be both.
bool przeniesLiczniki(QSqlDatabase source, QSqlDatabase target, QString *blad);

// Whether `klucz` is one this installation gave: digits followed by `litera`.
bool kluczInstalacji(const QString &klucz, const QString &litera);

// The one giver of new keys, on a file and on a server: `ile` numbers for keys of `table`
// (clients, bookings) carrying `litera`, the first returned and every one in `numery`, each above
// the mark and each one's key free in the table (asked of its index of keys, one look-up a
// number: every path that brings keys in raises the counter, the server's numbering and the
// mark, so the keys of the table are not read). Where one is taken (put in by other means), or
// on a file the letter has no mark, every key is read once and the numbers go on above the
// highest. Only where the next number comes from differs: on an SQLite file above the table's
// counter and its highest ID, one after another, the counter raised to the last; on a server
// from its numbering (PostgreSQL's sequence, SQL Server's identity), lifted to the mark first
// where this run has not yet, not necessarily one after another (other desks take numbers
// meanwhile). The mark is raised to the last after the commit, so a row added with the number as
// its ID, or a key made of it, takes a number no key of the letter ever had. To be called in the
// caller's transaction. -1 with *blad in Polish when no number is left or the counter cannot be
// written.
qint64 nadajNumeryKluczy(QSqlDatabase db, const QString &table, const QString &litera, int ile,
                         QString *blad, QList<qint64> *numery = nullptr);

// The key row `id` of `table` keeps when it is edited: its own where it is a key of this
// installation; where it is another's, or none, a fresh one from nadajNumeryKluczy, never the
// row's ID and the letter: on a file the ID may be a number a key was made from before a
// renumbering, on a server the row may have been added by a restore or a merge under a number
// its numbering gave before it was raised above the keys that came in. Empty with *blad.
// `zrodlo`, where given, gets what the row's ZrodloKlucza holds: its identity, kept whatever its
// key (none for a row made before identities: an edit gives none).
QString kluczPoprawianego(QSqlDatabase db, const QString &table, const QString &litera, qint64 id,
                          QString *blad, QVariant *zrodlo = nullptr);
// A client's or a booking's identity (ZrodloKlucza), made where the row is made and kept with it
// wherever it goes, whatever its key: a restore or a merge takes two rows for one row exactly
// where both carry the same identity (maintenance::rozpoznajWiersz). A database's identity cannot
// tell that: a server's dump and a copy of a file carry it. Unique to each call.
QString znakNadania();
// This database's own identity (the first settings row's IdBazy), made the first time it is
// asked for. No copy of the settings row writes it over; a server's dump and a copy of the file
// carry it.
QString tozsamoscBazy(QSqlDatabase db, QString *blad);

// Fresh keys, as kluczPoprawianego gives one, for the rows `ids` at once, in the same order
// (the numbers of one call of nadajNumeryKluczy). Empty with *blad; empty without rows.
QStringList kluczeZamiastObcych(QSqlDatabase db, const QString &table, const QString &litera,
                                const QList<qint64> &ids, QString *blad);

// The numbers of `ile` new rows of `table` (clients, bookings) saved together (a booking for
// several persons), taken in one call before the first is added: on an SQLite file the first of
// nadajNumeryKluczy's, row k to be added under the first + k; on a server 0 (its numbers need
// not follow each other: each row takes its own from dodajWierszZKluczem). -1 with *blad.
qint64 numeryNowychWierszy(QSqlDatabase db, const QString &table, const QString &litera, int ile,
                           QString *blad);

// Adds a row of `table` (clients, bookings) with `columns` and `values` and its key IDUni: under
// `numer` (one of numeryNowychWierszy's) or, without one, the number nadajNumeryKluczy gives, as
// its ID and in its key (on SQL Server the ID is the identity's own, the key the giver's). The
// new ID, or 0 with *blad.
int dodajWierszZKluczem(QSqlDatabase db, const QString &table, QStringList columns,
                        QVariantList values, const QString &litera, QString *blad,
                        qint64 numer = 0);

// Adds a new row of `table` with `columns` and `values` (insertRow), and in a table whose rows
// carry an identity (maTozsamosc: vehicles, drivers, countries, regions, favourites) a fresh one
// (znakNadania): every path that makes such a row goes through here. A row that comes from
// another database (a restore, a merge) keeps its own, or none, and never comes this way. The
// new ID, or 0 with *blad where given.
int dodajWierszZTozsamoscia(QSqlDatabase db, const QString &table, QStringList columns,
                            QVariantList values, QString *blad = nullptr);

// After rows that keep their keys were added from `zrodlo` (an archive restored, a package
// merged) to the database on `db`: on an SQLite file the counters of clients and bookings raised
// to the highest number any key of the file's letter in `zrodlo` was made from, and the mark
// with them after the commit; on a server the numbering of clients and bookings stands above
// that number and the mark already (podniesNumeracjeSerwera before the first row; lifted here
// where it does not), and the mark is raised to the number after the commit. In the caller's
// transaction; false with the reason when the numbers leave none for a new row.
bool podniesLicznikiKluczy(QSqlDatabase zrodlo, QSqlDatabase db, QString *blad);

// On a server: its numbering of clients and bookings lifted above this desk's mark of the
// database's letter and, with `zrodlo` (an archive to restore, a package to merge), above every
// key of that letter that the file brings; with `literaZrodla` (a restore, which takes the
// archive's letter with its settings) above that letter's mark and keys too. Each table in a
// short transaction of its own, holding it, committed before the caller writes its first row,
// so that desks saving meanwhile take numbers above every incoming key. Called at a desk's
// start too (no `zrodlo`): a server database rebuilt from an archive or from its own dump gets
// its numbering above the keys each desk gave once that desk starts, and the desk's mark comes
// back to the numbers the server gave. Nothing on a file. False with the reason; where the
// server refuses a number or its numbering stands at the last one, in the words a file gives.
// `nazwaWiersza`, for a restore: names a row of `zrodlo` (its table and ID) as the windows show
// it; a key of the archive at the last number then refuses it naming that row and the way back
// (a file installation takes the archive whole).
using NazwaWiersza = std::function<QString(const QString &table, const QVariant &id)>;
bool podniesNumeracjeSerwera(QSqlDatabase db, QSqlDatabase zrodlo, QString *blad,
                             const QString &literaZrodla = QString(),
                             const NazwaWiersza &nazwaWiersza = {});

// The way out of keys given twice: of the rows of `table` (clients, bookings) that share a key,
// the oldest (lowest ID) keeps it and each newer one gets a fresh key from nadajNumeryKluczy.
// One transaction on an SQLite file; `zmiany` gets a line per row changed ("ID 7: 5A → 14A").
// Nothing is done on a server database, whose rows are never renumbered.
bool nadajNoweKlucze(QSqlDatabase db, const QString &table, QStringList *zmiany, QString *blad);

// The mark beside the program weighed against the keys of the installation's letter that the
// database on `db` holds, before any key is given: at start, and when a file came in (taken as
// the main one, restored, merged; called then in its transaction, before the commit raises the
// mark). Amiss where the mark knows none of a table's keys of the letter while the database
// holds some, and, on a file database, where the database holds a key above the mark (on a
// server the other desks' keys are above a desk's mark as a rule). The operator's text, worded
// for the letter and for whether the mark's file is there; empty when nothing is amiss or the
// operator was told this run already. `literaPrzed`, where a file that came in changed the
// letter from it: the text then says what to do for the office's own data and for another
// office's. `przyjety`, where given, the file that came in (an archive, a package), whose rows
// are in the database's open transaction: its keys are weighed, the database's own only where
// the mark knows none of them. Without it (the start, a file taken as the main one) the mark is
// raised at once to the numbers read where they are above it, so that what the text says holds
// for the rest of the run whatever file is taken later; where it cannot be written they are
// held in memory for the run (podniesZnakKluczy).
QString znakKluczyDoZgloszenia(QSqlDatabase db, const QString &literaPrzed = QString(),
                               QSqlDatabase przyjety = QSqlDatabase());

// znakKluczyDoZgloszenia told at once, as a warning, and counted as told for this run. A server
// desk whose mark knows no key of the letter while the server database holds none either (its
// first start on a new database) is told what to do where the office's data are elsewhere: the
// archive restored, or the desk that holds the office's mark started, before the first save.
void sprawdzZnakKluczy(QSqlDatabase db);

} // namespace core
