#include "KluczeTestSupport.h"
#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "lists/PoleceniaDane.h"

#include <QDeadlineTimer>
#include <QSqlRecord>

#include <atomic>
#include <thread>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;
using namespace kluczetest;

namespace
{

const QString kSerwer = QStringLiteral("kolvera_przyjecie");

// Each booking's key and the key of the client it points at ("-" for none), as a database
// holds them: the invariant of rows that came in is that this pairing is the file's.
QMap<QString, QString> klienciZgloszen(QSqlDatabase db)
{
    QMap<QString, QString> out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT z.IDUni, k.IDUni FROM TS_Zgloszenia z LEFT JOIN TS_Klienci "
                               "k ON k.ID=z.IDP")))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next())
        out.insert(q.value(0).toString(),
                   q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
    return out;
}

QMap<QString, QString> klienciZgloszenPliku(const QString &path)
{
    QMap<QString, QString> out;
    {
        QSqlDatabase db = openOwn(kObcy, path);
        out = klienciZgloszen(db);
    }
    core::closeConnection(kObcy);
    return out;
}

// Bookings of the main database whose client is not there.
int sieroty()
{
    return value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia z WHERE z.IDP IS NOT NULL "
                                "AND NOT EXISTS (SELECT 1 FROM TS_Klienci k WHERE k.ID=z.IDP)"))
        .toInt();
}

} // namespace

// What a row that comes in from an archive or a package is in the database that takes it: the
// row of its key wherever it has one, and every row it points at is what the restore took for
// the row the file points at.
class PrzyjecieTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;
    QString dirF;
    QString dirT;

    TestEnvironment &env() { return fx->env; }

    // The office's own file F (letter A): the seed's clients 1A 2A 3B 4A and bookings, with the
    // mark its saves leave.
    bool otworzF() { return openInstallation(dirF, QStringLiteral("A")) && fx->wczytaj(); }

    // The database T the office's data are taken into, as a desk in folder T opens it: a
    // server database or a file; `nowa` starts it afresh.
    bool otworzT(bool serwer, bool nowa)
    {
        core::closeConnection(core::kConBaza);
        QDir().mkpath(dirT);
        core::CoreState &s = core::state();
        s.KatalogProgramu = dirT;
        s.KatalogDanych = dirT;
        if (!serwer)
            return openInstallation(dirT, nowa ? QStringLiteral("T") : litera()) && fx->wczytaj();
        if (nowa)
            return env().openServerDatabase(kSerwer) && fx->wczytaj();
        s.TypBazy = 2;
        s.NazwaBazySQL = kSerwer;
        core::OpenBaza(0);
        if (s.WynikOK != -1)
            return false;
        core::UpgradeBaza();
        core::UstawDomyslne();
        return fx->wczytaj();
    }

    // A file of F as it stands: its archive, or its package as another office (letter C) that
    // had the rows sends them back (a package of the database's own letter is refused).
    QString plikF(const QString &name, bool paczka)
    {
        const QString path = env().path(name);
        if (!build(path, paczka ? BuildMode::Package : BuildMode::Archive))
            return QString();
        if (paczka &&
            !changeFile(path, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kObcy))
            return QString();
        return path;
    }

    // F archived; T made afresh, holding first a client of its own at ID 1 (1C), and rebuilt
    // from that archive, so that F's clients have other IDs in T than in F.
    bool tOdbudowaneZF(bool serwer)
    {
        if (!otworzF() || !seed(core::ConBaza()))
            return false;
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x1 = plikF(QStringLiteral("X1.db"), false);
        if (x1.isEmpty() || !otworzT(serwer, true) ||
            !put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {1, "Obcy", "1C"}))
            return false;
        const WynikOdzyskania w = odzyskaj(x1);
        if (!w.ok)
            qWarning("X1: %s", qPrintable(w.blad));
        return w.ok;
    }

private Q_SLOTS:
    void init()
    {
        fx = poczatekPrzypadku();
        dirF = env().path(QStringLiteral("F"));
        dirT = env().path(QStringLiteral("T"));
    }
    void cleanup() { koniecPrzypadku(fx); }

    // A newer file of the office taken into a database rebuilt from an older one, whose
    // clients took other IDs there: F's new client (ID 5, which names 4A in T) comes in and
    // his booking points at him, and F's new booking of an old client (1A, ID 1 in F, which
    // names T's own client 1C) points at 1A; every booking names the client the file names.
    void wierszeNowszegoPliku_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("paczka");
        QTest::newRow("file, archive restored") << false << false;
        QTest::newRow("file, package merged") << false << true;
        QTest::newRow("server, archive restored") << true << false;
        QTest::newRow("server, package merged") << true << true;
    }
    void wierszeNowszegoPliku()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, paczka);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(tOdbudowaneZF(serwer));
        const qint64 obcy =
            value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni='1C'")).toLongLong();
        QVERIFY(otworzF());
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "Miejscowosc", "IDUni"},
                    {5, "Nowy", "Jasło", "5A"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"},
                    {13, 5, "2020-04-03", "13A"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"},
                    {14, 1, "2020-04-04", "14A"}));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x2 = plikF(QStringLiteral("X2.db"), paczka);
        QVERIFY(!x2.isEmpty());
        const QMap<QString, QString> wPliku = klienciZgloszenPliku(x2);
        QCOMPARE(wPliku.value("13A"), "5A");
        QCOMPARE(wPliku.value("14A"), "1A");

        QVERIFY(otworzT(serwer, false));
        QCOMPARE(przyjmij(x2, paczka), QString());
        const QMap<QString, QString> wBazie = klienciZgloszen(core::ConBaza());
        for (auto it = wPliku.cbegin(); it != wPliku.cend(); ++it)
            QCOMPARE(wBazie.value(it.key()) + " of " + it.key(), it.value() + " of " + it.key());
        QCOMPARE(kluczeTabeli(QStringLiteral("TS_Klienci")),
                 (QSet<QString>{"1C", "1A", "2A", "3B", "4A", "5A"}));
        QCOMPARE(
            value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE IDUni='5A'")).toString(),
            QStringLiteral("Nowy"));
        QCOMPARE(
            value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDP=?"), {obcy}).toInt(),
            0);
        QCOMPARE(sieroty(), 0);
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // An office moves to a new database T, and a desk there that did not know the office's
    // mark saves a client and two bookings before the office's archive is restored, under keys
    // the archive holds too. Both are kept: every archive row comes in under its key and pairs
    // as in the file; the desk's rows stay, with their client, under new keys, each named in
    // the closing message beside the archive's row of its old key. Restored again, the archive
    // adds nothing and moves no key.
    // A package another office sends back with the office's rows, the same way: the rows,
    // saved before keys had marks, carry none, and the desk's rows carry the marks of their
    // givings, so nothing tells them for one.
    void kluczZajetyPrzedOdzyskaniem_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("paczka");
        QTest::newRow("file, archive restored") << false << false;
        QTest::newRow("server, archive restored") << true << false;
        QTest::newRow("file, package merged") << false << true;
        QTest::newRow("server, package merged") << true << true;
    }
    void kluczZajetyPrzedOdzyskaniem()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, paczka);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(otworzF() && seed(core::ConBaza()));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x1 = plikF(QStringLiteral("X1.db"), paczka);
        QVERIFY(!x1.isEmpty());
        // The archive restored or the package merged: the lines naming the rows given new keys.
        const auto przyjmijX1 = [&x1, paczka](QStringList *przekluczone) -> QString {
            if (paczka) {
                const WynikScalenia w = scal(x1);
                *przekluczone = w.przekluczone;
                return w.ok ? QString() : w.blad + QLatin1Char(' ');
            }
            const WynikOdzyskania w = odzyskaj(x1);
            *przekluczone = w.przekluczone;
            return w.ok ? QString() : w.blad + QLatin1Char(' ');
        };
        const QMap<QString, QString> wPliku = klienciZgloszenPliku(x1);

        // Desk 2, without the office's mark, on the new database of the office's letter.
        QVERIFY(otworzT(serwer, true));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='A'")));
        QVERIFY(fx->wczytaj());
        const int klient = zapiszKlienta(QStringLiteral("Biurowy"));
        QVERIFY(klient > 0);
        const QVector<int> zgloszenia = noweZgloszenia(2, QStringLiteral("2031-06-01"), klient);
        QCOMPARE(zgloszenia.size(), 2);
        const QString kluczKlienta =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString();
        const QStringList kluczeDesku{kluczZgloszenia(zgloszenia.at(0)),
                                      kluczZgloszenia(zgloszenia.at(1))};
        // The case is only made where the desk's keys are the archive's.
        QVERIFY2(wPliku.contains(kluczeDesku.at(0)) && wPliku.contains(kluczeDesku.at(1)),
                 qPrintable(kluczeDesku.join(u' ')));
        QVERIFY2(wPliku.values().contains(kluczKlienta), qPrintable(kluczKlienta));

        const QString tozsamosc =
            value(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia")).toString();
        QVERIFY(!tozsamosc.isEmpty());
        QStringList przekluczone;
        QCOMPARE(przyjmijX1(&przekluczone), QString());
        // The archive's settings row brings its own database's identity, which stays there.
        QCOMPARE(value(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia")).toString(), tozsamosc);
        const QMap<QString, QString> wBazie = klienciZgloszen(core::ConBaza());
        for (auto it = wPliku.cbegin(); it != wPliku.cend(); ++it)
            QCOMPARE(wBazie.value(it.key()) + " of " + it.key(), it.value() + " of " + it.key());
        QCOMPARE(
            value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE IDUni=?"), {kluczKlienta})
                .toString(),
            QStringLiteral("Kowalski"));
        const QString nowyKlienta =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString();
        QVERIFY2(nowyKlienta != kluczKlienta && !kluczKlienta.isEmpty(), qPrintable(nowyKlienta));
        QCOMPARE(value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE ID=?"), {klient})
                     .toString(),
                 QStringLiteral("Biurowy"));
        QStringList noweDesku;
        for (const int id : zgloszenia) {
            noweDesku << kluczZgloszenia(id);
            QCOMPARE(
                value(QStringLiteral("SELECT IDP FROM TS_Zgloszenia WHERE ID=?"), {id}).toInt(),
                klient);
        }
        for (const QString &k : std::as_const(noweDesku))
            QVERIFY2(!wPliku.contains(k) && !kluczeDesku.contains(k), qPrintable(k));
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(),
                 wPliku.size() + 2);
        QCOMPARE(sieroty(), 0);

        // The closing message names each of the desk's rows as the windows show it, its new
        // key, and the archive's row that holds its old one.
        QCOMPARE(przekluczone.size(), 3);
        const QString wszystkie = przekluczone.join(u'\n');
        for (const QString &czesc :
             {QStringLiteral("Klient Biurowy (Kraków)"), QStringLiteral("klient Kowalski Jan"),
              nowyKlienta, noweDesku.at(0), noweDesku.at(1), QStringLiteral("z dnia 2031-06-01")})
            QVERIFY2(wszystkie.contains(czesc),
                     qPrintable(czesc + QStringLiteral(" in ") + wszystkie));

        // The same archive again: what it brought is told from what a desk gave. (Vehicles,
        // countries and the like are found by their IDs, which a restore does not keep.)
        const int klientow = value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci")).toInt();
        QCOMPARE(przyjmijX1(&przekluczone), QString());
        QCOMPARE(przekluczone, QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci")).toInt(), klientow);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(),
                 wPliku.size() + 2);
        QCOMPARE(
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString(),
            nowyKlienta);
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // Office Ż sends, through office C, a package of trips saved before keys had marks (client
    // 1Ż Kwiatkowski, bookings 1Ż Jasło and 2Ż Sanok), in this version's format or in an older
    // one that has no marks at all. A desk of a new database of letter Ż gave its client and
    // two bookings those keys since. The merge keeps both: the package's rows come in under
    // their keys, the desk's rows take new keys with marks of their own, and the closing
    // message names each of them beside the package's row of its old key.
    void paczkaSprzedZnakow_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("starsza");
        QTest::newRow("file") << false << false;
        QTest::newRow("file, older package") << false << true;
        QTest::newRow("server") << true << false;
        QTest::newRow("server, older package") << true << true;
    }
    void paczkaSprzedZnakow()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, starsza);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(openInstallation(dirF, QStringLiteral("Ż")) && fx->wczytaj());
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "Miejscowosc", "IDUni"},
                    {1, "Kwiatkowski", "Krosno", "1Ż"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "Uwagi", "IDUni"},
                    {1, 1, "2031-06-01", "Jasło", "1Ż"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "Uwagi", "IDUni"},
                    {2, 1, "2031-06-01", "Sanok", "2Ż"}));
        const QString paczka = plikF(QStringLiteral("P.db"), true);
        QVERIFY(!paczka.isEmpty());
        if (starsza)
            QVERIFY(changeFile(paczka,
                               {QStringLiteral("rebuild TS_Klienci: , ZrodloKlucza varchar (36) "
                                               "NULL => "),
                                QStringLiteral("rebuild TS_Zgloszenia: , ZrodloKlucza varchar (36) "
                                               "NULL => ")},
                               kObcy));

        QVERIFY(otworzT(serwer, true));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='Ż'")));
        QVERIFY(fx->wczytaj());
        const int klient = zapiszKlienta(QStringLiteral("Biurowy"));
        QVERIFY(klient > 0);
        const QVector<int> zgloszenia = noweZgloszenia(2, QStringLiteral("2031-06-02"), klient);
        QCOMPARE(zgloszenia.size(), 2);
        const QString kluczKlienta =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString();
        // The case is only made where the desk's keys are the package's.
        QCOMPARE(kluczKlienta, QStringLiteral("1Ż"));
        QCOMPARE((QStringList{kluczZgloszenia(zgloszenia.at(0)), kluczZgloszenia(zgloszenia.at(1))}),
                 (QStringList{QStringLiteral("1Ż"), QStringLiteral("2Ż")}));

        // The marks of the desk's givings, which the new keys' givings replace.
        const auto znaki = [klient, &zgloszenia] {
            QStringList out{
                value(QStringLiteral("SELECT ZrodloKlucza FROM TS_Klienci WHERE ID=?"), {klient})
                    .toString()};
            for (const int id : zgloszenia)
                out << value(QStringLiteral("SELECT ZrodloKlucza FROM TS_Zgloszenia WHERE ID=?"),
                             {id})
                           .toString();
            return out;
        };
        const QStringList znakiPrzed = znaki();

        const WynikScalenia w = scal(paczka);
        QVERIFY2(w.ok, qPrintable(w.blad));
        const QStringList znakiPo = znaki();
        for (qsizetype i = 0; i < znakiPo.size(); ++i)
            QVERIFY2(!znakiPo.at(i).isEmpty() && !znakiPrzed.contains(znakiPo.at(i)) &&
                         znakiPo.indexOf(znakiPo.at(i)) == i,
                     qPrintable(znakiPo.join(u' ')));
        QCOMPARE(
            value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE IDUni='1Ż'")).toString(),
            QStringLiteral("Kwiatkowski"));
        const QMap<QString, QString> wBazie = klienciZgloszen(core::ConBaza());
        QCOMPARE(wBazie.value(QStringLiteral("1Ż")), QStringLiteral("1Ż"));
        QCOMPARE(wBazie.value(QStringLiteral("2Ż")), QStringLiteral("1Ż"));
        for (const char *k : {"1Ż", "2Ż"})
            QCOMPARE(value(QStringLiteral("SELECT Uwagi FROM TS_Zgloszenia WHERE IDUni=?"),
                           {QString::fromUtf8(k)})
                         .toString(),
                     QString::fromUtf8(k).startsWith(u'1') ? QStringLiteral("Jasło")
                                                           : QStringLiteral("Sanok"));
        // The desk's rows, whole, under new keys of the letter with new marks.
        QCOMPARE(value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE ID=?"), {klient})
                     .toString(),
                 QStringLiteral("Biurowy"));
        QStringList nowe{
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString()};
        for (const int id : zgloszenia) {
            nowe << kluczZgloszenia(id);
            QCOMPARE(
                value(QStringLiteral("SELECT IDP FROM TS_Zgloszenia WHERE ID=?"), {id}).toInt(),
                klient);
        }
        for (const QString &k : std::as_const(nowe))
            QVERIFY2(numer(k, QStringLiteral("Ż")) > 2, qPrintable(k));
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(sieroty(), 0);
        QCOMPARE(w.przekluczone.size(), 3);
        const QString opisy = w.przekluczone.join(u'\n');
        for (const QString &czesc :
             {QStringLiteral("Klient Biurowy"), QStringLiteral("klient Kwiatkowski"), nowe.at(0),
              nowe.at(1), nowe.at(2), QStringLiteral("z paczki")})
            QVERIFY2(opisy.contains(czesc), qPrintable(czesc + QStringLiteral(" in ") + opisy));
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // A client the restore found by his key, under another ID than the archive's, is deleted
    // at another desk while the restore writes his bookings: the deletion waits for the
    // restore and then takes the bookings with him; none points at nobody.
    void klientUsunietyWTrakcie()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(tOdbudowaneZF(true));
        const QString x2 = env().path(QStringLiteral("X1.db"));
        const int nowak =
            value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni='2A'")).toInt();
        QVERIFY(nowak != 2);
        // His bookings lost here: the restore brings them back, pointing at him.
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=?"), {nowak}));
        QSqlDatabase admin = TestEnvironment::drugieStanowisko(QStringLiteral("test_admin"));
        QVERIFY(admin.isOpen());
        std::atomic<qint64> pid{0};
        std::atomic<bool> koniec{false};
        QString blad;
        std::thread biurko;
        bool czekalo = false;

        const WynikOdzyskania w = odzyskaj(x2, [&](const QVariant &) {
            if (biurko.joinable())
                return;
            biurko = std::thread([&, tekst = core::serverConnectionText()] {
                const QString nazwa = QStringLiteral("test_biurko2");
                {
                    core::openOdbc(nazwa, tekst);
                    QSqlDatabase d2 = QSqlDatabase::database(nazwa, false);
                    QSqlQuery q(d2);
                    if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                        pid = q.value(0).toLongLong();
                    q.finish();
                    const core::BladBazy b = lists::usunKlienta(d2, nowak);
                    if (!b.ok)
                        blad = b.opis;
                }
                core::closeConnection(nazwa);
                koniec = true;
            });
            // Until the desk's deletion is done, or waits for a row the restore holds.
            const QDeadlineTimer termin(20000);
            while (!koniec && !termin.hasExpired()) {
                QSqlQuery q(admin);
                q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=? AND "
                                         "wait_event_type='Lock'"));
                q.addBindValue(pid.load());
                if (pid && q.exec() && q.next() && q.value(0).toInt() > 0) {
                    czekalo = true;
                    break;
                }
                QThread::yieldCurrentThread();
            }
        });
        if (biurko.joinable())
            biurko.join();
        admin = QSqlDatabase();
        core::closeConnection(QStringLiteral("test_admin"));
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(blad, QString());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE IDUni='2A'")).toInt(),
                 0);
        QCOMPARE(sieroty(), 0);
        QVERIFY(czekalo);
        core::closeConnection(core::kConBaza);
    }
};

QTEST_MAIN(PrzyjecieTest)
#include "tst_przyjecie.moc"
