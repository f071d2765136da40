#include "planning/Przydzial.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/EtapyPlanowania.h"
#include "routes/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace planning
{

namespace
{

QString tekstBledu(const QSqlQuery &q)
{
    const QString t = q.lastError().text().trimmed();
    return t.isEmpty() ? QStringLiteral("Nieznany błąd bazy danych.") : t;
}

// One statement on the main database with its values.
bool wykonaj(const QString &sql, const QVariantList &wartosci, QString *blad)
{
    QSqlQuery q(core::ConBaza());
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : wartosci)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        *blad = tekstBledu(q);
    return ok;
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

WynikPrzydzialu przydzielPojazd(const Etap &e, int id, const QString &wpis, const QString &data)
{
    WynikPrzydzialu w;
    if (wpis.isEmpty()) {
        w.zapisano = wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET %1=0, %2=NULL WHERE ID=?")
                                 .arg(e.kolumnaAuta, e.kolumnaLp),
                             {id}, &w.blad);
    } else {
        const int idAuta = core::FindAuto(wpis);
        if (idAuta <= 0)
            return w;
        const QVariant grupa = core::state().GrupaAuta;
        int numer = 0;
        if (!nastepnyPrzystanek(e, idAuta, data, &numer, &w.blad))
            return w;
        w.zapisano =
            wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET %1=?, %2=?, A=? WHERE ID=?")
                        .arg(e.kolumnaAuta, e.kolumnaLp),
                    {idAuta, numer,
                     grupa.isNull() ? QVariant(QMetaType(QMetaType::QString)) : grupa, id},
                    &w.blad);
    }
    if (!w.zapisano)
        return w;
    const routes::WynikDnia dzien = routes::OdswiezWierszDnia(id);
    if (!dzien.ok)
        w.blad = dzien.blad;
    return w;
}

} // namespace planning
