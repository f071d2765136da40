#pragma once

#include "core/SzerokosciTekstow.h"
#include "routes/Przystanki.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QVector>

#include <array>

class QTableWidget;

namespace map
{
class ListaNaMapie;
}

namespace mainwindow
{
class OknoGlowne;
}

// The four stop lists of the current vehicle on the stop-order tab ("Kolejność + Wydruki"):
// Grid8 (stage 1), Grid9 (2), Grid15 (3) and Grid16 (4), read from the day database, with the
// up, down and "1 2 3" commands of their bars. Each fill takes in first what the server holds
// for the list (another desk's stops and numbers), numbers its stops 1 to n in list order in
// both databases, and keeps, in TabEtapy, the list's selection and stop count for the
// printing. One per main window, built into the page T3.
namespace routes
{

class ListyPrzystankow : public QObject
{
    Q_OBJECT
public:
    explicit ListyPrzystankow(mainwindow::OknoGlowne &okno);

    // The stop lists of a main window; nullptr when none were built.
    static ListyPrzystankow *z(mainwindow::OknoGlowne &okno);

    QTableWidget *lista(int etap) const;
    // The stops of a stage's list in list order (grid row k is element k - 1).
    const QVector<Przystanek> &przystanki(int etap) const;
    // The current stop of a list (the stop last selected), from 0; -1 for an empty list.
    int biezacy(int etap) const;

    // All four lists of the current vehicle (IDAutaWyjazd, IDAutaPowrot), with the headers and
    // the shared column widths.
    void GridKolej();
    // Whether the lists hold the IDs of the day file as it is now: the day file's gate is passed
    // first (it builds a stale file again). When the file was built since the lists were read,
    // they are read again, the operator is told to repeat the command, and false is returned:
    // a command must not act on IDs of before.
    bool aktualne();
    // WypGrid8, WypGrid9, WypGrid15, WypGrid16: one list refilled and its row selected again.
    void WypGrid(int etap);
    // Grid8_Click and its twins: the grid's current row becomes the current stop.
    void Grid_Click(int etap);
    void Grid_DblClick(int etap);

    // The commands of the bars: up, down and "1 2 3".
    void Wyzej(int etap);
    void Nizej(int etap);
    void Numeruj(int etap);

    // --- The list on the map ----------------------------------------------------------------
    // The stage's list as the map reaches it (RsMapa).
    map::ListaNaMapie *naMapie(int etap) const;
    // A pick on the map selects stop `wiersz` (from 1) in light red; the list's click does not
    // run.
    void wybierzZMapy(int etap, int wiersz);
    // The stop order on the map: the current stop one place up (-1) or down (+1) in both
    // databases, all or nothing. False when nothing was written; a failure is shown.
    bool przesunZMapy(int etap, int kierunek);
    // The refill of the map's stop order: the list's click leaves the map's panels and marks as
    // they are.
    void odswiezZMapy(int etap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Lista {
        QTableWidget *grid = nullptr;
        QVector<Przystanek> przystanki;
    };

    void ustawSiatke(QTableWidget *g, int etap);
    int &zapamietanyWiersz(int etap);
    QString dataListy(int etap) const;
    // The stops a stage's list shows: the current vehicle's leg on the list's date.
    mainwindow::WyborPrzystankow wyborBiezacy(int etap) const;
    void wybierzWiersz(int etap, int wiersz);
    double szerokosc(const QString &tekst);
    void zmierz(const Przystanek &p);
    void ustawNaglowki();
    void przesun(int etap, int kierunek);
    // A command's new numbers; false when nothing was written (a failure is shown, and a list
    // another desk changed is shown again and the operator told).
    bool zapisz(int etap, const QVector<Zmiana> &zmiany);
    // The stops of a list from the day file, its rows first taken again from the main
    // database when the server holds other stops or numbers for it.
    bool wczytaj(int etap, QString *blad);
    void wczytajZgory();

    mainwindow::OknoGlowne &m_okno;
    std::array<Lista, 5> m_listy; // index 1 to 4
    // The measured widths of "Kto", "Kraj", "Miejscowość" and "Ulica" (twips), shared by the
    // four lists.
    std::array<double, 4> m_szerokosci{};
    core::SzerokosciTekstow m_teksty;
    int m_wstrzymane = 0; // the program itself moves a list's current row
    int m_zMapy = 0;      // the map's stop order refills the list
    std::array<map::ListaNaMapie *, 5> m_naMapie{}; // index 1 to 4
    // The day file's build (BudowaBazyDnia) each list was last read from; index 1 to 4.
    std::array<int, 5> m_budowa{};
    // While GridKolej fills the four lists: the client names already read, so that a client of
    // several lists is read once.
    QHash<int, QString> *m_klienci = nullptr;
    // While GridKolej fills the four lists: each list read, its clients named, before the first
    // was filled; index 1 to 4.
    struct Zgory {
        bool jest = false;
        mainwindow::WyborPrzystankow wybor;
        int budowa = 0; // the day file's build it was read from
        QVector<Przystanek> przystanki;
        // Whether the main database held the same stops and numbers when the four were read
        // (one statement for the four); unknown when that read failed.
        std::optional<bool> zgodna;
    };
    std::array<Zgory, 5> m_zgory;
    QPixmap m_osoba, m_paczka; // the pictures of column 2 at the rows' size
};

} // namespace routes
