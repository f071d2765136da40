#include "planning/CzyszczenieEtapu.h"

#include "core/Database.h"
#include "planning/EtapyPlanowania.h"
#include "planning/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace planning
{

WynikCzyszczenia wyczyscEtap(const Etap &e, const QVector<int> &ids)
{
    WynikCzyszczenia w;
    const planning::WynikRazem r =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
            // The leg's columns are the program's own names. A booking entered since the start
            // has an empty Przekaz and is cleared like any other not handed over.
            QSqlQuery q(baza);
            if (!q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=? AND "
                                          "(Przekaz IS NULL OR Przekaz<>1)")
                               .arg(e.kolumnaAuta, e.kolumnaLp))) {
                planning::bladBazy(b, q.lastError());
                return false;
            }
            for (int id : ids) {
                q.addBindValue(id);
                if (!q.exec()) {
                    planning::bladBazy(b, q.lastError());
                    return false;
                }
                if (q.numRowsAffected() > 0)
                    wiersze << id;
            }
            w.wyczyszczone = wiersze;
            return true;
        });
    w.ok = r.ok;
    w.numer = r.numer;
    w.blad = r.opis;
    if (!w.ok)
        w.wyczyszczone.clear();
    return w;
}

} // namespace planning
