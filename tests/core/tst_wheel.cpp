/*
 * Checks that a window hooked with HookMouseWheel scrolls a table by pages when the wheel turns
 * over it. One notch towards the user makes the last visible row the new top row, and one notch
 * away moves back a page, never above row 1. pageCalculation calls nowyGornyWiersz directly with a
 * SiatkaKola whose widoczny callback reports which rows are shown. The widget tests build an Okno,
 * wait until it is exposed, hook it, send synthetic wheel events through sendWheel and read the
 * top row back. The last tests cover IsPointOverWindow at the grid's edges and MouseWheel at
 * negative screen coordinates.
 */
#include "TestEnvironment.h"

#include "core/WheelScroll.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace core;

namespace
{

// A main window with a grid of `rows` rows and a label beside it.
struct Okno {
    QWidget window;
    QTableWidget *grid;
    QLabel *label;

    explicit Okno(int rows, int gridHeight = 300)
    {
        window.resize(400, gridHeight + 100);
        grid = new QTableWidget(rows, 3, &window);
        grid->setObjectName("Grid1");
        grid->setGeometry(10, 10, 300, gridHeight);
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->horizontalHeader()->setFixedHeight(20);
        for (int r = 0; r < rows; ++r)
            grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        label = new QLabel("poza", &window);
        label->setGeometry(10, gridHeight + 20, 300, 40);
        window.show();
    }

    // rowAt(0) gives the 0-based row at the viewport's top edge, so adding 1 gives a 1-based row;
    // with no row there, rowAt gives -1 and this returns 0.
    int topRow() const { return grid->rowAt(0) + 1; }
    // A point inside the viewport, given in screen coordinates, as the hook sees the cursor.
    QPoint overGrid() const { return grid->viewport()->mapToGlobal(QPoint(50, 50)); }
    // Returns the highest 1-based row whose top edge lies inside the viewport, so a partly shown
    // bottom row counts; it returns 0 if no row qualifies.
    int lastVisibleRow() const
    {
        int last = 0;
        for (int r = 1; r <= grid->rowCount(); ++r) {
            const int y = grid->rowViewportPosition(r - 1);
            if (y >= 0 && y < grid->viewport()->height())
                last = r;
        }
        return last;
    }
};

// Sends the event synchronously. The local position is derived from the global one, and angleDelta
// is (0, delta): negative turns towards the user, and 120 is one notch. The return value is the
// event's accepted flag after dispatch.
bool sendWheel(QWidget *receiver, QPoint global, int delta, Qt::KeyboardModifiers mods = {})
{
    QWheelEvent e(receiver->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(),
                  QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(receiver, &e);
    return e.isAccepted();
}

} // namespace

class WheelTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void pageCalculation_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("row0");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("lastVisible");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("newTop");
        // 300 / 20 = 15 rows a page; rows 1..14 visible from the top (the header takes one).
        QTest::newRow("down from the top") << 300 << 20 << 101 << 1 << 14 << -120 << 14;
        QTest::newRow("up from the top stays at 1") << 300 << 20 << 101 << 1 << 14 << 120 << 1;
        // Rows 40 to 53 are visible, so a page is 53 - 40 = 13 rows, and one notch up gives 40 -
        // 13 = 27.
        QTest::newRow("up by a page") << 300 << 20 << 101 << 40 << 53 << 120 << 27;
        QTest::newRow("up, never below 1") << 300 << 20 << 101 << 5 << 18 << 120 << 1;
        QTest::newRow("down stops at the last row") << 300 << 20 << 101 << 95 << 100 << -120 << 100;
        QTest::newRow("small delta is a page") << 300 << 20 << 101 << 1 << 14 << -1 << 14;
        // These three rows expect -1 as the result.
        QTest::newRow("fewer rows than a page") << 300 << 20 << 10 << 1 << 9 << -120 << -1;
        QTest::newRow("nothing visible stops at 0") << 300 << 20 << 101 << 1 << 0 << -120 << -1;
        QTest::newRow("no header height") << 300 << 0 << 101 << 1 << 14 << -120 << -1;
    }
    void pageCalculation()
    {
        QFETCH(int, height);
        QFETCH(int, row0);
        QFETCH(int, rows);
        QFETCH(int, top);
        QFETCH(int, lastVisible);
        QFETCH(int, rotation);
        QFETCH(int, newTop);
        SiatkaKola s;
        s.wysokosc = height;
        s.wysokoscWiersza0 = row0;
        s.liczbaWierszy = rows;
        s.gornyWiersz = top;
        int asked = 0;
        s.widoczny = [&](int row) {
            ++asked;
            return row >= top && row <= lastVisible;
        };
        QCOMPARE(nowyGornyWiersz(s, rotation), newTop);
        // With 101 rows, fewer than 100 callback calls shows the search does not probe row by row
        // through the whole grid.
        QVERIFY(asked < 100);
    }

    void gridOfHundredRowsScrollsByPages()
    {
        Okno o(100);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        HookMouseWheel(&o.window);
        QCOMPARE(o.topRow(), 1);

        // Towards the user: the last row shown becomes the top row.
        const int last = o.lastVisibleRow();
        QVERIFY(last > 5);
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), -120));
        // For example, with rows 1 to 14 visible, one notch down gives top row 14, so the old last
        // row stays in view.
        QCOMPARE(o.topRow(), last);
        // Away: back to 1, never below.
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), 120));
        QCOMPARE(o.topRow(), 1);
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), 120));
        QCOMPARE(o.topRow(), 1);
        // Shift or Ctrl change nothing.
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), -120, Qt::ControlModifier));
        QCOMPARE(o.topRow(), last);

        // Down to the end: the last row is in view, and it stays there.
        for (int i = 0; i < 20; ++i)
            sendWheel(o.grid->viewport(), o.overGrid(), -120);
        // Twenty notches of more than five rows each pass the end of 100 rows, so the scroll bar
        // must be clamped at its maximum.
        QCOMPARE(o.grid->verticalScrollBar()->value(), o.grid->verticalScrollBar()->maximum());
        QCOMPARE(o.lastVisibleRow(), 100);
        UnhookMouseWheel(&o.window);
    }

    void fractionsOfANotchAddUp()
    {
        Okno o(100);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        HookMouseWheel(&o.window);
        // The rows one notch moves, for example 13 when rows 1 to 14 are visible.
        const int page = o.lastVisibleRow() - 1;
        // A touchpad: four quarters of a notch make one page, not four.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), -30));
            QCOMPARE(o.topRow(), 1);
        }
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), -30));
        QCOMPARE(o.topRow(), 1 + page);
        // Two notches in one event: two pages.
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), -240));
        // -240 is two notches in one event, so the top row goes from 1 + page to 1 + 3 * page.
        QCOMPARE(o.topRow(), 1 + 3 * page);
        // A part turned one way does not count toward the other.
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), -60));
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), 90));
        QCOMPARE(o.topRow(), 1 + 3 * page);
        QVERIFY(sendWheel(o.grid->viewport(), o.overGrid(), 30));
        QCOMPARE(o.topRow(), 1 + 2 * page);
        UnhookMouseWheel(&o.window);
    }

    void shortGridDoesNotScroll()
    {
        Okno o(5);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        HookMouseWheel(&o.window);
        // All five rows fit in the grid, so no notch can move the top row or the scroll bar.
        sendWheel(o.grid->viewport(), o.overGrid(), -120);
        QCOMPARE(o.topRow(), 1);
        QCOMPARE(o.grid->verticalScrollBar()->value(), 0);
    }

    void wheelOutsideEveryGridPassesOn()
    {
        Okno o(100);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        HookMouseWheel(&o.window);
        int seen = 0;
        // Counts wheel events that reach the label and returns false, so the event still goes on
        // to the label.
        struct Licznik : QObject {
            int *seen;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Wheel)
                    ++*seen;
                return false;
            }
        } licznik;
        licznik.seen = &seen;
        o.label->installEventFilter(&licznik);
        sendWheel(o.label, o.label->mapToGlobal(QPoint(5, 5)), -120);
        QCOMPARE(seen, 1);
        QCOMPARE(o.topRow(), 1);
        // A wheel over the grid does not reach the grid's own scrolling (one page, not more).
        const int last = o.lastVisibleRow();
        // If the grid's own wheel handling ran as well, the top row would pass last.
        sendWheel(o.grid->viewport(), o.overGrid(), -120);
        QCOMPARE(o.topRow(), last);
    }

    void unhookedWindowScrollsAsUsual()
    {
        Okno o(100);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        HookMouseWheel(&o.window);
        UnhookMouseWheel(&o.window);
        const int last = o.lastVisibleRow();
        sendWheel(o.grid->viewport(), o.overGrid(), -120);
        // After unhooking, the table's default wheel handling runs, and its step is not a page.
        QVERIFY(o.topRow() != last);
    }

    void pointOverWindowIncludesEdges()
    {
        Okno o(3);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        // The grid's first and last pixels in screen coordinates; both must count as over it, and
        // one pixel beyond either must not.
        const QPoint lg = o.grid->mapToGlobal(QPoint(0, 0));
        const QPoint pd = o.grid->mapToGlobal(QPoint(o.grid->width() - 1, o.grid->height() - 1));
        QVERIFY(IsPointOverWindow(o.grid, lg.x(), lg.y()));
        QVERIFY(IsPointOverWindow(o.grid, pd.x(), pd.y()));
        QVERIFY(!IsPointOverWindow(o.grid, lg.x() - 1, lg.y()));
        QVERIFY(!IsPointOverWindow(o.grid, pd.x(), pd.y() + 1));
    }

    void windowLeftOfThePrimaryScreen()
    {
        Okno o(100);
        o.window.move(-1000, 50);
        QVERIFY(QTest::qWaitForWindowExposed(&o.window));
        const QPoint p = o.overGrid();
        QVERIFY(p.x() < 0);
        const int last = o.lastVisibleRow();
        // The coordinates are passed straight to MouseWheel, so a negative x must still find the
        // grid.
        MouseWheel(&o.window, 0, -120, p.x(), p.y());
        QCOMPARE(o.topRow(), last);
    }
};

QTEST_MAIN(WheelTest)
#include "tst_wheel.moc"
