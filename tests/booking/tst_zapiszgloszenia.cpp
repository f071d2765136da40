// The booking's decisions apart from the window: the suggested cost, the quantities it reads,
// the amounts it shows, the direction of a booking, the dates and counts as stored, the save's
// checks in their order, the questions about the cost and the address history's order.

#include "booking/Historia.h"
#include "booking/KosztZgloszenia.h"
#include "booking/ZapisZgloszenia.h"

#include "TestEnvironment.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Repricing.h"

#include <QSemaphore>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <QtTest>

using namespace booking;

namespace
{

// The regions of the examples: Małopolska at home, Bawaria and Londyn abroad.
const Ceny kMalopolska{100, 40, 10, 20, 25, 10, 3, 5};
const Ceny kBawaria{200, 80, 30, 50, 50, 20, 8, 12};
const Ceny kLondyn{300, 90, 40, 60, 70, 25, 9, 14};
const Ceny kBrak{};

} // namespace

Q_DECLARE_METATYPE(booking::Ceny)

class TestZapisZgloszenia : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void koszt_data();
    void koszt();
    void iloscDoKosztu_data();
    void iloscDoKosztu();
    void kwotaILinia();
    void kierunek_data();
    void kierunek();
    void kosztWalut_data();
    void kosztWalut();

    void daty_data();
    void daty();
    void liczbySztuk_data();
    void liczbySztuk();
    void kontrole_data();
    void kontrole();
    void pytania();

    void zapisNumeruje();
    void zapisCalyAlboNic_data();
    void zapisCalyAlboNic();
    void zmianaDatyDajeNowaPozycje();
    void bladOdczytuNumeru_data();
    void bladOdczytuNumeru();

    void historiaBezPowtorzen();
    void zapisIHistoriaNaSerwerze();
    void numeryDwochStanowiskNaSerwerze();
    void kursyZmienionePoOdczycie_data();
    void kursyZmienionePoOdczycie();
    void zapisCzekaNaPrzeliczenie();
    void slownikTrzymanyDoZatwierdzenia_data();
    void slownikTrzymanyDoZatwierdzenia();
    void slownikPrzemianowany_data();
    void slownikPrzemianowany();
    void przeciwneKierunkiNaSerwerze_data();
    void przeciwneKierunkiNaSerwerze();

private:
    // A fresh server database of that name, opened and upgraded as ConBaza.
    bool bazaNaSerwerze(const QString &nazwa)
    {
        if (!m_env->useServerDatabase(nazwa))
            return false;
        core::OpenBaza(0);
        if (core::state().WynikOK != -1)
            return false;
        core::UpgradeBaza();
        return core::state().WynikOK == -1;
    }

    std::unique_ptr<TestEnvironment> m_env;
};

// --- Cost ------------------------------------------------------------------------------------

void TestZapisZgloszenia::koszt_data()
{
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("z");
    QTest::addColumn<Ceny>("start");
    QTest::addColumn<Ceny>("stop");
    QTest::addColumn<int>("krajStart");
    QTest::addColumn<int>("krajStop");
    QTest::addColumn<double>("kurs"); // złoty per unit of the foreign currency
    // Parts: main, extra, animals in PLN, then the same in the foreign currency.
    QTest::addColumn<QList<double>>("czesci");
    QTest::addColumn<double>("obca"); // the foreign amount; -1: none

    // The amount is the złoty sum at the rate, rounded once, halves to even; each foreign part
    // is its share of that amount, as its złoty part is of the złoty sum, so the parts add up.
    QTest::newRow("two persons home to abroad")
        << 0 << 2.0 << 0.0 << 0.0 << kMalopolska << kBawaria << 1 << 2 << 4.0
        << QList<double>{600, 0, 0, 150, 0, 0} << 150.0;
    QTest::newRow("persons with luggage and an animal")
        << 0 << 1.0 << 2.0 << 1.0 << kMalopolska << kBawaria << 1 << 2 << 4.0
        << QList<double>{300, 80, 70, 74.67, 19.91, 17.42} << 112.0; // 112.5
    QTest::newRow("parcel with an over-weight one, P2P 2")
        << 1 << 1.0 << 1.0 << 0.0 << kMalopolska << kBawaria << 1 << 2 << 4.0
        << QList<double>{120, 240, 0, 30, 60, 0} << 90.0;
    QTest::newRow("parcels count no animals")
        << 1 << 2.0 << 0.0 << 3.0 << kMalopolska << kBawaria << 1 << 2 << 4.0
        << QList<double>{240, 0, 0, 60, 0, 0} << 60.0;
    QTest::newRow("home to London in pounds, luggage and an animal")
        << 0 << 1.0 << 1.0 << 1.0 << kMalopolska << kLondyn << 1 << 3 << 6.0
        << QList<double>{400, 50, 80, 66.42, 8.30, 13.28} << 88.0; // 88.33
    QTest::newRow("both abroad: the stop side alone")
        << 0 << 1.0 << 1.0 << 0.0 << kBawaria << kLondyn << 2 << 3 << 6.0
        << QList<double>{300, 40, 0, 50.29, 6.71, 0} << 57.0; // 56.67
    QTest::newRow("back home: the start side counts again")
        << 0 << 1.0 << 0.0 << 0.0 << kBawaria << kMalopolska << 2 << 1 << 4.0
        << QList<double>{300, 0, 0, 75, 0, 0} << 75.0;
    QTest::newRow("both at home") << 0 << 1.0 << 1.0 << 0.0 << kMalopolska << kMalopolska << 1 << 1
                                  << 6.0 << QList<double>{200, 20, 0, 33.64, 3.36, 0} << 37.0;
    QTest::newRow("a side without region counts 0")
        << 0 << 1.0 << 0.0 << 0.0 << kBrak << kBawaria << 1 << 2 << 4.0
        << QList<double>{200, 0, 0, 50, 0, 0} << 50.0;
    QTest::newRow("no region at all") << 0 << 3.0 << 1.0 << 1.0 << kBrak << kBrak << 1 << 2
                                      << 4.0 << QList<double>{0, 0, 0, 0, 0, 0} << 0.0;
    // No rate to convert at: no foreign amount, never the regions' own foreign fares, which
    // need not be in one currency.
    QTest::newRow("no usable rate") << 0 << 1.0 << 2.0 << 1.0 << kMalopolska << kBawaria << 1 << 2
                                    << 0.0 << QList<double>{300, 80, 70, 0, 0, 0} << -1.0;
    QTest::newRow("a rate below zero") << 0 << 1.0 << 0.0 << 0.0 << kMalopolska << kLondyn << 1 << 3
                                       << -4.0 << QList<double>{400, 0, 0, 0, 0, 0} << -1.0;
}

void TestZapisZgloszenia::koszt()
{
    QFETCH(int, rodzaj);
    QFETCH(double, q);
    QFETCH(double, x);
    QFETCH(double, z);
    QFETCH(Ceny, start);
    QFETCH(Ceny, stop);
    QFETCH(int, krajStart);
    QFETCH(int, krajStop);
    QFETCH(double, kurs);
    QFETCH(QList<double>, czesci);
    QFETCH(double, obca);
    DaneKosztu d;
    d.rodzaj = rodzaj;
    d.ilosc = q;
    d.dodatkowe = x;
    d.zwierzeta = z;
    d.start = start;
    d.stop = stop;
    d.idKrajStart = krajStart;
    d.idKrajStop = krajStop;
    d.p2p = 2;
    d.waluta = QStringLiteral("EU");
    d.kursy = {kurs, kurs + 1, kurs + 2};
    const CzesciKosztu c = policzKoszt(d);
    QCOMPARE(double(c.glownaPln), czesci[0]);
    QCOMPARE(double(c.dodatkowaPln), czesci[1]);
    QCOMPARE(double(c.zwierzetaPln), czesci[2]);
    QCOMPARE(c.glownaObca, czesci[3]);
    QCOMPARE(c.dodatkowaObca, czesci[4]);
    QCOMPARE(c.zwierzetaObca, czesci[5]);
    QCOMPARE(double(c.sumaPln()), czesci[0] + czesci[1] + czesci[2]);
    QCOMPARE(c.bezObcej, obca < 0);
    if (obca >= 0)
        QCOMPARE(c.obca, obca);
}

void TestZapisZgloszenia::iloscDoKosztu_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<double>("ilosc");
    QTest::addColumn<double>("naPoczatku");
    QTest::newRow("whole") << "3" << 3.0 << 3.0;
    QTest::newRow("decimal comma counts the whole part") << "2,5" << 2.0 << 2.0;
    QTest::newRow("no number") << "abc" << 0.0 << 0.0;
    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("number then words") << "3 osoby" << 0.0 << 3.0;
    QTest::newRow("blank before") << " 4" << 4.0 << 4.0;
}

void TestZapisZgloszenia::iloscDoKosztu()
{
    QFETCH(QString, tekst);
    QFETCH(double, ilosc);
    QFETCH(double, naPoczatku);
    QCOMPARE(booking::iloscDoKosztu(tekst), ilosc);
    QCOMPARE(liczbaNaPoczatku(tekst), naPoczatku);
}

void TestZapisZgloszenia::kwotaILinia()
{
    QCOMPARE(kwota(600), QStringLiteral("600,00"));
    QCOMPARE(kwota(12.5), QStringLiteral("12,50"));
    QCOMPARE(kwota(1234.5), QStringLiteral("1234,50"));
    QCOMPARE(kwota(0), QStringLiteral("0,00"));
    QCOMPARE(kwota(-0.001), QStringLiteral("0,00"));
    QCOMPARE(liniaKosztu(600, 150, QStringLiteral("EU")),
             QStringLiteral("600,00 [PLN]  150,00 [EU]"));
    QCOMPARE(liniaKosztu(0, 0, QString()), QStringLiteral("0,00 [PLN]"));
    QCOMPARE(kodWaluty(QStringLiteral("eu")), QStringLiteral("EU"));
    QCOMPARE(kodWaluty(QVariant(QMetaType(QMetaType::QString))), QString());
}

void TestZapisZgloszenia::kierunek_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("wybor");
    QTest::addColumn<bool>("ramka");
    QTest::addColumn<int>("tempKraj");
    QTest::newRow("home to abroad") << 1 << 2 << 1 << false << 0;
    QTest::newRow("abroad to home") << 2 << 1 << 0 << false << 1;
    QTest::newRow("both home, on the way back") << 1 << 1 << 1 << true << 1;
    QTest::newRow("both home, outbound") << 1 << 1 << 0 << true << 0;
    QTest::newRow("both abroad, on the way back") << 2 << 3 << 1 << true << 1;
    QTest::newRow("stop not chosen") << 1 << 0 << 1 << false << 0;
}

void TestZapisZgloszenia::kierunek()
{
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, wybor);
    QFETCH(bool, ramka);
    QFETCH(int, tempKraj);
    QCOMPARE(kierunekDoWyboru(start, stop), ramka);
    QCOMPARE(booking::tempKraj(start, stop, wybor), tempKraj);
}

// The cost of bookings between the price lists as the database holds them, before and after a
// re-pricing. Before it the foreign regions carry their typed foreign fares and the home regions
// the złoty ones (what a re-pricing at rate 1 left); the stored rates are the first-run ones,
// EU 4, GBP 6, CHF 4. The re-pricing runs at EU 5, GBP 8, CHF 4.8. The window's foreign amount
// is the złoty amount at the rate of the booking's currency, and the booking re-pricing makes
// the same of the stored złoty amount.
void TestZapisZgloszenia::kosztWalut_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("przeliczone");
    QTest::addColumn<QString>("waluta"); // the booking's currency
    QTest::addColumn<double>("pln");
    QTest::addColumn<double>("obca");

    // Łódź 100/64/20/30 zł at home; München 200/80/40/50 zł typed 50/20/10/12 EU.
    QTest::newRow("home to EU, before") << "Łódź" << "München" << 0 << 2.0 << 0.0 << 0.0 << false
                                        << "EU" << 600.0 << 150.0;
    QTest::newRow("home to EU with extras, before")
        << "Łódź" << "München" << 0 << 1.0 << 2.0 << 1.0 << false << "EU" << 500.0 << 125.0;
    QTest::newRow("home to EU, after") << "Łódź" << "München" << 0 << 2.0 << 0.0 << 0.0 << true
                                       << "EU" << 600.0 << 120.0;
    QTest::newRow("home to EU with extras, after")
        << "Łódź" << "München" << 0 << 1.0 << 2.0 << 1.0 << true << "EU" << 500.0 << 100.0;
    // London 300/88/60/45 zł typed 50/15/10/7 GBP.
    QTest::newRow("GBP to home, before") << "London" << "Łódź" << 0 << 1.0 << 0.0 << 0.0 << false
                                         << "GBP" << 400.0 << 67.0; // 66.67
    QTest::newRow("GBP to home, after") << "London" << "Łódź" << 0 << 1.0 << 0.0 << 0.0 << true
                                        << "GBP" << 400.0 << 50.0;
    QTest::newRow("home to GBP, parcel with an over-weight one, after")
        << "Łódź" << "London" << 1 << 1.0 << 1.0 << 0.0 << true << "GBP" << 456.0 << 57.0;
    // Zürich 240/100/30/40 zł typed 60/25/8/10 CHF.
    QTest::newRow("home to CHF, before") << "Łódź" << "Zürich" << 0 << 1.0 << 0.0 << 0.0 << false
                                         << "CHF" << 340.0 << 85.0;
    QTest::newRow("home to CHF with luggage, after")
        << "Łódź" << "Zürich" << 0 << 1.0 << 1.0 << 0.0 << true << "CHF" << 390.0
        << 81.0; // 81.25
    // Amsterdam 180/70/30/40 zł typed 45/18/8/10 EU: with both abroad only the stop side counts.
    QTest::newRow("EU to EU, before") << "München" << "Amsterdam" << 0 << 2.0 << 0.0 << 0.0
                                      << false << "EU" << 360.0 << 90.0;
    QTest::newRow("EU to EU with an animal, after")
        << "München" << "Amsterdam" << 0 << 1.0 << 0.0 << 1.0 << true << "EU" << 220.0 << 44.0;
    // Kraków 50/30/10/15 zł. Both at home: the złoty amount itself, rounded, in złoty.
    QTest::newRow("home to home, before")
        << "Łódź"
        << "Kraków" << 0 << 1.0 << 0.0 << 0.0 << false << "PLN" << 150.0 << 150.0;
    QTest::newRow("home to home with extras, after")
        << "Łódź"
        << "Kraków" << 0 << 1.0 << 1.0 << 1.0 << true << "PLN" << 225.0 << 225.0;
}

void TestZapisZgloszenia::kosztWalut()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(int, rodzaj);
    QFETCH(double, q);
    QFETCH(double, x);
    QFETCH(double, z);
    QFETCH(bool, przeliczone);
    QFETCH(QString, waluta);
    QFETCH(double, pln);
    QFETCH(double, obca);

    QVERIFY(m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    // First-run countries: 1 Poland, 2 Germany and 3 Netherlands in EU, 6 United Kingdom.
    const int szwajcaria = core::insertRow(db, QStringLiteral("TS_Kraj"),
                                           {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                           {QStringLiteral("Switzerland"), QStringLiteral("CHF")});
    QVERIFY(szwajcaria > 0);
    const QHash<QString, int> kraje{{QStringLiteral("Łódź"), 1},      {QStringLiteral("Kraków"), 1},
                                    {QStringLiteral("München"), 2},   {QStringLiteral("Amsterdam"), 3},
                                    {QStringLiteral("London"), 6},    {QStringLiteral("Zürich"), szwajcaria}};
    const QList<QPair<QString, QList<double>>> regiony{
        {QStringLiteral("Łódź"), {100, 64, 20, 30, 100, 64, 20, 30}},
        {QStringLiteral("Kraków"), {50, 30, 10, 15, 50, 30, 10, 15}},
        {QStringLiteral("München"), {200, 80, 40, 50, 50, 20, 10, 12}},
        {QStringLiteral("Amsterdam"), {180, 70, 30, 40, 45, 18, 8, 10}},
        {QStringLiteral("London"), {300, 88, 60, 45, 50, 15, 10, 7}},
        {QStringLiteral("Zürich"), {240, 100, 30, 40, 60, 25, 8, 10}}};
    for (const auto &[nazwa, c] : regiony)
        QVERIFY(core::insertRow(db, QStringLiteral("TS_Region"),
                                {QStringLiteral("IDP"), QStringLiteral("Region"),
                                 QStringLiteral("Cena"), QStringLiteral("CenaP"),
                                 QStringLiteral("CenaN"), QStringLiteral("CenaZ"),
                                 QStringLiteral("CenaEU"), QStringLiteral("CenaEUP"),
                                 QStringLiteral("CenaEUN"), QStringLiteral("CenaEUZ")},
                                {kraje.value(nazwa), nazwa, c[0], c[1], c[2], c[3], c[4], c[5],
                                 c[6], c[7]}) > 0);
    if (przeliczone) {
        const dictionaries::WynikPrzeliczenia w =
            dictionaries::Przelicz(db, {5, 8, 4.8}, QDate(2027, 1, 15));
        QVERIFY2(w.ok, qPrintable(w.blad));
    }

    // The rates as the settings record holds them, the prices as the region choice loads them,
    // the countries as the main window holds them.
    QSqlQuery r(db);
    QVERIFY(r.exec(QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID")) && r.next());
    const dictionaries::KursyWalut kursy{r.value(0).toDouble(), r.value(1).toDouble(),
                                         r.value(2).toDouble()};
    QVector<QSqlRecord> listaKrajow;
    QSqlQuery k(db);
    QVERIFY(k.exec(QStringLiteral("SELECT ID, Waluta FROM TS_Kraj")));
    while (k.next())
        listaKrajow << k.record();
    const auto ceny = [&](const QString &region) {
        core::state().IDKraj = kraje.value(region);
        core::FindRegion(region);
        return core::state().CenyRegionu;
    };
    DaneKosztu d;
    d.rodzaj = rodzaj;
    d.ilosc = q;
    d.dodatkowe = x;
    d.zwierzeta = z;
    d.start = ceny(start);
    d.stop = ceny(stop);
    d.idKrajStart = kraje.value(start);
    d.idKrajStop = kraje.value(stop);
    d.p2p = 2;
    d.waluta = dictionaries::walutaZgloszenia(d.idKrajStart, d.idKrajStop, listaKrajow).value_or(QString());
    d.kursy = kursy;
    QCOMPARE(d.waluta, waluta);
    const CzesciKosztu c = policzKoszt(d);
    QCOMPARE(kwota(c.sumaPln()), kwota(pln));
    QCOMPARE(kwota(c.obca), kwota(obca));

    // The booking re-pricing makes the same foreign amount of the same booking.
    QCOMPARE(dictionaries::kwotaObca(double(c.sumaPln()), d.waluta, kursy).toDouble(), obca);
}

// --- Dates and counts ------------------------------------------------------------------------

void TestZapisZgloszenia::daty_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("zapis"); // empty: refused
    QTest::newRow("short") << "1.2.2027" << "2027-02-01";
    QTest::newRow("dashes") << "01-02-2027" << "2027-02-01";
    QTest::newRow("stored form") << "2027-02-01" << "2027-02-01";
    QTest::newRow("regional") << "01.02.2027" << "2027-02-01";
    QTest::newRow("slashes") << "1/2/2027" << "2027-02-01";
    QTest::newRow("no such day") << "31.02.2027" << "";
    QTest::newRow("a time") << "12:30" << "";
    QTest::newRow("words") << "jutro" << "";
    QTest::newRow("empty") << "" << "";
}

void TestZapisZgloszenia::daty()
{
    QFETCH(QString, tekst);
    QFETCH(QString, zapis);
    const QDate d = dataZgloszenia(tekst);
    QCOMPARE(d.isValid(), !zapis.isEmpty());
    QCOMPARE(dataDoZapisu(tekst), zapis.isEmpty() ? tekst : zapis);
}

void TestZapisZgloszenia::liczbySztuk_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("liczba"); // -1: refused
    QTest::newRow("three") << "3" << 1 << 3;
    QTest::newRow("zero persons") << "0" << 1 << -1;
    QTest::newRow("zero extras") << "0" << 0 << 0;
    QTest::newRow("negative") << "-1" << 0 << -1;
    QTest::newRow("fraction") << "2,5" << 1 << -1;
    QTest::newRow("whole with decimals") << "2,0" << 1 << 2;
    QTest::newRow("largest") << "32767" << 1 << 32767;
    QTest::newRow("too large") << "32768" << 1 << -1;
    QTest::newRow("no number") << "dwa" << 1 << -1;
}

void TestZapisZgloszenia::liczbySztuk()
{
    QFETCH(QString, tekst);
    QFETCH(int, min);
    QFETCH(int, liczba);
    QCOMPARE(liczbaSztuk(tekst, min).value_or(-1), liczba);
}

// --- Checks ----------------------------------------------------------------------------------

namespace
{

PolaZgloszenia poprawne()
{
    PolaZgloszenia p;
    p.data = QStringLiteral("2027-02-01");
    p.rodzaj = QStringLiteral("Paczka");
    p.indeksRodzaju = 1;
    p.ilosc = QStringLiteral("1");
    p.kraj1 = QStringLiteral("Poland");
    p.miejscowosc1 = QStringLiteral("Kraków");
    p.miejsce1 = true;
    p.region1 = QStringLiteral("Małopolska");
    p.kraj2 = QStringLiteral("Niemcy");
    p.miejscowosc2 = QStringLiteral("München");
    p.miejsce2 = true;
    p.region2 = QStringLiteral("Bawaria");
    p.koszt = QStringLiteral("120,00");
    p.kosztEU = QStringLiteral("30,00");
    p.walutaObca = QStringLiteral("EU");
    p.adresat = true;
    p.nazwiskoAdresata = QStringLiteral("Müller Hans");
    p.telefonAdresata = QStringLiteral("+49123");
    return p;
}

} // namespace

void TestZapisZgloszenia::kontrole_data()
{
    QTest::addColumn<int>("zmiana");
    QTest::addColumn<int>("pole"); // -1: passes
    QTest::addColumn<QString>("komunikat");
    using P = PoleZgloszenia;
    const QString brakMiejscowosci = QStringLiteral("Nie wprowadzono NAZWY MIEJSCOWOŚCI - Popraw!");
    QTest::newRow("all right") << 0 << -1 << "";
    QTest::newRow("date") << 1 << int(P::Data) << "Niepoprawnie wprowadzona DATA WYJAZDU - Popraw!";
    QTest::newRow("kind") << 2 << int(P::Rodzaj) << "Nie wskazano CZEGO DOTYCZY TRANSPORT - Popraw!";
    QTest::newRow("count") << 3 << int(P::Ilosc) << "ILOŚĆ nie jest liczbą - Popraw!";
    QTest::newRow("over-weight parcels")
        << 4 << int(P::IloscDB) << "ILOŚĆ PACZEK PONADNORMATYWNYCH nie jest liczbą - Popraw!";
    QTest::newRow("extra luggage")
        << 5 << int(P::IloscDB) << "ILOŚĆ DODATKOWEGO BAGAŻU nie jest liczbą - Popraw!";
    QTest::newRow("animals") << 6 << int(P::IloscZ) << "ILOŚĆ ZWIERZĄTnie jest liczbą - Popraw!";
    QTest::newRow("start country") << 7 << int(P::Kraj1) << "Nie wskazano KRAJU WYJAZDU - Popraw!";
    QTest::newRow("start town") << 8 << int(P::Miejscowosc1) << brakMiejscowosci;
    QTest::newRow("start place") << 9 << int(P::Lokalizacja1) << "Nie wskazano lokalizacji - Popraw!";
    QTest::newRow("start region") << 10 << int(P::Region1)
                                  << "Nie wprowadzono REJONU WYJAZDU  - Popraw!";
    QTest::newRow("stop country") << 11 << int(P::Kraj2) << "Nie wskazano KRAJU DOCELOWEGO - Popraw!";
    QTest::newRow("stop town") << 12 << int(P::Miejscowosc2) << brakMiejscowosci;
    QTest::newRow("stop place") << 13 << int(P::Lokalizacja2) << "Nie wskazano lokalizacji - Popraw!";
    QTest::newRow("stop region") << 14 << int(P::Region2)
                                 << "Nie wprowadzono REJONU DOCELOWEGO - Popraw!";
    QTest::newRow("cost") << 15 << int(P::Koszt) << "KOSZT TRANSPORTU [PLN] nie jest liczbą - Popraw!";
    QTest::newRow("foreign cost") << 16 << int(P::KosztEU)
                                  << "KOSZT TRANSPORTU [EU] nie jest liczbą - Popraw!";
    QTest::newRow("recipient") << 17 << int(P::NazwiskoAdresata)
                               << "Nie wprowadzono NAZWISKA i IMIENIA odbiorcy paczki - Popraw!";
    QTest::newRow("recipient's phone")
        << 18 << int(P::TelefonAdresata) << "Nie wprowadzono TELEFONU odbiorcy paczki  - Popraw!";
    QTest::newRow("order number alone: its date first")
        << 19 << int(P::DataZP) << "Niepoprawnie wprowadzona DATA ZLECENIA / NADANIA - Popraw!";
    QTest::newRow("order date alone: the number")
        << 20 << int(P::NrZP) << "Nie wprowadzono NUMERU ZLECENIA / NADANIA - Popraw!";
    QTest::newRow("delivery date") << 21 << int(P::DzienZP)
                                   << "Niepoprawnie wprowadzona DATA DOSTARCZENIA - Popraw!";
    QTest::newRow("persons: no recipient asked") << 22 << -1 << "";
    QTest::newRow("without the map no place asked") << 23 << -1 << "";
    // An amount is whole grosze, as a rate is whole millionths: a third decimal is refused,
    // never cut.
    const QString grosze = QStringLiteral(" może mieć najwyżej 2 miejsca po przecinku - Popraw!");
    QTest::newRow("cost with a third decimal")
        << 24 << int(P::Koszt) << "KOSZT TRANSPORTU [PLN]" + grosze;
    QTest::newRow("negative cost with a third decimal")
        << 25 << int(P::Koszt) << "KOSZT TRANSPORTU [PLN]" + grosze;
    QTest::newRow("foreign cost with a third decimal")
        << 26 << int(P::KosztEU) << "KOSZT TRANSPORTU [EU]" + grosze;
    QTest::newRow("two decimals and trailing zeros") << 27 << -1 << "";
}

void TestZapisZgloszenia::kontrole()
{
    QFETCH(int, zmiana);
    QFETCH(int, pole);
    QFETCH(QString, komunikat);
    PolaZgloszenia p = poprawne();
    bool mapa = true;
    switch (zmiana) {
    case 1: p.data = QStringLiteral("31.02.2027"); break;
    case 2: p.rodzaj.clear(); p.indeksRodzaju = -1; break;
    case 3: p.ilosc = QStringLiteral("0"); break;
    case 4: p.dodatkowe = true; p.iloscDB = QStringLiteral("x"); break;
    case 5: p.indeksRodzaju = 0; p.dodatkowe = true; p.iloscDB = QStringLiteral("1,5"); break;
    case 6: p.zwierzeta = true; p.iloscZ.clear(); break;
    case 7: p.kraj1.clear(); p.miejscowosc1.clear(); break;
    case 8: p.miejscowosc1.clear(); p.miejsce1 = false; break;
    case 9: p.miejsce1 = false; p.region1.clear(); break;
    case 10: p.region1.clear(); p.kraj2.clear(); break;
    case 11: p.kraj2.clear(); break;
    case 12: p.miejscowosc2.clear(); break;
    case 13: p.miejsce2 = false; break;
    case 14: p.region2.clear(); p.koszt.clear(); break;
    case 15: p.koszt = QStringLiteral("sto"); break;
    case 16: p.kosztEU.clear(); break;
    case 17: p.nazwiskoAdresata.clear(); break;
    case 18: p.telefonAdresata.clear(); break;
    case 19: p.nrZP = QStringLiteral("AB123"); break;
    case 20: p.dataZP = QStringLiteral("1.2.2027"); p.dzienZP = QStringLiteral("3.2.2027"); break;
    case 21:
        p.dataZP = QStringLiteral("1.2.2027");
        p.nrZP = QStringLiteral("AB123");
        p.dzienZP = QStringLiteral("30.02.2027");
        break;
    case 22:
        p.rodzaj = QStringLiteral("Osoba");
        p.indeksRodzaju = 0;
        p.adresat = false;
        p.nazwiskoAdresata.clear();
        break;
    case 23: p.miejsce1 = p.miejsce2 = false; mapa = false; break;
    case 24: p.koszt = QStringLiteral("1000,005"); break;
    case 25: p.koszt = QStringLiteral("-0,001"); break;
    case 26: p.kosztEU = QStringLiteral("250,125"); break;
    case 27:
        p.koszt = QStringLiteral("131072,0000");
        p.kosztEU = QStringLiteral("19,35");
        break;
    }
    const auto blad = sprawdzZgloszenie(p, mapa);
    QCOMPARE(blad.has_value(), pole >= 0);
    if (!blad)
        return;
    QCOMPARE(int(blad->pole), pole);
    QCOMPARE(blad->komunikat, komunikat);
}

void TestZapisZgloszenia::pytania()
{
    const QString pln = QStringLiteral("!!! KOSZT TRANSPORTU wynosi 0,00 [PLN] !!!\r\rCzy tak ma "
                                       "pozostać ?");
    const QString eu = QStringLiteral("!!! KOSZT TRANSPORTU wynosi 0,00 [EU]  !!!\r\rCzy tak ma "
                                      "pozostać ?");
    const QString roznica = QStringLiteral("Wystąpiła RÓŻNICA pomiędzy kosztem szacowanym a "
                                           "rzeczywistym !!!\r\rCzy tak ma pozostać ?");
    const QString e = QStringLiteral("EU");
    QCOMPARE(pytaniaOKoszt(QStringLiteral("600,00"), QStringLiteral("150,00"), e, false),
             QStringList());
    QCOMPARE(pytaniaOKoszt(QStringLiteral("0,00"), QStringLiteral("150,00"), e, false),
             QStringList{pln});
    QCOMPARE(pytaniaOKoszt(QStringLiteral("600"), QStringLiteral("0"), e, false), QStringList{eu});
    QCOMPARE(pytaniaOKoszt(QStringLiteral("0"), QStringLiteral("0,00"), e, true),
             (QStringList{pln, eu, roznica}));
}

// --- Writing ----------------------------------------------------------------------------------

namespace
{

int dodajKlienta(const QString &nazwisko, const QVariant &dataLP = QVariant(),
                 const QVariant &nrLP = QVariant())
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                           {QStringLiteral("Nazwisko"), QStringLiteral("DataLP"),
                            QStringLiteral("NrLP")},
                           {nazwisko, dataLP, nrLP});
}

int dodajZgloszenie(const QString &data, int lpZ)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {QStringLiteral("Data"), QStringLiteral("LpZ"), QStringLiteral("Co")},
                           {data, lpZ, QStringLiteral("O")});
}

ZapisWierszy noweZgloszenie(int klient, const QString &data, int liczba = 1)
{
    ZapisWierszy z;
    z.idKlienta = klient;
    z.liczba = liczba;
    z.literaBazy = QStringLiteral("A");
    z.dzis = QStringLiteral("2027-01-15");
    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Data"), data},
                 {QStringLiteral("Miejscowosc1"), QStringLiteral("Kraków")},
                 {QStringLiteral("Koszt"), 380.0}};
    return z;
}

QVariant pole(const QString &sql, const QVariantList &v = {})
{
    QSqlQuery q(core::ConBaza());
    if (!q.prepare(sql))
        return {};
    for (const QVariant &x : v)
        q.addBindValue(x);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

QList<int> pozycje(const QVector<int> &ids)
{
    QList<int> p;
    for (int id : ids)
        p << pole(QStringLiteral("SELECT LpZ FROM TS_Zgloszenia WHERE ID=?"), {id}).toInt();
    return p;
}

} // namespace

// The day-list positions count the bookings of the same date only, the client's order number
// the clients marked today only.
void TestZapisZgloszenia::zapisNumeruje()
{
    QVERIFY(m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    const int klient = dodajKlienta(QStringLiteral("Kowalski"));
    dodajKlienta(QStringLiteral("Nowak"), QStringLiteral("2027-01-15"), 4);
    dodajKlienta(QStringLiteral("Wczorajszy"), QStringLiteral("2027-01-14"), 9);
    dodajZgloszenie(QStringLiteral("2027-02-01"), 1);
    dodajZgloszenie(QStringLiteral("2027-02-01"), 2);
    dodajZgloszenie(QStringLiteral("2027-02-02"), 7);

    QVector<int> ids;
    core::BladBazy b = zapiszZgloszenia(db, noweZgloszenie(klient, QStringLiteral("2027-02-01"), 3),
                                         &ids);
    QVERIFY2(b.ok, qPrintable(b.opis));
    QCOMPARE(pozycje(ids), (QList<int>{3, 4, 5}));
    QCOMPARE(pole(QStringLiteral("SELECT DataLP FROM TS_Klienci WHERE ID=?"), {klient}).toString(),
             QStringLiteral("2027-01-15"));
    QCOMPARE(pole(QStringLiteral("SELECT NrLP FROM TS_Klienci WHERE ID=?"), {klient}).toInt(), 5);

    // The client's own number of today counts: he moves to the end of today's order.
    b = zapiszZgloszenia(db, noweZgloszenie(klient, QStringLiteral("2027-02-02")), &ids);
    QVERIFY2(b.ok, qPrintable(b.opis));
    QCOMPARE(pozycje(ids), QList<int>{8});
    QCOMPARE(pole(QStringLiteral("SELECT NrLP FROM TS_Klienci WHERE ID=?"), {klient}).toInt(), 6);
    QCOMPARE(pole(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE ID=?"), {ids.first()})
                 .toString(),
             QString::number(ids.first()) + QLatin1Char('A'));
}

// A save that cannot be completed leaves nothing behind: no booking of a split, no mark.
void TestZapisZgloszenia::zapisCalyAlboNic_data()
{
    QTest::addColumn<QString>("przeszkoda");
    QTest::addColumn<QString>("komunikat"); // the whole plain message; empty: a database error
    QTest::newRow("client deleted meanwhile")
        << "" << "Klient nie istnieje - mógł zostać usunięty na innym stanowisku. "
                 "Zgłoszenie nie zostało zapisane.";
    QTest::newRow("third row refused")
        << "CREATE TRIGGER odmowa BEFORE INSERT ON TS_Zgloszenia "
           "WHEN (SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDP IS NOT NULL) >= 2 "
           "BEGIN SELECT RAISE(ABORT, 'trzeci odrzucony'); END"
        << "";
    QTest::newRow("client mark refused")
        << "CREATE TRIGGER odmowa BEFORE UPDATE ON TS_Klienci "
           "BEGIN SELECT RAISE(ABORT, 'znacznik odrzucony'); END"
        << "";
}

void TestZapisZgloszenia::zapisCalyAlboNic()
{
    QFETCH(QString, przeszkoda);
    QFETCH(QString, komunikat);
    QVERIFY(m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    int klient = dodajKlienta(QStringLiteral("Kowalski"));
    if (przeszkoda.isEmpty()) {
        // Another desk deleted the client while the booking was being entered.
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?")));
        q.addBindValue(klient);
        QVERIFY(q.exec());
    } else {
        QSqlQuery q(db);
        QVERIFY2(q.exec(przeszkoda), qPrintable(q.lastError().text()));
    }
    dodajZgloszenie(QStringLiteral("2027-02-01"), 1);
    QVector<int> ids{-1};
    const core::BladBazy b =
        zapiszZgloszenia(db, noweZgloszenie(klient, QStringLiteral("2027-02-01"), 3), &ids);
    QVERIFY(!b.ok);
    if (komunikat.isEmpty()) {
        QVERIFY(tekstBleduZapisu(b).startsWith(QStringLiteral("Numer błędu: ")));
    } else {
        QCOMPARE(b.opis, komunikat);
        QCOMPARE(tekstBleduZapisu(b), komunikat);
    }
    QCOMPARE(ids, QVector<int>{-1});
    QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(), 1);
    QVERIFY(pole(QStringLiteral("SELECT DataLP FROM TS_Klienci")).isNull());
}

// A booking moved to another date takes the next position of that date, in the same write.
void TestZapisZgloszenia::zmianaDatyDajeNowaPozycje()
{
    QVERIFY(m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    const int a = dodajZgloszenie(QStringLiteral("2027-02-01"), 1);
    const int b = dodajZgloszenie(QStringLiteral("2027-02-01"), 2);
    dodajZgloszenie(QStringLiteral("2027-03-05"), 1);
    dodajZgloszenie(QStringLiteral("2027-03-05"), 3);
    dodajZgloszenie(QStringLiteral("2027-04-01"), 9);
    const auto popraw = [&](int id, const QString &data, const QString &miejscowosc) {
        ZapisWierszy e = noweZgloszenie(0, data);
        e.idZgloszenia = id;
        e.kolumny = {{QStringLiteral("Data"), data},
                     {QStringLiteral("Miejscowosc1"), miejscowosc}};
        return zapiszZgloszenia(db, e);
    };
    const auto lpZ = [](int id) {
        return pole(QStringLiteral("SELECT LpZ FROM TS_Zgloszenia WHERE ID=?"), {id}).toInt();
    };

    QVERIFY(popraw(a, QStringLiteral("2027-03-05"), QStringLiteral("Wieliczka")).ok);
    QCOMPARE(lpZ(a), 4);
    QCOMPARE(pole(QStringLiteral("SELECT Miejscowosc1 FROM TS_Zgloszenia WHERE ID=?"), {a})
                 .toString(),
             QStringLiteral("Wieliczka"));
    // The same date again: the position stays, even when it is no longer the last.
    dodajZgloszenie(QStringLiteral("2027-03-05"), 5);
    QVERIFY(popraw(a, QStringLiteral("2027-03-05"), QStringLiteral("Bochnia")).ok);
    QCOMPARE(lpZ(a), 4);
    // A date without bookings starts at 1; the date left behind keeps its other positions.
    QVERIFY(popraw(b, QStringLiteral("2027-05-01"), QStringLiteral("Tarnów")).ok);
    QCOMPARE(lpZ(b), 1);
    // An edit without the date among its columns keeps the position.
    ZapisWierszy e = noweZgloszenie(0, QString());
    e.idZgloszenia = b;
    e.kolumny = {{QStringLiteral("Miejscowosc1"), QStringLiteral("Dębica")}};
    QVERIFY(zapiszZgloszenia(db, e).ok);
    QCOMPARE(lpZ(b), 1);

    // The booking deleted meanwhile: said in words, nothing changed.
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?")));
    q.addBindValue(b);
    QVERIFY(q.exec());
    const core::BladBazy blad = popraw(b, QStringLiteral("2027-03-05"), QStringLiteral("Rzeszów"));
    QVERIFY(!blad.ok);
    QCOMPARE(tekstBleduZapisu(blad),
             QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na innym stanowisku. "
                            "Zmiany nie zostały zapisane."));
    QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE LpZ=6")).toInt(), 0);
}

// A counter that cannot be read fails the save with the save's words and the database's own
// text after them, on a file and on the server alike; nothing is written.
void TestZapisZgloszenia::bladOdczytuNumeru_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("kolumna");
    QTest::addColumn<bool>("zmianaDaty"); // an edit that moves the booking to another date
    QTest::addColumn<QString>("komunikat");
    const QString lpZ = QStringLiteral("Nie można odczytać pozycji LpZ.");
    const QString nrLP = QStringLiteral("Nie można odczytać numeru NrLP.");
    for (const bool serwer : {false, true}) {
        const char *gdzie = serwer ? "server" : "file";
        QTest::addRow("new booking, %s", gdzie)
            << serwer << "TS_Zgloszenia" << "LpZ" << false << lpZ;
        QTest::addRow("date changed, %s", gdzie)
            << serwer << "TS_Zgloszenia" << "LpZ" << true << lpZ;
        QTest::addRow("client number, %s", gdzie)
            << serwer << "TS_Klienci" << "NrLP" << false << nrLP;
    }
}

void TestZapisZgloszenia::bladOdczytuNumeru()
{
    QFETCH(bool, serwer);
    QFETCH(QString, tabela);
    QFETCH(QString, kolumna);
    QFETCH(bool, zmianaDaty);
    QFETCH(QString, komunikat);
    if (serwer) {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(bazaNaSerwerze(QStringLiteral("kolvera_booking_blad_numeru")));
    } else {
        QVERIFY(m_env->openMainDatabase(true));
    }
    QSqlDatabase db = core::ConBaza();
    const int klient = dodajKlienta(QStringLiteral("Kowalski"));
    const int zgloszenie = dodajZgloszenie(QStringLiteral("2027-02-01"), 1);
    QVERIFY(klient > 0 && zgloszenie > 0);
    // The table replaced by a view without the counter's column.
    QSqlQuery q(db);
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_stara").arg(tabela)),
             qPrintable(q.lastError().text()));
    QVERIFY2(q.exec(QStringLiteral("CREATE VIEW %1 AS SELECT ID, %2 FROM %1_stara")
                        .arg(tabela, tabela == QLatin1String("TS_Klienci")
                                         ? QStringLiteral("Nazwisko")
                                         : QStringLiteral("Data, Co"))),
             qPrintable(q.lastError().text()));

    ZapisWierszy z = noweZgloszenie(klient, QStringLiteral("2027-03-05"), 2);
    if (zmianaDaty) {
        z.idZgloszenia = zgloszenie;
        z.kolumny = {{QStringLiteral("Data"), QStringLiteral("2027-03-05")}};
    }
    const core::BladBazy b = zapiszZgloszenia(db, z);
    QVERIFY(!b.ok);
    QVERIFY2(b.opis.startsWith(komunikat + QChar(13)), qPrintable(b.opis));
    const QString tekstBazy = b.opis.mid(komunikat.size() + 1);
    QVERIFY2(tekstBazy.contains(kolumna, Qt::CaseInsensitive), qPrintable(b.opis));
    QVERIFY(tekstBleduZapisu(b).startsWith(QStringLiteral("Numer błędu: ")));
    QVERIFY(tekstBleduZapisu(b).contains(QStringLiteral("Opis błędu: ") + b.opis));
    QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(), 1);
    QCOMPARE(pole(QStringLiteral("SELECT Data FROM TS_Zgloszenia")).toString(),
             QStringLiteral("2027-02-01"));
}

// --- History ---------------------------------------------------------------------------------

void TestZapisZgloszenia::historiaBezPowtorzen()
{
    auto w = [](const QString &kraj, const QString &miasto, const QString &region,
                const QString &tel) {
        WierszHistorii r;
        r[1] = kraj;
        r[2] = QStringLiteral("00-001");
        r[3] = miasto;
        r[6] = miasto + QStringLiteral(", Polska");
        r[7] = region;
        r[9] = tel;
        return r;
    };
    // Start sides first, then stop sides, as read.
    const QVector<WierszHistorii> wiersze = {
        w(QStringLiteral("Poland"), QStringLiteral("Kraków"), QStringLiteral("7"), QStringLiteral("1")),
        w(QStringLiteral("Niemcy"), QStringLiteral("Berlin"), QStringLiteral("3"), QStringLiteral("2")),
        w(QStringLiteral("Poland"), QStringLiteral("Kraków"), QStringLiteral("8"), QStringLiteral("3")),
        w(QStringLiteral("Poland"), QStringLiteral("kraków"), QStringLiteral("7"), QStringLiteral("4")),
        w(QStringLiteral("Anglia"), QStringLiteral("Londyn"), QStringLiteral("5"), QStringLiteral("5")),
        w(QStringLiteral("Poland"), QStringLiteral("Kraków "), QStringLiteral("7"), QStringLiteral("6")),
    };
    const QVector<WierszHistorii> h = uporzadkujHistorie(wiersze);
    QStringList miasta, telefony, numery;
    for (const WierszHistorii &r : h) {
        miasta << r[3];
        telefony << r[9];
        numery << r[0];
    }
    // The same address twice keeps the first read (its phone and region); a different case or
    // a trailing blank is another address; ordered by country, reading order kept within one.
    QCOMPARE(miasta, (QStringList{QStringLiteral("Londyn"), QStringLiteral("Berlin"),
                                  QStringLiteral("Kraków"), QStringLiteral("kraków"),
                                  QStringLiteral("Kraków ")}));
    QCOMPARE(telefony, (QStringList{QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1"),
                                    QStringLiteral("4"), QStringLiteral("6")}));
    QCOMPARE(numery, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5")}));
}

// --- Server database -------------------------------------------------------------------------

void TestZapisZgloszenia::zapisIHistoriaNaSerwerze()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(bazaNaSerwerze(QStringLiteral("kolvera_booking_zapis")));
    QSqlDatabase db = core::ConBaza();
    QCOMPARE(core::dialectOf(db), core::Dialect::PostgreSQL);
    const int kraj = core::insertRow(db, QStringLiteral("TS_Kraj"),
                                     {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                     {QStringLiteral("Polska"), QStringLiteral("PLN")});
    const int klient = core::insertRow(db, QStringLiteral("TS_Klienci"), {QStringLiteral("Nazwisko")},
                                       {QStringLiteral("Kowalski")});
    QVERIFY(kraj > 0 && klient > 0);
    ZapisWierszy z;
    z.idKlienta = klient;
    z.liczba = 3;
    z.literaBazy = QStringLiteral("A");
    z.dzis = QStringLiteral("2027-01-15");
    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Data"), QStringLiteral("2027-02-01")},
                 {QStringLiteral("Kraj1"), kraj},
                 {QStringLiteral("Miejscowosc1"), QStringLiteral("Kraków")},
                 {QStringLiteral("1Telefon1"), QStringLiteral("+48111")},
                 {QStringLiteral("Kraj2"), kraj},
                 {QStringLiteral("Miejscowosc2"), QStringLiteral("Warszawa")},
                 {QStringLiteral("Lx1"), QVariant(QMetaType(QMetaType::Double))},
                 {QStringLiteral("Koszt"), 380.0}};
    QVector<int> ids;
    const core::BladBazy b = zapiszZgloszenia(db, z, &ids);
    QVERIFY2(b.ok, qPrintable(b.opis));
    QCOMPARE(ids.size(), 3);
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT ID, LpZ, IDUni, \"1Telefon1\", A1, Potwierdz FROM "
                                  "TS_Zgloszenia ORDER BY ID")));
    QList<int> pozycje;
    while (q.next()) {
        pozycje << q.value(1).toInt();
        QCOMPARE(q.value(2).toString(), q.value(0).toString() + QLatin1Char('A'));
        QCOMPARE(q.value(3).toString(), QStringLiteral("+48111"));
        QCOMPARE(q.value(4).toInt(), 0);
        QCOMPARE(q.value(5).toInt(), 0);
    }
    QCOMPARE(pozycje, (QList<int>{1, 2, 3}));
    QVERIFY(q.exec(QStringLiteral("SELECT DataLP, NrLP FROM TS_Klienci")) && q.next());
    QCOMPARE(q.value(0).toString(), z.dzis);
    QCOMPARE(q.value(1).toInt(), 1);

    // An edit changes its columns and key, nothing of the planning.
    QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET Lp1=4, IDUni='9B'")));
    ZapisWierszy e = z;
    e.idZgloszenia = ids.at(1);
    e.kolumny = {{QStringLiteral("Miejscowosc1"), QStringLiteral("Wieliczka")}};
    QVERIFY(zapiszZgloszenia(db, e).ok);
    QVERIFY(q.exec(QStringLiteral("SELECT Miejscowosc1, Lp1, IDUni, LpZ FROM TS_Zgloszenia WHERE "
                                  "ID=%1")
                       .arg(ids.at(1))) &&
            q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Wieliczka"));
    QCOMPARE(q.value(1).toInt(), 4);
    // A fresh key of the letter from the identity, above every ID it gave: a row added by a
    // restore or a merge may hold an ID whose key was given before.
    QCOMPARE(q.value(2).toString(), QString::number(ids.last() + 1) + QLatin1Char('A'));
    QCOMPARE(q.value(3).toInt(), 2);

    // The history reads both sides.
    core::BladBazy h;
    const QVector<WierszHistorii> historia = historiaKlienta(db, klient, &h);
    QVERIFY2(h.ok, qPrintable(h.opis));
    QStringList miasta;
    for (const WierszHistorii &w : historia)
        miasta << w[3];
    QCOMPARE(miasta, (QStringList{QStringLiteral("Kraków"), QStringLiteral("Wieliczka"),
                                  QStringLiteral("Warszawa")}));
    QCOMPARE(historia.first()[1], QStringLiteral("Polska"));
    QCOMPARE(historia.first()[9], QStringLiteral("+48111"));
}

// Two desks save bookings of one date at the same moment, each on its own connection: every
// booking gets its own day-list position and every client its own number of the day.
void TestZapisZgloszenia::numeryDwochStanowiskNaSerwerze()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(bazaNaSerwerze(QStringLiteral("kolvera_booking_dwa")));
    QSqlDatabase db = core::ConBaza();
    constexpr int kStanowiska = 2;
    constexpr int kZapisy = 60;
    QVector<int> klienci;
    for (int i = 0; i < kStanowiska * kZapisy; ++i) {
        klienci << core::insertRow(db, QStringLiteral("TS_Klienci"), {QStringLiteral("Nazwisko")},
                                   {QStringLiteral("K%1").arg(i)});
        QVERIFY(klienci.last() > 0);
    }
    const QString polaczenie = core::serverConnectionText();
    QSemaphore gotowe;
    QSemaphore start;
    QStringList bledy[kStanowiska];
    QVector<QThread *> watki;
    for (int s = 0; s < kStanowiska; ++s) {
        watki << QThread::create([&, s] {
            const QString nazwa = QStringLiteral("kolvera_stanowisko_%1").arg(s);
            QString blad;
            const bool otwarte = core::openOdbc(nazwa, polaczenie, &blad);
            gotowe.release();
            start.acquire();
            if (!otwarte) {
                bledy[s] << blad;
                return;
            }
            {
                QSqlDatabase c = QSqlDatabase::database(nazwa, false);
                for (int k = 0; k < kZapisy; ++k) {
                    ZapisWierszy z;
                    z.idKlienta = klienci.at(s * kZapisy + k);
                    z.literaBazy = QStringLiteral("A");
                    z.dzis = QStringLiteral("2027-01-15");
                    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                                 {QStringLiteral("Data"), QStringLiteral("2027-02-01")}};
                    const core::BladBazy b = zapiszZgloszenia(c, z);
                    if (!b.ok)
                        bledy[s] << b.opis;
                }
            }
            core::closeConnection(nazwa);
        });
        watki.last()->start();
    }
    // Both connections open before either desk saves.
    gotowe.acquire(kStanowiska);
    start.release(kStanowiska);
    for (QThread *w : std::as_const(watki)) {
        QVERIFY(w->wait(120000));
        delete w;
    }
    for (const QStringList &b : bledy)
        QVERIFY2(b.isEmpty(), qPrintable(b.join(QLatin1Char('\n'))));

    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT LpZ), MIN(LpZ), MAX(LpZ) "
                                  "FROM TS_Zgloszenia WHERE Data='2027-02-01'")) &&
            q.next());
    const int razem = kStanowiska * kZapisy;
    QCOMPARE(q.value(0).toInt(), razem);
    QCOMPARE(q.value(1).toInt(), razem);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), razem);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NrLP), MAX(NrLP) FROM "
                                  "TS_Klienci WHERE DataLP='2027-01-15'")) &&
            q.next());
    QCOMPARE(q.value(0).toInt(), razem);
    QCOMPARE(q.value(1).toInt(), razem);
    QCOMPARE(q.value(2).toInt(), razem);
}

// --- Rates changed since the window read them -----------------------------------------------

namespace
{

constexpr int kNiemcy = 2; // first-run countries: 1 Poland (PLN), 2 Germany (EU)
const QString kDzisZapisu = QStringLiteral("2027-01-15");

// A booking from Poland to Germany at 400 zł as the window saves it: 100 EUR, worked out at the
// euro rate of 4 the window read.
ZapisWierszy zapisDoNiemiec(int klient, const QString &data)
{
    ZapisWierszy z;
    z.idKlienta = klient;
    z.literaBazy = QStringLiteral("A");
    z.dzis = kDzisZapisu;
    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Data"), data},
                 {QStringLiteral("Kraj1"), 1},
                 {QStringLiteral("Kraj2"), kNiemcy},
                 {QStringLiteral("Koszt"), 400.0},
                 {QStringLiteral("KosztEU"), 100.0}};
    z.kursy = dictionaries::KursyWalut{4, 6, 4};
    z.waluta = QStringLiteral("EU");
    return z;
}

// The same for a new client, to region Bavaria as the window showed it: the client and the
// region are written first, the region's ID given in *region.
ZapisWierszy zapisDoBawarii(QSqlDatabase db, int *region)
{
    const int klient = core::insertRow(db, QStringLiteral("TS_Klienci"),
                                       {QStringLiteral("Nazwisko")}, {QStringLiteral("Nowak")});
    *region = core::insertRow(db, QStringLiteral("TS_Region"),
                              {QStringLiteral("IDP"), QStringLiteral("Region")},
                              {kNiemcy, QStringLiteral("Bawaria")});
    ZapisWierszy z = zapisDoNiemiec(klient, kDzisZapisu);
    z.kolumny << Kolumna{QStringLiteral("Rejon2"), *region};
    z.slowniki = {{QStringLiteral("TS_Kraj"), QStringLiteral("Kraj"), kNiemcy,
                   QStringLiteral("Germany"), QStringLiteral("Kraj")},
                  {QStringLiteral("TS_Region"), QStringLiteral("Region"), *region,
                   QStringLiteral("Bawaria"), QStringLiteral("Region")}};
    return z;
}

// Every booking dated today or later holds the foreign amount of its złoty amount at the rates
// the database holds: as a re-pricing leaves them.
void kwotyWedlugKursow(QSqlDatabase db)
{
    const std::optional<dictionaries::KursyWalut> kursy = dictionaries::kursyWBazie(db);
    QVERIFY(kursy);
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral("SELECT ID, Koszt, KosztEU FROM TS_Zgloszenia WHERE "
                                     "Data>=?")));
    q.addBindValue(kDzisZapisu);
    QVERIFY(q.exec());
    int n = 0;
    while (q.next()) {
        ++n;
        QCOMPARE(q.value(2).toDouble(),
                 dictionaries::kwotaObca(q.value(1), QStringLiteral("EU"), *kursy).toDouble());
    }
    QVERIFY(n > 0);
}

} // namespace

// The euro re-priced from 4 to 5 zł after the window worked out its amount: a booking dated
// today or later is saved at the rate the database holds by then, as a re-pricing would have
// re-costed it; one dated before today keeps the amount the window shows, as a re-pricing leaves
// it.
void TestZapisZgloszenia::kursyZmienionePoOdczycie_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("obca");
    for (const bool serwer : {false, true}) {
        const char *silnik = serwer ? "server" : "file";
        QTest::addRow("%s, yesterday", silnik) << serwer << "2027-01-14" << 100.0;
        QTest::addRow("%s, today", silnik) << serwer << "2027-01-15" << 80.0;
        QTest::addRow("%s, tomorrow", silnik) << serwer << "2027-01-16" << 80.0;
    }
}

void TestZapisZgloszenia::kursyZmienionePoOdczycie()
{
    QFETCH(bool, serwer);
    QFETCH(QString, data);
    QFETCH(double, obca);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(serwer ? m_env->openServerDatabase(QStringLiteral("kolvera_booking_kursy"))
                   : m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    const int klient = core::insertRow(db, QStringLiteral("TS_Klienci"),
                                       {QStringLiteral("Nazwisko")}, {QStringLiteral("Nowak")});
    QVERIFY(klient > 0);
    const ZapisWierszy z = zapisDoNiemiec(klient, data);
    const dictionaries::WynikPrzeliczenia w = dictionaries::Przelicz(
        db, {5, 6, 4}, QDate::fromString(kDzisZapisu, Qt::ISODate));
    QVERIFY2(w.ok, qPrintable(w.blad));
    QVector<int> ids;
    const core::BladBazy b = zapiszZgloszenia(db, z, &ids);
    QVERIFY2(b.ok, qPrintable(b.opis));
    QCOMPARE(ids.size(), 1);
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral("SELECT KosztEU FROM TS_Zgloszenia WHERE ID=?")));
    q.addBindValue(ids.first());
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toDouble(), obca);
}

// A re-pricing holds the rates on the server until it commits: another desk's save of a booking
// dated today, begun while the re-pricing re-costs, waits for it (here it gives up at its lock
// timeout) rather than store an amount at the old rates that the re-pricing, which has read
// the bookings already, would leave behind. Saved again afterwards it takes the new rates.
void TestZapisZgloszenia::zapisCzekaNaPrzeliczenie()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(m_env->openServerDatabase(QStringLiteral("kolvera_booking_wstrzymany")));
    QSqlDatabase db = core::ConBaza();
    const int klient = core::insertRow(db, QStringLiteral("TS_Klienci"),
                                       {QStringLiteral("Nazwisko")}, {QStringLiteral("Nowak")});
    QVERIFY(klient > 0);
    // A booking the re-pricing re-costs, so that it reports its progress.
    QVERIFY(zapiszZgloszenia(db, zapisDoNiemiec(klient, kDzisZapisu)).ok);
    const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
    core::BladBazy wTrakcie;
    bool zapisano = false;
    {
        QSqlDatabase inne = TestEnvironment::drugieStanowisko(nazwa);
        QVERIFY(inne.isOpen());
        QSqlQuery limit(inne);
        QVERIFY2(limit.exec(QStringLiteral("SET lock_timeout = '500ms'")),
                 qPrintable(limit.lastError().text()));
        const dictionaries::WynikPrzeliczenia w = dictionaries::Przelicz(
            db, {5, 6, 4}, QDate::fromString(kDzisZapisu, Qt::ISODate), [&](int) {
                if (!zapisano) {
                    zapisano = true;
                    wTrakcie = zapiszZgloszenia(inne, zapisDoNiemiec(klient, kDzisZapisu));
                }
            });
        QVERIFY2(w.ok, qPrintable(w.blad));
        QVERIFY(zapisano);
        QVERIFY2(!wTrakcie.ok, "the save went through while the re-pricing held the rates");
        // Given up at its lock timeout, and told in the busy words alone.
        QVERIFY2(wTrakcie.opis == core::tekstZajetejBazy() &&
                     core::tekstBledu(wTrakcie) == core::tekstZajetejBazy(),
                 qPrintable(wTrakcie.numer + QLatin1Char(' ') + wTrakcie.opis));
        const core::BladBazy potem = zapiszZgloszenia(inne, zapisDoNiemiec(klient, kDzisZapisu));
        QVERIFY2(potem.ok, qPrintable(potem.opis));
    }
    core::closeConnection(nazwa);
    kwotyWedlugKursow(db);
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")) && q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TestZapisZgloszenia::slownikTrzymanyDoZatwierdzenia_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// Another desk deletes the booking's region after the save found it and before it commits: the
// deletion waits for the save (here it gives up at its lock timeout), so that no booking is
// stored pointing to a region that is gone. Once the save has committed it goes through.
void TestZapisZgloszenia::slownikTrzymanyDoZatwierdzenia()
{
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(serwer ? m_env->openServerDatabase(QStringLiteral("kolvera_booking_slownik"))
                   : m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    int region = 0;
    const ZapisWierszy z = zapisDoBawarii(db, &region);
    QVERIFY(z.idKlienta > 0 && region > 0);
    const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
    const auto usun = [&](QSqlDatabase inne) {
        QSqlQuery q(inne);
        return q.prepare(QStringLiteral("DELETE FROM TS_Region WHERE ID=?")) &&
               (q.addBindValue(region), q.exec()) && q.numRowsAffected() == 1;
    };
    bool wTrakcie = true;
    bool probowano = false;
    {
        QSqlDatabase inne = TestEnvironment::drugieStanowisko(nazwa);
        QVERIFY(inne.isOpen());
        QVERIFY(QSqlQuery(inne).exec(serwer ? QStringLiteral("SET lock_timeout = '300ms'")
                                            : QStringLiteral("PRAGMA busy_timeout = 100")));
        ustawChwilePoSlownikach([&] {
            probowano = true;
            wTrakcie = usun(inne);
        });
        const core::BladBazy b = zapiszZgloszenia(db, z);
        ustawChwilePoSlownikach({});
        QVERIFY2(b.ok, qPrintable(b.opis));
        QVERIFY(probowano);
        QVERIFY2(!wTrakcie, "another desk deleted the region the save was writing");
        QCOMPARE(core::IleRekordow(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Rejon2=?"),
                                   {region}),
                 std::optional<int>(1));
        QCOMPARE(core::IleRekordow(QStringLiteral("TS_Region"), QStringLiteral("ID=?"), {region}),
                 std::optional<int>(1));
        // After the commit the deletion is another desk's to make.
        QVERIFY(usun(inne));
    }
    core::closeConnection(nazwa);
}

void TestZapisZgloszenia::slownikPrzemianowany_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<QString>("tabela");
    for (const bool serwer : {false, true}) {
        const char *baza = serwer ? "server" : "file";
        QTest::addRow("%s, region renamed", baza) << serwer << QStringLiteral("TS_Region");
        QTest::addRow("%s, country renamed", baza) << serwer << QStringLiteral("TS_Kraj");
    }
}

// Another desk renamed the booking's region or country after the window showed it: the row is
// still there under its ID, but not as the operator chose it, so the save is refused naming it
// as the window showed it, and nothing is written.
void TestZapisZgloszenia::slownikPrzemianowany()
{
    QFETCH(bool, serwer);
    QFETCH(QString, tabela);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(serwer ? m_env->openServerDatabase(QStringLiteral("kolvera_booking_nazwa"))
                   : m_env->openMainDatabase(true));
    QSqlDatabase db = core::ConBaza();
    int region = 0;
    const ZapisWierszy z = zapisDoBawarii(db, &region);
    QVERIFY(z.idKlienta > 0 && region > 0);
    const bool regionu = tabela == QLatin1String("TS_Region");
    const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
    {
        QSqlDatabase inne = TestEnvironment::drugieStanowisko(nazwa);
        QVERIFY(inne.isOpen());
        QSqlQuery q(inne);
        QVERIFY(q.prepare(
            QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?")
                .arg(tabela, regionu ? QStringLiteral("Region") : QStringLiteral("Kraj"))));
        q.addBindValue(regionu ? QStringLiteral("Bayern") : QStringLiteral("Deutschland"));
        q.addBindValue(regionu ? region : kNiemcy);
        QVERIFY2(q.exec() && q.numRowsAffected() == 1, qPrintable(q.lastError().text()));
    }
    core::closeConnection(nazwa);
    bool zmienione = false;
    bool slownikZmieniony = false;
    const core::BladBazy b = zapiszZgloszenia(db, z, nullptr, &zmienione, &slownikZmieniony);
    QVERIFY2(!b.ok, "saved pointing to a row renamed at another desk");
    QVERIFY(slownikZmieniony);
    QVERIFY(!zmienione);
    QCOMPARE(b.opis, (regionu ? QStringLiteral("Region \u201eBawaria\u201d")
                              : QStringLiteral("Kraj \u201eGermany\u201d")) +
                         QStringLiteral(" nie istnieje - mógł zostać usunięty lub zmieniony na "
                                        "innym stanowisku. Zgłoszenie nie zostało zapisane."));
    QCOMPARE(core::IleRekordow(QStringLiteral("TS_Zgloszenia")), std::optional<int>(0));
}

// --- Opposite trips saved at once on a server -----------------------------------------------

namespace
{

// One desk of the crossing runs: a connection of its own, in a thread of its own, that saves
// what it is given, one save after the other, as a desk's window would.
class Biurko
{
public:
    explicit Biurko(int nr) : m_nazwa(QStringLiteral("kolvera_biurko_%1").arg(nr)) {}
    ~Biurko()
    {
        if (!m_watek)
            return;
        m_koniec = true;
        m_zlecenie.release();
        m_watek->wait();
    }

    // Connects the desk; false (bladPolaczenia says why) when it did not.
    bool otworz(const QString &polaczenie)
    {
        m_watek.reset(QThread::create([this, polaczenie] { pracuj(polaczenie); }));
        m_watek->start();
        m_gotowe.acquire();
        return m_pid > 0;
    }
    // The saves the desk makes next, one after the other.
    void zlec(const QVector<ZapisWierszy> &zapisy)
    {
        m_zapisy = zapisy;
        m_zlecenie.release();
    }
    // What the saves given last gave, once they have ended; false when they did not end in time.
    bool wyniki(QVector<core::BladBazy> *w)
    {
        if (!m_wykonane.tryAcquire(1, 300000))
            return false;
        *w = m_wyniki;
        return true;
    }
    int pid() const { return m_pid; }
    QString bladPolaczenia;

private:
    void pracuj(const QString &polaczenie)
    {
        {
            QSqlDatabase c;
            QString e;
            if (core::openOdbc(m_nazwa, polaczenie, &e)) {
                c = QSqlDatabase::database(m_nazwa, false);
                m_pid = TestEnvironment::procesSerwera(c);
                if (m_pid <= 0)
                    bladPolaczenia = c.lastError().text();
            } else {
                bladPolaczenia = e;
            }
            m_gotowe.release();
            while (m_pid > 0) {
                m_zlecenie.acquire();
                if (m_koniec)
                    break;
                m_wyniki.clear();
                for (const ZapisWierszy &z : std::as_const(m_zapisy))
                    m_wyniki << zapiszZgloszenia(c, z);
                m_wykonane.release();
            }
        }
        core::closeConnection(m_nazwa);
    }

    QString m_nazwa;
    std::unique_ptr<QThread> m_watek;
    QSemaphore m_gotowe;
    QSemaphore m_zlecenie;
    QSemaphore m_wykonane;
    QVector<ZapisWierszy> m_zapisy;
    QVector<core::BladBazy> m_wyniki;
    int m_pid = 0;
    bool m_koniec = false;
};

// Poland/Łódź and Germany/München, the ends of the trips the desks save there and back.
struct Trasa {
    int polska = 0;
    int niemcy = 0;
    int lodz = 0;
    int monachium = 0;
    QString nazwaPolski;
    QString nazwaNiemiec;
};

const QString kDataTam = QStringLiteral("2027-02-01");
const QString kDataPowrot = QStringLiteral("2027-02-08");

// The booking there (Poland/Łódź to Germany/München) or back as the window saves it: the
// dictionary rows in the window's order, start before destination.
ZapisWierszy podroz(const Trasa &t, int klient, bool tam, int idZgloszenia)
{
    const int kraj1 = tam ? t.polska : t.niemcy;
    const int kraj2 = tam ? t.niemcy : t.polska;
    const int rejon1 = tam ? t.lodz : t.monachium;
    const int rejon2 = tam ? t.monachium : t.lodz;
    const auto nazwaKraju = [&t](int id) {
        return id == t.polska ? t.nazwaPolski : t.nazwaNiemiec;
    };
    const auto nazwaRegionu = [&t](int id) {
        return id == t.lodz ? QStringLiteral("Łódź") : QStringLiteral("München");
    };
    ZapisWierszy z;
    z.idZgloszenia = idZgloszenia;
    z.idKlienta = klient;
    z.literaBazy = QStringLiteral("A");
    z.dzis = kDzisZapisu;
    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Data"), tam ? kDataTam : kDataPowrot},
                 {QStringLiteral("Kraj1"), kraj1},
                 {QStringLiteral("Rejon1"), rejon1},
                 {QStringLiteral("Kraj2"), kraj2},
                 {QStringLiteral("Rejon2"), rejon2},
                 {QStringLiteral("Koszt"), 400.0}};
    for (const auto &[kraj, rejon] : {std::pair{kraj1, rejon1}, std::pair{kraj2, rejon2}})
        z.slowniki << core::WierszSlownika{QStringLiteral("TS_Kraj"), QStringLiteral("Kraj"), kraj,
                                           nazwaKraju(kraj), QStringLiteral("Kraj")}
                   << core::WierszSlownika{QStringLiteral("TS_Region"), QStringLiteral("Region"),
                                           rejon, nazwaRegionu(rejon), QStringLiteral("Region")};
    return z;
}

} // namespace

void TestZapisZgloszenia::przeciwneKierunkiNaSerwerze_data()
{
    QTest::addColumn<int>("stanowiska");
    QTest::addColumn<bool>("poprawa"); // each desk changes a booking of its own
    QTest::newRow("two desks, new bookings") << 2 << false;
    QTest::newRow("three desks, new bookings") << 3 << false;
    QTest::newRow("two desks, changed bookings") << 2 << true;
    QTest::newRow("three desks, changed bookings") << 3 << true;
}

// Desks save a booking and its return trip at the same moment, the directions crossing round
// after round: the first desk is held inside its save by a row a third party holds until every
// other desk waits for a row the first one holds, so that each save meets the others half-way
// whatever the machine's load; then the desks save freely, there and back, many times. No save
// is refused as a busy database, and every booking is stored whole, one trip or the other.
void TestZapisZgloszenia::przeciwneKierunkiNaSerwerze()
{
    QFETCH(int, stanowiska);
    QFETCH(bool, poprawa);
    if (!TestEnvironment::serverAvailable())
        QSKIP("no test server");
    QVERIFY(bazaNaSerwerze(QStringLiteral("kolvera_booking_krzyz")));
    QSqlDatabase db = core::ConBaza();
    Trasa t;
    t.nazwaPolski = QStringLiteral("Polska");
    t.nazwaNiemiec = QStringLiteral("Niemcy");
    t.polska =
        core::insertRow(db, QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj")}, {t.nazwaPolski});
    t.niemcy =
        core::insertRow(db, QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj")}, {t.nazwaNiemiec});
    t.lodz = core::insertRow(db, QStringLiteral("TS_Region"),
                             {QStringLiteral("IDP"), QStringLiteral("Region")},
                             {t.polska, QStringLiteral("Łódź")});
    t.monachium = core::insertRow(db, QStringLiteral("TS_Region"),
                                  {QStringLiteral("IDP"), QStringLiteral("Region")},
                                  {t.niemcy, QStringLiteral("München")});
    QVERIFY(t.polska > 0 && t.niemcy > 0 && t.lodz > 0 && t.monachium > 0);
    QVector<int> klienci;
    QVector<int> zgloszenia;
    for (int d = 0; d < stanowiska; ++d) {
        klienci << core::insertRow(db, QStringLiteral("TS_Klienci"), {QStringLiteral("Nazwisko")},
                                   {QStringLiteral("K%1").arg(d)});
        QVERIFY(klienci.last() > 0);
        if (poprawa) {
            QVector<int> id;
            QVERIFY(zapiszZgloszenia(db, podroz(t, klienci.last(), d % 2 == 0, 0), &id).ok);
            zgloszenia << id.value(0);
        }
    }
    const auto zapis = [&](int d, bool tam) {
        return podroz(t, klienci.at(d), tam, poprawa ? zgloszenia.at(d) : 0);
    };
    const QString polaczenie = core::serverConnectionText();
    std::vector<std::unique_ptr<Biurko>> biurka;
    for (int d = 0; d < stanowiska; ++d) {
        biurka.push_back(std::make_unique<Biurko>(d));
        QVERIFY2(biurka.back()->otworz(polaczenie), qPrintable(biurka.back()->bladPolaczenia));
    }
    // The third party: a desk holding a region as a dictionary window would while it edits it.
    const QString nazwaTrzymajacego = QStringLiteral("kolvera_trzyma_region");
    QSqlDatabase trzymajacy = TestEnvironment::drugieStanowisko(nazwaTrzymajacego);
    QVERIFY(trzymajacy.isOpen());
    const auto zwolnij = qScopeGuard([&] {
        trzymajacy.rollback();
        trzymajacy = QSqlDatabase();
        core::closeConnection(nazwaTrzymajacego);
    });

    int zapisow = 0;
    QStringList odmowy;
    const auto zbierz = [&](Biurko &b) {
        QVector<core::BladBazy> w;
        if (!b.wyniki(&w))
            return false;
        for (const core::BladBazy &wynik : std::as_const(w)) {
            ++zapisow;
            if (!wynik.ok)
                odmowy << tekstBleduZapisu(wynik);
        }
        return true;
    };
    constexpr int kRundy = 6;
    for (int r = 0; r < kRundy; ++r) {
        const bool tam = r % 2 == 0; // the first desk's direction; the next desk's is the other
        // The region the first desk's window names second, held: the first desk stops inside its
        // save there, whatever it took before.
        QVERIFY(trzymajacy.transaction());
        QVERIFY(core::lockRows(trzymajacy, QStringLiteral("TS_Region"), QStringLiteral("ID"),
                               {tam ? t.lodz : t.monachium}));
        for (int d = 0; d < stanowiska; ++d) {
            biurka.at(size_t(d))->zlec({zapis(d, d % 2 == 0 ? tam : !tam)});
            QTRY_VERIFY_WITH_TIMEOUT(
                TestEnvironment::czekaNaBlokade(db, biurka.at(size_t(d))->pid()), 60000);
        }
        QVERIFY(trzymajacy.commit());
        for (const auto &b : biurka)
            QVERIFY2(zbierz(*b), "a desk's save did not end");
    }
    const qsizetype odmowWRundach = odmowy.size();
    // Then freely: every desk at once, there and back many times, each against the others.
    constexpr int kSwobodnie = 20;
    for (int d = 0; d < stanowiska; ++d) {
        QVector<ZapisWierszy> z;
        for (int k = 0; k < kSwobodnie; ++k)
            z << zapis(d, (d + k) % 2 == 0);
        biurka.at(size_t(d))->zlec(z);
    }
    for (const auto &b : biurka)
        QVERIFY2(zbierz(*b), "a desk's saves did not end");

    QVERIFY2(odmowy.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 saves refused, %3 of them in the held rounds: ")
                            .arg(odmowy.size())
                            .arg(zapisow)
                            .arg(odmowWRundach) +
                        odmowy.value(0)));
    // Every booking whole: one trip or the other, its date with it.
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral(
        "SELECT COUNT(*), SUM(CASE WHEN (Data=? AND Kraj1=? AND Rejon1=? AND Kraj2=? AND "
        "Rejon2=?) OR (Data=? AND Kraj1=? AND Rejon1=? AND Kraj2=? AND Rejon2=?) THEN 1 ELSE 0 "
        "END) FROM TS_Zgloszenia")));
    for (const QVariant &v :
         {QVariant(kDataTam), QVariant(t.polska), QVariant(t.lodz), QVariant(t.niemcy),
          QVariant(t.monachium), QVariant(kDataPowrot), QVariant(t.niemcy), QVariant(t.monachium),
          QVariant(t.polska), QVariant(t.lodz)})
        q.addBindValue(v);
    QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
    const int wierszy = poprawa ? stanowiska : zapisow;
    QCOMPARE(q.value(0).toInt(), wierszy);
    QCOMPARE(q.value(1).toInt(), wierszy);
    if (poprawa)
        return;
    // Each date's list numbered once each, and each save's client marked with a number of its own.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT LpZ), MAX(LpZ) FROM "
                                  "TS_Zgloszenia GROUP BY Data")));
    while (q.next()) {
        QCOMPARE(q.value(1).toInt(), q.value(0).toInt());
        QCOMPARE(q.value(2).toInt(), q.value(0).toInt());
    }
    QVERIFY(q.exec(QStringLiteral("SELECT MAX(NrLP) FROM TS_Klienci")) && q.next());
    QCOMPARE(q.value(0).toInt(), zapisow);
}

QTEST_MAIN(TestZapisZgloszenia)
#include "tst_zapiszgloszenia.moc"
