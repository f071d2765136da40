#pragma once

#include <QObject>

class QPushButton;
class QTableWidget;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
struct Rozszerzenia;
} // namespace mainwindow

// The vehicles of the day on the stop-order tab ("Kolejność + Wydruki"): Grid7 with each active
// vehicle's label and driver of the date, its loads against its capacity, its next return date
// and its document switches; the current vehicle, whose four stop lists (ListyPrzystankow)
// follow it; the steps "<<" and ">>", the print-parameters panel, the date of the tab and the
// driver of a vehicle on that date. One per main window, built into the page T3.
namespace routes
{

class ListyPrzystankow;
class NaglowekPojazdow;

class PojazdyDniaTab : public QObject
{
    Q_OBJECT
public:
    explicit PojazdyDniaTab(mainwindow::OknoGlowne &okno);

    // The vehicles of the day of a main window; nullptr when none were built.
    static PojazdyDniaTab *z(mainwindow::OknoGlowne &okno);

    // --- Controls built here -----------------------------------------------------------------
    QPushButton *XPButton7;  // "<<" on the print panel
    QPushButton *XPButton11; // ">>"
    QToolButton *Image6;     // the cross closing the print panel
    QToolButton *Image13;    // date picker beside XPText7
    QPushButton *XPButton41; // "Jaki kierowca"

    ListyPrzystankow &listy() const { return *m_listy; }
    // The text of a header cell of Grid7 (row 0 or 1).
    QString naglowek(int wiersz, int kolumna) const;

    // Fills Grid7 from the vehicle table, refreshes every vehicle's label of the day and selects
    // the row WierszAuta again (the last vehicle when that row is gone).
    void WypGrid7();
    // The vehicle in Grid7's current row becomes the current vehicle.
    void Grid7_Click();
    // A press and a double-click on a cell of Grid7 (row 0 and 1 the header rows, row i + 1
    // vehicle i), as the mouse gives them.
    void Grid7_MouseDown(int wiersz, int kolumna);
    void Grid7_DblClick(int wiersz, int kolumna);
    void XPButton7_Click();
    void XPButton11_Click();
    void Image13_Click();
    // "Jaki kierowca": the driver and label of the current vehicle on the tab's date.
    void XPButton41_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zbudujKontrolki();
    void ustawSiatke();
    void ustawNaglowek(bool listaPrzewozowa);
    void pokoloruj(int wiersz, bool wybrany);

    mainwindow::OknoGlowne &m_okno;
    QTableWidget *m_grid;
    ListyPrzystankow *m_listy;
    NaglowekPojazdow *m_naglowek = nullptr;
    int m_wierszMyszy = 0;  // WierszMyszy: grid row under the mouse at the last press
    int m_kolumnaMyszy = 0; // KolumnaMyszy
};

// Plugs the stop order into the main window's seams.
void podlaczKolejnosc(mainwindow::Rozszerzenia &r);

} // namespace routes
