#pragma once

#include "core/DialogHost.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core
{

// The installed ODBC drivers (unixODBC's driver list, or the system's), sorted without regard
// to case.
QStringList sterownikiODBC();

// The connection test of the window: the text sent (password masked), what came back (the
// connection text the driver completed, password masked, or its error), and whether it opened.
struct TestPolaczenia {
    QString wyslany;
    QString odpowiedz;
    bool aktywne = false;
};
QString tekstTestuPolaczenia(const OdbcValues &values); // with the password in clear
TestPolaczenia sprawdzPolaczenie(const OdbcValues &values);
// The connection text with the value of every PWD or PASSWORD attribute replaced by asterisks.
QString zamaskujHaslo(const QString &connectionText);

// The window that edits the four server connection values. Narrow at first; the connection test
// widens it to show the text sent, the answer and the verdict.
class ODBCIni : public QDialog
{
    Q_OBJECT
public:
    explicit ODBCIni(QWidget *parent = nullptr);

    void GetODBCDrivers();
    void PutODBC(const OdbcValues &values);
    OdbcValues GetODBC() const;
    // Tests give the connection test of their own.
    void ustawTest(std::function<TestPolaczenia(const OdbcValues &)> test);
    // 0 "&Uruchom", 1 "&Anuluj", 2 "&Sprawdź": the button that last had the focus.
    int ostatniPrzycisk() const { return m_ostatniPrzycisk; }

    QGroupBox *XPFrame1;
    QGroupBox *XPFrame2;
    QGroupBox *XPFrame3;
    QGroupBox *XPFrame4;
    std::array<QLabel *, 7> lblStep3{}; // elements 2, 3, 5 and 6
    QComboBox *cboDrivers;
    QLineEdit *txtServer;
    QLineEdit *txtUID;
    QLineEdit *txtPWD;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *Command1;
    std::array<QPlainTextEdit *, 2> Text1{};
    QLabel *Label1; // element 4: the verdict

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();
    // False, with the message shown, when a value is longer than the driver manager takes.
    bool wartosciMieszczaSie();

    std::function<TestPolaczenia(const OdbcValues &)> m_test;
    int m_ostatniPrzycisk = 0;
};

} // namespace core
