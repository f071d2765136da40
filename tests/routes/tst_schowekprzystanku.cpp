// The stop clipboard text: the seven lines from a booking (as a table), and the copy buttons of
// the stop lists with the real clipboard: each list copies its own selected stop, a list without
// one leaves the clipboard alone, and the text comes back whole from the clipboard.

#include "KolejnoscTestSupport.h"

#include "core/Komunikat.h"
#include "routes/SchowekPrzystanku.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using lists::WyjazdDoSchowka;

namespace
{

// The stop text separates its seven lines with CRLF, so expected texts are built the same way;
// tekst then checks for exactly six separators.
QString linie(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

// WyjazdDoSchowka takes hashes, so each test map is copied key by key into one.
QHash<QString, QVariant> hasz(const QVariantMap &m)
{
    QHash<QString, QVariant> h;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        h.insert(it.key(), it.value());
    return h;
}

// The 1 and 2 suffixes are the two stops. For example, 1Telefon1 and 1Telefon2 give the line "111
// 112", and Kod2 with Miejscowosc2, Ulica2 and Dom2 follow kraj2 on the fifth line.
const QVariantMap kPelny{{"1Telefon1", "111"}, {"1Telefon2", "112"}, {"Kod1", "30-001"},
                         {"Miejscowosc1", "Kraków"}, {"Ulica1", "Długa"}, {"Dom1", "5"},
                         {"2Telefon1", "221"}, {"2Telefon2", "222"}, {"Kod2", "10115"},
                         {"Miejscowosc2", "Berlin"}, {"Ulica2", "Hauptstr."}, {"Dom2", "7a"},
                         {"Nazwisko", "Kowal"}, {"Telefon", "333"}, {"Telefon2", "334"},
                         {"Koszt", 150.0}, {"KosztEU", 35.0}};
const QVariantMap kKlient{
    {"Nazwisko", "Nowak"}, {"Imie", "Jan"}, {"Telefon1", "600"}, {"Telefon2", "601"}};

} // namespace

class TestSchowekPrzystanku : public QObject
{
    Q_OBJECT

private slots:
    // The Polish locale makes amounts use a decimal comma: 99.5 becomes "99,5", while 150.0 prints
    // as "150".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void tekst_data();
    void tekst();
    void etap1I2TenSamTekst();
    void bezWybranegoPrzystanku();
    void kazdaListaSwojPrzystanek();
    void poPrzeindeksowaniuListaOdczytana();
};

void TestSchowekPrzystanku::tekst_data()
{
    QTest::addColumn<QVariantMap>("zgloszenie");
    QTest::addColumn<QVariantMap>("klient");
    QTest::addColumn<QString>("kraj2");
    QTest::addColumn<QString>("oczekiwany");
    // A null QVariant empties a field while its key stays in the map.
    const QVariant n;
    // The lines are, in order: client, stop-1 phones, kraj1 with the stop-1 address, stop-2
    // phones, kraj2 with the stop-2 address, recipient, and the two amounts.
    const QStringList pelny{"Nowak Jan 600 601",
                            "111 112",
                            "Polska 30-001 Kraków Długa 5",
                            "221 222",
                            "Niemcy 10115 Berlin Hauptstr. 7a",
                            "Kowal 333 334",
                            "Koszt: 150 [PLN] 35"};
    QTest::newRow("full") << kPelny << kKlient << "Niemcy" << linie(pelny);

    // With Telefon2 null, the client line loses both the value and its blank, unlike the empty
    // Dom1 row, where the blank before it stays.
    QVariantMap k = kKlient;
    k["Telefon2"] = n;
    QStringList l = pelny;
    l[0] = "Nowak Jan 600";
    QTest::newRow("Telefon2 empty: no trailing blank") << kPelny << k << "Niemcy" << linie(l);

    QVariantMap z = kPelny;
    z.remove("Nazwisko");
    z.remove("Telefon");
    z.remove("Telefon2");
    l = pelny;
    // Without the recipient's three fields, the line keeps only its two blanks and the text still
    // has seven lines.
    l[5] = "  ";
    QTest::newRow("no recipient: two blanks") << z << kKlient << "Niemcy" << linie(l);

    z = kPelny;
    z["Dom1"] = n;
    l = pelny;
    l[2] = "Polska 30-001 Kraków Długa ";
    QTest::newRow("empty Dom1") << z << kKlient << "Niemcy" << linie(l);

    z = kPelny;
    z["Koszt"] = 99.5;
    z["KosztEU"] = 35.5;
    l = pelny;
    l[6] = "Koszt: 99,5 [PLN] 35,5";
    QTest::newRow("amounts in Polish form") << z << kKlient << "Niemcy" << linie(l);

    l = pelny;
    // An empty kraj2 still leaves the blank that would follow it.
    l[4] = " 10115 Berlin Hauptstr. 7a";
    QTest::newRow("missing country keeps the line") << kPelny << kKlient << "" << linie(l);

    l = pelny;
    // An empty client map still yields the line, as two blanks.
    l[0] = "  ";
    QTest::newRow("missing client keeps the line") << kPelny << QVariantMap() << "Niemcy"
                                                   << linie(l);
}

void TestSchowekPrzystanku::tekst()
{
    QFETCH(QVariantMap, zgloszenie);
    QFETCH(QVariantMap, klient);
    QFETCH(QString, kraj2);
    QFETCH(QString, oczekiwany);
    WyjazdDoSchowka w;
    w.zgloszenie = hasz(zgloszenie);
    w.klient = hasz(klient);
    w.kraj1 = QStringLiteral("Polska");
    w.kraj2 = kraj2;
    const QString t = routes::tekstPrzystanku(w);
    QCOMPARE(t, oczekiwany);
    // Six separators prove seven lines even when some are blank.
    QCOMPARE(t.count(QStringLiteral("\r\n")), 6);
    QVERIFY(!t.endsWith(QLatin1Char('\n')));
}

namespace
{

// A booking that vehicle KR 1 serves on both legs of the outbound run, on the fixture's date.
int obieNogi(KolejnoscFixture &f, int klient, const QVariantMap &wiecej = {})
{
    // The same vehicle at number 1 on both A1/Lp1 and A2/Lp2 puts the booking on both stage lists.
    // Keys from wiecej are inserted after these and replace any default with the same name.
    QVariantMap k{{"IDP", klient}, {"Data", f.D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1},
                  {"A1", f.kr1}, {"A2", f.kr1}, {"Lp1", 1}, {"Lp2", 1}};
    for (auto it = wiecej.cbegin(); it != wiecej.cend(); ++it)
        k.insert(it.key(), it.value());
    return PlanFixture::zgl(k);
}

} // namespace

void TestSchowekPrzystanku::etap1I2TenSamTekst()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    // Kraj2 gets the inserted country's ID, so the stage-2 address line starts with "Niemcy". No
    // Kraj1 is set, so the stage-1 line starts with a blank.
    const int niemcy = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                       {QStringLiteral("Kraj")}, {QStringLiteral("Niemcy")});
    const int k = PlanFixture::klient("Nowak", "Jan");
    QVariantMap wiecej = kPelny;
    wiecej.insert("Kraj2", niemcy);
    obieNogi(f, k, wiecej);
    f.data(f.dD);
    // Earlier messages are dropped so that the check below sees only the one the copy shows.
    f.env.host().messages.clear();
    routes::SchowekPrzystanku *s = routes::SchowekPrzystanku::z(*f.t);
    QVERIFY(s);
    QCOMPARE(s->przycisk(1)->objectName(), QStringLiteral("Picture8"));
    QCOMPARE(s->przycisk(1)->toolTip(), QStringLiteral("kopiuj wskazany wyjazd do schowka"));

    QTest::mouseClick(s->przycisk(1), Qt::LeftButton);
    const QString zEtapu1 = QGuiApplication::clipboard()->text();
    // The client is created with names only, which gives the trailing blank after "Jan".
    QCOMPARE(zEtapu1, linie({"Nowak Jan ", "111 112", " 30-001 Kraków Długa 5", "221 222",
                             "Niemcy 10115 Berlin Hauptstr. 7a", "Kowal 333 334",
                             "Koszt: 150 [PLN] 35"}));
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Wskazana pozycja skopiowana do schowka.")});
    QCOMPARE(f.env.host().messages.first().icon, 64);

    // The clipboard is emptied first so that equal text proves the stage-2 button wrote it, not
    // what stage 1 left.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(s->przycisk(2), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), zEtapu1);
}

void TestSchowekPrzystanku::bezWybranegoPrzystanku()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    f.stop(k, f.D, 0, 1, f.kr1, 1, "Kraków"); // stage 1 only: the stage-2 list stays empty
    f.data(f.dD);
    f.env.host().messages.clear();
    // A known text shows whether the copy from the empty list touched the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("było"));
    routes::SchowekPrzystanku::z(*f.t)->Kopiuj(2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("było"));
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestSchowekPrzystanku::kazdaListaSwojPrzystanek()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int a = PlanFixture::klient("Adamski", "Adam");
    const int b = PlanFixture::klient("Bednarz", "Beata");
    f.stop(a, f.D, 0, 1, f.kr1, 1, "Kraków");
    // The fourth argument puts this booking on stage 2 and the previous one on stage 1, so each
    // list holds one different stop.
    f.stop(b, f.D, 0, 2, f.kr1, 1, "Berlin");
    f.data(f.dD);
    routes::SchowekPrzystanku *s = routes::SchowekPrzystanku::z(*f.t);
    s->Kopiuj(2);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Bednarz Beata \r\n")));
    s->Kopiuj(1);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Adamski Adam \r\n")));
}

// A re-index after the list was read moves the IDs: the copy of the row shown second copies
// nothing of another booking; the lists are read again and the operator told to repeat, and
// the repeat copies the booking the row shows.
void TestSchowekPrzystanku::poPrzeindeksowaniuListaOdczytana()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int a = PlanFixture::klient("Adamski", "Adam");
    f.stop(a, QStringLiteral("2025-04-01"), 0, 1, f.wx3, 1, "X");
    f.stop(a, f.D, 0, 1, f.kr1, 1, "S1");
    f.stop(PlanFixture::klient("Bednarz", "Beata"), f.D, 0, 1, f.kr1, 2, "S2");
    f.stop(PlanFixture::klient("Cichy", "Cezary"), f.D, 0, 1, f.kr1, 3, "S3");
    f.data(f.dD);
    // Row 1 is the second stop shown (S2, Bednarz); the click makes it the list's selected stop
    // before the IDs move.
    f.ls().lista(1)->setCurrentCell(1, 1);
    f.ls().Grid_Click(1);
    KolejnoscFixture::usunIPrzeindeksuj();
    QGuiApplication::clipboard()->setText(QStringLiteral("przed"));
    f.env.host().messages.clear();
    routes::SchowekPrzystanku *s = routes::SchowekPrzystanku::z(*f.t);
    s->Kopiuj(1);
    // The copy after the re-index must leave the clipboard unchanged and only ask for a repeat.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("przed"));
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Baza dnia została utworzona ponownie - listy "
                                        "przystanków odczytano ponownie. Powtórz polecenie.")});
    // The lists were read again by the failed copy, so the same row is selected anew before the
    // repeat.
    f.ls().lista(1)->setCurrentCell(1, 1);
    f.ls().Grid_Click(1);
    s->Kopiuj(1);
    QVERIFY2(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Bednarz Beata \r\n")),
             qPrintable(QGuiApplication::clipboard()->text()));
}

QTEST_MAIN(TestSchowekPrzystanku)
#include "tst_schowekprzystanku.moc"
