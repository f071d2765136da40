#include "../maintenance/ArchiveTestData.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/KopiujTabele.h"
#include "maintenance/MaintenanceState.h"

#include <QSqlQuery>
#include <QtTest>

using namespace archivetest;
using namespace maintenance;

namespace {
const QString kTarget = QStringLiteral("copy_target");
}

class KopiujTabeleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    RecordingProgress progress;

    QSqlDatabase target() { return QSqlDatabase::database(kTarget, false); }

    QList<int> ids(QSqlDatabase db, const QString &table)
    {
        QList<int> out;
        for (const Row &r : dump(db, table))
            out << r.value("id").toInt();
        return out;
    }

    void exec(const QString &sql)
    {
        QSqlQuery q(core::ConBaza());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

private Q_SLOTS:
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
        QVERIFY(core::CreateSchema(target()));
    }
    void cleanup()
    {
        core::closeConnection(kTarget);
        resetMaintenanceState();
        env.reset();
    }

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

    void emptyTableCopiesNothing()
    {
        exec("DELETE FROM TS_Ulubione");
        const core::CopyResult r = core::KopiujTabele(core::ConBaza(), target(), "TS_Ulubione");
        QVERIFY(r.ok);
        QCOMPARE(r.read, qint64(0));
        QVERIFY(dump(target(), "TS_Ulubione").isEmpty());
        QCOMPARE(progress.events, QStringList({"status:Ulubione", "show", "hide"}));
    }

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

    void tableOutsideTheSchemaIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("unknown") << "TS_Nic";
        QTest::newRow("statement") << "TS_Kraj; DROP TABLE TS_Kraj";
        QTest::newRow("empty") << "";
    }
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
