/*
 * Draws the main window's small pictures with QPainter instead of loading image files. Each kind
 * of Obrazek maps to one drawing routine that paints on a transparent pixmap, most of them 32 by
 * 32. obrazek draws a kind the first time it is asked for and keeps the pixmap in a static hash
 * keyed by the enum's integer value. Later calls return the stored one.
 */
#include "mainwindow/Obrazki.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace mainwindow
{

namespace
{

const QColor kZielony(0, 150, 0);
const QColor kCzerwony(220, 0, 0);
const QColor kKontur(40, 40, 40);

// The transparent fill lets only the drawn shapes show where the picture is placed.
QPixmap pustyObrazek(int w = 32, int h = 32)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// An arrow from `od` to `do_` with a filled head, in a thick pen.
void strzalka(QPainter &p, QPointF od, QPointF doPunktu, const QColor &kolor)
{
    QLineF linia(od, doPunktu);
    const QLineF kierunek = linia.unitVector();
    const QPointF wektor(kierunek.dx(), kierunek.dy());
    // Turning the unit direction a quarter turn gives the head's width axis. Example for Image30,
    // from (5,27) to (28,4): the direction is about (0.707,-0.707), the base of the 11-long head
    // is about (20.2,11.8), and its corners are at about (25.5,17.1) and (14.9,6.5).
    const QPointF normalna(-wektor.y(), wektor.x());
    const double grot = 11.0;
    const QPointF podstawa = doPunktu - wektor * grot;
    p.setPen(QPen(kolor, 5, Qt::SolidLine, Qt::FlatCap));
    // The flat-capped shaft ends 1 past the head's base, inside the head, so no gap shows between
    // them and the thick line never reaches the tip.
    p.drawLine(od, podstawa + wektor * 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kolor);
    p.drawPolygon(QPolygonF({doPunktu, podstawa + normalna * 7.5, podstawa - normalna * 7.5}));
}

QPixmap osoba()
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kKontur, 1.2));
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QRectF(10, 2, 12, 12));
    p.setBrush(QColor(40, 90, 200));
    QPainterPath tulow;
    tulow.moveTo(5, 31);
    tulow.lineTo(5, 23);
    // The torso runs down to the bottom edge, its shoulders rounded by the two quadratic curves.
    tulow.quadTo(5, 16, 12, 16);
    tulow.lineTo(20, 16);
    tulow.quadTo(27, 16, 27, 23);
    tulow.lineTo(27, 31);
    tulow.closeSubpath();
    p.drawPath(tulow);
    return pm;
}

QPixmap paczka()
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 70, 20), 1.2));
    // Front, top and side of a box.
    p.setBrush(QColor(205, 150, 80));
    p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(22, 12), QPointF(22, 30), QPointF(3, 30)}));
    p.setBrush(QColor(230, 185, 115));
    p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(11, 4), QPointF(29, 4), QPointF(22, 12)}));
    p.setBrush(QColor(175, 120, 60));
    // The side is the darkest face and the top the lightest.
    p.drawPolygon(QPolygonF({QPointF(22, 12), QPointF(29, 4), QPointF(29, 22), QPointF(22, 30)}));
    // The tape across the top and down the front.
    p.setPen(QPen(QColor(245, 230, 190), 2.5));
    p.drawLine(QPointF(7, 8), QPointF(25, 8));
    p.drawLine(QPointF(12.5, 12), QPointF(12.5, 30));
    return pm;
}

QPixmap kot()
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kKontur, 1.2));
    p.setBrush(QColor(120, 120, 120));
    // Ears, head, eyes.
    p.drawPolygon(QPolygonF({QPointF(5, 14), QPointF(7, 2), QPointF(14, 9)}));
    p.drawPolygon(QPolygonF({QPointF(27, 14), QPointF(25, 2), QPointF(18, 9)}));
    p.drawEllipse(QRectF(4, 7, 24, 22));
    p.setBrush(QColor(170, 220, 60));
    p.drawEllipse(QRectF(9, 14, 5, 5));
    p.drawEllipse(QRectF(18, 14, 5, 5));
    p.setBrush(QColor(230, 120, 140));
    p.drawPolygon(QPolygonF({QPointF(14.5, 21), QPointF(17.5, 21), QPointF(16, 23)}));
    p.setPen(QPen(kKontur, 0.8));
    // Each side gets two whiskers from the nose, one rising and one falling by 2.
    for (int dy : {-1, 1}) {
        p.drawLine(QPointF(13, 23), QPointF(2, 23 + dy * 2));
        p.drawLine(QPointF(19, 23), QPointF(30, 23 + dy * 2));
    }
    return pm;
}

QPixmap zaznaczone()
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kKontur, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 5, 22, 22));
    p.setPen(QPen(kZielony, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 22), QPointF(24, 9)}));
    return pm;
}

// Small check boxes at the given top-left corners, the first one ticked.
QPixmap pola(const QList<QPointF> &rogi)
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Four boxes need the smaller side to fit: Image41's corners at 3 and 18 with side 11 end at
    // 14 and 29.
    const double bok = rogi.size() > 2 ? 11 : 12;
    for (int i = 0; i < rogi.size(); ++i) {
        const QPointF r = rogi.at(i);
        p.setPen(QPen(kKontur, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r, QSizeF(bok, bok)));
        if (i == 0) {
            p.setPen(QPen(kZielony, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            // The tick is placed relative to the box corner, so it stays inside a box of either
            // size.
            p.drawPolyline(QPolygonF({r + QPointF(2, 6), r + QPointF(5, 9), r + QPointF(10, 2)}));
        }
    }
    return pm;
}

QPixmap puste()
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kKontur, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 5, 22, 22));
    return pm;
}

QPixmap baza()
{
    // The word reads from top to bottom, one letter under another.
    QPixmap pm = pustyObrazek(10, 38);
    QPainter p(&pm);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kCzerwony);
    const QString slowo = QStringLiteral("BAZA");
    // Letters sit in 9-pixel rows starting at 1, 10, 19 and 28; the last ends at 37, inside the
    // 38-pixel height.
    for (int i = 0; i < slowo.size(); ++i)
        p.drawText(QRect(0, i * 9 + 1, 10, 9), Qt::AlignCenter, slowo.at(i));
    return pm;
}

QPixmap krzyzyk()
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCzerwony, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(26, 26));
    p.drawLine(QPointF(26, 6), QPointF(6, 26));
    return pm;
}

QPixmap strzalkaObrazek(QPointF od, QPointF doPunktu)
{
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    strzalka(p, od, doPunktu, kZielony);
    return pm;
}

QPixmap zawrot()
{
    // A U-turn: along the top to the right, round, and back along the bottom to the left.
    QPixmap pm = pustyObrazek();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kZielony, 5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath luk;
    luk.moveTo(4, 9);
    luk.lineTo(18, 9);
    // Qt measures angles counter-clockwise from three o'clock. Starting at 90 and sweeping -180
    // therefore goes clockwise from the top middle (18,9), where the line ended, round the right
    // side to the bottom middle (18,23).
    luk.arcTo(QRectF(10, 9, 16, 14), 90, -180);
    luk.lineTo(14, 23);
    p.drawPath(luk);
    p.setPen(Qt::NoPen);
    p.setBrush(kZielony);
    // The head's tip points left at (3,23), and its base at x 14 is centred on the bottom line's
    // height of 23.
    p.drawPolygon(QPolygonF({QPointF(3, 23), QPointF(14, 15.5), QPointF(14, 30.5)}));
    return pm;
}

QPixmap narysuj(Obrazek ktory)
{
    switch (ktory) {
    case Obrazek::Image2:
        return puste();
    case Obrazek::Image37:
        return pola({QPointF(10, 3), QPointF(10, 17)});
    case Obrazek::Image40:
        return pola({QPointF(3, 10), QPointF(17, 10)});
    case Obrazek::Image41:
        return pola({QPointF(3, 3), QPointF(18, 3), QPointF(3, 18), QPointF(18, 18)});
    case Obrazek::Image10:
        return osoba();
    case Obrazek::Image11:
        return paczka();
    case Obrazek::Image21:
        return zaznaczone();
    case Obrazek::Image25:
        return baza();
    case Obrazek::Image28:
        return kot();
    case Obrazek::Image30:
        return strzalkaObrazek(QPointF(5, 27), QPointF(28, 4));
    case Obrazek::Image31:
        return strzalkaObrazek(QPointF(27, 5), QPointF(4, 28));
    case Obrazek::Image32:
        return krzyzyk();
    case Obrazek::Image33:
        return zawrot();
    }
    // Any value without a case gets the empty 32 by 32 picture.
    return pustyObrazek();
}

} // namespace

const QPixmap &obrazek(Obrazek ktory)
{
    static QHash<int, QPixmap> narysowane;
    const int klucz = static_cast<int>(ktory);
    auto it = narysowane.find(klucz);
    if (it == narysowane.end())
        it = narysowane.insert(klucz, narysuj(ktory));
    return it.value();
}

} // namespace mainwindow
