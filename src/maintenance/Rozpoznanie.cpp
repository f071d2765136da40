#include "maintenance/Rozpoznanie.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/TablicaSerwera.h"
#include "maintenance/Scalanie.h"
#include "maintenance/ScalanieWewnatrz.h"

#include <QSqlError>

#include <algorithm>

namespace maintenance
{

using scalanie::bladZapytania;
using scalanie::trzymajPoId;

bool plikTejBazy(QSqlDatabase plik, const QString &tutaj)
{
    if (tutaj.isEmpty() ||
        !core::FieldExists(plik, QStringLiteral("TS_Ustawienia"), QStringLiteral("IdBazy")))
        return false;
    // The first settings row, as tozsamoscBazy reads it.
    QSqlQuery q(plik);
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia WHERE ID IS NOT NULL ORDER BY "
                                 "ID")) &&
           q.next() && !q.value(0).isNull() && q.value(0).toString() == tutaj;
}

namespace scalanie
{

bool trzymajPoId(QSqlDatabase baza, const QString &tabela, QList<qint64> ids, QString *blad)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (core::dialectOf(baza) == core::Dialect::PostgreSQL) {
        // On a server the IDs go as one bound array a statement: a bound value each cost the
        // driver more than the server's holding of the rows. Batches in the order of the IDs,
        // each held in that order, as every write holds them.
        constexpr qsizetype kNaRaz = 10000;
        for (qsizetype i = 0; i < ids.size(); i += kNaRaz) {
            QSqlError e;
            if (!core::lockRowsInOrder(
                    baza, {},
                    {{tabela, core::Warunek{QStringLiteral("ID = ANY(CAST(? AS bigint[]))"),
                                            {core::tablicaLiczb(ids, i, kNaRaz)}}}},
                    &e)) {
                *blad = core::opisBledu(e, QStringLiteral("Nieznany błąd bazy danych."));
                return false;
            }
        }
        return true;
    }
    for (qsizetype i = 0; i < ids.size(); i += SzukanieKluczy::kPartia) {
        QVariantList partia;
        for (qsizetype j = i; j < ids.size() && j < i + SzukanieKluczy::kPartia; ++j)
            partia << ids.at(j);
        QSqlError e;
        if (!core::lockRows(baza, tabela, QStringLiteral("ID"), partia, &e)) {
            *blad = core::opisBledu(e, QStringLiteral("Nieznany błąd bazy danych."));
            return false;
        }
    }
    return true;
}

} // namespace scalanie

std::optional<WierszGlowny> WierszeGlowne::wiersz(qint64 id) const
{
    const auto it = klucze.constFind(id);
    if (it == klucze.constEnd())
        return std::nullopt;
    return WierszGlowny{id, *it, zrodla.value(id)};
}

std::optional<WierszGlowny> WierszeGlowne::wierszKlucza(const QString &klucz) const
{
    const auto it = klucz.isEmpty() ? poKluczu.constEnd() : poKluczu.constFind(klucz);
    if (it == poKluczu.constEnd())
        return std::nullopt;
    return WierszGlowny{*it, klucz, zrodla.value(*it)};
}

std::optional<WierszGlowny> WierszeGlowne::wierszZrodla(const QString &zrodlo) const
{
    const auto it = zrodlo.isEmpty() ? poZrodle.constEnd() : poZrodle.constFind(zrodlo);
    if (it == poZrodle.constEnd())
        return std::nullopt;
    return WierszGlowny{*it, klucze.value(*it), zrodlo};
}

bool wczytajWierszeGlowne(QSqlDatabase db, const QString &table, bool zKluczem,
                          WierszeGlowne *wiersze, QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool zeZrodlem = zKluczem && core::FieldExists(db, table, QStringLiteral("ZrodloKlucza"));
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT ID, %1, %2 FROM %3 WHERE ID IS NOT NULL ORDER BY ID")
                    .arg(zKluczem ? QStringLiteral("IDUni") : QStringLiteral("NULL"),
                         zeZrodlem ? QStringLiteral("ZrodloKlucza") : QStringLiteral("NULL"),
                         table))) {
        *blad = bladZapytania(q);
        return false;
    }
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        const QString klucz = q.value(1).isNull() ? QString() : q.value(1).toString();
        wiersze->klucze.insert(id, klucz);
        if (!q.value(2).isNull() && !q.value(2).toString().isEmpty()) {
            const QString zrodlo = q.value(2).toString();
            wiersze->zrodla.insert(id, zrodlo);
            // A value on two rows is no row's identity: neither row is found by it.
            if (wiersze->poZrodle.contains(zrodlo)) {
                wiersze->poZrodle.remove(zrodlo);
                wiersze->wspolne.insert(zrodlo);
            } else if (!wiersze->wspolne.contains(zrodlo)) {
                wiersze->poZrodle.insert(zrodlo, id);
            }
        }
        if (!klucz.isEmpty() && !wiersze->poKluczu.contains(klucz))
            wiersze->poKluczu.insert(klucz, id);
    }
    if (q.lastError().isValid()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

QString ZnakiWierszy::tozsamosc(const QString &znak)
{
    if (znak.isEmpty() || m_niczyje.contains(znak) || znak == tutaj)
        return QString();
    if (m_wlasne.contains(znak) || !wierszyTutaj)
        return znak;
    const int wierszy = wierszyTutaj(znak);
    if (wierszy < 0)
        return znak;
    policzone(znak, wierszy);
    return m_niczyje.contains(znak) ? QString() : znak;
}

void ZnakiWierszy::policzone(const QString &znak, int wierszy)
{
    if (wierszy > 1)
        m_niczyje.insert(znak);
    else
        m_wlasne.insert(znak);
}

bool znakiWierszy(QSqlDatabase plik, const QString &tutaj, ZnakiWierszy *znaki, QString *blad)
{
    znaki->tutaj = tutaj;
    znaki->tejBazy = plikTejBazy(plik, tutaj);
    if (core::FieldExists(plik, QStringLiteral("TS_Ustawienia"), QStringLiteral("IdBazy"))) {
        QSqlQuery q(plik);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia WHERE IdBazy IS NOT NULL"))) {
            *blad = bladZapytania(q);
            return false;
        }
        while (q.next())
            znaki->niczyj(q.value(0).toString());
    }
    // 1.0.726 wrote its database's identity beside a client's key and a booking's alike: a
    // value two rows of the two tables carry is one of those.
    QStringList czesci;
    for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")}) {
        if (core::FieldExists(plik, t, QStringLiteral("ZrodloKlucza")))
            czesci << QStringLiteral("SELECT ZrodloKlucza AS z FROM %1 WHERE ZrodloKlucza IS NOT "
                                     "NULL")
                          .arg(t);
    }
    if (czesci.isEmpty())
        return true;
    QSqlQuery q(plik);
    q.setForwardOnly(true);
    // Table names come from the schema.
    if (!q.exec(QStringLiteral("SELECT z FROM (%1) w GROUP BY z HAVING COUNT(*)>1")
                    .arg(czesci.join(QStringLiteral(" UNION ALL "))))) {
        *blad = bladZapytania(q);
        return false;
    }
    while (q.next())
        znaki->niczyj(q.value(0).toString());
    if (q.lastError().isValid()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

SzukanieTozsamosci::SzukanieTozsamosci(QSqlDatabase db, const QString &table)
    : m_table(table), m_jeden(db), m_wiele(db),
      m_znak(core::FieldExists(db, table, QStringLiteral("ZrodloKlucza")))
{
    m_jeden.setForwardOnly(true);
    m_wiele.setForwardOnly(true);
}

bool SzukanieTozsamosci::szukaj(const QStringList &znaki,
                                QHash<QString, QVector<WierszGlowny>> *wynik, QString *blad)
{
    if (znaki.isEmpty() || !m_znak)
        return true;
    const bool jeden = znaki.size() == 1;
    QSqlQuery &q = jeden ? m_jeden : m_wiele;
    bool &gotowe = jeden ? m_gotowyJeden : m_gotowyWiele;
    if (!gotowe) {
        const QStringList miejsca(jeden ? 1 : SzukanieKluczy::kPartia, QStringLiteral("?"));
        // The table name comes from the schema; the values are bound. Read through the index
        // of ZrodloKlucza.
        if (!q.prepare(QStringLiteral("SELECT ID, IDUni, ZrodloKlucza FROM %1 WHERE ZrodloKlucza "
                                      "IN (%2) AND ID IS NOT NULL")
                           .arg(m_table, miejsca.join(QLatin1Char(','))))) {
            *blad = bladZapytania(q);
            return false;
        }
        gotowe = true;
    }
    // A batch shorter than the statement repeats a value.
    for (int i = 0; i < (jeden ? 1 : SzukanieKluczy::kPartia); ++i)
        q.addBindValue(znaki.at(i < znaki.size() ? i : 0));
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return false;
    }
    while (q.next()) {
        const QString znak = q.value(2).toString();
        // A server comparing without letter case finds no other value.
        if (!znaki.contains(znak))
            continue;
        QVector<WierszGlowny> &w = (*wynik)[znak];
        w.append({q.value(0).toLongLong(), q.value(1).toString(), znak});
        std::sort(w.begin(), w.end(),
                  [](const WierszGlowny &a, const WierszGlowny &b) { return a.id < b.id; });
        if (w.size() > 2)
            w.resize(2);
    }
    const bool ok = !q.lastError().isValid();
    if (!ok)
        *blad = bladZapytania(q);
    q.finish();
    return ok;
}

int SzukanieTozsamosci::ile(const QString &znak, QString *blad)
{
    QHash<QString, QVector<WierszGlowny>> w;
    if (!szukaj({znak}, &w, blad))
        return -1;
    return int(w.value(znak).size());
}

Rozpoznanie rozpoznajWiersz(const QString &klucz, const QString &znak, ZnakiWierszy &znaki,
                            const std::optional<WierszGlowny> &poTozsamosci,
                            const std::optional<WierszGlowny> &poKluczu,
                            const std::optional<WierszGlowny> &poId, bool przenosi, bool ostatni,
                            const std::function<bool()> &rozne)
{
    const QString tozsamosc = znaki.tozsamosc(znak);
    // The main row holding the key, where it is another row than `jest` (0: none): what it is
    // to that key.
    const auto innyKlucza = [&](qint64 jest) -> Rozpoznanie {
        if (!poKluczu || poKluczu->klucz != klucz || poKluczu->id == jest)
            return {jest, 0, false};
        // Its identity may come in with another incoming row, which takes it to that row's key.
        if (!ostatni && !znaki.tozsamosc(poKluczu->zrodlo).isEmpty())
            return {0, 0, true};
        return {jest, poKluczu->id, false};
    };
    if (!tozsamosc.isEmpty() && poTozsamosci && poTozsamosci->zrodlo == znak)
        return przenosi && !klucz.isEmpty() ? innyKlucza(poTozsamosci->id)
                                            : Rozpoznanie{poTozsamosci->id, 0, false};
    if (klucz.isEmpty())
        return {poId && poId->klucz.isEmpty() ? poId->id : 0, 0, false};
    if (!poKluczu || poKluczu->klucz != klucz)
        return {};
    if (!znak.isEmpty() && poKluczu->zrodlo == znak) {
        if (!tozsamosc.isEmpty())
            return {poKluczu->id, 0, false};
        // Both of 1.0.726 with this database's identity, from a file of this database: the
        // same key given twice, by desks on either side of a dump put back, or the one row.
        if (znaki.tejBazy && znak == znaki.tutaj && rozne && rozne())
            return {0, poKluczu->id, false};
        return {poKluczu->id, 0, false};
    }
    const QString tutaj = znaki.tozsamosc(poKluczu->zrodlo);
    // Neither has an identity: one row by its key, as ever.
    if (tozsamosc.isEmpty() && tutaj.isEmpty())
        return {poKluczu->id, 0, false};
    return innyKlucza(0);
}

bool trzymajZnalezione(QSqlDatabase baza, const QString &tabela,
                       const std::function<bool(QSet<qint64> *ids)> &znajdz, QString *blad)
{
    QSet<qint64> trzymane;
    for (;;) {
        QSet<qint64> znalezione;
        if (!znajdz(&znalezione))
            return false;
        if (core::dialectOf(baza) == core::Dialect::SQLite)
            return true;
        QList<qint64> nowe;
        for (const qint64 id : std::as_const(znalezione)) {
            if (!trzymane.contains(id))
                nowe << id;
        }
        if (nowe.isEmpty())
            return true;
        if (!trzymajPoId(baza, tabela, nowe, blad))
            return false;
        trzymane.unite(QSet<qint64>(nowe.cbegin(), nowe.cend()));
    }
}

} // namespace maintenance
