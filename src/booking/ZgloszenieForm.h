#pragma once

#include "booking/KosztZgloszenia.h"
#include "core/OknoEdycyjne.h"

#include <QMap>
#include <QPointF>
#include <QSqlRecord>
#include <QVariant>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
}

namespace booking
{

// The booking window "Zgłoszenie wyjazdu / nadania paczki": edits one booking (persons or
// parcels, date, the start and stop sides with their places on the map, direction, cost and
// payment, for parcels the recipient and the courier order). Loaded fresh for each use, shown
// modeless by the window protocol while the main window is disabled, closed only by "Zapisz"
// (the rows stored, the mode word kept for the main window) or "Anuluj" and Esc (nothing
// stored, the mode word emptied). The suggested cost follows every change of the countries,
// regions, kind and counts.
class ZgloszenieForm : public core::OknoEdycyjne
{
    Q_OBJECT
public:
    // The load: lists filled, working values cleared, placed; nothing shown. idKlienta: the
    // client of a new booking (the client mark of the save); idZgloszenia 0 for a new booking.
    ZgloszenieForm(int idKlienta, int idZgloszenia, QWidget *parent = nullptr);

    // The opener's part: the client header and, for an edit, every box from the booking's row.
    // False, after the database's message, when the booking cannot be read.
    bool wypelnij();
    // The booking read again from the database into every box, as when the window opened; the
    // operator's entries are dropped.
    void wczytajPonownie();

    int idKlienta() const { return m_idKlienta; }
    int idZgloszenia() const { return m_idZgloszenia; }
    bool nowe() const { return m_idZgloszenia <= 0; }

    // --- Controls --------------------------------------------------------------------------
    QGroupBox *XPFrame1, *XPFrame2, *XPFrame3, *XPFrame4, *XPFrame5, *XPFrame6, *XPFrame7,
        *XPFrame8, *XPFrame9;
    QMap<int, QLabel *> Label1, Label2, Label3;
    QLineEdit *XPText1;  // count
    QLineEdit *XPText2;  // date
    QComboBox *XPCombo2; // kind
    QCheckBox *XPCheck1; // extra luggage / over-weight parcels
    QLineEdit *XPText13;
    QCheckBox *XPCheck2; // animals
    QLineEdit *XPText14;
    QCheckBox *XPCheck3; // split
    QToolButton *Image1, *Image9, *Image10; // date pickers
    QLabel *Image13, *Image14, *Image15, *Image28; // kind, luggage and animal pictures
    // START side
    QComboBox *XPCombo1, *XPCombo4;
    QToolButton *Image2, *Image7, *Image4;
    QLineEdit *XPText3, *XPText4, *XPText19, *XPText5, *XPText6, *XPText27, *XPText28;
    QListWidget *XPList1;
    // STOP side
    QComboBox *XPCombo3, *XPCombo5;
    QToolButton *Image3, *Image8, *Image5;
    QLineEdit *XPText7, *XPText8, *XPText20, *XPText9, *XPText10, *XPText29, *XPText30;
    QListWidget *XPList2;
    // distance
    QPushButton *XPButton1;
    QLineEdit *XPText26;
    // payment
    QLineEdit *XPText16, *XPText17, *XPText11, *XPText12;
    QToolButton *Image16;
    QComboBox *XPCombo6;
    QCheckBox *XPCheck4;
    QPlainTextEdit *XPText15;
    // recipient and courier
    QLineEdit *XPText21, *XPText18, *XPText22, *XPText23, *XPText24, *XPText25;
    // direction
    QComboBox *XPCombo7;
    QPushButton *Command1, *Command2;
    QPushButton *XPButtonMapa; // "Mapa": the map window in front (Ctrl+M)

    // --- Working values --------------------------------------------------------------------
    Ceny CenyStart{};
    Ceny CenyStop{};
    int IDKrajStart = 0;
    int IDKrajStop = 0;
    CzesciKosztu Sugestia;
    // The currency whose missing foreign amount the window last told of (no code, or no rate):
    // it says so once, not at every recalculation; none yet.
    std::optional<QString> BrakKursuPowiedziany;
    // The currency the foreign amount of the real cost (XPText12) of an edited booking is in:
    // that of the stored countries when the window is filled, then the one it was last shown
    // under.
    std::optional<QString> WalutaKosztu;
    // The coordinates (x longitude, y latitude) of the place chosen on each side for this
    // booking; none while no place of this booking was found on the map.
    std::optional<QPointF> Wspolrzedne1, Wspolrzedne2;

    // --- Operations ------------------------------------------------------------------------
    void Command1_Click(); // save
    void Command2_Click(); // cancel
    void WyswietlKoszt();
    // The currency of the booking's foreign amount from the two countries chosen; none while
    // neither is chosen.
    std::optional<QString> walutaZnana() const;
    // The same; with neither chosen, the one the captions show.
    QString walutaKwoty() const;
    void Kraj_Click(int strona);   // country chosen on side 1 (START) or 2 (STOP)
    void Region_Click(int strona); // region chosen
    void XPCombo2_Click();         // kind chosen
    void XPCheck1_Click();
    void XPCheck2_Click();
    void XPCombo7_Click();
    void Image16_Click();
    void KosztRzeczywisty_Change();
    void WybierzDate(QLineEdit *pole, QWidget *ikona);
    void Data_Change(QLineEdit *pole);

    void AdresZamieszkania(int strona); // Image2 / Image3
    void SzukajLokalizacji(int strona); // Image4 / Image5
    void Lista_Click(int strona);       // a place chosen in XPList1 / XPList2
    void Lista_DblClick(int strona);
    void Lista_GotFocus(int strona);
    void XPButton1_Click();             // "Wyznacz trasę"
    void AddHistoria(class Historia &okno);
    void WybierzZHistorii(int strona);  // Image7 / Image8
    // A location chosen on the map goes to the side named by KtoraLokalizacja.
    void miejsceZMapy(const QString &nazwa, double szerokosc, double dlugosc);

    // The text of the selected place of a side; empty when none is selected.
    QString wybraneMiejsce(int strona) const;

protected:
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Strona {
        QComboBox *kraj;
        QComboBox *region;
        QLineEdit *kod, *miejscowosc, *nrM, *ulica, *dom, *telefon1, *telefon2;
        QListWidget *lista;
        QToolButton *szukaj;
        int *idKraju;
        Ceny *ceny;
        std::optional<QPointF> *wspolrzedne;
        QVariant *zapisaneMiejsce;
    };
    Strona strona(int nr);

    void zbuduj();
    void zbudujStrone(int nr, QGroupBox *ramka);
    void polacz();
    void naWierzch();
    // Selects list entry i of a side and runs its choice.
    void wybierzWpis(int strona, int wiersz);
    // Puts a place in front of the candidates and at the top of the side's list, selected.
    void dodajNaPoczatek(int strona, const QString &miejsce);
    // Selects the entry equal to the place (the last equal when ostatni, else the first); false
    // when none is equal.
    bool wybierzRowne(int strona, const QString &miejsce, bool ostatni);
    void ustawRegion(int strona, const QString &nazwa);
    // The country lists of both sides from the countries in memory, each keeping its choice;
    // the countries read again first when they lack one of `ids` (another desk added it).
    void wypelnijKraje(const QVariantList &ids = {});
    void zapiszWspolrzedne(int strona);
    // After a save refused for a country or region another desk deleted or renamed: the
    // countries and each side's regions read again, each side keeping the names it showed where
    // they still exist, with the prices of the region found now.
    void wczytajSlownikiPonownie();

    int m_idKlienta = 0;
    int m_idZgloszenia = 0;
    bool m_pierwszaAktywacja = false;
    bool m_aktywacjaTrwa = false; // the first activation is choosing the stored countries
    QVariant m_miejsce1, m_miejsce2; // the stored places of the booking being edited
    // The region each side's prices were read from (index 1 start, 2 stop), with its name: the
    // save writes it only while it is still there under that name.
    std::array<int, 3> m_idRegionu{};
    std::array<QString, 3> m_nazwaRegionu;
    // The rates the suggestion was last worked out at: the save follows the database's rates
    // where they have changed since.
    std::optional<dictionaries::KursyWalut> m_kursySugestii;
    QSqlRecord m_wiersz;             // the booking's row as the window read it
    int m_iloscDB = 0, m_iloscZ = 0; // the stored extra and animal counts of an edit
};

// The seam of the first tab's new/edit/copy commands: loads the window for the client and the
// booking (0: new) and fills it; nullptr when it cannot be loaded.
ZgloszenieForm *zaladujZgloszenieForm(int idKlienta, int idZgloszenia);
// Installs the seam into the main window's extension points.
void podlaczZgloszenie();

} // namespace booking
