#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A database file chosen by the user (an archive copy, a data package) comes from outside the
// program: it is opened read-only and checked whole before a single row of it is used, so that
// a file that is damaged, of another program or hand-edited cannot change the main database
// half-way, nor put into it values its columns cannot hold or entry would refuse.
namespace maintenance
{

// How the check weighs the values of a file's columns: each of its column's type (a whole number
// within the column's range, a number, a text within the column's width) and, in the columns
// entry takes by a rule (amounts, exchange rates), one that rule takes.
enum class PrzyjecieWartosci {
    // A file of another office's rows, or one leaving for another office (a package merged, a
    // package built): refused for the first value that does not fit.
    Odmowa,
    // The office's own data, and a file taken into a database file (an archive and the secured
    // copy as they are built, a restore into a file, an import): a file holds every value as it
    // is, and so does the file that takes it; none refuses it, and those that do not fit are
    // listed (WynikSprawdzenia::wartosci), to be named as the windows show their rows.
    Lista,
    // A file restored into a server database: refused for the first value the server's column
    // cannot hold as it is (one not of its type or range, a text past its width, a number a
    // 4-byte real gives back otherwise); those entry refuses, held as they are, are listed.
    Serwer,
};

struct WymaganiaPliku {
    // Tables of the schema the file must hold; each must have ID.
    QStringList tabele;
    // Further columns a table must have (the keys and references a merge reads).
    QMap<QString, QStringList> kolumny;
    // The file may also be a plain file without the database password.
    bool takzeBezHasla = false;
    // Tables merged by IDUni: each of their rows with an ID must have a key of its own, neither
    // empty nor shared with another row (a merge would drop or duplicate rows silently).
    QStringList kluczeUni;
    // A file to become the main database: a missing key IDUni counts as the one the start-up
    // fills in (ID and the installation's letter).
    bool idJakoKlucz = false;
    // A file to become the main database: a table's counter missing or below its highest ID is
    // raised when the file is taken (przygotujPlikBazy), so it does not refuse the file.
    bool licznikiPodnoszone = false;
    // How the file's values are weighed (PrzyjecieWartosci).
    PrzyjecieWartosci wartosci = PrzyjecieWartosci::Odmowa;
    // A key of literaKluczy at the last number the program gives (2147483647) is no fault of
    // the file: it adds no row of its own (an archive, a package, a copy as they are built), or
    // its rows are the office's own coming back (restore, import), after which only a new row
    // is refused. A merged package's keys keep room for a new row of the office that takes them.
    bool ostatniNumer = false;
    // The letter of the installation that takes the file's rows (restore, merge: that of the
    // main database): a key of its letter in the file must leave a number for a new row. A file
    // to become the main database (idJakoKlucz) is held to its own letter.
    QString literaKluczy;
};

// A value of a file that does not fit its column, or that entry refuses.
struct WartoscPliku {
    QString tabela;
    QString kolumna;
    QVariant id; // the row's ID in the file
    QVariant wartosc;
    QString typ;    // what the column holds (opisTypu), where the value is not of it
    QString regula; // what entry says of it, where it is of the column's type
};

struct WynikSprawdzenia {
    bool ok = false;
    QString blad; // why the file was refused, in Polish, without the file's path
    bool kluczeUni = false; // refused for the IDUni keys of a merged table
    // Refused for a value of a row, the file itself being one the program takes.
    bool wartosc = false;
    // PrzyjecieWartosci::Lista and Serwer: the values taken that do not fit, in the order of the
    // check (tables in the schema's order, rows by ID), at most kNajwiecejWartosci of each
    // table; `wiecejWartosci` when there are more.
    QList<WartoscPliku> wartosci;
    bool wiecejWartosci = false;
};

inline constexpr int kNajwiecejWartosci = 100;

// A value of the list, as the operator is told it: the row as the windows show it, read from
// `db` (the row `id` there: the file's, or the one it became in the database that took it), the
// column, the value, what does not fit, and the window in which it is mended.
QString opisWartosciPliku(QSqlDatabase db, const WartoscPliku &w, const QVariant &id);

// The message that lists such values: `naglowek`, then one line for each of the first 20, and
// how many more there are.
QString tekstWartosci(const QString &naglowek, const QStringList &wiersze, bool wiecej);

// The same list for a file taken as it is (a restore, an import): `co` says what holds them
// ("Odzyskane dane zawierają").
QString tekstPrzyjetychWartosci(const QString &co, const QStringList &wiersze, bool wiecej);

// What a file must hold to be restored from: the eight tables the restore reads, with their IDs,
// the keys of clients and bookings and every reference the restore translates; every booking
// with a key of its own, since the restore knows bookings by their keys.
WymaganiaPliku wymaganiaArchiwum();

// What a data package must hold to be merged: clients and bookings with ID and IDUni, the
// bookings' client reference IDP; every row of both with a key of its own.
WymaganiaPliku wymaganiaPaczki();

// What a file must hold to serve as the main database: TS_Ustawienia, TS_Klienci and
// TS_Zgloszenia at least, ID the row key of every table, keys IDUni of clients and bookings
// that a data package of it would pass; without a key or with the database password (only with
// the password when `tylkoZHaslem`).
WymaganiaPliku wymaganiaBazy(bool tylkoZHaslem = false);

// The value of the file's header field user_version that a file built by the program carries
// while it is written: the builder sets it with the empty tables and clears it in the
// transaction that completes the file, so that a file whose writing was cut off is never taken.
inline constexpr int kPlikNieukonczony = -1;

// Opens `path` read-only on the connection `connectionName` (replacing what it was open on) with
// the database password (and, when allowed, without one) and checks it: the engine's quick
// check; the file's build (czyBudowaProgramu); the tables and columns required, and in every
// table of the schema that the file holds (those required or not) ID the table's row key and,
// in every column of the schema (ID included), only values of the column's type: whole numbers
// within the column's range in integer and bit columns, numbers in real columns, texts within
// their width in text columns, and in the columns entry takes by a rule (amounts, exchange
// rates) only values that rule takes (dictionaries::bladWartosci), weighed as
// wymagania.wartosci says: a refusal for a value entry refuses names the row as the windows show
// it (opisWartosci), the value, what entry says of it and in which window it is mended; one
// for a value a server cannot hold names the row so too, and the way to get the data back;
// then the keys of kluczeUni. The connection stays open only when
// the file passed; the caller closes it with zamknijPlikZewnetrzny.
WynikSprawdzenia otworzPlikZewnetrzny(const QString &connectionName, const QString &path,
                                      const WymaganiaPliku &wymagania);

// What the engine and the folder show of a file that the engine would not open.
struct OdczytPliku {
    // A plain file: its first bytes are the engine's own header.
    bool jawny = false;
    // The engine's extended code of reading the file's schema as the program reads it, with the
    // program's password where the file is not plain.
    int kodSilnika = 0;
    // The engine's write-ahead log lies beside the file.
    bool dziennik = false;
    // The size of the pages in which the program's password reads the file, where those are
    // not the program's; 0 when it reads it in none.
    int stronyHasla = 0;
};

// Why such a file is refused, in Polish, without the file's path: the password is named only
// where it may be the cause (an encrypted file that it reads in no page size; a plain file where
// the command takes only protected ones), a log that cannot be read where the file lies with the
// way out, else that the file cannot be read as the program's database.
QString powodNieczytelnosci(const OdczytPliku &o, bool takzeBezHasla);

// The message of a refused file, one for every command that takes a file from outside: the
// command's own lines (`naglowek`), then the reason the check found.
QString tekstOdmowy(const QString &naglowek, const WynikSprawdzenia &w);

// Copies the file at `path` into a new file `cel` (replaced) through the engine, so that the copy
// holds what the engine sees of it, the rows of a write-ahead log beside it included; under the
// same key (the database password, or none for a plain file) and without the log's mode. False
// with the reason when the engine cannot read the file or write the copy.
bool kopiujPlikZewnetrzny(const QString &path, const QString &cel, QString *blad);

// Brings a file about to become the main database (a copy of the program's own, checked by
// otworzPlikZewnetrzny with wymaganiaBazy) to what the program lives by, whatever its stored
// version: the tables, columns and indexes of the schema it lacks made, the retired indexes
// dropped, and every table's counter raised to the highest number it used (its counter, its
// highest ID, the numbers of the keys IDUni with the installation's letter). One transaction;
// false with the reason, the file as it was, when that cannot be done.
bool przygotujPlikBazy(const QString &path, QString *blad);

// Closes the connection of otworzPlikZewnetrzny and removes what opening the file made beside
// it (the engine's log and index of a file in write-ahead mode, when they were not there
// before): the file's folder is left as it was.
void zamknijPlikZewnetrzny(const QString &connectionName);

// The columns of the schema's table `table` (without ID and IDTemp) that both connections have,
// in the schema's spelling and order: the columns a merge copies.
QStringList wspolneKolumny(QSqlDatabase a, QSqlDatabase b, const QString &table);

} // namespace maintenance
