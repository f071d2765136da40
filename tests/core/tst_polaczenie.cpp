#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Lookups.h"
#include "core/OdbcDriver.h"

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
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
             QStringLiteral("-c listen_addresses= -p 5432 -k %1 -c fsync=off").arg(katalog()),
             QStringLiteral("start")});
        return m_dziala;
    }

    bool zatrzymaj()
    {
        if (!m_dziala)
            return true;
        m_dziala = !uruchomProgram(QStringLiteral("pg_ctl"),
                                   {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                    QStringLiteral("-m"), QStringLiteral("fast"),
                                    QStringLiteral("-w"), QStringLiteral("stop")});
        return !m_dziala;
    }

    bool restart() { return zatrzymaj() && start(); }

private:
    bool uruchomProgram(const QString &program, const QStringList &argumenty)
    {
        QProcess p;
        if (geteuid() == 0) {
            p.setProgram(QStringLiteral("runuser"));
            p.setArguments(QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                       QStringLiteral("--"), m_bin + program}
                           + argumenty);
        } else {
            p.setProgram(m_bin + program);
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
        s.SerwerSQL = serwer->katalog();
        s.UzytkownikSQL = QStringLiteral("kolvera");
        s.HasloSQL = serwer->haslo();
        s.NazwaBazySQL = QStringLiteral("postgres");
        OpenBaza(0);
        QCOMPARE(state().WynikOK, -1);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        UstawDomyslne();
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM TS_Kierowcy")));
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
