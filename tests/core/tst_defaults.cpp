/*
 * Tests for the start-up defaults routine UstawDomyslne and its helpers on the main database: what
 * a first run writes and announces, that later starts only fill what is Null or missing, how
 * emptied tables are refilled, that a failed commit is rolled back and reported, how Null columns
 * are repaired and through which indexes, and how missing universal keys are numbered. Each test
 * opens its own database through a TestEnvironment made in init and dropped in cleanup. The clock
 * is pinned to 2024-05-17 09:05:42, so stored dates and times can be compared as exact strings.
 * The static helpers all query through the ConBaza connection.
 */
#include "TestEnvironment.h"

#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Liczniki.h"
#include "core/Schema.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>

using namespace core;

class DefaultsTest : public QObject {
    Q_OBJECT

private:
    // Made afresh in init and reset in cleanup, so no test sees rows, indexes or messages left by
    // another.
    std::unique_ptr<TestEnvironment> env;

    // Reads one column of the lowest-ID settings row. When there is no row it returns the text
    // "<no row>", so a failing QCOMPARE prints a readable value. The column name is pasted into
    // the SQL unquoted, so only literal column names are passed.
    static QVariant setting(const QString &column)
    {
        QSqlQuery q(ConBaza());
        q.exec(QStringLiteral("SELECT %1 FROM TS_Ustawienia ORDER BY ID").arg(column));
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
    }
    // QVERIFY2 returns only from this helper on failure. The failure is still recorded, but the
    // calling test goes on with its next line.
    static void exec(const QString &sql)
    {
        QSqlQuery q(ConBaza());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    // Returns -1 when the query gives no row, for example when the table is missing, so a
    // comparison with a real count fails.
    static int count(const QString &table)
    {
        QSqlQuery q(ConBaza());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return q.next() ? q.value(0).toInt() : -1;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // With this time, DataArch and DataFR are expected as "2024-05-17" and CzasFR as "09:05",
        // with the seconds dropped.
        setClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 5, 42)); });
    }
    void cleanup() { env.reset(); }

    void firstRunWritesEverything()
    {
        QVERIFY(env->openMainDatabase(true));
        // A first run shows exactly one message, the first-run notice. Its icon, alignment and
        // caption are compared as the routine sets them.
        QCOMPARE(env->host().messages.size(), 1);
        const MessageRequest &m = env->host().messages.first();
        QCOMPARE(m.text, firstRunNotice());
        QCOMPARE(m.icon, 64);
        QCOMPARE(m.alignment, 2);
        QVERIFY(m.smallFont);
        QVERIFY(!m.showCheck);
        QCOMPARE(m.caption, QStringLiteral("UWAGA !!!"));
        // Two carriage returns, QChar 13 twice, separate the notice's paragraphs before "Ponad
        // to".
        QVERIFY(m.text.contains(QString(QChar(13)) + QChar(13) + "Ponad to"));

        QCOMPARE(setting("Ng1").toString(), QStringLiteral("Etap 1 - wyjazd z Polski"));
        QCOMPARE(setting("Ng4").toString(), QStringLiteral("Etap 4 - powrót do Polski"));
        QCOMPARE(setting("Przes1").toString(), QStringLiteral("Przesiadka do: "));
        QCOMPARE(setting("DataArch").toString(), QStringLiteral("2024-05-17"));
        QCOMPARE(setting("DataFR").toString(), QStringLiteral("2024-05-17"));
        QCOMPARE(setting("CzasFR").toString(), QStringLiteral("09:05"));
        QCOMPARE(setting("MasaP").toDouble(), 30.0);
        QCOMPARE(setting("GBP").toDouble(), 6.0);
        QCOMPARE(setting("IDUni").toString(), QStringLiteral("A"));
        QCOMPARE(setting("Haslo").toString(), QStringLiteral("QZV"));
        // Haslo receives a value while Password stays Null; later tests check that filling Null
        // settings leaves Password Null too.
        QVERIFY(setting("Password").isNull());
        QCOMPARE(setting("KursEU").toDouble(), 0.0);
        QCOMPARE(setting("KursFB").toDouble(), 0.0);
        QCOMPARE(setting("Wersja").toString(), wersjaSchematu());

        QSqlQuery u(ConBaza());
        // The first run creates one user row with P1 and P50 set to 1.
        QVERIFY(u.exec("SELECT UserN, Haslo, P1, P50 FROM TS_Wektor") && u.next());
        QCOMPARE(u.value(0).toString(), QStringLiteral("admin"));
        QCOMPARE(u.value(1).toString(), QStringLiteral("Yq"));
        QCOMPARE(u.value(2).toInt(), 1);
        QCOMPARE(u.value(3).toInt(), 1);
        QCOMPARE(count("TS_Kierowcy"), 1);

        QSqlQuery c(ConBaza());
        // Each country is joined with its regions. The loop expects IDs 1 to 6 in the order of
        // names and every region's prices at 0.
        QVERIFY(c.exec("SELECT k.ID, k.Kraj, k.Waluta, r.Region, r.Cena, r.CenaEUZ FROM TS_Kraj k "
                       "JOIN TS_Region r ON r.IDP = k.ID ORDER BY k.ID"));
        const QStringList names{"Poland", "Germany", "Netherlands", "Belgium", "Luxembourg",
                                "United Kingdom"};
        int i = 0;
        while (c.next()) {
            QCOMPARE(c.value(0).toInt(), i + 1);
            QCOMPARE(c.value(1).toString(), names.at(i));
            QCOMPARE(c.value(4).toDouble(), 0.0);
            QCOMPARE(c.value(5).toDouble(), 0.0);
            ++i;
        }
        // Six joined rows and six regions in all, so each region belongs to exactly one of the six
        // countries.
        QCOMPARE(i, 6);
        QCOMPARE(count("TS_Region"), 6);
    }

    void nextStartChangesNothing()
    {
        QVERIFY(env->openMainDatabase(true));
        env->host().messages.clear();
        // A second call on a filled file shows no notice and adds no rows. Ng2 keeps its first-run
        // text with the "Etap 2 - " prefix.
        UstawDomyslne();
        QVERIFY(env->host().messages.isEmpty());
        QCOMPARE(count("TS_Kraj"), 6);
        QCOMPARE(count("TS_Wektor"), 1);
        QCOMPARE(setting("Ng2").toString(), QStringLiteral("Etap 2 - dojazd do Celu"));
    }

    void laterStartFillsOnlyNullSettings()
    {
        QVERIFY(env->openMainDatabase(true));
        // Nr2 is given a value while its neighbours are Nulled, to show that only Null columns are
        // refilled.
        exec("UPDATE TS_Ustawienia SET Ng2=NULL, Nr3=NULL, Nr2=7, InterArch=NULL");
        env->host().messages.clear();
        UstawDomyslne();
        QVERIFY(env->host().messages.isEmpty());
        // A setting refilled on a later start gets the short heading, without the stage prefix
        // that the first run writes.
        QCOMPARE(setting("Ng2").toString(), QStringLiteral("dojazd do Celu"));
        QCOMPARE(setting("Nr3").toInt(), 3);
        QCOMPARE(setting("Nr2").toInt(), 7);
        QCOMPARE(setting("InterArch").toInt(), 30);
        QVERIFY(setting("Password").isNull());
    }

    void settingsDefaultsDecisions()
    {
        // A record with Ng1 set and Ng3 Null: the short form of the heading only.
        QSqlRecord rec;
        // Every column is made a string field. Fields that are never given a value stay Null, and
        // that is how Ng3 becomes the only Null column.
        for (const ColumnDef &c : schemaColumns(2))
            rec.append(QSqlField(c.name, QMetaType(QMetaType::QString)));
        rec.setValue("Ng1", "x");
        for (const ColumnDef &c : schemaColumns(2)) {
            if (c.name != "Ng1" && c.name != "Ng3")
                rec.setValue(c.name, "set");
        }
        // The time passed is not used in any change here, because every column except Ng3 already
        // holds a value.
        const auto changes = settingsDefaults(rec, QDateTime(QDate(2020, 1, 2), QTime(23, 59)));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first, QStringLiteral("Ng3"));
        QCOMPARE(changes.first().second.toString(), QStringLiteral("powrót z Zagranicy"));
    }

    void emptyTablesAreFilledAgain()
    {
        QVERIFY(env->openMainDatabase(true));
        exec("DELETE FROM TS_Kierowcy");
        exec("DELETE FROM TS_Region");
        UstawDomyslne();
        // The driver table is refilled. TS_Kraj was not touched and still holds its six countries.
        QCOMPARE(count("TS_Kierowcy"), 1);
        // Countries present but no regions: no region is created.
        QCOMPARE(count("TS_Region"), 0);
    }

    void emptiedCountryTableGetsHomeCountryAtOne()
    {
        QVERIFY(env->openMainDatabase(true));
        // Emptied by the user: the table's counter stands at 6, so plain inserts would start at 7.
        exec("DELETE FROM TS_Region");
        exec("DELETE FROM TS_Kraj");
        // Even though the table's counter already reached 6, the home country is expected to come
        // back with ID 1.
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT ID, Kraj FROM TS_Kraj ORDER BY ID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Poland"));
        // Every region names the ID its own country received.
        QVERIFY(q.exec("SELECT k.Kraj, r.Region FROM TS_Region r JOIN TS_Kraj k ON k.ID = r.IDP "
                       "ORDER BY r.ID"));
        QStringList pairs;
        while (q.next())
            pairs << q.value(0).toString() + '/' + q.value(1).toString();
        // The regions are read in their own ID order. Each must join the country with its name,
        // which shows that the regions were given the countries' new IDs.
        QCOMPARE(pairs, (QStringList{"Poland/Cała Polska", "Germany/Całe Niemcy",
                                     "Netherlands/Cała Holandia", "Belgium/Cała Belgia",
                                     "Luxembourg/Cały Luksemburg", "United Kingdom/Cała Anglia"}));
        // New countries continue after the old counter, never on 1 again.
        QVERIFY(insertRow(ConBaza(), "TS_Kraj", {"Kraj"}, {"Austria"}) > 6);
    }

    void failedCommitOfTheCountriesIsReported()
    {
        QVERIFY(env->openMainDatabase(false));
        // With a 100 ms busy timeout, the blocked commit fails quickly instead of waiting.
        exec("PRAGMA busy_timeout = 100");
        // Another connection reads the file while the countries are committed.
        QVERIFY(openDatabaseFile("reader", plikBazy(), hasloBazy(), false));
        {
            // The query stays open over the UstawDomyslne call, so the reader keeps the file while
            // the countries are committed. The braces end it before the connection is closed.
            QSqlQuery r(QSqlDatabase::database("reader", false));
            QVERIFY(r.exec("SELECT ID FROM TS_Ustawienia"));
            QVERIFY(r.next());
            UstawDomyslne();
        }
        closeConnection("reader");
        // Failure words are joined with "\r" to the program's busy-file text.
        const QStringList texts = env->host().messageTexts();
        // The file held by another connection: the program's busy words as they stand.
        QVERIFY2(texts.contains(QStringLiteral("Nie zapisano wartości domyślnych.\r") +
                                core::tekstZajetejBazy()),
                 qPrintable(texts.join('\n')));
        // Nothing half-written stays behind, and the connection is not left in a transaction.
        QCOMPARE(count("TS_Kraj"), 0);
        // The test expects TS_Kraj to be empty right after this opening. Zero countries and zero
        // regions after the failure mean the whole transaction was rolled back.
        QCOMPARE(count("TS_Region"), 0);
        // A second call now writes the six countries. It could not if the connection were still
        // inside the failed transaction.
        UstawDomyslne();
        QCOMPARE(count("TS_Kraj"), 6);
    }

    void nullRepairs()
    {
        QVERIFY(env->openMainDatabase(true));
        // Null A is expected to become 1. The booking's six Null columns become 0.
        exec("INSERT INTO TS_Auta (Rejestracja, A) VALUES ('KR1', NULL)");
        exec("INSERT INTO TS_Zgloszenia (Co, Rabat, IDK, Potwierdz, Przekaz, IloscDB, IloscZ) "
             "VALUES ('O', NULL, NULL, NULL, NULL, NULL, NULL)");
        // The region keeps its given Cena of 12.5, while its Null CenaP becomes 0.
        exec("INSERT INTO TS_Region (IDP, Region, Cena) VALUES (1, 'x', 12.5)");
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT A FROM TS_Auta") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(q.exec("SELECT Rabat, IDK, Potwierdz, Przekaz, IloscDB, IloscZ FROM TS_Zgloszenia")
                && q.next());
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!q.value(i).isNull());
            QCOMPARE(q.value(i).toInt(), 0);
        }
        QVERIFY(q.exec("SELECT Cena, CenaP FROM TS_Region WHERE Region='x'") && q.next());
        QCOMPARE(q.value(0).toDouble(), 12.5);
        QCOMPARE(q.value(1).toDouble(), 0.0);
    }

    // The repairs run as one statement per table (the bookings are scanned once, not six
    // times) and leave every row as the seventeen one-column statements leave it.
    void nullRepairsAsOneStatementPerTable()
    {
        QVERIFY(env->openMainDatabase(true));
        const QList<QPair<QString, QStringList>> repaired = {
            {"TS_Zgloszenia", {"IloscDB", "IloscZ", "IDK", "Potwierdz", "Przekaz", "Rabat"}},
            {"TS_Region",
             {"Cena", "CenaEU", "CenaP", "CenaEUP", "CenaN", "CenaEUN", "CenaZ", "CenaEUZ"}},
            {"TS_Auta", {"A"}},
            {"TS_Ustawienia", {"KursEU", "KursFB"}}};
        // Every pattern of Null and non-Null over a table's columns, up to 64 rows a table.
        for (const auto &[table, columns] : repaired) {
            // 2 to the power of min(columns, 6) rows per table: 64 for the bookings, 64 for the
            // regions, 2 for TS_Auta and 4 for TS_Ustawienia.
            const int patterns = 1 << qMin(int(columns.size()), 6);
            for (int p = 0; p < patterns; ++p) {
                // Bit c % 6 of p decides Null or "c+2.5". For example, p = 5 (binary 101) on the
                // bookings gives 2.5 and 4.5 in columns 0 and 2 and Null elsewhere. The region's
                // columns 6 and 7 repeat bits 0 and 1.
                QStringList values;
                for (int c = 0; c < columns.size(); ++c)
                    values << ((p >> (c % 6)) & 1 ? QString::number(c + 2) + ".5"
                                                  : QStringLiteral("NULL"));
                exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.join(','), values.join(',')));
            }
            // The copy is taken after the inserts, so ref_ tables hold the same IDs and values and
            // can be compared row by row in ID order.
            exec(QStringLiteral("CREATE TABLE ref_%1 AS SELECT * FROM %1").arg(table));
        }
        // The repairs one column at a time, in their order, on the copies.
        const QList<QPair<QString, QString>> order = {
            {"TS_Zgloszenia", "IloscDB"}, {"TS_Zgloszenia", "IloscZ"}, {"TS_Ustawienia", "KursEU"},
            {"TS_Ustawienia", "KursFB"},  {"TS_Zgloszenia", "IDK"},    {"TS_Zgloszenia", "Potwierdz"},
            {"TS_Zgloszenia", "Przekaz"}, {"TS_Region", "Cena"},       {"TS_Region", "CenaEU"},
            {"TS_Region", "CenaP"},       {"TS_Region", "CenaEUP"},    {"TS_Region", "CenaN"},
            {"TS_Region", "CenaEUN"},     {"TS_Region", "CenaZ"},      {"TS_Region", "CenaEUZ"},
            {"TS_Auta", "A"},             {"TS_Zgloszenia", "Rabat"}};
        // The reference repair: A is set to 1 and every other column to 0, as nullRepairs expects,
        // applied only where the value is still Null.
        for (const auto &[table, column] : order)
            exec(QStringLiteral("UPDATE ref_%1 SET %2=%3 WHERE %2 IS NULL")
                     .arg(table, column, column == "A" ? "1" : "0"));

        const QStringList statements = nullRepairStatements();
        // One statement for each of the four tables.
        QCOMPARE(statements.size(), repaired.size());
        UstawDomyslne();

        for (const auto &[table, columns] : repaired) {
            QSqlQuery a(ConBaza());
            QSqlQuery b(ConBaza());
            QVERIFY(a.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)));
            QVERIFY(b.exec(QStringLiteral("SELECT * FROM ref_%1 ORDER BY ID").arg(table)));
            int rows = 0;
            while (a.next()) {
                QVERIFY(b.next());
                ++rows;
                for (const QString &c : columns) {
                    QVERIFY2(!a.value(c).isNull(), qPrintable(table + "." + c));
                    // Compared as doubles, so a stored 2.5 must come through unchanged, not only
                    // be non-Null.
                    QCOMPARE(a.value(c).toDouble(), b.value(c).toDouble());
                }
            }
            QVERIFY(!b.next());
            // Each table got at least two pattern rows, so an empty comparison cannot pass.
            QVERIFY(rows >= 2);
        }
    }

    // The repairs and the key fill run at every start: on a large file they must find their rows
    // through indexes, not by reading every booking.
    void startRepairsReadIndexesNotTheBookings()
    {
        QVERIFY(env->openMainDatabase(true));
        // Collects the detail column of each plan row, one per line. An empty result on failure
        // makes the later contains checks fail.
        auto plan = [](const QString &sql) {
            QSqlQuery q(ConBaza());
            QString out;
            if (q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
                while (q.next())
                    out += q.value(3).toString() + QLatin1Char('\n');
            return out;
        };
        QString bookings;
        // Picks the bookings' repair statement from the per-table statements by its prefix.
        for (const QString &sql : nullRepairStatements())
            if (sql.startsWith(QStringLiteral("UPDATE TS_Zgloszenia ")))
                bookings = sql;
        QVERIFY(!bookings.isEmpty());
        const QString repair = plan(bookings);
        QVERIFY2(repair.contains(QStringLiteral("COVERING INDEX IX_Zgloszenia_DoNaprawy")),
                 qPrintable(repair));
        // The trailing newline makes this match only a plain full scan line, not a "SCAN
        // TS_Zgloszenia USING ..." line.
        QVERIFY2(!repair.contains(QStringLiteral("SCAN TS_Zgloszenia\n")), qPrintable(repair));
        const QString keys = plan(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE IDUni IS NULL"));
        QVERIFY2(keys.contains(QStringLiteral("IX_Zgloszenia_IDUni")), qPrintable(keys));
        // The index holds only the rows still to repair: none once the start has repaired them,
        // so a start on a repaired file reads nothing of the bookings for it.
        QSqlQuery q(ConBaza());
        // In index_list, column 1 is the name and column 4 the partial flag. partial stays -1 if
        // the index is missing.
        QVERIFY(q.exec("PRAGMA index_list(TS_Zgloszenia)"));
        int partial = -1;
        while (q.next())
            if (q.value(1).toString() == QLatin1String("IX_Zgloszenia_DoNaprawy"))
                partial = q.value(4).toInt();
        QCOMPARE(partial, 1);
        // The first row has Null repair columns and belongs in the partial index. The second has
        // all of them set and does not, so the count below is 1.
        exec("INSERT INTO TS_Zgloszenia (Co, IloscDB, Rabat) VALUES ('O', NULL, 5)");
        exec("INSERT INTO TS_Zgloszenia (Co, IloscDB, IloscZ, IDK, Potwierdz, Przekaz, Rabat) "
             "VALUES ('O', 1, 1, 1, 1, 1, 1)");
        // INDEXED BY makes the query fail if that index cannot serve this condition. The count
        // therefore also checks that nullCondition matches the index's condition.
        const QString inIndex = QStringLiteral(
            "SELECT COUNT(*) FROM TS_Zgloszenia INDEXED BY IX_Zgloszenia_DoNaprawy WHERE ")
            + nullCondition(repairedBookingColumns());
        QVERIFY(q.exec(inIndex) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        UstawDomyslne();
        QVERIFY(q.exec(inIndex) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.exec("SELECT IloscDB, Rabat FROM TS_Zgloszenia WHERE Co='O' ORDER BY ID")
                && q.next());
        // The repair set the Null IloscDB to 0 and left the given Rabat of 5.
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toInt(), 5);
    }

    // A file of the earlier schema: its index of the repair over every booking gives way to
    // the partial one, the surname's own index to the client list's, and the client search's
    // town and category indexes are added.
    void upgradeReplacesTheRepairIndex()
    {
        QVERIFY(env->openMainDatabase(true));
        exec("DROP INDEX IX_Zgloszenia_DoNaprawy");
        exec("DROP INDEX IX_Klienci_Miejscowosc");
        exec("DROP INDEX IX_Klienci_Lista");
        // The old schema's indexes are rebuilt by hand so that AddMissingIndexes has to drop them.
        exec("CREATE INDEX IX_Klienci_Nazwisko ON TS_Klienci (Nazwisko)");
        exec("CREATE INDEX IX_Zgloszenia_Naprawa ON TS_Zgloszenia "
             "(IloscDB,IloscZ,IDK,Potwierdz,Przekaz,Rabat)");
        QVERIFY(AddMissingIndexes(ConBaza()));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type='index' AND name IN "
                       "('IX_Zgloszenia_Naprawa','IX_Zgloszenia_DoNaprawy',"
                       "'IX_Klienci_Miejscowosc','IX_Klienci_Kategoria','IX_Klienci_Nazwisko',"
                       "'IX_Klienci_Lista') ORDER BY name"));
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        // The old repair and surname indexes are gone, and the four new ones are present.
        QCOMPARE(names, (QStringList{"IX_Klienci_Kategoria", "IX_Klienci_Lista",
                                     "IX_Klienci_Miejscowosc", "IX_Zgloszenia_DoNaprawy"}));
        // Nothing left to do the second time.
        QVERIFY(AddMissingIndexes(ConBaza()));
    }

    // Rows without a key in a file whose numbers of the letter reach above their IDs: by the
    // mark beside the program, by the table's counter, by keys of other rows (one of them the
    // ID of a keyless row followed by the letter). Each row gets a key no row holds and above
    // every number given before, and the counter and the mark go up to it, so that no later key
    // repeats it.
    void keysFilledAtStartAreFresh_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("above");
        // Six rows: each keyed table crossed with each of the three places a high number can sit.
        for (const char *table : {"TS_Klienci", "TS_Zgloszenia"})
            for (const char *above : {"mark", "counter", "keys"})
                QTest::addRow("%s, %s", table, above)
                    << QString::fromLatin1(table) << QString::fromLatin1(above);
    }
    void keysFilledAtStartAreFresh()
    {
        QFETCH(QString, table);
        QFETCH(QString, above);
        QVERIFY(env->openMainDatabase(true));
        // The defaults run once before the letter is set, so the four rows inserted next have no
        // key.
        UstawDomyslne();
        exec("UPDATE TS_Ustawienia SET IDUni='B'");
        const QString column =
            table == QLatin1String("TS_Klienci") ? QStringLiteral("Nazwisko") : QStringLiteral("Co");
        // The four keyless rows are expected at IDs 1 to 4, which the check below selects.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(insertRow(ConBaza(), table, {column}, {QStringLiteral("O")}) > 0);
        if (above == QLatin1String("mark"))
            podniesZnakKluczy(table, QStringLiteral("B"), 60);
        else if (above == QLatin1String("counter"))
            exec(QStringLiteral("UPDATE sqlite_sequence SET seq=50 WHERE name='%1'").arg(table));
        else
            for (const char *key : {"2B", "70B"})
                QVERIFY(insertRow(ConBaza(), table, {column, "IDUni"}, {"O", key}) > 0);
        // At least 50 in every variant: mark 60, counter 50, or key 70.
        const qint64 given = najwyzszyUzytyNumer(ConBaza(), table, QStringLiteral("B"));
        QVERIFY(given >= 50);

        UstawDomyslne();

        QSqlQuery q(ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT IDUni) FROM %1 WHERE "
                                      "IDUni IS NOT NULL").arg(table))
                && q.next());
        // The number of distinct keys equals the number of keys, so no key is given twice.
        QCOMPARE(q.value(1).toInt(), q.value(0).toInt());
        QVERIFY(q.exec(QStringLiteral("SELECT ID, IDUni FROM %1 WHERE ID<=4").arg(table)));
        int filled = 0;
        while (q.next()) {
            const QString key = q.value(1).toString();
            QVERIFY2(key.endsWith(QLatin1Char('B')), qPrintable(key));
            // The number is the key without its final letter, for example "71B" gives 71.
            const qint64 number = key.chopped(1).toLongLong();
            QVERIFY2(number > given, qPrintable(QStringLiteral("ID %1: %2 after %3")
                                                    .arg(q.value(0).toInt())
                                                    .arg(key)
                                                    .arg(given)));
            // The counter and the mark must each reach the number given, so that later keys start
            // above it.
            QVERIFY(licznikTabeli(ConBaza(), table).value_or(0) >= number);
            QVERIFY(znakKluczy(table, QStringLiteral("B")) >= number);
            ++filled;
        }
        QCOMPARE(filled, 4);
    }

    // The keys filled take the database letter and the numbers after the highest one used, in
    // the order of the rows' IDs; a key of another letter, and an empty one, stay as they are.
    void universalKeysUseTheDatabaseLetter()
    {
        QVERIFY(env->openMainDatabase(true));
        exec("UPDATE TS_Ustawienia SET IDUni='B'");
        for (int i = 1; i <= 15; ++i)
            insertRow(ConBaza(), "TS_Klienci", {"Nazwisko"}, {QString("K%1").arg(i)});
        insertRow(ConBaza(), "TS_Zgloszenia", {"Co", "IDUni"}, {"O", "7A"});
        insertRow(ConBaza(), "TS_Zgloszenia", {"Co", "IDUni"}, {"O", ""});
        insertRow(ConBaza(), "TS_Zgloszenia", {"Co"}, {"O"});
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT IDUni FROM TS_Klienci WHERE ID=15") && q.next());
        // The fifteen inserts leave the clients' counter at 15. The keys then run 16B to 30B in ID
        // order, so ID 15 gets 30B.
        QCOMPARE(q.value(0).toString(), QStringLiteral("30B"));
        QVERIFY(q.exec("SELECT IDUni FROM TS_Zgloszenia ORDER BY ID"));
        QStringList keys;
        while (q.next())
            keys << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        // The bookings' counter stands at 3, so the one keyless row gets 4B. "7A" and the empty
        // key are left as they are.
        QCOMPARE(keys, (QStringList{"7A", "", "4B"}));
    }
};

// QTEST_MAIN builds the application and runs each test slot between init and cleanup.
QTEST_MAIN(DefaultsTest)
#include "tst_defaults.moc"
