#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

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
        QVERIFY(q.exec("DROP INDEX IX_Klienci_Nazwisko"));
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(storedVersion(), QStringLiteral("99000000"));
        QSqlQuery i(ConBaza());
        QVERIFY(i.exec("SELECT name FROM sqlite_master WHERE name='IX_Klienci_Nazwisko'"));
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
        QTest::newRow("drivers") << "TS_Kierowcy" << 8 << QStringList{"ID", "Opis", "IDTemp"};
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

    void tableWithoutIdGetsPlainId()
    {
        QVERIFY(openDatabaseFile("work", env->path("work.db"), QString(), true));
        QSqlDatabase db = QSqlDatabase::database("work", false);
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE TS_Kraj (Kraj varchar(50))"));
        QVERIFY(AddMissingFields(db, "TS_Kraj", 4));
        QCOMPARE(columnsOf(db, "TS_Kraj"),
                 (QStringList{"Kraj", "ID", "PowrotPo", "Waluta", "IDTemp"}));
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
                                     "IX_Klienci_Nazwisko", "IX_Zgloszenia_Data",
                                     "IX_Zgloszenia_DataA1", "IX_Zgloszenia_DataA2",
                                     "IX_Zgloszenia_IDP", "IX_Zgloszenia_NrZP"}));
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
};

QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
