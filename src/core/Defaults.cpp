#include "core/Defaults.h"

#include "core/AktualizacjaBazy.h"
#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/KrokiSilnika.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/PostepPracy.h"
#include "core/Schema.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace core {

namespace {

struct SettingDefault {
    const char *column;
    QVariant firstRun;  // invalid: not written on the first run
    QVariant laterStart; // invalid: not written on a later start
};

// Today's date and the time of day are filled in by settingsDefaults().
const QString kToday = QStringLiteral("\x01today");
const QString kTime = QStringLiteral("\x01time");

const QList<SettingDefault> &settingTable()
{
    static const QList<SettingDefault> table = {
        {"MasaP", 30.0, 30.0},
        {"P2P", 2, 2},
        {"B2P", 1, 1},
        {"Z2P", 1, 1},
        {"MapPoint", 0, 0},
        {"Haslo", QStringLiteral("QZV"), QStringLiteral("QZV")},
        {"SD", 0, 0},
        {"DataArch", kToday, kToday},
        {"InterArch", 30, 30},
        {"Ng1", QStringLiteral("Etap 1 - wyjazd z Polski"), QVariant()},
        {"Ng2", QStringLiteral("Etap 2 - dojazd do Celu"), QStringLiteral("dojazd do Celu")},
        {"Ng3", QStringLiteral("Etap 3 - powrót z Zagranicy"), QStringLiteral("powrót z Zagranicy")},
        {"Ng4", QStringLiteral("Etap 4 - powrót do Polski"), QStringLiteral("powrót do Polski")},
        {"NgZ", QStringLiteral("Kolejność za granicą"), QStringLiteral("Kolejność za granicą")},
        {"Przes1", QStringLiteral("Przesiadka do: "), QStringLiteral("Przesiadka do: ")},
        {"Przes2", QStringLiteral("Przesiadka z: "), QStringLiteral("Przesiadka z: ")},
        {"Nr1", 1, 1},
        {"Nr2", 2, 2},
        {"Nr3", 3, 3},
        {"Nr4", 4, 4},
        {"DniPo", 1, 1},
        {"Rozbij", 0, 0},
        {"KO", 1, 1},
        {"KP", 1, 1},
        {"DataFR", kToday, kToday},
        {"CzasFR", kTime, kTime},
        {"EU", 4.0, 4.0},
        {"GBP", 6.0, 6.0},
        {"CHF", 4.0, 4.0},
        {"IDUni", QStringLiteral("A"), QStringLiteral("A")},
    };
    return table;
}

struct NullRepair {
    const char *table;
    const char *column;
    int value;
};

const NullRepair kNullRepairs[] = {
    {"TS_Zgloszenia", "IloscDB", 0}, {"TS_Zgloszenia", "IloscZ", 0},
    {"TS_Ustawienia", "KursEU", 0},  {"TS_Ustawienia", "KursFB", 0},
    {"TS_Zgloszenia", "IDK", 0},     {"TS_Zgloszenia", "Potwierdz", 0},
    {"TS_Zgloszenia", "Przekaz", 0}, {"TS_Region", "Cena", 0},
    {"TS_Region", "CenaEU", 0},      {"TS_Region", "CenaP", 0},
    {"TS_Region", "CenaEUP", 0},     {"TS_Region", "CenaN", 0},
    {"TS_Region", "CenaEUN", 0},     {"TS_Region", "CenaZ", 0},
    {"TS_Region", "CenaEUZ", 0},     {"TS_Auta", "A", 1},
    {"TS_Zgloszenia", "Rabat", 0},
};

struct DefaultCountry {
    const char *kraj;
    const char *waluta;
    const char *region;
};

const DefaultCountry kCountries[] = {
    {"Poland", "PLN", "Cała Polska"},
    {"Germany", "EU", "Całe Niemcy"},
    {"Netherlands", "EU", "Cała Holandia"},
    {"Belgium", "EU", "Cała Belgia"},
    {"Luxembourg", "EU", "Cały Luksemburg"},
    {"United Kingdom", "GBP", "Cała Anglia"},
};

// A write of several rows that did not reach the file is said, so that the user does not take
// the defaults for stored.
void reportWriteFailure(const QString &error)
{
    Komunikat(QStringLiteral("Nie zapisano wartości domyślnych.") + QChar(13) +
                  liniaOpisuBledu(error),
              2);
}

bool tableIsEmpty(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("SELECT ID FROM %1").arg(table)) && !q.next();
}

// A step over fewer rows ends within a fraction of a second even on a busy machine: it shows
// nothing. Over more, the start-up window says what runs and how far it is.
constexpr qint64 kWierszyBezPostepu = 5000;

ArchiveProgress *postepKroku(ArchiveProgress *postep, qint64 wiersze, const QString &tekst)
{
    if (!postep || wiersze < kWierszyBezPostepu)
        return nullptr;
    postep->setStatus(tekst);
    return postep;
}

// A row without a key gets one from the one giver of keys, never its ID and the letter: on a
// file taken from an older copy, or renumbered, that key may have been given before, and
// another office may hold it.
void fillUniversalKeys(QSqlDatabase db, const QString &table, const QString &letter,
                       ArchiveProgress *postep)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID FROM %1 WHERE IDUni IS NULL ORDER BY ID").arg(table)))
        return;
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    q.finish();
    if (ids.isEmpty())
        return;
    postep = postepKroku(postep, ids.size(),
                         QStringLiteral("Nadawanie kluczy uniwersalnych w tabeli %1 - proszę "
                                        "czekać...")
                             .arg(table));
    Transaction tx(db);
    QString blad;
    const QStringList keys = kluczeZamiastObcych(db, table, letter, ids, &blad);
    if (keys.isEmpty()) {
        reportWriteFailure(blad);
        return;
    }
    QSqlQuery u(db);
    // A key only: a row without one is from before keys, and its copies elsewhere, given keys
    // there, would otherwise carry identities of their own for one row.
    if (!u.prepare(QStringLiteral("UPDATE %1 SET IDUni=? WHERE ID=?").arg(table)))
        return;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        u.addBindValue(keys.at(i));
        u.addBindValue(ids.at(i));
        u.exec();
        if (postep)
            postep->setValue(int(i * 100 / ids.size()));
    }
    u.finish();
    if (!tx.commit())
        reportWriteFailure(tx.error());
    if (postep)
        postep->setValue(100);
}

// The engine's steps for one row of a Null repair, taken from a large file: the figure shown
// while the statement runs is an estimate, never 100 before the engine is done.
constexpr qint64 kKrokowNaWiersz = 60;

void runNullRepair(QSqlDatabase db, const QString &table, const QString &sql,
                   const QString &condition, ArchiveProgress *postep)
{
    qint64 wiersze = 0;
    if (postep) {
        QSqlQuery c(db);
        c.setForwardOnly(true);
        if (c.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition))
            && c.next())
            wiersze = c.value(0).toLongLong();
    }
    postep = postepKroku(postep, wiersze,
                         QStringLiteral("Uzupełnianie pustych wartości w tabeli %1 - proszę "
                                        "czekać...")
                             .arg(table));
    std::optional<KrokiSilnika> kroki;
    if (postep) {
        const qint64 szacunek = wiersze * kKrokowNaWiersz;
        kroki.emplace(db, 1000, [postep, szacunek](qint64 zrobione) {
            postep->setValue(int(qMin<qint64>(99, zrobione * 100 / szacunek)));
        });
    }
    // The rows to repair are held by ID first, as every write holds them: the UPDATE alone takes
    // them in the order the table (or the repair's index) gives them, and another desk holding
    // some of the same bookings by ID would wait for it while it waited for that desk, until the
    // server refused one of the two.
    Transaction tx(db);
    QSqlError e;
    if (tx.isActive() && lockRowsInOrder(db, {}, {{table, Warunek{condition, {}}}}, &e)) {
        QSqlQuery q(db);
        q.exec(sql);
    }
    kroki.reset();
    if (!tx.commit())
        reportWriteFailure(tx.error());
    if (postep)
        postep->setValue(100);
}

// The home country is ID 1 whatever the table's counter says: every price and currency decision
// takes ID 1 for it. On a table that held rows before, the counter has moved on, so the row is
// moved back to 1 (the table is otherwise empty, so 1 is free). Gives the ID the row has.
int homeCountryAtOne(QSqlDatabase db, int id, const DefaultCountry &home)
{
    if (id <= 0 || id == 1)
        return id;
    QSqlQuery q(db);
    if (dialectOf(db) == Dialect::SqlServer) {
        // An identity column cannot be updated there: the row is written again under ID 1, as
        // the row made now it is, with an identity of its own.
        q.prepare(QStringLiteral("DELETE FROM TS_Kraj WHERE ID=?"));
        q.addBindValue(id);
        if (!q.exec())
            return id;
        q.exec(QStringLiteral("SET IDENTITY_INSERT TS_Kraj ON"));
        q.prepare(QStringLiteral("INSERT INTO TS_Kraj (ID, Kraj, Waluta, Tozsamosc) VALUES (1, ?, "
                                 "?, ?)"));
        q.addBindValue(QString::fromUtf8(home.kraj));
        q.addBindValue(QString::fromUtf8(home.waluta));
        q.addBindValue(znakNadania());
        const bool ok = q.exec();
        q.exec(QStringLiteral("SET IDENTITY_INSERT TS_Kraj OFF"));
        return ok ? 1 : 0;
    }
    q.prepare(QStringLiteral("UPDATE TS_Kraj SET ID=1 WHERE ID=?"));
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1 ? 1 : id;
}

} // namespace

namespace {

struct NullRepairStatement {
    QString table;
    QString sql;
    QString condition; // the rows it changes
};

QList<NullRepairStatement> nullRepairs()
{
    // The tables in the order of their first repair, each with its columns in repair order.
    QStringList tables;
    QMap<QString, QList<const NullRepair *>> columns;
    for (const NullRepair &r : kNullRepairs) {
        const QString table = QString::fromLatin1(r.table);
        if (!tables.contains(table))
            tables << table;
        columns[table] << &r;
    }
    // One statement per table: the bookings are read once at every start, not once per column.
    // Each column keeps its value or takes the repair's where it is Null, as one statement per
    // column would leave it. The rows are found by a sub-query whose condition is written as
    // the partial index of the bookings' repair has it (IX_Zgloszenia_DoNaprawy), so the engine
    // answers it from that index, which holds only the rows still to repair.
    QList<NullRepairStatement> out;
    for (const QString &table : tables) {
        QStringList sets;
        QStringList nulls;
        for (const NullRepair *r : columns.value(table)) {
            const QString column = QString::fromLatin1(r->column);
            sets << QStringLiteral("%1=COALESCE(%1,%2)").arg(column).arg(r->value);
            nulls << column;
        }
        const QString condition = nullCondition(nulls);
        out << NullRepairStatement{
            table,
            QStringLiteral("UPDATE %1 SET %2 WHERE ID IN (SELECT ID FROM %1 WHERE %3)")
                .arg(table, sets.join(QLatin1Char(',')), condition),
            condition};
    }
    return out;
}

} // namespace

void uzupelnijPuste(QSqlDatabase db, ArchiveProgress *postep)
{
    for (const NullRepairStatement &r : nullRepairs())
        runNullRepair(db, r.table, r.sql, r.condition, postep);
}

QStringList nullRepairStatements()
{
    QStringList out;
    for (const NullRepairStatement &r : nullRepairs())
        out << r.sql;
    return out;
}

QString firstRunNotice()
{
    const QChar cr(13);
    return QStringLiteral("Pierwszy raz uruchamiasz KolveraMap, dlatego ustawiono wartości "
                          "domyślne parametrów pracy progamu.")
           + cr
           + QStringLiteral("W opcji menu Ustawienia, sprawdzisz czy są one zgodne z wartościami "
                            "obowiązującymi w twojej firmie.")
           + cr + cr
           + QStringLiteral("Ponad to uzupełnij listę krajów, oraz regionów, w których świadczysz "
                            "usługi transportowe.");
}

QList<QPair<QString, QVariant>> settingsDefaults(const QSqlRecord &row, const QDateTime &now)
{
    const bool firstRun = row.isEmpty() || row.value(QStringLiteral("Ng1")).isNull();
    QList<QPair<QString, QVariant>> out;
    for (const SettingDefault &d : settingTable()) {
        const QString column = QString::fromLatin1(d.column);
        QVariant value = firstRun ? d.firstRun : d.laterStart;
        if (!value.isValid())
            continue;
        if (!firstRun && !row.value(column).isNull())
            continue;
        if (value == QVariant(kToday))
            value = now.date().toString(QStringLiteral("yyyy-MM-dd"));
        else if (value == QVariant(kTime))
            value = now.time().toString(QStringLiteral("HH:mm"));
        out.append({column, value});
    }
    return out;
}

void UstawDomyslne()
{
    UstawDomyslne(nullptr);
}

void UstawDomyslne(ArchiveProgress *postep)
{
    QSqlDatabase db = ConBaza();
    // Desks starting together on one empty server database: one writes the defaults and the
    // default rows, the others wait here and then find them written (steps 1 to 5).
    BlokadaSerwera blokada(db, QStringLiteral("start"));

    // 1-4: the settings row. The schema version is left to the upgrade, which stamps it only
    // when the schema is complete.
    QSqlRecord row;
    QVariant rowId;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT * FROM TS_Ustawienia ORDER BY ID")) && q.next()) {
            row = q.record();
            rowId = q.value(QStringLiteral("ID"));
        }
    }
    const bool firstRun = row.isEmpty() || row.value(QStringLiteral("Ng1")).isNull();
    const auto changes = settingsDefaults(row, now());
    // The first-run values go only into a row that has none yet, and the notice belongs to the
    // desk whose write stored them; it is shown once the other desks may go on (below).
    bool zapisanoPierwszy = false;
    if (!rowId.isNull() && !changes.isEmpty()) {
        QStringList sets;
        for (const auto &c : changes)
            sets << c.first + QStringLiteral("=?");
        QSqlQuery u(db);
        if (u.prepare(QStringLiteral("UPDATE TS_Ustawienia SET %1 WHERE ID=?%2")
                          .arg(sets.join(QLatin1Char(',')),
                               firstRun ? QStringLiteral(" AND Ng1 IS NULL") : QString()))) {
            for (const auto &c : changes)
                u.addBindValue(c.second);
            u.addBindValue(rowId);
            zapisanoPierwszy = u.exec() && firstRun && u.numRowsAffected() > 0;
        }
    }
    QString letter;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT IDUni FROM TS_Ustawienia ORDER BY ID")) && q.next())
            letter = q.value(0).toString();
    }

    // 5: default user, driver and countries, each when its table is empty.
    if (tableIsEmpty(db, QStringLiteral("TS_Wektor"))) {
        QStringList cols{QStringLiteral("Haslo"), QStringLiteral("UserN")};
        QVariantList values{QStringLiteral("Yq"), QStringLiteral("admin")};
        for (int i = 1; i <= 50; ++i) {
            cols << QStringLiteral("P%1").arg(i);
            values << 1;
        }
        insertRow(db, QStringLiteral("TS_Wektor"), cols, values);
    }
    if (tableIsEmpty(db, QStringLiteral("TS_Kierowcy")))
        dodajWierszZTozsamoscia(db, QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                                {QStringLiteral("Kierowca 1")});
    if (tableIsEmpty(db, QStringLiteral("TS_Kraj"))) {
        Transaction tx(db);
        for (const DefaultCountry &c : kCountries) {
            int id = dodajWierszZTozsamoscia(
                db, QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                {QString::fromUtf8(c.kraj), QString::fromUtf8(c.waluta)});
            if (&c == &kCountries[0])
                id = homeCountryAtOne(db, id, c);
            // The region names its country by the ID the country actually received.
            if (id > 0)
                dodajWierszZTozsamoscia(db, QStringLiteral("TS_Region"),
                                        {QStringLiteral("IDP"), QStringLiteral("Region")},
                                        {id, QString::fromUtf8(c.region)});
        }
        if (!tx.commit())
            reportWriteFailure(tx.error());
    }
    blokada.zwolnij();
    if (zapisanoPierwszy)
        Komunikat(firstRunNotice(), 2, 64, QString(), 1);

    // 6: Null repairs.
    uzupelnijPuste(db, postep);

    // The server's numbering lifted to the keys this desk gave, before it gives one: a server
    // database rebuilt (from an archive, from its own dump) may stand below them. Where it
    // cannot be done now, the first new key of the run does it.
    QString bladNumeracji;
    podniesNumeracjeSerwera(db, QSqlDatabase(), &bladNumeracji);

    // 7: universal keys. Without a database letter the keys stay Null until one is set.
    if (!letter.isEmpty()) {
        fillUniversalKeys(db, QStringLiteral("TS_Klienci"), letter, postep);
        fillUniversalKeys(db, QStringLiteral("TS_Zgloszenia"), letter, postep);
    }
}

} // namespace core
