#include "core/SiatkaCzytelna.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QStyle>
#include <QTableView>
#include <QToolTip>

namespace core
{

namespace
{

// Header captions elided in the font they are drawn in, bold ones included: the header's own
// eliding left the captions whole and they came out cut at both ends.
class StylNaglowka : public QProxyStyle
{
public:
    StylNaglowka() : QProxyStyle(static_cast<QStyle *>(nullptr))
    {
        setObjectName(QStringLiteral("StylNaglowka"));
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(option);
        if (element != CE_HeaderLabel || !h || h->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionHeader kopia(*h);
        const int margines = pixelMetric(PM_HeaderMargin, option, widget);
        int miejsce = h->rect.width() - 2 * margines;
        if (!h->icon.isNull())
            miejsce -= pixelMetric(PM_SmallIconSize, option, widget) + margines;
        QStringList linie = h->text.split(QLatin1Char('\n'));
        for (QString &l : linie)
            l = painter->fontMetrics().elidedText(l, Qt::ElideRight, qMax(0, miejsce));
        kopia.text = linie.join(QLatin1Char('\n'));
        QProxyStyle::drawControl(element, &kopia, painter, widget);
    }
};

// Shows the whole text of a cut cell where the grid has no tooltip of its own for it.
class PodpowiedzKomorki : public QObject
{
public:
    explicit PodpowiedzKomorki(QAbstractItemView *grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !m_grid || watched != m_grid->viewport())
            return false;
        const auto *he = static_cast<QHelpEvent *>(event);
        const QModelIndex i = m_grid->indexAt(he->pos());
        if (!i.isValid() || !i.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString tekst = tekstSkroconejKomorki(m_grid, i);
        if (tekst.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(he->globalPos(), tekst, m_grid->viewport(), m_grid->visualRect(i));
        return true;
    }

private:
    QPointer<QAbstractItemView> m_grid;
};

} // namespace

void czytelnaSiatka(QAbstractItemView *grid)
{
    if (!grid)
        return;
    grid->setTextElideMode(Qt::ElideRight);
    if (auto *t = qobject_cast<QTableView *>(grid)) {
        // The caption of the selected row's columns is not drawn in bold: the bold caption was
        // elided for the plain font and came out cut at both ends.
        t->horizontalHeader()->setHighlightSections(false);
        t->horizontalHeader()->setTextElideMode(Qt::ElideRight);
        if (!t->horizontalHeader()->style()->inherits("QProxyStyle")) {
            auto *styl = new StylNaglowka;
            styl->setParent(t->horizontalHeader());
            t->horizontalHeader()->setStyle(styl);
        }
        t->verticalHeader()->setHighlightSections(false);
    }
    grid->viewport()->installEventFilter(new PodpowiedzKomorki(grid));
}

QString tekstSkroconejKomorki(const QAbstractItemView *grid, const QModelIndex &index)
{
    if (!grid || !index.isValid())
        return {};
    const QString tekst = index.data(Qt::DisplayRole).toString();
    if (tekst.isEmpty())
        return {};
    QFont f = grid->font();
    const QVariant czcionka = index.data(Qt::FontRole);
    if (czcionka.canConvert<QFont>())
        f = czcionka.value<QFont>().resolve(f);
    const QRect komorka = grid->visualRect(index);
    // The item's text margins of the style, and room for its picture.
    const int margines =
        grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    int miejsce = komorka.width() - 2 * margines;
    const QVariant obraz = index.data(Qt::DecorationRole);
    if (obraz.isValid() && !obraz.isNull())
        miejsce -= grid->iconSize().isValid() ? grid->iconSize().width() + 4 : komorka.height() + 4;
    int szerokosc = 0;
    for (const QString &linia : tekst.split(QLatin1Char('\n')))
        szerokosc = qMax(szerokosc, QFontMetrics(f).horizontalAdvance(linia));
    return szerokosc > miejsce ? tekst : QString();
}

} // namespace core
