/*
 * Checks how KopiujTabele copies a table's rows from the main database into a second database, how
 * progressPercent rounds the progress, and how copyTableInEngine keeps indexes on a long copy.
 * Each test starts from a new TestEnvironment: the main database is opened and filled by seed, and
 * a plain target file under kTarget gets the schema's empty tables. A RecordingProgress installed
 * as core::state().postep records every status, show and hide event and every percent the copy
 * reports. Tests then compare dumps of the source and target with the rows and ids they expect.
 */
#include "../maintenance/ArchiveTestData.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/KopiujTabele.h"
#include "maintenance/Archiwum.h"
#include "maintenance/MaintenanceState.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace archivetest;
using namespace maintenance;

namespace {
// Connection name of the target database; init opens it and cleanup closes it.
const QString kTarget = QStringLiteral("copy_target");
}

class KopiujTabeleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    // Replaced in every init, so events and values only hold what the current test's copy
    // reported.
    RecordingProgress progress;

    // Passing false looks up the connection opened in init without opening it again.
    QSqlDatabase target() { return QSqlDatabase::database(kTarget, false); }

    // Ids in the order dump returns the rows, so comparisons against lists such as {7, 8, 9}
    // depend on that order.
    QList<int> ids(QSqlDatabase db, const QString &table)
    {
        QList<int> out;
        for (const Row &r : dump(db, table))
            out << r.value("id").toInt();
        return out;
    }

    // Runs on the main connection; the statement itself is the failure text, so a failed set-up
    // step shows which SQL broke.
    void exec(const QString &sql)
    {
        QSqlQuery q(core::ConBaza());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

private Q_SLOTS:
    // Maintenance state is reset before the progress sink is installed and the databases are
    // opened, so nothing left by an earlier test reaches this one.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        resetMaintenanceState();
        progress = RecordingProgress();
        core::state().postep = &progress;
        QVERIFY(env->openMainDatabase());
        QVERIFY(seed(core::ConBaza()));
        // A plain file like the day database.
        QVERIFY(core::openDatabaseFile(kTarget, env->path("dzien.db"), QString(), true));
        // Every target table starts empty but with the schema's layout, which the id and
        // default-value checks below rely on.
        QVERIFY(core::CreateSchema(target()));
    }
    // The target connection is closed before the environment goes away, while its file still
    // exists.
    void cleanup()
    {
        core::closeConnection(kTarget);
        resetMaintenanceState();
        env.reset();
    }

    // Rows trace the rounding of read × 100 / total to the nearest whole number, half to even: 1/8
    // gives 12.5 and so 12, 3/8 gives 37.5 and so 38. A read count above the total stays at 100,
    // and a total of 0 gives 0 rather than a division.
    void progressPercent_data()
    {
        QTest::addColumn<qint64>("read");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("half down to even") << qint64(1) << qint64(8) << 12;  // 12.5
        QTest::newRow("half up to even") << qint64(3) << qint64(8) << 38;    // 37.5
        QTest::newRow("0.5 to 0") << qint64(1) << qint64(200) << 0;
        QTest::newRow("1.5 to 2") << qint64(3) << qint64(200) << 2;
        QTest::newRow("thirds") << qint64(2) << qint64(3) << 67;
        QTest::newRow("all") << qint64(5) << qint64(5) << 100;
        QTest::newRow("more than counted") << qint64(6) << qint64(5) << 100;
        QTest::newRow("nothing to copy") << qint64(0) << qint64(0) << 0;
    }
    void progressPercent()
    {
        QFETCH(qint64, read);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(core::progressPercent(read, total), percent);
    }

    // The filter's two bound dates pick the seed's rows 5 and 9, and keepId true must write them
    // with those same ids. Progress gets one status named after the table without its TS_ prefix,
    // and percents 0, 50 and 100 after 0, 1 and 2 of the 2 rows.
    void keepIdCopiesTheBookingsOfTheDatesUnderTheirIds()
    {
        const auto before = dumpAll(core::ConBaza());
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Zgloszenia",
                                          {"Data=? OR Data=?", {"2020-03-25", "2020-03-15"}},
                                          true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.read, qint64(2));
        QList<Row> expected;
        for (const Row &row : before.value("TS_Zgloszenia")) {
            if (row.value("id") == "5" || row.value("id") == "9")
                expected << row;
        }
        QCOMPARE(dump(target(), "TS_Zgloszenia"), expected);
        // No client is marked; the source is only read.
        QCOMPARE(dumpAll(core::ConBaza()), before);
        QCOMPARE(progress.events, QStringList({"status:Zgloszenia", "show", "hide"}));
        QCOMPARE(progress.values, QList<int>({0, 50, 100}));
    }

    // Without keepId the copied rows are numbered after the target's highest ID: a row with ID 7
    // already there makes the two rows dated before 2020-03-12 take 8 and 9.
    void bookingsTakeTheTargetsNextIds()
    {
        QVERIFY(put(target(), "TS_Zgloszenia", {"ID", "Data"}, {7, "2019-01-01"}));
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Zgloszenia",
                                          {"Data<?", {"2020-03-12"}});
        QVERIFY(r.ok);
        QCOMPARE(ids(target(), "TS_Zgloszenia"), QList<int>({7, 8, 9}));
        const QList<Row> rows = dump(target(), "TS_Zgloszenia");
        QCOMPARE(rows.at(1).value("iduni"), QStringLiteral("1A"));
        QCOMPARE(rows.at(2).value("iduni"), QStringLiteral("2A"));
        QCOMPARE(rows.at(2).value("idp"), QStringLiteral("2"));
    }

    // An empty source still shows and hides the progress and ends with ok and a read count of 0.
    void emptyTableCopiesNothing()
    {
        exec("DELETE FROM TS_Ulubione");
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Ulubione");
        QVERIFY(r.ok);
        QCOMPARE(r.read, qint64(0));
        QVERIFY(dump(target(), "TS_Ulubione").isEmpty());
        QCOMPARE(progress.events, QStringList({"status:Ulubione", "show", "hide"}));
    }

    // The row with a NULL ID counts as read (3) but is not inserted; progress moves on per row
    // read, 1/3 and 2/3 rounding to 33 and 67.
    void rowWithoutIdIsCountedButNotCopied()
    {
        exec("DROP TABLE TS_Ulubione");
        exec("CREATE TABLE TS_Ulubione (ID int, Nazwa varchar(255), IDTemp int)");
        exec("INSERT INTO TS_Ulubione (ID, Nazwa) VALUES (3, 'c'), (NULL, 'a'), (1, 'b')");
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Ulubione");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.read, qint64(3));
        QCOMPARE(ids(target(), "TS_Ulubione"), QList<int>({1, 3}));
        QCOMPARE(progress.values, QList<int>({0, 33, 67, 100}));
    }

    // Columns are matched by name whatever their order or letter case; the target's haslo, absent
    // from the source, stays NULL.
    void sourceOfAnotherLayoutIsCopiedByName()
    {
        // Other column order, other letter case, bits without their default, a column the
        // target does not know.
        exec("DROP TABLE TS_Wektor");
        exec("CREATE TABLE TS_Wektor (p3 bit, usern varchar(50), id integer primary key, "
             "dodatek varchar(5), idtemp int)");
        exec("INSERT INTO TS_Wektor (p3, usern, id, dodatek) VALUES (NULL, 'Ola', 4, 'x'), "
             "(1, NULL, 6, 'y')");
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Wektor");
        QVERIFY2(r.ok, qPrintable(r.error));
        const QList<Row> rows = dump(target(), "TS_Wektor");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("id"), QStringLiteral("4"));
        QCOMPARE(rows.at(0).value("usern"), QStringLiteral("Ola"));
        QCOMPARE(rows.at(0).value("p3"), QStringLiteral("0")); // left to the column's default
        QCOMPARE(rows.at(0).value("haslo"), QStringLiteral("<NULL>"));
        QCOMPARE(rows.at(1).value("p3"), QStringLiteral("1"));
        QCOMPARE(rows.at(1).value("usern"), QStringLiteral("<NULL>"));
        QVERIFY(!rows.at(0).contains("dodatek"));
    }

    // An unknown name, a name with a second statement appended and an empty name must all be
    // refused.
    void tableOutsideTheSchemaIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("unknown") << "TS_Nic";
        QTest::newRow("statement") << "TS_Kraj; DROP TABLE TS_Kraj";
        QTest::newRow("empty") << "";
    }
    // A refused name ends before any progress event and leaves the main database exactly as it
    // was.
    void tableOutsideTheSchemaIsRefused()
    {
        QFETCH(QString, table);
        const auto before = dumpAll(core::ConBaza());
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), table);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(r.read, qint64(0));
        QCOMPARE(dumpAll(core::ConBaza()), before);
        QVERIFY(progress.events.isEmpty());
    }

    // A copy of more than ten thousand bookings into an empty table sets the table's indexes
    // aside and makes them again after the rows; whether it ends well or fails part way, within
    // the caller's transaction or not, the table ends with every index it had, on the same
    // columns, as unique as it was, and entries that agree with its rows.
    void longCopyKeepsEveryIndex_data()
    {
        QTest::addColumn<QStringList>("extraIndexes");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("inTransaction");
        const QStringList none;
        // The three index sets are crossed with failing or not and transaction or not, giving
        // twelve rows.
        const QStringList twoColumns = {"CREATE INDEX IX_Test_Dwie ON TS_Zgloszenia (Data, IDP DESC)"};
        const QStringList unique = {
            "CREATE UNIQUE INDEX UX_Test_Klucz ON TS_Zgloszenia (IDUni, Data)",
            "CREATE INDEX IX_Test_Dwie ON TS_Zgloszenia (Data, IDP DESC)"};
        for (bool fails : {false, true})
            for (bool tx : {false, true}) {
                const char *how = fails ? (tx ? "fails, in a transaction" : "fails")
                                        : (tx ? "in a transaction" : "alone");
                QTest::addRow("schema's indexes, %s", how) << none << fails << tx;
                QTest::addRow("two columns, %s", how) << twoColumns << fails << tx;
                QTest::addRow("unique, %s", how) << unique << fails << tx;
            }
    }
    void longCopyKeepsEveryIndex()
    {
        QFETCH(QStringList, extraIndexes);
        QFETCH(bool, fails);
        QFETCH(bool, inTransaction);
        // Adds 10100 rows, i from 100 to 10199, to the main table: IDP cycles 1–5, Data cycles
        // nine days and IDUni is i followed by A. With the seed's 5 rows that makes the 10105
        // expected after a full copy.
        exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i+1 FROM n WHERE i<10199) "
             "INSERT INTO TS_Zgloszenia (ID, IDP, Data, IDUni) SELECT i, 1 + i % 5, "
             "'2020-01-0' || (1 + i % 9), i || 'A' FROM n");
        // Each index as its name and its CREATE text, sorted by name, so the after list matches
        // only if every index comes back under the same name with the same definition.
        const auto indexes = [this] {
            QStringList out;
            QSqlQuery q(target());
            q.exec("SELECT name, sql FROM sqlite_master WHERE type='index' AND "
                   "tbl_name='TS_Zgloszenia' ORDER BY name");
            while (q.next())
                out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
            return out;
        };
        for (const QString &sql : extraIndexes) {
            QSqlQuery q(target());
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        if (fails) {
            QSqlQuery q(target());
            // Aborts the insert of the row whose IDUni is 5000A, part way through the copy; its
            // message "refused" must reach r.error.
            QVERIFY2(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON TS_Zgloszenia WHEN "
                            "NEW.IDUni='5000A' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                     qPrintable(q.lastError().text()));
        }
        const QStringList before = indexes();
        // More indexes than the extra ones means the schema itself indexes the table, so even the
        // empty set has indexes to keep.
        QVERIFY(before.size() > extraIndexes.size());
        // Attaches the main database to the target connection; copyTableInEngine then reads the
        // table through the kSchematZrodla schema on that connection.
        QVERIFY(attachSource(core::ConBaza(), target()));

        // When set, the copy runs inside the caller's open transaction on the target, which is
        // rolled back on failure and committed otherwise.
        std::optional<core::Transaction> tx;
        if (inTransaction) {
            tx.emplace(target());
            QVERIFY(tx->isActive());
        }
        const core::CopyResult r =
            core::copyTableInEngine(target(), kSchematZrodla, QStringLiteral("TS_Zgloszenia"));
        QCOMPARE(r.ok, !fails);
        if (fails)
            QVERIFY2(r.error.contains("refused"), qPrintable(r.error));
        if (tx) {
            if (fails)
                tx->rollback();
            else
                QVERIFY2(tx->commit(), qPrintable(tx->error()));
        }
        QCOMPARE(indexes(), before);
        QSqlQuery q(target());
        QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Zgloszenia") && q.next());
        // Without a transaction the chunks before the failing one stay.
        if (!fails)
            QCOMPARE(q.value(0).toInt(), 10105);
        else if (inTransaction)
            QCOMPARE(q.value(0).toInt(), 0);
        else
            QVERIFY(q.value(0).toInt() <= 4905);
        // Each query is finished before the connection is used again; integrity_check answers ok
        // only when the rebuilt index entries agree with the rows.
        q.finish();
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        q.finish();
        // Still unique: a second row of the same key is refused.
        if (extraIndexes.join(' ').contains("UNIQUE")) {
            QVERIFY(put(target(), "TS_Zgloszenia", {"IDUni", "Data"}, {"1X", "2020-01-01"}));
            QString error;
            // insertRow returns 0 when the engine refuses the row, and the error text names the
            // UNIQUE constraint.
            QCOMPARE(core::insertRow(target(), "TS_Zgloszenia", {"IDUni", "Data"},
                                     {"1X", "2020-01-01"}, &error),
                     0);
            QVERIFY2(error.contains("UNIQUE"), qPrintable(error));
        }
    }

    // The target already holds ID 5, and with keepId the third row read has ID 5 too. The copy
    // stops there with the UNIQUE error, 3 rows read, the two rows before it kept, and the
    // progress hidden even though it failed.
    void failingRowStopsTheCopy()
    {
        QVERIFY(put(target(), "TS_Zgloszenia", {"ID", "Data"}, {5, "2019-01-01"}));
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Zgloszenia", {}, true);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("UNIQUE"), qPrintable(r.error));
        QCOMPARE(r.read, qint64(3));
        QCOMPARE(ids(target(), "TS_Zgloszenia"), QList<int>({1, 2, 5}));
        QVERIFY(!progress.visible);
        QCOMPARE(progress.events.last(), QStringLiteral("hide"));
    }
};

QTEST_MAIN(KopiujTabeleTest)
#include "tst_kopiujtabele.moc"
