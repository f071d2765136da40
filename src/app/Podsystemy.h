#pragma once

// Plugs the subsystems that exist into the main window's seams: the archive at load and close,
// the dictionary windows of the top bar, the first tab's lists, the map, the vehicle loads and the
// load calendar, the mouse wheel. The program calls it once before the main window is shown;
// tests of the whole program do the same.
namespace app {

// The pages of the first four tabs, built by their subsystems, and the ways of a subsystem to the
// page of one built above it (part of podlaczPodsystemy; tests that build the main window without
// the subsystems install them alone).
void podlaczStrony();
void podlaczPodsystemy();

} // namespace app
