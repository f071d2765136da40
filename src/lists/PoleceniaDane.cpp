#include "lists/PoleceniaDane.h"

#include "core/Database.h"
#include "core/Lookups.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace lists
{

namespace
{

BladBazy blad(const QSqlError &e)
{
    return core::bladZapytania(e);
}

// Runs one statement with its values; the error as a value.
BladBazy wykonaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return blad(q.lastError());
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec())
        return blad(q.lastError());
    return {};
}

} // namespace

BladBazy usunKlienta(QSqlDatabase db, int idKlienta)
{
    core::Transaction t(db);
    if (!t.isActive())
        return blad(db.lastError());
    // The client's row first: its lock holds another desk's booking save for him until this
    // ends, and that save then finds him gone and keeps nothing. A save that came first has
    // committed by then, and its bookings go with the others. His bookings are held with him in
    // the one order of every write: the DELETE by the client would take them in the order the
    // table stores them, while a desk numbering stops holds them by ID.
    {
        QSqlError e;
        if (!core::lockRowsInOrder(db, {{QStringLiteral("TS_Klienci"), idKlienta}},
                                   {{QStringLiteral("TS_Zgloszenia"),
                                     core::Warunek{QStringLiteral("IDP=?"), {idKlienta}}}},
                                   &e))
            return blad(e);
    }
    BladBazy b = wykonaj(db, QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {idKlienta});
    if (!b.ok)
        return b;
    b = wykonaj(db, QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=?"), {idKlienta});
    if (!b.ok)
        return b;
    if (!t.commit())
        return blad(db.lastError());
    return {};
}

BladBazy usunZgloszenie(QSqlDatabase db, int idZgloszenia)
{
    return wykonaj(db, QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {idZgloszenia});
}

BladBazy oznaczOstatnieZgloszenia(QSqlDatabase db, const QVector<int> &klienci,
                                  Znaczniki &znaczniki)
{
    core::Transaction t(db);
    if (!t.isActive())
        return blad(db.lastError());
    // One desk at a time takes its values above the highest mark.
    QSqlError bladBlokady;
    if (!core::lockCounter(db, QStringLiteral("IDTemp"), QStringLiteral("TS_Zgloszenia"),
                           &bladBlokady))
        return blad(bladBlokady);
    // The last booking of each client, in the order of the clients' IDs, as the list's order.
    QSqlQuery ostatnie(db);
    ostatnie.setForwardOnly(true);
    if (!ostatnie.prepare(QStringLiteral("SELECT MAX(ID) FROM TS_Zgloszenia WHERE IDP=?")))
        return blad(ostatnie.lastError());
    QVector<int> wKolejnosci = klienci;
    std::sort(wKolejnosci.begin(), wKolejnosci.end());
    QVector<int> oznaczane;
    for (const int id : std::as_const(wKolejnosci)) {
        if (id <= 0)
            continue;
        ostatnie.addBindValue(id);
        if (!ostatnie.exec())
            return blad(ostatnie.lastError());
        const QVariant najwyzsze = ostatnie.next() ? ostatnie.value(0) : QVariant();
        ostatnie.finish();
        if (!najwyzsze.isNull())
            oznaczane << najwyzsze.toInt();
    }
    // Every booking it writes, this desk's old marks and the new ones, held in the one order of
    // every write before the first is written.
    const core::Warunek wlasne{QStringLiteral("IDTemp BETWEEN ? AND ?"),
                               {znaczniki.od, znaczniki.do_}};
    QVector<core::TrzymanyWiersz> trzymane;
    for (const int id : std::as_const(oznaczane))
        trzymane.append({QStringLiteral("TS_Zgloszenia"), id});
    if (!core::lockRowsInOrder(db, trzymane, {{QStringLiteral("TS_Zgloszenia"), wlasne}},
                               &bladBlokady))
        return blad(bladBlokady);
    // Only this desk's own marks go: another desk's print keeps its list.
    BladBazy b =
        wykonaj(db, QStringLiteral("UPDATE TS_Zgloszenia SET IDTemp=0 WHERE ") + wlasne.sql,
                wlasne.wartosci);
    if (!b.ok)
        return b;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MAX(IDTemp) FROM TS_Zgloszenia")))
        return blad(q.lastError());
    const int podstawa = q.next() ? qMax(0, q.value(0).toInt()) : 0;
    q.finish();
    // The marks follow the clients' IDs, as the list's order does.
    int znak = podstawa;
    for (const int id : std::as_const(oznaczane)) {
        b = wykonaj(db, QStringLiteral("UPDATE TS_Zgloszenia SET IDTemp=? WHERE ID=?"),
                    {++znak, id});
        if (!b.ok)
            return b;
    }
    if (!t.commit())
        return blad(db.lastError());
    znaczniki = {podstawa + 1, znak};
    return {};
}

BladBazy wyboryZgloszenia(QSqlDatabase db, int idZgloszenia, WyboryZgloszenia &w)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT IDP, Co, Rejon1, Rejon2, Zaplata, TempKraj FROM TS_Zgloszenia WHERE ID=?")))
        return blad(q.lastError());
    q.addBindValue(idZgloszenia);
    if (!q.exec())
        return blad(q.lastError());
    if (!q.next())
        return {false, QStringLiteral("0"), QStringLiteral("Nie znaleziono zgłoszenia.")};
    w.idp = q.value(0).toInt();
    w.rodzaj = q.value(1).toString() == QLatin1String("O") ? 0 : 1;
    w.rejon1 = q.value(2).toInt();
    w.rejon2 = q.value(3).toInt();
    w.zaplata = q.value(4).toInt();
    w.tempKraj = q.value(5).toInt();
    return {};
}

} // namespace lists
