#pragma once

// Plugs the map into the main window: the presence test of the map data, the map window's
// load, placement and unload, and the core hooks with which the message dialogs hide the map
// window on a shared screen and the restart of the program closes it.
namespace map
{

void podlaczMape();

// The map window's load: true with the window loaded, false (and no window) when its map
// could not be made.
bool zaladujOknoMapy();
// The map window's unload: it closes only while the program is closing.
void zamknijOknoMapy();

} // namespace map
