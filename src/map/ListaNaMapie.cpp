/*
 * Holds the shared steps a map pick takes on a stage or stop list. zaznaczWiersz selects and
 * reveals a row of the list's grid, and zgloszeniaNieMaNaLiscie tells the operator that the picked
 * booking has left the list.
 */
#include "map/ListaNaMapie.h"

#include "core/Komunikat.h"

#include <QTableWidget>

namespace map
{

void zaznaczWiersz(QTableWidget *g, int wiersz)
{
    // Rows are counted from 1, and any row outside 1 to rowCount does nothing.
    if (!g || wiersz < 1 || wiersz > g->rowCount())
        return;
    const int r = wiersz - 1;
    g->clearSelection();
    // NoUpdate moves the current cell without touching the selection, so only the range set next
    // is selected, starting at column 1.
    g->setCurrentCell(r, 1, QItemSelectionModel::NoUpdate);
    g->setRangeSelected(QTableWidgetSelectionRange(r, 1, r, g->columnCount() - 1), true);
    // Light red, colour 12 of the 16-colour palette.
    QPalette pal = g->palette();
    for (auto grupa : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grupa, QPalette::Highlight, QColor(255, 0, 0));
        pal.setColor(grupa, QPalette::HighlightedText, Qt::white);
    }
    g->setPalette(pal);
    const QModelIndex i = g->model()->index(r, 1);
    const QRect komorka = g->visualRect(i);
    // The grid scrolls only when the cell is not wholly inside the viewport.
    if (!komorka.isValid() || !g->viewport()->rect().contains(komorka))
        g->scrollTo(i, QAbstractItemView::PositionAtTop);
}

void zgloszeniaNieMaNaLiscie()
{
    core::Komunikat(QStringLiteral("Tego zgłoszenia nie ma już na liście - zmieniono je na innym "
                                   "stanowisku. Umieść listę na mapie ponownie."),
                    2, 48);
}

} // namespace map
