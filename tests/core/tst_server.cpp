/*
 * Runs the core database layer against a live PostgreSQL server reached over ODBC, giving each
 * test function a database of its own or skipping it when no server is available. Most tests open
 * the connection with OpenBaza, bring the schema up with UpgradeBaza and fill defaults with
 * UstawDomyslne, then check the catalogue, stored rows and shared state() fields such as WynikOK.
 * Several tests open extra named connections, on this thread or another, to act as a second desk,
 * so that schema upgrade and counter locks are checked while two desks work at once. Where no
 * notice is expected, the tests check that the host's collected messages stay empty.
 */
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Lookups.h"
#include "core/Schema.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

using namespace core;

// The server path against the throwaway PostgreSQL that scripts/test starts (psqlODBC).
class ServerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

    // Reads a table's column names from information_schema in definition order. The name is
    // lowered because PostgreSQL stores unquoted identifiers in lower case. The exec result is not
    // checked, so a failed query gives an empty list, which then fails the caller's comparison.
    static QStringList columnsOf(const QString &table)
    {
        QSqlQuery q(ConBaza());
        q.prepare("SELECT column_name FROM information_schema.columns WHERE table_name=? "
                  "ORDER BY ordinal_position");
        q.addBindValue(table.toLower());
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Gives the text of the first host message, or an empty string when there is none, so QVERIFY2
    // can show why a "no messages" check failed.
    QString firstMessage() const
    {
        return env->host().messages.isEmpty() ? QString() : env->host().messages.first().text;
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh environment and a database named after the test function in lower
        // case, for example kolvera_core_rowsandquotedcolumns.
        env = std::make_unique<TestEnvironment>();
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(env->useServerDatabase(QStringLiteral("kolvera_core_%1")
                                           .arg(QTest::currentTestFunction())
                                           .toLower()));
    }
    void cleanup() { env.reset(); }

    void schemaUpgradeAndDefaults()
    {
        OpenBaza(0);
        // WynikOK of -1 is what these tests treat as success; wrongPasswordFailsToOpen expects 0
        // when the open fails.
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(dialectOf(ConBaza()), Dialect::PostgreSQL);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QVERIFY(env->host().messages.isEmpty());

        // Every schema table must show id first, then its defined columns in order, then idtemp
        // last. Names that start with a digit keep their case and others are lowered, so
        // "1Telefon1" stays as written while "Nazwisko" becomes "nazwisko".
        for (int i = 0; i < kTableCount; ++i) {
            const TableDef &t = schemaTables().at(i);
            QStringList expected{QStringLiteral("id")};
            for (const ColumnDef &c : t.columns)
                expected << (c.name.at(0).isDigit() ? c.name : c.name.toLower());
            expected << QStringLiteral("idtemp");
            QCOMPARE(columnsOf(t.name), expected);
        }

        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT data_type, is_nullable, column_default FROM "
                       "information_schema.columns WHERE table_name='ts_wektor' AND "
                       "column_name='p1'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("smallint"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("NO"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("0"));

        // Filling defaults on a fresh database is expected to raise exactly one host message; the
        // second start further down expects none.
        UstawDomyslne();
        QCOMPARE(env->host().messages.size(), 1);
        QCOMPARE(GetKraj(1), QStringLiteral("Poland"));
        FindKraj("United Kingdom");
        QCOMPARE(state().IDKraj, 6);
        FindRegion(QStringLiteral("Cała Anglia"));
        QCOMPARE(state().IDRegion, 6);
        QCOMPARE(KierowcaID("Kierowca 1"), 1);

        // The next start: nothing to upgrade, no notice, no new rows.
        env->host().messages.clear();
        // The second start on the same database must be idempotent: no messages, still 6
        // countries, and the stored Wersja equal to wersjaSchematu().
        OpenBaza(0);
        UpgradeBaza();
        UstawDomyslne();
        QVERIFY(env->host().messages.isEmpty());
        QCOMPARE(IleRekordow("TS_Kraj"), 6);
        QSqlQuery v(ConBaza());
        QVERIFY(v.exec("SELECT Wersja FROM TS_Ustawienia ORDER BY ID") && v.next());
        QCOMPARE(v.value(0).toString(), wersjaSchematu());
    }

    void rowsAndQuotedColumns()
    {
        OpenBaza(0);
        UpgradeBaza();
        // insertRow returns the new row's ID, so on a fresh table the first two inserts give 1 and
        // 2. The apostrophe and the Polish letters check that values round-trip through binding
        // unchanged.
        const int a = insertRow(ConBaza(), "TS_Klienci", {"Nazwisko"}, {"O'Neill"});
        const int b = insertRow(ConBaza(), "TS_Klienci", {"Nazwisko"}, {"Łódź"});
        QCOMPARE(a, 1);
        QCOMPARE(b, 2);
        // The expected text ends with a space after the surname.
        QCOMPARE(GetKlient(2), QStringLiteral("Łódź "));
        QVERIFY(insertRow(ConBaza(), "TS_Zgloszenia", {"Co", "1Telefon1", "2Telefon2"},
                          {"O", "+48123", "+49456"}) > 0);
        QSqlQuery q(ConBaza());
        // ident() lets column names that begin with a digit be used in hand-written SQL.
        QVERIFY(q.exec(QStringLiteral("SELECT %1, %2 FROM TS_Zgloszenia")
                           .arg(ident("1Telefon1"), ident("2Telefon2"))));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("+48123"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("+49456"));
        // With one matching row of ID 1, the expected next number is 2.
        QCOMPARE(NextNr("ID", "TS_Klienci", "Nazwisko=?", {"O'Neill"}), 2);

        {
            // The transaction is left without a commit, so leaving the scope must undo the insert
            // and the count below must be 0.
            Transaction tx(ConBaza());
            insertRow(ConBaza(), "TS_Kierowcy", {"Opis"}, {"gone"});
        }
        QCOMPARE(IleRekordow("TS_Kierowcy", "Opis=?", {"gone"}), 0);
    }

    void emptiedCountryTableGetsHomeCountryAtOne()
    {
        OpenBaza(0);
        UpgradeBaza();
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        // Regions are deleted first because each one points at a country through IDP.
        QVERIFY(q.exec("DELETE FROM TS_Region"));
        QVERIFY(q.exec("DELETE FROM TS_Kraj"));
        // Refilling an emptied country table must put Poland back at ID 1 and give the regions
        // owners in this order.
        UstawDomyslne();
        QCOMPARE(GetKraj(1), QStringLiteral("Poland"));
        QVERIFY(q.exec("SELECT k.Kraj FROM TS_Region r JOIN TS_Kraj k ON k.ID = r.IDP "
                       "ORDER BY r.ID"));
        QStringList owners;
        while (q.next())
            owners << q.value(0).toString();
        QCOMPARE(owners, (QStringList{"Poland", "Germany", "Netherlands", "Belgium", "Luxembourg",
                                      "United Kingdom"}));
        // The server's own counter is not disturbed: the next country gets a free ID.
        QVERIFY(insertRow(ConBaza(), "TS_Kraj", {"Kraj"}, {"Austria"}) > 1);
    }

    void dialectIsDecidedAtEachOpen()
    {
        // A driver that is not there first (the name is never opened), then the real server,
        // on the same connection name.
        const QString name = QStringLiteral("kolvera_dialect");
        // After the failed open, the name reports SqlServer. Opening the same name against the
        // real server must switch it to PostgreSQL, so the dialect is not kept from the first
        // attempt.
        QVERIFY(!openOdbc(name, QStringLiteral("DRIVER={No Such Driver};SERVER=x;")));
        QCOMPARE(dialectOf(QSqlDatabase::database(name, false)), Dialect::SqlServer);
        QVERIFY(openOdbc(name, serverConnectionText()));
        QCOMPARE(dialectOf(QSqlDatabase::database(name, false)), Dialect::PostgreSQL);
        closeConnection(name);
    }

    void realColumnsComeBackAsNumbers()
    {
        OpenBaza(0);
        UpgradeBaza();
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec("SELECT MasaP, EU, P2P FROM TS_Ustawienia ORDER BY ID") && q.next());
        QCOMPARE(q.value(0).typeId(), QMetaType::Double);
        QCOMPARE(q.value(0).toDouble(), 30.0);
        QCOMPARE(q.value(1).typeId(), QMetaType::Double);
        QCOMPARE(q.value(1).toDouble(), 4.0);
        // Shown through the locale like any number, with a decimal comma.
        QVERIFY(q.exec("UPDATE TS_Ustawienia SET MasaP=12.5"));
        QVERIFY(q.exec("SELECT MasaP FROM TS_Ustawienia") && q.next());
        // QLocale() is the test's default locale, which writes 12.5 as 12,5; QVariant's own
        // toString keeps the point.
        QCOMPARE(QLocale().toString(q.value(0).toDouble()), QStringLiteral("12,5"));
        QCOMPARE(q.value(0).toString(), QStringLiteral("12.5"));
        QCOMPARE(q.record().field(0).metaType().id(), int(QMetaType::Double));
    }

    // An older version's rate columns were 4-byte reals: the upgrade makes them hold 8 bytes,
    // each keeping the number it held (Null stays Null), once; the rates are stored as typed
    // from then on, and every other number column stays as it was.
    void upgradeWidensTheRateColumnsKeepingWhatTheyHold()
    {
        OpenBaza(0);
        UpgradeBaza();
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        // Each look on a query of its own: the start reopens the connection.
        const auto typ = [](const char *kolumna) {
            QSqlQuery q(ConBaza());
            q.prepare("SELECT data_type FROM information_schema.columns WHERE "
                      "table_name='ts_ustawienia' AND column_name=?");
            q.addBindValue(QString::fromLatin1(kolumna));
            return q.exec() && q.next() ? q.value(0).toString() : QString();
        };
        for (const char *kolumna : {"eu", "gbp", "chf"})
            QCOMPARE(typ(kolumna), QStringLiteral("double precision"));
        // Turning the rates back into 4-byte reals and clearing Wersja makes the next start
        // upgrade again, as it would on an older database.
        for (const char *kolumna : {"EU", "GBP", "CHF"})
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE TS_Ustawienia ALTER COLUMN %1 TYPE real")
                               .arg(QLatin1String(kolumna))));
        QVERIFY(q.prepare("UPDATE TS_Ustawienia SET EU=?, GBP=?, CHF=?, Wersja=NULL"));
        q.addBindValue(4.3);
        q.addBindValue(25.654321);
        // A typed null double puts Null into CHF, so the test can check that Null survives the
        // widening.
        q.addBindValue(QVariant(QMetaType(QMetaType::Double)));
        QVERIFY(q.exec());
        const auto kursy = [] {
            QSqlQuery q(ConBaza());
            QVariantList out;
            if (q.exec("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID") && q.next())
                out << q.value(0) << q.value(1) << q.value(2);
            return out;
        };
        const QVariantList przed = kursy();
        // A 4-byte real keeps only about seven significant digits, so 25.654321 reads back as
        // 25.654322.
        QCOMPARE(przed.value(1).toDouble(), 25.654322);

        env->host().messages.clear();
        OpenBaza(0);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QVERIFY2(env->host().messages.isEmpty(), qPrintable(firstMessage()));
        for (const char *kolumna : {"eu", "gbp", "chf"})
            QCOMPARE(typ(kolumna), QStringLiteral("double precision"));
        // MasaP must stay real: only the rate columns are widened.
        QCOMPARE(typ("masap"), QStringLiteral("real"));
        const QVariantList po = kursy();
        // The values are compared as floats because widening keeps what the real held, not what
        // was first typed.
        QCOMPARE(float(po.value(0).toDouble()), float(przed.value(0).toDouble()));
        QCOMPARE(float(po.value(1).toDouble()), float(przed.value(1).toDouble()));
        QVERIFY(po.value(2).isNull());
        QSqlQuery u(ConBaza());
        // Clearing Wersja once more forces another upgrade, which must leave the already-widened
        // GBP value untouched.
        QVERIFY(u.exec("UPDATE TS_Ustawienia SET Wersja=NULL"));
        OpenBaza(0);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(kursy().value(1), po.value(1));

        QSqlQuery q2(ConBaza());
        QVERIFY(q2.prepare("UPDATE TS_Ustawienia SET GBP=?"));
        q2.addBindValue(25.654321);
        QVERIFY(q2.exec());
        // Once the column is widened, the value is stored as typed and casts back to the same
        // digits.
        QVERIFY(q2.exec("SELECT CAST(GBP AS VARCHAR(40)) FROM TS_Ustawienia") && q2.next());
        QCOMPARE(q2.value(0).toString(), QStringLiteral("25.654321"));
    }

    void upgradeToleratesWhatAnotherDeskCreated()
    {
        // Another desk creates a table inside its upgrade and commits it a moment later: this
        // desk's catalogue does not show it yet, and its own CREATE waits and then collides.
        const QString polaczenie = serverConnectionText();
        QSemaphore utworzona;
        QString bladDrugiego;
        // The second desk opens its own connection and creates TS_Klienci inside a transaction. It
        // then signals this desk and waits 1.5 s before committing, so this desk's upgrade runs
        // while that table is still uncommitted. The semaphore is also released when the open
        // fails, so acquire never blocks forever.
        QThread *drugi = QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
            {
                QString blad;
                if (!openOdbc(nazwa, polaczenie, &blad)) {
                    bladDrugiego = blad;
                    utworzona.release();
                    return;
                }
                QSqlDatabase c = QSqlDatabase::database(nazwa, false);
                c.transaction();
                QSqlQuery q(c);
                if (!q.exec(createTableSql(Dialect::PostgreSQL, QStringLiteral("TS_Klienci"))))
                    bladDrugiego = q.lastError().text();
                utworzona.release();
                QThread::msleep(1500);
                if (!c.commit())
                    bladDrugiego = c.lastError().text();
            }
            // The inner block has already ended, so the query and database handles are gone before
            // the connection name is closed.
            closeConnection(nazwa);
        });
        drugi->start();
        utworzona.acquire();
        OpenBaza(0);
        UpgradeBaza();
        // Waits up to 60 s for the second desk to commit and close.
        QVERIFY(drugi->wait(60000));
        delete drugi;
        QVERIFY2(bladDrugiego.isEmpty(), qPrintable(bladDrugiego));
        QVERIFY2(env->host().messages.isEmpty(), qPrintable(firstMessage()));
        QCOMPARE(state().WynikOK, -1);
        QVERIFY(TableExists(ConBaza(), QStringLiteral("TS_Klienci")));

        // A column or index another desk added between this desk's look and its own ALTER or
        // CREATE INDEX.
        QVERIFY(AddField(ConBaza(), QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"),
                         ColumnType::VarChar, 50));
        QVERIFY(CreateTable(ConBaza(), QStringLiteral("TS_Kraj")));
        QVERIFY2(env->host().messages.isEmpty(), qPrintable(firstMessage()));
        QCOMPARE(state().WynikOK, -1);
    }

    void counterLockKeepsDesksApart_data()
    {
        // Each row gives a counter and key for two desks, plus whether the second desk must be
        // blocked. A null key and an empty key count as the same lock.
        QTest::addColumn<QString>("licznikA");
        QTest::addColumn<QString>("kluczA");
        QTest::addColumn<QString>("licznikB");
        QTest::addColumn<QString>("kluczB");
        QTest::addColumn<bool>("wspolna");
        const QString lpz = QStringLiteral("LpZ");
        const QString dzien = QStringLiteral("2027-03-05");
        QTest::newRow("same counter and date") << lpz << dzien << lpz << dzien << true;
        QTest::newRow("another date")
            << lpz << dzien << lpz << QStringLiteral("2027-03-06") << false;
        QTest::newRow("another counter")
            << lpz << dzien << QStringLiteral("NrLP") << dzien << false;
        // A booking saved without a date locks with no key at all.
        QTest::newRow("no key on both") << lpz << QString() << lpz << QString() << true;
        QTest::newRow("no key and an empty key")
            << lpz << QString() << lpz << QStringLiteral("") << true;
        QTest::newRow("no counter on both") << QString() << dzien << QString() << dzien << true;
    }

    void counterLockKeepsDesksApart()
    {
        QFETCH(QString, licznikA);
        QFETCH(QString, kluczA);
        QFETCH(QString, licznikB);
        QFETCH(QString, kluczB);
        QFETCH(bool, wspolna);
        const QString polaczenie = serverConnectionText();
        const QString nazwaA = QStringLiteral("kolvera_stanowisko_a");
        const QString nazwaB = QStringLiteral("kolvera_stanowisko_b");
        const auto zamknij = qScopeGuard([&] {
            closeConnection(nazwaA);
            closeConnection(nazwaB);
        });
        QString blad;
        QVERIFY2(openOdbc(nazwaA, polaczenie, &blad), qPrintable(blad));
        QVERIFY2(openOdbc(nazwaB, polaczenie, &blad), qPrintable(blad));
        QSqlDatabase a = QSqlDatabase::database(nazwaA, false);
        QSqlDatabase b = QSqlDatabase::database(nazwaB, false);
        QVERIFY(a.transaction());
        QSqlError e;
        QVERIFY2(lockCounter(a, licznikA, kluczA, &e), qPrintable(e.text()));
        QVERIFY(b.transaction());
        {
            // The second desk gives up after a moment instead of waiting for the first to end.
            QSqlQuery q(b);
            // SET LOCAL lasts only for b's transaction, so only this lock attempt is limited to
            // 300 ms.
            QVERIFY2(q.exec(QStringLiteral("SET LOCAL lock_timeout = '300ms'")),
                     qPrintable(q.lastError().text()));
        }
        e = QSqlError();
        const bool wzieta = lockCounter(b, licznikB, kluczB, &e);
        // Both transactions are rolled back before any check, so the locks are released even when
        // a QVERIFY returns early; the scope guard then closes both connections.
        b.rollback();
        a.rollback();
        if (wspolna) {
            QVERIFY2(!wzieta, "the second desk took the lock the first one holds");
            // When lock_timeout runs out, PostgreSQL's error text contains "lock timeout".
            QVERIFY2(e.text().contains(QLatin1String("lock timeout")), qPrintable(e.text()));
        } else {
            QVERIFY2(wzieta, qPrintable(e.text()));
        }
    }

    void wrongPasswordFailsToOpen()
    {
        // The wrong password contains ';' and '}', which act as separators in an ODBC connection
        // string; the open must still fail and set WynikOK to 0.
        state().HasloSQL = QStringLiteral("not;the}password");
        OpenBaza(0);
        QCOMPARE(state().WynikOK, 0);
    }
};

// QTEST_MAIN runs each private slot as a test with init and cleanup around it; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ServerTest)
#include "tst_server.moc"
