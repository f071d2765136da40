// The decisions of the client list: the red marking, the letter buttons, the conditions of the
// filters run against a small fixture, and the Polish order of names and plates, on SQLite and
// on the PostgreSQL test server.

#include "ListyTestSupport.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Warunek.h"
#include "lists/DaneList.h"
#include "lists/Filtry.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"

#include <QtTest>

using namespace lists;
using listytest::nul;

namespace
{

// One row of the filter table. When przycisk is 0 or more, warunek() builds the condition from
// that letter button and ignores rodzaj and tekst; at -1 it builds a text filter of kind rodzaj
// from tekst. oczekiwane is compared as a whole list, so both the set of names and their order
// must match.
struct Przypadek {
    const char *nazwa;
    int przycisk; // >= 0: a letter button; -1: a text filter
    RodzajFiltru rodzaj;
    QString tekst;
    QStringList oczekiwane; // the names, in list order
};

// A fresh list is built on each call. filtry_data keeps only the index, and filtry looks the case
// up again. serwer runs every case on PostgreSQL against the same oczekiwane, so each expected
// list must hold on both engines. The button numbers agree with przyciskDlaZnaku_data: 0 is a, 11
// is ł, 15 is q, 21 is ż, 22 is the dash. The names follow nazwaKlienta: "-Nieznany" has a Null
// first name, so it shows the surname alone. The empty-surname case leaves out "Bez", the client
// whose surname is Null.
QList<Przypadek> przypadki()
{
    using R = RodzajFiltru;
    return {
        {"letter A: A and Ą", 0, R::Nazwisko, {}, {"Adamski Jan", "Ąbecka Anna"}},
        {"letter L: L, l and Ł", 11, R::Nazwisko, {}, {"Lis Piotr", "lisowski adam",
                                                       "Łukaszewski Łukasz"}},
        {"letter Z: Z before Ż", 21, R::Nazwisko, {}, {"Zieliński Zenon", "Żak Zofia"}},
        {"letter P holds Q", 15, R::Nazwisko, {}, {"Quinn Paul"}},
        {"letter O: no Ó", 14, R::Nazwisko, {}, {"O'Brien Sean"}},
        {"dash", 22, R::Nazwisko, {}, {"-Nieznany"}},
        {"letter with nobody", 1, R::Nazwisko, {}, {}},
        {"surname ł finds Ł", -1, R::Nazwisko, "ł", {"Łukaszewski Łukasz"}},
        {"surname lower case", -1, R::Nazwisko, "ski", {"Adamski Jan", "lisowski adam",
                                                        "Łukaszewski Łukasz", "Zieliński Zenon"}},
        {"surname apostrophe", -1, R::Nazwisko, "'", {"O'Brien Sean"}},
        {"surname ó", -1, R::Nazwisko, "ó", {"Óbuch Ola"}},
        {"surname digit", -1, R::Nazwisko, "1", {"1Firma Sp"}},
        {"empty surname: every non-Null surname", -1, R::Nazwisko, "",
         {"-Nieznany", "1Firma Sp", "Adamski Jan", "Ąbecka Anna", "Lis Piotr", "lisowski adam",
          "Łukaszewski Łukasz", "O'Brien Sean", "Óbuch Ola", "Quinn Paul", "Zieliński Zenon",
          "Żak Zofia"}},
        {"phone in Telefon2 while Telefon1 is set", -1, R::Telefon, "999", {"Lis Piotr"}},
        {"phone in Telefon2", -1, R::Telefon, "222", {"Ąbecka Anna"}},
        {"town case-insensitive Polish", -1, R::Miejscowosc, "łÓdŹ", {"Ąbecka Anna"}},
        {"town percent is literal", -1, R::Miejscowosc, "100%", {"Łukaszewski Łukasz"}},
        {"town underscore is literal", -1, R::Miejscowosc, "e_M", {"Óbuch Ola"}},
        {"town apostrophe", -1, R::Miejscowosc, "O'N", {"O'Brien Sean"}},
        {"town backslash", -1, R::Miejscowosc, "\\", {}},
        {"category", -1, R::Kategoria, "vip", {"Adamski Jan", "Żak Zofia"}},
    };
}

// Builds the client query in the dialect of db itself, reads it, and returns each row's nazwa in
// list order. On a database error it only warns and returns whatever rows were read. A broken
// query therefore shows up as a failed comparison of lists, not as an abort.
QStringList nazwy(QSqlDatabase db, const core::Warunek &w)
{
    QVector<Klient> wiersze;
    const BladBazy b = wczytajKlientow(db, zapytanieKlientow(core::dialectOf(db), w), {}, wiersze);
    if (!b.ok)
        qWarning("%s", qPrintable(b.opis));
    QStringList out;
    for (const Klient &k : wiersze)
        out << k.nazwa;
    return out;
}

// The sign of przycisk picks between the two kinds of condition. rodzaj and tekst matter only for
// the text filter.
core::Warunek warunek(core::Dialect d, const Przypadek &p)
{
    return p.przycisk >= 0 ? warunekLitery(d, p.przycisk) : warunekFiltru(d, p.rodzaj, p.tekst);
}

} // namespace

class TestFiltry : public QObject
{
    Q_OBJECT

private slots:
    // Each key is checked against the own letter "A". "15a" is marked, so the letter is compared
    // case by case. An empty key is marked but a Null one is not, so Null and "" must stay apart.
    void czyObcy_data()
    {
        QTest::addColumn<QVariant>("klucz");
        QTest::addColumn<bool>("oznaczony");
        QTest::newRow("own letter") << QVariant("15A") << false;
        QTest::newRow("other letter") << QVariant("15B") << true;
        QTest::newRow("lower case") << QVariant("15a") << true;
        QTest::newRow("empty") << QVariant("") << true;
        QTest::newRow("Null") << nul() << false;
    }
    void czyObcy()
    {
        QFETCH(QVariant, klucz);
        QFETCH(bool, oznaczony);
        // The own letter is always "A" here, so the rows above depend on it.
        QCOMPARE(lists::czyObcy(klucz, QStringLiteral("A")), oznaczony);
    }

    // Cases for the buttons. ą falls under a and ł under l (11). q shares button 15 with p, and v
    // shares 21 with ż. ó, digits and the apostrophe get no button (-1), which is why the letter O
    // case finds no Óbuch.
    void przyciskDlaZnaku_data()
    {
        QTest::addColumn<QString>("znak");
        QTest::addColumn<int>("przycisk");
        QTest::newRow("a") << "a" << 0;
        QTest::newRow("ą") << "ą" << 0;
        QTest::newRow("ł") << "ł" << 11;
        QTest::newRow("q") << "q" << 15;
        QTest::newRow("ż") << "ż" << 21;
        QTest::newRow("v") << "v" << 21;
        QTest::newRow("dash") << "-" << 22;
        QTest::newRow("ó") << "ó" << -1;
        QTest::newRow("digit") << "7" << -1;
        QTest::newRow("apostrophe") << "'" << -1;
    }
    void przyciskDlaZnaku()
    {
        QFETCH(QString, znak);
        QFETCH(int, przycisk);
        // Only the first character of the row's text is passed.
        QCOMPARE(lists::przyciskDlaZnaku(znak.at(0)), przycisk);
    }

    // Null parts are dropped from the joined texts. An empty Telefon1 is not Null: telefonKlienta
    // then gives an empty string and does not fall back to Telefon2. coIIle adds " K" for an empty
    // second value but nothing for a Null one. Empty text and an empty name do not count as a
    // match.
    void tekstyWiersza()
    {
        QCOMPARE(nazwaKlienta("Kowal", nul()), QStringLiteral("Kowal"));
        QCOMPARE(nazwaKlienta(nul(), "Jan"), QStringLiteral("Jan"));
        QCOMPARE(telefonKlienta(nul(), "+48222"), QStringLiteral("+48222"));
        QCOMPARE(telefonKlienta("", "+48222"), QString());
        QCOMPARE(kodIMiejscowosc(nul(), "Kraków"), QStringLiteral("Kraków"));
        QCOMPARE(coIIle(2, nul()), QStringLiteral("2"));
        QCOMPARE(coIIle(2, ""), QStringLiteral("2 K"));
        QVERIFY(!nazwaPasuje(QString(), QString()));
        QVERIFY(nazwaPasuje(QStringLiteral("Łukasz"), QStringLiteral("ł")));
        QVERIFY(!telefonPasuje(QString(), QString()));
    }

    void filtry_data()
    {
        QTest::addColumn<int>("i");
        const QList<Przypadek> p = przypadki();
        for (int i = 0; i < p.size(); ++i)
            QTest::newRow(p.at(i).nazwa) << i;
    }
    // Each row opens its own TestEnvironment, so the fixture goes into a new database once per
    // case rather than piling up.
    void filtry()
    {
        QFETCH(int, i);
        TestEnvironment env;
        QVERIFY(env.openMainDatabase(false));
        listytest::dodajKlientow(core::ConBaza());
        const Przypadek p = przypadki().at(i);
        QCOMPARE(nazwy(core::ConBaza(), warunek(core::Dialect::SQLite, p)), p.oczekiwane);
    }

    // With no condition all 13 fixture clients come back. The Null surname comes first and shows
    // as its first name, "Bez". Ł comes right after the last L word, lowercase "lisowski", and Ż
    // comes last, after Zieliński.
    void wszyscyWPolskimPorzadku()
    {
        TestEnvironment env;
        QVERIFY(env.openMainDatabase(false));
        listytest::dodajKlientow(core::ConBaza());
        const QStringList wszyscy = nazwy(core::ConBaza(), {});
        QCOMPARE(wszyscy.size(), 13);
        QCOMPARE(wszyscy.first(), QStringLiteral("Bez")); // the Null surname first
        const QStringList reszta = wszyscy.mid(1);
        QCOMPARE(reszta.indexOf("Łukaszewski Łukasz"), reszta.indexOf("lisowski adam") + 1);
        QCOMPARE(reszta.last(), QStringLiteral("Żak Zofia"));
    }

    // The letter list reads the narrow index of the surname and first name, not the whole
    // table, a row of it per client, nor the wide index of every column the servers show.
    void literaCzytaIndeks()
    {
        TestEnvironment env;
        QVERIFY(env.openMainDatabase(false));
        const Zapytanie z = zapytanieKlientow(core::Dialect::SQLite,
                                              warunekLitery(core::Dialect::SQLite, 11));
        QSqlQuery q(core::ConBaza());
        // The table is empty here; the plan depends only on the statement and its bound values.
        // Column 3 of SQLite's plan rows is the detail text. The trailing blank in the searched
        // text rules out a longer index name that starts the same way.
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + z.sql));
        for (const QVariant &v : z.wartosci)
            q.addBindValue(v);
        QVERIFY(q.exec());
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QStringLiteral("COVERING INDEX IX_Klienci_Nazwy ")), qPrintable(plan));
        // Each of the letter's ranges read on its own: no set of the rows already given is kept,
        // row by row, for an OR.
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN ") + z.sql));
        for (const QVariant &v : z.wartosci)
            q.addBindValue(v);
        QVERIFY(q.exec());
        QStringList kroki;
        // In plain EXPLAIN output, column 1 holds the opcode name of each bytecode step.
        while (q.next())
            kroki << q.value(1).toString();
        QVERIFY2(!kroki.contains(QStringLiteral("RowSetTest")), qPrintable(kroki.join(' ')));
    }

    // The list shown at start, letter A: exactly the surnames beginning with A, a, Ą or ą, in
    // Polish order of surname, then first name (a Null before an empty one), then entry.
    void literaAWPolskimPorzadku()
    {
        TestEnvironment env;
        QVERIFY(env.openMainDatabase(false));
        QSqlDatabase db = core::ConBaza();
        using listytest::dodajKlienta;
        // The IDs are kept so the order can be checked by entry. Two "Adamski Jan" rows show that
        // ID decides between equal names.
        const int adamskiJan = dodajKlienta(db, "Adamski", "Jan");
        const int malyAdamski = dodajKlienta(db, "adamski", "Jan");
        const int bezImienia = dodajKlienta(db, "Adamski", nul());
        const int pusteImie = dodajKlienta(db, "Adamski", "");
        const int lucja = dodajKlienta(db, "Adamski", "Łucja");
        const int lucyna = dodajKlienta(db, "Adamski", "Lucyna");
        const int abecka = dodajKlienta(db, "Ąbecka", "Anna");
        const int abel = dodajKlienta(db, "ąbel", "Ewa");
        const int abacki = dodajKlienta(db, "Abacki", "Żaneta");
        const int azja = dodajKlienta(db, "Azja", "Śmiała");
        const int a = dodajKlienta(db, "A", "Ola");
        const int drugiJan = dodajKlienta(db, "Adamski", "Jan");
        // Clients that letter A must not pick up: Ä, other letters, an empty surname, a leading
        // blank and Polish letters beyond A. The Null surname is added just after.
        for (const char *inny : {"Äbel", "Bąk", "", " Adam", "Łoś", "Śliwa", "Żak", "Óbuch"})
            dodajKlienta(db, QString::fromUtf8(inny), "Ala");
        dodajKlienta(db, nul(), "Ala");

        QVector<Klient> wiersze;
        const BladBazy b = wczytajKlientow(
            db, zapytanieKlientow(core::Dialect::SQLite, warunekLitery(core::Dialect::SQLite, 0)),
            {}, wiersze);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QList<int> id;
        for (const Klient &k : wiersze)
            id << k.id;
        // Expected order worked through: "A", then "Abacki". Lowercase "adamski" comes before
        // every "Adamski". Among the Adamskis, Null comes before "", then both Jans by ID, then
        // Lucyna before Łucja. Azja follows, and Ąbecka and ąbel come after every plain A, ordered
        // between themselves by their later letters.
        QCOMPARE(id, (QList<int>{a, abacki, malyAdamski, bezImienia, pusteImie, adamskiJan,
                                 drugiJan, lucyna, lucja, azja, abecka, abel}));
    }

    // Every list is in the order the engine gives under the Polish collation, whatever the names:
    // Null and empty names, blanks, digits, cases and every Polish letter.
    void porzadekJakWBazie()
    {
        TestEnvironment env;
        QVERIFY(env.openMainDatabase(false));
        QSqlDatabase db = core::ConBaza();
        listytest::dodajKlientow(db);
        const char *nazwiska[] = {"Ćwik", "cwik", "Cwik", "Ęcki", "ęcki", "Ńa", "Na", "Śa", "sa",
                                  "Źa", "Ża", "za", "Za", " ", "", "  Ala", "10", "9", "Ą", "ą",
                                  "A", "a", "Ł", "ł", "L", "l", "Ó", "ó", "O", "o", "Ää", "Aa"};
        const QVariant imiona[] = {nul(), "", "Ala", "ala", "Ąla", "Łukasz", "Lukasz"};
        int i = 0;
        // Every surname gets two rows, and the first names cycle through the seven values via i++
        // % 7. "Ćwik" gets Null and "", "cwik" gets "Ala" and "ala", and so on. Because 7 is odd,
        // the pairs shift, and equal letters meet different first names.
        for (const char *n : nazwiska)
            for (int k = 0; k < 2; ++k)
                listytest::dodajKlienta(db, QString::fromUtf8(n), imiona[(i++) % 7]);
        // Bytes stored as they are, not as text: after every text, in byte order.
        for (const QByteArray &b : {QByteArray("B"), QByteArray("A\xff"), QByteArray("A")})
            listytest::dodajKlienta(db, b, b);
        QSqlQuery q(db);
        // The engine's own order: Polish collation on surname, then on first name, then ID to
        // break ties. The list must give exactly this sequence, byte rows and fixture included.
        QVERIFY(q.exec(QStringLiteral("SELECT ID FROM TS_Klienci ORDER BY ") +
                       core::porzadekPolski(core::Dialect::SQLite, QStringLiteral("Nazwisko")) +
                       QStringLiteral(", ") +
                       core::porzadekPolski(core::Dialect::SQLite, QStringLiteral("Imie")) +
                       QStringLiteral(", ID")));
        QList<int> wBazie;
        while (q.next())
            wBazie << q.value(0).toInt();
        QVector<Klient> wiersze;
        QVERIFY(wczytajKlientow(db, zapytanieKlientow(core::Dialect::SQLite, {}), {}, wiersze).ok);
        QList<int> naLiscie;
        for (const Klient &k : wiersze)
            naLiscie << k.id;
        QCOMPARE(naLiscie, wBazie);
    }

    // Clients of equal surnames are ordered by first name, then by ID, whatever order the
    // engine hands their rows over in.
    void porzadekNiezaleznyOdKolejnosciWierszy_data()
    {
        QTest::addColumn<QString>("kolejnosc");
        QTest::newRow("by ID") << "ID";
        QTest::newRow("by ID backwards") << "ID DESC";
        QTest::newRow("first name backwards") << "Imie DESC, ID DESC";
        // Multiplying by 37 modulo 53 scatters consecutive IDs. ID DESC settles ties among equal
        // remainders.
        QTest::newRow("scattered") << "(ID * 37) % 53, ID DESC";
    }
    // Rows go in in reverse list order over three rounds of 16. Every group (surname index, first
    // name index) thus holds three IDs, ascending but spread out; with IDs 1 to 48, Nowak Żaneta
    // gets 1, 17 and 33, and Kowal with a Null first name gets 16, 32 and 48. QMap walks its keys
    // in ascending order, and nazwiska and imiona are listed in list order, so walking wGrupach
    // gives the expected sequence.
    void porzadekNiezaleznyOdKolejnosciWierszy()
    {
        QFETCH(QString, kolejnosc);
        TestEnvironment env;
        QVERIFY(env.openMainDatabase(false));
        QSqlDatabase db = core::ConBaza();
        // In list order: a Null first name before an empty one, Polish letters in their places.
        const QStringList nazwiska = {"Kowal", "Nowak"};
        const QVariantList imiona = {nul(), "", "Adam", "ewa", "Ewelina", "Lucyna", "Łucja",
                                     "Żaneta"};
        QMap<QPair<int, int>, QList<int>> wGrupach;
        for (int runda = 0; runda < 3; ++runda)
            for (int n = int(nazwiska.size()) - 1; n >= 0; --n)
                for (int i = int(imiona.size()) - 1; i >= 0; --i) {
                    const int id = listytest::dodajKlienta(db, nazwiska.at(n), imiona.at(i));
                    QVERIFY(id > 0);
                    wGrupach[{n, i}] << id;
                }
        QList<int> oczekiwane;
        QStringList oczekiwaneNazwy;
        for (auto g = wGrupach.cbegin(); g != wGrupach.cend(); ++g) {
            oczekiwane << g.value();
            for (qsizetype k = 0; k < g.value().size(); ++k)
                oczekiwaneNazwy << nazwaKlienta(nazwiska.at(g.key().first),
                                                imiona.at(g.key().second));
        }

        Zapytanie z = zapytanieKlientow(core::Dialect::SQLite, {});
        // The statement must be flagged as ordered by names. The ORDER BY appended below then only
        // shuffles how the rows arrive, and the test expects wczytajKlientow to restore the order
        // itself. The append also works only if the statement has no ORDER BY of its own.
        QVERIFY(z.porzadekNazwisk);
        // The same statement with the rows handed over in another order.
        z.sql += QStringLiteral(" ORDER BY ") + kolejnosc;
        QVector<Klient> wiersze;
        const BladBazy b = wczytajKlientow(db, z, {}, wiersze);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QList<int> naLiscie;
        QStringList nazwyNaLiscie;
        for (const Klient &k : wiersze) {
            naLiscie << k.id;
            nazwyNaLiscie << k.nazwa;
        }
        QCOMPARE(naLiscie, oczekiwane);
        // Each row its own client's name, the same name for clients of equal names.
        QCOMPARE(nazwyNaLiscie, oczekiwaneNazwy);
    }

    // Runs only when a PostgreSQL test server is reachable. It opens and upgrades a database of
    // its own, then repeats the checks made on SQLite.
    void serwer()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        TestEnvironment env;
        QVERIFY(env.useServerDatabase(QStringLiteral("kolvera_lists_filtry")));
        core::OpenBaza(0);
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        QSqlDatabase db = core::ConBaza();
        QCOMPARE(core::dialectOf(db), core::Dialect::PostgreSQL);
        // The server keeps its indexes: the names' own index is an SQLite file's.
        {
            QSqlQuery i(db);
            // Both names are lowercased, so the match does not depend on the case the table and
            // indexes were created in.
            QVERIFY(i.exec(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE "
                                          "lower(tablename) = 'ts_klienci'")));
            QStringList indeksy;
            while (i.next())
                indeksy << i.value(0).toString();
            QVERIFY2(indeksy.contains(QStringLiteral("ix_klienci_lista")),
                     qPrintable(indeksy.join(' ')));
            QVERIFY2(!indeksy.contains(QStringLiteral("ix_klienci_nazwy")),
                     qPrintable(indeksy.join(' ')));
        }
        listytest::dodajKlientow(db);
        for (const Przypadek &p : przypadki())
            QVERIFY2(nazwy(db, warunek(core::Dialect::PostgreSQL, p)) == p.oczekiwane, p.nazwa);
        const QStringList wszyscy = nazwy(db, {});
        QCOMPARE(wszyscy.first(), QStringLiteral("Bez"));
        // Without its first row, the whole list must equal the empty-surname filter. So the Null
        // surname is the only client that filter drops, and it sorts first.
        QCOMPARE(wszyscy.mid(1), nazwy(db, warunekFiltru(core::Dialect::PostgreSQL,
                                                          RodzajFiltru::Nazwisko, QString())));

        // Plates of the main window in Polish order.
        mainwindow::resetMainState();
        for (const char *plate : {"WX 1", "ŁÓ 2", "LU 3", "ZA 4", "ŻY 5"})
            core::insertRow(db, QStringLiteral("TS_Auta"),
                            {QStringLiteral("Rejestracja"), QStringLiteral("A")},
                            {QString::fromUtf8(plate), 1});
        const mainwindow::DaneSlownikow d = mainwindow::wczytajSlowniki(core::Firma());
        // The load must reach at least the vehicles step for rejestracje to be filled. Otherwise
        // d.blad is shown.
        QVERIFY2(d.ukonczonyKrok >= mainwindow::KrokPojazdy, qPrintable(d.blad));
        // Polish order puts LU before ŁÓ and ZA before ŻY, where byte order would move the Polish
        // letters elsewhere.
        QCOMPARE(d.rejestracje,
                 (QStringList{"LU 3", "ŁÓ 2", "WX 1", "ZA 4", "ŻY 5"}));
        mainwindow::resetMainState();
        core::closeConnection(core::kConBaza);
    }
};

// Creates main(), which runs every private slot and feeds each one from its _data namesake. The
// .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFiltry)
#include "tst_filtry.moc"
