#include "planning/CzyszczenieEtapu.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/EtapyPlanowania.h"
#include "planning/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace planning
{

WynikCzyszczenia wyczyscEtap(const Etap &e, const QString &data,
                             const QVector<WierszEtapu> &lista)
{
    WynikCzyszczenia w;
    const planning::WynikRazem r =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
            // The leg's columns are the program's own names. A booking entered since the start
            // has an empty Przekaz and is cleared like any other not handed over.
            QSqlQuery q(baza);
            // Each leg only over its row as the list showed it: another desk's assignment, move
            // to another date or hand-over made meanwhile stops the whole clearing.
            if (!q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=? AND "
                                          "Data=? AND TempKraj=? AND COALESCE(%1, 0)=? AND "
                                          "(Przekaz IS NULL OR Przekaz<>1)")
                               .arg(e.kolumnaAuta, e.kolumnaLp))) {
                planning::bladBazy(b, q.lastError());
                return false;
            }
            // Held before the first is written in the one order of every write, whatever the
            // list's order.
            QVector<core::TrzymanyWiersz> trzymane;
            for (const WierszEtapu &r : lista)
                if (r.przekaz != 1)
                    trzymane.append({QStringLiteral("TS_Zgloszenia"), r.id});
            QSqlError blokada;
            if (!core::lockRowsInOrder(baza, trzymane, &blokada)) {
                planning::bladBazy(b, blokada);
                return false;
            }
            for (const WierszEtapu &r : lista) {
                // A row shown as handed over keeps its vehicle.
                if (r.przekaz == 1)
                    continue;
                q.addBindValue(r.id);
                q.addBindValue(data);
                q.addBindValue(e.tempKraj);
                q.addBindValue(r.auto_.toInt());
                if (!q.exec()) {
                    planning::bladBazy(b, q.lastError());
                    return false;
                }
                if (q.numRowsAffected() != 1) {
                    w.zmienionaGdzieIndziej = true;
                    return false;
                }
                wiersze << r.id;
            }
            w.wyczyszczone = wiersze;
            return true;
        });
    w.ok = r.ok;
    w.bazaDniaOdnowiona = r.bazaDniaOdnowiona;
    w.numer = w.zmienionaGdzieIndziej ? QString() : r.numer;
    w.blad = w.zmienionaGdzieIndziej ? QString() : r.opis;
    if (!w.ok)
        w.wyczyszczone.clear();
    return w;
}

} // namespace planning
