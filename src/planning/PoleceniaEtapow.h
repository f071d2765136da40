#pragma once

#include <QObject>

#include <array>

class QProgressBar;
class QPushButton;

namespace mainwindow
{
class OknoGlowne;
}

// The commands of the planning pages' side panels: "Szukaj Etap 1" to "Szukaj Etap 4" put the
// bookings of a stage list on the map, "Czyść Etap 1" to "Czyść Etap 4" take the stage's
// vehicle away from the bookings the list shows.
namespace planning
{

class PoleceniaEtapow : public QObject
{
    Q_OBJECT
public:
    explicit PoleceniaEtapow(mainwindow::OknoGlowne &okno);

    // The commands of a main window; nullptr when none were built.
    static PoleceniaEtapow *z(mainwindow::OknoGlowne &okno);

    QPushButton *XPButton15, *XPButton16, *XPButton26, *XPButton27; // "Szukaj Etap n"
    QPushButton *XPButton13, *XPButton14, *XPButton23, *XPButton24; // "Czyść Etap n"
    QProgressBar *ProgBarXP2; // progress of a stage put on the map, shown only meanwhile

    // XPButton15, XPButton16, XPButton26, XPButton27: the stage's bookings on the map.
    void SzukajEtap(int etap);
    // XPButton13, XPButton14, XPButton23, XPButton24: clearing the stage.
    void CzyscEtap(int etap);

private:
    mainwindow::OknoGlowne &m_okno;
};

} // namespace planning
