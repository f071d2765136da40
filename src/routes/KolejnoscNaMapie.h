#pragma once

#include <QObject>
#include <array>

class QProgressBar;
class QPushButton;

namespace mainwindow
{
class OknoGlowne;
}

// The commands of the stop-order tab's side panel that work with the map: "Szukaj Etap 1" to
// "Szukaj Etap 4" put a stop list of the current vehicle on the map (numbered pushpins, a route
// in list order, the map linked to the list), and "Paczki Etap 2-3" opens the parcel order.
namespace routes
{

class KolejnoscNaMapie : public QObject
{
    Q_OBJECT
public:
    explicit KolejnoscNaMapie(mainwindow::OknoGlowne &okno);
    static KolejnoscNaMapie *z(mainwindow::OknoGlowne &okno);

    QPushButton *XPButton17, *XPButton18, *XPButton21, *XPButton22;
    QProgressBar *ProgBarXP1;
    QPushButton *XPButton30; // "Paczki Etap 2-3"

    // The "Szukaj Etap" command of a stage (1 to 4).
    void SzukajEtap(int etap);

private:
    mainwindow::OknoGlowne &m_okno;
};

} // namespace routes
