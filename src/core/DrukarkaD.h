#pragma once

#include "core/DialogHost.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace core
{

// The entry of the printer choice that stands for the system's default printer.
inline const QString kDomyslnaDrukarkaWpis = QStringLiteral("Domyślna drukarka systemowa");

// The entries of the printer choice: the default entry and the installed printers' names,
// sorted as a Polish list box sorts (letter case ignored), so the default entry takes its
// alphabetical place among the printers.
QStringList wpisyDrukarek(const QStringList &zainstalowane);

// The entry to preselect: the first one when the handed-in name is empty, else the first one
// equal to it (letter case counts); -1 when none is equal.
int wpisDoZaznaczenia(const QStringList &wpisy, const QString &wybrana);

// Asks for a printer through the dialog host with WybranaDrukarka preselected. Accepted: the
// chosen entry's text goes into WybranaDrukarka, state().WynikOK becomes -1 and the result is
// true. Cancelled: WybranaDrukarka is unchanged and WynikOK is 0.
bool WybierzDrukarke(QString &WybranaDrukarka);

// "Wybór drukarki": the list of the installed printers and the default entry. "&Zapisz" (or
// Enter on it) and a double click on an entry accept the selected entry; "&Anuluj", Enter on
// it, Esc and the close box cancel. Accepting with no entry selected cancels as well.
class DrukarkaD : public QDialog
{
    Q_OBJECT
public:
    explicit DrukarkaD(const QString &WybranaDrukarka, QWidget *parent = nullptr);

    QLabel *Label1;
    QListWidget *List1;
    QPushButton *Comand1; // "&Zapisz"
    QPushButton *Comand2; // "&Anuluj"

    PrinterResult wynik() const { return m_wynik; }

private:
    void Comand1_Click();

    PrinterResult m_wynik;
};

} // namespace core
