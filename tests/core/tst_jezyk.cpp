// The program's language at start: Qt's own file dialog lists the files' dates in Polish too,
// whatever language the desk's system is set to, while the programs it starts keep that one.

#include "core/TlumaczeniaQt.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

class TestJezyk : public QObject
{
    Q_OBJECT

private slots:
    void dataPlikuPoPolsku();
};

void TestJezyk::dataPlikuPoPolsku()
{
    QTemporaryDir dir;
    QFile plik(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(plik.open(QIODevice::WriteOnly));
    const QDateTime czas(QDate(2026, 12, 13), QTime(10, 20));
    QVERIFY(plik.setFileTime(czas, QFileDevice::FileModificationTime));
    plik.close();

    // The model the file dialog lists its files with.
    QFileSystemModel model;
    const QModelIndex katalog = model.setRootPath(dir.path());
    QTRY_COMPARE(model.rowCount(katalog), 1);
    const QModelIndex data = model.index(0, 3, katalog);
    QTRY_VERIFY(!model.data(data).toString().isEmpty());
    QCOMPARE(model.data(data).toString(),
             QLocale(QLocale::Polish, QLocale::Poland).toString(czas, QLocale::ShortFormat));
    // The programs this one starts keep the desk's own settings.
    QCOMPARE(qgetenv("LC_ALL"), QByteArray("en_US.UTF-8"));
    QVERIFY(!qEnvironmentVariableIsSet("LC_TIME"));
}

int main(int argc, char *argv[])
{
    // The desk's system speaks English; the program still speaks Polish.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    qunsetenv("LC_TIME");
    core::ustawJezykPolski();
    QApplication app(argc, argv);
    TestJezyk t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_jezyk.moc"
