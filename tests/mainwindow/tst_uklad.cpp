// The resize rules of the main window: the computation alone, and the window that applies it.

#include "MainWindowTestSupport.h"

#include "core/Twips.h"
#include "lists/KlienciTab.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/Uklad.h"
#include "mainwindow/ZakladkiSS.h"

#include <QFrame>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

#include <tuple>

using namespace mainwindow;

namespace
{

WynikUkladu uklad(double W, double H, const Geometrie &start = geometriaProjektu(),
                  bool minimised = false)
{
    WejscieUkladu in;
    in.W = W;
    in.H = H;
    in.zminimalizowane = minimised;
    in.biezace = start;
    return obliczUklad(in);
}

double L(const Geometrie &g, const char *n)
{
    return g.value(QString::fromLatin1(n)).left();
}
double T(const Geometrie &g, const char *n)
{
    return g.value(QString::fromLatin1(n)).top();
}
double W(const Geometrie &g, const char *n)
{
    return g.value(QString::fromLatin1(n)).width();
}
double H(const Geometrie &g, const char *n)
{
    return g.value(QString::fromLatin1(n)).height();
}
double R(const Geometrie &g, const char *n)
{
    return L(g, n) + W(g, n);
}
double B(const Geometrie &g, const char *n)
{
    return T(g, n) + H(g, n);
}

// A list fills its frame less 15 on each side.
bool wRamce(const Geometrie &g, const char *lista, const char *ramka, double ubytek = 30)
{
    return L(g, lista) == L(g, ramka) + 15 && T(g, lista) == T(g, ramka) + 15 &&
           W(g, lista) == W(g, ramka) - ubytek && H(g, lista) == H(g, ramka) - ubytek;
}

// The relations the rules keep at every size that leaves room for the fixed parts.
void sprawdzRelacje(const Geometrie &g, double okno)
{
    // Window level.
    QCOMPARE(W(g, "SSTab1"), okno - 180);
    QCOMPARE(R(g, "Label1"), okno - 150);
    for (const char *strona : {"T2", "T3", "T8"}) {
        QCOMPARE(W(g, strona), W(g, "T1"));
        QCOMPARE(H(g, strona), H(g, "T1"));
    }
    QCOMPARE(T(g, "ProgBarXP3"), B(g, "SSTab1") + 120);
    const double PW = W(g, "T1");
    const double PH = H(g, "T1");

    // Tab 0: two equal frames with a 30 gap, the divider over the gap, the search bar ending at
    // the page's bottom edge.
    QCOMPARE(W(g, "S1"), W(g, "S2"));
    QCOMPARE(L(g, "S2"), R(g, "S1") + 30);
    QCOMPARE(R(g, "S2"), R(g, "P3"));
    QCOMPARE(H(g, "S1"), H(g, "S2"));
    QVERIFY(wRamce(g, "Grid1", "S1"));
    QVERIFY(wRamce(g, "Grid2", "S2"));
    QCOMPARE(g.value(QStringLiteral("Grid_1")), g.value(QStringLiteral("Grid1")));
    QCOMPARE(T(g, "XPText5"), B(g, "S1") + 15);
    QCOMPARE(T(g, "XPText11"), B(g, "S2") + 15);
    QCOMPARE(L(g, "XPText11"), L(g, "S2"));
    QCOMPARE(B(g, "P2"), PH);
    QCOMPARE(R(g, "P2"), PW);
    QCOMPARE(L(g, "Line1(2)") + L(g, "P3"), L(g, "S2") - 15);
    QCOMPARE(L(g, "Picture7"), L(g, "Grid2") + 15);

    // Tab 4: the address part ends 60 before the middle, the vehicle pages 90 before the edge.
    const double TW9 = W(g, "T9");
    QCOMPARE(R(g, "Picture5"), TW9 / 2 - 60);
    QCOMPARE(L(g, "Picture5"), R(g, "XPText13") + 30);
    QCOMPARE(R(g, "XPCombo1"), TW9 - 90);
    QCOMPARE(L(g, "XPCombo1"), R(g, "Label5(2)") + 60);
    QCOMPARE(W(g, "RT1"), TW9 - 30);
    QCOMPARE(B(g, "RT1"), H(g, "T9") - 30);

    // Tab 1: the middle bar centred, the bottom bar on the bottom edge, frames between with
    // 30 gaps, the vehicle frames against the right edge; the return panel the same.
    const double TW = W(g, "T4");
    const double TH = H(g, "T4");
    QCOMPARE(g.value(QStringLiteral("T5")), g.value(QStringLiteral("T4")));
    QCOMPARE(T(g, "P6") * 2 + H(g, "P6"), TH);
    QCOMPARE(B(g, "P7"), TH);
    QCOMPARE(B(g, "S3") + 30, T(g, "P6"));
    QCOMPARE(T(g, "S4"), B(g, "P6") + 30);
    QCOMPARE(B(g, "S4") + 30, T(g, "P7"));
    QCOMPARE(R(g, "S5"), TW);
    QCOMPARE(W(g, "S5"), 3495.0);
    QCOMPARE(L(g, "S5"), R(g, "S3") + 30);
    QCOMPARE(g.value(QStringLiteral("S10")), g.value(QStringLiteral("S3")));
    QCOMPARE(T(g, "S11"), T(g, "S4"));
    QCOMPARE(H(g, "S11"), H(g, "S4"));
    QCOMPARE(L(g, "S12"), L(g, "S5"));
    QCOMPARE(H(g, "S13"), H(g, "S6"));
    QCOMPARE(T(g, "P13"), T(g, "P6"));
    QCOMPARE(T(g, "P14"), T(g, "P7"));
    for (const auto &[lista, ramka] :
         {std::pair{"Grid3", "S3"}, std::pair{"Grid4", "S4"}, std::pair{"Grid5", "S5"},
          std::pair{"Grid6", "S6"}, std::pair{"Grid10", "S10"}, std::pair{"Grid11", "S11"},
          std::pair{"Grid13", "S13"}})
        QVERIFY2(wRamce(g, lista, ramka), lista);
    QVERIFY(wRamce(g, "Grid12", "S12", 45));

    // Tab 2: four equal stop frames and three bars fill exactly the height of S7.
    QCOMPARE(W(g, "T6"), W(g, "SSTab1") - L(g, "T6") - 30);
    QCOMPARE(B(g, "S7") + H(g, "P10"), H(g, "T6"));
    QCOMPARE(T(g, "S8"), T(g, "S7"));
    QCOMPARE(B(g, "S16"), B(g, "S7"));
    for (const char *n : {"S9", "S15", "S16"}) {
        QCOMPARE(W(g, n), W(g, "S8"));
        QCOMPARE(H(g, n), H(g, "S8"));
    }
    QCOMPARE(R(g, "S8"), W(g, "T6") - 60);
    QCOMPARE(R(g, "Image14"), W(g, "P9") - 60);
    QCOMPARE(R(g, "XPButton52"), L(g, "Image12"));
    QCOMPARE(R(g, "Image39"), W(g, "P16") - 60);
    QVERIFY(wRamce(g, "Grid7", "S7"));
    QVERIFY(wRamce(g, "Grid16", "S16"));

    // Tab 3: its bottom bar level with tab 0's search bar.
    QCOMPARE(T(g, "P20"), T(g, "P2"));
    QCOMPARE(B(g, "S17") + 15, T(g, "P20"));
    QCOMPARE(H(g, "P18"), H(g, "P1"));
    QVERIFY(wRamce(g, "Grid17", "S17"));
}

} // namespace

class TestUklad : public QObject
{
    Q_OBJECT

private slots:
    void rozmiarProjektu();
    void relacje_data();
    void relacje();
    void zminimalizowane();
    void maleOkno();
    void oknoStosujeUklad();
    void oknoParametryWydruku();
    void kolumnaPrzystankow_data();
    void kolumnaPrzystankow();
    void oknoZminimalizowane();
};

void TestUklad::rozmiarProjektu()
{
    const Geometrie g = uklad(13350, 12720).geometria;
    QCOMPARE(g.value(QStringLiteral("SSTab1")).size(), QSizeF(13170, 11250));
    QCOMPARE(g.value(QStringLiteral("T1")).size(), QSizeF(13080, 10650));
    QCOMPARE(g.value(QStringLiteral("T9")).size(), QSizeF(13080, 10650));
    QCOMPARE(W(g, "Label1"), 1320.0);
    QCOMPARE(W(g, "S1"), 5745.0);
    QCOMPARE(W(g, "S2"), 5745.0);
    QCOMPARE(H(g, "S1"), 7830.0);
    QCOMPARE(H(g, "S2"), 7830.0);
    QCOMPARE(L(g, "S2"), 7305.0);
    QCOMPARE(T(g, "P2"), 10275.0);
    QCOMPARE(B(g, "P2"), 10650.0);
    QCOMPARE(g.value(QStringLiteral("T4")).size(), QSizeF(11460, 10050));
    QCOMPARE(T(g, "P6"), 4837.5);
    QCOMPARE(g.value(QStringLiteral("S3")).size(), QSizeF(7935, 4417.5));
    QCOMPARE(T(g, "S4"), 5242.5);
    QCOMPARE(H(g, "S4"), 4402.5);
    QCOMPARE(L(g, "S5"), 7965.0);
    QCOMPARE(W(g, "T6"), 11610.0);
    QCOMPARE(H(g, "S7"), 9885.0);
    QCOMPARE(g.value(QStringLiteral("S8")).size(), QSizeF(3330, 2145));
    QCOMPARE(T(g, "S8"), 390.0);
    QCOMPARE(T(g, "S9"), 2970.0);
    QCOMPARE(T(g, "S15"), 5550.0);
    QCOMPARE(T(g, "S16"), 8130.0);
    QCOMPARE(B(g, "S16"), 10275.0);
    QCOMPARE(B(g, "S7"), 10275.0);
    QCOMPARE(H(g, "S17"), 9870.0);
    QCOMPARE(W(g, "XPText13"), 4245.0);
    QCOMPARE(L(g, "XPCombo1"), 7290.0);
    QCOMPARE(W(g, "XPCombo1"), 5700.0);
    QCOMPARE(g.value(QStringLiteral("RT1")).size(), QSizeF(13050, 9990));
    QCOMPARE(T(g, "ProgBarXP3"), 11880.0);
    // The design widths of the client and booking frames give way to two equal halves.
    QVERIFY(W(g, "S1") != projekt(QStringLiteral("S1")).width());
}

void TestUklad::relacje_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::newRow("design") << 13350.0 << 12720.0;
    QTest::newRow("wide screen") << 28800.0 << 16200.0;
    QTest::newRow("odd size") << 17999.0 << 11111.0;
}

void TestUklad::relacje()
{
    QFETCH(double, w);
    QFETCH(double, h);
    // From the design, and again from the result, as on a second resize.
    const Geometrie g = uklad(w, h).geometria;
    sprawdzRelacje(g, w);
    const Geometrie znowu = uklad(w, h, g).geometria;
    QCOMPARE(znowu, g);
}

void TestUklad::zminimalizowane()
{
    const Geometrie start = uklad(13350, 12720).geometria;
    const WynikUkladu wynik = uklad(5000, 4000, start, true);
    QVERIFY(wynik.zmienione.isEmpty());
    QCOMPARE(wynik.geometria, start);
}

void TestUklad::maleOkno()
{
    const Geometrie start = uklad(13350, 12720).geometria;
    const WynikUkladu wynik = uklad(1500, 1200, start);
    const Geometrie &g = wynik.geometria;
    // The tab control is narrowed, but no page can be: a negative height or width is refused
    // and the control keeps what it had.
    QCOMPARE(W(g, "SSTab1"), 1320.0);
    QCOMPARE(H(g, "SSTab1"), start.value(QStringLiteral("SSTab1")).height());
    QCOMPARE(W(g, "T1"), 1230.0);
    QCOMPARE(H(g, "T1"), H(start, "T1"));
    QCOMPARE(W(g, "P3"), W(start, "P3"));
    // Later rules still run, with the values their inputs have.
    QCOMPARE(W(g, "S1"), W(start, "P3") / 2 - 15);
    QCOMPARE(T(g, "ProgBarXP3"), B(g, "SSTab1") + 120);
    for (auto it = g.cbegin(); it != g.cend(); ++it) {
        QVERIFY2(it.value().width() >= 0, qPrintable(it.key()));
        QVERIFY2(it.value().height() >= 0, qPrintable(it.key()));
    }
}

void TestUklad::oknoStosujeUklad()
{
    MainWindowFixture f;
    TransportForm w;
    // Offscreen windows have no frame: the window adds the usual one (8 × 31 pixels), so this
    // client size is the design's outer size.
    w.resize(core::twipsToPixels(13350) - 8, core::twipsToPixels(12720) - 31);
    w.Form_Resize();
    auto g = [&w](const char *name) {
        auto *c = w.findChild<QWidget *>(QString::fromLatin1(name));
        return c ? geometriaTwips(c) : QRectF();
    };
    QCOMPARE(g("SSTab1").size(), QSizeF(13170, 11250));
    QCOMPARE(g("S2").left(), 7305.0);
    QCOMPARE(g("P6").top(), 4837.5);
    QCOMPARE(g("S16").top(), 8130.0);
    QCOMPARE(g("RT1").size(), QSizeF(13050, 9990));
    // Rounded to pixels on screen: a list 1 pixel inside its frame.
    QCOMPARE(lists::T1(w)->Grid1->geometry(), lists::T1(w)->S1->geometry().adjusted(1, 1, -1, -1));
    // The docked bars follow the window.
    QCOMPARE(w.Picture6->width(), w.width());
    QCOMPARE(w.StatusBar1->geometry().bottom(), w.height() - 1);

    w.resize(1600, 1000);
    w.Form_Resize();
    QCOMPARE(g("SSTab1").width(), core::pixelsToTwips(1608) - 180.0);
    QCOMPARE(g("P2").top() + g("P2").height(), g("T1").height());
}

void TestUklad::oknoParametryWydruku()
{
    MainWindowFixture f;
    TransportForm w;
    w.resize(core::twipsToPixels(13350) - 8, core::twipsToPixels(12720) - 31);
    w.Form_Resize();
    QVERIFY(routes::T3(w)->Picture2->isHidden());
    w.XPButton9_Click();
    QVERIFY(!routes::T3(w)->Picture2->isHidden());
    const QRectF s7 = geometriaTwips(routes::T3(w)->S7);
    QCOMPARE(s7.top(), geometriaTwips(routes::T3(w)->Picture2).height() + 30);
    QCOMPARE(s7.top() + s7.height(), 10275.0);
    // A resize keeps S7 below the panel; the stop frames still start at 390 and reach down to
    // the bottom of S7, as they do with the panel hidden.
    const auto ramki = [&w] {
        QList<QRect> out;
        for (QWidget *r : {routes::T3(w)->S8, routes::T3(w)->S9, routes::T3(w)->S15,
                           routes::T3(w)->S16})
            out << r->geometry();
        return out;
    };
    const QList<QRect> przedPanelem = ramki();
    w.resize(w.width() + 10, w.height() + 20);
    w.Form_Resize();
    const QRectF s7b = geometriaTwips(routes::T3(w)->S7);
    QCOMPARE(s7b.top(), s7.top());
    QCOMPARE(geometriaTwips(routes::T3(w)->S8).top(), 390.0);
    const QRectF s16 = geometriaTwips(routes::T3(w)->S16);
    QCOMPARE(s16.top() + s16.height(), s7b.top() + s7b.height());
    QCOMPARE(geometriaTwips(routes::T3(w)->Grid7).top(), s7b.top() + 15);
    w.resize(w.width() - 10, w.height() - 20);
    w.Form_Resize();
    QCOMPARE(ramki(), przedPanelem);
    // Hidden again: S7 back at the stop lists' top.
    w.XPButton9_Click();
    QCOMPARE(geometriaTwips(routes::T3(w)->S7).top(), 390.0);
}

void TestUklad::kolumnaPrzystankow_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("gora");
    // The window's outer sizes: the design (882 x 817 inside), 1280 x 800 and 1920 x 1080 screens.
    const double panel = projekt(QStringLiteral("Picture2")).height() + 30;
    for (const auto &[nazwa, w, h] : {std::tuple{"design", 13350.0, 12720.0},
                                      std::tuple{"1280 x 800", 19200.0, 12000.0},
                                      std::tuple{"1920 x 1080", 28800.0, 16200.0}}) {
        QTest::addRow("%s, print panel hidden", nazwa) << w << h << 390.0;
        QTest::addRow("%s, print panel shown", nazwa) << w << h << panel;
    }
}

// The four stop frames and the bars between them fill the right column from the stop lists' top
// to the bottom bar, wherever the print panel has put the vehicles' frame: a layout run while
// the panel is shown (a document chosen, a resize) leaves no empty band under them, and one
// run after it is hidden gives the same column.
void TestUklad::kolumnaPrzystankow()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, gora);
    Geometrie start = uklad(w, h).geometria;
    QRectF s7 = start.value(QStringLiteral("S7"));
    s7.moveTop(gora);
    start.insert(QStringLiteral("S7"), s7);
    const Geometrie g = uklad(w, h, start).geometria;
    QCOMPARE(T(g, "S7"), gora);
    QCOMPARE(B(g, "S7") + H(g, "P10"), H(g, "T6"));
    QCOMPARE(T(g, "S8"), 390.0);
    QCOMPARE(B(g, "S16"), B(g, "S7"));
    for (const char *n : {"S9", "S15", "S16"})
        QCOMPARE(H(g, n), H(g, "S8"));
    const Geometrie bezPanelu = uklad(w, h).geometria;
    for (const char *n : {"S8", "P11", "S9", "P15", "S15", "P16", "S16", "Grid8", "Grid16"})
        QCOMPARE(g.value(QString::fromLatin1(n)), bezPanelu.value(QString::fromLatin1(n)));
}

void TestUklad::oknoZminimalizowane()
{
    MainWindowFixture f;
    TransportForm w;
    w.resize(1200, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRectF przed = geometriaTwips(lists::T1(w)->S1);
    w.setWindowState(Qt::WindowMinimized);
    w.resize(700, 500);
    w.Form_Resize();
    QCOMPARE(geometriaTwips(lists::T1(w)->S1), przed);
    // Restoring lays the window out again from its restored size.
    w.setWindowState(Qt::WindowNoState);
    w.resize(1000, 800);
    w.Form_Resize();
    QVERIFY(geometriaTwips(lists::T1(w)->S1) != przed);
    // The outer width: the frame the window system reports, or the usual one where it reports
    // none.
    const int zewnetrzna =
        w.frameGeometry().width() == w.width() ? w.width() + 8 : w.frameGeometry().width();
    QCOMPARE(geometriaTwips(w.SSTab1).width(), core::pixelsToTwips(zewnetrzna) - 180.0);
}

QTEST_MAIN(TestUklad)
#include "tst_uklad.moc"
