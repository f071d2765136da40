#include "load/ObciazenieTab.h"

#include "core/PoleDaty.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/OknoGlowne.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace load
{

using namespace mainwindow;

namespace
{
// A small wall calendar: the picture of the button that opens the date picker.
QPixmap ikonaKalendarza()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 3, 17, 15);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(1, 3, 17, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            p.drawRect(3 + c * 4, 9 + r * 3, 2, 2);
    }
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(5, 1, 2, 4);
    p.drawRect(12, 1, 2, 4);
    return pm;
}
} // namespace

ObciazenieTab::ObciazenieTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T8"));

    P18 = utworzPanel(this, QStringLiteral("P18"));
    Label2.insert(21, utworzNapis(P18, QStringLiteral("Label2(21)"), QStringLiteral("OD dnia:"),
                                  60, 120, 1395));
    XPText17 = utworzPoleTekstu(P18, QStringLiteral("XPText17"), QRectF(60, 390, 1065, 315), true);
    XPText17->setAlignment(Qt::AlignCenter);
    // A whole date fits the narrow panel only without the box's inner margins.
    XPText17->setTextMargins(0, 0, 0, 0);
    XPText17->setMaxLength(10);
    // As wide as a whole date needs in this font; the picker beside it.
    const int data = core::szerokoscPolaDaty(XPText17, 1065);
    ustawGeometrieTwips(XPText17, QRectF(60, 390, data, 315));
    Image47 = new QToolButton(P18);
    Image47->setAutoRaise(true);
    Image47->setIcon(QIcon(ikonaKalendarza()));
    Image47->setToolTip(QStringLiteral("Wskaż datę OD"));
    // Starts below the caption above it, and ends a pixel inside the panel (1515 wide).
    const int lewa = 60 + data + 15;
    nazwij(Image47, QStringLiteral("Image47"), QRectF(lewa, 375, qMin(345, 1500 - lewa), 360));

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
    XPOption5->setChecked(true);

    // "&Wyznacz obciążenie" on two lines: the panel is narrower than the caption.
    XPButton25 = utworzPrzycisk(P18, QStringLiteral("XPButton25"),
                                QStringLiteral("&Wyznacz\nobciążenie"), QRectF(60, 2040, 1395, 555));
    XPButton25->setToolTip(QStringLiteral("Wyznacz obciążenia"));

    P19 = utworzPanel(this, QStringLiteral("P19"));
    Label2.insert(26, utworzNapis(P19, QStringLiteral("Label2(26)"), QStringLiteral("Obciążenie "),
                                  90, 60));
    S17 = utworzRamke(this, QStringLiteral("S17"));
    Grid17 = utworzSiatke(this, QStringLiteral("Grid17"));
    Grid17->hide();
    P20 = utworzPanel(this, QStringLiteral("P20"));
}

ObciazenieTab *T8(const mainwindow::OknoGlowne &okno)
{
    // The composition installs this page whenever it wires the subsystem that reads it; the page
    // is reached also while the window takes its children down.
    return static_cast<ObciazenieTab *>(okno.T8);
}

} // namespace load
