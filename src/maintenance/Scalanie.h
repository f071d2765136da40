#pragma once

#include "core/SqlCipherDriver.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/NoweKlucze.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// What the restore of an archive and the import of a data package share: the reading of a row of
// the chosen file by column name, the writes of a row into the main database, the progress and
// the keys read from the main database.
namespace maintenance
{

// The values of chosen columns of the current row of a query, found by name in any letter case
// (a server gives its names in lower case).
class OdczytWiersza
{
public:
    OdczytWiersza(const QSqlQuery &q, const QStringList &kolumny);
    // Reads the current row; afterwards value(i) is the value of kolumny[i] (Null when the
    // query has no such column), id() that of ID.
    void czytaj(const QSqlQuery &q);
    const QVariant &value(int i) const { return m_wartosci.at(i); }
    const QVariant &id() const { return m_id; }

private:
    QVector<int> m_indeksy;
    int m_indeksId = -1;
    QVector<QVariant> m_wartosci;
    QVariant m_id;
};

// Reads every row of an executed query to its end: the row's ID and the values of `kolumny`
// (found by name in any letter case, Null where the query has no such column) go to `wiersz`,
// which returns false to stop there (its reason in *blad). On the program's database files the
// values are taken from the engine's row while it holds it: one value per column read, where a
// value per column of the row and a copy of each cost as much again on a long read.
// False with *blad when the query failed or `wiersz` stopped it.
using CzytanyWiersz = std::function<bool(const QVariant &id, QVector<QVariant> &&wartosci)>;
bool czytajWiersze(QSqlQuery &q, const QStringList &kolumny, const CzytanyWiersz &wiersz,
                   QString *blad);

// Writes rows of one table of the main database with bound values, leaving out the columns
// whose value is Null (an added row keeps Null or the default there, an updated one its own
// value). Each set of columns written has its statement, prepared once.
class ZapisWierszy
{
public:
    ZapisWierszy(QSqlDatabase db, const QString &table, const QStringList &kolumny);
    // Adds a row of `wartosci` (one per column, Null left out); its new ID, or 0 with *blad.
    qint64 dodaj(const QVector<QVariant> &wartosci, QString *blad);
    // How many rows dodajWiele takes at once: on a PostgreSQL server a few hundred, since a
    // restore into an empty server otherwise waits for a round trip a row; elsewhere one (a
    // database file waits for no round trip, and SQL Server gives the new IDs of several rows
    // in no certain order).
    int wierszyNaRaz() const;
    // Adds `wiersze` (at most wierszyNaRaz(), each as dodaj takes it) in one statement, their
    // new IDs to *ids in the order of the rows. When the statement fails, the rows are added
    // again one by one from where it began, so that the error is the one dodaj gives for the
    // row that fails, whose place in `wiersze` goes to *zly (the rows before it are then
    // written: the caller's transaction is to roll back). False with *blad.
    bool dodajWiele(const QVector<QVector<QVariant>> &wiersze, QVector<qint64> *ids,
                    QString *blad, int *zly);
    // Writes the non-Null `wartosci` into the row `id` (none when it is empty); false with *blad.
    bool zmien(qint64 id, const QVector<QVariant> &wartosci, QString *blad);

private:
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_kolumny;
    QHash<QByteArray, QSqlQuery> m_zmiany;
    // dodaj's statements by the columns they write (one mark a column).
    QHash<QByteArray, QSqlQuery> m_dodaniePojedyncze;
    // dodajWiele's statements by their text, each parsed once by the server; the columns as
    // the server names them (empty where it has none of that name) and those that have a
    // default, which a Null leaves to it (read once).
    QHash<QString, QSqlQuery> m_dodania;
    QStringList m_nazwy;
    std::optional<QVector<bool>> m_zDomyslna;
};

// `wartosci` without the values that equal those `zapisane` holds (of the same type, whole
// numbers of any width alike; texts to the letter, numbers to the last bit): what an update of
// that row still has to write (Null is never written).
QVector<QVariant> tylkoRozne(const QVector<QVariant> &wartosci,
                             const QVector<QVariant> &zapisane);

// A row of a main table found by its universal key: its ID, and what the merged row of that key
// still has to write there (its values without those the row already holds, see tylkoRozne;
// empty, or all Null, when it holds them all).
// `zapisany`: the merge itself wrote or added the row, so its stored values are no longer those
// compared and a further row of the key writes whole.
struct WierszKlucza {
    qint64 id = 0;
    QVector<QVariant> zmiany;
    bool zapisany = false;
    QString zrodlo; // ZrodloKlucza as stored (ZnakiWierszy tells whether it is an identity)
};

// Finds the rows of a main table by IDUni a batch of keys at a time through the table's index,
// so a merge reads only the rows its file names, however large the table.
class SzukanieKluczy
{
public:
    // At most this many keys to one statement (well below every engine's limit of bound values).
    static constexpr int kPartia = 250;

    SzukanieKluczy(QSqlDatabase db, const QString &table, const QStringList &kolumny);
    // For each key of `nowe` (at most kPartia, none empty; the values of `kolumny` the merge
    // brings for it) the first row by ID whose IDUni is the very same text (a server comparing
    // without letter case or trailing spaces finds no other row), with what differs; keys
    // without a row are left out, keys already in *wynik kept. On the program's database files
    // the stored values are compared in the engine's row, not made into values first.
    // False with *blad.
    bool szukaj(const QHash<QString, QVector<QVariant>> &nowe, QHash<QString, WierszKlucza> *wynik,
                QString *blad);

private:
    QString m_table;
    QStringList m_kolumny;
    QSqlQuery m_q;
    bool m_znak = false; // the table holds its rows' identities (ZrodloKlucza)
    bool m_gotowe = false;
};

// The places of `kolumny` among the columns of an executed query, found by name in any letter
// case; -1 where the query has no such column.
QVector<int> indeksyKolumn(const QSqlQuery &q, const QStringList &kolumny);

// The values at `indeksy` (-1: Null) of the row the engine holds on `s` of the program's own
// driver, as czytajWiersze gives them; read under core::RowLock.
QVector<QVariant> wartosciWiersza(sqlite3_stmt *s, const QVector<int> &indeksy);

// Finds the main row of each row of a file as the file's row is read, where the main database
// is a database file as the file is: the first row by ID whose IDUni is the very same text,
// compared with the file's row where both lie in the engine, so that a value is made only of
// what differs (an unchanged row, the most common, has none made). Each search reads the main
// table as it stands, the rows the merge wrote before it included.
class SzukanieWSilniku
{
public:
    SzukanieWSilniku(QSqlDatabase db, const QString &table, const QStringList &kolumny);
    // The file's row held on `plik`, its values of the columns at `indeksy` (-1: none) and its
    // key `klucz` (not empty). In the columns where `zamienione` is true the value of `zamiany`
    // stands for the file's own (a reference translated to the main ID; Null: none). *wynik
    // gets the main row, with what differs of the values the file's row brings (Null is never
    // written), or nothing when there is none. False with *blad.
    bool szukaj(const QString &klucz, sqlite3_stmt *plik, const QVector<int> &indeksy,
                const QVector<bool> &zamienione, const QVector<QVariant> &zamiany,
                std::optional<WierszKlucza> *wynik, QString *blad);

private:
    QSqlQuery m_q;
    bool m_gotowe = false;
    bool m_znak = false;
    QString m_table;
    QStringList m_kolumny;
};

// The value of a reference of a row that came in: the ID in the main database of the row the
// file's ID was taken for; Null when the file brought no row of that ID, which may name another
// row here. Null, and 0 or below (none), stay as they are.
QVariant przetlumacz(const QHash<qint64, qint64> &mapa, const QVariant &wartosc);

// What names a row of a table without keys to the operator, as its window shows it and refuses
// a second row of: a vehicle's registration, a driver's name, a country's name, a region's
// country and name, a favourite's name. Empty for a table whose rows have keys.
QStringList kolumnyNazwy(const QString &tabela);

// Whether the file on `plik` (an archive, a package) was made of this very database, whose
// identity is `tutaj` (tozsamoscBazy), or of one put back from its dump: it carries that
// identity. A file of a version that kept none is of another database. It tells which marks of
// 1.0.726 are this database's own and whether an archive's list of renamed rows is this
// database's; it never makes a row of a table without keys its row by ID.
bool plikTejBazy(QSqlDatabase plik, const QString &tutaj);

// The rows of a table without keys (kolumnyNazwy) that a file (an archive, a package) brings,
// and how they come in.
struct SlownikPliku {
    QString tabela;
    // The reference columns of the table and the maps of the tables they point into (a region's
    // country).
    QHash<QString, const QHash<qint64, qint64> *> odwolania;
    // Only the file's rows of these IDs (those the rows brought point at); every row when Null.
    const QSet<qint64> *tylko = nullptr;
    // Told the file's ID of each row before it is added.
    std::function<void(const QVariant &)> dodawany;
};

// The one rule by which every path that brings rows of a table without keys from a file takes
// them. A row whose identity (core::kKolumnaTozsamosci) is here is that row, whatever its ID
// or name now; identities are matched first, for every row of the file. A row not found so
// (one without an identity, made before it, or one this database does not hold) is the row of
// its ID only where that row is named the same (kolumnyNazwy, its references translated first:
// a region's country as this database numbers it), otherwise the first row by ID of its name:
// a copy of a database (a server's dump put back, a file put back or copied to a server) gives
// its new rows the IDs the other copy gives others, so an ID alone never tells, whatever the
// database's identity (IdBazy) says; and the windows hold one row of a name, so a row named the
// same is the one the operator knows by it (the countries every database begins with, a vehicle
// entered at two offices). A row found by none of these is added (its references translated,
// its identity kept), and a later row of the file named as one added is that one. The main rows
// relied on, however found, are held until the commit (a desk deleting or renaming one waits).
// `mapa` gets the main ID of every file row taken, `dodane` the file IDs of the rows added.
// False with *blad.
bool przyjmijSlownik(QSqlDatabase plik, QSqlDatabase baza, const SlownikPliku &slownik,
                     QHash<qint64, qint64> *mapa, QSet<qint64> *dodane, QString *blad);

// A row of a main table as a restore or a merge finds an incoming row among them.
struct WierszGlowny {
    qint64 id = 0;
    QString klucz;  // IDUni; empty where the row has none
    QString zrodlo; // ZrodloKlucza as stored: its identity, or a value that is none (ZnakiWierszy)
};

// Which stored values of ZrodloKlucza are a client's or a booking's identity. The identity is
// made with the row (core::znakNadania), one for each row, and stays with it. Rows saved before
// it existed hold none; rows given keys under version 1.0.726 hold the identity of the database
// whose desk gave the key (TS_Ustawienia.IdBazy), the same on every row that database gave a key
// then, which names no row. Both look alike (a UUID), so such a value is told by what only it
// can be: the identity of this database or of the file that comes in, or a value two rows or
// more carry (in the file's clients and bookings, or in the table here). A database of 1.0.726
// that gave a single key of all, seen only through a third office, is the one such value not told.
class ZnakiWierszy
{
public:
    QString tutaj;        // this database's identity
    bool tejBazy = false; // the file is of this very database (plikTejBazy), or of its dump
    // How many rows here carry `znak` (two for two or more); -1 with the reason in *blad. Asked
    // only of a value not yet known; none (empty) where the caller read every row before.
    std::function<int(const QString &znak)> wierszyTutaj;
    QString blad;

    // The identity a stored `znak` gives its row: `znak` itself, or empty where it is none.
    QString tozsamosc(const QString &znak);
    // What the caller found: `wierszy` rows here carry `znak`.
    void policzone(const QString &znak, int wierszy);
    // `znak` names no row.
    void niczyj(const QString &znak) { m_niczyje.insert(znak); }
    // Whether `znak` is known to name no row (without asking wierszyTutaj).
    bool znanyNiczyj(const QString &znak) const
    {
        return znak.isEmpty() || znak == tutaj || m_niczyje.contains(znak);
    }

private:
    QSet<QString> m_niczyje;
    QSet<QString> m_wlasne;
};

// The values of ZrodloKlucza of `plik` (an archive, a package) that name no row: its database's
// identity and the values two of its client and booking rows or more carry; with this database's
// identity `tutaj`, and whether the file is of this database. False with *blad.
bool znakiWierszy(QSqlDatabase plik, const QString &tutaj, ZnakiWierszy *znaki, QString *blad);

// Finds the rows of a main table by their identity (ZrodloKlucza) through its index.
class SzukanieTozsamosci
{
public:
    SzukanieTozsamosci(QSqlDatabase db, const QString &table);
    // For each of `znaki` (at most SzukanieKluczy::kPartia, none empty) the first two rows by
    // ID that carry it, IDs first; a value no row carries is left out. False with *blad.
    bool szukaj(const QStringList &znaki, QHash<QString, QVector<WierszGlowny>> *wynik,
                QString *blad);
    // How many rows carry `znak` (two for two or more); -1 with *blad.
    int ile(const QString &znak, QString *blad);

private:
    QString m_table;
    QSqlQuery m_jeden;
    QSqlQuery m_wiele;
    bool m_znak = false;
    bool m_gotowyJeden = false;
    bool m_gotowyWiele = false;
};

// What an incoming row is in the main table: the main row it is (`id`), or none (0), it comes
// in as a new one; `zajety`, the main row that holds its key but is another row, to take a new
// key; `pozniej`: not yet to be told, the main row of its key carrying an identity another
// incoming row may bring (the caller asks again once every other row is in).
struct Rozpoznanie {
    qint64 id = 0;
    qint64 zajety = 0;
    bool pozniej = false;
};

// The rows of a main table by ID, by key (the first row by ID of each key) and by identity
// (ZrodloKlucza carried by one row only), read once.
struct WierszeGlowne {
    QHash<qint64, QString> klucze; // ID -> IDUni
    QHash<qint64, QString> zrodla; // ID -> ZrodloKlucza, rows that have one
    QHash<QString, qint64> poKluczu;
    QHash<QString, qint64> poZrodle;
    QSet<QString> wspolne; // values of ZrodloKlucza two rows or more carry
    std::optional<WierszGlowny> wiersz(qint64 id) const;
    std::optional<WierszGlowny> wierszKlucza(const QString &klucz) const;
    std::optional<WierszGlowny> wierszZrodla(const QString &zrodlo) const;
};

// Reads the rows of a main table (with their keys and ZrodloKlucza where `zKluczem`); false with
// *blad.
bool wczytajWierszeGlowne(QSqlDatabase db, const QString &table, bool zKluczem,
                          WierszeGlowne *wiersze, QString *blad);

// What an incoming row of a restore or a merge (its key `klucz`, empty where it has none, and
// its stored ZrodloKlucza `znak`) is in the main table, the one rule of every such path. Two rows
// are one row exactly when they carry one identity, whatever their keys: the row `poTozsamosci`
// (found by the row's identity, looked for before any key) is the incoming row. Without it, by
// the main row holding its key (`poKluczu`) where the row has a key, by its ID (`poId`) only where
// it has none and the row of that ID none either. Two rows of one key are one row where neither
// has an identity (both from before it, or of 1.0.726); where their identities differ, or one
// has one and the other not, they are two: the incoming row comes in and the main row is
// `zajety`, unless it carries an identity and `ostatni` is false (`pozniej`: another incoming
// row may be that one). Where both carry this database's identity as 1.0.726 stored it and the
// file is of this database (a desk gave the key again after a server was put back from its
// dump), `rozne` (whether the rows' values differ) tells: same values, one row; else two.
// `przenosi`: the caller writes the incoming key into the row found by identity (a merge), so a
// main row holding that key is another row the same way.
Rozpoznanie rozpoznajWiersz(const QString &klucz, const QString &znak, ZnakiWierszy &znaki,
                            const std::optional<WierszGlowny> &poTozsamosci,
                            const std::optional<WierszGlowny> &poKluczu,
                            const std::optional<WierszGlowny> &poId, bool przenosi, bool ostatni,
                            const std::function<bool()> &rozne = {});

// An incoming row (`przyjety`, its ID here) that came in under a key a desk of this database had
// given another row (`wiersz`) meanwhile: that row takes a new key once every incoming row is in.
struct Zajety {
    QString tabela;
    qint64 wiersz = 0;
    qint64 przyjety = 0;
    QString klucz;
};

// The rows `zajete` take new keys of this installation's letter from the giver (no installation
// gives another office's letter), each keeping its identity (ZrodloKlucza); called once the
// numbering stands above every key that came in. `opisy` gets a line for
// each: the row as the windows show it, its old and new key, and the incoming row that holds
// the old one (`skad`: "z archiwum", "z paczki"); `wpisy` the same as the list of renamed rows
// keeps it (zapiszNoweKlucze). The rows are written and described a batch
// at a time, the progress shown and the windows served between batches. False with *blad.
bool przekluczZajete(QSqlDatabase baza, const QList<Zajety> &zajete, const QString &skad,
                     QStringList *opisy, QList<NowyKlucz> *wpisy, QString *blad);

// Why the transaction of a restore or a merge on `baza` did not begin or end (`tekst`, the
// engine's words, as the program reads them): a database file another desk is writing, or a
// server's deadlock or busy row, is said in the busy words.
QString bladTransakcji(QSqlDatabase baza, const QString &tekst);

// Holds until the commit the main rows of `tabela` that the rows of a file (an archive, a
// package) are found as, in the one order of every write: by ID over the whole table, before
// the first of them is written, not a batch at a time in the file's order or its keys' (text
// puts "100A" before "99A"), which would wait for a desk holding them by ID while that desk
// waits here. `znajdz` gives the IDs of those rows as the table holds them now; they are held,
// and found again under the hold until every row found is held (a row another desk gave or took
// a key meanwhile is found or not the next time). A database file needs no hold: the
// transaction holds the whole file, and `znajdz` is asked once. False with *blad.
bool trzymajZnalezione(QSqlDatabase baza, const QString &tabela,
                       const std::function<bool(QSet<qint64> *ids)> &znajdz, QString *blad);

// The progress bar of the main window for one operation: shown from the start (its position is
// kept), hidden on every way out. pracuj() lets the window events run, often enough to keep the
// windows painted and cheap enough for a million rows.
class PostepScalania
{
public:
    PostepScalania();
    ~PostepScalania();
    PostepScalania(const PostepScalania &) = delete;
    PostepScalania &operator=(const PostepScalania &) = delete;

    void ustaw(int procent);
    void status(const QString &text);
    void pracuj();

private:
    ArchiveProgress *m_p;
    QElapsedTimer m_od;
};

} // namespace maintenance
