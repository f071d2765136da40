/*
 * Runs the route planning panel of the map window. Command1_Click gathers the vehicle, its current
 * room, the transfer point and the linked list's rows, calls planuj, and keeps a snapshot of what
 * the plan rests on: vehicle, room, stored stops, the list's vehicles, mode, grid and date.
 * RysujTrasa turns m_tabela into the list and the map lines; the list clicks and arrow buttons
 * change m_tabela through the planning functions and draw again. XPButton5_Click saves through
 * zapiszTrase only while the map still shows the list the snapshot names, and every refusal goes
 * to odmowa, which drops the plan.
 */
#include "map/PanelPlanowania.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"
#include "map/GeoMath.h"
#include "map/MapControl.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPomoc.h"
#include "map/NumeryNaMapie.h"
#include "map/WyborNaMapie.h"
#include "map/ZapisTrasy.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QToolButton>

namespace map
{

namespace
{

// Carriage return, used to break the lines of the messages passed to core::Komunikat.
const QChar kCr(13);
// Light red: colour 12 of the standard 16-colour palette.
const QColor kJasnaCzerwien(255, 0, 0);

// The ticked and the empty check box of the route list, 32 x 32.
QPixmap polePrzystanku(bool zaznaczone)
{
    // A transparent 32 x 32 pixmap with a 20 x 20 check box drawn at (6, 6) in the current style;
    // the temporary widget only supplies that style to drawPrimitive.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    QStyleOptionButton o;
    o.rect = QRect(6, 6, 20, 20);
    o.state = QStyle::State_Enabled | (zaznaczone ? QStyle::State_On : QStyle::State_Off);
    QWidget w;
    w.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &painter, &w);
    return p;
}

// The green arrow of a move button.
QIcon strzalka(bool wGore)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 100, 0));
    painter.setBrush(QColor(0, 170, 0));
    // Each arrow has its tip at x 12 and a shaft from x 8 to x 16; the down arrow is the up arrow
    // mirrored top to bottom.
    const QPolygonF grot = wGore ? QPolygonF({{12, 2}, {22, 13}, {16, 13}, {16, 22}, {8, 22},
                                              {8, 13}, {2, 13}})
                                 : QPolygonF({{12, 22}, {22, 11}, {16, 11}, {16, 2}, {8, 2},
                                              {8, 11}, {2, 11}});
    painter.drawPolygon(grot);
    return QIcon(p);
}

// The list on the map (RsMapa) while one is linked.
ListaNaMapie *listaMapy()
{
    // No list when the main window has no linked grid or the map mode is 0.
    if (!mainwindow::mainState().GridMapy || mapState().TrybMapy == 0)
        return nullptr;
    return mapState().RsMapa.data();
}

QString tekstWspolrzednej(double v)
{
    // The shortest text that reads back as the same double, so the "[lat lon]" form built in
    // Grid1_Click keeps the exact stored coordinate.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

PanelPlanowania::PanelPlanowania(MapaForm &okno) : QObject(&okno), m_okno(okno)
{
    setObjectName(QStringLiteral("PanelPlanowania"));
    // The two labels keep the ticked and the empty box; RysujTrasa builds its cell icons from
    // their pixmaps.
    m_okno.Image6->setPixmap(polePrzystanku(true));
    m_okno.Image7->setPixmap(polePrzystanku(false));

    for (QToolButton *b : {m_okno.XPButton3, m_okno.XPButton4}) {
        b->setArrowType(Qt::NoArrow);
        // XPButton3 gets the up arrow and XPButton4 the down one, matching the directions of their
        // handlers.
        b->setIcon(strzalka(b == m_okno.XPButton3));
        b->setIconSize(QSize(20, 20));
    }

    QTableWidget *g = m_okno.Grid1;
    g->setColumnCount(2);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setIconSize(QSize(20, 20));
    // Rows are 330 twips high; RysujTrasa makes column 0 this wide too, so each check box cell is
    // square.
    g->verticalHeader()->setDefaultSectionSize(core::twipsToPixels(330));
    // The labels take the width the list has, whether its vertical scroll bar shows or not, so
    // that no empty horizontal scroll bar appears; a label too long is elided.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->horizontalHeader()->setStretchLastSection(true);

    connect(m_okno.Command1, &QPushButton::clicked, this, &PanelPlanowania::Command1_Click);
    connect(m_okno.Command2, &QPushButton::clicked, this, &PanelPlanowania::Command2_Click);
    // Enter or Return pressed on either button runs its click handler through eventFilter.
    m_okno.Command1->installEventFilter(this);
    m_okno.Command2->installEventFilter(this);
    connect(g, &QTableWidget::cellClicked, this, [this](int, int) { Grid1_Click(); });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Grid1_DblClick(); });
    connect(m_okno.XPButton3, &QToolButton::clicked, this, &PanelPlanowania::XPButton3_Click);
    connect(m_okno.XPButton4, &QToolButton::clicked, this, &PanelPlanowania::XPButton4_Click);
    connect(m_okno.XPButton5, &QPushButton::clicked, this, &PanelPlanowania::XPButton5_Click);
}

bool PanelPlanowania::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == m_okno.Command1 || watched == m_okno.Command2)) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == m_okno.Command1)
                Command1_Click();
            else
                Command2_Click();
            // Returning true consumes the key, so the button does not handle it a second time.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Punkt.y is passed as latitude and .x as longitude. The great-circle distance is used when there
// is no map control or Distance gives no value.
double PanelPlanowania::odleglosc(const Punkt &a, const Punkt &b)
{
    // No place look-up: the distance of the two points as the map measures it.
    if (MapControl *mp = kontrolkaMapy()) {
        Map *m = mp->ActiveMap();
        if (const auto d = m->Distance(MapLocation(QString(), a.y, a.x, m),
                                       MapLocation(QString(), b.y, b.x, m)))
            return *d;
    }
    return greatCircleKm(a.y, a.x, b.y, b.x);
}

// ---- Start ----

QString PanelPlanowania::dataListy(int tryb) const
{
    // An empty date provider gives the empty date. Mode 3 takes the return date and any other mode
    // the departure date.
    const auto &daty = mapState().datyStron;
    if (!daty)
        return QString();
    const DatyStron d = daty();
    return tryb == 3 ? d.powrot : d.wyjazd;
}

QVector<WierszListy> PanelPlanowania::listaNaMapie() const
{
    QVector<WierszListy> lista;
    ListaNaMapie *rs = listaMapy();
    // A mode outside 1 to 4 gives an empty list.
    const int tryb = mapState().TrybMapy;
    if (!rs || tryb < 1 || tryb > 4)
        return lista;
    // The stored values, as the list's record set gives them: the coordinates the map search
    // filled in after the list was read are there too.
    for (int k = 1; k <= rs->liczbaWierszy(); ++k) {
        WierszListy r;
        r.id = rs->idWiersza(k);
        // A row whose booking cannot be read still enters the list with only its id. Entry k - 1
        // must stay row k of the list, because Command1_Click pairs them to find each row's shown
        // vehicle.
        if (const auto z = czytajZgloszenie(r.id, false)) {
            r.co = z->co;
            r.ilosc = z->ilosc;
            r.iloscDB = z->iloscDB;
            r.iloscZ = z->iloscZ;
            r.a1 = z->a1;
            r.lx1 = z->lx1;
            r.ly1 = z->ly1;
            r.lx2 = z->lx2;
            r.ly2 = z->ly2;
            r.miejscowosc = z->miejscowosc1;
        }
        lista << r;
    }
    return lista;
}

void PanelPlanowania::Command1_Click()
{
    // The old plan is dropped first, so any early return below leaves an empty table.
    m_tabela.wiersze.clear();
    if (!core::CheckText(m_okno.XPCombo1, QStringLiteral("Nie wskazano POJAZDU - Popraw!")))
        return;
    if (!core::CheckText(m_okno.XPCombo2, QStringLiteral("Nie wskazano ALGORYTMU - Popraw!")))
        return;
    const QString pojazd = m_okno.XPCombo1->currentText();
    DanePlanu d;
    // An unknown vehicle gives id 0. The room query is then skipped and a default Pojemnosc is
    // used, so none here can only mean a failed query.
    d.idAuta = core::FindAuto(pojazd).value_or(0);
    // The room as stored now, not as the vehicles were read at start-up: the save holds to it.
    QSqlError blad;
    const std::optional<Pojemnosc> pojemnosc =
        d.idAuta > 0 ? pojemnoscPojazdu(core::ConBaza(), d.idAuta, &blad) : Pojemnosc();
    if (!pojemnosc) {
        bladBazy(blad);
        return;
    }
    d.miejscaAuta = pojemnosc->miejsca;
    d.paczkiAuta = pojemnosc->paczki;
    // The transfer point as it is stored now.
    mainwindow::wczytajUstawienia();
    d.lxP = mainwindow::ustawienie(QStringLiteral("LxP"));
    d.lyP = mainwindow::ustawienie(QStringLiteral("LyP"));
    // The index is clamped to the four methods; for example -1, no selection, becomes method 0.
    d.metoda = Metoda(std::clamp(m_okno.XPCombo2->currentIndex(), 0, 3));
    d.lista = listaNaMapie();
    d.wybranyWiersz = m_okno.WybranyWiersz;

    const Plan plan = planuj(d, &PanelPlanowania::odleglosc);
    // With no transfer point or target the panel switches to manual mode (TrybAutomatyczny 0) and
    // hides itself.
    if (plan.wynik == WynikPlanu::BrakCelu) {
        core::Komunikat(QStringLiteral("Brak punktu przesiadkowego, lub brak poprawnych "
                                       "współżednych celu") +
                            kCr + QStringLiteral("(przewóz zaplanowany w starszej wersji programu).") +
                            kCr + kCr + QStringLiteral("Przełączam program na wskazywanie ręczne."),
                        2, 16);
        m_okno.TrybAutomatyczny = 0;
        m_okno.Picture3->hide();
        return;
    }
    if (plan.wynik == WynikPlanu::BrakKandydatow) {
        core::Komunikat(QStringLiteral("Wszystkie obiekty rozmieszczone - Przerywam!"), 2, 64);
        m_okno.Picture3->hide();
        return;
    }
    ListaNaMapie *naMapie = listaMapy();
    // The date the list was read for; the date box, when the list does not say.
    const std::optional<WierszNaLiscie> pierwszy =
        naMapie ? naMapie->wierszListy(1) : std::nullopt;
    // The first row's own date is preferred, and the date box is used only when the list has no
    // row 1.
    const QString dataPlanu = pierwszy ? pierwszy->data : dataListy(mapState().TrybMapy);
    const auto przystanki =
        przystankiPojazdow(dataPlanu, mapState().TrybMapy == 3 ? 1 : 0, &blad);
    if (!przystanki) {
        bladBazy(blad);
        return;
    }
    // The snapshot is taken only after every query has succeeded, so a failure keeps the previous
    // plan's snapshot.
    m_przystankiPlanu = *przystanki;
    // The save holds to the vehicles the list showed, which the operator planned from.
    m_listaPlanu.clear();
    for (int k = 1; k <= d.lista.size(); ++k) {
        const WierszListy &w = d.lista.at(k - 1);
        const std::optional<WierszNaLiscie> pokazany =
            naMapie ? naMapie->wierszListy(k) : std::nullopt;
        // A row the list no longer shows falls back to the vehicle read from the booking's a1.
        m_listaPlanu.insert(w.id, pokazany ? pokazany->pojazd : w.a1.toInt());
    }
    m_pojemnoscPlanu = *pojemnosc;
    m_pojazdPlanu = pojazd;
    m_idPojazduPlanu = d.idAuta;
    m_tabela = plan.tabela;
    m_start = plan.start;
    m_cel = plan.cel;
    MapState &s = mapState();
    // Index 1 holds the start and index 2 the target; element [1] is x and [2] is y, and the flags
    // mark both as set.
    s.WspolrzedneZgloszenia[1][1] = float(m_start.x);
    s.WspolrzedneZgloszenia[1][2] = float(m_start.y);
    s.WspolrzedneZgloszenia[2][1] = float(m_cel.x);
    s.WspolrzedneZgloszenia[2][2] = float(m_cel.y);
    s.maWspolrzedneZgloszenia[1] = true;
    s.maWspolrzedneZgloszenia[2] = true;
    // Mode, grid and date are compared by XPButton5_Click to be sure the list is still the one the
    // plan was made from.
    m_trybPlanu = s.TrybMapy;
    m_gridPlanu = mainwindow::mainState().GridMapy;
    m_dataPlanu = dataPlanu;

    // A waypoint's number names its booking as the list was put on the map; its row now may
    // be another.
    QVector<PunktTrasy> punkty;
    ListaNaMapie *rs = listaMapy();
    if (MapControl *mp = kontrolkaMapy(); mp && rs) {
        const MapWaypoints *w = mp->ActiveMap()->Route()->Waypoints();
        for (int i = 1; i <= w->Count(); ++i)
            punkty.append({rs->wierszObiektu(numerNotatki(w->Item(i)->Name())),
                           w->Item(i)->ListPosition()});
    }
    etykietuj(m_tabela, punkty);
    RysujTrasa();
    rozwin();
}

void PanelPlanowania::rozwin()
{
    PanelMapy *p = m_okno.Picture3;
    // The panel is opened to its full height in twips, then placed on the window by wPolu.
    p->resize(p->width(), core::twipsToPixels(MapaForm::kPanelRozwiniety));
    m_okno.wPolu(p);
}

void PanelPlanowania::Command2_Click()
{
    m_okno.Picture3->hide();
}

// ---- the route list ----

void PanelPlanowania::RysujTrasa()
{
    QTableWidget *g = m_okno.Grid1;
    // The labels are cleared and the list is hidden while it is rebuilt.
    m_okno.Label3->clear();
    m_okno.Label4->clear();
    g->hide();
    const Rysunek r = rysunek(m_tabela, &PanelPlanowania::odleglosc);
    // The seats and parcels taken are stored back into m_tabela, because tekstZaladunku reads them
    // when the labels are filled.
    m_tabela.ZajeteMiejsca = r.ZajeteMiejsca;
    m_tabela.ZajetePaczki = r.ZajetePaczki;
    g->clearContents();
    g->setRowCount(m_tabela.IlePunktow());
    const QIcon zaznaczone(m_okno.Image6->pixmap());
    const QIcon puste(m_okno.Image7->pixmap());
    for (int i = 0; i < m_tabela.IlePunktow(); ++i) {
        // Every array of the drawing holds one entry per point. A taken stop gets the ticked box,
        // and a stop in the same town gets a red cell background.
        auto *pole = new QTableWidgetItem(r.wzieta.at(i) ? zaznaczone : puste, QString());
        pole->setTextAlignment(Qt::AlignCenter);
        if (r.tenSamoMiasto.at(i))
            pole->setBackground(kJasnaCzerwien);
        g->setItem(i, 0, pole);
        auto *etykieta = new QTableWidgetItem(r.etykiety.at(i));
        etykieta->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g->setItem(i, 1, etykieta);
    }
    const int kwadrat = g->verticalHeader()->defaultSectionSize();
    g->setColumnWidth(0, kwadrat);
    // The label column takes the rest of the viewport; the max stops a negative width when the
    // viewport is narrower than one square.
    g->setColumnWidth(1, std::max(0, g->viewport()->width() - kwadrat));
    if (m_tabela.IlePunktow() > 0) {
        // Each redraw selects row 0 and shows it on the map; callers that changed another row
        // select theirs again afterwards.
        ustawLinie(0);
        Grid1_Click();
    }

    CzyscKsztalty();
    if (MapControl *mp = kontrolkaMapy()) {
        Map *m = mp->ActiveMap();
        MapShapes *ksztalty = m->Shapes();
        // The map drawings were just cleared, so the start-to-target line is shape 1.
        if (ksztalty->AddLine(m->LocationAt(m_start.y, m_start.x, 0),
                              m->LocationAt(m_cel.y, m_cel.x, 0)) &&
            ksztalty->Count() >= 1) {
            ksztalty->Item(1)->ShapeLine()->setLineColour(255);
            ksztalty->Item(1)->ShapeLine()->setLineWeight(1);
        }
        QVector<MapLocation> miejsca;
        for (const Punkt &p : r.przystanki)
            miejsca << m->LocationAt(p.y, p.x, 0);
        for (int k = 0; k + 1 < miejsca.size(); ++k) {
            // A leg that cannot be drawn is skipped, and the remaining legs are still drawn. Each
            // new line is the last shape, so Count() indexes it.
            if (!ksztalty->AddLine(miejsca.at(k), miejsca.at(k + 1)))
                continue;
            MapLineFormat *linia = ksztalty->Item(ksztalty->Count())->ShapeLine();
            linia->setLineColour(16711680);
            linia->setLineWeight(1);
            linia->setLineFlag(true);
        }
    }
    g->show();
    m_okno.Label3->setText(tekstDlugosci(r.dlugosc));
    m_okno.Label4->setText(tekstZaladunku(m_tabela));
    // The length label is resized to its new text.
    m_okno.Label3->adjustSize();
}

void PanelPlanowania::ustawLinie(int linia)
{
    QTableWidget *g = m_okno.Grid1;
    // A row outside the list is ignored.
    if (linia < 0 || linia >= g->rowCount())
        return;
    g->setCurrentCell(linia, 0);
    g->selectRow(linia);
}

void PanelPlanowania::Grid1_Click()
{
    const int linia = m_okno.Grid1->currentRow();
    if (linia < 0 || linia >= m_tabela.IlePunktow())
        return;
    ustawLinie(linia);
    const WierszTrasy &w = m_tabela.wiersze.at(linia);
    // Latitude comes first, so y 52.5 and x 13.4 give "[52.5 13.4]", marked with a 5 km oval after
    // the earlier marks are cleared.
    PokazNaMapie(QLatin1Char('[') + tekstWspolrzednej(w.y) + QLatin1Char(' ') +
                     tekstWspolrzednej(w.x) + QLatin1Char(']'),
                 true, 5, false);
    // With no list linked any more the stop is only marked on the map.
    if (ListaNaMapie *rs = listaMapy())
        rs->wybierzWiersz(w.wiersz);
}

void PanelPlanowania::Grid1_DblClick()
{
    const int linia = m_okno.Grid1->currentRow();
    if (linia < 0)
        return;
    // RysujTrasa reselects row 0, so the double-clicked row is selected again afterwards.
    if (przelaczPrzystanek(m_tabela, linia))
        RysujTrasa();
    ustawLinie(linia);
    Grid1_Click();
}

void PanelPlanowania::XPButton3_Click()
{
    const int linia = m_okno.Grid1->currentRow();
    // Nothing happens when the row cannot move up. Otherwise the selection follows the row to its
    // new place, one row higher.
    if (!przesunWGore(m_tabela, linia))
        return;
    RysujTrasa();
    ustawLinie(linia - 1);
    Grid1_Click();
}

void PanelPlanowania::XPButton4_Click()
{
    const int linia = m_okno.Grid1->currentRow();
    // The same steps as moving up, with the selection following the row one row down.
    if (!przesunWDol(m_tabela, linia))
        return;
    RysujTrasa();
    ustawLinie(linia + 1);
    Grid1_Click();
}

// ---- saving ----

void PanelPlanowania::XPButton5_Click()
{
    const MapState &s = mapState();
    mainwindow::MainState &ms = mainwindow::mainState();
    // Only the list the plan was made from, still on the map, gets the plan.
    if ((m_trybPlanu != 1 && m_trybPlanu != 3) || s.TrybMapy != m_trybPlanu || !m_gridPlanu ||
        ms.GridMapy != m_gridPlanu || dataListy(m_trybPlanu) != m_dataPlanu) {
        core::Komunikat(QStringLiteral("Mapa pokazuje już inną listę - Przerywam!"), 2, 16);
        m_okno.Picture3->hide();
        return;
    }
    const QString pojazd = m_okno.XPCombo1->currentText();
    QSqlError blad;
    const std::optional<int> znaleziony = core::FindAuto(pojazd, &blad);
    if (!znaleziony) {
        bladBazy(blad);
        return;
    }
    const int idAuta = *znaleziony;
    // An id of 0 or less means the chosen vehicle was not found.
    if (idAuta <= 0) {
        // The vehicle planned with, still chosen, and gone from the database: another desk
        // deleted it.
        if (!pojazd.isEmpty() && pojazd == m_pojazdPlanu && m_idPojazduPlanu > 0) {
            const std::optional<Pojemnosc> jest =
                pojemnoscPojazdu(core::ConBaza(), m_idPojazduPlanu, &blad);
            if (!jest) {
                bladBazy(blad);
                return;
            }
            // The vehicle is gone from the database, so the save is refused as a deleted vehicle.
            if (!jest->jest) {
                WynikZapisuTrasy usuniety;
                usuniety.pojazdUsuniety = true;
                odmowa(usuniety);
                return;
            }
        }
        core::Komunikat(QStringLiteral("Nie wskazano POJAZDU - Popraw!"), 2, 16);
        m_okno.XPCombo1->setFocus();
        return;
    }
    ZapisTrasy z;
    z.data = m_dataPlanu;
    z.tempKraj = m_trybPlanu == 3 ? 1 : 0;
    z.idAuta = idAuta;
    z.grupa = core::state().GrupaAuta;
    QVector<const WierszTrasy *> wziete;
    // Only rows with wzieta equal to 1 are saved. Their amount counts as people or as parcels, and
    // their addresses are kept for removing waypoints after the save.
    for (const WierszTrasy &w : std::as_const(m_tabela.wiersze))
        if (w.wzieta == 1) {
            z.przystanki << w.id;
            (w.osoby() ? z.osoby : z.paczki) += w.ilosc;
            wziete << &w;
        }
    // Without the day file's owner wired in there is no write of both databases to save with.
    if (!s.zapisRazem)
        return;
    z.dotad = m_przystankiPlanu;
    z.naLiscie = m_listaPlanu;
    z.pojemnosc = m_pojemnoscPlanu;
    const WynikZapisuTrasy wynik = zapiszTrase(z, s.zapisRazem);
    // A refusal means the stored data changed since planning; any other failure shows the database
    // error and keeps the plan.
    if (wynik.odmowa()) {
        odmowa(wynik);
        return;
    }
    if (!wynik.ok) {
        core::Komunikat(core::tekstBledu({false, wynik.numer, wynik.opis}), 2, 16);
        return;
    }

    ListaNaMapie *lista = listaMapy();
    // Each stop's own waypoint leaves the route: the one that names its booking's row.
    if (MapControl *mp = kontrolkaMapy(); mp && lista) {
        MapWaypoints *punkty = mp->ActiveMap()->Route()->Waypoints();
        for (const WierszTrasy *w : std::as_const(wziete))
            for (int i = 1; i <= punkty->Count(); ++i)
                if (lista->idWiersza(lista->wierszObiektu(numerNotatki(punkty->Item(i)->Name()))) ==
                    w->id) {
                    punkty->Item(i)->Delete();
                    break;
                }
    }
    CzyscKsztalty();
    m_okno.Picture3->hide();

    // The saved and the freed rows show what is stored, the plate as the list shows it; by
    // booking, since the list may have been read again since the plan was made.
    if (lista && m_gridPlanu)
        lista->odczytajWiersze(z.przystanki + wynik.zwolnione, true);
    odswiezPojazdy();
}

void PanelPlanowania::odmowa(const WynikZapisuTrasy &wynik)
{
    // The plan was made on a vehicle, stops or room the vehicle no longer has: the day rows,
    // the lists and the loads show what is stored again and the plan is dropped, to be made
    // anew.
    if (ListaNaMapie *lista = listaMapy())
        lista->poOdmowie();
    else
        odswiezPojazdy();
    CzyscKsztalty();
    m_okno.Picture3->hide();
    core::Komunikat(
        wynik.pojazdUsuniety ? QStringLiteral("Pojazd \u201e") + m_pojazdPlanu +
                                   QStringLiteral("\u201d usunięto na innym stanowisku - trasy nie "
                                                  "zapisano.")
        : wynik.spozaListy  ? QStringLiteral("Pojazd ma przystanki spoza listy, z której "
                                              "zaplanowano trasę (dodane na innym stanowisku lub "
                                              "ukryte filtrem) - trasy nie zapisano.")
        : wynik.brakMiejsca ? QStringLiteral("Pojazd nie ma już miejsca na tę trasę - zmieniono "
                                             "go na innym stanowisku. Zaplanuj trasę ponownie.")
                            : QStringLiteral("Przystanki pojazdu zmieniono na innym stanowisku. "
                                             "Zaplanuj trasę ponownie."),
        2, 48);
}

void PanelPlanowania::odswiezPojazdy()
{
    if (mainwindow::OknoGlowne *t = mainwindow::OknoGlowne::instancja()) {
        // Mode 1 refreshes with WypAuta5 and every other mode with WypAuta12.
        if (m_trybPlanu == 1)
            t->WypAuta5();
        else
            t->WypAuta12();
    }
}

void PanelPlanowania::bladBazy(const QSqlError &blad)
{
    core::BladBazy b = core::bladZapytania(blad);
    // The description is trimmed before it is shown.
    b.opis = b.opis.trimmed();
    core::Komunikat(core::tekstBledu(b), 2, 16);
}

} // namespace map
