/*
 * Converts between twips and pixels at the fixed TwipsPerPixel ratio, rounding twips to the
 * nearest pixel, and applies the converted geometry to widgets, doing nothing for a null widget.
 */
#include "core/Twips.h"

#include <QWidget>

namespace core
{

int twipsToPixels(int twips)
{
    const int half = TwipsPerPixel / 2;
    // Negative values are mirrored so halves round away from zero: at 15 per pixel, 7 twips gives
    // 0, 8 gives 1 and -8 gives -1.
    return twips >= 0 ? (twips + half) / TwipsPerPixel : -((-twips + half) / TwipsPerPixel);
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

QSize twipsSize(int width, int height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

QRect rectToTwips(const QRect &pixels)
{
    return {pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y()), pixelsToTwips(pixels.width()),
            pixelsToTwips(pixels.height())};
}

void setTwipsGeometry(QWidget *widget, int left, int top, int width, int height)
{
    if (widget)
        widget->setGeometry(twipsRect(left, top, width, height));
}

void moveTwips(QWidget *widget, int left, int top)
{
    if (widget)
        widget->move(twipsToPixels(left), twipsToPixels(top));
}

} // namespace core
