#include "maintenance/PlikZewnetrzny.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"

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

WynikSprawdzenia sprawdz(QSqlDatabase db, const WymaganiaPliku &w)
{
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return {false, QStringLiteral("quick_check: ") + q.lastError().text()};
        const QString wynik = q.value(0).toString();
        if (wynik != QLatin1String("ok"))
            return {false, QStringLiteral("quick_check: ") + wynik};
    }
    for (const QString &table : w.tabele) {
        const int index = core::schemaIndexOf(table);
        if (index < 0)
            return {false, QStringLiteral("nieznana tabela %1").arg(table)};
        const QString name = core::schemaTables().at(index).name;
        if (!core::TableExists(db, name))
            return {false, QStringLiteral("brak tabeli %1").arg(name)};
        const QSet<QString> ma = kolumnyTabeli(db, name);
        QStringList wymagane{QStringLiteral("ID")};
        wymagane += w.kolumny.value(name);
        for (const QString &c : std::as_const(wymagane)) {
            if (!ma.contains(c.toLower()))
                return {false, QStringLiteral("brak kolumny %1.%2").arg(name, c)};
        }

        // One pass over the table: the first row holding a value its column cannot hold.
        QStringList warunki{warunekTypu(QStringLiteral("ID"), core::ColumnType::Int, 0)};
        for (const core::ColumnDef &c : core::schemaColumns(index)) {
            if (ma.contains(c.name.toLower()))
                warunki << warunekTypu(c.name, c.type, c.size);
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID FROM %1 WHERE NOT (%2) LIMIT 1")
                        .arg(name, warunki.join(QStringLiteral(" AND ")))))
            return {false, name + QStringLiteral(": ") + q.lastError().text()};
        if (q.next())
            return {false, QStringLiteral("%1: wartość niezgodna z typem kolumny (ID %2)")
                               .arg(name, q.value(0).toString())};
    }
    return {true, QString()};
}

} // namespace

WynikSprawdzenia otworzPlikZewnetrzny(const QString &connectionName, const QString &path,
                                      const WymaganiaPliku &wymagania)
{
    if (!core::databaseFileExists(path))
        return {false, QStringLiteral("brak pliku")};
    QString blad;
    bool otwarty = otworz(connectionName, path, core::hasloBazy(), &blad);
    if (!otwarty && wymagania.takzeBezHasla)
        otwarty = otworz(connectionName, path, QString(), &blad);
    if (!otwarty) {
        core::closeConnection(connectionName);
        return {false, blad};
    }
    const WynikSprawdzenia wynik =
        sprawdz(QSqlDatabase::database(connectionName, false), wymagania);
    if (!wynik.ok)
        core::closeConnection(connectionName);
    return wynik;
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
