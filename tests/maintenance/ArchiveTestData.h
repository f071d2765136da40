/*
 * Seeds a database with known rows and turns its tables into comparable text, so a test can
 * compare a database before and after an operation. seed writes every row through put
 * (core::insertRow) in a fixed order: dictionaries, then clients, then the bookings list. dump
 * reads one table ordered by ID into Rows whose values pass through text, and dumpAll repeats that
 * for each table of core::schemaTables(). RecordingProgress stands in for the archive progress and
 * keeps every call in order for later assertions.
 */
#pragma once

// Seed data and table dumps shared by the tests of the archive builder and the row copier.

#include "core/Database.h"
#include "core/Schema.h"
#include "maintenance/MaintenanceState.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace archivetest {

// One row as comparable texts, keyed by the lower-case column name (a server gives lower case).
using Row = QMap<QString, QString>;

// Null becomes a marker text, so a Null and an empty string never compare equal. Doubles and
// floats are printed to 7 significant digits, so values that differ only beyond that compare
// equal.
inline QString text(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<NULL>");
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 7);
    default:
        return v.toString();
    }
}

// Rows come in ID order, so two dumps of equal tables give equal lists. On a failed query it warns
// and returns what it has, an empty list.
inline QList<Row> dump(QSqlDatabase db, const QString &table)
{
    QList<Row> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table))) {
        qWarning("dump %s: %s", qPrintable(table), qPrintable(q.lastError().text()));
        return rows;
    }
    while (q.next()) {
        const QSqlRecord rec = q.record();
        Row row;
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toLower(), text(q.value(i)));
        rows << row;
    }
    return rows;
}

// Keyed by table name, so comparing two results compares the whole schema table by table.
inline QMap<QString, QList<Row>> dumpAll(QSqlDatabase db)
{
    QMap<QString, QList<Row>> all;
    for (const core::TableDef &t : core::schemaTables())
        all.insert(t.name, dump(db, t.name));
    return all;
}

// Succeeds only when insertRow reports at least one row written. Otherwise the error text is
// logged with the table name.
inline bool put(QSqlDatabase db, const QString &table, const QStringList &cols,
                const QVariantList &values)
{
    QString error;
    if (core::insertRow(db, table, cols, values, &error) > 0)
        return true;
    qWarning("seed %s: %s", qPrintable(table), qPrintable(error));
    return false;
}

struct Booking {
    int id;
    int client;
    const char *date;
};

// Bookings with gaps in their IDs; client 4 has none.
inline const QList<Booking> &bookings()
{
    // Booking IDs 1, 2, 5, 9 and 12 leave gaps, so a copy that renumbers rows shows up in a
    // comparison.
    static const QList<Booking> list = {{1, 1, "2020-03-01"},
                                        {2, 2, "2020-03-10"},
                                        {5, 1, "2020-03-15"},
                                        {9, 3, "2020-03-25"},
                                        {12, 2, "2020-04-02"}};
    return list;
}

// Clients, bookings and a row more in every dictionary, IDs given explicitly (above those of the
// first-run defaults), some values Null.
inline bool seed(QSqlDatabase db)
{
    // A default QVariant is Null, so each use below writes Null into that column.
    const QVariant null;
    bool ok = true;
    // Every put is chained with &&, so after the first failure no later row is written and seed
    // returns false.
    ok = ok && put(db, "TS_Kraj", {"ID", "Kraj", "PowrotPo", "Waluta"}, {20, "Austria", 2, null});
    ok = ok && put(db, "TS_Region", {"ID", "IDP", "Region", "Cena", "CenaEU"},
                   {30, 20, "Wiedeń", 250.5, 60.25});
    ok = ok && put(db, "TS_Auta", {"ID", "Rejestracja", "Grupa", "O", "P", "A"},
                   {3, "WX1234", "A", 8, 20, 1});
    ok = ok && put(db, "TS_Auta", {"ID", "Rejestracja", "Grupa", "O", "P", "A"},
                   {7, "KR9", null, 3, 0, 0});
    ok = ok && put(db, "TS_Kierowcy", {"ID", "Opis"}, {50, "Jan"});
    ok = ok && put(db, "TS_Auto_Kierowca", {"ID", "Data", "IDA", "IDK", "Opis"},
                   {2, "2020-03-01", 3, 50, "rano"});
    ok = ok && put(db, "TS_Ulubione", {"ID", "Nazwa"}, {4, "https://example.org/trasa"});
    ok = ok && put(db, "TS_Wektor", {"ID", "Haslo", "UserN", "P1", "P7"}, {9, "x", "Ola", 1, 1});

    ok = ok && put(db, "TS_Klienci",
                   {"ID", "Nazwisko", "Imie", "Telefon1", "Staly", "IDK", "Uwagi", "IDUni"},
                   {1, "Kowalski", "Jan", "+48600100200", 1, 1, "Stały klient; płaci gotówką",
                    "1A"});
    ok = ok && put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "Miejscowosc", "IDUni"},
                   {2, "Nowak", null, "Łódź", "2A"});
    ok = ok && put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "Telefon1", "IDK", "IDUni"},
                   {3, "Müller", "Hans", "+4917012345", 2, "3B"});
    ok = ok && put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "IDUni"},
                   {4, "Wiśniewska", "Anna", "4A"});

    // Values are derived from the ID. For id 9: Co "O" (9 odd), Ilosc 1+0=1, phone "+486009",
    // Koszt 112.5, Lp2 2, IDUni "9A". Only id 5 gets a second phone, only id 2 gets remarks, and
    // each of the three is Null elsewhere.
    for (const Booking &b : bookings()) {
        ok = ok && put(db, "TS_Zgloszenia",
                       {"ID", "IDP", "Co", "Ilosc", "Data", "1Telefon1", "2Telefon2", "Koszt",
                        "KosztEU", "A1", "Lp2", "Uwagi", "IDUni"},
                       {b.id, b.client, b.id % 2 ? "O" : "P", 1 + b.id % 3,
                        QString::fromLatin1(b.date), "+48600" + QString::number(b.id),
                        b.id == 5 ? QVariant("+44700") : null, 12.5 * b.id, 3.25, 3,
                        b.id == 9 ? QVariant(2) : null, b.id == 2 ? QVariant("żółw") : null,
                        QString::number(b.id) + "A"});
    }
    return ok;
}

// Records what the copy shows of its progress.
class RecordingProgress : public core::ArchiveProgress {
public:
    // Each show or hide goes into events in call order, and the last state is kept in visible.
    void setVisible(bool visible) override
    {
        events << (visible ? QStringLiteral("show") : QStringLiteral("hide"));
        this->visible = visible;
    }
    void setValue(int percent) override
    {
        values << percent;
        // Latches: once any value outside 0..100 is seen, outOfRange stays true.
        if (percent < 0 || percent > 100)
            outOfRange = true;
    }
    // Status texts go both into events, interleaved with show and hide, and into statuses on their
    // own.
    void setStatus(const QString &text) override
    {
        events << QStringLiteral("status:") + text;
        statuses << text;
        // An optional hook lets a test act at the moment a status is shown, in the middle of the
        // copy.
        if (onStatus)
            onStatus(text);
    }

    QStringList events;
    QStringList statuses;
    QList<int> values;
    bool visible = false;
    // Never reset by this class; a new instance starts false.
    bool outOfRange = false;
    std::function<void(const QString &)> onStatus;
};

} // namespace archivetest
