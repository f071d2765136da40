#include "mainwindow/Ulubione.h"

#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mainwindow
{

DodanieUlubionego dodajUlubiony(const QString &adres)
{
    if (adres.isEmpty())
        return DodanieUlubionego::Pusty;
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT Nazwa FROM TS_Ulubione WHERE Nazwa=?")))
        return DodanieUlubionego::Blad;
    q.addBindValue(adres);
    if (!q.exec())
        return DodanieUlubionego::Blad;
    if (q.next())
        return DodanieUlubionego::Istnieje;
    q.finish();
    if (core::insertRow(core::ConBaza(), QStringLiteral("TS_Ulubione"), {QStringLiteral("Nazwa")},
                        {adres}) <= 0)
        return DodanieUlubionego::Blad;
    return DodanieUlubionego::Dodany;
}

bool usunUlubiony(const QString &adres)
{
    QSqlQuery q(core::ConBaza());
    if (!q.prepare(QStringLiteral("DELETE FROM TS_Ulubione WHERE Nazwa=?")))
        return false;
    q.addBindValue(adres);
    return q.exec();
}

bool wczytajUlubione(QStringList &out, QString *error)
{
    out.clear();
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Nazwa FROM TS_Ulubione ORDER BY Nazwa"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        if (!q.value(0).isNull())
            out << q.value(0).toString();
    }
    return true;
}

} // namespace mainwindow
