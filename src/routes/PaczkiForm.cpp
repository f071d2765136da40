/*
 * A tool window that shows a vehicle's foreign parcel sequence (stage 2 and stage 3) and lets the
 * operator move a parcel up or down, renumber it from the stop lists, and show its rows as
 * pushpins on the map. WypGrid1 reads the rows into m_lista and fills Grid1; m_wybrany holds the
 * selected row from 1 (0 for none), and zaznacz paints it. Every move is saved through
 * zapiszNaLiscie with the rows the list showed, and when another desk changed the sequence the
 * list is read again. g_otwarte tracks the open window, and while TrybMapy is 9 the map reaches
 * the list through PaczkiNaMapie until zamknij drops that link.
 */
#include "routes/PaczkiForm.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "load/SiatkaZObrazkami.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Obrazki.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/OknoGlowne.h"
#include "mainwindow/ZakladkiSS.h"
#include "map/ListaNaMapie.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPomoc.h"
#include "map/NumeryNaMapie.h"
#include "routes/ListyPrzystankow.h"
#include "routes/RoutesState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

namespace routes
{

namespace
{

// Joins the lines of a message.
const QChar kCr(13);
// Backgrounds of the rows whose Co is not "P", by stage; kEtap3 serves every row that is not stage
// 2.
const QColor kEtap2(255, 255, 192);
const QColor kEtap3(255, 224, 192);
// Lp, Kto, Co, Ilość, Kraj, Miejscowość, Ulica, the stage mark and a hidden parcel flag.
constexpr int kKolumny = 9;
const QString kPaczkiZmienione =
    QStringLiteral("Kolejność paczek zmieniono na innym stanowisku. Lista została odświeżona.");

// The QPointer becomes null once the window is destroyed; since the window is not deleted on
// close, otwarte also checks zamkniete.
QPointer<PaczkiForm> g_otwarte;

// Twips are rounded to whole twips before the conversion.
int px(double twips)
{
    return core::twipsToPixels(qRound(twips));
}

QTableWidgetItem *komorka(const QString &tekst)
{
    auto *k = new QTableWidgetItem(tekst);
    k->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return k;
}

void bladZapisu(const QString &numer, const QString &blad)
{
    core::Komunikat(core::tekstBledu({false, numer, blad}), 2, 16);
}

// The parcel order as the map reaches it.
class PaczkiNaMapie : public map::ListaNaMapie
{
public:
    explicit PaczkiNaMapie(PaczkiForm *okno) : map::ListaNaMapie(okno), m_okno(okno) {}

    // The map counts rows from 1; a row out of range gives ID 0.
    int liczbaWierszy() const override { return int(m_okno->lista().size()); }
    int idWiersza(int wiersz) const override
    {
        const QVector<Paczka> &l = m_okno->lista();
        return wiersz >= 1 && wiersz <= l.size() ? l.at(wiersz - 1).id : 0;
    }
    void wybierzWiersz(int wiersz) override { m_okno->wybierzZMapy(wiersz); }
    int wybranyWiersz() const override { return m_okno->WybranyWiersz(); }

private:
    PaczkiForm *m_okno;
};

} // namespace

// Numbers the stage-2 stops and then the stage-3 stops in list order, checked against the IDs the
// lists hold; true only when the numbers were written, and false straight away when the window has
// no stop lists.
bool numerujZaGranica(mainwindow::OknoGlowne &okno)
{
    ListyPrzystankow *l = ListyPrzystankow::z(okno);
    if (!l)
        return false;
    // TabEtapy[2] and [3] hold the date and vehicle of stages 2 and 3 as the stop lists were last
    // filled.
    const auto &etapy = mainwindow::mainState().TabEtapy;
    const core::ListaNaEkranie lista =
        paczkiNaEkranie(etapy[2].wybor.data, etapy[2].wybor.idAuta, etapy[3].wybor.data,
                        etapy[3].wybor.idAuta,
                        wierszePrzystankow(l->przystanki(2), l->przystanki(3)));
    QString numer;
    const WynikZapisu w =
        zapiszNaLiscie(lista, numeracjaZaGranica(l->przystanki(2), l->przystanki(3)), &numer);
    if (w.zmienionaGdzieIndziej) {
        // The stop lists hold other bookings than the sequence now has: they are read again
        // before anything is numbered from them.
        l->WypGrid(2);
        l->WypGrid(3);
        core::Komunikat(kPaczkiZmienione, 2, 48);
    } else if (!w.ok) {
        // A renewed day database may have left every list with IDs of before, so all four are read
        // again.
        if (w.bazaDniaOdnowiona)
            l->GridKolej();
        bladZapisu(numer, w.blad);
    }
    return w.ok;
}

// Builds the controls, sizes and places the window, registers it as the open one and fills the
// list; the window is only hidden on close, so it outlives that.
PaczkiForm::PaczkiForm(mainwindow::OknoGlowne &okno, const QString &dataWyjazdu,
                       int idAutaWyjazd, const QString &dataPowrotu, int idAutaPowrot)
    : core::OknoEdycyjne(QStringLiteral("Paczki")), m_okno(okno), m_dataWyjazdu(dataWyjazdu),
      m_idAutaWyjazd(idAutaWyjazd), m_dataPowrotu(dataPowrotu), m_idAutaPowrot(idAutaPowrot)
{
    setObjectName(QStringLiteral("PaczkiForm"));
    // Made once per window; Image5_Click hands it to the map.
    m_naMapie = new PaczkiNaMapie(this);
    setWindowTitle(QStringLiteral("Kolejność paczek"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(mainwindow::czcionkaOkna());
    setAttribute(Qt::WA_DeleteOnClose, false);

    S1 = mainwindow::utworzRamke(this, QStringLiteral("S1"));
    Grid1 = mainwindow::utworzSiatke(this, QStringLiteral("Grid1"));
    Grid1->setColumnCount(kKolumny);
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Lp"), QStringLiteral("Kto"),
                                      QStringLiteral("Co"), QStringLiteral("Ilość"),
                                      QStringLiteral("Kraj"), QStringLiteral("Miejscowość"),
                                      QStringLiteral("Ulica"), QString(), QString()});
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's own selection is off because zaznacz draws the selected row with backgrounds.
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1->setItemDelegate(new load::KomorkaZObrazkiem(Grid1));
    Image12 = mainwindow::utworzIkone(this, QStringLiteral("Image12"), QStyle::SP_ArrowUp,
                                      QStringLiteral("Przenieś wyrzej"),
                                      QRectF(30, 4740, 465, 375));
    Image14 = mainwindow::utworzIkone(this, QStringLiteral("Image14"), QStyle::SP_ArrowDown,
                                      QStringLiteral("Przenieś niżej"),
                                      QRectF(540, 4740, 465, 375));
    XPButton1 = mainwindow::utworzPrzycisk(this, QStringLiteral("XPButton1"), QString(),
                                           QRectF(1050, 4740, 465, 375));
    XPButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    XPButton1->setToolTip(QStringLiteral("Ponowna numeracja"));
    Image5 = mainwindow::utworzIkone(this, QStringLiteral("Image5"),
                                     QStyle::SP_FileDialogContentsView,
                                     QStringLiteral("Szukaj na mapie"),
                                     QRectF(1560, 4740, 465, 375));

    // The main window's controls of the same names have designs of their own; these are this
    // window's places.
    const std::pair<QWidget *, QRectF> miejsca[] = {
        {S1, QRectF(30, 30, 7605, 4665)},       {Image12, QRectF(30, 4740, 465, 375)},
        {Image14, QRectF(540, 4740, 465, 375)}, {XPButton1, QRectF(1050, 4740, 465, 375)},
        {Image5, QRectF(1560, 4740, 465, 375)}};
    for (const auto &[w, r] : miejsca)
        mainwindow::ustawGeometrieTwips(w, r);

    // The grid counts rows from 0; the handlers take rows from 1.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int r, int) { Grid1_Click(r + 1); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { Grid1_DblClick(r + 1); });
    connect(Image12, &QToolButton::clicked, this, &PaczkiForm::Image12_Click);
    connect(Image14, &QToolButton::clicked, this, &PaczkiForm::Image14_Click);
    connect(XPButton1, &QPushButton::clicked, this, &PaczkiForm::XPButton1_Click);
    connect(Image5, &QToolButton::clicked, this, &PaczkiForm::Image5_Click);

    // The width follows the stage-1 stop list's columns; the height stays.
    double szerokosc = 700;
    if (ListyPrzystankow *l = ListyPrzystankow::z(okno)) {
        QTableWidget *g8 = l->lista(1);
        for (int c = 0; c < g8->columnCount(); ++c)
            szerokosc += core::pixelsToTwips(g8->columnWidth(c)) + 15;
    }
    setFixedSize(px(szerokosc), px(5160));

    // Placement: over the lists of the main window, or centred on a second monitor's screen.
    if (core::state().JestDrugiMonitor) {
        const QRect e = screen()->availableGeometry();
        move(e.x() + (e.width() - width()) / 2, e.y() + (e.height() - height()) / 2);
    } else {
        // Anchored at a point 60 by 1285 twips inside T6 of the stop-order tab.
        const QPoint p = routes::T3(okno)->T6->mapToGlobal(QPoint(px(60), px(1285)));
        move(p);
    }
    // Registered before the first fill, so otwarte already returns it while the list fills.
    g_otwarte = this;
    WypGrid1();
}

PaczkiForm *PaczkiForm::otwarte()
{
    return g_otwarte && !g_otwarte->zamkniete() ? g_otwarte.data() : nullptr;
}

void PaczkiForm::resizeEvent(QResizeEvent *event)
{
    // S1 takes the window's width less 150 twips; Grid1 then sits 15 twips inside S1 on every
    // side.
    core::OknoEdycyjne::resizeEvent(event);
    const QRectF r = mainwindow::geometriaTwips(S1);
    mainwindow::ustawGeometrieTwips(
        S1, QRectF(r.left(), r.top(), core::pixelsToTwips(width()) - 150, r.height()));
    const QRectF s = mainwindow::geometriaTwips(S1);
    mainwindow::ustawGeometrieTwips(
        Grid1, QRectF(s.left() + 15, s.top() + 15, s.width() - 30, s.height() - 30));
}

void PaczkiForm::WypGrid1()
{
    QString blad;
    if (!wczytajPaczki(m_dataWyjazdu, m_idAutaWyjazd, m_dataPowrotu, m_idAutaPowrot, &m_lista,
                       &blad)) {
        // On a failed read the list is empty and the grid hidden until a later fill succeeds.
        m_lista.clear();
        Grid1->hide();
        core::Komunikat(QStringLiteral("Nie udało się odczytać kolejności paczek.") + kCr +
                            core::liniaOpisuBledu(blad),
                        2, 16);
        return;
    }
    // Hidden while filling; the row count of 0 drops the old items before the new ones are made.
    Grid1->hide();
    Grid1->setRowCount(0);
    const int n = int(m_lista.size());
    Grid1->setRowCount(n);
    const QFontMetrics fm(Grid1->font());
    std::array<int, 4> szer{}; // Kto, Kraj, Miejscowość, Ulica
    // The icons take the row height less 4 pixels, at least 8.
    const int bok = qMax(8, Grid1->verticalHeader()->defaultSectionSize() - 4);
    const auto obraz = [bok](mainwindow::Obrazek o) {
        return mainwindow::obrazek(o).scaled(bok, bok, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
    };
    const QPixmap osoba = obraz(mainwindow::Obrazek::Image10);
    const QPixmap paczka = obraz(mainwindow::Obrazek::Image11);
    const QPixmap etap2 = obraz(mainwindow::Obrazek::Image30);
    const QPixmap etap3 = obraz(mainwindow::Obrazek::Image31);
    int pierwszaPaczka = 0;
    for (int k = 1; k <= n; ++k) {
        const Paczka &p = m_lista.at(k - 1);
        const QStringList teksty{p.kto, p.kraj, p.miejscowosc, p.ulica};
        for (int i = 0; i < 4; ++i)
            szer[i] = qMax(szer[i], fm.horizontalAdvance(teksty.at(i) + QLatin1Char('W')));
        const int r = k - 1;
        // Column 0 shows the position, not the stored Lp: numbers with gaps such as 1 and 3 show
        // as 1 and 2.
        Grid1->setItem(r, 0, komorka(QString::number(k)));
        Grid1->setItem(r, 1, komorka(p.kto));
        QTableWidgetItem *co = komorka(QString());
        co->setData(load::RolaObrazka, p.co == QLatin1String("O") ? osoba : paczka);
        co->setData(load::RolaWyrownaniaObrazka, int(Qt::AlignCenter));
        Grid1->setItem(r, 2, co);
        Grid1->setItem(r, 3, komorka(p.ilosc.isNull() ? QString() : p.ilosc.toString()));
        Grid1->setItem(r, 4, komorka(p.kraj));
        Grid1->setItem(r, 5, komorka(p.miejscowosc));
        Grid1->setItem(r, 6, komorka(p.ulica));
        QTableWidgetItem *znak = komorka(QString());
        znak->setData(load::RolaObrazka, p.etap2() ? etap2 : etap3);
        znak->setData(load::RolaWyrownaniaObrazka, int(Qt::AlignCenter));
        Grid1->setItem(r, 7, znak);
        // The hidden column keeps "1" for a parcel row and "0" for an "O" row.
        Grid1->setItem(r, 8, komorka(p.paczka() ? QStringLiteral("1") : QStringLiteral("0")));
        // Rows of Co "P" keep the grid's base colour; the others take their stage colour, column 0
        // excepted.
        if (p.co != QLatin1String("P")) {
            for (int c = 1; c < kKolumny; ++c)
                Grid1->item(r, c)->setBackground(p.etap2() ? kEtap2 : kEtap3);
        }
        if (p.paczka() && pierwszaPaczka == 0)
            pierwszaPaczka = k;
    }
    // Columns 1, 4, 5 and 6 take the measured widths; column 8 is given 0 and hidden.
    const int widths[kKolumny] = {px(500), szer[0], px(350), px(525), szer[1],
                                  szer[2], szer[3], px(350), 0};
    for (int c = 0; c < kKolumny; ++c)
        Grid1->setColumnWidth(c, core::szerokoscKolumny(Grid1, c, widths[c]));
    Grid1->setColumnHidden(8, true);
    // The selection stays where it was while that row is still a parcel; else the first parcel.
    if (m_wybrany < 1 || m_wybrany > n || !m_lista.at(m_wybrany - 1).paczka())
        m_wybrany = pierwszaPaczka;
    zaznacz();
    Grid1->show();
}

// Repaints columns 1 to 8 of every row on each call, so a former selection loses its highlight;
// the up and down icons work only with a selection.
void PaczkiForm::zaznacz()
{
    const bool jest = m_wybrany > 0;
    Image12->setEnabled(jest);
    Image14->setEnabled(jest);
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        for (int c = 1; c < kKolumny; ++c) {
            if (QTableWidgetItem *k = Grid1->item(r, c)) {
                const bool w = r == m_wybrany - 1;
                const Paczka &p = m_lista.at(r);
                k->setBackground(w ? palette().highlight().color()
                                   : p.co != QLatin1String("P")
                                         ? (p.etap2() ? kEtap2 : kEtap3)
                                         : Grid1->palette().base().color());
                k->setForeground(w ? palette().highlightedText().color()
                                   : Grid1->palette().text().color());
            }
        }
    }
    if (!jest)
        return;
    const QModelIndex i = Grid1->model()->index(m_wybrany - 1, 1);
    Grid1->setCurrentIndex(i);
    const QRect komorka = Grid1->visualRect(i);
    // Scrolls when the cell is not fully inside the viewport, with the row put at the top.
    if (!komorka.isValid() || !Grid1->viewport()->rect().contains(komorka))
        Grid1->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void PaczkiForm::Grid1_Click(int r)
{
    // A click on a non-parcel row keeps the earlier selection but still repaints.
    if (r >= 1 && r <= m_lista.size() && m_lista.at(r - 1).paczka())
        m_wybrany = r;
    zaznacz();
    if (m_wybrany < 1 || !mainwindow::mainState().MapaAktywna)
        return;
    // A parcel chosen here ends any stop order begun on the map.
    if (map::MapaForm *okno = map::mapState().okno)
        okno->Picture1->hide();
    // Mode 9 is set by Image5_Click; only then is the parcel's place shown on the map.
    if (map::mapState().TrybMapy == 9)
        map::PokazNaMapie(m_lista.at(m_wybrany - 1).lokalizacja, true, 5, false);
}

// Unlike a click, the current index moves to the picked row even when it is not a parcel, and the
// map is not called back.
void PaczkiForm::wybierzZMapy(int r)
{
    if (r < 1 || r > m_lista.size())
        return;
    if (m_lista.at(r - 1).paczka())
        m_wybrany = r;
    zaznacz();
    const QModelIndex i = Grid1->model()->index(r - 1, 1);
    Grid1->setCurrentIndex(i);
    const QRect komorka = Grid1->visualRect(i);
    if (!komorka.isValid() || !Grid1->viewport()->rect().contains(komorka))
        Grid1->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void PaczkiForm::Grid1_DblClick(int r)
{
    // The flag is raised only for the duration of the click and lowered right after.
    map::mapState().PodwojneKlikniecie = true;
    Grid1_Click(r);
    map::mapState().PodwojneKlikniecie = false;
}

void PaczkiForm::Image12_Click()
{
    przesun(-1);
}

void PaczkiForm::Image14_Click()
{
    przesun(1);
}

void PaczkiForm::przesun(int kierunek)
{
    if (m_wybrany < 1)
        return;
    // A blocked move (edge row or an unnumbered row) is ignored without a message.
    const std::optional<QVector<Zmiana>> zmiany = zamianaPaczek(m_lista, m_wybrany - 1, kierunek);
    if (!zmiany)
        return;
    QString numer;
    const WynikZapisu w = zapiszNaLiscie(
        paczkiNaEkranie(m_dataWyjazdu, m_idAutaWyjazd, m_dataPowrotu, m_idAutaPowrot,
                        wierszePaczek(m_lista)),
        *zmiany, &numer);
    if (w.zmienionaGdzieIndziej) {
        // The numbers the list showed mean nothing now: it is shown as stored, the selection
        // on the same parcel where it is still listed.
        const int id = m_lista.at(m_wybrany - 1).id;
        WypGrid1();
        // The selection follows the parcel when it is still listed; otherwise it stays where
        // WypGrid1 put it.
        for (int r = 0; r < m_lista.size(); ++r) {
            if (m_lista.at(r).id == id)
                m_wybrany = r + 1;
        }
        zaznacz();
        core::Komunikat(kPaczkiZmienione, 2, 48);
        return;
    }
    if (!w.ok) {
        bladZapisu(numer, w.blad);
        return;
    }
    const int wiersz = m_wybrany;
    // The map's pushpins are swapped only when the map shows this grid's list in mode 9.
    if (mainwindow::mainState().MapaAktywna && map::mapState().TrybMapy == 9 &&
        mainwindow::mainState().GridMapy == Grid1)
        map::zamienPrzystankiNaMapie(wiersz, kierunek);
    // The selection follows the moved parcel: row 4 moved up becomes row 3, and Grid1_Click shows
    // it again.
    m_wybrany = wiersz + kierunek;
    WypGrid1();
    Grid1_Click(m_wybrany);
}

void PaczkiForm::XPButton1_Click()
{
    // Goes on only when Pytanie returns -1; the list is read again whatever the numbering did.
    if (core::Pytanie(QStringLiteral("Czy przenumerować zgodnie z kolejnością w etapach 2 i 3 ?"),
                      2, 16) != -1)
        return;
    numerujZaGranica(m_okno);
    WypGrid1();
}

void PaczkiForm::Image5_Click()
{
    mainwindow::MainState &ms = mainwindow::mainState();
    // Needs an active map and its control; otherwise only the message is shown.
    if (!ms.MapaAktywna || !map::kontrolkaMapy()) {
        core::Komunikat(QStringLiteral("Nie wykryto danych mapy.") + kCr + kCr +
                            QStringLiteral("KolveraMap nie może wskazać lokalizacji na mapie!"),
                        2);
        return;
    }
    // The map shows this list alone, also when its first row has no place.
    map::CzyscPinezki();
    map::CzyscKsztalty();
    int n = 0;
    for (const Paczka &p : std::as_const(m_lista)) {
        // n counts rows without a place too, so each pushpin keeps its row number: with row 2
        // missing, pins 1 and 3 are set.
        ++n;
        if (p.lokalizacja.isEmpty()) {
            core::Komunikat(QStringLiteral("Brak lokalizacji dla: ") + p.kto +
                                QStringLiteral(" - Pomijam !"),
                            2);
            continue;
        }
        // The note begins with the row number, which links the pushpin to its row.
        QString notatka = QLatin1Char(' ') + QString::number(n);
        if (p.auto_ > 0)
            notatka += QLatin1Char(' ') + core::GetAuto(p.auto_);
        map::DodajPinezke(p.lokalizacja, false, true, notatka,
                          p.co == QLatin1String("O") ? QStringLiteral("O")
                                                     : QStringLiteral("OP"));
    }
    map::mapState().TagImage1 = routes::T3(m_okno)->XPText9->text();
    if (map::MapControl *mp = map::kontrolkaMapy()) {
        mp->setPaneState(3);
        mp->ActiveMap()->DataSets()->ZoomTo();
    }
    // From here the map's picks reach wybierzZMapy through m_naMapie.
    ms.GridMapy = Grid1;
    map::mapState().RsMapa = m_naMapie;
    map::mapState().TrybMapy = 9;
}

void PaczkiForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        zamknij();
        return;
    }
    core::OknoEdycyjne::keyPressEvent(event);
}

void PaczkiForm::closeEvent(QCloseEvent *event)
{
    zamknij();
    core::OknoEdycyjne::closeEvent(event);
}

void PaczkiForm::zamknij()
{
    // A second call, from Escape and then closeEvent, does nothing.
    if (zamkniete())
        return;
    // The map must not keep pointing its pushpins at a list that is gone.
    mainwindow::MainState &ms = mainwindow::mainState();
    if (map::mapState().TrybMapy == 9) {
        map::mapState().TrybMapy = 0;
        ms.GridMapy = nullptr;
        map::mapState().RsMapa = nullptr;
    }
    zamknijOkno();
}

void PaczkiForm::XPButton30_Click(mainwindow::OknoGlowne &okno)
{
    // Opens the list from the stop-order tab: the stage lists must be shown and current, the
    // vehicle must have parcels in stage 2 or 3, and the sequence is numbered first when the
    // current stage-2 stop has no Lp yet.
    routes::KolejnoscTab &t3 = *routes::T3(okno);
    ListyPrzystankow *l = ListyPrzystankow::z(okno);
    if (!l || t3.Grid15->isHidden() || t3.Grid9->isHidden() || t3.Grid7->isHidden() ||
        !l->aktualne())
        return;
    mainwindow::MainState &ms = mainwindow::mainState();
    // WierszAuta 2 picks TabAuta[0].
    const int r = ms.WierszAuta - 2;
    if (r < 0 || r >= ms.TabAuta.size())
        return;
    const mainwindow::Pojazd &p = ms.TabAuta.at(r);
    if (p.jednostki[1] <= 0 && p.jednostki[2] <= 0) {
        core::Komunikat(QStringLiteral("Brak PACZEK w etapach 2 i 3 - Przerywam !"), 0);
        return;
    }
    const int i = l->biezacy(2);
    if (i < 0)
        return;
    QSqlQuery q(core::ConDzien());
    q.prepare(QStringLiteral("SELECT Lp FROM TS_Zgloszenia WHERE ID=?"));
    q.addBindValue(l->przystanki(2).at(i).id);
    // A failed query counts as unnumbered, so the numbering runs.
    const bool numerowana = q.exec() && q.next() && !q.value(0).isNull();
    if (!numerowana && !numerujZaGranica(okno))
        return;
    const RoutesState &rs = routesState();
    const mainwindow::Pojazd *powrot = mainwindow::pojazdWgId(rs.IDAutaPowrot);
    // The departure date comes from XPText2 of the planning tab; the return date is empty when the
    // return vehicle is not found.
    auto *f = new PaczkiForm(okno, planning::T2(okno)->XPText2->text(), rs.IDAutaWyjazd,
                             powrot ? powrot->dataPowrotu : QString(), rs.IDAutaPowrot);
    okno.pokazOknoEdycji(f, QString());
}

} // namespace routes
