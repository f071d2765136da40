/*
 * Builds every widget of the stop-order page T3: the side panel P8, the lists panel T6 with the
 * vehicles list and four stop lists, each list under a bar, and the hidden print-parameters panel
 * Picture2. Positions and sizes are given in twips. The page filters move and resize events of the
 * four renumber buttons, so that each bar's stage caption ends where that bar's buttons begin.
 * przelaczParametryWydruku shows or hides Picture2 and moves the vehicles list's frame and grid
 * below it or back up. T3() returns the page from the main window by an unchecked cast.
 */
#include "routes/KolejnoscTab.h"

#include "mainwindow/Kontrolki.h"
#include "mainwindow/OknoGlowne.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace routes
{

using namespace mainwindow;

namespace
{
const QString kDomyslnaDrukarka = QStringLiteral("domyślna drukarka systemowa");

// The renumber button and the two move buttons at the right end of a bar.
void trojka(QWidget *bar, QPushButton *&przycisk, QToolButton *&wyzej, QToolButton *&nizej,
            const QString &nPrzycisk, const QString &nWyzej, const QString &nNizej)
{
    przycisk = utworzPrzycisk(bar, nPrzycisk, QStringLiteral("1 2 3"), QRectF(0, 0, 540, 375));
    wyzej = utworzIkone(bar, nWyzej, QStyle::SP_ArrowUp, QStringLiteral("Przenieś wyżej"),
                        QRectF(0, 0, 435, 375));
    nizej = utworzIkone(bar, nNizej, QStyle::SP_ArrowDown, QStringLiteral("Przenieś niżej"),
                        QRectF(0, 0, 435, 375));
}
} // namespace

KolejnoscTab::KolejnoscTab(QWidget *parent) : QWidget(parent)
{
    // The object name "T3" is the one the main window's T3 member is expected to hold.
    setObjectName(QStringLiteral("T3"));

    P8 = utworzPanel(this, QStringLiteral("P8"));
    utworzNapis(P8, QStringLiteral("LabelWyjazdWDniu"), QStringLiteral("wyjazd w dniu"), 60, 120,
                1395);
    XPText7 = utworzPoleTekstu(P8, QStringLiteral("XPText7"), QRectF(60, 390, 1395, 315), true);
    XPButton9 = utworzPrzycisk(P8, QStringLiteral("XPButton9"), QStringLiteral("&Drukuj"),
                               QRectF(60, 900, 1395, 555));
    XPButton9->setFont(czcionkaOkna(9.75, true));

    T6 = utworzStrone(this, QStringLiteral("T6"));
    P9 = utworzPanel(T6, QStringLiteral("P9"));
    utworzNapis(P9, QStringLiteral("LabelPojazdy"), QStringLiteral("Pojazdy"), 90, 60);
    // The keys 8, 10, 15 and 17 must match the table in eventFilter, or that bar's caption is
    // never trimmed.
    Label2.insert(
        8, utworzNapis(P9, QStringLiteral("Label2(8)"), QStringLiteral("WYJAZD"), 8310, 60, 3000));
    trojka(P9, XPButton52, Image12, Image14, QStringLiteral("XPButton52"),
           QStringLiteral("Image12"), QStringLiteral("Image14"));

    S7 = utworzRamke(T6, QStringLiteral("S7"));
    Grid7 = utworzSiatke(T6, QStringLiteral("Grid7"));
    P10 = utworzPanel(T6, QStringLiteral("P10"));

    S8 = utworzRamke(T6, QStringLiteral("S8"));
    Grid8 = utworzSiatke(T6, QStringLiteral("Grid8"));
    P11 = utworzPanel(T6, QStringLiteral("P11"));
    Label2.insert(
        10, utworzNapis(P11, QStringLiteral("Label2(10)"), QStringLiteral("DOJAZD"), 90, 60, 3000));
    trojka(P11, XPButton53, Image15, Image16, QStringLiteral("XPButton53"),
           QStringLiteral("Image15"), QStringLiteral("Image16"));
    S9 = utworzRamke(T6, QStringLiteral("S9"));
    Grid9 = utworzSiatke(T6, QStringLiteral("Grid9"));
    P15 = utworzPanel(T6, QStringLiteral("P15"));
    Label2.insert(
        15, utworzNapis(P15, QStringLiteral("Label2(15)"), QStringLiteral("WYJAZD"), 90, 60, 3000));
    trojka(P15, XPButton54, Image35, Image36, QStringLiteral("XPButton54"),
           QStringLiteral("Image35"), QStringLiteral("Image36"));
    S15 = utworzRamke(T6, QStringLiteral("S15"));
    Grid15 = utworzSiatke(T6, QStringLiteral("Grid15"));
    P16 = utworzPanel(T6, QStringLiteral("P16"));
    Label2.insert(
        17, utworzNapis(P16, QStringLiteral("Label2(17)"), QStringLiteral("DOJAZD"), 90, 60, 3000));
    trojka(P16, XPButton55, Image38, Image39, QStringLiteral("XPButton55"),
           QStringLiteral("Image38"), QStringLiteral("Image39"));
    S16 = utworzRamke(T6, QStringLiteral("S16"));
    Grid16 = utworzSiatke(T6, QStringLiteral("Grid16"));

    // The print-parameters panel stands over the top of the lists panel.
    Picture2 = new QFrame(this);
    Picture2->setFrameShape(QFrame::StyledPanel);
    Picture2->setAutoFillBackground(true);
    nazwij(Picture2, QStringLiteral("Picture2"));
    // The title bar in the highlight colour with its yellow bold title, as the other bars.
    PasekParametrow = utworzPanel(Picture2, QStringLiteral("PasekParametrow"),
                                  QRectF(0, 0, 8235, 315));
    utworzNapis(PasekParametrow, QStringLiteral("LabelParametryWydruku"),
                QStringLiteral("Parametry wydruku"), 60, 30, 3000);
    Shape1 = new QFrame(Picture2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The selector limits the border to this one frame, not to every QFrame under it.
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px solid rgb(127, 157, 185); }"));
    nazwij(Shape1, QStringLiteral("Shape1"));
    XPText9 =
        utworzPoleTekstu(Picture2, QStringLiteral("XPText9"), QRectF(120, 420, 3900, 315), true);
    const QString wiersze[] = {QStringLiteral("Lista przewozowa:"),
                               QStringLiteral("Naklejki na bagaże:"),
                               QStringLiteral("Naklejki na paczki:")};
    QRadioButton **opcje[] = {&XPOption1, &XPOption2, &XPOption3};
    // Row k sits at top 900 + 375k twips: 900, 1275 and 1650. Its printer caption sits 30 twips
    // lower, at x 2580. Label4 is keyed 0 to 2, while the options are named 1 to 3.
    for (int k = 0; k < 3; ++k) {
        const double top = 900 + k * 375;
        *opcje[k] = new QRadioButton(wiersze[k], Picture2);
        nazwij(*opcje[k], QStringLiteral("XPOption%1").arg(k + 1), QRectF(120, top, 2400, 315));
        // The caption starts with the default-printer text and is drawn like a link: blue,
        // underlined, with a pointing cursor.
        auto *drukarka = new QLabel(kDomyslnaDrukarka, Picture2);
        QFont f = czcionkaOkna();
        f.setUnderline(true);
        drukarka->setFont(f);
        QPalette pal = drukarka->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        drukarka->setPalette(pal);
        drukarka->setCursor(Qt::PointingHandCursor);
        nazwij(drukarka, QStringLiteral("Label4(%1)").arg(k), QRectF(2580, top + 30, 5400, 255));
        Label4.insert(k, drukarka);
    }
    // The three radio buttons share Picture2 as their parent and are mutually exclusive, so one
    // document is chosen from the start.
    XPOption1->setChecked(true);
    Picture2->hide();
    // Raised above T6, which was created earlier, so that when shown the panel covers the top of
    // the lists.
    Picture2->raise();

    // The caption of a stop list's bar ends where the bar's buttons begin.
    for (QWidget *b : {static_cast<QWidget *>(XPButton52), static_cast<QWidget *>(XPButton53),
                       static_cast<QWidget *>(XPButton54), static_cast<QWidget *>(XPButton55)})
        b->installEventFilter(this);
}

bool KolejnoscTab::eventFilter(QObject *watched, QEvent *event)
{
    // Only the buttons installed in the constructor are watched. Any other watched object matches
    // no row of the table and passes through.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        const std::pair<QPushButton *, int> paski[] = {
            {XPButton52, 8}, {XPButton53, 10}, {XPButton54, 15}, {XPButton55, 17}};
        for (const auto &[przycisk, napis] : paski) {
            QLabel *l = Label2.value(napis);
            if (watched == przycisk && l)
                l->resize(qMax(0, przycisk->x() - l->x() - 1), l->height());
        }
    }
    // The event is not consumed, so the button still moves or resizes as usual.
    return QWidget::eventFilter(watched, event);
}

void KolejnoscTab::przelaczParametryWydruku()
{
    // This toggles the panel. The lines below read the new state.
    Picture2->setVisible(Picture2->isHidden());
    QRectF s7 = geometriaTwips(S7);
    const double top =
        Picture2->isHidden() ? geometriaTwips(S8).top() : geometriaTwips(Picture2).height() + 30;
    const double height = geometriaTwips(T6).height() - top - geometriaTwips(P10).height();
    s7.moveTop(top);
    // Example: T6 is 9000 high, Picture2 is 2400 high and P10 is 375 high. Then top is 2430 and
    // height is 6195. A negative height keeps S7's old height, so only its top moves.
    if (height >= 0)
        s7.setHeight(height);
    ustawGeometrieTwips(S7, s7);
    // The grid sits 15 twips inside its frame on every side. Sides shorter than 30 twips give a
    // zero size, not a negative one.
    ustawGeometrieTwips(Grid7, QRectF(s7.left() + 15, s7.top() + 15, qMax(0.0, s7.width() - 30),
                                      qMax(0.0, s7.height() - 30)));
}

KolejnoscTab *T3(const mainwindow::OknoGlowne &okno)
{
    // The composition installs this page whenever it wires the subsystem that reads it; the page
    // is reached also while the window takes its children down.
    return static_cast<KolejnoscTab *>(okno.T3);
}

} // namespace routes
