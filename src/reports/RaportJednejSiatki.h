#pragma once

#include "reports/DaneRaportow.h"
#include "reports/OknoRaportu.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace reports
{

class SiatkaRaportu;

// A report of one grid under a row of choices: the run button, the copy icon, the frame with the
// grid (a fixed numbered column 0, the highlight over columns 1 to 3), and the search box that
// stands under the name column. Zestawienie2 and Zestawienie4 say what they choose and read.
class RaportJednejSiatki : public OknoRaportu
{
    Q_OBJECT
public:
    QPushButton *XPButton1; // "Wkonaj"
    QToolButton *Image3;    // copy
    QFrame *S1;
    SiatkaRaportu *Grid1;
    QLineEdit *XPText3; // search in the name column

    void XPButton1_Click();
    void Image3_Click();
    void XPText3_Change(const QString &tekst);
    virtual void Grid1_DblClick() = 0;

protected:
    struct Uklad {
        int wysokosc;          // client height at opening
        QRect przycisk;        // XPButton1
        QPoint kopia;          // Image3
        int ramkaGora;         // S1
        QPoint szukaj;         // XPText3 before the first run
        int wysokoscZWierszami; // outer heights after a run
        int wysokoscBezWierszy;
        int odjecieKolumny1;   // column 1 is the grid's width less this
    };
    RaportJednejSiatki(mainwindow::OknoGlowne *okno, const QString &name,
                       const QString &caption, const Uklad &uklad, const QStringList &tytuly,
                       const QVector<int> &szerokosci);

    // The run's check of the choice; false stops the run (after its message), nothing changed.
    virtual bool sprawdz() = 0;
    // The run's rows.
    virtual BladBazy wczytaj(QVector<WierszRaportu> &wiersze) = 0;
    // A choose-only list: typed keys are discarded.
    QComboBox *lista(const QString &name, int left, int top, int width);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Uklad m_uklad;
    QVector<int> m_szerokosci; // widths of columns 0, 2, 3 (column 1 from the grid's width)
};

} // namespace reports
