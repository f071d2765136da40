#pragma once

#include <QPixmap>

// The pictures the first tab's lists put into their cells (32 x 32, drawn once).
namespace lists
{

enum class Obrazek {
    Plus,     // Image1: green plus, client status 1
    Minus,    // Image17: red minus, status 2
    Krzyzyk,  // Image18: red X, status 3
    Ptaszek,  // Image21: green tick in a small box: paid, confirmed
    Strzalka, // Image22: red arrow pointing at a small circle: pay at the destination
    Pytajnik, // Image34: red question mark: other payment modes
    Osoba,    // Image10: a person
    Paczka,   // Image11: a parcel box
    Rabat,    // Image44: red capital R
};

QPixmap obrazek(Obrazek o);
// The picture of a client status; a null pixmap for 0 and any other value.
QPixmap obrazekStatusu(int staly);
// The picture of a payment mode; a null pixmap for 0.
QPixmap obrazekZaplaty(int zaplata);

} // namespace lists

namespace lists
{
// The pictures of the day-list order buttons: a green circle with a white arrow up or down.
QPixmap strzalkaKolejnosci(bool wGore);
} // namespace lists
