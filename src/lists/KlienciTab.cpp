#include "lists/KlienciTab.h"

#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/OknoGlowne.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace lists
{

using namespace mainwindow;

namespace
{
QFrame *liniaPozioma(QWidget *parent, double top)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Plain);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
    l->setPalette(pal);
    ustawGeometrieTwips(l, QRectF(60, top, 1395, 15));
    return l;
}
} // namespace

double skalaPanelu(double wysokoscPanelu)
{
    return qBound(NajnizszaSkalaPanelu, wysokoscPanelu / WysokoscPaneluBocznego, 1.0);
}

bool KlienciTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == P1 && event->type() == QEvent::Resize) {
        const double skala = skalaPanelu(geometriaTwips(P1).height());
        // Controls are recorded at their designed places the first time they are seen here.
        // Buttons and captions get lower with the rows; lines and date boxes keep their height.
        for (QWidget *w : P1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRectF projekt = m_projekt.contains(w) ? m_projekt.value(w)
                                                         : *m_projekt.insert(w, geometriaTwips(w));
            QRectF g = projekt;
            g.moveTop(projekt.top() * skala);
            if (projekt.height() >= 500)
                g.setHeight(projekt.height() * skala);
            else if (qobject_cast<QLabel *>(w) && skala < 1)
                // A pixel less, so that rounding never lays a caption over what it heads.
                g.setHeight(projekt.height() * skala - 15);
            ustawGeometrieTwips(w, g);
        }
        // The window never gets so low that the panel would cut its last row.
        if (QWidget *okno = window(); okno && okno != this && P1->height() > 0)
            okno->setMinimumHeight(
                okno->height() - P1->height() +
                core::twipsToPixels(qRound(WysokoscPaneluBocznego * NajnizszaSkalaPanelu)));
    }
    return QWidget::eventFilter(watched, event);
}

KlienciTab::KlienciTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T1"));

    P1 = utworzPanel(this, QStringLiteral("P1"));
    P3 = utworzPanel(this, QStringLiteral("P3"));
    utworzNapis(P3, QStringLiteral("LabelKlienci"), QStringLiteral("Klienci"), 90, 60);
    Line1_2 = new QFrame(P3);
    Line1_2->setFrameShape(QFrame::VLine);
    Line1_2->setFrameShadow(QFrame::Plain);
    {
        QPalette pal = Line1_2->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
        Line1_2->setPalette(pal);
    }
    nazwij(Line1_2, QStringLiteral("Line1(2)"));
    Label2.insert(
        3, utworzNapis(P3, QStringLiteral("Label2(3)"), QStringLiteral("Wyjazdy"), 4470, 60));

    S1 = utworzRamke(this, QStringLiteral("S1"));
    S2 = utworzRamke(this, QStringLiteral("S2"));
    // The lists' models are set by the client and booking lists.
    Grid1 = utworzWidokSiatki(this, QStringLiteral("Grid1"));
    Grid_1 = utworzWidokSiatki(this, QStringLiteral("Grid_1"));
    Grid2 = utworzWidokSiatki(this, QStringLiteral("Grid2"));
    // The lists start hidden; the client list shows them once it has filled them.
    Grid1->hide();
    Grid_1->hide();
    Grid2->hide();

    XPText5 = new QPlainTextEdit(this);
    nazwij(XPText5, QStringLiteral("XPText5"));
    XPText11 = new QPlainTextEdit(this);
    nazwij(XPText11, QStringLiteral("XPText11"));

    P2 = utworzPanel(this, QStringLiteral("P2"));
    XPText1 = utworzPoleTekstu(P2, QStringLiteral("XPText1"), QRectF(30, 30, 1800, 315));
    XPCombo2 = utworzCombo(P2, QStringLiteral("XPCombo2"), QRectF(1860, 30, 1800, 315));
    XPCombo11 = utworzCombo(P2, QStringLiteral("XPCombo11"), QRectF(3690, 30, 1800, 315));

    Picture7 = new QLabel(this);
    Picture7->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogDetailedView));
    Picture7->setScaledContents(true);
    Picture7->setToolTip(QStringLiteral("kopiuj wskazany wyjazd do schowka"));
    nazwij(Picture7, QStringLiteral("Picture7"));
    Picture7->raise();

    // Foot of the side panel: three groups, a caption over one button each, between lines.
    for (double top : {7680.0, 8610.0, 9570.0, 10500.0})
        liniaPozioma(P1, top);
    utworzNapis(P1, QStringLiteral("LabelZestawienia"), QStringLiteral("Zestawenia"), 60, 7740,
                1425);
    XPButton43 = utworzPrzycisk(P1, QStringLiteral("XPButton43"), QStringLiteral("  &Drukuj"),
                                QRectF(60, 8010, 1425, 555));
    XPButton43->setToolTip(QStringLiteral("Różne zestawienia"));
    utworzNapis(P1, QStringLiteral("LabelPrzelewy"), QStringLiteral("Przelewy"), 60, 8670, 1425);
    XPButton42 = utworzPrzycisk(P1, QStringLiteral("XPButton42"), QStringLiteral("&Szukaj"),
                                QRectF(60, 8970, 1425, 555));
    utworzNapis(P1, QStringLiteral("LabelKurier"), QStringLiteral("Paczki-Kurier"), 60, 9630, 1425);
    XPButton37 = utworzPrzycisk(P1, QStringLiteral("XPButton37"), QStringLiteral("&Szukaj"),
                                QRectF(60, 9900, 1425, 555));
    XPButton37->setToolTip(QStringLiteral("Szukaj przesyłek kurierskich"));
    for (QPushButton *b : {XPButton43, XPButton42, XPButton37})
        b->setFont(czcionkaOkna(9.75, true));
    P1->installEventFilter(this);
}

KlienciTab *T1(const mainwindow::OknoGlowne &okno)
{
    // The composition installs this page whenever it wires the subsystem that reads it; the page
    // is reached also while the window takes its children down.
    return static_cast<KlienciTab *>(okno.T1);
}

} // namespace lists
