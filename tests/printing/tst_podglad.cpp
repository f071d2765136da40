/*
 * Drives the print preview window PodgladWydruku with a fake document. The tests cover zooming by
 * buttons and keypad keys, page turning, arrow-key scrolling, scroll ranges, closing, and printing
 * to the test print scheduler. The fake Dokument records the page of every screen draw in rysowane
 * and the zoom of every printed page in skaleDruku. Tests use these lists to prove when the
 * preview redraws, and that printing always happens at zoom 1. Zoom lives in
 * core::state().SkalaWydruku, which init resets to 1.0 so each test starts from the same state.
 */
#include "TestEnvironment.h"

#include "CupsTest.h"
#include "core/CoreState.h"
#include "mainwindow/MainState.h"
#include "printing/DokumentDrukarki.h"
#include "printing/PodgladWydruku.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace printing;

namespace
{
// A document of n pages; each page is a black square of 1000 twips at the page's point (1000,
// 1000) times the zoom and, on paper, the words "Strona n".
class Dokument : public DokumentPodgladu
{
public:
    explicit Dokument(int n) : m_n(n) {}
    int IloscStron() const override { return m_n; }
    // Extra twips added to the vertical scroll range. szerokieOkno checks it as the 1250 in Pio's
    // maximum.
    int dodatekPionowy() const override { return 1250; }
    QString tytul() const override { return QStringLiteral("Próba"); }
    // Screen drawing converts twips to pixels by dividing by 15 and scales by the current zoom. At
    // zoom 1 the square spans about 67 px from (67, 67).
    void PDT(int Rec, core::CelPaintera &cel) override
    {
        rysowane << Rec;
        const double z = core::state().SkalaWydruku;
        QPainter &p = *cel.painter();
        p.fillRect(QRectF(1000 * z / 15, 1000 * z / 15, 1000 * z / 15, 1000 * z / 15), Qt::black);
    }
    // Print drawing records the zoom it sees, opens a page, and fails if no painter is returned,
    // passing on the error text.
    bool PDT(int Rec, DokumentDrukarki &d, bool samaStrona, QString *blad) override
    {
        skaleDruku << core::state().SkalaWydruku;
        QPainter *p = d.nowaStrona(blad);
        if (!p)
            return false;
        p->drawText(QPointF(200, 200), QStringLiteral("Strona %1").arg(Rec));
        // The job is closed after the requested single page or after the last page. zakoncz's
        // result becomes the return value.
        return samaStrona || Rec >= m_n ? d.zakoncz(blad) : true;
    }
    QList<int> rysowane;
    QList<double> skaleDruku;

private:
    int m_n;
};

// Sends a key press straight to the widget, synchronously, with no key release.
void nacisnij(QWidget *w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, m);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

class PodgladTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        mainwindow::resetMainState();
        core::state().SkalaWydruku = 1.0;
    }

    // Ten presses in give 2.0, the eleventh disables; five out give 0.5, the sixth disables;
    // 100 % enables both. The page is drawn again each time, at the size of the zoom.
    void zoom()
    {
        TestEnvironment env;
        Dokument d(3);
        PodgladWydruku o(d);
        QCOMPARE(d.rysowane, QList<int>{1});
        const QSizeF strona = o.stronaTwips();
        double &z = core::state().SkalaWydruku;
        for (int i = 1; i <= 10; ++i)
            o.SSCommand5_Click();
        QCOMPARE(z, 2.0);
        QVERIFY(o.SSCommand5->isEnabled());
        // At zoom 2 the page widget is the page's twips width times 2, divided by 15.
        QCOMPARE(o.Picture1->width(), qRound(strona.width() * 2 / 15));
        o.SSCommand5_Click();
        QCOMPARE(z, 2.0);
        QVERIFY(!o.SSCommand5->isEnabled());
        o.SSCommand6_Click();
        QCOMPARE(z, 1.9);
        QVERIFY(o.SSCommand5->isEnabled() && o.SSCommand6->isEnabled());
        o.SSCommand7_Click();
        QCOMPARE(z, 1.0);
        for (int i = 1; i <= 5; ++i)
            o.SSCommand6_Click();
        QCOMPARE(z, 0.5);
        QVERIFY(o.SSCommand6->isEnabled());
        o.SSCommand6_Click();
        QCOMPARE(z, 0.5);
        QVERIFY(!o.SSCommand6->isEnabled());
        QCOMPARE(o.Picture1->height(), qRound(strona.height() * 0.5 / 15));
        QCOMPARE(o.Picture2->size(), o.Picture1->size());
        o.SSCommand7_Click();
        QVERIFY(o.SSCommand5->isEnabled() && o.SSCommand6->isEnabled());
        // The draws are 1 at opening, 11 zoom-in presses, 1 zoom-out, 1 reset, 6 zoom-outs and 1
        // reset, making 21. Every one of them is page 1.
        QCOMPARE(d.rysowane.size(), 1 + 11 + 1 + 1 + 6 + 1);
        QVERIFY(std::all_of(d.rysowane.cbegin(), d.rysowane.cend(), [](int r) { return r == 1; }));
    }

    // The page image is the paper at 96 dpi times the zoom, with the page drawn at that zoom
    // from where the job's surface begins on the paper.
    void obrazStrony_data()
    {
        QTest::addColumn<int>("razy");
        QTest::addColumn<double>("skala");
        // A negative count means that many zoom-out presses.
        QTest::newRow("0.5") << -5 << 0.5;
        QTest::newRow("1") << 0 << 1.0;
        QTest::newRow("2") << 10 << 2.0;
    }
    void obrazStrony()
    {
        QFETCH(int, razy);
        QFETCH(double, skala);
        TestEnvironment env;
        Dokument d(1);
        PodgladWydruku o(d);
        for (int i = 0; i < qAbs(razy); ++i)
            razy > 0 ? o.SSCommand5_Click() : o.SSCommand6_Click();
        const QImage img = o.Picture1->pixmap().toImage();
        QCOMPARE(img.size(), QSize(qRound(o.stronaTwips().width() * skala / 15),
                                   qRound(o.stronaTwips().height() * skala / 15)));
        // bok is the square's side in pixels at this zoom, e.g. qRound(1000 / 15) = 67 at zoom 1.
        const int bok = qRound(1000 * skala / 15);
        // The square is drawn from the job's printable surface, not the paper's corner, so
        // positions are measured from that surface's top-left.
        const QPoint p = (o.stronaZadania().powierzchnia.topLeft() * skala / 15).toPoint();
        // The square's middle is black. A point before the square and one just past it are white.
        QCOMPARE(img.pixelColor(p + QPoint(bok + bok / 2, bok + bok / 2)), QColor(Qt::black));
        QCOMPARE(img.pixelColor(p + QPoint(bok / 2, bok / 2)), QColor(Qt::white));
        QCOMPARE(img.pixelColor(p + QPoint(2 * bok + 2, 2 * bok + 2)), QColor(Qt::white));
    }

    void strony_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("etykieta");
        QTest::addColumn<bool>("nastepna");
        // An empty document still shows page 1 of 0, with both page buttons disabled.
        QTest::newRow("none") << 0 << "1/0" << false;
        QTest::newRow("one") << 1 << "1/1" << false;
        QTest::newRow("three") << 3 << "1/3" << true;
    }
    void strony()
    {
        QFETCH(int, n);
        QFETCH(QString, etykieta);
        QFETCH(bool, nastepna);
        TestEnvironment env;
        Dokument d(n);
        PodgladWydruku o(d);
        QCOMPARE(o.Label1->text(), etykieta);
        QVERIFY(!o.SSCommand1->isEnabled());
        QCOMPARE(o.SSCommand2->isEnabled(), nastepna);
        if (n < 3)
            return;
        o.SSCommand2_Click();
        QCOMPARE(o.Label1->text(), QStringLiteral("2/3"));
        QVERIFY(o.SSCommand1->isEnabled() && o.SSCommand2->isEnabled());
        o.SSCommand2_Click();
        QCOMPARE(o.Label1->text(), QStringLiteral("3/3"));
        QVERIFY(o.SSCommand1->isEnabled() && !o.SSCommand2->isEnabled());
        o.SSCommand1_Click();
        o.SSCommand1_Click();
        QCOMPARE(o.Label1->text(), QStringLiteral("1/3"));
        QVERIFY(!o.SSCommand1->isEnabled() && o.SSCommand2->isEnabled());
        // Each page turn draws the new page once, in the order 1, 2, 3, 2, 1.
        QCOMPARE(d.rysowane, (QList<int>{1, 2, 3, 2, 1}));
    }

    // Arrows: Left and Right turn pages while they can, else scroll by 100 within the range;
    // Up and Down scroll. Scrolling moves the page without drawing it.
    void strzalki()
    {
        TestEnvironment env;
        Dokument d(2);
        PodgladWydruku o(d);
        o.resize(400, 300);
        o.Form_Resize();
        QVERIFY(o.Poz->maximum() > 1000);
        // The range in twips is the page width rounded to whole pixels, less the 400 px window,
        // plus 1000.
        QCOMPARE(o.Poz->maximum(), qRound(o.stronaTwips().width() / 15) * 15 - 400 * 15 + 1000);
        // On page 1, Right turns the page and resets the horizontal scroll to 0. On the last page
        // it scrolls instead.
        nacisnij(&o, Qt::Key_Right);
        QCOMPARE(o.NrStrony(), 2);
        QCOMPARE(o.Poz->value(), 0);
        nacisnij(&o, Qt::Key_Right);
        QCOMPARE(o.Poz->value(), 100);
        o.Poz->setValue(o.Poz->maximum() - 150);
        nacisnij(&o, Qt::Key_Right);
        nacisnij(o.Pio, Qt::Key_Right); // the window sees the keys of its controls first
        // From max-150, the first Right moves to max-50. The second, sent to the scroll bar and
        // handled by the window, would overshoot, so it is not taken and the value stays put.
        QCOMPARE(o.Poz->value(), o.Poz->maximum() - 50);
        nacisnij(&o, Qt::Key_Left);
        QCOMPARE(o.NrStrony(), 1);
        o.Poz->setValue(250);
        const QList<int> oczekiwane{150, 50, 50};
        // From 250, Left steps to 150, then 50. A further step would fall below 0, so the value
        // stays at 50.
        for (int v : oczekiwane) {
            nacisnij(&o, Qt::Key_Left);
            QCOMPARE(o.Poz->value(), v);
        }
        // The page's left edge sits 330 twips in, less the scroll value, converted to pixels.
        QCOMPARE(o.Picture1->x(), qRound((330 - 50) / 15.0));
        // Picture2 keeps a fixed 4 px offset from the page widget.
        QCOMPARE(o.Picture2->pos(), o.Picture1->pos() + QPoint(4, 4));
        nacisnij(&o, Qt::Key_Down);
        nacisnij(&o, Qt::Key_Down);
        QCOMPARE(o.Pio->value(), 200);
        nacisnij(&o, Qt::Key_Up);
        QCOMPARE(o.Pio->value(), 100);
        // The vertical position follows the same rule with 510 twips and the Pio value.
        QCOMPARE(o.Picture1->y(), qRound((510 - 100) / 15.0));
        // Scrolling causes no draws: only the opening and the two page turns appear.
        QCOMPARE(d.rysowane, (QList<int>{1, 2, 1}));
    }

    // The keypad plus and minus zoom; those of the main keyboard do nothing.
    void klawiszePlusMinus()
    {
        TestEnvironment env;
        Dokument d(1);
        PodgladWydruku o(d);
        nacisnij(&o, Qt::Key_Plus);
        QCOMPARE(core::state().SkalaWydruku, 1.0);
        nacisnij(&o, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(core::state().SkalaWydruku, 1.1);
        nacisnij(&o, Qt::Key_Minus);
        QCOMPARE(core::state().SkalaWydruku, 1.1);
        nacisnij(&o, Qt::Key_Minus, Qt::KeypadModifier);
        nacisnij(&o, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(core::state().SkalaWydruku, 0.9);
    }

    // Closing (Esc, or the window going away) at 1.5 leaves the program's zoom at 1.0.
    void zamkniecie()
    {
        TestEnvironment env;
        Dokument d(1);
        {
            PodgladWydruku o(d);
            o.show();
            for (int i = 0; i < 5; ++i)
                o.SSCommand5_Click();
            QCOMPARE(core::state().SkalaWydruku, 1.5);
            nacisnij(&o, Qt::Key_Escape);
            QVERIFY(!o.isVisible());
            // Esc hides the window and resets the zoom to 1.0 at once.
            QCOMPARE(core::state().SkalaWydruku, 1.0);
            // A zoom press after hiding is undone again when the window is destroyed.
            o.SSCommand5_Click();
        }
        QCOMPARE(core::state().SkalaWydruku, 1.0);
    }

    // A window at least 1000 twips wider than the page has no horizontal range; the vertical
    // range takes the document's allowance.
    void szerokieOkno()
    {
        TestEnvironment env;
        Dokument d(1);
        PodgladWydruku o(d);
        const int szer = o.Picture1->width() * 15;
        const int wys = o.Picture1->height() * 15;
        // One pixel more than the page width plus 1000 twips leaves no horizontal range.
        o.resize((szer + 1000) / 15 + 1, 400);
        o.Form_Resize();
        QCOMPARE(o.Poz->maximum(), 0);
        // The vertical range is the page height less the 400 px window, plus the document's 1250.
        QCOMPARE(o.Pio->maximum(), wys - 400 * 15 + 1250);
        o.resize(400, (wys + 1250) / 15 + 1);
        o.Form_Resize();
        QCOMPARE(o.Pio->maximum(), 0);
    }

    // From the preview at 1.5: this page (2 of 5) is one job of one page, all pages one job of
    // five, both at zoom 1; the preview keeps its zoom and page.
    void drukZPodgladu()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        TestEnvironment env;
        mainwindow::mainState().DrukarkaDomyslna1 = QStringLiteral("Omega");
        Dokument d(5);
        PodgladWydruku o(d);
        QCOMPARE(o.drukarka(), QStringLiteral("Omega"));
        // The preview moves to page 2, and five zoom-in presses bring the zoom to 1.5.
        o.SSCommand2_Click();
        for (int i = 0; i < 5; ++i)
            o.SSCommand5_Click();
        const int przed = cupstest::ostatnieZadanie();
        const int rysowane = int(d.rysowane.size());
        o.SSCommand3_Click();
        auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("Omega"));
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 1);
        QVERIFY(cupstest::linie(zadania.first().plik, 1).first().tekst.contains("Strona 2"));
        o.SSCommand4_Click();
        zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 2);
        QCOMPARE(cupstest::liczbaStron(zadania.last().plik), 5);
        // One page for the first job and five for the second give six prints, all at 1.0 although
        // the preview is at 1.5.
        QCOMPARE(d.skaleDruku, QList<double>(6, 1.0));
        QCOMPARE(core::state().SkalaWydruku, 1.5);
        QCOMPARE(o.NrStrony(), 2);
        // Printing does not redraw the preview.
        QCOMPARE(int(d.rysowane.size()), rysowane);
        QVERIFY(env.host().messages.isEmpty());
    }

    // A printer chosen in the window prints this window's pages; the stored value stays.
    void drukarkaOkna()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        TestEnvironment env;
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = QStringLiteral("Omega");
        Dokument d(1);
        PodgladWydruku o(d);
        // The printer dialog is answered with "Alfa". The dialog is opened with the stored
        // printer, "Omega", as its choice.
        env.host().printerAnswers.enqueue({true, QStringLiteral("Alfa")});
        o.SSCommand12_Click();
        QCOMPARE(env.host().printerRequests, QStringList{"Omega"});
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("Alfa"));
        // The window's choice only affects its own jobs and leaves DrukarkaDomyslna1 as it was.
        QCOMPARE(ms.DrukarkaDomyslna1, QStringLiteral("Omega"));
    }
};

QTEST_MAIN(PodgladTest)
#include "tst_podglad.moc"
