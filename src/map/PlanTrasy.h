#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The automatic route planner of the map window and its route table, apart from any window:
// which bookings of the list on the map are candidates, which of them fit into the vehicle,
// their order, the route list's lines, loads and length, and the edits by hand. Distances come
// from the caller (the map's straight-line distance in the program, plain geometry in tests).
namespace map
{

// A point: x the longitude, y the latitude, in degrees.
struct Punkt {
    double x = 0;
    double y = 0;
};

// Distance between two points in km.
using Odleglosc = std::function<double(const Punkt &, const Punkt &)>;

// One booking of the list on the map, as the planner reads it (pick-up side).
struct WierszListy {
    int id = 0;
    QString co;
    QVariant ilosc, iloscDB, iloscZ;
    QVariant a1;          // pick-up vehicle; Null or 0 for none
    QVariant lx1, ly1;    // pick-up longitude and latitude; Null for none
    QVariant lx2, ly2;    // destination longitude and latitude
    QVariant miejscowosc; // Miejscowosc1
};

// One row of the route table TabTrasy; the comment names the row's column number.
struct WierszTrasy {
    int wiersz = 0;          // 0: row of the booking in the list on the map (from 1)
    double x = 0;            // 1: longitude of the pick-up point
    double y = 0;            // 2: latitude
    std::optional<double> klucz; // 3: sort key of methods 1 to 3
    QVariant miejscowosc;    // 4: town; Null matches no other town
    int id = 0;              // 5: booking ID
    QString co;              // 6: "O" persons, anything else parcels
    int ilosc = 0;           // 7: persons or parcels
    int dodatkowe = 0;       // 8: IloscDB + IloscZ
    int wzieta = 0;          // 10: 1 when the booking is a stop of the route
    QString etykieta;        // 11: label in the route list

    bool osoby() const { return co == QLatin1String("O"); }
    Punkt punkt() const { return {x, y}; }
};

// The route table with the values kept with it.
struct TabelaTrasy {
    QVector<WierszTrasy> wiersze; // rows 1 to IlePunktow are wiersze[0 .. size-1]
    int MiejscaAuta = 0;
    int PaczkiAuta = 0;
    int ZajeteMiejsca = 0;
    int ZajetePaczki = 0;
    int IlePunktow() const { return int(wiersze.size()); }
};

// The four methods, in the order of the method box (item index 0 to 3).
enum class Metoda { WzdluzTrasy = 0, OkolicaWzdluzTrasy = 1, Okolica = 2, DoNajblizszego = 3 };

// The start of a plan: the list, the picked booking, the vehicle and the target.
struct DanePlanu {
    QVector<WierszListy> lista; // the list on the map in its order (row k is lista[k - 1])
    int wybranyWiersz = 0;      // the picked booking's row (from 1)
    Metoda metoda = Metoda::WzdluzTrasy;
    int idAuta = 0;
    int miejscaAuta = 0;
    int paczkiAuta = 0;
    QVariant lxP, lyP; // the transfer point of the settings; Null for none
};

enum class WynikPlanu {
    Zaplanowano,
    BrakCelu,        // no start or no target coordinates: the four-line message
    BrakKandydatow,  // "Wszystkie obiekty rozmieszczone - Przerywam!"
};

struct Plan {
    WynikPlanu wynik = WynikPlanu::BrakCelu;
    TabelaTrasy tabela;
    Punkt start;
    Punkt cel;
};

// The target of a plan: the transfer point when its longitude is set, else the picked
// booking's destination; for "3. Okolica" the start itself. None when a coordinate is missing.
std::optional<Punkt> celPlanu(const WierszListy &wybrany, Metoda metoda, const QVariant &lxP,
                              const QVariant &lyP);

// Plans the route: collects, keys, sorts, fits and orders (methods 1 to 3) or chains the
// nearest bookings (method 4), then the improvement pass and the end check. The labels are
// left empty (etykietuj).
Plan planuj(const DanePlanu &d, const Odleglosc &odl);

// Labels: for each route waypoint (the number its name begins with, its place in the route),
// the first table row of that list row gets " <place>. <town>".
struct PunktTrasy {
    int wiersz = 0;
    int pozycja = 0;
};
void etykietuj(TabelaTrasy &t, const QVector<PunktTrasy> &punkty);

// What the route list shows and the map draws for a table.
struct Rysunek {
    QVector<bool> wzieta;        // per line: the ticked box
    QVector<bool> tenSamoMiasto; // per line: the light red mark of a town taken above it
    QVector<QString> etykiety;   // per line
    QVector<Punkt> przystanki;   // the taken stops in table order
    double dlugosc = 0;          // sum of the legs between taken stops
    int ZajeteMiejsca = 0;
    int ZajetePaczki = 0;
};
Rysunek rysunek(const TabelaTrasy &t, const Odleglosc &odl);

// "Trasa = 123,4 km" (the program's locale) and "[7/8] [3/20]".
QString tekstDlugosci(double km);
QString tekstZaladunku(const TabelaTrasy &t);

// A double-click on line `linia` (from 0): a taken stop is taken out; another is taken in
// while the taken load of its kind is below the capacity of its kind. True when it changed.
bool przelaczPrzystanek(TabelaTrasy &t, int linia);
// The arrow buttons on line `linia` (from 0); true when the rows moved.
bool przesunWGore(TabelaTrasy &t, int linia);
bool przesunWDol(TabelaTrasy &t, int linia);

} // namespace map
