#pragma once

#include <QImage>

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

} // namespace printing
