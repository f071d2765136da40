#pragma once

#include "reports/RaportJednejSiatki.h"

namespace reports
{

// "Przekazane zlecenia": the bookings served by one vehicle on the pick-up leg, the drop-off leg
// or either, optionally within a range of run dates; one row per booking with the client's name,
// his main phone and the run date.
class Zestawienie2 : public RaportJednejSiatki
{
    Q_OBJECT
public:
    explicit Zestawienie2(mainwindow::OknoGlowne *okno);

    QComboBox *XPCombo1; // vehicle (item data: its ID)
    QComboBox *XPCombo2; // leg: "Wszystko", "Wyjazd", "Powrót"
    QLineEdit *XPText1;  // from-date
    QToolButton *Image1;
    QLineEdit *XPText2; // to-date
    QToolButton *Image2;

    void Image1_Click();
    void Image2_Click();
    void Grid1_DblClick() override;

protected:
    bool sprawdz() override;
    BladBazy wczytaj(QVector<WierszRaportu> &wiersze) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wybierzDate(QLineEdit *pole, QToolButton *ikona, const QString &caption);
};

void pokazZestawienie2(mainwindow::OknoGlowne &okno);

} // namespace reports
