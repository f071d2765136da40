#include "KluczeTestSupport.h"
#include "UstawieniaTestSupport.h"

using namespace kluczetest;

namespace
{

const QString kSerwer = QStringLiteral("kolvera_tozsamosc");
const QString kZ = QStringLiteral("Ż");
const QString kK = QStringLiteral("K");

// Each row of `tabela` of the main database whose key ends with `litera`: its key and what
// names it (the test's own constants), as many times as rows hold it.
QMultiMap<QString, QString> wierszeLitery(const QString &tabela, const QString &kolumna,
                                          const QString &litera)
{
    QMultiMap<QString, QString> out;
    QSqlQuery q(core::ConBaza());
    // The names are the test's own constants.
    if (!q.exec(QStringLiteral("SELECT IDUni, %1 FROM %2").arg(kolumna, tabela)))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        const QString klucz = q.value(0).toString();
        if (klucz.endsWith(litera))
            out.insert(klucz, q.value(1).toString());
    }
    return out;
}

// The values of `kolumna` of every row of `tabela`, sorted, each as many times as rows hold it.
QStringList wartosci(const QString &tabela, const QString &kolumna)
{
    QStringList out;
    QSqlQuery q(core::ConBaza());
    // The names are the test's own constants.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(kolumna, tabela)))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

int wierszy(const QString &tabela)
{
    // The table name is the test's own constant.
    return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt();
}

} // namespace

// A client or a booking is one row wherever it travels, by the identity made with it: a row
// renamed after it went out is followed to its new key, rows of 1.0.726 (which stored the
// database's identity where the identity now is) are one row by their key with their copies from
// before, and two such rows given one key after a dump was put back are both kept.
class TozsamoscTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;
    bool m_zalozony = false;

    TestEnvironment &env() { return fx->env; }

    // Office Ż on the engine of the case (a server database or a file in folder A), as its
    // desk opens it; made afresh the first time.
    bool otworzZ(bool serwer)
    {
        const QString dir = env().path(QStringLiteral("A"));
        if (!serwer)
            return openInstallation(dir, kZ) && fx->wczytaj();
        if (m_zalozony)
            return uruchomNaSerwerze(*fx, kSerwer, dir);
        m_zalozony = true;
        core::closeConnection(core::kConBaza);
        QDir().mkpath(dir);
        core::state().KatalogProgramu = dir;
        core::state().KatalogDanych = dir;
        return env().openServerDatabase(kSerwer) &&
               sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {kZ}) && fx->wczytaj();
    }

    // Office K on its file in folder B.
    bool otworzK()
    {
        return openInstallation(env().path(QStringLiteral("B")), kK) && fx->wczytaj();
    }

    // A package of office Ż (of the day `dzien`, or whole) merged into office K, or K's into
    // Ż's; the lines naming the rows the merge renamed, or a failure's reason first.
    QStringList przeslij(const QString &nazwa, bool doK, bool serwer, const QString &dzien = {})
    {
        const QString p = env().path(nazwa);
        if (!(doK ? otworzZ(serwer) : otworzK()))
            return {QStringLiteral("installation not opened")};
        if (!(dzien.isEmpty() ? build(p, BuildMode::Package) : build(p, BuildMode::Package, dzien,
                                                                      dzien)))
            return {QStringLiteral("package not built")};
        if (!(doK ? otworzK() : otworzZ(serwer)))
            return {QStringLiteral("installation not opened")};
        const WynikScalenia w = scal(p);
        if (!w.ok)
            return {QStringLiteral("merge: ") + w.blad};
        return w.przekluczone;
    }

private Q_SLOTS:
    void init()
    {
        fx = poczatekPrzypadku();
        m_zalozony = false;
    }
    void cleanup()
    {
        core::closeConnection(core::kConBaza);
        koniecPrzypadku(fx);
    }

    // Office Ż's new desk, not knowing the office's keys, books client Biurowy and a booking
    // under 1Ż and sends them to office K. Ż's archive, which holds another 1Ż of each, is
    // restored: the desk's rows take new keys. Ż's package of the archive's day reaches K: the
    // archive's rows come in, and K's copies of the desk's rows step aside under keys of K's own
    // letter (K gives no key of Ż's). Ż's whole package then reaches K: those copies follow the
    // desk's rows to their new keys, nothing renamed. K's package back changes nothing at Ż.
    // Each office holds each row once, under the key Ż gave it last.
    void przekluczonyIdzieZaKluczem_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void przekluczonyIdzieZaKluczem()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        // The office's archive, made where its keys were given.
        QVERIFY(openInstallation(env().path(QStringLiteral("A0")), kZ) && fx->wczytaj());
        const int archiwalny = zapiszKlienta(QStringLiteral("Archiwalny"));
        QVERIFY(archiwalny > 0);
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-06-01"), archiwalny).size(), 1);
        const QString archiwum = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));

        QVERIFY(otworzK());
        QVERIFY(zapiszKlienta(QStringLiteral("Kowy")) > 0);
        QVERIFY(otworzZ(serwer));
        const int biurowy = zapiszKlienta(QStringLiteral("Biurowy"));
        QVERIFY(biurowy > 0);
        const QVector<int> desk = noweZgloszenia(1, QStringLiteral("2031-06-02"), biurowy);
        QCOMPARE(desk.size(), 1);
        // The case is only made where the desk gave the archive's keys.
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ),
                 (QMultiMap<QString, QString>{{QStringLiteral("1Ż"), QStringLiteral("Biurowy")}}));
        QCOMPARE(kluczZgloszenia(desk.first()), QStringLiteral("1Ż"));
        QCOMPARE(przeslij(QStringLiteral("P1.db"), true, serwer), QStringList());

        QVERIFY(otworzZ(serwer));
        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.przekluczone.size(), 2);
        const QMultiMap<QString, QString> klienciZ =
            wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ);
        const QMultiMap<QString, QString> zgloszeniaZ =
            wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kZ);
        const QString nowyBiurowy = klienciZ.key(QStringLiteral("Biurowy"));
        QVERIFY2(numer(nowyBiurowy, kZ) > 1, qPrintable(nowyBiurowy));
        QCOMPARE(klienciZ.value(QStringLiteral("1Ż")), QStringLiteral("Archiwalny"));

        // The archive's day only: K's copies of the desk's rows step aside, under K's letter.
        const QStringList przekluczoneK =
            przeslij(QStringLiteral("P2.db"), true, serwer, QStringLiteral("2031-06-01"));
        QCOMPARE(przekluczoneK.size(), 2);
        const QMultiMap<QString, QString> klienciK =
            wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), QString());
        const QString kopiaBiurowego = klienciK.key(QStringLiteral("Biurowy"));
        QVERIFY2(kopiaBiurowego.endsWith(kK), qPrintable(kopiaBiurowego));
        const QStringList kopieZgloszen =
            wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kK).keys();
        QCOMPARE(kopieZgloszen.size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT Data FROM TS_Zgloszenia WHERE IDUni=?"),
                       {kopieZgloszen.first()})
                     .toString(),
                 QStringLiteral("2031-06-02"));
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ)
                     .value(QStringLiteral("1Ż")),
                 QStringLiteral("Archiwalny"));

        // The whole package: every copy follows its row to the key Ż gave it last.
        QCOMPARE(przeslij(QStringLiteral("P3.db"), true, serwer), QStringList());
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ),
                 klienciZ);
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kZ),
                 zgloszeniaZ);
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kK),
                 (QMultiMap<QString, QString>{}));
        QCOMPARE(wartosci(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko")),
                 (QStringList{"Archiwalny", "Biurowy", "Kowy"}));
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());

        // And back: Ż holds each row once, as before.
        QCOMPARE(przeslij(QStringLiteral("P4.db"), false, serwer), QStringList());
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ),
                 klienciZ);
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kZ),
                 zgloszeniaZ);
        // A package brings the clients of its bookings: Kowy, who has none, stays at K.
        QCOMPARE(wartosci(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko")),
                 (QStringList{"Archiwalny", "Biurowy"}));
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 2);
    }

    // Office Ż's rows: 30 bookings and 10 clients, all from before the identity, office K
    // holding copies of each received then; Ż saved 12 of the bookings and 4 of the clients
    // again under 1.0.726, which wrote a database's identity beside their keys: Ż's own, or
    // (rows of a third office Ż had taken in under it) another's. K's whole package to Ż and
    // Ż's to K double nothing: each row is one row by its key, 30 and 10 at each office.
    void wiersze726JednymWierszem_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("obca");
        QTest::newRow("file, this database's identity") << false << false;
        QTest::newRow("file, another database's identity") << false << true;
        QTest::newRow("server, this database's identity") << true << false;
        QTest::newRow("server, another database's identity") << true << true;
    }
    void wiersze726JednymWierszem()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, obca);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(otworzZ(serwer));
        for (int n = 1; n <= 10; ++n) {
            const int klient = zapiszKlienta(QStringLiteral("K%1").arg(n));
            QVERIFY(klient > 0);
            QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-06-%1").arg(n, 2, 10, QLatin1Char('0')),
                                    klient)
                         .size(),
                     3);
        }
        // Saved before the identity: none, at Ż and in the copies K took.
        QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET ZrodloKlucza=NULL")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET ZrodloKlucza=NULL")));
        QCOMPARE(przeslij(QStringLiteral("P1.db"), true, serwer), QStringList());
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 30);

        QVERIFY(otworzZ(serwer));
        const QString baza =
            obca ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                 : value(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia")).toString();
        QVERIFY(!baza.isEmpty());
        QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET ZrodloKlucza=? WHERE ID IN (SELECT ID "
                                   "FROM TS_Klienci ORDER BY ID LIMIT 4)"),
                    {baza}));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET ZrodloKlucza=? WHERE ID IN (SELECT "
                                   "ID FROM TS_Zgloszenia ORDER BY ID LIMIT 12)"),
                    {baza}));
        const QMultiMap<QString, QString> klienciZ =
            wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ);
        const QMultiMap<QString, QString> zgloszeniaZ =
            wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kZ);

        QVERIFY(otworzK());
        QCOMPARE(przeslij(QStringLiteral("P2.db"), false, serwer), QStringList());
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 30);
        QCOMPARE(wierszy(QStringLiteral("TS_Klienci")), 10);
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko"), kZ),
                 klienciZ);
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kZ),
                 zgloszeniaZ);

        QCOMPARE(przeslij(QStringLiteral("P3.db"), true, serwer), QStringList());
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 30);
        QCOMPARE(wierszy(QStringLiteral("TS_Klienci")), 10);
        QCOMPARE(wierszeLitery(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Data"), kZ),
                 zgloszeniaZ);
    }

    // A client and a booking of office Ż saved before the identity (1Ż, none) and a client and
    // a booking a desk of Ż gave the same keys since (with identities), coming in from an
    // archive, or from a package another office (C) sends on: two rows each. The incoming
    // ones come in under 1Ż, the old ones take new keys of the letter and are named; taken
    // again, the file adds nothing.
    void staryWierszObokNowego_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("paczka");
        QTest::newRow("file, archive") << false << false;
        QTest::newRow("file, package") << false << true;
        QTest::newRow("server, archive") << true << false;
        QTest::newRow("server, package") << true << true;
    }
    void staryWierszObokNowego()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, paczka);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(openInstallation(env().path(QStringLiteral("A0")), kZ) && fx->wczytaj());
        const int nowy = zapiszKlienta(QStringLiteral("Nowy"));
        QVERIFY(nowy > 0);
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-06-01"), nowy).size(), 1);
        const QString plik = env().path(QStringLiteral("plik.db"));
        QVERIFY(build(plik, paczka ? BuildMode::Package : BuildMode::Archive));
        if (paczka)
            QVERIFY(changeFile(plik, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")},
                               kObcy));

        QVERIFY(otworzZ(serwer));
        QVERIFY(put(core::ConBaza(), QStringLiteral("TS_Klienci"), {"Nazwisko", "IDUni"},
                    {"Stary", "1Ż"}));
        const int stary =
            value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE Nazwisko='Stary'")).toInt();
        QVERIFY(put(core::ConBaza(), QStringLiteral("TS_Zgloszenia"), {"IDP", "Data", "IDUni"},
                    {stary, "2031-05-01", "1Ż"}));
        const auto przyjmijPlik = [&]() -> QStringList {
            if (paczka) {
                const WynikScalenia w = scal(plik);
                return w.ok ? w.przekluczone : QStringList{w.blad};
            }
            const WynikOdzyskania w = odzyskaj(plik);
            return w.ok ? w.przekluczone : QStringList{w.blad};
        };
        QCOMPARE(przyjmijPlik().size(), 2);
        QCOMPARE(value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE IDUni='1Ż'")).toString(),
                 QStringLiteral("Nowy"));
        QCOMPARE(value(QStringLiteral("SELECT Data FROM TS_Zgloszenia WHERE IDUni='1Ż'")).toString(),
                 QStringLiteral("2031-06-01"));
        const QString kluczStarego =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {stary}).toString();
        QVERIFY2(numer(kluczStarego, kZ) > 1, qPrintable(kluczStarego));
        QVERIFY(value(QStringLiteral("SELECT ZrodloKlucza FROM TS_Klienci WHERE ID=?"), {stary})
                    .isNull());
        QCOMPARE(wierszy(QStringLiteral("TS_Klienci")), 2);
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 2);

        QCOMPARE(przyjmijPlik(), QStringList());
        QCOMPARE(wierszy(QStringLiteral("TS_Klienci")), 2);
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 2);
    }

    // A client of an archive saved before keys and identities existed (neither) whose ID a
    // client here holds under a key of its own: two clients, the ID alone tells nothing. The
    // archive's comes in beside the one here, its booking pointing at it; the one here keeps
    // its name and key.
    void bezKluczaNieZaWierszZKluczem_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void bezKluczaNieZaWierszZKluczem()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(openInstallation(env().path(QStringLiteral("A0")), kZ) && fx->wczytaj());
        const int dawny = zapiszKlienta(QStringLiteral("Dawny"));
        QVERIFY(dawny > 0);
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-08-01"), dawny).size(), 1);
        const QString archiwum = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));
        QVERIFY(changeFile(archiwum,
                           {QStringLiteral("UPDATE TS_Klienci SET IDUni=NULL, ZrodloKlucza=NULL")},
                           kObcy));

        QVERIFY(otworzZ(serwer));
        const int tutejszy = zapiszKlienta(QStringLiteral("Tutejszy"));
        QCOMPARE(tutejszy, dawny);
        const QString klucz = value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"),
                                    {tutejszy})
                                  .toString();
        QVERIFY(!klucz.isEmpty());

        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(wartosci(QStringLiteral("TS_Klienci"), QStringLiteral("Nazwisko")),
                 QStringList({QStringLiteral("Dawny"), QStringLiteral("Tutejszy")}));
        QCOMPARE(value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE ID=?"), {tutejszy})
                     .toString(),
                 QStringLiteral("Tutejszy"));
        QCOMPARE(value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {tutejszy})
                     .toString(),
                 klucz);
        QCOMPARE(value(QStringLiteral("SELECT k.Nazwisko FROM TS_Zgloszenia z JOIN TS_Klienci k "
                                      "ON k.ID=z.IDP"))
                     .toString(),
                 QStringLiteral("Dawny"));
        QCOMPARE(wierszy(QStringLiteral("TS_Zgloszenia")), 1);
    }

    // Desks on either side of a server put back from its dump, both of 1.0.726: the first
    // saves bookings B1-B5 of client Kowal and archives; the dump is put back (the five are
    // gone), and the second desk takes four of the same keys for bookings A1-A4. The archive
    // restored after the upgrade brings all five back under their keys; the four rows saved
    // since stay, under new keys of the letter, each named in the closing message. Client
    // Kowal, the same in both, is one row. Restored again, the archive adds nothing.
    void kluczeDwochStanowisk726_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void kluczeDwochStanowisk726()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(otworzZ(serwer));
        const QString baza = value(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia")).toString();
        QVERIFY(!baza.isEmpty());
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        const QVector<int> b = noweZgloszenia(5, QStringLiteral("2031-07-01"), klient);
        QCOMPARE(b.size(), 5);
        QStringList klucze;
        for (int i = 0; i < b.size(); ++i) {
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=? WHERE ID=?"),
                        {QStringLiteral("B%1").arg(i + 1), b.at(i)}));
            klucze << kluczZgloszenia(b.at(i));
        }
        QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET ZrodloKlucza=?"), {baza}));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET ZrodloKlucza=?"), {baza}));
        const QString archiwum = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));

        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        for (int i = 0; i < 4; ++i)
            QVERIFY(put(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                        {"IDP", "Data", "Uwagi", "IDUni", "ZrodloKlucza"},
                        {klient, "2031-07-02", QStringLiteral("A%1").arg(i + 1), klucze.at(i),
                         baza}));

        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        const QStringList wszystkie{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "B5"};
        QCOMPARE(wartosci(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Uwagi")), wszystkie);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(value(QStringLiteral("SELECT Uwagi FROM TS_Zgloszenia WHERE IDUni=?"),
                           {klucze.at(i)})
                         .toString(),
                     QStringLiteral("B%1").arg(i + 1));
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(wierszy(QStringLiteral("TS_Klienci")), 1);
        QCOMPARE(w.przekluczone.size(), 4);
        const QString opisy = w.przekluczone.join(u'\n');
        for (int i = 0; i < 4; ++i) {
            const QString nowy =
                value(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE Uwagi=?"),
                      {QStringLiteral("A%1").arg(i + 1)})
                    .toString();
            QVERIFY2(numer(nowy, kZ) > 5, qPrintable(nowy));
            QVERIFY2(opisy.contains(nowy), qPrintable(nowy + QStringLiteral(" in ") + opisy));
        }

        const WynikOdzyskania znowu = odzyskaj(archiwum);
        QVERIFY2(znowu.ok, qPrintable(znowu.blad));
        QCOMPARE(znowu.przekluczone, QStringList());
        QCOMPARE(wartosci(QStringLiteral("TS_Zgloszenia"), QStringLiteral("Uwagi")), wszystkie);
        QCOMPARE(wierszy(QStringLiteral("TS_Klienci")), 1);
    }
};

QTEST_MAIN(TozsamoscTest)
#include "tst_tozsamosc.moc"
