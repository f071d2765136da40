#pragma once

#include <QPoint>

#include <functional>

class QAbstractItemView;
class QTableView;
class QWidget;

// The mouse wheel on the grids of the main window: each whole notch of the wheel moves the grid
// under the pointer by one page, whatever the keys held; fractions of a notch add up.
namespace core
{

// Rows are counted as on the main window's grids: row 0 is the header, row r the r-th row of
// data. A page is the number of header-high rows that fit into the grid's height.
struct SiatkaKola {
    int wysokosc = 0; // the grid's height
    int wysokoscWiersza0 = 0;
    int liczbaWierszy = 0; // header included
    int gornyWiersz = 1;   // first data row shown
    std::function<bool(int row)> widoczny;
};

// The new top row for one wheel step (rotation > 0: away from the user, up), or -1 when the
// grid does not scroll.
int nowyGornyWiersz(const SiatkaKola &grid, int rotation);

// The grid as the calculation above sees it, and setting its top row.
SiatkaKola siatkaKola(QTableView *grid);
void ustawGornyWiersz(QTableView *grid, int row);

// One page up (rotation > 0) or down.
void ScrollGridByWheel(QTableView *grid, int keys, int rotation, int x, int y);
// True when the screen point lies in the widget's rectangle, edges included.
bool IsPointOverWindow(const QWidget *widget, int x, int y);
// Every visible grid of the window under the screen point scrolls one page.
void MouseWheel(QWidget *window, int keys, int rotation, int x, int y);

// From the end of the main window's load to its closing: the wheel over one of its grids
// scrolls by pages; elsewhere the wheel does what it always does.
void HookMouseWheel(QWidget *window);
void UnhookMouseWheel(QWidget *window);

} // namespace core
