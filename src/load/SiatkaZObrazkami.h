#pragma once

#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>

class QTableWidget;
class QTableWidgetItem;

// What the load grids and the load calendar need of a grid beyond an item view: a picture in a
// cell with its own alignment beside text with another, text of several lines, and header cells
// whose only content is a picture, centred at its own size.
namespace load
{

// Item roles of a cell picture and of its alignment (Qt::Alignment).
constexpr int RolaObrazka = Qt::UserRole + 40;
constexpr int RolaWyrownaniaObrazka = Qt::UserRole + 41;

// The grid alignment codes: 0 left-top, 1 left-centre, 2 left-bottom, 3 centre-top,
// 4 centre-centre, 5 centre-bottom, 6 right-top, 7 right-centre, 8 right-bottom.
Qt::Alignment wyrownanieSiatki(int kod);

// Paints a cell: its background, its picture at the picture's alignment and its text (lines
// split at line breaks) at the text alignment, in the grid's font.
class KomorkaZObrazkiem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// A header whose sections with a picture and no text show the picture centred at its own size.
class NaglowekZObrazkami : public QHeaderView
{
    Q_OBJECT
public:
    explicit NaglowekZObrazkami(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// Installs the picture-centring header on the grid's horizontal header (once).
void uzyjNaglowkaZObrazkami(QTableWidget *grid);

// The cell's item, made when the cell has none.
QTableWidgetItem *komorka(QTableWidget *grid, int row, int column);

} // namespace load
