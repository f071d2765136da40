#include "TestEnvironment.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/KopiaBazy.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "load/KomorkiKalendarza.h"
#include "maintenance/UstawieniaReguly.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

using namespace core;

class DatabaseTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

    static QStringList columnsOf(QSqlDatabase db, const QString &table)
    {
        QStringList out;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            out << q.value(1).toString();
        return out;
    }

    static QString storedVersion()
    {
        QSqlQuery q(ConBaza());
        q.exec(QStringLiteral("SELECT Wersja FROM TS_Ustawienia ORDER BY ID"));
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }

    static QStringList driversOf(QSqlDatabase db)
    {
        QSqlQuery q(db);
        q.exec("SELECT Opis FROM TS_Kierowcy ORDER BY ID");
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A raw engine statement on a connection of the test's own (no driver in between).
    static int rawExec(sqlite3 *db, const char *sql)
    {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }

    // Another program on the same file, in a thread of its own: it takes the lock that `begin`
    // takes, tells when it holds it, and keeps it for `holdMs`.
    // Another program's connection holds the lock `begin` takes until `letGo` returns (run in
    // its thread while it holds it), then commits.
    static std::thread holdLock(const QString &path, const QString &key, const char *begin,
                                std::function<void()> letGo, std::promise<bool> &held)
    {
        return std::thread([path, key, begin, letGo, &held] {
            sqlite3 *db = nullptr;
            bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                      nullptr) == SQLITE_OK;
            const QByteArray k = key.toUtf8();
            ok = ok && sqlite3_key(db, k.constData(), int(k.size())) == SQLITE_OK;
            ok = ok && rawExec(db, "PRAGMA cipher_page_size = 4096") == SQLITE_OK;
            ok = ok && rawExec(db, begin) == SQLITE_OK;
            // A read lock is only taken by reading.
            ok = ok && rawExec(db, "SELECT count(*) FROM TS_Kierowcy") == SQLITE_OK;
            held.set_value(ok);
            letGo();
            rawExec(db, "COMMIT");
            sqlite3_close(db);
        });
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void newFileHasTheWholeSchema()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlDatabase db = ConBaza();
        for (int i = 0; i < kTableCount; ++i) {
            const TableDef &t = schemaTables().at(i);
            QStringList expected{QStringLiteral("ID")};
            for (const ColumnDef &c : t.columns)
                expected << c.name;
            expected << QStringLiteral("IDTemp");
            QCOMPARE(columnsOf(db, t.name), expected);
        }
        // Spot checks of the column list against the data model.
        QCOMPARE(schemaColumns(1).size(), 52);
        QCOMPARE(schemaColumns(3).at(16).name, QStringLiteral("1Telefon1"));
        QCOMPARE(schemaColumns(2).at(54).name, QStringLiteral("IDUni"));
    }

    void bitColumnsAreNotNullWithDefaultZero()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(TS_Wektor)")));
        int bits = 0;
        while (q.next()) {
            const QString name = q.value(1).toString();
            if (name.startsWith('P') && name.mid(1).toInt() > 0) {
                ++bits;
                QCOMPARE(q.value(2).toString().toLower(), QStringLiteral("bit"));
                QCOMPARE(q.value(3).toInt(), 1);
                QCOMPARE(q.value(4).toString(), QStringLiteral("0"));
            } else if (name != QLatin1String("ID")) {
                QCOMPARE(q.value(3).toInt(), 0);
            }
        }
        QCOMPARE(bits, 50);
        // A row that leaves the flags out stores 0 there, every other column Null.
        const int id = insertRow(ConBaza(), "TS_Wektor", {"UserN"}, {"x"});
        QVERIFY(id > 0);
        QSqlQuery r(ConBaza());
        r.prepare("SELECT P7, Haslo FROM TS_Wektor WHERE ID=?");
        r.addBindValue(id);
        QVERIFY(r.exec() && r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        QVERIFY(r.value(1).isNull());
    }

    void idsCountFromOne()
    {
        QVERIFY(env->openMainDatabase(false));
        QCOMPARE(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"a"}), 1);
        QCOMPARE(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"b"}), 2);
    }

    void newFileIsProtectedAndUpgraded()
    {
        QVERIFY(!QFile::exists(plikBazy()));
        QVERIFY(env->openMainDatabase(false));
        QCOMPARE(state().BazaZHaslem, -1);
        QCOMPARE(storedVersion(), wersjaSchematu());
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Ustawienia") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        closeConnection(kConBaza);

        QVERIFY(!openDatabaseFile("probe", plikBazy(), QString(), false));
        QVERIFY(!openDatabaseFile("probe", plikBazy(), QStringLiteral("wrong key"), false));
        QVERIFY(openDatabaseFile("probe", plikBazy(), hasloBazy(), false));
        closeConnection("probe");
    }

    void passwordComesFromTheSettings()
    {
        QCOMPARE(hasloBazy(), QStringLiteral("Mx7rTq2bWnZ"));
        QSettings s(QStringLiteral("Kolvera"), QStringLiteral("Kolvera"));
        s.setValue("Baza/HasloBazy", "another");
        s.sync();
        QCOMPARE(hasloBazy(), QStringLiteral("another"));
        QVERIFY(env->openMainDatabase(false));
        closeConnection(kConBaza);
        QVERIFY(!openDatabaseFile("probe", plikBazy(), "Mx7rTq2bWnZ", false));
        QVERIFY(openDatabaseFile("probe", plikBazy(), "another", false));
        closeConnection("probe");
    }

    void plainFileOpensWithoutPassword()
    {
        QVERIFY(openDatabaseFile("plain", plikBazy(), QString(), true));
        closeConnection("plain");
        state().TypBazy = 1;
        OpenBaza(0);
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(state().BazaZHaslem, 0);
    }

    void unreadableFileLeavesPasswordFlagClear()
    {
        QFile f(plikBazy());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
        f.close();
        state().TypBazy = 1;
        OpenBaza(0);
        QCOMPARE(state().WynikOK, 0);
        QCOMPARE(state().BazaZHaslem, 0);
        UpgradeBaza();
        QVERIFY(env->host().messageTexts().contains("Błąd podczas tworzenia tablicy !"));
    }

    void upgradeDecision_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("same") << QVariant("02040077") << false;
        QTest::newRow("older") << QVariant("02040076") << true;
        QTest::newRow("shorter") << QVariant("2040077") << true;
        QTest::newRow("newer") << QVariant("02050000") << false;
        QTest::newRow("null") << QVariant() << true;
        QTest::newRow("empty") << QVariant("") << true;
    }
    void upgradeDecision()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, upgrade);
        QCOMPARE(needsUpgrade(stored, QStringLiteral("02040077")), upgrade);
    }

    void zeroPad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("result");
        QTest::newRow("7") << "7" << 3 << "007";
        QTest::newRow("1234") << "1234" << 3 << "1234";
        QTest::newRow("empty") << "" << 2 << "00";
    }
    void zeroPad()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, result);
        QCOMPARE(ZeroPad(text, width), result);
    }

    void newerDatabaseIsUsedUnchanged()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("UPDATE TS_Ustawienia SET Wersja='99000000'"));
        QVERIFY(q.exec("CREATE TABLE TS_Extra (ID INTEGER)"));
        QVERIFY(q.exec("DROP INDEX IX_Klienci_Lista"));
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(storedVersion(), QStringLiteral("99000000"));
        QSqlQuery i(ConBaza());
        QVERIFY(i.exec("SELECT name FROM sqlite_master WHERE name='IX_Klienci_Lista'"));
        QVERIFY(!i.next());
    }

    void olderDatabaseGetsMissingColumnsAndKeepsItsRows()
    {
        QVERIFY(openDatabaseFile(kConBaza, plikBazy(), QString(), true));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("CREATE TABLE TS_Klienci (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "nazwisko varchar(20))"));
        QVERIFY(q.exec("INSERT INTO TS_Klienci (nazwisko) VALUES ('Kowalski')"));
        QVERIFY(q.exec("CREATE TABLE TS_Ustawienia (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "wersja varchar(10))"));
        QVERIFY(q.exec("INSERT INTO TS_Ustawienia (wersja) VALUES ('00009000')"));
        closeConnection(kConBaza);

        state().TypBazy = 1;
        OpenBaza(0);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QVERIFY(env->host().messages.isEmpty());
        const QStringList cols = columnsOf(ConBaza(), "TS_Klienci");
        // The existing column is kept as it was (lower case, other size) and not added again.
        QCOMPARE(cols.first(), QStringLiteral("ID"));
        QCOMPARE(cols.at(1), QStringLiteral("nazwisko"));
        QCOMPARE(cols.filter(QRegularExpression("^nazwisko$", QRegularExpression::CaseInsensitiveOption)).size(), 1);
        QCOMPARE(cols.last(), QStringLiteral("IDTemp"));
        QCOMPARE(storedVersion(), wersjaSchematu());
        QSqlQuery r(ConBaza());
        QVERIFY(r.exec("SELECT Nazwisko FROM TS_Klienci") && r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("Kowalski"));
        QVERIFY(TableExists(ConBaza(), "TS_Auto_Kierowca"));
    }

    void failedColumnLeavesVersionForTheNextStart()
    {
        // A view in place of a table: it cannot be created nor get columns.
        QVERIFY(openDatabaseFile(kConBaza, plikBazy(), QString(), true));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("CREATE VIEW TS_Kierowcy AS SELECT 1 AS ID"));
        closeConnection(kConBaza);

        state().TypBazy = 1;
        OpenBaza(0);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, 0);
        const QStringList texts = env->host().messageTexts();
        QVERIFY(!texts.isEmpty());
        QVERIFY(texts.first().startsWith("Błąd podczas generowania pola"));
        QVERIFY(texts.first().contains("Numer błędu: "));
        QVERIFY(texts.first().contains("Opis błędu: "));
        QCOMPARE(env->host().messages.first().icon, 16);
        QCOMPARE(env->host().messages.first().caption, QStringLiteral("UWAGA !!!"));
        // Other tables were still completed, the settings row exists, the version is not set.
        QVERIFY(FieldExists(ConBaza(), "TS_Auto_Kierowca", "Opis"));
        QCOMPARE(storedVersion(), QString());

        // Once the obstacle is gone, the next start upgrades and stamps the version.
        QSqlQuery d(ConBaza());
        QVERIFY(d.exec("DROP VIEW TS_Kierowcy"));
        env->host().messages.clear();
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(storedVersion(), wersjaSchematu());
        QVERIFY(FieldExists(ConBaza(), "TS_Kierowcy", "Opis"));
    }

    void addMissingFields_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("drivers") << "TS_Kierowcy" << 8
                                 << QStringList{"ID", "Opis", "Tozsamosc", "IDTemp"};
        QTest::newRow("assignments") << "TS_Auto_Kierowca" << 9
                                     << QStringList{"ID", "Data", "IDA", "IDK", "Opis", "IDTemp"};
        QTest::newRow("outside the list") << "TS_Inne" << 12 << QStringList{"ID", "IDTemp"};
    }
    void addMissingFields()
    {
        QFETCH(QString, table);
        QFETCH(int, index);
        QFETCH(QStringList, columns);
        QVERIFY(openDatabaseFile("work", env->path("work.db"), QString(), true));
        QSqlDatabase db = QSqlDatabase::database("work", false);
        QVERIFY(CreateTable(db, table));
        state().WynikOK = -1;
        QVERIFY(AddMissingFields(db, table, index));
        QCOMPARE(columnsOf(db, table), columns);
        // Called again it adds nothing.
        QVERIFY(AddMissingFields(db, table, index));
        QCOMPARE(columnsOf(db, table), columns);
        QCOMPARE(state().WynikOK, -1);
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        while (q.next()) {
            if (q.value(1).toString() == "Opis")
                QCOMPARE(q.value(2).toString(), QStringLiteral("varchar (10)"));
        }
        db = QSqlDatabase();
        closeConnection("work");
    }

    // A page cache set for a while holds for its own schema only and the former size comes
    // back, also on an attached file.
    void pageCacheSetForAWhile()
    {
        QVERIFY(openDatabaseFile("work", env->path("work.db"), QString(), true));
        {
            QSqlDatabase db = QSqlDatabase::database("work", false);
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS other")
                               .arg(env->path("other.db"))));
            const auto size = [&db](const QString &schema) {
                QSqlQuery s(db);
                return s.exec("PRAGMA " + schema + ".cache_size") && s.next()
                           ? s.value(0).toLongLong()
                           : 0;
            };
            const qint64 mainBefore = size("main");
            const qint64 otherBefore = size("other");
            QVERIFY(mainBefore != -300000 && otherBefore != -300000);
            {
                const PageCache more(db, 300000, QStringLiteral("other"));
                QCOMPARE(size("other"), qint64(-300000));
                QCOMPARE(size("main"), mainBefore);
                {
                    const PageCache less(db, 2000);
                    QCOMPARE(size("main"), qint64(-2000));
                }
                QCOMPARE(size("main"), mainBefore);
            }
            QCOMPARE(size("other"), otherBefore);
        }
        closeConnection("work");
    }

    void tableWithoutIdGetsPlainId()
    {
        QVERIFY(openDatabaseFile("work", env->path("work.db"), QString(), true));
        QSqlDatabase db = QSqlDatabase::database("work", false);
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE TS_Kraj (Kraj varchar(50))"));
        QVERIFY(q.exec("INSERT INTO TS_Kraj (Kraj) VALUES ('Polska')"));
        QVERIFY(AddMissingFields(db, "TS_Kraj", 4));
        QCOMPARE(columnsOf(db, "TS_Kraj"),
                 (QStringList{"Kraj", "ID", "PowrotPo", "Waluta", "Tozsamosc", "IDTemp"}));
        // A row of before gets no identity: each copy of it would get another.
        QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Kraj WHERE Tozsamosc IS NULL") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        q = QSqlQuery();
        db = QSqlDatabase();
        closeConnection("work");
    }

    void indexesAreCreated()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'IX_%' "
                       "ORDER BY name"));
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        QCOMPARE(names, (QStringList{"IX_Auto_Kierowca_Data", "IX_Klienci_DataLP",
                                     "IX_Klienci_IDUni", "IX_Klienci_Kategoria",
                                     "IX_Klienci_Lista", "IX_Klienci_Miejscowosc",
                                     "IX_Klienci_Nazwy", "IX_Klienci_ZrodloKlucza",
                                     "IX_Zgloszenia_Data",
                                     "IX_Zgloszenia_DataA1",
                                     "IX_Zgloszenia_DataA2", "IX_Zgloszenia_DoNaprawy",
                                     "IX_Zgloszenia_IDP", "IX_Zgloszenia_IDUni",
                                     "IX_Zgloszenia_NrZP", "IX_Zgloszenia_ZrodloKlucza"}));
    }

    void encryptedFilesUseLargePages()
    {
        QVERIFY(env->openMainDatabase(false));
        closeConnection(kConBaza);
        // 4 KiB pages: the file grows in steps of 4096 bytes.
        QCOMPARE(QFileInfo(plikBazy()).size() % 4096, 0);
    }

    void transactionRollsBackUnlessCommitted()
    {
        QVERIFY(env->openMainDatabase(false));
        {
            Transaction tx(ConBaza());
            QVERIFY(tx.isActive());
            insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"gone"});
        }
        {
            Transaction tx(ConBaza());
            insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"kept"});
            QVERIFY(tx.commit());
        }
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT Opis FROM TS_Kierowcy"));
        QStringList all;
        while (q.next())
            all << q.value(0).toString();
        QCOMPARE(all, QStringList{"kept"});
    }

    void failedCommitRollsBack()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery(ConBaza()).exec("PRAGMA busy_timeout = 100");
        QVERIFY(openDatabaseFile("reader", plikBazy(), hasloBazy(), false));
        {
            // The reader holds its read lock for as long as its statement is open.
            QSqlQuery r(QSqlDatabase::database("reader", false));
            QVERIFY(r.exec("SELECT ID FROM TS_Ustawienia") && r.next());
            Transaction tx(ConBaza());
            QVERIFY(tx.isActive());
            QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"lost"}) > 0);
            QVERIFY(!tx.commit());
            QVERIFY(!tx.error().isEmpty());
            QVERIFY(!tx.isActive());
        }
        closeConnection("reader");
        // The connection is out of the transaction: a later write is stored, not lost at the
        // close.
        QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"later"}) > 0);
        closeConnection(kConBaza);
        QVERIFY(openDatabaseFile("check", plikBazy(), hasloBazy(), false));
        QCOMPARE(driversOf(QSqlDatabase::database("check", false)), QStringList{"later"});
        closeConnection("check");
    }

    void failedStepDoesNotBlockTheCommit()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery(ConBaza()).exec("PRAGMA busy_timeout = 100");
        QSqlQuery busy(ConBaza());
        {
            // Another program writes for longer than we wait: our write fails on the lock, and
            // a transaction of ours fails at its start, not halfway through.
            // It lets go once both were refused, however long they took.
            std::promise<bool> held;
            std::promise<void> refused;
            std::thread other =
                holdLock(plikBazy(), hasloBazy(), "BEGIN IMMEDIATE",
                         [done = refused.get_future().share()] { done.wait(); }, held);
            auto letGo = qScopeGuard([&] {
                refused.set_value();
                other.join();
            });
            QVERIFY(held.get_future().get());
            QVERIFY(!busy.exec("INSERT INTO TS_Kierowcy (Opis) VALUES ('busy')"));
            {
                Transaction early(ConBaza());
                QVERIFY(!early.isActive());
                QVERIFY(!early.error().isEmpty());
            }
        }
        // The failed statement (still held by its query object) does not stay "in progress".
        Transaction tx(ConBaza());
        QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"kept"}) > 0);
        QVERIFY2(tx.commit(), qPrintable(tx.error()));
        QCOMPARE(driversOf(ConBaza()), QStringList{"kept"});
    }

    void writeWaitsForAnotherConnectionsRead_data()
    {
        QTest::addColumn<QByteArray>("begin");
        QTest::newRow("a read") << QByteArray("BEGIN");
        QTest::newRow("a write") << QByteArray("BEGIN IMMEDIATE");
    }
    void writeWaitsForAnotherConnectionsRead()
    {
        QFETCH(QByteArray, begin);
        QVERIFY(env->openMainDatabase(false));
        // The other connection lets go a while after this one has begun its write; it says so
        // just before.
        std::promise<bool> held;
        std::promise<void> writing;
        std::atomic<bool> letGo = false;
        std::thread other = holdLock(
            plikBazy(), hasloBazy(), begin.constData(),
            [started = writing.get_future().share(), &letGo] {
                started.wait();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                letGo = true;
            },
            held);
        QVERIFY(held.get_future().get());
        // The busy wait: the write waits until the other connection lets go, then succeeds.
        writing.set_value();
        Transaction tx(ConBaza());
        const int id = insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"waited"});
        const bool committed = tx.commit();
        const bool afterTheOther = letGo;
        other.join();
        QVERIFY2(id > 0 && committed, qPrintable(tx.error()));
        QVERIFY(afterTheOther);
        QCOMPARE(driversOf(ConBaza()), QStringList{"waited"});
    }

    // The file copied as it lies, under a read lock: the copy opens under the same key and holds
    // the same rows, and the lock is gone afterwards (another program writes without waiting).
    void fileCopiedUnderReadLockIsTheDatabase()
    {
        QVERIFY(env->openMainDatabase(false));
        for (const char *name : {"Adam", "Ewa", "Zenon"})
            QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {name}) > 0);
        const QString copy = env->path(QStringLiteral("kopia.db"));

        QVERIFY(kopiujPlikBazy(ConBaza(), copy, 1000));

        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(plikBazy().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        const QByteArray key = hasloBazy().toUtf8();
        sqlite3_key(other, key.constData(), int(key.size()));
        rawExec(other, "PRAGMA cipher_page_size = 4096");
        // No busy wait: the write goes through at once or fails.
        QCOMPARE(rawExec(other, "INSERT INTO TS_Kierowcy (Opis) VALUES ('Potem')"), SQLITE_OK);
        sqlite3_close(other);
        QVERIFY(openDatabaseFile(QStringLiteral("kopia"), copy, hasloBazy(), false));
        QCOMPARE(driversOf(QSqlDatabase::database(QStringLiteral("kopia"), false)),
                 (QStringList{"Adam", "Ewa", "Zenon"}));
        closeConnection(QStringLiteral("kopia"));
        QCOMPARE(driversOf(ConBaza()), (QStringList{"Adam", "Ewa", "Zenon", "Potem"}));
    }

    // Where the file alone is not the database, or the lock could not be let go in time, the
    // copy gives up; the connection is left as it was and keeps working.
    void fileCopyGivesUp_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("a transaction of the connection open") << "transaction";
        QTest::newRow("a write-ahead log") << "wal";
        QTest::newRow("no time for it") << "time";
    }
    void fileCopyGivesUp()
    {
        QFETCH(QString, why);
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery q(ConBaza());
        if (why == QLatin1String("wal"))
            QVERIFY(q.exec("PRAGMA journal_mode = WAL"));
        std::optional<Transaction> tx;
        if (why == QLatin1String("transaction"))
            tx.emplace(ConBaza());
        QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"Adam"}) > 0);

        QVERIFY(!kopiujPlikBazy(ConBaza(), env->path(QStringLiteral("kopia.db")),
                                why == QLatin1String("time") ? -1 : 1000));

        if (tx)
            QVERIFY(tx->commit());
        QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"Ewa"}) > 0);
        QCOMPARE(driversOf(ConBaza()), (QStringList{"Adam", "Ewa"}));
    }

    void statementOfAClosedConnectionSaysWhy()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery q(ConBaza());
        QVERIFY(q.prepare("SELECT ID FROM TS_Kierowcy WHERE ID=?"));
        q.addBindValue(1);
        ConBaza().close();
        QVERIFY(!q.exec());
        QVERIFY(!q.lastError().text().trimmed().isEmpty());
        // Closed and opened again: the old statement is gone with the old connection.
        QVERIFY(ConBaza().open(QString(), hasloBazy()));
        q.addBindValue(1);
        QVERIFY(!q.exec());
        QVERIFY(!q.lastError().text().trimmed().isEmpty());
    }

    void cipherSettingsArePinned()
    {
        QVERIFY(env->openMainDatabase(false));
        insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"old"});
        closeConnection(kConBaza);

        // A library whose defaults differ (as SQLCipher 4's do: more rounds, other hashes)
        // still opens the file, since the driver names every setting the file was written with.
        sqlite3 *defaults = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &defaults), SQLITE_OK);
        const char *newer[] = {
            "PRAGMA cipher_default_kdf_iter = 256000",
            "PRAGMA cipher_default_page_size = 1024",
            "PRAGMA cipher_default_use_hmac = OFF",
            "PRAGMA cipher_default_kdf_algorithm = PBKDF2_HMAC_SHA512",
            "PRAGMA cipher_default_hmac_algorithm = HMAC_SHA512",
        };
        for (const char *sql : newer)
            rawExec(defaults, sql);
        const bool opened = openDatabaseFile("probe", plikBazy(), hasloBazy(), false);
        QStringList rows;
        if (opened)
            rows = driversOf(QSqlDatabase::database("probe", false));
        closeConnection("probe");
        const char *older[] = {
            "PRAGMA cipher_default_kdf_iter = 64000",
            "PRAGMA cipher_default_page_size = 1024",
            "PRAGMA cipher_default_use_hmac = ON",
            "PRAGMA cipher_default_kdf_algorithm = PBKDF2_HMAC_SHA1",
            "PRAGMA cipher_default_hmac_algorithm = HMAC_SHA1",
        };
        for (const char *sql : older)
            rawExec(defaults, sql);
        sqlite3_close(defaults);
        QVERIFY(opened);
        QCOMPARE(rows, QStringList{"old"});
    }

    void emptyFileBecomesAnEncryptedDatabase_data()
    {
        QTest::addColumn<bool>("emptyFile");
        QTest::addColumn<bool>("emptySetting");
        QTest::newRow("zero-length file") << true << false;
        QTest::newRow("empty password setting") << false << true;
    }
    void emptyFileBecomesAnEncryptedDatabase()
    {
        QFETCH(bool, emptyFile);
        QFETCH(bool, emptySetting);
        if (emptyFile) {
            QFile f(plikBazy());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (emptySetting)
            writeSetting("Baza", "HasloBazy", QString());
        QCOMPARE(hasloBazy(), QStringLiteral("Mx7rTq2bWnZ"));
        QVERIFY(env->openMainDatabase(false));
        QCOMPARE(state().BazaZHaslem, -1);
        closeConnection(kConBaza);
        QVERIFY(QFileInfo(plikBazy()).size() > 0);
        QVERIFY(!openDatabaseFile("probe", plikBazy(), QString(), false));
        QVERIFY(openDatabaseFile("probe", plikBazy(), "Mx7rTq2bWnZ", false));
        closeConnection("probe");
    }

    void mainFileIsReadableByItsOwnerOnly()
    {
        QVERIFY(env->openMainDatabase(false));
        QCOMPARE(QFileInfo(plikBazy()).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                        | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(QFileInfo(plikBazy()).permissions().testFlag(QFile::ReadOwner));
    }

    void fileThatCannotBeCreatedSaysWhy()
    {
        // A file where the folder should be: the database cannot be made in it (root can
        // write into any folder, so a read-only one would prove nothing here).
        QFile blocker(env->path("plik"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        state().KatalogDanych = env->path("plik/dane");
        state().TypBazy = 1;
        OpenBaza(0);
        QCOMPARE(state().WynikOK, 0);
        const QString text = ConBaza().lastError().text();
        QVERIFY2(!text.contains("Nie znaleziono pliku bazy danych."), qPrintable(text));
        QVERIFY2(text.contains("Nie można utworzyć pliku bazy danych."), qPrintable(text));
        QVERIFY2(text.contains("plik/dane/Kolvera.db"), qPrintable(text));
    }

    // A long read takes its rows straight from the engine: each row not yet fetched, once and in
    // order (the one exec stepped to included), its columns what value() gives; an engine error
    // on a later row fails the read with the error on the query, and leaves no statement in
    // progress.
    void rowsStraightFromTheEngine()
    {
        QVERIFY(env->openMainDatabase(false));
        const QString sql = QStringLiteral(
            "SELECT 7, 'Łódź', 2.5, NULL, x'00ff' UNION ALL SELECT -1, '', NULL, 'a', ''");
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec(sql));
        QList<QVariantList> fetched;
        while (q.next()) {
            fetched << QVariantList{};
            for (int c = 0; c < 5; ++c)
                fetched.last() << q.value(c);
        }
        QCOMPARE(fetched.size(), 2);
        const auto read = [](QSqlQuery &query, QList<QVariantList> &rows) {
            return forEachRow(query, [&rows](sqlite3_stmt *s) {
                rows << QVariantList{};
                for (int c = 0; c < 5; ++c)
                    rows.last() << columnValue(s, c);
            });
        };
        QVERIFY(q.exec(sql));
        QList<QVariantList> handed;
        QVERIFY(read(q, handed));
        QCOMPARE(handed.size(), fetched.size());
        for (int r = 0; r < handed.size(); ++r) {
            for (int c = 0; c < 5; ++c) {
                // A Null without a declared type is a null value of any type.
                QCOMPARE(handed[r][c].isNull(), fetched[r][c].isNull());
                if (!handed[r][c].isNull())
                    QCOMPARE(handed[r][c], fetched[r][c]);
            }
        }
        QVERIFY(!q.next());

        // Rows already fetched are not handed again.
        QVERIFY(q.exec(sql));
        QVERIFY(q.next());
        handed.clear();
        QVERIFY(read(q, handed));
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed[0][1].toString(), QString());

        // A reader that stops at a row: nothing after it is handed, the query is at its end and
        // the engine's statement is no longer in progress (it would keep the file's read open).
        for (const int stopAt : {1, 2}) {
            QVERIFY(q.exec(sql));
            int seen = 0;
            QVERIFY(forEachRowWhile(q, [&seen, stopAt](sqlite3_stmt *) { return ++seen < stopAt; }));
            QCOMPARE(seen, stopAt);
            QVERIFY(!q.next());
            QCOMPARE(sqlite3_stmt_busy(static_cast<sqlite3_stmt *>(q.result()->handle().value<void *>())),
                     0);
        }

        QVERIFY(q.exec("SELECT abs(v) FROM (SELECT 1 AS v UNION ALL "
                       "SELECT -9223372036854775808 UNION ALL SELECT 3)"));
        int rows = 0;
        QVERIFY(!forEachRow(q, [&rows](sqlite3_stmt *) { ++rows; }));
        QCOMPARE(rows, 1);
        QVERIFY(q.lastError().isValid());
        Transaction tx(ConBaza());
        QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"after"}) > 0);
        QVERIFY2(tx.commit(), qPrintable(tx.error()));
    }

    // A query prepared once and run again for each of many values hands the rows of each run,
    // with the values bound that run, and only those; a reader that stops leaves no statement in
    // progress; a wrong number of values or a query not prepared fails with its error.
    void preparedQueryRunAgain()
    {
        QVERIFY(env->openMainDatabase(false));
        for (const char *name : {"Polska", "Niemcy", "Łotwa"})
            QVERIFY(insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {QString::fromUtf8(name)}) > 0);
        QSqlQuery q(ConBaza());
        QVERIFY(q.prepare("SELECT ID, Opis FROM TS_Kierowcy WHERE Opis=? OR ID>=? ORDER BY ID"));
        const auto run = [&q](const QVariantList &values, int stopAfter = -1) {
            QStringList rows;
            const bool ok = runForEachRow(q, values, [&rows, stopAfter](sqlite3_stmt *s) {
                rows << QStringLiteral("%1 %2").arg(columnValue(s, 0).toInt()).arg(
                            columnValue(s, 1).toString());
                return rows.size() != stopAfter;
            });
            return ok ? rows : QStringList{QStringLiteral("failed")};
        };
        QCOMPARE(run({QStringLiteral("Łotwa"), 9}), QStringList{"3 Łotwa"});
        QCOMPARE(run({QStringLiteral("Polska"), 2}),
                 (QStringList{"1 Polska", "2 Niemcy", "3 Łotwa"}));
        QCOMPARE(run({QString(), 9}), QStringList());
        QCOMPARE(run({QStringLiteral("x"), 1}, 1), QStringList{"1 Polska"});
        QCOMPARE(sqlite3_stmt_busy(static_cast<sqlite3_stmt *>(q.result()->handle().value<void *>())),
                 0);
        QCOMPARE(run({QStringLiteral("Polska")}), QStringList{"failed"});
        QVERIFY(q.lastError().text().contains("Liczba wartości"));
        // The query is still the one prepared, and exec() runs it as ever.
        q.addBindValue(QStringLiteral("Niemcy"));
        q.addBindValue(9);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("Niemcy"));
        QVERIFY(!q.next());

        QSqlQuery niePrzygotowane(ConBaza());
        QVERIFY(!runForEachRow(niePrzygotowane, {}, [](sqlite3_stmt *) { return true; }));
    }

    void oneStatementPerQuery()
    {
        QVERIFY(env->openMainDatabase(false));
        QSqlQuery q(ConBaza());
        QVERIFY(!q.exec("SELECT 1; DELETE FROM TS_Kraj"));
    }

    void serverConnectionTextKeepsValuesInside()
    {
        auto &s = state();
        s.SterownikODBC = "SQL Server";
        s.SerwerSQL = "srv";
        s.NazwaBazySQL = "Kolvera";
        s.UzytkownikSQL = "";
        s.HasloSQL = "a;b}c";
        QCOMPARE(serverConnectionText(),
                 QStringLiteral("DRIVER=SQL Server;SERVER=srv;DATABASE=Kolvera;UID=;"
                                "PWD={a;b}}c};"));
        s.HasloSQL = " x";
        QVERIFY(serverConnectionText().endsWith("PWD={ x};"));
        QVERIFY(!serverConnectionTextMasked().contains("a;b"));
    }

    // Writes whose failure the operator reads as a message: with the file held by another
    // connection's write transaction past this connection's wait, each says the file is busy in
    // those words alone and changes nothing; any other failure keeps its heading, the engine's
    // number and its text.
    void zajetyPlik_data()
    {
        QTest::addColumn<QString>("zapis");
        QTest::addColumn<bool>("zajety"); // else the statement fails for another reason
        const std::pair<const char *, const char *> zapisy[] = {
            {"pole", "a field added"},
            {"ustawienia", "the settings saved"},
            {"obciazenie", "a statement under the load calendar's heading"}};
        for (const auto &[zapis, nazwa] : zapisy)
            for (bool zajety : {true, false})
                QTest::addRow("%s, %s", nazwa, zajety ? "file busy" : "other failure")
                    << QString::fromLatin1(zapis) << zajety;
    }
    void zajetyPlik()
    {
        QFETCH(QString, zapis);
        QFETCH(bool, zajety);
        QVERIFY(env->openMainDatabase());
        QSqlDatabase a = ConBaza();
        QVERIFY(QSqlQuery(a).exec(QStringLiteral("PRAGMA busy_timeout = 200")));
        const auto dniPo = [&a] {
            QSqlQuery q(a);
            return q.exec(QStringLiteral("SELECT DniPo FROM TS_Ustawienia")) && q.next()
                       ? q.value(0)
                       : QVariant();
        };
        const QVariant dniPrzed = dniPo();
        const QString tabela = zajety ? QStringLiteral("TS_Ustawienia") : QStringLiteral("TS_Brak");
        const QString drugie = QStringLiteral("stanowisko_b");
        QSqlDatabase b;
        if (zajety) {
            b = TestEnvironment::drugieStanowisko(drugie);
            QVERIFY(b.transaction());
        } else if (zapis == "ustawienia") {
            QVERIFY(QSqlQuery(a).exec(QStringLiteral("ALTER TABLE TS_Ustawienia RENAME TO T_U")));
        }
        QString tekst;    // what the operator is shown
        QString naglowek; // the message's first line for another failure
        if (zapis == "pole") {
            env->host().messages.clear();
            QVERIFY(!AddField(a, tabela, QStringLiteral("NowePole"), ColumnType::Int, 0));
            tekst = env->host().messageTexts().join(QLatin1Char('|'));
            naglowek = QStringLiteral("Błąd podczas generowania pola");
        } else if (zapis == "ustawienia") {
            maintenance::UstawieniaDoZapisu u;
            u.DniPo = 99;
            const maintenance::WynikZapisuUstawien w = maintenance::zapiszUstawienia(u);
            QVERIFY(!w.ok);
            tekst = w.blad;
        } else {
            QSqlQuery q(a);
            QVERIFY(!q.exec(QStringLiteral("UPDATE %1 SET DniPo=99").arg(tabela)));
            naglowek = QStringLiteral("Błąd podczas wyznaczania obciążenia");
            tekst = load::tekstBleduBazy(naglowek, q.lastError());
        }
        if (zajety) {
            b.rollback();
            b = QSqlDatabase();
            closeConnection(drugie);
            QCOMPARE(tekst, QStringLiteral("Baza danych jest zajęta przez inne stanowisko. "
                                           "Spróbuj ponownie później."));
            QVERIFY(!columnsOf(a, QStringLiteral("TS_Ustawienia")).contains("NowePole"));
            QCOMPARE(dniPo(), dniPrzed);
        } else {
            const QString poczatek = QStringLiteral("Numer błędu: 1") + QChar(13) +
                                     QStringLiteral("Opis błędu: ");
            QVERIFY2(tekst.startsWith(naglowek.isEmpty() ? poczatek
                                                         : naglowek + QChar(13) + poczatek),
                     qPrintable(tekst));
            QVERIFY2(tekst.size() > naglowek.size() + poczatek.size() + 1, qPrintable(tekst));
        }
    }

    // Every code with which the engine says another connection holds the file or a table: busy
    // (5) and locked (6), and each of their extended codes, which carry the primary code in the
    // low byte. The other failures, extended ones among them, are not a busy file.
    void kodyZajetegoPliku_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("zajety");
        const std::tuple<const char *, int, bool> kody[] = {
            {"BUSY", SQLITE_BUSY, true},
            {"LOCKED (a table locked)", SQLITE_LOCKED, true},
            {"BUSY_RECOVERY", SQLITE_BUSY_RECOVERY, true},
            {"BUSY_SNAPSHOT", SQLITE_BUSY_SNAPSHOT, true},
            {"BUSY_TIMEOUT", SQLITE_BUSY | (3 << 8), true}, // newer engines
            {"LOCKED_SHAREDCACHE", SQLITE_LOCKED_SHAREDCACHE, true},
            {"LOCKED_VTAB", SQLITE_LOCKED | (2 << 8), true}, // newer engines
            {"OK", SQLITE_OK, false},
            {"ERROR", SQLITE_ERROR, false},
            {"ABORT", SQLITE_ABORT, false},
            {"READONLY", SQLITE_READONLY, false},
            {"IOERR_LOCK", SQLITE_IOERR_LOCK, false},
            {"IOERR_READ", SQLITE_IOERR_READ, false},
            {"CORRUPT", SQLITE_CORRUPT, false},
            {"FULL", SQLITE_FULL, false},
            {"CONSTRAINT_UNIQUE", SQLITE_CONSTRAINT_UNIQUE, false},
            {"NOTADB", SQLITE_NOTADB, false}};
        for (const auto &[nazwa, kod, zajety] : kody)
            QTest::addRow("%s (%d)", nazwa, kod) << kod << zajety;
    }
    void kodyZajetegoPliku()
    {
        QFETCH(int, kod);
        QFETCH(bool, zajety);
        QCOMPARE(core::zajetyPlik(kod), zajety);
    }

    // The engine's own failures as the driver reports them, with the extended codes on: a table
    // the connection's own unfinished read holds (6) and a write over a snapshot another
    // connection has moved past (517, in a file with a write-ahead log) are told in the busy
    // words, with the engine's number kept.
    void zajetyPlikWSilniku_data()
    {
        QTest::addColumn<int>("kod");
        QTest::newRow("table locked") << int(SQLITE_LOCKED);
        QTest::newRow("busy snapshot") << int(SQLITE_BUSY_SNAPSHOT);
    }
    void zajetyPlikWSilniku()
    {
        QFETCH(int, kod);
        const QString plik = env->path(QStringLiteral("zajety.db"));
        const QString a = QStringLiteral("silnik_a");
        const QString b = QStringLiteral("silnik_b");
        QVERIFY(openDatabaseFile(a, plik, QString(), true));
        QVERIFY(openDatabaseFile(b, plik, QString(), false));
        QSqlError blad;
        {
            QSqlDatabase da = QSqlDatabase::database(a, false);
            QSqlDatabase db = QSqlDatabase::database(b, false);
            QSqlQuery q(da);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            q.finish();
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, W INTEGER)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO T (W) VALUES (1), (2)")));
            if (kod == SQLITE_LOCKED) {
                QSqlQuery odczyt(da);
                QVERIFY(odczyt.exec(QStringLiteral("SELECT ID FROM T")) && odczyt.next());
                QVERIFY(!q.exec(QStringLiteral("DROP TABLE T")));
                blad = q.lastError();
            } else {
                QVERIFY(q.exec(QStringLiteral("BEGIN")));
                QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && q.next());
                q.finish();
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE T SET W = 3")));
                QVERIFY(!q.exec(QStringLiteral("UPDATE T SET W = 4")));
                blad = q.lastError();
                QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            }
        }
        closeConnection(a);
        closeConnection(b);
        QCOMPARE(blad.nativeErrorCode(), QString::number(kod));
        QCOMPARE(blad.text(), tekstZajetejBazy());
        QCOMPARE(tekstBledu(bladZapytania(blad), QStringLiteral("Błąd zapisu")),
                 tekstZajetejBazy());
    }

    // A server's statement ended as a deadlock with another desk's write, or given up at a row
    // another desk held (past the lock timeout, or changed under a snapshot): nothing of it was
    // written, so the operator reads the busy words (the write may be repeated), not the
    // server's English text, in the message, in the result's text and in the text a write
    // carries on alone; so for a file another desk held, whose engine gives the busy words. Any
    // other number keeps the number and the server's text.
    void czytanieBleduSerwera_data()
    {
        QTest::addColumn<QString>("numer");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("zajeta");
        const QString zakleszczenie = QStringLiteral(
            "ERROR: deadlock detected;\nError while executing the query DETAIL: Process 4711 "
            "waits for ShareLock on transaction 815; blocked by process 4712.");
        const QString czas =
            QStringLiteral("ERROR: canceling statement due to lock timeout;\nError while "
                           "executing the query");
        QTest::newRow("PostgreSQL's deadlock") << QStringLiteral("40P01") << zakleszczenie << true;
        QTest::newRow("SQL Server's deadlock")
            << QStringLiteral("1205")
            << QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Transaction "
                              "(Process ID 52) was deadlocked on lock resources with another "
                              "process and has been chosen as the deadlock victim. Rerun the "
                              "transaction.")
            << true;
        QTest::newRow("PostgreSQL's lock timeout") << QStringLiteral("55P03") << czas << true;
        QTest::newRow("PostgreSQL's serialization failure")
            << QStringLiteral("40001")
            << QStringLiteral("ERROR: could not serialize access due to concurrent update") << true;
        QTest::newRow("SQL Server's lock timeout")
            << QStringLiteral("1222")
            << QStringLiteral("[SQL Server]Lock request time out period exceeded.") << true;
        QTest::newRow("SQL Server's snapshot conflict")
            << QStringLiteral("3960")
            << QStringLiteral("[SQL Server]Snapshot isolation transaction aborted due to update "
                              "conflict.")
            << true;
        QTest::newRow("deadlock among the driver's records")
            << QStringLiteral("1205;3621") << QStringLiteral("[SQL Server]deadlocked") << true;
        QTest::newRow("a file another desk held")
            << QStringLiteral("5") << tekstZajetejBazy() << true;
        QTest::newRow("psqlODBC's own number") << QStringLiteral("1") << zakleszczenie << false;
        QTest::newRow("PostgreSQL's unique key")
            << QStringLiteral("23505")
            << QStringLiteral("ERROR: duplicate key value violates unique constraint") << false;
        QTest::newRow("SQL Server's unique key")
            << QStringLiteral("2627") << QStringLiteral("[SQL Server]Violation of PRIMARY KEY")
            << false;
        QTest::newRow("a number containing a busy one")
            << QStringLiteral("140001") << QStringLiteral("ERROR: something else") << false;
        QTest::newRow("the file's constraint")
            << QStringLiteral("19") << QStringLiteral("UNIQUE constraint failed") << false;
        QTest::newRow("no number") << QString() << QStringLiteral("connection lost") << false;
    }
    void czytanieBleduSerwera()
    {
        QFETCH(QString, numer);
        QFETCH(QString, tekst);
        QFETCH(bool, zajeta);
        const QSqlError e(QString(), tekst, QSqlError::StatementError, numer);
        const BladBazy b = bladZapytania(e);
        QVERIFY(!b.ok);
        QCOMPARE(b.numer, numer.isEmpty() ? QStringLiteral("0") : numer);
        QCOMPARE(zajetaBaza(b), zajeta);
        QCOMPARE(b.opis, zajeta ? tekstZajetejBazy() : tekst);
        QCOMPARE(opisBledu(e), zajeta ? tekstZajetejBazy() : tekst);
        const QString komunikat = tekstBledu(b, QStringLiteral("Błąd zapisu"));
        // The server's words as they were carried before the reading, as a window shows them.
        const QString surowy = tekstBledu({false, b.numer, tekst}, QStringLiteral("Błąd zapisu"));
        if (zajeta) {
            QCOMPARE(komunikat, tekstZajetejBazy());
            QCOMPARE(surowy, tekstZajetejBazy());
        } else {
            const QString oczekiwany = QStringLiteral("Błąd zapisu\rNumer błędu: ") + b.numer +
                                       QStringLiteral("\rOpis błędu: ") + tekst;
            QCOMPARE(komunikat, oczekiwany);
            QCOMPARE(surowy, oczekiwany);
        }
    }

    // A failure that gave no text: the caller's words stand in for it; an error that is none
    // gives nothing.
    void opisBleduBezTekstu()
    {
        const QString brak = QStringLiteral("Nieznany błąd bazy danych.");
        QCOMPARE(opisBledu(QSqlError(QString(), QString(), QSqlError::StatementError,
                                     QStringLiteral("23505")),
                           brak),
                 brak);
        QCOMPARE(opisBledu(QSqlError(), brak), brak);
        QCOMPARE(opisBledu(QSqlError()), QString());
        QCOMPARE(opisBledu(QSqlError(QString(), QString(), QSqlError::StatementError,
                                     QStringLiteral("40P01")),
                           brak),
                 tekstZajetejBazy());
    }
};

QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
