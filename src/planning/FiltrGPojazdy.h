#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// "Filtr grupowy pojazdów": the active vehicles with a tick each. The ticks come from and go
// back to the vehicle table (column 21), so the dialog opens with the last choice ticked,
// whichever group filter button opened it.
namespace planning
{

class FiltrGPojazdy : public QDialog
{
    Q_OBJECT
public:
    // Filled from the vehicle table; WynikOK is 0 until "&Filtruj".
    explicit FiltrGPojazdy(QWidget *parent);

    QListWidget *List1;
    QPushButton *cmdOK;     // "&Filtruj"
    QPushButton *cmdCancel; // "&Anuluj"

    // Shows the dialog modally through the dialog host; true after "&Filtruj", which has
    // written the ticks into the vehicle table.
    bool pokaz();

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;
};

} // namespace planning
