#pragma once

#include <QString>

namespace mainwindow
{
class OknoGlowne;
}

// What follows the planning dates: the day database built for them, the main window's look-ups,
// the lists and loads refilled, each vehicle's next return date and return-run loads.
namespace planning
{

// The date-change refresh for the dates in XPText2 and XPText12, run by the planning date
// pickers and the stop-order date: the day database, OpenInne, the client list opened again
// (its grid not refilled), ZeroAut, the four stage lists, every vehicle's next return date,
// VirtualGrid and the vehicles of the day.
// The main window is disabled while it runs; a day database that cannot be built is shown with
// the database's error and the other steps run all the same.
void OdswiezPoZmianieDat(mainwindow::OknoGlowne &t);

// Entering the planning or stop-order tab from another tab: once a departure date is set, the
// day database is built again for the dates shown (bookings may have changed meanwhile) and the
// four stage loads are recomputed from it.
void OdswiezDzien(mainwindow::OknoGlowne &t);

// Column 20 of every vehicle: its next return date (FindNextData).
void WypelnijDatyPowrotu(mainwindow::OknoGlowne &t);

// Loads and document switches of every vehicle (columns 4 to 15) := 0.
void ZeroAut();

// The first date, on or after the stop-order date XPText7, on which vehicle `Auto` carries a
// return booking on either leg in the day database; empty when none (or no day database, or
// no stop-order page).
QString FindNextData(mainwindow::OknoGlowne &t, int Auto);

// The return-run loads (columns 8 to 11) of every vehicle on its next return date (column 20),
// from the day database, a statement per stage and return date. When a read fails every vehicle
// keeps its figures.
void VirtualGrid(mainwindow::OknoGlowne &t);

} // namespace planning
