#pragma once

#include <QImage>
#include <QRectF>

// The pictures the printed pages draw: the main window's hidden pictures Image10 (a person),
// Image11 (a parcel box), Image21 (a ticked check box), Image25 (the word BAZA written
// vertically), Image28 (a cat) and Image33 (a green arrow pointing back). The pages reach them
// only through obrazekDruku(), so that they can be taken from wherever the program keeps its
// pictures.
namespace printing
{

enum class Obrazek { Image10, Image11, Image21, Image25, Image28, Image33 };

// The picture; 32 x 32 pixels (480 x 480 twips), Image25 10 x 38 pixels (150 x 570 twips).
QImage obrazekDruku(Obrazek which);

// Where the picture of a count written at (x, y) stands on a printed page (twips at zoom 1). The
// counts of a booking stand one under the other, 210 twips apart: a picture of its own size
// (480) would reach two lines down over the next one and under its count's "x", so each is as
// high as a line allows and ends just before its count.
QRectF ikonaLiczby(double xTekstu, double yTekstu);

} // namespace printing
