#include "maintenance/Paczki.h"

#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/Kalendarz.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/SqlCipherDriver.h"
#include "core/Komunikat.h"
#include "mainwindow/MainState.h"
#include "maintenance/Archiwum.h"
#include "core/KopiujTabele.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/PrzyjecieSlownika.h"
#include "maintenance/Rozpoznanie.h"
#include "maintenance/Scalanie.h"
#include "maintenance/UstawieniaForm.h"
#include "maintenance/WyslijDaneFormX.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

#include <sqlcipher/sqlite3.h>

namespace maintenance
{

namespace
{

const QString kConKopia = QStringLiteral("ConKopia");
const QString kNazwaPaczki = QStringLiteral("Paczka/PaczkaDanych.db");
const QChar kCr(13);

QString bladZapytania(const QSqlQuery &q)
{
    return core::opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
}

struct WynikTabeli {
    qint64 przeczytane = 0;
    int dodane = 0;
    int zmienione = 0;
};

// A package row as the merge writes it: its package ID, its universal key and the values of the
// merged columns (the client already translated).
struct WierszPaczki {
    qint64 id = 0;
    QString klucz;
    QString zrodlo; // ZrodloKlucza as stored, empty where the row has none
    QVector<QVariant> wartosci;
};

// The columns in which a package row found by its identity under another key holds Null,
// written Null into its main row `id`: the row comes whole as the sending office holds it, its
// key with it. A reference (`odwolanie`) is left: Null there names a row the package lacks.
bool wyzerujPuste(QSqlDatabase baza, const QString &table, const QStringList &kolumny,
                  const QVector<QVariant> &wartosci, const QVector<bool> &odwolanie, qint64 id,
                  QString *blad)
{
    QStringList sety;
    for (qsizetype i = 0; i < kolumny.size(); ++i) {
        if (wartosci.at(i).isNull() && !odwolanie.at(i))
            sety << core::ident(kolumny.at(i)) + QStringLiteral("=NULL");
    }
    if (sety.isEmpty())
        return true;
    QSqlQuery q(baza);
    // Table and column names come from the schema; the ID is bound.
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?")
                       .arg(table, sety.join(QLatin1Char(','))))) {
        *blad = bladZapytania(q);
        return false;
    }
    q.addBindValue(id);
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

// Merges the rows of one table of the package into the main table: each row is the main row of
// its identity wherever it has one here (its key follows it there), otherwise the row of its
// key as rozpoznajWiersz tells. For the bookings `klienci` maps the package's client IDs to the
// main ones; for the clients `mapaKlientow` receives that map. The main rows are looked up a
// batch of package rows at a time, and a row found takes over only the values that differ from
// those it holds: an unchanged row is not written, and a changed one rewrites only the indexes
// of the columns that changed. A row whose key a main row of another identity holds waits until
// every other row is in: its identity may come in with another row, which takes it elsewhere.
// `odwolania`: the columns pointing into tables without keys and the maps of those tables
// (slownikiPaczki), through which the merged rows point.
bool ScalTabele(QSqlDatabase paczka, QSqlDatabase baza, const QString &table,
                const QHash<qint64, qint64> *klienci, QHash<qint64, qint64> *mapaKlientow,
                WynikTabeli *wynik, QList<Zajety> *zajete, QString *blad,
                const QHash<QString, const QHash<qint64, qint64> *> &odwolania,
                ZnakiWierszy znaki)
{
    PostepScalania postep;
    postep.status(table.mid(3));

    const QStringList kolumny = wspolneKolumny(paczka, baza, table);
    const int kolumnaKlucza = kolumny.indexOf(QStringLiteral("IDUni"));
    const int kolumnaZrodla = kolumny.indexOf(QStringLiteral("ZrodloKlucza"));
    const int kolumnaKlienta = klienci ? kolumny.indexOf(QStringLiteral("IDP")) : -1;
    QList<QPair<int, const QHash<qint64, qint64> *>> slowniki;
    for (auto it = odwolania.cbegin(); it != odwolania.cend(); ++it) {
        const int i = int(kolumny.indexOf(it.key()));
        if (i >= 0)
            slowniki.append({i, it.value()});
    }
    // The columns a package row's own value does not stand in: its references, translated.
    QVector<bool> zamienione(kolumny.size());
    if (kolumnaKlienta >= 0)
        zamienione[kolumnaKlienta] = true;
    for (const auto &[i, mapa] : std::as_const(slowniki))
        zamienione[i] = true;
    SzukanieTozsamosci poZnaku(baza, table);
    znaki.wierszyTutaj = [&](const QString &z) { return poZnaku.ile(z, &znaki.blad); };

    // The table name comes from the schema.
    QSqlQuery licz(paczka);
    licz.setForwardOnly(true);
    if (!licz.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !licz.next()) {
        *blad = bladZapytania(licz);
        return false;
    }
    const qint64 wszystkie = licz.value(0).toLongLong();
    licz.finish();

    QSqlQuery q(paczka);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table))) {
        *blad = bladZapytania(q);
        return false;
    }
    ZapisWierszy zapis(baza, table, kolumny);
    int pozycja = -1;
    const auto przeczytany = [&] {
        ++wynik->przeczytane;
        const int procent = core::progressPercent(wynik->przeczytane, wszystkie);
        if (procent != pozycja)
            postep.ustaw(pozycja = procent);
        postep.pracuj();
    };
    // The main row carrying the identity `znak` of a package row that did not find it by its
    // key; none where no row or two rows carry it (then it names no row).
    const auto wierszZnaku = [&](const QHash<QString, QVector<WierszGlowny>> &znalezione,
                                 const QString &znak) -> std::optional<WierszGlowny> {
        const QVector<WierszGlowny> w = znalezione.value(znak);
        return w.size() == 1 ? std::optional<WierszGlowny>(w.first()) : std::nullopt;
    };

    if (qobject_cast<const core::SqlCipherDriver *>(paczka.driver()) &&
        qobject_cast<const core::SqlCipherDriver *>(baza.driver())) {
        // The main database a file as the package: each package row's main row is found by its
        // key as the row is read and compared where both lie in the engine, and a value is made
        // only of what is written. Each search reads the main table as the merge left it, so a
        // later row of a key that came in finds that row and writes what differs from it.
        const QVector<int> indeksy = indeksyKolumn(q, kolumny);
        const int indeksId = indeksyKolumn(q, {QStringLiteral("ID")}).constFirst();
        const int indeksKlucza = kolumnaKlucza >= 0 ? indeksy.at(kolumnaKlucza) : -1;
        const int indeksZrodla = kolumnaZrodla >= 0 ? indeksy.at(kolumnaZrodla) : -1;
        QVector<QVariant> zamiany(kolumny.size());
        SzukanieWSilniku szukanie(baza, table, kolumny);
        QList<qint64> odlozone;
        bool przerwane = false;
        const auto scalWiersz = [&](sqlite3_stmt *s, bool ostatni) {
            qint64 idPaczki = 0;
            QString klucz;
            QString zrodlo;
            {
                const core::RowLock zamek(s);
                if (indeksId < 0 || sqlite3_column_type(s, indeksId) == SQLITE_NULL)
                    return true;
                idPaczki = sqlite3_column_int64(s, indeksId);
                if (indeksKlucza >= 0)
                    klucz = core::storedValue(sqlite3_column_value(s, indeksKlucza)).toString();
                if (indeksZrodla >= 0 && sqlite3_column_type(s, indeksZrodla) != SQLITE_NULL)
                    zrodlo = core::storedValue(sqlite3_column_value(s, indeksZrodla)).toString();
                // As the batches below translate them.
                const auto wartosc = [&](int i) {
                    return indeksy.at(i) >= 0
                               ? core::storedValue(sqlite3_column_value(s, indeksy.at(i)))
                               : QVariant();
                };
                if (kolumnaKlienta >= 0) {
                    const QVariant v = wartosc(kolumnaKlienta);
                    const auto it = v.isNull() ? klienci->constEnd()
                                               : klienci->constFind(v.toLongLong());
                    zamiany[kolumnaKlienta] =
                        it == klienci->constEnd() ? QVariant() : QVariant(*it);
                }
                for (const auto &[i, mapa] : std::as_const(slowniki))
                    zamiany[i] = przetlumacz(*mapa, wartosc(i));
            }
            std::optional<WierszKlucza> glowny;
            if (!klucz.isEmpty() &&
                !szukanie.szukaj(klucz, s, indeksy, zamienione, zamiany, &glowny, blad)) {
                przerwane = true;
                return false;
            }
            std::optional<WierszGlowny> poKluczu;
            if (glowny)
                poKluczu = WierszGlowny{glowny->id, klucz, glowny->zrodlo};
            // Not the row of its key by its identity: the row of its identity, wherever it is.
            std::optional<WierszGlowny> poTozsamosci;
            if (!znaki.znanyNiczyj(zrodlo) && (!glowny || glowny->zrodlo != zrodlo)) {
                QHash<QString, QVector<WierszGlowny>> znalezione;
                if (!poZnaku.szukaj({zrodlo}, &znalezione, blad)) {
                    przerwane = true;
                    return false;
                }
                znaki.policzone(zrodlo, int(znalezione.value(zrodlo).size()));
                poTozsamosci = wierszZnaku(znalezione, zrodlo);
            }
            const Rozpoznanie jest = rozpoznajWiersz(klucz, zrodlo, znaki, poTozsamosci, poKluczu,
                                                     std::nullopt, true, ostatni);
            if (!znaki.blad.isEmpty()) {
                *blad = znaki.blad;
                przerwane = true;
                return false;
            }
            if (jest.pozniej) {
                odlozone << idPaczki;
                return true;
            }
            // The values the package row brings, its references translated.
            const auto calyWiersz = [&]() {
                QVector<QVariant> wartosci;
                {
                    const core::RowLock zamek(s);
                    wartosci = wartosciWiersza(s, indeksy);
                }
                for (int i = 0; i < kolumny.size(); ++i) {
                    if (zamienione.at(i))
                        wartosci[i] = zamiany.at(i);
                }
                return wartosci;
            };
            qint64 id = jest.id;
            if (id > 0) {
                // Found by its identity under another key: written whole, its key with it.
                bool ok = true;
                if (poTozsamosci && poTozsamosci->id == id) {
                    const QVector<QVariant> caly = calyWiersz();
                    ok = zapis.zmien(id, caly, blad) &&
                         wyzerujPuste(baza, table, kolumny, caly, zamienione, id, blad);
                } else {
                    ok = zapis.zmien(id, glowny->zmiany, blad);
                }
                if (!ok) {
                    przerwane = true;
                    return false;
                }
                ++wynik->zmienione;
            } else {
                id = zapis.dodaj(calyWiersz(), blad);
                if (id <= 0) {
                    przerwane = true;
                    return false;
                }
                ++wynik->dodane;
            }
            if (jest.zajety)
                zajete->append({table, jest.zajety, id, klucz});
            if (mapaKlientow)
                mapaKlientow->insert(idPaczki, id);
            postep.pracuj();
            return true;
        };
        bool ok = core::forEachRowWhile(q, [&](sqlite3_stmt *s) {
            przeczytany();
            return scalWiersz(s, false);
        });
        if (!ok && !przerwane)
            *blad = bladZapytania(q);
        q.finish();
        // The rows that waited, each read again from the package, told now.
        QSqlQuery jeden(paczka);
        jeden.setForwardOnly(true);
        // The table name comes from the schema.
        if (ok && !przerwane && !odlozone.isEmpty() &&
            !jeden.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(table))) {
            *blad = bladZapytania(jeden);
            return false;
        }
        for (const qint64 idPaczki : std::as_const(odlozone)) {
            if (!ok || przerwane)
                break;
            jeden.addBindValue(idPaczki);
            ok = jeden.exec() &&
                 core::forEachRowWhile(jeden, [&](sqlite3_stmt *s) { return scalWiersz(s, true); });
            if (!ok && !przerwane)
                *blad = bladZapytania(jeden);
            jeden.finish();
        }
        return ok && !przerwane;
    }

    SzukanieKluczy szukanie(baza, table, kolumny);
    QVector<WierszPaczki> partia;
    partia.reserve(SzukanieKluczy::kPartia);
    QVector<WierszPaczki> odlozone;

    const auto scalPartie = [&](QVector<WierszPaczki> &wiersze, bool ostatni) -> bool {
        // The values each key's first row of the batch brings, to compare with its main row.
        QHash<QString, QVector<QVariant>> nowe;
        nowe.reserve(wiersze.size());
        for (const WierszPaczki &w : std::as_const(wiersze)) {
            if (!w.klucz.isEmpty() && !nowe.contains(w.klucz))
                nowe.insert(w.klucz, w.wartosci);
        }
        // The rows found are held since before the first batch (trzymajWierszePaczki).
        QHash<QString, WierszKlucza> glowne;
        if (!szukanie.szukaj(nowe, &glowne, blad))
            return false;
        // The identities of the rows not found with them by their keys, looked for wherever
        // their rows are. Held with the keys' rows, by ID, since before the first batch: held
        // here by their identities, they would be taken in the text order of those, which is
        // not the order of their IDs that every other write holds them in.
        QStringList znakiPartii;
        for (const WierszPaczki &w : std::as_const(wiersze)) {
            const auto g = glowne.constFind(w.klucz);
            if (!znaki.znanyNiczyj(w.zrodlo) && (g == glowne.cend() || g->zrodlo != w.zrodlo) &&
                !znakiPartii.contains(w.zrodlo))
                znakiPartii << w.zrodlo;
        }
        QHash<QString, QVector<WierszGlowny>> poZnakach;
        if (!znakiPartii.isEmpty()) {
            if (!poZnaku.szukaj(znakiPartii, &poZnakach, blad))
                return false;
            for (const QString &z : std::as_const(znakiPartii))
                znaki.policzone(z, int(poZnakach.value(z).size()));
        }
        for (const WierszPaczki &w : std::as_const(wiersze)) {
            const auto znaleziony = w.klucz.isEmpty() ? glowne.end() : glowne.find(w.klucz);
            const std::optional<WierszGlowny> poTozsamosci = wierszZnaku(poZnakach, w.zrodlo);
            // A package's IDs are another installation's: its rows are found by their
            // identities and keys alone.
            const Rozpoznanie jest = rozpoznajWiersz(
                w.klucz, w.zrodlo, znaki, poTozsamosci,
                znaleziony == glowne.end() ? std::nullopt
                                           : std::optional<WierszGlowny>(WierszGlowny{
                                                 znaleziony->id, w.klucz, znaleziony->zrodlo}),
                std::nullopt, true, ostatni);
            if (!znaki.blad.isEmpty()) {
                *blad = znaki.blad;
                return false;
            }
            if (jest.pozniej) {
                odlozone.append(w);
                continue;
            }
            qint64 id = jest.id;
            if (id > 0 && poTozsamosci && poTozsamosci->id == id &&
                (znaleziony == glowne.end() || znaleziony->id != id)) {
                // Found by its identity under another key: written whole, its key with it, and
                // known from now on under that key only.
                if (!zapis.zmien(id, w.wartosci, blad) ||
                    !wyzerujPuste(baza, table, kolumny, w.wartosci, zamienione, id, blad))
                    return false;
                for (auto it = glowne.begin(); it != glowne.end();)
                    it = it->id == id ? glowne.erase(it) : std::next(it);
                glowne.insert(w.klucz, WierszKlucza{id, {}, true, w.zrodlo});
                ++wynik->zmienione;
            } else if (id > 0) {
                // A row this merge already wrote is written again whole: its stored values are
                // no longer those compared.
                if (!zapis.zmien(id, znaleziony->zapisany ? w.wartosci : znaleziony->zmiany,
                                 blad))
                    return false;
                znaleziony->zapisany = true;
                znaleziony->zmiany.clear();
                ++wynik->zmienione;
            } else {
                id = zapis.dodaj(w.wartosci, blad);
                if (id <= 0)
                    return false;
                ++wynik->dodane;
                if (!w.klucz.isEmpty())
                    glowne.insert(w.klucz, WierszKlucza{id, {}, true, w.zrodlo});
            }
            if (jest.zajety)
                zajete->append({table, jest.zajety, id, w.klucz});
            if (mapaKlientow)
                mapaKlientow->insert(w.id, id);
            postep.pracuj();
        }
        wiersze.clear();
        return true;
    };

    const bool ok = czytajWiersze(
        q, kolumny,
        [&](const QVariant &id, QVector<QVariant> &&wartosci) {
            przeczytany();
            if (id.isNull())
                return true;
            WierszPaczki w;
            w.id = id.toLongLong();
            w.wartosci = std::move(wartosci);
            // The client the package names, as the main database numbers him; none when the
            // package lacks him (then an added booking has no client and a found one keeps
            // his).
            if (kolumnaKlienta >= 0 && !w.wartosci.at(kolumnaKlienta).isNull()) {
                const auto it = klienci->constFind(w.wartosci.at(kolumnaKlienta).toLongLong());
                w.wartosci[kolumnaKlienta] =
                    it == klienci->constEnd() ? QVariant() : QVariant(*it);
            }
            // A vehicle, driver, country or region as this database numbers the one the
            // package names; none when the package lacks it (then an added row has none and a
            // found one keeps its own).
            for (const auto &[i, mapa] : std::as_const(slowniki))
                w.wartosci[i] = przetlumacz(*mapa, w.wartosci.at(i));
            if (kolumnaKlucza >= 0)
                w.klucz = w.wartosci.at(kolumnaKlucza).toString();
            if (kolumnaZrodla >= 0 && !w.wartosci.at(kolumnaZrodla).isNull())
                w.zrodlo = w.wartosci.at(kolumnaZrodla).toString();
            partia.append(std::move(w));
            return partia.size() < SzukanieKluczy::kPartia || scalPartie(partia, false);
        },
        blad);
    if (!ok || !scalPartie(partia, false))
        return false;
    // The rows that waited, told now that every other row is in.
    for (qsizetype od = 0; od < odlozone.size(); od += SzukanieKluczy::kPartia) {
        QVector<WierszPaczki> reszta = odlozone.mid(od, SzukanieKluczy::kPartia);
        if (!scalPartie(reszta, true))
            return false;
    }
    return true;
}

// Holds until the commit, in the one order of every write (trzymajZnalezione), the main rows of
// `table` that the package's rows are found as by their keys or identities, before the merge writes the first:
// the clients the merged bookings will be given (a desk deleting one of them waits for the merge
// and then takes its bookings with it, and one it deleted before is not found, so the package's
// client is added again) and the rows the merge writes over. False with *blad.
bool trzymajWierszePaczki(QSqlDatabase paczka, QSqlDatabase baza, const QString &table,
                          QString *blad)
{
    if (core::dialectOf(baza) == core::Dialect::SQLite)
        return true;
    // The only hold of the rows found by identity too: a package with identities and no keys
    // has them held all the same.
    const bool zKluczem = core::FieldExists(paczka, table, QStringLiteral("IDUni"));
    const bool zeZrodlem = core::FieldExists(paczka, table, QStringLiteral("ZrodloKlucza"));
    if (!zKluczem && !zeZrodlem)
        return true;
    // The package's keys and identities, each once: a row is found by either.
    QStringList klucze;
    QStringList znaki;
    {
        QSet<QString> jest;
        QSet<QString> jestZnak;
        QSqlQuery q(paczka);
        q.setForwardOnly(true);
        // The table name comes from the schema.
        if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE ID IS NOT NULL")
                        .arg(zKluczem ? QStringLiteral("IDUni") : QStringLiteral("NULL"),
                             zeZrodlem ? QStringLiteral("ZrodloKlucza") : QStringLiteral("NULL"),
                             table))) {
            *blad = bladZapytania(q);
            return false;
        }
        while (q.next()) {
            const QString klucz = q.value(0).isNull() ? QString() : q.value(0).toString();
            if (!klucz.isEmpty() && !jest.contains(klucz)) {
                jest.insert(klucz);
                klucze << klucz;
            }
            const QString znak = q.value(1).isNull() ? QString() : q.value(1).toString();
            if (!znak.isEmpty() && !jestZnak.contains(znak)) {
                jestZnak.insert(znak);
                znaki << znak;
            }
        }
        if (q.lastError().isValid()) {
            *blad = bladZapytania(q);
            return false;
        }
    }
    PostepScalania postep;
    return trzymajZnalezione(
        baza, table,
        [&](QSet<qint64> *ids) {
            // Found through the indexes, as the merge finds them: the first row of each key, and
            // the rows that carry each identity, whatever their keys now.
            SzukanieKluczy szukanie(baza, table, {});
            for (qsizetype i = 0; i < klucze.size(); i += SzukanieKluczy::kPartia) {
                QHash<QString, QVector<QVariant>> partia;
                for (qsizetype j = i; j < klucze.size() && j < i + SzukanieKluczy::kPartia; ++j)
                    partia.insert(klucze.at(j), {});
                QHash<QString, WierszKlucza> znalezione;
                if (!szukanie.szukaj(partia, &znalezione, blad))
                    return false;
                for (const WierszKlucza &w : std::as_const(znalezione))
                    ids->insert(w.id);
                postep.pracuj();
            }
            SzukanieTozsamosci poZnaku(baza, table);
            for (qsizetype i = 0; i < znaki.size(); i += SzukanieKluczy::kPartia) {
                QHash<QString, QVector<WierszGlowny>> znalezione;
                if (!poZnaku.szukaj(znaki.mid(i, SzukanieKluczy::kPartia), &znalezione, blad))
                    return false;
                for (const QVector<WierszGlowny> &w : std::as_const(znalezione)) {
                    for (const WierszGlowny &g : w)
                        ids->insert(g.id);
                }
                postep.pracuj();
            }
            return true;
        },
        blad);
}

// The IDs the rows of `tabela` of the package point at, in one reading of the table: each
// column of `kolumny` the package has puts its values into its set.
bool wskazanePrzez(QSqlDatabase paczka, QSqlDatabase baza, const QString &tabela,
                   const QList<QPair<QString, QSet<qint64> *>> &kolumny, QString *blad)
{
    const QStringList wspolne = wspolneKolumny(paczka, baza, tabela);
    QStringList czytane;
    QList<QSet<qint64> *> zbiory;
    for (const auto &[k, zbior] : kolumny) {
        if (wspolne.contains(k)) {
            czytane << core::ident(k);
            zbiory << zbior;
        }
    }
    if (czytane.isEmpty())
        return true;
    QSqlQuery q(paczka);
    q.setForwardOnly(true);
    // Table and column names come from the schema.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(czytane.join(QLatin1Char(',')), tabela))) {
        *blad = bladZapytania(q);
        return false;
    }
    // A package is a database file: its numbers are taken from the engine's row, not made into
    // a value each first (a package's bookings are many, and the merge reads them again).
    if (qobject_cast<const core::SqlCipherDriver *>(q.driver())) {
        const bool ok = core::forEachRow(q, [&](sqlite3_stmt *s) {
            const core::RowLock zamek(s);
            for (int i = 0; i < czytane.size(); ++i) {
                if (sqlite3_column_type(s, i) != SQLITE_NULL)
                    zbiory.at(i)->insert(sqlite3_column_int64(s, i));
            }
        });
        if (!ok)
            *blad = bladZapytania(q);
        return ok;
    }
    while (q.next()) {
        for (int i = 0; i < czytane.size(); ++i) {
            const QVariant v = q.value(i);
            if (!v.isNull())
                zbiory.at(i)->insert(v.toLongLong());
        }
    }
    if (q.lastError().isValid()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

// The maps of the tables without keys that the package's clients and bookings point into.
struct Slowniki {
    QHash<qint64, qint64> kraje, regiony, auta, kierowcy;
};

// The countries, regions, vehicles and drivers the package's clients and bookings point at,
// taken by the rule of every path that brings such rows (przyjmijSlownik): by their identities,
// otherwise by their names, or added. Only those pointed at: the package holds the sending
// office's whole lists. False with *blad.
bool slownikiPaczki(QSqlDatabase paczka, QSqlDatabase baza, Slowniki *s, QString *blad)
{
    const QString klienci = QStringLiteral("TS_Klienci");
    const QString zgloszenia = QStringLiteral("TS_Zgloszenia");
    QSet<qint64> kraje, regiony, auta, kierowcy;
    // Each table read once: a package's bookings are many.
    if (!wskazanePrzez(paczka, baza, klienci,
                       {{QStringLiteral("IDK"), &kraje}, {QStringLiteral("IDR"), &regiony}},
                       blad) ||
        !wskazanePrzez(paczka, baza, zgloszenia,
                       {{QStringLiteral("Kraj1"), &kraje},
                        {QStringLiteral("Kraj2"), &kraje},
                        {QStringLiteral("Rejon1"), &regiony},
                        {QStringLiteral("Rejon2"), &regiony},
                        {QStringLiteral("A1"), &auta},
                        {QStringLiteral("A2"), &auta},
                        {QStringLiteral("IDK"), &kierowcy}},
                       blad))
        return false;
    // A region names its country.
    if (core::TableExists(paczka, QStringLiteral("TS_Region"))) {
        QSqlQuery q(paczka);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID, IDP FROM TS_Region WHERE ID IS NOT NULL"))) {
            *blad = bladZapytania(q);
            return false;
        }
        while (q.next()) {
            if (regiony.contains(q.value(0).toLongLong()) && !q.value(1).isNull())
                kraje.insert(q.value(1).toLongLong());
        }
    }
    QSet<qint64> dodane;
    const auto przyjmij = [&](const QString &tabela, const QSet<qint64> &tylko,
                              QHash<qint64, qint64> *mapa,
                              const QHash<QString, const QHash<qint64, qint64> *> &odwolania) {
        return przyjmijSlownik(paczka, baza, SlownikPliku{tabela, odwolania, &tylko, {}}, mapa,
                               &dodane, blad);
    };
    // In the order every write holds them.
    return przyjmij(QStringLiteral("TS_Kraj"), kraje, &s->kraje, {}) &&
           przyjmij(QStringLiteral("TS_Region"), regiony, &s->regiony,
                    {{QStringLiteral("IDP"), &s->kraje}}) &&
           przyjmij(QStringLiteral("TS_Auta"), auta, &s->auta, {}) &&
           przyjmij(QStringLiteral("TS_Kierowcy"), kierowcy, &s->kierowcy, {});
}

// The letter of the installation that made the package: its settings row's IDUni; empty when
// the package carries none.
QString literaNadawcy(QSqlDatabase paczka)
{
    if (!core::TableExists(paczka, QStringLiteral("TS_Ustawienia")))
        return QString();
    QSqlQuery q(paczka);
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("SELECT IDUni FROM TS_Ustawienia ORDER BY ID")) && q.next()
               ? q.value(0).toString()
               : QString();
}

} // namespace

QString odmowaLiteryPaczki(const QString &litera)
{
    return QStringLiteral("Paczka pochodzi z instalacji o identyfikatorze bazy „%1” - takim samym "
                          "jak identyfikator tej bazy. Dwie instalacje nie mogą mieć tego samego "
                          "identyfikatora: nadają te same klucze zgłoszeń i klientów, a scalenie "
                          "paczki zastąpiłoby zgłoszenia i klientów tego biura zgłoszeniami i "
                          "klientami tamtego.")
               .arg(litera) +
           kCr +
           QStringLiteral("Jedna z instalacji musi dostać inną literę w polu „Identyfikator "
                          "bazy” okna Ustawienia programu (przycisk „Zapisz”); zgłoszenia i "
                          "klienci zapisani wcześniej zachowują swoje klucze, nowe dostaną "
                          "klucze z nową literą. Potem zrób nową paczkę i wczytaj ją "
                          "ponownie.");
}

QString plikPaczki()
{
    return QDir(core::state().KatalogProgramu).filePath(kNazwaPaczki);
}

QString granicaPaczki(const QString &text)
{
    const QDate d = core::dataZPola(text);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

WynikScalenia ScalPaczke(QSqlDatabase paczka, QSqlDatabase baza)
{
    WynikScalenia wynik;
    // Checked before the transaction: nothing of such a package is read into the database.
    const QString litera = literaNadawcy(paczka);
    if (!litera.isEmpty() && litera == core::literaInstalacji(baza)) {
        wynik.literaBazy = true;
        wynik.blad = odmowaLiteryPaczki(litera);
        return wynik;
    }
    // Before the first row, so that the desks saving meanwhile take numbers above every key
    // that comes in.
    if (!core::podniesNumeracjeSerwera(baza, paczka, &wynik.blad))
        return wynik;
    core::Transaction tx(baza);
    if (!tx.isActive()) {
        wynik.blad = bladTransakcji(baza, tx.error());
        return wynik;
    }
    QHash<qint64, qint64> klienci;
    WynikTabeli k;
    WynikTabeli z;
    QList<Zajety> zajete;
    Slowniki s;
    const QString tutaj = core::tozsamoscBazy(baza, &wynik.blad);
    ZnakiWierszy znaki;
    const bool ok =
        !tutaj.isEmpty() && znakiWierszy(paczka, tutaj, &znaki, &wynik.blad) &&
        slownikiPaczki(paczka, baza, &s, &wynik.blad) &&
        trzymajWierszePaczki(paczka, baza, QStringLiteral("TS_Klienci"), &wynik.blad) &&
        ScalTabele(paczka, baza, QStringLiteral("TS_Klienci"), nullptr, &klienci, &k, &zajete,
                   &wynik.blad,
                   {{QStringLiteral("IDK"), &s.kraje}, {QStringLiteral("IDR"), &s.regiony}},
                   znaki) &&
        trzymajWierszePaczki(paczka, baza, QStringLiteral("TS_Zgloszenia"), &wynik.blad) &&
        ScalTabele(paczka, baza, QStringLiteral("TS_Zgloszenia"), &klienci, nullptr, &z, &zajete,
                   &wynik.blad,
                   {{QStringLiteral("A1"), &s.auta},
                    {QStringLiteral("A2"), &s.auta},
                    {QStringLiteral("Kraj1"), &s.kraje},
                    {QStringLiteral("Kraj2"), &s.kraje},
                    {QStringLiteral("Rejon1"), &s.regiony},
                    {QStringLiteral("Rejon2"), &s.regiony},
                    {QStringLiteral("IDK"), &s.kierowcy}},
                   znaki)
        // Rows may come back with keys of this installation: no new row may take their numbers.
        && core::podniesLicznikiKluczy(paczka, baza, &wynik.blad) &&
        przekluczZajete(baza, zajete, QStringLiteral("z paczki"), &wynik.przekluczone,
                        &wynik.noweKlucze, &wynik.blad)
        // Listed in the same transaction: no end of the program after the commit loses it.
        && zapiszNoweKlucze(baza, QStringLiteral("Wczytanie paczki danych"), &wynik.noweKlucze,
                            &wynik.blad);
    if (ArchiveProgress *p = core::state().postep)
        p->setStatus(QString());
    if (!ok)
        return wynik;
    // Weighed with the package's rows in and the mark not yet raised to them; the window tells
    // it, the raise after the commit does not tell it again.
    wynik.znakKluczy = core::znakKluczyDoZgloszenia(baza, QString(), paczka);
    if (!wynik.znakKluczy.isEmpty())
        core::state().BrakZnakuKluczyZgloszony = true;
    if (!tx.commit()) {
        if (!wynik.znakKluczy.isEmpty())
            core::state().BrakZnakuKluczyZgloszony = false;
        wynik.blad = bladTransakcji(baza, tx.error());
        return wynik;
    }
    wynik.ok = true;
    // The day file copies bookings this merge may have changed.
    core::state().BazaDniaNieaktualna = true;
    wynik.wyjazdy = z.przeczytane;
    wynik.dodaniKlienci = k.dodane;
    wynik.zmienieniKlienci = k.zmienione;
    wynik.dodaneWyjazdy = z.dodane;
    wynik.zmienioneWyjazdy = z.zmienione;
    return wynik;
}

void UstawieniaForm::XPButton8_Click()
{
    const QPointer<UstawieniaForm> okno(this);
    setEnabled(false);
    WyslijDaneFormX dialog(this);
    const QDate dzis = core::today();
    dialog.XPText1->setText(dzis.toString(QStringLiteral("yyyy-MM-dd")));
    dialog.XPText2->setText(dzis.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    if (dialog.pokaz()) {
        MaintenanceState &ms = maintenanceState();
        ms.PaczkaOd = granicaPaczki(dialog.XPText1->text());
        ms.PaczkaDo = granicaPaczki(dialog.XPText2->text());
        // The folder is made at every start; it may have been removed since.
        QDir(core::state().KatalogProgramu).mkpath(QStringLiteral("Paczka"));
        // A failed build is shown by the builder itself.
        if (Archiwizuj(kNazwaPaczki, BuildMode::Package, this)) {
            mainwindow::wczytajUstawienia();
            core::Komunikat(QStringLiteral("Zapisano paczkę danych w: ")
                                + QDir::toNativeSeparators(plikPaczki()),
                            2, 64);
        }
    }
    if (okno)
        okno->setEnabled(true);
}

void UstawieniaForm::XPButton9_Click()
{
    setEnabled(false);
    core::FileRequest request;
    request.title = QStringLiteral("Wskaż paczkę danych");
    request.initialDir = core::state().KatalogDanych;
    request.filters = {{QStringLiteral("Paczka danych KolveraMap"),
                        QStringLiteral("PaczkaDanych.db")}};
    request.parent = this;
    const QString plik = core::dialogHost().openFile(request);
    if (plik.isEmpty()) {
        setEnabled(true);
        return;
    }
    // The package is only read, and only once it has proved to be a package.
    const WynikSprawdzenia sprawdzenie = otworzPlikZewnetrzny(kConKopia, plik, wymaganiaPaczki());
    if (!sprawdzenie.ok) {
        // A package whose keys cannot be matched one to one was edited by hand: the operator
        // learns which table and how many rows.
        // A file refused for a value is a package: it is said what keeps it out.
        core::Komunikat(tekstOdmowy(sprawdzenie.kluczeUni || sprawdzenie.wartosc
                                        ? QStringLiteral("Wczytanie paczki danych nie powiodło "
                                                         "się - baza danych pozostała bez zmian.")
                                        : QStringLiteral("Wskazany plik nie jest paczką danych "
                                                         "KolveraMap !") +
                                              kCr + QStringLiteral("Wskaż inny plik - Przerywam !"),
                                    sprawdzenie),
                        2, 16);
        setEnabled(true);
        return;
    }
    const WynikScalenia wynik =
        ScalPaczke(QSqlDatabase::database(kConKopia, false), core::ConBaza());
    zamknijPlikZewnetrzny(kConKopia);
    mainwindow::wczytajUstawienia();
    setEnabled(true);
    if (!wynik.ok) {
        core::Komunikat(QStringLiteral("Wczytanie paczki danych nie powiodło się - baza danych "
                                       "pozostała bez zmian.") +
                            kCr +
                            (wynik.literaBazy ? wynik.blad : core::liniaOpisuBledu(wynik.blad)),
                        2, 16);
        return;
    }
    core::Komunikat(QStringLiteral("Wczytano paczkę danych.") + kCr
                        + QStringLiteral("Liczba przeniesionych wyjazdów ")
                        + QString::number(wynik.wyjazdy)
                        + (wynik.noweKlucze.isEmpty()
                               ? QString()
                               : kCr + zapowiedzListy(wynik.noweKlucze.size())),
                    2, 64);
    if (!wynik.noweKlucze.isEmpty())
        core::dialogHost().showList(listaPoPrzyjeciu(wynik.noweKlucze,
                                                     QStringLiteral("przed wczytaniem paczki"),
                                                     QStringLiteral("paczki")));
    if (!wynik.znakKluczy.isEmpty())
        core::Komunikat(wynik.znakKluczy, 2, 48);
}

} // namespace maintenance
