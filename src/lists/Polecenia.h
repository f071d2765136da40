#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QTableView;

namespace mainwindow
{
class OknoGlowne;
struct Rozszerzenia;
} // namespace mainwindow

// The first tab's commands on the client and booking lists: new, edit and delete of a client and
// of a booking (deletions behind the options password and two questions), and the two prints of
// the bookings (the day list and the latest bookings of the clients entered on a day), which
// stay disabled while the day-list printing is not installed. Built into the side panel P1 of
// the page T1, one per main window.
namespace lists
{

class Listy;

class Polecenia : public QObject
{
    Q_OBJECT
public:
    explicit Polecenia(mainwindow::OknoGlowne &okno);

    // The commands of a main window; nullptr when none were built.
    static Polecenia *z(mainwindow::OknoGlowne &okno);

    QPushButton *XPButton1; // new client
    QPushButton *XPButton2; // edit client
    QPushButton *XPButton3; // delete client
    QPushButton *XPButton4; // new booking
    QPushButton *XPButton5; // edit booking
    QPushButton *XPButton6; // delete booking

    void XPButton1_Click();
    void XPButton2_Click();
    void XPButton3_Click();
    void XPButton4_Click();
    void XPButton5_Click();
    void XPButton6_Click();
    void XPButton10_Click(); // print of the day list
    void XPButton29_Click(); // print of the latest bookings of the clients entered on a day

private:
    Listy *listy() const;
    // The deletion's selection colour of a grid: red while it asks, green at rest.
    static void kolorZaznaczenia(QTableView *siatka, const QColor &kolor);
    // The two questions of a deletion, the grid red meanwhile; true after two "TAK".
    bool potwierdzUsuniecie(QTableView *siatka, const QString &pytanie);

    mainwindow::OknoGlowne &m_okno;
};

// Installs the commands into the main window's seams; the first tab's build adds them.
void podlaczPolecenia(mainwindow::Rozszerzenia &r);

} // namespace lists
