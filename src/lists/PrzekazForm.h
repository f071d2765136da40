#pragma once

#include "lists/MalyDialog.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace lists
{

// "Przekazanie wyjazdu": the vehicle of the carrier that takes the booking over, or the empty
// choice for none. The list offers only what it holds: typed characters are discarded.
class PrzekazForm : public MalyDialog
{
    Q_OBJECT
public:
    explicit PrzekazForm(QWidget *parent = nullptr);

    // The empty entry first, then the designations.
    void wypelnij(const QStringList &rejestracje);
    // Selects the designation; the empty entry when the list does not hold it.
    void wybierz(const QString &rejestracja);
    QString wybrana() const;

    QLabel *Label1; // "Przekaż realizację wyjazdu do:"
    QComboBox *XPCombo1;
    QPushButton *Command1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace lists
