/*
 * Reads a vehicle's foreign booking sequence from TS_Zgloszenia in the main database and builds
 * the number changes and on-screen list descriptions that writes of Lp use. wczytajPaczki and
 * paczkiNaEkranie share one WHERE clause from wyborPaczek, so the rows read and the rows a save
 * checks are chosen the same way. numeracjaZaGranica and wierszePrzystankow both walk the stage-2
 * list before the stage-3 list, so the numbers and the checked rows line up. zamianaPaczek only
 * exchanges two stored numbers and leaves every other row as it is.
 */
#include "routes/Paczki.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/BazaDnia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace routes
{

namespace
{

// A null column becomes an empty string rather than whatever toString gives for a null variant.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

core::Warunek wyborPaczek(const QString &dataWyjazdu, int idAutaWyjazd,
                          const QString &dataPowrotu, int idAutaPowrot)
{
    // The four bound values follow the placeholders in order: departure date and A2 for TempKraj
    // 0, then return date and A1 for TempKraj 1.
    return {QStringLiteral("(Data = ? AND A2 = ? AND TempKraj = 0) "
                           "OR (Data = ? AND A1 = ? AND TempKraj = 1)"),
            {dataWyjazdu, idAutaWyjazd, dataPowrotu, idAutaPowrot}};
}

} // namespace

bool wczytajPaczki(const QString &dataWyjazdu, int idAutaWyjazd, const QString &dataPowrotu,
                   int idAutaPowrot, QVector<Paczka> *lista, QString *blad)
{
    lista->clear();
    const core::Warunek w = wyborPaczek(dataWyjazdu, idAutaWyjazd, dataPowrotu, idAutaPowrot);
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // The CASE sorts unnumbered rows (Lp null) first; inside each group Lp and then ID fix the
    // order, so equal numbers always come out the same way.
    if (!q.prepare(QStringLiteral(
            "SELECT ID, Lp, TempKraj, Co, Ilosc, IDP, Kraj1, Miejscowosc1, Ulica1, Dom1, "
            "Lokalizacja1, A1, Kraj2, Miejscowosc2, Ulica2, Dom2, Lokalizacja2, A2 "
            "FROM TS_Zgloszenia WHERE ") +
                   w.sql +
                   QStringLiteral(" ORDER BY CASE WHEN Lp IS NULL THEN 0 ELSE 1 END, Lp, ID"))) {
        *blad = q.lastError().text();
        return false;
    }
    // Binding is positional, so w.wartosci must hold one value per '?' in w.sql, in the same
    // order.
    for (const QVariant &v : std::as_const(w.wartosci))
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = q.lastError().text();
        return false;
    }
    while (q.next()) {
        Paczka p;
        p.id = q.value(0).toInt();
        p.lp = q.value(1);
        p.tempKraj = q.value(2).toInt();
        p.co = tekst(q.value(3));
        p.ilosc = q.value(4);
        p.kto = core::GetKlient(q.value(5).toInt());
        // Abroad a stage-2 row is its drop-off side, a stage-3 row its pick-up side.
        const int s = p.etap2() ? 12 : 6;
        // Columns 6 to 11 are the pick-up side (Kraj1 to A1) and 12 to 17 the drop-off side (Kraj2
        // to A2); s + k reads the same field on either side, e.g. a stage-2 row takes Kraj from 12
        // and auto_ from 17.
        p.kraj = core::GetKraj(q.value(s).toInt());
        p.miejscowosc = tekst(q.value(s + 1));
        p.ulica = tekst(q.value(s + 2)) + QLatin1Char(' ') + tekst(q.value(s + 3));
        p.lokalizacja = tekst(q.value(s + 4));
        p.auto_ = q.value(s + 5).toInt();
        lista->append(p);
    }
    // A fetch that fails ends next() early; this check reports it as a failed read instead of a
    // shorter list.
    if (q.lastError().isValid()) {
        *blad = q.lastError().text();
        return false;
    }
    return true;
}

QVector<Zmiana> numeracjaZaGranica(const QVector<Przystanek> &etap2,
                                   const QVector<Przystanek> &etap3)
{
    QVector<Zmiana> z;
    int n = 0;
    // The count runs on across both lists: two stage-2 stops and three stage-3 stops get 1, 2,
    // then 3, 4, 5.
    for (const QVector<Przystanek> *l : {&etap2, &etap3}) {
        for (const Przystanek &p : *l)
            z.append({p.id, ++n});
    }
    return z;
}

std::optional<QVector<Zmiana>> zamianaPaczek(const QVector<Paczka> &lista, int i, int kierunek)
{
    const int j = i + kierunek;
    // Refuses a move up from row 0, down from the last row, and any kierunek other than -1 or 1.
    if (i < 0 || i >= lista.size() || j < 0 || j >= lista.size() || (kierunek != -1 && kierunek != 1))
        return std::nullopt;
    const Paczka &a = lista.at(i);
    const Paczka &b = lista.at(j);
    if (a.lp.isNull() || b.lp.isNull())
        return std::nullopt;
    // Only the two rows change, each taking the other's number: rows numbered 1 and 3 become 3 and
    // 1.
    return QVector<Zmiana>{{a.id, b.lp}, {b.id, a.lp}};
}

core::ListaNaEkranie paczkiNaEkranie(const QString &dataWyjazdu, int idAutaWyjazd,
                                     const QString &dataPowrotu, int idAutaPowrot,
                                     QVector<core::WierszListy> wiersze)
{
    core::ListaNaEkranie l;
    l.kolumna = QStringLiteral("Lp");
    l.wybor = wyborPaczek(dataWyjazdu, idAutaWyjazd, dataPowrotu, idAutaPowrot);
    l.licznik = QStringLiteral("Lp");
    // The key is built from the same four values as the selection, so it names exactly that
    // vehicle pair and dates.
    l.klucz = QStringLiteral("%1/%2/%3/%4")
                  .arg(dataWyjazdu)
                  .arg(idAutaWyjazd)
                  .arg(dataPowrotu)
                  .arg(idAutaPowrot);
    l.wiersze = std::move(wiersze);
    return l;
}

QVector<core::WierszListy> wierszePaczek(const QVector<Paczka> &lista)
{
    QVector<core::WierszListy> w;
    for (const Paczka &p : lista)
        w.append({p.id, p.lp});
    return w;
}

QVector<core::WierszListy> wierszePrzystankow(const QVector<Przystanek> &etap2,
                                              const QVector<Przystanek> &etap3)
{
    QVector<core::WierszListy> w;
    for (const QVector<Przystanek> *l : {&etap2, &etap3}) {
        for (const Przystanek &p : *l)
            w.append({p.id, std::nullopt});
    }
    return w;
}

} // namespace routes
