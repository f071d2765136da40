#include "map/ZapisTrasy.h"

#include "core/Database.h"
#include "routes/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace map
{

namespace
{

WynikZapisuTrasy blad(const QSqlError &e, const QString &zastepczy = QString())
{
    WynikZapisuTrasy w;
    w.numer = e.nativeErrorCode().isEmpty() ? QStringLiteral("0") : e.nativeErrorCode();
    w.opis = e.text().trimmed().isEmpty() ? zastepczy : e.text().trimmed();
    if (w.opis.isEmpty())
        w.opis = QStringLiteral("Nieznany błąd bazy danych.");
    return w;
}

WynikZapisuTrasy blad(const routes::WynikDnia &d)
{
    WynikZapisuTrasy w;
    const QString numer = core::ConDzien().lastError().nativeErrorCode();
    w.numer = numer.isEmpty() ? QStringLiteral("0") : numer;
    w.opis = d.blad;
    return w;
}

bool wykonaj(QSqlQuery &q, const QString &sql, const QVariantList &wartosci)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    return q.exec();
}

} // namespace

WynikZapisuTrasy zapiszTrase(const ZapisTrasy &z)
{
    QSqlDatabase baza = core::ConBaza();
    QSqlDatabase dzien = core::ConDzien();
    if (!dzien.isOpen()) {
        WynikZapisuTrasy w;
        w.numer = QStringLiteral("0");
        w.opis = QStringLiteral("Baza dnia nie jest otwarta.");
        return w;
    }
    core::Transaction tx(baza);
    if (!tx.isActive())
        return blad(baza.lastError(), tx.error());

    // The vehicle's pick-up legs of the run before the save: all of them change.
    QVector<int> dotychczasowe;
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    const QVariantList wybor{z.idAuta, z.data, z.tempKraj};
    if (!wykonaj(q, QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE A1=? AND Data=? AND "
                                   "TempKraj=?"),
                 wybor))
        return blad(q.lastError());
    while (q.next())
        dotychczasowe << q.value(0).toInt();
    q.finish();
    // A free leg is vehicle 0 with no stop number; the group letter stays.
    if (!wykonaj(q, QStringLiteral("UPDATE TS_Zgloszenia SET A1=0, Lp1=NULL WHERE A1=? AND "
                                   "Data=? AND TempKraj=?"),
                 wybor))
        return blad(q.lastError());
    const QString zGrupa = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=?, A=? WHERE ID=?");
    const QString bezGrupy = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=? WHERE ID=?");
    int n = 0;
    for (int id : z.przystanki) {
        ++n;
        const bool ok = z.grupa.isNull()
                            ? wykonaj(q, bezGrupy, {z.idAuta, n, id})
                            : wykonaj(q, zGrupa, {z.idAuta, n, z.grupa.toString(), id});
        if (!ok)
            return blad(q.lastError());
    }

    // The day file follows every row that changed, read from the main database inside this
    // transaction.
    QVector<int> zmienione = z.przystanki;
    WynikZapisuTrasy wynik;
    for (int id : std::as_const(dotychczasowe))
        if (!z.przystanki.contains(id)) {
            zmienione << id;
            wynik.zwolnione << id;
        }
    {
        core::Transaction txDnia(dzien);
        if (!txDnia.isActive())
            return blad(dzien.lastError(), txDnia.error());
        for (int id : std::as_const(zmienione)) {
            const routes::WynikDnia d = routes::PrzepiszWierszDnia(id);
            if (!d.ok)
                return blad(d);
        }
        if (!txDnia.commit())
            return blad(dzien.lastError(), txDnia.error());
    }
    if (!tx.commit()) {
        // The main rows stayed as they were: the day rows go back to them.
        for (int id : std::as_const(zmienione))
            routes::OdswiezWierszDnia(id);
        return blad(baza.lastError(), tx.error());
    }
    wynik.ok = true;
    return wynik;
}

} // namespace map
