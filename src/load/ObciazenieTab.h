#pragma once

#include <QMap>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
}

namespace load
{

// Page T8 of the fourth tab, "Obciążenie": the side panel P18 with the start date, the choice of
// vehicles or drivers and the button that computes, and the load calendar between its bars. The
// calendar belongs to the vehicle capacity and load calendar, which gives these controls their
// behaviour; the main window lays the page out.
class ObciazenieTab : public QWidget
{
    Q_OBJECT
public:
    explicit ObciazenieTab(QWidget *parent = nullptr);

    QFrame *P18;              // side panel: start date, vehicles or drivers, compute
    QLineEdit *XPText17;      // start date "yyyy-mm-dd"; only the date picker fills it
    QToolButton *Image47;     // opens the date picker for XPText17
    QRadioButton *XPOption4;  // "Pojazdy"
    QRadioButton *XPOption5;  // "Kierowcy"; chosen at start
    QPushButton *XPButton25;  // "&Wyznacz obciążenie"
    QFrame *P19;              // bar "Obciążenie "
    QFrame *P20;              // bottom bar
    QFrame *S17;              // frame of the load calendar
    QTableWidget *Grid17;     // load calendar; hidden until the first calculation
    QMap<int, QLabel *> Label2; // 21 "OD dnia:", 26 the bar's caption
};

// The load page, as the main window placed it.
ObciazenieTab *T8(const mainwindow::OknoGlowne &okno);

} // namespace load
