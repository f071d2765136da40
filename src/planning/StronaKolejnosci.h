#pragma once

#include <array>
#include <functional>

class QLineEdit;
class QTableWidget;

namespace mainwindow
{
class OknoGlowne;
}

namespace planning
{

// What the planning reads and sets on the stop-order page. That page belongs to the stop order,
// which builds on the planning, so the composition installs the way to it together with the
// pages. While none is installed the window has no stop-order page: every pointer is null.
struct StronaKolejnosci {
    QLineEdit *data = nullptr; // the stop-order date "yyyy-mm-dd"
    // The vehicles of the day and the stop lists of stages 1 and 2.
    std::array<QTableWidget *, 3> listy{};
};

using DostepDoKolejnosci = std::function<StronaKolejnosci(const mainwindow::OknoGlowne &)>;
DostepDoKolejnosci &dostepDoKolejnosci();

// The stop-order page of the window, through the way installed.
StronaKolejnosci stronaKolejnosci(const mainwindow::OknoGlowne &okno);

} // namespace planning
