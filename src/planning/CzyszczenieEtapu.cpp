#include "planning/CzyszczenieEtapu.h"

#include "core/Database.h"
#include "planning/EtapyPlanowania.h"
#include "routes/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace planning
{

namespace
{

QString tekstBledu(const QString &t)
{
    return t.trimmed().isEmpty() ? QStringLiteral("Nieznany błąd bazy danych.") : t.trimmed();
}

} // namespace

WynikCzyszczenia wyczyscEtap(const Etap &e, const QVector<int> &ids)
{
    WynikCzyszczenia w;
    QSqlDatabase baza = core::ConBaza();
    {
        core::Transaction tx(baza);
        if (!tx.isActive()) {
            w.blad = tekstBledu(baza.lastError().text());
            return w;
        }
        // The leg's columns are the program's own names. A booking entered since the start has
        // an empty Przekaz and is cleared like any other not handed over.
        QSqlQuery q(baza);
        if (!q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=? AND "
                                      "(Przekaz IS NULL OR Przekaz<>1)")
                           .arg(e.kolumnaAuta, e.kolumnaLp))) {
            w.blad = tekstBledu(q.lastError().text());
            return w;
        }
        for (int id : ids) {
            q.addBindValue(id);
            if (!q.exec()) {
                w.blad = tekstBledu(q.lastError().text());
                w.wyczyszczone.clear();
                return w;
            }
            if (q.numRowsAffected() > 0)
                w.wyczyszczone << id;
        }
        if (!tx.commit()) {
            w.blad = tekstBledu(tx.error());
            w.wyczyszczone.clear();
            return w;
        }
    }
    w.ok = true;
    for (int id : std::as_const(w.wyczyszczone)) {
        const routes::WynikDnia dzien = routes::OdswiezWierszDnia(id);
        if (!dzien.ok && w.blad.isEmpty())
            w.blad = dzien.blad;
    }
    return w;
}

} // namespace planning
