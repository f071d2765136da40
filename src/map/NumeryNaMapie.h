#pragma once

#include <QString>

// The link between a numbered list and its stops on the map: every pushpin note and waypoint name
// of a list on the map begins with the number of the list row it stands for (" 3 Berlin"). Rows
// whose place was not found have no pushpin, so a row's stop is found by that number, never by
// its position in the route.
namespace map
{

// The number at the start of a note or name (blanks before it allowed); 0 when there is none.
int numerNotatki(const QString &notatka);
// The note with its leading number replaced by `numer`; a note without one stays as it is.
QString zmienNumerNotatki(const QString &notatka, int numer);

// Rows `wiersz` and `wiersz + kierunek` (kierunek -1 or +1) of the list on the map have
// exchanged places: the two rows' pushpin notes and waypoint names exchange their numbers, so
// that later picks and moves still find their rows, and the waypoint of row `wiersz` moves one
// place earlier (-1) or later (+1) in the route when the other row has a waypoint too. True when
// a waypoint moved; false when no map is usable or a row has no waypoint.
bool zamienPrzystankiNaMapie(int wiersz, int kierunek);

} // namespace map
