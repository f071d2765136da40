#pragma once

class QAbstractItemView;
class QString;
class QStyleOptionViewItem;
class QModelIndex;

// Grids that stay readable whatever their column widths: a header caption that does not fit
// its column is elided with "…" in the font it is drawn in, and a cell whose text does not fit
// shows the whole text as its tooltip.
namespace core
{

// Sets up the grid's header and its tooltips as above; call once after the grid is made.
void czytelnaSiatka(QAbstractItemView *grid);

// The whole text of the cell when the grid shows it cut, else an empty text.
QString tekstSkroconejKomorki(const QAbstractItemView *grid, const QModelIndex &index);

} // namespace core
