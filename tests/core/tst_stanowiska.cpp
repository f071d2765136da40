/*
 * Checks that two desk processes starting together on one empty server database show the first-run
 * notice only once between them and leave each start-up row in place only once. main chooses the
 * role: with "--stanowisko <database> <start file>" the process runs stanowisko() as one desk,
 * otherwise it runs StanowiskaTest. The test starts two copies of itself and waits until each
 * prints kGotowe. It then creates the start file to release both, collects each desk's "komunikat:
 * " lines after it exits, and finally queries the database from its own connection.
 */
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Lookups.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace core;

// Two desks started at once on one empty server database, each a process of its own: this
// program run with "--stanowisko <database> <start file>" is one desk. It opens its connection,
// says so, waits for the start file (the barrier, so that both begin the start-up together),
// runs the start-up's database steps and writes every message it was shown, one a line.
namespace
{

// Handshake line a desk prints once its connection is open; the parent compares it to the first
// line it reads, after trimming the newline.
const QByteArray kGotowe = "gotowe";
// Marks the lines that carry a shown message, so the parent can drop every other line of a desk's
// output, the handshake included.
const QString kPrefiks = QStringLiteral("komunikat: ");

// Exit code of one desk: 0 when state().WynikOK is -1 after the defaults, 1 otherwise; the parent
// requires 0 from both desks.
int stanowisko(const QString &baza, const QString &plikStartu)
{
    TestEnvironment env;
    auto &s = state();
    // Type 2 is the entry the type-window tests call the server; the connection values come from
    // the KOLVERA_TEST_PG_* environment variables.
    s.TypBazy = 2;
    s.SterownikODBC = qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER");
    s.SerwerSQL = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
    s.UzytkownikSQL = qEnvironmentVariable("KOLVERA_TEST_PG_UID");
    s.HasloSQL = qEnvironmentVariable("KOLVERA_TEST_PG_PWD");
    s.NazwaBazySQL = baza;
    // Opened before the handshake so that setting up the connection happens outside the barrier,
    // and the two desks meet only in the upgrade and the defaults.
    OpenBaza(0);
    QTextStream out(stdout);
    out << kGotowe << Qt::endl;
    // Polls for the start file every 200 microseconds with no limit of its own; only the parent's
    // waitForFinished bounds how long a desk can wait here.
    while (!QFile::exists(plikStartu))
        QThread::usleep(200);
    UpgradeBaza();
    UstawDomyslne();
    // Carriage returns become a literal "\r" so that a message keeps to one output line; the
    // parent applies the same replacement to the expected notice before comparing.
    for (const MessageRequest &m : std::as_const(env.host().messages))
        out << kPrefiks << QString(m.text).replace(QChar(13), QStringLiteral("\\r")) << Qt::endl;
    // -1 in WynikOK maps to exit code 0; any other value maps to 1.
    return s.WynikOK == -1 ? 0 : 1;
}

// Yields the first column of the first row as an int, or -1 when the query fails or returns no
// row, so a missing table fails the count comparison instead of reading a value that is not there.
int liczba(const QString &sql)
{
    QSqlQuery q(ConBaza());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class StanowiskaTest : public QObject
{
    Q_OBJECT

private:
    // Created anew by init for each test function and released by cleanup.
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
    }
    void cleanup() { env.reset(); }

    // Only the desk that wrote the first-run defaults says so; the defaults, the settings row
    // and the default rows are there once; neither desk sees an error.
    void dwaStanowiskaNaPustejBazie_data()
    {
        QTest::addColumn<int>("proba");
        // Four rounds, each on its own database name, so every round begins on an empty database
        // and the race is run several times.
        for (int i = 1; i <= 4; ++i)
            QTest::addRow("round %d", i) << i;
    }
    void dwaStanowiskaNaPustejBazie()
    {
        QFETCH(int, proba);
        const QString baza = QStringLiteral("kolvera_stanowiska_%1").arg(proba);
        // The desks open this same database by name, so it must be in place before either desk
        // starts.
        QVERIFY(env->useServerDatabase(baza));
        const QString plikStartu = env->path(QStringLiteral("start"));

        QProcess desks[2];
        for (QProcess &p : desks) {
            // A desk's error output goes straight to the test's own error stream; only standard
            // output is read here, where the handshake and the messages arrive.
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--stanowisko"), baza, plikStartu});
        }
        // Handled in order, desk 0 before desk 1. Neither desk can pass its poll loop yet, because
        // the start file does not exist until both handshakes have been read.
        for (QProcess &p : desks) {
            QVERIFY(p.waitForStarted(30000));
            while (!p.canReadLine())
                QVERIFY2(p.waitForReadyRead(60000), "a desk did not open its connection");
            QCOMPARE(p.readLine().trimmed(), kGotowe);
        }
        // Creating the empty start file releases both waiting desks at about the same moment.
        QFile start(plikStartu);
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.close();

        QList<QStringList> pokazane;
        for (QProcess &p : desks) {
            // All of a desk's output is read only after it exits; lines without the prefix, such
            // as the handshake, are skipped.
            QVERIFY(p.waitForFinished(120000));
            QStringList komunikaty;
            for (const QByteArray &linia : p.readAll().split('\n')) {
                if (linia.startsWith(kPrefiks.toUtf8()))
                    komunikaty << QString::fromUtf8(linia.mid(kPrefiks.toUtf8().size()));
            }
            pokazane << komunikaty;
            QCOMPARE(p.exitCode(), 0);
        }
        // Built with the same carriage-return replacement the desks apply, so that the strings can
        // match.
        const QString powitanie =
            firstRunNotice().replace(QChar(13), QStringLiteral("\\r"));
        // Exactly one message across both desks: 1+0 or 0+1 passes, while 1+1 (both wrote the
        // first-run defaults) or 0+0 fails.
        QCOMPARE(pokazane.at(0).size() + pokazane.at(1).size(), 1);
        QCOMPARE((pokazane.at(0) + pokazane.at(1)).first(), powitanie);

        // The parent opens the database itself and counts rows; a duplicated insert from the
        // second desk would show up as a count above 1, or above 6 for countries and regions.
        OpenBaza(0);
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(liczba(QStringLiteral("SELECT COUNT(*) FROM TS_Ustawienia")), 1);
        QCOMPARE(liczba(QStringLiteral("SELECT COUNT(*) FROM TS_Wektor")), 1);
        QCOMPARE(liczba(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")), 1);
        QCOMPARE(liczba(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj")), 6);
        QCOMPARE(liczba(QStringLiteral("SELECT COUNT(*) FROM TS_Region")), 6);
        QCOMPARE(GetKraj(1), QStringLiteral("Poland"));
        QSqlQuery q(ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT Ng1, Wersja FROM TS_Ustawienia")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Etap 1 - wyjazd z Polski"));
        // The stored schema version must match the program's own, so the upgrade finished on this
        // database.
        QCOMPARE(q.value(1).toString(), wersjaSchematu());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Desk mode only with exactly four arguments: the program, the flag, the database name and the
    // start file.
    if (argc == 4 && qstrcmp(argv[1], "--stanowisko") == 0)
        return stanowisko(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    StanowiskaTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stanowiska.moc"
