#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The map helpers: how the rest of the program uses the map without knowing the map window.
// They work on the map control of the loaded map window; without one (the map is not usable)
// every map operation fails: DodajPinezke reports it, the searches give no candidates and
// ObliczOdleglosc the empty text.
//
// A place is passed as text: a name (a pushpin's place on the map, or a name the map's search
// understands) or a coordinate form, any text holding "[": the latitude and the longitude
// after the first "[", separated by a blank, before the closing "]"; either decimal separator.
// The name in front of "[" is not searched.
namespace map
{

class MapControl;
class MapLocation;

// The map window's control, or nullptr when there is none or its map is not usable.
MapControl *kontrolkaMapy();

// Latitude and longitude of a coordinate form; none for a text without "[" or whose numbers
// cannot be read.
struct Wspolrzedne {
    double szerokosc = 0;
    double dlugosc = 0;
};
bool jestFormaWspolrzednych(const QString &miejsce);
std::optional<Wspolrzedne> czytajWspolrzedne(const QString &miejsce);

// Marks the place in red: an oval mark of the size (km) or, with krzyzyk, a box with "X".
// With czysc the earlier marks go first (boxes stay). Moves the view to the place only while
// a list's double-click runs (PodwojneKlikniecie).
void PokazNaMapie(const QString &miejsce, bool czysc, double rozmiar, bool krzyzyk);
// Deletes every drawing of the map.
void CzyscKsztalty();

// The road distance, rounded up to the next ten kilometres, as "# ##0" with a blank before
// the thousands: 120 gives "130", 0 gives "10"; "ok. " before the number when the distance is
// an estimate (no prepared road map, or a place off its roads). The empty text when no
// distance can be worked out (an unknown place, no map). The two places stay on the map as its
// route.
QString ObliczOdleglosc(const QString &skad, const QString &dokad);
QString zaokraglonaOdleglosc(double km);

// Candidates of a place search in WynikiSzukania (element 0 empty, 1 to n the names), as the
// search precision of the settings (column MapPoint) lets them through.
void SzukajMiejsca(const QString &zapytanie);
void SzukajAdresu(const QString &miasto, const QString &kodPocztowy, const QString &kraj);
// Precision 0 drops names holding "(" or "[", 1 those holding "[", 2 takes every name; an
// empty or another value takes none.
bool nazwaPrzyjeta(const QString &nazwa, const QVariant &precyzja);

// What DodajPinezke pinned.
struct Pinezka {
    bool ok = false;
    float dlugosc = 0;
    float szerokosc = 0;
};
// Puts a pushpin on the place: kind "O" a person (the person symbol), any other kind the
// custom symbol (the last symbol of the map); kinds beginning with "O" also become route
// waypoints named by the note. With reset the pushpins, the route and the drawings go first;
// with idzDo the view moves there. On success WynikOK -1 and WspolrzedneMiejsca hold the place;
// on failure "Nie potrafię wskazać lokalizacji." with the place is shown, WynikOK is 0 and
// WspolrzedneMiejsca hold none.
Pinezka DodajPinezke(const QString &miejsce, bool reset, bool idzDo, const QString &notatka,
                     const QString &rodzaj);
// Removes every pushpin and the route and hides the panels of the stop order and the manual
// assignment; the drawings stay.
void CzyscPinezki();

} // namespace map
