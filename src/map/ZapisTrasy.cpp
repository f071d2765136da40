#include "map/ZapisTrasy.h"

#include "core/Database.h"
#include "core/Lookups.h"

#include <QSqlError>
#include <QSqlQuery>

namespace map
{

namespace
{

bool wykonaj(QSqlQuery &q, const QString &sql, const QVariantList &wartosci)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

WynikZapisuTrasy zapiszTrase(const ZapisTrasy &z, const ZapisRazem &razem)
{
    WynikZapisuTrasy wynik;
    const WynikZapisuTrasy r = razem([&](QSqlDatabase baza, QVector<int> &wiersze, QSqlError &b) {
        // The vehicle's pick-up numbers are rewritten: in turn with every other desk that hands
        // out or rewrites them.
        if (!core::lockStops(baza, QStringLiteral("Lp1"), z.idAuta, z.data, z.tempKraj, &b))
            return false;
        // The vehicle's pick-up legs of the run before the save: all of them change.
        QVector<int> dotychczasowe;
        QSqlQuery q(baza);
        q.setForwardOnly(true);
        const QVariantList wybor{z.idAuta, z.data, z.tempKraj};
        if (!wykonaj(q, QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE A1=? AND Data=? AND "
                                       "TempKraj=?"),
                     wybor)) {
            b = q.lastError();
            return false;
        }
        while (q.next())
            dotychczasowe << q.value(0).toInt();
        q.finish();
        // A free leg is vehicle 0 with no stop number; the group letter stays.
        if (!wykonaj(q, QStringLiteral("UPDATE TS_Zgloszenia SET A1=0, Lp1=NULL WHERE A1=? AND "
                                       "Data=? AND TempKraj=?"),
                     wybor)) {
            b = q.lastError();
            return false;
        }
        const QString zGrupa =
            QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=?, A=? WHERE ID=?");
        const QString bezGrupy = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=? WHERE ID=?");
        int n = 0;
        for (int id : z.przystanki) {
            ++n;
            const bool ok = z.grupa.isNull()
                                ? wykonaj(q, bezGrupy, {z.idAuta, n, id})
                                : wykonaj(q, zGrupa, {z.idAuta, n, z.grupa.toString(), id});
            if (!ok) {
                b = q.lastError();
                return false;
            }
        }
        wiersze = z.przystanki;
        for (int id : std::as_const(dotychczasowe))
            if (!z.przystanki.contains(id)) {
                wiersze << id;
                wynik.zwolnione << id;
            }
        return true;
    });
    wynik.ok = r.ok;
    wynik.numer = r.numer;
    wynik.opis = r.opis;
    if (!r.ok)
        wynik.zwolnione.clear();
    return wynik;
}

} // namespace map
