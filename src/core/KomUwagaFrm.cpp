/*
 * Builds and lays out the program's message and question window, with all positions in twips. The
 * constructor creates every control at its design place, with the buttons and the icon set hidden.
 * ustaw then applies a MessageRequest: colour, icon, font, title and text. It re-breaks a text
 * that would be too wide, computes a UkladKomunikatu from the final label size and resizes the
 * window to fit. eventFilter on the window and its controls catches Enter and Esc, and both
 * buttons end the dialog after storing the answer that wynik() returns.
 */
#include "core/KomUwagaFrm.h"

#include "core/Komunikat.h"
#include "core/Twips.h"
#include "core/Umieszczenie.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace core
{

using namespace KomUwaga;

bool tekstZaSzeroki(int szerokoscEtykiety, int szerokoscEkranu)
{
    // 1050 + width + 750 > 4/5 of the screen, kept in whole numbers.
    const qint64 szerokoscOkna = qint64(EtykietaLewa) + szerokoscEtykiety + 750;
    // Multiplying by 5 and 4 avoids a fraction, and qint64 keeps the products from overflowing
    // int. Example on a 19200-twip screen: a 15000-twip label gives 16800, and 16800 * 5 = 84000
    // exceeds 19200 * 4 = 76800, so it is too wide. A 3000-twip label gives 4800 * 5 = 24000,
    // which is not.
    return szerokoscOkna * 5 > qint64(szerokoscEkranu) * 4;
}

UkladKomunikatu ukladKomunikatu(QSize etykieta, bool pytanie)
{
    UkladKomunikatu u;
    u.etykietaLewa = EtykietaLewa;
    u.etykietaGora = EtykietaGora;
    // Example for a 3000 x 400 label: the buttons sit at 240 + 400 + 300 = 940, the window is 4800
    // x 2055 and the client area 4710 x 1695.
    u.przyciskGora = EtykietaGora + etykieta.height() + 300;
    u.szerokoscOkna = EtykietaLewa + etykieta.width() + 750;
    u.wysokoscOkna = u.przyciskGora + WysokoscPrzycisku + 650;
    u.szerokoscWnetrza = u.szerokoscOkna - RamkaPoziomo;
    u.wysokoscWnetrza = u.wysokoscOkna - RamkaPionowo;
    if (pytanie) {
        // "TAK" and "NIE" stand 500 apart, symmetric about the middle of the text.
        u.przycisk1Lewa = EtykietaLewa + etykieta.width() / 2 - SzerokoscPrzycisku - 250;
        u.przycisk2Lewa = EtykietaLewa + etykieta.width() / 2 + 250;
    } else {
        // A single button is centred under the text: 1050 + (3000 - 1095) / 2 = 2002 for that
        // label.
        u.przycisk1Lewa = EtykietaLewa + (etykieta.width() - SzerokoscPrzycisku) / 2;
        u.przycisk2Lewa = u.przycisk1Lewa;
    }
    // The icon is centred on the label's height, so a label lower than the icon moves it up: 240 +
    // (400 - 480) / 2 = 200.
    u.ikonaGora = EtykietaGora + (etykieta.height() - Ikona) / 2;
    // The check box goes 60 below the buttons: 940 + 465 + 60 = 1465 in the example.
    u.poleWyboruGora = u.przyciskGora + WysokoscPrzycisku + 60;
    return u;
}

namespace
{

// The program's forms are designed in "MS Sans Serif"; Liberation Sans stands in for it here.
QFont czcionkaFormularza(qreal punkty)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(punkty);
    return f;
}

// The screen of the main window, where every message opens.
QRect ekranTwips()
{
    return rectToTwips(ekranOknaGlownego().caly);
}

QString liniePodzielone(const QString &text)
{
    QString t = text;
    // CRLF is replaced first so it becomes a single line break; a lone CR left afterwards becomes
    // one too.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Lines wider than `szerokosc` pixels broken at their blanks so that each fits, where a word
// allows; the others as they are.
QString zawinDoSzerokosci(const QString &tekst, const QFontMetrics &fm, int szerokosc)
{
    QStringList wynik;
    for (const QString &linia : liniePodzielone(tekst).split(QLatin1Char('\n'))) {
        QString biezaca;
        for (const QString &slowo : linia.split(QLatin1Char(' '))) {
            const QString dluzsza =
                biezaca.isEmpty() ? slowo : biezaca + QLatin1Char(' ') + slowo;
            // The first word of a line is always taken, so a word wider than szerokosc stands
            // alone on its line instead of being split.
            if (!biezaca.isEmpty() && fm.horizontalAdvance(dluzsza) > szerokosc) {
                wynik << biezaca;
                biezaca = slowo;
            } else {
                biezaca = dluzsza;
            }
        }
        wynik << biezaca;
    }
    return wynik.join(QLatin1Char('\n'));
}

Qt::Alignment wyrownanie(int alignment)
{
    // 0 is left, 1 is right and any other value is centred; the text always hangs from the top.
    switch (alignment) {
    case 0:
        return Qt::AlignLeft | Qt::AlignTop;
    case 1:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignHCenter | Qt::AlignTop;
    }
}

QLabel *obrazek(QWidget *rodzic, const QString &nazwa, int lewa, int gora)
{
    auto *l = new QLabel(rodzic);
    l->setObjectName(nazwa);
    setTwipsGeometry(l, lewa, gora, Ikona, Ikona);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *przycisk(QWidget *rodzic, const QString &nazwa, const QString &tekst)
{
    auto *b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    b->setFont(czcionkaFormularza(9.75));
    // No button acts as the Enter default; eventFilter decides which one Enter presses. The
    // buttons stay hidden until ustaw shows them.
    b->setAutoDefault(false);
    b->resize(twipsSize(SzerokoscPrzycisku, WysokoscPrzycisku));
    b->hide();
    return b;
}

} // namespace

QPixmap obrazIkony(int ikona)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Each picture is drawn antialiased on a transparent 32 x 32 pixmap. Any index other than the
    // three named ones gets the round question mark.
    switch (ikona) {
    case IkonaBledu: {
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(220, 20, 20));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    }
    case IkonaOstrzezenia: {
        QPainterPath trojkat;
        trojkat.moveTo(16, 1.5);
        trojkat.lineTo(30.5, 29.5);
        trojkat.lineTo(1.5, 29.5);
        trojkat.closeSubpath();
        p.setPen(QPen(QColor(120, 90, 0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 215, 0));
        p.drawPath(trojkat);
        p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 11), QPointF(16, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(16, 25.5), 2, 2);
        break;
    }
    case IkonaInformacji: {
        QPainterPath dymek;
        dymek.addEllipse(QRectF(1.5, 1.5, 29, 24));
        QPainterPath ogonek;
        ogonek.moveTo(8, 21);
        ogonek.lineTo(5, 30.5);
        ogonek.lineTo(15, 24);
        ogonek.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawPath(dymek.united(ogonek));
        const QColor niebieski(20, 60, 200);
        p.setPen(Qt::NoPen);
        p.setBrush(niebieski);
        p.drawEllipse(QPointF(16, 7.5), 2.2, 2.2);
        p.drawRoundedRect(QRectF(14, 11, 4, 11), 1, 1);
        break;
    }
    default: {
        p.setPen(QPen(QColor(0, 30, 110), 1));
        p.setBrush(QColor(30, 80, 200));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        f.setPixelSize(22);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    return pix;
}

KomUwagaFrm::KomUwagaFrm(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("KomUwagaFrm"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(false);
    Label1->setFont(czcionkaFormularza(9.75));
    moveTwips(Label1, EtykietaLewa, EtykietaGora);

    Image1 = obrazek(this, QStringLiteral("Image1"), IkonaLewa, IkonaGoraProjektu);
    Image2 = obrazek(this, QStringLiteral("Image2"), 3720, 2520);
    Image3 = obrazek(this, QStringLiteral("Image3"), 3720, 1920);
    Image4 = obrazek(this, QStringLiteral("Image4"), 3720, 1320);
    Image5 = obrazek(this, QStringLiteral("Image5"), 3720, 720);
    // Each of the four hidden labels keeps one picture; ustaw copies the wanted one into Image1,
    // the only icon that is shown.
    QLabel *zestaw[] = {Image2, Image3, Image4, Image5};
    for (int i = 0; i < 4; ++i) {
        zestaw[i]->setPixmap(obrazIkony(i));
        zestaw[i]->hide();
    }

    Command1 = przycisk(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    Command2 = przycisk(this, QStringLiteral("Command2"), QStringLiteral("&Anuluj"));

    XPCheck1 = new QCheckBox(QStringLiteral("Nie wyświetlaj tego komunikatu"), this);
    XPCheck1->setObjectName(QStringLiteral("XPCheck1"));
    XPCheck1->setFont(czcionkaFormularza(8.25));
    setTwipsGeometry(XPCheck1, PoleWyboruLewa, 2760, SzerokoscPolaWyboru, WysokoscPolaWyboru);
    XPCheck1->hide();

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, XPCheck1);

    connect(Command1, &QPushButton::clicked, this, &KomUwagaFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &KomUwagaFrm::Command2_Click);

    // The window sees Enter and Esc before its controls do.
    for (QObject *o : {static_cast<QObject *>(this), static_cast<QObject *>(Command1),
                       static_cast<QObject *>(Command2), static_cast<QObject *>(XPCheck1)})
        o->installEventFilter(this);

    // Centred by its design size; later sizing changes only width and height.
    const QRect ekran = ekranTwips();
    // The fixed size is the client area, so the frame allowance is taken off the design size,
    // while the position uses the full outer size.
    setFixedSize(twipsSize(SzerokoscProjektu - RamkaPoziomo, WysokoscProjektu - RamkaPionowo));
    move(twipsToPixels(ekran.x() + (ekran.width() - SzerokoscProjektu) / 2),
         twipsToPixels(ekran.y() + (ekran.height() - WysokoscProjektu) / 2));
}

void KomUwagaFrm::ustawEtykiete(const QString &text)
{
    Label1->setText(liniePodzielone(text));
    // Word wrap is off, so adjustSize makes the label exactly as wide as its longest line; the
    // label is then put back at its fixed corner.
    Label1->adjustSize();
    moveTwips(Label1, EtykietaLewa, EtykietaGora);
}

QSize KomUwagaFrm::rozmiarEtykiety() const
{
    return {pixelsToTwips(Label1->width()), pixelsToTwips(Label1->height())};
}

void KomUwagaFrm::ustaw(const MessageRequest &request)
{
    // A value of 0 keeps the palette's colour. Otherwise the value carries red in its lowest byte,
    // green in the next and blue in the third.
    if (request.backColor != 0) {
        const quint32 c = request.backColor;
        QPalette pal = palette();
        pal.setColor(QPalette::Window,
                     QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        setPalette(pal);
        setAutoFillBackground(true);
    }

    // With no icon code given, a question and a plain message each get their own fixed code, which
    // ikonaDlaKodu turns into a picture index.
    const int ikona = request.icon != 0 ? request.icon : (request.question ? 128 : 16);
    QFont f = Label1->font();
    if (request.smallFont)
        f.setPointSizeF(8);
    // A positive fontSize is applied last and so wins over smallFont.
    if (request.fontSize > 0)
        f.setPointSizeF(request.fontSize);
    Label1->setFont(f);

    QLabel *zestaw[] = {Image2, Image3, Image4, Image5};
    Image1->setPixmap(zestaw[ikonaDlaKodu(ikona)]->pixmap());

    setWindowTitle(request.caption.isEmpty() ? QStringLiteral("UWAGA !!!") : request.caption);
    Label1->setAlignment(wyrownanie(request.alignment));
    ustawEtykiete(request.text);

    // Tested once: a broken text that is still too wide is shown at its full width, as long as
    // the screen holds it; a line wider than that is broken at its blanks as well, so that no
    // word of a message lies off the screen.
    if (tekstZaSzeroki(rozmiarEtykiety().width(), ekranTwips().width())) {
        const QString zawiniety = WrapText(request.text);
        ustawEtykiete(zawiniety);
        // The room in pixels: the available width of the main window's screen, less the label's
        // left margin, the 750 right margin and both sides of the frame.
        const int miejsce = ekranOknaGlownego().dostepny.width()
                            - twipsToPixels(EtykietaLewa + 750) - ramkaOkna(this).left()
                            - ramkaOkna(this).right();
        if (Label1->width() > miejsce)
            ustawEtykiete(zawinDoSzerokosci(zawiniety, Label1->fontMetrics(), miejsce));
    }

    // The layout is taken from the label's final size, after any re-breaking, so the window
    // follows the text.
    m_uklad = ukladKomunikatu(rozmiarEtykiety(), request.question);
    setTwipsGeometry(Command1, m_uklad.przycisk1Lewa, m_uklad.przyciskGora, SzerokoscPrzycisku,
                     WysokoscPrzycisku);
    Command1->show();
    if (request.question) {
        Command1->setText(QStringLiteral("TAK"));
        Command2->setText(QStringLiteral("NIE"));
        setTwipsGeometry(Command2, m_uklad.przycisk2Lewa, m_uklad.przyciskGora, SzerokoscPrzycisku,
                         WysokoscPrzycisku);
        Command2->show();
    }
    setFixedSize(twipsSize(m_uklad.szerokoscWnetrza, m_uklad.wysokoscWnetrza));
    moveTwips(Image1, IkonaLewa, m_uklad.ikonaGora);
    XPCheck1->setVisible(request.showCheck);
    // "NIE" starts focused only for a question that asks for it; a plain message always starts on
    // "&OK".
    QPushButton *domyslny = request.question && request.domyslnieNie ? Command2 : Command1;
    domyslny->setFocus();
    // The marker is set directly instead of being left to the FocusIn filter, since the window is
    // not shown yet.
    m_znacznikFokusu = domyslny == Command2 ? 2 : 1;
}

void KomUwagaFrm::umiescPoleWyboru()
{
    // przyciskGora stays 0 until ustaw has computed a layout, so before that the check box keeps
    // its design place.
    if (m_uklad.przyciskGora > 0)
        setTwipsGeometry(XPCheck1, PoleWyboruLewa, m_uklad.poleWyboruGora, SzerokoscPolaWyboru,
                         WysokoscPolaWyboru);
}

void KomUwagaFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    umiescPoleWyboru();
}

bool KomUwagaFrm::event(QEvent *event)
{
    // The placement is repeated on every activation as well as on the first show.
    if (event->type() == QEvent::WindowActivate)
        umiescPoleWyboru();
    return QDialog::event(event);
}

bool KomUwagaFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Focus on the check box leaves the marker on the last button, so Enter then still presses
        // that button.
        if (watched == Command1)
            m_znacznikFokusu = 1;
        else if (watched == Command2)
            m_znacznikFokusu = 2;
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_znacznikFokusu == 2)
                Command2_Click();
            else
                Command1_Click();
            // Both keys are consumed here, so neither a focused button nor the check box ever
            // handles them itself.
            return true;
        case Qt::Key_Escape:
            // Also in a message, where "&Anuluj" is hidden: the answer is then 0.
            Command2_Click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void KomUwagaFrm::Command1_Click()
{
    // The check box counts only with the first button; the second button always answers false,
    // false.
    m_wynik = {true, XPCheck1->isChecked()};
    done(QDialog::Accepted);
}

void KomUwagaFrm::Command2_Click()
{
    m_wynik = {false, false};
    done(QDialog::Rejected);
}

} // namespace core
