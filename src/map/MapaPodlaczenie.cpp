/*
 * Gives the main window its map hooks, filling the slots of mainwindow::rozszerzenia() and two
 * hooks of the core state with lambdas over the map window held in mapState().okno. The main
 * window then calls the load, show, bring-forward and unload hooks without knowing MapaForm.
 */
#include "map/MapaPodlaczenie.h"

#include "core/CoreState.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "map/MapData.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPomoc.h"

namespace map
{

// A window left from an earlier load is deleted before the new one is made.
bool zaladujOknoMapy()
{
    delete mapState().okno.data();
    auto *okno = new MapaForm();
    if (okno->Form_Load())
        return true;
    // A window whose map could not be made is deleted here, so a failed load leaves none behind.
    delete okno;
    return false;
}

void zamknijOknoMapy()
{
    MapaForm *okno = mapState().okno;
    // close() is refused by the window while the program runs; only an accepted close deletes it.
    if (okno && okno->close())
        delete okno;
}

void podlaczMape()
{
    mainwindow::Rozszerzenia &r = mainwindow::rozszerzenia();
    r.ChecForMapPoin = [] {
        return MapData::isPresent(MapData::programFolder(), &mainwindow::mainState().BrakMapy,
                                  MapData::programShippedFolders());
    };
    r.MapaForm_Load = [](mainwindow::OknoGlowne &) { return zaladujOknoMapy(); };
    r.MapaForm_Show = [](const QRect &geometry, bool maximised) {
        if (MapaForm *okno = mapState().okno)
            okno->pokaz(geometry, maximised);
    };
    r.MapaForm_Unload = [] { zamknijOknoMapy(); };
    r.MapaNaWierzch = [] {
        if (MapaForm *okno = mapState().okno)
            okno->naWierzch();
    };
    r.DodajPinezke = [](const QString &miejsce, bool reset, bool idzDo, const QString &notatka,
                        const QString &rodzaj) { DodajPinezke(miejsce, reset, idzDo, notatka, rodzaj); };

    core::CoreState &s = core::state();
    // True only with one monitor, an active map and a loaded window.
    s.mapaWspoldzieliEkran = [] {
        return !core::state().JestDrugiMonitor && mainwindow::mainState().MapaAktywna &&
               mapState().okno;
    };
    s.zamknijMape = [] {
        mainwindow::MainState &ms = mainwindow::mainState();
        // Set before the unload, since the window accepts a close only while the program is
        // closing.
        ms.Zamykanie = true;
        if (ms.MapaAktywna && mainwindow::rozszerzenia().MapaForm_Unload)
            mainwindow::rozszerzenia().MapaForm_Unload();
    };
}

} // namespace map
