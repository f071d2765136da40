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
        QTRY_VERIFY(nad(o.okno, o.mapa));
        if (klawisz)
            QTest::keyClick(o.okno->focusWidget() ? o.okno->focusWidget() : o.okno.data(),
                            Qt::Key_M, Qt::ControlModifier);
        else
            o.przycisk->click(); // a press the test simulates is not one the X server saw
        QTRY_VERIFY(nad(o.mapa, o.okno));
        QTRY_VERIFY(o.mapa->isActiveWindow());
        // The main window's timer keeps its edit window in front of itself twice a second, not
        // over the map the operator works in.
        QTest::qWait(1200);
        QVERIFY(nad(o.mapa, o.okno));
        // Back in the edit window, the edit window is in front again.
        o.okno->activateWindow();
        QTRY_VERIFY(nad(o.okno, o.mapa));
    }
};

// The test runs on an X server of its own, so that the windows really stack.
int main(int argc, char *argv[])
{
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
