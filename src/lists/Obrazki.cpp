/*
 * Draws the list pictures with QPainter on transparent 32x32 pixmaps and caches them. narysuj
 * paints one Obrazek. obrazek keeps each result in a function-local hash keyed by the enum value,
 * so each picture is painted only on its first request. obrazekStatusu and obrazekZaplaty map
 * stored codes to cached pictures, while strzalkaKolejnosci paints its arrow anew on each call,
 * outside the cache.
 */
#include "lists/Obrazki.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace lists
{

namespace
{

const QColor kZielony(0, 150, 0);
const QColor kCzerwony(210, 0, 0);

QPixmap narysuj(Obrazek o)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Round caps and joins, at the stroke width passed in.
    auto pioro = [&g](const QColor &c, double w) {
        g.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    switch (o) {
    case Obrazek::Plus:
        pioro(kZielony, 6);
        g.drawLine(16, 5, 16, 27);
        g.drawLine(5, 16, 27, 16);
        break;
    case Obrazek::Minus:
        pioro(kCzerwony, 6);
        g.drawLine(5, 16, 27, 16);
        break;
    case Obrazek::Krzyzyk:
        pioro(kCzerwony, 6);
        g.drawLine(6, 6, 26, 26);
        g.drawLine(26, 6, 6, 26);
        break;
    case Obrazek::Ptaszek:
        pioro(QColor(90, 90, 90), 2);
        g.drawRect(4, 4, 24, 24);
        pioro(kZielony, 5);
        g.drawPolyline(QPolygonF({QPointF(8, 16), QPointF(14, 23), QPointF(25, 8)}));
        break;
    case Obrazek::Strzalka:
        pioro(kCzerwony, 3);
        g.drawEllipse(QPointF(25, 16), 4, 4);
        g.drawLine(4, 16, 17, 16);
        g.drawPolyline(QPolygonF({QPointF(12, 10), QPointF(18, 16), QPointF(12, 22)}));
        break;
    case Obrazek::Pytajnik:
    // Both are one bold red 30-pixel letter centred in the 32-pixel square.
    case Obrazek::Rabat: {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        f.setPixelSize(30);
        g.setFont(f);
        g.setPen(kCzerwony);
        g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter,
                   o == Obrazek::Rabat ? QStringLiteral("R") : QStringLiteral("?"));
        break;
    }
    case Obrazek::Osoba:
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(40, 70, 160));
        g.drawEllipse(QPointF(16, 8), 6, 6);
        g.drawRoundedRect(QRectF(7, 16, 18, 14), 6, 6);
        break;
    case Obrazek::Paczka:
        pioro(QColor(110, 70, 20), 2);
        g.setBrush(QColor(205, 160, 95));
        g.drawRect(5, 8, 22, 19);
        g.drawLine(5, 14, 27, 14);
        g.drawLine(16, 8, 16, 14);
        break;
    }
    return p;
}

} // namespace

QPixmap obrazek(Obrazek o)
{
    // Function-local and filled lazily, with one entry per Obrazek requested; each caller gets a
    // QPixmap by value.
    static QHash<int, QPixmap> gotowe;
    auto it = gotowe.find(int(o));
    if (it == gotowe.end())
        it = gotowe.insert(int(o), narysuj(o));
    return *it;
}

QPixmap obrazekStatusu(int staly)
{
    switch (staly) {
    case 1:
        return obrazek(Obrazek::Plus);
    case 2:
        return obrazek(Obrazek::Minus);
    case 3:
        return obrazek(Obrazek::Krzyzyk);
    default:
        return {};
    }
}

QPixmap obrazekZaplaty(int zaplata)
{
    switch (zaplata) {
    case 0:
        return {};
    case 1:
        return obrazek(Obrazek::Ptaszek);
    case 2:
        return obrazek(Obrazek::Strzalka);
    // Any code other than 0, 1 and 2 shows the question mark.
    default:
        return obrazek(Obrazek::Pytajnik);
    }
}

} // namespace lists

namespace lists
{
QPixmap strzalkaKolejnosci(bool wGore)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 150, 0));
    g.drawEllipse(QPointF(16, 16), 15, 15);
    g.setBrush(Qt::white);
    QPolygonF grot({QPointF(16, 6), QPointF(26, 17), QPointF(20, 17), QPointF(20, 26),
                    QPointF(12, 26), QPointF(12, 17), QPointF(6, 17)});
    // The down arrow mirrors the up arrow about the horizontal middle, with y becoming 32 - y.
    // Example: the tip at (16, 6) moves to (16, 26).
    if (!wGore) {
        for (QPointF &pt : grot)
            pt.setY(32 - pt.y());
    }
    g.drawPolygon(grot);
    return p;
}
} // namespace lists
