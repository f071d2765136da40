#include "KluczeTestSupport.h"
#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "dictionaries/Slowniki.h"
#include "lists/PoleceniaDane.h"
#include "mainwindow/Ulubione.h"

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

// For each booking of `db`, the row of `tabela` its column `wskazanie` points at as the windows
// name it (`kolumna`; a region with its country and first price), "-" for none. Read by the
// name, never by the ID: an ID means something only in its own database.
QMap<QString, QString> wskazaneZgloszen(QSqlDatabase db, const QString &tabela,
                                        const QString &kolumna, const QString &wskazanie)
{
    QMap<QString, QString> out;
    const bool region = tabela == QLatin1String("TS_Region");
    QSqlQuery q(db);
    // The names are the test's own constants.
    if (!q.exec(QStringLiteral("SELECT z.IDUni, s.%1, %4 FROM TS_Zgloszenia z LEFT JOIN %2 s ON "
                               "s.ID=z.%3 %5")
                    .arg(kolumna, tabela, wskazanie,
                         region ? QStringLiteral("k.Kraj, s.Cena") : QStringLiteral("NULL, NULL"),
                         region ? QStringLiteral("LEFT JOIN TS_Kraj k ON k.ID=s.IDP")
                                : QString())))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QString nazwa = q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString();
        if (region)
            nazwa += QStringLiteral(" (%1) %2").arg(q.value(2).toString(),
                                                    QString::number(q.value(3).toDouble()));
        out.insert(q.value(0).toString(), nazwa);
    }
    return out;
}

// The names of the rows of `tabela` of the main database (a region's with its country's),
// each as many times as rows hold it.
QStringList nazwyWierszy(const QString &tabela, const QString &kolumna)
{
    QStringList out;
    const bool region = tabela == QLatin1String("TS_Region");
    QSqlQuery q(core::ConBaza());
    // The names are the test's own constants.
    if (!q.exec(QStringLiteral("SELECT s.%1, %2 FROM %3 s %4")
                    .arg(kolumna, region ? QStringLiteral("k.Kraj") : QStringLiteral("NULL"),
                         tabela,
                         region ? QStringLiteral("LEFT JOIN TS_Kraj k ON k.ID=s.IDP")
                                : QString())))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next())
        out << q.value(0).toString() +
                   (region ? QStringLiteral(" (%1)").arg(q.value(1).toString()) : QString());
    out.sort();
    return out;
}

QStringList powtorzoneNazwy(const QString &tabela, const QString &kolumna)
{
    QStringList n = nazwyWierszy(tabela, kolumna);
    QStringList out;
    for (qsizetype i = 1; i < n.size(); ++i) {
        if (n.at(i) == n.at(i - 1) && !out.contains(n.at(i)))
            out << n.at(i);
    }
    return out;
}

// What the booking of key `klucz` of the main database points at, as the windows name it: its
// two vehicles, its driver, its country and its region with the region's country.
QStringList wskazaniaZgloszenia(const QString &klucz)
{
    QSqlQuery q(core::ConBaza());
    q.prepare(QStringLiteral(
        "SELECT a1.Rejestracja, a2.Rejestracja, k.Opis, kr.Kraj, r.Region, rk.Kraj FROM "
        "TS_Zgloszenia z LEFT JOIN TS_Auta a1 ON a1.ID=z.A1 LEFT JOIN TS_Auta a2 ON a2.ID=z.A2 "
        "LEFT JOIN TS_Kierowcy k ON k.ID=z.IDK LEFT JOIN TS_Kraj kr ON kr.ID=z.Kraj1 LEFT JOIN "
        "TS_Region r ON r.ID=z.Rejon1 LEFT JOIN TS_Kraj rk ON rk.ID=r.IDP WHERE z.IDUni=?"));
    q.addBindValue(klucz);
    if (!q.exec() || !q.next()) {
        qWarning("booking %s: %s", qPrintable(klucz), qPrintable(q.lastError().text()));
        return {};
    }
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
    out << QStringLiteral("%1 (%2)").arg(q.value(4).toString(), q.value(5).toString());
    return out;
}

// The tables whose rows carry an identity, with what names a row in the windows.
const QList<QPair<QString, QString>> &slownikiZNazwami()
{
    static const QList<QPair<QString, QString>> t{
        {QStringLiteral("TS_Kraj"), QStringLiteral("Kraj")},
        {QStringLiteral("TS_Region"), QStringLiteral("Region")},
        {QStringLiteral("TS_Auta"), QStringLiteral("Rejestracja")},
        {QStringLiteral("TS_Kierowcy"), QStringLiteral("Opis")},
        {QStringLiteral("TS_Ulubione"), QStringLiteral("Nazwa")}};
    return t;
}

// Every such row of the main database as saved by a version that made no identities.
bool bezTozsamosci()
{
    for (const auto &[tabela, kolumna] : slownikiZNazwami()) {
        Q_UNUSED(kolumna);
        // The table names are the test's own constants.
        if (!sql(QStringLiteral("UPDATE %1 SET Tozsamosc=NULL").arg(tabela)))
            return false;
    }
    return true;
}

// Another desk on the server database, writing while an operation of this desk runs: it starts
// from inside the operation (a callback the operation makes), which then waits until the desk's
// write is done or waits for a row the operation holds.
class DrugieBiurko
{
public:
    // `zapis` writes on the desk's own connection: its failure, empty when it wrote.
    explicit DrugieBiurko(std::function<QString(QSqlDatabase)> zapis)
        : m_zapis(std::move(zapis)),
          m_admin(TestEnvironment::drugieStanowisko(QStringLiteral("test_admin")))
    {
    }
    ~DrugieBiurko() { zakoncz(); }
    bool gotowe() const { return m_admin.isOpen(); }

    // The desk's write started (the first time only), and watched.
    void pisz()
    {
        if (m_watek.joinable())
            return;
        m_watek = std::thread([this, tekst = core::serverConnectionText()] {
            const QString nazwa = QStringLiteral("test_biurko2");
            {
                core::openOdbc(nazwa, tekst);
                QSqlDatabase d2 = QSqlDatabase::database(nazwa, false);
                QSqlQuery q(d2);
                if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                    m_pid = q.value(0).toLongLong();
                q.finish();
                m_blad = m_zapis(d2);
            }
            core::closeConnection(nazwa);
            m_koniec = true;
        });
        const QDeadlineTimer termin(20000);
        while (!m_koniec && !termin.hasExpired()) {
            QSqlQuery q(m_admin);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=? AND "
                                     "wait_event_type='Lock'"));
            q.addBindValue(m_pid.load());
            if (m_pid && q.exec() && q.next() && q.value(0).toInt() > 0) {
                m_czekalo = true;
                break;
            }
            QThread::yieldCurrentThread();
        }
    }

    // The desk's write done: whether it waited for a row held; its failure in blad().
    bool zakoncz()
    {
        if (m_watek.joinable())
            m_watek.join();
        if (m_admin.isValid()) {
            m_admin = QSqlDatabase();
            core::closeConnection(QStringLiteral("test_admin"));
        }
        return m_czekalo;
    }
    QString blad() const { return m_blad; }

private:
    std::function<QString(QSqlDatabase)> m_zapis;
    QSqlDatabase m_admin;
    std::thread m_watek;
    std::atomic<qint64> m_pid{0};
    std::atomic<bool> m_koniec{false};
    QString m_blad;
    bool m_czekalo = false;
};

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
        if (serwer)
            return naSerwerze(kSerwer, dirT, nowa);
        core::closeConnection(core::kConBaza);
        QDir().mkpath(dirT);
        core::CoreState &s = core::state();
        s.KatalogProgramu = dirT;
        s.KatalogDanych = dirT;
        return openInstallation(dirT, nowa ? QStringLiteral("T") : litera()) && fx->wczytaj();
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

    // The paths on which a copy of a database goes on apart from its original.
    enum class Droga { Zrzut, Tabele, Plik, BiuroPlik, BiuroSerwer };

    // The desk whose program is in `dir` started on the server database `nazwa`, made afresh
    // where `nowa`.
    bool naSerwerze(const QString &nazwa, const QString &dir, bool nowa)
    {
        if (!nowa)
            return uruchomNaSerwerze(*fx, nazwa, dir);
        core::closeConnection(core::kConBaza);
        QDir().mkpath(dir);
        core::state().KatalogProgramu = dir;
        core::state().KatalogDanych = dir;
        return env().openServerDatabase(nazwa) && fx->wczytaj();
    }

    // The server database `zrodlo` copied whole into `cel`, as its night's dump put back makes
    // it: rows, numbering and the database's identity.
    bool kopiaSerwera(const QString &zrodlo, const QString &cel)
    {
        core::closeConnection(core::kConBaza);
        core::state().NazwaBazySQL = QStringLiteral("postgres");
        const QString admin = QStringLiteral("test_admin");
        bool ok = core::openOdbc(admin, core::serverConnectionText());
        {
            QSqlDatabase db = QSqlDatabase::database(admin, false);
            // The database names are the test's own constants.
            ok = ok &&
                 sql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(cel), {},
                     db) &&
                 sql(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(cel, zrodlo), {},
                     db);
        }
        core::closeConnection(admin);
        return ok;
    }

    // The tables of the open file copied whole, with their IDs, into a new server database
    // `nazwa` of the desk in `dir`, its numbering set past them, as an office moving to a
    // server might copy them with the server's tools.
    bool tabeleNaSerwer(const QString &nazwa, const QString &dir)
    {
        const QString sciezka = core::ConBaza().databaseName();
        core::closeConnection(core::kConBaza);
        QDir().mkpath(dir);
        core::state().KatalogProgramu = dir;
        core::state().KatalogDanych = dir;
        if (!env().openServerDatabase(nazwa, false))
            return false;
        bool ok = true;
        {
            QSqlDatabase plik = openOwn(kObcy, sciezka);
            for (const core::TableDef &t : core::schemaTables()) {
                // The table names come from the schema.
                ok = ok && sql(QStringLiteral("DELETE FROM %1").arg(t.name)) &&
                     core::KopiujTabele(plik, core::ConBaza(), t.name, {}, true).ok &&
                     sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), "
                                        "(SELECT COALESCE(MAX(ID), 0) + 1 FROM %1), false)")
                             .arg(t.name),
                         {t.name.toLower()});
            }
        }
        core::closeConnection(kObcy);
        return ok;
    }

    static QString ulubiony(const QString &strona)
    {
        return QStringLiteral("https://%1.example.org/").arg(strona.toLower());
    }

    // Side `strona` ("A", "B") adds through the windows a country KRAJ-<strona>, a region
    // "Centrum" in it, a vehicle, a driver KIER-<strona> and a favourite; their IDs (country,
    // region, vehicle, driver) to *ids. Where `stare`, saved as a version without identities
    // saved them.
    bool dodajPoRozejsciu(const QString &strona, bool stare, QVector<qint64> *ids)
    {
        const dictionaries::WynikZapisu kraj =
            dictionaries::zapiszKraj(0, QStringLiteral("KRAJ-") + strona, QStringLiteral("EU"));
        const dictionaries::WynikZapisu region = dictionaries::zapiszRegion(
            0, kraj.id, QStringLiteral("Centrum"), dictionaries::CenyRegionu{});
        const dictionaries::WynikZapisu pojazd = dictionaries::zapiszPojazd(
            0, strona == u'A' ? QStringLiteral("RZ 7777") : QStringLiteral("RZ 9001"), QString(), 8,
            0);
        const dictionaries::WynikZapisu kierowca =
            dictionaries::zapiszKierowce(0, QStringLiteral("KIER-") + strona);
        for (const dictionaries::WynikZapisu &w : {kraj, region, pojazd, kierowca}) {
            if (!w.ok) {
                qWarning("%s", qPrintable(w.blad));
                return false;
            }
            *ids << w.id;
        }
        if (mainwindow::dodajUlubiony(ulubiony(strona)) != mainwindow::DodanieUlubionego::Dodany)
            return false;
        return !stare || bezTozsamosci();
    }

    // Client Fila and a booking of his, on the rows side B added and on RZ 1000 (its key to
    // *klucz), as the windows and the planning save them.
    bool zgloszeniePoRozejsciu(QString *klucz)
    {
        const int klient = zapiszKlienta(QStringLiteral("Fila"));
        const QVector<int> z = noweZgloszenia(1, QStringLiteral("2031-06-07"), klient);
        if (klient <= 0 || z.size() != 1)
            return false;
        *klucz = kluczZgloszenia(z.first());
        const auto id = [](const char *zapytanie) { return value(QString::fromLatin1(zapytanie)); };
        return sql(QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, A2=?, IDK=?, Kraj1=?, Rejon1=? "
                                  "WHERE ID=?"),
                   {id("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 9001'"),
                    id("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 1000'"),
                    id("SELECT ID FROM TS_Kierowcy WHERE Opis='KIER-B'"),
                    id("SELECT ID FROM TS_Kraj WHERE Kraj='KRAJ-B'"),
                    id("SELECT r.ID FROM TS_Region r JOIN TS_Kraj k ON k.ID=r.IDP WHERE "
                       "k.Kraj='KRAJ-B'"),
                    z.first()});
    }

    // The open database's archive, or its package; its path, empty when it failed.
    QString plikStrony(bool paczka)
    {
        const QString path = env().path(paczka ? QStringLiteral("P.db") : QStringLiteral("X.db"));
        return build(path, paczka ? BuildMode::Package : BuildMode::Archive) ? path : QString();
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

        // The same archive again: what it brought is told from what a desk gave.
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
    // their keys, the desk's rows take new keys keeping their identities, and the closing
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

        // The identities of the desk's rows, which they keep under their new keys.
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
        QCOMPARE(znakiPo, znakiPrzed);
        for (qsizetype i = 0; i < znakiPo.size(); ++i)
            QVERIFY2(!znakiPo.at(i).isEmpty() && znakiPo.indexOf(znakiPo.at(i)) == i,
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
        // The desk's rows, whole, under new keys of the letter with their identities.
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

    // An office's file with a gap in the IDs of a table without keys (its second row deleted)
    // taken into a new database, which numbers those rows afresh, then a later file of the
    // office, whose new bookings point at rows past the gap, taken into the same database: each
    // booking names the row the office's file names (read by the row's name), no row stands
    // twice, and the later file taken again adds none. Vehicles, drivers, countries, regions
    // (with a route's price) and favourites alike; a package brings only the rows its bookings
    // point at.
    void wierszeBezKluczyZInnejBazy_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("paczka");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("kolumna");   // what names a row in the windows
        QTest::addColumn<QString>("wskazanie"); // the booking's column pointing at one
        QTest::addColumn<QString>("nazwa");     // the rows' names, numbered
        const struct {
            const char *tabela, *kolumna, *wskazanie, *nazwa;
        } slowniki[] = {{"TS_Auta", "Rejestracja", "A1", "RZ 100%1"},
                        {"TS_Kierowcy", "Opis", "IDK", "Kier %1"},
                        {"TS_Kraj", "Kraj", "Kraj1", "Kraj %1"},
                        {"TS_Region", "Region", "Rejon1", "Rejon %1"},
                        {"TS_Ulubione", "Nazwa", "", "https://example.org/%1"}};
        for (const bool serwer : {false, true}) {
            for (const bool paczka : {false, true}) {
                for (const auto &s : slowniki) {
                    // Nothing points at a favourite: a package does not bring them.
                    if (paczka && !*s.wskazanie)
                        continue;
                    QTest::addRow("%s, %s, %s", serwer ? "server" : "file",
                                  paczka ? "package" : "archive", s.tabela)
                        << serwer << paczka << QString::fromLatin1(s.tabela)
                        << QString::fromLatin1(s.kolumna) << QString::fromLatin1(s.wskazanie)
                        << QString::fromLatin1(s.nazwa);
                }
            }
        }
    }
    void wierszeBezKluczyZInnejBazy()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, paczka);
        QFETCH(QString, tabela);
        QFETCH(QString, kolumna);
        QFETCH(QString, wskazanie);
        QFETCH(QString, nazwa);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        const bool region = tabela == QLatin1String("TS_Region");
        // Office F (letter K) on a file: five rows numbered by the file after its first-run
        // rows, the second deleted.
        QVERIFY(openInstallation(dirF, QStringLiteral("K")) && fx->wczytaj());
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Kowalski", "1K"}));
        const QVariant klient = value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni='1K'"));
        const QVariant krajRegionow = value(QStringLiteral("SELECT MIN(ID) FROM TS_Kraj"));
        QVector<QVariant> ids;
        for (int i = 1; i <= 5; ++i) {
            QStringList kolumny{kolumna};
            QVariantList wartosci{nazwa.arg(i)};
            if (region) {
                kolumny << QStringLiteral("IDP") << QStringLiteral("Cena");
                wartosci << krajRegionow << 10.5 * i;
            }
            QString blad;
            ids << core::insertRow(core::ConBaza(), tabela, kolumny, wartosci, &blad);
            QVERIFY2(ids.last().toLongLong() > 0, qPrintable(blad));
        }
        QVERIFY(sql(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(tabela), {ids.at(1)}));
        // Bookings on the rows round the gap; the later file adds two past it.
        const auto zgloszenie = [&](const char *klucz, int wiersz) {
            QStringList kolumny{"IDP", "Data", "IDUni"};
            QVariantList wartosci{klient, "2031-06-01", QLatin1String(klucz)};
            if (!wskazanie.isEmpty()) {
                kolumny << wskazanie;
                wartosci << ids.at(wiersz - 1);
            }
            QString blad;
            const bool ok = core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                            kolumny, wartosci, &blad) > 0;
            if (!ok)
                qWarning("%s", qPrintable(blad));
            return ok;
        };
        QVERIFY(zgloszenie("1K", 1) && zgloszenie("2K", 3));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x1 = env().path(QStringLiteral("X1.db"));
        QVERIFY(build(x1, paczka ? BuildMode::Package : BuildMode::Archive));
        QVERIFY(zgloszenie("3K", 4) && zgloszenie("4K", 5));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x2 = env().path(QStringLiteral("X2.db"));
        QVERIFY(build(x2, paczka ? BuildMode::Package : BuildMode::Archive));
        const QMap<QString, QString> wPliku =
            wskazanie.isEmpty() ? QMap<QString, QString>()
                                : wskazaneZgloszen(core::ConBaza(), tabela, kolumna, wskazanie);
        const QStringList nazwyPliku = nazwyWierszy(tabela, kolumna);
        QCOMPARE(wPliku.size(), wskazanie.isEmpty() ? 0 : 4);

        // The new database takes the first file, then the later one.
        QVERIFY(otworzT(serwer, true));
        QCOMPARE(przyjmij(x1, paczka), QString());
        QVERIFY(otworzT(serwer, false));
        QCOMPARE(przyjmij(x2, paczka), QString());
        const auto sprawdz = [&] {
            const QMap<QString, QString> wBazie =
                wskazanie.isEmpty() ? QMap<QString, QString>()
                                    : wskazaneZgloszen(core::ConBaza(), tabela, kolumna, wskazanie);
            for (auto it = wPliku.cbegin(); it != wPliku.cend(); ++it)
                QCOMPARE(wBazie.value(it.key()) + " of " + it.key(), it.value() + " of " + it.key());
            QCOMPARE(powtorzoneNazwy(tabela, kolumna), QStringList());
        };
        sprawdz();
        if (QTest::currentTestFailed())
            return;
        const QStringList nazwyPo = nazwyWierszy(tabela, kolumna);
        // Every row of the office's is here: an archive brings them all, a package those its
        // bookings point at (the others are the first-run rows every database has).
        for (const QString &n : nazwyPliku)
            QVERIFY2(nazwyPo.contains(n), qPrintable(n + QStringLiteral(" in ") + nazwyPo.join(u',')));

        // Taken again: nothing added, each booking as it was.
        QCOMPARE(przyjmij(x2, paczka), QString());
        sprawdz();
        QCOMPARE(nazwyWierszy(tabela, kolumna), nazwyPo);
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // An office's archive restored into a new database, where its countries and regions take
    // other IDs: each client added points at the country and region of its names here, and is
    // written so when it is added, not pointed at them again afterwards (a statement and, on a
    // server, a round trip a client: most of the time of an office moving to a server).
    void klienciOdRazuWskazujaKraje_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void klienciOdRazuWskazujaKraje()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        // Office F: a country and a region of its own after a deleted one of each, so that
        // their IDs are past those a new database gives them; two clients in them.
        QVERIFY(openInstallation(dirF, QStringLiteral("K")) && fx->wczytaj());
        const auto dodaj = [](const QString &tabela, const QStringList &kolumny,
                              const QVariantList &wartosci) {
            QString blad;
            const qint64 id = core::insertRow(core::ConBaza(), tabela, kolumny, wartosci, &blad);
            if (id <= 0)
                qWarning("%s", qPrintable(blad));
            return QVariant(id);
        };
        const QVariant usunietyKraj = dodaj("TS_Kraj", {"Kraj"}, {"Usunięty"});
        const QVariant kraj = dodaj("TS_Kraj", {"Kraj"}, {"Kraj X"});
        const QVariant usunietyRegion = dodaj("TS_Region", {"Region", "IDP"}, {"Usunięty", kraj});
        const QVariant region = dodaj("TS_Region", {"Region", "IDP"}, {"Rejon X", kraj});
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Kraj WHERE ID=?"), {usunietyKraj}));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Region WHERE ID=?"), {usunietyRegion}));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni", "IDK", "IDR"},
                    {"Kowalski", "1K", kraj, region}));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni", "IDK", "IDR"},
                    {"Nowak", "2K", kraj, QVariant()}));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x = env().path(QStringLiteral("X.db"));
        QVERIFY(build(x, BuildMode::Archive));

        QVERIFY(otworzT(serwer, true));
        // Every update of a client's row is logged.
        if (serwer) {
            QVERIFY(sql(QStringLiteral("CREATE TABLE zapisy_klientow (id bigint)")));
            QVERIFY(sql(QStringLiteral(
                "CREATE FUNCTION loguj_klienta() RETURNS trigger AS 'BEGIN INSERT INTO "
                "zapisy_klientow VALUES (NEW.id); RETURN NEW; END' LANGUAGE plpgsql")));
            QVERIFY(sql(QStringLiteral("CREATE TRIGGER log_klienta AFTER UPDATE ON ts_klienci FOR "
                                       "EACH ROW EXECUTE FUNCTION loguj_klienta()")));
        } else {
            QVERIFY(sql(QStringLiteral("CREATE TEMP TABLE zapisy_klientow (id INTEGER)")));
            QVERIFY(sql(QStringLiteral("CREATE TEMP TRIGGER log_klienta AFTER UPDATE ON "
                                       "main.TS_Klienci BEGIN INSERT INTO zapisy_klientow VALUES "
                                       "(NEW.ID); END")));
        }
        QCOMPARE(przyjmij(x, false), QString());
        const QVariant krajT = value(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Kraj X'"));
        const QVariant regionT =
            value(QStringLiteral("SELECT ID FROM TS_Region WHERE Region='Rejon X'"));
        QVERIFY(krajT.toLongLong() > 0 && krajT.toLongLong() != kraj.toLongLong());
        QVERIFY(regionT.toLongLong() > 0 && regionT.toLongLong() != region.toLongLong());
        QCOMPARE(value(QStringLiteral("SELECT IDP FROM TS_Region WHERE ID=?"), {regionT})
                     .toLongLong(),
                 krajT.toLongLong());
        for (const auto &[klucz, r] : {std::pair{"1K", regionT}, {"2K", QVariant()}}) {
            QCOMPARE(value(QStringLiteral("SELECT IDK FROM TS_Klienci WHERE IDUni=?"),
                           {QLatin1String(klucz)})
                         .toLongLong(),
                     krajT.toLongLong());
            QCOMPARE(value(QStringLiteral("SELECT IDR FROM TS_Klienci WHERE IDUni=?"),
                           {QLatin1String(klucz)})
                         .isNull(),
                     r.isNull());
        }
        QCOMPARE(value(QStringLiteral("SELECT IDR FROM TS_Klienci WHERE IDUni='1K'")).toLongLong(),
                 regionT.toLongLong());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM zapisy_klientow")).toInt(), 0);
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // An archive of this very database restored back: its rows without keys are this
    // database's rows of their identities, whatever they are called now. A vehicle renamed since
    // keeps its row and a booking restored points at it; a vehicle deleted since comes back.
    void wierszeBezKluczyTejSamejBazy_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void wierszeBezKluczyTejSamejBazy()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(otworzT(serwer, true));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='Ż'")));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Kowalski", "1Ż"}));
        const QVariant klient = value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni='1Ż'"));
        // Made as the vehicles' window makes them, each with its identity.
        for (const char *r : {"RZ 1001", "RZ 1002", "RZ 1003"})
            QVERIFY(dictionaries::zapiszPojazd(0, QLatin1String(r), QString(), 8, 0).ok);
        const QVariant pierwszy = value(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 1001'"));
        const QVariant trzeci = value(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 1003'"));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "A1", "A2", "IDUni"},
                    {klient, "2031-06-01", trzeci, pierwszy, "1Ż"}));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x = env().path(QStringLiteral("X.db"));
        QVERIFY(build(x, BuildMode::Archive));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Auta SET Rejestracja='RZ 9003' WHERE ID=?"), {trzeci}));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDUni='1Ż'")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Auta WHERE ID=?"), {pierwszy}));

        const WynikOdzyskania w = odzyskaj(x);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(nazwyWierszy(QStringLiteral("TS_Auta"), QStringLiteral("Rejestracja")),
                 (QStringList{"RZ 1001", "RZ 1002", "RZ 9003"}));
        QCOMPARE(value(QStringLiteral("SELECT A1 FROM TS_Zgloszenia WHERE IDUni='1Ż'")).toLongLong(),
                 trzeci.toLongLong());
        QCOMPARE(wskazaneZgloszen(core::ConBaza(), QStringLiteral("TS_Auta"),
                                  QStringLiteral("Rejestracja"), QStringLiteral("A2")),
                 (QMap<QString, QString>{{"1Ż", "RZ 1001"}}));
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // Every row of the tables without keys gets an identity of its own where it is made: the
    // first-run countries, regions and driver, and the rows the windows and the favourites add;
    // an edit keeps it.
    void tozsamoscKazdegoWiersza()
    {
        QVERIFY(openInstallation(dirF, QStringLiteral("K")) && fx->wczytaj());
        QVector<qint64> ids;
        QVERIFY(dodajPoRozejsciu(QStringLiteral("A"), false, &ids));
        const auto tozsamosci = [] {
            QMap<QString, QString> out;
            for (const auto &[tabela, kolumna] : slownikiZNazwami()) {
                Q_UNUSED(kolumna);
                QSqlQuery q(core::ConBaza());
                // The table names are the test's own constants.
                if (!q.exec(QStringLiteral("SELECT ID, Tozsamosc FROM %1").arg(tabela)))
                    qWarning("%s", qPrintable(q.lastError().text()));
                while (q.next())
                    out.insert(tabela + QLatin1Char(' ') + q.value(0).toString(),
                               q.value(1).toString());
            }
            return out;
        };
        const QMap<QString, QString> przed = tozsamosci();
        // Countries and regions of the first run, a driver, and each kind added.
        QVERIFY2(przed.size() > 5, qPrintable(QStringList(przed.keys()).join(u',')));
        for (auto it = przed.cbegin(); it != przed.cend(); ++it)
            QVERIFY2(!it.value().isEmpty() && przed.keys(it.value()).size() == 1,
                     qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        const QVector<QSqlRecord> odczytany = dictionaries::wczytajListe(
            QStringLiteral("SELECT * FROM TS_Auta WHERE ID=?"), {ids.at(2)});
        QCOMPARE(odczytany.size(), 1);
        QVERIFY(dictionaries::zapiszPojazd(int(ids.at(2)), QStringLiteral("RZ 7778"), QString(), 8,
                                           0, odczytany.first())
                    .ok);
        QVERIFY(dictionaries::zapiszKraj(
                    int(ids.at(0)), QStringLiteral("KRAJ-X"), QStringLiteral("EU"),
                    dictionaries::wczytajListe(QStringLiteral("SELECT * FROM TS_Kraj WHERE ID=?"),
                                               {ids.at(0)})
                        .value(0))
                    .ok);
        QCOMPARE(tozsamosci(), przed);
    }

    // Where a copy of a database went on apart from its original, each numbering its new rows of
    // the tables without keys from the same IDs: the server's dump put back (desk B's archive
    // made before it), a file's tables copied to a server (the file's desk going on), a file put
    // back from the office's own copy ("Importuj bazę"), an office made from a copy of another
    // office's file with its own letter (its package). Side B, whose file comes back, adds a
    // vehicle, a driver, a country and a region "Centrum" in it and books on them and on the
    // vehicle of before the split; side A, which takes the file, adds its own under the same
    // IDs (a region "Centrum" in its own country) and renames that vehicle. Taken in, the
    // booking points at B's rows and at the renamed vehicle, A's rows are all there, no name
    // stands twice, and taken again the file adds nothing. Rows saved without identities (the
    // old version on both sides) are told by their names: the renamed vehicle then comes back
    // under its old registration.
    void slownikiPoRozejsciu_data()
    {
        QTest::addColumn<int>("droga");
        QTest::addColumn<bool>("stare");
        const struct {
            Droga droga;
            const char *nazwa;
        } drogi[] = {{Droga::Zrzut, "server dump put back"},
                     {Droga::Tabele, "file's tables copied to a server"},
                     {Droga::Plik, "file put back from a copy"},
                     {Droga::BiuroPlik, "office made from a copy, file"},
                     {Droga::BiuroSerwer, "office made from a copy, server"}};
        for (const auto &d : drogi) {
            for (const bool stare : {false, true})
                QTest::addRow("%s%s", d.nazwa, stare ? ", rows without identities" : "")
                    << int(d.droga) << stare;
        }
    }
    void slownikiPoRozejsciu()
    {
        QFETCH(int, droga);
        QFETCH(bool, stare);
        const Droga d = Droga(droga);
        const bool paczka = d == Droga::BiuroPlik || d == Droga::BiuroSerwer;
        if (d != Droga::Plik && d != Droga::BiuroPlik && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        const QString dirA = env().path(QStringLiteral("A"));
        const QString dirB = env().path(QStringLiteral("B"));
        const QString serwer = QStringLiteral("kolvera_przyjecie_s");
        const QString zrzut = QStringLiteral("kolvera_przyjecie_zrzut");
        const QString kopia = env().path(QStringLiteral("kopia.db"));

        // The original, letter K: the vehicle RZ 1000 both sides know.
        const auto oryginal = [&]() {
            if (!sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='K'")) || !fx->wczytaj() ||
                !dictionaries::zapiszPojazd(0, QStringLiteral("RZ 1000"), QString(), 8, 0).ok)
                return false;
            return !stare || bezTozsamosci();
        };
        // The split, and side B's rows, booking and file (its path in `plik`); then side A
        // open, as its desk starts on it.
        QString plik;
        QVector<qint64> idsB;
        QString zgloszenie;
        const auto stronaB = [&]() {
            return dodajPoRozejsciu(QStringLiteral("B"), stare, &idsB) &&
                   zgloszeniePoRozejsciu(&zgloszenie) && !(plik = plikStrony(paczka)).isEmpty();
        };
        switch (d) {
        case Droga::Zrzut:
            QVERIFY(naSerwerze(serwer, dirB, true) && oryginal());
            QVERIFY(kopiaSerwera(serwer, zrzut));
            QVERIFY(naSerwerze(serwer, dirB, false) && stronaB());
            QVERIFY(naSerwerze(zrzut, dirA, false));
            break;
        case Droga::Tabele:
            QVERIFY(openInstallation(dirB, QStringLiteral("K")) && oryginal());
            QVERIFY(tabeleNaSerwer(serwer, dirA));
            QVERIFY(openInstallation(dirB, QStringLiteral("K")) && fx->wczytaj() && stronaB());
            QVERIFY(naSerwerze(serwer, dirA, false));
            break;
        case Droga::Plik:
            QVERIFY(openInstallation(dirB, QStringLiteral("K")) && oryginal());
            QVERIFY(build(kopia, BuildMode::WholeCopy));
            QVERIFY(stronaB());
            QVERIFY(wezJakoPlikGlowny(*fx, kopia));
            break;
        case Droga::BiuroPlik:
        case Droga::BiuroSerwer:
            if (d == Droga::BiuroSerwer)
                QVERIFY(naSerwerze(serwer, dirA, true) && oryginal());
            else
                QVERIFY(openInstallation(dirA, QStringLiteral("K")) && oryginal());
            QVERIFY(build(kopia, BuildMode::WholeCopy));
            QVERIFY(openInstallation(dirB, QStringLiteral("Ż")) && wezJakoPlikGlowny(*fx, kopia));
            QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='Ż'")) && fx->wczytaj());
            QVERIFY(stronaB());
            if (d == Droga::BiuroSerwer)
                QVERIFY(naSerwerze(serwer, dirA, false));
            else
                QVERIFY(openInstallation(dirA, QStringLiteral("K")) && fx->wczytaj());
            break;
        }
        QVector<qint64> idsA;
        QVERIFY(dodajPoRozejsciu(QStringLiteral("A"), stare, &idsA));
        // The case is only made where A's new rows took B's IDs.
        QCOMPARE(idsA, idsB);
        const QVariant rz1000 =
            value(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 1000'"));
        const QVector<QSqlRecord> odczytany = dictionaries::wczytajListe(
            QStringLiteral("SELECT * FROM TS_Auta WHERE ID=?"), {rz1000});
        QCOMPARE(odczytany.size(), 1);
        QVERIFY(dictionaries::zapiszPojazd(rz1000.toInt(), QStringLiteral("RZ 1010"), QString(), 8,
                                           0, odczytany.first())
                    .ok);
        if (stare)
            QVERIFY(bezTozsamosci());

        const QStringList wskazane{QStringLiteral("RZ 9001"),
                                   stare ? QStringLiteral("RZ 1000") : QStringLiteral("RZ 1010"),
                                   QStringLiteral("KIER-B"), QStringLiteral("KRAJ-B"),
                                   QStringLiteral("Centrum (KRAJ-B)")};
        QMap<QString, QStringList> wiersze;
        for (int raz = 1; raz <= 2; ++raz) {
            QCOMPARE(przyjmij(plik, paczka), QString());
            QCOMPARE(wskazaniaZgloszenia(zgloszenie), wskazane);
            QMap<QString, QStringList> teraz;
            for (const auto &[tabela, kolumna] : slownikiZNazwami()) {
                teraz.insert(tabela, nazwyWierszy(tabela, kolumna));
                QCOMPARE(powtorzoneNazwy(tabela, kolumna), QStringList());
            }
            // Taken again: nothing added.
            if (raz == 2)
                QCOMPARE(teraz, wiersze);
            wiersze = teraz;
        }
        for (const QString &strona : {QStringLiteral("A"), QStringLiteral("B")}) {
            QVERIFY(wiersze.value("TS_Auta").contains(strona == u'A' ? QStringLiteral("RZ 7777")
                                                                     : QStringLiteral("RZ 9001")));
            QVERIFY(wiersze.value("TS_Kierowcy").contains(QStringLiteral("KIER-") + strona));
            QVERIFY(wiersze.value("TS_Kraj").contains(QStringLiteral("KRAJ-") + strona));
            QVERIFY(wiersze.value("TS_Region")
                        .contains(QStringLiteral("Centrum (KRAJ-%1)").arg(strona)));
            // A package brings no favourites.
            if (!paczka || strona == u'A')
                QVERIFY(wiersze.value("TS_Ulubione").contains(ulubiony(strona)));
        }
        QVERIFY(wiersze.value("TS_Auta").contains(QStringLiteral("RZ 1010")));
        QCOMPARE(wiersze.value("TS_Auta").contains(QStringLiteral("RZ 1000")), stare);
        if (d != Droga::Plik && d != Droga::BiuroPlik)
            core::closeConnection(core::kConBaza);
    }

    // A region of another database's archive found here by its country and name keeps its own
    // prices: a value the archive holds for it (a text in a price, which a restore names where
    // it comes in) did not come in, and the restore names none of its values; a region it adds
    // is named.
    void wartosciWierszaZnalezionegoPoNazwie()
    {
        QVERIFY(openInstallation(dirF, QStringLiteral("K")) && fx->wczytaj());
        QVERIFY(put(core::ConBaza(), "TS_Kraj", {"Kraj"}, {"Austria"}));
        QVariant kraj = value(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Austria'"));
        QVERIFY(put(core::ConBaza(), "TS_Region", {"IDP", "Region", "CenaEU"},
                    {kraj, "Wiedeń", "60,25 zł"}));
        QVERIFY(put(core::ConBaza(), "TS_Region", {"IDP", "Region", "CenaEU"},
                    {kraj, "Graz", "1,5 zł"}));
        const QString x = env().path(QStringLiteral("X.db"));
        QVERIFY(build(x, BuildMode::Archive));
        QVERIFY(otworzT(false, true));
        QVERIFY(put(core::ConBaza(), "TS_Kraj", {"Kraj"}, {"Austria"}));
        kraj = value(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Austria'"));
        QVERIFY(put(core::ConBaza(), "TS_Region", {"IDP", "Region", "CenaEU"},
                    {kraj, "Wiedeń", 70.0}));

        const WynikSprawdzenia s = otworzPlikZewnetrzny(kObcy, x, wymaganiaArchiwum());
        QVERIFY2(s.ok, qPrintable(s.blad));
        QCOMPARE(s.wartosci.size(), 2);
        const WynikOdzyskania w =
            odzyskajArchiwum(QSqlDatabase::database(kObcy, false), core::ConBaza(), {}, s);
        zamknijPlikZewnetrzny(kObcy);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(value(QStringLiteral("SELECT CenaEU FROM TS_Region WHERE Region='Wiedeń'"))
                     .toDouble(),
                 70.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE Region='Wiedeń'"))
                     .toInt(),
                 1);
        QCOMPARE(w.wartosci.size(), 1);
        QVERIFY2(w.wartosci.first().contains(QStringLiteral("Graz")), qPrintable(w.wartosci.first()));
    }

    // A vehicle the restore found by its registration in a server database is held until the
    // commit: another desk renaming it meanwhile waits for the restore, and the booking
    // restored points at the row the archive named.
    void pojazdZnalezionyPoNazwieTrzymany()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(openInstallation(dirF, QStringLiteral("K")) && fx->wczytaj());
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Kowalski", "1K"}));
        const QVariant klient = value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni='1K'"));
        QVERIFY(put(core::ConBaza(), "TS_Auta", {"Rejestracja"}, {"RZ 1001"}));
        const QVariant auto1 =
            value(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 1001'"));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "A1", "IDUni"},
                    {klient, "2031-06-01", auto1, "1K"}));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x1 = env().path(QStringLiteral("X1.db"));
        QVERIFY(build(x1, BuildMode::Archive));
        // The later archive adds a vehicle, which the restore adds once it holds RZ 1001.
        QVERIFY(put(core::ConBaza(), "TS_Auta", {"Rejestracja"}, {"RZ 1002"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "A1", "IDUni"},
                    {klient, "2031-06-02", auto1, "2K"}));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString x2 = env().path(QStringLiteral("X2.db"));
        QVERIFY(build(x2, BuildMode::Archive));
        QVERIFY(otworzT(true, true));
        QCOMPARE(przyjmij(x1, false), QString());
        QVERIFY(otworzT(true, false));
        const qint64 pojazd =
            value(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja='RZ 1001'")).toLongLong();
        QVERIFY(pojazd > 0);

        DrugieBiurko biurko([pojazd](QSqlDatabase d2) {
            QSqlQuery q(d2);
            q.prepare(QStringLiteral("UPDATE TS_Auta SET Rejestracja='RZ 7001' WHERE ID=?"));
            q.addBindValue(pojazd);
            return q.exec() ? QString() : q.lastError().text();
        });
        QVERIFY(biurko.gotowe());
        const WynikOdzyskania w = odzyskaj(x2, [&biurko](const QVariant &) { biurko.pisz(); });
        const bool czekalo = biurko.zakoncz();
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(biurko.blad(), QString());
        QVERIFY(czekalo);
        QCOMPARE(value(QStringLiteral("SELECT A1 FROM TS_Zgloszenia WHERE IDUni='2K'")).toLongLong(),
                 pojazd);
        QCOMPARE(nazwyWierszy(QStringLiteral("TS_Auta"), QStringLiteral("Rejestracja")),
                 (QStringList{"RZ 1002", "RZ 7001"}));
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
        DrugieBiurko biurko([nowak](QSqlDatabase d2) {
            const core::BladBazy b = lists::usunKlienta(d2, nowak);
            return b.ok ? QString() : b.opis;
        });
        QVERIFY(biurko.gotowe());

        const WynikOdzyskania w = odzyskaj(x2, [&biurko](const QVariant &) { biurko.pisz(); });
        const bool czekalo = biurko.zakoncz();
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(biurko.blad(), QString());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE IDUni='2A'")).toInt(),
                 0);
        QCOMPARE(sieroty(), 0);
        QVERIFY(czekalo);
        core::closeConnection(core::kConBaza);
    }
};

QTEST_MAIN(PrzyjecieTest)
#include "tst_przyjecie.moc"
