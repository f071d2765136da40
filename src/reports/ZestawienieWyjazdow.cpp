/*
 * Runs the two-tab trips report in its two kinds, per client (Zestawienie1) or with addresses
 * (Zestawienie3). The constructor builds a frame, grid and search box on each tab and lays them
 * out through ulozZakladki, which resizeEvent repeats. A run checks both dates, then wypelnij
 * fills the persons tab and the parcels tab in turn, disabling a tab that gets no rows, and the
 * window's height follows whether any tab got rows.
 */
#include "reports/ZestawienieWyjazdow.h"

#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "reports/Like.h"
#include "reports/Schowek.h"
#include "reports/SiatkaRaportu.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace reports
{

namespace
{

// The window's width, its design height (the date bar alone) and its heights after a run.
constexpr int kSzerokosc = 6915;
constexpr int kWysokoscZWierszami = 9390;
constexpr int kWysokoscBezWierszy = 825;

} // namespace

ZestawienieWyjazdow::ZestawienieWyjazdow(Rodzaj rodzaj, mainwindow::OknoGlowne *okno)
    : OknoRaportu(okno,
                  rodzaj == Rodzaj::WgKlienta ? QStringLiteral("Zestawienie1")
                                              : QStringLiteral("Zestawienie3"),
                  QStringLiteral("Zestawienie wyjazdów"), kSzerokosc,
                  rodzaj == Rodzaj::WgKlienta ? 480 : 465),
      m_rodzaj(rodzaj)
{
    napis(QStringLiteral("Label1"), QStringLiteral("W zakresie dat od:"), 90, 120);
    napis(QStringLiteral("Label2"), QStringLiteral("do:"), 3330, 120);
    XPText1 = poleDaty(QStringLiteral("XPText1"), 1800, 90, true);
    Image1 = ikonaKalendarza(QStringLiteral("Image1"), 2850, 60, QStringLiteral("Wskaż datę"));
    XPText2 = poleDaty(QStringLiteral("XPText2"), 3660, 90, true);
    Image2 = ikonaKalendarza(QStringLiteral("Image2"), 4710, 60, QStringLiteral("Wskaż datę"));
    XPButton1 = new QPushButton(QStringLiteral("Wkonaj"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    XPButton1->setAutoDefault(false);
    core::setTwipsGeometry(XPButton1, 5160, 30, 1155, 405);
    Image3 = ikonaKopiowania(QStringLiteral("Image3"), 6450, 120);
    Image3->hide();

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    core::setTwipsGeometry(SSTab1, 30, 570, 6855, 8445);
    // The per-client persons grid has a fourth column, the run date; the parcels grid has four in
    // both kinds.
    const int kolumny1 = m_rodzaj == Rodzaj::WgKlienta ? 4 : 3;
    QLineEdit **szukajki[] = {&XPText3, &XPText4};
    QFrame **ramki[] = {&S1, &S2};
    SiatkaRaportu **siatki[] = {&Grid1, &Grid2};
    const QString tytuly[] = {QStringLiteral("Przewozy pasażerskie"),
                              QStringLiteral("Przewozy paczek")};
    // Both pages are built alike through pointers to the members, so Grid1, S1 and XPText3 sit on
    // page 0 and Grid2, S2 and XPText4 on page 1; grids stay hidden until a run fills them.
    for (int t = 0; t < 2; ++t) {
        auto *strona = new QWidget;
        strona->setObjectName(QStringLiteral("SSTab1Strona%1").arg(t));
        SSTab1->addTab(strona, tytuly[t]);
        *ramki[t] = ramka(strona, t == 0 ? QStringLiteral("S1") : QStringLiteral("S2"));
        *siatki[t] = new SiatkaRaportu(strona, t == 0 ? QStringLiteral("Grid1")
                                                      : QStringLiteral("Grid2"),
                                       t == 0 ? kolumny1 : 4);
        (*siatki[t])->hide();
        auto *s = new QLineEdit(strona);
        s->setObjectName(t == 0 ? QStringLiteral("XPText3") : QStringLiteral("XPText4"));
        *szukajki[t] = s;
    }
    // The highlight: columns 0 to 2 of the persons grid (the client report leaves its run date
    // out), every column of the parcels grid.
    Grid1->ustawZakresPodswietlenia(0, 2);
    Grid2->ustawZakresPodswietlenia(0, 3);

    const QDate dzis = core::today();
    // Defaults to the last week: from seven days before today to today, in the program's date
    // format.
    XPText1->setText(dzis.addDays(-7).toString(core::state().FormatDaty));
    XPText2->setText(dzis.toString(core::state().FormatDaty));

    connect(XPButton1, &QPushButton::clicked, this, &ZestawienieWyjazdow::XPButton1_Click);
    connect(Image1, &QToolButton::clicked, this, &ZestawienieWyjazdow::Image1_Click);
    connect(Image2, &QToolButton::clicked, this, &ZestawienieWyjazdow::Image2_Click);
    connect(Image3, &QToolButton::clicked, this, &ZestawienieWyjazdow::Image3_Click);
    for (SiatkaRaportu *g : {Grid1, Grid2}) {
        // A click re-highlights the current row over the grid's column range.
        connect(g, &SiatkaRaportu::klikniecie, this, [g] { g->wybierzWiersz(g->biezacyWiersz()); });
        connect(g, &SiatkaRaportu::podwojneKlikniecie, this, [this, g] { Grid_DblClick(g); });
    }
    connect(XPText3, &QLineEdit::textChanged, this, [this](const QString &t) { szukaj(Grid1, t); });
    connect(XPText4, &QLineEdit::textChanged, this, [this](const QString &t) { szukaj(Grid2, t); });

    ustawPozycje();
    ulozZakladki();
}

void ZestawienieWyjazdow::resizeEvent(QResizeEvent *event)
{
    OknoRaportu::resizeEvent(event);
    ulozZakladki();
}

void ZestawienieWyjazdow::ulozZakladki()
{
    // Each tab: the frame fills the page above the search box, the grid fills the frame. The
    // pages are measured from the tab control, whose size is fixed: a page that was never shown
    // has no size of its own yet.
    const QRect tab = core::rectToTwips(QRect(QPoint(), SSTab1->size()));
    const int pasek = core::pixelsToTwips(SSTab1->tabBar()->sizeHint().height());
    const int szerokosc = tab.width() - 60;
    // With the tab control's 6855 by 8445 twips and a 300-twip tab bar, each frame is 6795 by
    // 7680, its grid 6765 by 7650 at (45, 45), and the search box sits at 7740; the 375 covers the
    // frame's top offset of 30, the gap of 30 and the box's 315.
    const int wysokosc = tab.height() - pasek - 375 - 90;
    for (int t = 0; t < 2; ++t) {
        core::setTwipsGeometry(t == 0 ? S1 : S2, 30, 30, szerokosc, wysokosc);
        core::setTwipsGeometry(t == 0 ? Grid1 : Grid2, 45, 45, szerokosc - 30, wysokosc - 30);
        core::setTwipsGeometry(t == 0 ? XPText3 : XPText4, 30, 30 + wysokosc + 30, 3645, 315);
    }
}

void ZestawienieWyjazdow::wybierzDate(QLineEdit *pole, const QString &caption)
{
    const QPoint tu = core::rectToTwips(frameGeometry()).topLeft();
    // Both pickers open at the same place, 2850 twips across (Image1's left) and 390 down from the
    // window's outer top-left.
    core::WybierzDate(pole, caption, tu + QPoint(2850, 390));
}

void ZestawienieWyjazdow::Image1_Click()
{
    wybierzDate(XPText1, QStringLiteral("Od daty"));
}

void ZestawienieWyjazdow::Image2_Click()
{
    wybierzDate(XPText2, QStringLiteral("Do daty"));
}

void ZestawienieWyjazdow::XPButton1_Click()
{
    for (QLineEdit *p : {XPText1, XPText2}) {
        // An empty result means the text is not a date; the first bad field takes the focus and
        // nothing is read.
        if (granicaDaty(p->text()).isEmpty()) {
            core::Komunikat(QStringLiteral("Wprowadzona wartość nie jest datą - Popraw!"), 0, 0);
            p->setFocus();
            return;
        }
    }
    // The copy icon stays hidden unless wypelnij fills at least one grid.
    Image3->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool osoby = wypelnij(0);
    const bool paczki = wypelnij(1);
    QApplication::restoreOverrideCursor();
    if (osoby || paczki) {
        // The persons tab is shown when it got rows, else the parcels tab.
        SSTab1->setCurrentIndex(osoby ? 0 : 1);
        ustawWysokosc(kWysokoscZWierszami);
    } else {
        ustawWysokosc(kWysokoscBezWierszy);
    }
}

bool ZestawienieWyjazdow::wypelnij(int tab)
{
    SiatkaRaportu *g = tab == 0 ? Grid1 : Grid2;
    const bool paczki = tab == 1;
    const bool zAdresem = m_rodzaj == Rodzaj::ZAdresami;
    // Enabled first, so a tab left disabled by an earlier empty run can take rows again.
    SSTab1->setTabEnabled(tab, true);
    g->hide();
    g->model()->wyczysc();

    QSqlDatabase db = core::ConBaza();
    QVector<RekordWyjazdu> rekordy;
    const BladBazy b = wczytajWyjazdy(
        db,
        zapytanieWyjazdow(core::dialectOf(db), granicaDaty(XPText1->text()),
                          granicaDaty(XPText2->text()), paczki, zAdresem),
        zAdresem, rekordy);
    if (!b.ok) {
        // The wait cursor is lifted for the message and put back, since XPButton1_Click lifts it
        // once after both tabs; a failed read then counts as no rows.
        QApplication::restoreOverrideCursor();
        core::Komunikat(lists::tekstBledu(b), 0, 16);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        rekordy.clear();
    }
    if (rekordy.isEmpty()) {
        SSTab1->setTabEnabled(tab, false);
        return false;
    }
    // Repaints are held while the rows and widths change.
    g->setUpdatesEnabled(false);
    g->model()->ustaw(zAdresem ? wierszeZAdresami(rekordy, paczki)
                               : wierszeWgKlienta(rekordy, paczki));
    if (zAdresem) {
        g->ustawSzerokosci({2550, 2550, 1100});
    } else {
        // Column 0 takes what the others leave: a grid 6765 twips wide gives 6765 - 3100 = 3665
        // for it, beside 1400, 300 and 1100.
        const int szerokosc = core::pixelsToTwips(g->width());
        g->ustawSzerokosci({szerokosc - 3100, 1400, 300, 1100});
    }
    g->setUpdatesEnabled(true);
    g->show();
    g->wybierzWiersz(0);
    Image3->show();
    return true;
}

void ZestawienieWyjazdow::szukaj(SiatkaRaportu *siatka, const QString &tekst)
{
    // Searches column 0 and highlights the first match; with no match the highlight stays where it
    // was.
    const int r = pierwszyPasujacy(*siatka->model(), 0, tekst);
    if (r >= 0)
        siatka->wybierzWiersz(r);
}

void ZestawienieWyjazdow::Grid_DblClick(SiatkaRaportu *siatka)
{
    const int r = siatka->biezacyWiersz();
    if (r < 0)
        return;
    // The run date is column 3 in the per-client kind and column 2 in the address kind, on either
    // tab; it goes with column 0 to the main window.
    const int kolumnaDaty = m_rodzaj == Rodzaj::WgKlienta ? 3 : 2;
    wskazWOknieGlownym(siatka->model()->tekst(r, 0), siatka->model()->tekst(r, kolumnaDaty));
}

void ZestawienieWyjazdow::Image3_Click()
{
    kopiujDoSchowka(*(SSTab1->currentIndex() == 1 ? Grid2 : Grid1)->model());
}

void pokazZestawienie1(mainwindow::OknoGlowne &okno)
{
    // The dialog lives on the stack and runs modally; it is destroyed when exec returns.
    ZestawienieWyjazdow z(ZestawienieWyjazdow::Rodzaj::WgKlienta, &okno);
    z.exec();
}

void pokazZestawienie3(mainwindow::OknoGlowne &okno)
{
    ZestawienieWyjazdow z(ZestawienieWyjazdow::Rodzaj::ZAdresami, &okno);
    z.exec();
}

} // namespace reports
