#pragma once

#include "core/OknoEdycyjne.h"
#include "routes/Paczki.h"

class QFrame;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace map
{
class ListaNaMapie;
}

namespace mainwindow
{
class OknoGlowne;
}

// "Kolejność paczek": the foreign order of the current vehicle of the stop-order tab (its stage-2
// drop-offs and stage-3 pick-ups in one sequence), moved up and down parcel by parcel,
// renumbered from the stop lists and put on the map. An edit window of the protocol ("Paczki"):
// the main window is disabled while it is open.
namespace routes
{

class PaczkiForm : public core::OknoEdycyjne
{
    Q_OBJECT
public:
    PaczkiForm(mainwindow::OknoGlowne &okno, const QString &dataWyjazdu, int idAutaWyjazd,
               const QString &dataPowrotu, int idAutaPowrot);

    // "Paczki Etap 2-3" on the stop-order tab: numbers the sequence when its selected stage-2
    // stop has no number in the day file yet, and opens the window. Nothing for a vehicle without
    // stops in both stage 2 and stage 3; a message when neither carries parcels.
    static void XPButton30_Click(mainwindow::OknoGlowne &okno);
    // The open window, nullptr when none.
    static PaczkiForm *otwarte();

    QFrame *S1;
    QTableWidget *Grid1;
    QToolButton *Image12;  // up
    QToolButton *Image14;  // down
    QPushButton *XPButton1; // renumber
    QToolButton *Image5;   // on the map

    const QVector<Paczka> &lista() const { return m_lista; }
    // The selected row (from 1); 0 when the list has no parcel row.
    int WybranyWiersz() const { return m_wybrany; }

    // Reads the sequence again and fills Grid1; the selection stays on WybranyWiersz.
    void WypGrid1();
    // A click on row r (from 1): a parcel row becomes the selection, any other keeps the last.
    void Grid1_Click(int r);
    void Grid1_DblClick(int r);
    void Image12_Click();
    void Image14_Click();
    void XPButton1_Click();
    void Image5_Click();
    // A pick on the map: row r (from 1) becomes current and, when it is a parcel, the selection;
    // nothing is shown on the map.
    void wybierzZMapy(int r);
    // The list as the map reaches it (RsMapa).
    map::ListaNaMapie *naMapie() const { return m_naMapie; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void przesun(int kierunek);
    void zaznacz();
    void zamknij();

    mainwindow::OknoGlowne &m_okno;
    QString m_dataWyjazdu;
    int m_idAutaWyjazd;
    QString m_dataPowrotu;
    int m_idAutaPowrot;
    QVector<Paczka> m_lista;
    int m_wybrany = 0;
    map::ListaNaMapie *m_naMapie; // the list as the map reaches it (RsMapa)
};

// Numbers the foreign order from the stop lists of stages 2 and 3 of the main window: main
// database in one transaction, the day file through the day-row refresh. A failure is shown.
bool numerujZaGranica(mainwindow::OknoGlowne &okno);

} // namespace routes
