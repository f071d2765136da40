#include "core/Lookups.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace core {

namespace {

// Runs a one-row query; false when it failed or found no row.
bool firstRow(QSqlQuery &q, QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    q = QSqlQuery(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec() && q.next();
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString GetKraj(int id)
{
    state().IDKraj = id;
    if (id <= 0)
        return QString();
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT Kraj FROM TS_Kraj WHERE ID=?"), {id}))
        return QString();
    return text(q.value(0));
}

void FindKraj(const QString &name)
{
    state().IDKraj = 0;
    state().IDRegion = 0;
    QSqlQuery q;
    if (firstRow(q, ConBaza(), QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj=?"), {name}))
        state().IDKraj = q.value(0).toInt();
}

int KrajID(const QString &name)
{
    if (name.isEmpty())
        return 0;
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj=?"), {name}))
        return 0;
    return q.value(0).toInt();
}

QString GetRegion(int id)
{
    CoreState &s = state();
    s.IDRegion = id;
    s.CenyRegionu[0] = 0;
    if (id <= 0)
        return QString();
    QSqlQuery q;
    if (!firstRow(q, ConBaza(),
                  QStringLiteral("SELECT Region, Cena FROM TS_Region WHERE IDP=? AND ID=?"),
                  {s.IDKraj, id}))
        return QString();
    s.CenyRegionu[0] = q.value(1).toFloat();
    return text(q.value(0));
}

void FindRegion(const QString &name)
{
    CoreState &s = state();
    s.IDRegion = 0;
    s.CenyRegionu.fill(0);
    if (s.IDKraj <= 0)
        return;
    QSqlQuery q;
    if (!firstRow(q, ConBaza(),
                  QStringLiteral("SELECT ID, Cena, CenaP, CenaN, CenaZ, CenaEU, CenaEUP, CenaEUN, "
                                 "CenaEUZ FROM TS_Region WHERE IDP=? AND Region=?"),
                  {s.IDKraj, name}))
        return;
    s.IDRegion = q.value(0).toInt();
    for (int i = 0; i < 8; ++i)
        s.CenyRegionu[i] = q.value(i + 1).toFloat();
}

int RegionID(const QString &name)
{
    if (name.isEmpty())
        return 0;
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT ID FROM TS_Region WHERE Region=? ORDER BY ID"),
                  {name}))
        return 0;
    return q.value(0).toInt();
}

QString GetKlient(int id)
{
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT Nazwisko, Imie FROM TS_Klienci WHERE ID=?"),
                  {id}))
        return QString();
    return text(q.value(0)) + QLatin1Char(' ') + text(q.value(1));
}

QString GetTelefon(int id)
{
    QSqlQuery q;
    if (!firstRow(q, ConBaza(),
                  QStringLiteral("SELECT Telefon1, Telefon2 FROM TS_Klienci WHERE ID=?"), {id}))
        return QString();
    if (!q.value(0).isNull())
        return q.value(0).toString();
    return text(q.value(1));
}

QString GetAuto(int id)
{
    state().GrupaAuta = QString();
    if (id <= 0)
        return QString();
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT Rejestracja, Grupa FROM TS_Auta WHERE ID=?"),
                  {id}))
        return QString();
    state().GrupaAuta = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toString());
    return text(q.value(0));
}

std::optional<int> FindAuto(const QString &displayText, QSqlError *error)
{
    state().GrupaAuta = QString();
    if (displayText.isEmpty())
        return 0;
    QString plate = displayText;
    if (displayText.startsWith(QLatin1Char('('))) {
        state().GrupaAuta = displayText.mid(1, 1);
        plate = displayText.mid(4);
    }
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT ID, Grupa FROM TS_Auta WHERE Rejestracja=?"),
                  {plate})) {
        // A query that ran and found no row is "not found"; anything else is a failure.
        if (q.lastError().isValid() || !q.isActive()) {
            if (error)
                *error = q.lastError();
            return std::nullopt;
        }
        return 0;
    }
    state().GrupaAuta = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toString());
    return q.value(0).toInt();
}

int KierowcaID(const QString &label)
{
    if (label.isEmpty())
        return 0;
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT ID FROM TS_Kierowcy WHERE Opis=?"), {label}))
        return 0;
    return q.value(0).toInt();
}

QString GetKierowca(int id)
{
    if (id <= 0)
        return QString();
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), QStringLiteral("SELECT Opis FROM TS_Kierowcy WHERE ID=?"), {id}))
        return QString();
    return text(q.value(0));
}

std::optional<int> nextNumber(QSqlDatabase db, const QString &column, const QString &table,
                              const QString &condition, const QVariantList &values,
                              QSqlError *error)
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(ident(column), table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    QSqlQuery q;
    // An aggregate always gives one row: no row means the query failed.
    if (!firstRow(q, db, sql, values)) {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    }
    if (q.value(0).isNull())
        return 1;
    return q.value(0).toInt() + 1;
}

bool lockCounter(QSqlDatabase db, const QString &counter, const QString &key, QSqlError *error)
{
    QString sql;
    switch (dialectOf(db)) {
    case Dialect::SQLite:
        return true;
    case Dialect::PostgreSQL:
        // The transaction-level form: the lock goes with the commit or rollback, never left
        // behind by a write that failed half-way.
        sql = QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext(?), hashtext(?))");
        break;
    case Dialect::SqlServer:
        // A refused lock (timeout, deadlock victim) raises an error, so the write stops.
        sql = QStringLiteral(
            "DECLARE @r int; EXEC @r = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
            "@LockOwner = 'Transaction', @LockTimeout = 60000; IF @r < 0 RAISERROR("
            "'sp_getapplock %d', 16, 1, @r)");
        break;
    }
    // A null text would be bound as SQL NULL, and PostgreSQL's hashtext(NULL) is NULL: the lock
    // function then returns without taking anything. No key locks as the empty key does.
    const auto tekst = [](const QString &s) { return s.isNull() ? QStringLiteral("") : s; };
    const QString licznik = tekst(counter);
    const QString klucz = tekst(key);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        if (dialectOf(db) == Dialect::PostgreSQL) {
            q.addBindValue(licznik);
            q.addBindValue(klucz);
        } else {
            q.addBindValue(QStringLiteral("Kolvera.") + licznik + QLatin1Char('.') + klucz);
        }
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError();
    return ok;
}

bool takaSamaWartosc(const QVariant &teraz, const QVariant &odczytana)
{
    const auto liczbowa = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    if (teraz.isNull() || odczytana.isNull())
        return teraz.isNull() == odczytana.isNull();
    if (liczbowa(teraz) && liczbowa(odczytana))
        return teraz.toDouble() == odczytana.toDouble();
    return teraz.toString() == odczytana.toString();
}

namespace
{

// Holds the rows of `table` whose `column` is one of `values` or that meet one of `warunki`, in
// one statement, in the order of the column.
bool trzymaj(QSqlDatabase db, const QString &table, const QString &column,
             const QVariantList &values, const QVector<Warunek> &warunki, QSqlError *error)
{
    const Dialect d = dialectOf(db);
    if (d == Dialect::SQLite || (values.isEmpty() && warunki.isEmpty()))
        return true;
    QStringList czesci;
    QVariantList wartosci;
    if (!values.isEmpty()) {
        QStringList znaki;
        for (qsizetype i = 0; i < values.size(); ++i)
            znaki << QStringLiteral("?");
        czesci << QStringLiteral("%1 IN (%2)").arg(column, znaki.join(QLatin1Char(',')));
        wartosci << values;
    }
    for (const Warunek &w : warunki) {
        czesci << QStringLiteral("(%1)").arg(w.sql);
        wartosci << w.wartosci;
    }
    // Several rows are held in the order of the column, the same for every desk that holds them.
    const QString warunek =
        QStringLiteral(" WHERE %1 ORDER BY %2").arg(czesci.join(QStringLiteral(" OR ")), column);
    // On PostgreSQL the rows are held inside one count: the driver fetches one row, where a
    // row back for every row held cost more than the holding when a restore holds thousands.
    const QString sql =
        d == Dialect::PostgreSQL
            ? QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1").arg(table) + warunek +
                  QStringLiteral(" FOR UPDATE) AS trzymane")
            : QStringLiteral("SELECT 1 FROM %1 WITH (UPDLOCK, ROWLOCK, HOLDLOCK)").arg(table) +
                  warunek;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &v : std::as_const(wartosci))
        q.addBindValue(v);
    ok = ok && q.exec();
    // Every row read to the end: a server that hands rows out in portions locks each as it goes.
    while (ok && q.next()) {
    }
    ok = ok && !q.lastError().isValid();
    if (!ok && error)
        *error = q.lastError();
    return ok;
}

} // namespace

bool lockRows(QSqlDatabase db, const QString &table, const QString &column,
              const QVariantList &values, QSqlError *error)
{
    return trzymaj(db, table, column, values, {}, error);
}

namespace
{

// Where a table's rows come in the one order of the holds: the settings (the rates a save and a
// re-pricing hold before any other row), the dictionaries, the clients, the bookings; any other
// after them.
int miejsceTabeli(const QString &tabela)
{
    static const QStringList kolejnosc{
        QStringLiteral("TS_Ustawienia"), QStringLiteral("TS_Kraj"),
        QStringLiteral("TS_Region"),     QStringLiteral("TS_Auta"),
        QStringLiteral("TS_Kierowcy"),   QStringLiteral("TS_Klienci"),
        QStringLiteral("TS_Zgloszenia")};
    const qsizetype i = kolejnosc.indexOf(tabela, Qt::CaseInsensitive);
    return int(i < 0 ? kolejnosc.size() : i);
}

} // namespace

bool lockRowsInOrder(QSqlDatabase db, QVector<TrzymanyWiersz> wiersze, QSqlError *error)
{
    return lockRowsInOrder(db, std::move(wiersze), {}, error);
}

bool lockRowsInOrder(QSqlDatabase db, QVector<TrzymanyWiersz> wiersze,
                     const QVector<TrzymaneWarunkiem> &warunki, QSqlError *error)
{
    if (dialectOf(db) == Dialect::SQLite)
        return true;
    QStringList tabele;
    const auto dodaj = [&tabele](const QString &t) {
        if (!tabele.contains(t, Qt::CaseInsensitive))
            tabele << t;
    };
    for (const TrzymanyWiersz &w : std::as_const(wiersze))
        dodaj(w.tabela);
    for (const TrzymaneWarunkiem &w : warunki)
        dodaj(w.tabela);
    std::sort(tabele.begin(), tabele.end(), [](const QString &a, const QString &b) {
        const int ma = miejsceTabeli(a);
        const int mb = miejsceTabeli(b);
        return ma != mb ? ma < mb : a.compare(b, Qt::CaseInsensitive) < 0;
    });
    std::sort(wiersze.begin(), wiersze.end(),
              [](const TrzymanyWiersz &a, const TrzymanyWiersz &b) { return a.id < b.id; });
    // One statement a table, its rows named and those its conditions find together in the
    // order of their IDs: an UPDATE by a condition would take its rows in the order the table
    // stores them, and two statements would each hold theirs in order but not the two together.
    for (const QString &tabela : std::as_const(tabele)) {
        QVariantList ids;
        for (const TrzymanyWiersz &w : std::as_const(wiersze)) {
            if (w.tabela.compare(tabela, Qt::CaseInsensitive) == 0 &&
                (ids.isEmpty() || ids.last().toInt() != w.id))
                ids << w.id;
        }
        QVector<Warunek> wybory;
        for (const TrzymaneWarunkiem &w : warunki) {
            if (w.tabela.compare(tabela, Qt::CaseInsensitive) == 0)
                wybory << w.wybor;
        }
        if (!trzymaj(db, tabela, QStringLiteral("ID"), ids, wybory, error))
            return false;
    }
    return true;
}

std::optional<WierszSlownika> brakujacyWierszSlownika(QSqlDatabase db,
                                                      const QVector<WierszSlownika> &wiersze,
                                                      QSqlError *error,
                                                      const QVector<TrzymanyWiersz> &takze)
{
    QVector<TrzymanyWiersz> trzymane = takze;
    for (const WierszSlownika &w : wiersze) {
        if (w.id > 0)
            trzymane << TrzymanyWiersz{w.tabela, w.id};
    }
    if (!lockRowsInOrder(db, trzymane, error))
        return std::nullopt;
    for (const WierszSlownika &w : wiersze) {
        if (w.id <= 0)
            return w;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(w.kolumna, w.tabela))) {
            *error = q.lastError();
            return std::nullopt;
        }
        q.addBindValue(w.id);
        if (!q.exec()) {
            *error = q.lastError();
            return std::nullopt;
        }
        if (!q.next()) {
            if (q.lastError().isValid()) {
                *error = q.lastError();
                return std::nullopt;
            }
            return w;
        }
        if (q.value(0).toString() != w.nazwa)
            return w;
    }
    return std::nullopt;
}

QString brakWierszaSlownika(const WierszSlownika &w, const QString &co)
{
    return w.rodzaj + QStringLiteral(" \u201e") + w.nazwa +
           QStringLiteral("\u201d nie istnieje - mógł zostać usunięty lub zmieniony na innym "
                          "stanowisku. ") +
           co;
}

bool lockStops(QSqlDatabase db, const QString &stopColumn, int vehicle, const QString &date,
               int tempKraj, QSqlError *error)
{
    return lockCounter(db, stopColumn, kluczPrzystankow(vehicle, date, tempKraj), error);
}

QString kluczPrzystankow(int vehicle, const QString &date, int tempKraj)
{
    return QStringLiteral("%1/%2/%3").arg(vehicle).arg(date).arg(tempKraj);
}

std::optional<int> NextNr(const QString &column, const QString &table, const QString &condition,
                          const QVariantList &values)
{
    return nextNumber(ConBaza(), column, table, condition, values);
}

std::optional<int> NextNrW(const QString &column, const QString &table,
                           const QString &condition, const QVariantList &values)
{
    return nextNumber(ConDzien(), column, table, condition, values);
}

std::optional<int> IleRekordow(const QString &table, const QString &condition,
                               const QVariantList &values)
{
    QString sql = QStringLiteral("SELECT COUNT(ID) FROM %1").arg(table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    QSqlQuery q;
    if (!firstRow(q, ConBaza(), sql, values))
        return std::nullopt;
    return q.value(0).toInt();
}

QString StatusTekst(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("Pozytywny");
    case 2:
        return QStringLiteral("Negatywny");
    case 3:
        return QStringLiteral("!!! NIE !!!");
    default:
        return QStringLiteral("Neutralny");
    }
}

} // namespace core
