#pragma once

#include "planning/FiltryEtapow.h"

#include <QMap>
#include <QObject>

#include <array>

class QComboBox;
class QFrame;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
} // namespace mainwindow

// The filters of the stage lists: the filter boxes under the lists with the clear, switch and
// combined-filter buttons beside them, the vehicle group filter buttons, and the load grids'
// shortcuts (a double-click filters the run on a vehicle, a click on the stage 3 load grid
// marks where a vehicle's outbound deliveries end). Each run's condition is kept here as
// clauses and written, rendered, into the main window's FiltrWyjazdu or FiltrPowrotu.
namespace planning
{
class PlanowanieTab;

class PasekFiltrow : public QObject
{
    Q_OBJECT
public:
    explicit PasekFiltrow(mainwindow::OknoGlowne &okno);

    // The filter bar of a main window; nullptr when none was built.
    static PasekFiltrow *z(mainwindow::OknoGlowne &okno);

    // --- Controls built here ---------------------------------------------------------------
    QFrame *Picture1;        // outbound filter buttons
    QToolButton *Image4;     // remove the outbound filter
    QToolButton *XPButton19; // switch the condition (outbound)
    QToolButton *XPButton38; // combined filter (outbound)
    QFrame *Picture4;        // return filter buttons
    QToolButton *Image23;    // remove the return filter
    QToolButton *XPButton20; // switch the condition (return)
    QToolButton *XPButton39; // combined filter (return)
    // Group filter buttons: 0 beside XPCombo9 (A1), 1 beside XPCombo6 (A2), 2 beside XPCombo10
    // (A1), 3 beside XPCombo16 (A2).
    std::array<QToolButton *, 4> XPButton40{};

    // The condition of a run as clauses (powrot: the return run).
    const FiltrEtapu &filtr(bool powrot) const { return m_filtr[powrot ? 1 : 0]; }
    // Sets the condition of a run and rebuilds both its lists.
    void ustawFiltr(bool powrot, const FiltrEtapu &f);

    // An entry was chosen in a filter box: the single-box filter.
    void WybranoPole(QComboBox *pole);
    void XPButton19_Click();
    void XPButton20_Click();
    void XPButton38_Click();
    void XPButton39_Click();
    void Image4_Click();
    void Image23_Click();
    // Empty the filter boxes of the outbound (CzyscCombo) or return (CzyscComboP) run and take
    // the list off the map; `Ob` keeps its text.
    void CzyscCombo(QComboBox *Ob);
    void CzyscComboP(QComboBox *Ob);
    // XPButton40(Index) click: the group filter dialog and its condition.
    void XPButton40_Click(int Index);
    // Double-click on row `wiersz` (0-based) of the load grid of stage 1 to 4.
    void SiatkaObciazenia_DblClick(int etap, int wiersz);
    // Click on row `wiersz` of Grid12.
    void Grid12_Click(int wiersz);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pole {
        PoleFiltru pole;
        bool powrot;
    };
    void zbudujKontrolki();
    void polaczPola();
    void przelacz(bool powrot, QToolButton *przycisk);
    void laczony(bool powrot);
    PolaBiegu polaBiegu(bool powrot) const;
    void odswiezListy(bool powrot);

    mainwindow::OknoGlowne &m_okno;
    planning::PlanowanieTab &m_t2;
    QMap<QComboBox *, Pole> m_pola;
    std::array<FiltrEtapu, 2> m_filtr; // outbound, return
};

} // namespace planning
