// The re-pricing: rounding, the currency of each country, regions and bookings re-costed, the
// rates stored, all or nothing; and the exchange-rates window that runs it.

#include "OdmowaSerwera.h"
#include "SlownikiTestSupport.h"
#include "TestEnvironment.h"

#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/HasloForm.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Repricing.h"
#include "dictionaries/WalutyForm.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <utility>

using namespace dictionaries;
using namespace slownikitest;

namespace
{

const QDate kDzis(2024, 5, 10);

// First-run countries: 1 Poland PLN, 2 Germany EU, 3 Netherlands EU, 4 Belgium EU,
// 5 Luxembourg EU, 6 United Kingdom GBP.
constexpr int kPolska = 1;
constexpr int kNiemcy = 2;
constexpr int kBelgia = 4;
constexpr int kAnglia = 6;

QVariant nullLiczba()
{
    return QVariant(QMetaType(QMetaType::Double));
}

int region(int idKraju, const QVariant &cena)
{
    return core::insertRow(core::ConBaza(), "TS_Region",
                           {"IDP", "Region", "Cena", "CenaP", "CenaN", "CenaZ", "CenaEU"},
                           {idKraju, "R", cena, 40, 8, 6, 777});
}

int zgloszenie(const QString &data, const QVariant &kraj1, const QVariant &kraj2,
               const QVariant &koszt)
{
    return core::insertRow(core::ConBaza(), "TS_Zgloszenia",
                           {"Data", "Kraj1", "Kraj2", "Koszt", "KosztEU"},
                           {data, kraj1, kraj2, koszt, 555});
}

QVariant kolumna(const QString &table, const QString &column, int id)
{
    return wartosc(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(column, table), {id});
}

} // namespace

// The row's engine: the file init() opened, or (serwer) a fresh database of that name on the
// PostgreSQL test server, the row skipped when none runs.
#define NA_SILNIKU(serwer, nazwa)                                                                  \
    do {                                                                                           \
        if (serwer) {                                                                              \
            if (!TestEnvironment::serverAvailable())                                               \
                QSKIP("no PostgreSQL test server (scripts/test starts one)");                      \
            QVERIFY(naSerwerze(QStringLiteral(nazwa)));                                            \
        }                                                                                          \
    } while (false)

class RepricingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

    ScriptedDialogHost &host() { return env->host(); }

    // The test's database on the PostgreSQL test server, with the first-run defaults, in place
    // of the file.
    bool naSerwerze(const QString &nazwa)
    {
        env.reset(); // its dialog host goes before the next one comes
        env = std::make_unique<TestEnvironment>();
        core::setClock([] { return QDateTime(kDzis, QTime(9, 30)); });
        if (!env->openServerDatabase(nazwa))
            return false;
        host().messages.clear();
        return core::dialectOf(core::ConBaza()) == core::Dialect::PostgreSQL;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        core::setClock([] { return QDateTime(kDzis, QTime(9, 30)); });
        QVERIFY(env->openMainDatabase(true));
        host().messages.clear();
    }
    void cleanup() { env.reset(); }

    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("wynik");
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4.0;
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("2.5001") << 2.5001 << 3.0;
        QTest::newRow("-0.4") << -0.4 << 0.0;
        QTest::newRow("25") << 25.0 << 25.0;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, x);
        QFETCH(double, wynik);
        QCOMPARE(zaokraglijDoParzystej(x), wynik);
    }

    void amounts()
    {
        QCOMPARE(przeliczKwote(100, 4).toDouble(), 25.0);
        QCOMPARE(przeliczKwote(10, 4).toDouble(), 2.0);
        QCOMPARE(przeliczKwote(14, 4).toDouble(), 4.0);
        QCOMPARE(przeliczKwote(99.6, 1).toDouble(), 100.0);
        QVERIFY(przeliczKwote(nullLiczba(), 4).isNull());
    }

    // Exact halves stay halves: the złoty amount in whole grosze and the rate in fixed decimals,
    // not the quotient of two doubles (19.35 / 4.30 is 4.500000000000001 in doubles). A real
    // column's inexact value of the same amount gives the same.
    void exactHalves_data()
    {
        QTest::addColumn<double>("zlote");
        QTest::addColumn<double>("kurs");
        QTest::addColumn<double>("wynik");
        QTest::newRow("19,35 at 4,30") << 19.35 << 4.30 << 4.0;
        QTest::newRow("62,35 at 4,30") << 62.35 << 4.30 << 14.0;
        QTest::newRow("88,15 at 4,30") << 88.15 << 4.30 << 20.0;
        QTest::newRow("23,65 at 4,30") << 23.65 << 4.30 << 6.0;
        QTest::newRow("39,10 at 4,60") << 39.10 << 4.60 << 8.0;
        QTest::newRow("57,50 at 4,60") << 57.50 << 4.60 << 12.0;
        QTest::newRow("16,10 at 4,60") << 16.10 << 4.60 << 4.0;
        QTest::newRow("-19,35 at 4,30") << -19.35 << 4.30 << -4.0;
        // A refund rounds as a payment does: halves to even, fractions to the nearer, never cut.
        QTest::newRow("-23,65 at 4,30, half to the even below") << -23.65 << 4.30 << -6.0;
        QTest::newRow("-16,10 at 4,60, half to the even below") << -16.10 << 4.60 << -4.0;
        QTest::newRow("-19,78 at 4,30, six tenths") << -19.78 << 4.30 << -5.0;
        QTest::newRow("-2,58 at 4,30, below one") << -2.58 << 4.30 << -1.0;
        QTest::newRow("-19,36 at 4,30, a grosz past the half") << -19.36 << 4.30 << -5.0;
        QTest::newRow("19,35 held as 19,350002") << 19.350002 << 4.30 << 4.0;
        QTest::newRow("19,35 held as 19,349998") << 19.349998 << 4.30 << 4.0;
        QTest::newRow("23,65 held as 23,649998") << 23.649998 << 4.30 << 6.0;
        QTest::newRow("not a half: 19,36 at 4,30") << 19.36 << 4.30 << 5.0;
        QTest::newRow("at rate 1") << 99.5 << 1.0 << 100.0;
    }
    void exactHalves()
    {
        QFETCH(double, zlote);
        QFETCH(double, kurs);
        QFETCH(double, wynik);
        QCOMPARE(przeliczKwote(zlote, kurs).toDouble(), wynik);
        QCOMPARE(kwotaObca(zlote, QStringLiteral("EU"), {kurs, 1, 1}).toDouble(), wynik);
        QCOMPARE(kwotaObca(zlote, QStringLiteral("CHF"), {1, 1, kurs}).toDouble(), wynik);
    }

    // A booking's foreign amount: none for a currency without a rate or with a rate not above
    // zero; the home currency at rate 1; codes with blanks or small letters are the same
    // currency.
    void bookingAmount_data()
    {
        QTest::addColumn<QString>("waluta");
        QTest::addColumn<double>("eu");    // the EU rate; GBP 5, CHF 4
        QTest::addColumn<double>("kwota"); // -1: none
        QTest::newRow("EU") << "EU" << 4.0 << 100.0;
        QTest::newRow("eu with a blank") << "eu " << 4.0 << 100.0;
        QTest::newRow("GBP") << "GBP" << 4.0 << 80.0;
        QTest::newRow("home currency") << "PLN" << 4.0 << 400.0;
        QTest::newRow("USD, no rate") << "USD" << 4.0 << -1.0;
        QTest::newRow("no code") << "" << 4.0 << -1.0;
        QTest::newRow("EU at rate 0") << "EU" << 0.0 << -1.0;
        QTest::newRow("EU at a rate below 0") << "EU" << -4.0 << -1.0;
    }
    void bookingAmount()
    {
        QFETCH(QString, waluta);
        QFETCH(double, eu);
        QFETCH(double, kwota);
        const KursyWalut kursy{eu, 5, 4};
        const QVariant k = kwotaObca(400, waluta, kursy);
        QCOMPARE(k.isNull(), kwota < 0);
        if (kwota >= 0)
            QCOMPARE(k.toDouble(), kwota);
        // The window says why, for exactly the currencies that give none.
        QCOMPARE(brakKwotyObcej(waluta, kursy).isEmpty(), kwota >= 0);
    }

    // The parts of a foreign amount add up to it exactly, shared as the złoty parts are.
    void partsAddUp_data()
    {
        QTest::addColumn<double>("kwota");
        QTest::addColumn<QList<double>>("zlote");
        QTest::addColumn<QList<double>>("czesci");
        QTest::newRow("two equal parts")
            << 118.0 << QList<double>{296, 296, 0} << QList<double>{59, 59, 0};
        QTest::newRow("thirds") << 112.0 << QList<double>{300, 80, 70}
                                << QList<double>{74.67, 19.91, 17.42};
        QTest::newRow("one part") << 35.0 << QList<double>{150, 0, 0} << QList<double>{35, 0, 0};
        QTest::newRow("nothing") << 0.0 << QList<double>{0, 0, 0} << QList<double>{0, 0, 0};
        QTest::newRow("remainders both ways")
            << 1.0 << QList<double>{1, 1, 1} << QList<double>{0.34, 0.33, 0.33};
    }
    void partsAddUp()
    {
        QFETCH(double, kwota);
        QFETCH(QList<double>, zlote);
        QFETCH(QList<double>, czesci);
        const QVector<double> c = czesciKwoty(kwota, zlote);
        QCOMPARE(c.size(), czesci.size());
        qint64 suma = 0;
        for (qsizetype i = 0; i < c.size(); ++i) {
            QCOMPARE(qRound64(c[i] * 100), qRound64(czesci[i] * 100));
            suma += qRound64(c[i] * 100);
        }
        QCOMPARE(suma, qRound64(kwota * 100));
    }

    void currencyMapping_data()
    {
        QTest::addColumn<QVariant>("waluta");
        QTest::addColumn<double>("kurs");
        QTest::newRow("EU") << QVariant(QStringLiteral("EU")) << 4.25;
        QTest::newRow("GBP") << QVariant(QStringLiteral("GBP")) << 5.1;
        QTest::newRow("CHF") << QVariant(QStringLiteral("CHF")) << 4.6;
        QTest::newRow("PLN") << QVariant(QStringLiteral("PLN")) << 1.0;
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::QString)) << 1.0;
        // A code is the same currency whatever its letter case.
        QTest::newRow("other case") << QVariant(QStringLiteral("eu")) << 4.25;
        QTest::newRow("Gbp") << QVariant(QStringLiteral("Gbp")) << 5.1;
        QTest::newRow("unknown") << QVariant(QStringLiteral("USD")) << 1.0;
        // A code is compared without the blanks around it.
        QTest::newRow("blank after") << QVariant(QStringLiteral("EU ")) << 4.25;
        QTest::newRow("blanks around") << QVariant(QStringLiteral(" gbp ")) << 5.1;
    }
    void currencyMapping()
    {
        QFETCH(QVariant, waluta);
        QFETCH(double, kurs);
        QCOMPARE(kursWaluty(waluta, {4.25, 5.1, 4.6}), kurs);
    }

    // The currency of a booking's foreign amount and so its rate: the side abroad decides; with
    // both abroad the stop side, the only one whose fares count; with both at home the home
    // currency at rate 1.
    void bookingRate_data()
    {
        QTest::addColumn<QVariant>("kraj1");
        QTest::addColumn<QVariant>("kraj2");
        QTest::addColumn<QString>("waluta"); // empty: none
        QTest::addColumn<double>("kurs");
        QTest::newRow("Poland to United Kingdom") << QVariant(kPolska) << QVariant(kAnglia) << "GBP" << 6.0;
        QTest::newRow("United Kingdom to Poland") << QVariant(kAnglia) << QVariant(kPolska) << "GBP" << 6.0;
        QTest::newRow("Poland to Germany") << QVariant(kPolska) << QVariant(kNiemcy) << "EU" << 4.0;
        QTest::newRow("Germany to United Kingdom") << QVariant(kNiemcy) << QVariant(kAnglia) << "GBP" << 6.0;
        QTest::newRow("United Kingdom to Germany") << QVariant(kAnglia) << QVariant(kNiemcy) << "EU" << 4.0;
        QTest::newRow("Poland to Poland") << QVariant(kPolska) << QVariant(kPolska) << "PLN" << 1.0;
        QTest::newRow("Poland to none") << QVariant(kPolska) << QVariant(0) << "PLN" << 1.0;
        QTest::newRow("none to United Kingdom") << QVariant(0) << QVariant(kAnglia) << "GBP" << 6.0;
        QTest::newRow("none") << QVariant(0) << QVariant(0) << "" << 0.0;
        QTest::newRow("Null and deleted")
            << QVariant(QMetaType(QMetaType::Int)) << QVariant(99) << "" << 0.0;
    }
    void bookingRate()
    {
        QFETCH(QVariant, kraj1);
        QFETCH(QVariant, kraj2);
        QFETCH(QString, waluta);
        QFETCH(double, kurs);
        QVector<QSqlRecord> kraje;
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT ID, Waluta FROM TS_Kraj")));
        while (q.next())
            kraje << q.record();
        QCOMPARE(kraje.size(), 6);
        const std::optional<QString> w = walutaZgloszenia(kraj1, kraj2, kraje);
        QCOMPARE(w.value_or(QString()), waluta);
        QCOMPARE(w ? kursKwotyObcej(*w, {4, 6, 5}).value_or(0) : 0.0, kurs);
        // The rate table of the regions gives every country the rate of its fares' currency.
        bool ok = false;
        const QVector<KursKraju> tabela = tabelaKursow(core::ConBaza(), {4, 6, 5}, &ok);
        QVERIFY(ok);
        QCOMPARE(tabela.size(), 6);
        QCOMPARE(tabela.first().idKraju, kBelgia); // by name
        for (const KursKraju &k : tabela)
            if (w && k.idKraju == krajKwotyObcej(kraj1.toInt(), kraj2.toInt()) &&
                k.idKraju != kPolska)
                QCOMPARE(k.kurs, kurs);
    }

    void regionsRepriced()
    {
        QVERIFY(wykonaj(
            QStringLiteral("INSERT INTO TS_Kraj (Kraj, Waluta) VALUES ('Switzerland', 'CHF')")));
        const int szwajcaria =
            ile(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Switzerland'"));
        QVERIFY(
            wykonaj(QStringLiteral("INSERT INTO TS_Kraj (Kraj, Waluta) VALUES ('Norway', NULL)")));
        const int norwegia = ile(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Norway'"));
        const int r100 = region(kNiemcy, 100);
        const int r10 = region(kNiemcy, 10);
        const int r14 = region(kNiemcy, 14);
        const int rNull = region(kNiemcy, nullLiczba());
        const int rChf = region(szwajcaria, 100);
        const int rGbp = region(kAnglia, 100);
        const int rPln = region(kPolska, 99.6);
        const int rBez = region(norwegia, 7.5);
        const int rSierota = region(77, 100);

        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), {4, 5, 8}, kDzis);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(kolumna("TS_Region", "CenaEU", r100).toDouble(), 25.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r10).toDouble(), 2.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r14).toDouble(), 4.0);
        QVERIFY(kolumna("TS_Region", "CenaEU", rNull).isNull());
        QCOMPARE(kolumna("TS_Region", "CenaEU", rChf).toDouble(), 12.0); // 12.5 to even
        QCOMPARE(kolumna("TS_Region", "CenaEU", rGbp).toDouble(), 20.0);
        // The home country ("PLN") takes rate 1: its złoty fares rounded to whole złoty.
        QCOMPARE(kolumna("TS_Region", "CenaEU", rPln).toDouble(), 100.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUP", rPln).toDouble(), 40.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUZ", rPln).toDouble(), 6.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", rBez).toDouble(), 8.0);
        // A region of no listed country is left alone.
        QCOMPARE(kolumna("TS_Region", "CenaEU", rSierota).toDouble(), 777.0);
        // Every foreign part from its own złoty part; the złoty parts stay.
        QCOMPARE(kolumna("TS_Region", "CenaEUP", r100).toDouble(), 10.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUN", r100).toDouble(), 2.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUZ", r100).toDouble(), 2.0); // 1.5 to even
        QCOMPARE(kolumna("TS_Region", "Cena", r100).toDouble(), 100.0);
        QCOMPARE(kolumna("TS_Region", "CenaP", r100).toDouble(), 40.0);

        // Hand-typed foreign parts are overwritten again; a second run gives the same.
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Region SET CenaEU=1 WHERE ID=?"), {r100}));
        QVERIFY(Przelicz(core::ConBaza(), {4, 5, 8}, kDzis).ok);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r100).toDouble(), 25.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r14).toDouble(), 4.0);
    }

    void bookingsFromTodayRepriced()
    {
        const int dzis = zgloszenie("2024-05-10", kPolska, kNiemcy, 100);
        const int jutro = zgloszenie("2024-06-01", kNiemcy, kPolska, 10);
        const int wczoraj = zgloszenie("2024-05-09", kPolska, kNiemcy, 100);
        const int doAnglii = zgloszenie("2024-05-11", kPolska, kAnglia, 100);
        const int zagranica = zgloszenie("2024-05-11", kAnglia, kNiemcy, 100);
        const int wKraju = zgloszenie("2024-05-11", kPolska, kPolska, 99.5);
        const int bezKosztu = zgloszenie("2024-05-11", kPolska, kNiemcy, nullLiczba());
        const int bezKrajow = zgloszenie("2024-05-11", 0, 0, 100);

        QList<int> postep;
        const WynikPrzeliczenia w =
            Przelicz(core::ConBaza(), {4, 5, 8}, kDzis, [&](int p) { postep << p; });
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.zgloszenia, 6);
        QCOMPARE(postep.size(), 7);
        QCOMPARE(postep.last(), 100);
        QCOMPARE(postep.first(), 14); // 100 / 7 = 14.3
        QVERIFY(std::is_sorted(postep.begin(), postep.end()));

        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", dzis).toDouble(), 25.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", jutro).toDouble(), 2.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", wczoraj).toDouble(), 555.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", doAnglii).toDouble(), 20.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", zagranica).toDouble(), 25.0);
        // Both sides at home: the home currency at rate 1, 99.5 to even.
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", wKraju).toDouble(), 100.0);
        QVERIFY(kolumna("TS_Zgloszenia", "KosztEU", bezKosztu).isNull());
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", bezKrajow).toDouble(), 555.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "Koszt", dzis).toDouble(), 100.0);
    }

    // A country whose code has no rate (or a code with blanks, read as the code it is): the
    // booking keeps no foreign amount in a currency it cannot be worked in.
    void bookingsWithoutRate()
    {
        const int usa = core::insertRow(core::ConBaza(), "TS_Kraj", {"Kraj", "Waluta"},
                                        {"United States", "USD"});
        const int austria =
            core::insertRow(core::ConBaza(), "TS_Kraj", {"Kraj", "Waluta"}, {"Austria", "EU "});
        const int doUsa = zgloszenie("2024-05-10", kPolska, usa, 500);
        const int zUsa = zgloszenie("2024-05-10", usa, kPolska, 500);
        const int doAustrii = zgloszenie("2024-05-10", kPolska, austria, 100);
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), {4, 5, 8}, kDzis);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QVERIFY(kolumna("TS_Zgloszenia", "KosztEU", doUsa).isNull());
        QVERIFY(kolumna("TS_Zgloszenia", "KosztEU", zUsa).isNull());
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", doAustrii).toDouble(), 25.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "Koszt", doUsa).toDouble(), 500.0);
    }

    // Another desk changes bookings after the re-pricing read them (before its transaction, or
    // on the server while it writes): what that desk wrote stays, and every booking's foreign
    // amount is worked from the złoty amount and the countries it holds when it is written.
    void anotherDeskBetweenReadAndWrite_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("wTrakcie");
        QTest::newRow("one file") << false << false;
        QTest::newRow("server") << true << false;
        QTest::newRow("server, while the bookings are written") << true << true;
    }
    void anotherDeskBetweenReadAndWrite()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, wTrakcie);
        NA_SILNIKU(serwer, "kolvera_dictionaries_dwa_stanowiska");
        QVector<int> z;
        for (int i = 0; i < 5; ++i)
            z << zgloszenie("2024-05-10", kPolska, kNiemcy, 400);
        const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
        QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
        const auto zamknij = qScopeGuard([&] {
            b = QSqlDatabase();
            core::closeConnection(nazwa);
        });
        QVERIFY(b.isOpen());
        // Desk B, pricing at its own rates: two bookings to 800 zł and 200 EU, one to London,
        // one deleted.
        bool zmienione = false;
        const auto drugie = [&] {
            zmienione = true;
            QSqlQuery q(b);
            QVERIFY(q.prepare(QStringLiteral(
                "UPDATE TS_Zgloszenia SET Koszt=800, KosztEU=200 WHERE ID=? OR ID=?")));
            q.addBindValue(z[1]);
            q.addBindValue(z[2]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.prepare(
                QStringLiteral("UPDATE TS_Zgloszenia SET Kraj2=?, Koszt=480 WHERE ID=?")));
            q.addBindValue(kAnglia);
            q.addBindValue(z[3]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?")));
            q.addBindValue(z[4]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        };

        OdczytPrzeliczenia odczyt;
        QString blad;
        QVERIFY2(czytajDoPrzeliczenia(core::ConBaza(), kDzis, &odczyt, &blad), qPrintable(blad));
        QCOMPARE(odczyt.zgloszenia.size(), 5);
        if (!wTrakcie)
            drugie();
        const WynikPrzeliczenia w =
            zapiszPrzeliczenie(core::ConBaza(), {5, 8, 4}, odczyt, [&](int) {
                if (!zmienione)
                    drugie();
            });
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.zgloszenia, 4);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z[0]).toDouble(), 80.0);
        for (int i : {1, 2}) {
            QCOMPARE(kolumna("TS_Zgloszenia", "Koszt", z[i]).toDouble(), 800.0);
            QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z[i]).toDouble(), 160.0);
        }
        QCOMPARE(kolumna("TS_Zgloszenia", "Koszt", z[3]).toDouble(), 480.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z[3]).toDouble(), 60.0); // GBP at 8
        QVERIFY(!kolumna("TS_Zgloszenia", "ID", z[4]).isValid());
    }

    // Desk B changes one of the values a booking's foreign amount is worked from, alone, after
    // the re-pricing read it: the amount written is worked from B's value. 402,00 zł at 4 zł a
    // euro is 100,5 EUR, 100 by halves to even; a grosz or 40 more tip it to 101, and England
    // on either side of a trip from Germany to Poland makes it 402 / 8 = 50 pounds.
    void bookingRepricedFromWhatItHolds_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QVariant>("wartoscB");
        QTest::addColumn<double>("kosztEU");
        for (const bool serwer : {false, true}) {
            const char *gdzie = serwer ? "server" : "file";
            QTest::addRow("stop country / %s", gdzie)
                << serwer << "Kraj2" << QVariant(kAnglia) << 50.0;
            QTest::addRow("start country / %s", gdzie)
                << serwer << "Kraj1" << QVariant(kAnglia) << 50.0;
            QTest::addRow("amount a grosz more / %s", gdzie)
                << serwer << "Koszt" << QVariant(402.01) << 101.0;
            QTest::addRow("amount 40 groszy more / %s", gdzie)
                << serwer << "Koszt" << QVariant(402.40) << 101.0;
        }
    }
    void bookingRepricedFromWhatItHolds()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, pole);
        QFETCH(QVariant, wartoscB);
        QFETCH(double, kosztEU);
        if (serwer) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no PostgreSQL test server (scripts/test starts one)");
            QVERIFY(naSerwerze(QStringLiteral("kolvera_dictionaries_jedna_kolumna")));
        }
        const int z = zgloszenie("2024-05-10", kNiemcy, kPolska, 402.0);
        OdczytPrzeliczenia odczyt;
        QString blad;
        QVERIFY2(czytajDoPrzeliczenia(core::ConBaza(), kDzis, &odczyt, &blad), qPrintable(blad));
        const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
            QVERIFY(b.isOpen());
            QSqlQuery q(b);
            QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=? WHERE ID=?")
                                  .arg(pole)));
            q.addBindValue(wartoscB);
            q.addBindValue(z);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        core::closeConnection(nazwa);
        const WynikPrzeliczenia w = zapiszPrzeliczenie(core::ConBaza(), {4, 8, 5}, odczyt);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.zgloszenia, 1);
        // A server keeps the amount in single precision: B's value to a thousandth.
        QVERIFY(qAbs(kolumna("TS_Zgloszenia", pole, z).toDouble() - wartoscB.toDouble()) < 1e-3);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), kosztEU);
    }

    // Another desk changes regions after the re-pricing read them: a region's foreign fares are
    // worked from the country and złoty fares it holds when they are written, and a region that
    // is gone is not counted.
    void regionsChangedBetweenReadAndWrite_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("one file") << false;
        QTest::newRow("server") << true;
    }
    void regionsChangedBetweenReadAndWrite()
    {
        QFETCH(bool, serwer);
        NA_SILNIKU(serwer, "kolvera_dictionaries_regiony");
        QVector<int> r;
        for (int i = 0; i < 4; ++i)
            r << region(kNiemcy, 400);
        OdczytPrzeliczenia odczyt;
        QString blad;
        QVERIFY2(czytajDoPrzeliczenia(core::ConBaza(), kDzis, &odczyt, &blad), qPrintable(blad));
        const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
            QVERIFY(b.isOpen());
            QSqlQuery q(b);
            // Desk B: 800 zł on the second, the third moved to England, the fourth deleted.
            for (const auto &[sql, id] :
                 {std::pair{"UPDATE TS_Region SET Cena=800 WHERE ID=?", r[1]},
                  std::pair{"UPDATE TS_Region SET IDP=6 WHERE ID=?", r[2]},
                  std::pair{"DELETE FROM TS_Region WHERE ID=?", r[3]}}) {
                QVERIFY(q.prepare(QLatin1String(sql)));
                q.addBindValue(id);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
        }
        core::closeConnection(nazwa);
        const WynikPrzeliczenia w = zapiszPrzeliczenie(core::ConBaza(), {5, 8, 4}, odczyt);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.regiony, int(odczyt.regiony.size()) - 1);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r[0]).toDouble(), 80.0);
        QCOMPARE(kolumna("TS_Region", "Cena", r[1]).toDouble(), 800.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r[1]).toDouble(), 160.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUP", r[1]).toDouble(), 8.0);
        QCOMPARE(kolumna("TS_Region", "IDP", r[2]).toInt(), kAnglia);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r[2]).toDouble(), 50.0); // GBP at 8
        QVERIFY(!kolumna("TS_Region", "ID", r[3]).isValid());
    }

    // A server's real column holds 19.35 as a neighbour of it: the amount is taken to whole
    // grosze first, so the neighbour cannot tip the half the other way.
    // A re-pricing on the server and a desk saving a trip between two of the regions it
    // re-prices, at once: the re-pricing is held at a third region, the desk comes after it has
    // taken the first, and both wait there; neither is refused as a deadlock, whatever the order
    // the server handed the regions out in (here the reverse of their IDs).
    void regionsHeldInTheOneOrderOnTheServer()
    {
        NA_SILNIKU(true, "kolvera_dictionaries_kolejnosc");
        const int a = region(kNiemcy, 100);
        const int b = region(kNiemcy, 200);
        const int c = region(kNiemcy, 300);
        QVERIFY(a > 0 && b > 0 && c > 0);
        OdczytPrzeliczenia odczyt;
        QString blad;
        QVERIFY2(czytajDoPrzeliczenia(core::ConBaza(), kDzis, &odczyt, &blad), qPrintable(blad));
        std::reverse(odczyt.regiony.begin(), odczyt.regiony.end());
        const int pidPrzeliczenia = TestEnvironment::procesSerwera(core::ConBaza());
        QVERIFY(pidPrzeliczenia > 0);
        const QString polaczenie = core::serverConnectionText();
        // The desk's save, as every save holds its dictionary rows: the trip B to A.
        QString bladStanowiska;
        QAtomicInt pidStanowiska = 0;
        QSemaphore zapisz;
        std::unique_ptr<QThread> stanowisko(QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_stanowisko_zapis");
            {
                QString e;
                if (!core::openOdbc(nazwa, polaczenie, &e)) {
                    bladStanowiska = e;
                    return;
                }
                QSqlDatabase d = QSqlDatabase::database(nazwa, false);
                pidStanowiska.storeRelease(TestEnvironment::procesSerwera(d));
                zapisz.acquire();
                QSqlError se;
                if (!d.transaction()) {
                    bladStanowiska = d.lastError().text();
                } else {
                    const std::optional<core::WierszSlownika> brak = core::brakujacyWierszSlownika(
                        d,
                        {{QStringLiteral("TS_Region"), QStringLiteral("Region"), b,
                          QStringLiteral("R"), QStringLiteral("Region")},
                         {QStringLiteral("TS_Region"), QStringLiteral("Region"), a,
                          QStringLiteral("R"), QStringLiteral("Region")}},
                        &se);
                    if (se.isValid())
                        bladStanowiska = se.text();
                    else if (brak)
                        bladStanowiska = QStringLiteral("a region not found");
                    if (!d.commit() && bladStanowiska.isEmpty())
                        bladStanowiska = d.lastError().text();
                }
            }
            core::closeConnection(nazwa);
        }));
        stanowisko->start();
        // A third party holds region B: the re-pricing stops there; the desk is let go once it
        // waits, and B is let go once the desk waits too.
        QString bladTrzymajacego;
        QSemaphore trzyma;
        std::unique_ptr<QThread> trzymajacy(QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_trzyma_region");
            {
                QString e;
                const bool otwarte = core::openOdbc(nazwa, polaczenie, &e);
                QSqlDatabase t = QSqlDatabase::database(nazwa, false);
                QSqlError te;
                if (!otwarte || !t.transaction() ||
                    !core::lockRows(t, QStringLiteral("TS_Region"), QStringLiteral("ID"), {b},
                                    &te)) {
                    bladTrzymajacego = e + te.text() + t.lastError().text();
                    trzyma.release();
                    zapisz.release();
                } else {
                    trzyma.release();
                    QDeadlineTimer termin(120000);
                    while (!termin.hasExpired() &&
                           !TestEnvironment::czekaNaBlokade(t, pidPrzeliczenia))
                        QThread::msleep(10);
                    zapisz.release();
                    while (!termin.hasExpired() &&
                           !(pidStanowiska.loadAcquire() > 0 &&
                             TestEnvironment::czekaNaBlokade(t, pidStanowiska.loadAcquire())))
                        QThread::msleep(10);
                    if (termin.hasExpired())
                        bladTrzymajacego = QStringLiteral("the re-pricing and the desk did not "
                                                          "both come to wait");
                    t.commit();
                }
                t = QSqlDatabase();
            }
            core::closeConnection(nazwa);
        }));
        trzymajacy->start();
        trzyma.acquire();
        const WynikPrzeliczenia w = zapiszPrzeliczenie(core::ConBaza(), {5, 8, 4}, odczyt);
        QVERIFY(trzymajacy->wait(180000));
        QVERIFY(stanowisko->wait(180000));
        QVERIFY2(bladTrzymajacego.isEmpty(), qPrintable(bladTrzymajacego));
        QVERIFY2(w.ok, qPrintable(QStringLiteral("the re-pricing: ") + w.blad));
        QVERIFY2(bladStanowiska.isEmpty(),
                 qPrintable(QStringLiteral("the desk: ") + bladStanowiska));
        for (const auto &[id, euro] : {std::pair{a, 20.0}, std::pair{b, 40.0}, std::pair{c, 60.0}})
            QCOMPARE(kolumna("TS_Region", "CenaEU", id).toDouble(), euro);
    }

    void serverRealColumnHalves()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(naSerwerze(QStringLiteral("kolvera_dictionaries_grosze")));
        const QList<QPair<double, double>> przypadki{
            {19.350002, 4}, {23.649998, 6}, {19.35, 4}, {62.35, 14}};
        QVector<int> z;
        for (const auto &[koszt, _] : przypadki)
            z << zgloszenie("2024-05-10", kPolska, kNiemcy, koszt);
        // The column gives back a neighbour of the amount, not the amount.
        QVERIFY(kolumna("TS_Zgloszenia", "Koszt", z[0]).toDouble() != 19.35);
        QVERIFY(kolumna("TS_Zgloszenia", "Koszt", z[1]).toDouble() != 23.65);
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), {4.30, 5, 4.6}, kDzis);
        QVERIFY2(w.ok, qPrintable(w.blad));
        for (qsizetype i = 0; i < z.size(); ++i)
            QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z[i]).toDouble(), przypadki[i].second);
    }

    void ratesStoredWithoutFutureBookings()
    {
        zgloszenie("2024-05-01", kPolska, kNiemcy, 100);
        QList<int> postep;
        const WynikPrzeliczenia w =
            Przelicz(core::ConBaza(), {4.35, 5.5, 4.75}, kDzis, [&](int p) { postep << p; });
        QVERIFY(w.ok);
        QCOMPARE(w.zgloszenia, 0);
        QVERIFY(postep.isEmpty());
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.35);
        QCOMPARE(wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia")).toDouble(), 5.5);
        QCOMPARE(wartosc(QStringLiteral("SELECT CHF FROM TS_Ustawienia")).toDouble(), 4.75);
    }

    void rateNotAboveZeroChangesNothing_data()
    {
        QTest::addColumn<double>("eu");
        QTest::addColumn<double>("gbp");
        QTest::addColumn<double>("chf");
        QTest::newRow("EU 0") << 0.0 << 5.0 << 4.0;
        QTest::newRow("GBP negative") << 4.0 << -5.0 << 4.0;
        QTest::newRow("CHF 0") << 4.0 << 5.0 << 0.0;
    }
    void rateNotAboveZeroChangesNothing()
    {
        QFETCH(double, eu);
        QFETCH(double, gbp);
        QFETCH(double, chf);
        const int r = region(kNiemcy, 100);
        const int z = zgloszenie("2024-05-10", kPolska, kNiemcy, 100);
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), {eu, gbp, chf}, kDzis);
        QVERIFY(!w.ok);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 555.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    // A failure among the bookings takes back the regions already rewritten, and the rates.
    void failureLeavesEverythingAsItWas()
    {
        const int r = region(kNiemcy, 100);
        const int z = zgloszenie("2024-05-10", kPolska, kNiemcy, 100);
        QVERIFY(wykonaj(QStringLiteral("CREATE TRIGGER blokada BEFORE UPDATE ON TS_Zgloszenia "
                                       "BEGIN SELECT RAISE(ABORT, 'zablokowane'); END")));
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), {4, 5, 8}, kDzis);
        QVERIFY(!w.ok);
        QVERIFY(w.blad.contains(QStringLiteral("zablokowane")));
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 555.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia")).toDouble(), 6.0);
        QVERIFY(wykonaj(QStringLiteral("DROP TRIGGER blokada")));
        QVERIFY(Przelicz(core::ConBaza(), {4, 5, 8}, kDzis).ok);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 25.0);
    }

    // The home country's regions keep their złoty fares as the foreign ones (rate 1), on either
    // engine: a region of Łódź at 100 zł stays 100, one abroad at the same fare becomes 23.
    void homeCountryRegionsAtRateOne_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void homeCountryRegionsAtRateOne()
    {
        QFETCH(bool, serwer);
        NA_SILNIKU(serwer, "kolvera_dictionaries_domowe");
        const int lodz = region(kPolska, 100);
        const int monachium = region(kNiemcy, 100);
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), {4.3, 5, 4.6}, kDzis);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(kolumna("TS_Region", "CenaEU", lodz).toDouble(), 100.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUP", lodz).toDouble(), 40.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", monachium).toDouble(), 23.0);
        QCOMPARE(kolumna("TS_Region", "CenaEUP", monachium).toDouble(), 9.0);
        const QVector<KursKraju> tabela = tabelaKursow(core::ConBaza(), {4.3, 5, 4.6});
        for (const KursKraju &k : tabela)
            if (k.idKraju == kPolska)
                QCOMPARE(k.kurs, 1.0);
    }

    // Rates are whole millionths of a złoty per unit, which the division takes exactly. A rate
    // with more decimals (from outside data: the boxes take five characters) is refused where it
    // would be divided by, never cut to six decimals: 92 870,56 zł at 4,123456789 is 22 522,501,
    // at the rate cut to 4,123457 it would be 22 522,4999.
    void ratesTheDivisionCannotHold_data()
    {
        QTest::addColumn<double>("kurs");
        QTest::addColumn<double>("kwota"); // of 92 870,56 zł; -1: refused
        QTest::newRow("4,123456789") << 4.123456789 << -1.0;
        QTest::newRow("0,0000005") << 0.0000005 << -1.0;
        QTest::newRow("0,0000015") << 0.0000015 << -1.0;
        QTest::newRow("4,1234565") << 4.1234565 << -1.0;
        QTest::newRow("4,123456") << 4.123456 << 22523.0;
        QTest::newRow("4,30") << 4.30 << 21598.0;
        QTest::newRow("0,000001") << 0.000001 << 92870560000.0;
        QTest::newRow("1") << 1.0 << 92871.0;
    }
    void ratesTheDivisionCannotHold()
    {
        QFETCH(double, kurs);
        QFETCH(double, kwota);
        const bool przyjety = kwota >= 0;
        const KursyWalut kursy{kurs, 5, 4.6};
        QCOMPARE(poprawnyKurs(kurs), przyjety);
        QCOMPARE(kursKwotyObcej(QStringLiteral("EU"), kursy).has_value(), przyjety);
        const QVariant k = kwotaObca(92870.56, QStringLiteral("EU"), kursy);
        QCOMPARE(k.isNull(), !przyjety);
        if (przyjety)
            QCOMPARE(k.toDouble(), kwota);
        QCOMPARE(przeliczKwote(92870.56, kurs).isNull(), !przyjety);
        // The booking window says why there is no amount.
        QCOMPARE(brakKwotyObcej(QStringLiteral("EU"), kursy),
                 przyjety ? QString()
                          : QStringLiteral("Kurs waluty EU w ustawieniach programu ma więcej niż "
                                           "6 miejsc po przecinku - koszt w walucie obcej nie "
                                           "zostanie wyliczony ani zapisany."));
        if (przyjety)
            return;
        // The re-pricing refuses it and changes nothing.
        const int r = region(kNiemcy, 100);
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), kursy, kDzis);
        QVERIFY(!w.ok);
        QCOMPARE(w.blad, QStringLiteral("Kurs waluty może mieć najwyżej 6 miejsc po przecinku."));
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    // Rates from outside data in the settings record, as each engine gives them back: a typed
    // rate is taken whatever neighbour a server's real column holds of it; one the division
    // cannot hold gives no foreign amount on either engine.
    void storedRatesOnBothEngines_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<double>("kurs");
        QTest::addColumn<double>("kwota"); // of 92 870,56 zł; -1: none
        for (const bool serwer : {false, true}) {
            const char *silnik = serwer ? "server" : "file";
            QTest::addRow("%s, 4,30", silnik) << serwer << 4.30 << 21598.0;
            QTest::addRow("%s, 4,123", silnik) << serwer << 4.123 << 22525.0;
            QTest::addRow("%s, 0,001", silnik) << serwer << 0.001 << 92870560.0;
            QTest::addRow("%s, 0,0000005", silnik) << serwer << 0.0000005 << -1.0;
        }
        QTest::newRow("file, 4,123456789") << false << 4.123456789 << -1.0;
    }
    void storedRatesOnBothEngines()
    {
        QFETCH(bool, serwer);
        QFETCH(double, kurs);
        QFETCH(double, kwota);
        NA_SILNIKU(serwer, "kolvera_dictionaries_kursy");
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET EU=?"), {kurs}));
        const std::optional<KursyWalut> kursy = kursyWBazie(core::ConBaza());
        QVERIFY(kursy);
        const QVariant k = kwotaObca(92870.56, QStringLiteral("EU"), *kursy);
        QCOMPARE(k.isNull(), kwota < 0);
        if (kwota >= 0)
            QCOMPARE(k.toDouble(), kwota);
        QCOMPARE(brakKwotyObcej(QStringLiteral("EU"), *kursy).isEmpty(), kwota >= 0);
    }

    // An amount typed in any box is read as the operator reads it: digits, one decimal comma,
    // at most two decimals, a sign; no exponent, no grouping, no fraction of a grosz however
    // small. The amount taken is the decimal number typed.
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("stan");
        QTest::addColumn<double>("kwota");
        const int ok = int(StanKwoty::Kwota);
        const int nie = int(StanKwoty::NieLiczba);
        const int miejsca = int(StanKwoty::ZaDuzoMiejsc);
        const int zakres = int(StanKwoty::PozaZakresem);
        const std::pair<const char *, double> przyjete[] = {
            {"19,35", 19.35},
            {"0,01", 0.01},
            {"-0,01", -0.01},
            {"+12", 12},
            {"12,5", 12.5},
            {",5", 0.5},
            {"5,", 5},
            {" 12,50 ", 12.5},
            {"007,10", 7.1},
            {"12,3400", 12.34},
            {"131072,0000", 131072},
            {"-131072", -131072},
            {"0", 0},
            {"-0,00", 0},
        };
        for (const auto &[tekst, kwota] : przyjete)
            QTest::addRow("%s", tekst) << QString::fromUtf8(tekst) << ok << kwota;
        const auto odrzucone = [](int stan, std::initializer_list<const char *> teksty) {
            for (const char *tekst : teksty)
                QTest::addRow("%s", tekst) << QString::fromUtf8(tekst) << stan << 0.0;
        };
        // A fraction of a grosz, however small.
        odrzucone(miejsca, {"12,345", "10,00001", "1,001", "1000,000000001", "0,00000001",
                            "0,000000000000000000001", "65536,0625", "-0,001"});
        odrzucone(zakres, {"131072,01", "-131072,01", "99999999999999999999999"});
        // Not an amount as the operator writes one.
        odrzucone(nie, {"1e-9", "1E2", "1,5e2", "1.5", "1 000,00", "1\u00a0000,00", "12,5,0", "--5",
                        "5-", "", "-", ",", "abc", "inf", "nan", "0x10", "\u0661\u0662"});
    }
    void typedAmounts()
    {
        QFETCH(QString, tekst);
        QFETCH(int, stan);
        QFETCH(double, kwota);
        const KwotaWpisana k = kwotaWpisana(tekst);
        QCOMPARE(int(k.stan), stan);
        QCOMPARE(k.kwota, kwota);
        const QString blad = bladKwotyWpisanej(tekst, QStringLiteral("KWOTA"));
        QCOMPARE(blad.isEmpty(), stan == int(StanKwoty::Kwota));
        if (stan == int(StanKwoty::ZaDuzoMiejsc))
            QCOMPARE(blad, QStringLiteral("KWOTA może mieć najwyżej 2 miejsca po przecinku"));
        if (stan == int(StanKwoty::NieLiczba))
            QCOMPARE(blad, QStringLiteral("KWOTA nie jest liczbą"));
    }

    // A rate typed in any box is read as the operator writes it and held to the rule the
    // re-pricing divides by: no exponent, above zero, up to the bound, whole millionths however
    // small the rest. The rate taken is the decimal number typed.
    void typedRates_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("stan");
        QTest::addColumn<double>("kurs");       // where taken
        QTest::addColumn<QString>("komunikat"); // where a number is refused
        const std::pair<const char *, double> przyjete[] = {{"4,273", 4.273},
                                                            {"5,1234", 5.1234},
                                                            {"0,000001", 0.000001},
                                                            {"4,123456", 4.123456},
                                                            {" 4,50 ", 4.5},
                                                            {"+6", 6},
                                                            {",5", 0.5},
                                                            {"4,", 4},
                                                            {"007,2730000", 7.273},
                                                            {"1000000000", 1e9},
                                                            {"999999999,999999", 999999999.999999}};
        for (const auto &[tekst, kurs] : przyjete)
            QTest::addRow("%s", tekst)
                << QString::fromUtf8(tekst) << int(StanKursu::Kurs) << kurs << QString();
        const QString zero = QStringLiteral("Kurs waluty musi być większy od zera.");
        const QString miejsca =
            QStringLiteral("Kurs waluty może mieć najwyżej 6 miejsc po przecinku.");
        const QString zakres = QStringLiteral("Kurs waluty może wynosić najwyżej 1000000000.");
        const std::pair<const char *, QString> odrzucone[] = {{"0", zero},
                                                              {"0,000000", zero},
                                                              {"-4", zero},
                                                              {"-0,0000001", zero},
                                                              {"0,0000001", miejsca},
                                                              {"0,0000005", miejsca},
                                                              {"4,1234567", miejsca},
                                                              {"4,0000000000001", miejsca},
                                                              {"4,000000000000000000001", miejsca},
                                                              {"1000000000,000001", zakres},
                                                              {"100000000000000", zakres},
                                                              {"999999999999999999999", zakres}};
        for (const auto &[tekst, komunikat] : odrzucone)
            QTest::addRow("%s", tekst)
                << QString::fromUtf8(tekst) << int(StanKursu::Odrzucony) << 0.0 << komunikat;
        for (const char *tekst : {"1e-07", "1e3", "1E3", "4,2e0", "4.273", "1 000", "4,2,7", "--4",
                                  "4-", "", ",", "abc", "inf", "nan", "0x10"})
            QTest::addRow("%s", tekst)
                << QString::fromUtf8(tekst) << int(StanKursu::NieLiczba) << 0.0 << QString();
    }
    void typedRates()
    {
        QFETCH(QString, tekst);
        QFETCH(int, stan);
        QFETCH(double, kurs);
        QFETCH(QString, komunikat);
        const KursWpisany k = kursWpisany(tekst);
        QCOMPARE(int(k.stan), stan);
        QCOMPARE(k.blad, komunikat);
        // Typed in a box, every refusal names the box, as its label does.
        const KursWpisany wPolu = kursWpisany(tekst, QStringLiteral("Koszt EU"));
        QCOMPARE(int(wPolu.stan), stan);
        if (stan == int(StanKursu::NieLiczba))
            QCOMPARE(wPolu.blad, QStringLiteral("Koszt EU nie jest liczbą - Popraw!"));
        if (stan == int(StanKursu::Odrzucony))
            QCOMPARE(wPolu.blad, QStringLiteral("Koszt EU") +
                                     komunikat.mid(int(qstrlen("Kurs waluty"))).chopped(1) +
                                     QStringLiteral(" - Popraw!"));
        if (stan != int(StanKursu::Kurs))
            return;
        QCOMPARE(k.kurs, kurs);
        // The same rule the re-pricing divides by, and shown again as typed.
        QVERIFY(poprawnyKurs(k.kurs));
        QCOMPARE(kursWpisany(tekstKursu(k.kurs)).kurs, kurs);
    }

    // A stored rate as the windows show it: the decimals it holds, at least two; a value the rule
    // refuses as it is held, never rounded into a rate.
    void shownRates_data()
    {
        QTest::addColumn<QVariant>("kurs");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("4") << QVariant(4.0) << "4,00";
        QTest::newRow("4,5") << QVariant(4.5) << "4,50";
        QTest::newRow("4,273") << QVariant(4.273) << "4,273";
        QTest::newRow("5,1234") << QVariant(5.1234) << "5,1234";
        QTest::newRow("0,000001") << QVariant(0.000001) << "0,000001";
        QTest::newRow("4,123456") << QVariant(4.123456) << "4,123456";
        QTest::newRow("4,273 from a real column") << QVariant(double(4.273f)) << "4,273";
        QTest::newRow("12,345678 from a real column")
            << QVariant(double(12.345678f)) << "12,345678";
        QTest::newRow("text 5.1234") << QVariant(QStringLiteral("5.1234")) << "5,1234";
        QTest::newRow("1e-07") << QVariant(1e-07) << "0,0000001";
        QTest::newRow("1e-07 from a real column") << QVariant(double(1e-07f)) << "0,0000001";
        QTest::newRow("4,123456789") << QVariant(4.123456789) << "4,123456789";
        QTest::newRow("0") << QVariant(0.0) << "0,00";
        QTest::newRow("-3") << QVariant(-3.0) << "-3,00";
        QTest::newRow("1e20") << QVariant(1e20) << "100000000000000000000,00";
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::Double)) << "";
    }
    void shownRates()
    {
        QFETCH(QVariant, kurs);
        QFETCH(QString, tekst);
        QCOMPARE(tekstKursu(kurs), tekst);
    }

    // Every amount the program stores is one the columns give back to the grosz, on either
    // engine; past 131 072,00 a server's 4-byte real column would give back another amount
    // (999 999,99 as 1 000 000), so such amounts are refused.
    void amountsTheColumnsHold_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void amountsTheColumnsHold()
    {
        QFETCH(bool, serwer);
        NA_SILNIKU(serwer, "kolvera_dictionaries_zakres");
        const QList<double> przyjete{131072.00, -131072.00, 131071.99, -131071.99, 131071.01,
                                     99999.99,  65536.01,   0.01,      12345.67};
        for (const double a : przyjete) {
            QVERIFY2(kwotaWZakresie(a), qPrintable(QString::number(a, 'f', 2)));
            const int z = core::insertRow(core::ConBaza(), "TS_Zgloszenia",
                                          {"Data", "Koszt", "KosztEU"}, {"2024-05-10", a, a});
            const int r = core::insertRow(core::ConBaza(), "TS_Region",
                                          {"IDP", "Region", "Cena", "CenaEU"}, {kNiemcy, "R", a, a});
            for (const auto &[tabela, kolumny, id] :
                 {std::tuple{"TS_Zgloszenia", QStringList{"Koszt", "KosztEU"}, z},
                  std::tuple{"TS_Region", QStringList{"Cena", "CenaEU"}, r}})
                for (const QString &c : kolumny) {
                    const double zapisana = kolumna(tabela, c, id).toDouble();
                    QCOMPARE(std::round(zapisana * 100) / 100, a);
                    // What the column gives back is whole grosze still, and taken again.
                    QVERIFY2(bladKwoty(zapisana, c, ZrodloKwoty::Kolumna).isEmpty(),
                             qPrintable(QString::number(zapisana, 'f', 10)));
                }
        }
        for (const double a : {131072.01, 999999.99, -131072.01, 1e300})
            QVERIFY2(!kwotaWZakresie(a), qPrintable(QString::number(a, 'f', 2)));
        // A third decimal, also one that is a single-precision number itself.
        for (const double a : {1000.005, -0.001, 0.015, double(float(1000.005)), 131071.995})
            QVERIFY2(!kwotaWGroszach(a), qPrintable(QString::number(a, 'f', 10)));
        QVERIFY(!kwotaWZakresie(std::numeric_limits<double>::quiet_NaN()));
        if (serwer) {
            // Why: the server's column gives back another amount.
            const int z = core::insertRow(core::ConBaza(), "TS_Zgloszenia", {"Data", "Koszt"},
                                          {"2024-05-10", 999999.99});
            QCOMPARE(kolumna("TS_Zgloszenia", "Koszt", z).toDouble(), 1000000.0);
        }
    }

    // Whatever amount entry takes, the re-pricing prices at every currency's rate: the amounts
    // at the bound, booked and as fares, in the home currency at rate 1 (where the quotient is
    // the amount rounded to whole złoty) and in each foreign one, on either engine; each
    // foreign amount is one entry would take again.
    void amountsAtTheBoundRepriced_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("waluta");
        QTest::addColumn<double>("kurs");
        QTest::addColumn<double>("zlote");
        QTest::addColumn<double>("obca");
        struct Wiersz {
            const char *waluta;
            double kurs;
            double zlote;
            double obca;
        };
        const Wiersz wiersze[] = {
            {"PLN", 1, 131072.00, 131072},     {"PLN", 1, 131071.99, 131072},
            {"PLN", 1, 131071.98, 131072},     {"PLN", 1, 131071.50, 131072},
            {"PLN", 1, 131070.50, 131070},     {"PLN", 1, -131072.00, -131072},
            {"PLN", 1, -131071.50, -131072},   {"EU", 4.3, 131072.00, 30482},
            {"EU", 4.3, -131071.99, -30482},   {"EU", 1, 131071.98, 131072},
            {"GBP", 5.125, 131072.00, 25575},  {"GBP", 5.125, 131071.99, 25575},
            {"GBP", 1, -131072.00, -131072},   {"CHF", 4.625, 131072.00, 28340},
            {"CHF", 1.000001, 131072.00, 131072}, {"CHF", 1, 131071.99, 131072},
        };
        for (const bool serwer : {false, true})
            for (const Wiersz &w : wiersze)
                QTest::addRow("%s, %s at %s, %s", serwer ? "server" : "file", w.waluta,
                              qPrintable(QString::number(w.kurs, 'f', 6)),
                              qPrintable(QString::number(w.zlote, 'f', 2)))
                    << serwer << QString::fromLatin1(w.waluta) << w.kurs << w.zlote << w.obca;
    }
    void amountsAtTheBoundRepriced()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, waluta);
        QFETCH(double, kurs);
        QFETCH(double, zlote);
        QFETCH(double, obca);
        NA_SILNIKU(serwer, "kolvera_dictionaries_granica");
        QVERIFY(kwotaWZakresie(zlote));
        const int kraj = waluta == QLatin1String("PLN")
                             ? kPolska
                             : core::insertRow(core::ConBaza(), "TS_Kraj", {"Kraj", "Waluta"},
                                               {"Abroad", waluta});
        const KursyWalut kursy{waluta == QLatin1String("EU") ? kurs : 4,
                               waluta == QLatin1String("GBP") ? kurs : 5,
                               waluta == QLatin1String("CHF") ? kurs : 4.6};
        const int r = region(kraj, zlote);
        const int z = zgloszenie("2024-05-10", kPolska, kraj, zlote);
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), kursy, kDzis);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.zgloszenia, 1);
        for (const QVariant &k :
             {kolumna("TS_Zgloszenia", "KosztEU", z), kolumna("TS_Region", "CenaEU", r)}) {
            QCOMPARE(k.toDouble(), obca);
            QVERIFY(kwotaWZakresie(k.toDouble()));
        }
        // The stored złoty amount is the one entered, to the grosz.
        QCOMPARE(std::round(kolumna("TS_Zgloszenia", "Koszt", z).toDouble() * 100) / 100, zlote);
    }

    // A rate below 1 that would put a foreign amount past what the columns hold is refused as
    // the rate is taken, before a row is written: the refusal names the row as the windows show
    // it and says how to mend it; nothing changes. Every amount entry takes (up to the bound)
    // is one the re-pricing then never stops at half-way. Each of a region's fares is weighed,
    // whichever holds the amount; a booking whose towns were left empty is named by the places
    // found on the map.
    void repricingRefusesAmountsPastTheColumn_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("regionu"); // the region's fare, else the booking's cost
        QTest::addColumn<QString>("waluta");
        QTest::addColumn<double>("kurs");
        QTest::addColumn<double>("zlote");
        QTest::addColumn<QString>("pokazany");     // the rate as the refusal shows it
        QTest::addColumn<int>("cena");             // region: which złoty fare holds the amount
        QTest::addColumn<bool>("bezMiejscowosci"); // booking: places, no towns
        for (const bool serwer : {false, true})
            for (const bool regionu : {true, false}) {
                const char *gdzie = serwer ? "server" : "file";
                const char *co = regionu ? "region" : "booking";
                QTest::addRow("%s, %s, CHF 0,5", gdzie, co)
                    << serwer << regionu << "CHF" << 0.5 << 100000.0 << "0,5" << 0 << false;
                // At the bound itself, a rate just below 1.
                QTest::addRow("%s, %s, EU 0,99 at 131 072", gdzie, co)
                    << serwer << regionu << "EU" << 0.99 << 131072.0 << "0,99" << 0 << false;
                QTest::addRow("%s, %s, GBP 0,99999 at -131 071,99", gdzie, co)
                    << serwer << regionu << "GBP" << 0.99999 << -131071.99 << "0,99999" << 0
                    << false;
            }
        const char *const ceny[4] = {"passenger", "parcel", "excess baggage", "animal"};
        for (const bool serwer : {false, true}) {
            const char *gdzie = serwer ? "server" : "file";
            for (int c = 1; c < 4; ++c) {
                QTest::addRow("%s, region, %s fare, EU 0,99 at 131 072", gdzie, ceny[c])
                    << serwer << true << "EU" << 0.99 << 131072.0 << "0,99" << c << false;
                QTest::addRow("%s, region, %s fare, GBP 0,5 at -100 000", gdzie, ceny[c])
                    << serwer << true << "GBP" << 0.5 << -100000.0 << "0,5" << c << false;
            }
            QTest::addRow("%s, booking without towns", gdzie)
                << serwer << false << "EU" << 0.99 << 131072.0 << "0,99" << 0 << true;
        }
    }
    void repricingRefusesAmountsPastTheColumn()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, regionu);
        QFETCH(QString, waluta);
        QFETCH(double, kurs);
        QFETCH(double, zlote);
        QFETCH(QString, pokazany);
        QFETCH(int, cena);
        QFETCH(bool, bezMiejscowosci);
        NA_SILNIKU(serwer, "kolvera_dictionaries_duze");
        const int kraj = core::insertRow(core::ConBaza(), "TS_Kraj", {"Kraj", "Waluta"},
                                         {"Switzerland", waluta});
        const int r = region(kraj, regionu && cena == 0 ? zlote : 100);
        if (regionu && cena > 0) {
            const char *const kolumny[4] = {"Cena", "CenaP", "CenaN", "CenaZ"};
            QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Region SET %1=? WHERE ID=?")
                                .arg(QLatin1String(kolumny[cena])),
                            {zlote, r}));
        }
        const int z = zgloszenie("2024-05-10", kPolska, kraj, regionu ? 100 : zlote);
        // The refusal names the row as the windows show it: the region by its name and its
        // country's, the booking by its date, its client and its places.
        const int klient = core::insertRow(core::ConBaza(), "TS_Klienci", {"Nazwisko", "Imie"},
                                           {"Kowalski", "Jan"});
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Region SET Region='Zurych' WHERE ID=?"), {r}));
        QVERIFY(wykonaj(bezMiejscowosci
                            ? QStringLiteral("UPDATE TS_Zgloszenia SET IDP=?, Miejscowosc1='', "
                                             "Lokalizacja1='Łódź, Piotrkowska 1', "
                                             "Lokalizacja2='Berno, Bundesplatz' WHERE ID=?")
                            : QStringLiteral("UPDATE TS_Zgloszenia SET IDP=?, "
                                             "Miejscowosc1='Łódź', Miejscowosc2='Berno' WHERE "
                                             "ID=?"),
                        {klient, z}));
        const QString miejsca = bezMiejscowosci
                                    ? QStringLiteral("Łódź, Piotrkowska 1 - Berno, Bundesplatz")
                                    : QStringLiteral("Łódź - Berno");
        KursyWalut kursy{4, 5, 4.6};
        (waluta == QLatin1String("EU") ? kursy.EU
                                       : waluta == QLatin1String("GBP") ? kursy.GBP : kursy.CHF) =
            kurs;
        const WynikPrzeliczenia w = Przelicz(core::ConBaza(), kursy, kDzis);
        QVERIFY(!w.ok);
        QCOMPARE(w.kursOdrzucony, waluta);
        QCOMPARE(w.blad,
                 QStringLiteral("Kurs waluty ") + waluta + QLatin1Char(' ') + pokazany +
                     QStringLiteral(" nie może zostać przyjęty: ") +
                     (regionu
                          ? QStringLiteral("cena regionu \"Zurych\" (Switzerland) w walucie "
                                           "obcej")
                          : QStringLiteral("koszt zgłoszenia z dnia 2024-05-10 (Kowalski Jan, ") +
                                miejsca + QStringLiteral(") w walucie obcej")) +
                     QStringLiteral(" przekracza 131072,00 - tak dużej kwoty baza danych nie "
                                    "przechowa dokładnie. Wpisz wyższy kurs albo ") +
                     (regionu ? QStringLiteral("popraw cenę w oknie regionów.")
                              : QStringLiteral("popraw koszt w oknie zgłoszenia.")));
        QCOMPARE(w.regiony, 0);
        QCOMPARE(w.zgloszenia, 0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 555.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT CHF FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    // The rate window refuses such a rate as a rate typed wrong: the row named, the rate's box
    // in focus, the window open, nothing written.
    void windowRefusesARateTooLowForABooking()
    {
        const int z = zgloszenie("2024-05-10", kPolska, kNiemcy, 131072);
        WalutyForm okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.XPText6->clear();
        QTest::keyClicks(okno.XPText6, QStringLiteral("0,99"));
        QTest::mouseClick(okno.cmdOK, Qt::LeftButton);
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Kurs waluty EU 0,99 nie może zostać przyjęty: koszt "
                                            "zgłoszenia z dnia 2024-05-10 w walucie obcej "
                                            "przekracza 131072,00 - tak dużej kwoty baza danych "
                                            "nie przechowa dokładnie. Wpisz wyższy kurs albo "
                                            "popraw koszt w oknie zgłoszenia.")});
        QCOMPARE(host().messages.first().icon, 16);
        QVERIFY(host().beeps > 0);
        QVERIFY(okno.XPText6->hasFocus());
        QVERIFY(okno.isVisible());
        QVERIFY(!okno.przeliczono());
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 555.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    // The window.

    void windowShowsTheStoredRates()
    {
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET GBP=5.125, CHF=NULL")));
        WalutyForm okno;
        QCOMPARE(okno.windowTitle(), QStringLiteral("Kues walut"));
        QCOMPARE(okno.XPText6->text(), QStringLiteral("4,00"));
        // With the decimals it holds, in a box that takes every rate the rule takes.
        QCOMPARE(okno.XPText7->text(), QStringLiteral("5,125"));
        QCOMPARE(okno.XPText8->text(), QString());
        QCOMPARE(okno.XPText6->maxLength(), kZnakowKursu);
        QCOMPARE(core::state().WynikOK, 0);
    }

    // "Kurs walut" shows each rate with the decimals it holds, as each engine gives it back, and
    // "Przelicz" on what it shows re-prices at those rates: 10 000 zł is 2340 at 4,273 (2342 at
    // 4,27) and 1952 at 5,1234 (1953 at 5,12); the rates stay stored as they were.
    void windowShowsTheDecimalsARateHolds_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QVariantList>("kursy"); // EU, GBP, CHF as they are put into the row
        QTest::addColumn<QStringList>("pokazane");
        for (const bool serwer : {false, true}) {
            const char *silnik = serwer ? "server" : "file";
            QTest::addRow("%s, numbers", silnik) << serwer << QVariantList{4.273, 5.1234, 0.000001}
                                                 << QStringList{"4,273", "5,1234", "0,000001"};
            QTest::addRow("%s, texts of a package", silnik)
                << serwer
                << QVariantList{QStringLiteral("4.273"), QStringLiteral("5.1234"),
                                QStringLiteral("4.123456")}
                << QStringList{"4,273", "5,1234", "4,123456"};
        }
    }
    void windowShowsTheDecimalsARateHolds()
    {
        QFETCH(bool, serwer);
        QFETCH(QVariantList, kursy);
        QFETCH(QStringList, pokazane);
        NA_SILNIKU(serwer, "kolvera_dictionaries_kursy");
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET EU=?, GBP=?, CHF=?"), kursy));
        const QVariant eu = wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia"));
        const QVariant gbp = wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia"));
        const int rEu = region(kNiemcy, 10000);
        const int rGbp = region(kAnglia, 10000);
        WalutyForm okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE((QStringList{okno.XPText6->text(), okno.XPText7->text(), okno.XPText8->text()}),
                 pokazane);
        QTest::mouseClick(okno.cmdOK, Qt::LeftButton);
        QCOMPARE(host().messages.size(), 1);
        QVERIFY(okno.przeliczono());
        QCOMPARE(kolumna("TS_Region", "CenaEU", rEu).toDouble(), 2340.0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", rGbp).toDouble(), 1952.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")), eu);
        QCOMPARE(wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia")), gbp);
    }

    void windowReprices()
    {
        const int r = region(kAnglia, 100);
        const int z = zgloszenie("2024-05-10", kPolska, kAnglia, 100);
        QWidget glowne;
        auto *pasek = new QProgressBar(&glowne);
        pasek->setObjectName(QStringLiteral("ProgBarXP3"));
        pasek->hide();
        glowne.show();
        WalutyForm okno(&glowne);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.XPText7->clear();
        QTest::keyClicks(okno.XPText7, QStringLiteral("3,99"));
        QTest::keyClick(okno.cmdOK, Qt::Key_Return);
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Przeliczanie kosztów wyjazdów w walutach obcych "
                                            "zakończone.\rOd dnia 2024-05-10 obowiązują nowe "
                                            "stawki.")});
        QCOMPARE(host().messages.first().icon, 64);
        QCOMPARE(host().messages.first().alignment, 2);
        QVERIFY(!okno.isVisible());
        QVERIFY(okno.przeliczono());
        QVERIFY(pasek->isHidden());
        QCOMPARE(pasek->value(), 100);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 25.0); // 25.06
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 25.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia")).toDouble(), 3.99);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    // The re-pricing refused by the server while another desk holds a region it re-prices:
    // ended as a deadlock (the desk then asks for the rates the re-pricing holds) or given up at
    // the lock timeout. The window says that it failed in the program's words for a busy
    // database, never in the server's, and nothing is written.
    void windowRefusedByTheServer_data()
    {
        QTest::addColumn<OdmowaSerwera>("jak");
        QTest::newRow("deadlock") << OdmowaSerwera::Zakleszczenie;
        QTest::newRow("lock timeout") << OdmowaSerwera::CzasBlokady;
    }
    void windowRefusedByTheServer()
    {
        QFETCH(OdmowaSerwera, jak);
        NA_SILNIKU(true, "kolvera_dictionaries_odmowa");
        const int r = region(kAnglia, 100);
        const int z = zgloszenie("2024-05-10", kPolska, kAnglia, 100);
        QVERIFY(r > 0 && z > 0);
        const QVariant gbp = wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia"));
        QWidget glowne;
        auto *pasek = new QProgressBar(&glowne);
        pasek->setObjectName(QStringLiteral("ProgBarXP3"));
        glowne.show();
        WalutyForm okno(&glowne);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        OdmowaNaSerwerze stanowisko(
            core::ConBaza(), jak,
            {QStringLiteral("SELECT ID FROM TS_Region WHERE ID=? FOR UPDATE"), {r}},
            {QStringLiteral("SELECT ID FROM TS_Ustawienia FOR SHARE"), {}});
        QVERIFY(stanowisko.trzyma());
        okno.XPText7->clear();
        QTest::keyClicks(okno.XPText7, QStringLiteral("3,99"));
        QTest::keyClick(okno.cmdOK, Qt::Key_Return);
        const QString bledy = stanowisko.zakoncz();
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy));
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Przeliczanie kosztów nie powiodło się - nic nie "
                                            "zostało zmienione.\r") +
                             core::tekstZajetejBazy()});
        QVERIFY(!okno.przeliczono());
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(kolumna("TS_Zgloszenia", "KosztEU", z).toDouble(), 555.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia")), gbp);
    }

    void windowRefusesBadRates_data()
    {
        QTest::addColumn<int>("pole");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("EU empty") << 0 << ""
                                  << "Aktualny kurs EU nie jest liczbą - Popraw!";
        QTest::newRow("EU infinite") << 0 << "inf"
                                     << "Aktualny kurs EU nie jest liczbą - Popraw!";
        QTest::newRow("GBP text") << 1 << "abc"
                                  << "Aktualny kurs GBP nie jest liczbą - Popraw!";
        // A number, but not a rate: said as it is.
        QTest::newRow("EU zero") << 0 << "0"
                                 << "Aktualny kurs EU musi być większy od zera - Popraw!";
        QTest::newRow("GBP zero") << 1 << "0,00"
                                  << "Aktualny kurs GBP musi być większy od zera - Popraw!";
        QTest::newRow("CHF negative") << 2 << "-4"
                                      << "Aktualny kurs CHF musi być większy od zera - Popraw!";
        // The rule of every rate box: no exponent, whole millionths however small the rest.
        QTest::newRow("EU exponent") << 0 << "1e3"
                                     << "Aktualny kurs EU nie jest liczbą - Popraw!";
        QTest::newRow("GBP small exponent") << 1 << "1e-07"
                                            << "Aktualny kurs GBP nie jest liczbą - Popraw!";
        QTest::newRow("CHF seven decimals")
            << 2 << "0,0000001"
            << "Aktualny kurs CHF może mieć najwyżej 6 miejsc po przecinku - Popraw!";
        QTest::newRow("EU a fraction of a millionth")
            << 0 << "4,0000000000001"
            << "Aktualny kurs EU może mieć najwyżej 6 miejsc po przecinku - Popraw!";
        QTest::newRow("GBP past the bound")
            << 1 << "1000000000,000001"
            << "Aktualny kurs GBP może wynosić najwyżej 1000000000 - Popraw!";
    }
    void windowRefusesBadRates()
    {
        QFETCH(int, pole);
        QFETCH(QString, tekst);
        QFETCH(QString, komunikat);
        const int r = region(kNiemcy, 100);
        WalutyForm okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QLineEdit *pola[3] = {okno.XPText6, okno.XPText7, okno.XPText8};
        pola[pole]->clear();
        QTest::keyClicks(pola[pole], tekst);
        QTest::mouseClick(okno.cmdOK, Qt::LeftButton);
        QCOMPARE(host().messageTexts(), QStringList{komunikat});
        QCOMPARE(host().messages.first().icon, 16);
        QVERIFY(pola[pole]->hasFocus());
        QVERIFY(okno.isVisible());
        QVERIFY(!okno.przeliczono());
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    void settingsWindowMessages()
    {
        // The settings window runs the same operation with its own messages.
        QLineEdit eu, gbp, chf;
        eu.setText(QStringLiteral("4,00"));
        gbp.setText(QStringLiteral("0"));
        chf.setText(QStringLiteral("4,00"));
        QVERIFY(!przeliczZPol(&eu, &gbp, &chf, polaUstawien(), nullptr));
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Koszt GBP musi być większy od zera - Popraw!")});
        QVERIFY(gbp.hasFocus() || !gbp.isVisible());
        host().messages.clear();
        gbp.setText(QStringLiteral("x"));
        QVERIFY(!przeliczZPol(&eu, &gbp, &chf, polaUstawien(), nullptr));
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Koszt GBP nie jest liczbą - Popraw!")});
        host().messages.clear();
        gbp.setText(QStringLiteral("5,00"));
        QVERIFY(przeliczZPol(&eu, &gbp, &chf, polaUstawien(), nullptr));
        QCOMPARE(wartosc(QStringLiteral("SELECT GBP FROM TS_Ustawienia")).toDouble(), 5.0);
    }

    void escAndCancelChangeNothing()
    {
        const int r = region(kNiemcy, 100);
        for (bool esc : {true, false}) {
            WalutyForm okno;
            // The key and the click go straight to the window's controls: the window needs to
            // be shown, not painted by the platform, so nothing here waits on the clock.
            QSignalSpy zamkniete(&okno, &QDialog::rejected);
            okno.show();
            QVERIFY(okno.isVisible());
            okno.XPText6->setText(QStringLiteral("2"));
            if (esc)
                QTest::keyClick(okno.XPText6, Qt::Key_Escape);
            else
                QTest::mouseClick(okno.cmdCancel, Qt::LeftButton);
            QCOMPARE(zamkniete.count(), 1);
            QVERIFY(!okno.isVisible());
            QVERIFY(!okno.przeliczono());
        }
        QCOMPARE(host().messages.size(), 0);
        QCOMPARE(kolumna("TS_Region", "CenaEU", r).toDouble(), 777.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
    }

    void wrongPasswordOpensNothing()
    {
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("Tajne1")));
        host().passwordAnswers.enqueue(QStringLiteral("zle"));
        QVERIFY(!pokazWalutyForm(nullptr));
        QCOMPARE(host().passwordRequests, 1);
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Nieprawidłowe hasło - brak dostępu do opcji!")});
    }
};

QTEST_MAIN(RepricingTest)
#include "tst_repricing.moc"
