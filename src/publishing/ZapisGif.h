#pragma once

#include <QImage>
#include <QString>

// A picture written as a GIF file through giflib, with the palette Qt gives it.
namespace publishing
{

// Writes the picture to `plik`: under a temporary name beside it first, moved into place only
// when whole, so that a failed write leaves no file of that name behind (an old one is removed
// too). False, with `blad`, on any failure, also for a picture over 65,535 pixels high or wide.
bool zapiszGif(const QImage &obraz, const QString &plik, QString *blad);

} // namespace publishing
