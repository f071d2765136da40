#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where the map window goes when it shares one screen with the window it serves: over none of
// that window's controls.
namespace map
{

// The visible controls of a window (boxes, lists, buttons, captions, pictures), in screen
// pixels; the frames that only hold controls are not counted.
QList<QRect> kontrolkiOkna(const QWidget *okno);

// A frame of at most `pozadana` and at least `najmniejsza` on `ekran` that meets none of
// `zajete`: the largest size that fits, as near the lower right corner as it fits; none when
// not even the smallest fits.
std::optional<QRect> wolneMiejsce(const QRect &ekran, const QList<QRect> &zajete, QSize najmniejsza,
                                  QSize pozadana);

} // namespace map
