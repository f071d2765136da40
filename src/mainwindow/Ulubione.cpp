#include "mainwindow/Ulubione.h"

#include "core/Database.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mainwindow
{

namespace
{

std::function<void()> &chwilaPrzedDodaniem()
{
    static std::function<void()> f;
    return f;
}

DodanieUlubionego blad(const QSqlError &e, core::BladBazy *wynik)
{
    if (wynik)
        *wynik = core::bladZapytania(e);
    return DodanieUlubionego::Blad;
}

} // namespace

void ustawChwilePrzedDodaniemUlubionego(std::function<void()> chwila)
{
    chwilaPrzedDodaniem() = std::move(chwila);
}

DodanieUlubionego dodajUlubiony(QSqlDatabase db, const QString &adres, core::BladBazy *wynik)
{
    if (wynik)
        *wynik = {};
    if (adres.isEmpty())
        return DodanieUlubionego::Pusty;
    // The look-up and the insert in one turn of all desks that add favourites: two desks adding
    // the same address at once store it once. A database file lets one writer in at a time
    // from the transaction's start; a server is held by the turn.
    core::Transaction t(db);
    if (!t.isActive())
        return blad(db.lastError(), wynik);
    QSqlError e;
    if (!core::lockCounter(db, QStringLiteral("TS_Ulubione"), QStringLiteral("Nazwa"), &e))
        return blad(e, wynik);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT Nazwa FROM TS_Ulubione WHERE Nazwa=?")))
        return blad(q.lastError(), wynik);
    q.addBindValue(adres);
    if (!q.exec())
        return blad(q.lastError(), wynik);
    if (q.next())
        return DodanieUlubionego::Istnieje;
    if (q.lastError().isValid())
        return blad(q.lastError(), wynik);
    q.finish();
    if (chwilaPrzedDodaniem())
        chwilaPrzedDodaniem()();
    QString tekst;
    if (core::dodajWierszZTozsamoscia(db, QStringLiteral("TS_Ulubione"), {QStringLiteral("Nazwa")},
                                      {adres}, &tekst) <= 0) {
        if (wynik)
            *wynik = {false, QStringLiteral("0"), tekst};
        return DodanieUlubionego::Blad;
    }
    if (!t.commit()) {
        if (wynik)
            *wynik = {false, QStringLiteral("0"), t.error()};
        return DodanieUlubionego::Blad;
    }
    return DodanieUlubionego::Dodany;
}

DodanieUlubionego dodajUlubiony(const QString &adres, core::BladBazy *wynik)
{
    return dodajUlubiony(core::ConBaza(), adres, wynik);
}

bool usunUlubiony(QSqlDatabase db, const QString &adres, core::BladBazy *wynik)
{
    // An address kept twice (a file of an earlier version) is two rows, held by ID first as
    // every write holds them: the DELETE alone takes them in the order the table stores them,
    // and a restore holding them by ID would wait for it while it waited for the restore.
    core::Transaction t(db);
    QSqlError e;
    if (!t.isActive() ||
        !core::lockRowsInOrder(
            db, {},
            {{QStringLiteral("TS_Ulubione"), core::Warunek{QStringLiteral("Nazwa=?"), {adres}}}},
            &e)) {
        if (wynik)
            *wynik = t.isActive() ? core::bladZapytania(e)
                                  : core::BladBazy{false, QStringLiteral("0"), t.error()};
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.prepare(QStringLiteral("DELETE FROM TS_Ulubione WHERE Nazwa=?"));
    if (ok) {
        q.addBindValue(adres);
        ok = q.exec();
    }
    if (!ok) {
        if (wynik)
            *wynik = core::bladZapytania(q.lastError());
        return false;
    }
    if (!t.commit()) {
        if (wynik)
            *wynik = {false, QStringLiteral("0"), t.error()};
        return false;
    }
    return true;
}

bool usunUlubiony(const QString &adres, core::BladBazy *wynik)
{
    return usunUlubiony(core::ConBaza(), adres, wynik);
}

bool wczytajUlubione(QStringList &out, QString *error)
{
    out.clear();
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // Once each: a file of an earlier version may hold an address twice.
    if (!q.exec(QStringLiteral("SELECT DISTINCT Nazwa FROM TS_Ulubione ORDER BY Nazwa"))) {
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
