#pragma once

namespace mainwindow
{
struct Rozszerzenia;
}

namespace reports
{

// Installs the four reports, the payments register and the courier search into the main
// window's seams.
void podlaczRaporty(mainwindow::Rozszerzenia &r);

} // namespace reports
