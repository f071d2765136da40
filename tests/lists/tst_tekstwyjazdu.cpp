// The decisions of the commands on a booking, without a window: the departure time as typed,
// the clipboard text of a booking, the currency of its amount; and their reads and writes on the
// PostgreSQL test server.

#include "ListyTestSupport.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "lists/DaneWyjazdu.h"
#include "lists/PotwierdzForm.h"

#include <QLocale>
#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>

using namespace lists;

// Registering the booking type lets tekst_data put whole bookings in a QTest column and lets tekst
// take them back out with QFETCH.
Q_DECLARE_METATYPE(lists::WyjazdDoSchowka)

namespace
{

// Returns a Null value that still has the QString type, the way a Null text column reads from the
// database, unlike a default QVariant, which has no type.
QVariant nul()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// tekstWyjazdu joins its lines with CR LF, so the expected texts below are joined with the same
// separator.
const QString crlf = QStringLiteral("\r\n");

// A booking of two persons with one extra luggage, no animals, no time, paid on boarding, from
// the home country to a country paying in "EU", with its client.
WyjazdDoSchowka wzorcowy()
{
    WyjazdDoSchowka w;
    // The client fields are keyed by column name. Telefon2 and Poczta are Null here, so the client
    // line ends at the first phone: "Nowak Jan +48601000001".
    w.klient = {{"Nazwisko", "Nowak"},
                {"Imie", "Jan"},
                {"Telefon1", "+48601000001"},
                {"Telefon2", nul()},
                {"Poczta", nul()}};
    // The cases in tekst_data copy this booking and change only a few keys. Kraj1 and Kraj2 are
    // country IDs, while the text takes the country names from kraj1 and kraj2. 1Telefon2 is empty
    // and 2Telefon1 is Null, and in both cases the side's line leaves the phone out.
    w.zgloszenie = {{"Data", "2024-05-10"},
                    {"Godzina", nul()},
                    {"Co", "O"},
                    {"Ilosc", 2},
                    {"IloscDB", 1},
                    {"IloscZ", 0},
                    {"Kraj1", 1},
                    {"Kod1", "30-001"},
                    {"Miejscowosc1", "Kraków"},
                    {"NrM1", nul()},
                    {"Ulica1", "Długa"},
                    {"Dom1", "5"},
                    {"1Telefon1", "+48601000001"},
                    {"1Telefon2", ""},
                    {"Lokalizacja1", nul()},
                    {"Kraj2", 2},
                    {"Kod2", "10115"},
                    {"Miejscowosc2", "Berlin"},
                    {"NrM2", "2"},
                    {"Ulica2", "Hauptstraße"},
                    {"Dom2", "7a"},
                    {"2Telefon1", nul()},
                    {"2Telefon2", "+49301234"},
                    {"Lokalizacja2", "Berlin, Niemcy"},
                    {"Zaplata", 0},
                    {"Koszt", 250.5f},
                    {"KosztEU", 60.0f},
                    {"Uwagi", nul()}};
    w.kraj1 = QStringLiteral("Poland");
    w.kraj2 = QStringLiteral("Germany");
    w.waluta = QStringLiteral("EU");
    return w;
}

// The start side lists its filled fields separated by single spaces: country, postcode, town,
// street, house and phone. The Null NrM1 and Lokalizacja1 leave no gap.
const QString kStart = QStringLiteral("Wyjazd z: Poland 30-001 Kraków Długa 5 +48601000001");
// The stop side adds NrM2 after the town and its second phone after the house. Lokalizacja2 goes
// in parentheses at the end.
const QString kStop =
    QStringLiteral("Dojazd do: Germany 10115 Berlin 2 Hauptstraße 7a +49301234 (Berlin, Niemcy)");

QString linie(const QStringList &l)
{
    return l.join(crlf);
}

// Builds a country row with only the ID and Waluta columns, which are all that walutaWyjazdu is
// given to read.
QSqlRecord kraj(int id, const QString &waluta)
{
    QSqlRecord r;
    QSqlField f(QStringLiteral("ID"), QMetaType(QMetaType::Int));
    f.setValue(id);
    r.append(f);
    QSqlField w(QStringLiteral("Waluta"), QMetaType(QMetaType::QString));
    w.setValue(waluta);
    r.append(w);
    return r;
}

} // namespace

class TestTekstWyjazdu : public QObject
{
    Q_OBJECT

private slots:
    // The Polish locale makes amounts use a decimal comma with two places, so 250.5f prints as
    // "250,50".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // Each row gives the typed text, the text that normalizujGodzine puts in the box, and whether
    // poprawnaGodzina accepts it. A dot or comma becomes a colon and the text is padded with zeros
    // on the left to five characters: "7.30" becomes "07:30" and "730" becomes "00730". Only HH:MM
    // with hours 00–23 and minutes 00–59 passes.
    void godzina_data()
    {
        QTest::addColumn<QString>("wpisana");
        QTest::addColumn<QString>("wBoksie");
        QTest::addColumn<bool>("przyjeta");
        QTest::newRow("dot") << "7.30" << "07:30" << true;
        QTest::newRow("comma") << "7,30" << "07:30" << true;
        QTest::newRow("colon") << "7:30" << "07:30" << true;
        QTest::newRow("noon") << "12:00" << "12:00" << true;
        QTest::newRow("midnight") << "0.00" << "00:00" << true;
        QTest::newRow("last minute") << "23,59" << "23:59" << true;
        QTest::newRow("no separator") << "730" << "00730" << false;
        QTest::newRow("hour 24") << "24:00" << "24:00" << false;
        QTest::newRow("minute 60") << "12:60" << "12:60" << false;
        QTest::newRow("one-digit minute") << "12.5" << "012:5" << false;
        QTest::newRow("dash") << "7-30" << "07-30" << false;
        QTest::newRow("letters") << "ab:cd" << "ab:cd" << false;
        QTest::newRow("blank") << " 7:30" << " 7:30" << false;
        QTest::newRow("two colons") << "1:2:3" << "1:2:3" << false;
    }
    // Acceptance is judged on the normalized text, not on what was typed. That is why "7,30"
    // passes while "730" fails.
    void godzina()
    {
        QFETCH(QString, wpisana);
        QFETCH(QString, wBoksie);
        QFETCH(bool, przyjeta);
        QCOMPARE(normalizujGodzine(wpisana), wBoksie);
        QCOMPARE(poprawnaGodzina(normalizujGodzine(wpisana)), przyjeta);
    }

    void tekst_data()
    {
        QTest::addColumn<WyjazdDoSchowka>("wyjazd");
        QTest::addColumn<QString>("tekst");

        // Zaplata 0 adds the amount line with both the złoty and the foreign amount. IloscZ 0
        // gives no animals line, and the Null Godzina gives no time.
        QTest::newRow("persons, extra luggage, paid on boarding")
            << wzorcowy()
            << linie({"Nowak Jan +48601000001", "Wyjazd w dniu: 2024-05-10", "Liczba osób: 2",
                      "Dodatkowy bagaż: 1", "", kStart, kStop, "",
                      "Pobrać kwotę: 250,50 [PLN] lub 60,00 [EU]", ""});

        // Setting IloscZ adds an "Zwierzęta" line and Godzina adds "o godzinie". With Zaplata 1
        // the amount line is dropped, and the set Telefon2 and Poczta are appended to the client
        // line.
        WyjazdDoSchowka w = wzorcowy();
        w.zgloszenie["IloscDB"] = 2;
        w.zgloszenie["IloscZ"] = 1;
        w.zgloszenie["Godzina"] = "07:30";
        w.zgloszenie["Zaplata"] = 1;
        w.klient["Telefon2"] = "+48222";
        w.klient["Poczta"] = "jan@example.com";
        QTest::newRow("persons with extras and animals, time, paid")
            << w
            << linie({"Nowak Jan +48601000001 +48222 jan@example.com",
                      "Wyjazd w dniu: 2024-05-10 o godzinie: 07:30", "Liczba osób: 2",
                      "Dodatkowy bagaż: 2", "Zwierzęta: 1", "", kStart, kStop, ""});

        w = wzorcowy();
        // A parcel booking writes "Liczba paczek :3", with that spacing. It has no luggage or
        // animals line even though IloscDB and IloscZ are set.
        w.zgloszenie["Co"] = "P";
        w.zgloszenie["Ilosc"] = 3;
        w.zgloszenie["IloscZ"] = 2;
        QTest::newRow("parcels")
            << w
            << linie({"Nowak Jan +48601000001", "Wyjazd w dniu: 2024-05-10", "Liczba paczek :3",
                      "", kStart, kStop, "", "Pobrać kwotę: 250,50 [PLN] lub 60,00 [EU]", ""});

        // Every Zaplata other than 0, Null included, leaves out the amount line. The text then
        // ends with the empty line after the stop.
        for (const QVariant &zaplata : {QVariant(1), QVariant(2), QVariant(3), nul()}) {
            w = wzorcowy();
            w.zgloszenie["Zaplata"] = zaplata;
            QTest::addRow("payment %s", qPrintable(zaplata.isNull() ? "Null" : zaplata.toString()))
                << w
                << linie({"Nowak Jan +48601000001", "Wyjazd w dniu: 2024-05-10",
                          "Liczba osób: 2", "Dodatkowy bagaż: 1", "", kStart, kStop, ""});
        }

        // Empty and Null fields both drop out, which leaves "Dojazd do: Poland Gdańsk". The Null
        // IloscDB removes the luggage line. Because waluta is PLN, "[PLN]" appears twice, and a
        // KosztEU of 0 still prints as "0,00".
        w = wzorcowy();
        w.zgloszenie["Kraj2"] = 1;
        w.zgloszenie["Kod2"] = nul();
        w.zgloszenie["Miejscowosc2"] = "Gdańsk";
        for (const char *c : {"NrM2", "Ulica2", "Dom2", "2Telefon2", "Lokalizacja2"})
            w.zgloszenie[c] = "";
        w.zgloszenie["IloscDB"] = nul();
        w.zgloszenie["Koszt"] = 1234.0f;
        w.zgloszenie["KosztEU"] = 0.0f;
        w.kraj2 = "Poland";
        w.waluta = "PLN";
        QTest::newRow("domestic, a side with only its town")
            << w
            << linie({"Nowak Jan +48601000001", "Wyjazd w dniu: 2024-05-10", "Liczba osób: 2",
                      "", kStart, "Dojazd do: Poland Gdańsk", "",
                      "Pobrać kwotę: 1234,00 [PLN] lub 0,00 [PLN]", ""});

        // Remarks that are empty but not Null still give a final "Uwagi: " line, with no CR LF
        // after it.
        w = wzorcowy();
        w.zgloszenie["Zaplata"] = 3;
        w.zgloszenie["Uwagi"] = "";
        QTest::newRow("empty remarks")
            << w
            << linie({"Nowak Jan +48601000001", "Wyjazd w dniu: 2024-05-10", "Liczba osób: 2",
                      "Dodatkowy bagaż: 1", "", kStart, kStop, "", "Uwagi: "});

        // Remarks follow the amount line and an empty line, so they come last.
        w = wzorcowy();
        w.zgloszenie["Uwagi"] = "duży pies";
        QTest::newRow("remarks after the amount")
            << w
            << linie({"Nowak Jan +48601000001", "Wyjazd w dniu: 2024-05-10", "Liczba osób: 2",
                      "Dodatkowy bagaż: 1", "", kStart, kStop, "",
                      "Pobrać kwotę: 250,50 [PLN] lub 60,00 [EU]", "", "Uwagi: duży pies"});

        // A Null first name still keeps its place between spaces. Poczta that is empty rather than
        // Null adds its separating space, which gives "Nowak  +48601000001 ".
        w = wzorcowy();
        w.klient["Imie"] = nul();
        w.klient["Poczta"] = "";
        w.zgloszenie["Zaplata"] = 2;
        QTest::newRow("no first name, empty e-mail")
            << w
            << linie({"Nowak  +48601000001 ", "Wyjazd w dniu: 2024-05-10", "Liczba osób: 2",
                      "Dodatkowy bagaż: 1", "", kStart, kStop, ""});

        // A cleared client record gives three empty fields joined into two spaces. A cleared kraj1
        // leaves an empty country before the postcode.
        w = wzorcowy();
        w.klient.clear();
        w.kraj1.clear();
        w.waluta.clear();
        w.zgloszenie["Zaplata"] = 0;
        // No currency to name: the złoty amount alone, no foreign amount under no code.
        QTest::newRow("client and countries missing")
            << w
            << linie({"  ", "Wyjazd w dniu: 2024-05-10", "Liczba osób: 2", "Dodatkowy bagaż: 1", "",
                      "Wyjazd z:  30-001 Kraków Długa 5 +48601000001", kStop, "",
                      "Pobrać kwotę: 250,50 [PLN]", ""});
    }
    void tekst()
    {
        QFETCH(WyjazdDoSchowka, wyjazd);
        QFETCH(QString, tekst);
        QCOMPARE(tekstWyjazdu(wyjazd), tekst);
    }

    // The amount's currency is taken from the foreign side of the trip. The outbound 1→2 takes EU
    // from its stop, and the return 6→1 takes GBP from its start.
    void waluta_data()
    {
        QTest::addColumn<int>("kraj1");
        QTest::addColumn<int>("kraj2");
        QTest::addColumn<QString>("waluta");
        QTest::newRow("outbound") << 1 << 2 << "EU";
        QTest::newRow("return") << 6 << 1 << "GBP";
        // A booking that stays at home has its foreign amount in złoty.
        QTest::newRow("domestic") << 1 << 1 << "PLN";
        // Both abroad only the stop side's fares count, so the amount is in its currency.
        QTest::newRow("abroad: the stop side") << 2 << 6 << "GBP";
        QTest::newRow("abroad, back the other way") << 6 << 2 << "EU";
        // The lower-case "chf" stored for country 7 is returned as "CHF".
        QTest::newRow("code in small letters") << 1 << 7 << "CHF";
        // Country 9 is not among the records, so the currency is empty. tekstWyjazdu then prints
        // the złoty amount alone, as in its last case.
        QTest::newRow("unknown country") << 9 << 1 << "";
    }
    void waluta()
    {
        QFETCH(int, kraj1);
        QFETCH(int, kraj2);
        QFETCH(QString, waluta);
        const QVector<QSqlRecord> kraje{kraj(1, "PLN"), kraj(2, "EU"), kraj(6, "GBP"),
                                        kraj(7, "chf")};
        QCOMPARE(walutaWyjazdu(kraj1, kraj2, kraje), waluta);
    }

    void serwer()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        TestEnvironment env;
        // Runs against a dedicated server database. The schema upgrade comes after OpenBaza, and
        // WynikOK must read -1 before it.
        QVERIFY(env.useServerDatabase(QStringLiteral("kolvera_lists_wyjazdy")));
        core::OpenBaza(0);
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        QSqlDatabase db = core::ConBaza();
        // Returns the new row's ID, which the later rows use as a reference.
        const auto wstaw = [&](const QString &tabela, const QStringList &k, const QVariantList &v) {
            return core::insertRow(db, tabela, k, v);
        };
        const int polska = wstaw("TS_Kraj", {"Kraj", "Waluta"}, {"Polska", "PLN"});
        const int anglia = wstaw("TS_Kraj", {"Kraj", "Waluta"}, {"Anglia", "GBP"});
        const int auto1 = wstaw("TS_Auta", {"Rejestracja", "A"}, {"ŻY 5", 0});
        wstaw("TS_Auta", {"Rejestracja", "A"}, {"LU 3", 1});
        // A vehicle with a Null registration, used to check that the registration list leaves it
        // out.
        wstaw("TS_Auta", {"Rejestracja", "A"}, {nul(), 1});
        const int klient = listytest::dodajKlienta(db, "O'Brien", "Sean", "+48888");
        const int id = wstaw("TS_Zgloszenia",
                             {"IDP", "Data", "Co", "Ilosc", "Kraj1", "Miejscowosc1", "1Telefon1",
                              "Kraj2", "Miejscowosc2", "Zaplata", "Koszt", "KosztEU", "A1", "A2",
                              "Lp1", "Lp2"},
                             {klient, "2024-05-10", "O", 1, anglia, "London", "+44 20", polska,
                              "Łódź", 0, 300.0, 70.0, 3, 4, 5, 6});

        QStringList auta;
        // The list is ordered by registration ("LU 3" before "ŻY 5", though it was inserted
        // second). The Null registration is missing, and the A column does not filter.
        QVERIFY(rejestracjeAut(db, auta).ok);
        QCOMPARE(auta, (QStringList{"LU 3", "ŻY 5"}));

        QVERIFY(zapiszPotwierdzenie(db, id, true, "07:30").ok);
        // The hand-over finds the vehicle by its registration. stan.a1 must then equal the ID
        // inserted for "ŻY 5".
        QVERIFY(zapiszPrzekazanie(db, id, "ŻY 5").ok);
        StanWyjazdu stan;
        QVERIFY(czytajStanWyjazdu(db, id, stan).ok);
        QVERIFY(stan.jest && stan.potwierdzone && stan.przekazane);
        QCOMPARE(stan.godzina, QStringLiteral("07:30"));
        QCOMPARE(stan.a1, auto1);
        {
            // The carrier's vehicle serves both legs; the old stop numbers go.
            QSqlQuery p(db);
            QVERIFY(p.exec(QStringLiteral("SELECT A1, A2, Lp1, Lp2 FROM TS_Zgloszenia")));
            QVERIFY(p.next());
            QCOMPARE(p.value(0).toInt(), auto1);
            QCOMPARE(p.value(1).toInt(), auto1);
            QVERIFY(p.value(2).isNull());
            QVERIFY(p.value(3).isNull());
        }

        const QVector<QSqlRecord> kraje{kraj(polska, "PLN"), kraj(anglia, "GBP")};
        WyjazdDoSchowka wyjazd;
        bool jest = false;
        // Reads the booking with its client and fills in the country names from the database rows
        // ("Anglia", "Polska"). The kraje records supply the currencies.
        QVERIFY(wczytajWyjazd(db, id, kraje, wyjazd, &jest).ok);
        QVERIFY(jest);
        // The trip is a return from abroad, so the foreign amount is in GBP. The Null Lokalizacja
        // fields add no parentheses.
        QCOMPARE(tekstWyjazdu(wyjazd),
                 linie({"O'Brien Sean +48888", "Wyjazd w dniu: 2024-05-10 o godzinie: 07:30",
                        "Liczba osób: 1", "", "Wyjazd z: Anglia London +44 20",
                        "Dojazd do: Polska Łódź", "", "Pobrać kwotę: 300,00 [PLN] lub 70,00 [GBP]",
                        ""}));

        // Withdrawn: both legs unassigned.
        QVERIFY(zapiszPotwierdzenie(db, id, false, QString()).ok);
        // An empty registration undoes the hand-over, clearing A1, A2 and both stop numbers.
        QVERIFY(zapiszPrzekazanie(db, id, QString()).ok);
        QVERIFY(czytajStanWyjazdu(db, id, stan).ok);
        QVERIFY(!stan.potwierdzone && !stan.przekazane && stan.godzina.isEmpty());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT A1, A2, Lp1, Lp2, Godzina FROM TS_Zgloszenia")));
        QVERIFY(q.next());
        // A1 and A2 add up to 0.
        QCOMPARE(q.value(0).toInt() + q.value(1).toInt(), 0);
        QVERIFY(q.value(2).isNull() && q.value(3).isNull() && q.value(4).isNull());
        // Reading an ID that does not exist is not an error. ok stays true and only jest reports
        // it.
        QVERIFY(wczytajWyjazd(db, id + 1, kraje, wyjazd, &jest).ok);
        QVERIFY(!jest);
        // A confirmation of a booking that is not there says so.
        jest = false;
        QVERIFY(zapiszPotwierdzenie(db, id, true, "08:00", &jest).ok);
        QVERIFY(jest);
        QVERIFY(zapiszPotwierdzenie(db, id + 1, true, "08:00", &jest).ok);
        QVERIFY(!jest);
    }

    void przekazanieNaUsuwanyPojazd_data()
    {
        QTest::addColumn<bool>("naSerwerze"); // else one database file that both desks open
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    // Desk B deletes the vehicle after desk A's hand-over found it by its designation and before
    // desk A writes the booking. Whatever the order comes to, no booking is left handed over to
    // a vehicle that is not there: either desk B's delete waits for desk A and gives up, or desk
    // A is told the vehicle has gone and writes nothing.
    void przekazanieNaUsuwanyPojazd()
    {
        QFETCH(bool, naSerwerze);
        if (naSerwerze && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        TestEnvironment env;
        if (naSerwerze) {
            QVERIFY(env.openServerDatabase(QStringLiteral("kolvera_lists_przekazanie")));
        } else {
            QVERIFY(env.openMainDatabase());
        }
        QSqlDatabase db = core::ConBaza();
        // A single vehicle and a booking not yet handed over (A1, A2 and Przekaz all 0).
        const int auto1 = core::insertRow(db, "TS_Auta", {"Rejestracja", "A"}, {"WX 1234", 1});
        const int klient = listytest::dodajKlienta(db, "Nowak", "Jan", "+48601");
        const int id = core::insertRow(db, "TS_Zgloszenia",
                                       {"IDP", "Data", "Co", "Ilosc", "A1", "A2", "Przekaz"},
                                       {klient, "2024-05-10", "O", 1, 0, 0, 0});
        QVERIFY(auto1 > 0 && id > 0);
        StanWyjazdu pokazany;
        // pokazany holds the booking as the window showed it. It is passed to the hand-over, whose
        // zmieniony must stay false because no one else edited the booking.
        QVERIFY(czytajStanWyjazdu(db, id, pokazany).ok);

        const QString nazwaB = QStringLiteral("stanowisko_b");
        QString bladB = QStringLiteral("desk B was not asked");
        {
            // A second connection under its own name acts as another desk on the same database or
            // file.
            QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwaB);
            QVERIFY(b.isOpen());
            // Desk B waits a moment only for a row or file desk A holds.
            QVERIFY(QSqlQuery(b).exec(naSerwerze ? QStringLiteral("SET lock_timeout = '300ms'")
                                                 : QStringLiteral("PRAGMA busy_timeout = 100")));
            // The hook runs inside zapiszPrzekazanie, after the vehicle lookup and before the
            // write. bladB is set to empty when the delete succeeds and to the driver's error text
            // otherwise.
            ustawChwilePoOdczycieAuta([&] {
                QSqlQuery q(b);
                bladB = q.prepare(QStringLiteral("DELETE FROM TS_Auta WHERE ID = ?")) &&
                                (q.addBindValue(auto1), q.exec())
                            ? QString()
                            : q.lastError().text();
            });
            bool jest = false;
            bool zmieniony = false;
            bool bezPojazdu = false;
            const BladBazy w = zapiszPrzekazanie(db, id, QStringLiteral("WX 1234"), &jest,
                                                 &pokazany, &zmieniony, &bezPojazdu);
            // Clearing the hook keeps later hand-overs from running desk B's delete again.
            ustawChwilePoOdczycieAuta({});
            QVERIFY2(w.ok, qPrintable(w.opis));
            QVERIFY(jest);
            QVERIFY(!zmieniony);
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Auta")) && q.next());
            const bool pojazdJest = q.value(0).toInt() == 1;
            QVERIFY(czytajStanWyjazdu(db, id, pokazany).ok);
            qDebug("desk B: %s; vehicle %s; booking Przekaz %d, A1 %d, A2 %d",
                   bladB.isEmpty() ? "deleted the vehicle" : qPrintable(bladB),
                   pojazdJest ? "there" : "gone", int(pokazany.przekazane), pokazany.a1,
                   pokazany.a2);
            // The vehicle is still there exactly when desk B's delete failed. Both outcomes are
            // allowed, so the debug line records which one happened.
            QCOMPARE(pojazdJest, !bladB.isEmpty());
            if (pojazdJest) {
                QVERIFY(pokazany.przekazane);
                QCOMPARE(pokazany.a1, auto1);
                QCOMPARE(pokazany.a2, auto1);
            } else {
                QVERIFY2(!pokazany.przekazane && pokazany.a1 == 0 && pokazany.a2 == 0,
                         "the booking was handed over to a vehicle that is not there");
            }
            // bezPojazdu is set only when the hand-over found the vehicle gone and wrote nothing.
            QCOMPARE(bezPojazdu, !pojazdJest);
        }
        // This runs after the block, so the handle b no longer exists when the named connection is
        // closed.
        core::closeConnection(nazwaB);
    }
};

// Runs the tests without a GUI application, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestTekstWyjazdu)
#include "tst_tekstwyjazdu.moc"
