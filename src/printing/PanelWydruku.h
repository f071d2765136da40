#pragma once

#include <QMap>
#include <QObject>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
struct Rozszerzenia;
} // namespace mainwindow

namespace printing
{

// The label documents, which the labels subsystem installs. Each prints (or previews) the
// labels of the vehicle whose stop lists are shown; a printing entry gives false when a label
// could not be printed (after its own message). An empty entry is a subsystem not there: the
// run and the preview skip it.
struct DrukEtykiet {
    std::function<bool()> DrukujBagaz;
    std::function<bool()> DrukujPaczka;
    std::function<void(mainwindow::OknoGlowne &)> DrukBagaz;
    std::function<void(mainwindow::OknoGlowne &)> DrukNaklejkiPaczka;
};
DrukEtykiet &drukEtykiet();

// The rest of the print-parameters panel of the stop-order tab: the document captions, the
// preview icon, "&Drukuj" (the print run), "&Publikuj" (publishing's) and the three options.
class PanelWydruku : public QObject
{
    Q_OBJECT
public:
    explicit PanelWydruku(mainwindow::OknoGlowne &okno);
    static PanelWydruku *z(mainwindow::OknoGlowne &okno);

    QMap<int, QLabel *> Label3; // captions of the rows 3, 4, 5
    QToolButton *Image24;       // "Podgląd wydruku"
    QPushButton *XPButton12;    // "&Drukuj": the print run
    QPushButton *XPButton8;     // "&Publikuj": publishing's
    QCheckBox *XPCheck1;        // the question after each vehicle
    QCheckBox *XPCheck2;        // the pause between the pages of a passenger list
    QCheckBox *XPCheck3;        // the service-order pages

    // The chosen document: 1 passenger list, 2 luggage labels, 3 parcel labels.
    int dokument() const;
    // XPOption1_Change to XPOption3_Change.
    void XPOption_Change(int ktory);
    void XPButton12_Click();
    void Image24_Click();

private:
    void zbuduj();
    // Makes vehicle row i (1 to the count) the vehicle of the documents, without moving Grid7.
    void wybierzPojazd(int i);

    mainwindow::OknoGlowne &m_okno;
};

// The passenger list's preview "Podgląd wydruku" of the vehicle in WierszAuta, modal.
void DrukWyjazd(mainwindow::OknoGlowne &okno);

// Plugs the print panel, the previews and the day list into the main window's seams.
void podlaczDrukowanie(mainwindow::Rozszerzenia &r);

} // namespace printing
