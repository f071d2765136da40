#pragma once

#include "dictionaries/DictionaryForm.h"

class QComboBox;
class QFrame;

namespace dictionaries
{

// The countries window "Kraj": the country table with each country's currency. The home
// country (ID 1) is never deleted and always keeps "PLN".
class KrajForm : public DictionaryForm
{
    Q_OBJECT
public:
    explicit KrajForm(QWidget *parent = nullptr);

    QFrame *S1;
    QComboBox *XPText1;  // country name: offers names, takes any text
    QComboBox *XPCombo1; // currency: picked from the list only

protected:
    QVector<QSqlRecord> wczytaj() override;
    void wypelnijWiersz(int row, const QSqlRecord &record) override;
    void poWypelnieniu() override;
    void poKliknieciu(const QSqlRecord &record) override;
    void wypelnijPola(const QSqlRecord &record) override;
    QWidget *poleNazwy() const override;
    void Zapisz() override;
    void poZapisie() override;
    QString pytanieUsuniecia() const override;
    WynikZapisu usunRekord(int id) override;
    bool klawisz(QObject *watched, const QKeyEvent *event) override;
};

// Opens the countries window modally over `parent`. True when a country was added, changed or
// deleted; the caller then re-reads its country list.
bool pokazKrajForm(QWidget *parent);

} // namespace dictionaries
