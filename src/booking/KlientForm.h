#pragma once

#include "core/OknoEdycyjne.h"

#include <QMap>
#include <QSqlRecord>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace booking
{

// The client card "Klient": enters a new client or corrects one of the client list. Loaded
// fresh for each use, shown modeless by the window protocol while the main window is disabled,
// closed only by "Zapisz" (the client stored, the mode word kept for the main window) or
// "Anuluj" (nothing stored, the mode word emptied). With the map usable a place must be chosen
// from the candidate list, which the place search fills from the map's gazetteer.
class KlientForm : public core::OknoEdycyjne
{
    Q_OBJECT
public:
    // The load: lists filled, the status slot of WyboryList 0, placed; nothing shown.
    explicit KlientForm(QWidget *parent = nullptr);

    // Fills the card from the client's row (every Null as empty text; Staly to the status slot,
    // IDK and IDR to IDKraj and IDRegion). False, after the database's message, when the row
    // cannot be read.
    bool wypelnij(int idKlienta);
    int idKlienta() const { return m_idKlienta; }

    // --- Controls --------------------------------------------------------------------------
    QMap<int, QLabel *> Label1;
    QLineEdit *XPText1;  // surname
    QLineEdit *XPText2;  // first name
    QComboBox *XPCombo1; // country
    QLineEdit *XPText3;  // postcode
    QLineEdit *XPText4;  // town
    QLineEdit *XPText10; // number after the town
    QToolButton *Image1; // "Szukaj na mapie"
    QListWidget *XPList1; // candidate places
    QLineEdit *XPText5;  // street
    QLineEdit *XPText6;  // house number
    QComboBox *XPCombo2; // region
    QLineEdit *XPText7;  // main phone
    QLineEdit *XPText8;  // extra phone
    QToolButton *Image2; // "Szukaj telefonu"
    QLineEdit *XPText9;  // e-mail
    QComboBox *XPCombo3; // status
    QComboBox *XPCombo4; // category
    QPushButton *Command1; // "Zapisz"
    QPushButton *Command2; // "Anuluj"
    QPushButton *XPButtonMapa; // "Mapa": the map window in front (Ctrl+M)

    // --- Operations ------------------------------------------------------------------------
    void Command1_Click(); // save
    void Command2_Click(); // cancel
    void XPCombo1_Click(); // country chosen
    void XPCombo4_Change();
    // The place search over the town or the postcode in the chosen country.
    void SzukajLokalizacji();
    void XPList1_Click();
    void XPList1_DblClick();
    // A location chosen on the map becomes the one candidate, its name the town.
    void miejsceZMapy(const QString &nazwa, double szerokosc, double dlugosc);
    void SprawdzTelefon(); // the phone check
    // The text of the selected candidate; empty when none is selected.
    QString wybranaLokalizacja() const;

protected:
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The country list from the countries in memory; nothing chosen.
    void wypelnijKraje();
    // After a save refused for a country or region another desk deleted or renamed: the
    // countries and the country's regions read again, keeping the names shown where they still
    // exist.
    void wczytajSlownikiPonownie();
    void zbuduj();
    void polacz();
    void naWierzch();

    int m_idKlienta = 0;
    QVariant m_lokalizacja; // the stored place of the client being edited
    QSqlRecord m_wiersz;    // the client's row as the card read it
    bool m_pierwszaAktywacja = false;
};

// The new-client and edit-client openers' part of the card: loads the card (for an existing
// client filled from his row); nullptr when the row cannot be read.
KlientForm *zaladujKlientForm(int idKlienta);

} // namespace booking
