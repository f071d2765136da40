#pragma once

#include "mainwindow/OknoGlowne.h"
#include "mainwindow/Uklad.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QComboBox;
class QFrame;

namespace core
{
class OknoEdycyjne;
}

namespace mainwindow
{

struct DaneSlownikow;

// The main window: the hub every other window is opened from. It composes one widget per tab;
// each tab's lists are filled by the subsystem they belong to, through the procedures installed
// in rozszerzenia() (Rozszerzenia.h), which the methods below call at their moments.
class TransportForm : public OknoGlowne
{
    Q_OBJECT
public:
    explicit TransportForm(QWidget *parent = nullptr);
    ~TransportForm() override;

    // The one main window of the run, or nullptr.
    static TransportForm *instancja();

    // --- Controls ------------------------------------------------------------------------------
    QFrame *Picture6;        // top bar
    QPushButton *XPButton35; // "Koniec"
    QPushButton *XPButton31; // "Kraje"
    QPushButton *XPButton32; // "Regiony"
    QPushButton *XPButton33; // "Pojazdy"
    QPushButton *XPButton48; // "Kierowcy"
    QPushButton *XPButton34; // "Ustawienia"
    QPushButton *XPButton51; // "Kurs walut"
    QPushButton *XPButtonMapa; // "Mapa": the map window brought forward (Ctrl+M)
    QLabel *Label1;          // the operator's name
    QStatusBar *StatusBar1;
    QMenu *MenDrukZestawienia;
    QAction *MenDrukZestawienie1;
    QAction *MenDrukZestawienie2;
    QAction *MenDrukPrzekaz;
    QAction *MenDrukKategorie;

    // Text of a panel of the status bar (1 to 4).
    void ustawPanelStatusu(int panel, const QString &text) override;
    QString panelStatusu(int panel) const override;

    // --- Life of the window ---------------------------------------------------------------------
    // The load sequence; runs once, before the window is first shown.
    void Form_Load() override;
    // What the window does each time it becomes active: the first time it fills the client list.
    // The mode word an edit window leaves behind is consumed when that window reports its
    // closing (OknoEdycjiZamkniete).
    void Form_Activate();
    // Opens an edit window by the protocol: the main window disabled,
    // TrybOkna set to the mode word, the window shown modeless; its closing brings
    // OknoEdycjiZamkniete.
    void pokazOknoEdycji(core::OknoEdycyjne *okno, const QString &tryb) override;
    // An edit window has closed leaving the mode word: the main window is enabled again and,
    // once the closing is over, refreshes what the word names (nothing for an empty word).
    void OknoEdycjiZamkniete(const QString &tryb);
    // Lays the window out for its current size (runs on every resize).
    void Form_Resize();
    // Where the layout puts the control when the window has its design size: the width up to
    // which designed column widths hold; a larger window gives its extra to chosen columns.
    QRectF geometriaWRozmiarzeProjektu(const QString &nazwa) const override;
    // The reload of dictionaries and settings; false when a query failed (what was loaded
    // before stays).
    bool OpenInne() override;
    void ChecForMapPoin();

    // The dialog placement rule: centred on the screen with two monitors or while the settings
    // start; otherwise over the client list frame of the first tab.
    void UstawPozycjeOkna(QWidget *dialog) const;
    // The same for the exchange-rates window: over the lists panel of the third tab.
    void UstawPozycjeOknaWaluty(QWidget *dialog) const;

    static QString ZmienPolskieZnaki(const QString &CiagWe);

    // --- Top bar, tabs and menus ----------------------------------------------------------------
    void XPButton31_Click(); // "Kraje"
    void XPButton32_Click(); // "Regiony"
    void XPButton33_Click(); // "Pojazdy"
    void XPButton48_Click(); // "Kierowcy"
    void XPButton34_Click(); // "Ustawienia"
    void XPButton51_Click(); // "Kurs walut"
    void XPButtonMapa_Click(); // "Mapa"
    void SSTab1_Click(int previousTab);
    void SSTab2_Click(int previousTab);
    void XPButton43_Click(); // the reports menu
    void XPButton42_Click(); // bank-transfer register
    void XPButton37_Click(); // courier search
    void XPButton9_Click() override;  // print parameters of the stop-order tab

    // --- Procedures of the tabs' subsystems (each skipped while not installed) ------------------
    void WypGrid1(int Lewy) override;
    void Grid1_Click() override;
    void FindOsoba(const QString &JakaOsoba) override;
    void WypGrid2(int NrData) override;
    void XPButton4_Click() override;
    void WypGrid3() override;
    void WypGrid4() override;
    void WypGrid10() override;
    void WypGrid11() override;
    void VirtualGrid() override;
    void WypGrid7() override;
    void Grid7_Click() override;
    // The stage loads of stages 1, 2, 3 and 4, and the vehicles with room into Combo1.
    void WypAuta5() override;
    void WypAuta6() override;
    void WypAuta12() override;
    void WypAuta13() override;
    void WypAuta(const QString &CoZgl, const QVariant &GrupaZgl, int KolOsob,
                 int KolPaczek) override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A control of a page by its name: the pages belong to their subsystems, the main window
    // reaches only what its own load, tabs and lists ask of them.
    template <class W>
    static W *kontrolka(const QWidget *strona, const QString &nazwa)
    {
        return strona ? strona->findChild<W *>(nazwa) : nullptr;
    }
    // Element `indeks` of a control array of a page, e.g. "Label2(6)".
    static QLabel *elementTablicy(const QWidget *strona, const QString &tablica, int indeks);
    // What the layout rules read for a window of the given client size.
    WejscieUkladu wejscieUkladu(const QSize &klient) const;
    void budujPasekGorny();
    void budujZakladki();
    void polaczZdarzenia();
    void zaplanujAktywacje();
    void wypelnijListy(const DaneSlownikow &dane);
    void ustawNaglowkiEtapow();
    // Column 20 of every vehicle: its next return date.
    void wypelnijDatyPowrotu();
    void oknoSlownika(const std::function<void(OknoGlowne &)> &okno);
    bool ofertaArchiwum() const;
    void komunikatStartowy();
    void wczytajDrukarki();
    void przywolajOknoEdycji();
    void odswiezPoOknieEdycji(const QString &tryb);

    QHash<QString, QWidget *> m_kontrolki; // the laid-out controls by name
    QList<QLabel *> m_panele;              // the four panels of the status bar
    bool m_zaladowane = false;
    bool m_obciazeniePodlaczone = false;
    bool m_pierwszaAktywacja = false;
    bool m_aktywacjaZaplanowana = false;
    bool m_zamknieta = false;
    int m_glebokoscUstawien = 0;
    bool m_ukladZaplanowany = false; // a layout waits for the vehicles' columns to settle
};

// Builds the main window, runs its load and shows it maximised: the last step of the start-up.
// The program's browser is used on its web tab.
void pokazTransportForm();

// Before the application object exists: what the embedded browser needs of the process (shared
// graphics contexts; no sandbox when running as root, where the browser refuses to start).
void przygotujPrzegladarke();

} // namespace mainwindow
