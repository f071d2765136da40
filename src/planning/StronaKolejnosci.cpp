#include "planning/StronaKolejnosci.h"

namespace planning
{

DostepDoKolejnosci &dostepDoKolejnosci()
{
    // Installed once with the pages; it outlives the resets of the planning's state.
    static DostepDoKolejnosci dostep;
    return dostep;
}

StronaKolejnosci stronaKolejnosci(const mainwindow::OknoGlowne &okno)
{
    const DostepDoKolejnosci &dostep = dostepDoKolejnosci();
    return dostep ? dostep(okno) : StronaKolejnosci();
}

} // namespace planning
