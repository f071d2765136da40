#include "core/WheelScroll.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

namespace core
{

int nowyGornyWiersz(const SiatkaKola &grid, int rotation)
{
    if (grid.wysokoscWiersza0 <= 0)
        return -1;
    int krok = grid.wysokosc / grid.wysokoscWiersza0;
    if (krok > grid.liczbaWierszy)
        return -1;
    // Down to the last row the grid shows; a grid that shows none stops at 0.
    while (krok > 0 && !(grid.widoczny && grid.widoczny(grid.gornyWiersz + krok)))
        --krok;
    if (krok <= 0)
        return -1;
    if (rotation > 0)
        return std::max(1, grid.gornyWiersz - krok);
    return std::min(grid.liczbaWierszy - 1, grid.gornyWiersz + krok);
}

namespace
{

bool wierszWidoczny(QTableView *grid, int row)
{
    // Row r of the count is data row r - 1; a row counts when any part of it is in view.
    const int logical = row - 1;
    if (!grid->model() || logical < 0 || logical >= grid->model()->rowCount(grid->rootIndex()))
        return false;
    if (grid->isRowHidden(logical))
        return false;
    const int gora = grid->rowViewportPosition(logical);
    const int wysokosc = grid->rowHeight(logical);
    return gora + wysokosc > 0 && gora < grid->viewport()->height();
}

} // namespace

SiatkaKola siatkaKola(QTableView *grid)
{
    SiatkaKola s;
    if (!grid || !grid->model())
        return s;
    QHeaderView *naglowek = grid->horizontalHeader();
    s.wysokosc = grid->height();
    s.wysokoscWiersza0 = naglowek && !naglowek->isHidden()
                             ? naglowek->height()
                             : grid->verticalHeader()->defaultSectionSize();
    s.liczbaWierszy = grid->model()->rowCount(grid->rootIndex()) + 1;
    const int pierwszy = grid->rowAt(0);
    s.gornyWiersz = pierwszy < 0 ? 1 : pierwszy + 1;
    QPointer<QTableView> p(grid);
    s.widoczny = [p](int row) { return p && wierszWidoczny(p, row); };
    return s;
}

void ustawGornyWiersz(QTableView *grid, int row)
{
    if (!grid || !grid->model())
        return;
    const int logical = row - 1;
    if (logical < 0 || logical >= grid->model()->rowCount(grid->rootIndex()))
        return;
    QHeaderView *wiersze = grid->verticalHeader();
    QScrollBar *pasek = grid->verticalScrollBar();
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        pasek->setValue(wiersze->sectionPosition(logical));
        return;
    }
    // Per item the scroll bar counts the shown rows above the top one.
    const int cel = wiersze->visualIndex(logical);
    int przed = 0;
    for (int v = 0; v < cel; ++v) {
        if (!wiersze->isSectionHidden(wiersze->logicalIndex(v)))
            ++przed;
    }
    pasek->setValue(przed);
}

void ScrollGridByWheel(QTableView *grid, int keys, int rotation, int x, int y)
{
    Q_UNUSED(keys);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (!grid)
        return;
    const int wiersz = nowyGornyWiersz(siatkaKola(grid), rotation);
    if (wiersz > 0)
        ustawGornyWiersz(grid, wiersz);
}

bool IsPointOverWindow(const QWidget *widget, int x, int y)
{
    if (!widget)
        return false;
    const QPoint lg = widget->mapToGlobal(QPoint(0, 0));
    const int prawa = lg.x() + widget->width() - 1;
    const int dol = lg.y() + widget->height() - 1;
    return lg.x() <= x && x <= prawa && lg.y() <= y && y <= dol;
}

void MouseWheel(QWidget *window, int keys, int rotation, int x, int y)
{
    if (!window)
        return;
    const auto grids = window->findChildren<QTableView *>();
    for (QTableView *grid : grids) {
        if (grid->isVisible() && IsPointOverWindow(grid, x, y))
            ScrollGridByWheel(grid, keys, rotation, x, y);
    }
}

namespace
{

// Sees every wheel event of the program before its receiver and takes those that reach the
// hooked window over one of its grids.
class HakKola : public QObject
{
public:
    explicit HakKola(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("PrevWndProc"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != m_window)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0)
            return false;
        const QPoint p = wheel->globalPosition().toPoint();
        bool nadSiatka = false;
        for (QTableView *grid : m_window->findChildren<QTableView *>()) {
            if (grid->isVisible() && IsPointOverWindow(grid, p.x(), p.y()))
                nadSiatka = true;
        }
        if (!nadSiatka)
            return false;
        // A touchpad or a fine wheel sends fractions of a notch: they add up, and each whole
        // notch (120) scrolls one page. A turn the other way starts the count again.
        if ((m_reszta > 0 && delta < 0) || (m_reszta < 0 && delta > 0))
            m_reszta = 0;
        m_reszta += delta;
        const int rotation = delta > 0 ? kZabkoKola : -kZabkoKola;
        while (m_reszta >= kZabkoKola || m_reszta <= -kZabkoKola) {
            MouseWheel(m_window, int(wheel->modifiers()), rotation, p.x(), p.y());
            m_reszta -= rotation;
        }
        // The grid's own scrolling would move it again.
        return true;
    }

private:
    static constexpr int kZabkoKola = 120; // one notch of the wheel
    QWidget *m_window;
    int m_reszta = 0; // the part of a notch not yet scrolled
};

HakKola *hakOkna(QWidget *window)
{
    return window ? window->findChild<HakKola *>(QStringLiteral("PrevWndProc"),
                                                 Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void HookMouseWheel(QWidget *window)
{
    if (!window || !qApp || hakOkna(window))
        return;
    qApp->installEventFilter(new HakKola(window));
}

void UnhookMouseWheel(QWidget *window)
{
    // Deleting the filter removes it from the application.
    delete hakOkna(window);
}

} // namespace core
