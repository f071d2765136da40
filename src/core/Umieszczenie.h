#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where windows open: every window and message of the program opens whole on the screen that
// holds the main window, at the place its own rules give it, moved in only as far as it must.
namespace core
{

// The screen that holds the main window (the primary one while there is none): its whole area,
// on which windows are centred, and the part a window may take (the task bar left out).
struct ObszarEkranu {
    QRect caly;
    QRect dostepny;
};
ObszarEkranu ekranOknaGlownego();

// The outer rectangle of a window (its frame included) moved so that it lies inside `obszar`:
// unmoved when it lies there already, else moved in only as far as needed. One wider or higher
// than `obszar` is cut to it, its left and top edges on those of `obszar`.
QRect wObszarze(QRect ramka, const QRect &obszar);

// What the window system adds around a window (caption bar and borders): as framed, or, before
// it has been, the wider of a common frame and the main window's.
QMargins ramkaOkna(const QWidget *okno);

// Puts a top-level window whole on the screen of the main window. A window that may be made
// smaller is, where it does not fit; a maximised or full-screen one is left as it is.
void umiescNaEkranie(QWidget *okno);

// Every window the program shows passes umiescNaEkranie as it opens, and again when its own
// code moves or sizes it before the window system has put it on the screen. Installed once, at
// start; false removes it.
void pilnujOkien(bool tak = true);

} // namespace core
