#include "core/Schema.h"

#include "core/BladBazy.h"
#include "core/DodanieWiersza.h"
#include "core/OdbcDriver.h"
#include "core/SqlCipherDriver.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

#include <sql.h>
#include <sqlext.h>

namespace core {

namespace {

ColumnDef vc(const char *name, int size)
{
    return {QString::fromUtf8(name), ColumnType::VarChar, size};
}
ColumnDef si(const char *name)
{
    return {QString::fromUtf8(name), ColumnType::SmallInt, 0};
}
ColumnDef in(const char *name)
{
    return {QString::fromUtf8(name), ColumnType::Int, 0};
}
ColumnDef re(const char *name)
{
    return {QString::fromUtf8(name), ColumnType::Real, 0};
}
// The exchange rates: a rate of six decimals up to a milliard has 15 significant digits, which a
// 4-byte real cannot hold (16,000001 would come back as 16,000002).
ColumnDef dp(const char *name)
{
    return {QString::fromUtf8(name), ColumnType::Double, 0};
}
ColumnDef bit(const char *name)
{
    return {QString::fromUtf8(name), ColumnType::Bit, 0};
}

QVector<TableDef> buildTables()
{
    QVector<TableDef> t;
    t.append({QStringLiteral("TS_Klienci"),
              {vc("Nazwisko", 50), vc("Imie", 50), vc("Kod", 10), vc("Miejscowosc", 50),
               vc("NrM", 10), vc("Ulica", 50), vc("Dom", 10), vc("Lokalizacja", 255),
               vc("Telefon1", 20), vc("Telefon2", 20), vc("Poczta", 50), vc("DataLP", 10),
               si("NrLP"), vc("Kategoria", 20), si("Staly"), in("IDK"), in("IDR"),
               {QStringLiteral("Uwagi"), ColumnType::Text, 0}, vc("IDUni", 15),
               // The row's identity (znakNadania), made with it and never changed; Null for a
               // row made before identities, or (1.0.726) its database's identity, which names
               // no row. Copies carry it as it is.
               vc("ZrodloKlucza", 36)}});

    TableDef wektor{QStringLiteral("TS_Wektor"), {vc("Haslo", 10), vc("UserN", 50)}};
    for (int i = 1; i <= 50; ++i)
        wektor.columns.append({QStringLiteral("P%1").arg(i), ColumnType::Bit, 0});
    t.append(wektor);

    t.append({QStringLiteral("TS_Ustawienia"),
              {vc("Wersja", 10),  re("MasaP"),         re("CenaP"),       re("CenaPP"),
               re("CenaB"),       re("CenaZ"),         re("CenaPE"),      re("CenaPPE"),
               re("CenaBE"),      re("CenaZE"),        re("KursEU"),      re("KursFB"),
               si("Rond"),        si("P2O"),           si("P2P"),         si("B2P"),
               si("Z2P"),         si("MapPoint"),      vc("Serwer", 50),  vc("Uzytkownik", 50),
               vc("Haslo", 50),   vc("Password", 10),  vc("Katalog", 50), vc("KatalogFTP", 50),
               bit("SD"),         vc("DataArch", 10),  si("InterArch"),   vc("Ng1", 30),
               vc("Ng2", 30),     vc("Ng3", 30),       vc("Ng4", 30),     vc("NgZ", 30),
               vc("Przes1", 15),  vc("Przes2", 15),    si("Nr1"),         si("Nr2"),
               si("Nr3"),         si("Nr4"),           si("DniPo"),       si("Rozbij"),
               si("KO"),          si("KP"),            vc("DataFR", 10),  vc("CzasFR", 5),
               in("IDKP"),        vc("KodP", 10),      vc("MiejscowoscP", 50), vc("NrMP", 10),
               vc("LokalizacjaP", 255), re("LxP"),     re("LyP"),         dp("EU"),
               dp("GBP"),         dp("CHF"),           vc("IDUni", 1),
               // The options password as a salted hash; Password stays Null once migrated.
               vc("HasloHash", 255),
               // This database's own identity, which no restore writes over.
               vc("IdBazy", 36)}});

    t.append({QStringLiteral("TS_Zgloszenia"),
              {in("IDP"),          in("IDK"),          vc("Co", 1),          si("Ilosc"),
               si("IloscDB"),      si("IloscZ"),       vc("Data", 10),       si("LpZ"),
               in("TempKraj"),     si("Lp1"),          in("Kraj1"),          vc("Kod1", 10),
               vc("Miejscowosc1", 50), vc("NrM1", 10), vc("Ulica1", 50),     vc("Dom1", 10),
               vc("1Telefon1", 20), vc("1Telefon2", 20), vc("Lokalizacja1", 255), re("Lx1"),
               re("Ly1"),          in("Rejon1"),       in("A1"),             si("Lp2"),
               in("Kraj2"),        vc("Kod2", 10),     vc("Miejscowosc2", 50), vc("NrM2", 10),
               vc("Ulica2", 50),   vc("Dom2", 10),     vc("2Telefon1", 20),  vc("2Telefon2", 20),
               vc("Lokalizacja2", 255), re("Lx2"),     re("Ly2"),            in("Rejon2"),
               in("A2"),           vc("A", 1),         si("Lp"),             vc("Nazwisko", 50),
               vc("Telefon", 20),  vc("Telefon2", 20), vc("DataZP", 10),     vc("NrZP", 50),
               vc("DzienZP", 10),  si("Zaplata"),      si("Rabat"),          re("Koszt"),
               re("KosztEU"),      si("Potwierdz"),    vc("Godzina", 5),     si("Przekaz"),
               vc("Uwagi", 100),   vc("IDUni", 15),        vc("ZrodloKlucza", 36)}});

    // The rows without keys carry an identity of their own (kKolumnaTozsamosci), made with the
    // row (dodajWierszZTozsamoscia) and copied as it is; Null for a row made before it.
    t.append({QStringLiteral("TS_Kraj"),
              {vc("Kraj", 50), si("PowrotPo"), vc("Waluta", 5), vc("Tozsamosc", 36)}});
    t.append({QStringLiteral("TS_Region"),
              {in("IDP"), vc("Region", 50), re("Cena"), re("CenaEU"), re("CenaP"), re("CenaEUP"),
               re("CenaN"), re("CenaEUN"), re("CenaZ"), re("CenaEUZ"), vc("Tozsamosc", 36)}});
    t.append(
        {QStringLiteral("TS_Auta"),
         {vc("Rejestracja", 10), vc("Grupa", 1), si("O"), si("P"), si("A"), vc("Tozsamosc", 36)}});
    t.append({QStringLiteral("TS_Ulubione"), {vc("Nazwa", 255), vc("Tozsamosc", 36)}});
    t.append({QStringLiteral("TS_Kierowcy"), {vc("Opis", 10), vc("Tozsamosc", 36)}});
    t.append({QStringLiteral("TS_Auto_Kierowca"),
              {vc("Data", 10), in("IDA"), in("IDK"), vc("Opis", 10)}});
    // The rows of this database a restore or a package gave new keys, because rows coming in
    // held their keys: when ("yyyy-mm-dd hh:mm:ss"), by what, the table, the old key and the new
    // one, the row as the windows showed it, and the incoming row that took the old key. Written
    // in the transaction of the renaming. This database's own record: no package carries it,
    // and a restore takes it only from an archive of this very database.
    t.append({QStringLiteral("TS_NoweKlucze"),
              {vc("Kiedy", 19), vc("Operacja", 50), vc("Tabela", 20), vc("StaryKlucz", 15),
               vc("NowyKlucz", 15), {QStringLiteral("Wiersz"), ColumnType::Text, 0},
               {QStringLiteral("Przyjety"), ColumnType::Text, 0}}});
    return t;
}

} // namespace

const QVector<TableDef> &schemaTables()
{
    static const QVector<TableDef> tables = buildTables();
    return tables;
}

QVector<ColumnDef> schemaColumns(int index)
{
    if (index < 0 || index >= kTableCount)
        return {};
    return schemaTables().at(index).columns;
}

int schemaIndexOf(const QString &table)
{
    const auto &tables = schemaTables();
    for (int i = 0; i < tables.size(); ++i) {
        if (tables.at(i).name.compare(table, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool maTozsamosc(const QString &table)
{
    const int i = schemaIndexOf(table);
    if (i < 0)
        return false;
    for (const ColumnDef &c : schemaTables().at(i).columns) {
        if (c.name == kKolumnaTozsamosci)
            return true;
    }
    return false;
}

const QVector<IndexDef> &schemaIndexes()
{
    // Indexes serve the lists' searches and the look-ups of rows; they change no behaviour and
    // hold no data of their own.
    static const QVector<IndexDef> indexes = {
        {QStringLiteral("IX_Zgloszenia_Data"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("Data")}},
        {QStringLiteral("IX_Zgloszenia_IDP"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("IDP")}},
        // The courier search lists the few bookings with an order number.
        {QStringLiteral("IX_Zgloszenia_NrZP"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("NrZP")}},
        // The first tab's client lists find their clients and names in this index, in the
        // surname's order (server databases read every column they show from it): on a large
        // file that spares a decrypted page per client listed.
        {QStringLiteral("IX_Klienci_Lista"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("Nazwisko"), QStringLiteral("Imie"), QStringLiteral("Telefon1"),
          QStringLiteral("Telefon2"), QStringLiteral("Kod"), QStringLiteral("Miejscowosc"),
          QStringLiteral("Kategoria"), QStringLiteral("Staly"), QStringLiteral("IDUni")}},
        // The letter list of an SQLite file reads only the ID, surname and first name of its
        // clients and orders them itself: from this narrow index a long letter is a third of
        // the pages of the one above to read and decrypt (a start shows the letter "A").
        {QStringLiteral("IX_Klienci_Nazwy"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("Nazwisko"), QStringLiteral("Imie")}, QString(), true},
        {QStringLiteral("IX_Klienci_DataLP"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("DataLP")}},
        // The load calendar and the stage loads: a vehicle's bookings of a day, by leg.
        {QStringLiteral("IX_Zgloszenia_DataA1"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("Data"), QStringLiteral("A1")}},
        {QStringLiteral("IX_Zgloszenia_DataA2"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("Data"), QStringLiteral("A2")}},
        {QStringLiteral("IX_Auto_Kierowca_Data"), QStringLiteral("TS_Auto_Kierowca"),
         {QStringLiteral("Data"), QStringLiteral("IDK")}},
        // Every start looks for rows still without a universal key; with the index that is a
        // look-up instead of a read of the whole table.
        {QStringLiteral("IX_Klienci_IDUni"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("IDUni")}},
        {QStringLiteral("IX_Zgloszenia_IDUni"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("IDUni")}},
        // A restore or a package merge finds a client or a booking by its identity first,
        // wherever its key now is: one look-up a row, whatever the size of the table.
        {QStringLiteral("IX_Klienci_ZrodloKlucza"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("ZrodloKlucza")}},
        {QStringLiteral("IX_Zgloszenia_ZrodloKlucza"), QStringLiteral("TS_Zgloszenia"),
         {QStringLiteral("ZrodloKlucza")}},
        // Every start also repairs the bookings' empty counts and marks: this index holds just
        // the rows that need it, so when there are none the repair finds that in an empty index
        // whatever the number of bookings.
        {QStringLiteral("IX_Zgloszenia_DoNaprawy"), QStringLiteral("TS_Zgloszenia"),
         repairedBookingColumns(), nullCondition(repairedBookingColumns())},
        // The town and category lists of the client search are read at every start and every
        // date change: from these the engine steps from one distinct value to the next.
        {QStringLiteral("IX_Klienci_Miejscowosc"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("Miejscowosc")}},
        {QStringLiteral("IX_Klienci_Kategoria"), QStringLiteral("TS_Klienci"),
         {QStringLiteral("Kategoria")}},
    };
    return indexes;
}

const QVector<RetiredIndex> &retiredIndexes()
{
    // The repair's index over every booking, replaced by the partial IX_Zgloszenia_DoNaprawy;
    // the surname's own index, replaced by IX_Klienci_Lista, which begins with the surname.
    static const QVector<RetiredIndex> retired = {
        {QStringLiteral("IX_Zgloszenia_Naprawa"), QStringLiteral("TS_Zgloszenia")},
        {QStringLiteral("IX_Klienci_Nazwisko"), QStringLiteral("TS_Klienci")},
    };
    return retired;
}

QString nullCondition(const QStringList &columns)
{
    QStringList terms;
    for (const QString &c : columns)
        terms << ident(c) + QStringLiteral(" IS NULL");
    return terms.join(QStringLiteral(" OR "));
}

const QStringList &repairedBookingColumns()
{
    static const QStringList columns = {
        QStringLiteral("IloscDB"), QStringLiteral("IloscZ"),  QStringLiteral("IDK"),
        QStringLiteral("Potwierdz"), QStringLiteral("Przekaz"), QStringLiteral("Rabat")};
    return columns;
}

QString typeWord(ColumnType type)
{
    switch (type) {
    case ColumnType::VarChar:
        return QStringLiteral("varchar");
    case ColumnType::SmallInt:
        return QStringLiteral("smallint");
    case ColumnType::Int:
        return QStringLiteral("int");
    case ColumnType::Real:
    case ColumnType::Double:
        return QStringLiteral("real");
    case ColumnType::Bit:
        return QStringLiteral("bit");
    case ColumnType::Text:
        return QStringLiteral("text");
    }
    return QString();
}

QString ident(const QString &name)
{
    if (!name.isEmpty() && name.at(0).isDigit())
        return QLatin1Char('"') + name + QLatin1Char('"');
    return name;
}

Dialect dialectOf(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String(kSqlCipherDriverName))
        return Dialect::SQLite;
    // Asked of the open connection every time, never remembered by its name: one name may be
    // opened on SQL Server first and on PostgreSQL next (the server set-up tries one driver
    // after another), and a closed connection has no answer to give.
    Dialect result = Dialect::SqlServer;
    if (!db.isOpen() || !db.driver())
        return result;
    const QVariant h = db.driver()->handle();
    // Qt's ODBC driver hands out its connection handle (a SQLHANDLE, which is a void pointer).
    if (h.isValid()
        && (db.driverName() == QLatin1String("QODBC")
            || db.driverName() == QLatin1String(kOdbcDriverName))
        && (qstrcmp(h.typeName(), "SQLHANDLE") == 0 || qstrcmp(h.typeName(), "void*") == 0)) {
        SQLHANDLE hdbc = *static_cast<const SQLHANDLE *>(h.data());
        SQLCHAR name[256] = {0};
        SQLSMALLINT len = 0;
        if (hdbc && SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof(name), &len))) {
            const QString dbms = QString::fromLatin1(reinterpret_cast<const char *>(name));
            if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
                result = Dialect::PostgreSQL;
            else if (dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
                result = Dialect::SQLite;
        }
    }
    return result;
}

QString createTableSql(Dialect dialect, const QString &table)
{
    switch (dialect) {
    case Dialect::SQLite:
        return QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT)").arg(table);
    case Dialect::PostgreSQL:
        return QStringLiteral("CREATE TABLE %1 (ID int GENERATED BY DEFAULT AS IDENTITY, "
                              "PRIMARY KEY (ID))")
            .arg(table);
    case Dialect::SqlServer:
        break;
    }
    return QStringLiteral("Create Table %1 (ID int identity, Primary Key (ID));").arg(table);
}

QString addColumnSql(Dialect dialect, const QString &table, const QString &column,
                     ColumnType type, int size)
{
    QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 ").arg(table, ident(column));
    if (type == ColumnType::Bit) {
        sql += dialect == Dialect::PostgreSQL ? QStringLiteral("smallint") : QStringLiteral("bit");
        return sql + QStringLiteral(" NOT NULL DEFAULT %1").arg(size);
    }
    if (type == ColumnType::Double && dialect == Dialect::PostgreSQL)
        sql += QStringLiteral("double precision");
    else if (type == ColumnType::Double && dialect == Dialect::SqlServer)
        sql += QStringLiteral("float");
    else
        sql += typeWord(type);
    if (type == ColumnType::VarChar)
        sql += QStringLiteral(" (%1)").arg(size);
    return sql + QStringLiteral(" NULL");
}

QString widenColumnSql(Dialect dialect, const QString &table, const QString &column)
{
    switch (dialect) {
    case Dialect::SQLite:
        break;
    case Dialect::PostgreSQL:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE double precision")
            .arg(table, ident(column));
    case Dialect::SqlServer:
        return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 float NULL")
            .arg(table, ident(column));
    }
    return QString();
}

QString columnTypeSql()
{
    return QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE LOWER(TABLE_NAME)=? AND LOWER(COLUMN_NAME)=?");
}

QString createIndexSql(Dialect dialect, const IndexDef &index)
{
    QStringList cols;
    for (const QString &c : index.columns)
        cols << ident(c);
    QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(index.name, index.table, cols.join(QLatin1Char(',')));
    // SQL Server's filtered indexes take no OR: there the index holds every row.
    if (!index.where.isEmpty() && dialect != Dialect::SqlServer)
        sql += QStringLiteral(" WHERE ") + index.where;
    return sql;
}

QString dropIndexSql(Dialect dialect, const RetiredIndex &index)
{
    if (dialect == Dialect::SqlServer)
        return QStringLiteral("DROP INDEX %1 ON %2").arg(index.name, index.table);
    return QStringLiteral("DROP INDEX %1").arg(index.name);
}

bool prepareInsertRow(QSqlDatabase db, QSqlQuery *q, const QString &table,
                      const QStringList &columns, QString *error)
{
    QStringList cols;
    QStringList marks;
    for (const QString &c : columns) {
        cols << ident(c);
        marks << QStringLiteral("?");
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (columns.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    if (dialectOf(db) == Dialect::PostgreSQL)
        sql += QStringLiteral(" RETURNING ID");
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (error)
            *error = opisBledu(q->lastError());
        return false;
    }
    return true;
}

int insertPreparedRow(QSqlDatabase db, QSqlQuery &q, const QString &table,
                      const QVariantList &values, QString *error)
{
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = opisBledu(q.lastError());
        return 0;
    }
    switch (dialectOf(db)) {
    case Dialect::SQLite: {
        // A row numbered past what the program's IDs hold would be taken for none, with no
        // word of why.
        const qint64 id = q.lastInsertId().toLongLong();
        if (id > std::numeric_limits<int>::max()) {
            if (error)
                *error = QStringLiteral("Tabela %1: nowy wiersz dostał numer %2, a program "
                                        "numeruje wiersze najwyżej do %3.")
                             .arg(table)
                             .arg(id)
                             .arg(std::numeric_limits<int>::max());
            return 0;
        }
        return int(id);
    }
    case Dialect::PostgreSQL: {
        const int id = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        return id;
    }
    case Dialect::SqlServer: {
        QSqlQuery id(db);
        id.setForwardOnly(true);
        if (id.exec(QStringLiteral("SELECT @@IDENTITY")) && id.next())
            return id.value(0).toInt();
        if (error)
            *error = opisBledu(id.lastError());
        return 0;
    }
    }
    return 0;
}

int insertRow(QSqlDatabase db, const QString &table, const QStringList &columns,
              const QVariantList &values, QString *error)
{
    QSqlQuery q(db);
    if (!prepareInsertRow(db, &q, table, columns, error))
        return 0;
    return insertPreparedRow(db, q, table, values, error);
}

} // namespace core
