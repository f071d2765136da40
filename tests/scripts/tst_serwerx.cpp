// The tests' X server (SerwerX, started through the helper the shell tests use too) comes up with
// a display that takes a client's connection, also where Xvfb does what it does now and then on a
// loaded machine: a stand-in put in its place in PATH brings that about.

#include "SerwerX.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Whether an X client reaches the display DISPLAY names and is served.
bool odpowiada()
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xdpyinfo"), {});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class SerwerXTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        QVERIFY(!m_xvfb.isEmpty());
        m_path = qgetenv("PATH");
    }
    void cleanup() { qputenv("PATH", m_path); }

    void ekranPrzyjmujePolaczenie_data()
    {
        QTest::addColumn<QString>("tryb");
        // Xvfb as it is.
        QTest::newRow("Xvfb") << QString();
        // The number and its newline apart, the reader let in between.
        QTest::newRow("number, then newline") << QStringLiteral("dzielony");
        // The first server announces a display that takes no connection.
        QTest::newRow("first display dead") << QStringLiteral("martwy");
    }
    void ekranPrzyjmujePolaczenie()
    {
        QFETCH(QString, tryb);
        QTemporaryDir katalog;
        QVERIFY(katalog.isValid());
        if (!tryb.isEmpty()) {
            const QString zastepczy = katalog.filePath(QStringLiteral("Xvfb"));
            QVERIFY(QFile::link(
                QStringLiteral(KOLVERA_SOURCE_DIR "/tests/scripts/xvfb_zastepczy.py"), zastepczy));
            qputenv("PATH", QFile::encodeName(katalog.path()) + ':' + m_path);
            qputenv("KOLVERA_TEST_XVFB", QFile::encodeName(m_xvfb));
            qputenv("KOLVERA_TEST_XVFB_TRYB", tryb.toLatin1());
            qputenv("KOLVERA_TEST_XVFB_LICZNIK",
                    QFile::encodeName(katalog.filePath(QStringLiteral("licznik"))));
        }
        SerwerX serwer("640x480x24");
        QVERIFY(serwer.dziala());
        QVERIFY2(odpowiada(), qgetenv("DISPLAY").constData());
        // Still there for the test's own clients, not only for the first.
        QVERIFY(serwer.wznowJesliPadl());
        QVERIFY(odpowiada());
    }

private:
    QString m_xvfb;
    QByteArray m_path;
};

QTEST_GUILESS_MAIN(SerwerXTest)

#include "tst_serwerx.moc"
