#pragma once

#include "dictionaries/DictionaryForm.h"

class QFrame;
class QLineEdit;

namespace dictionaries
{

// The drivers window "Kierowca": one label per driver.
class KierowcaForm : public DictionaryForm
{
    Q_OBJECT
public:
    explicit KierowcaForm(QWidget *parent = nullptr);

    QFrame *S1;
    QLineEdit *XPText1; // the driver's label

protected:
    QVector<QSqlRecord> wczytaj() override;
    void wypelnijWiersz(int row, const QSqlRecord &record) override;
    void poWypelnieniu() override;
    void wypelnijPola(const QSqlRecord &record) override;
    QWidget *poleNazwy() const override;
    void Zapisz() override;
    QString pytanieUsuniecia() const override;
    WynikZapisu usunRekord(int id) override;
};

// Opens the drivers window modally over `parent`. True when a driver was added, changed or
// deleted; the caller then reloads its dictionaries.
bool pokazKierowcaForm(QWidget *parent);

} // namespace dictionaries
