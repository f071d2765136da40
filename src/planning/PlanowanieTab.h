#pragma once

#include <QMap>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace mainwindow
{
class OknoGlowne;
class ZakladkiSS;
}

namespace planning
{

// Page T2 of the second tab, "Wyjazdy + Powroty": the sub-tabs SSTab2 with the outbound stage
// panel T4 (stages 1 and 2) and the return stage panel T5 (stages 3 and 4), each beside its side
// panel. The stage lists, their filters and vehicle pickers are filled and run by the stage
// planning; the main window lays the page out and fills the choice lists on each reload.
class PlanowanieTab : public QWidget
{
    Q_OBJECT
public:
    explicit PlanowanieTab(QWidget *parent = nullptr);

    mainwindow::ZakladkiSS *SSTab2;  // 0 "Wyjazdy ", 1 "Powroty "
    QFrame *P5;          // side panel of the outbound sub-tab
    QFrame *P21;         // side panel of the return sub-tab
    QWidget *T4;         // outbound stage panel
    QWidget *T5;         // return stage panel
    QLineEdit *XPText2;  // departure date "yyyy-mm-dd"
    QLineEdit *XPText12; // return date

    // Outbound panel.
    QFrame *P4, *P6, *P7;
    QFrame *S3, *S4, *S5, *S6;
    QTableWidget *Grid3, *Grid4, *Grid5, *Grid6;
    // Return panel.
    QFrame *P12, *P13, *P14;
    QFrame *S10, *S11, *S12, *S13;
    QTableWidget *Grid10, *Grid11, *Grid12, *Grid13;

    // Stage headings: 6 (stage 1), 7 (stage 2), 12 (stage 3), 11 (stage 4).
    QMap<int, QLabel *> Label2;

    // Filter boxes of the outbound lists: kind, country, region, vehicle, group; XPCombo9 in the
    // header of the stage 2 list; the floating vehicle pickers XPCombo7 and XPCombo8.
    QComboBox *XPCombo5, *XPCombo3, *XPCombo4, *XPCombo6, *XPCombo23, *XPCombo9;
    QComboBox *XPCombo7, *XPCombo8;
    // The same for the return lists; XPCombo10 in the header of the stage 4 list; the pickers
    // XPCombo22 (stage 3) and XPCombo21 (stage 4).
    QComboBox *XPCombo15, *XPCombo13, *XPCombo14, *XPCombo16, *XPCombo25, *XPCombo10;
    QComboBox *XPCombo21, *XPCombo22;
};

// The planning page, as the main window placed it.
PlanowanieTab *T2(const mainwindow::OknoGlowne &okno);

} // namespace planning
