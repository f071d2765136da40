#include "mainwindow/Slowniki.h"

#include "core/Database.h"
#include "core/Warunek.h"
#include "mainwindow/MainState.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/Ulubione.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mainwindow
{

namespace
{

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

QStringList kolumna(const QVector<QSqlRecord> &rows, const QString &column)
{
    QStringList out;
    for (const QSqlRecord &r : rows)
        out << r.value(column).toString();
    return out;
}

QVariantList identyfikatory(const QVector<QSqlRecord> &rows)
{
    QVariantList out;
    for (const QSqlRecord &r : rows)
        out << r.value(QStringLiteral("ID")).toInt();
    return out;
}

QString tekst(const QSqlRecord &r, const QString &column)
{
    const QVariant v = r.value(column);
    return v.isNull() ? QString() : v.toString();
}

bool jestIndeks(const QString &nazwa)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND name=?"));
    q.addBindValue(nazwa);
    return q.exec() && q.next();
}

} // namespace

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
    if (grupa.isNull())
        return rejestracja;
    return QLatin1Char('(') + grupa.toString() + QStringLiteral(") ") + rejestracja;
}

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

bool jestHasloOpcji(const QSqlRecord &ustawienia)
{
    const QVariant skrot = ustawienia.value(QStringLiteral("HasloHash"));
    if (!skrot.isNull() && !skrot.toString().isEmpty())
        return true;
    const QVariant jawne = ustawienia.value(QStringLiteral("Password"));
    return !jawne.isNull() && !jawne.toString().isEmpty();
}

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

    // The vehicle table is made anew: nothing of an earlier reload survives in it.
    ms.TabAuta.clear();
    // Plates in Polish order: "Ł" after "L", not after "Z".
    const QString auta =
        QStringLiteral("SELECT * FROM TS_Auta WHERE A=1 ORDER BY ") +
        core::porzadekPolski(core::dialectOf(core::ConBaza()), QStringLiteral("Rejestracja"));
    if (!wczytajRekordy(auta, ms.RsAuta, &d.blad))
        return d;
    const QString poczatek = poczatekAdresuStron(firma.SerwerFTP, firma.KatalogWWW);
    for (const QSqlRecord &r : std::as_const(ms.RsAuta)) {
        const Pojazd p = pojazdZRekordu(r);
        d.rejestracje << tekst(r, QStringLiteral("Rejestracja"));
        d.idAut << p.id;
        ms.TabAuta.append(p);
        d.adresyStron << adresStronyTrasy(poczatek, p.opis);
    }
    d.ukonczonyKrok = KrokPojazdy;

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

    if (!wczytajRekordy(QStringLiteral("SELECT * FROM TS_Kierowcy ORDER BY Opis"), ms.RsKierowcy,
                        &d.blad))
        return d;
    ms.TabKierowcy.clear();
    for (const QSqlRecord &r : std::as_const(ms.RsKierowcy))
        ms.TabKierowcy.append(
            {r.value(QStringLiteral("ID")).toInt(), tekst(r, QStringLiteral("Opis"))});
    d.ukonczonyKrok = KrokKierowcy;

    if (!wczytajUstawienia(&d.blad))
        return d;
    d.ukonczonyKrok = KrokUstawienia;

    // Once unlocked, the options stay unlocked until the program ends.
    if (!core::state().OpcjeOdblokowane && !jestHasloOpcji(ms.RsUstawienia))
        core::state().OpcjeOdblokowane = true;
    d.ukonczonyKrok = KrokOpcje;
    return d;
}

} // namespace mainwindow
