#include "load/KalendarzObciazen.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "load/KomorkiKalendarza.h"
#include "load/LoadState.h"
#include "load/SiatkaZObrazkami.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "load/ObciazenieTab.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/OknoGlowne.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace load
{

namespace
{

constexpr int kDni = 14;
constexpr int kWysokoscWiersza = 600; // twips
constexpr int kSzerokoscDnia = 1100;  // twips
constexpr int kKlatkaMs = 100;
constexpr int kZdarzeniaMs = 4;

// Writes a computed cell into the grid (table row and column), over the background `tlo` when
// the cell has none of its own. The cell is made whole before it goes into the grid, which the
// calculation emptied: every change of a cell already in the grid is told to its view, five
// of them a cell, where one is told here.
void wpisz(QTableWidget *grid, int row, int column, const KomorkaKalendarza &k,
           const QBrush &tlo = QBrush())
{
    auto *it = new QTableWidgetItem(k.tekst);
    if (k.wyrownanie >= 0)
        it->setTextAlignment(wyrownanieSiatki(k.wyrownanie));
    if (k.obrazek) {
        it->setData(RolaObrazka, mainwindow::obrazek(*k.obrazek));
        it->setData(RolaWyrownaniaObrazka, int(wyrownanieSiatki(k.wyrownanieObrazka)));
    }
    if (k.tlo.isValid())
        it->setBackground(k.tlo);
    else if (tlo.style() != Qt::NoBrush)
        it->setBackground(tlo);
    grid->setItem(row, column, it);
}

// The grid's headers, whose breadth the calculation fixes itself (the labels' column once it
// has measured them, the day row at two lines): the size hint is that breadth, where a header's
// own hint lays every label out again at each layout of the grid, most of a calculation on a
// small office's database.
class NaglowekStaly : public QHeaderView
{
public:
    NaglowekStaly(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
    {
    }

    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
            return QSize(maximumWidth(), length());
        if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
            return QSize(length(), maximumHeight());
        return QHeaderView::sizeHint();
    }
};

} // namespace

KalendarzObciazen::KalendarzObciazen(mainwindow::OknoGlowne &okno)
    : QObject(okno.T8), m_okno(okno), m_tab(T8(okno))
{
    setObjectName(QStringLiteral("KalendarzObciazen"));
    QTableWidget *grid = m_tab->Grid17;
    grid->setItemDelegate(new KomorkaZObrazkiem(grid));
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(false);
    grid->setVerticalHeader(new NaglowekStaly(Qt::Vertical, grid));
    grid->setHorizontalHeader(new NaglowekStaly(Qt::Horizontal, grid));
    grid->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    grid->verticalHeader()->setVisible(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);

    connect(m_tab->XPButton25, &QPushButton::clicked, this, &KalendarzObciazen::XPButton25_Click);
    connect(m_tab->XPOption4, &QRadioButton::clicked, this, &KalendarzObciazen::XPButton25_Click);
    connect(m_tab->XPOption5, &QRadioButton::clicked, this, &KalendarzObciazen::XPButton25_Click);
    connect(m_tab->Image47, &QToolButton::clicked, this, &KalendarzObciazen::Image47_Click);
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { Grid17_DblClick(row + 1, column + 1); });
}

int KalendarzObciazen::szerokoscTekstu(const QString &tekst)
{
    // In the main window's font, with one "W" more, as the calendar measures its labels and
    // driver cells; of a text of several lines its longest line counts.
    const QFont czcionka = mainwindow::czcionkaOkna();
    int najszersza = 0;
    for (const QString &linia : tekst.split(QLatin1Char('\n')))
        najszersza = qMax(najszersza, m_teksty.szerokosc(czcionka, linia));
    return core::pixelsToTwips(najszersza);
}

void KalendarzObciazen::XPButton25_Click()
{
    if (m_trwa) {
        // The running calculation sees this at its next cell, stops, and this one runs.
        m_ponownie = true;
        return;
    }
    QPointer<KalendarzObciazen> zywy(this);
    m_trwa = true;
    do {
        m_ponownie = false;
        const Wynik w = oblicz();
        if (!zywy)
            return;
        if (w == Wynik::Gotowe)
            ++m_ukonczone;
    } while (m_ponownie);
    m_trwa = false;
}

bool KalendarzObciazen::obsluzZdarzenia()
{
    // Input is served after the first cell, then whenever a few milliseconds have passed since
    // it was last served: a click or a key waits no longer than that, where serving the event
    // loop after every cell cost more than computing the cells. The grid draws what it has
    // about once a frame, as drawing it after each of its cells cost more still.
    if (m_odZdarzen.isValid() && m_odZdarzen.elapsed() < kZdarzeniaMs)
        return !m_ponownie;
    m_odZdarzen.start();
    QPointer<KalendarzObciazen> zywy(this);
    QPointer<QWidget> grid = m_tab->Grid17;
    const bool rysuj = !m_odRysowania.isValid() || m_odRysowania.elapsed() >= kKlatkaMs;
    if (rysuj) {
        grid->setUpdatesEnabled(true);
        m_odRysowania.start();
    }
    QCoreApplication::processEvents();
    if (rysuj && grid)
        grid->setUpdatesEnabled(false);
    return zywy && !m_ponownie;
}

KalendarzObciazen::Wynik KalendarzObciazen::oblicz()
{
    QLineEdit *pole = m_tab->XPText17;
    if (!core::CheckDate(pole, QStringLiteral("Niepoprawna data OBCIĄŻENIA OD - Popraw !")))
        return Wynik::Gotowe;
    const QDate start = core::dataZPola(pole->text());

    QTableWidget *grid = m_tab->Grid17;
    const mainwindow::MainState &ms = mainwindow::mainState();
    LoadState &ls = loadState();
    const bool pojazdy = m_tab->XPOption4->isChecked();
    const int n = static_cast<int>(pojazdy ? ms.TabAuta.size() : ms.TabKierowcy.size());

    grid->hide();
    grid->setColumnCount(0);
    grid->setRowCount(0);
    grid->setRowCount(n + 2);
    grid->setColumnCount(kDni);
    // A drivers view stopped for a newer calculation gives the places back as they were.
    const QVector<QStringList> poprzednieMiejsca = ls.MiejscaKierowcow;
    auto przerwij = [&] {
        ls.MiejscaKierowcow = poprzednieMiejsca;
        return Wynik::Przerwane;
    };
    if (!pojazdy)
        ls.MiejscaKierowcow = QVector<QStringList>(n + 1, QStringList(kDni + 2));

    const int wysokosc = core::twipsToPixels(kWysokoscWiersza);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(wysokosc);
    grid->horizontalHeader()->setFixedHeight(wysokosc);
    QStringList daty;
    for (int c = 0; c < kDni; ++c) {
        daty << start.addDays(c).toString(core::state().FormatDaty);
        grid->setColumnWidth(c, core::twipsToPixels(kSzerokoscDnia));
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(daty.at(c)));
    }
    for (int r = 0; r < n + 2; ++r)
        grid->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    grid->verticalHeader()->setFixedWidth(0);
    grid->show();
    // The grid is drawn a frame after the calculation began, then a frame at a time while it
    // fills, and whole once the calculation ends, whichever way it ends: a calculation shorter
    // than a frame is drawn once, whole (drawing it after its first cell as well cost more than
    // reading its fourteen days on a small office's database).
    grid->setUpdatesEnabled(false);
    m_odRysowania.start();
    m_odZdarzen.invalidate();
    const QPointer<QWidget> rysowana = grid;
    const auto naKoniec = qScopeGuard([rysowana, this] {
        if (rysowana)
            rysowana->setUpdatesEnabled(true);
        m_odRysowania.invalidate();
    });

    DniKalendarza dni;
    {
        int zapytania = 0;
        const std::optional<QSqlError> b = dni.wczytaj(core::ConBaza(), daty, !pojazdy, &zapytania);
        loadState().zapytaniaKalendarza += zapytania;
        if (b) {
            core::Komunikat(
                tekstBleduBazy(QStringLiteral("Błąd podczas wyznaczania obciążenia"), *b), 2);
            return Wynik::Blad;
        }
    }

    int szerokoscEtykiet = 0;
    for (int i = 1; i <= n; ++i) {
        const QString etykieta = pojazdy ? ms.TabAuta.at(i - 1).opis : ms.TabKierowcy.at(i - 1).opis;
        const int id = pojazdy ? ms.TabAuta.at(i - 1).id : ms.TabKierowcy.at(i - 1).id;
        grid->verticalHeaderItem(i - 1)->setText(etykieta);
        szerokoscEtykiet = qMax(szerokoscEtykiet, szerokoscTekstu(etykieta));
        for (int c = 1; c <= kDni; ++c) {
            KomorkaKalendarza k;
            if (pojazdy) {
                // P2P as the record holds it when this cell is summed.
                const QVariant p2p = mainwindow::ustawienie(QStringLiteral("P2P"));
                k = dni.pojazd(id, daty.at(c - 1), p2p.isNull() ? 0 : p2p.toInt());
            } else {
                k = dni.kierowca(id, daty.at(c - 1));
            }
            wpisz(grid, i - 1, c - 1, k);
            if (!pojazdy)
                ls.MiejscaKierowcow[i][c] = k.miejsce;
            if (!obsluzZdarzenia())
                return przerwij();
        }
    }

    if (!pojazdy) {
        // The cells' alignment changed without telling the view of each cell: it draws the
        // grid once after them.
        QAbstractItemModel *model = grid->model();
        const bool byly = model->blockSignals(true);
        for (int c = 1; c <= kDni; ++c) {
            int szerokosc = kSzerokoscDnia;
            for (int i = 1; i <= n; ++i) {
                QTableWidgetItem *it = grid->item(i - 1, c - 1);
                if (!it)
                    continue;
                if (!it->text().isEmpty())
                    szerokosc = qMax(szerokosc, szerokoscTekstu(it->text()));
                it->setTextAlignment(wyrownanieSiatki(3));
            }
            grid->setColumnWidth(c - 1, core::twipsToPixels(szerokosc));
        }
        model->blockSignals(byly);
        grid->viewport()->update();
    }

    const QBrush tloStale = grid->palette().brush(QPalette::Button);
    for (int c = 1; c <= kDni; ++c) {
        for (int kierunek = 0; kierunek <= 1; ++kierunek)
            wpisz(grid, n + kierunek, c - 1, dni.suma(daty.at(c - 1), kierunek), tloStale);
        if (!obsluzZdarzenia())
            return przerwij();
    }

    for (int c = 1; c <= kDni; ++c) {
        QTableWidgetItem *h = grid->horizontalHeaderItem(c - 1);
        h->setText(naglowekDnia(start.addDays(c - 1)));
        h->setToolTip(daty.at(c - 1));
    }
    grid->verticalHeader()->setFixedWidth(n > 0 ? core::twipsToPixels(szerokoscEtykiet) : 0);
    return Wynik::Gotowe;
}

void KalendarzObciazen::Image47_Click()
{
    const QPoint okno = m_okno.frameGeometry().topLeft();
    const QPoint miejsce(core::pixelsToTwips(okno.x()) + 1300, core::pixelsToTwips(okno.y()) + 2060);
    const bool wybrana = core::WybierzDate(m_tab->XPText17, QStringLiteral("OD"), miejsce);
    core::state().WynikOK = 0;
    if (wybrana)
        XPButton25_Click();
}

void KalendarzObciazen::Grid17_DblClick(int wiersz, int kolumna)
{
    if (!m_tab->XPOption5->isChecked())
        return;
    // The map window is the one that shows the place; without it nothing happens.
    if (!mainwindow::mainState().MapaAktywna)
        return;
    const auto &miejsca = loadState().MiejscaKierowcow;
    if (wiersz < 1 || wiersz >= miejsca.size() || kolumna < 1 || kolumna > kDni)
        return;
    const QString miejsce = miejsca.at(wiersz).value(kolumna);
    if (miejsce.isEmpty())
        return;
    if (const auto &dodaj = mainwindow::rozszerzenia().DodajPinezke)
        dodaj(miejsce, true, true, QString(), QStringLiteral("O"));
}

KalendarzObciazen *kalendarzObciazen(mainwindow::OknoGlowne &okno)
{
    return load::T8(okno)->findChild<KalendarzObciazen *>(QStringLiteral("KalendarzObciazen"),
                                                   Qt::FindDirectChildrenOnly);
}

void podlaczKalendarz(mainwindow::OknoGlowne &okno)
{
    if (!kalendarzObciazen(okno))
        new KalendarzObciazen(okno);
}

} // namespace load
