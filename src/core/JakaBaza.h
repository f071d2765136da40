#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace core
{

// The two database types as the type window lists them; the position is the type minus one.
QStringList typyBazy();
QString opisTypuBazy(int position);

// Shows the type window for state().TypBazy: "&Dalej" leaves the chosen type in TypBazy and
// WynikOK -1, a cancel leaves TypBazy as it was and WynikOK 0.
void pokazJakaBaza();

// The settings window's button "Zmień typ bazy danych": forgets the stored type at once and
// offers a restart, after which the program asks for the type again.
void ZmienTypBazy();

// The database type window. The close box and Esc act as "&Anuluj".
class JakaBaza : public QDialog
{
    Q_OBJECT
public:
    explicit JakaBaza(int typBazy, QWidget *parent = nullptr);

    int typBazy() const { return m_typBazy; }

    QFrame *Panel1;
    QLabel *Label1;
    QComboBox *Combo1;
    QPushButton *SSCommand1;
    QPushButton *SSCommand2;
    QFrame *Panel2;
    QLabel *Label2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void Combo1_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();

    int m_typBazy;
};

} // namespace core
