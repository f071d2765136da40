#pragma once

#include "core/Warunek.h"

#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;

namespace core
{
class OknoEdycyjne;
}

namespace mainwindow
{

class WebTab;
class ZakladkiSS;

// Window-level state of the main window that the tabs' subsystems keep between their calls.
struct StanOkna {
    // Remembered current rows of the lists (1 at load).
    int WierszKlienta = 1;     // Grid1
    int WierszWyjazdu = 1;     // Grid2
    int WierszEtapu1 = 1;      // Grid3
    int WierszEtapu2 = 1;      // Grid4
    int WierszEtapu3 = 1;      // Grid10
    int WierszEtapu4 = 1;      // Grid11
    int WierszPrzystanku1 = 1; // Grid8
    int WierszPrzystanku2 = 1; // Grid9
    int WierszPrzystanku3 = 1; // Grid15
    int WierszPrzystanku4 = 1; // Grid16
    bool WarunekFiltru = true; // comparison mode of the stage-list filters: true equal
    core::Warunek FiltrKlientow; // condition of the client list
    core::Warunek FiltrWyjazdu;  // conditions of the outbound and of the return stage lists
    core::Warunek FiltrPowrotu;
    bool TrybDnia = false; // the bookings list shows the bookings of a day
};

// The main window as the subsystems see it: the pages it places (each subsystem reaches its own
// page, and another's, through the header of the subsystem that builds it), the shared controls
// of the window, and the refreshes and window protocol of the main window. The main form itself
// (TransportForm) is known only to the composition.
class OknoGlowne : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The one main window of the run, or nullptr.
    static OknoGlowne *instancja();

    // The pages of the tabs: T1 (client and booking lists), T2 (planning), T3 (stop order),
    // T8 (load calendar), built by their subsystems; T9 the web tab of the main window.
    QWidget *T1 = nullptr;
    QWidget *T2 = nullptr;
    QWidget *T3 = nullptr;
    QWidget *T8 = nullptr;
    WebTab *T9 = nullptr;
    ZakladkiSS *SSTab1 = nullptr;
    QProgressBar *ProgBarXP3 = nullptr; // progress of long operations, hidden until used
    QLabel *Image5 = nullptr;           // the operator's logo (hidden; printed on parcel labels)
    QComboBox *Combo1 = nullptr;        // hidden: the vehicles offered for the booking in hand

    StanOkna stan;

    // Text of a panel of the status bar (1 to 4).
    virtual void ustawPanelStatusu(int panel, const QString &text) = 0;
    virtual QString panelStatusu(int panel) const = 0;

    virtual void Form_Load() = 0;
    // Opens an edit window by the protocol of the main window (see TransportForm).
    virtual void pokazOknoEdycji(core::OknoEdycyjne *okno, const QString &tryb) = 0;
    virtual QRectF geometriaWRozmiarzeProjektu(const QString &nazwa) const = 0;
    virtual bool OpenInne() = 0;
    virtual void XPButton9_Click() = 0;

    // The procedures of the tabs' subsystems, each skipped while not installed.
    virtual void WypGrid1(int Lewy) = 0;
    virtual void Grid1_Click() = 0;
    virtual void FindOsoba(const QString &JakaOsoba) = 0;
    virtual void WypGrid2(int NrData) = 0;
    virtual void XPButton4_Click() = 0;
    virtual void WypGrid3() = 0;
    virtual void WypGrid4() = 0;
    virtual void WypGrid10() = 0;
    virtual void WypGrid11() = 0;
    virtual void VirtualGrid() = 0;
    virtual void WypGrid7() = 0;
    virtual void Grid7_Click() = 0;
    virtual void WypAuta5() = 0;
    virtual void WypAuta6() = 0;
    virtual void WypAuta12() = 0;
    virtual void WypAuta13() = 0;
    virtual void WypAuta(const QString &CoZgl, const QVariant &GrupaZgl, int KolOsob,
                         int KolPaczek) = 0;
};

} // namespace mainwindow
