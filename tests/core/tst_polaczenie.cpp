#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Lookups.h"
#include "core/OdbcDriver.h"
#include "booking/ZapisZgloszenia.h"
#include "planning/BazaDnia.h"
#include "routes/Przystanki.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace core;

namespace
{

// A PostgreSQL server of this test's own, in a temporary folder and reached through a socket
// there: stopping it disturbs none of the tests that share the server of scripts/test.
class WlasnySerwer
{
public:
    ~WlasnySerwer() { zatrzymaj(); }

    QString katalog() const { return m_dir.path(); }
    // The server name as the desk types it: the socket folder and the port, not the usual one.
    QString nazwa() const { return katalog() + QStringLiteral(":%1").arg(kPort); }
    QString haslo() const { return QStringLiteral("kolvera-restart"); }
    QString blad() const { return m_blad; }
    bool dziala() const { return m_dziala; }

    bool utworz()
    {
        // The newest installed version, as scripts/pg-test-server takes it.
        QStringList wersje =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(wersje.begin(), wersje.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        if (wersje.isEmpty()) {
            m_blad = QStringLiteral("no PostgreSQL under /usr/lib/postgresql");
            return false;
        }
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(wersje.last());
        // The server refuses to run as root: then it runs as postgres, owning the folder.
        if (geteuid() == 0) {
            const passwd *pw = getpwnam("postgres");
            if (!pw || chown(QFile::encodeName(katalog()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                m_blad = QStringLiteral("cannot hand the folder to postgres");
                return false;
            }
        }
        QFile pw(m_dir.filePath(QStringLiteral("pw")));
        if (!pw.open(QIODevice::WriteOnly))
            return false;
        pw.write(haslo().toUtf8() + '\n');
        pw.close();
        pw.setPermissions(QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
        return uruchomProgram(QStringLiteral("initdb"),
                              {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                               QStringLiteral("-U"), QStringLiteral("kolvera"),
                               QStringLiteral("--pwfile=") + pw.fileName(),
                               QStringLiteral("-A"), QStringLiteral("scram-sha-256"),
                               QStringLiteral("-E"), QStringLiteral("UTF8"),
                               QStringLiteral("--locale=C.UTF-8")})
               && start();
    }

    bool start()
    {
        m_dziala = uruchomProgram(
            QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
             m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"),
             QStringLiteral("-c listen_addresses= -p %1 -k %2 -c fsync=off")
                 .arg(kPort)
                 .arg(katalog()),
             QStringLiteral("start")});
        return m_dziala;
    }

    // tryb: "fast" ends the sessions in order, "immediate" as a crash or a power cut does.
    bool zatrzymaj(const QString &tryb = QStringLiteral("fast"))
    {
        if (!m_dziala)
            return true;
        m_dziala = !uruchomProgram(QStringLiteral("pg_ctl"),
                                   {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                    QStringLiteral("-m"), tryb, QStringLiteral("-w"),
                                    QStringLiteral("stop")});
        return !m_dziala;
    }

    bool restart(const QString &tryb = QStringLiteral("fast")) { return zatrzymaj(tryb) && start(); }

    // Ends every other session on the server, as an administrator does; the server itself runs
    // on.
    bool zakonczSesje()
    {
        return naSerwerze(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid, 10000)) FROM "
                                         "pg_stat_activity WHERE pid<>pg_backend_pid() AND "
                                         "backend_type='client backend'"));
    }

    // Kills the server process of every other session, as its crash does: nothing reaches the
    // desk but a closed socket. The server ends its other sessions and recovers, and is waited
    // for.
    bool zabijSesje()
    {
        QStringList procesy;
        if (!naSerwerze(QStringLiteral("SELECT string_agg(pid::text, ' ') FROM pg_stat_activity "
                                       "WHERE pid<>pg_backend_pid() AND "
                                       "backend_type='client backend'"),
                        &procesy))
            return false;
        if (!uruchomProgram(QStringLiteral("/bin/kill"), QStringList{QStringLiteral("-9")} + procesy))
            return false;
        QDeadlineTimer termin(60000);
        // The first statements may still meet the old sessions or the recovery.
        QThread::msleep(500);
        while (!naSerwerze(QStringLiteral("SELECT 1"))) {
            if (termin.hasExpired())
                return false;
            QThread::msleep(200);
        }
        return true;
    }

    // The loss of every session: "fast" and "immediate" restart the server so, "koniecSesji"
    // ends the sessions alone, "awariaSesji" kills their processes.
    bool utrata(const QString &sposob)
    {
        if (sposob == QLatin1String("koniecSesji"))
            return zakonczSesje();
        if (sposob == QLatin1String("awariaSesji"))
            return zabijSesje();
        return restart(sposob);
    }

private:
    // A statement on a connection of its own, true when it gave a row whose first value
    // (into *wynik, split at blanks) is not empty.
    bool naSerwerze(const QString &sql, QStringList *wynik = nullptr)
    {
        const QString nazwa = QStringLiteral("kolvera_administrator");
        if (!openOdbc(nazwa, serverConnectionText(), &m_blad))
            return false;
        bool ok = false;
        {
            QSqlQuery q(QSqlDatabase::database(nazwa, false));
            ok = q.exec(sql) && q.next() && !q.value(0).toString().isEmpty()
                 && q.value(0).toString() != QLatin1String("0");
            if (ok && wynik)
                *wynik = q.value(0).toString().split(QLatin1Char(' '));
            if (!ok)
                m_blad = sql + QStringLiteral(": ") + q.lastError().text();
        }
        closeConnection(nazwa);
        return ok;
    }

    // A program of the server's folder, or one named with its path.
    bool uruchomProgram(const QString &program, const QStringList &argumenty)
    {
        const QString sciezka = program.startsWith(QLatin1Char('/')) ? program : m_bin + program;
        QProcess p;
        if (geteuid() == 0) {
            p.setProgram(QStringLiteral("runuser"));
            p.setArguments(QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                       QStringLiteral("--"), sciezka}
                           + argumenty);
        } else {
            p.setProgram(sciezka);
            p.setArguments(argumenty);
        }
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            m_blad = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    static constexpr int kPort = 5434;

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_blad;
    bool m_dziala = false;
};

QString bladOdczytu(const QString &sql, QVariant *wartosc = nullptr)
{
    QSqlQuery q(ConBaza());
    if (!q.exec(sql))
        return q.lastError().text();
    if (!q.next())
        return QStringLiteral("no row");
    if (wartosc)
        *wartosc = q.value(0);
    return QString();
}

QVariant pole(const QString &sql, const QVariantList &wartosci = {},
              QSqlDatabase db = ConBaza())
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

// Three stops of one vehicle on one date, numbered 1, 4, 7, listed from the day file built
// for it: what a desk shows before it presses "1 2 3".
struct TrzyPrzystanki {
    mainwindow::WyborPrzystankow wybor;
    QVector<routes::Przystanek> lista;
    QVector<int> ids;
    int klient = 0;

    static inline const QString kData = QStringLiteral("2027-03-10");

    QString przygotuj()
    {
        const int pojazd = insertRow(ConBaza(), QStringLiteral("TS_Auta"),
                                     {QStringLiteral("Rejestracja"), QStringLiteral("A")},
                                     {QStringLiteral("KR 1"), 1});
        klient = insertRow(ConBaza(), QStringLiteral("TS_Klienci"),
                                     {QStringLiteral("Nazwisko")}, {QStringLiteral("Nowak")});
        if (pojazd <= 0 || klient <= 0)
            return QStringLiteral("no vehicle or client");
        for (int lp : {1, 4, 7})
            ids << insertRow(ConBaza(), QStringLiteral("TS_Zgloszenia"),
                             {QStringLiteral("IDP"), QStringLiteral("Data"),
                              QStringLiteral("TempKraj"), QStringLiteral("Co"),
                              QStringLiteral("A1"), QStringLiteral("Lp1")},
                             {klient, kData, 0, QStringLiteral("O"), pojazd, lp});
        const planning::WynikDnia d = planning::OpenDzien(kData, QStringLiteral("2027-03-17"));
        if (!d.ok)
            return d.blad;
        wybor = routes::wyborListy(1, pojazd, kData);
        QString blad;
        routes::wczytajPrzystanki(wybor, &lista, &blad);
        return lista.size() == 3 ? blad : QStringLiteral("%1 stops").arg(lista.size());
    }
    // "1 2 3" on the list as shown: the error, or empty.
    QString numeruj() const
    {
        const routes::WynikZapisu w =
            routes::zapiszNumeryListy(wybor, lista, routes::numeracjaKolejna(lista));
        return w.ok ? QString() : w.blad;
    }
    // The stop numbers in the main database and in the day file.
    QVariantList numery() const
    {
        QVariantList l;
        for (QSqlDatabase db : {ConBaza(), ConDzien()})
            for (int id : ids)
                l << pole(QStringLiteral("SELECT Lp1 FROM TS_Zgloszenia WHERE ID=?"), {id}, db)
                         .toInt();
        return l;
    }
};

// A booking of the client saved as the booking window saves it: the error, or empty.
QString zapiszZgloszenie(int klient)
{
    booking::ZapisWierszy z;
    z.idKlienta = klient;
    z.literaBazy = QStringLiteral("A");
    z.dzis = QStringLiteral("2027-03-01");
    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("P")},
                 {QStringLiteral("Data"), QStringLiteral("2027-03-20")}};
    const BladBazy b = booking::zapiszZgloszenia(ConBaza(), z);
    return b.ok ? QString() : b.opis;
}

} // namespace

// A desk whose server restarts: the main connection is reopened and the read repeated, a write
// of unknown outcome is reported, a server that is gone is said in words.
class PolaczenieTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<WlasnySerwer> serwer;

private Q_SLOTS:
    void initTestCase()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        serwer = std::make_unique<WlasnySerwer>();
        QVERIFY2(serwer->utworz(), qPrintable(serwer->blad()));
    }
    void cleanupTestCase() { serwer.reset(); }

    void init()
    {
        env = std::make_unique<TestEnvironment>();
        if (!serwer)
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        // A case that failed half-way may have left it stopped.
        if (!serwer->dziala())
            QVERIFY2(serwer->start(), qPrintable(serwer->blad()));
        auto &s = state();
        s.TypBazy = 2;
        s.SterownikODBC = qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER");
        s.SerwerSQL = serwer->nazwa();
        s.UzytkownikSQL = QStringLiteral("kolvera");
        s.HasloSQL = serwer->haslo();
        s.NazwaBazySQL = QStringLiteral("postgres");
        OpenBaza(0);
        QCOMPARE(state().WynikOK, -1);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        for (const char *tabela : {"TS_Kierowcy", "TS_Zgloszenia", "TS_Klienci", "TS_Auta"})
            QVERIFY(q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))));
        QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                          {QStringLiteral("Kraków")})
                > 0);
    }
    void cleanup() { env.reset(); }

    void odczytPoRestarcie()
    {
        QSqlQuery przed(ConBaza());
        QVERIFY(przed.prepare(QStringLiteral("SELECT Opis FROM TS_Kierowcy WHERE Opis=?")));
        QVERIFY2(serwer->restart(), qPrintable(serwer->blad()));

        // The program's own lookups, as a window would call them.
        QCOMPARE(GetKraj(1), QStringLiteral("Poland"));
        QCOMPARE(IleRekordow(QStringLiteral("TS_Kierowcy")), std::optional<int>(1));
        // A statement prepared before the restart runs on the reopened connection.
        przed.addBindValue(QStringLiteral("Kraków"));
        QVERIFY2(przed.exec(), qPrintable(przed.lastError().text()));
        QVERIFY(przed.next());
        QCOMPARE(przed.value(0).toString(), QStringLiteral("Kraków"));
    }

    void zapisPoRestarcieZgloszony()
    {
        QSqlQuery u(ConBaza());
        QVERIFY(u.prepare(QStringLiteral("UPDATE TS_Kierowcy SET Opis=? WHERE Opis=?")));
        QVERIFY2(serwer->restart(), qPrintable(serwer->blad()));
        // Outside a transaction the write is not repeated: whether it reached the server is
        // not known, and the error says so.
        u.addBindValue(QStringLiteral("Gdańsk"));
        u.addBindValue(QStringLiteral("Kraków"));
        QVERIFY(!u.exec());
        QVERIFY2(u.lastError().text().startsWith(kZapisNieznany), qPrintable(u.lastError().text()));
        // The next statement reopens: the write, repeated by the user, goes through once.
        QVERIFY(u.exec());
        QCOMPARE(u.numRowsAffected(), 1);
        QVariant opis;
        QCOMPARE(bladOdczytu(QStringLiteral("SELECT Opis FROM TS_Kierowcy"), &opis), QString());
        QCOMPARE(opis.toString(), QStringLiteral("Gdańsk"));
    }

    void transakcjaPoRestarcie()
    {
        // Begun after the restart: nothing of it can have been stored, so its first statement
        // runs on the reopened connection and the transaction goes on there.
        QVERIFY2(serwer->restart(), qPrintable(serwer->blad()));
        {
            Transaction tx(ConBaza());
            QVERIFY(tx.isActive());
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Tarnów")})
                    > 0);
            QVERIFY2(tx.commit(), qPrintable(tx.error()));
        }
        QCOMPARE(IleRekordow(QStringLiteral("TS_Kierowcy")), std::optional<int>(2));

        // Lost in the middle: the rest of it fails, none of it is stored, and the connection
        // is reopened after it.
        {
            Transaction tx(ConBaza());
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Rzeszów")})
                    > 0);
            QVERIFY2(serwer->restart(), qPrintable(serwer->blad()));
            QSqlQuery q(ConBaza());
            QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")));
            QVERIFY2(q.lastError().text().startsWith(kTransakcjaPrzerwana),
                     qPrintable(q.lastError().text()));
            QString opis;
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Bochnia")}, &opis)
                    <= 0);
            QVERIFY(!tx.commit());
            QVERIFY2(tx.error().contains(kTransakcjaPrzerwana), qPrintable(tx.error()));
        }
        QCOMPARE(IleRekordow(QStringLiteral("TS_Kierowcy")), std::optional<int>(2));
    }

    // A statement of a transaction met by the loss after an earlier one ran: the statement is
    // refused whether the loss shows at its preparing, at its running, or at the running of a
    // statement prepared before the loss; so is every later one and the commit, and nothing of
    // the transaction stays. None of it goes on over the reopened connection: after the
    // transaction the desk works again.
    void pozniejszaInstrukcjaTransakcji_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::addColumn<QString>("instrukcja");
        for (const char *sposob : {"fast", "koniecSesji", "awariaSesji"})
            for (const char *instrukcja : {"przygotowana", "bezposrednia", "przygotowanaWczesniej",
                                           "odczyt", "przygotowanaPoKatalogu"})
                QTest::addRow("%s, %s", sposob, instrukcja) << sposob << instrukcja;
    }
    void pozniejszaInstrukcjaTransakcji()
    {
        QFETCH(QString, sposob);
        QFETCH(QString, instrukcja);
        const QString wstaw = QStringLiteral("INSERT INTO TS_Kierowcy (Opis) VALUES (?)");
        {
            Transaction tx(ConBaza());
            QVERIFY(tx.isActive());
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Rzeszów")})
                    > 0);
            QSqlQuery wczesniej(ConBaza());
            QVERIFY(wczesniej.prepare(wstaw));
            QVERIFY2(serwer->utrata(sposob), qPrintable(serwer->blad()));

            QSqlQuery q(ConBaza());
            bool ok = false;
            QString blad;
            bool przygotowana = true;
            if (instrukcja == QLatin1String("przygotowana")
                || instrukcja == QLatin1String("przygotowanaPoKatalogu")) {
                // A read of the catalogue, which is not a statement of the transaction, may
                // meet the loss first: the ODBC driver then knows the connection is gone and
                // refuses the preparing itself.
                if (instrukcja == QLatin1String("przygotowanaPoKatalogu"))
                    ConBaza().record(QStringLiteral("TS_Kierowcy"));
                ok = przygotowana = q.prepare(wstaw);
                if (ok) {
                    q.addBindValue(QStringLiteral("Bochnia"));
                    ok = q.exec();
                }
                blad = q.lastError().text();
            } else if (instrukcja == QLatin1String("bezposrednia")) {
                ok = q.exec(QStringLiteral("INSERT INTO TS_Kierowcy (Opis) VALUES ('Bochnia')"));
                blad = q.lastError().text();
            } else if (instrukcja == QLatin1String("przygotowanaWczesniej")) {
                wczesniej.addBindValue(QStringLiteral("Bochnia"));
                ok = wczesniej.exec();
                blad = wczesniej.lastError().text();
            } else {
                ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy"));
                blad = q.lastError().text();
            }
            QVERIFY(!ok);
            QVERIFY2(blad.startsWith(kTransakcjaPrzerwana), qPrintable(blad));
            if (instrukcja == QLatin1String("przygotowanaPoKatalogu"))
                QVERIFY2(!przygotowana, "the loss was to show at the preparing");
            // Nor does the next statement of the transaction go on over a new connection.
            QString opis;
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Tarnów")}, &opis)
                    <= 0);
            QVERIFY2(opis.startsWith(kTransakcjaPrzerwana), qPrintable(opis));
            QVERIFY(!tx.commit());
            QVERIFY2(tx.error().startsWith(kTransakcjaPrzerwana), qPrintable(tx.error()));
        }
        QStringList opisy;
        {
            QSqlQuery q(ConBaza());
            QVERIFY2(q.exec(QStringLiteral("SELECT Opis FROM TS_Kierowcy ORDER BY ID")),
                     qPrintable(q.lastError().text()));
            while (q.next())
                opisy << q.value(0).toString();
        }
        QCOMPARE(opisy, QStringList{QStringLiteral("Kraków")});
    }

    // A connection reopened at the start of a transaction (the loss met by its first
    // statement, or known before it began) is in a transaction again: what it wrote is taken
    // back by a rollback. A test that only commits could not tell it from autocommit.
    void ponownePolaczenieWTransakcji_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::addColumn<bool>("znanaPrzedPoczatkiem");
        for (const char *sposob : {"fast", "koniecSesji", "awariaSesji"})
            for (bool znana : {false, true})
                QTest::addRow("%s, %s", sposob, znana ? "known before" : "met by its first")
                    << QString::fromLatin1(sposob) << znana;
    }
    void ponownePolaczenieWTransakcji()
    {
        QFETCH(QString, sposob);
        QFETCH(bool, znanaPrzedPoczatkiem);
        QVERIFY2(serwer->utrata(sposob), qPrintable(serwer->blad()));
        if (znanaPrzedPoczatkiem) {
            // A write outside a transaction meets the loss: the desk knows it from now on.
            QSqlQuery u(ConBaza());
            QVERIFY(!u.exec(QStringLiteral("UPDATE TS_Kierowcy SET Opis='Kraków'")));
        }
        {
            Transaction tx(ConBaza());
            QVERIFY2(tx.isActive(), qPrintable(tx.error()));
            for (const char *opis : {"Rzeszów", "Bochnia"})
                QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"),
                                  {QStringLiteral("Opis")}, {QString::fromUtf8(opis)})
                        > 0);
            QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")).toInt(), 3);
            tx.rollback();
        }
        QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")).toInt(), 1);
        // And the one after it commits as it should.
        {
            Transaction tx(ConBaza());
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Tarnów")})
                    > 0);
            QVERIFY2(tx.commit(), qPrintable(tx.error()));
        }
        QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")).toInt(), 2);
    }

    void serwerNiedostepny()
    {
        QVERIFY2(serwer->zatrzymaj(), qPrintable(serwer->blad()));
        const QString blad = bladOdczytu(QStringLiteral("SELECT Opis FROM TS_Kierowcy"));
        QVERIFY2(blad.startsWith(kBrakSerwera), qPrintable(blad));
        // Still down: said again, each statement trying once more.
        const QString znowu = bladOdczytu(QStringLiteral("SELECT Opis FROM TS_Kierowcy"));
        QVERIFY2(znowu.startsWith(kBrakSerwera), qPrintable(znowu));
        QVERIFY(!Transaction(ConBaza()).isActive());
        // Back: the desk goes on without a restart of its own.
        QVERIFY2(serwer->start(), qPrintable(serwer->blad()));
        QVariant opis;
        QCOMPARE(bladOdczytu(QStringLiteral("SELECT Opis FROM TS_Kierowcy"), &opis), QString());
        QCOMPARE(opis.toString(), QStringLiteral("Kraków"));
    }

    // Whatever the way the server was lost (a clean restart, a crash, its session ended or its
    // session's process killed), the desk's next action goes through (a read, a save in a
    // transaction, "1 2 3") or fails alone with nothing written (a save the loss met half-way);
    // with the server out of reach for a while ("przerwa"), the action tried then fails with a
    // Polish message each time, and goes through once the server is back. After it the desk
    // works on without a restart.
    void nastepnaCzynnosc_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::addColumn<QString>("czynnosc");
        for (const char *sposob : {"fast", "immediate", "koniecSesji", "awariaSesji", "przerwa"})
            for (const char *czynnosc : {"odczyt", "zapis", "123", "przerwanyZapis"})
                QTest::addRow("%s, %s", sposob, czynnosc) << sposob << czynnosc;
    }
    void nastepnaCzynnosc()
    {
        QFETCH(QString, sposob);
        QFETCH(QString, czynnosc);
        TrzyPrzystanki przystanki;
        const QString przygotowanie = przystanki.przygotuj();
        QVERIFY2(przygotowanie.isEmpty(), qPrintable(przygotowanie));
        QCOMPARE(przystanki.numery(), (QVariantList{1, 4, 7, 1, 4, 7}));
        const int zgloszen = IleRekordow(QStringLiteral("TS_Zgloszenia")).value_or(-1);

        const std::function<QString()> dzialanie = [&]() -> QString {
            if (czynnosc == QLatin1String("odczyt")) {
                QVariant opis;
                const QString blad =
                    bladOdczytu(QStringLiteral("SELECT Opis FROM TS_Kierowcy"), &opis);
                return blad.isEmpty() && opis.toString() != QStringLiteral("Kraków")
                           ? QStringLiteral("read %1").arg(opis.toString())
                           : blad;
            }
            if (czynnosc == QLatin1String("zapis"))
                return zapiszZgloszenie(przystanki.klient);
            return przystanki.numeruj();
        };
        const auto awaria = [&] {
            if (sposob == QLatin1String("przerwa"))
                return serwer->zatrzymaj(QStringLiteral("immediate"));
            return serwer->utrata(sposob);
        };

        if (czynnosc == QLatin1String("przerwanyZapis")) {
            Transaction tx(ConBaza());
            QVERIFY(tx.isActive());
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Rzeszów")})
                    > 0);
            QVERIFY2(awaria(), qPrintable(serwer->blad()));
            QString opis;
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Bochnia")}, &opis)
                    <= 0);
            QVERIFY2(opis.startsWith(kTransakcjaPrzerwana), qPrintable(opis));
            QVERIFY(!tx.commit());
            QVERIFY2(tx.error().startsWith(kTransakcjaPrzerwana), qPrintable(tx.error()));
        } else {
            QVERIFY2(awaria(), qPrintable(serwer->blad()));
            if (sposob == QLatin1String("przerwa")) {
                // Tried twice while the server is away: each time said in Polish.
                for (int i = 0; i < 2; ++i) {
                    const QString blad = dzialanie();
                    QVERIFY2(blad.startsWith(kBrakSerwera), qPrintable(blad));
                }
            }
        }
        if (!serwer->dziala())
            QVERIFY2(serwer->start(), qPrintable(serwer->blad()));
        if (czynnosc != QLatin1String("przerwanyZapis")) {
            const QString blad = dzialanie();
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
        }

        // Nothing half-written, and what the action wrote is there once.
        QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")).toInt(), 1);
        QCOMPARE(IleRekordow(QStringLiteral("TS_Zgloszenia")),
                 std::optional<int>(zgloszen + (czynnosc == QLatin1String("zapis") ? 1 : 0)));
        QCOMPARE(przystanki.numery(), czynnosc == QLatin1String("123")
                                          ? (QVariantList{1, 2, 3, 1, 2, 3})
                                          : (QVariantList{1, 4, 7, 1, 4, 7}));
        // And the desk goes on: a read, a save in a transaction, a booking.
        QVariant opis;
        QCOMPARE(bladOdczytu(QStringLiteral("SELECT Opis FROM TS_Kierowcy"), &opis), QString());
        QCOMPARE(opis.toString(), QStringLiteral("Kraków"));
        {
            Transaction tx(ConBaza());
            QVERIFY2(tx.isActive(), qPrintable(tx.error()));
            QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                              {QStringLiteral("Tarnów")})
                    > 0);
            QVERIFY2(tx.commit(), qPrintable(tx.error()));
        }
        QCOMPARE(zapiszZgloszenie(przystanki.klient), QString());
        QCOMPARE(pole(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")).toInt(), 2);
    }

    // A connection the program closed is not reopened by a transaction, which says why it
    // cannot begin.
    void transakcjaNaZamknietym()
    {
        QSqlDatabase db = ConBaza();
        db.close();
        Transaction tx(db);
        QVERIFY(!tx.isActive());
        QCOMPARE(tx.error(), QStringLiteral("Brak połączenia z bazą danych."));
        QVERIFY(!db.isOpen());
    }

    // What tells a lost connection from any other failure, as the drivers word it.
    void utrata_data()
    {
        QTest::addColumn<QString>("stan");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("utracone");
        QTest::newRow("link failure") << "08S01" << "Communication link failure" << true;
        QTest::newRow("not open") << "08003" << "" << true;
        QTest::newRow("ended by the administrator")
            << "57P01" << "FATAL: terminating connection due to administrator command" << true;
        QTest::newRow("crash of another session")
            << "57P02" << "terminating connection because of crash of another server process"
            << true;
        QTest::newRow("server crashed, general error")
            << "S1000"
            << "server closed the connection unexpectedly\n\tThis probably means the server "
               "terminated abnormally"
            << true;
        QTest::newRow("the next statement")
            << "S1000" << "Could not receive the response, communication down ??;\nno "
                          "connection to the server"
            << true;
        QTest::newRow("dropped link") << "HY000"
                                      << "could not receive data from server: Connection timed out"
                                      << true;
        QTest::newRow("missing table") << "42P01" << "relation \"ts_x\" does not exist" << false;
        QTest::newRow("duplicate key") << "23505" << "duplicate key value violates unique constraint"
                                       << false;
        QTest::newRow("general error of a statement") << "HY000" << "klient zablokowany" << false;
    }
    void utrata()
    {
        QFETCH(QString, stan);
        QFETCH(QString, tekst);
        QFETCH(bool, utracone);
        QCOMPARE(utrataPolaczenia(stan, tekst), utracone);
    }

    void tylkoOdczyty_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("odczyt");
        QTest::newRow("select") << "SELECT Opis FROM TS_Kierowcy WHERE ID=?" << true;
        QTest::newRow("lower case, blanks, bracket") << "  ( select 1 )" << true;
        QTest::newRow("update") << "UPDATE TS_Kierowcy SET Opis=?" << false;
        QTest::newRow("insert of a select") << "INSERT INTO TS_Kraj (Kraj) SELECT Kraj FROM x"
                                            << false;
        QTest::newRow("select into") << "SELECT * INTO kopia FROM TS_Kraj" << false;
        QTest::newRow("second statement") << "SELECT 1; DELETE FROM TS_Kraj" << false;
        QTest::newRow("trailing semicolon") << "SELECT 1;" << true;
        QTest::newRow("with") << "WITH a AS (SELECT 1) SELECT * FROM a" << false;
        QTest::newRow("declare") << "DECLARE @r int; EXEC sp_getapplock" << false;
        QTest::newRow("not the keyword") << "SELECTED" << false;
    }
    void tylkoOdczyty()
    {
        QFETCH(QString, sql);
        QFETCH(bool, odczyt);
        QCOMPARE(tylkoOdczyt(sql), odczyt);
    }
};

QTEST_MAIN(PolaczenieTest)
#include "tst_polaczenie.moc"
