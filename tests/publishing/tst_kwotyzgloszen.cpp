// A booking's foreign amount from the booking window to every paper the driver reads: the amount
// the window quotes is the one stored, the one every later re-pricing at the same rates leaves,
// and the clipboard text, the passenger list, the day list and the route page name it with the
// same currency.

#include "../booking/ZgloszenieTestSupport.h"
#include "../printing/PrintingTestSupport.h"

#include "booking/KosztZgloszenia.h"
#include "dictionaries/Repricing.h"
#include "lists/DaneWyjazdu.h"
#include "mainwindow/Slowniki.h"
#include "printing/ListaDnia.h"
#include "printing/ListaPrzewozowa.h"
#include "printing/PlanStron.h"
#include "printing/PolaDruku.h"
#include "publishing/ObrazTrasy.h"

#include <QRegularExpression>

using namespace zgltest;

namespace
{

// The rates of the re-pricing that comes before the booking and of the two after it.
const dictionaries::KursyWalut kKursy{4.30, 5.00, 4.60};
const QString kData = QStringLiteral("2027-02-01");

// "1234 [PLN] / 98 [EU]" in a printed line: the foreign amount and its currency.
QString kwotaZLinii(const QString &linia)
{
    static const QRegularExpression r(QStringLiteral("\\[PLN\\] / (\\d+) \\[([^\\]]*)\\]"));
    const QRegularExpressionMatch m = r.match(linia);
    // The day list writes at least two digits ("04"): the number is what counts.
    return m.hasMatch() ? QString::number(m.captured(1).toInt()) + QLatin1Char(' ') + m.captured(2)
                        : QString();
}

QString kwotaNaStronie(const QString &pdf)
{
    for (const cupstest::Slowo &l : cupstest::linie(pdf, 1))
        if (!kwotaZLinii(l.tekst).isEmpty())
            return kwotaZLinii(l.tekst);
    return QString();
}

} // namespace

class TestKwotyZgloszen : public QObject
{
    Q_OBJECT

private slots:
    void init() { core::state().SkalaWydruku = 1.0; }

    void odOknaDoDokumentow_data();
    void odOknaDoDokumentow();
};

// Regions in złoty (person, parcel, luggage, animal): Łódź 100/60/20/30, Kraków 50/30/10/15 and
// Opole 9.35/12.35/3.65/1 at home, München 200/80/40/50 and Köln 10/50/10/2 (EU), Amsterdam
// 180/70/30/40 (EU), London 310/88/40/45 (GBP), Zürich 250/100/30/40 and Bern 29.75/45.15/5/5
// (CHF), New York 500/100/50/50 (USD, a currency with no rate). Rates EU 4.30, GBP 5.00, CHF
// 4.60; P2P 2. The foreign amount is the whole złoty amount at the rate of the currency of the
// side whose fares it comes from, rounded once, halves to even; with both sides at home it is
// the złoty amount rounded, in złoty. A currency without a usable rate gives none.
void TestKwotyZgloszen::odOknaDoDokumentow_data()
{
    QTest::addColumn<QString>("start");   // region; "London>Łódź": chosen, then changed
    QTest::addColumn<QString>("stop");
    QTest::addColumn<int>("rodzaj");      // 0 persons, 1 parcels
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("x");           // luggage or over-weight parcels
    QTest::addColumn<int>("z");           // animals
    QTest::addColumn<QString>("kodNiemiec"); // Germany's code as stored; empty: "EU"
    QTest::addColumn<QString>("kurs");       // a rate another tool stored after the re-pricing
    QTest::addColumn<QString>("pln");
    QTest::addColumn<QString>("obca"); // the window's foreign amount; empty: none
    QTest::addColumn<QString>("waluta");

    // 10 x (100 + 200) = 3000 zł; 697.67 EU (ten fares rounded one by one would make 700).
    QTest::newRow("home to EU, ten persons") << "Łódź"
                                             << "München" << 0 << 10 << 0 << 0 << ""
                                             << ""
                                             << "3000,00"
                                             << "698,00"
                                             << "EU";
    // 2 x 300 + 60 + 80 = 740 zł; 172.09 EU.
    QTest::newRow("home to EU with luggage and an animal") << "Łódź"
                                                           << "München" << 0 << 2 << 1 << 1 << ""
                                                           << ""
                                                           << "740,00"
                                                           << "172,00"
                                                           << "EU";
    // 2 x (60 + 88) + 2 x 1 x (60 + 88) = 592 zł; 118.4 GBP.
    QTest::newRow("home to GBP, parcels with an over-weight one")
        << "Łódź"
        << "London" << 1 << 2 << 1 << 0 << ""
        << ""
        << "592,00"
        << "118,00"
        << "GBP";
    // 100 + 310 + 30 + 45 = 485 zł; 97 GBP.
    QTest::newRow("GBP to home with an animal") << "London"
                                                << "Łódź" << 0 << 1 << 0 << 1 << ""
                                                << ""
                                                << "485,00"
                                                << "97,00"
                                                << "GBP";
    // 3 x (100 + 250) = 1050 zł; 228.26 CHF.
    QTest::newRow("home to CHF") << "Łódź"
                                 << "Zürich" << 0 << 3 << 0 << 0 << ""
                                 << ""
                                 << "1050,00"
                                 << "228,00"
                                 << "CHF";
    // Both abroad: the stop side's fares alone, 2 x 180 = 360 zł; 83.72 EU.
    QTest::newRow("EU to EU") << "München"
                              << "Amsterdam" << 0 << 2 << 0 << 0 << ""
                              << ""
                              << "360,00"
                              << "84,00"
                              << "EU";
    // 2 x 310 = 620 zł; 124 GBP, the currency of the fares that count.
    QTest::newRow("EU to GBP") << "München"
                               << "London" << 0 << 2 << 0 << 0 << ""
                               << ""
                               << "620,00"
                               << "124,00"
                               << "GBP";
    // 200 + 40 = 240 zł; 55.81 EU.
    QTest::newRow("GBP to EU with luggage") << "London"
                                            << "München" << 0 << 1 << 1 << 0 << ""
                                            << ""
                                            << "240,00"
                                            << "56,00"
                                            << "EU";
    // 200 zł; 46.51 EU.
    QTest::newRow("CHF to EU") << "Zürich"
                               << "München" << 0 << 1 << 0 << 0 << ""
                               << ""
                               << "200,00"
                               << "47,00"
                               << "EU";
    // Both at home: the złoty amount in złoty.
    QTest::newRow("home to home") << "Łódź"
                                  << "Kraków" << 0 << 1 << 0 << 0 << ""
                                  << ""
                                  << "150,00"
                                  << "150,00"
                                  << "PLN";
    // 9.35 + 50 = 59.35 zł, rounded to whole złoty.
    QTest::newRow("home to home with grosze") << "Opole"
                                              << "Kraków" << 0 << 1 << 0 << 0 << ""
                                              << ""
                                              << "59,35"
                                              << "59,00"
                                              << "PLN";
    // Exact halves go to the even neighbour: 19.35 / 4.30 = 4.5, 62.35 / 4.30 = 14.5,
    // 39.10 / 4.60 = 8.5, 57.50 / 4.60 = 12.5.
    QTest::newRow("a half at 4,30, persons") << "Opole"
                                             << "Köln" << 0 << 1 << 0 << 0 << ""
                                             << ""
                                             << "19,35"
                                             << "4,00"
                                             << "EU";
    QTest::newRow("a half at 4,30, parcels") << "Opole"
                                             << "Köln" << 1 << 1 << 0 << 0 << ""
                                             << ""
                                             << "62,35"
                                             << "14,00"
                                             << "EU";
    QTest::newRow("a half at 4,60, persons") << "Opole"
                                             << "Bern" << 0 << 1 << 0 << 0 << ""
                                             << ""
                                             << "39,10"
                                             << "8,00"
                                             << "CHF";
    QTest::newRow("a half at 4,60, parcels") << "Opole"
                                             << "Bern" << 1 << 1 << 0 << 0 << ""
                                             << ""
                                             << "57,50"
                                             << "12,00"
                                             << "CHF";
    // No rate for the currency: no foreign amount anywhere, never złoty or a sum of fares in
    // two currencies under its code.
    QTest::newRow("a currency without a rate") << "Łódź"
                                               << "New York" << 0 << 1 << 0 << 0 << ""
                                               << ""
                                               << "600,00"
                                               << ""
                                               << "USD";
    QTest::newRow("a rate of 0") << "Łódź"
                                 << "London" << 0 << 1 << 0 << 0 << ""
                                 << "GBP=0"
                                 << "410,00"
                                 << ""
                                 << "GBP";
    QTest::newRow("no rate stored") << "Łódź"
                                    << "London" << 0 << 1 << 0 << 0 << ""
                                    << "GBP=NULL"
                                    << "410,00"
                                    << ""
                                    << "GBP";
    QTest::newRow("a rate below 0") << "London"
                                    << "Łódź" << 0 << 1 << 0 << 0 << ""
                                    << "GBP=-5"
                                    << "410,00"
                                    << ""
                                    << "GBP";
    // London chosen first and changed back to Łódź: 2 x 300 = 600 zł, 139.53 EU.
    QTest::newRow("a side switched back home") << "London>Łódź"
                                               << "München" << 0 << 2 << 0 << 0 << ""
                                               << ""
                                               << "600,00"
                                               << "140,00"
                                               << "EU";
    // The code written in small letters or with a blank is the same currency at the same rate.
    QTest::newRow("a code with a blank") << "Łódź"
                                         << "München" << 0 << 2 << 0 << 0 << "EU "
                                         << ""
                                         << "600,00"
                                         << "140,00"
                                         << "EU";
    QTest::newRow("a code in small letters") << "Łódź"
                                             << "München" << 0 << 2 << 0 << 0 << "eu"
                                             << ""
                                             << "600,00"
                                             << "140,00"
                                             << "EU";
}

void TestKwotyZgloszen::odOknaDoDokumentow()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(int, rodzaj);
    QFETCH(int, q);
    QFETCH(int, x);
    QFETCH(int, z);
    QFETCH(QString, kodNiemiec);
    QFETCH(QString, kurs);
    QFETCH(QString, pln);
    QFETCH(QString, obca);
    QFETCH(QString, waluta);

    Okno o;
    QSqlDatabase db = core::ConBaza();
    // First-run countries: 1 Poland, 2 Germany, 3 Netherlands (EU), 6 United Kingdom (GBP).
    const int szwajcaria = core::insertRow(db, QStringLiteral("TS_Kraj"),
                                           {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                           {QStringLiteral("Switzerland"), QStringLiteral("CHF")});
    const int usa = core::insertRow(db, QStringLiteral("TS_Kraj"),
                                    {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                    {QStringLiteral("United States"), QStringLiteral("USD")});
    if (!kodNiemiec.isEmpty())
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Kraj SET Waluta=? WHERE ID=2"), {kodNiemiec}));
    const QHash<QString, QPair<int, QString>> regiony{
        {QStringLiteral("Łódź"), {1, QStringLiteral("Poland")}},
        {QStringLiteral("Kraków"), {1, QStringLiteral("Poland")}},
        {QStringLiteral("Opole"), {1, QStringLiteral("Poland")}},
        {QStringLiteral("München"), {2, QStringLiteral("Germany")}},
        {QStringLiteral("Köln"), {2, QStringLiteral("Germany")}},
        {QStringLiteral("Amsterdam"), {3, QStringLiteral("Netherlands")}},
        {QStringLiteral("London"), {6, QStringLiteral("United Kingdom")}},
        {QStringLiteral("Zürich"), {szwajcaria, QStringLiteral("Switzerland")}},
        {QStringLiteral("Bern"), {szwajcaria, QStringLiteral("Switzerland")}},
        {QStringLiteral("New York"), {usa, QStringLiteral("United States")}}};
    const QHash<QString, QList<double>> ceny{{QStringLiteral("Łódź"), {100, 60, 20, 30}},
                                             {QStringLiteral("Kraków"), {50, 30, 10, 15}},
                                             {QStringLiteral("Opole"), {9.35, 12.35, 3.65, 1}},
                                             {QStringLiteral("München"), {200, 80, 40, 50}},
                                             {QStringLiteral("Köln"), {10, 50, 10, 2}},
                                             {QStringLiteral("Amsterdam"), {180, 70, 30, 40}},
                                             {QStringLiteral("London"), {310, 88, 40, 45}},
                                             {QStringLiteral("Zürich"), {250, 100, 30, 40}},
                                             {QStringLiteral("Bern"), {29.75, 45.15, 5, 5}},
                                             {QStringLiteral("New York"), {500, 100, 50, 50}}};
    for (auto it = ceny.cbegin(); it != ceny.cend(); ++it)
        QVERIFY(dodajRegion(regiony.value(it.key()).first, it.key(), it.value() + QList<double>{0, 0, 0, 0}) > 0);
    const int pojazd = printingtest::Fixture::dodajAuto(QStringLiteral("WA 1111"), QStringLiteral("A"));
    const QDate dzis = QDate::fromString(kDzis, Qt::ISODate);
    const dictionaries::WynikPrzeliczenia przed = dictionaries::Przelicz(db, kKursy, dzis);
    QVERIFY2(przed.ok, qPrintable(przed.blad));
    if (!kurs.isEmpty()) {
        // The column and its value are the table's own constants.
        const QStringList k = kurs.split(QLatin1Char('='));
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET %1=%2").arg(k[0], k[1])));
    }
    o.przeladuj();

    // The window.
    booking::ZgloszenieForm *okno = o.otworz();
    QVERIFY(okno);
    okno->XPText2->setText(kData);
    o.rodzaj(rodzaj);
    okno->XPText1->setText(QString::number(q));
    if (x > 0) {
        okno->XPCheck1->setChecked(true);
        okno->XPText13->setText(QString::number(x));
    }
    if (z > 0) {
        okno->XPCheck2->setChecked(true);
        okno->XPText14->setText(QString::number(z));
    }
    const QStringList starty = start.split(QLatin1Char('>'));
    o.wybierz(2, regiony.value(stop).second, stop);
    for (const QString &s : starty)
        o.wybierz(1, regiony.value(s).second, s);
    if (rodzaj == 1) {
        okno->XPText21->setText(QStringLiteral("Smith"));
        okno->XPText18->setText(QStringLiteral("+44 20 1"));
    }
    okno->XPText4->setText(QStringLiteral("Start"));
    okno->XPText8->setText(QStringLiteral("Stop"));
    QCOMPARE(okno->XPText16->text(), pln);
    QCOMPARE(okno->XPText17->text(), obca);
    QCOMPARE(okno->XPText12->text(), obca);
    QCOMPARE(okno->Label3[1]->text(), waluta);
    QCOMPARE(okno->Label3[2]->text(), waluta);
    // The part lines show the parts of the one amount: they add up to it, and name its
    // currency only when there is an amount.
    double czesci = 0;
    for (int i : {16, 17, 18}) {
        const QString linia = okno->Label2[i]->text();
        const QString obcaCzesc = linia.section(QStringLiteral("[PLN]"), 1).trimmed();
        if (obca.isEmpty()) {
            QVERIFY2(obcaCzesc.isEmpty(), qPrintable(linia));
            continue;
        }
        QVERIFY2(obcaCzesc.endsWith(QStringLiteral(" [") + waluta + QLatin1Char(']')),
                 qPrintable(linia));
        czesci += QLocale().toDouble(obcaCzesc.section(QLatin1Char(' '), 0, 0));
    }
    if (!obca.isEmpty())
        QCOMPARE(booking::kwota(czesci), obca);
    okno->Command1->click();
    // Without a foreign amount the window says why, once; otherwise it says nothing.
    if (obca.isEmpty()) {
        QCOMPARE(o.host().messageTexts().size(), 1);
        QVERIFY2(o.host().messageTexts().first().contains(waluta),
                 qPrintable(o.host().messageTexts().first()));
    } else {
        QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
    }
    const int id = o.ostatnie();
    QVERIFY(id > 0);

    // Stored (none stored without an amount), and left as it is by re-pricings at the same
    // rates.
    const auto zapisana = [&] {
        const QVariant v = o.kolumna(QStringLiteral("KosztEU"), id);
        return v.isNull() ? QString() : booking::kwota(v.toDouble());
    };
    QCOMPARE(zapisana(), obca);
    for (int i = 0; i < 2 && kurs.isEmpty(); ++i) {
        const dictionaries::WynikPrzeliczenia w = dictionaries::Przelicz(db, kKursy, dzis);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(zapisana(), obca);
    }
    const QString napis = obca.isEmpty()
                              ? QString()
                              : obca.section(QLatin1Char(','), 0, 0) + QLatin1Char(' ') + waluta;

    // The clipboard text.
    mainwindow::MainState &ms = mainwindow::mainState();
    lists::WyjazdDoSchowka schowek;
    bool jest = false;
    QVERIFY(lists::wczytajWyjazd(db, id, ms.RsKraje, schowek, &jest).ok && jest);
    const QString kwotaDoPobrania =
        QStringLiteral("Pobrać kwotę: ") + pln + QStringLiteral(" [PLN]") +
        (obca.isEmpty()
             ? QString()
             : QStringLiteral(" lub ") + obca + QStringLiteral(" [") + waluta + QLatin1Char(']')) +
        QStringLiteral("\r\n");
    QVERIFY2(lists::tekstWyjazdu(schowek).contains(kwotaDoPobrania),
             qPrintable(lists::tekstWyjazdu(schowek)));

    // The passenger list, the day list and the route page, with the booking on stage 1 of the
    // vehicle.
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET TempKraj=0, A1=?, Lp1=1 WHERE ID=?"),
                    {pojazd, id}));
    const auto slowniki = mainwindow::wczytajSlowniki(core::state().DaneFirmy);
    QVERIFY2(slowniki.kompletne(), qPrintable(slowniki.blad));
    mainwindow::przepiszUstawieniaEtapow(ms.RsUstawienia);
    QCOMPARE(ms.TabAuta.size(), 1);
    ms.TabAuta[0].dataPowrotu = QStringLiteral("2027-02-08");
    ms.TabAuta[0].drukuj = {1, 1, 1, 1};
    printing::ParametryListy p;
    p.NrTa = 1;
    p.dataWyjazdu = kData;
    p.dataNaglowka = kData;
    p.etykieta = ms.TabAuta[0].etykieta;
    printing::ListaPrzewozowa lista(p, printing::ObliczPlanStron(p, false));
    QCOMPARE(kwotaNaStronie(printingtest::wPdf(lista, {1}, o.f.env.path(QStringLiteral("l.pdf")))),
             napis);

    printing::ListaDnia dzien({id}, QStringLiteral("Wyjazdy"));
    QCOMPARE(kwotaNaStronie(printingtest::wPdf(
                 [&](int s, core::CelPaintera &cel) {
                     QString blad;
                     QVERIFY2(dzien.rysuj(s, cel, &blad), qPrintable(blad));
                 },
                 {1}, o.f.env.path(QStringLiteral("d.pdf")))),
             napis);

    QVector<QSqlRecord> wiersze;
    QString blad;
    const auto wybor = printing::wyborEtapu(1, pojazd, kData, QStringLiteral("2027-02-08"));
    QVERIFY2(printing::druk::wiersze(wybor.sql(), wybor.wartosci(), &wiersze, &blad),
             qPrintable(blad));
    QCOMPARE(wiersze.size(), 1);
    QVector<publishing::Rysunek> rysunki;
    publishing::UkladObrazu u(rysunki);
    publishing::wierszTrasy(u, wiersze.first(), 1, 1, 1500, 1);
    QString naStronie;
    for (const publishing::Rysunek &r : std::as_const(rysunki))
        if (naStronie.isEmpty())
            naStronie = kwotaZLinii(r.tekst);
    QCOMPARE(naStronie, napis);
}

QTEST_MAIN(TestKwotyZgloszen)
#include "tst_kwotyzgloszen.moc"
