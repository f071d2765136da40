#pragma once

#include <QString>

// Names of the map files and GPX exports in the folder PTM of the program folder.
namespace map
{

// What a map file name of the map's contents is built from.
struct ZawartoscMapy {
    int TrybMapy = 0;
    QString dataWyjazdu;    // departure date of the stage lists (modes 1, 2)
    QString dataPowrotu;    // return date of the stage lists (modes 3, 4)
    QString dataKolejnosci; // date of the stop-order tab (modes 5 to 9)
    QString etykieta;       // label of the vehicle whose list is on the map (modes 5 to 9)
};

// The file name of the map's contents with the ending "ptm" or "gpx": "2020-02-13Etap1.ptm",
// the vehicle label made safe for a file name in front of the stop lists' names; empty for a
// map that shows no list (mode 0 or any other).
QString nazwaPlikuMapy(const ZawartoscMapy &mapa, const QString &rozszerzenie);

// The full path of a file name in the folder PTM of the program folder; empty when the name
// is empty or would lead out of that folder.
QString sciezkaWPTM(const QString &katalogProgramu, const QString &nazwa);

// The message for a typed name that holds a forbidden character ("?", "/", "\", "*", tested
// in that order); empty when the name may be used.
QString bladNazwyMapy(const QString &nazwa);

} // namespace map
