/*
 * Builds the booking window in code, fills it from the database and handles its keys, dates and
 * cancel. The constructor lays out frames, captions, boxes and icons in twips. zbudujStrone builds
 * the start and stop sides the same way, and strona hands either side to the shared handlers.
 * wypelnij reads the booking row (for an edit) and the client's row. Form_Activate then replays
 * the choices held in CoreState's WyboryList and, for an edit while the map is usable, searches
 * both sides' places. An event filter on every child routes the window's keys. podlaczZgloszenie
 * registers the opener and sends map picks to the open window.
 */
#include "booking/ZgloszenieForm.h"

#include "booking/KlientForm.h"
#include "booking/KontrolkiOkna.h"
#include "booking/ZapisZgloszenia.h"
#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/PoleDaty.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Obrazki.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/Slowniki.h"
#include "map/MapState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>

namespace booking
{

namespace
{

const QColor kCzerwony(255, 0, 0);
const QColor kSzary(0x80, 0x80, 0x80);

// A caption ending just left of its box.
QLabel *podpis(QWidget *parent, const QString &name, const QString &text, int right, int top,
              int width = 1680)
{
    // `right` is the left edge of the box the caption labels, and the caption ends 45 twips before
    // it. Example: right 1770 with the default width 1680 puts the caption's left edge at 45.
    auto *l = umiesc(new QLabel(text, parent), name, right - 45 - width, top, width, 315);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A caption wider than its room is written smaller rather than cut off.
    QFont f = l->font();
    // The font shrinks in 0.25-point steps until the text fits the label's width, but never below
    // 7 points.
    while (f.pointSizeF() > 7 && QFontMetrics(f).horizontalAdvance(text) > l->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        l->setFont(f);
    }
    // Under the icons and boxes it stands beside, so that they take the clicks.
    l->lower();
    return l;
}

QLabel *napis(QWidget *parent, const QString &name, const QString &text, int left, int top,
              int width)
{
    auto *l = umiesc(new QLabel(text, parent), name, left, top, width, 315);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

void kolorTekstu(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    for (auto rola : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(rola, c);
    w->setPalette(pal);
}

QComboBox *lista(QWidget *parent, const QString &name, int left, int top, int width)
{
    // Not editable, so only the listed entries can be chosen. The text takes the palette's
    // highlight colour.
    auto *c = umiesc(new QComboBox(parent), name, left, top, width, 315);
    c->setEditable(false);
    kolorTekstu(c, c->palette().color(QPalette::Highlight));
    return c;
}

QToolButton *ikona(QWidget *parent, const QString &name, QStyle::StandardPixmap p,
                   const QString &tip, int left, int top, int width, int height)
{
    // The icon is 2 pixels smaller than its button so it sits inside the raised frame. NoFocus
    // keeps these icons out of the Tab order.
    auto *b = umiesc(new QToolButton(parent), name, left, top, width, height);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(p));
    b->setIconSize(b->size() - QSize(2, 2));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *obrazek(QWidget *parent, const QString &name, mainwindow::Obrazek o, int left, int top)
{
    // Placed 480 twips square and hidden. The contents scale to whatever size the label is given
    // later.
    auto *l = umiesc(new QLabel(parent), name, left, top, 480, 480);
    l->setPixmap(mainwindow::obrazek(o));
    l->setScaledContents(true);
    l->hide();
    return l;
}

QGroupBox *ramka(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                 int width, int height)
{
    auto *g = umiesc(new QGroupBox(caption, parent), name, left, top, width, height);
    // A box without a caption gets no style sheet. The selector names this box by its object name,
    // so nested group boxes keep their own look.
    if (!caption.isEmpty()) {
        // Bold caption in the system highlight colour; the children keep the window's font.
        g->setStyleSheet(QStringLiteral("QGroupBox#%1::title { color: palette(highlight); "
                                        "font-weight: bold; }")
                             .arg(name));
    }
    return g;
}

QString tekst(const QVariant &v)
{
    // A NULL column gives an empty text, whatever the column's type.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

ZgloszenieForm::ZgloszenieForm(int idKlienta, int idZgloszenia, QWidget *parent)
    : core::OknoEdycyjne(QStringLiteral("Wyjazd"), parent),
      m_idKlienta(idKlienta),
      m_idZgloszenia(idZgloszenia)
{
    setObjectName(QStringLiteral("ZgloszenieForm"));
    setWindowTitle(QStringLiteral("Zgłoszenie wyjazdu / nadania paczki"));
    setFont(mainwindow::czcionkaOkna(9.75));
    // The size is fixed in twips and converted to pixels for this screen, so the twips geometry of
    // every child fits it.
    setFixedSize(core::twipsSize(15075, 8085));
    zbuduj();
    polacz();

    core::CoreState &s = core::state();
    // A positioning hook in CoreState takes precedence. Without one, the window is centred on the
    // primary screen, if there is one.
    if (s.UstawPozycjeOkna) {
        s.UstawPozycjeOkna(this);
    } else if (const QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }

    // The per-side prices and country ids start at zero. The handlers reach them through strona.
    CenyStart.fill(0);
    CenyStop.fill(0);
    IDKrajStart = 0;
    IDKrajStop = 0;
    s.WynikOK = 0;
    // The coordinates of this booking come only from places found while it is open.
    auto &wz = map::mapState().WspolrzedneZgloszenia;
    wz[1].fill(0);
    wz[2].fill(0);

    wypelnijKraje();
    // The country, kind, payment and direction boxes open with nothing chosen. Form_Activate and
    // the edit fill choose from the stored choices later.
    XPCombo1->setCurrentIndex(-1);
    XPCombo3->setCurrentIndex(-1);
    XPCombo2->addItems({QStringLiteral("Osoba"), QStringLiteral("Paczka")});
    XPCombo2->setCurrentIndex(-1);
    XPCombo6->addItems({QStringLiteral("Wpłata u kierowcy przy wsiadaniu"),
                        QStringLiteral("Płatność uregulowana"),
                        QStringLiteral("Wpłata u kierowcy w miejscu docelowym"),
                        QStringLiteral("Płatność przelewem")});
    XPCombo6->setCurrentIndex(-1);
    XPCombo7->addItems({QStringLiteral("przy wyjeździe"), QStringLiteral("przy powrocie")});
    XPCombo7->setCurrentIndex(-1);
    // The stored payment and direction choices reset to the first entry. Form_Activate applies
    // WyboryList[6] to the payment box.
    s.WyboryList[6] = 0;
    s.WyboryList[7] = 0;

    const QVariant masa = mainwindow::ustawienie(QStringLiteral("MasaP"));
    // The weight limit comes from the MasaP setting and is written in the locale's number format,
    // replacing the "(do 30 kg)" placed by zbuduj.
    Label2[14]->setText(QStringLiteral("(do ") + QLocale().toString(masa.toDouble()) +
                        QStringLiteral(" kg)"));
    // The split box starts ticked only when the Rozbij setting is exactly 1.
    XPCheck3->setChecked(mainwindow::ustawienie(QStringLiteral("Rozbij")).toInt() == 1);
}

// --- Building ----------------------------------------------------------------------------------

void ZgloszenieForm::zbuduj()
{
    XPFrame2 = ramka(this, QStringLiteral("XPFrame2"), QString(), 30, 30, 7485, 1485);
    XPFrame5 = ramka(this, QStringLiteral("XPFrame5"), QString(), 7560, 30, 7485, 1485);
    XPFrame1 = ramka(this, QStringLiteral("XPFrame1"), QStringLiteral("START (Z)"), 30, 1530,
                     7485, 2595);
    XPFrame3 = ramka(this, QStringLiteral("XPFrame3"), QStringLiteral("STOP (DO)"), 7560, 1530,
                     7485, 2595);
    XPFrame9 = ramka(this, QStringLiteral("XPFrame9"), QString(), 30, 4170, 15015, 495);
    XPFrame4 = ramka(this, QStringLiteral("XPFrame4"), QStringLiteral("Płatność"), 30, 4710,
                     7485, 2445);
    XPFrame7 = ramka(this, QStringLiteral("XPFrame7"), QStringLiteral("Adresat paczki"), 7560,
                     4710, 7485, 945);
    XPFrame8 = ramka(this, QStringLiteral("XPFrame8"), QStringLiteral("Kurier"), 7560, 5670, 7485,
                     945);
    XPFrame6 = ramka(this, QStringLiteral("XPFrame6"), QString(), 7560, 6660, 7485, 495);
    XPFrame7->hide();
    XPFrame8->hide();
    XPFrame6->hide();

    // Date, kind, quantities, split switch.
    QGroupBox *f = XPFrame2;
    Label2[2] = podpis(f, QStringLiteral("Label2(2)"), QStringLiteral("Wyjazd w dniu:"), 1770, 90);
    // Date boxes as wide as a whole date needs, their pickers right after them; a picker's
    // height ends above the picture below it.
    XPText2 = pole(f, QStringLiteral("XPText2"), 1770, 90, 1065, 10);
    // The date box is created at 1065 twips, then resized to the width szerokoscPolaDaty returns
    // for it. The picker icon is placed from that width.
    const int data2 = core::szerokoscPolaDaty(XPText2, 1065);
    core::setTwipsGeometry(XPText2, 1770, 90, data2, 315);
    Image1 = ikona(f, QStringLiteral("Image1"), QStyle::SP_FileDialogDetailedView,
                   QStringLiteral("Wskaż datę wyjazdu"), 1770 + data2 + 15, 60, 330, 330);
    XPCheck3 = umiesc(new QCheckBox(QStringLiteral("Rozbij na pojedyncze zgłoszenia"), f),
                      QStringLiteral("XPCheck3"), 3870, 60, 3525, 345);
    kolorTekstu(XPCheck3, kCzerwony);
    XPCheck3->hide();
    Label2[3] = podpis(f, QStringLiteral("Label2(3)"), QStringLiteral("Transport:"), 1770, 420);
    XPCombo2 = lista(f, QStringLiteral("XPCombo2"), 1770, 420, 1065);
    Image13 = obrazek(f, QStringLiteral("Image13"), mainwindow::Obrazek::Image11, 2880, 390);
    Image14 = obrazek(f, QStringLiteral("Image14"), mainwindow::Obrazek::Image10, 2880, 390);
    Image15 = obrazek(f, QStringLiteral("Image15"), mainwindow::Obrazek::Image11, 2880, 660);
    Image28 = obrazek(f, QStringLiteral("Image28"), mainwindow::Obrazek::Image28, 2880, 990);
    // obrazek placed these at 480 twips. Their pixel positions are multiplied by 15 to give twips
    // again, and each is resized to 330 square.
    for (QLabel *l : {Image13, Image14, Image15, Image28})
        core::setTwipsGeometry(l, l->x() * 15, l->y() * 15, 330, 330);
    Label2[4] = podpis(f, QStringLiteral("Label2(4)"), QStringLiteral("Ilość:"), 3780, 420, 500);
    XPText1 = pole(f, QStringLiteral("XPText1"), 3780, 420, 435, 0);
    XPText1->setText(QStringLiteral("1"));
    Label2[14] = napis(f, QStringLiteral("Label2(14)"), QStringLiteral("(do 30 kg)"), 4260, 420,
                       1000);
    // The cost lines beside it start where the weight note ends.
    Label2[14]->hide();
    Label2[11] = podpis(f, QStringLiteral("Label2(11)"), QStringLiteral("Dodatkowy bagaż:"), 1770,
                        765);
    XPCheck1 = umiesc(new QCheckBox(f), QStringLiteral("XPCheck1"), 1770, 810, 225, 225);
    Label2[8] = podpis(f, QStringLiteral("Label2(8)"), QStringLiteral("Ilość:"), 3780, 750, 500);
    XPText13 = pole(f, QStringLiteral("XPText13"), 3780, 750, 435, 0);
    Label2[13] = podpis(f, QStringLiteral("Label2(13)"), QStringLiteral("Zwierzęta:"), 1770, 1095);
    XPCheck2 = umiesc(new QCheckBox(f), QStringLiteral("XPCheck2"), 1770, 1140, 225, 225);
    Label2[12] = podpis(f, QStringLiteral("Label2(12)"), QStringLiteral("Ilość:"), 3780, 1080, 500);
    XPText14 = pole(f, QStringLiteral("XPText14"), 3780, 1080, 435, 0);
    for (QLineEdit *e : {XPText1, XPText13, XPText14})
        e->setAlignment(Qt::AlignCenter);
    // The three price labels, Label2(16) to Label2(18), sit 30 twips above the boxes of their rows
    // at 420, 750 and 1080.
    const int tops[] = {450, 780, 1110};
    for (int i = 0; i < 3; ++i) {
        QLabel *l = umiesc(new QLabel(QStringLiteral("0,00 [PLN]"), f),
                           QStringLiteral("Label2(%1)").arg(16 + i), 5280, tops[i] - 30, 2145, 285);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(mainwindow::czcionkaOkna(8.25));
        kolorTekstu(l, kSzary);
        Label2[16 + i] = l;
    }
    // The extra baggage, animals and their price lines start hidden. Only the main quantity and
    // its price line show at first.
    for (QWidget *w : std::initializer_list<QWidget *>{Label2[11], XPCheck1, Label2[8], XPText13,
                                                       Label2[13], XPCheck2, Label2[12], XPText14,
                                                       Label2[17], Label2[18]})
        w->hide();

    // Client header.
    for (int i : {0, 5, 7}) {
        // Client header lines Label1(0), Label1(5) and Label1(7) hold the name, the address and
        // the phones, at tops 60, 540 and 1020.
        const int top = i == 0 ? 60 : (i == 5 ? 540 : 1020);
        QLabel *l = umiesc(new QLabel(XPFrame5), QStringLiteral("Label1(%1)").arg(i), 60, top,
                           7365, 345);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(mainwindow::czcionkaOkna(14.25));
        kolorTekstu(l, kCzerwony);
        Label1[i] = l;
    }

    zbudujStrone(1, XPFrame1);
    zbudujStrone(2, XPFrame3);

    // Distance.
    XPButton1 = umiesc(new QPushButton(QStringLiteral("Wyznacz trasę"), XPFrame9),
                       QStringLiteral("XPButton1"), 60, 60, 1815, 375);
    Label2[27] = podpis(XPFrame9, QStringLiteral("Label2(27)"),
                        QStringLiteral("Odległość pomiędzy wskazanymi lokalizacjami wynosi:"), 6960,
                        90, 4900);
    XPText26 = pole(XPFrame9, QStringLiteral("XPText26"), 6960, 90, 1065, 0);
    XPText26->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2[28] = napis(XPFrame9, QStringLiteral("Label2(28)"),
                       QStringLiteral("km (trasa nieoptymalizowana, przewóz bezpośredni - dotyczy "
                                      "zgłoszenia)"),
                       8085, 90, 6870);

    // Payment.
    f = XPFrame4;
    Label2[19] = podpis(f, QStringLiteral("Label2(19)"), QStringLiteral("Sugerowany koszt:"), 1770,
                        210);
    XPText16 = pole(f, QStringLiteral("XPText16"), 1770, 210, 1005, 0);
    Label3[3] = napis(f, QStringLiteral("Label3(3)"), QStringLiteral("PLN"), 2820, 210, 400);
    Label2[20] = napis(f, QStringLiteral("Label2(20)"), QStringLiteral("lub"), 3270, 210, 330);
    XPText17 = pole(f, QStringLiteral("XPText17"), 3630, 210, 1005, 0);
    Label3[2] = napis(f, QStringLiteral("Label3(2)"), QStringLiteral("EU"), 4680, 210, 900);
    Image16 = ikona(f, QStringLiteral("Image16"), QStyle::SP_ArrowDown,
                    QStringLiteral("Przepisz koszt sugerowany"), 5670, 270, 1365, 480);
    Image16->setText(QStringLiteral("Sugerowany"));
    Image16->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Image16->setIconSize(QSize(16, 16));
    // Wide enough for its caption beside the arrow.
    Image16->resize(qMax(Image16->width(), Image16->sizeHint().width()), Image16->height());
    Image16->hide();
    Label2[9] = podpis(f, QStringLiteral("Label2(9)"), QStringLiteral("Koszt rzeczywisty:"), 1770,
                       540);
    XPText11 = pole(f, QStringLiteral("XPText11"), 1770, 540, 1005, 0);
    Label3[0] = napis(f, QStringLiteral("Label3(0)"), QStringLiteral("PLN"), 2820, 540, 400);
    Label2[10] = napis(f, QStringLiteral("Label2(10)"), QStringLiteral("lub"), 3270, 540, 330);
    XPText12 = pole(f, QStringLiteral("XPText12"), 3630, 540, 1005, 0);
    Label3[1] = napis(f, QStringLiteral("Label3(1)"), QStringLiteral("EU"), 4680, 540, 900);
    for (QWidget *w : std::initializer_list<QWidget *>{Label2[19], Label3[3], Label2[20],
                                                       Label3[2], XPText16, XPText17})
        kolorTekstu(w, kSzary);
    for (QLineEdit *e : {XPText16, XPText17, XPText11, XPText12}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(mainwindow::czcionkaOkna(9.75, true));
        e->setText(QStringLiteral("0,00"));
    }
    XPText16->setReadOnly(true);
    XPText17->setReadOnly(true);
    XPText16->setFocusPolicy(Qt::NoFocus);
    XPText17->setFocusPolicy(Qt::NoFocus);
    kolorTekstu(XPText11, kCzerwony);
    kolorTekstu(XPText12, kCzerwony);
    Label2[7] = podpis(f, QStringLiteral("Label2(7)"), QStringLiteral("Status płatności:"), 1770,
                       870);
    XPCombo6 = lista(f, QStringLiteral("XPCombo6"), 1770, 870, 4245);
    XPCheck4 = umiesc(new QCheckBox(QStringLiteral("Rabat"), f), QStringLiteral("XPCheck4"), 6150,
                      870, 990, 285);
    Label2[15] = podpis(f, QStringLiteral("Label2(15)"), QStringLiteral("Uwagi:"), 1770, 1200);
    XPText15 = umiesc(new QPlainTextEdit(f), QStringLiteral("XPText15"), 1770, 1200, 5265, 1155);
    XPText15->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    XPText15->setTabChangesFocus(true);

    // Recipient and courier.
    f = XPFrame7;
    Label2[21] = podpis(f, QStringLiteral("Label2(21)"), QStringLiteral("Nazwisko i imię:"), 1770,
                        210);
    XPText21 = pole(f, QStringLiteral("XPText21"), 1770, 210, 5265, 50);
    Label2[22] = podpis(f, QStringLiteral("Label2(22)"), QStringLiteral("Telefony:"), 1770, 540);
    XPText18 = pole(f, QStringLiteral("XPText18"), 1770, 540, 2625, 15);
    XPText22 = pole(f, QStringLiteral("XPText22"), 4410, 540, 2625, 15);
    f = XPFrame8;
    Label2[25] = podpis(f, QStringLiteral("Label2(25)"), QStringLiteral("Data zlecenia:"), 1755,
                        210);
    XPText23 = pole(f, QStringLiteral("XPText23"), 1755, 210, 1065, 10);
    const int data23 = core::szerokoscPolaDaty(XPText23, 1065);
    core::setTwipsGeometry(XPText23, 1755, 210, data23, 315);
    Image9 = ikona(f, QStringLiteral("Image9"), QStyle::SP_FileDialogDetailedView,
                   QStringLiteral("Wskaż datę złożenia zlecenia"), 1755 + data23 + 15, 195, 330,
                   330);
    Label2[26] = podpis(f, QStringLiteral("Label2(26)"), QStringLiteral("Numer:"), 4410, 210, 800);
    XPText24 = pole(f, QStringLiteral("XPText24"), 4410, 210, 2625, 20);
    Label2[23] = podpis(f, QStringLiteral("Label2(23)"), QStringLiteral("Na dzień:"), 1755, 540);
    XPText25 = pole(f, QStringLiteral("XPText25"), 1755, 540, data23, 10);
    Image10 = ikona(f, QStringLiteral("Image10"), QStyle::SP_FileDialogDetailedView,
                    QStringLiteral("Wskaż datę realizacji zlecenia"), 1755 + data23 + 15, 525, 330,
                    330);

    // Direction.
    Label2[24] = podpis(XPFrame6, QStringLiteral("Label2(24)"), QStringLiteral("Sposób realizacji:"),
                        1770, 90);
    XPCombo7 = lista(XPFrame6, QStringLiteral("XPCombo7"), 1770, 90, 5265);
    kolorTekstu(XPCombo7, kCzerwony);

    Command1 = umiesc(new QPushButton(QStringLiteral("Zapisz"), this), QStringLiteral("Command1"),
                      5985, 7380, 1245, 465);
    Command2 = umiesc(new QPushButton(QStringLiteral("Anuluj"), this), QStringLiteral("Command2"),
                      7935, 7380, 1245, 465);
    XPButtonMapa = przyciskMapy(this, 13800, 7380);

    // The Tab key goes down the window as the operator fills it.
    QWidget *kolejnosc[] = {XPText2,  XPCombo2, XPText1,  XPCheck3, XPCheck1, XPText13, XPCheck2,
                            XPText14, XPCombo1, XPCombo4, XPText3,  XPText4,  XPText19, XPList1,
                            XPText5,  XPText6,  XPText27, XPText28, XPCombo3, XPCombo5, XPText7,
                            XPText8,  XPText20, XPList2,  XPText9,  XPText10, XPText29, XPText30,
                            XPButton1, XPText26, XPText11, XPText12, XPCombo6, XPCheck4, XPText15,
                            XPText21, XPText18, XPText22, XPText23, XPText24, XPText25, XPCombo7,
                            Command1, Command2, XPButtonMapa};
    // Each widget is chained to the next, so Tab follows the array from the date box to the map
    // button.
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);
}

void ZgloszenieForm::zbudujStrone(int nr, QGroupBox *f)
{
    // Side 1 is the start frame and any other number builds the stop frame. The widgets are made
    // once and assigned to the members of their side at the end.
    const bool start = nr == 1;
    auto n = [](int i) { return QStringLiteral("XPText%1").arg(i); };
    (start ? Image2 : Image3) = ikona(f, start ? QStringLiteral("Image2") : QStringLiteral("Image3"),
                                      QStyle::SP_DirHomeIcon, QStringLiteral("Adres zamieszkania"),
                                      90, 270, 240, 240);
    (start ? Image7 : Image8) =
        ikona(f, start ? QStringLiteral("Image7") : QStringLiteral("Image8"),
              QStyle::SP_FileDialogBack,
              start ? QStringLiteral("Historia") : QStringLiteral("Hustoria"), 390, 270, 225, 255);
    // The caption starts right of the two icons instead of lying under them.
    Label2[start ? 0 : 6] =
        podpis(f, QStringLiteral("Label2(%1)").arg(start ? 0 : 6),
               start ? QStringLiteral("Kraj Rejon:") : QStringLiteral("Kraj, Rejeon:"), 1770, 210,
               1770 - 45 - 645);
    // The caption width is 1770 - 45 - 645 = 1080, so its left edge is 1770 - 45 - 1080 = 645.
    // That lies just right of the history icon, which ends at 390 + 225 = 615.
    QComboBox *kraj = lista(f, start ? QStringLiteral("XPCombo1") : QStringLiteral("XPCombo3"),
                            1770, 210, 2625);
    QComboBox *region = lista(f, start ? QStringLiteral("XPCombo4") : QStringLiteral("XPCombo5"),
                              4410, 210, 2625);
    Label2[start ? 1 : 5] = podpis(f, QStringLiteral("Label2(%1)").arg(start ? 1 : 5),
                                   QStringLiteral("Kod, miejscowość:"), 1770, 540);
    QLineEdit *kod = pole(f, n(start ? 3 : 7), 1770, 540, 1005, 10);
    QLineEdit *miejscowosc = pole(f, n(start ? 4 : 8), 2790, 540, 3225, 50);
    QLineEdit *nrM = pole(f, n(start ? 19 : 20), 6030, 540, 1005, 10);
    QToolButton *szukaj = ikona(f, start ? QStringLiteral("Image4") : QStringLiteral("Image5"),
                                QStyle::SP_FileDialogContentsView,
                                QStringLiteral("Szukaj na mapie"), 7050, 510, 360, 360);
    Label1[start ? 9 : 6] = podpis(f, QStringLiteral("Label1(%1)").arg(start ? 9 : 6),
                                   QStringLiteral("Lokalizacja wg mapy:"), 1770, 870);
    QListWidget *lista = umiesc(new QListWidget(f), start ? QStringLiteral("XPList1")
                                                         : QStringLiteral("XPList2"),
                                1770, 870, 5265, 975);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1[start ? 3 : 1] = podpis(f, QStringLiteral("Label1(%1)").arg(start ? 3 : 1),
                                   QStringLiteral("Ulica, numer domu:"), 1770, 1860);
    QLineEdit *ulica = pole(f, n(start ? 5 : 9), 1770, 1860, 4245, 50);
    QLineEdit *dom = pole(f, n(start ? 6 : 10), 6030, 1860, 1005, 10);
    Label1[start ? 2 : 4] = podpis(f, QStringLiteral("Label1(%1)").arg(start ? 2 : 4),
                                   QStringLiteral("Telefony:"), 1770, 2190);
    QLineEdit *tel1 = pole(f, n(start ? 27 : 29), 1770, 2190, 2625, 20);
    QLineEdit *tel2 = pole(f, n(start ? 28 : 30), 4410, 2190, 2625, 20);
    // The start side's widgets go into the XPCombo1/XPText3… members and the stop side's into
    // XPCombo3/XPText7…, the names the rest of the form uses.
    if (start) {
        XPCombo1 = kraj, XPCombo4 = region, XPText3 = kod, XPText4 = miejscowosc, XPText19 = nrM;
        Image4 = szukaj, XPList1 = lista, XPText5 = ulica, XPText6 = dom, XPText27 = tel1;
        XPText28 = tel2;
    } else {
        XPCombo3 = kraj, XPCombo5 = region, XPText7 = kod, XPText8 = miejscowosc, XPText20 = nrM;
        Image5 = szukaj, XPList2 = lista, XPText9 = ulica, XPText10 = dom, XPText29 = tel1;
        XPText30 = tel2;
    }
}

ZgloszenieForm::Strona ZgloszenieForm::strona(int nr)
{
    // Any nr other than 1 gives the stop side. The last four entries point at the form's own
    // fields, so handlers change the side's country id, prices, coordinates and stored place
    // through the Strona.
    if (nr == 1)
        return {XPCombo1, XPCombo4, XPText3,  XPText4,     XPText19,     XPText5,
                XPText6,  XPText27, XPText28, XPList1,     Image4,       &IDKrajStart,
                &CenyStart, &Wspolrzedne1, &m_miejsce1};
    return {XPCombo3, XPCombo5, XPText7,  XPText8,  XPText20,   XPText9,      XPText10,
            XPText29, XPText30, XPList2,  Image5,   &IDKrajStop, &CenyStop,   &Wspolrzedne2,
            &m_miejsce2};
}

void ZgloszenieForm::polacz()
{
    connect(Command1, &QPushButton::clicked, this, &ZgloszenieForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ZgloszenieForm::Command2_Click);
    // activated fires only on the operator's choice, so setCurrentIndex calls made while filling
    // run no Kraj_Click or Region_Click. The direction box uses currentIndexChanged and reacts to
    // both.
    connect(XPCombo1, &QComboBox::activated, this, [this] { Kraj_Click(1); });
    connect(XPCombo3, &QComboBox::activated, this, [this] { Kraj_Click(2); });
    connect(XPCombo4, &QComboBox::activated, this, [this] { Region_Click(1); });
    connect(XPCombo5, &QComboBox::activated, this, [this] { Region_Click(2); });
    connect(XPCombo2, &QComboBox::activated, this, &ZgloszenieForm::XPCombo2_Click);
    connect(XPCombo7, &QComboBox::currentIndexChanged, this, &ZgloszenieForm::XPCombo7_Click);
    connect(XPCheck1, &QCheckBox::toggled, this, &ZgloszenieForm::XPCheck1_Click);
    connect(XPCheck2, &QCheckBox::toggled, this, &ZgloszenieForm::XPCheck2_Click);
    // Every change of a quantity recomputes the suggested cost shown.
    for (QLineEdit *e : {XPText1, XPText13, XPText14})
        connect(e, &QLineEdit::textChanged, this, &ZgloszenieForm::WyswietlKoszt);
    for (QLineEdit *e : {XPText11, XPText12})
        connect(e, &QLineEdit::textChanged, this, &ZgloszenieForm::KosztRzeczywisty_Change);
    connect(Image16, &QToolButton::clicked, this, &ZgloszenieForm::Image16_Click);
    // Each date box is normalised as it is typed (see Data_Change).
    for (QLineEdit *e : {XPText2, XPText23, XPText25})
        connect(e, &QLineEdit::textChanged, this, [this, e] { Data_Change(e); });
    connect(Image1, &QToolButton::clicked, this, [this] { WybierzDate(XPText2, Image1); });
    connect(Image9, &QToolButton::clicked, this, [this] { WybierzDate(XPText23, Image9); });
    connect(Image10, &QToolButton::clicked, this, [this] { WybierzDate(XPText25, Image10); });
    connect(XPText15, &QPlainTextEdit::textChanged, this, [this] {
        // Uwagi holds 100 characters.
        const QString t = XPText15->toPlainText();
        // Longer pasted or typed text is cut to its first 100 characters. setPlainText re-emits
        // textChanged, but the second pass finds 100 or fewer and stops.
        if (t.size() > 100)
            XPText15->setPlainText(t.left(100));
    });
    for (int nr : {1, 2}) {
        const Strona s = strona(nr);
        connect(s.lista, &QListWidget::itemSelectionChanged, this, [this, nr] { Lista_Click(nr); });
        connect(s.lista, &QListWidget::itemDoubleClicked, this, [this, nr] { Lista_DblClick(nr); });
        connect(s.szukaj, &QToolButton::clicked, this, [this, nr] { SzukajLokalizacji(nr); });
    }
    connect(Image2, &QToolButton::clicked, this, [this] { AdresZamieszkania(1); });
    connect(Image3, &QToolButton::clicked, this, [this] { AdresZamieszkania(2); });
    connect(Image7, &QToolButton::clicked, this, [this] { WybierzZHistorii(1); });
    connect(Image8, &QToolButton::clicked, this, [this] { WybierzZHistorii(2); });
    connect(XPButton1, &QPushButton::clicked, this, &ZgloszenieForm::XPButton1_Click);

    // Key preview: the window sees every key before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void ZgloszenieForm::keyPressEvent(QKeyEvent *event)
{
    // Escape cancels even when no child filter caught it.
    if (event->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    core::OknoEdycyjne::keyPressEvent(event);
}

void ZgloszenieForm::wypelnijKraje(const QVariantList &ids)
{
    const auto &kraje = mainwindow::mainState().RsKraje;
    // With ids, the refill is skipped while the country dictionary holds every one of them and
    // XPCombo1 has as many entries as RsKraje.
    if (!ids.isEmpty() && mainwindow::slownikZawiera(mainwindow::Slownik::Kraje, ids) &&
        XPCombo1->count() == kraje.size())
        return;
    for (QComboBox *c : {XPCombo1, XPCombo3}) {
        // Signals are blocked, so clearing and refilling runs no handler. The previous text is
        // chosen again, and a name no longer in the list leaves nothing chosen (findText gives
        // -1).
        const QSignalBlocker cicho(c);
        const QString tekst = c->currentText();
        const int wybrany = c->currentIndex();
        c->clear();
        for (const QSqlRecord &r : kraje)
            c->addItem(r.value(QStringLiteral("Kraj")).toString());
        c->setCurrentIndex(wybrany < 0 ? -1 : c->findText(tekst, Qt::MatchExactly));
    }
}

bool ZgloszenieForm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus entering either place list marks that side as the current one, which map picks go to.
    if (event->type() == QEvent::FocusIn) {
        if (watched == XPList1)
            Lista_GotFocus(1);
        else if (watched == XPList2)
            Lista_GotFocus(2);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on any of the three date boxes opens the picker and is consumed, so the
        // box does not select a word.
        if (watched == XPText2)
            WybierzDate(XPText2, Image1);
        else if (watched == XPText23)
            WybierzDate(XPText23, Image9);
        else if (watched == XPText25)
            WybierzDate(XPText25, Image10);
        if (watched == XPText2 || watched == XPText23 || watched == XPText25)
            return true;
    }
    // Every event other than a key press goes to the base class's filter.
    if (event->type() != QEvent::KeyPress)
        return core::OknoEdycyjne::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Escape) {
        Command2_Click();
        return true;
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter) {
        // Enter on Save or Cancel clicks it, and is not passed to the default-button handling.
        if (watched == Command1 || watched == Command2) {
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
        if (watched == XPCombo1 || watched == XPCombo3) {
            Kraj_Click(watched == XPCombo1 ? 1 : 2);
            return true;
        }
        if (watched == XPCombo4 || watched == XPCombo5) {
            Region_Click(watched == XPCombo4 ? 1 : 2);
            return true;
        }
        // Enter in the start side's postcode or town searches only while the map is usable. The
        // stop side leaves that check to SzukajLokalizacji, which tells the operator itself.
        // Either way, focus moves to the list and its first row is chosen when the list holds any
        // entry.
        if (watched == XPText3 || watched == XPText4) {
            if (mainwindow::mainState().MapaAktywna) {
                SzukajLokalizacji(1);
                if (XPList1->count() > 0) {
                    XPList1->setFocus();
                    wybierzWpis(1, 0);
                }
            }
            return true;
        }
        if (watched == XPText7 || watched == XPText8) {
            SzukajLokalizacji(2);
            if (XPList2->count() > 0) {
                XPList2->setFocus();
                wybierzWpis(2, 0);
            }
            return true;
        }
    }
    // The payment and direction boxes take no key; Tab still moves on.
    if ((watched == XPCombo6 || watched == XPCombo7) && k->key() != Qt::Key_Tab &&
        k->key() != Qt::Key_Backtab)
        return true;
    return core::OknoEdycyjne::eventFilter(watched, event);
}

void ZgloszenieForm::naWierzch()
{
    // A hidden window is not raised or activated, so messages shown before it opens do not pull it
    // forward.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// --- Filling -----------------------------------------------------------------------------------

bool ZgloszenieForm::wypelnij()
{
    // `wykonane` tells a failed query (the driver's text) from a query that ran but found no row
    // (`brak`). Without a driver error number, 0 is shown.
    auto pokazBlad = [](const QSqlQuery &q, bool wykonane, const QString &brak) {
        const QSqlError e = q.lastError();
        const core::BladBazy b{false,
                                e.nativeErrorCode().isEmpty() ? QStringLiteral("0")
                                                              : e.nativeErrorCode(),
                                wykonane ? brak : e.text()};
        core::Komunikat(core::tekstBledu(b), 0, 16);
    };
    core::CoreState &s = core::state();
    QSqlRecord z;
    // An edit reads its booking row first. It keeps the row in m_wiersz and takes the client from
    // the row's IDP, replacing the id given to the constructor.
    if (!nowe()) {
        QSqlQuery q(core::ConBaza());
        q.setForwardOnly(true);
        const bool ok = q.prepare(QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE ID=?")) &&
                        (q.addBindValue(m_idZgloszenia), q.exec());
        if (!ok || !q.next()) {
            pokazBlad(q, ok, QStringLiteral("Nie znaleziono zgłoszenia."));
            return false;
        }
        z = q.record();
        m_wiersz = z;
        m_idKlienta = z.value(QStringLiteral("IDP")).toInt();
    }

    // Client header.
    QSqlQuery k(core::ConBaza());
    k.setForwardOnly(true);
    const bool ok = k.prepare(QStringLiteral("SELECT * FROM TS_Klienci WHERE ID=?")) &&
                    (k.addBindValue(m_idKlienta), k.exec());
    // Only a failing client query fails the fill. For an edit, a client that is no longer there
    // leaves "?" in the three header lines. A new booking keeps an empty header.
    if (!ok) {
        pokazBlad(k, ok, QString());
        return false;
    }
    if (k.next()) {
        auto v = [&k](const char *kolumna) { return tekst(k.value(QLatin1String(kolumna))); };
        Label1[0]->setText(v("Nazwisko") + QLatin1Char(' ') + v("Imie"));
        Label1[5]->setText(v("Miejscowosc") + QStringLiteral(", ") + v("Ulica") +
                           QLatin1Char(' ') + v("Dom"));
        // The phones line is filled only for an edit, and Telefon2 is appended only when it is not
        // NULL.
        if (!nowe()) {
            QString telefony = v("Telefon1");
            if (!k.value(QStringLiteral("Telefon2")).isNull())
                telefony += QStringLiteral(", ") + v("Telefon2");
            Label1[7]->setText(telefony);
        }
    } else if (!nowe()) {
        for (int i : {0, 5, 7})
            Label1[i]->setText(QStringLiteral("?"));
    }
    if (nowe())
        return true;

    auto v = [&z](const char *kolumna) { return z.value(QLatin1String(kolumna)); };
    auto t = [&z](const char *kolumna) { return tekst(z.value(QLatin1String(kolumna))); };
    // "O" in Co means persons (index 0). Anything else, NULL included, means parcels (index 1).
    // Form_Activate applies the index to the kind box.
    s.WyboryList[2] = t("Co") == QLatin1String("O") ? 0 : 1;
    XPText1->setText(t("Ilosc"));
    XPText2->setText(t("Data"));
    m_iloscDB = v("IloscDB").toInt();
    m_iloscZ = v("IloscZ").toInt();
    // Extra baggage and animals are ticked only for counts above zero. Form_Activate applies the
    // same counts again.
    if (m_iloscDB > 0) {
        XPCheck1->setChecked(true);
        XPText13->setText(QString::number(m_iloscDB));
    }
    if (m_iloscZ > 0) {
        XPCheck2->setChecked(true);
        XPText14->setText(QString::number(m_iloscZ));
    }
    // The country lists are refilled when they lack the booking's countries, so both names can be
    // found.
    wypelnijKraje({v("Kraj1"), v("Kraj2")});
    XPCombo1->setCurrentIndex(XPCombo1->findText(core::GetKraj(v("Kraj1").toInt()),
                                                 Qt::MatchExactly));
    for (auto [pole, kolumna] :
         std::initializer_list<std::pair<QLineEdit *, const char *>>{
             {XPText3, "Kod1"},     {XPText4, "Miejscowosc1"}, {XPText19, "NrM1"},
             {XPText5, "Ulica1"},   {XPText6, "Dom1"},         {XPText27, "1Telefon1"},
             {XPText28, "1Telefon2"}})
        pole->setText(t(kolumna));
    XPCombo3->setCurrentIndex(XPCombo3->findText(core::GetKraj(v("Kraj2").toInt()),
                                                 Qt::MatchExactly));
    for (auto [pole, kolumna] :
         std::initializer_list<std::pair<QLineEdit *, const char *>>{
             {XPText7, "Kod2"},      {XPText8, "Miejscowosc2"}, {XPText20, "NrM2"},
             {XPText9, "Ulica2"},    {XPText10, "Dom2"},        {XPText29, "2Telefon1"},
             {XPText30, "2Telefon2"}, {XPText21, "Nazwisko"},   {XPText18, "Telefon"},
             {XPText22, "Telefon2"}, {XPText23, "DataZP"},      {XPText24, "NrZP"},
             {XPText25, "DzienZP"}})
        pole->setText(t(kolumna));
    XPCheck4->setChecked(v("Rabat").toInt() == 1);
    XPText15->setPlainText(t("Uwagi"));
    // A NULL cost leaves the box empty. Any other cost is written in the kwota format.
    XPText11->setText(v("Koszt").isNull() ? QString() : kwota(v("Koszt").toDouble()));
    XPText12->setText(v("KosztEU").isNull() ? QString() : kwota(v("KosztEU").toDouble()));
    // The cost currency follows from the two countries and the country dictionary.
    WalutaKosztu = dictionaries::walutaZgloszenia(v("Kraj1"), v("Kraj2"),
                                                  mainwindow::mainState().RsKraje);
    // The stored places are kept for SzukajLokalizacji, which chooses them in the lists on an
    // edit.
    m_miejsce1 = v("Lokalizacja1");
    m_miejsce2 = v("Lokalizacja2");
    return true;
}

void ZgloszenieForm::wczytajPonownie()
{
    // The ticks and the kind are cleared so that wypelnij and Form_Activate set them from the row
    // alone.
    XPCheck1->setChecked(false);
    XPCheck2->setChecked(false);
    XPCombo2->setCurrentIndex(-1);
    // The places looked up and the distance belong to what is read again: the place lists are
    // filled from the booking as at opening, and a place of another town, its coordinates or
    // its distance are never saved with it.
    for (int nr : {1, 2}) {
        const Strona st = strona(nr);
        st.lista->clear();
        *st.wspolrzedne = std::nullopt;
        zapiszWspolrzedne(nr);
    }
    XPText26->clear();
    if (!wypelnij())
        return;
    // The choices the edit command takes from the row, then the window's first activation.
    core::CoreState &s = core::state();
    // Region ids, payment and direction are taken from the row read again, as the edit command
    // supplies them at opening.
    s.WyboryList[4] = m_wiersz.value(QStringLiteral("Rejon1")).toInt();
    s.WyboryList[5] = m_wiersz.value(QStringLiteral("Rejon2")).toInt();
    s.WyboryList[6] = m_wiersz.value(QStringLiteral("Zaplata")).toInt();
    s.WyboryList[7] = m_wiersz.value(QStringLiteral("TempKraj")).toInt();
    // Clearing the flag lets Form_Activate run its first-activation work once more.
    m_pierwszaAktywacja = false;
    Form_Activate();
}

// --- Activation --------------------------------------------------------------------------------

void ZgloszenieForm::Form_Activate()
{
    // Only the first activation fills anything. m_aktywacjaTrwa stays true while it runs, and the
    // scope guard clears it on every way out.
    if (m_pierwszaAktywacja)
        return;
    m_pierwszaAktywacja = true;
    m_aktywacjaTrwa = true;
    const auto koniec = qScopeGuard([this] { m_aktywacjaTrwa = false; });
    core::CoreState &s = core::state();
    // The focus goes back where it was, or to the date box when it was outside this window.
    QWidget *fokus = QApplication::focusWidget();
    if (!fokus || fokus->window() != this)
        fokus = XPText2;

    // A side without a country is left alone. Otherwise the side's country is applied, then its
    // region from WyboryList[4] or [5].
    for (int nr : {1, 2}) {
        const Strona st = strona(nr);
        if (st.kraj->currentText().isEmpty())
            continue;
        Kraj_Click(nr);
        ustawRegion(nr, core::GetRegion(s.WyboryList[nr == 1 ? 4 : 5]));
        Region_Click(nr);
    }
    // The kind is applied only when none is chosen and a stored kind exists. The extra baggage and
    // animal counts are set again after XPCombo2_Click has run.
    if (XPCombo2->currentIndex() < 0 && s.WyboryList[2] >= 0) {
        XPCombo2->setCurrentIndex(s.WyboryList[2]);
        XPCombo2_Click();
        if (m_iloscDB > 0) {
            XPCheck1->setChecked(true);
            XPText13->setText(QString::number(m_iloscDB));
        }
        if (m_iloscZ > 0) {
            XPCheck2->setChecked(true);
            XPText14->setText(QString::number(m_iloscZ));
        }
    }
    // On an edit with a usable map, both sides are searched so their place lists hold the stored
    // places. Focusing each list marks its side through the event filter, so side 2 ends up
    // current.
    if (!nowe() && mainwindow::mainState().MapaAktywna) {
        SzukajLokalizacji(1);
        XPList1->setFocus();
        SzukajLokalizacji(2);
        XPList2->setFocus();
    }
    WyswietlKoszt();
    // WyboryList[6] is 0 for a new booking (set in the constructor) or the stored payment for an
    // edit.
    XPCombo6->setCurrentIndex(s.WyboryList[6]);
    fokus->setFocus();
}

// --- Dates -------------------------------------------------------------------------------------

void ZgloszenieForm::WybierzDate(QLineEdit *pole, QWidget *ikona)
{
    // The picker opens at the icon's screen position in twips, 120 to the right and 450 down.
    const QPoint p = ikona->mapToGlobal(QPoint(0, 0));
    core::WybierzDate(pole, QStringLiteral("Wyjazd"),
                      QPoint(core::pixelsToTwips(p.x()) + 120, core::pixelsToTwips(p.y()) + 450));
    core::state().WynikOK = 0;
}

void ZgloszenieForm::Data_Change(QLineEdit *pole)
{
    const QString t = pole->text();
    // Only a full ten-character text is looked at. "1/2/2027" stays as typed, while "01-02-2027"
    // is read as a date.
    if (t.size() != 10)
        return;
    const QDate d = dataZgloszenia(t);
    // A valid date is rewritten in the program's date format. The text is set only when it
    // changes, because setText emits textChanged again; an unchanged text ends that loop.
    const QString zapis = d.isValid() ? d.toString(core::state().FormatDaty) : t;
    if (zapis != t)
        pole->setText(zapis);
}

// --- Cancel ------------------------------------------------------------------------------------

void ZgloszenieForm::Command2_Click()
{
    // A booking that is still there has TrybOkna cleared. A deleted one keeps it, as the comment
    // below explains. Either way WynikOK becomes 0 before the window closes.
    core::CoreState &s = core::state();
    // An edited booking that another desk deleted meanwhile still stands in the list: the window
    // closes as an edit, so that the list is read again.
    const bool usuniete =
        !nowe() && core::IleRekordow(QStringLiteral("TS_Zgloszenia"), QStringLiteral("ID=?"),
                                     {m_idZgloszenia}) == 0;
    if (!usuniete)
        s.TrybOkna.clear();
    s.WynikOK = 0;
    zamknijOkno();
}

// --- Openers -----------------------------------------------------------------------------------

ZgloszenieForm *zaladujZgloszenieForm(int idKlienta, int idZgloszenia)
{
    auto *okno = new ZgloszenieForm(idKlienta, idZgloszenia);
    // A failed fill has already shown its message. The window is destroyed and the caller gets
    // nullptr.
    if (!okno->wypelnij()) {
        delete okno;
        return nullptr;
    }
    return okno;
}

namespace
{

// The open edit window of a kind; nullptr when none waits.
template <typename Okno> Okno *otwarteOkno()
{
    // The first top-level widget of the type that has not been closed. Other open windows of that
    // type are not looked at.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *o = qobject_cast<Okno *>(w);
        if (o && !o->zamkniete())
            return o;
    }
    return nullptr;
}

} // namespace

void podlaczZgloszenie()
{
    // A place picked on the map goes into the waiting window as a choice of its place list: the
    // place is pinned and its coordinates kept.
    map::MapState &m = map::mapState();
    // With no booking window open, a place picked on the map is dropped.
    m.miejsceDoZgloszenia = [](const QString &nazwa, double szerokosc, double dlugosc) {
        if (ZgloszenieForm *z = otwarteOkno<ZgloszenieForm>())
            z->miejsceZMapy(nazwa, szerokosc, dlugosc);
    };
    // The client card receives the place and then handles its place list's click, so the place is
    // applied at once.
    m.miejsceDoKarty = [](const QString &nazwa, double szerokosc, double dlugosc) {
        if (KlientForm *k = otwarteOkno<KlientForm>()) {
            k->miejsceZMapy(nazwa, szerokosc, dlugosc);
            k->XPList1_Click();
        }
    };
    // The main window opens booking windows through this entry and gets nullptr when the fill
    // fails.
    mainwindow::rozszerzenia().ZgloszenieForm = [](mainwindow::OknoGlowne &, int idKlienta,
                                                   int idZgloszenia) -> core::OknoEdycyjne * {
        return zaladujZgloszenieForm(idKlienta, idZgloszenia);
    };
}

} // namespace booking
