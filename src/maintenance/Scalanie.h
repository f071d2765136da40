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
// the keys read from the main database. What an incoming row is here is told in Rozpoznanie.h,
// how rows of tables without keys come in in PrzyjecieSlownika.h.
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

// Writes `v` to *json as a JSON value the server reads back as the driver would bind it: a whole
// number, a number to its last bit, a text escaped. Whether `v` is of such a kind (json may be
// null to ask only).
bool wJson(const QVariant &v, QString *json);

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
// at a time (a batch's texts made on a thread of their own while the next batch is written),
// the progress shown and the windows served between batches. False with *blad.
bool przekluczZajete(QSqlDatabase baza, const QList<Zajety> &zajete, const QString &skad,
                     QStringList *opisy, QList<NowyKlucz> *wpisy, QString *blad);

// Why the transaction of a restore or a merge on `baza` did not begin or end (`tekst`, the
// engine's words, as the program reads them): a database file another desk is writing, or a
// server's deadlock or busy row, is said in the busy words.
QString bladTransakcji(QSqlDatabase baza, const QString &tekst);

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
