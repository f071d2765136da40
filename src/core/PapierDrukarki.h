#pragma once

#include <QMarginsF>
#include <QPageLayout>

class QPrinter;

namespace core
{

// The margins (points) a page in orientation `o` keeps on a printer whose paper, upright, has
// the margins `pionowe` (left, top, right, bottom). A portrait page keeps them as they are. A
// landscape page reaches the paper turned a quarter, one way or the other as the printer's
// driver does it (which way, the printing support does not tell), or not turned at all: each of
// its margins is the largest of the paper's margins that can fall on that side, so that the page
// stays inside the part of the paper the printer reaches, whichever way it is turned.
QMarginsF marginesyStrony(const QMarginsF &pionowe, QPageLayout::Orientation o);

// Sets a printer up for a print job of pages in orientation `o`: the paper its queue prints on
// (the queue's own paper size, not the printing support's A4), the orientation, and margins no
// less than those the paper keeps in that orientation (marginesyStrony of the printer's own
// margins for the paper). The job asks for its orientation itself, so that a queue whose default
// is the other one does not turn it. A printer that writes a file keeps its paper.
void ustawPapier(QPrinter &drukarka, QPageLayout::Orientation o);

} // namespace core
