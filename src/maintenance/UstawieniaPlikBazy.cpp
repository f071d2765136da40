// The settings window's commands on the database file (export, import, securing) and on the
// bookings table (re-index, cleaning of the booking history).

#include "maintenance/UstawieniaForm.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Utils.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Reindeks.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace maintenance
{

namespace
{

// A double-click on any caption of the tab offers the re-index.
class PodwojneKlikniecie : public QObject
{
public:
    PodwojneKlikniecie(UstawieniaForm *okno) : QObject(okno), m_okno(okno) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        m_okno->Label2_DblClick();
        return true;
    }

private:
    UstawieniaForm *m_okno;
};

} // namespace

void UstawieniaForm::polaczPlikBazy()
{
    connect(XPButton5, &QPushButton::clicked, this, &UstawieniaForm::XPButton5_Click);
    connect(XPButton6, &QPushButton::clicked, this, &UstawieniaForm::XPButton6_Click);
    connect(XPButton7, &QPushButton::clicked, this, &UstawieniaForm::XPButton7_Click);
    connect(XPButton11, &QPushButton::clicked, this, &UstawieniaForm::XPButton11_Click);
    auto *filtr = new PodwojneKlikniecie(this);
    for (QLabel *l : std::as_const(Label2))
        l->installEventFilter(filtr);
}

void UstawieniaForm::XPButton5_Click()
{
    // The folder dialog belongs to the main window.
    EksportujBaze(parentWidget() ? parentWidget() : this);
}

void UstawieniaForm::XPButton6_Click()
{
    // A cancelled dialog leaves the window as it is, with what was typed in it.
    if (ImportujBaze(this) == WynikImportu::Anulowano)
        return;
    // Whatever the outcome, the window shows the database now open.
    Form_Load();
    Form_Activate();
}

void UstawieniaForm::XPButton7_Click()
{
    const WynikZabezpieczenia w = ZabezpieczBaze();
    Form_Load();
    Form_Activate();
    // Once the files were exchanged, or their exchange failed, the button stays hidden until
    // the window is opened again.
    if (w != WynikZabezpieczenia::Odmowa)
        XPButton7->setVisible(false);
}

void UstawieniaForm::Label2_DblClick()
{
    Reindeksuj(this);
}

void UstawieniaForm::XPButton11_Click()
{
    const QString nieLiczba =
        QStringLiteral("Historia wyjazdów do czyszczenia nie jest liczbą - Popraw!");
    if (!core::CheckNumber(XPText12, nieLiczba))
        return;
    const std::optional<int> zostaw = liczbaHistorii(XPText12->text());
    if (!sprawdzLiczbe(XPText12, nieLiczba, zostaw.has_value()))
        return;

    const QString nieUdane =
        QStringLiteral("Oczyszczanie bazy danych z historii wyjazdów nie powiodło się.");
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WynikCzyszczenia oznaczone = oznaczHistorie(core::ConBaza(), *zostaw);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!oznaczone.ok) {
        core::Komunikat(nieUdane + QChar(13) + core::liniaOpisuBledu(oznaczone.blad), 2, 16);
        return;
    }

    const bool usunac =
        core::Pytanie(QStringLiteral("Dane historyczne gotowe do usunięcia - Kontynuować?"), 0,
                      128) == -1;
    // "NIE" deletes nothing and leaves no booking marked.
    const WynikCzyszczenia wynik =
        usunac ? usunHistorie(core::ConBaza(), *zostaw, oznaczone.znak)
               : odznaczHistorie(core::ConBaza(), *zostaw, oznaczone.znak);
    if (!wynik.ok) {
        core::Komunikat(nieUdane + QChar(13) + core::liniaOpisuBledu(wynik.blad), 2, 16);
        return;
    }
    if (usunac && wynik.liczba > 0)
        core::state().BazaDniaNieaktualna = true;
    core::Komunikat(QStringLiteral("Oczyszczanie bazy danych z historii wyjazdów zakończone."), 2,
                    128);
}

} // namespace maintenance
