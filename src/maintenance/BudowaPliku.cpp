// The build of a file from outside against the one the program makes: its tables' column lists,
// its indexes, and nothing of another program.
#include "maintenance/PlikZewnetrznyWewnatrz.h"

#include "core/Database.h"
#include "core/Schema.h"

#include <QHash>
#include <QPair>
#include <QSqlError>

#include <algorithm>

namespace maintenance::plik
{

bool idJestKluczem(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema; the engine's columns: cid, name, type, notnull,
    // default, pk.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    int klucze = 0;
    bool id = false;
    while (q.next()) {
        if (q.value(5).toInt() <= 0)
            continue;
        ++klucze;
        id = q.value(1).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
             && q.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (klucze != 1 || !id)
        return false;
    // The columns: seq, name, unique, origin, partial.
    if (!q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(table)))
        return false;
    while (q.next()) {
        if (q.value(3).toString() == QLatin1String("pk"))
            return false;
    }
    return true;
}

namespace
{

// One word of SQL text as the comparison of builds reads it: a name in quotes without them, a
// text in single quotes as it stands, another word in lower case, any other character alone.
struct Slowo {
    enum Rodzaj { Nazwa, Tekst, Wyraz, Znak };
    Rodzaj rodzaj;
    QString tekst;
    qsizetype od;
    qsizetype dlugosc;
};

QList<Slowo> slowa(const QString &sql)
{
    QList<Slowo> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype od = i;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')
            || c == QLatin1Char('\'')) {
            const QChar koniec = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString tekst;
            ++i;
            while (i < n) {
                if (sql.at(i) == koniec) {
                    // A doubled closing quote stands for one inside.
                    if (koniec != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == koniec) {
                        tekst += koniec;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                tekst += sql.at(i++);
            }
            if (c == QLatin1Char('\''))
                out.append({Slowo::Tekst, sql.mid(od, i - od), od, i - od});
            else
                out.append({Slowo::Nazwa, tekst.toLower(), od, i - od});
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            while (i < n
                   && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')
                       || sql.at(i) == QLatin1Char('$')))
                ++i;
            out.append({Slowo::Wyraz, sql.mid(od, i - od).toLower(), od, i - od});
            continue;
        }
        ++i;
        out.append({Slowo::Znak, QString(c), od, 1});
    }
    return out;
}

bool jestZnak(const Slowo &s, char c)
{
    return s.rodzaj == Slowo::Znak && s.tekst == QLatin1Char(c);
}

bool jestWyraz(const Slowo &s, const char *w)
{
    return s.rodzaj == Slowo::Wyraz && s.tekst == QLatin1String(w);
}

// The words joined by single blanks: two texts that differ only in blanks, letter case of
// words and quotes of names read the same.
QString zapis(const QList<Slowo> &s)
{
    QStringList out;
    for (const Slowo &w : s)
        out << w.tekst;
    return out.join(QLatin1Char(' '));
}

} // namespace

// One entry of a table's column list: a column with its definition, or a constraint of the
// table (a key, a uniqueness or check rule, a reference of several columns).
struct Definicja {
    QString nazwa;   // the column in lower case; empty for a constraint of the table
    QString zapis;   // the definition after the name, read as zapis() reads it
    QString tekst;   // the definition as the file writes it
};

namespace
{

struct BudowaTabeli {
    bool ok = false;
    QList<Definicja> definicje;
    QString ogon; // what follows the column list ("WITHOUT ROWID"), as written
};

// Reads the statement that made a table, as the engine keeps it: the entries of its column list
// and what follows the list. A column declared "NULL" reads as one declared without it: the
// engine takes both alike, and older programs wrote both.
BudowaTabeli czytajTabele(const QString &sql)
{
    BudowaTabeli t;
    const QList<Slowo> s = slowa(sql);
    qsizetype i = 0;
    while (i < s.size() && !jestZnak(s.at(i), '('))
        ++i;
    if (i == s.size())
        return t;
    int glebokosc = 0;
    QList<Slowo> biezaca;
    const auto dodaj = [&]() {
        if (biezaca.isEmpty())
            return;
        Definicja d;
        const Slowo &pierwsze = biezaca.first();
        d.tekst = sql.mid(pierwsze.od, biezaca.last().od + biezaca.last().dlugosc - pierwsze.od)
                      .simplified();
        static const QStringList ograniczenia = {
            QStringLiteral("constraint"), QStringLiteral("primary"), QStringLiteral("unique"),
            QStringLiteral("check"), QStringLiteral("foreign")};
        QList<Slowo> reszta;
        if (pierwsze.rodzaj == Slowo::Wyraz && ograniczenia.contains(pierwsze.tekst)) {
            reszta = biezaca;
        } else {
            d.nazwa = pierwsze.tekst;
            for (qsizetype k = 1; k < biezaca.size(); ++k) {
                const Slowo &w = biezaca.at(k);
                const bool poprzedzone = k > 1
                                         && (jestWyraz(biezaca.at(k - 1), "not")
                                             || jestWyraz(biezaca.at(k - 1), "default"));
                if (jestWyraz(w, "null") && !poprzedzone)
                    continue;
                reszta << w;
            }
        }
        d.zapis = zapis(reszta);
        t.definicje << d;
        biezaca.clear();
    };
    for (++i; i < s.size(); ++i) {
        const Slowo &w = s.at(i);
        if (jestZnak(w, '(')) {
            ++glebokosc;
        } else if (jestZnak(w, ')')) {
            if (glebokosc == 0)
                break;
            --glebokosc;
        } else if (jestZnak(w, ',') && glebokosc == 0) {
            dodaj();
            continue;
        }
        biezaca << w;
    }
    if (i == s.size())
        return t;
    dodaj();
    if (i + 1 < s.size())
        t.ogon = sql.mid(s.at(i + 1).od).simplified();
    t.ok = true;
    return t;
}

} // namespace

// The build the program gives a file: its tables' column lists and its indexes, as the engine
// keeps the statements of the schema's own definition.
struct WzorSchematu {
    QHash<QString, QHash<QString, Definicja>> kolumny; // table, column (lower case)
    QHash<QString, QPair<QString, QString>> indeksy;   // index: its table, its statement read
    bool ok = false;
};

namespace
{

WzorSchematu zbudujWzor()
{
    WzorSchematu w;
    const QString nazwa = QStringLiteral("KolveraWzorBudowy");
    {
        // The schema made by the code that makes every file of the program, in memory.
        if (!core::openDatabaseFile(nazwa, QStringLiteral(":memory:"), QString(), true))
            return w;
        QSqlDatabase db = QSqlDatabase::database(nazwa, false);
        if (core::CreateSchema(db)) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            w.ok = q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                         "WHERE sql IS NOT NULL"));
            while (w.ok && q.next()) {
                const QString typ = q.value(0).toString();
                const QString name = q.value(1).toString().toLower();
                if (typ == QLatin1String("index")) {
                    w.indeksy.insert(name, {q.value(2).toString().toLower(),
                                            zapis(slowa(q.value(3).toString()))});
                } else if (typ == QLatin1String("table")) {
                    const BudowaTabeli t = czytajTabele(q.value(3).toString());
                    w.ok = t.ok;
                    for (const Definicja &d : t.definicje)
                        w.kolumny[name].insert(d.nazwa, d);
                }
            }
        }
    }
    core::closeConnection(nazwa);
    return w;
}

QString skrot(const QString &tekst)
{
    constexpr int kNajwyzej = 80;
    return tekst.size() <= kNajwyzej ? tekst : tekst.left(kNajwyzej) + QStringLiteral("…");
}

} // namespace

const WzorSchematu &wzorSchematu()
{
    static const WzorSchematu w = zbudujWzor();
    return w;
}

WynikSprawdzenia porownajTabele(QSqlDatabase db, const QString &table)
{
    const auto wzor = wzorSchematu().kolumny.constFind(table.toLower());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND "
                             "lower(name)=lower(?)"));
    q.addBindValue(table);
    if (wzor == wzorSchematu().kolumny.constEnd() || !q.exec() || !q.next())
        return bladTabeli(table, q);
    const BudowaTabeli t = czytajTabele(q.value(0).toString());
    if (!t.ok)
        return odmowa(QStringLiteral("Tabela %1: nie można odczytać jej budowy.").arg(table));
    for (const Definicja &d : t.definicje) {
        if (d.nazwa.isEmpty())
            return odmowa(QStringLiteral("Tabela %1: ograniczenie „%2”, którego program nie "
                                         "tworzy.")
                              .arg(table, skrot(d.tekst)));
        const auto w = wzor->constFind(d.nazwa);
        if (w == wzor->constEnd())
            return odmowa(QStringLiteral("Tabela %1: kolumna %2, której program nie tworzy.")
                              .arg(table, skrot(d.tekst.section(QLatin1Char(' '), 0, 0))));
        if (w->zapis != d.zapis)
            return odmowa(QStringLiteral("Tabela %1, kolumna %2: w pliku „%3”, a program tworzy "
                                         "„%4”.")
                              .arg(table, w->tekst.section(QLatin1Char(' '), 0, 0),
                                   skrot(d.tekst), w->tekst));
    }
    if (!t.ogon.isEmpty())
        return odmowa(QStringLiteral("Tabela %1: w pliku „%2”, czego program nie tworzy.")
                          .arg(table, skrot(t.ogon)));
    return przyjety();
}

WynikSprawdzenia sprawdzBudowe(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY "
                               "CASE type WHEN 'trigger' THEN 0 WHEN 'view' THEN 1 WHEN 'table' "
                               "THEN 2 ELSE 3 END, name"))
        || !wzorSchematu().ok)
        return odmowa(QStringLiteral("Nie można odczytać budowy pliku (%1).")
                          .arg(q.lastError().text()));
    while (q.next()) {
        const QString typ = q.value(0).toString();
        const QString name = q.value(1).toString();
        if (typ == QLatin1String("trigger"))
            return odmowa(QStringLiteral("W pliku jest wyzwalacz %1: program nie przyjmuje "
                                         "pliku z wyzwalaczami.")
                              .arg(name));
        const int index = core::schemaIndexOf(name);
        if (typ == QLatin1String("view")) {
            if (index >= 0)
                return odmowa(QStringLiteral("%1 jest w pliku widokiem, nie tabelą.")
                                  .arg(core::schemaTables().at(index).name));
            return odmowa(
                QStringLiteral("W pliku jest widok %1, którego program nie tworzy.").arg(name));
        }
        if (typ == QLatin1String("table")) {
            if (index < 0 && name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive))
                return odmowa(QStringLiteral("W pliku jest tabela %1, której program nie tworzy.")
                                  .arg(name));
            continue;
        }
        if (typ != QLatin1String("index") || q.value(3).isNull())
            continue;
        const QString tabela = q.value(2).toString();
        const QString tekst = zapis(slowa(q.value(3).toString()));
        const auto wzor = wzorSchematu().indeksy.constFind(name.toLower());
        if (wzor != wzorSchematu().indeksy.constEnd()) {
            if (wzor->first != tabela.toLower() || wzor->second != tekst)
                return odmowa(QStringLiteral("Indeks %1 jest w pliku inny, niż program go "
                                             "tworzy.")
                                  .arg(name));
            continue;
        }
        const bool wycofany = std::any_of(
            core::retiredIndexes().cbegin(), core::retiredIndexes().cend(),
            [&](const core::RetiredIndex &r) {
                return r.name.compare(name, Qt::CaseInsensitive) == 0
                       && r.table.compare(tabela, Qt::CaseInsensitive) == 0
                       && tekst.startsWith(QLatin1String("create index "));
            });
        if (!wycofany)
            return odmowa(QStringLiteral("W pliku jest indeks %1 tabeli %2, którego program nie "
                                         "tworzy.")
                              .arg(name, tabela));
    }
    if (q.lastError().isValid())
        return odmowa(QStringLiteral("Nie można odczytać budowy pliku (%1).")
                          .arg(q.lastError().text()));
    // A file the program was building when it was stopped holds the tables and not the rows.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return odmowa(QStringLiteral("Nie można odczytać budowy pliku (%1).")
                          .arg(q.lastError().text()));
    if (q.value(0).toInt() == kPlikNieukonczony)
        return odmowa(QStringLiteral("Plik nie jest ukończony: jego zapis przerwano."));
    return przyjety();
}

} // namespace maintenance::plik
