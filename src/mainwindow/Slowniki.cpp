/*
 * Reads the dictionaries and the settings record into the caches of mainState() and returns the
 * texts of the main window's choice lists. wczytajSlowniki runs its steps in a fixed order,
 * records each finished step in ukonczonyKrok, and stops at the first failed query with the
 * database's error text. The vehicle and driver tables are merged by ID: a row already there keeps
 * what was computed in it, and only IDs it lacks are appended. slownikZawiera and
 * slownikZawieraNazwe check the cache and read the dictionary again at most once when something is
 * missing.
 */
#include "mainwindow/Slowniki.h"

#include "core/Database.h"
#include "core/Warunek.h"
#include "mainwindow/MainState.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/Ulubione.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace mainwindow
{

namespace
{

// out is assigned only after exec succeeded, so a failed query leaves the previous cache as it was
// and only fills error.
bool wczytajRekordy(const QString &sql, QVector<QSqlRecord> &out, QString *error)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    QVector<QSqlRecord> rows;
    while (q.next())
        rows.append(q.record());
    out = rows;
    return true;
}

// The non-null values of the first column.
bool wczytajListe(const QString &sql, QStringList &out, QString *error)
{
    // The list is cleared only after exec succeeded. Null values are skipped, so a grouping over a
    // column with Nulls gives no empty entry.
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    out.clear();
    while (q.next()) {
        if (!q.value(0).isNull())
            out << q.value(0).toString();
    }
    return true;
}

// One text per row, in row order, with Null as an empty string. This keeps names aligned with the
// IDs from identyfikatory.
QStringList kolumna(const QVector<QSqlRecord> &rows, const QString &column)
{
    QStringList out;
    for (const QSqlRecord &r : rows)
        out << r.value(column).toString();
    return out;
}

// IDs as ints, in the same row order as kolumna, so both lists can be read by one index.
QVariantList identyfikatory(const QVector<QSqlRecord> &rows)
{
    QVariantList out;
    for (const QSqlRecord &r : rows)
        out << r.value(QStringLiteral("ID")).toInt();
    return out;
}

// Null comes back as a null QString, never as a converted value.
QString tekst(const QSqlRecord &r, const QString &column)
{
    const QVariant v = r.value(column);
    return v.isNull() ? QString() : v.toString();
}

// Looks the index up by name in SQLite's catalogue. A failed query also gives false, and the
// caller then falls back to grouping.
bool jestIndeks(const QString &nazwa)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=?"));
    q.addBindValue(nazwa);
    return q.exec() && q.next();
}

} // namespace

// kolumna goes into the statement as it is. Example: values A, B, B, C give w rows A, B, C, then
// Null, because no value is greater than C. The Null row ends the recursion and is filtered out,
// which leaves A, B, C.
QString rozneWartosciKlientow(const QString &kolumna)
{
    const QString grupowanie =
        QStringLiteral("SELECT %1 FROM TS_Klienci GROUP BY %1 ORDER BY %1").arg(kolumna);
    if (core::dialectOf(core::ConBaza()) != core::Dialect::SQLite
        || !jestIndeks(QStringLiteral("IX_Klienci_") + kolumna))
        return grupowanie;
    // MIN passes over Null, which the list leaves out anyway.
    return QStringLiteral(
               "WITH RECURSIVE w(v) AS (SELECT MIN(%1) FROM TS_Klienci UNION ALL "
               "SELECT (SELECT MIN(%1) FROM TS_Klienci WHERE %1>w.v) FROM w WHERE w.v IS NOT NULL) "
               "SELECT v FROM w WHERE v IS NOT NULL ORDER BY v")
        .arg(kolumna);
}

QString opisPojazdu(const QString &rejestracja, const QVariant &grupa)
{
    // Example: "WX123" with group "A" gives "(A) WX123", and a Null group gives "WX123".
    if (grupa.isNull())
        return rejestracja;
    return QLatin1Char('(') + grupa.toString() + QStringLiteral(") ") + rejestracja;
}

// Seats (O) and parcels (P) are set only when not Null; otherwise Pojazd's start values stay. The
// label starts as the description.
Pojazd pojazdZRekordu(const QSqlRecord &r)
{
    Pojazd p;
    p.id = r.value(QStringLiteral("ID")).toInt();
    const QVariant grupa = r.value(QStringLiteral("Grupa"));
    p.grupa = grupa.isNull() ? QVariant() : QVariant(grupa.toString());
    p.opis = opisPojazdu(tekst(r, QStringLiteral("Rejestracja")), p.grupa);
    const QVariant o = r.value(QStringLiteral("O"));
    const QVariant pp = r.value(QStringLiteral("P"));
    if (!o.isNull())
        p.miejsca = o.toInt();
    if (!pp.isNull())
        p.paczki = pp.toInt();
    p.etykieta = p.opis;
    return p;
}

// Countries sorted by Kraj into RsKraje; the cache is replaced only on success.
bool wczytajKraje(QString *error)
{
    return wczytajRekordy(QStringLiteral("SELECT * FROM TS_Kraj ORDER BY Kraj"),
                          mainState().RsKraje, error);
}

bool wczytajRegiony(QString *error)
{
    return wczytajRekordy(QStringLiteral("SELECT * FROM TS_Region ORDER BY Region"),
                          mainState().RsRegiony, error);
}

namespace
{

// The active vehicles in Polish order of their plates; the vehicle table takes those it lacks.
bool wczytajPojazdy(QString *error)
{
    // The ORDER BY expression comes from porzadekPolski for the connection's dialect. Rows of
    // vehicles no longer active are not removed from TabAuta here.
    MainState &ms = mainState();
    const QString sql =
        QStringLiteral("SELECT * FROM TS_Auta WHERE A=1 ORDER BY ") +
        core::porzadekPolski(core::dialectOf(core::ConBaza()), QStringLiteral("Rejestracja"));
    if (!wczytajRekordy(sql, ms.RsAuta, error))
        return false;
    for (const QSqlRecord &r : std::as_const(ms.RsAuta)) {
        const Pojazd p = pojazdZRekordu(r);
        if (std::none_of(ms.TabAuta.cbegin(), ms.TabAuta.cend(),
                         [&p](const Pojazd &t) { return t.id == p.id; }))
            ms.TabAuta.append(p);
    }
    return true;
}

// The drivers by name; the driver table, made anew or not, takes those it lacks.
bool wczytajKierowcow(bool odNowa, QString *error)
{
    // With odNowa the table is emptied first, so every row comes from this read. Without it, a
    // driver already present keeps its old Opis even if the database changed it.
    MainState &ms = mainState();
    if (!wczytajRekordy(QStringLiteral("SELECT * FROM TS_Kierowcy ORDER BY Opis"), ms.RsKierowcy,
                        error))
        return false;
    if (odNowa)
        ms.TabKierowcy.clear();
    for (const QSqlRecord &r : std::as_const(ms.RsKierowcy)) {
        const int id = r.value(QStringLiteral("ID")).toInt();
        if (std::none_of(ms.TabKierowcy.cbegin(), ms.TabKierowcy.cend(),
                         [id](const Kierowca &k) { return k.id == id; }))
            ms.TabKierowcy.append({id, tekst(r, QStringLiteral("Opis"))});
    }
    return true;
}

// Kierowcy leaves the switch to the final return, so every path returns a cache.
const QVector<QSqlRecord> &wiersze(Slownik s)
{
    const MainState &ms = mainState();
    switch (s) {
    case Slownik::Kraje:
        return ms.RsKraje;
    case Slownik::Regiony:
        return ms.RsRegiony;
    case Slownik::Pojazdy:
        return ms.RsAuta;
    case Slownik::Kierowcy:
        break;
    }
    return ms.RsKierowcy;
}

QString kolumnaNazwy(Slownik s)
{
    switch (s) {
    case Slownik::Kraje:
        return QStringLiteral("Kraj");
    case Slownik::Regiony:
        return QStringLiteral("Region");
    case Slownik::Pojazdy:
        return QStringLiteral("Rejestracja");
    case Slownik::Kierowcy:
        break;
    }
    return QStringLiteral("Opis");
}

// Vehicles and drivers are read without clearing their tables, so the rows and their computed
// columns survive.
bool wczytajSlownik(Slownik s)
{
    switch (s) {
    case Slownik::Kraje:
        return wczytajKraje();
    case Slownik::Regiony:
        return wczytajRegiony();
    case Slownik::Pojazdy:
        return wczytajPojazdy(nullptr);
    case Slownik::Kierowcy:
        break;
    }
    return wczytajKierowcow(false, nullptr);
}

// Whether every value the test asks for is in a row of the dictionary; read again once when
// one is not.
bool zawiera(Slownik s, const std::function<bool(const QSqlRecord &)> &pasuje, int ile)
{
    // Counts the cached rows that pass the test and compares the count with ile. A short count
    // triggers one read of the dictionary and a second check; a failed read gives false.
    const auto wszystkie = [&] {
        int znalezione = 0;
        for (const QSqlRecord &r : wiersze(s))
            if (pasuje(r))
                ++znalezione;
        return znalezione >= ile;
    };
    // Example: ids {3, 7} with only 3 cached gives 1 < 2, so the dictionary is read again. If the
    // database now holds 7, the count is 2 and the result is true.
    return wszystkie() || (wczytajSlownik(s) && wszystkie());
}

} // namespace

bool wczytajKierowcowPonownie(QString *error)
{
    return wczytajKierowcow(false, error);
}

bool slownikZawiera(Slownik slownik, const QVariantList &ids)
{
    // The set removes duplicates, so {5, 5} needs one row. Null and non-positive IDs are dropped,
    // and when none remain the result is true without a read.
    QSet<int> szukane;
    for (const QVariant &v : ids)
        if (!v.isNull() && v.toInt() > 0)
            szukane.insert(v.toInt());
    if (szukane.isEmpty())
        return true;
    return zawiera(
        slownik,
        [&szukane](const QSqlRecord &r) {
            return szukane.contains(r.value(QStringLiteral("ID")).toInt());
        },
        int(szukane.size()));
}

bool slownikZawieraNazwe(Slownik slownik, const QString &nazwa)
{
    // An empty name counts as held and causes no read.
    if (nazwa.isEmpty())
        return true;
    const QString kolumna = kolumnaNazwy(slownik);
    return zawiera(
        slownik,
        [&](const QSqlRecord &r) {
            const QVariant v = r.value(kolumna);
            return !v.isNull() && v.toString() == nazwa;
        },
        1);
}

// The hash is checked first; a non-empty value in either field counts as a password.
bool jestHasloOpcji(const QSqlRecord &ustawienia)
{
    const QVariant skrot = ustawienia.value(QStringLiteral("HasloHash"));
    if (!skrot.isNull() && !skrot.toString().isEmpty())
        return true;
    const QVariant jawne = ustawienia.value(QStringLiteral("Password"));
    return !jawne.isNull() && !jawne.toString().isEmpty();
}

// k runs from 1 to 4, so both tables are indexed from 1. Odd stages take Przes1 and other leg 2;
// even stages take Przes2 and other leg 1. Example: k = 3 reads Nr3, Ng3 and Przes1, with
// drugaNoga 2.
void przepiszUstawieniaEtapow(const QSqlRecord &u)
{
    MainState &ms = mainState();
    for (int k = 1; k <= 4; ++k) {
        ms.KolejnoscStron[k] = u.value(QStringLiteral("Nr%1").arg(k)).toInt();
        Etap &e = ms.TabEtapy[k];
        e.naglowek = tekst(u, QStringLiteral("Ng%1").arg(k));
        e.tekstPrzesiadki =
            tekst(u, k % 2 == 1 ? QStringLiteral("Przes1") : QStringLiteral("Przes2"));
        e.drugaNoga = k % 2 == 1 ? 2 : 1;
    }
}

// Each step sets ukonczonyKrok only after it succeeds. A failure returns at once with blad set and
// the later lists left empty.
DaneSlownikow wczytajSlowniki(const core::Firma &firma)
{
    DaneSlownikow d;
    MainState &ms = mainState();

    if (!wczytajKraje(&d.blad))
        return d;
    d.kraje = kolumna(ms.RsKraje, QStringLiteral("Kraj"));
    d.idKrajow = identyfikatory(ms.RsKraje);
    d.ukonczonyKrok = KrokKraje;

    if (!wczytajRegiony(&d.blad))
        return d;
    d.regiony = kolumna(ms.RsRegiony, QStringLiteral("Region"));
    d.idRegionow = identyfikatory(ms.RsRegiony);
    d.ukonczonyKrok = KrokRegiony;

    // The vehicle table is made anew: nothing of an earlier reload survives in it. Plates in
    // Polish order: "Ł" after "L", not after "Z".
    ms.TabAuta.clear();
    if (!wczytajPojazdy(&d.blad))
        return d;
    // Each active vehicle's route page address is built from the company's FTP server and web
    // folder plus the vehicle's label. It is added in TabAuta order, next to its ID.
    const QString poczatek = poczatekAdresuStron(firma.SerwerFTP, firma.KatalogWWW);
    for (const Pojazd &p : std::as_const(ms.TabAuta)) {
        d.idAut << p.id;
        d.adresyStron << adresStronyTrasy(poczatek, p.opis);
    }
    d.rejestracje = kolumna(ms.RsAuta, QStringLiteral("Rejestracja"));
    d.ukonczonyKrok = KrokPojazdy;

    // A Null group is left out by wczytajListe.
    if (!wczytajListe(QStringLiteral("SELECT Grupa FROM TS_Auta GROUP BY Grupa ORDER BY Grupa"),
                      d.grupy, &d.blad))
        return d;
    d.ukonczonyKrok = KrokGrupy;
    if (!wczytajListe(rozneWartosciKlientow(QStringLiteral("Miejscowosc")), d.miejscowosci, &d.blad))
        return d;
    d.ukonczonyKrok = KrokMiejscowosci;
    if (!wczytajListe(rozneWartosciKlientow(QStringLiteral("Kategoria")), d.kategorie, &d.blad))
        return d;
    d.ukonczonyKrok = KrokKategorie;
    if (!wczytajUlubione(d.ulubione, &d.blad))
        return d;
    d.ukonczonyKrok = KrokUlubione;

    // Here the driver table is made anew, unlike a later re-read.
    if (!wczytajKierowcow(true, &d.blad))
        return d;
    d.ukonczonyKrok = KrokKierowcy;

    // The settings record is read into RsUstawienia, which the options check below uses.
    if (!wczytajUstawienia(&d.blad))
        return d;
    d.ukonczonyKrok = KrokUstawienia;

    // Once unlocked, the options stay unlocked until the program ends.
    if (!core::state().OpcjeOdblokowane && !jestHasloOpcji(ms.RsUstawienia))
        core::state().OpcjeOdblokowane = true;
    // A record without a password unlocks the options. This step never locks them again.
    d.ukonczonyKrok = KrokOpcje;
    return d;
}

} // namespace mainwindow
