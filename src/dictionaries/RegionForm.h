#pragma once

#include "dictionaries/DictionaryForm.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace dictionaries
{

// The regions window "Region": for the country chosen at the top, its regions (price zones) with
// the eight fares, in złoty and in the country's currency, of a person, a parcel, extra luggage
// and an animal.
class RegionForm : public DictionaryForm
{
    Q_OBJECT
public:
    explicit RegionForm(QWidget *parent = nullptr);

    // The caption over the foreign-currency columns and in their messages.
    QString walutaObca() const { return m_waluta; }
    // The ID of the chosen country, 0 before a choice.
    int idKraju() const { return m_idKraju; }

    QComboBox *XPCombo1; // country: picked from the list only
    QFrame *S1;
    QLineEdit *XPText1; // region name
    // XPText2 .. XPText9: Cena, CenaEU, CenaP, CenaEUP, CenaN, CenaEUN, CenaZ, CenaEUZ.
    std::array<QLineEdit *, 8> ceny{};
    QLineEdit *XPText2, *XPText3, *XPText4, *XPText5, *XPText6, *XPText7, *XPText8, *XPText9;
    // Captions above the grid: "Lp", " Region", the four groups and the eight sub-captions.
    QVector<QLabel *> Label2;

protected:
    QVector<QSqlRecord> wczytaj() override;
    void wypelnijWiersz(int row, const QSqlRecord &record) override;
    void przedWypelnieniem() override;
    void poWypelnieniu() override;
    void wypelnijPola(const QSqlRecord &record) override;
    QWidget *poleNazwy() const override;
    void Zapisz() override;
    QString pytanieUsuniecia() const override;
    WynikZapisu usunRekord(int id) override;
    bool klawisz(QObject *watched, const QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void XPCombo1_Click(int index);
    void odswiezRegiony();

    QVector<QSqlRecord> m_kraje;
    int m_idKraju = 0;
    QString m_waluta;
};

// Whether the regions window may open: with no country it says "Najpierw zdefiniuj KRAJE -
// Przerywam !" and gives false.
bool krajeZdefiniowane();
// Opens the regions window modally over `parent`. True when a region was added, changed or
// deleted; the caller then re-reads its region list.
bool pokazRegionForm(QWidget *parent);

} // namespace dictionaries
