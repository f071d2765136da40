/*
 * Builds page T8: a side panel with two yellow bold radio buttons, Pojazdy checked first, then the
 * caption bar, the calendar frame, the calendar grid and the bottom bar. The frame is made before
 * the grid, so the grid's raise puts it on top.
 */
#include "mainwindow/ObciazenieTab.h"

#include "mainwindow/Kontrolki.h"

#include <QFrame>
#include <QRadioButton>
#include <QTableWidget>

namespace mainwindow
{

ObciazenieTab::ObciazenieTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T8"));

    // Panels get their place only from the design table through nazwij.
    P18 = utworzPanel(this, QStringLiteral("P18"));
    XPOption4 = new QRadioButton(QStringLiteral("Pojazdy"), P18);
    nazwij(XPOption4, QStringLiteral("XPOption4"), QRectF(60, 1200, 1395, 315));
    XPOption5 = new QRadioButton(QStringLiteral("Kierowcy"), P18);
    nazwij(XPOption5, QStringLiteral("XPOption5"), QRectF(60, 1560, 1395, 315));
    for (QRadioButton *o : {XPOption4, XPOption5}) {
        o->setFont(czcionkaOkna(9.75, true));
        QPalette pal = o->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
        o->setPalette(pal);
    }
    XPOption4->setChecked(true);

    P19 = utworzPanel(this, QStringLiteral("P19"));
    utworzNapis(P19, QStringLiteral("LabelObciazenie"), QStringLiteral("Obciążenie "), 90, 60);
    S17 = utworzRamke(this, QStringLiteral("S17"));
    Grid17 = utworzSiatke(this, QStringLiteral("Grid17"));
    P20 = utworzPanel(this, QStringLiteral("P20"));
}

} // namespace mainwindow
