#include "maintenance/PrzyjecieSlownika.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "maintenance/PlikZewnetrzny.h"
#include "maintenance/Scalanie.h"
#include "maintenance/ScalanieWewnatrz.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace maintenance
{

using scalanie::bladZapytania;
using scalanie::trzymajPoId;

QVariant przetlumacz(const QHash<qint64, qint64> &mapa, const QVariant &wartosc)
{
    // No row has an ID of 0 or below: such a value (a booking's "no driver") means none in
    // every database.
    if (wartosc.isNull() || wartosc.toLongLong() <= 0)
        return wartosc;
    const auto it = mapa.constFind(wartosc.toLongLong());
    return it == mapa.constEnd() ? QVariant() : QVariant(*it);
}

QStringList kolumnyNazwy(const QString &tabela)
{
    static const QHash<QString, QStringList> nazwy{
        {QStringLiteral("ts_auta"), {QStringLiteral("Rejestracja")}},
        {QStringLiteral("ts_kierowcy"), {QStringLiteral("Opis")}},
        {QStringLiteral("ts_kraj"), {QStringLiteral("Kraj")}},
        {QStringLiteral("ts_region"), {QStringLiteral("IDP"), QStringLiteral("Region")}},
        {QStringLiteral("ts_ulubione"), {QStringLiteral("Nazwa")}}};
    return nazwy.value(tabela.toLower());
}

namespace
{

// A row's name (its values of kolumnyNazwy) as one text to compare: each value to the letter,
// a Null told from an empty text.
QString tekstNazwy(const QVector<QVariant> &nazwa)
{
    QString out;
    for (const QVariant &v : nazwa) {
        out += v.isNull() ? QString(QChar(1)) : QChar(2) + v.toString();
        out += QChar(0x1f);
    }
    return out;
}

} // namespace

bool przyjmijSlownik(QSqlDatabase plik, QSqlDatabase baza, const SlownikPliku &slownik,
                     QHash<qint64, qint64> *mapa, QSet<qint64> *dodane, QString *blad)
{
    const QString &tabela = slownik.tabela;
    // A package of an older version may lack the table: it brings none of its rows.
    if (!core::TableExists(plik, tabela))
        return true;
    const QStringList kolumny = wspolneKolumny(plik, baza, tabela);
    const QStringList nazwa = kolumnyNazwy(tabela);
    // A file of a version that kept no identities brings none.
    const int kolumnaTozsamosci = int(kolumny.indexOf(core::kKolumnaTozsamosci));
    QList<QPair<int, const QHash<qint64, qint64> *>> odwolania;
    for (auto it = slownik.odwolania.cbegin(); it != slownik.odwolania.cend(); ++it) {
        const int i = int(kolumny.indexOf(it.key()));
        if (i >= 0)
            odwolania.append({i, it.value()});
    }

    // The file's rows, their references translated: a dictionary is short.
    struct Wiersz {
        qint64 id;
        QVector<QVariant> wartosci;
        QString nazwa;
        QString tozsamosc; // empty where the row has none
    };
    QVector<Wiersz> wiersze;
    {
        QSqlQuery q(plik);
        q.setForwardOnly(true);
        // The table name comes from the schema.
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(tabela))) {
            *blad = bladZapytania(q);
            return false;
        }
        const bool ok = czytajWiersze(
            q, kolumny,
            [&](const QVariant &id, QVector<QVariant> &&wartosci) {
                if (id.isNull() || (slownik.tylko && !slownik.tylko->contains(id.toLongLong())))
                    return true;
                for (const auto &[i, m] : std::as_const(odwolania))
                    wartosci[i] = przetlumacz(*m, wartosci.at(i));
                QVector<QVariant> n;
                for (const QString &k : nazwa) {
                    const qsizetype i = kolumny.indexOf(k);
                    n << (i >= 0 ? wartosci.at(i) : QVariant());
                }
                const QString tozsamosc =
                    kolumnaTozsamosci >= 0 ? wartosci.at(kolumnaTozsamosci).toString() : QString();
                wiersze.append({id.toLongLong(), std::move(wartosci), tekstNazwy(n), tozsamosc});
                return true;
            },
            blad);
        if (!ok)
            return false;
    }

    // The main rows: the name of each ID, the first row by ID of each name and of each
    // identity.
    QHash<qint64, QString> nazwyGlownych;
    QHash<QString, qint64> poNazwie;
    QHash<QString, qint64> poTozsamosci;
    const auto czytajGlowne = [&]() {
        nazwyGlownych.clear();
        poNazwie.clear();
        poTozsamosci.clear();
        QStringList czytane{QStringLiteral("ID"), kolumnaTozsamosci >= 0 ? core::kKolumnaTozsamosci
                                                                         : QStringLiteral("NULL")};
        for (const QString &k : nazwa)
            czytane << (kolumny.contains(k) ? core::ident(k) : QStringLiteral("NULL"));
        QSqlQuery q(baza);
        q.setForwardOnly(true);
        // Table and column names come from the schema.
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE ID IS NOT NULL ORDER BY ID")
                        .arg(czytane.join(QLatin1Char(',')), tabela))) {
            *blad = bladZapytania(q);
            return false;
        }
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            const QString tozsamosc = q.value(1).toString();
            if (!tozsamosc.isEmpty() && !poTozsamosci.contains(tozsamosc))
                poTozsamosci.insert(tozsamosc, id);
            QVector<QVariant> n;
            for (int i = 2; i < czytane.size(); ++i)
                n << q.value(i);
            const QString t = tekstNazwy(n);
            nazwyGlownych.insert(id, t);
            if (!poNazwie.contains(t))
                poNazwie.insert(t, id);
        }
        if (q.lastError().isValid()) {
            *blad = bladZapytania(q);
            return false;
        }
        return true;
    };

    // What each row of the file is here (0: none): by identity, for every row first; then the
    // rest by ID where named the same, or by name.
    QVector<qint64> jest(wiersze.size(), 0);
    const auto rozpoznaj = [&]() {
        for (qsizetype i = 0; i < wiersze.size(); ++i) {
            const QString &t = wiersze.at(i).tozsamosc;
            jest[i] = t.isEmpty() ? 0 : poTozsamosci.value(t, 0);
        }
        for (qsizetype i = 0; i < wiersze.size(); ++i) {
            if (jest.at(i) > 0)
                continue;
            const Wiersz &w = wiersze.at(i);
            const auto poId = nazwyGlownych.constFind(w.id);
            jest[i] = poId != nazwyGlownych.constEnd() && *poId == w.nazwa
                          ? w.id
                          : poNazwie.value(w.nazwa, 0);
        }
    };

    // The rows relied on are held, then read again under the hold until every row found is held
    // (one renamed or deleted meanwhile is found no more). A database file is held whole by the
    // transaction.
    const bool serwer = core::dialectOf(baza) != core::Dialect::SQLite;
    if (!czytajGlowne())
        return false;
    rozpoznaj();
    QSet<qint64> trzymane;
    while (serwer) {
        QList<qint64> nowe;
        for (const qint64 id : std::as_const(jest)) {
            if (id > 0 && !trzymane.contains(id))
                nowe << id;
        }
        if (nowe.isEmpty())
            break;
        if (!trzymajPoId(baza, tabela, nowe, blad))
            return false;
        trzymane.unite(QSet<qint64>(nowe.cbegin(), nowe.cend()));
        if (!czytajGlowne())
            return false;
        rozpoznaj();
    }

    ZapisWierszy zapis(baza, tabela, kolumny);
    QHash<QString, qint64> dodanePoNazwie;
    for (qsizetype i = 0; i < wiersze.size(); ++i) {
        const Wiersz &w = wiersze.at(i);
        qint64 id = jest.at(i) > 0 ? jest.at(i) : dodanePoNazwie.value(w.nazwa, 0);
        if (id <= 0) {
            if (slownik.dodawany)
                slownik.dodawany(QVariant(w.id));
            id = zapis.dodaj(w.wartosci, blad);
            if (id <= 0)
                return false;
            dodane->insert(w.id);
            dodanePoNazwie.insert(w.nazwa, id);
        }
        mapa->insert(w.id, id);
    }
    return true;
}

} // namespace maintenance
