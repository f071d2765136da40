// The steps each table of the schema takes in the check of a file from outside: that the file
// holds it as required, its build and one pass over its rows for their values; its counter; the
// keys IDUni of a table merged by them.
#include "maintenance/PlikZewnetrznyWewnatrz.h"

#include "core/Database.h"
#include "core/Liczniki.h"
#include "core/Schema.h"
#include "dictionaries/KwotaObca.h"
#include "maintenance/WartosciPliku.h"

#include <QSqlError>

#include <cmath>

namespace maintenance::plik
{

namespace
{

// "1 wiersz", "2 wiersze", "5 wierszy".
QString wierszy(qint64 n)
{
    const qint64 jednosci = n % 10;
    const qint64 setki = n % 100;
    const char *slowo = n == 1 ? "wiersz"
                        : jednosci >= 2 && jednosci <= 4 && (setki < 12 || setki > 14)
                            ? "wiersze"
                            : "wierszy";
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(slowo);
}

// Accepted when the count (a statement with %1 for the table, whose name comes from the
// schema) finds no row of the table; else refused with `why` (%1 the table, %2 the rows).
WynikSprawdzenia bezWierszy(QSqlDatabase db, const QString &table, const QString &count,
                            const QString &why, bool kluczeUni = false,
                            const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(count.arg(table));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!ok || !q.exec() || !q.next())
        return bladTabeli(table, q);
    const qint64 n = q.value(0).toLongLong();
    return n > 0 ? odmowa(why.arg(table, wierszy(n)), kluczeUni) : przyjety();
}

// The key IDUni of a row as the merge will find it: the file's own, or, in a file to become the
// main database, the one the start-up gives a row without a key (its ID and the installation's
// letter). The letter is bound twice where the expression is used twice.
QString kluczWiersza(bool uzupelniany)
{
    return uzupelniany ? QStringLiteral("COALESCE(IDUni, ID || ?)") : QStringLiteral("IDUni");
}

} // namespace

WynikKroku sprawdzTabele(QSqlDatabase db, int index, const WymaganiaPliku &w)
{
    const QString name = core::schemaTables().at(index).name;
    const bool wymagana = w.tabele.contains(name, Qt::CaseInsensitive);
    if (!core::TableExists(db, name))
        return krok(wymagana ? odmowa(QStringLiteral("W pliku brak tabeli %1.").arg(name))
                             : przyjety());
    const QSet<QString> ma = kolumnyTabeli(db, name);
    QStringList wymagane{QStringLiteral("ID")};
    if (wymagana)
        wymagane += w.kolumny.value(name);
    for (const QString &c : std::as_const(wymagane)) {
        if (!ma.contains(c.toLower()))
            return krok(odmowa(QStringLiteral("W tabeli %1 brak kolumny %2.").arg(name, c)));
    }

    // ID the row key first: the one fault of a table's build that has a message of its own.
    if (!idJestKluczem(db, name))
        return krok(odmowa(
            QStringLiteral("Tabela %1: kolumna ID nie jest kluczem tabeli.").arg(name)));
    const WynikSprawdzenia budowa = porownajTabele(db, name);
    if (!budowa.ok)
        return krok(budowa);

    // One pass over the table: the rows holding a value its column cannot hold, or one entry
    // refuses, and the first such column of each.
    const bool serwer = w.wartosci == PrzyjecieWartosci::Serwer;
    struct Kolumna {
        QString name;
        QString opis;
    };
    QList<Kolumna> kolumny{{QStringLiteral("ID"), opisTypu(core::ColumnType::Int, 0)}};
    QStringList rodzaje{rodzajTypu(core::ColumnType::Int, 0)};
    QStringList wartosci{QStringLiteral("ID")};
    for (const core::ColumnDef &c : core::schemaColumns(index)) {
        if (ma.contains(c.name.toLower())) {
            kolumny.append({c.name, serwer && c.type == core::ColumnType::Real
                                        ? QStringLiteral("liczba zapisywana w 4 bajtach")
                                        : opisTypu(c.type, c.size)});
            rodzaje << rodzajTypu(c.type, c.size, dictionaries::regulaKolumny(name, c.name),
                                  serwer);
            wartosci << core::ident(c.name);
        }
    }
    const bool odmowaKazdej = w.wartosci == PrzyjecieWartosci::Odmowa;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table and column names come from the schema. A file whose values are listed gives
    // the rows whose type does not fit first: on a server those refuse it.
    q.prepare(QStringLiteral("SELECT ID, zly FROM (SELECT ID, %1(?, %2) AS zly FROM %3) "
                             "WHERE zly<>0 %4LIMIT ?")
                  .arg(QLatin1String(kFunkcjaTypow), wartosci.join(QStringLiteral(", ")), name,
                       odmowaKazdej ? QString() : QStringLiteral("ORDER BY zly<0, ID ")));
    q.addBindValue(rodzaje.join(QLatin1Char(',')));
    q.addBindValue(odmowaKazdej ? 1 : kNajwiecejWartosci + 1);
    if (!q.exec())
        return krok(bladTabeli(name, q));

    // Each column of a row found, weighed alone, with its value.
    QStringList pojedynczo;
    for (const QString &c : std::as_const(wartosci))
        pojedynczo << QStringLiteral("%1(?, %2), %2").arg(QLatin1String(kFunkcjaTypow), c);
    QSqlQuery kolumnyWiersza(db);
    kolumnyWiersza.setForwardOnly(true);
    // The table and column names come from the schema.
    kolumnyWiersza.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?")
                               .arg(pojedynczo.join(QStringLiteral(", ")), name));
    const auto zlaKolumna = [&](const QVariant &id, int i, const QVariant &wartosc,
                                int zly) -> WartoscPliku {
        const Kolumna &k = kolumny.value(i);
        WartoscPliku z{name, k.name, id, wartosc, {}, {}};
        if (zly > 0)
            z.typ = k.opis;
        else
            z.regula = dictionaries::bladWartosci(dictionaries::regulaKolumny(name, k.name),
                                                  wartosc.toDouble());
        return z;
    };

    WynikKroku wynik = krok(przyjety());
    while (q.next()) {
        const QVariant id = q.value(0);
        const int pozycja = q.value(1).toInt();
        if (wynik.lista.size() >= kNajwiecejWartosci) {
            wynik.wiecej = true;
            break;
        }
        for (const QString &r : std::as_const(rodzaje))
            kolumnyWiersza.addBindValue(r);
        kolumnyWiersza.addBindValue(id);
        if (!kolumnyWiersza.exec() || !kolumnyWiersza.next())
            return krok(bladTabeli(name, kolumnyWiersza));
        QList<WartoscPliku> wiersza;
        for (int i = 0; i < kolumny.size(); ++i) {
            const int zly = kolumnyWiersza.value(2 * i).toInt();
            if (zly != 0)
                wiersza << zlaKolumna(id, i, kolumnyWiersza.value(2 * i + 1), zly);
        }
        kolumnyWiersza.finish();
        // A file refused for the value: every one on a command that refuses any, one a
        // server cannot hold on a server.
        if (odmowaKazdej || (serwer && pozycja > 0)) {
            const int i = std::abs(pozycja) - 1;
            for (const WartoscPliku &z : std::as_const(wiersza)) {
                if (z.kolumna == kolumny.value(i).name) {
                    WynikKroku zly = krok(odmowa(QString()));
                    zly.zlaWartosc = z;
                    return zly;
                }
            }
            return krok(bladTabeli(name, q));
        }
        wynik.lista += wiersza;
    }
    if (q.lastError().isValid())
        return krok(bladTabeli(name, q));
    return wynik;
}

WynikKroku sprawdzKlucze(QSqlDatabase db, int index, const WymaganiaPliku &w)
{
    const QString name = core::schemaTables().at(index).name;
    // A file without the table is refused, or not, by the table's own step.
    if (!core::TableExists(db, name))
        return krok(przyjety());
    const bool uzupelniany = w.idJakoKlucz;
    if (!kolumnyTabeli(db, name).contains(QStringLiteral("iduni"))) {
        // An older main file: the upgrade adds the column and the start-up fills every key.
        if (uzupelniany)
            return krok(przyjety());
        return krok(odmowa(QStringLiteral("W tabeli %1 brak kolumny IDUni.").arg(name)));
    }
    const QString klucz = kluczWiersza(uzupelniany);
    const QVariantList litera =
        uzupelniany ? QVariantList{core::literaInstalacji(db)} : QVariantList{};
    const WynikSprawdzenia puste = bezWierszy(
        db, name,
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID IS NOT NULL AND (%2 IS NULL OR %2='')")
            .arg(QStringLiteral("%1"), klucz),
        QStringLiteral("Tabela %1: %2 bez klucza IDUni."), true, litera + litera);
    if (!puste.ok)
        return krok(puste);
    return krok(bezWierszy(db, name,
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID IS NOT NULL AND %2 IN "
                                          "(SELECT %2 FROM %1 WHERE ID IS NOT NULL GROUP BY %2 "
                                          "HAVING COUNT(*)>1)")
                               .arg(QStringLiteral("%1"), klucz),
                           QStringLiteral("Tabela %1: %2 z powtórzonym kluczem IDUni."), true,
                           litera + litera + litera));
}

WynikKroku sprawdzLicznik(QSqlDatabase db, int index, const WymaganiaPliku &w)
{
    const QString name = core::schemaTables().at(index).name;
    if (!core::TableExists(db, name))
        return krok(przyjety());
    bool ok = true;
    const std::optional<qint64> licznik = core::licznikTabeli(db, name, &ok);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!ok || !q.exec(QStringLiteral("SELECT MAX(ID) FROM %1").arg(name)) || !q.next())
        return krok(bladTabeli(name, q));
    // At the last number itself the file adds no row: only a new row is refused, where the
    // giver finds no number left.
    if (licznik && *licznik > core::kNajwyzszeId)
        return krok(odmowa(QStringLiteral("Tabela %1: licznik identyfikatorów stoi na %2, a "
                                          "program numeruje wiersze najwyżej do %3 - nowy wiersz "
                                          "nie dostałby numeru.")
                               .arg(name)
                               .arg(*licznik)
                               .arg(core::kNajwyzszeId)));
    // A key of the letter of the installation that takes the file at the top leaves its next
    // new row no key: the one giver gives numbers above every key of the letter.
    const QString litera = w.idJakoKlucz ? core::literaInstalacji(db) : w.literaKluczy;
    if (!litera.isEmpty() && (name == QLatin1String("TS_Klienci")
                              || name == QLatin1String("TS_Zgloszenia"))) {
        const qint64 klucz = core::najwyzszyNumerKlucza(db, name, litera);
        if (klucz < 0)
            return krok(bladTabeli(name, q));
        if (klucz > core::kNajwyzszeId || (klucz == core::kNajwyzszeId && !w.ostatniNumer))
            return krok(odmowa(QStringLiteral("Tabela %1: klucz IDUni %2%3 sięga najwyższego "
                                              "numeru, jaki program nadaje (%4) - nowy wiersz "
                                              "nie dostałby klucza.")
                                   .arg(name)
                                   .arg(klucz)
                                   .arg(litera)
                                   .arg(core::kNajwyzszeId)));
    }
    if (w.licznikiPodnoszone || q.value(0).isNull())
        return krok(przyjety());
    const qint64 najwyzsze = q.value(0).toLongLong();
    if (!licznik)
        return krok(odmowa(QStringLiteral("Tabela %1: brak licznika identyfikatorów, a najwyższe "
                                          "ID to %2 - nowe wiersze powtórzyłyby numery już "
                                          "użyte.")
                               .arg(name)
                               .arg(najwyzsze)));
    if (*licznik < najwyzsze)
        return krok(odmowa(QStringLiteral("Tabela %1: licznik identyfikatorów (%2) niższy niż "
                                          "najwyższe ID (%3) - nowe wiersze powtórzyłyby numery "
                                          "już użyte.")
                               .arg(name)
                               .arg(*licznik)
                               .arg(najwyzsze)));
    return krok(przyjety());
}

} // namespace maintenance::plik
