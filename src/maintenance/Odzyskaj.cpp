#include "maintenance/Odzyskaj.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/HasloForm.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/TablicaSerwera.h"
#include "core/Komunikat.h"
#include "dictionaries/OpisWiersza.h"
#include "mainwindow/Slowniki.h"
#include "maintenance/PrzyjecieSlownika.h"
#include "maintenance/Rozpoznanie.h"
#include "maintenance/Scalanie.h"
#include "maintenance/UstawieniaForm.h"

#include <QApplication>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace maintenance
{

namespace
{

const QString kConKopia = QStringLiteral("ConKopia");
const QChar kCr(13);

using Mapa = QHash<qint64, qint64>;

// A reference column of a table and the map of the table it points into.
struct Odwolanie {
    QString kolumna;
    const Mapa *mapa;
};

struct Tabela {
    QString nazwa;
    Mapa *mapa = nullptr;       // archive ID -> main ID of the rows added
    bool poIDUni = false;       // a row without its key IDUni is left out
    QList<Odwolanie> odwolania; // translated in the rows added
    int postep = 0;             // the progress position once the table is done
};

struct Kontekst {
    QSqlDatabase archiwum;
    QSqlDatabase baza;
    std::function<void(const QVariant &)> pokazId;
    PostepScalania postep;
    int dodane = 0;
    QString blad;
    // The main settings row the archive's was written over.
    QVariant ustawienia;
    QList<Zajety> zajete;
    QString tutaj; // this database's identity
    bool tejBazy = false; // the archive is of this very database (plikTejBazy)
    ZnakiWierszy znaki = {}; // which marks of the archive and here are rows' identities
    // The archive IDs of the rows of the tables without keys that were added.
    QHash<QString, QSet<qint64>> dodaneSlownikow = {};
};

QString bladZapytania(const QSqlQuery &q)
{
    return core::opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
}

// An archive's row as the main rows are matched with it: its ID, key and identity.
struct WierszArchiwum {
    qint64 id;
    QString klucz;
    QString zrodlo;
};

// The archive's rows of `t`, read once: the file does not change while the restore reads it,
// and each reading of the main rows after a hold matches them again.
bool czytajArchiwalne(Kontekst &k, const Tabela &t, bool zKluczem, bool zeZrodlem,
                      QVector<WierszArchiwum> *wiersze)
{
    QSqlQuery q(k.archiwum);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT ID, %1, %2 FROM %3 WHERE ID IS NOT NULL")
                    .arg(zKluczem ? QStringLiteral("IDUni") : QStringLiteral("NULL"),
                         zeZrodlem ? QStringLiteral("ZrodloKlucza") : QStringLiteral("NULL"),
                         t.nazwa))) {
        k.blad = bladZapytania(q);
        return false;
    }
    while (q.next()) {
        k.postep.pracuj();
        wiersze->append({q.value(0).toLongLong(),
                         q.value(1).isNull() ? QString() : q.value(1).toString(),
                         q.value(2).isNull() ? QString() : q.value(2).toString()});
    }
    if (q.lastError().isValid()) {
        k.blad = bladZapytania(q);
        return false;
    }
    return true;
}

// On a server, the IDs of the main rows the archive's rows may be found as, asked of the
// table's indexes in one statement rather than found in the whole table read: every row that
// holds an archive row's key or identity, and by ID those a row without a key names (more than
// rozpoznajWiersz takes: every row of a key, an identity two rows share). None where the main
// table holds fewer rows than the archive's: there the asking would cost more than reading
// the table again. False with k.blad.
bool znajdzNaSerwerze(Kontekst &k, const Tabela &t, bool zKluczem, bool zeZrodlem,
                      const QVector<WierszArchiwum> &archiwalne, QSet<qint64> *ids)
{
    QSqlQuery q(k.baza);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.nazwa)) || !q.next()) {
        k.blad = bladZapytania(q);
        return false;
    }
    if (q.value(0).toLongLong() < archiwalne.size())
        return true;
    q.finish();
    QString klucze = QStringLiteral("{");
    QString zrodla = QStringLiteral("{");
    QList<qint64> bezKlucza;
    for (const WierszArchiwum &w : archiwalne) {
        if (!w.klucz.isEmpty()) {
            if (klucze.size() > 1)
                klucze += QLatin1Char(',');
            core::elementTablicy(w.klucz, &klucze);
        } else if (!t.poIDUni) {
            bezKlucza << w.id;
        }
        if (!w.zrodlo.isEmpty()) {
            if (zrodla.size() > 1)
                zrodla += QLatin1Char(',');
            core::elementTablicy(w.zrodlo, &zrodla);
        }
    }
    klucze += QLatin1Char('}');
    zrodla += QLatin1Char('}');
    QStringList czesci;
    QVariantList wartosci;
    if (zKluczem) {
        czesci << QStringLiteral("IDUni = ANY(CAST(? AS text[]))");
        wartosci << klucze;
    }
    if (zeZrodlem) {
        czesci << QStringLiteral("ZrodloKlucza = ANY(CAST(? AS text[]))");
        wartosci << zrodla;
    }
    if (!bezKlucza.isEmpty()) {
        czesci << QStringLiteral("ID = ANY(CAST(? AS bigint[]))");
        wartosci << core::tablicaLiczb(bezKlucza);
    }
    if (czesci.isEmpty())
        return true;
    // The IDs as one text: a row back for each cost the driver more than the server's finding.
    if (!q.prepare(QStringLiteral("SELECT string_agg(CAST(ID AS text), ',') FROM %1 WHERE %2")
                       .arg(t.nazwa, czesci.join(QStringLiteral(" OR "))))) {
        k.blad = bladZapytania(q);
        return false;
    }
    for (const QVariant &v : std::as_const(wartosci))
        q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        k.blad = bladZapytania(q);
        return false;
    }
    const QString znalezione = q.value(0).toString();
    for (const QStringView id : QStringView(znalezione).tokenize(u',', Qt::SkipEmptyParts))
        ids->insert(id.toLongLong());
    return true;
}

// The main rows that the archive's rows of a table may be found as, read into *glowne and held
// until the commit: by key those with a key, by ID those without, as rozpoznajWiersz finds them;
// a table whose rows are only taken by key (`t.poIDUni`) none by ID; and by identity the rows
// that carry an archive row's identity (`zeZrodlem`), whatever their key now. The restore points its
// added rows at them, so a desk deleting one waits for the restore and then takes with it what
// was pointed at it, and one deleted before is not found, so the archive's row is added again.
// Held by ID, as every write holds them (trzymajZnalezione), and read under the hold: a row
// added now is never taken for one that was there. On a server the rows are found first
// through the indexes (znajdzNaSerwerze) and held, and the table is read once, under the hold;
// read whole before the hold, it was read twice whenever a row was found.
bool trzymajWiersze(Kontekst &k, const Tabela &t, bool zKluczem, bool zeZrodlem,
                    WierszeGlowne *glowne)
{
    std::optional<QVector<WierszArchiwum>> archiwalne;
    const auto czytane = [&] {
        if (archiwalne)
            return true;
        archiwalne.emplace();
        return czytajArchiwalne(k, t, zKluczem, zeZrodlem, &*archiwalne);
    };
    bool najpierwIndeksy = core::dialectOf(k.baza) == core::Dialect::PostgreSQL;
    return trzymajZnalezione(
        k.baza, t.nazwa,
        [&](QSet<qint64> *ids) {
            if (najpierwIndeksy) {
                najpierwIndeksy = false;
                if (!czytane() || !znajdzNaSerwerze(k, t, zKluczem, zeZrodlem, *archiwalne, ids))
                    return false;
                // Held, and then the table is read under the hold.
                if (!ids->isEmpty())
                    return true;
            }
            *glowne = {};
            if (!wczytajWierszeGlowne(k.baza, t.nazwa, zKluczem, glowne, &k.blad))
                return false;
            // A database file: the rows as read are the file's until the commit.
            if (core::dialectOf(k.baza) == core::Dialect::SQLite || glowne->klucze.isEmpty())
                return true;
            if (!czytane())
                return false;
            for (const WierszArchiwum &w : std::as_const(*archiwalne)) {
                if (!w.klucz.isEmpty()) {
                    const auto it = glowne->poKluczu.constFind(w.klucz);
                    if (it != glowne->poKluczu.constEnd())
                        ids->insert(*it);
                } else if (!t.poIDUni && glowne->klucze.contains(w.id)) {
                    ids->insert(w.id);
                }
                // The row of its identity, whatever its key now.
                if (!w.zrodlo.isEmpty()) {
                    const auto it = glowne->poZrodle.constFind(w.zrodlo);
                    if (it != glowne->poZrodle.constEnd())
                        ids->insert(*it);
                }
            }
            return true;
        },
        &k.blad);
}

// Whether the server database on `baza` holds no client and no booking; false on a file.
bool pustySerwer(QSqlDatabase baza)
{
    if (core::dialectOf(baza) == core::Dialect::SQLite)
        return false;
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    for (const char *t : {"TS_Klienci", "TS_Zgloszenia"}) {
        // The table names are the schema's.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))) || !q.next() ||
            q.value(0).toLongLong() > 0)
            return false;
        q.finish();
    }
    return true;
}

// The indexes of the main table `tabela` of a database file that hold no rule of their own
// (none UNIQUE), dropped in the restore's transaction: rows added to a table that held none go
// in faster without them than with every index written a row at a time, and each index made
// once over all of them afterwards is the same index. The statements that make them again, the
// file's own, to *wstrzymane. False with *blad.
bool wstrzymajIndeksy(QSqlDatabase baza, const QString &tabela, QStringList *wstrzymane,
                      QString *blad)
{
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    QStringList nazwy;
    if (!q.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND "
                                  "tbl_name=? COLLATE NOCASE AND sql IS NOT NULL AND sql NOT "
                                  "LIKE 'CREATE UNIQUE%'"))) {
        *blad = bladZapytania(q);
        return false;
    }
    q.addBindValue(tabela);
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return false;
    }
    while (q.next()) {
        nazwy << q.value(0).toString();
        *wstrzymane << q.value(1).toString();
    }
    if (q.lastError().isValid()) {
        *blad = bladZapytania(q);
        return false;
    }
    q.finish();
    for (const QString &nazwa : std::as_const(nazwy)) {
        // The name is the file's own index's.
        if (!q.exec(QStringLiteral("DROP INDEX %1").arg(core::ident(nazwa)))) {
            *blad = bladZapytania(q);
            return false;
        }
    }
    return true;
}

// The indexes wstrzymajIndeksy dropped, made again over the table's rows. False with *blad.
bool przywrocIndeksy(QSqlDatabase baza, const QStringList &wstrzymane, QString *blad)
{
    QSqlQuery q(baza);
    for (const QString &sql : wstrzymane) {
        // The file's own statement of its schema.
        if (!q.exec(sql)) {
            *blad = bladZapytania(q);
            return false;
        }
    }
    return true;
}

bool odzyskajTabele(Kontekst &k, const Tabela &t)
{
    const QStringList kolumny = wspolneKolumny(k.archiwum, k.baza, t.nazwa);
    const auto indeks = [&kolumny](const QString &name) {
        for (int i = 0; i < kolumny.size(); ++i) {
            if (kolumny.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };

    // The main rows as they were before the restore, read once they are held: a row added now
    // is never taken for one that was there.
    const int kolumnaKlucza = indeks(QStringLiteral("IDUni"));
    const int kolumnaZrodla = indeks(QStringLiteral("ZrodloKlucza"));
    WierszeGlowne glowne;
    if (!trzymajWiersze(k, t, kolumnaKlucza >= 0, kolumnaZrodla >= 0, &glowne))
        return false;
    for (const QString &z : std::as_const(glowne.wspolne))
        k.znaki.niczyj(z);
    // A table of a database file that holds no row yet (a new installation given its archive)
    // takes its rows without its indexes, made once after them; nothing of the restore reads
    // the table by them meanwhile (an empty table has no row to find).
    QStringList wstrzymane;
    if (core::dialectOf(k.baza) == core::Dialect::SQLite && glowne.klucze.isEmpty() &&
        !wstrzymajIndeksy(k.baza, t.nazwa, &wstrzymane, &k.blad))
        return false;
    // The values of a main row of one key beside the archive's row's, asked only of two rows
    // of 1.0.726 of one key (rozpoznajWiersz).
    SzukanieKluczy porownanie(k.baza, t.nazwa, kolumny);
    QList<QPair<int, const Mapa *>> odwolania;
    for (const Odwolanie &o : t.odwolania) {
        const int i = indeks(o.kolumna);
        if (i >= 0)
            odwolania.append({i, o.mapa});
    }

    QSqlQuery q(k.archiwum);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t.nazwa))) {
        k.blad = bladZapytania(q);
        return false;
    }
    ZapisWierszy zapis(k.baza, t.nazwa, kolumny);
    // The rows to add, a statement's worth at a time: their archive IDs and keys, the main rows
    // that hold their keys (zajety), their values.
    struct Dodawany {
        qint64 id;
        QString klucz;
        qint64 zajety;
    };
    QVector<Dodawany> dodawane;
    QVector<QVector<QVariant>> partia;
    const int naRaz = zapis.wierszyNaRaz();
    const auto dodajPartie = [&]() -> bool {
        QVector<qint64> nowe;
        int zly = -1;
        if (!zapis.dodajWiele(partia, &nowe, &k.blad, &zly)) {
            // The row the error is of is the one shown last.
            if (k.pokazId && zly >= 0 && zly + 1 < dodawane.size())
                k.pokazId(dodawane.at(zly).id);
            return false;
        }
        for (qsizetype i = 0; i < dodawane.size(); ++i) {
            const Dodawany &d = dodawane.at(i);
            const qint64 nowy = nowe.at(i);
            ++k.dodane;
            t.mapa->insert(d.id, nowy);
            if (d.zajety)
                k.zajete.append({t.nazwa, d.zajety, nowy, d.klucz});
        }
        dodawane.clear();
        partia.clear();
        return true;
    };
    // Each row's values as the engine holds them, one value a column made once.
    const bool przeczytane = czytajWiersze(
        q, kolumny,
        [&](const QVariant &idWiersza, QVector<QVariant> &&wartosci) {
            k.postep.pracuj();
            if (idWiersza.isNull())
                return true;
            const qint64 id = idWiersza.toLongLong();
            const QString klucz = kolumnaKlucza >= 0 && !wartosci.at(kolumnaKlucza).isNull()
                                      ? wartosci.at(kolumnaKlucza).toString()
                                      : QString();
            // A booking without its key cannot be told from one already there: left out
            // rather than risk a second copy.
            if (t.poIDUni && klucz.isEmpty())
                return true;
            const QString zrodlo = kolumnaZrodla >= 0 && !wartosci.at(kolumnaZrodla).isNull()
                                       ? wartosci.at(kolumnaZrodla).toString()
                                       : QString();
            for (const auto &[i, mapa] : std::as_const(odwolania))
                wartosci[i] = przetlumacz(*mapa, wartosci.at(i));
            bool przerwane = false;
            const auto rozne = [&]() {
                QHash<QString, WierszKlucza> w;
                if (!porownanie.szukaj({{klucz, wartosci}}, &w, &k.blad)) {
                    przerwane = true;
                    return false;
                }
                const QVector<QVariant> zmiany = w.value(klucz).zmiany;
                return std::any_of(zmiany.cbegin(), zmiany.cend(),
                                   [](const QVariant &v) { return !v.isNull(); });
            };
            // A restore writes over no row: one found by its identity keeps its key.
            const Rozpoznanie jest = rozpoznajWiersz(
                klucz, zrodlo, k.znaki, glowne.wierszZrodla(zrodlo), glowne.wierszKlucza(klucz),
                glowne.wiersz(id), false, true, rozne);
            if (przerwane)
                return false;
            // The row found is what the archive's references to this row point at here.
            if (jest.id) {
                t.mapa->insert(id, jest.id);
                return true;
            }

            if (k.pokazId)
                k.pokazId(idWiersza);
            dodawane.append({id, klucz, jest.zajety});
            partia.append(std::move(wartosci));
            return partia.size() < naRaz || dodajPartie();
        },
        &k.blad);
    if (!przeczytane)
        return false;
    if (!partia.isEmpty() && !dodajPartie())
        return false;
    if (!przywrocIndeksy(k.baza, wstrzymane, &k.blad))
        return false;
    k.postep.ustaw(t.postep);
    return true;
}

// A table without keys: its rows taken by the rule of every path that brings them
// (przyjmijSlownik).
bool odzyskajSlownik(Kontekst &k, const Tabela &t)
{
    SlownikPliku s{t.nazwa, {}, nullptr, [&k](const QVariant &id) {
                       if (k.pokazId)
                           k.pokazId(id);
                       k.postep.pracuj();
                   }};
    for (const Odwolanie &o : t.odwolania)
        s.odwolania.insert(o.kolumna, o.mapa);
    QSet<qint64> &dodane = k.dodaneSlownikow[t.nazwa];
    if (!przyjmijSlownik(k.archiwum, k.baza, s, t.mapa, &dodane, &k.blad))
        return false;
    k.dodane += int(dodane.size());
    k.postep.ustaw(t.postep);
    return true;
}

// The archive's settings over the first settings row: its non-Null values, the transfer-point
// country translated, the options password only as a hash; never the schema version, which
// belongs to the file the row came from, nor the identity of this database.
bool odzyskajUstawienia(Kontekst &k, const Mapa &kraje)
{
    QVariant glowny;
    {
        QSqlQuery q(k.baza);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID FROM TS_Ustawienia WHERE ID IS NOT NULL ORDER BY ID"))) {
            k.blad = bladZapytania(q);
            return false;
        }
        if (q.next())
            glowny = q.value(0);
    }
    if (glowny.isNull())
        return true;
    k.ustawienia = glowny;

    QStringList kolumny = wspolneKolumny(k.archiwum, k.baza, QStringLiteral("TS_Ustawienia"));
    for (const char *pomin : {"Wersja", "Password", "HasloHash", "IdBazy"})
        kolumny.removeAll(QString::fromLatin1(pomin));
    const int kolumnaKraju = kolumny.indexOf(QStringLiteral("IDKP"));
    const int kolumnaLitery = kolumny.indexOf(QStringLiteral("IDUni"));

    QSqlQuery q(k.archiwum);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM TS_Ustawienia ORDER BY ID"))) {
        k.blad = bladZapytania(q);
        return false;
    }
    OdczytWiersza wiersz(q, kolumny);
    OdczytWiersza haslo(q, {QStringLiteral("HasloHash"), QStringLiteral("Password")});
    ZapisWierszy zapis(k.baza, QStringLiteral("TS_Ustawienia"), kolumny);
    QSqlQuery zapisHasla(k.baza);
    zapisHasla.setForwardOnly(true);
    if (!zapisHasla.prepare(
            QStringLiteral("UPDATE TS_Ustawienia SET HasloHash=?, Password=NULL WHERE ID=?"))) {
        k.blad = bladZapytania(zapisHasla);
        return false;
    }
    QVector<QVariant> wartosci(kolumny.size());
    while (q.next()) {
        k.postep.pracuj();
        wiersz.czytaj(q);
        haslo.czytaj(q);
        for (int i = 0; i < kolumny.size(); ++i)
            wartosci[i] = wiersz.value(i);
        if (kolumnaKraju >= 0)
            wartosci[kolumnaKraju] = przetlumacz(kraje, wartosci.at(kolumnaKraju));
        // A letter the rule refuses is set by no path: the database keeps its own.
        if (kolumnaLitery >= 0 && !wartosci.at(kolumnaLitery).isNull() &&
            !core::bladLiteryBazy(wartosci.at(kolumnaLitery).toString()).isEmpty())
            wartosci[kolumnaLitery] = QVariant();
        if (!zapis.zmien(glowny.toLongLong(), wartosci, &k.blad))
            return false;

        // An older archive holds the password in clear: it is hashed on the way, and a blank
        // one, which stood for no password, changes nothing.
        QString skrot = haslo.value(0).isNull() ? QString() : haslo.value(0).toString();
        if (skrot.isEmpty() && !haslo.value(1).toString().trimmed().isEmpty())
            skrot = core::skrotHasla(haslo.value(1).toString());
        if (!skrot.isEmpty()) {
            zapisHasla.addBindValue(skrot);
            zapisHasla.addBindValue(glowny);
            if (!zapisHasla.exec()) {
                k.blad = bladZapytania(zapisHasla);
                return false;
            }
        }
    }
    if (q.lastError().isValid()) {
        k.blad = bladZapytania(q);
        return false;
    }
    k.postep.ustaw(88);
    return true;
}

} // namespace

void komunikatPoPrzyjeciu(const QString &koniec, const QString &zmienil, const QString &czyje,
                          const QString &przed, const QString &po, const QString &znak,
                          int ikona)
{
    if (po == przed) {
        core::Komunikat(koniec, 2, ikona);
        if (!znak.isEmpty())
            core::Komunikat(znak, 2, 48);
        return;
    }
    QString tekst =
        koniec + kCr +
        QStringLiteral("%1 identyfikator bazy z „%2” na „%3”: nowe zgłoszenia i nowi klienci "
                       "dostaną klucze zakończone literą %3.")
            .arg(zmienil, przed, po) +
        kCr +
        QStringLiteral("Jeśli to %1 innego biura, przed zapisaniem pierwszego nowego "
                       "zgłoszenia wpisz literę swojego biura w polu „Identyfikator bazy” w "
                       "tym oknie (Ustawienia programu) i naciśnij „Zapisz” - inaczej nowe "
                       "zgłoszenia dostaną klucze, które nadaje tamto biuro, i scalenie paczki "
                       "zastąpi jego zgłoszenia.")
            .arg(czyje);
    if (!znak.isEmpty())
        tekst += kCr + znak;
    core::Komunikat(tekst, 2, 48);
}

WynikOdzyskania odzyskajArchiwum(QSqlDatabase archiwum, QSqlDatabase baza,
                                 const std::function<void(const QVariant &)> &pokazId,
                                 const WynikSprawdzenia &sprawdzenie)
{
    WynikOdzyskania wynik;
    const bool pusty = pustySerwer(baza);
    // Before the first row, so that the desks saving meanwhile take numbers above every key
    // that comes in, and a restore killed midway leaves them there.
    if (!core::podniesNumeracjeSerwera(
            baza, archiwum, &wynik.blad, core::literaInstalacji(archiwum),
            [&archiwum](const QString &tabela, const QVariant &id) {
                return dictionaries::opisWiersza(archiwum, tabela, id).co;
            }))
        return wynik;
    core::Transaction tx(baza);
    if (!tx.isActive()) {
        wynik.blad = bladTransakcji(baza, tx.error());
        return wynik;
    }
    // The settings row, which the restore writes over, is held first, where every write that
    // takes it takes it (a save and a re-pricing hold the rates before any other row): held
    // last, it would wait for a desk that holds it and waits for a row held here.
    {
        QSqlError e;
        if (!core::lockRowsInOrder(baza, {},
                                   {{QStringLiteral("TS_Ustawienia"),
                                     core::Warunek{QStringLiteral("ID IS NOT NULL"), {}}}},
                                   &e)) {
            wynik.blad = core::opisBledu(e, QStringLiteral("Nieznany błąd bazy danych."));
            return wynik;
        }
    }
    wynik.literaPrzed = core::literaInstalacji(baza);
    Kontekst k{archiwum, baza, pokazId, {}, 0, {}, {}, {}, core::tozsamoscBazy(baza, &wynik.blad)};
    if (k.tutaj.isEmpty())
        return wynik;
    k.tejBazy = plikTejBazy(archiwum, k.tutaj);
    if (!znakiWierszy(archiwum, k.tutaj, &k.znaki, &wynik.blad))
        return wynik;
    Mapa klienci, auta, kraje, regiony, kierowcy, ulubione, zgloszenia;

    const Tabela tKraje{QStringLiteral("TS_Kraj"), &kraje, false, {}, 12};
    const Tabela tRegiony{QStringLiteral("TS_Region"), &regiony, false,
                          {{QStringLiteral("IDP"), &kraje}}, 25};
    const Tabela tAuta{QStringLiteral("TS_Auta"), &auta, false, {}, 38};
    const Tabela tKlienci{QStringLiteral("TS_Klienci"),
                          &klienci,
                          false,
                          {{QStringLiteral("IDK"), &kraje}, {QStringLiteral("IDR"), &regiony}},
                          62};
    const Tabela tKierowcy{QStringLiteral("TS_Kierowcy"), &kierowcy, false, {}, 50};
    const Tabela tZgloszenia{QStringLiteral("TS_Zgloszenia"),
                             &zgloszenia,
                             true,
                             {{QStringLiteral("IDP"), &klienci},
                              {QStringLiteral("A1"), &auta},
                              {QStringLiteral("A2"), &auta},
                              {QStringLiteral("Kraj1"), &kraje},
                              {QStringLiteral("Kraj2"), &kraje},
                              {QStringLiteral("Rejon1"), &regiony},
                              {QStringLiteral("Rejon2"), &regiony},
                              {QStringLiteral("IDK"), &kierowcy}},
                             75};
    const Tabela tUlubione{QStringLiteral("TS_Ulubione"), &ulubione, false, {}, 100};

    // The tables without keys first, in the order every write holds them, then the clients,
    // who come in pointing at the countries and regions as they are numbered here (pointed at
    // them afterwards, each client added was written twice: on a server a statement and its
    // round trip a client), then the bookings.
    const bool ok = odzyskajSlownik(k, tKraje) && odzyskajSlownik(k, tRegiony)
                    && odzyskajSlownik(k, tAuta) && odzyskajSlownik(k, tKierowcy)
                    && odzyskajTabele(k, tKlienci) && odzyskajTabele(k, tZgloszenia)
                    && odzyskajUstawienia(k, kraje) && odzyskajSlownik(k, tUlubione);
    // Rows came back with keys of this installation: no new row may take their numbers.
    // The renamed rows are listed in the same transaction: no end of the program after the
    // commit loses the list.
    if (!ok || !core::podniesLicznikiKluczy(archiwum, baza, &k.blad) ||
        !przekluczZajete(k.baza, k.zajete, QStringLiteral("z archiwum"), &wynik.przekluczone,
                         &wynik.noweKlucze, &k.blad) ||
        !zapiszNoweKlucze(k.baza, QStringLiteral("Odzyskanie archiwum"), &wynik.noweKlucze,
                          &k.blad) ||
        !przyjmijNoweKlucze(archiwum, k.baza, k.tejBazy, &k.blad)) {
        wynik.blad = k.blad;
        return wynik;
    }
    // Weighed now, with the archive's rows and letter in and the mark not yet raised to them;
    // the closing message tells it, the raise after the commit does not tell it again.
    wynik.znakKluczy = core::znakKluczyDoZgloszenia(baza, wynik.literaPrzed, archiwum);
    if (!wynik.znakKluczy.isEmpty())
        core::state().BrakZnakuKluczyZgloszony = true;
    if (!tx.commit()) {
        if (!wynik.znakKluczy.isEmpty())
            core::state().BrakZnakuKluczyZgloszony = false;
        wynik.blad = bladTransakcji(baza, tx.error());
        return wynik;
    }
    wynik.ok = true;
    wynik.odbudowa = pusty && k.dodane > 0;
    wynik.literaPo = core::literaInstalacji(baza);
    // The archive's letter where the settings row did not take it.
    if (const QString l = core::literaInstalacji(archiwum); !core::bladLiteryBazy(l).isEmpty())
        wynik.literaOdrzucona = l;
    // A value taken as it is is named where it came in: in a row added, or in the settings row
    // written over (the schema version and the password stay the main database's).
    const QHash<QString, const Mapa *> mapy{
        {QStringLiteral("TS_Klienci"), &klienci},   {QStringLiteral("TS_Auta"), &auta},
        {QStringLiteral("TS_Kraj"), &kraje},        {QStringLiteral("TS_Region"), &regiony},
        {QStringLiteral("TS_Kierowcy"), &kierowcy}, {QStringLiteral("TS_Zgloszenia"), &zgloszenia},
        {QStringLiteral("TS_Ulubione"), &ulubione}};
    for (const WartoscPliku &v : sprawdzenie.wartosci) {
        QVariant id;
        if (v.tabela == QLatin1String("TS_Ustawienia")) {
            if (!QStringList{QStringLiteral("Wersja"), QStringLiteral("Password"),
                             QStringLiteral("HasloHash")}
                     .contains(v.kolumna, Qt::CaseInsensitive))
                id = k.ustawienia;
        } else if (const Mapa *mapa = mapy.value(v.tabela)) {
            const auto it = mapa->constFind(v.id.toLongLong());
            // A row without a key found here by its name kept its own values.
            const auto slownik = k.dodaneSlownikow.constFind(v.tabela);
            if (it != mapa->constEnd() &&
                (slownik == k.dodaneSlownikow.constEnd() || slownik->contains(v.id.toLongLong())))
                id = *it;
        }
        if (!id.isNull())
            wynik.wartosci << opisWartosciPliku(baza, v, id);
    }
    wynik.wiecejWartosci = sprawdzenie.wiecejWartosci;
    // The day file copies bookings this restore may have added.
    core::state().BazaDniaNieaktualna = true;
    wynik.dodane = k.dodane;
    return wynik;
}

void UstawieniaForm::XPButton3_Click()
{
    core::FileRequest request;
    request.title = QStringLiteral("Wskaż archiwum");
    request.initialDir = core::state().KatalogDanych;
    request.filters = {{QStringLiteral("Archiwum KolveraMap"), QStringLiteral("*.db")}};
    request.parent = this;
    const QString plik = core::dialogHost().openFile(request);
    if (plik.isEmpty())
        return;

    // The chosen file is only read, and only once it has proved to be an archive.
    const WynikSprawdzenia sprawdzenie =
        otworzPlikZewnetrzny(kConKopia, plik, wymaganiaArchiwum());
    if (!sprawdzenie.ok) {
        // An archive whose bookings cannot be told apart by their keys was edited by hand: as
        // the merge of a package, the restore takes none of it and names the table and the
        // rows, rather than leave some of them out.
        // A file refused for a value is an archive: it is said what keeps it out.
        core::Komunikat(tekstOdmowy(sprawdzenie.kluczeUni || sprawdzenie.wartosc
                                        ? QStringLiteral("Odzyskanie archiwum nie powiodło się - "
                                                         "baza danych pozostała bez zmian.")
                                        : QStringLiteral("Wskazany plik nie jest archiwym "
                                                         "KolveraMap !") +
                                              kCr + QStringLiteral("Wskaż inny plik - Przerywam !"),
                                    sprawdzenie),
                        2, 16);
        return;
    }

    if (core::Pytanie(QStringLiteral("Program gotowy do odzyskania archiwum - Kontynuować?"), 2,
                      128)
        == -1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);
        const WynikOdzyskania wynik = odzyskajArchiwum(
            QSqlDatabase::database(kConKopia, false), core::ConBaza(),
            [this](const QVariant &id) { Label4->setText(id.toString()); }, sprawdzenie);
        zamknijPlikZewnetrzny(kConKopia);
        setEnabled(true);
        QApplication::restoreOverrideCursor();
        if (!wynik.ok) {
            core::Komunikat(QStringLiteral("Odzyskanie archiwum nie powiodło się - baza danych "
                                           "pozostała bez zmian.") +
                                kCr + core::liniaOpisuBledu(wynik.blad),
                            2, 16);
            return;
        }
        // The settings row was written over and countries may have been added: the window
        // shows what is stored now.
        mainwindow::wczytajKraje();
        Form_Load();
        // Told after the closing message: values taken as they are, the rows that hold them.
        const auto pokazWartosci = [&wynik] {
            if (wynik.wartosci.isEmpty())
                return;
            core::Komunikat(tekstPrzyjetychWartosci(QStringLiteral("Odzyskane dane zawierają"),
                                                    wynik.wartosci, wynik.wiecejWartosci),
                            2, 48);
        };
        QString tekst = QStringLiteral("Import danych zakończony.");
        // The other desks' marks know keys this one does not: each lifts the numbering to its
        // own when it starts, so each must start before anyone gives a new key.
        if (wynik.odbudowa)
            tekst += kCr + QStringLiteral("Baza danych na serwerze została odtworzona z archiwum: "
                                          "numeracja nowych zgłoszeń i klientów stoi teraz "
                                          "powyżej kluczy, które zna to stanowisko. Każde inne "
                                          "stanowisko podniesie ją do swoich kluczy przy "
                                          "uruchomieniu programu - przed zapisaniem pierwszego "
                                          "nowego zgłoszenia uruchom raz program na każdym "
                                          "stanowisku.");
        if (!wynik.literaOdrzucona.isEmpty())
            tekst += kCr + QStringLiteral("Identyfikator bazy z archiwum („%1”) nie jest jednym "
                                          "widocznym znakiem innym niż cyfra - nie został "
                                          "przyjęty: ta baza danych zachowała identyfikator "
                                          "„%2”. Jeśli to archiwum tego biura, przed zapisaniem "
                                          "pierwszego nowego zgłoszenia wpisz literę biura w "
                                          "polu „Identyfikator bazy” w tym oknie (Ustawienia "
                                          "programu) i naciśnij „Zapisz”.")
                                .arg(wynik.literaOdrzucona, wynik.literaPo);
        if (!wynik.noweKlucze.isEmpty())
            tekst += kCr + zapowiedzListy(wynik.noweKlucze.size());
        komunikatPoPrzyjeciu(tekst, QStringLiteral("Archiwum zmieniło"), QStringLiteral("archiwum"),
                             wynik.literaPrzed, wynik.literaPo, wynik.znakKluczy,
                             wynik.odbudowa ? 48 : 64);
        if (!wynik.noweKlucze.isEmpty())
            core::dialogHost().showList(listaPoPrzyjeciu(wynik.noweKlucze,
                                                         QStringLiteral("przed odzyskaniem "
                                                                        "archiwum"),
                                                         QStringLiteral("archiwum")));
        pokazWartosci();
        return;
    }
    zamknijPlikZewnetrzny(kConKopia);
    // Answered NIE: nothing was imported, and the message says so.
    core::Komunikat(QStringLiteral("Odzyskanie archiwum przerwane - baza danych pozostała bez "
                                   "zmian."),
                    2, 64);
}

} // namespace maintenance
