#pragma once

#include "core/SzerokosciTekstow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

namespace mainwindow
{
class OknoGlowne;
} // namespace mainwindow

// The load tab's behaviour: the fourteen-day calendar Grid17 by vehicle or by driver from the
// start date in XPText17, the date picker for it, and the driver cell's place on the map.
namespace load
{
class ObciazenieTab;

class KalendarzObciazen : public QObject
{
    Q_OBJECT
public:
    // Connects the tab's controls; the object lives as a child of the tab.
    explicit KalendarzObciazen(mainwindow::OknoGlowne &okno);

    // The calculation "Wyznacz obciążenie" in the view whose option is set. Asked for while
    // another one fills the grid, it ends that one at its next cell and then runs, so the grid
    // always holds one calculation.
    void XPButton25_Click();
    // The date picker for the start date; an accepted date starts the calculation.
    void Image47_Click();
    // Drivers view: the place of the driver's cell (calendar row and column, the header row and
    // the label column counting as 0) on the map.
    void Grid17_DblClick(int wiersz, int kolumna);

    // Whole calculations finished in this run (a stopped one does not count).
    int ukonczoneObliczenia() const { return m_ukonczone; }

private:
    enum class Wynik { Gotowe, Przerwane, Blad };
    Wynik oblicz();
    bool obsluzZdarzenia();
    // Width in twips of a label or a driver cell.
    int szerokoscTekstu(const QString &tekst);

    mainwindow::OknoGlowne &m_okno;
    // Since the filling grid last drew itself.
    QElapsedTimer m_odRysowania;
    QElapsedTimer m_odZdarzen;
    load::ObciazenieTab *m_tab;
    core::SzerokosciTekstow m_teksty;
    bool m_trwa = false;
    bool m_ponownie = false;
    int m_ukonczone = 0;
};

// The calendar object of the main window's load tab, or nullptr before it was attached.
KalendarzObciazen *kalendarzObciazen(mainwindow::OknoGlowne &okno);
// Attaches the calendar to the main window's load tab (once).
void podlaczKalendarz(mainwindow::OknoGlowne &okno);

} // namespace load
