#include "core/PoleDaty.h"

#include "core/Twips.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace core
{

int szerokoscPolaDaty(const QLineEdit *pole, int projektTwips)
{
    if (!pole)
        return projektTwips;
    QStyleOptionFrame o;
    o.initFrom(pole);
    const int ramka = pole->hasFrame()
                          ? pole->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, pole)
                          : 0;
    const QMargins m = pole->textMargins();
    // The widest digits, the box's frame and the 2 pixels it keeps on each side of its text.
    const int potrzeba = pole->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) +
                         2 * ramka + m.left() + m.right() + 4 + 2;
    return qMax(projektTwips, pixelsToTwips(potrzeba));
}

} // namespace core
