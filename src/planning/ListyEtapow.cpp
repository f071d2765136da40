/*
 * Drives the four stage lists of the planning tab. Each Lista couples a grid, a vehicle picker and
 * a load grid, and holds the rows last read along with their date and the day-file build they were
 * read under. WypGrid reads a list and selects its first row. Grid_Click places the picker on the
 * current row, fills it with the vehicle offer and leads the partner stage's list to the same row.
 * XPCombo_Click, and the map through EtapNaMapie, assign a vehicle and then read the touched rows
 * again. m_wstrzymane counts nested changes made by the code, during which selection signals are
 * ignored.
 */
#include "planning/ListyEtapow.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/BladBazy.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "lists/Modele.h"
#include "load/SiatkaZObrazkami.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Obrazki.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/OknoGlowne.h"
#include "mainwindow/ZakladkiSS.h"
#include "map/ListaNaMapie.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"
#include "planning/Odswiezanie.h"
#include "planning/PasekFiltrow.h"
#include "planning/PoleceniaEtapow.h"
#include "planning/Przydzial.h"
#include "planning/BazaDnia.h"
#include "planning/PlanningState.h"
#include "planning/StronaKolejnosci.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace planning
{

namespace
{

// The picker's height; every row of a list, the header row included, is as high.
constexpr double kWysokoscPickera = 315;
// The picker's width is also the width of the Auto column. WypGrid sizes column 6 with it.
constexpr double kSzerokoscPickera = 2000;
const QColor kZielony(0, 128, 0);
// This is the background of the Lp cell of a handed-over booking.
const QColor kPrzekazany(255, 100, 100);
// A carriage return separates the lines of a message.
const QChar kCr(13);
const QString kZmienionyGdzieIndziej =
    QStringLiteral("Pojazd zgłoszenia zmieniono na innym stanowisku - zmiany nie zapisano. Listy "
                   "etapu odczytano ponownie.");
const QString kUsunietyGdzieIndziej =
    QStringLiteral("Zgłoszenie usunięto na innym stanowisku - zmiany nie zapisano. Listy etapu "
                   "odczytano ponownie.");
const QString kPrzeniesionyGdzieIndziej =
    QStringLiteral("Zgłoszenie przeniesiono na innym stanowisku na inną datę - zmiany nie "
                   "zapisano. Listy etapu odczytano ponownie.");
// The vehicle named as the entry showed it: "Pojazd „(A) KR 1” usunięto ...".
QString pojazdUsuniety(const QString &wpis)
{
    return QStringLiteral("Pojazd \u201e") + wpis +
           QStringLiteral("\u201d usunięto na innym stanowisku - zmiany nie zapisano. Listy "
                          "etapu odczytano ponownie.");
}
const QString kListyOdczytane =
    QStringLiteral("Baza dnia została utworzona ponownie - listy etapów odczytano ponownie. "
                   "Powtórz polecenie.");

int px(double twips)
{
    // Twips are rounded to whole twips before they are converted.
    return core::twipsToPixels(qRound(twips));
}

QString tekstKomorki(const QTableWidget *g, int wiersz, int kolumna)
{
    const QTableWidgetItem *i = g->item(wiersz, kolumna);
    // A cell without an item reads as empty.
    return i ? i->text() : QString();
}

// A stage list as the map reaches it.
class EtapNaMapie : public map::ListaNaMapie
{
public:
    EtapNaMapie(ListyEtapow *listy, int etap) : map::ListaNaMapie(listy), m_listy(listy), m_etap(etap) {}

    int liczbaWierszy() const override { return int(m_listy->wiersze(m_etap).size()); }
    // Map rows count from 1; any number outside 1 to the row count gives ID 0.
    int idWiersza(int wiersz) const override
    {
        const QVector<WierszEtapu> &w = m_listy->wiersze(m_etap);
        return wiersz >= 1 && wiersz <= w.size() ? w.at(wiersz - 1).id : 0;
    }
    void wybierzWiersz(int wiersz) override { m_listy->wybierzZMapy(m_etap, wiersz); }
    int wybranyWiersz() const override { return m_listy->wybranyWiersz(m_etap); }
    int wierszObiektu(int numer) const override { return m_listy->wierszPinezki(m_etap, numer); }
    bool aktualna() override { return m_listy->aktualne(m_etap); }
    void pokazStrone() override { m_listy->pokazStrone(m_etap); }
    const QComboBox *pojazdyZMiejscem(const QString &co, const QVariant &grupa) override
    {
        return m_listy->pojazdyZMiejscem(m_etap, co, grupa);
    }
    std::optional<map::WierszNaLiscie> wierszListy(int wiersz) const override
    {
        const QVector<WierszEtapu> &w = m_listy->wiersze(m_etap);
        if (wiersz < 1 || wiersz > w.size())
            return std::nullopt;
        const WierszEtapu &r = w.at(wiersz - 1);
        // The row as shown now: booking ID, the list's date, the run, the vehicle ID of the leg as
        // read, and the handed-over flag. przydzielZMapy later compares the stored booking with
        // this snapshot.
        return map::WierszNaLiscie{r.id, m_listy->dataListy(m_etap), etap(m_etap).tempKraj,
                                   r.auto_.toInt(), r.przekaz};
    }
    bool przydziel(const map::WierszNaLiscie &pokazany, const QString &wpis) override
    {
        return m_listy->przydzielZMapy(m_etap, pokazany, wpis);
    }
    // The lists are read again after a refusal, passing ID 0 as the booking to look for.
    void poOdmowie() override { m_listy->odswiezPoOdmowie(m_etap, 0); }
    void odczytajWiersze(const QVector<int> &ids, bool zKomorkami) override
    {
        m_listy->odczytajWiersze(m_etap, ids, zKomorkami);
    }

private:
    ListyEtapow *m_listy;
    int m_etap;
};

} // namespace

ListyEtapow::ListyEtapow(mainwindow::OknoGlowne &okno)
    : QObject(okno.T2), m_okno(okno), m_t2(*planning::T2(okno))
{
    setObjectName(QStringLiteral("ListyEtapow"));
    // The lists are indexed by stage number, 1 to 4.
    m_listy[1].grid = m_t2.Grid3;
    m_listy[1].picker = m_t2.XPCombo7;
    m_listy[1].obciazenie = m_t2.Grid5;
    m_listy[2].grid = m_t2.Grid4;
    m_listy[2].picker = m_t2.XPCombo8;
    m_listy[2].obciazenie = m_t2.Grid6;
    m_listy[3].grid = m_t2.Grid10;
    m_listy[3].picker = m_t2.XPCombo22;
    m_listy[3].obciazenie = m_t2.Grid12;
    m_listy[4].grid = m_t2.Grid11;
    m_listy[4].picker = m_t2.XPCombo21;
    m_listy[4].obciazenie = m_t2.Grid13;
    zbudujKontrolki();
    // Only stages 1 and 3 show a total. The boxes exist only after zbudujKontrolki, so this must
    // follow it.
    m_listy[1].suma = XPText3;
    m_listy[3].suma = XPText6;
    // ustawSiatke and polaczZdarzenia run for every stage before anything is read.
    for (int e = 1; e <= 4; ++e) {
        ustawSiatke(m_listy[e], e);
        polaczZdarzenia(e);
        m_naMapie[e] = new EtapNaMapie(this, e);
    }
    // The filter rows under the lists of stages 1 and 3 follow their list's width from the
    // start, not only once a date has filled (and shown) the list: their bars tell.
    for (QWidget *pasek : {m_t2.XPCombo3->parentWidget(), m_t2.XPCombo13->parentWidget()})
        if (pasek)
            pasek->installEventFilter(this);
}

ListyEtapow *ListyEtapow::z(mainwindow::OknoGlowne &okno)
{
    // Only a direct child of T2 counts. The result is null when there is no T2 or none has been
    // built yet, and ZbudujPlanowanieTab uses that to build the objects once.
    return okno.T2 ? planning::T2(okno)->findChild<ListyEtapow *>(QStringLiteral("ListyEtapow"),
                                                       Qt::FindDirectChildrenOnly)
                   : nullptr;
}

QTableWidget *ListyEtapow::lista(int e) const
{
    // etap maps any number outside 1 to 4 to stage 1, so these accessors always reach a list.
    return m_listy[etap(e).nr].grid;
}

QComboBox *ListyEtapow::picker(int e) const
{
    return m_listy[etap(e).nr].picker;
}

QTableWidget *ListyEtapow::siatkaObciazenia(int e) const
{
    return m_listy[etap(e).nr].obciazenie;
}

const QVector<WierszEtapu> &ListyEtapow::wiersze(int e) const
{
    return m_listy[etap(e).nr].wiersze;
}

// --- Construction ----------------------------------------------------------------------------

void ListyEtapow::zbudujKontrolki()
{
    // The date boxes give room to their calendar icons.
    for (QLineEdit *pole : {m_t2.XPText2, m_t2.XPText12}) {
        pole->setAlignment(Qt::AlignCenter);
        // Ten characters fit a "yyyy-MM-dd" date.
        pole->setMaxLength(10);
        mainwindow::ustawGeometrieTwips(pole, QRectF(60, 390, 1110, 315));
    }
    Image7 = mainwindow::utworzIkone(m_t2.P5, QStringLiteral("Image7"),
                                     QStyle::SP_FileDialogDetailedView, QStringLiteral("Wskaż datę"),
                                     QRectF(1185, 390, 285, 315));
    Image8 = mainwindow::utworzIkone(m_t2.P21, QStringLiteral("Image8"),
                                     QStyle::SP_FileDialogDetailedView, QStringLiteral("Wskaż datę"),
                                     QRectF(1185, 390, 285, 315));
    auto suma = [](QWidget *pasek, const QString &nazwa) {
        QLineEdit *e = mainwindow::utworzPoleTekstu(pasek, nazwa, QRectF(2300, 30, 600, 315), true);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    XPText3 = suma(m_t2.P7, QStringLiteral("XPText3"));
    XPText6 = suma(m_t2.P14, QStringLiteral("XPText6"));
    connect(Image7, &QToolButton::clicked, this, &ListyEtapow::Image7_Click);
    connect(Image8, &QToolButton::clicked, this, &ListyEtapow::Image8_Click);
}

void ListyEtapow::ustawSiatke(Lista &l, int e)
{
    Q_UNUSED(e);
    QTableWidget *g = l.grid;
    // The delegate is parented to the grid.
    g->setItemDelegate(new lists::RysowanieKomorek(g));
    load::uzyjNaglowkaZObrazkami(g);
    g->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The columns are sized to the list's width; the picker stands over the last one.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setMinimumSectionSize(1);
    // Rows are exactly as high as the picker, so the picker covers one row's Auto cell.
    g->verticalHeader()->setDefaultSectionSize(px(kWysokoscPickera));
    QHeaderView *naglowek = g->horizontalHeader();
    naglowek->setMinimumSectionSize(0);
    naglowek->setHighlightSections(false);
    naglowek->setSectionsClickable(false);
    naglowek->setFixedHeight(px(kWysokoscPickera));
    g->setFont(mainwindow::czcionkaOkna(8.25));
    naglowek->setFont(mainwindow::czcionkaOkna(8.25));
    g->setWordWrap(false);
    g->setTabKeyNavigation(false);
    QPalette pal = g->palette();
    // The selected row is green with white text, whether the list has focus or not.
    for (auto grupa : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grupa, QPalette::Highlight, kZielony);
        pal.setColor(grupa, QPalette::HighlightedText, Qt::white);
    }
    g->setPalette(pal);
    g->setColumnCount(7);
    const QStringList naglowki = {QStringLiteral("Lp"), QStringLiteral("Kto"), QString(),
                                  QString(), QString(), QStringLiteral("Lokalizacja"),
                                  QStringLiteral("Auto")};
    const mainwindow::Obrazek obrazki[] = {mainwindow::Obrazek::Image10,
                                           mainwindow::Obrazek::Image11,
                                           mainwindow::Obrazek::Image28};
    for (int c = 0; c < 7; ++c) {
        auto *h = new QTableWidgetItem(naglowki.at(c));
        // The pictures fit the header row, which is as high as the picker.
        const int bok = px(kWysokoscPickera) - 2;
        // Columns 2 to 4 show Image10, Image11 and Image28 in place of header text.
        if (c >= 2 && c <= 4)
            h->setData(Qt::DecorationRole,
                       mainwindow::obrazek(obrazki[c - 2])
                           .scaled(bok, bok, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        g->setHorizontalHeaderItem(c, h);
    }
    // The list stays hidden until WypGrid fills it.
    g->hide();

    // The picker: one bar with the selected row; chosen from, never typed into. Its text may be
    // a bare registration that is none of its entries, so it is an edit box nobody can type in.
    QComboBox *p = l.picker;
    p->setEditable(true);
    p->setInsertPolicy(QComboBox::NoInsert);
    p->lineEdit()->setReadOnly(true);
    p->setFont(mainwindow::czcionkaOkna(9.75));
    QPalette pp = p->palette();
    for (auto grupa : {QPalette::Active, QPalette::Inactive}) {
        // The picker is green, and its texts take the palette's highlighted-text colour.
        for (auto rola : {QPalette::Base, QPalette::Button, QPalette::Window})
            pp.setColor(grupa, rola, kZielony);
        for (auto rola : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            pp.setColor(grupa, rola, pp.color(grupa, QPalette::HighlightedText));
    }
    p->setPalette(pp);
    p->lineEdit()->setPalette(pp);
    // The event filter swallows keys and turns a press on the edit box into opening the list.
    p->installEventFilter(this);
    p->lineEdit()->installEventFilter(this);
    p->hide();
}

void ListyEtapow::polaczZdarzenia(int e)
{
    Lista &l = m_listy[e];
    // Presses on the viewport set nacisk, which the two handlers below use to run Grid_Click only
    // once.
    l.grid->viewport()->installEventFilter(this);
    // One selection per user action: a move of the current row (keys, a press on another row)
    // runs it once; the release of a press that moved the row does not run it again.
    connect(l.grid, &QTableWidget::currentCellChanged, this,
            [this, e](int wiersz, int, int poprzedni, int) {
                Lista &l = m_listy[e];
                // A change made by the code, a cleared selection, or a change of column only does
                // nothing.
                if (m_wstrzymane > 0 || wiersz < 0 || wiersz == poprzedni)
                    return;
                // When the row moved under a press, the cellClicked that follows on release sees
                // juzWybrano and does not run Grid_Click again.
                if (l.nacisk)
                    l.juzWybrano = true;
                Grid_Click(e);
            });
    connect(l.grid, &QTableWidget::cellClicked, this, [this, e](int, int) {
        Lista &l = m_listy[e];
        const bool juz = l.juzWybrano;
        l.nacisk = false;
        l.juzWybrano = false;
        // A click on the row that is already current sends no currentCellChanged, so Grid_Click
        // runs here instead.
        if (!juz && m_wstrzymane == 0)
            Grid_Click(e);
    });
    connect(l.grid, &QTableWidget::cellDoubleClicked, this, [this, e](int, int) {
        Grid_DblClick(e);
    });
    connect(l.grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, e](int) { Grid_Scroll(e); });
    // activated is sent only for a choice made in the list. setEditText does not send it, so
    // Grid_Click's own text never triggers an assignment.
    connect(l.picker, &QComboBox::activated, this,
            [this, e](int i) { XPCombo_Click(e, m_listy[e].picker->itemText(i)); });
}

bool ListyEtapow::eventFilter(QObject *watched, QEvent *event)
{
    // Also when shown, and once the window's layout has run, which puts the filter boxes at
    // their design spots.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        for (int e : {1, 3})
            if (watched == (e == 1 ? m_t2.XPCombo3 : m_t2.XPCombo13)->parentWidget())
                QTimer::singleShot(0, this, [this, e] {
                    ulozFiltry(e,
                               szerokoscW(mainwindow::geometriaTwips(m_listy[e].grid).width()),
                               core::pixelsToTwips(px(kWysokoscPickera)));
                });
    }
    for (int e = 1; e <= 4; ++e) {
        Lista &l = m_listy[e];
        if (watched == l.grid->viewport() && event->type() == QEvent::MouseButtonPress) {
            // A new press clears what an earlier press left behind.
            l.nacisk = true;
            l.juzWybrano = false;
        } else if (watched == l.picker || watched == l.picker->lineEdit()) {
            // Swallowing keys and input method events keeps the picker from being typed into.
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
                return true;
            if (watched == l.picker->lineEdit() && event->type() == QEvent::MouseButtonPress) {
                l.picker->showPopup();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Values of the window -------------------------------------------------------------------

int &ListyEtapow::zapamietanyWiersz(int e)
{
    // Each stage has its own remembered row. Any other number goes to stage 1.
    mainwindow::StanOkna &s = m_okno.stan;
    switch (e) {
    case 2:
        return s.WierszEtapu2;
    case 3:
        return s.WierszEtapu3;
    case 4:
        return s.WierszEtapu4;
    default:
        return s.WierszEtapu1;
    }
}

QString ListyEtapow::dataEtapu(int e) const
{
    // Stages 1 and 2 read the outbound date box, and stages 3 and 4 read the return date box.
    return (e <= 2 ? m_t2.XPText2 : m_t2.XPText12)->text();
}

// --- Filling ---------------------------------------------------------------------------------

void ListyEtapow::wypiszWiersz(QTableWidget *g, int wiersz, const WierszEtapu &w)
{
    const KomorkiWiersza k = komorki(w, mainwindow::mainState().MapaAktywna);
    // The Lp cell shows the 1-based row number and carries the booking ID under kRolaId.
    auto *lp = new QTableWidgetItem(QString::number(wiersz + 1));
    lp->setData(lists::kRolaId, w.id);
    if (k.przekazany)
        lp->setBackground(kPrzekazany);
    g->setItem(wiersz, 0, lp);
    const QString teksty[] = {k.kto, k.osoby, k.paczki, k.zwierzeta, k.miejsce, k.pojazd};
    for (int c = 1; c <= 6; ++c) {
        auto *i = new QTableWidgetItem(teksty[c - 1]);
        // The three count columns are centred; the other columns are left-aligned.
        i->setTextAlignment(c >= 2 && c <= 4 ? Qt::AlignCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter);
        g->setItem(wiersz, c, i);
    }
}

void ListyEtapow::WypGrid(int nr)
{
    const Etap e = etap(nr);
    Lista &l = m_listy[e.nr];
    QTableWidget *g = l.grid;
    // Selection signals are ignored while the list is emptied and refilled.
    ++m_wstrzymane;
    g->hide();
    l.picker->hide();
    g->setRowCount(0);
    g->setColumnCount(7);

    // Stages 1 and 2 take the outbound run's condition, and stages 3 and 4 the return run's.
    const core::Warunek &filtr = e.tempKraj == 0 ? m_okno.stan.FiltrWyjazdu
                                                 : m_okno.stan.FiltrPowrotu;
    // A stale day file is built again before the list is read, so that the list's IDs belong
    // to the build it records.
    core::BazaDniaGotowa();
    // The build is recorded after BazaDniaGotowa, so aktualne can compare it with any later build.
    l.budowa = planning::planningState().BudowaBazyDnia;
    l.data = dataEtapu(e.nr);
    QString blad;
    // After a failure the message is shown, and any rows read before the failure stay in the list.
    if (!wczytajWiersze(zapytanieListy(e, l.data, filtr), l.wiersze, &blad))
        core::Komunikat(QStringLiteral("Nie udało się wczytać listy etapu %1.").arg(e.nr) + kCr +
                            core::liniaOpisuBledu(blad),
                        2, 16);
    // A vehicle another desk added after this desk read its vehicles is read with them, so that
    // its load and its place in the pickers show.
    QVariantList pojazdy;
    for (const WierszEtapu &w : std::as_const(l.wiersze))
        pojazdy << w.auto_;
    mainwindow::slownikZawiera(mainwindow::Slownik::Pojazdy, pojazdy);
    // An empty list hides its load grid and the lists of the order page. The grid and picker stay
    // hidden, and no row is selected.
    if (l.wiersze.isEmpty()) {
        l.obciazenie->hide();
        for (QTableWidget *lista : stronaKolejnosci(m_okno).listy)
            if (lista)
                lista->hide();
        --m_wstrzymane;
        return;
    }

    g->setUpdatesEnabled(false);
    const int n = int(l.wiersze.size());
    g->setRowCount(n);
    for (int i = 0; i < n; ++i)
        wypiszWiersz(g, i, l.wiersze.at(i));

    const double w = szerokoscW(mainwindow::geometriaTwips(g).width());
    // The header is fixed to the picker's height, so the three count columns come out square.
    const double kwadrat = core::pixelsToTwips(g->horizontalHeader()->height());
    // With w 2000 and kwadrat 300 the widths are 500, 2000, 300, 300, 300, 4000 and 2000 twips.
    const double szerokosci[] = {500, w, kwadrat, kwadrat, kwadrat, 2 * w, kSzerokoscPickera};
    for (int c = 0; c < 7; ++c)
        g->setColumnWidth(c, px(szerokosci[c]));
    if (e.zSuma) {
        ulozFiltry(e.nr, w, kwadrat);
        l.suma->setText(QString::number(suma(l.wiersze)));
    }
    g->verticalHeader()->setDefaultSectionSize(px(kWysokoscPickera));
    g->horizontalHeader()->setFixedHeight(px(kWysokoscPickera));

    obciazenia(e.nr);
    l.obciazenie->show();
    g->setUpdatesEnabled(true);
    g->show();
    // Row 1 is selected while signals are still ignored. The Grid_Click after the counter drops
    // does the selection work once.
    ustawBiezacy(e.nr, 1);
    g->scrollToTop();
    --m_wstrzymane;
    Grid_Click(e.nr);
}

void ListyEtapow::ulozFiltry(int nr, double w, double kwadrat)
{
    // Only stage 1 lays out the outbound row. Any other number, stage 3 in practice, lays out the
    // return row.
    const bool wyjazd = nr == 1;
    QLineEdit *suma = wyjazd ? XPText3 : XPText6;
    QComboBox *kraj = wyjazd ? m_t2.XPCombo3 : m_t2.XPCombo13;
    QComboBox *region = wyjazd ? m_t2.XPCombo4 : m_t2.XPCombo14;
    QComboBox *grupa = wyjazd ? m_t2.XPCombo23 : m_t2.XPCombo25;
    QComboBox *dol = wyjazd ? m_t2.XPCombo6 : m_t2.XPCombo16;
    QComboBox *gora = wyjazd ? m_t2.XPCombo9 : m_t2.XPCombo10;
    QComboBox *rodzaj = wyjazd ? m_t2.XPCombo5 : m_t2.XPCombo15;
    // The group filter buttons and the panel of the filter buttons, once they are built.
    auto kontrolka = [this](const QString &nazwa) { return m_t2.findChild<QWidget *>(nazwa); };
    // Buttons (0) and (1) belong to the outbound row, and (2) and (3) to the return row. A control
    // not yet built is null: it is skipped, and its width counts as 0.
    QWidget *przyciskGora = kontrolka(QStringLiteral("XPButton40(%1)").arg(wyjazd ? 0 : 2));
    QWidget *przyciskDol = kontrolka(QStringLiteral("XPButton40(%1)").arg(wyjazd ? 1 : 3));
    QWidget *panel = kontrolka(wyjazd ? QStringLiteral("Picture1") : QStringLiteral("Picture4"));

    auto szer = [](QWidget *k) { return k ? mainwindow::geometriaTwips(k).width() : 0.0; };
    const UkladFiltrow u = ukladFiltrow(w, kwadrat, szer(suma), szer(grupa), szer(przyciskGora),
                                        szer(rodzaj));
    // Both edges on whole pixels: rounded apart, a box and the next one shared a pixel.
    auto poloz = [](QWidget *k, double lewa, double szerokosc = -1) {
        if (!k)
            return;
        QRectF r = mainwindow::geometriaTwips(k);
        const double prawa = lewa + (szerokosc >= 0 ? szerokosc : r.width());
        // Both edges go through whole pixels on their own, so the right edge of one box is the
        // left edge of the next.
        const double l = core::pixelsToTwips(px(lewa));
        r.moveLeft(l);
        r.setWidth(core::pixelsToTwips(px(prawa)) - l);
        mainwindow::ustawGeometrieTwips(k, r);
    };
    poloz(suma, u.suma);
    poloz(kraj, u.kraj, u.szerokoscKraju);
    poloz(region, u.region, u.szerokoscKraju);
    poloz(grupa, u.grupa);
    poloz(dol, u.pojazd, u.szerokoscPojazdu);
    poloz(gora, u.pojazd, u.szerokoscPojazdu);
    poloz(przyciskGora, u.przycisk);
    poloz(przyciskDol, u.przycisk);
    poloz(panel, u.panel);
    poloz(rodzaj, u.rodzaj);
}

// --- Selecting a row -------------------------------------------------------------------------

void ListyEtapow::ustawBiezacy(int nr, int wiersz)
{
    QTableWidget *g = m_listy[nr].grid;
    // Signals are ignored here, so setting the current cell never runs Grid_Click.
    ++m_wstrzymane;
    g->setCurrentCell(wiersz - 1, 1);
    --m_wstrzymane;
}

bool ListyEtapow::wWidoku(int nr, int wiersz) const
{
    const QTableWidget *g = m_listy[nr].grid;
    const QRect r = g->visualRect(g->model()->index(wiersz - 1, 1));
    // Only a cell lying wholly inside the viewport counts. A row that is cut off counts as out of
    // view.
    return r.isValid() && g->viewport()->rect().contains(r);
}

void ListyEtapow::umiescPicker(int nr, int wiersz)
{
    const Lista &l = m_listy[nr];
    const QRect komorka = l.grid->visualRect(l.grid->model()->index(wiersz - 1, 6));
    // The picker is placed at the top-left of the row's Auto cell, in the coordinates of the
    // picker's parent.
    const QPoint lg = l.grid->viewport()->mapTo(l.picker->parentWidget(), komorka.topLeft());
    // Never over the list's scroll bar.
    const int szerokosc = qMin(px(kSzerokoscPickera), l.grid->viewport()->width() - komorka.left());
    l.picker->setGeometry(lg.x(), lg.y(), qMax(1, szerokosc), px(kWysokoscPickera));
    l.picker->raise();
}

void ListyEtapow::Grid_Click(int nr)
{
    const Etap e = etap(nr);
    Lista &l = m_listy[e.nr];
    QTableWidget *g = l.grid;
    if (l.wiersze.isEmpty())
        return;
    // The current row is clamped to the rows held, so no current row (-1) gives row 1.
    const int r = qBound(1, g->currentRow() + 1, int(l.wiersze.size()));
    zapamietanyWiersz(e.nr) = r;
    // The row is a copy, because the calls below can read the lists again.
    const WierszEtapu w = l.wiersze.at(r - 1);
    ustawBiezacy(e.nr, r);
    if (!wWidoku(e.nr, r)) {
        ++m_wstrzymane;
        g->scrollTo(g->model()->index(r - 1, 1), QAbstractItemView::PositionAtTop);
        --m_wstrzymane;
    }

    Lista &p = m_listy[e.partner];
    // The stage 3 list leads its partner only while the stage 4 list is shown.
    const bool zPartnerem = (e.nr != 3 || !p.grid->isHidden()) && r <= p.wiersze.size();
    auto partner = [&] {
        // Once the partner is on row r, its own Grid_Click finds this list already on r and stops
        // there, so the two lists lead each other once.
        if (zPartnerem && p.grid->currentRow() + 1 != r) {
            ustawBiezacy(e.partner, r);
            Grid_Click(e.partner);
        }
    };
    const mainwindow::MainState &ms = mainwindow::mainState();
    auto mapa = [&] {
        // The map shows the place only when it is active and showing this stage.
        if (ms.MapaAktywna && map::mapState().TrybMapy == e.nr)
            map::PokazNaMapie(w.lokalizacja, true, 5, false);
    };

    // A handed-over booking gets no picker and no vehicle offer, though the partner and the map
    // still follow.
    if (w.przekaz == 1) {
        l.picker->hide();
        partner();
        mapa();
        return;
    }
    // The leading number of the P2P setting is the multiplier of IloscDB for bookings that are not
    // "O".
    const Potrzeby potrzebne =
        potrzeby(w, mainwindow::liczbaZPoczatku(mainwindow::ustawienie(QStringLiteral("P2P"))
                                                    .toString()));
    // The needs are kept in the main state before the offer is built.
    mainwindow::mainState().PotrzebneMiejsca = potrzebne.miejsca;
    mainwindow::mainState().PotrzebnePaczki = potrzebne.paczki;
    umiescPicker(e.nr, r);
    l.picker->show();
    if (!p.grid->isHidden())
        p.picker->show();
    // The offer is built in Combo1 from the booking's kind, its group and the stage's load
    // columns, then copied into the picker.
    m_okno.WypAuta(w.co, w.grupa, e.kolumnaOsob, e.kolumnaPaczek);
    core::KopiujCombo(l.picker, m_okno.Combo1);
    // The picker shows the Auto cell as written. It may be a bare registration that is none of the
    // entries.
    const QString pojazd = tekstKomorki(g, r - 1, 6);
    l.picker->setEditText(pojazd);
    partner();
    // The load grid scrolls to the row of the vehicle shown.
    if (!pojazd.isEmpty())
        przewinObciazenie(e.nr, pojazd);
    mapa();
}

void ListyEtapow::Grid_DblClick(int nr)
{
    // The flag is set only for the duration of this one selection.
    map::mapState().PodwojneKlikniecie = true;
    Grid_Click(nr);
    map::mapState().PodwojneKlikniecie = false;
}

void ListyEtapow::Grid_Scroll(int nr)
{
    Lista &l = m_listy[etap(nr).nr];
    // Scrolling done by the code, or on an empty or hidden list, leaves the picker alone.
    if (m_wstrzymane > 0 || l.wiersze.isEmpty() || l.grid->isHidden())
        return;
    const int r = l.grid->currentRow() + 1;
    if (r < 1 || r > l.wiersze.size())
        return;
    // A handed-over booking keeps its picker hidden, scrolled or not.
    const bool pokaz = wWidoku(nr, r) && l.wiersze.at(r - 1).przekaz != 1;
    if (pokaz)
        umiescPicker(nr, r);
    l.picker->setVisible(pokaz);
}

void ListyEtapow::przewinObciazenie(int nr, const QString &rejestracja)
{
    QTableWidget *o = m_listy[nr].obciazenie;
    QStringList etykiety;
    for (int i = 0; i < o->rowCount(); ++i)
        etykiety << tekstKomorki(o, i, 1);
    const int i = wierszPojazdu(etykiety, rejestracja);
    if (i < 0)
        return;
    const QRect r = o->visualRect(o->model()->index(i, 1));
    if (!r.isValid() || !o->viewport()->rect().contains(r))
        o->scrollTo(o->model()->index(i, 1), QAbstractItemView::PositionAtTop);
}

// --- Assigning -------------------------------------------------------------------------------

void ListyEtapow::odczytajPonownie(int nr, int id, bool zKomorkami)
{
    Lista &l = m_listy[nr];
    QVector<WierszEtapu> odczytane;
    QString blad;
    // A failed read, or a booking that no longer exists, leaves the row as it was.
    if (!wczytajWiersze(zapytanieWiersza(etap(nr), id), odczytane, &blad) || odczytane.isEmpty())
        return;
    // Every row holding the ID is replaced, not only the first.
    for (int i = 0; i < l.wiersze.size(); ++i) {
        if (l.wiersze.at(i).id != id)
            continue;
        WierszEtapu w = odczytane.first();
        if (!zKomorkami) {
            // A write from the row compares with what the row shows: its cells are not
            // rewritten, so neither are the values behind them.
            const WierszEtapu &pokazany = l.wiersze.at(i);
            w.auto_ = pokazany.auto_;
            w.rejestracja = pokazany.rejestracja;
            w.przekaz = pokazany.przekaz;
        }
        // The row is taken as stored. Without zKomorkami the leg, plate and handed-over flag are
        // kept as shown.
        l.wiersze[i] = w;
        if (zKomorkami)
            wypiszWiersz(l.grid, i, l.wiersze.at(i));
    }
}

void ListyEtapow::odczytajWiersze(int nr, const QVector<int> &ids, bool zKomorkami)
{
    const Etap e = etap(nr);
    // Each booking is read again in both lists of its direction.
    for (int id : ids) {
        odczytajPonownie(e.nr, id, zKomorkami);
        odczytajPonownie(e.partner, id, zKomorkami);
    }
}

void ListyEtapow::XPCombo_Click(int nr, const QString &wpis)
{
    const Etap e = etap(nr);
    Lista &l = m_listy[e.nr];
    const int r = l.grid->currentRow() + 1;
    // aktualne may read every list again, in which case this click is dropped.
    if (r < 1 || r > l.wiersze.size() || !aktualne())
        return;
    const WierszEtapu w = l.wiersze.at(r - 1);
    // przydzielWiersz has already shown any messages and made any refresh after a refusal.
    const WynikPrzydzialu wynik = przydzielWiersz(e, r, wpis);
    // A refusal read the lists again and selected the booking's row anew.
    if (wynik.odmowa() || wynik.bazaDniaOdnowiona)
        return;
    if (wynik.zapisano) {
        if (QTableWidgetItem *k = l.grid->item(r - 1, 6))
            k->setText(rejestracjaZWpisu(wpis));
        // The row chosen in shows what is stored; the partner's rows keep their cells and the
        // values behind them, and take the rest as now stored.
        odczytajPonownie(e.nr, w.id, true);
        odczytajPonownie(e.partner, w.id, false);
        // When the vehicle is cleared from the stage the map shows, a pin is added with the row's
        // Lp text and the booking's kind.
        if (wpis.isEmpty() && mainwindow::mainState().MapaAktywna &&
            map::mapState().TrybMapy == e.nr && mainwindow::rozszerzenia().DodajPinezke)
            mainwindow::rozszerzenia().DodajPinezke(w.lokalizacja, false, true,
                                                    tekstKomorki(l.grid, r - 1, 0), w.co);
        obciazenia(e.nr);
    }
    // The picker shows the row's stored vehicle again, and the offer under the loads.
    Grid_Click(e.nr);
}

void ListyEtapow::odczytajStrone(int nr, int id)
{
    const Etap e = etap(nr);
    // Stage 4 gives 3, so stages 3 and 4 are read, the earlier stage first.
    const int gorna = qMin(e.nr, e.partner);
    WypGrid(gorna);
    WypGrid(gorna + 1);
    const QVector<WierszEtapu> &w = m_listy[e.nr].wiersze;
    // The booking's row is selected again. If it is gone, the first row that WypGrid selected
    // stays.
    for (int i = 0; i < w.size(); ++i)
        if (w.at(i).id == id) {
            ustawBiezacy(e.nr, i + 1);
            Grid_Click(e.nr);
            break;
        }
}

void ListyEtapow::odswiezPoOdmowie(int nr, int id)
{
    const Etap e = etap(nr);
    // Those of the day file's rows too: a booking another desk moved away is removed there.
    const WynikDnia d =
        odswiezWybor({QStringLiteral("Data=? AND TempKraj=?"), {m_listy[e.nr].data, e.tempKraj}});
    if (!d.ok)
        core::state().BazaDniaNieaktualna = true;
    odczytajStrone(e.nr, id);
    // A list that has rows reads its loads with them; one left empty does not, and the loads
    // of its date would keep the bookings another desk moved away.
    obciazenia(e.nr);
}

QString ListyEtapow::dataListy(int nr) const
{
    return m_listy[etap(nr).nr].data;
}

int ListyEtapow::wierszZgloszenia(int nr, int id) const
{
    const QVector<WierszEtapu> &w = m_listy[etap(nr).nr].wiersze;
    for (int i = 0; i < w.size(); ++i)
        if (w.at(i).id == id)
            return i + 1;
    return 0;
}

WynikPrzydzialu ListyEtapow::przydzielWiersz(const Etap &e, int r, const QString &wpis)
{
    const Lista &l = m_listy[e.nr];
    const WierszEtapu w = l.wiersze.at(r - 1);
    // The snapshot is the list's row as last read: its leg's vehicle and its handed-over flag.
    return przydzielPokazany(e, {w.id, l.data, e.tempKraj, w.auto_.toInt(), w.przekaz}, wpis);
}

WynikPrzydzialu ListyEtapow::przydzielPokazany(const Etap &e, const map::WierszNaLiscie &p,
                                               const QString &wpis)
{
    const WynikPrzydzialu wynik =
        przydzielRazem(e, p.id, wpis, p.data, PokazanyWiersz{p.pojazd, p.przekaz});
    pokazWynik(e, wynik, p.id, wpis);
    return wynik;
}

void ListyEtapow::odczytajWszystkie()
{
    for (int e = 1; e <= 4; ++e)
        WypGrid(e);
}

bool ListyEtapow::aktualne(int nr)
{
    if (!core::BazaDniaGotowa())
        return true; // no day file to act on: the write's own gate answers
    const int teraz = planning::planningState().BudowaBazyDnia;
    bool zgodne = true;
    // Every list must be of the current build, and the given stage's pins too.
    for (int e = 1; e <= 4; ++e)
        zgodne = zgodne && m_listy[e].budowa == teraz;
    if (nr >= 1 && nr <= 4)
        zgodne = zgodne && m_listy[nr].budowaPinezek == teraz;
    if (zgodne)
        return true;
    // All four lists are read again and the operator is told to repeat the command. The false
    // stops the caller's action.
    odczytajWszystkie();
    core::Komunikat(kListyOdczytane, 2, 48);
    return false;
}

void ListyEtapow::pinezkiNaMapie(int nr, const QVector<int> &ids)
{
    Lista &l = m_listy[etap(nr).nr];
    l.pinezki = ids;
    // The pins belong to the build of the rows they were made from, so aktualne refuses pins from
    // an older build.
    l.budowaPinezek = l.budowa;
}

int ListyEtapow::wierszPinezki(int nr, int numer) const
{
    const Lista &l = m_listy[etap(nr).nr];
    // Pin numbers count from 1. An out-of-range number, or a booking no longer listed, gives 0.
    if (numer < 1 || numer > l.pinezki.size())
        return 0;
    const int id = l.pinezki.at(numer - 1);
    for (int i = 0; i < l.wiersze.size(); ++i)
        if (l.wiersze.at(i).id == id)
            return i + 1;
    return 0;
}

void ListyEtapow::pokazWynik(const Etap &e, const WynikPrzydzialu &wynik, int id,
                             const QString &wpis)
{
    // The IDs the lists hold are from before the day file was built again.
    if (wynik.bazaDniaOdnowiona)
        odczytajWszystkie();
    // What this desk showed was behind the main database: the day rows of the list's date,
    // the lists and the loads show what is stored, whatever the cause.
    if (wynik.odmowa())
        odswiezPoOdmowie(e.nr, id);
    // Only one of these three messages is shown: deleted first, then moved, then changed.
    if (wynik.zmienionaGdzieIndziej)
        core::Komunikat(wynik.usunieta       ? kUsunietyGdzieIndziej
                        : wynik.przeniesiona ? kPrzeniesionyGdzieIndziej
                                             : kZmienionyGdzieIndziej,
                        2, 48);
    if (!wynik.blad.isEmpty())
        core::Komunikat(core::tekstBledu({false, wynik.numer, wynik.blad}), 2, 16);
    if (wynik.pojazdUsuniety)
        core::Komunikat(pojazdUsuniety(wpis), 2, 48);
    if (wynik.brakMiejsca)
        core::Komunikat(QStringLiteral("Pojazd nie ma już miejsca - zmieniono go na innym "
                                       "stanowisku. Obciążenia zostały odświeżone."),
                        2, 48);
}

void ListyEtapow::obciazenia(int nr)
{
    // Stages 1 to 3 use WypAuta5, WypAuta6 and WypAuta12. Any other number uses WypAuta13.
    switch (nr) {
    case 1:
        m_okno.WypAuta5();
        break;
    case 2:
        m_okno.WypAuta6();
        break;
    case 3:
        m_okno.WypAuta12();
        break;
    default:
        m_okno.WypAuta13();
        break;
    }
}

// --- The list on the map --------------------------------------------------------------------

map::ListaNaMapie *ListyEtapow::naMapie(int nr) const
{
    return m_naMapie[etap(nr).nr];
}

void ListyEtapow::wybierzZMapy(int nr, int wiersz)
{
    // The stage number is made valid first, so the row is remembered for the stage whose list is
    // selected.
    const int e = etap(nr).nr;
    Lista &l = m_listy[e];
    if (wiersz < 1 || wiersz > l.wiersze.size())
        return;
    zapamietanyWiersz(e) = wiersz;
    ++m_wstrzymane;
    // Signals are ignored, so a choice made on the map does not run Grid_Click back.
    map::zaznaczWiersz(l.grid, wiersz);
    --m_wstrzymane;
}

int ListyEtapow::wybranyWiersz(int nr) const
{
    const Lista &l = m_listy[etap(nr).nr];
    if (l.wiersze.isEmpty())
        return 0;
    // An empty list gives 0. Otherwise the current row is clamped to 1 through the row count.
    return qBound(1, l.grid->currentRow() + 1, int(l.wiersze.size()));
}

void ListyEtapow::pokazStrone(int nr)
{
    // The second main tab is shown, with the sub-tab of the stage's run.
    m_okno.SSTab1->setCurrentIndex(1);
    m_t2.SSTab2->setCurrentIndex(etap(nr).tempKraj == 0 ? 0 : 1);
}

const QComboBox *ListyEtapow::pojazdyZMiejscem(int nr, const QString &co, const QVariant &grupa)
{
    const Etap e = etap(nr);
    // All pickers are hidden. The offer is built in Combo1 for the map, which reads it from there.
    for (int i = 1; i <= 4; ++i)
        m_listy[i].picker->hide();
    m_okno.WypAuta(co, grupa, e.kolumnaOsob, e.kolumnaPaczek);
    core::KopiujCombo(m_listy[e.nr].picker, m_okno.Combo1);
    return m_okno.Combo1;
}

bool ListyEtapow::przydzielZMapy(int nr, const map::WierszNaLiscie &pokazany,
                                 const QString &wpis)
{
    const Etap e = etap(nr);
    // Lists or pins from an older day-file build stop the assignment, and every list is read
    // again.
    if (!aktualne(e.nr))
        return false;
    const int id = pokazany.id;
    // The booking picked on the map, compared with its row as the operator saw it at the
    // pick, not as a list read again since shows it (or no longer shows it): another desk's
    // change in between is refused and named, not written over.
    if (!przydzielPokazany(e, pokazany, wpis).zapisano)
        return false;
    // The row shows what is stored; the partner is read again after an assignment.
    odczytajPonownie(e.nr, id, true);
    // Clearing the vehicle does not read the partner again.
    if (!wpis.isEmpty())
        odczytajPonownie(e.partner, id, false);
    obciazenia(e.nr);
    return true;
}

// --- Planning dates --------------------------------------------------------------------------

namespace
{

QPoint miejsceKalendarza(const QWidget &okno)
{
    const QPoint lg = okno.frameGeometry().topLeft();
    // The calendar opens 1300 twips right of and 2330 below the window frame's top-left corner.
    return {core::pixelsToTwips(lg.x()) + 1300, core::pixelsToTwips(lg.y()) + 2330};
}

// After a picker closes: the map's pushpins go and the accepted flag is reset.
void zamknijKalendarz()
{
    if (mainwindow::mainState().MapaAktywna)
        map::CzyscPinezki();
    core::state().WynikOK = 0;
}

bool innaParaDat(const QString &wyjazd, const QString &powrot)
{
    // A stale or missing day file counts as built for no dates.
    return !planning::bazaDniaDla(wyjazd, powrot);
}

} // namespace

void ListyEtapow::Image7_Click()
{
    // An accepted outbound date is copied to the order page. The return date becomes that date
    // plus the leading number of DniPo in days: 3 gives three days later.
    if (core::WybierzDate(m_t2.XPText2, QStringLiteral("Wyjazd"), miejsceKalendarza(m_okno))) {
        map::mapState().TrybMapy = 0;
        const QString wyjazd = m_t2.XPText2->text();
        if (QLineEdit *data = stronaKolejnosci(m_okno).data)
            data->setText(wyjazd);
        const int dni = mainwindow::liczbaZPoczatku(
            mainwindow::ustawienie(QStringLiteral("DniPo")).toString());
        const QDate d = QDate::fromString(wyjazd, QStringLiteral("yyyy-MM-dd"));
        m_t2.XPText12->setText(d.addDays(dni).toString(QStringLiteral("yyyy-MM-dd")));
        // The dates are refreshed only when the day file was not built for this pair.
        if (innaParaDat(wyjazd, m_t2.XPText12->text()))
            OdswiezPoZmianieDat(m_okno);
    }
    // The flag is reset and the pins cleared whether or not a date was picked.
    zamknijKalendarz();
}

void ListyEtapow::Image8_Click()
{
    // The picker works on a copy, so that a refused date never reaches the box.
    QLineEdit wybor;
    wybor.setText(m_t2.XPText12->text());
    if (core::WybierzDate(&wybor, QStringLiteral("Powrót"), miejsceKalendarza(m_okno))) {
        const QString powrot = wybor.text();
        const QString wyjazd = m_t2.XPText2->text();
        // The dates are compared as text. An empty outbound date also refuses the return date.
        if (wyjazd.isEmpty() || powrot < wyjazd) {
            core::Komunikat(QStringLiteral("POWRÓT z trasy nie może nastąpić przed WYJAZDEM !"), 2,
                            16);
        } else {
            map::mapState().TrybMapy = 0;
            m_t2.XPText12->setText(powrot);
            if (innaParaDat(wyjazd, powrot))
                OdswiezPoZmianieDat(m_okno);
        }
    }
    zamknijKalendarz();
}

// --- Seams -----------------------------------------------------------------------------------

void podlaczPlanowanie(mainwindow::Rozszerzenia &r)
{
    using mainwindow::OknoGlowne;
    r.ZbudujPlanowanieTab = [](OknoGlowne &t) {
        // The three planning objects are built only on the first call for a window.
        if (!ListyEtapow::z(t)) {
            new ListyEtapow(t);
            new PasekFiltrow(t);
            new PoleceniaEtapow(t);
        }
    };
    auto wypelnij = [](int nr) {
        return [nr](OknoGlowne &t) {
            if (ListyEtapow *l = ListyEtapow::z(t))
                l->WypGrid(nr);
        };
    };
    // Stages 1 to 4 fill Grid3, Grid4, Grid10 and Grid11.
    r.WypGrid3 = wypelnij(1);
    r.WypGrid4 = wypelnij(2);
    r.WypGrid10 = wypelnij(3);
    r.WypGrid11 = wypelnij(4);
    r.VirtualGrid = [](OknoGlowne &t) { VirtualGrid(t); };
    r.WypelnijDatyPowrotu = [](OknoGlowne &t) { WypelnijDatyPowrotu(t); };
    r.WejscieNaPlanowanie = [](OknoGlowne &t) { OdswiezDzien(t); };
}

} // namespace planning
