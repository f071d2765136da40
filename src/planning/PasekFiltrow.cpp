/*
 * Builds the planning page's filter bar and turns each user action on it into a stage-list
 * condition. The constructor adds the clear, switch and combined-filter buttons in two panels, the
 * four group buttons beside the vehicle boxes, and the load-grid and Grid12 shortcuts, then maps
 * the twelve filter boxes to their field and run in m_pola. A box choice, the switch, the combined
 * button, the group dialog and a load-grid double-click each yield a FiltrEtapu for ustawFiltr.
 * ustawFiltr stores it, writes its rendered condition into the window state and refills both lists
 * of that run. The stage lists must already be built, since construction reaches their load grids
 * without a null check.
 */
#include "planning/PasekFiltrow.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/OknoGlowne.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"
#include "planning/FiltrGPojazdy.h"
#include "planning/ListyEtapow.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

namespace planning
{

namespace
{

constexpr double kBok = 315; // the buttons are square, as high as a filter box

// The pictures of the buttons, drawn here: a sign on a light square.
QIcon znak(const QString &tekst, const QColor &kolor)
{
    // A 32-pixel square; the border rectangle runs from 1.5 to 30.5 so its pen stays inside the
    // picture.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(90, 90, 90));
    g.setBrush(QColor(245, 245, 240));
    g.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    QFont f = mainwindow::czcionkaOkna(15, true);
    // The pixel size replaces the window font's size of 15, so the sign fills the picture whatever
    // that font is.
    f.setPixelSize(24);
    g.setFont(f);
    g.setPen(kolor);
    g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, tekst);
    return QIcon(p);
}

// Image20 (matching) and Image19 (not matching): the pictures of the condition switch.
QIcon Image20()
{
    return znak(QStringLiteral("="), QColor(0, 110, 0));
}
QIcon Image19()
{
    return znak(QStringLiteral("≠"), QColor(190, 0, 0));
}

QToolButton *przycisk(QWidget *rodzic, const QString &nazwa, const QIcon &ikona,
                      const QString &podpowiedz, double lewa)
{
    auto *b = new QToolButton(rodzic);
    b->setIcon(ikona);
    // The picture is 4 pixels smaller than the button's side, leaving 2 pixels on each edge.
    b->setIconSize(QSize(core::twipsToPixels(kBok) - 4, core::twipsToPixels(kBok) - 4));
    b->setAutoRaise(true);
    b->setToolTip(podpowiedz);
    b->setObjectName(nazwa);
    // Twips relative to the parent panel: top 0, left as the caller gives, for example 0, 345 or
    // 690 for the three buttons of a filter panel.
    mainwindow::ustawGeometrieTwips(b, QRectF(lewa, 0, kBok, kBok));
    return b;
}

WartoscPola wartosc(const QComboBox *c)
{
    // With no current entry, the text is empty and the invalid data gives 0.
    return {c->currentText(), c->currentData().toInt()};
}

// Gives a box its text back: an editable box (a vehicle picker) shows any text, a pick-only box
// the entry of that text.
void ustawTekst(QComboBox *c, const QString &tekst)
{
    // findText gives -1 for a text the list lacks, which leaves the box with no entry.
    if (c->isEditable())
        c->setEditText(tekst);
    else
        c->setCurrentIndex(c->findText(tekst));
}

} // namespace

PasekFiltrow::PasekFiltrow(mainwindow::OknoGlowne &okno)
    : QObject(okno.T2), m_okno(okno), m_t2(*planning::T2(okno))
{
    setObjectName(QStringLiteral("PasekFiltrow"));
    zbudujKontrolki();
    polaczPola();
}

PasekFiltrow *PasekFiltrow::z(mainwindow::OknoGlowne &okno)
{
    // Only direct children are searched, and nullptr is returned when the page was never built.
    return okno.T2 ? planning::T2(okno)->findChild<PasekFiltrow *>(QStringLiteral("PasekFiltrow"),
                                                        Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// --- Construction ----------------------------------------------------------------------------

void PasekFiltrow::zbudujKontrolki()
{
    const QString zmien = QStringLiteral("Zmień warunek filtru");
    const QIcon usun = znak(QStringLiteral("×"), QColor(190, 0, 0));
    const QIcon laczony = znak(QStringLiteral("∑"), QColor(0, 60, 160));
    auto panel = [](QWidget *pasek, const QString &nazwa) {
        auto *p = new QFrame(pasek);
        p->setObjectName(nazwa);
        // Placed by the stage lists' fill; until then at the end of the bar.
        mainwindow::ustawGeometrieTwips(p, QRectF(7600, 30, 3 * kBok + 60, kBok));
        return p;
    };
    // Outbound buttons go on P7 and return buttons on P14.
    Picture1 = panel(m_t2.P7, QStringLiteral("Picture1"));
    Image4 = przycisk(Picture1, QStringLiteral("Image4"), usun, QString(), 0);
    XPButton19 = przycisk(Picture1, QStringLiteral("XPButton19"), Image20(), zmien, kBok + 30);
    XPButton38 = przycisk(Picture1, QStringLiteral("XPButton38"), laczony, zmien, 2 * kBok + 60);
    Picture4 = panel(m_t2.P14, QStringLiteral("Picture4"));
    Image23 =
        przycisk(Picture4, QStringLiteral("Image23"), usun, QStringLiteral("Usuń filtrowanie"), 0);
    XPButton20 = przycisk(Picture4, QStringLiteral("XPButton20"), Image20(), zmien, kBok + 30);
    XPButton39 = przycisk(Picture4, QStringLiteral("XPButton39"), laczony, zmien, 2 * kBok + 60);

    const QIcon grupa = QApplication::style()->standardIcon(QStyle::SP_FileDialogListView);
    QWidget *paski[] = {m_t2.P6, m_t2.P7, m_t2.P13, m_t2.P14};
    // Paired by index with paski. Indexes 0 and 2 are the A1 boxes and 1 and 3 the A2 boxes, which
    // is what XPButton40_Click decodes from Index.
    QComboBox *obok[] = {m_t2.XPCombo9, m_t2.XPCombo6, m_t2.XPCombo10, m_t2.XPCombo16};
    for (int i = 0; i < 4; ++i) {
        const QRectF r = mainwindow::geometriaTwips(obok[i]);
        XPButton40[i] = przycisk(paski[i], QStringLiteral("XPButton40(%1)").arg(i), grupa,
                                 QString(), r.right() + 30);
        // Level with its vehicle box; the lists' fill moves it along the bar.
        mainwindow::ustawGeometrieTwips(XPButton40[i], QRectF(r.right() + 30, r.top(), kBok, kBok));
        // i is captured by value, so each button reports its own index.
        connect(XPButton40[i], &QToolButton::clicked, this, [this, i] { XPButton40_Click(i); });
    }
    for (QFrame *p : {Picture1, Picture4}) {
        // Each panel keeps its left edge and size and only takes XPCombo6's top.
        QRectF r = mainwindow::geometriaTwips(p);
        r.moveTop(mainwindow::geometriaTwips(m_t2.XPCombo6).top());
        mainwindow::ustawGeometrieTwips(p, r);
    }

    connect(XPButton19, &QToolButton::clicked, this, &PasekFiltrow::XPButton19_Click);
    connect(XPButton20, &QToolButton::clicked, this, &PasekFiltrow::XPButton20_Click);
    connect(XPButton38, &QToolButton::clicked, this, &PasekFiltrow::XPButton38_Click);
    connect(XPButton39, &QToolButton::clicked, this, &PasekFiltrow::XPButton39_Click);
    connect(Image4, &QToolButton::clicked, this, &PasekFiltrow::Image4_Click);
    connect(Image23, &QToolButton::clicked, this, &PasekFiltrow::Image23_Click);

    // The load grids' shortcuts.
    for (int e = 1; e <= 4; ++e) {
        // The load grid of each stage, reached through the stage lists, which must already be
        // built.
        QTableWidget *g = ListyEtapow::z(m_okno)->siatkaObciazenia(e);
        connect(g, &QTableWidget::cellDoubleClicked, this,
                [this, e](int wiersz, int) { SiatkaObciazenia_DblClick(e, wiersz); });
    }
    connect(m_t2.Grid12, &QTableWidget::cellClicked, this,
            [this](int wiersz, int) { Grid12_Click(wiersz); });
}

void PasekFiltrow::polaczPola()
{
    // Each filter box with its field and whether it belongs to the return run: six boxes per run.
    const std::tuple<QComboBox *, PoleFiltru, bool> pola[] = {
        {m_t2.XPCombo5, PoleFiltru::Rodzaj, false}, {m_t2.XPCombo3, PoleFiltru::Kraj, false},
        {m_t2.XPCombo4, PoleFiltru::Region, false}, {m_t2.XPCombo23, PoleFiltru::Grupa, false},
        {m_t2.XPCombo6, PoleFiltru::Auto2, false},  {m_t2.XPCombo9, PoleFiltru::Auto1, false},
        {m_t2.XPCombo15, PoleFiltru::Rodzaj, true}, {m_t2.XPCombo13, PoleFiltru::Kraj, true},
        {m_t2.XPCombo14, PoleFiltru::Region, true}, {m_t2.XPCombo25, PoleFiltru::Grupa, true},
        {m_t2.XPCombo16, PoleFiltru::Auto2, true},  {m_t2.XPCombo10, PoleFiltru::Auto1, true}};
    for (const auto &[c, pole, powrot] : pola) {
        m_pola.insert(c, {pole, powrot});
        c->installEventFilter(this);
        QComboBox *box = c;
        // activated fires only on a user's choice, so the setCurrentIndex(-1) calls of CzyscCombo
        // and CzyscComboP start no filter.
        connect(c, &QComboBox::activated, this, [this, box](int) { WybranoPole(box); });
    }
}

bool PasekFiltrow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter boxes are chosen from, never typed into; Tab still moves on.
    if (event->type() == QEvent::KeyPress && m_pola.contains(static_cast<QComboBox *>(watched))) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key, so typing cannot change a box's entry.
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- Conditions ------------------------------------------------------------------------------

void PasekFiltrow::odswiezListy(bool powrot)
{
    ListyEtapow *l = ListyEtapow::z(m_okno);
    if (!l)
        return;
    // The upper list is filled first: stage 1 then 2, or 3 then 4.
    l->WypGrid(powrot ? 3 : 1);
    l->WypGrid(powrot ? 4 : 2);
}

void PasekFiltrow::ustawFiltr(bool powrot, const FiltrEtapu &f)
{
    m_filtr[powrot ? 1 : 0] = f;
    (powrot ? m_okno.stan.FiltrPowrotu : m_okno.stan.FiltrWyjazdu) = f.warunek();
    odswiezListy(powrot);
}

PolaBiegu PasekFiltrow::polaBiegu(bool powrot) const
{
    PolaBiegu p;
    p.rodzaj = wartosc(powrot ? m_t2.XPCombo15 : m_t2.XPCombo5);
    p.kraj = wartosc(powrot ? m_t2.XPCombo13 : m_t2.XPCombo3);
    p.region = wartosc(powrot ? m_t2.XPCombo14 : m_t2.XPCombo4);
    p.grupa = wartosc(powrot ? m_t2.XPCombo25 : m_t2.XPCombo23);
    p.auto2 = wartosc(powrot ? m_t2.XPCombo16 : m_t2.XPCombo6);
    p.auto1 = wartosc(powrot ? m_t2.XPCombo10 : m_t2.XPCombo9);
    return p;
}

void PasekFiltrow::WybranoPole(QComboBox *c)
{
    const auto it = m_pola.constFind(c);
    if (it == m_pola.constEnd())
        return;
    // The window's WarunekFiltru flag decides whether the filter is matching or not matching.
    ustawFiltr(it->powrot, filtrPola(it->pole, wartosc(c), m_okno.stan.WarunekFiltru));
}

void PasekFiltrow::przelacz(bool powrot, QToolButton *p)
{
    // The flag belongs to the window, so the switch of either run also sets the condition for
    // later filters of the other run.
    bool &rowne = m_okno.stan.WarunekFiltru;
    rowne = !rowne;
    p->setIcon(rowne ? Image20() : Image19());
    // When filtrPoPrzelaczeniu gives no filter, the stored one stays and the lists are only
    // refilled.
    if (const auto f = filtrPoPrzelaczeniu(polaBiegu(powrot), powrot, rowne))
        ustawFiltr(powrot, *f);
    else
        odswiezListy(powrot);
}

void PasekFiltrow::XPButton19_Click()
{
    przelacz(false, XPButton19);
}

void PasekFiltrow::XPButton20_Click()
{
    przelacz(true, XPButton20);
}

void PasekFiltrow::laczony(bool powrot)
{
    ustawFiltr(powrot, filtrLaczony(polaBiegu(powrot), powrot, m_okno.stan.WarunekFiltru));
}

void PasekFiltrow::XPButton38_Click()
{
    laczony(false);
}

void PasekFiltrow::XPButton39_Click()
{
    laczony(true);
}

void PasekFiltrow::Image4_Click()
{
    // XPCombo7 keeps its text through the clearing, and then the outbound run gets an empty
    // condition.
    CzyscCombo(m_t2.XPCombo7);
    ustawFiltr(false, {});
}

void PasekFiltrow::Image23_Click()
{
    CzyscComboP(m_t2.XPCombo22);
    ustawFiltr(true, {});
}

void PasekFiltrow::CzyscCombo(QComboBox *Ob)
{
    const QString tekst = Ob ? Ob->currentText() : QString();
    map::mapState().TrybMapy = 0;
    for (QComboBox *c : {m_t2.XPCombo3, m_t2.XPCombo4, m_t2.XPCombo5, m_t2.XPCombo6, m_t2.XPCombo9,
                         m_t2.XPCombo23})
        c->setCurrentIndex(-1);
    if (Ob)
        ustawTekst(Ob, tekst);
}

void PasekFiltrow::CzyscComboP(QComboBox *Ob)
{
    const QString tekst = Ob ? Ob->currentText() : QString();
    map::mapState().TrybMapy = 0;
    for (QComboBox *c :
         {m_t2.XPCombo13, m_t2.XPCombo14, m_t2.XPCombo15, m_t2.XPCombo16, m_t2.XPCombo25})
        c->setCurrentIndex(-1);
    if (Ob)
        ustawTekst(Ob, tekst);
}

// --- Group filter ----------------------------------------------------------------------------

void PasekFiltrow::XPButton40_Click(int Index)
{
    // Only the four group buttons, 0 to 3, exist.
    if (Index < 0 || Index > 3)
        return;
    FiltrGPojazdy dialog(&m_okno);
    // Beside the vehicle boxes of the planning page, unless the dialog opens centred.
    const QPoint strona = m_t2.mapToGlobal(QPoint(0, 0));
    dialog.move(strona + QPoint(core::twipsToPixels(1515 + 120), core::twipsToPixels(1400)));
    // The vehicles are read only when pokaz returns true. The ids are those whose wybranyWFiltrze
    // flag the dialog left set.
    if (dialog.pokaz()) {
        QVector<int> ids;
        for (const mainwindow::Pojazd &p : std::as_const(mainwindow::mainState().TabAuta)) {
            if (p.wybranyWFiltrze)
                ids << p.id;
        }
        // Example: Index 3 is the return run (3 >= 2) on A2 (odd), the button beside XPCombo16.
        const bool powrot = Index >= 2;
        ustawFiltr(powrot,
                   filtrGrupowy(Index % 2 == 0 ? QStringLiteral("A1") : QStringLiteral("A2"), ids));
    }
}

// --- Load grids ------------------------------------------------------------------------------

void PasekFiltrow::SiatkaObciazenia_DblClick(int etap, int wiersz)
{
    ListyEtapow *l = ListyEtapow::z(m_okno);
    if (!l || etap < 1 || etap > 4)
        return;
    // Stages 3 and 4 are the return run. Odd stages filter on A1 and even ones on A2, so stage 2
    // filters on A2.
    const bool powrot = etap >= 3;
    if (powrot)
        CzyscComboP(l->picker(etap));
    else
        CzyscCombo(l->picker(etap));
    const QTableWidgetItem *k = l->siatkaObciazenia(etap)->item(wiersz, 1);
    // Column 1 holds the vehicle's text. A missing cell or an unknown vehicle gives id 0.
    const int id = core::FindAuto(k ? k->text() : QString()).value_or(0);
    ustawFiltr(powrot,
               filtrPojazdu(etap % 2 == 1 ? QStringLiteral("A1") : QStringLiteral("A2"), id));
}

void PasekFiltrow::Grid12_Click(int wiersz)
{
    QTableWidget *g = m_t2.Grid12;
    // The cell of column 1 alone, though a click on the list selects whole rows.
    g->selectionModel()->setCurrentIndex(g->model()->index(wiersz, 1),
                                         QItemSelectionModel::ClearAndSelect);
    // In any other map mode the click only moves the selection.
    if (map::mapState().TrybMapy != 3)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The map's shapes are cleared before the query, even when no stop is then found.
    map::CzyscKsztalty();
    const QTableWidgetItem *k = g->item(wiersz, 1);
    const int id = core::FindAuto(k ? k->text() : QString()).value_or(0);
    // The vehicle's highest stage 2 stop of the departure date, whatever the direction; a
    // booking without a number comes last on every engine.
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT Lp2, Lokalizacja2 FROM TS_Zgloszenia WHERE Data=? AND "
                                 "A2=? ORDER BY CASE WHEN Lp2 IS NULL THEN 1 ELSE 0 END, Lp2 "
                                 "DESC"))) {
        q.addBindValue(m_t2.XPText2->text());
        q.addBindValue(id);
        // Only the first row is used. Example: Lp2 values 3, 7 and NULL give the stop with 7.
        if (q.exec() && q.next())
            map::PokazNaMapie(q.value(1).toString(), true, 5, true);
    }
    // No return lies between setting the cursor and this line, so the cursor is always restored.
    QApplication::restoreOverrideCursor();
}

} // namespace planning
