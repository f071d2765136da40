#include "printing/Obrazki.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace printing
{

namespace
{

QImage pusty(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage osoba()
{
    QImage img = pusty(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 160));
    p.drawEllipse(QRectF(11, 3, 10, 10));
    QPainterPath tulow;
    tulow.moveTo(6, 30);
    tulow.cubicTo(6, 17, 26, 17, 26, 30);
    tulow.closeSubpath();
    p.drawPath(tulow);
    return img;
}

QImage paczka()
{
    QImage img = pusty(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 70, 20), 1.5));
    p.setBrush(QColor(205, 160, 95));
    p.drawRect(QRectF(4, 9, 24, 19));
    p.drawLine(QPointF(4, 9), QPointF(9, 4));
    p.drawLine(QPointF(28, 9), QPointF(23, 4));
    p.drawLine(QPointF(9, 4), QPointF(23, 4));
    p.setPen(QPen(QColor(110, 70, 20), 3));
    p.drawLine(QPointF(16, 9), QPointF(16, 28));
    return img;
}

QImage ptaszek()
{
    QImage img = pusty(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 5, 22, 22));
    p.setPen(QPen(QColor(0, 140, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(9, 16);
    tick.lineTo(14, 22);
    tick.lineTo(24, 9);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return img;
}

QImage baza()
{
    QImage img(10, 38, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    const QString litery = QStringLiteral("BAZA");
    for (int i = 0; i < litery.size(); ++i)
        p.drawText(QRectF(0, 1 + i * 9, 10, 9), Qt::AlignCenter, litery.at(i));
    return img;
}

QImage kot()
{
    QImage img = pusty(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    QPolygonF uszy[] = {QPolygonF({QPointF(7, 4), QPointF(13, 10), QPointF(7, 12)}),
                        QPolygonF({QPointF(25, 4), QPointF(19, 10), QPointF(25, 12)})};
    for (const QPolygonF &u : uszy)
        p.drawPolygon(u);
    p.drawEllipse(QRectF(6, 7, 20, 17));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 12, 4, 4));
    p.drawEllipse(QRectF(18, 12, 4, 4));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(QPointF(4, 19), QPointF(12, 19));
    p.drawLine(QPointF(20, 19), QPointF(28, 19));
    p.drawLine(QPointF(16, 24), QPointF(16, 30));
    return img;
}

QImage strzalkaPowrotu()
{
    QImage img = pusty(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 0));
    QPainterPath s;
    s.moveTo(3, 16);
    s.lineTo(14, 5);
    s.lineTo(14, 11);
    s.lineTo(28, 11);
    s.lineTo(28, 21);
    s.lineTo(14, 21);
    s.lineTo(14, 27);
    s.closeSubpath();
    p.drawPath(s);
    return img;
}

} // namespace

QImage obrazekDruku(Obrazek which)
{
    static QHash<int, QImage> gotowe;
    const int klucz = static_cast<int>(which);
    auto it = gotowe.constFind(klucz);
    if (it != gotowe.constEnd())
        return *it;
    QImage img;
    switch (which) {
    case Obrazek::Image10:
        img = osoba();
        break;
    case Obrazek::Image11:
        img = paczka();
        break;
    case Obrazek::Image21:
        img = ptaszek();
        break;
    case Obrazek::Image25:
        img = baza();
        break;
    case Obrazek::Image28:
        img = kot();
        break;
    case Obrazek::Image33:
        img = strzalkaPowrotu();
        break;
    }
    gotowe.insert(klucz, img);
    return img;
}

} // namespace printing
