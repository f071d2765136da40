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

bool nastepnyPrzystanek(const Etap &e, int idAuta, const QString &data, int *numer,
                        QString *blad)
{
    QSqlDatabase dzien = core::ConDzien();
    if (!dzien.isOpen()) {
        *blad = QStringLiteral("Baza dnia nie jest otwarta.");
        return false;
    }
    // The leg's columns are the program's own names, never input.
    const std::optional<int> n =
        core::NextNrW(e.kolumnaLp, QStringLiteral("TS_Zgloszenia"),
                      QStringLiteral("%1=? AND Data=? AND TempKraj=?").arg(e.kolumnaAuta),
                      {idAuta, data, e.tempKraj});
    if (!n) {
        const QString t = dzien.lastError().text().trimmed();
        *blad = t.isEmpty() ? QStringLiteral("Nie można odczytać numeru przystanku.") : t;
        return false;
    }
    *numer = *n;
    return true;
}

namespace
{

// The statement of a picker's choice for booking `id`; false when nothing is to be written
// (the entry's vehicle is gone, or its next stop number cannot be read: the error in w).
bool zapisPrzydzialu(const Etap &e, int id, const QString &wpis, const QString &data,
                     QString *sql, QVariantList *wartosci, WynikPrzydzialu &w)
{
    if (wpis.isEmpty()) {
        *sql = QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=?")
                   .arg(e.kolumnaAuta, e.kolumnaLp);
        *wartosci = {id};
        return true;
    }
    const int idAuta = core::FindAuto(wpis);
    if (idAuta <= 0)
        return false;
    const QVariant grupa = core::state().GrupaAuta;
    int numer = 0;
    if (!nastepnyPrzystanek(e, idAuta, data, &numer, &w.blad))
        return false;
    *sql = QStringLiteral("UPDATE TS_Zgloszenia SET %1=?, %2=?, A=? WHERE ID=?")
               .arg(e.kolumnaAuta, e.kolumnaLp);
    *wartosci = {idAuta, numer, grupaDoZapisu(grupa), id};
    return true;
}

} // namespace

WynikPrzydzialu przydzielRazem(const Etap &e, int id, const QString &wpis, const QString &data)
{
    WynikPrzydzialu w;
    QString sql;
    QVariantList wartosci;
    if (!zapisPrzydzialu(e, id, wpis, data, &sql, &wartosci, w)) {
        if (!w.blad.isEmpty() && w.numer.isEmpty())
            w.numer = QStringLiteral("0");
        return w;
    }
    const routes::WynikRazem r =
        routes::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze, routes::WynikRazem &b) {
            QSqlQuery q(baza);
            if (!q.prepare(sql)) {
                routes::bladBazy(b, q.lastError());
                return false;
            }
            for (const QVariant &v : std::as_const(wartosci))
                q.addBindValue(v);
            if (!q.exec()) {
                routes::bladBazy(b, q.lastError());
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
