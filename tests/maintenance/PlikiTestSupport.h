#pragma once

// What the tests of the restore, the data packages and the checks of chosen files share: files
// built by the program's own builder, a second installation, checksums and table dumps.

#include "ArchiveTestData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace plikitest
{

using archivetest::Row;

inline QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Runs a statement on the main database with bound values.
inline bool sql(const QString &text, const QVariantList &values = {},
                QSqlDatabase db = core::ConBaza())
{
    QSqlQuery q(db);
    if (!q.prepare(text)) {
        qWarning("%s: %s", qPrintable(text), qPrintable(q.lastError().text()));
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(text), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// The first value of a query, or an invalid value.
inline QVariant value(const QString &text, const QVariantList &values = {},
                      QSqlDatabase db = core::ConBaza())
{
    QSqlQuery q(db);
    q.prepare(text);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

// A table's rows by IDUni (clients and bookings), each without its ID and IDTemp unless asked.
inline QMap<QString, Row> byKey(QSqlDatabase db, const QString &table)
{
    QMap<QString, Row> out;
    for (Row r : archivetest::dump(db, table)) {
        r.remove(QStringLiteral("idtemp"));
        out.insert(r.value(QStringLiteral("iduni")), r);
    }
    return out;
}

// A row without its ID and its client: what stays of a row that was re-numbered and re-pointed.
inline Row withoutIds(Row r)
{
    r.remove(QStringLiteral("id"));
    r.remove(QStringLiteral("idp"));
    return r;
}

// The program's copy builder writes the file at `path` from the main database.
inline bool build(const QString &path, maintenance::BuildMode mode, const QString &from = {},
                  const QString &to = {})
{
    const maintenance::BuildResult r = maintenance::buildCopyFile(path, mode, from, to);
    if (!r.ok)
        qWarning("build %s: %s", qPrintable(path), qPrintable(r.error));
    return r.ok;
}

// A database file of the test's own, opened for writing on its own connection (to make
// damaged or foreign files).
inline QSqlDatabase openOwn(const QString &name, const QString &path,
                            const QString &key = core::hasloBazy(), bool create = false)
{
    if (!core::openDatabaseFile(name, path, key, create))
        return QSqlDatabase();
    return QSqlDatabase::database(name, false);
}

// The checks of the commands that read a file chosen from outside.
enum class Requirements { Archive, Package, Database };

inline maintenance::WymaganiaPliku requirementsOf(Requirements r)
{
    switch (r) {
    case Requirements::Archive:
        return maintenance::wymaganiaArchiwum();
    case Requirements::Package:
        return maintenance::wymaganiaPaczki();
    case Requirements::Database:
        break;
    }
    return maintenance::wymaganiaBazy(true);
}

// Makes a table of the file open on `db` again under another statement: the one that made it,
// with each "from => to" of `changes` (" | " between them) replaced, and its rows copied in.
inline bool rebuildTable(QSqlDatabase db, const QString &table, const QString &changes)
{
    QString create =
        value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {table}, db).toString();
    for (const QString &change : changes.split(QStringLiteral(" | "))) {
        const QStringList fromTo = change.split(QStringLiteral(" => "));
        if (fromTo.size() != 2 || !create.contains(fromTo.first())) {
            qWarning("rebuild: \"%s\" not in \"%s\"", qPrintable(change), qPrintable(create));
            return false;
        }
        create.replace(fromTo.first(), fromTo.last());
    }
    if (!sql(QStringLiteral("ALTER TABLE %1 RENAME TO test_stara").arg(table), {}, db)
        || !sql(create, {}, db))
        return false;
    // The rows go over in the columns the new statement keeps (a column left out is dropped).
    QStringList columns;
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (info.next())
        columns << QLatin1Char('"') + info.value(1).toString() + QLatin1Char('"');
    info.finish();
    const QString list = columns.join(QLatin1Char(','));
    return sql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM test_stara").arg(table, list), {},
               db)
           && sql(QStringLiteral("DROP TABLE test_stara"), {}, db);
}

// Changes a file the test made, on the connection `connection` of its own: the statements in
// turn; one written "rebuild <table>: <changes>" makes the table again (rebuildTable).
inline bool changeFile(const QString &path, const QStringList &statements,
                       const QString &connection)
{
    bool ok = false;
    {
        QSqlDatabase db = openOwn(connection, path);
        ok = db.isOpen();
        for (const QString &statement : statements) {
            if (statement.startsWith(QStringLiteral("rebuild "))) {
                const QString what = statement.mid(8);
                ok = ok
                     && rebuildTable(db, what.section(QStringLiteral(": "), 0, 0),
                                     what.section(QStringLiteral(": "), 1));
            } else {
                ok = ok && sql(statement, {}, db);
            }
        }
    }
    core::closeConnection(connection);
    return ok;
}

// Opens (creating with the first-run defaults) the installation whose program and database
// folder is `dir`, as the program's start-up does, with the database letter `letter`.
inline bool openInstallation(const QString &dir, const QString &letter)
{
    QDir().mkpath(dir);
    core::closeConnection(core::kConBaza);
    core::CoreState &s = core::state();
    s.KatalogProgramu = dir;
    s.KatalogDanych = dir;
    s.TypBazy = 1;
    core::OpenBaza(0);
    if (s.WynikOK == 0)
        return false;
    core::UpgradeBaza();
    core::UstawDomyslne();
    return sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {letter});
}

// The data package at `path` merged into the main database as its import merges it, checked
// first on the connection `connection`; an empty result when the check refuses it.
inline maintenance::WynikScalenia mergePackage(const QString &path, const QString &connection)
{
    const maintenance::WynikSprawdzenia s =
        maintenance::otworzPlikZewnetrzny(connection, path, maintenance::wymaganiaPaczki());
    if (!s.ok) {
        qWarning("package refused: %s", qPrintable(s.blad));
        return {};
    }
    maintenance::WynikScalenia w =
        maintenance::ScalPaczke(QSqlDatabase::database(connection, false), core::ConBaza());
    maintenance::zamknijPlikZewnetrzny(connection);
    return w;
}

// Every table of the main database, for comparing before and after.
inline QMap<QString, QList<Row>> everything()
{
    return archivetest::dumpAll(core::ConBaza());
}

} // namespace plikitest
