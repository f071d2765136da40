/*
 * Builds FiltrEtapu values as clauses of Porownanie and renders them in two ways. warunek writes
 * "?" marks and collects the values in the same order; tekst writes the values into the text.
 * klauzulaPola turns one filter box into a clause. filtrPola, filtrPoPrzelaczeniu, filtrLaczony,
 * filtrGrupowy and filtrPojazdu assemble such clauses into a filter. Clauses are joined by " And
 * ", and the comparisons inside a clause by " OR ".
 */
#include "planning/FiltryEtapow.h"

#include <QMetaType>
#include <QStringList>

namespace planning
{

namespace
{

bool testNull(const QString &op)
{
    // Any operator containing "Null", such as " Is Null" or " Is Not Null", is written without a
    // value and binds none.
    return op.contains(QLatin1String("Null"));
}

QString tekstWartosci(const QVariant &v)
{
    // Text values go between single quotes; anything else goes through toString. 5 gives 5, and
    // "O" gives 'O'.
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    return v.toString();
}

// The clause with its comparisons rendered by `porownanie`.
template <typename F> QString zlozKlauzule(const Klauzula &k, F porownanie)
{
    QStringList czesci;
    for (const Porownanie &p : k.lub)
        czesci << porownanie(p);
    const QString s = czesci.join(QStringLiteral(" OR "));
    // Brackets keep a clause's OR together when it is joined to others with And.
    return k.nawias ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

Klauzula jedna(const QString &kolumna, const QString &op, const QVariant &wartosc = {})
{
    // A single comparison needs no brackets. The value defaults to empty for the Null tests.
    return {{{kolumna, op, wartosc}}, false};
}

Klauzula obieStrony(const QString &kolumna1, const QString &kolumna2, const QString &op, int id)
{
    // Both side columns are compared with one ID: "(Kraj1=3 OR Kraj2=3)". With "<>" the clause
    // holds when either side differs.
    return {{{kolumna1, op, id}, {kolumna2, op, id}}, true};
}

QString op(bool rowne)
{
    return rowne ? QStringLiteral("=") : QStringLiteral("<>");
}

} // namespace

core::Warunek FiltrEtapu::warunek() const
{
    core::Warunek w;
    QStringList czesci;
    for (const Klauzula &k : klauzule) {
        // Each value is appended as its "?" is written, so across all clauses the values follow
        // the order of the marks.
        czesci << zlozKlauzule(k, [&w](const Porownanie &p) {
            if (testNull(p.op))
                return p.kolumna + p.op;
            w.wartosci << p.wartosc;
            return p.kolumna + p.op + QLatin1Char('?');
        });
    }
    // A filter with no clause gives empty text and no values.
    w.sql = czesci.join(QStringLiteral(" And "));
    return w;
}

QString FiltrEtapu::tekst() const
{
    QStringList czesci;
    for (const Klauzula &k : klauzule) {
        czesci << zlozKlauzule(k, [](const Porownanie &p) {
            return testNull(p.op) ? p.kolumna + p.op : p.kolumna + p.op + tekstWartosci(p.wartosc);
        });
    }
    return czesci.join(QStringLiteral(" And "));
}

std::optional<Klauzula> klauzulaPola(PoleFiltru pole, const WartoscPola &w, bool rowne)
{
    // An empty vehicle, country or region box compares with 0, as a text naming nothing does.
    const int id = w.pusta() ? 0 : w.id;
    switch (pole) {
    case PoleFiltru::Rodzaj:
        // The type box has no empty entry, so an empty box gives no clause at all.
        if (w.pusta())
            return std::nullopt;
        // Only the first letter is compared: "Osoba" gives Co='O'.
        return jedna(QStringLiteral("Co"), op(rowne), QString(w.tekst.left(1)));
    case PoleFiltru::Kraj:
        return obieStrony(QStringLiteral("Kraj1"), QStringLiteral("Kraj2"), op(rowne), id);
    case PoleFiltru::Region:
        return obieStrony(QStringLiteral("Rejon1"), QStringLiteral("Rejon2"), op(rowne), id);
    case PoleFiltru::Grupa:
        // An empty group box tests A for Null: " Is Null" when matching, " Is Not Null" when not.
        if (w.pusta())
            return jedna(QStringLiteral("A"),
                         rowne ? QStringLiteral(" Is Null") : QStringLiteral(" Is Not Null"));
        return jedna(QStringLiteral("A"), op(rowne), w.tekst);
    case PoleFiltru::Auto2:
        return jedna(QStringLiteral("A2"), op(rowne), id);
    case PoleFiltru::Auto1:
        return jedna(QStringLiteral("A1"), op(rowne), id);
    }
    return std::nullopt;
}

FiltrEtapu filtrPola(PoleFiltru pole, const WartoscPola &w, bool rowne)
{
    FiltrEtapu f;
    if (const auto k = klauzulaPola(pole, w, rowne))
        f.klauzule << *k;
    return f;
}

std::optional<FiltrEtapu> filtrPoPrzelaczeniu(const PolaBiegu &p, bool powrot, bool rowne)
{
    const std::pair<PoleFiltru, const WartoscPola *> kolejnosc[] = {{PoleFiltru::Rodzaj, &p.rodzaj},
                                                                    {PoleFiltru::Kraj, &p.kraj},
                                                                    {PoleFiltru::Region, &p.region},
                                                                    {PoleFiltru::Auto2, &p.auto2},
                                                                    {PoleFiltru::Auto1, &p.auto1}};
    // The array's order decides which box wins, and only the first non-empty box counts. With the
    // type box empty and the country box showing a country of ID 3, the result is the Kraj clause
    // alone, whatever the region box shows.
    for (const auto &[pole, w] : kolejnosc) {
        // The stage 3 vehicle box is in no order.
        if (powrot && pole == PoleFiltru::Auto1)
            continue;
        if (!w->pusta())
            return filtrPola(pole, *w, rowne);
    }
    return std::nullopt;
}

FiltrEtapu filtrLaczony(const PolaBiegu &p, bool powrot, bool rowne)
{
    FiltrEtapu f;
    // "ID>0" always comes first, so the combined filter is never empty and its text starts with
    // "ID>0".
    f.klauzule << jedna(QStringLiteral("ID"), QStringLiteral(">"), 0);
    const std::pair<PoleFiltru, const WartoscPola *> kolejnosc[] = {{PoleFiltru::Rodzaj, &p.rodzaj},
                                                                    {PoleFiltru::Kraj, &p.kraj},
                                                                    {PoleFiltru::Region, &p.region},
                                                                    {PoleFiltru::Grupa, &p.grupa}};
    for (const auto &[pole, w] : kolejnosc) {
        // klauzulaPola returns nothing only for an empty type box. The pusta test has already
        // excluded that case, so every dereference here finds a clause.
        if (!w->pusta())
            f.klauzule << *klauzulaPola(pole, *w, rowne);
    }
    if (!powrot) {
        // On the outbound run, the stage 2 and stage 1 vehicle boxes each test their own leg, in
        // that order.
        if (!p.auto2.pusta())
            f.klauzule << *klauzulaPola(PoleFiltru::Auto2, p.auto2, rowne);
        if (!p.auto1.pusta())
            f.klauzule << *klauzulaPola(PoleFiltru::Auto1, p.auto1, rowne);
    } else if (!p.auto2.pusta()) {
        // The stage 4 vehicle box finds the bookings the vehicle serves on either leg.
        f.klauzule << obieStrony(QStringLiteral("A1"), QStringLiteral("A2"), op(rowne), p.auto2.id);
    }
    return f;
}

FiltrEtapu filtrGrupowy(const QString &kolumna, const QVector<int> &idAut)
{
    FiltrEtapu f;
    // No ticked vehicle gives no clause, and so no filter.
    if (idAut.isEmpty())
        return f;
    Klauzula k;
    k.nawias = true;
    // There is one "=" comparison per ticked ID, in the order given. All of them sit in one
    // bracketed OR clause.
    for (int id : idAut)
        k.lub << Porownanie{kolumna, QStringLiteral("="), id};
    f.klauzule << k;
    return f;
}

FiltrEtapu filtrPojazdu(const QString &kolumna, int idAuta)
{
    FiltrEtapu f;
    // Any ID gives a clause, 0 included.
    f.klauzule << jedna(kolumna, QStringLiteral("="), idAuta);
    return f;
}

} // namespace planning
