#pragma once

#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace core
{
class OknoEdycyjne;
}

// The places where other subsystems plug into the main window. The main window calls each of
// these at its moment (load, tab change, a top-bar command, the closing); a subsystem installs
// its procedure when it is built, and the program wires them before the main window is shown.
// An empty procedure is a subsystem that is not there: its step is skipped (a window that would
// be shown is not, a list that would be refilled stays as it is).
namespace mainwindow
{

class OknoGlowne;

struct Rozszerzenia {
    // --- Settings and data maintenance --------------------------------------------------------
    // Deletes the archive copies older than 14 days (load).
    std::function<void()> UsunStareKopie;
    // Writes the archive copy of the closing offer, asks for the target folder, copies the file
    // there and stores the day in DataArch. The main window is already disabled.
    std::function<void(QWidget *owner)> Archiwizuj;
    // The settings window, modal ("Ustawienia"; also the first-run settings at load).
    std::function<void(OknoGlowne &)> UstawieniaForm;

    // --- Dictionaries ---------------------------------------------------------------------------
    // Each shows its window modally and returns when it has closed.
    std::function<void(OknoGlowne &)> KrajForm;
    std::function<void(OknoGlowne &)> RegionForm;
    std::function<void(OknoGlowne &)> SamochodyForm;
    std::function<void(OknoGlowne &)> KierowcaForm;
    std::function<void(OknoGlowne &)> WalutyForm;

    // --- Reports, payments and courier search (modal windows) -----------------------------------
    std::function<void(OknoGlowne &)> Zestawienie1;
    std::function<void(OknoGlowne &)> Zestawienie2;
    std::function<void(OknoGlowne &)> Zestawienie3;
    std::function<void(OknoGlowne &)> Zestawienie4;
    std::function<void(OknoGlowne &)> PrzelewyForm;
    std::function<void(OknoGlowne &)> KurierSzukaj;

    // --- Client and booking lists (first tab) ---------------------------------------------------
    // Builds the first tab's lists, filters and searches into the page T1 (construction).
    std::function<void(OknoGlowne &)> ZbudujKlienciTab;
    std::function<void(OknoGlowne &, int Lewy)> WypGrid1;
    std::function<void(OknoGlowne &)> Grid1_Click;
    std::function<void(OknoGlowne &, const QString &JakaOsoba)> FindOsoba;
    std::function<void(OknoGlowne &, int NrData)> WypGrid2;
    // "Nowy" of the booking part: the new-booking command.
    std::function<void(OknoGlowne &)> XPButton4_Click;
    // "&Popraw" of the client part and of the booking part: the edit commands.
    std::function<void(OknoGlowne &)> XPButton2_Click;
    std::function<void(OknoGlowne &)> XPButton5_Click;
    // --- Booking window ---------------------------------------------------------------------------
    // Loads the booking window for the client, filled for a new booking (idZgloszenia 0) or from
    // the booking; the window is not shown yet (the caller shows it by the window protocol).
    // nullptr when it could not be loaded.
    std::function<core::OknoEdycyjne *(OknoGlowne &, int idKlienta, int idZgloszenia)>
        ZgloszenieForm;
    // --- Day-list printing -------------------------------------------------------------------------
    // The print preview of the day list over the bookings now listed, modal. While it is not
    // installed the first tab's two print commands stay disabled.
    std::function<void(OknoGlowne &)> DrukListaWyjazd;
    // The change handler of the client search box XPText1.
    std::function<void(OknoGlowne &, const QString &text)> XPText1_Change;

    // --- Stage planning (second tab) ------------------------------------------------------------
    // Builds the planning tab's own controls into the page T2 and wires its lists (construction).
    std::function<void(OknoGlowne &)> ZbudujPlanowanieTab;
    // Entering the planning or stop-order tab from another tab, before the tab's own entry.
    std::function<void(OknoGlowne &)> WejscieNaPlanowanie;
    std::function<void(OknoGlowne &)> WypGrid3;
    std::function<void(OknoGlowne &)> WypGrid4;
    std::function<void(OknoGlowne &)> WypGrid10;
    std::function<void(OknoGlowne &)> WypGrid11;
    std::function<void(OknoGlowne &)> VirtualGrid;
    // Every vehicle's next return date (on or after the stop-order date; empty for none) into
    // the vehicle table, read for the whole fleet at once.
    std::function<void(OknoGlowne &)> WypelnijDatyPowrotu;

    // --- Stop order (third tab) -----------------------------------------------------------------
    // Builds the day database of the departure and return dates, showing its progress in the
    // main window; false with the error text when it failed.
    std::function<bool(OknoGlowne &, const QString &dataWyjazdu, const QString &dataPowrotu,
                       QString *blad)>
        OpenDzien;
    // Builds the stop-order tab's own controls into the page T3 and wires its lists
    // (construction).
    std::function<void(OknoGlowne &)> ZbudujKolejnoscTab;
    std::function<void(OknoGlowne &)> WypGrid7;
    std::function<void(OknoGlowne &)> Grid7_Click;

    // --- Vehicle capacity and load calendar -----------------------------------------------------
    // The loads of stage 1 to 4 into the vehicle table and the stage's load grid (WypAuta5,
    // WypAuta6, WypAuta12, WypAuta13).
    std::function<void(OknoGlowne &, int etap)> WypAutaEtapu;
    // The vehicles with room for the booking in hand (PotrzebneMiejsca, PotrzebnePaczki) into
    // Combo1: the booking's Co and group letter (null for none), the stage's load columns.
    std::function<void(OknoGlowne &, const QString &CoZgl, const QVariant &GrupaZgl,
                       int KolOsob, int KolPaczek)>
        WypAuta;
    // Gives the load tab's controls their behaviour; run once by the main window's load.
    std::function<void(OknoGlowne &)> ObciazenieTab_Load;

    // --- Printing -------------------------------------------------------------------------------
    // A click on the printer link Label4(Index) of the print parameters: the printer choice of
    // document type Index + 1.
    std::function<void(OknoGlowne &, int Index)> Label4_Click;

    // --- Map ------------------------------------------------------------------------------------
    // Whether the map can be used at all (its data files load).
    std::function<bool()> ChecForMapPoin;
    // Loads the map window; true when its map could be set up. A failed load leaves no window
    // behind.
    std::function<bool(OknoGlowne &)> MapaForm_Load;
    // Places the map window (outer rectangle in screen pixels; maximised: on the monitor that
    // holds that rectangle) and shows it modeless.
    std::function<void(const QRect &geometry, bool maximised)> MapaForm_Show;
    // Unloads the map window; with Zamykanie set it saves its search mode and closes.
    std::function<void()> MapaForm_Unload;
    // Brings the map window forward to be worked with: back from the task bar as it was
    // (maximised or not), in front of the main window, and the active window. The top bar's
    // "Mapa" and its key are there only while this is installed and the map is usable.
    std::function<void()> MapaNaWierzch;
    // Puts a place on the map (a pushpin name, "[latitude longitude]" or a search text): with
    // reset the pushpins and the route are cleared first, with goTo the map is centred on it;
    // the note and the kind ("O": a person pushpin and a route waypoint) as the map takes them.
    std::function<void(const QString &miejsce, bool reset, bool goTo, const QString &notatka,
                       const QString &rodzaj)>
        DodajPinezke;

    // --- Shared services ------------------------------------------------------------------------
    // Mouse-wheel paging of the main window's lists.
    std::function<void(QWidget *window)> HookMouseWheel;
    std::function<void(QWidget *window)> UnhookMouseWheel;
    // Ends the program after the closing; by default the event loop is left.
    std::function<void()> ZakonczProgram;
};

Rozszerzenia &rozszerzenia();
// Back to all-empty procedures (tests).
void resetRozszerzenia();

// The pages of the first four tabs, each built by the subsystem that fills it; the main window
// places them and lays them out. Installed once by the program (they outlive resetRozszerzenia);
// a tab whose page is not installed shows an empty page.
struct StronyZakladek {
    std::function<QWidget *()> T1; // "Dane personalne + Zgłoszenia"
    std::function<QWidget *()> T2; // "Wyjazdy + Powroty"
    std::function<QWidget *()> T3; // "Kolejność + Wydruki"
    std::function<QWidget *()> T8; // "Obciążenie"
};
StronyZakladek &stronyZakladek();

} // namespace mainwindow
