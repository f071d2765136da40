#include "core/Database.h"

#include "core/AktualizacjaBazy.h"
#include "core/BladBazy.h"
#include "core/BlokadaPliku.h"
#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/KrokiSilnika.h"
#include "core/Liczniki.h"
#include "core/PostepPracy.h"
#include "core/OdbcDriver.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "core/UstawSQL.h"
#include "core/WersjaProgramu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVersionNumber>

#include <charconv>
#include <optional>

namespace core {

namespace {

const QString kDefaultHasloBazy = QStringLiteral("Mx7rTq2bWnZ");

bool exec(QSqlDatabase db, const QString &sql, QString *error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = opisBledu(q.lastError());
    return false;
}

bool indexExists(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    switch (dialectOf(db)) {
    case Dialect::SQLite:
        q.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='index' AND lower(name)=lower(?)"));
        break;
    case Dialect::PostgreSQL:
        q.prepare(QStringLiteral("SELECT indexname FROM pg_indexes WHERE lower(indexname)=lower(?)"));
        break;
    case Dialect::SqlServer:
        q.prepare(QStringLiteral("SELECT name FROM sys.indexes WHERE name=?"));
        break;
    }
    q.addBindValue(name);
    return q.exec() && q.next();
}

} // namespace

bool createOwnerOnly(const QString &path)
{
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    QFile f(path);
    if (f.exists())
        return f.setPermissions(owner);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, owner);
}

QSqlDatabase ConBaza()
{
    return QSqlDatabase::database(kConBaza, false);
}

bool createOwnerOnlyFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool BazaDniaGotowa(QString *blad)
{
    CoreState &s = state();
    // A build reads and writes through its own connections; it never comes back here, but a
    // reader called while it runs must not start another one.
    static bool wBudowie = false;
    QSqlDatabase db = QSqlDatabase::database(kConDzien, false);
    bool zbuduj = s.BazaDniaNieaktualna;
    if (!zbuduj && s.zbudujBazeDnia)
        zbuduj = !db.isOpen() || !QFileInfo::exists(db.databaseName());
    if (zbuduj && s.zbudujBazeDnia && !wBudowie) {
        wBudowie = true;
        QString powod;
        const bool ok = s.zbudujBazeDnia(&powod);
        wBudowie = false;
        if (!ok) {
            if (blad)
                *blad = powod;
            return false;
        }
        db = QSqlDatabase::database(kConDzien, false);
    }
    if (s.BazaDniaNieaktualna) {
        if (blad)
            *blad = QStringLiteral("Baza dnia jest nieaktualna.");
        return false;
    }
    if (!db.isOpen()) {
        if (blad)
            *blad = QStringLiteral("Baza dnia nie jest otwarta.");
        return false;
    }
    return true;
}

QSqlDatabase ConDzien()
{
    // A stale file is never handed out: its IDs may name other bookings now.
    if (!BazaDniaGotowa() && state().BazaDniaNieaktualna)
        return QSqlDatabase();
    return QSqlDatabase::database(kConDzien, false);
}

QString hasloBazy()
{
    // An empty setting would make new files without a key: it means the default, like a
    // missing one.
    const QString haslo =
        readSetting(QStringLiteral("Baza"), QStringLiteral("HasloBazy")).toString();
    return haslo.isEmpty() ? kDefaultHasloBazy : haslo;
}

QString plikBazy()
{
    return QDir(state().KatalogDanych).filePath(QStringLiteral("Kolvera.db"));
}

void closeConnection(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool openDatabaseFile(const QString &connectionName, const QString &path, const QString &key,
                      bool create, bool exclusive, QString *error)
{
    registerSqlCipherDriver();
    closeConnection(connectionName);
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QString::fromLatin1(kSqlCipherDriverName), connectionName);
    db.setDatabaseName(path);
    QStringList opts;
    if (create)
        opts << QStringLiteral("CREATE");
    if (exclusive)
        opts << QStringLiteral("EXCLUSIVE");
    db.setConnectOptions(opts.join(QLatin1Char(';')));
    if (db.open(QString(), key))
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

bool openOdbc(const QString &connectionName, const QString &connectionText, QString *error)
{
    closeConnection(connectionName);
    registerOdbcDriver();
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QString::fromLatin1(kOdbcDriverName), connectionName);
    db.setDatabaseName(connectionText);
    if (db.open())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

QString odbcValue(const QString &value)
{
    // Braces only where a value needs them: some drivers (psqlODBC) take the braces of a plain
    // value as part of it.
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!value.contains(special))
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

AdresSerwera adresSerwera(const QString &pole)
{
    static const QRegularExpression zPortem(QStringLiteral("^(.+)([:,])([0-9]{1,5})$"));
    const QRegularExpressionMatch m = zPortem.match(pole);
    const int port = m.hasMatch() ? m.captured(3).toInt() : 0;
    if (port < 1 || port > 65535)
        return {pole, 0};
    QString host = m.captured(1);
    const bool wNawiasach = host.size() > 2 && host.startsWith(QLatin1Char('['))
                            && host.endsWith(QLatin1Char(']'));
    if (wNawiasach)
        host = host.mid(1, host.size() - 2);
    else if (m.captured(2) == QLatin1String(":") && host.contains(QLatin1Char(':')))
        return {pole, 0};
    return {host, port};
}

QString serwerPolaczenia(const QString &driver, const QString &pole)
{
    const AdresSerwera a = adresSerwera(pole);
    if (a.port == 0)
        return odbcValue(pole);
    const bool sterownikFreeTDS = driver.contains(QLatin1String("tds"), Qt::CaseInsensitive);
    if (sterownikPostgreSQL(driver) || sterownikFreeTDS)
        return odbcValue(a.host) + QStringLiteral(";Port=") + QString::number(a.port);
    return odbcValue(a.host + QLatin1Char(',') + QString::number(a.port));
}

QString serverConnectionText()
{
    const CoreState &s = state();
    return QStringLiteral("DRIVER=") + odbcValue(s.SterownikODBC) + QStringLiteral(";SERVER=")
           + serwerPolaczenia(s.SterownikODBC, s.SerwerSQL) + QStringLiteral(";DATABASE=") + odbcValue(s.NazwaBazySQL)
           + QStringLiteral(";UID=") + odbcValue(s.UzytkownikSQL) + QStringLiteral(";PWD=")
           + odbcValue(s.HasloSQL) + QStringLiteral(";");
}

QString serverConnectionTextMasked()
{
    const CoreState &s = state();
    const QString masked = s.HasloSQL.isEmpty() ? QString() : QStringLiteral("********");
    return QStringLiteral("DRIVER=") + odbcValue(s.SterownikODBC) + QStringLiteral(";SERVER=")
           + serwerPolaczenia(s.SterownikODBC, s.SerwerSQL) + QStringLiteral(";DATABASE=") + odbcValue(s.NazwaBazySQL)
           + QStringLiteral(";UID=") + odbcValue(s.UzytkownikSQL) + QStringLiteral(";PWD=")
           + odbcValue(masked) + QStringLiteral(";");
}

void OpenBaza(int exclusive)
{
    CoreState &s = state();
    s.WynikOK = -1;
    closeConnection(kConBaza);

    bool ok = false;
    if (s.TypBazy == 1) {
        const QString path = plikBazy();
        const QString key = hasloBazy();
        bool created = true;
        if (!databaseFileExists(path)) {
            // A new main file is protected by the database password from its first byte, and
            // readable by its owner only (the folder may be shared).
            createOwnerOnly(path);
            created = openDatabaseFile(kConBaza, path, key, true, false);
            if (created) {
                closeConnection(kConBaza);
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        // When the file could not be made, its error stays on ConBaza for the start-up to
        // show; opening it again would only report a missing file.
        // A running program holds its file shared, so that no other one replaces it meanwhile.
        // Taken before the engine opens the file: the lock's own handle is never opened or
        // closed while the engine holds its locks on the file.
        if (created && !zablokujBazeWspolnie())
            created = false;
        if (created) {
            ok = openDatabaseFile(kConBaza, path, QString(), false, exclusive != 0);
            // The file now open may be another than the last one (an import, a securing).
            if (ok)
                s.BazaZHaslem = 0;
            if (!ok) {
                ok = openDatabaseFile(kConBaza, path, key, false, exclusive != 0);
                if (ok)
                    s.BazaZHaslem = -1;
            }
        }
    } else if (!bladDlugosciODBC(wartosciODBC()).isEmpty()) {
        // Never handed to the driver manager, which would end the program; the server set-up
        // tells the user which value is too long.
        ok = false;
    } else {
        ok = openOdbc(kConBaza, serverConnectionText());
    }
    if (!ok)
        s.WynikOK = 0;
}

QString ZeroPad(const QString &text, int width)
{
    QString out = text;
    while (out.size() < width)
        out.prepend(QLatin1Char('0'));
    return out;
}

QString wersjaSchematu()
{
    const QVersionNumber v = wersjaProgramu();
    return ZeroPad(QString::number(v.majorVersion()), 2)
           + ZeroPad(QString::number(v.minorVersion()), 3)
           + ZeroPad(QString::number(v.microVersion()), 3);
}

QString wersjaProgramuTekst()
{
    const QVersionNumber v = wersjaProgramu();
    return ZeroPad(QString::number(v.majorVersion()), 2) + QLatin1Char('.')
           + ZeroPad(QString::number(v.minorVersion()), 3) + QLatin1Char('.')
           + ZeroPad(QString::number(v.microVersion()), 3);
}

bool needsUpgrade(const QVariant &stored, const QString &current)
{
    if (stored.isNull())
        return true;
    const QString s = stored.toString();
    return current > s || current.size() > s.size();
}

bool TableExists(QSqlDatabase db, const QString &table)
{
    if (!db.isOpen())
        return false;
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &t : tables) {
        // Server catalogues may qualify a name with its schema.
        const QString bare = t.section(QLatin1Char('.'), -1);
        if (bare.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// The column names of a table in lower case; none when there is no such table.
QSet<QString> lowerFieldsOf(QSqlDatabase db, const QString &table)
{
    QSet<QString> names;
    if (!TableExists(db, table))
        return names;
    // The table name comes from the schema or from a caller that checked it above.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)))
        return names;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names.insert(rec.fieldName(i).toLower());
    return names;
}

// The engine's steps an index's build over its table takes, roughly: a pass over the rows
// reading the key's columns into a sort, then a pass writing the sorted keys. The rows are taken
// from the highest ID, which the engine finds without reading the table. 0 when unknown (a
// server database, an empty table).
qint64 krokiIndeksu(QSqlDatabase db, const IndexDef &index)
{
    if (dialectOf(db) != Dialect::SQLite)
        return 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT MAX(ID) FROM %1").arg(index.table)) || !q.next())
        return 0;
    return q.value(0).toLongLong() * (index.columns.size() + 8);
}

} // namespace

bool FieldExists(QSqlDatabase db, const QString &table, const QString &column)
{
    return lowerFieldsOf(db, table).contains(column.toLower());
}

// Several desks may start on one empty server database at once: what another desk created
// between this desk's look and its own statement is there as wanted, so the collision is
// no failure.
bool CreateTable(QSqlDatabase db, const QString &table, QString *error)
{
    return exec(db, createTableSql(dialectOf(db), table), error) || TableExists(db, table);
}

bool AddField(QSqlDatabase db, const QString &table, const QString &column, ColumnType type,
              int size)
{
    QSqlQuery q(db);
    if (q.exec(addColumnSql(dialectOf(db), table, column, type, size)))
        return true;
    const QSqlError e = q.lastError();
    if (FieldExists(db, table, column))
        return true;
    Komunikat(tekstBledu(bladZapytania(e), QStringLiteral("Błąd podczas generowania pola")), 2);
    state().WynikOK = 0;
    return false;
}

namespace {

// Whether a server's catalogue has the column as a 4-byte real: one an earlier schema made so.
bool czteroBajtowa(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(columnTypeSql());
    q.addBindValue(table.toLower());
    q.addBindValue(column.toLower());
    return q.exec() && q.next() &&
           q.value(0).toString().trimmed().toLower() == QLatin1String("real");
}

// The number a 4-byte column's value was shown as: the shortest decimal that reads back as that
// 4-byte number (the server's own text of it, which every window read), as near as 8 bytes hold
// it. The 4 bytes themselves as 8 would show digits nobody typed (1234,567891 was held as
// 1234,56787109375 and shown as 1234,5679).
double pokazanaCzterobajtowa(double wartosc)
{
    char tekst[64];
    const std::to_chars_result r = std::to_chars(tekst, tekst + sizeof tekst, float(wartosc));
    bool ok = false;
    const double d = r.ec == std::errc() ? QByteArray(tekst, r.ptr - tekst).toDouble(&ok) : 0;
    return ok ? d : wartosc;
}

// The values of a column just widened from 4 bytes written as they were shown
// (pokazanaCzterobajtowa), within the widening's transaction.
QSqlError zapiszPokazane(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The names come from the schema.
    if (!q.exec(QStringLiteral("SELECT ID, %1 FROM %2 WHERE %1 IS NOT NULL")
                    .arg(ident(column), table)))
        return q.lastError();
    QVariantList ids, wartosci;
    while (q.next()) {
        const double w = q.value(1).toDouble();
        const double pokazana = pokazanaCzterobajtowa(w);
        if (pokazana != w) {
            ids << q.value(0);
            wartosci << pokazana;
        }
    }
    q.finish();
    QSqlQuery u(db);
    if (!u.prepare(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(table, ident(column))))
        return u.lastError();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        u.addBindValue(wartosci.at(i));
        u.addBindValue(ids.at(i));
        if (!u.exec())
            return u.lastError();
    }
    return QSqlError();
}

// A column the schema holds in 8 bytes that a server still has in 4 is widened, its values kept
// as the windows showed them (zapiszPokazane), in one transaction. Desks upgrading at once widen
// one after another: one that finds the column widened by another leaves its values as they are,
// also a rate typed there since, which the 4-byte rule must not touch.
bool WidenField(QSqlDatabase db, const QString &table, const QString &column)
{
    const QString sql = widenColumnSql(dialectOf(db), table, column);
    if (sql.isEmpty() || !czteroBajtowa(db, table, column))
        return true;
    BlokadaSerwera blokada(db, QStringLiteral("poszerzenie"));
    if (!czteroBajtowa(db, table, column))
        return true;
    QSqlError e;
    {
        Transaction t(db);
        QSqlQuery q(db);
        if (!q.exec(sql))
            e = q.lastError();
        else if (e = zapiszPokazane(db, table, column); !e.isValid() && !t.commit())
            e = QSqlError(QString(), t.error(), QSqlError::TransactionError);
    }
    if (!e.isValid() || !czteroBajtowa(db, table, column))
        return true;
    Komunikat(tekstBledu(bladZapytania(e), QStringLiteral("Błąd podczas zmiany typu pola")), 2);
    state().WynikOK = 0;
    return false;
}

} // namespace

bool AddMissingFields(QSqlDatabase db, const QString &table, int index)
{
    // The table's columns read once, not once for each column of the schema: a new table gets
    // all of them added here, and each look would read the catalogue again.
    const QSet<QString> has = lowerFieldsOf(db, table);
    bool ok = true;
    if (!has.contains(QStringLiteral("id")))
        ok = AddField(db, table, QStringLiteral("ID"), ColumnType::Int, 0) && ok;
    for (const ColumnDef &c : schemaColumns(index)) {
        if (!has.contains(c.name.toLower()))
            ok = AddField(db, table, c.name, c.type, c.size) && ok;
        else if (c.type == ColumnType::Double)
            ok = WidenField(db, table, c.name) && ok;
    }
    if (!has.contains(QStringLiteral("idtemp")))
        ok = AddField(db, table, QStringLiteral("IDTemp"), ColumnType::Int, 0) && ok;
    return ok;
}

bool AddMissingIndexes(QSqlDatabase db)
{
    return AddMissingIndexes(db, nullptr);
}

bool AddMissingIndexes(QSqlDatabase db, ArchiveProgress *postep)
{
    bool ok = true;
    // The tables listed once; each index is still looked up on its own, since another desk may
    // create or drop one meanwhile.
    QSet<QString> tables;
    for (const QString &t : db.tables(QSql::Tables))
        tables.insert(t.section(QLatin1Char('.'), -1).toLower());
    QVector<const IndexDef *> missing;
    for (const IndexDef &index : schemaIndexes()) {
        if (!tables.contains(index.table.toLower()) || indexExists(db, index.name)
            || (index.sqliteOnly && dialectOf(db) != Dialect::SQLite))
            continue;
        missing << &index;
    }
    for (qsizetype i = 0; i < missing.size(); ++i) {
        const IndexDef &index = *missing.at(i);
        std::optional<KrokiSilnika> kroki;
        if (postep) {
            postep->setStatus(QStringLiteral("Budowanie indeksu %1 tabeli %2 (%3 z %4) - "
                                             "proszę czekać...")
                                  .arg(index.name, index.table)
                                  .arg(i + 1)
                                  .arg(missing.size()));
            const qint64 szacunek = krokiIndeksu(db, index);
            if (szacunek > 0)
                kroki.emplace(db, 1000, [postep, szacunek](qint64 zrobione) {
                    // Never 100 before the engine is done: the figure is an estimate.
                    postep->setValue(int(qMin<qint64>(99, zrobione * 100 / szacunek)));
                });
        }
        ok = (exec(db, createIndexSql(dialectOf(db), index)) || indexExists(db, index.name))
             && ok;
        kroki.reset();
        if (postep)
            postep->setValue(100);
    }
    // A replaced index would only cost every write its upkeep. One another desk dropped
    // meanwhile counts as dropped.
    for (const RetiredIndex &index : retiredIndexes()) {
        if (!indexExists(db, index.name))
            continue;
        ok = (exec(db, dropIndexSql(dialectOf(db), index)) || !indexExists(db, index.name))
             && ok;
    }
    return ok;
}

bool CreateSchema(QSqlDatabase db, const QStringList &tables)
{
    bool ok = true;
    const auto &defs = schemaTables();
    for (int i = 0; i < defs.size(); ++i) {
        const QString &name = defs.at(i).name;
        if (!tables.isEmpty() && !tables.contains(name))
            continue;
        if (!TableExists(db, name))
            ok = CreateTable(db, name) && ok;
        ok = AddMissingFields(db, name, i) && ok;
    }
    return AddMissingIndexes(db) && ok;
}

void UpgradeBaza()
{
    UpgradeBaza(nullptr);
}

void UpgradeBaza(ArchiveProgress *postep)
{
    CoreState &s = state();
    s.WynikOK = -1;
    const QString version = wersjaSchematu();
    s.WersjaProgramu = wersjaProgramuTekst();

    QVariant stored;
    if (FieldExists(ConBaza(), QStringLiteral("TS_Ustawienia"), QStringLiteral("Wersja"))) {
        QSqlQuery q(ConBaza());
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT Wersja FROM TS_Ustawienia ORDER BY ID")) && q.next())
            stored = q.value(0);
    }
    if (!needsUpgrade(stored, version))
        return;
    s.WynikOK = 0;
    // Shown before anything of the upgrade runs: an index over a large table takes seconds.
    if (postep)
        postep->setStatus(QStringLiteral("Aktualizacja bazy danych do wersji %1 - proszę "
                                         "czekać...")
                              .arg(s.WersjaProgramu));

    OpenBaza(-1);
    if (s.WynikOK == 0) {
        Komunikat(QStringLiteral("Błąd podczas tworzenia tablicy !"), 2);
        OpenBaza(0);
        return;
    }

    bool complete = true;
    {
        QSqlDatabase db = ConBaza();
        for (const TableDef &t : schemaTables()) {
            if (!TableExists(db, t.name) && !CreateTable(db, t.name))
                complete = false;
        }
        for (int i = 0; i < kTableCount; ++i)
            complete = AddMissingFields(db, schemaTables().at(i).name, i) && complete;
        complete = AddMissingIndexes(db, postep) && complete;
    }

    OpenBaza(0);
    QSqlDatabase db = ConBaza();
    // Another desk upgrading the same empty server database at once would add a second
    // settings row: one desk at a time looks for it and adds it.
    BlokadaSerwera blokada(db, QStringLiteral("start"));
    // The version is stamped only when every table and column is there, so that a failed
    // upgrade is tried again at the next start.
    if (complete && s.WynikOK != 0) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QVariant id;
        QVariant current;
        if (q.exec(QStringLiteral("SELECT ID, Wersja FROM TS_Ustawienia ORDER BY ID")) && q.next()) {
            id = q.value(0);
            current = q.value(1);
        }
        q.finish();
        if (id.isNull()) {
            insertRow(db, QStringLiteral("TS_Ustawienia"), {QStringLiteral("Wersja")}, {version});
        } else if (needsUpgrade(current, version)) {
            QSqlQuery u(db);
            u.prepare(QStringLiteral("UPDATE TS_Ustawienia SET Wersja=? WHERE ID=?"));
            u.addBindValue(version);
            u.addBindValue(id);
            u.exec();
        }
        // Made here, under the start's lock, rather than by the first desk to ask for it.
        QString bladTozsamosci;
        tozsamoscBazy(db, &bladTozsamosci);
    } else if (!complete) {
        s.WynikOK = 0;
        // Make sure the settings row exists even when a column failed, without a version, so
        // the next start upgrades again.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT ID FROM TS_Ustawienia")) && !q.next()) {
            q.finish();
            insertRow(db, QStringLiteral("TS_Ustawienia"), {}, {});
        }
    }
}

BlokadaSerwera::BlokadaSerwera(QSqlDatabase db, const QString &nazwa)
    : m_db(db), m_nazwa(QStringLiteral("Kolvera.") + nazwa)
{
    QString sql;
    switch (dialectOf(db)) {
    case Dialect::SQLite:
        return;
    case Dialect::PostgreSQL:
        sql = QStringLiteral("SELECT pg_advisory_lock(hashtext(?))");
        break;
    case Dialect::SqlServer:
        sql = QStringLiteral(
            "DECLARE @r int; EXEC @r = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
            "@LockOwner = 'Session', @LockTimeout = 60000; IF @r < 0 RAISERROR("
            "'sp_getapplock %d', 16, 1, @r)");
        break;
    }
    QSqlQuery q(m_db);
    if (q.prepare(sql)) {
        q.addBindValue(m_nazwa);
        m_wzieta = q.exec();
    }
}

BlokadaSerwera::~BlokadaSerwera()
{
    zwolnij();
}

void BlokadaSerwera::zwolnij()
{
    if (!m_wzieta)
        return;
    m_wzieta = false;
    QSqlQuery q(m_db);
    if (q.prepare(dialectOf(m_db) == Dialect::PostgreSQL
                      ? QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))")
                      : QStringLiteral("EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'"))) {
        q.addBindValue(m_nazwa);
        q.exec();
    }
}

PageCache::PageCache(QSqlDatabase db, qint64 kib, const QString &schema)
    : m_db(db), m_schema(schema)
{
    // The schema name is the caller's own ("main" or one it attached).
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("PRAGMA %1.cache_size").arg(schema)) && q.next())
        m_before = q.value(0).toLongLong();
    q.finish();
    m_set =
        m_before != 0 && q.exec(QStringLiteral("PRAGMA %1.cache_size = %2").arg(schema).arg(-kib));
}

PageCache::~PageCache()
{
    if (m_set)
        QSqlQuery(m_db).exec(
            QStringLiteral("PRAGMA %1.cache_size = %2").arg(m_schema).arg(m_before));
}

namespace {

// What waits for the commit of the Transaction open on a connection, by connection name; a
// connection is in it while a Transaction is open on it.
struct PoZatwierdzeniu {
    QMutex mutex;
    QHash<QString, QList<std::function<void()>>> czeka;
};

PoZatwierdzeniu &poZatwierdzeniuStan()
{
    static PoZatwierdzeniu s;
    return s;
}

// Ends the wait of the connection: what waited is returned to be run after a commit.
QList<std::function<void()>> zakonczCzekanie(const QString &polaczenie)
{
    PoZatwierdzeniu &s = poZatwierdzeniuStan();
    QMutexLocker lock(&s.mutex);
    return s.czeka.take(polaczenie);
}

} // namespace

void poZatwierdzeniu(QSqlDatabase db, std::function<void()> f)
{
    {
        PoZatwierdzeniu &s = poZatwierdzeniuStan();
        QMutexLocker lock(&s.mutex);
        const auto it = s.czeka.find(db.connectionName());
        if (it != s.czeka.end()) {
            it->append(std::move(f));
            return;
        }
    }
    f();
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    m_active = m_db.transaction();
    if (!m_active) {
        m_error = opisBledu(m_db.lastError());
        return;
    }
    PoZatwierdzeniu &s = poZatwierdzeniuStan();
    QMutexLocker lock(&s.mutex);
    s.czeka.insert(m_db.connectionName(), {});
}

Transaction::~Transaction()
{
    if (m_active) {
        m_db.rollback();
        zakonczCzekanie(m_db.connectionName());
    }
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (m_db.commit()) {
        m_active = false;
        for (const std::function<void()> &f : zakonczCzekanie(m_db.connectionName()))
            f();
        return true;
    }
    // A failed COMMIT (a busy lock) leaves the transaction open on the engine: every later
    // write would join it and be lost at the close. It is rolled back here, and the caller
    // learns that nothing was written.
    m_error = opisBledu(m_db.lastError());
    m_db.rollback();
    m_active = false;
    zakonczCzekanie(m_db.connectionName());
    return false;
}

void Transaction::rollback()
{
    if (m_active) {
        m_db.rollback();
        zakonczCzekanie(m_db.connectionName());
    }
    m_active = false;
}

} // namespace core
