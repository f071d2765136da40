#pragma once

#include <QPixmap>

// The main window's hidden pictures, drawn by the program itself: never shown on their own, the
// load grids, the load calendar and the printed pages draw them. One place for all of them, so
// that a grid and a page show the same picture.
namespace mainwindow
{

enum class Obrazek {
    Image2,  // an empty check box
    Image10, // a person
    Image11, // a parcel box
    Image21, // a ticked check box
    Image25, // the word BAZA written vertically, 150 x 570 twips
    Image28, // a cat
    Image30, // green arrow up and right: outbound
    Image31, // green arrow down and left: return
    Image32, // red cross: outbound and return on the same day
    Image33, // green arrow pointing back: return leg
    Image37, // two check boxes one above the other
    Image40, // two check boxes side by side
    Image41, // four check boxes in a square
};

// The picture at its design size: 32 x 32 pixels (480 twips), Image25 10 x 38 pixels. Drawn once
// and kept.
const QPixmap &obrazek(Obrazek ktory);

} // namespace mainwindow
