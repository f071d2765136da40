#pragma once

#include <QStringList>
#include <QVector>

// Program-wide values of the vehicle capacity and load calendar. One instance, reached through
// load::loadState(); tests reset it with resetLoadState().
namespace load
{

struct LoadState {
    // The places of the drivers view: row 0 to IleKierowcow, column 0 to 15; the place text
    // (Lokalizacja1 or Lokalizacja2) of the town shown in that cell, empty where none is shown.
    // Each drivers-view calculation makes it anew; only the double-click on the calendar reads it.
    QVector<QStringList> MiejscaKierowcow;
    // Statements the load calendar has run in this program run (for the benchmark).
    qint64 zapytaniaKalendarza = 0;
};

LoadState &loadState();
void resetLoadState();

} // namespace load
