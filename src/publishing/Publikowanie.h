#pragma once

#include <QObject>

class QProgressBar;

namespace mainwindow
{
class OknoGlowne;
struct Rozszerzenia;
} // namespace mainwindow

// The publishing run behind "&Publikuj" of the print panel: for every vehicle of the day that
// qualifies, its route picture, its page and the upload of both, one vehicle after the other,
// ending with one message.
namespace publishing
{

struct DaneObrazu;

// The picture of vehicle row NrTa (1 to the count) as GIF/<NazwaGif>.gif, from the stop-order
// tab's values. A failure is shown ("Błąd tworzenia strony internetowej dla: " and the name) and
// leaves no picture of that name; false then.
bool DrukujListaGif(mainwindow::OknoGlowne &okno, const QString &NazwaGif, int NrTa);

// The picture of the values as a GIF file; false, with `blad`, when a read, the drawing or the
// write failed (no file of that name is left then).
bool utworzObrazGif(const DaneObrazu &dane, const QString &plik, QString *blad);

// The run's own controls on the print panel: the progress bar of the run.
class Publikowanie : public QObject
{
    Q_OBJECT
public:
    explicit Publikowanie(mainwindow::OknoGlowne &okno);
    static Publikowanie *z(mainwindow::OknoGlowne &okno);

    QProgressBar *ProgBarXP1; // the run's progress, one step a vehicle; hidden between runs

    // The Click of XPButton8: the whole run.
    void XPButton8_Click();

private:
    bool publikujPojazd(int i, const QString &nazwa);

    mainwindow::OknoGlowne &m_okno;
};

// Builds the run's controls when the stop-order tab is built and ties "&Publikuj" to the run.
void podlaczPublikowanie(mainwindow::Rozszerzenia &r);

} // namespace publishing
