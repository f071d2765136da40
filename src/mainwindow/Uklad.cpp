/*
 * Computes where every named control of the main window goes for a given window size. A fixed
 * table of design rectangles is built once and stays shared, and obliczUklad starts from the
 * controls' current rectangles. It applies the resize rules in a fixed order to a working copy,
 * Reguly, where each read sees every earlier write, so later rules build on figures derived just
 * before them. The result holds the full set of rectangles plus the names that were assigned, and
 * a minimized window yields its current rectangles unchanged. miejsceMapy separately chooses a
 * screen rectangle for the map window.
 */
#include "mainwindow/Uklad.h"

namespace mainwindow
{

namespace
{

// The rules' working copy: reads see every earlier assignment.
class Reguly
{
public:
    // The working copy starts as a copy of the given geometry, and the changed-name set starts
    // empty.
    explicit Reguly(const Geometrie &start) : m_g(start) {}

    // A name with no rectangle reads as a null QRectF, so all four getters return 0 for it.
    double L(const QString &n) const { return m_g.value(n).left(); }
    double T(const QString &n) const { return m_g.value(n).top(); }
    double W(const QString &n) const { return m_g.value(n).width(); }
    double H(const QString &n) const { return m_g.value(n).height(); }

    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the left and top. An
    // unknown name is written from a null rectangle, and every call marks its name changed even
    // when the value stays the same.
    void setL(const QString &n, double v)
    {
        QRectF r = m_g.value(n);
        r.moveLeft(v);
        zapisz(n, r);
    }
    void setT(const QString &n, double v)
    {
        QRectF r = m_g.value(n);
        r.moveTop(v);
        zapisz(n, r);
    }
    void setW(const QString &n, double v)
    {
        // A negative size is ignored and the previous one kept. This happens, for example, when
        // the window is so small that `W - 180` drops below zero.
        if (v < 0)
            return;
        QRectF r = m_g.value(n);
        r.setWidth(v);
        zapisz(n, r);
    }
    void setH(const QString &n, double v)
    {
        if (v < 0)
            return;
        QRectF r = m_g.value(n);
        r.setHeight(v);
        zapisz(n, r);
    }
    // A list fills its frame 15 inside its left and top edges; `ubytek` is taken off its width
    // and height.
    void wRamce(const QString &lista, const QString &ramka, double ubytek = 30)
    {
        // Example: frame S1 at (1530, 840, 2895, 1065) puts its list at (1545, 855) with size 2865
        // by 1035, which is the design rectangle of Grid1.
        setL(lista, L(ramka) + 15);
        setT(lista, T(ramka) + 15);
        setW(lista, W(ramka) - ubytek);
        setH(lista, H(ramka) - ubytek);
    }
    // The three buttons at the right end of a bar of the stop-order tab.
    void trojka(const QString &przycisk, const QString &wyzej, const QString &nizej,
                double szerokoscPaska, double szerokoscObrazka)
    {
        // With bar P9 at 10725 wide and images 435 wide, Image14 lands at 10230 and Image12 at
        // 9795. The 540-wide XPButton52 ends where Image12 starts, at 9255.
        setL(nizej, szerokoscPaska - szerokoscObrazka - 60);
        // 15 further left than the original rule, which put the two arrows over each other.
        setL(wyzej, szerokoscPaska - 2 * szerokoscObrazka - 60);
        // This uses the left just given to `wyzej`, so the calls must stay in this order.
        setL(przycisk, L(wyzej) - W(przycisk));
    }

    // Returns copies of the geometry and of the set of names assigned since construction.
    WynikUkladu wynik() const { return {m_g, m_zmienione}; }

private:
    void zapisz(const QString &n, const QRectF &r)
    {
        m_g.insert(n, r);
        m_zmienione.insert(n);
    }

    Geometrie m_g;
    QSet<QString> m_zmienione;
};

Geometrie budujProjekt()
{
    // Holds the design rectangles of all named controls. T1, T2, T3 and T8 share one rectangle,
    // and T9 lies 30 further right. XPButton53, XPButton54 and XPButton55 also share a rectangle,
    // as do their image pairs; the layout rules move each into its own bar.
    Geometrie g;
    auto p = [&g](const char *n, double l, double t, double w, double h) {
        g.insert(QString::fromLatin1(n), QRectF(l, t, w, h));
    };
    // Window level. The pages' design size follows from the tab control's.
    p("Picture6", 0, 0, SzerokoscProjektu, 465);
    p("Label1", 11880, 60, 1320, 390);
    p("SSTab1", 30, 510, 13275, 11535);
    p("ProgBarXP3", 1800, 10740, 4005, 255);
    p("T1", 30, 540, 13185, 10935);
    p("T2", 30, 540, 13185, 10935);
    p("T3", 30, 540, 13185, 10935);
    p("T8", 30, 540, 13185, 10935);
    p("T9", 60, 540, 13185, 10935);

    // Tab 0.
    p("P1", 0, 0, 1515, 10875);
    p("P3", 1530, 0, 9015, 375);
    p("S1", 1530, 840, 2895, 1065);
    p("S2", 4440, 840, 6615, 1065);
    p("Grid1", 1545, 855, 2865, 1035);
    p("Grid_1", 2940, 870, 2865, 1035);
    p("Grid2", 4455, 855, 6585, 1035);
    p("XPText5", 1530, 2340, 2745, 1575);
    p("XPText11", 4290, 2340, 2745, 1575);
    p("P2", 1530, 3930, 6045, 375);
    p("Line1(2)", 4260, 0, 15, 375);
    p("Label2(3)", 4470, 60, 1200, 255);
    p("Picture7", 7860, 870, 300, 300);

    // Tab 4.
    p("XPText13", 1260, 270, 2475, 315);
    p("Picture5", 3750, 270, 945, 315);
    p("Label5(2)", 5190, 300, 450, 255);
    p("XPCombo1", 5670, 270, 2475, 315);
    p("RT1", 0, 630, 3765, 1425);

    // Tab 1.
    p("SSTab2", 0, 0, 13185, 10935);
    p("P5", 30, 540, 1515, 10335);
    p("P21", 30, 540, 1515, 10335);
    p("T4", 1560, 540, 10875, 4605);
    p("T5", 1560, 540, 10875, 4605);
    p("P4", 0, 0, 10725, 375);
    p("P6", 0, 2640, 10815, 375);
    p("P7", 0, 4200, 10485, 375);
    p("S3", 0, 390, 5355, 1065);
    p("S4", 0, 3060, 5355, 1065);
    p("S5", 5370, 390, 3495, 855);
    p("S6", 5370, 3060, 3495, 885);
    p("Grid3", 15, 405, 5325, 1035);
    p("Grid4", 15, 3075, 5325, 1035);
    p("Grid5", 5385, 405, 3465, 825);
    p("Grid6", 5385, 3075, 3465, 855);
    p("P12", 0, 0, 10725, 375);
    p("P13", 0, 2640, 10815, 375);
    p("P14", 0, 4230, 10485, 375);
    p("S10", 0, 390, 4845, 1065);
    p("S11", 0, 3030, 4845, 1065);
    p("S12", 4860, 390, 3495, 795);
    p("S13", 4860, 3060, 3495, 885);
    p("Grid10", 15, 405, 4815, 1035);
    p("Grid11", 15, 3045, 4815, 1035);
    p("Grid12", 4875, 405, 3450, 750);
    p("Grid13", 4875, 3075, 3465, 855);

    // Tab 2.
    p("P8", 0, 0, 1515, 10875);
    p("T6", 1530, 0, 10725, 5175);
    p("P9", 0, 0, 10725, 375);
    p("XPButton52", 9240, 0, 540, 375);
    p("Image12", 9780, 0, 435, 375);
    p("Image14", 10230, 0, 435, 375);
    p("S7", 0, 390, 8205, 2805);
    p("Grid7", 15, 405, 8175, 2775);
    p("P10", 0, 4800, 10485, 375);
    p("S8", 8220, 390, 3705, 795);
    p("P11", 8220, 1215, 3705, 375);
    p("S9", 8220, 1620, 3705, 795);
    p("P15", 8220, 2445, 3705, 375);
    p("S15", 8220, 2850, 3705, 795);
    p("P16", 8220, 3675, 3705, 375);
    p("S16", 8220, 4080, 3705, 795);
    p("Grid8", 8235, 405, 3675, 765);
    p("Grid9", 8235, 1635, 3675, 765);
    p("Grid15", 8235, 2865, 3675, 765);
    p("Grid16", 8235, 4095, 3675, 765);
    p("XPButton53", 2520, 0, 540, 375);
    p("Image15", 3060, 0, 435, 375);
    p("Image16", 3510, 0, 435, 375);
    p("XPButton54", 2520, 0, 540, 375);
    p("Image35", 3060, 0, 435, 375);
    p("Image36", 3510, 0, 435, 375);
    p("XPButton55", 2520, 0, 540, 375);
    p("Image38", 3060, 0, 435, 375);
    p("Image39", 3510, 0, 435, 375);
    p("Picture2", 1530, 30, 8205, 2985);
    p("Shape1", 30, 300, 8175, 1965);

    // Tab 3.
    p("P18", 0, 0, 1515, 7005);
    p("P19", 1530, 0, 10725, 375);
    // Level with P19 rather than 30 further left, where it lay over the side panel's edge.
    p("P20", 1530, 2100, 10485, 375);
    p("S17", 1530, 390, 5925, 555);
    p("Grid17", 1545, 405, 5895, 525);
    return g;
}

} // namespace

const Geometrie &geometriaProjektu()
{
    // A function-local static is built once, on the first call, and every caller then shares the
    // same table.
    static const Geometrie g = budujProjekt();
    return g;
}

QRectF projekt(const QString &name)
{
    // A name missing from the design table yields a null QRectF.
    return geometriaProjektu().value(name);
}

WynikUkladu obliczUklad(const WejscieUkladu &in)
{
    Reguly r(in.biezace);
    // A minimized window keeps its current rectangles and reports no name changed.
    if (in.zminimalizowane)
        return {in.biezace, {}};

    const double W = in.W;
    const double H = in.H;

    // Window level.
    r.setW(QStringLiteral("SSTab1"), W - 180);
    // Example: with H = 12600 and no status bar, the height is 12600 - 510 - 0 - 555 = 11535, the
    // design height. A width of 13275 needs W = 13455.
    r.setH(QStringLiteral("SSTab1"),
           H - r.T(QStringLiteral("SSTab1")) - in.wysokoscPaskaStanu - 555);
    // T4 and T5 are put back at their design position on every run, whatever the current geometry
    // holds.
    for (const QString &n : {QStringLiteral("T4"), QStringLiteral("T5")}) {
        r.setL(n, 1560);
        r.setT(n, 540);
    }
    r.setW(QStringLiteral("Label1"), W - r.L(QStringLiteral("Label1")) - 150);

    // Pages.
    const double sw = r.W(QStringLiteral("SSTab1"));
    const double sh = r.H(QStringLiteral("SSTab1"));
    // Example: tab 13275 by 11535 gives T1 13185 wide and 11535 - 540 - 60 = 10935 high, the
    // design size.
    r.setW(QStringLiteral("T1"), sw - 90);
    r.setH(QStringLiteral("T1"), sh - r.T(QStringLiteral("T1")) - 60);
    r.setW(QStringLiteral("T9"), sw - 90);
    r.setH(QStringLiteral("T9"), sh - r.T(QStringLiteral("T9")) - 60);
    // T2, T3 and T8 copy T1's figures, so T1 must be sized first. T9 uses the same formula, and
    // its different left does not enter it.
    for (const QString &n : {QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T8")}) {
        r.setW(n, r.W(QStringLiteral("T1")));
        r.setH(n, r.H(QStringLiteral("T1")));
    }
    const double PW = r.W(QStringLiteral("T1"));
    const double PH = r.H(QStringLiteral("T1"));

    // Tab 0: the two frames share the header bar's width; the search bar ends at the page's
    // bottom edge.
    r.setH(QStringLiteral("P1"), PH);
    r.setW(QStringLiteral("P3"), PW - r.L(QStringLiteral("P3")) - 30);
    const double p3w = r.W(QStringLiteral("P3"));
    // The two frames split P3's width minus a 30 gap. With PW 13185, P3 is 13185 - 1530 - 30 =
    // 11625 wide, S1 is 5797.5 wide, and S2 starts at 1530 + 5797.5 + 30 = 7357.5.
    r.setW(QStringLiteral("S1"), p3w / 2 - 15);
    // S1's height leaves room for XPText5 and P2 with a 15 gap above each. P2, placed below,
    // therefore ends exactly at PH.
    r.setH(QStringLiteral("S1"), PH - r.H(QStringLiteral("P2")) - r.H(QStringLiteral("XPText5")) -
                                     r.T(QStringLiteral("S1")) - 30);
    r.setL(QStringLiteral("S2"), r.L(QStringLiteral("S1")) + r.W(QStringLiteral("S1")) + 30);
    r.setW(QStringLiteral("S2"), p3w / 2 - 15);
    r.setH(QStringLiteral("S2"), r.H(QStringLiteral("S1")));
    r.wRamce(QStringLiteral("Grid1"), QStringLiteral("S1"));
    r.wRamce(QStringLiteral("Grid2"), QStringLiteral("S2"));
    {
        const QString g1 = QStringLiteral("Grid1");
        const QString g_1 = QStringLiteral("Grid_1");
        // Grid_1 takes all four figures of Grid1 after Grid1 is fitted, so the two lists lie over
        // each other.
        r.setL(g_1, r.L(g1));
        r.setT(g_1, r.T(g1));
        r.setW(g_1, r.W(g1));
        r.setH(g_1, r.H(g1));
    }
    r.setT(QStringLiteral("XPText5"), r.T(QStringLiteral("S1")) + r.H(QStringLiteral("S1")) + 15);
    r.setW(QStringLiteral("XPText5"), r.W(QStringLiteral("S1")));
    r.setT(QStringLiteral("XPText11"), r.T(QStringLiteral("S2")) + r.H(QStringLiteral("S2")) + 15);
    r.setL(QStringLiteral("XPText11"), r.L(QStringLiteral("S2")));
    r.setW(QStringLiteral("XPText11"), r.W(QStringLiteral("S2")));
    r.setT(QStringLiteral("P2"),
           r.T(QStringLiteral("XPText5")) + r.H(QStringLiteral("XPText5")) + 15);
    r.setW(QStringLiteral("P2"), PW - r.L(QStringLiteral("P2")));
    // The divider is placed in P3's coordinates, 15 before S2's left edge. In the example above it
    // sits at 7357.5 - 1530 - 15 = 5812.5.
    r.setL(QStringLiteral("Line1(2)"), r.L(QStringLiteral("S2")) - r.L(QStringLiteral("P3")) - 15);
    r.setL(QStringLiteral("Label2(3)"), r.L(QStringLiteral("Line1(2)")) + 90);
    // Picture7 sits 15 inside Grid2's top-left corner, so Grid2 must be fitted first.
    r.setL(QStringLiteral("Picture7"), r.L(QStringLiteral("Grid2")) + 15);
    r.setT(QStringLiteral("Picture7"), r.T(QStringLiteral("Grid2")) + 15);

    // Tab 4: the address box and its icons end 60 before the middle of the page.
    {
        const double TW = r.W(QStringLiteral("T9"));
        const double TH = r.H(QStringLiteral("T9"));
        const QString adres = QStringLiteral("XPText13");
        const QString ikony = QStringLiteral("Picture5");
        const QString napis = QStringLiteral("Label5(2)");
        const QString strony = QStringLiteral("XPCombo1");
        // Example with TW 13185: the address box gets 6592.5 - 1260 - 945 - 90 = 4297.5. The icons
        // then start at 5587.5 and end at 6532.5, 60 before the middle.
        r.setW(adres, TW / 2 - r.L(adres) - r.W(ikony) - 90);
        r.setL(ikony, r.L(adres) + r.W(adres) + 30);
        r.setL(napis, r.L(ikony) + r.W(ikony) + 300);
        r.setL(strony, r.L(napis) + r.W(napis) + 60);
        r.setW(strony, TW - r.L(strony) - 90);
        r.setW(QStringLiteral("RT1"), TW - 30);
        r.setH(QStringLiteral("RT1"), TH - r.T(QStringLiteral("RT1")) - 30);
    }

    // Tab 1.
    {
        const QString s2 = QStringLiteral("SSTab2");
        // SSTab2 fills T2 from its own left and top, and T2 was sized at page level.
        r.setW(s2, r.W(QStringLiteral("T2")) - r.L(s2));
        r.setH(s2, r.H(QStringLiteral("T2")) - r.T(s2));
        const double SW = r.W(s2);
        const double SH = r.H(s2);
        for (const QString &n : {QStringLiteral("P5"), QStringLiteral("P21")})
            r.setH(n, SH - r.T(n) - 60);
        r.setW(QStringLiteral("T4"), SW - r.L(QStringLiteral("T4")) - 60);
        r.setH(QStringLiteral("T4"), SH - r.T(QStringLiteral("T4")) - 60);
        r.setW(QStringLiteral("T5"), r.W(QStringLiteral("T4")));
        r.setH(QStringLiteral("T5"), r.H(QStringLiteral("T4")));
        const double TW = r.W(QStringLiteral("T4"));
        const double TH = r.H(QStringLiteral("T4"));

        // Outbound panel: the middle bar centred, the bottom bar on the bottom edge.
        r.setW(QStringLiteral("P4"), TW);
        r.setW(QStringLiteral("P6"), TW);
        // Example: SH 10935 gives T4 a height of 10935 - 540 - 60 = 10335. P6's top is then (10335
        // - 375) / 2 = 4980, and P7's top is 9960.
        r.setT(QStringLiteral("P6"), (TH - r.H(QStringLiteral("P6"))) / 2);
        r.setW(QStringLiteral("P7"), TW);
        r.setT(QStringLiteral("P7"), TH - r.H(QStringLiteral("P7")));
        const double s5w = r.W(QStringLiteral("S5"));
        // S5 is flush right at its design width. S3 runs from its top to 30 above P6, and S4 from
        // 30 below P6 to 30 above P7.
        r.setW(QStringLiteral("S3"), TW - s5w - 30);
        r.setH(QStringLiteral("S3"), r.T(QStringLiteral("P6")) - r.T(QStringLiteral("S3")) - 30);
        r.setT(QStringLiteral("S4"), r.T(QStringLiteral("P6")) + r.H(QStringLiteral("P6")) + 30);
        r.setH(QStringLiteral("S4"), r.T(QStringLiteral("P7")) - r.T(QStringLiteral("S4")) - 30);
        r.setW(QStringLiteral("S4"), r.W(QStringLiteral("S3")));
        r.setL(QStringLiteral("S5"), TW - s5w);
        r.setH(QStringLiteral("S5"), r.H(QStringLiteral("S3")));
        r.setL(QStringLiteral("S6"), r.L(QStringLiteral("S5")));
        r.setT(QStringLiteral("S6"), r.T(QStringLiteral("S4")));
        r.setH(QStringLiteral("S6"), r.H(QStringLiteral("S4")));
        r.wRamce(QStringLiteral("Grid3"), QStringLiteral("S3"));
        r.wRamce(QStringLiteral("Grid4"), QStringLiteral("S4"));
        r.wRamce(QStringLiteral("Grid5"), QStringLiteral("S5"));
        r.wRamce(QStringLiteral("Grid6"), QStringLiteral("S6"));

        // Return panel, from the outbound panel's figures.
        const double t5w = r.W(QStringLiteral("T5"));
        // The return panel takes the outbound panel's tops, widths and heights, so both panels
        // line up when SSTab2 switches between them.
        r.setW(QStringLiteral("P12"), t5w);
        r.setW(QStringLiteral("P13"), t5w);
        r.setT(QStringLiteral("P13"), r.T(QStringLiteral("P6")));
        r.setW(QStringLiteral("P14"), t5w);
        r.setT(QStringLiteral("P14"), r.T(QStringLiteral("P7")));
        r.setW(QStringLiteral("S10"), TW - s5w - 30);
        r.setH(QStringLiteral("S10"), r.T(QStringLiteral("P6")) - r.T(QStringLiteral("S3")) - 30);
        r.setT(QStringLiteral("S11"), r.T(QStringLiteral("P6")) + r.H(QStringLiteral("P6")) + 30);
        r.setH(QStringLiteral("S11"), r.T(QStringLiteral("P7")) - r.T(QStringLiteral("S4")) - 30);
        r.setW(QStringLiteral("S11"), r.W(QStringLiteral("S3")));
        r.setL(QStringLiteral("S12"), TW - s5w);
        r.setH(QStringLiteral("S12"), r.H(QStringLiteral("S3")));
        r.setL(QStringLiteral("S13"), r.L(QStringLiteral("S5")));
        r.setT(QStringLiteral("S13"), r.T(QStringLiteral("S4")));
        r.setH(QStringLiteral("S13"), r.H(QStringLiteral("S4")));
        r.wRamce(QStringLiteral("Grid10"), QStringLiteral("S10"));
        r.wRamce(QStringLiteral("Grid11"), QStringLiteral("S11"));
        r.wRamce(QStringLiteral("Grid13"), QStringLiteral("S13"));
        // The red frame is 3 wide, so its list stays further inside.
        r.wRamce(QStringLiteral("Grid12"), QStringLiteral("S12"), 45);
    }

    // Tab 2: the stop frames and the bars between them take exactly the height of S7.
    {
        r.setH(QStringLiteral("P8"), r.H(QStringLiteral("T3")));
        const QString t6 = QStringLiteral("T6");
        // T6 is sized from the tab's width sw, not from the page width.
        r.setW(t6, sw - r.L(t6) - 30);
        r.setH(t6, PH);
        const double VW = r.W(t6);
        r.setW(QStringLiteral("P9"), VW);
        // The vehicles' frame as wide as its list needs (its switch columns in view), while the
        // stop lists keep at least their designed width; the stop lists and their bars start
        // beside it and take the rest.
        {
            const QString s7 = QStringLiteral("S7");
            // Example: VW 11715, and S8's design width 3705 gives s8min 3330, capping S7 at 8310.
            // A vehicle list needing 9000 gets 8310, and one needing 5000 keeps the design 8205,
            // since the design width wins over the cap.
            const double s8min = projekt(QStringLiteral("S8")).width() - 375;
            r.setW(s7, qMax(projekt(s7).width(),
                            qMin(in.szerokoscPojazdow + 30, VW - 15 - s8min - 60)));
            for (const QString &n :
                 {QStringLiteral("S8"), QStringLiteral("P11"), QStringLiteral("S9"),
                  QStringLiteral("P15"), QStringLiteral("S15"), QStringLiteral("P16"),
                  QStringLiteral("S16")})
                r.setL(n, r.L(s7) + r.W(s7) + 15);
        }
        // The lower bars run from S7's right edge to T6's width.
        for (const QString &n :
             {QStringLiteral("P11"), QStringLiteral("P15"), QStringLiteral("P16")})
            r.setW(n, VW - r.L(n));
        // All four button groups use Image14's width. P15 and P16 share P11's left, so P11's width
        // serves their bars too.
        const double obrazek = r.W(QStringLiteral("Image14"));
        r.trojka(QStringLiteral("XPButton52"), QStringLiteral("Image12"), QStringLiteral("Image14"),
                 r.W(QStringLiteral("P9")), obrazek);
        const double p11w = r.W(QStringLiteral("P11"));
        r.trojka(QStringLiteral("XPButton53"), QStringLiteral("Image15"), QStringLiteral("Image16"),
                 p11w, obrazek);
        r.trojka(QStringLiteral("XPButton54"), QStringLiteral("Image35"), QStringLiteral("Image36"),
                 p11w, obrazek);
        r.trojka(QStringLiteral("XPButton55"), QStringLiteral("Image38"), QStringLiteral("Image39"),
                 p11w, obrazek);
        const QString s7 = QStringLiteral("S7");
        const QString s8 = QStringLiteral("S8");
        // P10 sits 15 below S7's new bottom.
        r.setH(s7, r.H(t6) - r.T(s7) - r.H(QStringLiteral("P10")));
        r.wRamce(QStringLiteral("Grid7"), s7);
        r.setW(QStringLiteral("P10"), VW);
        r.setT(QStringLiteral("P10"), r.T(s7) + r.H(s7) + 15);
        // S8 is 60 short of T6's right edge, and the three frames below copy its size.
        r.setW(s8, VW - r.L(s8) - 60);
        // The right column runs from the stop lists' top down to the bottom of S7, wherever the
        // print panel has put S7's top (below the panel while it is shown): no band is left
        // empty under the stop lists, whichever run of the layout came last.
        const double kolumna = r.T(s7) + r.H(s7) - r.T(s8);
        // Four frames, three bars of P11's height and six gaps of 30 fill the column. Example:
        // 4365 gives (4365 - 1125) / 4 - 45 = 765, and 4 × 765 + 1125 + 180 = 4365.
        r.setH(s8, (kolumna - 3 * r.H(QStringLiteral("P11"))) / 4 - 45);
        for (const QString &n :
             {QStringLiteral("S9"), QStringLiteral("S15"), QStringLiteral("S16")}) {
            r.setW(n, r.W(s8));
            r.setH(n, r.H(s8));
        }
        QString nad = s8;
        const QString stos[] = {QStringLiteral("P11"), QStringLiteral("S9"),
                                QStringLiteral("P15"), QStringLiteral("S15"),
                                QStringLiteral("P16"), QStringLiteral("S16")};
        for (const QString &n : stos) {
            // Each bar and frame starts 30 below the one above it, so S8's top and height must
            // already be set.
            r.setT(n, r.T(nad) + r.H(nad) + 30);
            nad = n;
        }
        r.wRamce(QStringLiteral("Grid8"), s8);
        r.wRamce(QStringLiteral("Grid9"), QStringLiteral("S9"));
        r.wRamce(QStringLiteral("Grid15"), QStringLiteral("S15"));
        r.wRamce(QStringLiteral("Grid16"), QStringLiteral("S16"));
        r.setT(QStringLiteral("Shape1"), 315);
        // Shape1 starts at 315 and ends 45 above Picture2's bottom.
        r.setH(QStringLiteral("Shape1"),
               r.H(QStringLiteral("Picture2")) - 45 - r.T(QStringLiteral("Shape1")));
    }

    // Tab 3: its bottom bar stands level with the search bar of tab 0.
    {
        // Tab 3's side panel copies P1's height. S17 ends 15 above P20, which stands level with
        // P2.
        r.setH(QStringLiteral("P18"), r.H(QStringLiteral("P1")));
        const QString p19 = QStringLiteral("P19");
        r.setW(p19, r.W(QStringLiteral("T8")) - r.L(p19));
        r.setT(QStringLiteral("P20"), r.T(QStringLiteral("P2")));
        r.setW(QStringLiteral("P20"), r.W(p19));
        r.setW(QStringLiteral("S17"), r.W(p19));
        r.setH(QStringLiteral("S17"), r.T(QStringLiteral("P20")) - r.T(QStringLiteral("S17")) - 15);
        r.wRamce(QStringLiteral("Grid17"), QStringLiteral("S17"));
    }

    // The progress bar sits 120 below the tab control's bottom, so it follows SSTab1's final
    // height.
    r.setT(QStringLiteral("ProgBarXP3"),
           r.T(QStringLiteral("SSTab1")) + r.H(QStringLiteral("SSTab1")) + 120);
    return r.wynik();
}

} // namespace mainwindow

namespace mainwindow
{

QRect miejsceMapy(const QRect &ekran, bool drugiMonitor)
{
    // On a second monitor the map gets a rectangle of the same size directly right of the given
    // screen: (0, 0, 1920, 1080) gives (1920, 0, 1920, 1080). Otherwise it gets the bottom-right
    // quarter, here (960, 540, 960, 540), with integer division rounding odd sizes down.
    if (drugiMonitor)
        return QRect(ekran.x() + ekran.width(), ekran.y(), ekran.width(), ekran.height());
    return QRect(ekran.x() + ekran.width() / 2, ekran.y() + ekran.height() / 2, ekran.width() / 2,
                 ekran.height() / 2);
}

} // namespace mainwindow
