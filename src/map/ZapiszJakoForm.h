#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The name dialog "Zapisz jako" of the map files: the caller puts the proposed name into XPText1,
// shows it modally, reads WynikOK and, when it is -1, the name (without folder and ending).
namespace map
{

class ZapiszJakoForm : public QDialog
{
    Q_OBJECT
public:
    explicit ZapiszJakoForm(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *XPText1;
    QPushButton *Command1; // "Zapisz"
    QPushButton *Command2; // "Anuluj"

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
};

} // namespace map
