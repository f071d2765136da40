#pragma once

#include "map/ListaNaMapie.h"
#include "map/ZapisTrasy.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QDialog;

// The map state the main window, the edit windows and the map's own windows share. One
// instance, reached through map::mapState(); tests reset it with resetMapState(). Whether the
// map is usable, whether the program is closing and the list on the map (MapaAktywna,
// Zamykanie, GridMapy) are the main window's state.
namespace map
{

class MapaForm;

// The dates of the pages whose lists the map shows, as the pages show them now: the planning
// page's departure and return dates, the stop-order page's date.
struct DatyStron {
    QString wyjazd;
    QString powrot;
    QString kolejnosc;
};

struct MapState {
    // Which list the map shows: 0 none, 1 to 4 the stage lists, 5 the stop list of stage 1,
    // 6 of stage 3, 7 of stage 2, 8 of stage 4, 9 the parcel order list.
    int TrybMapy = 0;
    // Which address of the booking being edited is pointed on the map: 1 pick-up, 2 destination.
    int KtoraLokalizacja = 0;
    // Longitude, then latitude of the place last pinned; maWspolrzedneMiejsca is false after a
    // failed pin, so that no caller stores another place's coordinates.
    std::array<float, 2> WspolrzedneMiejsca{};
    bool maWspolrzedneMiejsca = false;
    // Rows 1 (pick-up) and 2 (destination), columns 1 (longitude) and 2 (latitude); index 0
    // is not used.
    std::array<std::array<float, 3>, 3> WspolrzedneZgloszenia{};
    // Whether row 1 or 2 of WspolrzedneZgloszenia holds stored coordinates: a booking picked on
    // the map may have none (Null), which is not the point 0, 0.
    std::array<bool, 3> maWspolrzedneZgloszenia{};
    // Candidate place names of the last search; element 0 stays empty.
    QStringList WynikiSzukania{QString()};
    // A list's double-click is running its click handler: only then does PokazNaMapie move
    // the view.
    bool PodwojneKlikniecie = false;
    // The Tag of the map window's Image1: the label of the vehicle whose list is on the map.
    QString TagImage1;

    // The list behind the pushpins (RsMapa), set with TrybMapy and GridMapy; none once its
    // window is gone.
    QPointer<ListaNaMapie> RsMapa;

    // A place picked on the map written into the booking window (its side KtoraLokalizacja) or
    // into the client card while one waits for a place; installed by the booking windows.
    std::function<void(const QString &nazwa, double szerokosc, double dlugosc)>
        miejsceDoZgloszenia;
    std::function<void(const QString &nazwa, double szerokosc, double dlugosc)> miejsceDoKarty;

    // Reads the pages' dates when the map needs them; handed in by the composition, which knows
    // the pages. Without it every date is empty.
    std::function<DatyStron()> datyStron;
    // The one write of the main and the day database together, with which a route planned on
    // the map is saved; handed in by the composition, as the day file is not the map's.
    ZapisRazem zapisRazem;

    // The map window while it is loaded.
    QPointer<MapaForm> okno;
    // Shows a modal dialog of the map and returns when it has closed; tests replace it to work
    // the dialog while it is "open".
    std::function<void(QDialog &)> pokazModalnie;
};

MapState &mapState();
void resetMapState();

} // namespace map
