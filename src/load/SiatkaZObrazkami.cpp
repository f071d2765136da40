/*
 * Paints grid cells and header sections that carry a picture. The delegate lets the style draw a
 * cell's background and selection, then draws the picture and the text itself, each at its own
 * alignment. The header draws sections that have only a picture centred, shrinking pictures taller
 * than the row. Pictures and their alignments travel in the item roles RolaObrazka and
 * RolaWyrownaniaObrazka. uzyjNaglowkaZObrazkami installs the header on a grid once, and komorka
 * supplies an item for a cell before it is written.
 */
#include "load/SiatkaZObrazkami.h"

#include <QApplication>
#include <QPainter>
#include <QTableWidget>

namespace load
{

Qt::Alignment wyrownanieSiatki(int kod)
{
    static const Qt::Alignment poziomo[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment pionowo[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (kod < 0 || kod > 8)
        kod = 0;
    // Division by 3 picks the horizontal part and the remainder the vertical: code 5 gives
    // poziomo[1] | pionowo[2], centre-bottom; an out-of-range code such as 12 falls back to 0,
    // left-top.
    return poziomo[kod / 3] | pionowo[kod % 3];
}

void KomorkaZObrazkiem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The text is kept before it is cleared, because it is drawn by hand below.
    const QString tekst = opt.text;
    // The style paints the background and the selection; picture and text are placed here.
    opt.text.clear();
    opt.icon = QIcon();
    // With text, icon and their feature flags removed, the style draws only background and
    // selection, so neither picture nor text appears twice.
    opt.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    // Clipping keeps a picture or text larger than the cell from spilling into its neighbours.
    painter->setClipRect(option.rect);
    const QPixmap obraz = index.data(RolaObrazka).value<QPixmap>();
    if (!obraz.isNull()) {
        const QVariant w = index.data(RolaWyrownaniaObrazka);
        // Without a stored alignment the picture sits at the cell's top-left corner.
        const Qt::Alignment wyr =
            w.isValid() ? Qt::Alignment(w.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignTop);
        // The device-independent size keeps the picture at its logical size on high-density
        // screens.
        const QSize rozmiar = obraz.deviceIndependentSize().toSize();
        painter->drawPixmap(QStyle::alignedRect(opt.direction, wyr, rozmiar, option.rect), obraz);
    }
    if (!tekst.isEmpty()) {
        const QVariant w = index.data(Qt::TextAlignmentRole);
        // Text with no alignment role is left-aligned and vertically centred.
        const Qt::Alignment wyr = w.isValid() ? Qt::Alignment(w.toInt())
                                              : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        painter->setFont(opt.font);
        const bool zaznaczona = opt.state & QStyle::State_Selected;
        // A selected cell's text takes the highlighted-text colour, which matches the selection
        // background the style drew.
        painter->setPen(opt.palette.color(zaznaczona ? QPalette::HighlightedText : QPalette::Text));
        // The inset of 3 pixels at the sides and 1 at top and bottom keeps text off the cell's
        // edges; drawing into a rectangle breaks lines at line breaks.
        painter->drawText(option.rect.adjusted(3, 1, -3, -1), int(wyr), tekst);
    }
    painter->restore();
}

NaglowekZObrazkami::NaglowekZObrazkami(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

void NaglowekZObrazkami::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QVariant obrazek = model() ? model()->headerData(logicalIndex, orientation(),
                                                           Qt::DecorationRole)
                                     : QVariant();
    const QString tekst = model() ? model()->headerData(logicalIndex, orientation(),
                                                        Qt::DisplayRole)
                                        .toString()
                                  : QString();
    // A section with text, or with no picture, is painted the usual way by the base header.
    if (obrazek.isNull() || !tekst.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section without its picture, then the picture centred at its own size.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text.clear();
    opt.icon = QIcon();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    QPixmap pm;
    // A QPixmap in the decoration role is used as it is; otherwise the value is taken as an icon
    // and rendered at 32 by 32.
    if (obrazek.canConvert<QPixmap>())
        pm = obrazek.value<QPixmap>();
    if (pm.isNull())
        pm = obrazek.value<QIcon>().pixmap(32, 32);
    QSize rozmiar = pm.deviceIndependentSize().toSize();
    // A picture taller than the header row is drawn smaller, whole, instead of cut at its top.
    const int wysokosc = qMax(1, rect.height() - 2);
    // Example: a 40-pixel-high picture in a 24-pixel row is scaled to fit 22 pixels high within
    // the section's width, keeping its proportions.
    if (rozmiar.height() > wysokosc)
        rozmiar.scale(rect.width(), wysokosc, Qt::KeepAspectRatio);
    painter->save();
    painter->setClipRect(rect);
    painter->drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, rozmiar, rect), pm);
    painter->restore();
}

void uzyjNaglowkaZObrazkami(QTableWidget *grid)
{
    // A grid that already has this header keeps it, so a second call changes nothing.
    if (qobject_cast<NaglowekZObrazkami *>(grid->horizontalHeader()))
        return;
    auto *naglowek = new NaglowekZObrazkami(Qt::Horizontal, grid);
    // Sections neither highlight nor react to clicks, and may be as narrow as 1 pixel.
    naglowek->setHighlightSections(false);
    naglowek->setSectionsClickable(false);
    naglowek->setMinimumSectionSize(1);
    grid->setHorizontalHeader(naglowek);
}

QTableWidgetItem *komorka(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *it = grid->item(row, column);
    // A cell that was never set has no item, so one is made and handed to the grid for the caller
    // to write into.
    if (!it) {
        it = new QTableWidgetItem;
        grid->setItem(row, column, it);
    }
    return it;
}

} // namespace load
