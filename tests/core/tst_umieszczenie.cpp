// The window guard on a screen with a task bar or panel: every window opens whole in the part of
// the screen a window may take, made smaller where it is taller or wider than that part and
// allows it, moved in only as far as it must.

#include "core/CoreState.h"
#include "core/Umieszczenie.h"

#include <QWidget>
#include <QtTest>

class TestUmieszczenie : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        core::resetState();
    }
    void cleanup()
    {
        core::pilnujOkien(false);
        core::resetState();
    }

    // The stand-in screen is 1024 x 768 with its panel; rectangles are outer ones (the frame
    // the window system draws included).
    void oknoWObszarzeRoboczym_data()
    {
        QTest::addColumn<QRect>("dostepny");
        QTest::addColumn<QRect>("okno");
        QTest::addColumn<QSize>("najmniejsze"); // the window's own minimum, inside its frame
        QTest::addColumn<QRect>("wynik"); // a height of 0: the window's least, frame included

        const QRect pasekNaDole(0, 0, 1024, 728);    // a 40-pixel task bar at the bottom
        const QRect panelNaGorze(0, 32, 1024, 736);  // a 32-pixel panel at the top
        const QRect panelZLewej(64, 0, 960, 768);    // a 64-pixel dock on the left
        QTest::newRow("over the task bar: moved up above it")
            << pasekNaDole << QRect(100, 500, 600, 260) << QSize() << QRect(100, 468, 600, 260);
        QTest::newRow("taller than above the task bar: made as high as that")
            << pasekNaDole << QRect(100, 10, 600, 750) << QSize(200, 200)
            << QRect(100, 0, 600, 728);
        QTest::newRow("taller and not allowed smaller: its caption and top on the screen")
            << pasekNaDole << QRect(100, 10, 600, 780) << QSize(200, 740)
            << QRect(100, 0, 600, 0);
        QTest::newRow("under the top panel: moved down below it")
            << panelNaGorze << QRect(50, 0, 600, 400) << QSize() << QRect(50, 32, 600, 400);
        QTest::newRow("as high as the screen under the top panel: below it, less high")
            << panelNaGorze << QRect(50, 0, 600, 768) << QSize(200, 200)
            << QRect(50, 32, 600, 736);
        QTest::newRow("over the dock on the left: moved right")
            << panelZLewej << QRect(0, 100, 500, 400) << QSize() << QRect(64, 100, 500, 400);
        QTest::newRow("wider than beside the dock: as wide as that")
            << panelZLewej << QRect(0, 100, 1000, 400) << QSize(200, 200)
            << QRect(64, 100, 960, 400);
        QTest::newRow("already whole above the task bar: unmoved")
            << pasekNaDole << QRect(300, 200, 400, 300) << QSize() << QRect(300, 200, 400, 300);
    }
    void oknoWObszarzeRoboczym()
    {
        QFETCH(QRect, dostepny);
        QFETCH(QRect, okno);
        QFETCH(QSize, najmniejsze);
        QFETCH(QRect, wynik);
        core::state().ekranZastepczy = QRect(0, 0, 1024, 768);
        core::state().dostepnyZastepczy = dostepny;
        QCOMPARE(core::ekranOknaGlownego().caly, QRect(0, 0, 1024, 768));
        QCOMPARE(core::ekranOknaGlownego().dostepny, dostepny);

        QWidget w;
        if (najmniejsze.isValid())
            w.setMinimumSize(najmniejsze);
        // Shown once before the guard, the window has the frame the window system gives it.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.hide();
        const QMargins ramka = core::ramkaOkna(&w);
        core::pilnujOkien(true);
        w.setGeometry(okno.marginsRemoved(ramka));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(core::ramkaOkna(&w), ramka);
        if (wynik.height() == 0)
            wynik.setHeight(najmniejsze.height() + ramka.top() + ramka.bottom());
        QCOMPARE(w.geometry().marginsAdded(ramka), wynik);
    }

    // A maximised window is the window system's to place: left as it is.
    void zmaksymalizowaneBezZmian()
    {
        core::state().ekranZastepczy = QRect(0, 0, 1024, 768);
        core::state().dostepnyZastepczy = QRect(0, 0, 1024, 728);
        QWidget w;
        w.setGeometry(0, 0, 1024, 768);
        w.setWindowState(Qt::WindowMaximized);
        const QRect przed = w.geometry();
        core::umiescNaEkranie(&w);
        QCOMPARE(w.geometry(), przed);
    }
};

QTEST_MAIN(TestUmieszczenie)
#include "tst_umieszczenie.moc"
