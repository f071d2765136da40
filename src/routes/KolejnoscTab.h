#pragma once

#include <QMap>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace mainwindow
{
class OknoGlowne;
}

namespace routes
{

// Page T3 of the third tab, "Kolejność + Wydruki": the side panel P8, the lists panel T6 with
// the vehicles of the day and the four stop lists, and the print-parameters panel Picture2 above
// the vehicles list. The lists and the print run belong to the stop order, printing and
// publishing; the main window lays the page out and fills the printer captions at load.
class KolejnoscTab : public QWidget
{
    Q_OBJECT
public:
    explicit KolejnoscTab(QWidget *parent = nullptr);

    QFrame *P8;             // side panel: date, print, stage search and parcel-order buttons
    QLineEdit *XPText7;     // date of the stop-order tab "yyyy-mm-dd"
    QPushButton *XPButton9; // "&Drukuj": shows or hides the print parameters

    QWidget *T6; // lists panel
    QFrame *P9, *P10, *P11, *P15, *P16;
    QFrame *S7, *S8, *S9, *S15, *S16;
    QTableWidget *Grid7, *Grid8, *Grid9, *Grid15, *Grid16;
    // Stage headings of the stop lists: 8 (stage 1), 10 (stage 2), 15 (stage 3), 17 (stage 4).
    QMap<int, QLabel *> Label2;
    // The three buttons at the right end of each bar: renumber, move up, move down.
    QPushButton *XPButton52, *XPButton53, *XPButton54, *XPButton55;
    QToolButton *Image12, *Image14, *Image15, *Image16, *Image35, *Image36, *Image38, *Image39;

    // Print-parameters panel (hidden at start) with its outline and the document rows.
    QFrame *Picture2;
    QFrame *PasekParametrow; // the title bar of Picture2
    QFrame *Shape1;
    QLineEdit *XPText9; // label of the vehicle chosen in the vehicles of the day
    QRadioButton *XPOption1, *XPOption2, *XPOption3;
    QMap<int, QLabel *> Label4; // printer of the document of row 0, 1, 2

    // Shows the print-parameters panel when hidden and hides it when shown, and moves the
    // vehicles list below it (or back up to the stop lists' top).
    Q_INVOKABLE void przelaczParametryWydruku();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The stop-order page, as the main window placed it.
KolejnoscTab *T3(const mainwindow::OknoGlowne &okno);

} // namespace routes
