#include "core/SiatkaCzytelna.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <optional>

namespace core
{

namespace
{

// The room for a caption in a header label of the given width: the style's header margin comes
// off both sides of the label once more, and the picture's place when it has one.
int miejsceNaPodpis(const QStyle *styl, const QStyleOption *option, const QWidget *widget,
                    int etykieta, bool zObrazkiem)
{
    const int margines = styl->pixelMetric(QStyle::PM_HeaderMargin, option, widget);
    int miejsce = etykieta - 2 * margines;
    if (zObrazkiem)
        miejsce -= styl->pixelMetric(QStyle::PM_SmallIconSize, option, widget) + margines;
    return miejsce;
}

// The width of the label the header's style gives a section of the given width.
int etykietaSekcji(const QHeaderView *header, int sekcja)
{
    QStyleOptionHeader o;
    o.initFrom(header);
    o.rect = QRect(0, 0, sekcja, header->height());
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &o, header).width();
}

// The width of a caption's longest line, in whole pixels rounded up: eliding goes by the exact
// width, so a caption whose rounded width just fits came out cut.
int szerokoscPodpisu(const QFont &font, const QString &podpis)
{
    const QFontMetricsF fm(font);
    qreal szerokosc = 0;
    for (const QString &linia : podpis.split(QLatin1Char('\n')))
        szerokosc = qMax(szerokosc, fm.horizontalAdvance(linia));
    return int(std::ceil(szerokosc));
}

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
        const int miejsce =
            miejsceNaPodpis(this, option, widget, h->rect.width(), !h->icon.isNull());
        QStringList linie = h->text.split(QLatin1Char('\n'));
        for (QString &l : linie)
            l = painter->fontMetrics().elidedText(l, Qt::ElideRight, qMax(0, miejsce));
        kopia.text = linie.join(QLatin1Char('\n'));
        QProxyStyle::drawControl(element, &kopia, painter, widget);
    }
};

// What a view shows cut at a point: its whole text and where it stands.
struct Skrocone {
    QString tekst;
    QRect miejsce;
};

// Shows the whole text of what the view shows cut under the mouse. `skrocone` gives it (an
// empty text where it shows whole), or nothing where the view's own tooltip applies.
class PodpowiedzSkroconego : public QObject
{
public:
    using Szukaj = std::function<std::optional<Skrocone>(QPoint)>;
    PodpowiedzSkroconego(QAbstractItemView *view, Szukaj skrocone)
        : QObject(view), m_view(view), m_skrocone(std::move(skrocone))
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !m_view || watched != m_view->viewport())
            return false;
        const auto *he = static_cast<QHelpEvent *>(event);
        const std::optional<Skrocone> s = m_skrocone(he->pos());
        if (!s)
            return false;
        if (s->tekst.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(he->globalPos(), s->tekst, m_view->viewport(), s->miejsce);
        return true;
    }

private:
    QPointer<QAbstractItemView> m_view;
    Szukaj m_skrocone;
};

// A cut cell where the grid has no tooltip of its own for it.
void podpowiedziKomorek(QAbstractItemView *grid)
{
    new PodpowiedzSkroconego(grid, [grid](QPoint p) -> std::optional<Skrocone> {
        const QModelIndex i = grid->indexAt(p);
        if (!i.isValid() || !i.data(Qt::ToolTipRole).toString().isEmpty())
            return std::nullopt;
        return Skrocone{tekstSkroconejKomorki(grid, i), grid->visualRect(i)};
    });
}

// A shortened header caption where the model has no tooltip of its own for it.
void podpowiedziNaglowka(QHeaderView *h)
{
    new PodpowiedzSkroconego(h, [h](QPoint p) -> std::optional<Skrocone> {
        const int s = h->logicalIndexAt(p);
        if (s < 0 || !h->model() ||
            !h->model()->headerData(s, h->orientation(), Qt::ToolTipRole).toString().isEmpty())
            return std::nullopt;
        return Skrocone{tekstSkroconegoNaglowka(h, s),
                        QRect(h->sectionViewportPosition(s), 0, h->sectionSize(s), h->height())};
    });
}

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
        podpowiedziNaglowka(t->horizontalHeader());
    }
    podpowiedziKomorek(grid);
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

QString tekstSkroconegoNaglowka(const QHeaderView *header, int section)
{
    if (!header || !header->model() || section < 0 || section >= header->count())
        return {};
    const QString tekst =
        header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
    if (tekst.isEmpty())
        return {};
    const QVariant obraz =
        header->model()->headerData(section, header->orientation(), Qt::DecorationRole);
    const int miejsce = miejsceNaPodpis(header->style(), nullptr, header,
                                        etykietaSekcji(header, header->sectionSize(section)),
                                        obraz.isValid() && !obraz.isNull());
    return szerokoscPodpisu(header->font(), tekst) > miejsce ? tekst : QString();
}

int szerokoscNaglowka(const QHeaderView *header, const QString &caption)
{
    if (!header)
        return 0;
    // What a section keeps beyond the room for its caption, measured on a wide one.
    constexpr int kSzeroka = 1000;
    const int reszta = kSzeroka - miejsceNaPodpis(header->style(), nullptr, header,
                                                  etykietaSekcji(header, kSzeroka), false);
    return szerokoscPodpisu(header->font(), caption) + reszta;
}

int szerokoscKolumny(const QTableView *grid, int column, int width)
{
    if (!grid || !grid->model())
        return width;
    const QHeaderView *h = grid->horizontalHeader();
    const QString podpis = grid->model()->headerData(column, Qt::Horizontal).toString();
    return podpis.isEmpty() ? width : qMax(width, szerokoscNaglowka(h, podpis));
}

} // namespace core
