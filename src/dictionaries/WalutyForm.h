#pragma once

#include "dictionaries/Repricing.h"

#include <QDialog>
#include <QVariant>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dictionaries
{

// The names of the three rate boxes of a window that runs the re-pricing, as their labels show
// them (without the colon): every refusal of a box's rate names the box by it.
struct NazwyPolKursow {
    QString EU;
    QString GBP;
    QString CHF;
};
// Those of the exchange-rates window ("Aktualny kurs EU" ...).
NazwyPolKursow polaWalutyForm();
// Those of the settings window ("Koszt EU" ...).
NazwyPolKursow polaUstawien();

// A rate box read by the rule every typed rate goes by (kursWpisany, the box named `nazwa`): a
// text that is no number as the operator writes one (an empty box too) or a number the rule
// refuses is told so, naming the box, with a beep and the focus on the box, and none is returned.
std::optional<double> kursZPola(QLineEdit *pole, const QString &nazwa);
// A stored rate put into its box as every window shows it (tekstKursu), whole.
void pokazKurs(QLineEdit *pole, const QVariant &kurs);

// A rate refused as the re-pricing refuses it (the code `kod` of WynikPrzeliczenia's
// kursOdrzucony), told as a rate typed wrong: a beep, the message `blad` naming the row, the
// focus on the box of that rate.
void odrzucKurs(const QString &blad, const QString &kod, QLineEdit *eu, QLineEdit *gbp,
                QLineEdit *chf);

// The re-pricing "Przelicz" as both windows run it from their three rate boxes: each box must
// hold a rate (kursZPola; else its message, with the focus on it, and nothing changes); then
// the re-pricing with `pasek` shown for the bookings (may be null), and the closing message, or
// the failure's message when nothing could be changed. True when the data were re-priced.
bool przeliczZPol(QLineEdit *eu, QLineEdit *gbp, QLineEdit *chf, const NazwyPolKursow &nazwy,
                  QProgressBar *pasek);

// The rate boxes of the exchange-rates window filled from the settings record's EU, GBP and CHF
// (pokazKurs), a Null leaving the box empty.
void wypelnijKursy(QLineEdit *eu, QLineEdit *gbp, QLineEdit *chf);

// The main window's progress bar (ProgBarXP3) of the window that holds `widget`, or null.
QProgressBar *pasekGlowny(QWidget *widget);

// The exchange-rates window: the three rates and "Przelicz", which re-prices and closes.
class WalutyForm : public QDialog
{
    Q_OBJECT
public:
    explicit WalutyForm(QWidget *parent = nullptr);

    // Whether "Przelicz" re-priced the data.
    bool przeliczono() const { return m_przeliczono; }

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *XPText6; // EU
    QLineEdit *XPText7; // GBP
    QLineEdit *XPText8; // CHF
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void ustawPozycje();

    bool m_przeliczono = false;
};

// "Kurs walut": the options-password check, then the exchange-rates window modally over
// `parent`. True when the re-pricing ran.
bool pokazWalutyForm(QWidget *parent);

} // namespace dictionaries
