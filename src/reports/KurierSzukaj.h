#pragma once

#include "reports/DaneRaportow.h"
#include "reports/OknoRaportu.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace reports
{

class SiatkaRaportu;

// "Przesyłki kurierskie": the bookings that carry a courier order, filtered by ranges of order
// and delivery dates and a part of the order number, by order date; the selected row's sender
// and recipient below. The window reads only.
class KurierSzukaj : public OknoRaportu
{
    Q_OBJECT
public:
    explicit KurierSzukaj(mainwindow::OknoGlowne *okno);

    QGroupBox *XPFrame8; // "Kurier": the filter
    QLineEdit *XPText1;  // order date from
    QToolButton *Image9;
    QLineEdit *XPText2; // order date to
    QToolButton *Image10;
    QLineEdit *XPText3; // delivery date from
    QToolButton *Image2;
    QLineEdit *XPText4; // delivery date to
    QToolButton *Image1;
    QLineEdit *XPText5; // part of the order number
    QPushButton *XPButton37; // "&Szukaj"
    QFrame *S1;
    SiatkaRaportu *Grid1;
    QGroupBox *XPFrame1; // "Nadawca"
    QLineEdit *XPText10, *XPText6, *XPText7, *XPText8, *XPText9;
    QGroupBox *XPFrame2; // "Odbiorca"
    QLineEdit *XPText15, *XPText11, *XPText12, *XPText13, *XPText14;

    void XPButton37_Click();
    void Grid1_Click();
    void wybierzDate(QLineEdit *pole, QToolButton *ikona);

    const QVector<ZlecenieKuriera> &zlecenia() const { return m_zlecenia; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *ramkaAdresu(const QString &name, const QString &caption, int top,
                           QLineEdit *pola[5], const QStringList &nazwy);
    void pokazWyniki(bool widoczne);

    QVector<ZlecenieKuriera> m_zlecenia; // record n is data row n
};

void pokazKurierSzukaj(mainwindow::OknoGlowne &okno);

} // namespace reports
