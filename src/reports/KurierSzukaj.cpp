/*
 * A modal window for searching courier orders. A filter frame holds four date boxes, each opened
 * to a date picker by its button or by a double click, plus an order-number box. Szukaj turns the
 * boxes into a FiltrKuriera, loads the matching orders into m_zlecenia and fills the grid with the
 * running number, the two dates and the number. The grid and the two read-only address frames stay
 * hidden until a search finds something. Clicking a row copies that order's sender and recipient
 * into the frames, because grid rows and m_zlecenia share their indices. All positions and sizes
 * are given in twips.
 */
#include "reports/KurierSzukaj.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/PoleDaty.h"
#include "core/Twips.h"
#include "reports/SiatkaRaportu.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace reports
{

namespace
{

QLabel *napisW(QWidget *rodzic, const QString &tekst, int left, int top)
{
    // The label is sized to its text before it is placed, so callers can read its width, as the
    // first "do:" label's is read below.
    auto *l = new QLabel(tekst, rodzic);
    l->adjustSize();
    core::moveTwips(l, left, top);
    return l;
}

QLineEdit *poleW(QWidget *rodzic, const QString &name, int left, int top, int width)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(name);
    // 315 twips is the height of every text box of this window.
    core::setTwipsGeometry(e, left, top, width, 315);
    return e;
}

QGroupBox *ramkaZTytulem(QWidget *rodzic, const QString &name, const QString &tytul)
{
    auto *g = new QGroupBox(tytul, rodzic);
    g->setObjectName(name);
    // The selector uses the object name, so only this box gets the bold title in the highlight
    // colour. The last rule sets the widgets inside back to normal weight.
    g->setStyleSheet(QStringLiteral("QGroupBox#%1 { font-weight: bold; } QGroupBox#%1::title { "
                                    "color: palette(highlight); } QGroupBox#%1 * { font-weight: "
                                    "normal; }")
                         .arg(name));
    return g;
}

} // namespace

KurierSzukaj::KurierSzukaj(mainwindow::OknoGlowne *okno)
    : OknoRaportu(okno, QStringLiteral("KurierSzukaj"), QStringLiteral("Przesyłki kurierskie"),
                  6285, 7635)
{
    ustawEscZamyka(true);

    XPFrame8 = ramkaZTytulem(this, QStringLiteral("XPFrame8"), QStringLiteral("Kurier"));
    core::setTwipsGeometry(XPFrame8, 60, 60, 6165, 1245);
    // Picker buttons belong to the filter frame, and their icon is 4 pixels smaller than the
    // button on each axis.
    auto ikona = [this](const QString &name, int left, int top, const QString &tip) {
        auto *b = new QToolButton(XPFrame8);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setToolTip(tip);
        core::setTwipsGeometry(b, left, top, 285, 345);
        b->setIconSize(b->size() - QSize(4, 4));
        return b;
    };
    const QString tipOd = QStringLiteral("Wskaż datę złożenia zlecenia");
    const QString tipDo = QStringLiteral("Wskaż datę realizacji zlecenia");
    // The date boxes as wide as a whole date needs; pickers and "do:" follow them, tighter than
    // designed, so that the row still ends before "Szukaj".
    napisW(XPFrame8, QStringLiteral("Data zlecenia od:"), 120, 300);
    XPText1 = poleW(XPFrame8, QStringLiteral("XPText1"), 1800, 270, 1035);
    // The designed width of 1035 is passed to szerokoscPolaDaty, and all later x positions follow
    // from its result. For example, d = 1035 gives the first picker at 2850 and the "do:" label at
    // 3150.
    const int d = core::szerokoscPolaDaty(XPText1, 1035);
    const int ikona1 = 1800 + d + 15, doL = ikona1 + 285 + 15;
    // The first box is placed again, now with the computed width d.
    core::setTwipsGeometry(XPText1, 1800, 270, d, 315);
    Image9 = ikona(QStringLiteral("Image9"), ikona1, 255, tipOd);
    // The second date box begins 15 twips after the actual width of the "do:" label.
    const int pole2 =
        doL + core::pixelsToTwips(napisW(XPFrame8, QStringLiteral("do:"), doL, 300)->width()) + 15;
    const int ikona2 = pole2 + d + 15;
    XPText2 = poleW(XPFrame8, QStringLiteral("XPText2"), pole2, 270, d);
    Image10 = ikona(QStringLiteral("Image10"), ikona2, 255, tipDo);
    napisW(XPFrame8, QStringLiteral("Data dostawy od:"), 120, 660);
    XPText3 = poleW(XPFrame8, QStringLiteral("XPText3"), 1800, 630, d);
    Image2 = ikona(QStringLiteral("Image2"), ikona1, 615, tipOd);
    napisW(XPFrame8, QStringLiteral("do:"), doL, 660);
    XPText4 = poleW(XPFrame8, QStringLiteral("XPText4"), pole2, 630, d);
    Image1 = ikona(QStringLiteral("Image1"), ikona2, 615, tipDo);
    napisW(XPFrame8, QStringLiteral("Numer zlecenia:"), 120, 1020);
    XPText5 = poleW(XPFrame8, QStringLiteral("XPText5"), 1800, 990, 2835);
    for (QLineEdit *e : {XPText1, XPText2, XPText3, XPText4}) {
        // Ten characters hold a whole date. The event filter lets a double click open the picker.
        e->setMaxLength(10);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(this);
    }
    XPText5->setMaxLength(20);
    XPButton37 = new QPushButton(QStringLiteral("&Szukaj"), XPFrame8);
    XPButton37->setObjectName(QStringLiteral("XPButton37"));
    XPButton37->setToolTip(QStringLiteral("Szukaj przesyłek kurierskich"));
    XPButton37->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    XPButton37->setAutoDefault(false);
    // The square button spans all three filter rows.
    core::setTwipsGeometry(XPButton37, 5070, 180, 975, 975);

    S1 = ramka(this, QStringLiteral("S1"));
    core::setTwipsGeometry(S1, 60, 1350, 6165, 3465);
    Grid1 = new SiatkaRaportu(this, QStringLiteral("Grid1"), 4);
    core::setTwipsGeometry(Grid1, 90, 1380, 6105, 3405);
    ModelRaportu *m = Grid1->model();
    m->ustawStalaKolumne(true);
    m->ustawTytuly({QStringLiteral("Lp"), QStringLiteral("Zgłoszono dnia"),
                    QStringLiteral("Dostawa na dzień"), QStringLiteral("Numer zlecenia")});
    // The two date titles are centred and take two lines of the high title row.
    m->ustawWyrownanieTytulu(1, int(Qt::AlignHCenter) | Qt::TextWordWrap);
    m->ustawWyrownanieTytulu(2, int(Qt::AlignHCenter) | Qt::TextWordWrap);
    m->ustawWyrownanie(3, Qt::AlignLeft);
    Grid1->horizontalHeader()->show();
    Grid1->horizontalHeader()->setFixedHeight(core::twipsToPixels(500));
    Grid1->ustawZakresPodswietlenia(1, 3);
    // The first three columns take 2700 twips. The last takes the grid's width less 3000.
    Grid1->ustawSzerokosci({500, 1100, 1100, 6105 - 3000});
    Grid1->hide();

    QLineEdit *nadawca[5];
    // ramkaAdresu fills the array in order of name, postcode, town, street and house number. The
    // named members below take them in that order.
    XPFrame1 = ramkaAdresu(QStringLiteral("XPFrame1"), QStringLiteral("Nadawca"), 4860, nadawca,
                           {QStringLiteral("XPText10"), QStringLiteral("XPText6"),
                            QStringLiteral("XPText7"), QStringLiteral("XPText8"),
                            QStringLiteral("XPText9")});
    XPText10 = nadawca[0];
    XPText6 = nadawca[1];
    XPText7 = nadawca[2];
    XPText8 = nadawca[3];
    XPText9 = nadawca[4];
    QLineEdit *odbiorca[5];
    XPFrame2 = ramkaAdresu(QStringLiteral("XPFrame2"), QStringLiteral("Odbiorca"), 6240, odbiorca,
                           {QStringLiteral("XPText15"), QStringLiteral("XPText11"),
                            QStringLiteral("XPText12"), QStringLiteral("XPText13"),
                            QStringLiteral("XPText14")});
    XPText15 = odbiorca[0];
    XPText11 = odbiorca[1];
    XPText12 = odbiorca[2];
    XPText13 = odbiorca[3];
    XPText14 = odbiorca[4];
    XPFrame1->hide();
    XPFrame2->hide();

    connect(XPButton37, &QPushButton::clicked, this, &KurierSzukaj::XPButton37_Click);
    connect(Grid1, &SiatkaRaportu::klikniecie, this, &KurierSzukaj::Grid1_Click);
    const QList<QPair<QToolButton *, QLineEdit *>> kalendarze = {
        {Image9, XPText1}, {Image10, XPText2}, {Image2, XPText3}, {Image1, XPText4}};
    // Each connection captures its own button and box by value, so every picker button fills its
    // own box.
    for (const auto &[ikonaDaty, poleDaty] : kalendarze)
        connect(ikonaDaty, &QToolButton::clicked, this,
                [this, i = ikonaDaty, p = poleDaty] { wybierzDate(p, i); });
    ustawPozycje();
}

QGroupBox *KurierSzukaj::ramkaAdresu(const QString &name, const QString &caption, int top,
                                     QLineEdit *pola[5], const QStringList &nazwy)
{
    QGroupBox *g = ramkaZTytulem(this, name, caption);
    core::setTwipsGeometry(g, 60, top, 6165, 1335);
    napisW(g, QStringLiteral("Nazwisko imię:"), 120, 300);
    pola[0] = poleW(g, nazwy.at(0), 1980, 270, 4035);
    napisW(g, QStringLiteral("Kod, miejscowość:"), 120, 630);
    pola[1] = poleW(g, nazwy.at(1), 1980, 600, 1035);
    pola[2] = poleW(g, nazwy.at(2), 3060, 600, 2955);
    napisW(g, QStringLiteral("Ulica, numer domu:"), 120, 960);
    pola[3] = poleW(g, nazwy.at(3), 1980, 930, 2955);
    pola[4] = poleW(g, nazwy.at(4), 4980, 930, 1035);
    // The address fields only show the chosen order and are never edited.
    for (int i = 0; i < 5; ++i)
        pola[i]->setReadOnly(true);
    return g;
}

bool KurierSzukaj::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on a date box opens the same picker as its button. The event is then
    // consumed, and all others go to the base class.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QList<QPair<QToolButton *, QLineEdit *>> kalendarze = {
            {Image9, XPText1}, {Image10, XPText2}, {Image2, XPText3}, {Image1, XPText4}};
        for (const auto &[ikonaDaty, poleDaty] : kalendarze) {
            if (watched == poleDaty) {
                wybierzDate(poleDaty, ikonaDaty);
                return true;
            }
        }
    }
    return OknoRaportu::eventFilter(watched, event);
}

void KurierSzukaj::wybierzDate(QLineEdit *pole, QToolButton *ikona)
{
    // The picker's position is summed in twips: the window's frame, the filter frame, the button,
    // plus an offset of 120 and 450.
    const QPoint okno = core::rectToTwips(frameGeometry()).topLeft();
    const QPoint ramkaFiltru = core::rectToTwips(XPFrame8->geometry()).topLeft();
    const QPoint i = core::rectToTwips(ikona->geometry()).topLeft();
    core::WybierzDate(pole, QStringLiteral("Data"), okno + ramkaFiltru + i + QPoint(120, 450));
    core::state().WynikOK = 0;
}

void KurierSzukaj::pokazWyniki(bool widoczne)
{
    // The results grid, its frame and both address frames are always shown or hidden together.
    for (QWidget *w : {static_cast<QWidget *>(S1), static_cast<QWidget *>(Grid1),
                       static_cast<QWidget *>(XPFrame1), static_cast<QWidget *>(XPFrame2)})
        w->setVisible(widoczne);
}

void KurierSzukaj::XPButton37_Click()
{
    FiltrKuriera f;
    // A date box that does not read as a date gives no bound, so a half-typed date does not stop
    // the search.
    f.zlecenieOd = granicaDaty(XPText1->text());
    f.zlecenieDo = granicaDaty(XPText2->text());
    f.dostawaOd = granicaDaty(XPText3->text());
    f.dostawaDo = granicaDaty(XPText4->text());
    f.numer = XPText5->text();
    QSqlDatabase db = core::ConBaza();
    // The wait cursor covers only the database read and is restored before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BladBazy b = wczytajZlecenia(db, zapytanieKuriera(core::dialectOf(db), f), m_zlecenia);
    QApplication::restoreOverrideCursor();
    // After a failure the list is emptied, so the grid below is cleared and the results stay
    // hidden.
    if (!b.ok) {
        core::Komunikat(lists::tekstBledu(b), 0, 16);
        m_zlecenia.clear();
    }
    QVector<WierszRaportu> wiersze;
    wiersze.reserve(m_zlecenia.size());
    // as_const keeps the loop from detaching the member's shared data.
    for (const ZlecenieKuriera &z : std::as_const(m_zlecenia))
        wiersze.append({{QString::number(wiersze.size() + 1), z.dataZP, z.dzienZP, z.nrZP}, false});
    Grid1->model()->ustaw(std::move(wiersze));
    if (m_zlecenia.isEmpty()) {
        pokazWyniki(false);
        return;
    }
    // The last column is sized again from the grid's real width now that it is about to be shown.
    Grid1->ustawSzerokosci({500, 1100, 1100, core::pixelsToTwips(Grid1->width()) - 3000});
    pokazWyniki(true);
    // The first order is selected and its addresses are shown straight away.
    Grid1->wybierzWiersz(0);
    Grid1_Click();
}

void KurierSzukaj::Grid1_Click()
{
    const int r = Grid1->biezacyWiersz();
    // A row outside the list, such as -1 when nothing is selected, leaves the address fields as
    // they are.
    if (r < 0 || r >= m_zlecenia.size())
        return;
    Grid1->wybierzWiersz(r);
    const ZlecenieKuriera &z = m_zlecenia.at(r);
    XPText10->setText(z.nadawca);
    XPText6->setText(z.kod1);
    XPText7->setText(z.miejscowosc1);
    XPText8->setText(z.ulica1);
    XPText9->setText(z.dom1);
    XPText15->setText(z.odbiorca);
    XPText11->setText(z.kod2);
    XPText12->setText(z.miejscowosc2);
    XPText13->setText(z.ulica2);
    XPText14->setText(z.dom2);
}

void pokazKurierSzukaj(mainwindow::OknoGlowne &okno)
{
    // The window lives on the stack, and exec returns once it is closed.
    KurierSzukaj k(&okno);
    k.exec();
}

} // namespace reports
