#pragma once

namespace core
{

// True when the desktop has two or more screens.
bool DrugiMonitor();

} // namespace core
