#pragma once

#include "core/Warunek.h"
#include "lists/DaneList.h"

#include <QMap>
#include <QObject>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
struct Rozszerzenia;
} // namespace mainwindow

// The first tab's client and booking lists: the client list with its letter buttons, text
// filters, searches and day chooser; the bookings of a client, of a day or marked; the notes and
// remarks boxes; the order of the day list. Built into the main window's page T1, one per main
// window.
namespace lists
{
class KlienciTab;

class ModelKlientow;
class ModelZgloszen;

class Listy : public QObject
{
    Q_OBJECT
public:
    explicit Listy(mainwindow::OknoGlowne &okno);

    // The lists of a main window; nullptr when none was built.
    static Listy *z(mainwindow::OknoGlowne &okno);

    // --- Controls built here (the grids, boxes and search strip are the page's) --------------
    QMap<int, QPushButton *> XPButton36; // the letter buttons 0 "A" ... 22 "-", 23 "Wszystko"
    QLineEdit *XPText15;                  // phone search box
    QToolButton *Image3;                  // reset icon of the search strip
    QLineEdit *XPText14;                  // "Klienci w dniu"
    QToolButton *Image29;                 // its day chooser
    QPushButton *XPButton29;              // print of the clients entered on a day
    QLineEdit *XPText10;                  // "Wyjazdy w dniu"
    QToolButton *Image27;                 // its day chooser
    QPushButton *XPButton10;              // print of the day list
    QPushButton *XPButton44;              // day list: one place up
    QPushButton *XPButton45;              // one place down
    QPushButton *XPButton46;              // "1,2,3": renumber

    ModelKlientow *modelKlientow() const { return m_klienci; }
    ModelKlientow *modelKlientowDnia() const { return m_klienciDnia; }
    ModelZgloszen *modelZgloszen() const { return m_zgloszenia; }
    // The desk's marks of its last print of the clients entered on a day (list mode 2).
    Znaczniki &znaczniki() { return m_znaczniki; }
    // The current client and booking (0: none); every write goes to them.
    int biezacyKlient() const { return m_idKlienta; }
    int biezaceZgloszenie() const { return m_idZgloszenia; }

    // --- Client list ---------------------------------------------------------------------------
    // Reads the list without touching the grid: Lewy non-zero the clients entered on the day in
    // XPText14, 0 the filtered list (an empty filter takes the pressed letter's condition and
    // keeps it).
    BladBazy OpenLista(int Lewy, QVector<Klient> &wiersze);
    void WypGrid1(int Lewy);

    // --- Filters and searches ------------------------------------------------------------------
    core::Warunek JakiFiltr() const;
    void KliknijFiltr();
    void FindOsoba(const QString &JakaOsoba);
    void FindTelefon(const QString &JakaOsoba);
    void XPButton36_Click(int indeks);
    void XPText1_Change(const QString &tekst);
    void XPText15_Change(const QString &tekst);
    void filtrNazwiska();
    void filtrTelefonu();
    void filtrMiejscowosci();
    void filtrKategorii();
    void Image3_Click();
    void Image29_Click();

    // --- Bookings ------------------------------------------------------------------------------
    void Grid1_Click();
    // Reads the current client's bookings (the list of mode 0); false when the read failed.
    bool otworzZgloszeniaKlienta();
    void WypGrid2(int NrData);
    // The bookings list read again in the mode it shows: the day, the marked bookings or the
    // current client's.
    void odswiezZgloszenia();
    void Grid2_Click();
    void Grid_1_Click();
    void Image27_Click();
    void XPText5_Change();
    void XPText11_Change();

    // --- Day list order ------------------------------------------------------------------------
    void XPButton44_Click();
    void XPButton45_Click();
    void XPButton46_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zbudujKontrolki();
    void polaczZdarzenia();
    void ustawSiatke(QTableView *siatka);
    KontekstList kontekst() const;
    void pokazBlad(const BladBazy &b) const;
    void zastosujFiltr(const core::Warunek &warunek);
    void ustawSzerokosciKlientow();
    void ustawSzerokosciZgloszen();
    void ustawPoleBezZapisu(int ktore, const QVariant &wartosc);
    // Stores the text of a remarks box (5 the client's, 11 the booking's) over the remark the
    // box was filled with. When another desk changed that remark, nothing is stored, the
    // operator is told and the box shows the remark as stored. True when stored.
    bool zapiszUwagiPola(int ktore, const QString &tekst);
    void pokazUwagiZgloszenia(const QVariant &uwagi);
    // Makes the row current and selected without running its choice.
    void zaznacz(QTableView *siatka, int wiersz);
    int wysokoscWiersza() const;
    void przesunWDniu(bool wGore);
    // The day list's new positions; false when nothing was written (the list is then read
    // again where another desk changed it, and the operator is told).
    bool zapiszPozycjeDnia(const QVector<QPair<int, QVariant>> &pozycje);

    mainwindow::OknoGlowne &m_okno;
    lists::KlienciTab &m_t1;
    ModelKlientow *m_klienci;
    ModelKlientow *m_klienciDnia;
    ModelZgloszen *m_zgloszenia;
    QVector<Zgloszenie> m_otwarteZgloszenia; // the list last read, shown by WypGrid2
    QString m_dataDnia; // the date of the day list last read
    Znaczniki m_znaczniki;
    int m_idKlienta = 0;
    int m_idZgloszenia = 0;
    int m_wypelnianie = 0;    // the program moves the grids' selection: no choice runs
    bool m_polaBezZapisu = false; // the program fills the notes boxes: nothing is stored
    QString m_uwagiKlienta;       // the client's remark as its box was filled or last stored it
    QString m_uwagiZgloszenia;    // the booking's remark the same way
};

// Installs the lists into the main window's seams.
void podlaczListy(mainwindow::Rozszerzenia &r);

} // namespace lists
