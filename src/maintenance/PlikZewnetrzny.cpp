#include "maintenance/PlikZewnetrzny.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

// The condition a value of the column must meet; the column name comes from the schema.
QString warunekTypu(const QString &column, core::ColumnType type, int size)
{
    const QString c = core::ident(column);
    QString test;
    switch (type) {
    case core::ColumnType::SmallInt:
    case core::ColumnType::Bit:
        test = QStringLiteral("typeof(%1)='integer' AND %1 BETWEEN -32768 AND 32767").arg(c);
        break;
    case core::ColumnType::Int:
        test = QStringLiteral("typeof(%1)='integer' AND %1 BETWEEN -2147483648 AND 2147483647")
                   .arg(c);
        break;
    case core::ColumnType::Real:
        test = QStringLiteral("typeof(%1) IN ('integer','real')").arg(c);
        break;
    case core::ColumnType::VarChar:
        test = QStringLiteral("typeof(%1)='text' AND length(%1)<=%2").arg(c).arg(size);
        break;
    case core::ColumnType::Text:
        test = QStringLiteral("typeof(%1)='text'").arg(c);
        break;
    }
    return QStringLiteral("(%1 IS NULL OR (%2))").arg(c, test);
}

bool otworz(const QString &name, const QString &path, const QString &key, QString *blad)
{
    core::registerSqlCipherDriver();
    core::closeConnection(name);
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QString::fromLatin1(core::kSqlCipherDriverName), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("READONLY"));
    if (db.open(QString(), key))
        return true;
    *blad = db.lastError().text();
    return false;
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

// What a column holds, as the operator is told it.
QString opisTypu(core::ColumnType type, int size)
{
    switch (type) {
    case core::ColumnType::SmallInt:
    case core::ColumnType::Bit:
    case core::ColumnType::Int:
        return QStringLiteral("liczba całkowita");
    case core::ColumnType::Real:
        return QStringLiteral("liczba");
    case core::ColumnType::VarChar:
        return QStringLiteral("tekst do %1 znaków").arg(size);
    case core::ColumnType::Text:
        return QStringLiteral("tekst");
    }
    return QString();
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
                            const QString &why, bool kluczeUni = false)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(count.arg(table)) || !q.next())
        return bladTabeli(table, q);
    const qint64 n = q.value(0).toLongLong();
    return n > 0 ? odmowa(why.arg(table, wierszy(n)), kluczeUni) : przyjety();
}

// Whether ID is the table's own integer key, the one that numbers new rows.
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
    return klucze == 1 && id;
}

// One table of the schema that the file holds: its key and the values of its columns.
WynikSprawdzenia sprawdzTabele(QSqlDatabase db, int index, const QSet<QString> &ma,
                               const WymaganiaPliku &w)
{
    const QString name = core::schemaTables().at(index).name;
    if (w.idJakoKlucz && !idJestKluczem(db, name))
        return odmowa(QStringLiteral("Tabela %1: kolumna ID nie jest kluczem tabeli.").arg(name));

    const WynikSprawdzenia klucz = bezWierszy(
        db, name,
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID IN (SELECT ID FROM %1 WHERE ID IS NOT "
                       "NULL GROUP BY ID HAVING COUNT(*)>1)"),
        QStringLiteral("Tabela %1: %2 z powtórzonym identyfikatorem ID."));
    if (!klucz.ok)
        return klucz;

    // One pass over the table: the first row holding a value its column cannot hold, and the
    // first such column of it.
    struct Kolumna {
        QString name;
        QString opis;
        QString warunek;
    };
    QList<Kolumna> kolumny{{QStringLiteral("ID"), opisTypu(core::ColumnType::Int, 0),
                            warunekTypu(QStringLiteral("ID"), core::ColumnType::Int, 0)}};
    for (const core::ColumnDef &c : core::schemaColumns(index)) {
        if (ma.contains(c.name.toLower()))
            kolumny.append({c.name, opisTypu(c.type, c.size), warunekTypu(c.name, c.type, c.size)});
    }
    QStringList warunki;
    QString ktora = QStringLiteral("CASE");
    for (int i = 0; i < kolumny.size(); ++i) {
        warunki << kolumny.at(i).warunek;
        ktora += QStringLiteral(" WHEN NOT %1 THEN %2").arg(kolumny.at(i).warunek).arg(i);
    }
    ktora += QStringLiteral(" END");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, %1 FROM %2 WHERE NOT (%3) LIMIT 1")
                    .arg(ktora, name, warunki.join(QStringLiteral(" AND ")))))
        return bladTabeli(name, q);
    if (q.next()) {
        const Kolumna &k = kolumny.value(q.value(1).toInt());
        const QString wiersz = q.value(0).isNull() ? QStringLiteral("wiersz bez ID")
                                                   : QStringLiteral("ID ") + q.value(0).toString();
        return odmowa(QStringLiteral("Tabela %1, kolumna %2 (%3): wartość niezgodna z typem "
                                     "kolumny (%4).")
                          .arg(name, k.name, k.opis, wiersz));
    }

    if (!w.kluczeUni.contains(name))
        return przyjety();
    if (!ma.contains(QStringLiteral("iduni")))
        return odmowa(QStringLiteral("W tabeli %1 brak kolumny IDUni.").arg(name));
    const WynikSprawdzenia puste = bezWierszy(
        db, name,
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID IS NOT NULL AND (IDUni IS NULL OR "
                       "IDUni='')"),
        QStringLiteral("Tabela %1: %2 bez klucza IDUni."), true);
    if (!puste.ok)
        return puste;
    return bezWierszy(db, name,
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID IS NOT NULL AND IDUni IN "
                                     "(SELECT IDUni FROM %1 WHERE ID IS NOT NULL GROUP BY IDUni "
                                     "HAVING COUNT(*)>1)"),
                      QStringLiteral("Tabela %1: %2 z powtórzonym kluczem IDUni."), true);
}

WynikSprawdzenia sprawdz(QSqlDatabase db, const WymaganiaPliku &w)
{
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()
            || q.value(0).toString() != QLatin1String("ok"))
            return odmowa(QStringLiteral("Plik jest uszkodzony (nie przeszedł kontroli "
                                         "spójności bazy danych)."));
    }
    for (const QString &table : w.tabele) {
        if (core::schemaIndexOf(table) < 0)
            return odmowa(QStringLiteral("Nieznana tabela %1.").arg(table));
    }
    for (int index = 0; index < core::schemaTables().size(); ++index) {
        const QString name = core::schemaTables().at(index).name;
        const bool wymagana = w.tabele.contains(name, Qt::CaseInsensitive);
        if (!core::TableExists(db, name)) {
            if (wymagana)
                return odmowa(QStringLiteral("W pliku brak tabeli %1.").arg(name));
            continue;
        }
        const QSet<QString> ma = kolumnyTabeli(db, name);
        QStringList wymagane{QStringLiteral("ID")};
        if (wymagana)
            wymagane += w.kolumny.value(name);
        for (const QString &c : std::as_const(wymagane)) {
            if (!ma.contains(c.toLower()))
                return odmowa(QStringLiteral("W tabeli %1 brak kolumny %2.").arg(name, c));
        }
        const WynikSprawdzenia t = sprawdzTabele(db, index, ma, w);
        if (!t.ok)
            return t;
    }
    return przyjety();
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
    bool otwarty = otworz(connectionName, path, core::hasloBazy(), &blad);
    if (!otwarty && wymagania.takzeBezHasla)
        otwarty = otworz(connectionName, path, QString(), &blad);
    if (!otwarty) {
        core::closeConnection(connectionName);
        // The engine's own words are English and name no reason the operator could act on.
        return odmowa(wymagania.takzeBezHasla
                          ? QStringLiteral("Plik nie jest bazą danych programu albo jest "
                                           "zabezpieczony innym hasłem.")
                          : QStringLiteral("Plik nie jest bazą danych programu zabezpieczoną "
                                           "jego hasłem."));
    }
    const WynikSprawdzenia wynik =
        sprawdz(QSqlDatabase::database(connectionName, false), wymagania);
    if (!wynik.ok)
        core::closeConnection(connectionName);
    return wynik;
}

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
