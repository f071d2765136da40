#include "map/MiejsceMapy.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace map
{

namespace
{

// Controls built of parts (a list and its scroll bars, a box and its button): one control each.
bool zlozonaKontrolka(const QWidget *w)
{
    return w->inherits("QAbstractScrollArea") || w->inherits("QComboBox") ||
           w->inherits("QAbstractSpinBox") || w->inherits("QLineEdit") ||
           w->inherits("QAbstractButton") || w->inherits("QCalendarWidget") ||
           w->inherits("QTabBar");
}

// A bare panel, group or empty caption: nothing to work with, nothing to hide. A frame
// without controls counts: it outlines a list or holds its place while the list is not shown
// yet.
bool pustaRamka(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text().isEmpty() && l->pixmap().isNull() && !l->movie();
    const char *k = w->metaObject()->className();
    return qstrcmp(k, "QWidget") == 0 || qstrcmp(k, "QGroupBox") == 0;
}

void zbierz(const QWidget *rodzic, QList<QRect> &kontrolki)
{
    for (const QWidget *w : rodzic->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        const bool maDzieci = std::any_of(
            w->children().cbegin(), w->children().cend(), [](const QObject *o) {
                return o->isWidgetType() && !static_cast<const QWidget *>(o)->isWindow() &&
                       static_cast<const QWidget *>(o)->isVisible();
            });
        if (!zlozonaKontrolka(w) && maDzieci)
            zbierz(w, kontrolki);
        else if (!pustaRamka(w))
            kontrolki << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
}

// The top left corner of a frame of size `s` on `ekran` that meets none of `zajete`, the one
// nearest the lower right corner (lower first when two are as near); none when none fits.
std::optional<QPoint> miejsceNa(const QRect &ekran, const QList<QRect> &zajete, QSize s)
{
    const int xMin = ekran.left(), xMax = ekran.right() + 1 - s.width();
    const int yMin = ekran.top(), yMax = ekran.bottom() + 1 - s.height();
    if (xMax < xMin || yMax < yMin)
        return std::nullopt;
    // The corners a frame of size s may not take: those that make it meet a control.
    std::vector<QRect> zakazane;
    zakazane.reserve(size_t(zajete.size()));
    for (const QRect &r : zajete)
        zakazane.emplace_back(QPoint(r.left() - s.width() + 1, r.top() - s.height() + 1),
                              r.bottomRight());
    // The best corner lies against the screen's edge or against a control.
    std::vector<int> xs = {xMin, xMax};
    for (const QRect &r : zajete)
        for (int x : {r.right() + 1, r.left() - s.width()})
            if (x >= xMin && x <= xMax)
                xs.push_back(x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::optional<QPoint> najlepsze;
    std::vector<std::pair<int, int>> pas;
    for (int x : xs) {
        pas.clear();
        for (const QRect &z : zakazane)
            if (x >= z.left() && x <= z.right())
                pas.emplace_back(z.top(), z.bottom());
        std::sort(pas.begin(), pas.end());
        // Bands that touch or overlap make one.
        std::vector<std::pair<int, int>> pasy;
        for (const auto &[a, b] : pas)
            if (!pasy.empty() && a <= pasy.back().second + 1)
                pasy.back().second = std::max(pasy.back().second, b);
            else
                pasy.emplace_back(a, b);
        // The lowest free top: from the bottom up, past every band that holds it.
        int y = yMax;
        for (auto it = pasy.rbegin(); it != pasy.rend() && y <= it->second; ++it)
            if (y >= it->first)
                y = it->first - 1;
        if (y < yMin)
            continue;
        if (!najlepsze || x + y > najlepsze->x() + najlepsze->y() ||
            (x + y == najlepsze->x() + najlepsze->y() && y > najlepsze->y()))
            najlepsze = QPoint(x, y);
    }
    return najlepsze;
}

} // namespace

QList<QRect> kontrolkiOkna(const QWidget *okno)
{
    QList<QRect> kontrolki;
    if (okno)
        zbierz(okno, kontrolki);
    return kontrolki;
}

std::optional<QRect> wolneMiejsce(const QRect &ekran, const QList<QRect> &zajete, QSize najmniejsza,
                                  QSize pozadana)
{
    pozadana = pozadana.expandedTo(najmniejsza);
    // Most often not even the smallest fits (a window that fills the screen): one look.
    if (!miejsceNa(ekran, zajete, najmniejsza))
        return std::nullopt;
    constexpr int kKroki = 4;
    std::vector<QSize> rozmiary;
    for (int kw = 0; kw <= kKroki; ++kw)
        for (int kh = 0; kh <= kKroki; ++kh)
            rozmiary.emplace_back(
                najmniejsza.width() + (pozadana.width() - najmniejsza.width()) * kw / kKroki,
                najmniejsza.height() + (pozadana.height() - najmniejsza.height()) * kh / kKroki);
    std::stable_sort(rozmiary.begin(), rozmiary.end(), [](QSize a, QSize b) {
        return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    for (QSize s : rozmiary)
        if (const std::optional<QPoint> p = miejsceNa(ekran, zajete, s))
            return QRect(*p, s);
    return std::nullopt;
}

} // namespace map
