#pragma once

#include "maintenance/UstawieniaReguly.h"

#include <QDialog>
#include <QMap>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace maintenance
{

// The settings window "Ustawienia programu": the editor of the settings record and the home of
// the maintenance commands. Opened modally by the main window; "Zapisz" checks and stores the
// record, "Anuluj " (and Esc) leaves without storing, on the first run only after asking whether
// the program should end. The frame "Miejsce przesiadki" finds the transfer point on the map
// (UstawieniaPrzesiadka.cpp).
class UstawieniaForm : public QDialog
{
    Q_OBJECT
public:
    explicit UstawieniaForm(QWidget *parent = nullptr);

    // --- Left column ---------------------------------------------------------------------------
    QPushButton *XPButton1; // "Aktualizacja Kolvera"
    QPushButton *XPButton5; // "Eksportuj bazę danych"
    QPushButton *XPButton6; // "Importuj bazę danych"
    QPushButton *XPButton4; // "&Archiwizuj bazę danych"
    QPushButton *XPButton3; // "&Odzyskaj archiwum"
    QLabel *Label4;         // progress text of the restore
    QPushButton *XPButton2; // "Zmień typ bazy danych"
    QPushButton *XPButton7; // "Zabezpiecz bazę hasłem"
    QLabel *Label3;         // "Paczka danych"
    QPushButton *XPButton8; // "Eksport" (data package)
    QPushButton *XPButton9; // "Import" (data package)
    QPushButton *NoweKlucze; // "Nowe klucze": the list of the rows given new keys
    QPushButton *Command1;  // "Zapisz"
    QPushButton *Command2;  // "Anuluj "

    // --- The tab "Ustawienia" ------------------------------------------------------------------
    QTabWidget *SSTab1;
    QMap<int, QLabel *> Label1; // 0: "Wersja " + the program version
    QMap<int, QLabel *> Label2; // the captions of the tab
    QLineEdit *XPText5;          // IDUni
    QComboBox *XPCombo1;         // map-search precision
    std::array<QLineEdit *, 7> XPText13{}; // Ng1 to Ng4, NgZ, Przes1, Przes2
    std::array<QComboBox *, 4> XPCombo2{}; // the page of each stage
    QCheckBox *XPCheck2; // Rozbij
    QCheckBox *XPCheck3; // KO
    QCheckBox *XPCheck4; // KP
    QCheckBox *XPCheck1; // B2P
    QCheckBox *XPCheck5; // Z2P
    QLineEdit *XPText11; // InterArch
    QLineEdit *XPText2;  // DniPo
    QLineEdit *XPText1;  // MasaP
    QLineEdit *XPText17; // P2P
    QPushButton *XPButton10; // "Przelicz"
    QLineEdit *XPText6;      // EU
    QLineEdit *XPText7;      // GBP
    QLineEdit *XPText8;      // CHF
    QLineEdit *XPText9;      // options password
    QLineEdit *XPText12;     // trips to keep in a client's history
    QPushButton *XPButton11; // "Oczyść bazę danych (historia wyjazdów)"

    // --- The frame "Miejsce przesiadki" --------------------------------------------------------
    QGroupBox *Frame1;
    QComboBox *XPCombo3;  // country
    QLineEdit *XPText3;   // postcode
    QLineEdit *XPText4;   // town
    QLineEdit *XPText10;  // number after the town
    QListWidget *XPList1; // locations found
    QToolButton *Image1;  // "Szukaj na mapie"
    QToolButton *Image2;  // "Wyczyść"

    // --- Procedures ----------------------------------------------------------------------------
    // Fills the window from the settings record; run at construction and again by the actions
    // that replace the database file.
    void Form_Load();
    // Each time the window becomes active: the held precision is selected and, once, the stored
    // transfer point is put back and searched again.
    void Form_Activate();

    void Command1_Click();   // "Zapisz"
    void Command2_Click();   // "Anuluj " and Esc
    void XPButton2_Click();  // change of the database type
    void XPButton4_Click();  // archive copy
    void XPButton3_Click();  // restore from an archive copy (Odzyskaj.cpp)
    void XPButton8_Click();  // data package export (Paczki.cpp)
    void XPButton9_Click();  // data package import (Paczki.cpp)
    void NoweKlucze_Click(); // the list of the rows given new keys (NoweKlucze.cpp)
    void XPButton10_Click(); // "Przelicz"
    void XPCombo1_Click(int index);
    void XPCombo2_Click(int k, int index);

    // The database file and the bookings (UstawieniaPlikBazy.cpp).
    void XPButton5_Click();  // export of the database file
    void XPButton6_Click();  // import of a database file
    void XPButton7_Click();  // securing with the database password
    void XPButton11_Click(); // cleaning of the booking history
    void Label2_DblClick();  // re-index of the bookings

    void XPCombo3_Click(); // country chosen
    void Image1_Click();   // the search of the transfer point
    void Image2_Click();   // clear the frame
    void XPList1_Click();  // pin the chosen location

    // The held precision (0 to 2) and the last accepted page numbers of the four lists.
    int precyzja() const { return m_precyzja; }
    Strony tagiStron() const { return m_tagi; }
    // The row of the country chosen in the frame among the countries in memory; -1 for none.
    int wierszKraju() const { return m_wierszKraju; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void budujLewaKolumne();
    void budujZakladke();
    void budujPrzesiadke(QWidget *strona);
    void polaczPlikBazy();
    void ustawPozycje();
    void wypelnijPola();
    bool sprawdzLiczbe(QLineEdit *pole, const QString &komunikat, bool zakresOk);
    bool sprawdzPola(UstawieniaDoZapisu &u);
    bool sprawdzKurs(QLineEdit *pole, const QString &kolumna, const QString &pokazany,
                     const QString &nazwa, QVariant &cel) const;
    void zapamietajKursy();
    void zbierzPrzesiadke(UstawieniaDoZapisu &u) const;
    void przywrocPrzesiadke();
    void szukajPrzesiadki();
    void enterWPolu();

    int m_precyzja = 0;
    Strony m_tagi{1, 2, 3, 4};
    // The settings row the boxes were filled from: a save writes only over these values.
    QSqlRecord m_odczytane;
    // The texts the rate boxes were filled with: a box still holding its text was not touched,
    // and its rate is stored as it was read.
    std::array<QString, 3> m_pokazaneKursy;
    int m_wierszKraju = -1;
    bool m_pierwszeUruchomienie = false;
};

// "Ustawienia": the window modally over `parent`; returns when it has closed.
void pokazUstawieniaForm(QWidget *parent);
// How the window is shown modally; tests work the window in its place. An empty function
// restores the modal run.
void ustawPokazUstawien(std::function<void(UstawieniaForm &)> pokaz);

} // namespace maintenance
