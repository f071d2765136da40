#include "core/ZapisListy.h"

#include "core/Lookups.h"
#include "core/ZapytaniaPrzygotowane.h"

#include <QHash>
#include <QSqlQuery>

namespace core
{

namespace
{

bool tenSamNumer(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toInt() == b.toInt();
}

QString wybor(const ListaNaEkranie &l)
{
    return l.wybor.pusty() ? QStringLiteral("1=1") : QStringLiteral("(%1)").arg(l.wybor.sql);
}

// The selections' rows and their numbers as `db` holds them, the rows of each list apart, in
// one statement (kept prepared: a list is checked each time it is shown).
bool stan(QSqlDatabase db, const QVector<const ListaNaEkranie *> &listy,
          QVector<QHash<int, QVariant>> *wynik, QSqlError *blad)
{
    QStringList czesci;
    QVariantList wartosci;
    for (qsizetype i = 0; i < listy.size(); ++i) {
        const ListaNaEkranie &l = *listy.at(i);
        // The column and the condition are the program's own text, never input.
        czesci << QStringLiteral("SELECT %1, ID, %2 FROM TS_Zgloszenia WHERE %3")
                      .arg(QString::number(i), l.kolumna, wybor(l));
        wartosci << l.wybor.wartosci;
    }
    wynik->fill({}, listy.size());
    return czytajPrzygotowane(
        db, czesci.join(QStringLiteral(" UNION ALL ")), wartosci,
        [wynik](const QSqlQuery &q) {
            const int i = q.value(0).toInt();
            if (i >= 0 && i < wynik->size())
                (*wynik)[i].insert(q.value(1).toInt(), q.value(2));
        },
        blad);
}

bool zgodne(const QHash<int, QVariant> &stan, const ListaNaEkranie &l)
{
    if (stan.size() != l.wiersze.size())
        return false;
    for (const WierszListy &w : l.wiersze) {
        const auto i = stan.constFind(w.id);
        if (i == stan.cend() || (w.numer && !tenSamNumer(i.value(), *w.numer)))
            return false;
    }
    return true;
}

} // namespace

std::optional<QHash<int, QVariant>> numeryWBazie(QSqlDatabase db, const ListaNaEkranie &lista,
                                                 QSqlError *blad)
{
    QVector<QHash<int, QVariant>> s;
    QSqlError e;
    if (!stan(db, {&lista}, &s, &e)) {
        if (blad)
            *blad = e;
        return std::nullopt;
    }
    return s.value(0);
}

std::optional<bool> zgodnaZBaza(QSqlDatabase db, const ListaNaEkranie &lista, QSqlError *blad)
{
    const std::optional<QHash<int, QVariant>> s = numeryWBazie(db, lista, blad);
    if (!s)
        return std::nullopt;
    return zgodne(*s, lista);
}

std::optional<QVector<bool>> zgodneZBaza(QSqlDatabase db, const QVector<ListaNaEkranie> &listy,
                                         QSqlError *blad)
{
    if (listy.isEmpty())
        return QVector<bool>();
    QVector<const ListaNaEkranie *> wskazane;
    for (const ListaNaEkranie &l : listy)
        wskazane << &l;
    QVector<QHash<int, QVariant>> s;
    QSqlError e;
    if (!stan(db, wskazane, &s, &e)) {
        if (blad)
            *blad = e;
        return std::nullopt;
    }
    QVector<bool> wynik;
    for (qsizetype i = 0; i < listy.size(); ++i)
        wynik << zgodne(s.at(i), listy.at(i));
    return wynik;
}

WynikNadpisania zapiszNadPokazanymi(QSqlDatabase db, const ListaNaEkranie &lista,
                                    const QVector<QPair<int, QVariant>> &zmiany, QSqlError *blad,
                                    QVector<int> *zapisane)
{
    QSqlError e;
    const auto bladSilnika = [&] {
        if (blad)
            *blad = e;
        return WynikNadpisania::Blad;
    };
    if (!lockCounter(db, lista.licznik, lista.klucz, &e))
        return bladSilnika();
    // The rows are written in the order of the changes (a list's order); held first in the one
    // order of every write, so that a desk clearing them meanwhile is not met halfway.
    QVector<TrzymanyWiersz> trzymane;
    for (const auto &zmiana : zmiany)
        trzymane.append({QStringLiteral("TS_Zgloszenia"), zmiana.first});
    if (!lockRowsInOrder(db, trzymane, &e))
        return bladSilnika();
    const std::optional<bool> zgodna = zgodnaZBaza(db, lista, &e);
    if (!zgodna)
        return bladSilnika();
    if (!*zgodna)
        return WynikNadpisania::ZmienionaGdzieIndziej;
    QHash<int, std::optional<QVariant>> pokazane;
    for (const WierszListy &w : lista.wiersze)
        pokazane.insert(w.id, w.numer);
    // Each row only over the number the list showed, still in the list's selection: a writer
    // that takes no turn (a leg freed meanwhile) leaves it untouched.
    const QString ustaw = QStringLiteral("UPDATE TS_Zgloszenia SET %1=? WHERE ID=? AND %2")
                              .arg(lista.kolumna, wybor(lista));
    QSqlQuery q(db);
    for (const auto &[id, numer] : zmiany) {
        const auto p = pokazane.constFind(id);
        if (p == pokazane.cend())
            return WynikNadpisania::ZmienionaGdzieIndziej;
        const std::optional<QVariant> &byl = p.value();
        QString sql = ustaw;
        if (byl)
            sql += byl->isNull() ? QStringLiteral(" AND %1 IS NULL").arg(lista.kolumna)
                                 : QStringLiteral(" AND %1=?").arg(lista.kolumna);
        if (!q.prepare(sql)) {
            e = q.lastError();
            return bladSilnika();
        }
        q.addBindValue(numer.isNull() ? QVariant(QMetaType(QMetaType::Int)) : numer);
        q.addBindValue(id);
        for (const QVariant &v : lista.wybor.wartosci)
            q.addBindValue(v);
        if (byl && !byl->isNull())
            q.addBindValue(*byl);
        if (!q.exec()) {
            e = q.lastError();
            return bladSilnika();
        }
        if (q.numRowsAffected() != 1)
            return WynikNadpisania::ZmienionaGdzieIndziej;
        if (zapisane)
            *zapisane << id;
    }
    return WynikNadpisania::Zapisano;
}

} // namespace core
