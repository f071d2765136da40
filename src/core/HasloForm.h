#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core
{

// The options-password check run at the start of every guarded action (settings, exchange
// rates, deletions): true when the action may go on. With no password stored it asks nothing;
// once the right password was typed the options stay unlocked until the program ends.
bool SprawdzHasloOpcji();
// Stores the options password as a salted hash in the settings record; empty or blank text
// means no password. False when the record could not be written.
bool ustawHasloOpcji(const QString &password);
// A database that still holds the options password in clear gets it as a hash, the clear
// column set to Null. Runs at start, after the schema upgrade.
void MigrujHasloOpcji();

// The salted hash of a password (PBKDF2 with SHA-256) as stored, and its check.
QString skrotHasla(const QString &password);
bool zgodneHaslo(const QString &password, const QString &stored);

// The password prompt. Enter acts as "Dalej>>"; Esc empties the box first; the close box gives
// empty text.
class HasloForm : public QDialog
{
    Q_OBJECT
public:
    explicit HasloForm(QWidget *parent = nullptr);

    // The text typed, empty when the window was closed.
    QString haslo() const;

    QLabel *Label1;
    QLineEdit *XPText1;
    QPushButton *XPButton1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void XPButton1_Click();
};

} // namespace core
