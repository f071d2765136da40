#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace maintenance
{

// "Wyślij dane": the date range of a data package. The caller writes the proposed dates into
// XPText1 and XPText2, shows the dialog with pokaz() and, when it was accepted, reads the boxes.
// Esc anywhere and "Anuluj" leave it unaccepted, and so does its close box; nothing checks that
// the from-date lies before the to-date.
class WyslijDaneFormX : public QDialog
{
    Q_OBJECT
public:
    explicit WyslijDaneFormX(QWidget *parent = nullptr);

    // Shows the dialog modally through the dialog host; true (and WynikOK -1) when "&Wyślij"
    // was pressed.
    bool pokaz();

    QLabel *Label2_21;    // "Dane z okresu OD:"
    QLineEdit *XPText1;   // the from-date
    QToolButton *Image1;  // its calendar
    QLabel *Label2_5;     // "Dane z okresu DO:"
    QLineEdit *XPText2;   // the to-date
    QToolButton *Image2;  // its calendar
    QPushButton *Command1; // "&Wyślij"
    QPushButton *Command2; // "Anuluj"

    void Command1_Click();
    void Command2_Click();
    void Image1_Click();
    void Image2_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The calendar for `pole` with `caption`, `top` twips below the dialog's top.
    void kalendarz(QLineEdit *pole, const QString &caption, int top);
};

} // namespace maintenance
