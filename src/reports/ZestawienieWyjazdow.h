#pragma once

#include "reports/DaneRaportow.h"
#include "reports/OknoRaportu.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace reports
{

class SiatkaRaportu;

// The two reports of bookings over a range of run dates, persons on one tab and parcels on the
// other: Zestawienie1 groups them by client (a shaded first row per client), Zestawienie3 gives
// each booking with its pick-up address. The window reads only.
class ZestawienieWyjazdow : public OknoRaportu
{
    Q_OBJECT
public:
    enum class Rodzaj { WgKlienta, ZAdresami };

    ZestawienieWyjazdow(Rodzaj rodzaj, mainwindow::OknoGlowne *okno);

    QLineEdit *XPText1;   // lower date
    QToolButton *Image1;  // its calendar
    QLineEdit *XPText2;   // upper date
    QToolButton *Image2;  // its calendar
    QPushButton *XPButton1; // "Wkonaj"
    QToolButton *Image3;  // copy
    QTabWidget *SSTab1;   // 0 persons, 1 parcels
    QFrame *S1;
    QFrame *S2;
    SiatkaRaportu *Grid1; // persons
    SiatkaRaportu *Grid2; // parcels
    QLineEdit *XPText3;   // search in Grid1
    QLineEdit *XPText4;   // search in Grid2

    void XPButton1_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Grid_DblClick(SiatkaRaportu *siatka);
    void szukaj(SiatkaRaportu *siatka, const QString &tekst);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void wybierzDate(QLineEdit *pole, const QString &caption);
    // Fills one tab; false when it has no rows (or its statement failed).
    bool wypelnij(int tab);
    void ulozZakladki();

    Rodzaj m_rodzaj;
};

void pokazZestawienie1(mainwindow::OknoGlowne &okno);
void pokazZestawienie3(mainwindow::OknoGlowne &okno);

} // namespace reports
