/*
 * Makes the pushpin images. Two fixed symbols are painted on 18 by 18 transparent premultiplied
 * images, and any picture can be turned into a symbol. A picture without alpha gets its top left
 * colour keyed out, and anything larger than kMaxSide is scaled down.
 */
#include "map/SymbolPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace map
{

namespace
{
QImage blank()
{
    QImage img(18, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}
} // namespace

QImage SymbolPainter::pin()
{
    // A red disc with a dark red outline, plus a half-transparent white highlight toward its top
    // left.
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 0, 0), 1.2));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(6, 6, 4, 4));
    return img;
}

QImage SymbolPainter::person()
{
    // A blue head above a closed curve for the shoulders, on a white disc with a dark blue
    // outline.
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1, 1, 16, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 70, 180));
    p.drawEllipse(QRectF(6.5, 3.2, 5, 5));
    QPainterPath body;
    body.moveTo(4.5, 14.5);
    body.cubicTo(4.5, 8.5, 13.5, 8.5, 13.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    return img;
}

QImage SymbolPainter::fromPicture(const QImage &picture)
{
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // Only RGB is compared, so every pixel with the corner's colour becomes fully transparent.
    // Writing through QRgb rows needs the ARGB32 copy made above.
    if (!picture.hasAlphaChannel() && !img.isNull()) {
        const QRgb key = img.pixel(0, 0);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xffffff) == (key & 0xffffff))
                    line[x] = 0;
        }
    }
    // The aspect ratio is kept: a 64 by 32 picture becomes 32 by 16, and smaller ones stay as they
    // are.
    if (img.width() > kMaxSide || img.height() > kMaxSide)
        img = img.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace map
