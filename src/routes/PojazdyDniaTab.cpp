#include "routes/PojazdyDniaTab.h"
#include "routes/KolejnoscNaMapie.h"
#include "routes/SchowekPrzystanku.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "load/SiatkaZObrazkami.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/Obrazki.h"
#include "mainwindow/OknoGlowne.h"
#include "mainwindow/Rozszerzenia.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"
#include "planning/BazaDnia.h"
#include "planning/Odswiezanie.h"
#include "planning/PlanowanieTab.h"
#include "routes/KolejnoscTab.h"
#include "routes/ListyPrzystankow.h"
#include "routes/PojazdyDnia.h"
#include "routes/RoutesState.h"
#include "routes/ZmienAK.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QToolButton>

#include <array>
#include <functional>

namespace routes
{

namespace
{

const QChar kCr(13);
const QColor kZielony(0, 128, 0);
const QColor kPelny(255, 255, 0);        // QBColor(14)
const QColor kPrzeladowany(255, 0, 0);   // QBColor(12)
constexpr int kRolaKoloru = Qt::UserRole + 50; // KolorLadunku of a load cell

int px(double twips)
{
    return core::twipsToPixels(qRound(twips));
}

// The load cells: grid column, stage (0 to 3), persons (else parcel units).
struct KomorkaLadunku {
    int kolumna;
    int etap;
    bool osoby;
};
constexpr std::array<KomorkaLadunku, 8> kLadunki{{{2, 0, true},
                                                   {3, 0, false},
                                                   {4, 1, true},
                                                   {5, 1, false},
                                                   {7, 2, true},
                                                   {8, 2, false},
                                                   {9, 3, true},
                                                   {10, 3, false}}};

// A picture scaled to `bok` pixels square, once for each size: the list scaled its pictures
// again at each fill, a sixth of the fill's own work.
const QPixmap &wRozmiarze(mainwindow::Obrazek o, int bok)
{
    static QHash<std::pair<int, int>, QPixmap> skalowane;
    const std::pair<int, int> klucz{int(o), bok};
    auto it = skalowane.constFind(klucz);
    if (it == skalowane.constEnd())
        it = skalowane.insert(klucz, mainwindow::obrazek(o).scaled(bok, bok, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
    return it.value();
}

// The vehicle's name on the print panel whole in its box: the large letters of the design,
// smaller for a name too long for them (a plate with its driver of the day), and shown from
// its start, never scrolled past its first letters.
void dopasujNazwePojazdu(QLineEdit *e, const QFont &projekt)
{
    QFont f = projekt;
    QStyleOptionFrame o;
    o.initFrom(e);
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const QMargins m = e->textMargins();
    // The box keeps 2 pixels on each side of its text.
    const int miejsce =
        e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - m.left() -
        m.right() - 4;
    const QString tekst = e->text();
    while (f.pointSizeF() > 7 && QFontMetrics(f).horizontalAdvance(tekst) > miejsce)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    e->setFont(f);
    e->setCursorPosition(0);
}

} // namespace

// The two header rows of Grid7 drawn as one header: row 0 merges neighbouring cells of equal
// text (each stage's heading spans its two columns), columns 0 and 1 span both rows, row 1 holds
// the pictures. A press on it is a press on a header row.
class NaglowekPojazdow : public QHeaderView
{
public:
    explicit NaglowekPojazdow(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }

    std::array<QString, 15> gora;
    std::array<QString, 15> dol;
    bool przelaczniki = true; // the passenger list's four switch columns (else the labels' one)

    // The upper row's text of column c. The switch columns are headed by their groups' stage
    // numbers as the settings give them now: the grid is built before the settings are read,
    // and is filled again only once a date is chosen.
    QString tekstGory(int c) const
    {
        if (przelaczniki && c >= 11 && c <= 14)
            return QStringLiteral("S%1").arg(mainwindow::mainState().KolejnoscStron[c - 10]);
        return gora[c];
    }
    std::array<QPixmap, 15> obraz;
    std::function<void(int kolumna)> nacisk;

    int wysokoscGornego() const { return fontMetrics().height() + 6; }
    // The pictures' row, as low as a list row: each load and switch column is this high plus 50
    // twips wide, so that the whole list, its stages and its document switches, fits beside the
    // stop lists at the window's opening size.
    int wysokoscDolnego() const { return 18; }
    static constexpr int kBokObrazka = 16;

    // The two rows' height; the grid reads only the height of its header's hint, and the
    // header's own hint laid out every section's text to find a width, at every fill.
    QSize sizeHint() const override
    {
        return {length(), wysokoscGornego() + wysokoscDolnego()};
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int c) const override
    {
        if (c < 0 || c >= 15 || rect.width() <= 0)
            return;
        p->save();
        p->setClipRect(rect);
        p->fillRect(rect, palette().button());
        p->setPen(palette().color(QPalette::WindowText));
        const int y1 = rect.top() + wysokoscGornego();
        const QRect dolny(rect.left(), y1, rect.width(), rect.bottom() - y1 + 1);
        const QColor linia = palette().color(QPalette::Mid);
        int koniecGrupy = c;
        if (c <= 1) {
            if (!tekstGory(c).trimmed().isEmpty())
                p->drawText(rect, Qt::AlignCenter, tekstGory(c));
            if (!obraz[c].isNull())
                p->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                  obraz[c].size(), rect),
                              obraz[c]);
        } else {
            int a = c;
            const QString tekst = tekstGory(c);
            while (a - 1 >= 2 && tekstGory(a - 1) == tekst)
                --a;
            while (koniecGrupy + 1 < 15 && tekstGory(koniecGrupy + 1) == tekst)
                ++koniecGrupy;
            const int lewa = sectionViewportPosition(a);
            const int prawa = sectionViewportPosition(koniecGrupy) + sectionSize(koniecGrupy);
            p->drawText(QRect(lewa, rect.top(), prawa - lewa, y1 - rect.top()), Qt::AlignCenter,
                        tekst);
            if (!obraz[c].isNull())
                p->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                  obraz[c].size(), dolny),
                              obraz[c]);
            else
                p->drawText(dolny, Qt::AlignCenter, dol[c]);
            p->setPen(linia);
            p->drawLine(rect.left(), y1, rect.right(), y1);
        }
        p->setPen(linia);
        p->drawLine(rect.right(), koniecGrupy == c ? rect.top() : y1, rect.right(), rect.bottom());
        p->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        p->restore();
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        const int c = logicalIndexAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && c >= 0 && nacisk)
            nacisk(c);
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
};

PojazdyDniaTab::PojazdyDniaTab(mainwindow::OknoGlowne &okno)
    : QObject(okno.T3), m_okno(okno), m_grid(routes::T3(okno)->Grid7)
{
    setObjectName(QStringLiteral("PojazdyDniaTab"));
    m_listy = new ListyPrzystankow(okno);
    zbudujKontrolki();
    ustawSiatke();
}

PojazdyDniaTab *PojazdyDniaTab::z(mainwindow::OknoGlowne &okno)
{
    return okno.T3 ? routes::T3(okno)->findChild<PojazdyDniaTab *>(QStringLiteral("PojazdyDniaTab"),
                                                          Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// --- Construction ----------------------------------------------------------------------------

void PojazdyDniaTab::zbudujKontrolki()
{
    routes::KolejnoscTab &t3 = *routes::T3(m_okno);
    // The date box gives room to its calendar icon.
    t3.XPText7->setAlignment(Qt::AlignCenter);
    t3.XPText7->setMaxLength(10);
    mainwindow::ustawGeometrieTwips(t3.XPText7, QRectF(60, 390, 1110, 315));
    Image13 = mainwindow::utworzIkone(t3.P8, QStringLiteral("Image13"),
                                      QStyle::SP_FileDialogDetailedView,
                                      QStringLiteral("Wskaż datę wyjazdu"),
                                      QRectF(1185, 390, 285, 315));
    XPButton41 = mainwindow::utworzPrzycisk(t3.P8, QStringLiteral("XPButton41"),
                                            QStringLiteral("Jaki kierowca"),
                                            QRectF(60, 5385, 1425, 555));
    XPButton41->setFont(mainwindow::czcionkaOkna(9.75, true));

    // The vehicle chosen, in large red letters, with the steps beside it.
    t3.XPText9->setAlignment(Qt::AlignCenter);
    QFont f = mainwindow::czcionkaOkna(15.75, true);
    t3.XPText9->setFont(f);
    QPalette pal = t3.XPText9->palette();
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    t3.XPText9->setPalette(pal);
    mainwindow::ustawGeometrieTwips(t3.XPText9, QRectF(150, 420, 3375, 525));
    // Whoever names the vehicle (its choice in the list, the print and publishing runs).
    connect(t3.XPText9, &QLineEdit::textChanged, this,
            [e = t3.XPText9, f] { dopasujNazwePojazdu(e, f); });
    XPButton7 = mainwindow::utworzPrzycisk(t3.Picture2, QStringLiteral("XPButton7"),
                                           QStringLiteral("<<"), QRectF(3570, 390, 615, 615));
    XPButton7->setToolTip(QStringLiteral("Poprzednie auto"));
    XPButton11 = mainwindow::utworzPrzycisk(t3.Picture2, QStringLiteral("XPButton11"),
                                            QStringLiteral(">>"), QRectF(4200, 390, 615, 615));
    XPButton11->setToolTip(QStringLiteral("Następne auto"));
    for (QPushButton *b : {XPButton7, XPButton11})
        b->setFont(mainwindow::czcionkaOkna(12, true));
    Image6 = mainwindow::utworzIkone(t3.PasekParametrow, QStringLiteral("Image6"),
                                     QStyle::SP_TitleBarCloseButton, QString(),
                                     QRectF(7875, 30, 285, 255));
    Image6->setIcon(QIcon(mainwindow::obrazek(mainwindow::Obrazek::Image32)));

    connect(Image13, &QToolButton::clicked, this, &PojazdyDniaTab::Image13_Click);
    connect(XPButton41, &QPushButton::clicked, this, &PojazdyDniaTab::XPButton41_Click);
    connect(XPButton7, &QPushButton::clicked, this, &PojazdyDniaTab::XPButton7_Click);
    connect(XPButton11, &QPushButton::clicked, this, &PojazdyDniaTab::XPButton11_Click);
    connect(Image6, &QToolButton::clicked, this, [this] { m_okno.XPButton9_Click(); });
    // Choosing a document shows four switch columns or one.
    for (QRadioButton *o : {t3.XPOption1, t3.XPOption2, t3.XPOption3})
        connect(o, &QRadioButton::toggled, this, [this](bool wlaczony) {
            if (wlaczony)
                WypGrid7();
        });
}

void PojazdyDniaTab::ustawSiatke()
{
    QTableWidget *g = m_grid;
    m_naglowek = new NaglowekPojazdow(g);
    g->setHorizontalHeader(m_naglowek);
    m_naglowek->nacisk = [this](int c) {
        m_wierszMyszy = 0;
        m_kolumnaMyszy = c;
        Grid7_MouseDown(0, c);
    };
    g->setColumnCount(15);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setItemDelegate(new load::KomorkaZObrazkiem(g));
    g->viewport()->installEventFilter(this);
    ustawNaglowek(true);
}

void PojazdyDniaTab::ustawNaglowek(bool listaPrzewozowa)
{
    NaglowekPojazdow &n = *m_naglowek;
    const int bok = NaglowekPojazdow::kBokObrazka;
    auto obraz = [bok](mainwindow::Obrazek o) { return wRozmiarze(o, bok); };
    n.gora.fill(QString());
    n.dol.fill(QString());
    n.obraz.fill(QPixmap());
    n.gora[0] = QStringLiteral(" ");
    n.obraz[0] = obraz(mainwindow::Obrazek::Image41);
    n.gora[1] = QStringLiteral("Auto / Kierowca");
    for (int e = 0; e < 4; ++e) {
        const int c = e < 2 ? 2 + 2 * e : 7 + 2 * (e - 2);
        n.gora[c] = n.gora[c + 1] = QStringLiteral("Etap %1").arg(e + 1);
        n.obraz[c] = obraz(mainwindow::Obrazek::Image10);
        n.obraz[c + 1] = obraz(mainwindow::Obrazek::Image11);
    }
    n.gora[6] = QStringLiteral("Data");
    n.dol[6] = QStringLiteral("powrotu");
    const auto &nr = mainwindow::mainState().KolejnoscStron;
    n.przelaczniki = listaPrzewozowa;
    n.gora[11] = listaPrzewozowa ? QStringLiteral("S%1").arg(nr[1]) : QStringLiteral("D");
    n.obraz[11] = obraz(mainwindow::Obrazek::Image40);
    for (int k = 2; k <= 4; ++k) {
        n.gora[10 + k] = QStringLiteral("S%1").arg(nr[k]);
        if (listaPrzewozowa)
            n.obraz[10 + k] = obraz(mainwindow::Obrazek::Image40);
    }
    // The height its size hint gives, without laying out every section's text for its width.
    m_naglowek->setFixedHeight(n.wysokoscGornego() + n.wysokoscDolnego());

    const double kwadrat = core::pixelsToTwips(n.wysokoscDolnego()) + 50;
    m_grid->setColumnWidth(0, px(500));
    m_grid->setColumnWidth(1, px(2400));
    for (const KomorkaLadunku &k : kLadunki)
        m_grid->setColumnWidth(k.kolumna, px(kwadrat));
    // The return date column as designed, or as wide as a whole date needs in the grid's font.
    m_grid->setColumnWidth(
        6, qMax(px(1050), m_grid->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) +
                              2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) +
                              4));
    m_grid->setColumnWidth(11, px(kwadrat));
    for (int c = 12; c <= 14; ++c)
        m_grid->setColumnWidth(c, listaPrzewozowa ? px(kwadrat) : 0);
    m_naglowek->viewport()->update();
}

QString PojazdyDniaTab::naglowek(int wiersz, int kolumna) const
{
    if (kolumna < 0 || kolumna >= 15)
        return QString();
    // Columns 0 and 1 span both rows.
    return wiersz == 0 || kolumna <= 1 ? m_naglowek->tekstGory(kolumna)
                                       : m_naglowek->dol[kolumna];
}

// --- The list --------------------------------------------------------------------------------

void PojazdyDniaTab::pokoloruj(int wiersz, bool wybrany)
{
    for (int c = 1; c <= 14; ++c) {
        QTableWidgetItem *k = load::komorka(m_grid, wiersz, c);
        const auto kolor = static_cast<KolorLadunku>(k->data(kRolaKoloru).toInt());
        if (kolor == KolorLadunku::Pelny || kolor == KolorLadunku::Przeladowany)
            continue;
        if (wybrany) {
            k->setBackground(kZielony);
            k->setForeground(Qt::white);
        } else {
            k->setData(Qt::BackgroundRole, QVariant());
            k->setData(Qt::ForegroundRole, QVariant());
        }
    }
}

void PojazdyDniaTab::WypGrid7()
{
    mainwindow::MainState &ms = mainwindow::mainState();
    routes::KolejnoscTab &t3 = *routes::T3(m_okno);
    QTableWidget *g = m_grid;
    g->hide();
    g->setUpdatesEnabled(false);
    g->setRowCount(0);
    g->setColumnCount(15);

    QHash<int, KierowcaDnia> kierowcy;
    QString blad;
    // A failed read keeps the labels of the day the vehicles had.
    const bool zKierowcami = wczytajKierowcowDnia(t3.XPText7->text(), &kierowcy, &blad);
    const bool listaPrzewozowa = t3.XPOption1->isChecked();
    const int n = int(ms.TabAuta.size());
    g->setRowCount(n);
    // Within the row and within the narrow switch column.
    const int bok = qMax(8, qMin(g->verticalHeader()->defaultSectionSize() - 6,
                                 px(core::pixelsToTwips(m_naglowek->wysokoscDolnego()) + 50) - 4));
    auto obraz = [bok](mainwindow::Obrazek o) { return wRozmiarze(o, bok); };
    // The number shares its narrow cell with the picture, which is drawn smaller.
    const QPixmap dwa = wRozmiarze(mainwindow::Obrazek::Image37, bok * 2 / 3);
    const QPixmap wylaczony = obraz(mainwindow::Obrazek::Image2);
    const QPixmap wlaczony = obraz(mainwindow::Obrazek::Image21);
    const Qt::Alignment srodek = Qt::AlignCenter;
    for (int i = 0; i < n; ++i) {
        mainwindow::Pojazd &p = ms.TabAuta[i];
        QString tekst = p.etykieta;
        if (zKierowcami) {
            const KierowcaDnia k = kierowcy.value(p.id);
            p.etykietaDnia = etykietaDnia(k);
            tekst = tekstPojazdu(k, p.etykieta);
        }
        // Each cell made whole before it goes into the emptied grid: every change of a cell
        // already in the grid is told to its view, three or four of them a cell.
        auto *nr = new QTableWidgetItem(QString::number(i + 1));
        nr->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        nr->setData(load::RolaObrazka, dwa);
        nr->setData(load::RolaWyrownaniaObrazka, int(Qt::AlignLeft | Qt::AlignVCenter));
        g->setItem(i, 0, nr);
        auto *nazwa = new QTableWidgetItem(tekst);
        nazwa->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g->setItem(i, 1, nazwa);
        for (const KomorkaLadunku &kl : kLadunki) {
            const int ladunek = kl.osoby ? p.osoby[kl.etap] : p.jednostki[kl.etap];
            auto *k = new QTableWidgetItem(ladunek > 0 ? QString::number(ladunek) : QString());
            k->setTextAlignment(srodek);
            const KolorLadunku kolor = kolorLadunku(ladunek, kl.osoby ? p.miejsca : p.paczki);
            k->setData(kRolaKoloru, int(kolor));
            if (kolor != KolorLadunku::Zwykly)
                k->setBackground(kolor == KolorLadunku::Pelny ? kPelny : kPrzeladowany);
            g->setItem(i, kl.kolumna, k);
        }
        g->setItem(i, 6, new QTableWidgetItem(p.dataPowrotu));
        for (int s = 0; s < 4; ++s) {
            if (s > 0 && !listaPrzewozowa)
                break;
            auto *k = new QTableWidgetItem;
            k->setData(load::RolaObrazka, p.drukuj[s] == 0 ? wylaczony : wlaczony);
            k->setData(load::RolaWyrownaniaObrazka, int(srodek));
            g->setItem(i, 11 + s, k);
        }
    }
    ustawNaglowek(listaPrzewozowa);
    g->setUpdatesEnabled(true);
    g->show();
    if (n > 0) {
        int wiersz = ms.WierszAuta;
        if (wiersz < 2 || wiersz - 2 >= n)
            wiersz = n + 1;
        g->setCurrentCell(wiersz - 2, 1, QItemSelectionModel::NoUpdate);
    }
    Grid7_Click();
}

void PojazdyDniaTab::Grid7_Click()
{
    QTableWidget *g = m_grid;
    if (g->isHidden())
        return;
    mainwindow::MainState &ms = mainwindow::mainState();
    map::mapState().TrybMapy = 0;
    RoutesState &rs = routesState();
    const int n = g->rowCount();
    if (n == 0 || ms.TabAuta.size() < n) {
        routes::T3(m_okno)->XPText9->clear();
        rs.IDAutaWyjazd = rs.IDAutaPowrot = 0;
    } else {
        g->setUpdatesEnabled(false);
        if (ms.WierszAuta >= 2 && ms.WierszAuta - 2 < n)
            pokoloruj(ms.WierszAuta - 2, false);
        const int r = qBound(0, g->currentRow(), n - 1);
        ms.WierszAuta = r + 2;
        pokoloruj(r, true);
        g->setUpdatesEnabled(true);
        const mainwindow::Pojazd &p = ms.TabAuta.at(r);
        routes::T3(m_okno)->XPText9->setText(p.etykietaDnia.isEmpty() ? p.etykieta : p.etykietaDnia);
        rs.IDAutaWyjazd = rs.IDAutaPowrot = p.id;
    }
    if (ms.MapaAktywna)
        map::CzyscPinezki();
    m_listy->GridKolej();
}

void PojazdyDniaTab::Grid7_MouseDown(int wiersz, int kolumna)
{
    m_wierszMyszy = wiersz;
    m_kolumnaMyszy = kolumna;
    // The refill and the current cell on the name column would scroll a narrow grid back to
    // its left edge, so the next press on a switch would land in another column.
    QScrollBar *poziomy = m_grid->horizontalScrollBar();
    const int przesuniecie = poziomy->value();
    const auto przywroc = qScopeGuard([&] { poziomy->setValue(przesuniecie); });
    if (naciskPrzelacza(wiersz, kolumna)) {
        // The refill selects the current vehicle again: a switch never moves the selection.
        if (akcjaPrzelacznika(mainwindow::mainState().TabAuta, wiersz, kolumna) ==
            Skutek::Odswiez)
            WypGrid7();
    } else if (wiersz >= 2) {
        m_grid->setCurrentCell(wiersz - 2, 1, QItemSelectionModel::NoUpdate);
    }
    Grid7_Click();
}

void PojazdyDniaTab::Grid7_DblClick(int wiersz, int kolumna)
{
    m_wierszMyszy = wiersz;
    m_kolumnaMyszy = kolumna;
    // The press before it already switched: only the driver dialog is left to the double-click.
    if (wiersz >= 2 && kolumna == 1)
        XPButton41_Click();
}

void PojazdyDniaTab::XPButton7_Click()
{
    const int r = m_grid->currentRow();
    if (r > 0)
        m_grid->setCurrentCell(r - 1, 1, QItemSelectionModel::NoUpdate);
    Grid7_Click();
}

void PojazdyDniaTab::XPButton11_Click()
{
    const int r = m_grid->currentRow();
    if (r >= 0 && r < m_grid->rowCount() - 1)
        m_grid->setCurrentCell(r + 1, 1, QItemSelectionModel::NoUpdate);
    Grid7_Click();
}

bool PojazdyDniaTab::eventFilter(QObject *watched, QEvent *event)
{
    const bool nacisk = event->type() == QEvent::MouseButtonPress;
    const bool podwojne = event->type() == QEvent::MouseButtonDblClick;
    if (watched == m_grid->viewport() && (nacisk || podwojne)) {
        auto *m = static_cast<QMouseEvent *>(event);
        const QModelIndex i = m_grid->indexAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && i.isValid()) {
            if (podwojne)
                Grid7_DblClick(i.row() + 2, i.column());
            else
                Grid7_MouseDown(i.row() + 2, i.column());
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- The date of the tab ---------------------------------------------------------------------

void PojazdyDniaTab::Image13_Click()
{
    routes::KolejnoscTab &t3 = *routes::T3(m_okno);
    planning::PlanowanieTab &t2 = *planning::T2(m_okno);
    const QPoint lg = m_okno.frameGeometry().topLeft();
    const QPoint miejsce(core::pixelsToTwips(lg.x()) + 1300, core::pixelsToTwips(lg.y()) + 1790);
    // The picker works on a copy, so that the box changes only with the other two.
    QLineEdit wybor;
    wybor.setText(t3.XPText7->text());
    if (core::WybierzDate(&wybor, QStringLiteral("Wyjazd"), miejsce)) {
        map::mapState().TrybMapy = 0;
        const QString wyjazd = wybor.text();
        t2.XPText2->setText(wyjazd);
        t3.XPText7->setText(wyjazd);
        const int dni = mainwindow::liczbaZPoczatku(
            mainwindow::ustawienie(QStringLiteral("DniPo")).toString());
        const QDate d = QDate::fromString(wyjazd, QStringLiteral("yyyy-MM-dd"));
        t2.XPText12->setText(d.addDays(dni).toString(QStringLiteral("yyyy-MM-dd")));
        // The day database belongs to a pair of dates: it is built again when the pair changed,
        // or when it is stale or missing.
        if (!planning::bazaDniaDla(wyjazd, t2.XPText12->text()))
            planning::OdswiezPoZmianieDat(m_okno);
    }
    if (mainwindow::mainState().MapaAktywna)
        map::CzyscPinezki();
    core::state().WynikOK = 0;
}

// --- Driver of a vehicle on the date ---------------------------------------------------------

void PojazdyDniaTab::XPButton41_Click()
{
    mainwindow::MainState &ms = mainwindow::mainState();
    const int r = ms.WierszAuta - 2;
    if (m_grid->isHidden() || r < 0 || r >= m_grid->rowCount() || r >= ms.TabAuta.size())
        return;
    if (ms.RsKierowcy.isEmpty()) {
        core::Komunikat(QStringLiteral("Nie zdefiniowano listy kierowców - Przerywam !"), 2, 16);
        return;
    }
    // What the operator acts on, as the list shows it when the dialog opens: the vehicle of
    // the row, the date and the row's driver.
    const QString pokazana = load::komorka(m_grid, r, 1)->text();
    const int idAuta = ms.TabAuta[r].id;
    const QString data = routes::T3(m_okno)->XPText7->text();
    const Wypelnienie w = wypelnienieZKomorki(pokazana);
    // A driver another desk added after this desk read its drivers is read with them, so that
    // the dialog lists him.
    mainwindow::slownikZawieraNazwe(mainwindow::Slownik::Kierowcy, w.kierowca);
    ZmienAK dialog(&m_okno);
    dialog.Text1->setCurrentText(w.kierowca);
    dialog.XPText1->setText(w.opis);
    if (!dialog.pokaz(routes::T3(m_okno)->T6))
        return;
    int wiersz = -1;
    for (int i = 0; i < ms.TabAuta.size() && i < m_grid->rowCount(); ++i)
        if (ms.TabAuta[i].id == idAuta)
            wiersz = i;
    if (wiersz < 0)
        return;
    mainwindow::Pojazd &p = ms.TabAuta[wiersz];
    auto zmieniony = [&] {
        core::Komunikat(QStringLiteral("Kierowcę pojazdu %1 zmieniono na innym stanowisku - "
                                       "zmiany nie zapisano.")
                            .arg(p.etykieta),
                        2, 48);
        WypGrid7();
    };
    // The list read again while the dialog was open shows another date or driver.
    if (data != routes::T3(m_okno)->XPText7->text() ||
        load::komorka(m_grid, wiersz, 1)->text() != pokazana) {
        zmieniony();
        return;
    }
    const QString wybrany = dialog.Text1->currentText();
    const WynikKierowcy wynik = zapiszKierowce(
        core::ConBaza(), data, p.id, wybrany, dialog.XPText1->text(), w.opis, p.etykieta, pokazana,
        dialog.Text1->findText(wybrany, Qt::MatchExactly) >= 0);
    if (wynik.zmienionaGdzieIndziej) {
        zmieniony();
        return;
    }
    if (wynik.kierowcaUsuniety) {
        // The drivers as the database holds them now, for the next choice.
        core::Komunikat(wynik.blad, 2, 48);
        mainwindow::wczytajKierowcowPonownie();
        WypGrid7();
        return;
    }
    if (!wynik.ok) {
        core::Komunikat(
            QStringLiteral("Nie udało się zapisać kierowcy pojazdu %1.").arg(p.etykieta) + kCr +
                core::liniaOpisuBledu(wynik.blad),
            2, 16);
        return;
    }
    p.etykietaDnia = wynik.etykietaDnia;
    load::komorka(m_grid, wiersz, 1)->setText(wynik.komorka);
}

// --- Seams -----------------------------------------------------------------------------------

void podlaczKolejnosc(mainwindow::Rozszerzenia &r)
{
    using mainwindow::OknoGlowne;
    r.ZbudujKolejnoscTab = [](OknoGlowne &t) {
        if (!PojazdyDniaTab::z(t))
            new PojazdyDniaTab(t);
        if (!SchowekPrzystanku::z(t))
            new SchowekPrzystanku(t);
        if (!KolejnoscNaMapie::z(t))
            new KolejnoscNaMapie(t);
    };
    r.WypGrid7 = [](OknoGlowne &t) {
        if (PojazdyDniaTab *p = PojazdyDniaTab::z(t))
            p->WypGrid7();
    };
    r.Grid7_Click = [](OknoGlowne &t) {
        if (PojazdyDniaTab *p = PojazdyDniaTab::z(t))
            p->Grid7_Click();
    };
}

} // namespace routes
