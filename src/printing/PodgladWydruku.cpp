/*
 * Shows one document in a modal preview dialog, page by page, and sends page ranges to the
 * printer. Layout is worked out in twips, 15 to a pixel, for the toolbar, a shadow frame behind
 * the page and two scroll bars. The current page is drawn into a white image at the shared zoom
 * state().SkalaWydruku. The document supplies the page count laid out for the chosen printer,
 * through naDrukarce before IloscStron, and draws through its two PDT overloads. The dialog puts
 * the zoom at 1.0 while printing, and on opening, closing and destruction.
 */
#include "printing/PodgladWydruku.h"

#include "core/CoreState.h"
#include "core/DrukarkaD.h"
#include "core/Komunikat.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/ListaPrzewozowa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace printing
{

namespace
{
constexpr int kTwipyNaPiksel = 15; // 96 dpi

// Twips to whole pixels, rounded: 360 twips give 24 px.
int px(double twipy) { return qRound(twipy / kTwipyNaPiksel); }

double zaokraglij(double skala) { return std::round(skala * 10.0) / 10.0; }

// A toolbar button 30 twips from the top and 360 twips (24 px) high, x and width in twips. It
// takes no focus, so a click leaves focus where rysuj and drukuj put it.
QToolButton *przycisk(QWidget *rodzic, QStyle::StandardPixmap ikona, const QString &podpowiedz,
                      int x, int szerokosc)
{
    auto *b = new QToolButton(rodzic);
    b->setIcon(rodzic->style()->standardIcon(ikona));
    b->setToolTip(podpowiedz);
    b->setAutoRaise(true);
    b->setGeometry(px(x), px(30), px(szerokosc), px(360));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPixmap ikonaTekstu(const QString &tekst, int szerokosc)
{
    // The text icon is 6 px smaller than the button each way: a 360-twip button gets an 18 × 18 px
    // icon.
    QPixmap p(px(szerokosc) - 6, px(360) - 6);
    p.fill(Qt::transparent);
    QPainter g(&p);
    QFont f = g.font();
    f.setPixelSize(10);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, tekst);
    return p;
}

// The hourglass while a page is drawn or printed.
struct Klepsydra {
    // The override cursor is restored in the destructor, so every way out of the scope that made
    // it brings the old cursor back.
    Klepsydra() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};
} // namespace

PodgladWydruku::PodgladWydruku(DokumentPodgladu &dokument, QWidget *parent)
    : QDialog(parent), m_dokument(dokument)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    QPalette tlo = palette();
    setAutoFillBackground(true);

    // Back to front: shadow, page surface, scroll bars, toolbar.
    Picture2 = new QFrame(this);
    Picture2->setAutoFillBackground(true);
    QPalette cien = Picture2->palette();
    // The shadow is painted in the window's text colour, offset behind the page by przesun.
    cien.setColor(QPalette::Window, tlo.color(QPalette::WindowText));
    Picture2->setPalette(cien);

    Picture1 = new QLabel(this);
    Picture1->setAutoFillBackground(true);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Pio = new QScrollBar(Qt::Vertical, this);
    Poz = new QScrollBar(Qt::Horizontal, this);
    // Both bars move 100 twips an arrow step and 1000 a page step; the ranges start empty until
    // Form_Resize sets the maxima, and every value change moves the page.
    for (QScrollBar *s : {Pio, Poz}) {
        s->setSingleStep(100);
        s->setPageStep(1000);
        s->setRange(0, 0);
        connect(s, &QScrollBar::valueChanged, this, &PodgladWydruku::przesun);
    }

    SSPanel1 = new QFrame(this);
    SSPanel1->setAutoFillBackground(true);
    SSCommand1 = przycisk(SSPanel1, QStyle::SP_ArrowLeft, QStringLiteral("Poprzednia strona"), 30, 360);
    Label1 = new QLabel(QStringLiteral("1/1"), SSPanel1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(px(420), px(60), px(795), px(285));
    QFont f(QStringLiteral("Microsoft Sans Serif"));
    f.setPointSizeF(12);
    Label1->setFont(f);
    SSCommand2 = przycisk(SSPanel1, QStyle::SP_ArrowRight, QStringLiteral("Następna strona"), 1230, 360);
    SSCommand6 = przycisk(SSPanel1, QStyle::SP_ArrowDown, QStringLiteral("Pomniejsz"), 1680, 360);
    SSCommand7 = przycisk(SSPanel1, QStyle::SP_BrowserReload, QStringLiteral("100 %"), 2040, 360);
    SSCommand5 = przycisk(SSPanel1, QStyle::SP_ArrowUp, QStringLiteral("Powiększ"), 2400, 360);
    SSCommand12 = przycisk(SSPanel1, QStyle::SP_ComputerIcon, QStringLiteral("Drukarka"), 2820, 600);
    SSCommand3 = przycisk(SSPanel1, QStyle::SP_FileIcon, QStringLiteral("Drukuj tę stronę"), 3450, 600);
    SSCommand4 = przycisk(SSPanel1, QStyle::SP_FileDialogDetailedView,
                          QStringLiteral("Drukuj wszystkie strony"), 4080, 600);
    SSCommand6->setIcon(QIcon(ikonaTekstu(QStringLiteral("-"), 360)));
    SSCommand7->setIcon(QIcon(ikonaTekstu(QStringLiteral("1:1"), 360)));
    SSCommand5->setIcon(QIcon(ikonaTekstu(QStringLiteral("+"), 360)));
    for (QToolButton *b : {SSCommand6, SSCommand7, SSCommand5})
        b->setIconSize(QSize(px(360) - 6, px(360) - 6));
    Line1 = new QFrame(SSPanel1);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setStyleSheet(QStringLiteral("color: palette(dark);"));

    connect(SSCommand1, &QToolButton::clicked, this, &PodgladWydruku::SSCommand1_Click);
    connect(SSCommand2, &QToolButton::clicked, this, &PodgladWydruku::SSCommand2_Click);
    connect(SSCommand3, &QToolButton::clicked, this, &PodgladWydruku::SSCommand3_Click);
    connect(SSCommand4, &QToolButton::clicked, this, &PodgladWydruku::SSCommand4_Click);
    connect(SSCommand5, &QToolButton::clicked, this, &PodgladWydruku::SSCommand5_Click);
    connect(SSCommand6, &QToolButton::clicked, this, &PodgladWydruku::SSCommand6_Click);
    connect(SSCommand7, &QToolButton::clicked, this, &PodgladWydruku::SSCommand7_Click);
    connect(SSCommand12, &QToolButton::clicked, this, &PodgladWydruku::SSCommand12_Click);

    // The window sees every key before its controls.
    installEventFilter(this);
    // Only the widgets existing at this point get the filter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Opening: printer, zoom, surface, pages, page 1.
    m_drukarka = drukarkaTypu(m_dokument.typDrukarki());
    ustawStrone();
    core::state().SkalaWydruku = 1.0;
    m_nrStrony = 1;
    ustawStrony();
    resize(1000, 750);
    zmienRozmiar();
    rysuj();
    // Maximizing resizes the window, and resizeEvent lays the controls out again through
    // Form_Resize.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Whatever the window left the shared zoom at, it is 1.0 again once the window is gone.
PodgladWydruku::~PodgladWydruku() { core::state().SkalaWydruku = 1.0; }

core::StronaZadania stronaPodgladu(const QString &drukarka, const DokumentPodgladu &dokument)
{
    // With a named printer that DokumentDrukarki can set up for this job, its page is used;
    // otherwise the paper size of rozmiarStronyDrukarki is taken, width and height swapped for
    // landscape, and its whole area serves as the surface.
    if (!drukarka.isEmpty()) {
        if (const auto p = DokumentDrukarki::drukarka(drukarka, dokument.tytul(),
                                                      dokument.orientacja(), dokument.poczatek()))
            return core::stronaZadania(*p);
    }
    const QSizeF pionowa = rozmiarStronyDrukarki(drukarka);
    core::StronaZadania s;
    s.papier = dokument.orientacja() == QPageLayout::Landscape ? pionowa.transposed() : pionowa;
    s.powierzchnia = QRectF(QPointF(), s.papier);
    return s;
}

void rysujPodglad(DokumentPodgladu &dokument, int strona, const core::StronaZadania &s,
                  QPainter &p)
{
    // The target gets the current zoom, so the document draws at the preview's scale.
    core::CelPaintera cel(&p, s, core::state().SkalaWydruku);
    dokument.PDT(strona, cel);
}

void PodgladWydruku::ustawStrone()
{
    m_stronaZadania = stronaPodgladu(m_drukarka, m_dokument);
    // m_strona is the paper size in twips that sizes the image and the page surface.
    m_strona = m_stronaZadania.papier;
}

void PodgladWydruku::ustawStrony()
{
    // The layout for the printer comes first because it may change the page count. A negative
    // count becomes 0, and the page is clamped into 1 to the count but never below 1: page 5 of 3
    // becomes 3, and with 0 pages page 1 is shown with both arrows off.
    m_dokument.naDrukarce(m_drukarka);
    m_iloscStron = qMax(0, m_dokument.IloscStron());
    m_nrStrony = std::clamp(m_nrStrony, 1, qMax(1, m_iloscStron));
    SSCommand1->setEnabled(m_nrStrony > 1);
    SSCommand2->setEnabled(m_nrStrony < m_iloscStron);
    etykieta();
}

void PodgladWydruku::etykieta()
{
    Label1->setText(m_dokument.etykietaStron(m_nrStrony, m_iloscStron));
}

void PodgladWydruku::rysuj()
{
    Klepsydra klepsydra;
    const double z = core::state().SkalaWydruku;
    // Paper twips times zoom, in pixels: 12000 twips at zoom 0.5 give 400 px; qMax keeps an empty
    // paper at one pixel.
    QImage obraz(qMax(1, px(m_strona.width() * z)), qMax(1, px(m_strona.height() * z)),
                 QImage::Format_RGB32);
    // 3780 dots a metre is 96 dots an inch, matching kTwipyNaPiksel.
    obraz.setDotsPerMeterX(3780);
    obraz.setDotsPerMeterY(3780);
    obraz.fill(Qt::white);
    {
        // The painter lives in its own scope so it ends before the image becomes the pixmap.
        QPainter p(&obraz);
        rysujPodglad(m_dokument, m_nrStrony, m_stronaZadania, p);
    }
    Picture1->setPixmap(QPixmap::fromImage(obraz));
    // Focus goes to the vertical bar and off the toolbar.
    Pio->setFocus();
}

void PodgladWydruku::zmienRozmiar()
{
    const double z = core::state().SkalaWydruku;
    const QSize rozmiar(px(m_strona.width() * z), px(m_strona.height() * z));
    // The page and its shadow keep the same size; the shadow sits 60 twips (4 px) down and right
    // of it.
    Picture1->resize(rozmiar);
    Picture2->resize(rozmiar);
    Form_Resize();
}

void PodgladWydruku::Form_Resize()
{
    // W and H are the window size in twips; the toolbar is 435 twips (29 px) high and its line
    // sits at 420 twips.
    const int W = width() * kTwipyNaPiksel;
    const int H = height() * kTwipyNaPiksel;
    const int pasek = 435;
    SSPanel1->setGeometry(0, 0, width(), px(pasek));
    Line1->setGeometry(0, px(420) - 1, width(), 2);
    const int sPio = Pio->sizeHint().width() * kTwipyNaPiksel;
    const int hPoz = Poz->sizeHint().height() * kTwipyNaPiksel;
    // The outer size holds the frame; the client area is smaller by about the 125 and 535 taken.
    const int wPoz = qMax(0, W - sPio);
    Poz->setGeometry(0, px(H - hPoz), px(wPoz), px(hPoz));
    Pio->setGeometry(px(W - sPio), px(pasek), px(sPio), px(qMax(0, H - pasek - hPoz)));
    const int szer = Picture1->width() * kTwipyNaPiksel;
    const int wys = Picture1->height() * kTwipyNaPiksel;
    // The ranges reach past the page: a page 18000 twips wide in a 15000-twip window gives 18000 −
    // 15000 + 1000 = 4000; the vertical range adds the document's dodatekPionowy.
    Poz->setMaximum(qMax(0, szer - W + 1000));
    Pio->setMaximum(qMax(0, wys - H + m_dokument.dodatekPionowy()));
    przesun();
}

void PodgladWydruku::przesun()
{
    // The page's corner sits 330 twips left and 510 down, 22 and 34 px, less the scroll values;
    // the shadow follows 4 px down and right.
    Picture1->move(px(330 - Poz->value()), px(510 - Pio->value()));
    Picture2->move(Picture1->x() + px(60), Picture1->y() + px(60));
}

void PodgladWydruku::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void PodgladWydruku::SSCommand1_Click()
{
    // On page 1 nothing changes; otherwise Next is enabled again when there is more than one page.
    if (m_nrStrony <= 1)
        return;
    --m_nrStrony;
    if (m_nrStrony == 1)
        SSCommand1->setEnabled(false);
    if (m_iloscStron > 1)
        SSCommand2->setEnabled(true);
    etykieta();
    rysuj();
}

void PodgladWydruku::SSCommand2_Click()
{
    // Past the last page nothing changes, and the page is held at the count when the last one is
    // reached.
    if (m_nrStrony >= m_iloscStron)
        return;
    ++m_nrStrony;
    if (m_nrStrony >= m_iloscStron) {
        SSCommand2->setEnabled(false);
        m_nrStrony = m_iloscStron;
    }
    if (m_nrStrony > 1)
        SSCommand1->setEnabled(true);
    etykieta();
    rysuj();
}

void PodgladWydruku::SSCommand5_Click()
{
    double &z = core::state().SkalaWydruku;
    // Both zoom buttons are enabled first. At 2.0 (1e-6 tolerance) Powiększ disables and the zoom
    // stays; otherwise it grows by 0.1. From 1.9 the click reaches 2.0 and only the next one
    // disables.
    SSCommand5->setEnabled(true);
    SSCommand6->setEnabled(true);
    if (z >= 2.0 - 1e-6)
        SSCommand5->setEnabled(false);
    else
        z = zaokraglij(z + 0.1);
    zmienRozmiar();
    rysuj();
}

void PodgladWydruku::SSCommand6_Click()
{
    double &z = core::state().SkalaWydruku;
    SSCommand5->setEnabled(true);
    SSCommand6->setEnabled(true);
    // The same with the lower bound 0.5: only a click made at 0.5 disables Pomniejsz.
    if (z <= 0.5 + 1e-6)
        SSCommand6->setEnabled(false);
    else
        z = zaokraglij(z - 0.1);
    zmienRozmiar();
    rysuj();
}

void PodgladWydruku::SSCommand7_Click()
{
    // Both zoom buttons come back at 1.0.
    SSCommand5->setEnabled(true);
    SSCommand6->setEnabled(true);
    core::state().SkalaWydruku = 1.0;
    zmienRozmiar();
    rysuj();
}

void PodgladWydruku::SSCommand3_Click()
{
    // Needs at least one page; the page goes out alone, so its job ends after it.
    if (m_iloscStron < 1)
        return;
    drukuj(m_nrStrony, m_nrStrony, true);
}

// With no pages od exceeds doStrony and drukuj returns at once.
void PodgladWydruku::SSCommand4_Click() { drukuj(1, m_iloscStron, false); }

void PodgladWydruku::drukuj(int od, int doStrony, bool samaStrona)
{
    if (od > doStrony)
        return;
    // Without a printer name there is only the message and nothing is printed.
    if (m_drukarka.isEmpty()) {
        core::Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki - Przerywam!"), 2, 16);
        return;
    }
    // Runs before the hourglass appears, so whatever it shows the operator has the normal cursor.
    m_dokument.przedDrukiem(m_drukarka, od, doStrony);
    Klepsydra klepsydra;
    double &z = core::state().SkalaWydruku;
    const double zPodgladu = z;
    // Pages print at zoom 1; the preview's own zoom is saved and put back afterwards.
    z = 1.0;
    QString blad;
    bool ok = true;
    {
        DokumentDrukarki dokument(m_drukarka, m_dokument.tytul(), m_dokument.orientacja(),
                                  m_dokument.poczatek());
        // Printing stops at the first failed page. The job is still ended then, without letting
        // zakoncz overwrite the page's error text.
        for (int p = od; p <= doStrony && ok; ++p)
            ok = m_dokument.PDT(p, dokument, samaStrona, &blad);
        if (ok)
            ok = dokument.zakoncz(&blad);
        else
            dokument.zakoncz();
    }
    // The job has ended with its scope, so the zoom is restored and any message comes after it.
    z = zPodgladu;
    if (!ok)
        core::Komunikat(QStringLiteral("Błąd podczas drukowania na drukarce %1.\r\rOpis błędu: %2")
                            .arg(m_drukarka, blad),
                        2, 16);
    Pio->setFocus();
}

void PodgladWydruku::SSCommand12_Click()
{
    // An accepted choice serves this window's printing only; the stored value stays.
    QString WybranaDrukarka = wartoscDrukarki(m_dokument.typDrukarki());
    if (!core::WybierzDrukarke(WybranaDrukarka))
        return;
    // The default-printer entry becomes an empty name, which drukarkaWUzyciu resolves.
    const QString nowa = drukarkaWUzyciu(
        WybranaDrukarka == core::kDomyslnaDrukarkaWpis ? QString() : WybranaDrukarka);
    m_drukarka = nowa;
    // Another printer may have other paper and reach: the pages as they print there.
    const QSizeF strona = m_strona;
    ustawStrone();
    ustawStrony();
    if (strona != m_strona)
        zmienRozmiar();
    rysuj();
}

bool PodgladWydruku::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; plus and minus zoom only from the keypad, and any key
    // returned false goes on to its widget.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Plus:
        if (!keypad)
            return false;
        SSCommand5_Click();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        SSCommand6_Click();
        return true;
    case Qt::Key_Left:
        // Left turns back a page while one exists; on page 1 it scrolls left 100 twips while at
        // least 100 remain.
        if (SSCommand1->isEnabled())
            SSCommand1_Click();
        else if (Poz->value() >= 100)
            Poz->setValue(Poz->value() - Poz->singleStep());
        return true;
    case Qt::Key_Right:
        if (SSCommand2->isEnabled())
            SSCommand2_Click();
        else if (Poz->value() + Poz->singleStep() <= Poz->maximum())
            Poz->setValue(Poz->value() + Poz->singleStep());
        return true;
    case Qt::Key_Up:
        // Up and Down scroll 100 twips, never past 0 or the maximum.
        if (Pio->value() >= 100)
            Pio->setValue(Pio->value() - Pio->singleStep());
        return true;
    case Qt::Key_Down:
        if (Pio->value() + Pio->singleStep() <= Pio->maximum())
            Pio->setValue(Pio->value() + Pio->singleStep());
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void PodgladWydruku::closeEvent(QCloseEvent *event)
{
    // Closing, through Escape or the title bar, puts the shared zoom back at 1.0.
    core::state().SkalaWydruku = 1.0;
    QDialog::closeEvent(event);
}

void PodgladWydruku::done(int r)
{
    // Accepting or rejecting also puts the zoom back, since that path can end the dialog without a
    // close event.
    core::state().SkalaWydruku = 1.0;
    QDialog::done(r);
}

} // namespace printing
