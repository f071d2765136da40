// The data side of the main window: page names and addresses, the reload of dictionaries and
// settings, the vehicle table look-up and the favourites.

#include "MainWindowTestSupport.h"

#include "mainwindow/MainState.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/Ulubione.h"

#include <QtTest>

using namespace mainwindow;

// Runs without a GUI; each slot with a _data twin runs once per row, and QFETCH takes that row's
// columns by name.
class TestDane : public QObject
{
    Q_OBJECT

private slots:
    void zmienPolskieZnaki_data();
    void zmienPolskieZnaki();
    void bezpiecznaNazwa_data();
    void bezpiecznaNazwa();
    void adresStrony_data();
    void adresStrony();
    void adresyProducenta();
    void liczbaZPoczatku_data();
    void liczbaZPoczatku();

    void openInnePojazdy();
    void openInneBezPojazdow();
    void openInneListyIUstawienia();
    void openInneMiejscowosciIKategorie_data();
    void openInneMiejscowosciIKategorie();
    void openInneKolejnyPrzebiegZerujeTabele();
    void openInneBladZostawiaWczytane();
    void opcjeOdblokowane();
    void getAutoT();
    void slownikCzytanyPonownie_data();
    void slownikCzytanyPonownie();

    void ulubioneDodaj();
};

void TestDane::zmienPolskieZnaki_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // A null input gives an empty result.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("vehicle") << QStringLiteral("(B) ŁÓDŹ 1") << QStringLiteral("(B) LODZ 1");
    QTest::newRow("all small") << QStringLiteral("ąćęłńóśźż") << QStringLiteral("acelnoszz");
    QTest::newRow("all capitals") << QStringLiteral("ĄĆĘŁŃÓŚŹŻ") << QStringLiteral("ACELNOSZZ");
    QTest::newRow("mixed case") << QStringLiteral("Żółta Łódź") << QStringLiteral("Zolta Lodz");
    // Only the Polish letters are replaced; Ö, é, digits and punctuation pass through unchanged.
    QTest::newRow("others unchanged")
        << QStringLiteral("Öl-3 é (x)") << QStringLiteral("Öl-3 é (x)");
}

void TestDane::zmienPolskieZnaki()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(mainwindow::ZmienPolskieZnaki(in), out);
}

void TestDane::bezpiecznaNazwa_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("plain label") << QStringLiteral("(B) WX 1234") << QStringLiteral("(B) WX 1234");
    QTest::newRow("slash") << QStringLiteral("WX/12") << QStringLiteral("WX_12");
    QTest::newRow("backslash") << QStringLiteral("WX\\12") << QStringLiteral("WX_12");
    // Each pair of dots and each slash becomes one underscore: ../../etc is .., /, .., / and then
    // etc, so it gives four underscores and then etc.
    QTest::newRow("climb") << QStringLiteral("../../etc") << QStringLiteral("____etc");
    QTest::newRow("dots inside") << QStringLiteral("A..B") << QStringLiteral("A_B");
    // A lone dot between letters is kept, unlike a pair.
    QTest::newRow("single dot stays") << QStringLiteral("A.B") << QStringLiteral("A.B");
    QTest::newRow("forbidden") << QStringLiteral("a<b>c:d\"e|f?g*h")
                               << QStringLiteral("a_b_c_d_e_f_g_h");
    QTest::newRow("control") << QStringLiteral("a\tb\nc") << QStringLiteral("a_b_c");
    // An empty input gives one underscore, so the result is never an empty name.
    QTest::newRow("empty") << QString() << QStringLiteral("_");
}

void TestDane::bezpiecznaNazwa()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    // Each row's input is passed through bezpiecznaNazwaPliku and must equal the row's expected
    // text exactly.
    QCOMPARE(bezpiecznaNazwaPliku(in), out);
}

void TestDane::adresStrony_data()
{
    QTest::addColumn<QString>("serwer");
    QTest::addColumn<QString>("katalog");
    QTest::addColumn<QString>("etykieta");
    QTest::addColumn<QString>("adres");
    QTest::newRow("polish letters")
        << QStringLiteral("ftp://ftp.firma.pl") << QStringLiteral("/trasy")
        << QStringLiteral("(B) ŁÓDŹ 1")
        << QStringLiteral("http://www.firma.pl/trasy/(B)%20LODZ%201.html");
    QTest::newRow("server without a dot")
        << QStringLiteral("serwer") << QStringLiteral("/trasy") << QStringLiteral("KR 777")
        << QStringLiteral("http://www.serwer/trasy/KR%20777.html");
    // An empty folder adds nothing between the host and the page name.
    QTest::newRow("no folder") << QStringLiteral("ftp.a.b.pl") << QString() << QStringLiteral("X1")
                               << QStringLiteral("http://www.a.b.pl/X1.html");
    QTest::newRow("slash in plate")
        << QStringLiteral("ftp.firma.pl") << QStringLiteral("/t") << QStringLiteral("WX/1")
        << QStringLiteral("http://www.firma.pl/t/WX_1.html");
    // Letters outside the Polish set are encoded as UTF-8 bytes, Ö as %C3%96, and # becomes %23.
    QTest::newRow("other letters encoded")
        << QStringLiteral("ftp.firma.pl") << QStringLiteral("/t") << QStringLiteral("Ö#1")
        << QStringLiteral("http://www.firma.pl/t/%C3%96%231.html");
}

void TestDane::adresStrony()
{
    QFETCH(QString, serwer);
    QFETCH(QString, katalog);
    QFETCH(QString, etykieta);
    QFETCH(QString, adres);
    // The server and folder part is built once by poczatekAdresuStron; each label is then added by
    // adresStronyTrasy.
    QCOMPARE(adresStronyTrasy(poczatekAdresuStron(serwer, katalog), etykieta), adres);
}

void TestDane::adresyProducenta()
{
    // Only the test environment is built, not the fixture, so the .invalid hosts are not written
    // and the built-in defaults are read.
    TestEnvironment env;
    // Defaults: the product's own domain, over https.
    QVERIFY(adresStronyDomowej().startsWith(QLatin1String("https://")));
    QVERIFY(adresStronySponsora(1).startsWith(QLatin1String("https://")));
    QVERIFY(adresStronySponsora(1).endsWith(QLatin1String("/media/S1.html")));
    // An http scheme and a trailing slash in the setting are normalised: the address switches to
    // https and joins with one slash before media/S2.html.
    core::writeSetting(QStringLiteral("Internet"), QStringLiteral("SerwerSponsorow"),
                       QStringLiteral("http://media.example.test/"));
    QCOMPARE(adresStronySponsora(2), QStringLiteral("https://media.example.test/media/S2.html"));
    // An empty home-page setting gives an empty address instead of falling back to the default.
    core::writeSetting(QStringLiteral("Internet"), QStringLiteral("StronaDomowa"), QString());
    QCOMPARE(adresStronyDomowej(), QString());
}

void TestDane::liczbaZPoczatku_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one") << QStringLiteral("1") << 1;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("leading blanks") << QStringLiteral("  7") << 7;
    QTest::newRow("text after") << QStringLiteral("12abc") << 12;
    // A number is read only from the start: abc1 gives 0.
    QTest::newRow("no number") << QStringLiteral("abc1") << 0;
    QTest::newRow("negative") << QStringLiteral("-3") << -3;
    // A decimal part is rounded, not cut: 2.6 gives 3.
    QTest::newRow("decimal") << QStringLiteral("2.6") << 3;
    // Values past the 16-bit signed range are held at 32767.
    QTest::newRow("beyond 16 bits") << QStringLiteral("99999") << 32767;
}

void TestDane::liczbaZPoczatku()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(mainwindow::liczbaZPoczatku(text), value);
}

void TestDane::openInnePojazdy()
{
    // Each test builds its own fixture, so mainState() and the settings start reset.
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int b = f.dodajAuto(QStringLiteral("WX 1234"), QStringLiteral("B"), 8, 20);
    const int kr = f.dodajAuto(QStringLiteral("KR 777"), QVariant(), 5, 10);
    f.dodajAuto(QStringLiteral("AB 1"), QStringLiteral("C"), 3, 3, 0); // inactive
    const int lodz = f.dodajAuto(QStringLiteral("ŁÓDŹ 1"), QStringLiteral("B"), 9, 9);
    core::Firma firma;
    firma.SerwerFTP = QStringLiteral("serwer");
    firma.KatalogWWW = QStringLiteral("/trasy");

    // wczytajSlowniki fills the global mainState() tables as a side effect and returns the lists
    // built along the way; when a step fails, kompletne() is false and blad holds the reason.
    const DaneSlownikow d = wczytajSlowniki(firma);
    QVERIFY2(d.kompletne(), qPrintable(d.blad));
    const MainState &ms = mainState();
    // TabAuta and RsAuta each hold one entry per active vehicle, three here.
    QCOMPARE(ms.TabAuta.size(), 3);
    QCOMPARE(ms.RsAuta.size(), 3);
    // Ordered by plate in Polish order (Ł after L, before W); the inactive vehicle is left out.
    QCOMPARE(d.rejestracje, (QStringList{QStringLiteral("KR 777"), QStringLiteral("ŁÓDŹ 1"),
                                         QStringLiteral("WX 1234")}));
    const Pojazd &p1 = ms.TabAuta.at(0);
    QCOMPARE(p1.id, kr);
    QCOMPARE(p1.opis, QStringLiteral("KR 777"));
    QVERIFY(p1.grupa.isNull());
    // With no group the label is the plate alone; with group B it becomes (B) plus the plate, as
    // p2 shows.
    QCOMPARE(p1.etykieta, p1.opis);
    QCOMPARE(p1.miejsca, std::optional<int>(5));
    QCOMPARE(p1.paczki, std::optional<int>(10));
    const Pojazd &p2 = ms.TabAuta.at(2);
    QCOMPARE(p2.id, b);
    QCOMPARE(p2.opis, QStringLiteral("(B) WX 1234"));
    QCOMPARE(p2.grupa.toString(), QStringLiteral("B"));
    QCOMPARE(ms.TabAuta.at(1).id, lodz);
    // A fresh load starts every vehicle with zeroed four-entry arrays, empty texts and the filter
    // mark cleared.
    for (const Pojazd &p : ms.TabAuta) {
        QCOMPARE(p.osoby, (std::array<int, 4>{}));
        QCOMPARE(p.jednostki, (std::array<int, 4>{}));
        QCOMPARE(p.drukuj, (std::array<int, 4>{}));
        QCOMPARE(p.dataPowrotu, QString());
        QVERIFY(!p.wybranyWFiltrze);
        QCOMPARE(p.etykietaDnia, QString());
    }
    // Page addresses follow TabAuta's order and use the label with the group, so ŁÓDŹ 1 of group B
    // becomes (B)%20LODZ%201.
    QCOMPARE(d.adresyStron,
             (QStringList{QStringLiteral("http://www.serwer/trasy/KR%20777.html"),
                          QStringLiteral("http://www.serwer/trasy/(B)%20LODZ%201.html"),
                          QStringLiteral("http://www.serwer/trasy/(B)%20WX%201234.html")}));
    // Groups of all vehicles, the inactive one included; no Null group.
    QCOMPARE(d.grupy, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
}

void TestDane::openInneBezPojazdow()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    f.dodajAuto(QStringLiteral("AB 1"), QStringLiteral("C"), 3, 3, 0);
    // An empty vehicle list is not a failed reload: kompletne() still holds and every
    // vehicle-derived list is empty.
    const DaneSlownikow d = wczytajSlowniki(core::Firma());
    QVERIFY(d.kompletne());
    QVERIFY(mainState().TabAuta.isEmpty());
    QVERIFY(mainState().RsAuta.isEmpty());
    QVERIFY(d.adresyStron.isEmpty());
    QVERIFY(d.rejestracje.isEmpty());
}

void TestDane::openInneListyIUstawienia()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // Two countries with a region of the same name: both are listed, by region name.
    QVERIFY(f.wykonaj(QStringLiteral("DELETE FROM TS_Region")));
    // Regions go to country ID 1 as well as to the new country, giving three rows, two of them
    // named Wschód.
    const int kraj = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                     {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                     {QStringLiteral("Austria"), QStringLiteral("EU")});
    for (const auto &[idp, nazwa] :
         {std::pair{1, QStringLiteral("Wschód")}, std::pair{kraj, QStringLiteral("Wschód")},
          std::pair{kraj, QStringLiteral("Alpy")}})
        core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                        {QStringLiteral("IDP"), QStringLiteral("Region")}, {idp, nazwa});
    // Clients A and B share Kraków, only A has a category, and C has neither, so the towns list
    // holds one Kraków and the categories list holds only VIP.
    core::insertRow(
        core::ConBaza(), QStringLiteral("TS_Klienci"),
        {QStringLiteral("Nazwisko"), QStringLiteral("Miejscowosc"), QStringLiteral("Kategoria")},
        {QStringLiteral("A"), QStringLiteral("Kraków"), QStringLiteral("VIP")});
    core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                    {QStringLiteral("Nazwisko"), QStringLiteral("Miejscowosc")},
                    {QStringLiteral("B"), QStringLiteral("Kraków")});
    core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"), {QStringLiteral("Nazwisko")},
                    {QStringLiteral("C")});
    // Nr1 to Nr4 give the page order after a fixed 0, Ng1 gives the first stage's heading, and
    // Przes1 and Przes2 give the change texts for odd and even stages.
    QVERIFY(f.wykonaj(
        QStringLiteral(
            "UPDATE TS_Ustawienia SET Nr1=?, Nr2=?, Nr3=?, Nr4=?, Ng1=?, Przes1=?, Przes2=?"),
        {3, 1, 4, 2, QStringLiteral("Etap A"), QStringLiteral("Do: "), QStringLiteral("Z: ")}));

    const DaneSlownikow d = wczytajSlowniki(core::Firma());
    QVERIFY(d.kompletne());
    QCOMPARE(d.regiony, (QStringList{QStringLiteral("Alpy"), QStringLiteral("Wschód"),
                                     QStringLiteral("Wschód")}));
    QVERIFY(d.kraje.contains(QStringLiteral("Austria")));
    // kraje must already be in order: it is compared with a sorted copy of itself.
    QCOMPARE(d.kraje, [&] {
        QStringList sorted = d.kraje;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }());
    QCOMPARE(d.miejscowosci, QStringList{QStringLiteral("Kraków")});
    QCOMPARE(d.kategorie, QStringList{QStringLiteral("VIP")});
    // The first-run defaults give one driver.
    QCOMPARE(mainState().TabKierowcy.size(), mainState().RsKierowcy.size());
    QVERIFY(!mainState().RsUstawienia.isEmpty());

    // The stage settings are copied by a separate call on the record set the reload left in
    // mainState().
    przepiszUstawieniaEtapow(mainState().RsUstawienia);
    const MainState &ms = mainState();
    QCOMPARE(ms.KolejnoscStron, (std::array<int, 5>{0, 3, 1, 4, 2}));
    QCOMPARE(ms.TabEtapy[1].naglowek, QStringLiteral("Etap A"));
    QCOMPARE(ms.TabEtapy[1].tekstPrzesiadki, QStringLiteral("Do: "));
    QCOMPARE(ms.TabEtapy[2].tekstPrzesiadki, QStringLiteral("Z: "));
    QCOMPARE(ms.TabEtapy[3].tekstPrzesiadki, QStringLiteral("Do: "));
    QCOMPARE(ms.TabEtapy[4].tekstPrzesiadki, QStringLiteral("Z: "));
    // drugaNoga alternates 2, 1, 2, 1 over stages one to four, matching the odd and even change
    // texts.
    QCOMPARE(ms.TabEtapy[1].drugaNoga, 2);
    QCOMPARE(ms.TabEtapy[2].drugaNoga, 1);
    QCOMPARE(ms.TabEtapy[3].drugaNoga, 2);
    QCOMPARE(ms.TabEtapy[4].drugaNoga, 1);
}

void TestDane::openInneMiejscowosciIKategorie_data()
{
    QTest::addColumn<bool>("indeksy");
    QTest::newRow("file with the indexes") << true;
    QTest::newRow("file not upgraded yet") << false;
}

// The town and category lists are what grouping every client gives (binary order, Null left
// out, the empty text kept) after every change of the clients, whichever way they are read;
// with the indexes, without reading the client table.
void TestDane::openInneMiejscowosciIKategorie()
{
    QFETCH(bool, indeksy);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // Dropping the two indexes gives the file its schema from before the upgrade; the lists must
    // still come out the same.
    if (!indeksy) {
        QVERIFY(f.wykonaj(QStringLiteral("DROP INDEX IX_Klienci_Miejscowosc")));
        QVERIFY(f.wykonaj(QStringLiteral("DROP INDEX IX_Klienci_Kategoria")));
    }
    const auto klient = [](const QVariant &miejscowosc, const QVariant &kategoria) {
        return core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                               {QStringLiteral("Nazwisko"), QStringLiteral("Miejscowosc"),
                                QStringLiteral("Kategoria")},
                               {QStringLiteral("K"), miejscowosc, kategoria});
    };
    // A null QVariant of type QString, so insertRow writes NULL into the town or category.
    const QVariant null(QMetaType(QMetaType::QString));
    // The reference the reload is held to: one entry per distinct value in SQLite's binary order,
    // with NULL dropped and the empty text kept.
    const auto grupowanie = [](const QString &kolumna) {
        QSqlQuery q(core::ConBaza());
        q.exec(QStringLiteral("SELECT %1 FROM TS_Klienci GROUP BY %1 ORDER BY %1").arg(kolumna));
        QStringList out;
        while (q.next())
            if (!q.value(0).isNull())
                out << q.value(0).toString();
        return out;
    };
    // Reloads and checks both lists against the reference; gdzie names the stage in a failure
    // message.
    const auto zgodne = [&](const char *gdzie) {
        const DaneSlownikow d = wczytajSlowniki(core::Firma());
        QVERIFY2(d.kompletne(), gdzie);
        QVERIFY2(d.miejscowosci == grupowanie(QStringLiteral("Miejscowosc")), gdzie);
        QVERIFY2(d.kategorie == grupowanie(QStringLiteral("Kategoria")), gdzie);
    };

    zgodne("no clients");
    // Zero clients, and then a client with only NULLs, must both give an empty towns list.
    QVERIFY(wczytajSlowniki(core::Firma()).miejscowosci.isEmpty());
    klient(null, null);
    zgodne("only Null");
    QVERIFY(wczytajSlowniki(core::Firma()).miejscowosci.isEmpty());
    // Towns that differ only by case, a trailing blank or accents, plus a repeat of Kraków. Each
    // client's category is the town's first two characters, so Zakopane gets Za and the empty town
    // gets an empty category.
    for (const char *m : {"Zakopane", "Łódź", "Kraków", "", "kraków", "Kraków ", "Kraków", "Ä"})
        klient(QString::fromUtf8(m), QString::fromUtf8(m).left(2));
    klient(QStringLiteral("Bochnia"), null);
    zgodne("several");
    // Binary order puts the empty text first and capitals before lower case. Kraków comes before
    // Kraków with its trailing blank, and Ä comes before Ł by code point.
    QCOMPARE(wczytajSlowniki(core::Firma()).miejscowosci,
             (QStringList{QString(), QStringLiteral("Bochnia"), QStringLiteral("Kraków"),
                          QStringLiteral("Kraków "), QStringLiteral("Zakopane"),
                          QStringLiteral("kraków"), QStringLiteral("Ä"),
                          QStringLiteral("Łódź")}));

    // A new client's town, a town changed, the last client of a town gone: each shows at once.
    const int nowy = klient(QStringLiteral("Wieliczka"), QStringLiteral("Nowa"));
    QVERIFY(wczytajSlowniki(core::Firma()).miejscowosci.contains(QStringLiteral("Wieliczka")));
    QVERIFY(wczytajSlowniki(core::Firma()).kategorie.contains(QStringLiteral("Nowa")));
    // Moving the only Wieliczka client to Tarnów with category Inna must drop both Wieliczka and
    // Nowa at the next reload.
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Klienci SET Miejscowosc=?, Kategoria=? WHERE ID=?"),
                      {QStringLiteral("Tarnów"), QStringLiteral("Inna"), nowy}));
    const DaneSlownikow poZmianie = wczytajSlowniki(core::Firma());
    QVERIFY(poZmianie.miejscowosci.contains(QStringLiteral("Tarnów")));
    QVERIFY(!poZmianie.miejscowosci.contains(QStringLiteral("Wieliczka")));
    QVERIFY(!poZmianie.kategorie.contains(QStringLiteral("Nowa")));
    zgodne("changed");
    QVERIFY(f.wykonaj(QStringLiteral("DELETE FROM TS_Klienci WHERE Miejscowosc=?"),
                      {QStringLiteral("Zakopane")}));
    QVERIFY(!wczytajSlowniki(core::Firma()).miejscowosci.contains(QStringLiteral("Zakopane")));
    zgodne("deleted");

    // With the indexes the clients are found through them, a step per value.
    for (const QString &kolumna : {QStringLiteral("Miejscowosc"), QStringLiteral("Kategoria")}) {
        QSqlQuery q(core::ConBaza());
        // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the detail text. A covering-index
        // scan of the column's index is expected exactly when the indexes exist.
        QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + rozneWartosciKlientow(kolumna)));
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        QCOMPARE(plan.contains(QStringLiteral("COVERING INDEX IX_Klienci_") + kolumna + " ("),
                 indeksy);
    }
}

void TestDane::openInneKolejnyPrzebiegZerujeTabele()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int id = f.dodajAuto(QStringLiteral("WX 1"), QStringLiteral("B"), 8, 20);
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    Pojazd *p = pojazdWgId(id);
    QVERIFY(p);
    p->osoby[2] = 4;
    p->drukuj[0] = 1;
    p->dataPowrotu = QStringLiteral("2024-05-01");
    p->wybranyWFiltrze = true;
    p->etykietaDnia = QStringLiteral("WX 1 Jan");
    // A second reload rebuilds the vehicle rows, so every value set above returns to its
    // fresh-load value.
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    // p is looked up again so the checks read the row held after the reload.
    p = pojazdWgId(id);
    QVERIFY(p);
    QCOMPARE(p->osoby[2], 0);
    QCOMPARE(p->drukuj[0], 0);
    QCOMPARE(p->dataPowrotu, QString());
    QVERIFY(!p->wybranyWFiltrze);
    QCOMPARE(p->etykietaDnia, QString());
}

void TestDane::openInneBladZostawiaWczytane()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    f.dodajAuto(QStringLiteral("WX 1"), QStringLiteral("B"), 8, 20);
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    // The driver count after a full reload, to show that the partial reload reads the drivers
    // again with the same result.
    const int kierowcy = mainState().TabKierowcy.size();
    // The favourites table is gone: the reload stops there, what came before is loaded anew.
    QVERIFY(f.wykonaj(QStringLiteral("DROP TABLE TS_Ulubione")));
    // This vehicle is added after the table is dropped; it appears in TabAuta, showing that the
    // steps before the failure ran again.
    f.dodajAuto(QStringLiteral("WX 2"), QStringLiteral("B"), 8, 20);
    const DaneSlownikow d = wczytajSlowniki(core::Firma());
    QVERIFY(!d.kompletne());
    // ukonczonyKrok names the last step that finished, the categories, which comes before the
    // favourites read that failed.
    QCOMPARE(d.ukonczonyKrok, int(KrokKategorie));
    QVERIFY(!d.blad.isEmpty());
    QCOMPARE(mainState().TabAuta.size(), 2);
    QCOMPARE(mainState().TabKierowcy.size(), kierowcy);
}

void TestDane::opcjeOdblokowane()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // No password: unlocked at the first reload, and a password set later in the run does not
    // lock again.
    QVERIFY(!core::state().OpcjeOdblokowane);
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    QVERIFY(core::state().OpcjeOdblokowane);
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Password=?"),
                      {QStringLiteral("tajne")}));
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    QVERIFY(core::state().OpcjeOdblokowane);

    // A stored password keeps them locked.
    core::state().OpcjeOdblokowane = false;
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    QVERIFY(!core::state().OpcjeOdblokowane);
    // The password moves from Password to HasloHash; a hash alone is also enough to keep the
    // options locked.
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Password=NULL, HasloHash=?"),
                      {QStringLiteral("pbkdf2$1$AAAA$BBBB")}));
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    QVERIFY(!core::state().OpcjeOdblokowane);
}

void TestDane::getAutoT()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int a = f.dodajAuto(QStringLiteral("WX 1"), QStringLiteral("B"), 8, 20);
    const int b = f.dodajAuto(QStringLiteral("KR 2"), QVariant(), 8, 20);
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());

    // GetAutoT also sets core::state().GrupaAuta to the vehicle's group.
    QCOMPARE(GetAutoT(a), QStringLiteral("(B) WX 1"));
    QCOMPARE(core::state().GrupaAuta.toString(), QStringLiteral("B"));
    pojazdWgId(a)->etykietaDnia = QStringLiteral("(B) WX 1 - Jan");
    // A day label, when set, takes the place of the plain label.
    QCOMPARE(GetAutoT(a), QStringLiteral("(B) WX 1 - Jan"));
    QCOMPARE(GetAutoT(b), QStringLiteral("KR 2"));
    // A vehicle with no group leaves GrupaAuta null.
    QVERIFY(core::state().GrupaAuta.isNull());
    // An unknown ID: empty text, the current group untouched.
    core::state().GrupaAuta = QStringLiteral("Z");
    QCOMPARE(GetAutoT(999), QString());
    QCOMPARE(core::state().GrupaAuta.toString(), QStringLiteral("Z"));
}

void TestDane::slownikCzytanyPonownie_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// Vehicles and a driver another desk added are met when a window asks for them: the dictionaries
// are read again, and the vehicle and driver tables keep their rows, with what was computed in
// them, and take each new one once, after them, however often they are read again.
void TestDane::slownikCzytanyPonownie()
{
    QFETCH(bool, serwer);
    // The server row needs a PostgreSQL test server and is skipped without one.
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    MainWindowFixture f;
    QVERIFY(serwer ? f.env.openServerDatabase(QStringLiteral("kolvera_mainwindow_slowniki"))
                   : f.env.openMainDatabase());
    const int kr = f.dodajAuto(QStringLiteral("KR 1"), QStringLiteral("A"), 8, 20);
    const int wx = f.dodajAuto(QStringLiteral("WX 2"), QVariant(), 5, 10);
    QVERIFY(wczytajSlowniki(core::Firma()).kompletne());
    // A computed value on an existing vehicle, which must survive every later read.
    pojazdWgId(wx)->osoby[0] = 3;
    const MainState &ms = mainState();
    const auto idAut = [&ms] {
        QList<int> ids;
        for (const Pojazd &p : ms.TabAuta)
            ids << p.id;
        return ids;
    };
    const auto idKierowcow = [&ms] {
        QList<int> ids;
        for (const Kierowca &k : ms.TabKierowcy)
            ids << k.id;
        return ids;
    };
    const QList<int> kierowcy = idKierowcow();
    QCOMPARE(idAut(), (QList<int>{kr, wx}));

    // Inserts through a second connection, as another desk would. The handle b leaves its scope
    // before closeConnection, so no copy of the connection is held when it is closed.
    const auto naDrugimStanowisku = [](const QString &tabela, const QStringList &kolumny,
                                       const QVariantList &wartosci) {
        int id = 0;
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            id = core::insertRow(b, tabela, kolumny, wartosci);
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        return id;
    };
    const QStringList kolumnyAut = {QStringLiteral("Rejestracja"), QStringLiteral("Grupa"),
                                    QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("A")};
    const QVariant bezGrupy(QMetaType(QMetaType::QString));
    const int gd = naDrugimStanowisku(QStringLiteral("TS_Auta"), kolumnyAut,
                                      {QStringLiteral("GD 7"), QStringLiteral("A"), 20, 20, 1});
    const int pz = naDrugimStanowisku(QStringLiteral("TS_Auta"), kolumnyAut,
                                      {QStringLiteral("PZ 8"), bezGrupy, 9, 9, 1});
    const int nowak = naDrugimStanowisku(QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                                         {QStringLiteral("Nowak")});
    QVERIFY(gd > 0 && pz > 0 && nowak > 0);

    // By ID: both new vehicles come with the read, in the order of their plates.
    QVERIFY(slownikZawiera(Slownik::Pojazdy, {kr, gd}));
    // New vehicles are appended after the existing ones, GD 7 before PZ 8 by plate, rather than
    // merged in plate order with kr and wx.
    QCOMPARE(idAut(), (QList<int>{kr, wx, gd, pz}));
    QCOMPARE(ms.RsAuta.size(), 4);
    QCOMPARE(pojazdWgId(wx)->osoby[0], 3);
    QCOMPARE(pojazdWgId(pz)->opis, QStringLiteral("PZ 8"));
    // A vehicle in no row reads them again once more: nothing is taken twice.
    QVERIFY(!slownikZawiera(Slownik::Pojazdy, {gd, 99999}));
    QCOMPARE(idAut(), (QList<int>{kr, wx, gd, pz}));
    // By plate.
    const int lu = naDrugimStanowisku(QStringLiteral("TS_Auta"), kolumnyAut,
                                      {QStringLiteral("LU 9"), bezGrupy, 4, 4, 1});
    // A plate not yet loaded triggers the same read by name; a plate in no row gives false.
    QVERIFY(slownikZawieraNazwe(Slownik::Pojazdy, QStringLiteral("LU 9")));
    QVERIFY(!slownikZawieraNazwe(Slownik::Pojazdy, QStringLiteral("XX 0")));
    QCOMPARE(idAut(), (QList<int>{kr, wx, gd, pz, lu}));
    QCOMPARE(ms.RsAuta.size(), 5);
    QCOMPARE(pojazdWgId(wx)->osoby[0], 3);

    // The drivers by name, the same way.
    QVERIFY(slownikZawieraNazwe(Slownik::Kierowcy, QStringLiteral("Nowak")));
    // The new driver is appended after the drivers loaded first.
    QCOMPARE(idKierowcow(), kierowcy + QList<int>{nowak});
    QVERIFY(!slownikZawieraNazwe(Slownik::Kierowcy, QStringLiteral("Nikt")));
    // Unknown drivers, by name or by id, change nothing, and TabKierowcy and RsKierowcy stay the
    // same length.
    QVERIFY(!slownikZawiera(Slownik::Kierowcy, {99999}));
    QCOMPARE(idKierowcow(), kierowcy + QList<int>{nowak});
    QCOMPARE(ms.TabKierowcy.size(), ms.RsKierowcy.size());
}

void TestDane::ulubioneDodaj()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // An empty address is refused, a repeat is reported as already there, and an apostrophe is
    // stored as is.
    QCOMPARE(dodajUlubiony(QString()), DodanieUlubionego::Pusty);
    QCOMPARE(dodajUlubiony(QStringLiteral("www.b.pl")), DodanieUlubionego::Dodany);
    QCOMPARE(dodajUlubiony(QStringLiteral("www.b.pl")), DodanieUlubionego::Istnieje);
    QCOMPARE(dodajUlubiony(QStringLiteral("http://x.pl/it's")), DodanieUlubionego::Dodany);
    QCOMPARE(dodajUlubiony(QStringLiteral("www.a.pl")), DodanieUlubionego::Dodany);
    QStringList lista;
    QVERIFY(wczytajUlubione(lista));
    // wczytajUlubione returns the list sorted: http before www, then a before b.
    QCOMPARE(lista, (QStringList{QStringLiteral("http://x.pl/it's"), QStringLiteral("www.a.pl"),
                                 QStringLiteral("www.b.pl")}));
    QVERIFY(usunUlubiony(QStringLiteral("http://x.pl/it's")));
    // Removing an address that is not stored still returns true.
    QVERIFY(usunUlubiony(QStringLiteral("nie ma")));
    QVERIFY(wczytajUlubione(lista));
    QCOMPARE(lista.size(), 2);
}

QTEST_GUILESS_MAIN(TestDane)
#include "tst_dane.moc"
