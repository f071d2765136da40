#pragma once

#include "planning/EtapyPlanowania.h"
#include "planning/Przydzial.h"

#include <QObject>
#include <QVector>

#include <array>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace map
{
class ListaNaMapie;
struct WierszNaLiscie;
} // namespace map

namespace mainwindow
{
class OknoGlowne;
struct Rozszerzenia;
} // namespace mainwindow

// The planning tab "Wyjazdy + Powroty": the four stage lists with their totals and filter rows,
// the floating vehicle picker over each list's current row, the assignment of a vehicle on a
// stage, and the two planning dates. Built into the main window's page T2, one per main window.
namespace planning
{
class PlanowanieTab;

class ListyEtapow : public QObject
{
    Q_OBJECT
public:
    explicit ListyEtapow(mainwindow::OknoGlowne &okno);

    // The stage lists of a main window; nullptr when none were built.
    static ListyEtapow *z(mainwindow::OknoGlowne &okno);

    // --- Controls built here (the lists, pickers and filter boxes are the page's) ------------
    QToolButton *Image7; // departure date picker, beside XPText2
    QToolButton *Image8; // return date picker, beside XPText12
    QLineEdit *XPText3;  // total of the stage 1 list
    QLineEdit *XPText6;  // total of the stage 3 list

    // The parts of stage 1 to 4.
    QTableWidget *lista(int etap) const;
    QComboBox *picker(int etap) const;
    QTableWidget *siatkaObciazenia(int etap) const;
    // The rows the list of a stage shows, in grid order (row k of the grid is element k - 1).
    const QVector<WierszEtapu> &wiersze(int etap) const;

    // WypGrid3, WypGrid4, WypGrid10, WypGrid11.
    void WypGrid(int etap);
    // Grid3_Click and its twins: selects the list's current row (1 when none).
    void Grid_Click(int etap);
    void Grid_DblClick(int etap);
    // Keeps the picker on the current row after a scroll.
    void Grid_Scroll(int etap);
    // XPCombo7_Click and its twins: the entry `wpis` was chosen in the stage's picker.
    void XPCombo_Click(int etap, const QString &wpis);
    // After a write made outside the lists (a route saved on the map): the rows of these
    // bookings are read again in the stage's list and in its partner's. Unless zKomorkami
    // rewrites the cells, the cells stay and so do the values behind them (the leg's vehicle
    // and the hand-over mark), which a write from the row compares with.
    void odczytajWiersze(int etap, const QVector<int> &ids, bool zKomorkami = false);

    void Image7_Click();
    void Image8_Click();

    // --- The list on the map ----------------------------------------------------------------
    // The stage's list as the map reaches it (RsMapa).
    map::ListaNaMapie *naMapie(int etap) const;
    // A pick on the map selects row `wiersz` (from 1) from its first text column to the last, in
    // light red; the list's click does not run.
    void wybierzZMapy(int etap, int wiersz);
    // The selected row (from 1); 0 for an empty list.
    int wybranyWiersz(int etap) const;
    // Turns the main window to the stage's page (the tabs run their own handling).
    void pokazStrone(int etap);
    // The vehicles with room for the booking into Combo1 and the stage's picker, every picker
    // hidden; Combo1.
    const QComboBox *pojazdyZMiejscem(int etap, const QString &co, const QVariant &grupa);
    // The manual assignment on the map of the booking picked there, as its row showed it at
    // the pick (`pokazany`): both databases or neither, then the row's vehicle cell, the
    // partner's rows and the stage's loads. False when nothing was written; a failure, a
    // refusal, or a booking the list no longer holds, is shown.
    bool przydzielZMapy(int etap, const map::WierszNaLiscie &pokazany, const QString &wpis);
    // The date the stage's list was read for.
    QString dataListy(int etap) const;
    // A write from the stage's list was refused, another desk having changed what the list
    // showed: the day rows of the list's date and run are made what the main database holds,
    // then the page's lists and the loads are read again, booking `id` selected when still
    // listed.
    void odswiezPoOdmowie(int etap, int id);
    // The stage's bookings were put on the map as pushpins numbered 1 to n after `ids`: a
    // pushpin names its booking by that number whatever the list holds later.
    void pinezkiNaMapie(int etap, const QVector<int> &ids);
    // The row (from 1) that now lists the booking of the stage's pushpin numbered `numer`; 0
    // when that booking is no longer listed.
    int wierszPinezki(int etap, int numer) const;
    // Whether the IDs the lists and the stage's pushpins hold are those of the day file as it is
    // now: after it was built again (the main database was replaced or merged meanwhile) they
    // may name other bookings; the four lists are then read again, the operator is told and
    // the answer is false. The pushpins of `etap` are judged too when etap is 1 to 4.
    bool aktualne(int etap = 0);
    // The two lists of the stage's page, the upper first, then the row of booking `id` selected
    // when it is still listed.
    void odczytajStrone(int etap, int id);
    // The four lists read again, after the day file was built again.
    void odczytajWszystkie();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Lista {
        QTableWidget *grid = nullptr;
        QComboBox *picker = nullptr;
        QTableWidget *obciazenie = nullptr;
        QLineEdit *suma = nullptr;
        QVector<WierszEtapu> wiersze;
        bool nacisk = false;      // a mouse press on the list is in progress
        bool juzWybrano = false;  // that press already moved the current row
        int budowa = -1;          // BudowaBazyDnia when the list was read
        QString data;             // the date it was read for
        QVector<int> pinezki;     // the bookings of the stage's pushpins, by their number
        int budowaPinezek = -1;   // BudowaBazyDnia when they were put on the map
    };

    void zbudujKontrolki();
    void ustawSiatke(Lista &l, int etap);
    void polaczZdarzenia(int etap);
    int &zapamietanyWiersz(int etap);
    QString dataEtapu(int etap) const;
    void wypiszWiersz(QTableWidget *g, int wiersz, const WierszEtapu &w);
    void ustawBiezacy(int etap, int wiersz);
    bool wWidoku(int etap, int wiersz) const;
    void umiescPicker(int etap, int wiersz);
    void ulozFiltry(int etap, double w, double kwadrat);
    void przewinObciazenie(int etap, const QString &rejestracja);
    void odczytajPonownie(int etap, int id, bool zKomorkami);
    // The stage's vehicle loads (WypAuta5, WypAuta6, WypAuta12, WypAuta13).
    void obciazenia(int etap);
    // What an assignment reports: its error, or the vehicle without room any more (the loads
    // are then shown again), or a row another desk changed or deleted (odswiezPoOdmowie); after
    // a day file built again the four lists are read again first. A vehicle another desk
    // deleted is named as `wpis`, the entry it was chosen by, showed it.
    void pokazWynik(const Etap &e, const WynikPrzydzialu &wynik, int id, const QString &wpis);
    // The assignment of booking `id` on the stage as the list's row `r` (from 1) shows it.
    WynikPrzydzialu przydzielWiersz(const Etap &e, int r, const QString &wpis);
    // The assignment over the row as `p` holds it, its outcome shown.
    WynikPrzydzialu przydzielPokazany(const Etap &e, const map::WierszNaLiscie &p,
                                      const QString &wpis);
    // The row (from 1) of booking `id` in the stage's list; 0 when not listed.
    int wierszZgloszenia(int etap, int id) const;

    mainwindow::OknoGlowne &m_okno;
    planning::PlanowanieTab &m_t2;
    std::array<Lista, 5> m_listy; // index 1 to 4
    int m_wstrzymane = 0;         // the program itself moves a list's current row
    std::array<map::ListaNaMapie *, 5> m_naMapie{}; // index 1 to 4
};

// Plugs the stage planning into the main window's seams.
void podlaczPlanowanie(mainwindow::Rozszerzenia &r);

} // namespace planning
