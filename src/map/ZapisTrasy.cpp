#include "map/ZapisTrasy.h"

#include "core/Database.h"
#include "core/Lookups.h"

#include <QSqlError>
#include <QSqlQuery>

namespace map
{

namespace
{

bool wykonaj(QSqlQuery &q, const QString &sql, const QVariantList &wartosci)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    return q.exec();
}

QString wyborAuta()
{
    return QStringLiteral("A1=? AND Data=? AND TempKraj=?");
}

} // namespace

std::optional<QHash<int, QVector<core::WierszListy>>>
przystankiPojazdow(const QString &data, int tempKraj, QSqlError *blad)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    QHash<int, QVector<core::WierszListy>> wynik;
    if (wykonaj(q, QStringLiteral("SELECT ID, A1, Lp1 FROM TS_Zgloszenia WHERE Data=? AND "
                                  "TempKraj=? AND A1>0"),
                {data, tempKraj})) {
        while (q.next())
            wynik[q.value(1).toInt()].append({q.value(0).toInt(), q.value(2)});
    }
    if (q.lastError().isValid()) {
        if (blad)
            *blad = q.lastError();
        return std::nullopt;
    }
    return wynik;
}

std::optional<Pojemnosc> pojemnoscPojazdu(QSqlDatabase baza, int idAuta, QSqlError *blad)
{
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    Pojemnosc p;
    p.jest = false;
    if (wykonaj(q, QStringLiteral("SELECT O, P FROM TS_Auta WHERE ID=?"), {idAuta}) && q.next()) {
        p.miejsca = q.value(0).isNull() ? 0 : q.value(0).toInt();
        p.paczki = q.value(1).isNull() ? 0 : q.value(1).toInt();
        p.jest = true;
    }
    if (q.lastError().isValid()) {
        if (blad)
            *blad = q.lastError();
        return std::nullopt;
    }
    return p;
}

WynikZapisuTrasy zapiszTrase(const ZapisTrasy &z, const ZapisRazem &razem)
{
    WynikZapisuTrasy wynik;
    const WynikZapisuTrasy r = razem([&](QSqlDatabase baza, QVector<int> &wiersze, QSqlError &b) {
        // The vehicle's pick-up numbers are rewritten: in turn with every other desk that hands
        // out or rewrites them.
        if (!core::lockStops(baza, QStringLiteral("Lp1"), z.idAuta, z.data, z.tempKraj, &b))
            return false;
        // The vehicle as stored now, held until the save ends: one another desk deleted, or
        // whose capacity it lowered since the plan, counts as it is. With it every booking the
        // save writes: those on the vehicle now, which it frees, and the route's stops, held in
        // the one order of every write before the first of them is written; a desk clearing
        // or numbering them meanwhile waits, or is waited for, never both.
        QVector<core::TrzymanyWiersz> trzymane{{QStringLiteral("TS_Auta"), z.idAuta}};
        for (int id : z.przystanki)
            trzymane.append({QStringLiteral("TS_Zgloszenia"), id});
        if (!core::lockRowsInOrder(
                baza, trzymane,
                {{QStringLiteral("TS_Zgloszenia"), {wyborAuta(), {z.idAuta, z.data, z.tempKraj}}}},
                &b))
            return false;
        const std::optional<Pojemnosc> teraz = pojemnoscPojazdu(baza, z.idAuta, &b);
        if (!teraz)
            return false;
        if (!teraz->jest) {
            wynik.pojazdUsuniety = true;
            return false;
        }
        // A route the operator filled above the capacity the plan showed stays his choice.
        if (z.pojemnosc &&
            ((teraz->miejsca < z.pojemnosc->miejsca && z.osoby > teraz->miejsca) ||
             (teraz->paczki < z.pojemnosc->paczki && z.paczki > teraz->paczki))) {
            wynik.brakMiejsca = true;
            return false;
        }
        core::ListaNaEkranie plan;
        plan.kolumna = QStringLiteral("Lp1");
        plan.wybor = {wyborAuta(), {z.idAuta, z.data, z.tempKraj}};
        plan.wiersze = z.dotad.value(z.idAuta);
        const std::optional<bool> zgodna = core::zgodnaZBaza(baza, plan, &b);
        if (!zgodna)
            return false;
        if (!*zgodna) {
            wynik.zmienionaGdzieIndziej = true;
            return false;
        }
        // The vehicle's pick-up legs of the run before the save: all of them change.
        QVector<int> dotychczasowe;
        QSqlQuery q(baza);
        q.setForwardOnly(true);
        const QVariantList wybor{z.idAuta, z.data, z.tempKraj};
        if (!wykonaj(q, QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE ") + wyborAuta(),
                     wybor)) {
            b = q.lastError();
            return false;
        }
        while (q.next())
            dotychczasowe << q.value(0).toInt();
        if (q.lastError().isValid()) {
            b = q.lastError();
            return false;
        }
        q.finish();
        if (z.naLiscie) {
            for (int id : std::as_const(dotychczasowe))
                if (!z.naLiscie->contains(id)) {
                    wynik.spozaListy = true;
                    return false;
                }
            // The vehicle's stops are exactly those the list showed on it.
            for (auto i = z.naLiscie->cbegin(); i != z.naLiscie->cend(); ++i)
                if ((i.value() == z.idAuta) != dotychczasowe.contains(i.key())) {
                    wynik.zmienionaGdzieIndziej = true;
                    return false;
                }
        }
        // A free leg is vehicle 0 with no stop number; the group letter stays.
        if (!wykonaj(q, QStringLiteral("UPDATE TS_Zgloszenia SET A1=0, Lp1=NULL WHERE ") +
                            wyborAuta(),
                     wybor)) {
            b = q.lastError();
            return false;
        }
        // Each stop of the route only while it is still of the date and run with the leg its
        // row showed (this vehicle's legs were freed just above): never over another desk's
        // assignment or move.
        QHash<int, int> pojazdPlanu;
        if (z.naLiscie) {
            for (auto i = z.naLiscie->cbegin(); i != z.naLiscie->cend(); ++i)
                pojazdPlanu.insert(i.key(), i.value() == z.idAuta ? 0 : i.value());
        } else {
            for (auto i = z.dotad.cbegin(); i != z.dotad.cend(); ++i)
                for (const core::WierszListy &w : i.value())
                    pojazdPlanu.insert(w.id, i.key() == z.idAuta ? 0 : i.key());
        }
        const QString warunek =
            QStringLiteral(" WHERE ID=? AND Data=? AND TempKraj=? AND COALESCE(A1, 0)=?");
        const QString zGrupa = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=?, A=?") + warunek;
        const QString bezGrupy = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=?") + warunek;
        int n = 0;
        for (int id : z.przystanki) {
            ++n;
            const QVariantList gdzie{id, z.data, z.tempKraj, pojazdPlanu.value(id, 0)};
            const bool ok = z.grupa.isNull()
                                ? wykonaj(q, bezGrupy, QVariantList{z.idAuta, n} + gdzie)
                                : wykonaj(q, zGrupa,
                                          QVariantList{z.idAuta, n, z.grupa.toString()} + gdzie);
            if (!ok) {
                b = q.lastError();
                return false;
            }
            if (q.numRowsAffected() != 1) {
                wynik.zmienionaGdzieIndziej = true;
                return false;
            }
        }
        wiersze = z.przystanki;
        for (int id : std::as_const(dotychczasowe))
            if (!z.przystanki.contains(id)) {
                wiersze << id;
                wynik.zwolnione << id;
            }
        return true;
    });
    wynik.ok = r.ok;
    wynik.numer = r.numer;
    wynik.opis = r.opis;
    if (!r.ok)
        wynik.zwolnione.clear();
    if (wynik.odmowa()) {
        wynik.numer.clear();
        wynik.opis.clear();
    }
    return wynik;
}

} // namespace map
