// The map window brought forward from an edit window stands above it in the X server's stacking
// order: raised, not only made active (a window system that does not raise the window it
// activates would leave it below). On an X server of its own (Xvfb) with no window manager, so
// that the order is the program's own doing, read as the server holds it.

#include "OknoEdycjiTestSupport.h"

#include "SerwerX.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace
{

// The root window's children, topmost first, as the X server stacks them (xwininfo lists them
// so); their X ids.
QList<quint64> stos()
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!p.waitForFinished(10000))
        return {};
    static const QRegularExpression okno(QStringLiteral("^\\s+0x([0-9a-f]+) "));
    QList<quint64> out;
    for (const QString &l : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = okno.match(l);
        if (m.hasMatch())
            out << m.captured(1).toULongLong(nullptr, 16);
    }
    return out;
}

// Whether the window `a` stands above `b`; both must be there.
bool nad(const QWidget *a, const QWidget *b)
{
    const QList<quint64> s = stos();
    const qsizetype ia = s.indexOf(quint64(a->winId()));
    const qsizetype ib = s.indexOf(quint64(b->winId()));
    return ia >= 0 && ib >= 0 && ia < ib;
}

const QByteArray kTrybObcy = "--obcy";

// How long the X server may take, on a loaded machine, to do what it was asked.
constexpr int kCzas = 60000;

// Once the requests of the events handled so far have reached the X server, and it has done
// them.
void wSerwerze()
{
    QGuiApplication::sync();
}

// The events the X server has sent so far handled, and what they asked of it done: nothing
// brings a window forward but an event.
void poZdarzeniach()
{
    wSerwerze();
    QCoreApplication::processEvents();
    wSerwerze();
}

// The operator goes to the main window, disabled under its edit window: the window system
// raises it and makes it active; the edit window comes in front of it, active.
void doGlownego(const maptest::OknoEdycjiZMapa &o)
{
    o.w->raise();
    o.w->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(o.okno->isActiveWindow() && nad(o.okno, o.w.get()), kCzas);
}

// The second program: a window over the others, made active, its X id on the standard output
// once it is; it runs until it is ended.
int obcyProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget okno;
    okno.setWindowTitle(QStringLiteral("Obcy program"));
    okno.setGeometry(100, 100, 600, 400);
    okno.show();
    okno.raise();
    okno.activateWindow();
    if (!QTest::qWaitForWindowActive(&okno, 120000))
        return 1;
    QGuiApplication::sync();
    printf("%llu\n", static_cast<unsigned long long>(okno.winId()));
    fflush(stdout);
    return app.exec();
}

} // namespace

class MapaNaWierzchuTest : public QObject
{
    Q_OBJECT
private slots:
    void mapaNadOknemEdycji_data()
    {
        QTest::addColumn<bool>("zgloszenie");
        QTest::addColumn<bool>("klawisz");
        for (const bool zgloszenie : {false, true})
            for (const bool klawisz : {true, false})
                QTest::addRow("%s, %s", zgloszenie ? "booking window" : "client card",
                              klawisz ? "Ctrl+M" : "Mapa")
                    << zgloszenie << klawisz;
    }
    void mapaNadOknemEdycji()
    {
        QFETCH(bool, zgloszenie);
        QFETCH(bool, klawisz);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        maptest::OknoEdycjiZMapa o;
        o.otworz(QRect(0, 0, 1024, 768), zgloszenie);
        if (QTest::currentTestFailed())
            return;
        // Placed for the edit window on a screen with no room beside it: below that window.
        QTRY_VERIFY_WITH_TIMEOUT(nad(o.okno, o.mapa), kCzas);
        if (klawisz)
            QTest::keyClick(o.okno->focusWidget() ? o.okno->focusWidget() : o.okno.data(),
                            Qt::Key_M, Qt::ControlModifier);
        else
            o.przycisk->click(); // a press the test simulates is not one the X server saw
        QTRY_VERIFY_WITH_TIMEOUT(nad(o.mapa, o.okno), kCzas);
        QTRY_VERIFY_WITH_TIMEOUT(o.mapa->isActiveWindow(), kCzas);
        // The main window keeps its edit window in front of itself, not over the map the
        // operator works in.
        poZdarzeniach();
        QVERIFY(nad(o.mapa, o.okno));
        // Back at the main window, the edit window is in front of it again.
        doGlownego(o);
        QVERIFY(nad(o.okno, o.w.get()));
    }

    // Where the operator goes from the edit window, the edit window does not come back over
    // it; the events may be handled before the window system has made that window active.
    void oknoEdycjiNieWracaNad_data()
    {
        QTest::addColumn<QString>("dokad");
        QTest::addColumn<bool>("przedAktywacja");
        for (const bool przed : {false, true}) {
            const char *kiedy = przed ? "events before activation" : "events after activation";
            QTest::addRow("map from the edit window, %s", kiedy) << "mapa" << przed;
            QTest::addRow("map from the main window, %s", kiedy) << "mapaZGlownego" << przed;
            QTest::addRow("another program, %s", kiedy) << "obcy" << przed;
        }
    }
    void oknoEdycjiNieWracaNad()
    {
        QFETCH(QString, dokad);
        QFETCH(bool, przedAktywacja);
        maptest::OknoEdycjiZMapa o;
        o.otworz(QRect(0, 0, 1024, 768), true);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(nad(o.okno, o.mapa), kCzas);
        QProcess obcy;
        const auto koniecObcego = qScopeGuard([&obcy] {
            obcy.kill();
            obcy.waitForFinished(kCzas);
        });
        quint64 cel = 0;
        if (dokad == QLatin1String("obcy")) {
            // A second program's window over the edit window, made active by that program.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            obcy.setProcessEnvironment(env);
            obcy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            obcy.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kTrybObcy)});
            QVERIFY(obcy.waitForStarted(30000));
            if (przedAktywacja) {
                // Its window up and active in the X server; this program not yet told.
                while (!obcy.canReadLine())
                    QVERIFY2(obcy.waitForReadyRead(120000), "the second program showed nothing");
                cel = obcy.readLine().trimmed().toULongLong();
                QVERIFY(cel);
                poZdarzeniach();
            }
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeWindow(), kCzas);
            if (!cel) {
                while (!obcy.canReadLine())
                    QVERIFY2(obcy.waitForReadyRead(120000), "the second program showed nothing");
                cel = obcy.readLine().trimmed().toULongLong();
            }
        } else {
            if (dokad == QLatin1String("mapaZGlownego")) {
                doGlownego(o);
                QVERIFY(nad(o.okno, o.w.get()));
                // A click on the map: the window system raises it and makes it active.
                o.mapa->raise();
                o.mapa->activateWindow();
            } else {
                o.przycisk->click();
            }
            if (przedAktywacja)
                poZdarzeniach();
            QTRY_VERIFY_WITH_TIMEOUT(o.mapa->isActiveWindow(), kCzas);
            cel = quint64(o.mapa->winId());
        }
        poZdarzeniach();
        const QList<quint64> s = stos();
        QVERIFY(s.contains(cel));
        QVERIFY2(s.indexOf(cel) < s.indexOf(quint64(o.okno->winId())),
                 qPrintable(dokad + QStringLiteral(" below the edit window")));
    }

    // The edit window comes in front of the main window brought forward over it.
    void oknoEdycjiNadGlownym()
    {
        maptest::OknoEdycjiZMapa o;
        o.otworz(QRect(0, 0, 1024, 768), false);
        if (QTest::currentTestFailed())
            return;
        o.w->raise();
        QTRY_VERIFY_WITH_TIMEOUT(nad(o.w.get(), o.okno), kCzas);
        doGlownego(o);
        QVERIFY(nad(o.okno, o.w.get()));
        QVERIFY(nad(o.okno, o.mapa));
    }
};

// The test runs on an X server of its own, so that the windows really stack.
int main(int argc, char *argv[])
{
    if (argc == 2 && kTrybObcy == argv[1])
        return obcyProgram(argc, argv);
    SerwerX serwer("1024x768x24");
    if (!serwer.dziala())
        return 2;
    // The stacking is the X server's: the tests' usual offscreen platform has none.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    MapaNaWierzchuTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mapanawierzchu.moc"
