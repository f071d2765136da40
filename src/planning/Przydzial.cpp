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
bool wykonaj(const QString &sql, const QVariantList &wartosci, QString *blad,
             QString *numer = nullptr)
{
    QSqlQuery q(core::ConBaza());
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : wartosci)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        *blad = tekstBledu(q);
        if (numer)
            *numer = q.lastError().nativeErrorCode();
    }
    return ok;
}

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

WynikPrzydzialu przydzielPojazd(const Etap &e, int id, const QString &wpis, const QString &data)
{
    WynikPrzydzialu w;
    QString sql;
    QVariantList wartosci;
    if (!zapisPrzydzialu(e, id, wpis, data, &sql, &wartosci, w))
        return w;
    w.zapisano = wykonaj(sql, wartosci, &w.blad);
    if (!w.zapisano)
        return w;
    const routes::WynikDnia dzien = routes::OdswiezWierszDnia(id);
    if (!dzien.ok)
        w.blad = dzien.blad;
    return w;
}

WynikPrzydzialu przydzielRazem(const Etap &e, int id, const QString &wpis, const QString &data)
{
    WynikPrzydzialu w;
    QString sql;
    QVariantList wartosci;
    if (!zapisPrzydzialu(e, id, wpis, data, &sql, &wartosci, w))
        return w;
    QSqlDatabase baza = core::ConBaza();
    core::Transaction tx(baza);
    if (!tx.isActive()) {
        w.blad = baza.lastError().text();
        w.numer = baza.lastError().nativeErrorCode();
        return w;
    }
    if (!wykonaj(sql, wartosci, &w.blad, &w.numer))
        return w;
    // The day row is built from the main row as this transaction sees it.
    const routes::WynikDnia dzien = routes::OdswiezWierszDnia(id);
    if (!dzien.ok) {
        w.blad = dzien.blad;
        return w;
    }
    if (!tx.commit()) {
        w.blad = tx.error();
        // The day row follows the main row back.
        routes::OdswiezWierszDnia(id);
        return w;
    }
    w.zapisano = true;
    return w;
}

} // namespace planning
