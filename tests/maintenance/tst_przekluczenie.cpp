#include "KluczeTestSupport.h"

#include "core/PostepPracy.h"
#include "dictionaries/OpisWiersza.h"
#include "maintenance/Scalanie.h"

#include <QThread>
#include <QTimer>

#include <thread>

using namespace kluczetest;

namespace
{

// A progress display slow to paint, as on a loaded machine: each value takes longer than the
// pause between two servings of the window's events, so that the work serves them after each.
class WolnyPostep : public core::ArchiveProgress
{
public:
    void setVisible(bool v) override { widoczny << v; }
    void setValue(int procent) override
    {
        wartosci << procent;
        QThread::msleep(25);
    }
    void setStatus(const QString &t) override { statusy << t; }

    QList<bool> widoczny;
    QList<int> wartosci;
    QStringList statusy;
};

// `ile` rows of a table of the test's own numbers: ID od+i, surname `nazwisko` with i, key i and
// `litera` (a booking of client ID klient+i), for i from 1.
bool wiersze(const QString &tabela, int od, int ile, const QString &nazwisko,
             const QString &litera, int klient = 0)
{
    const QString liczby = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                                          "FROM n WHERE i<CAST(? AS INTEGER)) ");
    // The table and column names are the test's own constants.
    if (tabela == QLatin1String("TS_Klienci"))
        return sql(liczby + QStringLiteral("INSERT INTO TS_Klienci (ID, Nazwisko, Imie, "
                                           "Miejscowosc, IDUni) SELECT CAST(? AS INTEGER)+i, ? || "
                                           "CAST(i AS VARCHAR(10)), 'Jan', 'Kraków', CAST(i AS "
                                           "VARCHAR(10)) || ? FROM n"),
                   {ile, od, nazwisko, litera});
    return sql(liczby + QStringLiteral("INSERT INTO TS_Zgloszenia (ID, IDP, Data, Miejscowosc1, "
                                       "Miejscowosc2, IDUni) SELECT CAST(? AS INTEGER)+i, CAST(? "
                                       "AS INTEGER)+i, '2031-05-05', 'Kraków', 'Berlin', CAST(i "
                                       "AS VARCHAR(10)) || ? FROM n"),
               {ile, od, klient, litera});
}

QString kluczWiersza(const QString &tabela, qint64 id)
{
    // The table name is the test's own constant.
    return value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela), {id}).toString();
}

} // namespace

// The rows a restore or a merge finds under keys the archive's or the package's rows hold take
// new keys in batches: the same keys and the same lines as a row at a time gave, in the same
// order, with the progress moving and the windows served throughout.
class PrzekluczenieTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;

    TestEnvironment &env() { return fx->env; }

    // An installation of letter K, on a file or on a fresh server database, without clients and
    // bookings.
    bool otworz(bool serwer)
    {
        const QString dir = env().path(QStringLiteral("K"));
        QDir().mkpath(dir);
        core::state().KatalogProgramu = dir;
        core::state().KatalogDanych = dir;
        const bool ok = serwer ? env().openServerDatabase(QStringLiteral("kolvera_przeklucz"))
                               : openInstallation(dir, QStringLiteral("K"));
        return ok && sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='K'")) &&
               sql(QStringLiteral("DELETE FROM TS_Zgloszenia")) &&
               sql(QStringLiteral("DELETE FROM TS_Klienci")) && fx->wczytaj();
    }

    // przekluczZajete in a transaction of its own, committed; its lines to *opisy.
    bool przeklucz(const QList<Zajety> &zajete, QStringList *opisy)
    {
        core::Transaction tx(core::ConBaza());
        QString blad;
        QList<NowyKlucz> wpisy;
        if (!przekluczZajete(core::ConBaza(), zajete, QStringLiteral("z archiwum"), opisy, &wpisy,
                             &blad)) {
            qWarning("renaming: %s", qPrintable(blad));
            return false;
        }
        return tx.commit();
    }

private Q_SLOTS:
    void init() { fx = poczatekPrzypadku(); }
    void cleanup() { koniecPrzypadku(fx); }

    // Clients and bookings of several letters, one a key of digits alone, given in no order of
    // table or letter: every row takes a key of this installation's letter (K), whatever letter
    // it had, each table's rows from the giver in turn in the order given, and keeps its
    // identity; its line names it, its old and new key and the incoming row that holds the old
    // one, as the windows show them.
    void jakWierszPoWierszu_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void jakWierszPoWierszu()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(otworz(serwer));
        QSqlDatabase db = core::ConBaza();
        const QStringList k{"ID", "Nazwisko", "Imie", "Miejscowosc", "IDUni"};
        // The desk's rows (1 to 4) and the incoming rows that hold their keys (11 to 14).
        for (const QVariantList &w : QList<QVariantList>{
                 {1, "Nowak", "Jan", "Kraków", "5B"},
                 {2, "Lis", "Ewa", "Tarnów", "7C"},
                 {3, "Wrona", "Adam", QVariant(), "12"},
                 {4, "Kos", "Iza", "Bochnia", "6B"},
                 {11, "Obcy", "Pierwszy", "Kraków", "5B"},
                 {12, "Obcy", "Drugi", "Tarnów", "7C"},
                 {13, "Obcy", "Trzeci", QVariant(), "12"},
                 {14, "Obcy", "Czwarty", "Bochnia", "6B"}})
            QVERIFY(put(db, "TS_Klienci", k, w));
        const QStringList z{"ID", "IDP", "Data", "Miejscowosc1", "Lokalizacja1", "Miejscowosc2",
                            "IDUni"};
        for (const QVariantList &w : QList<QVariantList>{
                 {1, 1, "2031-05-05", "Kraków", QVariant(), "Berlin", "5B"},
                 {2, 2, "2031-05-06", QVariant(), "Tarnów", "Praga", "9C"},
                 {11, 11, "2031-05-07", "Kraków", QVariant(), "Wiedeń", "5B"},
                 {12, 12, "2031-05-08", QVariant(), QVariant(), QVariant(), "9C"}})
            QVERIFY(put(db, "TS_Zgloszenia", z, w));
        // Other rows of the letters, the giver's numbers to go above.
        QVERIFY(put(db, "TS_Klienci", k, {20, "Inny", "Jan", "Kraków", "7B"}));
        QVERIFY(put(db, "TS_Zgloszenia", z, {20, 20, "2031-05-09", "Kraków", {}, {}, "9B"}));
        TestEnvironment::znakKluczyJakPoZapisach();

        const QString kl = QStringLiteral("TS_Klienci");
        const QString zg = QStringLiteral("TS_Zgloszenia");
        const QList<Zajety> zajete{{zg, 1, 11, "5B"}, {kl, 2, 12, "7C"}, {kl, 1, 11, "5B"},
                                   {kl, 3, 13, "12"}, {zg, 2, 12, "9C"}, {kl, 4, 14, "6B"}};
        QStringList opisy;
        QVERIFY(przeklucz(zajete, &opisy));
        // In the order given, a table at a time: the clients 2, 1, 3, 4, then the bookings 1, 2.
        const QStringList nowe{kluczWiersza(kl, 2), kluczWiersza(kl, 1), kluczWiersza(kl, 3),
                               kluczWiersza(kl, 4), kluczWiersza(zg, 1), kluczWiersza(zg, 2)};
        const auto numer = [](const QString &klucz) { return klucz.chopped(1).toLongLong(); };
        for (qsizetype i = 0; i < nowe.size(); ++i) {
            QVERIFY2(nowe.at(i).endsWith(QLatin1Char('K')) && numer(nowe.at(i)) > 0,
                     qPrintable(nowe.at(i)));
            // A run of the giver's numbers for each table.
            if (i != 0 && i != 4)
                QCOMPARE(numer(nowe.at(i)), numer(nowe.at(i - 1)) + 1);
        }
        const QStringList linie{
            QStringLiteral("Klient Lis Ewa (Tarnów): klucz 7C zmieniony na %1\r(klucz 7C ma "
                           "teraz klient Obcy Drugi (Tarnów) z archiwum)"),
            QStringLiteral("Klient Nowak Jan (Kraków): klucz 5B zmieniony na %1\r(klucz 5B ma "
                           "teraz klient Obcy Pierwszy (Kraków) z archiwum)"),
            QStringLiteral("Klient Wrona Adam: klucz 12 zmieniony na %1\r(klucz 12 ma teraz "
                           "klient Obcy Trzeci z archiwum)"),
            QStringLiteral("Klient Kos Iza (Bochnia): klucz 6B zmieniony na %1\r(klucz 6B ma "
                           "teraz klient Obcy Czwarty (Bochnia) z archiwum)"),
            QStringLiteral("Zgłoszenie z dnia 2031-05-05 (Nowak Jan, Kraków - Berlin): klucz 5B "
                           "zmieniony na %1\r(klucz 5B ma teraz zgłoszenie z dnia 2031-05-07 "
                           "(Obcy Pierwszy, Kraków - Wiedeń) z archiwum)"),
            QStringLiteral("Zgłoszenie z dnia 2031-05-06 (Lis Ewa, Tarnów - Praga): klucz 9C "
                           "zmieniony na %1\r(klucz 9C ma teraz zgłoszenie z dnia 2031-05-08 "
                           "(Obcy Drugi) z archiwum)")};
        QStringList oczekiwane;
        for (qsizetype i = 0; i < linie.size(); ++i)
            oczekiwane << linie.at(i).arg(nowe.at(i));
        QCOMPARE(opisy, oczekiwane);
        // The renamed rows keep their identities (none here), the incoming rows theirs.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE ZrodloKlucza IS NOT "
                                      "NULL")).toInt(),
                 0);
    }

    // A renaming of thousands of rows: the progress shows it, from its start to its end, and
    // the window's events are served while it works, not only after it.
    void duzeNaZywo_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void duzeNaZywo()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        // Several of a server's batches, which are larger than a file's.
        const int kIle = serwer ? 5000 : 1200;
        QVERIFY(otworz(serwer));
        // The desk's clients and bookings (IDs 1 to kIle, keys 1D to kIleD), the incoming ones
        // that hold their keys (above 100000).
        const QString kl = QStringLiteral("TS_Klienci");
        const QString zg = QStringLiteral("TS_Zgloszenia");
        QVERIFY(wiersze(kl, 0, kIle, QStringLiteral("Nowy"), QStringLiteral("D")));
        QVERIFY(wiersze(kl, 100000, kIle, QStringLiteral("Obcy"), QStringLiteral("D")));
        QVERIFY(wiersze(zg, 0, kIle, {}, QStringLiteral("D"), 0));
        QVERIFY(wiersze(zg, 100000, kIle, {}, QStringLiteral("D"), 100000));
        TestEnvironment::znakKluczyJakPoZapisach();
        QList<Zajety> zajete;
        for (const QString &t : {kl, zg})
            for (int i = 1; i <= kIle; ++i)
                zajete.append({t, i, 100000 + i, QString::number(i) + QLatin1Char('D')});

        WolnyPostep postep;
        core::state().postep = &postep;
        QList<int> przyZdarzeniach; // the progress shown at each serving of the events
        QTimer zegar;
        zegar.setInterval(0);
        connect(&zegar, &QTimer::timeout, this, [&] {
            przyZdarzeniach << (postep.wartosci.isEmpty() ? -1 : postep.wartosci.last());
        });
        zegar.start();
        QStringList opisy;
        const bool ok = przeklucz(zajete, &opisy);
        zegar.stop();
        core::state().postep = nullptr;
        QVERIFY(ok);

        // Over many batches: each table's keys one run of numbers of this installation's letter
        // in the order of the rows, and its lines in that order.
        QCOMPARE(opisy.size(), 2 * kIle);
        for (const QString &t : {kl, zg}) {
            const bool klienci = t == kl;
            const qint64 pierwszy = numer(kluczWiersza(t, 1), QStringLiteral("K"));
            QVERIFY2(pierwszy > 0, qPrintable(kluczWiersza(t, 1)));
            for (int i = 1; i <= kIle; ++i) {
                const QString nowy = QString::number(pierwszy + i - 1) + QLatin1Char('K');
                QCOMPARE(kluczWiersza(t, i), nowy);
                const QString stary = QString::number(i) + QLatin1Char('D');
                const QString linia =
                    klienci ? QStringLiteral("Klient Nowy%1 Jan (Kraków): klucz %2 zmieniony na "
                                             "%3\r(klucz %2 ma teraz klient Obcy%1 Jan (Kraków) "
                                             "z archiwum)")
                                  .arg(i)
                                  .arg(stary, nowy)
                            : QStringLiteral("Zgłoszenie z dnia 2031-05-05 (Nowy%1 Jan, Kraków - "
                                             "Berlin): klucz %2 zmieniony na %3\r(klucz %2 ma "
                                             "teraz zgłoszenie z dnia 2031-05-05 (Obcy%1 Jan, "
                                             "Kraków - Berlin) z archiwum)")
                                  .arg(i)
                                  .arg(stary, nowy);
                QCOMPARE(opisy.at((klienci ? 0 : kIle) + i - 1), linia);
            }
        }
        // The progress moves from the start to the end, and the bar is hidden at the end.
        QVERIFY2(postep.wartosci.size() >= 5, qPrintable(QString::number(postep.wartosci.size())));
        QVERIFY(std::is_sorted(postep.wartosci.cbegin(), postep.wartosci.cend()));
        QCOMPARE(postep.wartosci.last(), 100);
        QVERIFY(postep.statusy.contains(QStringLiteral("Nowe klucze")));
        QCOMPARE(postep.widoczny, QList<bool>({true, false}));
        // The events served at the progress of the first half and of the second.
        const QSet<int> przy(przyZdarzeniach.cbegin(), przyZdarzeniach.cend());
        QVERIFY2(std::any_of(przy.cbegin(), przy.cend(), [](int p) { return p >= 0 && p < 50; }),
                 qPrintable(QString::number(przyZdarzeniach.size())));
        QVERIFY(std::any_of(przy.cbegin(), przy.cend(), [](int p) { return p >= 50; }));
    }

    // The list of renamed rows as written is read back whole, entry by entry in the order
    // written, over more entries than one statement takes: every text to the letter, with the
    // quotes, backslashes, line ends and letters a description may hold, an empty one empty.
    void listaJakZapisana_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void listaJakZapisana()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(otworz(serwer));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_NoweKlucze")));
        QList<NowyKlucz> wpisy;
        for (int i = 1; i <= 10234; ++i)
            wpisy.append({{}, {},
                          i % 3 ? QStringLiteral("TS_Zgloszenia") : QStringLiteral("TS_Klienci"),
                          QStringLiteral("%1Ż").arg(i), QStringLiteral("%1K").arg(100000 + i),
                          QStringLiteral("Zgłoszenie z dnia 2031-05-05 (\"Łoś\" \\ %1,\r"
                                         "Kraków\t- Zürich)")
                              .arg(i),
                          i % 7 ? QStringLiteral("Klient Obcy%1 {\"a\":[1]} '%1'").arg(i)
                                : QString()});
        {
            core::Transaction tx(core::ConBaza());
            QString blad;
            QVERIFY2(zapiszNoweKlucze(core::ConBaza(), QStringLiteral("Odzyskanie archiwum"),
                                      &wpisy, &blad),
                     qPrintable(blad));
            QVERIFY(tx.commit());
        }
        QList<NowyKlucz> przeczytane;
        QString blad;
        QVERIFY2(czytajNoweKlucze(core::ConBaza(), &przeczytane, &blad), qPrintable(blad));
        QCOMPARE(przeczytane.size(), wpisy.size());
        for (qsizetype i = 0; i < wpisy.size(); ++i) {
            const NowyKlucz &a = wpisy.at(i);
            const NowyKlucz &b = przeczytane.at(i);
            QCOMPARE(QStringList({b.kiedy, b.operacja, b.tabela, b.staryKlucz, b.nowyKlucz,
                                  b.wiersz, b.przyjety}),
                     QStringList({a.kiedy, a.operacja, a.tabela, a.staryKlucz, a.nowyKlucz,
                                  a.wiersz, a.przyjety}));
        }
        QCOMPARE(przeczytane.first().operacja, QStringLiteral("Odzyskanie archiwum"));
        QCOMPARE(przeczytane.first().kiedy.size(), 19);
    }

    // The descriptions of many rows at once are those of each row alone, for every table that
    // names another row or none, a row that is not there and one whose reference is empty; with
    // texts Null, empty, cut where long, with blanks around, quotes, backslashes, control
    // characters, letters beyond ASCII and beyond 16 bits, and "null" as a name; an ID asked
    // twice; more rows than one statement reads; one describer for table after table, the same
    // table again.
    void opisyJakPojedynczo_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void opisyJakPojedynczo()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(otworz(serwer));
        QSqlDatabase db = core::ConBaza();
        const QString dlugie = QStringLiteral("Żółtobrzuchowska-Wąsowicz Zażółć Gęślą Jaź");
        QCOMPARE(dlugie.size(), 42);
        const QString cudzyslowy = QStringLiteral("O\"Brien \\ \"null\" \\\\");
        const QString sterujace = QStringLiteral("Tab\tnowa\nlinia\x01\x1f");
        const QString pozaBmp = QStringLiteral("Łódź \U0001F69A");
        QVERIFY(put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "Miejscowosc"},
                    {1, "Nowak", "Jan", "Kraków"}));
        QVERIFY(put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "Miejscowosc"},
                    {2, dlugie, QStringLiteral(" \tZażółć  "), QVariant()}));
        QVERIFY(put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "Miejscowosc"},
                    {3, cudzyslowy, "null", pozaBmp}));
        QVERIFY(put(db, "TS_Klienci", {"ID", "Nazwisko", "Miejscowosc"}, {4, sterujace, ""}));
        QVERIFY(put(db, "TS_Klienci", {"ID", "Kod"}, {5, "00-001"}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "IDP", "Data", "Lokalizacja1", "Miejscowosc2"},
                    {1, 1, "2031-05-05", "Rynek 1", "Berlin"}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "IDP", "Data"}, {2, 999, "2031-05-06"}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "Data"}, {3, "2031-05-07"}));
        QVERIFY(put(db, "TS_Zgloszenia",
                    {"ID", "IDP", "Data", "Miejscowosc1", "Lokalizacja1", "Miejscowosc2",
                     "Lokalizacja2"},
                    {4, 3, "2031-05-08", "", dlugie + dlugie + pozaBmp, "", "  Wien  "}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "IDP", "Miejscowosc1"}, {5, 2, cudzyslowy}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "IDP", "Data", "Miejscowosc2"},
                    {6, 4, "2031-05-10", sterujace}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "IDP", "Data"}, {7, 5, "2031-05-11"}));
        QVERIFY(put(db, "TS_Kraj", {"ID", "Kraj"}, {501, "Czechy"}));
        QVERIFY(put(db, "TS_Kraj", {"ID", "Kraj"}, {502, dlugie}));
        QVERIFY(put(db, "TS_Region", {"ID", "IDP", "Region"}, {501, 501, "Morawy"}));
        QVERIFY(put(db, "TS_Region", {"ID", "IDP", "Region"}, {502, 999, "Nigdzie"}));
        QVERIFY(put(db, "TS_Region", {"ID", "IDP", "Region"}, {503, 502, cudzyslowy}));
        QVERIFY(put(db, "TS_Region", {"ID", "Region"}, {504, pozaBmp}));
        QVERIFY(put(db, "TS_Auta", {"ID", "Rejestracja"}, {501, "KR 12345"}));
        QVERIFY(put(db, "TS_Auta", {"ID", "Rejestracja"}, {502, " \"A\\B\" "}));
        QVERIFY(put(db, "TS_Kierowcy", {"ID", "Opis"}, {501, "Kowal"}));
        QVERIFY(put(db, "TS_Kierowcy", {"ID", "Opis"}, {502, "null"}));
        QVERIFY(put(db, "TS_Auto_Kierowca", {"ID", "Data", "IDA", "IDK"},
                    {501, "2031-05-05", 501, 501}));
        QVERIFY(put(db, "TS_Auto_Kierowca", {"ID", "Data", "IDA", "IDK"},
                    {502, "2031-05-06", 999, 501}));
        QVERIFY(put(db, "TS_Auto_Kierowca", {"ID", "IDA", "IDK"}, {503, 502, 502}));
        QVERIFY(put(db, "TS_Ulubione", {"ID", "Nazwa"}, {501, "Mapa"}));
        QVERIFY(put(db, "TS_Ulubione", {"ID", "Nazwa"}, {502, dlugie + cudzyslowy}));
        QVERIFY(put(db, "TS_Wektor", {"ID", "UserN"}, {501, pozaBmp}));
        // More clients and bookings than one statement of a file reads, as many as a renaming
        // may describe at once on a server; each booking of its own client, the last client
        // missing.
        QVERIFY(wiersze(QStringLiteral("TS_Klienci"), 1000, 2499, QStringLiteral("Klient"),
                        QStringLiteral("X")));
        QVERIFY(wiersze(QStringLiteral("TS_Zgloszenia"), 1000, 2500, QString(),
                        QStringLiteral("X"), 1000));

        // The texts of rows alone, as the windows name them.
        const struct {
            const char *tabela;
            qint64 id;
            QString co;
        } oczekiwane[] = {
            {"TS_Klienci", 2,
             QStringLiteral("Klient ") + dlugie.left(40) + QStringLiteral("\u2026 Zażółć")},
            {"TS_Klienci", 3, QStringLiteral("Klient ") + cudzyslowy + QStringLiteral(" null (") +
                                  pozaBmp + QLatin1Char(')')},
            {"TS_Klienci", 5, QStringLiteral("Klient ")},
            {"TS_Klienci", 987654, QStringLiteral("Klient nr 987654")},
            {"TS_Zgloszenia", 2, QStringLiteral("Zgłoszenie z dnia 2031-05-06")},
            {"TS_Zgloszenia", 4,
             QStringLiteral("Zgłoszenie z dnia 2031-05-08 (") + cudzyslowy +
                 QStringLiteral(" null, ") + dlugie.left(40) +
                 QStringLiteral("\u2026 - Wien)")},
            {"TS_Zgloszenia", 5,
             QStringLiteral("Zgłoszenie z dnia  (") + dlugie.left(40) +
                 QStringLiteral("\u2026 Zażółć, ") + cudzyslowy + QStringLiteral(" - )")},
            {"TS_Zgloszenia", 6,
             QStringLiteral("Zgłoszenie z dnia 2031-05-10 (") + sterujace +
                 QStringLiteral(",  - ") + sterujace + QLatin1Char(')')},
            {"TS_Zgloszenia", 3500,
             QStringLiteral("Zgłoszenie z dnia 2031-05-05 (Kraków - Berlin)")},
            {"TS_Region", 503,
             QStringLiteral("Region \"") + cudzyslowy + QStringLiteral("\" (") + dlugie.left(40) +
                 QStringLiteral("\u2026)")},
            {"TS_Auto_Kierowca", 503, QStringLiteral("Kierowca pojazdu \"A\\B\" z dnia ")},
            {"TS_Kierowcy", 502, QStringLiteral("Kierowca \u201enull\u201d")},
            {"TS_Wektor", 501,
             QStringLiteral("Uprawnienia użytkownika \u201e") + pozaBmp + QStringLiteral("\u201d")},
        };
        for (const auto &o : oczekiwane)
            QCOMPARE(dictionaries::opisWiersza(db, QString::fromLatin1(o.tabela), o.id).co, o.co);

        dictionaries::OpisyWierszy jeden(db);
        for (int runda = 0; runda < 2; ++runda) {
            for (const QString &t :
                 {QStringLiteral("TS_Zgloszenia"), QStringLiteral("TS_Klienci"),
                  QStringLiteral("TS_Region"), QStringLiteral("TS_Kraj"),
                  QStringLiteral("TS_Auta"), QStringLiteral("TS_Kierowcy"),
                  QStringLiteral("TS_Auto_Kierowca"), QStringLiteral("TS_Ulubione"),
                  QStringLiteral("TS_Ustawienia"), QStringLiteral("TS_Wektor")}) {
                QList<qint64> ids;
                QSqlQuery q(db);
                // The table names are the test's own constants.
                QVERIFY(q.exec(QStringLiteral("SELECT ID FROM %1").arg(t)));
                while (q.next())
                    ids << q.value(0).toLongLong();
                // An ID not there, the first asked again at the end and in the middle.
                ids << 987654 << (ids.isEmpty() ? 1 : ids.first());
                ids.insert(ids.size() / 2, ids.last());
                const QVector<dictionaries::OpisWartosci> razem =
                    dictionaries::opisyWierszy(db, t, ids);
                const QVector<dictionaries::OpisWartosci> tymSamym = jeden.opisz(t, ids);
                QCOMPARE(razem.size(), ids.size());
                QCOMPARE(tymSamym.size(), ids.size());
                for (qsizetype i = 0; i < ids.size(); ++i) {
                    const dictionaries::OpisWartosci sam =
                        dictionaries::opisWiersza(db, t, ids.at(i));
                    QCOMPARE(razem.at(i).co, sam.co);
                    QCOMPARE(razem.at(i).gdzie, sam.gdzie);
                    QCOMPARE(tymSamym.at(i).co, sam.co);
                    QCOMPARE(tymSamym.at(i).gdzie, sam.gdzie);
                }
            }
        }
    }

    // A renaming describes batch after batch of bookings of the same clients: a client is read
    // once for them all, not again for each batch that names it. The server counts the rows
    // each table gave the transaction so far.
    void opisyCzytajaKlientaRaz()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(otworz(true));
        QSqlDatabase db = core::ConBaza();
        QVERIFY(wiersze(QStringLiteral("TS_Klienci"), 1000, 60, QStringLiteral("Klient"),
                        QStringLiteral("X")));
        // Two batches' bookings of the same clients, 1001 to 1060; the second batch also names
        // a client that is not there.
        QVERIFY(wiersze(QStringLiteral("TS_Zgloszenia"), 2000, 60, QString(), QStringLiteral("X"),
                        1000));
        QVERIFY(wiersze(QStringLiteral("TS_Zgloszenia"), 3000, 60, QString(), QStringLiteral("Y"),
                        1000));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "IDP", "Data"}, {3100, 999, "2031-05-06"}));
        QList<qint64> pierwsza;
        QList<qint64> druga{3100};
        for (int i = 1; i <= 60; ++i) {
            pierwsza << 2000 + i;
            druga << 3000 + i;
        }
        core::Transaction tx(db);
        const auto klienciPodani = [] {
            return value(QStringLiteral("SELECT COALESCE(seq_tup_read, 0) + "
                                        "COALESCE(idx_tup_fetch, 0) FROM pg_stat_xact_user_tables "
                                        "WHERE relid = CAST('TS_Klienci' AS regclass)"))
                .toLongLong();
        };
        dictionaries::OpisyWierszy opisy(db);
        const qint64 przed = klienciPodani();
        QCOMPARE(opisy.opisz(QStringLiteral("TS_Zgloszenia"), pierwsza).size(), 60);
        const qint64 poPierwszej = klienciPodani();
        QVERIFY2(poPierwszej - przed >= 60, QByteArray::number(poPierwszej - przed).constData());
        const QVector<dictionaries::OpisWartosci> drugie =
            opisy.opisz(QStringLiteral("TS_Zgloszenia"), druga);
        QCOMPARE(klienciPodani(), poPierwszej);
        QCOMPARE(drugie.size(), druga.size());
        QCOMPARE(drugie.at(0).co, QStringLiteral("Zgłoszenie z dnia 2031-05-06"));
        for (qsizetype i = 0; i < druga.size(); ++i)
            QCOMPARE(drugie.at(i).co,
                     dictionaries::opisWiersza(db, QStringLiteral("TS_Zgloszenia"), druga.at(i)).co);
        QVERIFY(drugie.at(1).co.contains(QStringLiteral("Klient1 Jan")));
    }

    // The texts of rows read are made from the rows as read, on another thread, sending no
    // statement: rows changed in the database after the reading do not show. A row not read
    // gives no texts at all, where a reader would read it.
    void opisyCzytaneBezZapytan_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void opisyCzytaneBezZapytan()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(otworz(serwer));
        QSqlDatabase db = core::ConBaza();
        QVERIFY(wiersze(QStringLiteral("TS_Klienci"), 1000, 300, QStringLiteral("Klient"),
                        QStringLiteral("X")));
        QVERIFY(wiersze(QStringLiteral("TS_Zgloszenia"), 2000, 300, QString(), QStringLiteral("X"),
                        1000));
        const QString zg = QStringLiteral("TS_Zgloszenia");
        // The bookings, one not there, one asked twice.
        QList<qint64> ids{2001, 987654};
        for (int i = 2; i <= 300; ++i)
            ids << 2000 + i;
        ids << 2001;
        QStringList przed;
        for (const qint64 id : std::as_const(ids))
            przed << dictionaries::opisWiersza(db, zg, id).co;
        QCOMPARE(przed.at(1), QStringLiteral("Zgłoszenie nr 987654"));
        QCOMPARE(przed.at(2),
                 QStringLiteral("Zgłoszenie z dnia 2031-05-05 (Klient2 Jan, Kraków - Berlin)"));

        dictionaries::OpisyWierszy opisy(db);
        opisy.czytaj(zg, ids);
        QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET Nazwisko='Inny'")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET Data='2040-01-01'")));
        std::optional<QVector<dictionaries::OpisWartosci>> teksty;
        std::thread([&] { teksty = opisy.opiszCzytane(zg, ids); }).join();
        QVERIFY(teksty);
        QCOMPARE(teksty->size(), ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QCOMPARE(teksty->at(i).co, przed.at(i));
            QCOMPARE(teksty->at(i).gdzie, QStringLiteral("Popraw dane w oknie zgłoszenia"));
        }
        QVERIFY(!opisy.opiszCzytane(zg, {2001, 2002, 3000}));
        QVERIFY(!opisy.opiszCzytane(QStringLiteral("TS_Klienci"), {999999}));
        // opisz reads the bookings again, as they are now (the clients they name it keeps).
        QCOMPARE(opisy.opisz(zg, {2002}).at(0).co,
                 QStringLiteral("Zgłoszenie z dnia 2040-01-01 (Klient2 Jan, Kraków - Berlin)"));
    }

    // A database file keeps any value in a column: a booking naming its client by a text the
    // reader of many rows does not read is described as a row alone would be, in its place.
    void opisWierszaNiePrzeczytanego()
    {
        QVERIFY(otworz(false));
        QSqlDatabase db = core::ConBaza();
        const QString zg = QStringLiteral("TS_Zgloszenia");
        QVERIFY(put(db, "TS_Klienci", {"ID", "Nazwisko", "Imie", "Miejscowosc", "IDUni"},
                    {1, "Nowak", "Jan", "Kraków", "5B"}));
        const QStringList z{"ID", "IDP", "Data", "Miejscowosc1", "Miejscowosc2", "IDUni"};
        for (const QVariantList &w : QList<QVariantList>{
                 {1, 1, "2031-05-05", "Kraków", "Berlin", "5B"},
                 {2, "Nowak", "2031-05-06", "Tarnów", "Praga", "6B"},
                 {3, 1, "2031-05-07", "Bochnia", "Wiedeń", "7B"},
                 {11, 1, "2031-05-08", "Kraków", "Berlin", "5B"},
                 {12, 1, "2031-05-09", "Tarnów", "Praga", "6B"},
                 {13, "Nowak", "2031-05-10", "Bochnia", "Wiedeń", "7B"}})
            QVERIFY(put(db, "TS_Zgloszenia", z, w));
        QCOMPARE(value(QStringLiteral("SELECT typeof(IDP) FROM TS_Zgloszenia WHERE ID=2")),
                 QVariant(QStringLiteral("text")));
        TestEnvironment::znakKluczyJakPoZapisach();
        QStringList przed;
        for (const qint64 id : {1, 2, 3, 11, 12, 13})
            przed << dictionaries::opisWiersza(db, zg, id).co;
        QCOMPARE(przed.at(0),
                 QStringLiteral("Zgłoszenie z dnia 2031-05-05 (Nowak Jan, Kraków - Berlin)"));
        QStringList opisy;
        QVERIFY(przeklucz({{zg, 1, 11, "5B"}, {zg, 2, 12, "6B"}, {zg, 3, 13, "7B"}}, &opisy));
        QStringList oczekiwane;
        for (int i = 0; i < 3; ++i) {
            const QString stary = QString::number(5 + i) + QLatin1Char('B');
            QString przyjety = przed.at(3 + i);
            przyjety[0] = przyjety.at(0).toLower();
            oczekiwane << przed.at(i) + QStringLiteral(": klucz ") + stary +
                              QStringLiteral(" zmieniony na ") + kluczWiersza(zg, 1 + i) +
                              QStringLiteral("\r(klucz ") + stary + QStringLiteral(" ma teraz ") +
                              przyjety + QStringLiteral(" z archiwum)");
        }
        QCOMPARE(opisy, oczekiwane);
    }

    // A server database of an older version may lack a column an index of this version names:
    // the renaming writes its rows all the same.
    void serwerBezKolumnyIndeksu()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(otworz(true));
        QSqlDatabase db = core::ConBaza();
        QVERIFY(sql(QStringLiteral("ALTER TABLE TS_Zgloszenia DROP COLUMN NrZP")));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "Data", "IDUni"}, {1, "2031-05-05", "7C"}));
        QVERIFY(put(db, "TS_Zgloszenia", {"ID", "Data", "IDUni"}, {2, "2031-05-06", "7C"}));
        QStringList opisy;
        QVERIFY(przeklucz({{QStringLiteral("TS_Zgloszenia"), 1, 2, QStringLiteral("7C")}}, &opisy));
        QCOMPARE(opisy.size(), 1);
        const QString nowy = kluczWiersza(QStringLiteral("TS_Zgloszenia"), 1);
        QVERIFY2(!nowy.isEmpty() && nowy != QLatin1String("7C"), qPrintable(nowy));
        QCOMPARE(kluczWiersza(QStringLiteral("TS_Zgloszenia"), 2), QStringLiteral("7C"));
        QVERIFY(opisy.constFirst().contains(QStringLiteral(" zmieniony na ") + nowy));
    }
};

QTEST_MAIN(PrzekluczenieTest)
#include "tst_przekluczenie.moc"
