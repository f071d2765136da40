#pragma once

#include <QImage>

// Pictures of the pushpin symbols.
namespace map
{

class SymbolPainter
{
public:
    // The largest side a symbol is drawn with; larger pictures are scaled down.
    static constexpr int kMaxSide = 32;

    static QImage pin();
    static QImage person();
    // A picture file's image as a symbol: premultiplied, its top left colour transparent when
    // it has no transparency of its own, at most kMaxSide pixels a side.
    static QImage fromPicture(const QImage &picture);
};

} // namespace map
