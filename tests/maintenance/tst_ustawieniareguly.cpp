// The settings window's decisions without the window: the page order, the number boxes and the
// availability of its buttons.

#include "TestEnvironment.h"

#include "dictionaries/KwotaObca.h"
#include "maintenance/UstawieniaReguly.h"

#include <QtTest>

using namespace maintenance;

// Lets Strony be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(maintenance::Strony)

namespace
{
// Builds a Strony from four numbers in list order.
Strony strony(int a, int b, int c, int d)
{
    return {a, b, c, d};
}
} // namespace

class UstawieniaRegulyTest : public QObject
{
    Q_OBJECT

private:
    // The program's locale (decimal comma) for every case.
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    // A new environment for each case, so every case runs with the decimal comma.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void shownPositions_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<Strony>("shown");
        QTest::addColumn<Strony>("savedBack"); // what an untouched save stores
        // The shown numbers are the inverse of the stored ones: with stored 2,3,1,4, stored[0]=2
        // gives shown[1]=1, stored[1]=3 gives shown[2]=2 and stored[2]=1 gives shown[0]=3, so
        // 3,1,2,4; numeryStron turns them back into the stored numbers.
        QTest::newRow("default") << QVariantList{1, 2, 3, 4} << strony(1, 2, 3, 4)
                                 << strony(1, 2, 3, 4);
        // Position 1 shows stage 2, position 2 stage 3, position 3 stage 1.
        QTest::newRow("2,3,1,4") << QVariantList{2, 3, 1, 4} << strony(3, 1, 2, 4)
                                 << strony(2, 3, 1, 4);
        // 3,4,1,2 and 4,3,2,1 are their own inverses, so the shown numbers equal the stored ones.
        QTest::newRow("pairs 3,4,1,2") << QVariantList{3, 4, 1, 2} << strony(3, 4, 1, 2)
                                       << strony(3, 4, 1, 2);
        QTest::newRow("4,3,2,1") << QVariantList{4, 3, 2, 1} << strony(4, 3, 2, 1)
                                 << strony(4, 3, 2, 1);
        // Numbers stored as text are read like whole numbers.
        QTest::newRow("as text") << QVariantList{"2", "3", "1", "4"} << strony(3, 1, 2, 4)
                                 << strony(2, 3, 1, 4);
        // A duplicate, a number outside 1 to 4, or NULL makes the stored set no permutation, so
        // the default order 1,2,3,4 is shown and saved back.
        QTest::newRow("no permutation") << QVariantList{1, 1, 3, 4} << strony(1, 2, 3, 4)
                                        << strony(1, 2, 3, 4);
        QTest::newRow("out of range") << QVariantList{0, 2, 3, 5} << strony(1, 2, 3, 4)
                                      << strony(1, 2, 3, 4);
        QTest::newRow("Null") << QVariantList{QVariant(), 2, 3, 4} << strony(1, 2, 3, 4)
                              << strony(1, 2, 3, 4);
    }
    void shownPositions()
    {
        QFETCH(QVariantList, stored);
        QFETCH(Strony, shown);
        const std::array<QVariant, 4> nr{stored[0], stored[1], stored[2], stored[3]};
        QCOMPARE(pozycjeEtapow(nr), shown);
        QTEST(numeryStron(shown), "savedBack");
    }

    void shownNumbersThatAreNoPermutationAreStoredAsTheyStand()
    {
        // numeryStron does not replace shown numbers that are no permutation, unlike pozycjeEtapow
        // for stored ones.
        QCOMPARE(numeryStron(strony(1, 1, 3, 4)), strony(1, 1, 3, 4));
    }

    void pageOrderRule_data()
    {
        QTest::addColumn<Strony>("before");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("picked");
        QTest::addColumn<Strony>("after");
        // Picking n in a list gives that list n and gives the list that held n the old number:
        // from 1,2,3,4, picking 3 in list 0 moves 1 to list 2, giving 3,2,1,4.
        QTest::newRow("3 in the first list") << strony(1, 2, 3, 4) << 0 << 3 << strony(3, 2, 1, 4);
        QTest::newRow("3 again") << strony(3, 2, 1, 4) << 0 << 3 << strony(3, 2, 1, 4);
        QTest::newRow("1 in the last list") << strony(1, 2, 3, 4) << 3 << 1 << strony(4, 2, 3, 1);
        // From 3,1,2,4, picking 4 in list 1 moves list 1's old 1 to list 3, which held the 4,
        // giving 3,4,2,1.
        QTest::newRow("4 in the second list")
            << strony(3, 1, 2, 4) << 1 << 4 << strony(3, 4, 2, 1);
        QTest::newRow("the number it had") << strony(1, 2, 3, 4) << 2 << 3 << strony(1, 2, 3, 4);
        // Lists that are no permutation: the first other list holding n takes the old number.
        QTest::newRow("two lists hold it") << strony(1, 1, 3, 4) << 2 << 1 << strony(3, 1, 1, 4);
        // No other list holds 2, so nothing changes, not even the list the number was picked in.
        QTest::newRow("no list holds it") << strony(1, 1, 3, 4) << 0 << 2 << strony(1, 1, 3, 4);
    }
    void pageOrderRule()
    {
        QFETCH(Strony, before);
        QFETCH(int, list);
        QFETCH(int, picked);
        QFETCH(Strony, after);
        QCOMPARE(regulaStron(before, list, picked), after);
    }

    void numberBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        // An invalid QVariant marks a refused text, since got below stays invalid when the parser
        // returns nothing.
        const QVariant nie;
        // Days take whole numbers from 0 to 99; 2,0 is read as 2, while 2,5, negatives and 100 are
        // refused.
        QTest::newRow("days 30") << "dni" << "30" << QVariant(30);
        QTest::newRow("days 0") << "dni" << "0" << QVariant(0);
        QTest::newRow("days 99") << "dni" << "99" << QVariant(99);
        QTest::newRow("days 2,0") << "dni" << "2,0" << QVariant(2);
        QTest::newRow("days 100") << "dni" << "100" << nie;
        QTest::newRow("days -1") << "dni" << "-1" << nie;
        QTest::newRow("days 2,5") << "dni" << "2,5" << nie;
        // A weight takes any non-negative decimal up to some limit; 1e39 is beyond it.
        QTest::newRow("weight 2,5") << "masa" << "2,5" << QVariant(2.5);
        QTest::newRow("weight 0") << "masa" << "0" << QVariant(0.0);
        QTest::newRow("weight -1") << "masa" << "-1" << nie;
        QTest::newRow("weight 1e39") << "masa" << "1e39" << nie;
        // A factor is cut to a whole number, so 2,5 gives 2 and ,5 gives 0; negatives are refused.
        QTest::newRow("factor 2,5") << "przelicznik" << "2,5" << QVariant(2);
        QTest::newRow("factor 3") << "przelicznik" << "3" << QVariant(3);
        QTest::newRow("factor ,5") << "przelicznik" << ",5" << QVariant(0);
        QTest::newRow("factor -2") << "przelicznik" << "-2" << nie;
        // A rate must be above 0, with no exponent and at most six decimals, so 0,000001 is
        // accepted and 0,0000001, 1e-07 and 1e3 are refused.
        QTest::newRow("rate 4,50") << "kurs" << "4,50" << QVariant(4.5);
        QTest::newRow("rate 6") << "kurs" << "6" << QVariant(6.0);
        QTest::newRow("rate 0") << "kurs" << "0" << nie;
        QTest::newRow("rate -3") << "kurs" << "-3" << nie;
        QTest::newRow("rate 9e99") << "kurs" << "9e99" << nie;
        // The rate boxes go by the rule the re-pricing divides by: no exponent, whole millionths.
        QTest::newRow("rate 4,273") << "kurs"
                                    << "4,273" << QVariant(4.273);
        QTest::newRow("rate 0,000001") << "kurs"
                                       << "0,000001" << QVariant(0.000001);
        QTest::newRow("rate 1e-07") << "kurs"
                                    << "1e-07" << nie;
        QTest::newRow("rate 1e3") << "kurs"
                                  << "1e3" << nie;
        QTest::newRow("rate 0,0000001") << "kurs"
                                        << "0,0000001" << nie;
    }
    void numberBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QVariant got;
        if (box == QLatin1String("dni")) {
            if (const auto v = liczbaDni(text))
                got = *v;
        } else if (box == QLatin1String("masa")) {
            if (const auto v = masaPaczki(text))
                got = *v;
        } else if (box == QLatin1String("przelicznik")) {
            if (const auto v = przelicznikPaczki(text))
                got = *v;
        } else if (const dictionaries::KursWpisany k = dictionaries::kursWpisany(text);
                   k.stan == dictionaries::StanKursu::Kurs) {
            got = k.kurs;
        }
        QCOMPARE(got, value);
    }

    void availability_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("bazaZHaslem");
        QTest::addColumn<bool>("mapa");
        QTest::addColumn<bool>("pierwszy");
        QTest::addColumn<bool>("eksportImport");
        QTest::addColumn<bool>("zabezpiecz");
        QTest::addColumn<bool>("startowe");
        QTest::addColumn<bool>("przesiadka");
        // In these rows, export/import needs type 1, protection needs type 1 without a password,
        // the starting data is off on a first run, and the transfer point follows the map.
        QTest::newRow("file, no password") << 1 << false << true << false << true << true << true
                                           << true;
        QTest::newRow("file with password")
            << 1 << true << true << false << true << false << true << true;
        QTest::newRow("server") << 2 << false << true << false << false << false << true << true;
        QTest::newRow("no map") << 1 << false << false << false << true << true << true << false;
        QTest::newRow("first run") << 1 << false << true << true << true << true << false << true;
        QTest::newRow("server, first run, no map")
            << 2 << false << false << true << false << false << false << false;
    }
    void availability()
    {
        QFETCH(int, typ);
        QFETCH(bool, bazaZHaslem);
        QFETCH(bool, mapa);
        QFETCH(bool, pierwszy);
        // Only these four inputs decide what the window makes available.
        const Dostepnosc d = dostepnosc(typ, bazaZHaslem, mapa, pierwszy);
        QTEST(d.eksportImport, "eksportImport");
        QTEST(d.zabezpiecz, "zabezpiecz");
        QTEST(d.startowe, "startowe");
        QTEST(d.przesiadka, "przesiadka");
    }
};

QTEST_MAIN(UstawieniaRegulyTest)
#include "tst_ustawieniareguly.moc"
