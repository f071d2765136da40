#pragma once

#include "core/Warunek.h"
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
class QTimer;

namespace core
{
class OknoEdycyjne;
}

namespace mainwindow
{

struct DaneSlownikow;
class KlienciTab;
class KolejnoscTab;
class ObciazenieTab;
class PlanowanieTab;
class WebTab;
class ZakladkiSS;

// Window-level state of the main window that the tabs' subsystems keep between their calls.
struct StanOkna {
    // Remembered current rows of the lists (1 at load).
    int WierszKlienta = 1;     // Grid1
    int WierszWyjazdu = 1;     // Grid2
    int WierszEtapu1 = 1;      // Grid3
    int WierszEtapu2 = 1;      // Grid4
    int WierszEtapu3 = 1;      // Grid10
    int WierszEtapu4 = 1;      // Grid11
    int WierszPrzystanku1 = 1; // Grid8
    int WierszPrzystanku2 = 1; // Grid9
    int WierszPrzystanku3 = 1; // Grid15
    int WierszPrzystanku4 = 1; // Grid16
    bool WarunekFiltru = true; // comparison mode of the stage-list filters: true equal
    core::Warunek FiltrKlientow; // condition of the client list
    core::Warunek FiltrWyjazdu;  // conditions of the outbound and of the return stage lists
    core::Warunek FiltrPowrotu;
    bool TrybDnia = false; // the bookings list shows the bookings of a day
};

// The main window: the hub every other window is opened from. It composes one widget per tab;
// each tab's lists are filled by the subsystem they belong to, through the procedures installed
// in rozszerzenia() (Rozszerzenia.h), which the methods below call at their moments.
class TransportForm : public QWidget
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
    QLabel *Label1;          // the operator's name
    ZakladkiSS *SSTab1;
    KlienciTab *T1;    // tab 0 "Dane personalne + Zgłoszenia"
    PlanowanieTab *T2; // tab 1 "Wyjazdy + Powroty"
    KolejnoscTab *T3;  // tab 2 "Kolejność + Wydruki"
    ObciazenieTab *T8; // tab 3 "Obciążenie"
    WebTab *T9;        // tab 4 "Internet"
    QStatusBar *StatusBar1;
    QProgressBar *ProgBarXP3; // progress of long operations, hidden until used
    QLabel *Image5;           // the operator's logo (hidden; printed on parcel labels)
    QComboBox *Combo1;        // hidden: the vehicles offered for the booking in hand
    QMenu *MenDrukZestawienia;
    QAction *MenDrukZestawienie1;
    QAction *MenDrukZestawienie2;
    QAction *MenDrukPrzekaz;
    QAction *MenDrukKategorie;
    QTimer *Timer1; // keeps the open edit window in front of the disabled main window

    StanOkna stan;

    // Text of a panel of the status bar (1 to 4).
    void ustawPanelStatusu(int panel, const QString &text);
    QString panelStatusu(int panel) const;

    // --- Life of the window ---------------------------------------------------------------------
    // The load sequence; runs once, before the window is first shown.
    void Form_Load();
    // What the window does each time it becomes active: the first time it fills the client list.
    // The mode word an edit window leaves behind is consumed when that window reports its
    // closing (OknoEdycjiZamkniete).
    void Form_Activate();
    // Opens an edit window by the protocol: the main window disabled,
    // TrybOkna set to the mode word, the window shown modeless; its closing brings
    // OknoEdycjiZamkniete.
    void pokazOknoEdycji(core::OknoEdycyjne *okno, const QString &tryb);
    // An edit window has closed leaving the mode word: the main window is enabled again and,
    // once the closing is over, refreshes what the word names (nothing for an empty word).
    void OknoEdycjiZamkniete(const QString &tryb);
    // Lays the window out for its current size (runs on every resize).
    void Form_Resize();
    // Where the layout puts the control when the window has its design size: the width up to
    // which designed column widths hold; a larger window gives its extra to chosen columns.
    QRectF geometriaWRozmiarzeProjektu(const QString &nazwa) const;
    // The reload of dictionaries and settings; false when a query failed (what was loaded
    // before stays).
    bool OpenInne();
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
    void SSTab1_Click(int previousTab);
    void SSTab2_Click(int previousTab);
    void XPButton43_Click(); // the reports menu
    void XPButton42_Click(); // bank-transfer register
    void XPButton37_Click(); // courier search
    void XPButton9_Click();  // print parameters of the stop-order tab

    // --- Procedures of the tabs' subsystems (each skipped while not installed) ------------------
    void WypGrid1(int Lewy);
    void Grid1_Click();
    void FindOsoba(const QString &JakaOsoba);
    void WypGrid2(int NrData);
    void XPButton4_Click();
    void WypGrid3();
    void WypGrid4();
    void WypGrid10();
    void WypGrid11();
    void VirtualGrid();
    void WypGrid7();
    void Grid7_Click();
    // The stage loads of stages 1, 2, 3 and 4, and the vehicles with room into Combo1.
    void WypAuta5();
    void WypAuta6();
    void WypAuta12();
    void WypAuta13();
    void WypAuta(const QString &CoZgl, const QVariant &GrupaZgl, int KolOsob, int KolPaczek);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
    void oknoSlownika(const std::function<void(TransportForm &)> &okno);
    bool ofertaArchiwum() const;
    void komunikatStartowy();
    void wczytajDrukarki();
    void Timer1_Timer();
    void odswiezPoOknieEdycji(const QString &tryb);

    QHash<QString, QWidget *> m_kontrolki; // the laid-out controls by name
    QList<QLabel *> m_panele;              // the four panels of the status bar
    bool m_zaladowane = false;
    bool m_obciazeniePodlaczone = false;
    bool m_pierwszaAktywacja = false;
    bool m_aktywacjaZaplanowana = false;
    bool m_zamknieta = false;
    int m_glebokoscUstawien = 0;
};

// Builds the main window, runs its load and shows it maximised: the last step of the start-up.
// The program's browser is used on its web tab.
void pokazTransportForm();

// Before the application object exists: what the embedded browser needs of the process (shared
// graphics contexts; no sandbox when running as root, where the browser refuses to start).
void przygotujPrzegladarke();

} // namespace mainwindow
