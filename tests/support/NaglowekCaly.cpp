#include "NaglowekCaly.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>

bool naglowekCaly(const QHeaderView *naglowek, int sekcja)
{
    // The style takes its header margin off both sides of the section for the label, and the
    // label once more off both sides before it cuts the caption.
    const int margines = 4 * naglowek->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr,
                                                            naglowek);
    const QString tekst = naglowek->model()->headerData(sekcja, naglowek->orientation()).toString();
    int najszerszy = 0;
    for (const QString &linia : tekst.split(QLatin1Char('\n')))
        najszerszy = qMax(najszerszy, naglowek->fontMetrics().horizontalAdvance(linia));
    return naglowek->sectionSize(sekcja) >= najszerszy + margines;
}
