#include "planning/Przydzial.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/EtapyPlanowania.h"
#include "planning/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace planning
{

namespace
{

QVariant grupaDoZapisu(const QVariant &grupa)
{
    return grupa.isNull() ? QVariant(QMetaType(QMetaType::QString)) : grupa;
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

WynikPrzydzialu przydzielRazem(const Etap &e, int id, const QString &wpis, const QString &data)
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
            w.blad = blad.text().trimmed().isEmpty()
                         ? QStringLiteral("Nie można odczytać pojazdu z bazy danych.")
                         : blad.text().trimmed();
            return w;
        }
        // The entry's vehicle is gone: nothing to write.
        if (*znaleziony <= 0)
            return w;
        idAuta = *znaleziony;
        grupa = core::state().GrupaAuta;
    }
    const planning::WynikRazem r =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
            QString sql;
            QVariantList wartosci;
            if (idAuta == 0) {
                // A freed leg hands out no number: no turn to wait for.
                sql = QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=?")
                          .arg(e.kolumnaAuta, e.kolumnaLp);
                wartosci = {id};
            } else {
                int numer = 0;
                QSqlError blad;
                if (!nastepnyPrzystanek(baza, e, idAuta, data, &numer, &blad)) {
                    planning::bladBazy(b, blad,
                                     QStringLiteral("Nie można odczytać numeru przystanku."));
                    return false;
                }
                sql = QStringLiteral("UPDATE TS_Zgloszenia SET %1=?, %2=?, A=? WHERE ID=?")
                          .arg(e.kolumnaAuta, e.kolumnaLp);
                wartosci = {idAuta, numer, grupaDoZapisu(grupa), id};
            }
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
            wiersze << id;
            return true;
        });
    w.zapisano = r.ok;
    w.blad = r.opis;
    w.numer = r.numer;
    return w;
}

} // namespace planning
