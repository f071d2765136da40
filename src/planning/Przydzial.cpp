#include "planning/Przydzial.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/EtapyPlanowania.h"
#include "planning/BazaDnia.h"
#include "load/ObciazenieEtapow.h"
#include "load/PojazdyZMiejscem.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace planning
{

namespace
{

QVariant grupaDoZapisu(const QVariant &grupa)
{
    return grupa.isNull() ? QVariant(QMetaType(QMetaType::QString)) : grupa;
}

// Runs `sql`, which selects one row by the ID bound to it, and moves `q` onto that row: false
// when there is none; no value when the read failed (the error in `b`).
std::optional<bool> wierszPoId(QSqlQuery &q, const QString &sql, int id, WynikRazem &b)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        bladBazy(b, q.lastError());
        return std::nullopt;
    }
    q.addBindValue(id);
    if (!q.exec()) {
        bladBazy(b, q.lastError());
        return std::nullopt;
    }
    if (q.next())
        return true;
    if (q.lastError().isValid()) {
        bladBazy(b, q.lastError());
        return std::nullopt;
    }
    return false;
}

// Whether vehicle `idAuta` has room for booking `id` on the stage, by the capacity and the load
// the main database `baza` holds now. A booking already on the vehicle takes no more room; a
// vehicle no longer in the database has no room and sets `usuniety`. No value when a read
// failed.
std::optional<bool> maMiejsceWBazie(QSqlDatabase baza, const Etap &e, int idAuta,
                                    const QString &data, int id, WynikRazem &b, bool &usuniety)
{
    // The vehicle's capacity as the main database holds it now, held until the write ends: a
    // vehicle another desk added or changed since this desk read its vehicles counts as it is.
    // The booking written is held with it, in the one order of every write.
    QSqlError blokada;
    if (!core::lockRowsInOrder(
            baza, {{QStringLiteral("TS_Auta"), idAuta}, {QStringLiteral("TS_Zgloszenia"), id}},
            &blokada)) {
        bladBazy(b, blokada);
        return std::nullopt;
    }
    QSqlQuery q(baza);
    const std::optional<bool> pojazd =
        wierszPoId(q, QStringLiteral("SELECT * FROM TS_Auta WHERE ID=?"), idAuta, b);
    if (!pojazd)
        return std::nullopt;
    if (!*pojazd) {
        usuniety = true;
        return false;
    }
    const mainwindow::Pojazd p = mainwindow::pojazdZRekordu(q.record());
    q.finish();
    const std::optional<bool> zgloszenie = wierszPoId(
        q,
        QStringLiteral("SELECT Co, Ilosc, IloscDB, IloscZ, %1 FROM TS_Zgloszenia WHERE ID=?")
            .arg(e.kolumnaAuta),
        id, b);
    if (!zgloszenie)
        return std::nullopt;
    if (!*zgloszenie)
        return true;
    if (q.value(4).toInt() == idAuta)
        return true;
    WierszEtapu w;
    w.co = q.value(0).toString();
    w.ilosc = q.value(1);
    w.iloscDB = q.value(2);
    w.iloscZ = q.value(3);
    const Potrzeby n = potrzeby(
        w, mainwindow::liczbaZPoczatku(mainwindow::ustawienie(QStringLiteral("P2P")).toString()));
    QString blad;
    const std::optional<load::Ladunek> l = load::obliczLadunek(
        baza, load::opisEtapu(e.nr), idAuta, data, load::ustawieniaJednostek(), &blad);
    if (!l) {
        b.opis = blad;
        return std::nullopt;
    }
    mainwindow::Pojazd teraz = p;
    teraz.osoby[e.nr - 1] = l->osoby;
    teraz.jednostki[e.nr - 1] = l->jednostki;
    load::Potrzeba potrzeba;
    potrzeba.co = w.co;
    potrzeba.miejsca = n.miejsca;
    potrzeba.paczki = n.paczki;
    potrzeba.testOsob = mainwindow::ustawienie(QStringLiteral("KO"));
    potrzeba.testPaczek = mainwindow::ustawienie(QStringLiteral("KP"));
    return load::maMiejsce(teraz, potrzeba, e.kolumnaOsob, e.kolumnaPaczek);
}

// After a write of the vehicle's stage (or one refused for want of room): its day rows are made
// what the main database holds, another desk's too. A failure here leaves the day file as the
// write left it, and says so.
WynikPrzydzialu odswiezonyEtap(WynikPrzydzialu w, const Etap &e, int idAuta, const QString &data)
{
    if (idAuta <= 0)
        return w;
    const WynikDnia d = odswiezWybor(
        {QStringLiteral("%1=? AND Data=? AND TempKraj=?").arg(e.kolumnaAuta),
         {idAuta, data, e.tempKraj}});
    if (!d.ok) {
        w.blad = d.blad;
        w.numer = d.numer.isEmpty() ? QStringLiteral("0") : d.numer;
    }
    return w;
}

// Why booking `id` no longer matched the row the list showed: gone from the main database, or
// of another date or run, else its leg or hand-over changed. A failed read leaves it a change.
void przyczynaZmiany(QSqlDatabase baza, int id, const QString &data, int tempKraj,
                     WynikPrzydzialu &w, WynikRazem &b)
{
    QSqlQuery q(baza);
    const std::optional<bool> jest =
        wierszPoId(q, QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE ID=?"), id, b);
    if (!jest)
        return;
    w.usunieta = !*jest;
    if (w.usunieta)
        return;
    q.finish();
    // Compared by the engine, as the list's query compares the date.
    QSqlQuery t(baza);
    t.setForwardOnly(true);
    if (t.prepare(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE ID=? AND Data=? AND "
                                 "TempKraj=?"))) {
        t.addBindValue(id);
        t.addBindValue(data);
        t.addBindValue(tempKraj);
        if (t.exec())
            w.przeniesiona = !t.next() && !t.lastError().isValid();
    }
}

} // namespace

bool nastepnyPrzystanek(QSqlDatabase baza, const Etap &e, int idAuta, const QString &data,
                        int *numer, QSqlError *blad)
{
    if (!core::lockStops(baza, e.kolumnaLp, idAuta, data, e.tempKraj, blad))
        return false;
    // The leg's columns are the program's own names, never input.
    const std::optional<int> n = core::nextNumber(
        baza, e.kolumnaLp, QStringLiteral("TS_Zgloszenia"),
        QStringLiteral("%1=? AND Data=? AND TempKraj=?").arg(e.kolumnaAuta),
        {idAuta, data, e.tempKraj}, blad);
    if (!n)
        return false;
    *numer = *n;
    return true;
}

WynikPrzydzialu przydzielRazem(const Etap &e, int id, const QString &wpis, const QString &data,
                               std::optional<PokazanyWiersz> pokazany)
{
    WynikPrzydzialu w;
    int idAuta = 0;
    QVariant grupa;
    if (!wpis.isEmpty()) {
        QSqlError blad;
        const std::optional<int> znaleziony = core::FindAuto(wpis, &blad);
        if (!znaleziony) {
            w.numer = blad.nativeErrorCode().isEmpty() ? QStringLiteral("0")
                                                       : blad.nativeErrorCode();
            w.blad = core::opisBledu(blad, QStringLiteral("Nie można odczytać pojazdu z bazy "
                                                          "danych."))
                         .trimmed();
            return w;
        }
        // The entry's vehicle is gone: nothing to write.
        if (*znaleziony <= 0) {
            w.pojazdUsuniety = true;
            return w;
        }
        idAuta = *znaleziony;
        grupa = core::state().GrupaAuta;
    }
    const planning::WynikRazem r =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
            QString sql;
            QVariantList wartosci;
            // Only over the row the list showed: a leg another desk gave or took meanwhile, or
            // a booking it moved to another date or handed over, is left as that desk wrote it.
            const QString tenSam =
                pokazany ? QStringLiteral(" AND Data=? AND TempKraj=? AND COALESCE(%1, 0)=? AND "
                                          "COALESCE(Przekaz, 0)=?")
                               .arg(e.kolumnaAuta)
                         : QString();
            if (idAuta == 0) {
                // A freed leg hands out no number: no turn to wait for.
                sql = QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=?")
                          .arg(e.kolumnaAuta, e.kolumnaLp) +
                      tenSam;
                wartosci = {id};
            } else {
                int numer = 0;
                QSqlError blad;
                if (!nastepnyPrzystanek(baza, e, idAuta, data, &numer, &blad)) {
                    planning::bladBazy(b, blad,
                                     QStringLiteral("Nie można odczytać numeru przystanku."));
                    return false;
                }
                // Under the lock just taken: no other desk adds to the vehicle's stage meanwhile.
                const std::optional<bool> miejsce =
                    maMiejsceWBazie(baza, e, idAuta, data, id, b, w.pojazdUsuniety);
                if (!miejsce)
                    return false;
                if (!*miejsce) {
                    w.brakMiejsca = !w.pojazdUsuniety;
                    return false;
                }
                sql = QStringLiteral("UPDATE TS_Zgloszenia SET %1=?, %2=?, A=? WHERE ID=?")
                          .arg(e.kolumnaAuta, e.kolumnaLp) +
                      tenSam;
                wartosci = {idAuta, numer, grupaDoZapisu(grupa), id};
            }
            if (pokazany)
                wartosci << data << e.tempKraj << pokazany->pojazd << pokazany->przekaz;
            QSqlQuery q(baza);
            if (!q.prepare(sql)) {
                planning::bladBazy(b, q.lastError());
                return false;
            }
            for (const QVariant &v : std::as_const(wartosci))
                q.addBindValue(v);
            if (!q.exec()) {
                planning::bladBazy(b, q.lastError());
                return false;
            }
            if (pokazany && q.numRowsAffected() != 1) {
                w.zmienionaGdzieIndziej = true;
                przyczynaZmiany(baza, id, data, e.tempKraj, w, b);
                return false;
            }
            wiersze << id;
            return true;
        });
    w.zapisano = r.ok;
    w.bazaDniaOdnowiona = r.bazaDniaOdnowiona;
    if (w.brakMiejsca || w.pojazdUsuniety)
        return odswiezonyEtap(w, e, idAuta, data);
    if (w.zmienionaGdzieIndziej) {
        // The day rows of the booking and of both vehicles' stages follow the main database.
        OdswiezWierszDnia(id);
        if (pokazany && pokazany->pojazd > 0)
            w = odswiezonyEtap(w, e, pokazany->pojazd, data);
        return odswiezonyEtap(w, e, idAuta, data);
    }
    w.blad = r.opis;
    w.numer = r.numer;
    return r.ok ? odswiezonyEtap(w, e, idAuta, data) : w;
}

} // namespace planning
