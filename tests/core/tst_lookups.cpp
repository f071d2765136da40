/*
 * Checks the lookups that turn names into IDs and IDs into names in the main database, and the
 * fields of core::state() they set as they go: country, region and its eight prices, client,
 * phone, vehicle and its group, driver. It also covers the counters NextNr, NextNrW and
 * IleRekordow, the takaSamaWartosc value comparison and the status texts. init opens the main
 * database with its first-run rows and adds rows whose names carry apostrophes or accents; the
 * trailing comments give the ID each row takes. Because results land in shared state, the order of
 * calls matters: FindRegion and GetRegion use the IDKraj left by an earlier lookup.
 */
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace core;

class LookupsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    // Host messages from the set-up are cleared, so tests that look at messages see only those of
    // the lookup itself.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(env->openMainDatabase(true));
        // Countries 1-6 and regions 1-6 come from the first run.
        QSqlDatabase db = ConBaza();
        insertRow(db, "TS_Kraj", {"Kraj", "Waluta"}, {"Côte d'Ivoire", "EU"});          // 7
        // The eight price columns are given in the order the CenyRegionu array is checked in
        // findKrajAndRegion.
        insertRow(db, "TS_Region", {"IDP", "Region", "Cena", "CenaP", "CenaN", "CenaZ", "CenaEU",
                                    "CenaEUP", "CenaEUN", "CenaEUZ"},
                  {2, "Bawaria", 100.5, 20, 30, 40, 25.5, 5, 7, 9});                    // 7
        insertRow(db, "TS_Region", {"IDP", "Region", "Cena"}, {7, "O'Brien", 11});       // 8
        insertRow(db, "TS_Klienci", {"Nazwisko", "Imie", "Telefon1", "Telefon2"},
                  {"O'Neill", QVariant(), QVariant(), "+48111"});                      // 1
        insertRow(db, "TS_Klienci", {"Nazwisko", "Imie", "Telefon1", "Telefon2"},
                  {"Nowak", "Jan", "", "+48222"});                                     // 2
        insertRow(db, "TS_Auta", {"Rejestracja", "Grupa", "A"}, {"KR 1234", "B", 1});    // 1
        insertRow(db, "TS_Auta", {"Rejestracja", "A"}, {"WX'99", 1});                   // 2
        env->host().messages.clear();
    }
    void cleanup() { env.reset(); }

    // GetKraj keeps the asked ID in IDKraj even when nothing is found: 0 and 99 return an empty
    // name and are still stored.
    void getKraj()
    {
        QCOMPARE(GetKraj(2), QStringLiteral("Germany"));
        QCOMPARE(state().IDKraj, 2);
        QCOMPARE(GetKraj(0), QString());
        QCOMPARE(state().IDKraj, 0);
        QCOMPARE(GetKraj(99), QString());
        QCOMPARE(state().IDKraj, 99);
    }

    // Region 7 belongs to country 2, so FindRegion finds it only after FindKraj has set IDKraj to
    // 2, and it fills all eight prices.
    void findKrajAndRegion()
    {
        FindKraj("Germany");
        QCOMPARE(state().IDKraj, 2);
        FindRegion("Bawaria");
        QCOMPARE(state().IDRegion, 7);
        const std::array<float, 8> expected{100.5f, 20, 30, 40, 25.5f, 5, 7, 9};
        QCOMPARE(state().CenyRegionu, expected);

        // A country that is not there: everything 0, and the region is not looked for.
        FindKraj("Atlantis");
        QCOMPARE(state().IDKraj, 0);
        QCOMPARE(state().IDRegion, 0);
        FindRegion("Bawaria");
        QCOMPARE(state().IDRegion, 0);
        QCOMPARE(state().CenyRegionu, (std::array<float, 8>{}));
    }

    // Names with apostrophes are bound as parameters. NextNr gives the highest matching ID plus
    // one: the first client is ID 1, so 2.
    void namesWithApostrophes()
    {
        QCOMPARE(KrajID("Côte d'Ivoire"), 7);
        FindKraj("Côte d'Ivoire");
        FindRegion("O'Brien");
        QCOMPARE(state().IDRegion, 8);
        QCOMPARE(RegionID("O'Brien"), 8);
        QCOMPARE(FindAuto("WX'99"), 2);
        QCOMPARE(IleRekordow("TS_Klienci", "Nazwisko=?", {"O'Neill"}), 1);
        QCOMPARE(NextNr("ID", "TS_Klienci", "Nazwisko=?", {"O'Neill"}), 2);
    }

    // GetRegion answers only for a region of the country in IDKraj, and of the prices it sets only
    // Cena, at index 0.
    void getRegion()
    {
        state().IDKraj = 2;
        QCOMPARE(GetRegion(7), QStringLiteral("Bawaria"));
        QCOMPARE(state().CenyRegionu[0], 100.5f);
        QCOMPARE(state().CenyRegionu[1], 0.0f); // only Cena is set by this lookup
        // A region of another country: empty, its ID kept, Cena 0.
        state().IDKraj = 1;
        QCOMPARE(GetRegion(7), QString());
        QCOMPARE(state().IDRegion, 7);
        QCOMPARE(state().CenyRegionu[0], 0.0f);
    }

    // Surname and first name are joined by a space, so a NULL first name leaves a trailing space;
    // an unknown ID gives an empty text.
    void clientsAndPhones()
    {
        QCOMPARE(GetKlient(1), QStringLiteral("O'Neill "));
        QCOMPARE(GetKlient(2), QStringLiteral("Nowak Jan"));
        QCOMPARE(GetKlient(42), QString());
        QCOMPARE(GetTelefon(1), QStringLiteral("+48111"));
        // An empty Telefon1 (not Null) is the answer; Telefon2 is not looked at.
        QCOMPARE(GetTelefon(2), QString());
    }

    // The text may be the display form "(letter) plate" or the plate alone. The bracketed letter
    // becomes GrupaAuta even when the plate is unknown; a plate alone takes the row's group, NULL
    // when the row has none. An unknown plate or empty text leaves an empty, non-NULL group.
    void vehicles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("group");
        QTest::newRow("display text") << "(B) KR 1234" << 1 << QVariant("B");
        QTest::newRow("plate") << "KR 1234" << 1 << QVariant("B");
        QTest::newRow("no group") << "WX'99" << 2 << QVariant();
        QTest::newRow("unknown in brackets") << "(C) XX 1" << 0 << QVariant("C");
        QTest::newRow("unknown plate") << "XX 1" << 0 << QVariant("");
        QTest::newRow("empty") << "" << 0 << QVariant("");
    }
    void vehicles()
    {
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QVariant, group);
        QCOMPARE(FindAuto(text), id);
        // Nullness is compared first, since an empty group and a NULL group are different expected
        // answers.
        QCOMPARE(state().GrupaAuta.isNull(), group.isNull());
        if (!group.isNull())
            QCOMPARE(state().GrupaAuta.toString(), group.toString());
    }

    // A query that fails is no "not found": no value, with the engine's error.
    void vehicleLookupFails()
    {
        // Renaming the table makes the lookup's query fail rather than find nothing.
        QVERIFY(QSqlQuery(ConBaza()).exec("ALTER TABLE TS_Auta RENAME TO TS_Auta_Stara"));
        QSqlError error;
        QCOMPARE(FindAuto("(B) KR 1234", &error), std::optional<int>());
        QVERIFY(error.isValid());
        QVERIFY(!error.text().trimmed().isEmpty());
        // The letter read from the text stays, as the lookup had set it before its query.
        QCOMPARE(state().GrupaAuta.toString(), QStringLiteral("B"));
        // An empty text needs no query: nothing found, not a failure.
        QCOMPARE(FindAuto(""), 0);
        // With the main connection closed, the lookup gives no value even without an error
        // pointer.
        closeConnection(kConBaza);
        QCOMPARE(FindAuto("KR 1234"), std::optional<int>());
    }

    // GetAuto(0) finds nothing and sets GrupaAuta to an empty, non-NULL text, unlike the NULL left
    // by a vehicle with no group.
    void getAuto()
    {
        QCOMPARE(GetAuto(1), QStringLiteral("KR 1234"));
        QCOMPARE(state().GrupaAuta.toString(), QStringLiteral("B"));
        QCOMPARE(GetAuto(2), QStringLiteral("WX'99"));
        QVERIFY(state().GrupaAuta.isNull());
        QCOMPARE(GetAuto(0), QString());
        QVERIFY(!state().GrupaAuta.isNull());
        QCOMPARE(state().GrupaAuta.toString(), QString());
    }

    // Kierowca 1 comes from the first-run rows; an empty name gives 0 and a negative ID an empty
    // text.
    void drivers()
    {
        QCOMPARE(KierowcaID("Kierowca 1"), 1);
        QCOMPARE(KierowcaID(""), 0);
        QCOMPARE(GetKierowca(1), QStringLiteral("Kierowca 1"));
        QCOMPARE(GetKierowca(-3), QString());
    }

    void counters()
    {
        // NextNr is the highest value plus one, skipping NULLs: the 7 gives 8, and the filter
        // matching only the NULL row gives 1, as an empty table does.
        QCOMPARE(NextNr("LpZ", "TS_Zgloszenia"), 1);
        insertRow(ConBaza(), "TS_Zgloszenia", {"Data", "LpZ"}, {"2024-01-01", 7});
        insertRow(ConBaza(), "TS_Zgloszenia", {"Data", "LpZ"}, {"2024-01-02", QVariant()});
        QCOMPARE(NextNr("LpZ", "TS_Zgloszenia"), 8);
        QCOMPARE(NextNr("LpZ", "TS_Zgloszenia", "Data=?", {"2024-01-02"}), 1);
        QCOMPARE(IleRekordow("TS_Auto_Kierowca"), 0);
        QCOMPARE(IleRekordow("TS_Zgloszenia"), 2);
        QCOMPARE(IleRekordow("TS_Zgloszenia", "Data>=?", {"2024-01-02"}), 1);
        QCOMPARE(NextNr("\"1Telefon1\"", "TS_Zgloszenia"), 1);
    }

    void countersTellFailureApart()
    {
        // A missing column or a closed connection is no number: the caller writes nothing.
        QCOMPARE(NextNr("NoSuchColumn", "TS_Zgloszenia"), std::optional<int>());
        QCOMPARE(IleRekordow("TS_NoSuchTable"), std::optional<int>());
        // NextNrW reads the day database, which no test opens before this point.
        QCOMPARE(NextNrW("Lp1", "TS_Zgloszenia"), std::optional<int>()); // day database closed
        ConBaza().close();
        QCOMPARE(NextNr("LpZ", "TS_Zgloszenia"), std::optional<int>());
        QCOMPARE(IleRekordow("TS_Zgloszenia"), std::optional<int>());
    }

    void dayDatabaseCounter()
    {
        // The day database gets only TS_Zgloszenia; NextNrW counts there (4 gives 5) while NextNr
        // still reads the main table, where Lp1 is unset, so 1.
        QVERIFY(openDatabaseFile(kConDzien, env->path("2024-01-01.db"), QString(), true));
        QVERIFY(CreateSchema(ConDzien(), {"TS_Zgloszenia"}));
        insertRow(ConDzien(), "TS_Zgloszenia", {"Lp1"}, {4});
        QCOMPARE(NextNrW("Lp1", "TS_Zgloszenia"), 5);
        QCOMPARE(NextNr("Lp1", "TS_Zgloszenia"), 1);
    }

    // Whether a two-desk save takes a stored value for the one its desk read: a grosz, a filled
    // or emptied field, a letter's case are changes; the number types the drivers hand back for
    // one value are not. Both orders give the same answer.
    void sameStoredValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<bool>("same");
        // Typed NULLs: QVariants of a given type that hold no value.
        const QVariant nullText(QMetaType(QMetaType::QString));
        const QVariant nullNumber(QMetaType(QMetaType::Double));
        // The grosz rows differ by 0.01 at zero, near millions and below zero, and must still
        // count as changes.
        QTest::newRow("amount as read") << QVariant(100.01) << QVariant(100.01) << true;
        QTest::newRow("a grosz more") << QVariant(100.01) << QVariant(100.0) << false;
        QTest::newRow("a grosz less") << QVariant(99.99) << QVariant(100.0) << false;
        QTest::newRow("a grosz at zero") << QVariant(0.01) << QVariant(0.0) << false;
        QTest::newRow("a grosz on millions")
            << QVariant(12345678.91) << QVariant(12345678.9) << false;
        QTest::newRow("a grosz below zero") << QVariant(-4.51) << QVariant(-4.5) << false;
        QTest::newRow("whole and floating") << QVariant(qlonglong(800)) << QVariant(800.0) << true;
        QTest::newRow("int and long") << QVariant(3) << QVariant(qlonglong(3)) << true;
        QTest::newRow("whole numbers differ") << QVariant(3) << QVariant(qlonglong(4)) << false;
        QTest::newRow("text as read") << QVariant("Kraków") << QVariant("Kraków") << true;
        QTest::newRow("text differs") << QVariant("Kraków") << QVariant("Krakow") << false;
        QTest::newRow("letter case") << QVariant("stara") << QVariant("Stara") << false;
        QTest::newRow("text filled") << QVariant("nowa") << nullText << false;
        QTest::newRow("text emptied") << nullText << QVariant("stara") << false;
        // An empty text is a value, so it differs from a NULL text; NULLs of any type, and an
        // invalid QVariant, count as the same.
        QTest::newRow("empty text and null") << QVariant(QString("")) << nullText << false;
        QTest::newRow("amount filled") << QVariant(0.0) << nullNumber << false;
        QTest::newRow("number filled") << QVariant(0) << QVariant(QMetaType(QMetaType::Int))
                                       << false;
        QTest::newRow("null of other types") << nullText << nullNumber << true;
        QTest::newRow("invalid and null") << QVariant() << nullText << true;
    }
    void sameStoredValue()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        QFETCH(bool, same);
        QCOMPARE(takaSamaWartosc(stored, read), same);
        // Each row is checked in both argument orders, so the comparison must not depend on which
        // side is stored.
        QCOMPARE(takaSamaWartosc(read, stored), same);
    }

    void statusText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Neutralny";
        QTest::newRow("1") << 1 << "Pozytywny";
        QTest::newRow("2") << 2 << "Negatywny";
        QTest::newRow("3") << 3 << "!!! NIE !!!";
        // Any status other than 1, 2 or 3, here 4 and -1, falls back to the text for 0.
        QTest::newRow("4") << 4 << "Neutralny";
        QTest::newRow("-1") << -1 << "Neutralny";
    }
    void statusText()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(StatusTekst(status), text);
    }
};

QTEST_MAIN(LookupsTest)
#include "tst_lookups.moc"
