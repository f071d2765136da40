#pragma once

#include "reports/DaneRaportow.h"
#include "reports/OknoRaportu.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace reports
{

class SiatkaRaportu;

// "Rejetracja przelewów": the bookings awaiting a bank transfer (Zaplata 3), oldest run date
// first, optionally within a range of run dates; registering a transfer makes the selected
// booking paid (Zaplata 1).
class PrzelewyForm : public OknoRaportu
{
    Q_OBJECT
public:
    explicit PrzelewyForm(mainwindow::OknoGlowne *okno);

    QFrame *S1;
    SiatkaRaportu *Grid1;
    QLineEdit *XPText1;   // lower bound
    QToolButton *Image7;  // its calendar
    QLineEdit *XPText2;   // upper bound
    QToolButton *Image1;  // its calendar
    QToolButton *Image2;  // clears the date filter
    QToolButton *Image3;  // copy
    QPushButton *XPButton1; // "Zarejestruj wpłatę"

    // Fills the grid (at load, after a date choice, the clearing and a registration).
    void WypPrzelewy();
    void Grid1_Click();
    void Image7_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void XPButton1_Click();

    int zapamietanyWiersz() const { return m_zapamietanyWiersz; }
    // The date bounds in force ("yyyy-mm-dd" or empty).
    QString dolnaGranica() const { return m_od; }
    QString gornaGranica() const { return m_do; }

private:
    void filtrDaty(QLineEdit *pole, QToolButton *ikona, bool dolna);

    QString m_od;
    QString m_do;
    int m_zapamietanyWiersz = 1; // data row, from 1
    QVector<int> m_id;           // the booking of each data row
};

void pokazPrzelewyForm(mainwindow::OknoGlowne &okno);

} // namespace reports
