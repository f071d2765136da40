#include "maintenance/PlikZewnetrzny.h"

#include "core/Database.h"
#include "core/KopiaBazy.h"
#include "core/Liczniki.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"
#include "core/Warunek.h"
#include "dictionaries/KwotaObca.h"
#include "maintenance/NazwyPliku.h"
#include "maintenance/WartosciPliku.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

namespace maintenance
{

namespace
{

// The column names of a table as a connection sees them, in lower case; none when the table
// cannot be read.
QSet<QString> kolumnyTabeli(QSqlDatabase db, const QString &table)
{
    QSet<QString> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)))
        return out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i).toLower());
    return out;
}

// The engine's files beside a file in write-ahead mode, which it makes even for a reader.
const QStringList kPlikiObok = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// Per connection: those of them that were not there when the file was opened.
QHash<QString, QStringList> &utworzoneObok()
{
    static QHash<QString, QStringList> h;
    return h;
}

// One connection on the file, read-only, with the type check's function: the one the caller
// keeps, or one of those that share the check's work.
bool otworzPolaczenie(const QString &name, const QString &path, const QString &key,
                      QString *blad)
{
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QString::fromLatin1(core::kSqlCipherDriverName), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("READONLY"));
    if (!db.open(QString(), key)) {
        *blad = db.lastError().text();
        return false;
    }
    if (!zarejestrujKontroleTypow(db)) {
        *blad = QStringLiteral("Nie można przygotować kontroli pliku.");
        return false;
    }
    return true;
}

bool otworz(const QString &name, const QString &path, const QString &key, QString *blad)
{
    core::registerSqlCipherDriver();
    zamknijPlikZewnetrzny(name);
    QStringList brak;
    for (const QString &koncowka : kPlikiObok) {
        if (!QFileInfo::exists(path + koncowka))
            brak << path + koncowka;
    }
    utworzoneObok().insert(name, brak);
    return otworzPolaczenie(name, path, key, blad);
}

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

// The page size of the program's encrypted files.
constexpr int kStronaPliku = 4096;

// The engine's extended code of reading the schema of the file at `path` read-only, with `key`
// (none: a plain file) and, for an encrypted one, the program's other cipher settings (those
// SQLCipher 3 writes) in pages of `strona` bytes; SQLITE_OK when it reads.
int kodOdczytu(const QString &path, const QString &key, int strona)
{
    sqlite3 *db = nullptr;
    int kod = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr);
    if (kod == SQLITE_OK && !key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        kod = sqlite3_key(db, k.constData(), int(k.size()));
        const QByteArray ustawienia =
            QStringLiteral("PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = %1;")
                .arg(strona)
                .toUtf8();
        if (kod == SQLITE_OK)
            kod = sqlite3_exec(db, ustawienia.constData(), nullptr, nullptr, nullptr);
    }
    if (kod == SQLITE_OK)
        kod = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (kod != SQLITE_OK && db)
        kod = sqlite3_extended_errcode(db);
    sqlite3_close(db);
    return kod;
}

// What the file at `path` shows of itself, read as the program reads it; the other page sizes
// are tried only where the program's own read it as no database, which a wrong password does
// as well.
OdczytPliku czytajOdczyt(const QString &path)
{
    OdczytPliku o;
    QFile f(path);
    o.jawny = f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
    o.dziennik = QFileInfo::exists(path + kPlikiObok.first());
    const QString key = o.jawny ? QString() : core::hasloBazy();
    o.kodSilnika = kodOdczytu(path, key, kStronaPliku);
    if (o.jawny || o.kodSilnika != SQLITE_NOTADB)
        return o;
    for (const int strona : {1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (kodOdczytu(path, key, strona) == SQLITE_OK) {
            o.stronyHasla = strona;
            break;
        }
    }
    return o;
}

WynikSprawdzenia odmowa(const QString &blad, bool kluczeUni = false)
{
    WynikSprawdzenia w;
    w.blad = blad;
    w.kluczeUni = kluczeUni;
    return w;
}

WynikSprawdzenia przyjety()
{
    WynikSprawdzenia w;
    w.ok = true;
    return w;
}

WynikSprawdzenia bladTabeli(const QString &table, const QSqlQuery &q)
{
    return odmowa(QStringLiteral("Tabela %1: nie można jej odczytać (%2).")
                      .arg(table, q.lastError().text()));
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

// Whether ID is the table's row key, the one the engine numbers new rows by. A key declared
// "INTEGER PRIMARY KEY DESC", or the key of a table WITHOUT ROWID, is not: the engine keeps such
// a key in an index of its own, and a row saved without an ID gets none (or is refused).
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

// One entry of a table's column list: a column with its definition, or a constraint of the
// table (a key, a uniqueness or check rule, a reference of several columns).
struct Definicja {
    QString nazwa;   // the column in lower case; empty for a constraint of the table
    QString zapis;   // the definition after the name, read as zapis() reads it
    QString tekst;   // the definition as the file writes it
};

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

// The build the program gives a file: its tables' column lists and its indexes, as the engine
// keeps the statements of the schema's own definition.
struct WzorSchematu {
    QHash<QString, QHash<QString, Definicja>> kolumny; // table, column (lower case)
    QHash<QString, QPair<QString, QString>> indeksy;   // index: its table, its statement read
    bool ok = false;
};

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

const WzorSchematu &wzorSchematu()
{
    static const WzorSchematu w = zbudujWzor();
    return w;
}

QString skrot(const QString &tekst)
{
    constexpr int kNajwyzej = 80;
    return tekst.size() <= kNajwyzej ? tekst : tekst.left(kNajwyzej) + QStringLiteral("…");
}

// The table's column list against the one the program makes: each column as the program
// declares it (type, key, AUTOINCREMENT, default, NOT NULL, nothing more), no column and no
// constraint of another program, nothing after the list. A column the file lacks is one an
// older program had not yet: the upgrade adds it, and a merge copies only the columns both
// sides have.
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

// What the file holds besides the tables of the schema, each compared with what the program
// makes: a trigger would run the file's own statements on every write of the program, a view
// in place of a table reads rows from elsewhere and takes no writes, a table or an index of
// another program is no part of the program's data, and an index of the schema's name built
// otherwise (unique, over other columns) would refuse or misorder the program's writes. An
// index an earlier schema made and the upgrade drops stays harmless until then. The indexes the
// engine makes for a table's constraints are weighed with their table.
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

// The key IDUni of a row as the merge will find it: the file's own, or, in a file to become the
// main database, the one the start-up gives a row without a key (its ID and the installation's
// letter). The letter is bound twice where the expression is used twice.
QString kluczWiersza(bool uzupelniany)
{
    return uzupelniany ? QStringLiteral("COALESCE(IDUni, ID || ?)") : QStringLiteral("IDUni");
}

// What one step of the check found. A value refused is worded only on the caller's thread,
// which reads its row on the caller's connection.
struct WynikKroku {
    WynikSprawdzenia wynik = przyjety();
    // The value that refuses the file.
    std::optional<WartoscPliku> zlaWartosc;
    // The values taken that do not fit (PrzyjecieWartosci::Lista, Serwer).
    QList<WartoscPliku> lista;
    bool wiecej = false;
};

WynikKroku krok(const WynikSprawdzenia &wynik)
{
    WynikKroku k;
    k.wynik = wynik;
    return k;
}

// One table of the schema: that the file holds it as required, its build and the values of its
// columns.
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

// The keys IDUni of a table merged by them, in a file that holds the table: none empty, none
// shared.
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

// The counter from which the engine numbers a table's new rows: one at the top leaves no number
// for a new row (or one the program's keys cannot hold), and one below the highest ID, or none,
// would give a new row the number of one already there, and with it its key IDUni. A file to
// become the main database has such a counter raised when it is taken.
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

WynikKroku sprawdzSpojnosc(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()
        || q.value(0).toString() != QLatin1String("ok"))
        return krok(odmowa(QStringLiteral("Plik jest uszkodzony (nie przeszedł kontroli "
                                          "spójności bazy danych).")));
    return krok(przyjety());
}

WynikKroku sprawdzNazwyIBudowe(QSqlDatabase db, const WymaganiaPliku &w)
{
    for (const QString &table : w.tabele) {
        if (core::schemaIndexOf(table) < 0)
            return krok(odmowa(QStringLiteral("Nieznana tabela %1.").arg(table)));
    }
    return krok(sprawdzBudowe(db));
}

using Krok = std::function<WynikKroku(QSqlDatabase)>;

// The steps of the check in the order in which a file is refused for the first step it fails.
// The first, the engine's check of the whole file, is as long as the pass over the largest
// table; the steps read nothing another step writes, so any connection may take any of them.
std::vector<Krok> krokiKontroli(const WymaganiaPliku &w)
{
    std::vector<Krok> kroki{sprawdzSpojnosc,
                            [&w](QSqlDatabase db) { return sprawdzNazwyIBudowe(db, w); }};
    for (int index = 0; index < core::schemaTables().size(); ++index) {
        kroki.push_back([&w, index](QSqlDatabase db) { return sprawdzTabele(db, index, w); });
        kroki.push_back([&w, index](QSqlDatabase db) { return sprawdzLicznik(db, index, w); });
        if (w.kluczeUni.contains(core::schemaTables().at(index).name))
            kroki.push_back(
                [&w, index](QSqlDatabase db) { return sprawdzKlucze(db, index, w); });
    }
    return kroki;
}

// The steps shared between connections on the file, each taken once. The engine's check goes
// first to a connection of its own, while the caller's connection, open already, begins the
// table passes; it is taken last by whichever connection is left, should no other open.
// A step after a refusal already found is not run: the refusal of an earlier step still wins.
class WspolneKroki
{
public:
    explicit WspolneKroki(std::vector<Krok> kroki)
        : m_kroki(std::move(kroki)), m_wyniki(m_kroki.size()), m_nastepny(1),
          m_pierwszaOdmowa(m_kroki.size())
    {
    }

    void wykonuj(QSqlDatabase db, bool najpierwSpojnosc)
    {
        if (najpierwSpojnosc)
            wykonajSpojnosc(db);
        for (size_t i = m_nastepny++; i < m_kroki.size(); i = m_nastepny++) {
            if (i > m_pierwszaOdmowa.load())
                break;
            wykonaj(i, db);
        }
        wykonajSpojnosc(db);
    }

    // The values listed by the steps, in the steps' order, at most kNajwiecejWartosci of each
    // table; `wiecej` when any step found more.
    QList<WartoscPliku> lista(bool *wiecej) const
    {
        QList<WartoscPliku> out;
        *wiecej = false;
        for (const WynikKroku &k : m_wyniki) {
            out += k.lista;
            *wiecej = *wiecej || k.wiecej;
        }
        return out;
    }

    // The result of the first step refused, in the steps' order.
    WynikKroku wynik() const
    {
        for (const WynikKroku &k : m_wyniki) {
            if (!k.wynik.ok)
                return k;
        }
        return krok(przyjety());
    }

    bool zostalo() const { return !m_spojnosc.load() || m_nastepny.load() < m_kroki.size(); }

private:
    void wykonajSpojnosc(QSqlDatabase db)
    {
        if (!m_spojnosc.exchange(true))
            wykonaj(0, db);
    }

    void wykonaj(size_t i, QSqlDatabase db)
    {
        m_wyniki[i] = m_kroki[i](db);
        if (m_wyniki[i].wynik.ok)
            return;
        size_t dotad = m_pierwszaOdmowa.load();
        while (i < dotad && !m_pierwszaOdmowa.compare_exchange_weak(dotad, i)) {
        }
    }

    const std::vector<Krok> m_kroki;
    std::vector<WynikKroku> m_wyniki;
    std::atomic<size_t> m_nastepny;
    std::atomic<size_t> m_pierwszaOdmowa;
    std::atomic<bool> m_spojnosc{false};
};

// The page cache of a connection while it checks, in KiB. Every pass reads each page once, so a
// larger cache saves no reading; a small one keeps the pages it decrypts in the processor's own
// cache, where the driver's 64 MiB goes through main memory: three connections on a million
// bookings take 1.2 s with it, 1.7 to 2.3 s without.
constexpr qint64 kPamiecKontroliKiB = 2000;

// Below this size a file is checked on the caller's connection alone: another connection pays
// the key's derivation again (about 50 ms of the processor), more than it takes off a check
// whose passes are that short, and a small package would pay it whole.
constexpr qint64 kPlikDlaWatkow = 32 * 1024 * 1024;

// Connections besides the caller's that share the check of a file of `bajty` bytes: the engine's
// check of the whole file and the largest table's passes each take about a second on a million
// bookings, and each connection pays the key's derivation once.
int dodatkowychPolaczen(qint64 bajty)
{
    if (bajty < kPlikDlaWatkow)
        return 0;
    return std::clamp(QThread::idealThreadCount() - 1, 0, 2);
}

// Checks the file open on `db` (at `path`, with `key`), sharing the steps with further
// connections of its own, each opened, used and closed on a thread of its own.
WynikSprawdzenia sprawdz(QSqlDatabase db, const QString &path, const QString &key,
                         const WymaganiaPliku &w)
{
    WspolneKroki kroki(krokiKontroli(w));
    // The program's own build, made once, on the caller's thread, before the threads read it.
    wzorSchematu();
    // The program's collation readies its rules at its first comparison: once, before the
    // threads share it (a file's own schema may name it for a column the steps compare).
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT 'a' < 'b' COLLATE %1")
                   .arg(QLatin1String(core::kKolacjaPolska)));
    }
    const qint64 bajty = QFileInfo(path).size();
    const int dodatkowe = dodatkowychPolaczen(bajty);
    // A file checked on the caller's connection alone is held in its cache whole: the check's
    // passes (the engine's, then each table's) and the caller's own reading of the rows after
    // it then decrypt each page once, where the small cache decrypted it again at each pass.
    // The caller reads the file on with the cache it opened it with, which holds it as well.
    const core::PageCache pamiec(db, bajty < kPlikDlaWatkow
                                         ? std::max(kPamiecKontroliKiB, bajty / 1024 + 1024)
                                         : kPamiecKontroliKiB);
    std::vector<std::thread> watki;
    for (int n = 1; n <= dodatkowe; ++n) {
        const QString name = db.connectionName() + QStringLiteral("#") + QString::number(n);
        try {
            watki.emplace_back([&kroki, name, path, key] {
                QString blad;
                if (otworzPolaczenie(name, path, key, &blad) && kroki.zostalo()) {
                    QSqlDatabase wlasna = QSqlDatabase::database(name, false);
                    const core::PageCache pamiec(wlasna, kPamiecKontroliKiB);
                    kroki.wykonuj(wlasna, true);
                }
                core::closeConnection(name);
            });
        } catch (const std::system_error &) {
            // No thread to be had: the caller's connection takes the steps.
            break;
        }
    }
    kroki.wykonuj(db, false);
    for (std::thread &t : watki)
        t.join();
    const WynikKroku wynik = kroki.wynik();
    if (wynik.zlaWartosc)
        return odmowaWartosci(db, *wynik.zlaWartosc, w);
    WynikSprawdzenia out = wynik.wynik;
    if (out.ok)
        out.wartosci = kroki.lista(&out.wiecejWartosci);
    return out;
}

} // namespace

WynikSprawdzenia otworzPlikZewnetrzny(const QString &connectionName, const QString &path,
                                      const WymaganiaPliku &wymagania)
{
    const QFileInfo plik(path);
    if (!plik.isFile())
        return odmowa(QStringLiteral("Nie znaleziono pliku."));
    if (plik.size() == 0)
        return odmowa(QStringLiteral("Plik jest pusty (0 bajtów)."));
    QString blad;
    QString key = core::hasloBazy();
    bool otwarty = otworz(connectionName, path, key, &blad);
    if (!otwarty && wymagania.takzeBezHasla) {
        key.clear();
        otwarty = otworz(connectionName, path, key, &blad);
    }
    if (!otwarty) {
        // Read before the connection's leftovers are cleared: what the reading makes beside
        // the file goes with them.
        const QString powod = powodNieczytelnosci(czytajOdczyt(path), wymagania.takzeBezHasla);
        zamknijPlikZewnetrzny(connectionName);
        return odmowa(powod);
    }
    const WynikSprawdzenia wynik =
        sprawdz(QSqlDatabase::database(connectionName, false), path, key, wymagania);
    if (!wynik.ok)
        zamknijPlikZewnetrzny(connectionName);
    return wynik;
}

QString powodNieczytelnosci(const OdczytPliku &o, bool takzeBezHasla)
{
    const QString nieDaSie =
        QStringLiteral("Plik nie daje się odczytać jako baza danych programu (program nie zna "
                       "jego budowy albo plik jest uszkodzony).");
    if (o.jawny && !takzeBezHasla)
        return QStringLiteral("Plik nie jest zabezpieczony hasłem programu, a program zabezpiecza "
                              "nim każdy taki plik.");
    // A reader of a file in write-ahead mode needs the log's index beside it, which it makes
    // where it is missing: in a folder it may not write that fails, the file being sound.
    const int glowny = o.kodSilnika & 0xff;
    if (o.dziennik && (glowny == SQLITE_CANTOPEN || glowny == SQLITE_READONLY))
        return QStringLiteral("Dziennik zapisu pliku (plik obok niego z końcówką -wal) nie daje "
                              "się odczytać w tym folderze: program nie może w nim zapisać "
                              "pliku, którego odczyt dziennika wymaga. Plik może być poprawny - "
                              "skopiuj go razem z plikami obok niego do folderu z prawem zapisu "
                              "i wskaż kopię.");
    if (o.jawny || glowny != SQLITE_NOTADB)
        return nieDaSie;
    if (o.stronyHasla > 0)
        return QStringLiteral("Plik jest zabezpieczony hasłem programu, ale zapisany stronami po "
                              "%1 bajtów, a program czyta tylko pliki o stronach po %2 bajtów - "
                              "nie daje się go odczytać jako bazy danych programu.")
            .arg(o.stronyHasla)
            .arg(kStronaPliku);
    return takzeBezHasla ? QStringLiteral("Plik nie jest bazą danych programu albo jest "
                                          "zabezpieczony innym hasłem.")
                         : QStringLiteral("Plik nie jest bazą danych programu zabezpieczoną "
                                          "jego hasłem.");
}

bool kopiujPlikZewnetrzny(const QString &path, const QString &cel, QString *blad)
{
    const QString zrodlo = QStringLiteral("KopiaPlikuZewnetrznego");
    const QString kopia = QStringLiteral("KopiaPlikuZewnetrznegoCel");
    QString key = core::hasloBazy();
    bool ok = otworz(zrodlo, path, key, blad);
    if (!ok) {
        key.clear();
        ok = otworz(zrodlo, path, key, blad);
    }
    // A journal left by a copy stopped while written would be played back into the new one.
    QFile::remove(cel);
    QFile::remove(cel + QStringLiteral("-journal"));
    ok = ok && core::openDatabaseFile(kopia, cel, key, true, false, blad);
    if (ok) {
        QSqlDatabase z = QSqlDatabase::database(zrodlo, false);
        QSqlDatabase c = QSqlDatabase::database(kopia, false);
        ok = core::kopiujCalaBaze(z, c, blad);
        // The copy carries the source's header, the log's mode with it: the main file keeps
        // its journal beside it as every file of the program does.
        QSqlQuery q(c);
        if (ok && !q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))) {
            *blad = q.lastError().text();
            ok = false;
        }
    }
    core::closeConnection(kopia);
    zamknijPlikZewnetrzny(zrodlo);
    if (!ok) {
        QFile::remove(cel);
        QFile::remove(cel + QStringLiteral("-journal"));
    }
    return ok;
}

bool przygotujPlikBazy(const QString &path, QString *blad)
{
    const QString name = QStringLiteral("PrzygotowaniePlikuBazy");
    bool ok = core::openDatabaseFile(name, path, core::hasloBazy(), false, false, blad)
              || core::openDatabaseFile(name, path, QString(), false, false, blad);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        core::Transaction tx(db);
        ok = tx.isActive();
        if (!ok)
            *blad = tx.error();
        // A part the file lacks, whatever version it names: the upgrade runs only for an
        // older one, and the program cannot live without it (a booking saved without a column,
        // an archive without a table).
        if (ok && !core::CreateSchema(db)) {
            *blad = QStringLiteral("Nie udało się uzupełnić budowy pliku.");
            ok = false;
        }
        ok = ok && core::przeniesLiczniki(db, db, blad);
        if (ok && !tx.commit()) {
            *blad = tx.error();
            ok = false;
        }
    }
    core::closeConnection(name);
    return ok;
}

void zamknijPlikZewnetrzny(const QString &connectionName)
{
    core::closeConnection(connectionName);
    // A reader leaves the log and the index behind; the file is the operator's, or the copy the
    // import renames away from them. A log that holds something is not ours to drop, nor the
    // index of a log that holds something: another program may be writing it. The index of an
    // empty log, or of none, serves nobody.
    const auto pusty = [](const QString &log) {
        const QFileInfo f(log);
        return !f.exists() || (!f.isSymLink() && f.size() == 0);
    };
    const QStringList obok = utworzoneObok().take(connectionName);
    for (const QString &plik : obok) {
        const QFileInfo f(plik);
        const bool log = plik.endsWith(kPlikiObok.first());
        if (!f.exists() || f.isSymLink())
            continue;
        if (pusty(log ? plik : plik.chopped(kPlikiObok.last().size()) + kPlikiObok.first()))
            QFile::remove(plik);
    }
}

namespace
{

// The letter of the main database, which takes the rows of a restored or merged file; none
// while it is not open.
QString literaGlownej()
{
    QSqlDatabase db = core::ConBaza();
    return db.isOpen() ? core::literaInstalacji(db) : QString();
}

} // namespace

WymaganiaPliku wymaganiaArchiwum()
{
    WymaganiaPliku w;
    w.tabele = {QStringLiteral("TS_Klienci"),  QStringLiteral("TS_Auta"),
                QStringLiteral("TS_Kraj"),     QStringLiteral("TS_Region"),
                QStringLiteral("TS_Kierowcy"), QStringLiteral("TS_Zgloszenia"),
                QStringLiteral("TS_Ustawienia"), QStringLiteral("TS_Ulubione")};
    w.kolumny.insert(QStringLiteral("TS_Klienci"),
                     {QStringLiteral("IDUni"), QStringLiteral("IDK"), QStringLiteral("IDR")});
    w.kolumny.insert(QStringLiteral("TS_Region"), {QStringLiteral("IDP")});
    w.kolumny.insert(QStringLiteral("TS_Zgloszenia"),
                     {QStringLiteral("IDUni"), QStringLiteral("IDP"), QStringLiteral("IDK"),
                      QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("Kraj1"),
                      QStringLiteral("Kraj2"), QStringLiteral("Rejon1"), QStringLiteral("Rejon2")});
    w.kolumny.insert(QStringLiteral("TS_Ustawienia"), {QStringLiteral("IDKP")});
    w.takzeBezHasla = true;
    // The restore knows a booking by its key: one without a key of its own would be left out.
    w.kluczeUni = {QStringLiteral("TS_Zgloszenia")};
    w.literaKluczy = literaGlownej();
    // The office's own data comes back as it is, as far as the main database can hold it.
    QSqlDatabase glowna = core::ConBaza();
    w.wartosci = glowna.isOpen() && core::dialectOf(glowna) != core::Dialect::SQLite
                     ? PrzyjecieWartosci::Serwer
                     : PrzyjecieWartosci::Lista;
    w.ostatniNumer = true;
    return w;
}

WymaganiaPliku wymaganiaPaczki()
{
    WymaganiaPliku w;
    w.tabele = {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
    w.kolumny.insert(QStringLiteral("TS_Klienci"), {QStringLiteral("IDUni")});
    w.kolumny.insert(QStringLiteral("TS_Zgloszenia"),
                     {QStringLiteral("IDUni"), QStringLiteral("IDP")});
    w.kluczeUni = {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
    w.literaKluczy = literaGlownej();
    return w;
}

WymaganiaPliku wymaganiaBazy(bool tylkoZHaslem)
{
    WymaganiaPliku w;
    // An older file may lack the other tables: the upgrade after the import adds them.
    w.tabele = {QStringLiteral("TS_Ustawienia"), QStringLiteral("TS_Klienci"),
                QStringLiteral("TS_Zgloszenia")};
    w.takzeBezHasla = !tylkoZHaslem;
    w.idJakoKlucz = true;
    w.licznikiPodnoszone = true;
    // Its keys as the package build will check them, once the start-up has filled the
    // missing ones: an empty or shared key would fail every package made of it.
    w.kluczeUni = {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
    // It becomes the main file as it is.
    w.wartosci = PrzyjecieWartosci::Lista;
    w.ostatniNumer = true;
    return w;
}

QStringList wspolneKolumny(QSqlDatabase a, QSqlDatabase b, const QString &table)
{
    const int index = core::schemaIndexOf(table);
    if (index < 0)
        return {};
    const QString name = core::schemaTables().at(index).name;
    const QSet<QString> wA = kolumnyTabeli(a, name);
    const QSet<QString> wB = kolumnyTabeli(b, name);
    QStringList out;
    for (const core::ColumnDef &c : core::schemaColumns(index)) {
        const QString lower = c.name.toLower();
        if (wA.contains(lower) && wB.contains(lower))
            out << c.name;
    }
    return out;
}

} // namespace maintenance
