#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;
class QPrinterInfo;

namespace core
{

// The margins (points) a page in orientation `o` keeps on a printer whose paper, upright, has
// the margins `pionowe` (left, top, right, bottom). A portrait page keeps them as they are. A
// landscape page reaches the paper turned a quarter, one way or the other as the printer's
// driver does it (which way, the printing support does not tell), or not turned at all: each of
// its margins is the largest of the paper's margins that can fall on that side, so that the page
// stays inside the part of the paper the printer reaches, whichever way it is turned.
QMarginsF marginesyStrony(const QMarginsF &pionowe, QPageLayout::Orientation o);

// The paper a queue prints on: its default paper, where that is one of the papers it offers;
// where it is not (a PPD naming as its default a paper it does not offer), A4 where it offers
// A4, else Letter where it offers Letter, else the first paper it offers, and `zastepczy` says
// so: the printing support would otherwise lay the job out on its own A4, which such a queue may
// not have, and the first paper such a PPD lists is as often a label or a card as the office's
// sheet. A queue that offers no paper at all (a raw queue) gives none, and the printing
// support's own paper stands.
struct PapierKolejki {
    QPageSize papier;
    bool zastepczy = false;
};
PapierKolejki papierKolejki(const QPrinterInfo &kolejka);
// The same from what the queue says: its default (invalid where it offers no such paper) and
// the papers it offers, in its order.
PapierKolejki papierKolejki(const QPageSize &domyslny, const QList<QPageSize> &papiery);

// What the operator is told before a job `tytul` goes to the queue `kolejka` on the paper
// `papier` taken in place of a default the queue does not offer.
QString komunikatPapieruZastepczego(const QString &kolejka, const QString &tytul,
                                    const QPageSize &papier);

// Sets a printer up for a print job of pages in orientation `o`: the paper its queue prints on
// (papierKolejki, not the printing support's A4), the orientation, and margins no less than
// those the paper keeps in that orientation (marginesyStrony of the printer's own margins for
// the paper). The job asks for its orientation itself, so that a queue whose default is the
// other one does not turn it. A printer that writes a file keeps its paper. Returns what the
// operator is to be told of the paper before the job (komunikatPapieruZastepczego, the job
// named by the printer's document name), empty when the queue's own default paper is taken.
QString ustawPapier(QPrinter &drukarka, QPageLayout::Orientation o);

} // namespace core
