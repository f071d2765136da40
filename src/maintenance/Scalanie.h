#pragma once

#include "maintenance/MaintenanceState.h"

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
// value). The update statements are prepared once per set of columns.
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
    QString zrodlo; // ZrodloKlucza, empty where unknown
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
    bool m_gotowe = false;
};

// The value of a reference of a row that came in: the ID in the main database of the row the
// file's ID was taken for; Null when the file brought no row of that ID, which may name another
// row here.
QVariant przetlumacz(const QHash<qint64, qint64> &mapa, const QVariant &wartosc);

// A row of a main table as a restore or a merge finds an incoming row among them.
struct WierszGlowny {
    qint64 id = 0;
    QString klucz;  // IDUni; empty where the row has none
    QString zrodlo; // ZrodloKlucza: the database whose desk gave the key; empty where unknown
};

// What an incoming row is in the main table: the main row it is (`id`), or none (0), it comes
// in as a new one; `zajety`, the main row that holds its key but is another row, given that
// key by a desk of another database.
struct Rozpoznanie {
    qint64 id = 0;
    qint64 zajety = 0;
};

// The rows of a main table by ID and by key (the first row by ID of each key), read once.
struct WierszeGlowne {
    QHash<qint64, QString> klucze; // ID -> IDUni
    QHash<qint64, QString> zrodla; // ID -> ZrodloKlucza, rows that have one
    QHash<QString, qint64> poKluczu;
    std::optional<WierszGlowny> wiersz(qint64 id) const;
    std::optional<WierszGlowny> wierszKlucza(const QString &klucz) const;
};

// Reads the rows of a main table (with their keys where `zKluczem`); false with *blad.
bool wczytajWierszeGlowne(QSqlDatabase db, const QString &table, bool zKluczem,
                          WierszeGlowne *wiersze, QString *blad);

// What an incoming row of a restore or a merge (its key `klucz`, empty where it has none, and
// the database that gave it, `zrodlo`, empty where unknown) is in the main table, the one rule
// of every such path: the main row holding its key (`poKluczu`) wherever it has one, whatever
// its ID; by its ID (`poId`) only where it has no key, and then only where that row has none
// either (a row with a key is another row). A main row whose key a desk of this database gave
// (`tutaj`, tozsamoscBazy) is the incoming row only where that came from here too: otherwise
// the incoming row comes in, and the main row is named as `zajety`, to take a new key. An
// archive is a copy of one database, so an archive row without a source was given before its
// database recorded sources, never here since; a package's rows may have passed through an
// installation of an older version, which keeps no source (`paczka`): a row of a package
// without a source is taken by its key alone. Rows from elsewhere are taken by their keys.
Rozpoznanie rozpoznajWiersz(const QString &klucz, const QString &zrodlo, const QString &tutaj,
                            const std::optional<WierszGlowny> &poKluczu,
                            const std::optional<WierszGlowny> &poId, bool paczka = false);

// An incoming row (`przyjety`, its ID here) that came in under a key a desk of this database had
// given another row (`wiersz`) meanwhile: that row takes a new key once every incoming row is in.
struct Zajety {
    QString tabela;
    qint64 wiersz = 0;
    qint64 przyjety = 0;
    QString klucz;
};

// The rows `zajete` take new keys of their own keys' letters from the giver, marked as given
// here; called once the numbering stands above every key that came in. `opisy` gets a line for
// each: the row as the windows show it, its old and new key, and the incoming row that holds
// the old one (`skad`: "z archiwum", "z paczki"). False with *blad.
bool przekluczZajete(QSqlDatabase baza, const QList<Zajety> &zajete, const QString &skad,
                     QStringList *opisy, QString *blad);

// The part of a closing message that names the rows given new keys (przekluczZajete's lines):
// `kiedy` when they were saved ("przed odzyskaniem archiwum"), `czego` what came in
// ("archiwum", "paczki").
QString tekstPrzekluczonych(const QStringList &opisy, const QString &kiedy, const QString &czego);

// Why the transaction of a restore or a merge on `baza` did not begin or end (`tekst`, the
// engine's words): a database file another desk is writing is said in the program's words.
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
