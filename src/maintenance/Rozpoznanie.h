#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// What an incoming client or booking of a restore or a merge is in the main table: the rows
// found by identity and by key, which stored values are an identity, and the hold of the main
// rows found.
namespace maintenance
{

// Whether the file on `plik` (an archive, a package) was made of this very database, whose
// identity is `tutaj` (tozsamoscBazy), or of one put back from its dump: it carries that
// identity. A file of a version that kept none is of another database. It tells which marks of
// 1.0.726 are this database's own and whether an archive's list of renamed rows is this
// database's; it never makes a row of a table without keys its row by ID.
bool plikTejBazy(QSqlDatabase plik, const QString &tutaj);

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

} // namespace maintenance
