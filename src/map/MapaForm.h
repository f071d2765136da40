#pragma once

#include "map/ListaNaMapie.h"
#include "map/MapObjects.h"
#include "map/WyborNaMapie.h"

#include <QFrame>
#include <QMainWindow>
#include <QPointer>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressDialog;
class QPushButton;
class QTableWidget;
class QToolButton;

// The map window "Mapa Europy": the map control MP for the whole run of the program, with three
// floating panels over it (automatic planning Picture3, manual assignment Picture2, stop order
// Picture1) and the menu "Plik" of map files. It stays on top without taking the focus (on a
// screen it shares with the program, only where it covers no control of the window it serves),
// cannot be closed while the program runs, and keeps the pointing mode (automatic or manual)
// between runs. The main window loads, places, shows and unloads it.
namespace map
{

class ListaNaMapie;
class MapControl;
class PanelPlanowania;
class RoadNetworkPreparation;

// A panel over the map: no border, the system highlight colour, hidden at first; dragged by
// the user and moved where it is dropped on the map.
class PanelMapy : public QFrame
{
    Q_OBJECT
public:
    PanelMapy(QWidget *parent, const QString &name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_pressPos;
};

class MapaForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MapaForm(QWidget *parent = nullptr);
    ~MapaForm() override;

    // Prepares the map (Europe, toolbars 1, 2 and 4) and the panels. False, with WynikOK 0, when
    // the map cannot be made; WynikOK -1 otherwise. A pushpin picture that cannot be read is
    // reported and leaves the map usable.
    bool Form_Load();
    // Places the window (outer rectangle in screen pixels; maximised: on the screen holding the
    // rectangle, else on the first screen that is not the primary one) and shows it modeless,
    // without activating it.
    void pokaz(const QRect &geometry, bool maximised);
    // On one screen: places the window for `obslugiwane`, the window it serves, on `ekran`
    // (screen pixels), where it covers none of that window's controls, and keeps it on top;
    // where there is no such room it keeps its place and stays below that window. A place the
    // operator gave the window is kept for the rest of the run, on top.
    void umiescPrzy(QWidget *obslugiwane, const QRect &ekran);
    // The operator's call from the main window: back from the task bar as it was (maximised or
    // not), in front of the other windows and active, on top or not as its place decided.
    void naWierzch();

    MapControl *MP;
    PanelMapy *Picture3; // automatic planning
    PanelMapy *Picture2; // manual assignment
    PanelMapy *Picture1; // stop order
    // Picture3
    QComboBox *XPCombo1; // vehicle
    QComboBox *XPCombo2; // method
    QPushButton *Command1;
    QPushButton *Command2;
    QTableWidget *Grid1;
    QLabel *Label3;
    QLabel *Label4;
    QToolButton *XPButton3;
    QToolButton *XPButton4;
    QPushButton *XPButton5;
    QPushButton *XPButton7;
    // Picture2
    QLabel *Image2;
    QLabel *Label2;
    QLabel *Image1;
    QListWidget *XPList1;
    QPushButton *XPButton6;
    // Picture1
    QLabel *Image3;
    QToolButton *XPButton1;
    QToolButton *XPButton2;
    // Pictures of the route list, never shown.
    QLabel *Image6;
    QLabel *Image7;
    // Menu "Plik"
    QAction *MenMapa;
    QAction *MenZapiszJako;
    QAction *MenExportGPX;
    QAction *MenExportGPXJako;
    QAction *MenDrukuj;
    QAction *MenPlikCzytaj;

    // The work of the automatic planning panel: the planner, the route list and its save.
    PanelPlanowania *Planowanie = nullptr;

    // 1: picking a booking opens automatic planning; 0: manual pointing.
    int TrybAutomatyczny = 0;
    // The pointer over the map in the control's pixels, as its mouse event last reported it.
    int MyszX = 0;
    int MyszY = 0;

    // The object picked last (a pushpin or a route waypoint) and the row of a picked waypoint.
    MapSelection WybranyObiekt;
    int WybranyWiersz = 0;

    // Hides the panels of the stop order and the manual assignment (the map helpers do it).
    void ukryjPanelePinezek();

    // A pick on the map: a pushpin or waypoint selects its booking in the list on the map and
    // opens a panel beside the pointer; a location goes into a waiting client card or booking
    // window.
    void MP_SelectionChange(const map::MapSelection &nowy);
    void Image1_Click();
    void Image3_Click();
    // The manual assignment: the vehicle of the clicked entry (the empty entry frees the leg).
    void XPList1_Click();
    // The stop order: the picked stop one place earlier or later.
    void XPButton1_Click();
    void XPButton2_Click();
    // Refills the list on the map from its database and numbers its stops 1 to n.
    void WypGrid();
    // Places a panel beside the pointer (MyszX, MyszY) and shows it.
    void umiescPanel(RodzajPanelu ktory);
    // Keeps a panel whole over the map: one beyond an edge comes back, and the automatic panel
    // lower than the map allows gives up height of its route list.
    void wPolu(PanelMapy *p);

    // The window's smallest size, in pixels; every panel shows whole from there up.
    static constexpr QSize kNajmniejszy{640, 400};
    // Heights of the automatic panel in twips: collapsed to its two boxes and the "Start" and
    // "Anuluj" buttons, and expanded with the route list.
    static constexpr int kPanelZwiniety = 1545;
    static constexpr int kPanelRozwiniety = 5805;

    // When the map folder holds an OpenStreetMap extract whose road map is not yet prepared
    // (or was made from another extract), prepares it in a separate process under a progress
    // window the operator may cancel; the map works with estimates meanwhile. The progress
    // window, or nullptr when there is nothing to prepare.
    QProgressDialog *przygotujMapeDrog();

    // Where "Drukuj" sends the map: empty for the system's default printer, else a PDF file.
    void setPlikWydruku(const QString &path) { m_plikWydruku = path; }

    void MenMapa_Click();
    void MenZapiszJako_Click();
    void MenExportGPX_Click();
    void MenExportGPXJako_Click();
    void MenDrukuj_Click();
    void MenPlikCzytaj_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zbuduj();
    void zbudujPanelPlanowania();
    void zbudujPanelPrzydzialu();
    void zbudujPanelKolejnosci();
    void zbudujMenu();
    void Form_Resize();
    // The route list's row (labels and buttons) stays under the list at the panel's bottom.
    void ulozPanelPlanowania();
    void MP_DragDrop(QObject *source, int x, int y);
    void XPCombo_Change();
    void zapisz(bool gpx, bool podNazwa);
    PanelMapy *panel(RodzajPanelu ktory) const;
    // The list on the map while one is linked; nullptr otherwise.
    ListaNaMapie *listaMapy() const;
    void wybierzPinezke(const MapSelection &wybor);
    void wybierzPrzystanek(const MapSelection &wybor);
    void wpiszMiejsce(const MapLocation &miejsce);
    // Selects row `wiersz` of the list and works out the booking's quantities and the caption
    // Label2; the booking read, none when it cannot be read.
    std::optional<ZgloszenieNaMapie> wybierzZgloszenie(ListaNaMapie *lista, int wiersz);
    // Row `n` of the list picked (a pushpin disables "Przełącz na AUTOMAT"): the stage's page
    // turned first, then the booking selected; none when the row is beyond the list.
    std::optional<ZgloszenieNaMapie> przejdzDoWiersza(ListaNaMapie *lista, int n, bool pinezka);
    // The vehicles with room for the booking on the stage of the list, and the window caption.
    const QComboBox *krokEtapu(ListaNaMapie *lista, const ZgloszenieNaMapie &z);
    // A waypoint of the stage-1 or stage-3 list picked under automatic pointing: the automatic
    // panel with the vehicles that have room (no empty entry) in XPCombo1.
    void otworzPanelAutomatyczny(const QComboBox *pojazdy);
    void przesun(int kierunek);
    // On top of the other windows or not, without hiding the window.
    void ustawNaWierzchu(bool tak);
    // Placing for the window the map serves now (an open edit window, else the main window),
    // once the window system has shown or sized it.
    void zaplanujUmieszczenie();
    void umiescPrzyObslugiwanym();
    // A move or resize that the program did not make is the operator's.
    void zapamietajMiejsceOperatora();

    QWidget *m_obszar;
    // The row of the last pick on a stage list as it showed then (booking, date, run, the leg's
    // vehicle, hand-over): the manual panel's choice is compared with it. None when the pick
    // named no row of a stage list.
    std::optional<WierszNaLiscie> m_wybrany;
    bool m_umieszczanie = false;
    bool m_umieszczenieZaplanowane = false;
    bool m_miejsceOperatora = false;
    QRect m_umieszczona;
    QString m_plikWydruku;
    QPointer<RoadNetworkPreparation> m_przygotowanie;
};

} // namespace map
