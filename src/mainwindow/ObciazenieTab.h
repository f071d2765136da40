#pragma once

#include <QWidget>

class QFrame;
class QRadioButton;
class QTableWidget;

namespace mainwindow
{

// Page T8 of the fourth tab, "Obciążenie": the side panel P18 with the choice of vehicles or
// drivers, and the load calendar between its bars. The calendar belongs to the vehicle capacity
// and load calendar; the main window lays the page out.
class ObciazenieTab : public QWidget
{
    Q_OBJECT
public:
    explicit ObciazenieTab(QWidget *parent = nullptr);

    QFrame *P18;             // side panel: start date, vehicles or drivers, compute
    QRadioButton *XPOption4; // "Pojazdy"
    QRadioButton *XPOption5; // "Kierowcy"
    QFrame *P19;             // bar "Obciążenie "
    QFrame *P20;             // bottom bar
    QFrame *S17;             // frame of the load calendar
    QTableWidget *Grid17;    // load calendar
};

} // namespace mainwindow
