#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Window geometry of the program is written in twips (1/1440 inch). On screen one pixel is 15
// twips at 96 dots per inch; Qt's logical pixels keep that ratio on scaled displays too, so every
// window converts through these helpers and nowhere else.
namespace core
{

inline constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero).
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

QSize twipsSize(int width, int height);
// Each of left, top, width and height is converted on its own, so a control of a given size in
// twips has the same size in pixels wherever it stands.
QRect twipsRect(int left, int top, int width, int height);
// The rectangle back in twips (left, top, width, height).
QRect rectToTwips(const QRect &pixels);

// Places a control relative to its container.
void setTwipsGeometry(QWidget *widget, int left, int top, int width, int height);
void moveTwips(QWidget *widget, int left, int top);

} // namespace core
