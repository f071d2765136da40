/*
 * Builds the planning page: a sub-tab control with an outbound and a return sub-tab, each pairing
 * a side panel with a stage page. The side panel holds a date heading and date field. The stage
 * page holds header panels, frames, four grids, a bottom bar of filter boxes and two hidden
 * vehicle pickers. The constructor only creates and places the widgets and fills nothing. T2()
 * hands the page back from the main window's stored pointer.
 */
#include "planning/PlanowanieTab.h"

#include "mainwindow/Kontrolki.h"
#include "mainwindow/OknoGlowne.h"
#include "mainwindow/ZakladkiSS.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace planning
{

using namespace mainwindow;

namespace
{
// The filter boxes of a bottom bar, side by side; the stage lists line them up under their
// columns when they fill.
QComboBox *filtr(QWidget *bar, const QString &name, double left, double width)
{
    // Every filter sits 30 below the bar's top and is 315 high. Callers start each box 30 past the
    // previous one's right edge, e.g. 30 + 1200 = 1230, so the next starts at 1260.
    return utworzCombo(bar, name, QRectF(left, 30, width, 315));
}
} // namespace

PlanowanieTab::PlanowanieTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T2"));

    SSTab2 = new ZakladkiSS(this);
    nazwij(SSTab2, QStringLiteral("SSTab2"));
    SSTab2->setFont(czcionkaOkna());

    P5 = utworzPanel(SSTab2, QStringLiteral("P5"));
    // The heading and the date field below it share the left edge 60 and the width 1395; only
    // their tops differ, 120 and 390.
    utworzNapis(P5, QStringLiteral("LabelDataWyjazdu"), QStringLiteral("Data wyjazdu"), 60, 120,
                1395);
    XPText2 = utworzPoleTekstu(P5, QStringLiteral("XPText2"), QRectF(60, 390, 1395, 315), true);
    P21 = utworzPanel(SSTab2, QStringLiteral("P21"));
    utworzNapis(P21, QStringLiteral("LabelDataPowrotu"), QStringLiteral("Data powrotu"), 60, 120,
                1395);
    XPText12 = utworzPoleTekstu(P21, QStringLiteral("XPText12"), QRectF(60, 390, 1395, 315), true);

    // Outbound panel.
    T4 = utworzStrone(SSTab2, QStringLiteral("T4"));
    P4 = utworzPanel(T4, QStringLiteral("P4"));
    // Label2 is keyed by heading number, not by order: 6 and 7 on this page, 12 and 11 on the
    // return page.
    Label2.insert(6, utworzNapis(P4, QStringLiteral("Label2(6)"), QStringLiteral("Wyjazd z polski"),
                                 90, 60, 5000));
    S3 = utworzRamke(T4, QStringLiteral("S3"));
    S5 = utworzRamke(T4, QStringLiteral("S5"));
    Grid3 = utworzSiatke(T4, QStringLiteral("Grid3"));
    Grid5 = utworzSiatke(T4, QStringLiteral("Grid5"));
    P6 = utworzPanel(T4, QStringLiteral("P6"));
    Label2.insert(7, utworzNapis(P6, QStringLiteral("Label2(7)"), QStringLiteral("Dojazd do:"), 90,
                                 60, 4000));
    // The header filter starts at 4200, just past its heading, which runs from 90 to 4090.
    XPCombo9 = filtr(P6, QStringLiteral("XPCombo9"), 4200, 1800);
    S4 = utworzRamke(T4, QStringLiteral("S4"));
    S6 = utworzRamke(T4, QStringLiteral("S6"));
    Grid4 = utworzSiatke(T4, QStringLiteral("Grid4"));
    Grid6 = utworzSiatke(T4, QStringLiteral("Grid6"));
    P7 = utworzPanel(T4, QStringLiteral("P7"));
    XPCombo5 = filtr(P7, QStringLiteral("XPCombo5"), 30, 1200);
    XPCombo3 = filtr(P7, QStringLiteral("XPCombo3"), 1260, 1800);
    XPCombo4 = filtr(P7, QStringLiteral("XPCombo4"), 3090, 1800);
    XPCombo6 = filtr(P7, QStringLiteral("XPCombo6"), 4920, 1500);
    XPCombo23 = filtr(P7, QStringLiteral("XPCombo23"), 6450, 750);
    // These two pickers are created at the page's origin and hidden, unlike the bar filters;
    // nothing in this constructor moves or shows them.
    XPCombo7 = utworzCombo(T4, QStringLiteral("XPCombo7"), QRectF(0, 0, 1500, 315));
    XPCombo8 = utworzCombo(T4, QStringLiteral("XPCombo8"), QRectF(0, 0, 1500, 315));
    XPCombo7->hide();
    XPCombo8->hide();

    // Return panel.
    T5 = utworzStrone(SSTab2, QStringLiteral("T5"));
    P12 = utworzPanel(T5, QStringLiteral("P12"));
    Label2.insert(12, utworzNapis(P12, QStringLiteral("Label2(12)"), QStringLiteral("Wyjazd z:"),
                                  90, 60, 5000));
    S10 = utworzRamke(T5, QStringLiteral("S10"));
    // S12 is the only frame here given its own colour and width: red, 3.
    S12 = utworzRamke(T5, QStringLiteral("S12"), QColor(255, 0, 0), 3);
    Grid10 = utworzSiatke(T5, QStringLiteral("Grid10"));
    Grid12 = utworzSiatke(T5, QStringLiteral("Grid12"));
    P13 = utworzPanel(T5, QStringLiteral("P13"));
    Label2.insert(11, utworzNapis(P13, QStringLiteral("Label2(11)"),
                                  QStringLiteral("Dojazd do polski"), 90, 60, 4000));
    XPCombo10 = filtr(P13, QStringLiteral("XPCombo10"), 4200, 1800);
    S11 = utworzRamke(T5, QStringLiteral("S11"));
    S13 = utworzRamke(T5, QStringLiteral("S13"));
    Grid11 = utworzSiatke(T5, QStringLiteral("Grid11"));
    Grid13 = utworzSiatke(T5, QStringLiteral("Grid13"));
    P14 = utworzPanel(T5, QStringLiteral("P14"));
    // These are the same left edges and widths as the outbound bar, so both pages' filters line up
    // alike.
    XPCombo15 = filtr(P14, QStringLiteral("XPCombo15"), 30, 1200);
    XPCombo13 = filtr(P14, QStringLiteral("XPCombo13"), 1260, 1800);
    XPCombo14 = filtr(P14, QStringLiteral("XPCombo14"), 3090, 1800);
    XPCombo16 = filtr(P14, QStringLiteral("XPCombo16"), 4920, 1500);
    XPCombo25 = filtr(P14, QStringLiteral("XPCombo25"), 6450, 750);
    XPCombo21 = utworzCombo(T5, QStringLiteral("XPCombo21"), QRectF(0, 0, 1500, 315));
    XPCombo22 = utworzCombo(T5, QStringLiteral("XPCombo22"), QRectF(0, 0, 1500, 315));
    XPCombo21->hide();
    XPCombo22->hide();

    // Each sub-tab shows its side panel with its stage page. Added in this order, the outbound tab
    // is index 0 and the return tab index 1.
    SSTab2->dodajZakladke(QStringLiteral("Wyjazdy "), {P5, T4});
    SSTab2->dodajZakladke(QStringLiteral("Powroty "), {P21, T5});
}

// The static_cast does not check the type: okno.T2 must hold a PlanowanieTab, or be null, which
// comes back as null.
PlanowanieTab *T2(const mainwindow::OknoGlowne &okno)
{
    // The composition installs this page whenever it wires the subsystem that reads it; the page
    // is reached also while the window takes its children down.
    return static_cast<PlanowanieTab *>(okno.T2);
}

} // namespace planning
