#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Auto -> Kierowca": who drives a vehicle on the date of the stop-order tab and its label for
// that day. The caller fills it, shows it and reads Text1 and XPText1 when it was accepted.
namespace routes
{

class ZmienAK : public QDialog
{
    Q_OBJECT
public:
    explicit ZmienAK(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *Text1; // the driver: an empty entry, then every driver; typing completes a name
    QLabel *Label2;
    QLineEdit *XPText1; // the label, at most 10 characters
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // Shows the dialog modally through the dialog host: centred on the screen with a second
    // monitor, else near the top-left corner of `strona` (the page of the lists). True when
    // accepted; WynikOK holds the same answer.
    bool pokaz(QWidget *strona);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void wstaw();
};

} // namespace routes
