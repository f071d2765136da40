#pragma once

class QAbstractItemView;
class QHeaderView;
class QTableView;
class QString;
class QStyleOptionViewItem;
class QModelIndex;

// Grids that stay readable whatever their column widths: a header caption that does not fit
// its column is elided with "…" in the font it is drawn in, and a cell or a header caption whose
// text does not fit shows the whole text as its tooltip.
namespace core
{

// Sets up the grid's header and its tooltips as above; call once after the grid is made.
void czytelnaSiatka(QAbstractItemView *grid);

// The whole text of the cell when the grid shows it cut, else an empty text.
QString tekstSkroconejKomorki(const QAbstractItemView *grid, const QModelIndex &index);

// The whole caption of the header's section when the header shows it shortened, else an empty
// text.
QString tekstSkroconegoNaglowka(const QHeaderView *header, int section);

// The width in pixels a section of the header needs to show the caption whole.
int szerokoscNaglowka(const QHeaderView *header, const QString &caption);

// The width in pixels for a column of the grid: the one given, or the width its header caption
// needs when that is more.
int szerokoscKolumny(const QTableView *grid, int column, int width);

} // namespace core
