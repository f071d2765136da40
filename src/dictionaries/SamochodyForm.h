#pragma once

#include "dictionaries/DictionaryForm.h"

class QFrame;
class QLineEdit;

namespace dictionaries
{

// The vehicles window "Auta": label, group letter, seats, parcel capacity and the active flag,
// which a double-click on the "A" column turns on and off at once.
class SamochodyForm : public DictionaryForm
{
    Q_OBJECT
public:
    explicit SamochodyForm(QWidget *parent = nullptr);

    // The grid column of the last click.
    int kliknietaKolumna() const { return m_kolumna; }

    QFrame *Shape1;
    QLineEdit *XPText1; // label (Rejestracja)
    QLineEdit *XPText4; // group letter
    QLineEdit *XPText2; // seats
    QLineEdit *XPText3; // parcel capacity

protected:
    QVector<QSqlRecord> wczytaj() override;
    void przedWypelnieniem() override;
    void wypelnijWiersz(int row, const QSqlRecord &record) override;
    void poWypelnieniu() override;
    void wypelnijPola(const QSqlRecord &record) override;
    QWidget *poleNazwy() const override;
    void Zapisz() override;
    QString pytanieUsuniecia() const override;
    WynikZapisu usunRekord(int id) override;
    void Grid1_DblClick(int row, int column) override;

private:
    int m_kolumna = 0;
};

// The pictures of the "A" column: a ticked and an empty check box.
QPixmap obrazAktywny(bool aktywny);

// Opens the vehicles window modally over `parent`. True when a vehicle was added, changed,
// deleted or switched on or off; the caller then reloads its dictionaries.
bool pokazSamochodyForm(QWidget *parent);

} // namespace dictionaries
