#pragma once

#include <QHash>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>

// The resize rules of the main window as a plain computation over twips rectangles, so that they
// can be checked without a window. Controls are named by their object names; every position is
// relative to the control's container. Values may be fractional; the window rounds them when it
// applies them.
namespace mainwindow
{

using Geometrie = QHash<QString, QRectF>;

struct WejscieUkladu {
    double W = 0; // the window's outer width and height, frame and caption included
    double H = 0;
    bool zminimalizowane = false;
    double wysokoscPaskaStanu = 405; // StatusBar1
    Geometrie biezace;               // current geometry of the controls the rules read
    // The width the vehicles' list of the stop-order tab (Grid7) needs to show all its columns,
    // its frame and its scroll bar; 0 keeps its frame at the designed width.
    double szerokoscPojazdow = 0;
};

struct WynikUkladu {
    Geometrie geometria;     // every control after the rules (the current ones included)
    QSet<QString> zmienione; // the controls a rule assigned
};

// Runs the rules in their order. A minimised window changes nothing. An assignment of a negative
// width or height is refused and the control keeps its former value; every later rule still
// runs with the values its inputs have.
WynikUkladu obliczUklad(const WejscieUkladu &in);

// Where the map window opens for a screen of this area: with two monitors, maximised on the
// one right of it (the rectangle names that one); else in the screen's lower-right quarter.
QRect miejsceMapy(const QRect &ekran, bool drugiMonitor);

// The design rectangle of every control the main window lays out (twips, relative to the
// container); the window is built from it.
const Geometrie &geometriaProjektu();
QRectF projekt(const QString &name);

// The design size of the window.
inline constexpr double SzerokoscProjektu = 13350;
inline constexpr double WysokoscProjektu = 12720;

} // namespace mainwindow
