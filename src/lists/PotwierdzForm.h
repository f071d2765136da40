#pragma once

#include "lists/MalyDialog.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lists
{

// The departure time as the confirmation stores it: "," and "." become ":", then the text is
// padded on the left with "0" to five characters ("7.30" gives "07:30"; a longer text stays).
QString normalizujGodzine(const QString &tekst);
// A time of day written in its own "hh:mm" form: hour 00 to 23, a colon, minute 00 to 59.
bool poprawnaGodzina(const QString &tekst);

// "Potwierdzenie wyjazdu": whether the departure is confirmed, and at what time.
class PotwierdzForm : public MalyDialog
{
    Q_OBJECT
public:
    explicit PotwierdzForm(QWidget *parent = nullptr);

    QCheckBox *XPCheck1; // "Zgłoszenie potwierdzono:"
    QLabel *Label1;      // "Wyjazd o godzinie:"
    QLineEdit *XPText1;  // the time, at most 5 characters
    QPushButton *Command1;

protected:
    // Normalises the time in the box; a time not in "hh:mm" form keeps the dialog open.
    void zapisz() override;
};

} // namespace lists
