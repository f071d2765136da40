#pragma once

#include <QHash>
#include <QMap>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace mainwindow
{
class OknoGlowne;
}

namespace lists
{

// Page T1 of the first tab, "Dane personalne + Zgłoszenia": the client list and the booking list
// with their notes and search bar, and the side panel P1 whose foot opens the reports, the
// bank-transfer register and the courier search. The lists, their filters and their commands
// are filled and run by the client and booking lists; the main window only lays the page out.
class KlienciTab : public QWidget
{
    Q_OBJECT
public:
    explicit KlienciTab(QWidget *parent = nullptr);

    QFrame *P1; // side panel: client and booking commands, reports, transfers, courier search
    QFrame *P3; // bar with the captions "Klienci" and "Wyjazdy"
    QFrame *P2; // bar of the client search boxes
    QFrame *S1; // frame of the client list
    QFrame *S2; // frame of the booking list
    QTableView *Grid1;          // clients
    QTableView *Grid_1;         // hidden list over Grid1 (the clients of a day)
    QTableView *Grid2;          // bookings
    QPlainTextEdit *XPText5;    // notes of the client
    QPlainTextEdit *XPText11;   // notes of the booking
    QFrame *Line1_2;            // "Line1(2)": divider of P3 over the gap between the frames
    QMap<int, QLabel *> Label2; // 3: caption "Wyjazdy"
    QLabel *Picture7;           // icon "kopiuj wskazany wyjazd do schowka"
    QLineEdit *XPText1;         // client search box
    QComboBox *XPCombo2;        // filter by town
    QComboBox *XPCombo11;       // filter by category

    // Foot of the side panel.
    QPushButton *XPButton43; // "  &Drukuj": the reports menu
    QPushButton *XPButton42; // "&Szukaj": the bank-transfer register
    QPushButton *XPButton37; // "&Szukaj": the courier search

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The designed places (twips) of the side panel's controls.
    QHash<QWidget *, QRectF> m_projekt;
};

// The scale of the side panel's rows in a panel `wysokoscPanelu` twips high: 1 while the panel is
// as high as its last row needs or higher; below that the rows and the buttons move closer and
// get lower together, so that the whole panel stays in view, down to NajnizszaSkalaPanelu.
double skalaPanelu(double wysokoscPanelu);
inline constexpr double NajnizszaSkalaPanelu = 0.8;
// The panel's designed height down to its last row, with a margin.
inline constexpr double WysokoscPaneluBocznego = 10575;

// The page of the first tab, as the main window placed it.
KlienciTab *T1(const mainwindow::OknoGlowne &okno);

} // namespace lists
