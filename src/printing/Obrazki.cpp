#include "printing/Obrazki.h"

#include "mainwindow/Obrazki.h"

namespace printing
{

QImage obrazekDruku(Obrazek which)
{
    // The pages draw the same pictures as the main window's grids, from the one place that
    // keeps them.
    using mainwindow::obrazek;
    using M = mainwindow::Obrazek;
    switch (which) {
    case Obrazek::Image10:
        return obrazek(M::Image10).toImage();
    case Obrazek::Image11:
        return obrazek(M::Image11).toImage();
    case Obrazek::Image21:
        return obrazek(M::Image21).toImage();
    case Obrazek::Image25:
        return obrazek(M::Image25).toImage();
    case Obrazek::Image28:
        return obrazek(M::Image28).toImage();
    case Obrazek::Image33:
        return obrazek(M::Image33).toImage();
    }
    return {};
}

QRectF ikonaLiczby(double xTekstu, double yTekstu)
{
    constexpr double bok = 200;
    return QRectF(xTekstu - 240, yTekstu + 5, bok, bok);
}

} // namespace printing
