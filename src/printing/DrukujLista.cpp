#include "printing/DrukujLista.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/ListaPrzewozowa.h"

#include <QCursor>
#include <QGuiApplication>

namespace printing
{

namespace
{
// The hourglass for the whole list, the pause messages included.
struct Klepsydra {
    Klepsydra() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Klepsydra() { QGuiApplication::restoreOverrideCursor(); }
};

void bladDruku(const QString &opis)
{
    core::Komunikat(
        QStringLiteral("Błąd podczas drukowania listy przewozowej.\r\rOpis błędu: ") + opis, 2, 16);
}
} // namespace

void DrukujLista(const ParametryListy &parametry)
{
    core::state().SkalaWydruku = 1.0;
    QString blad;
    const PlanStron plan = ObliczPlanStron(parametry, true, &blad);
    if (!blad.isEmpty()) {
        bladDruku(blad);
        return;
    }
    if (plan.StronyRazem == 0)
        return;

    const QString drukarka = drukarkaTypu(1);
    if (drukarka.isEmpty()) {
        core::Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki - Przerywam!"), 2, 16);
        return;
    }

    Klepsydra klepsydra;
    ListaPrzewozowa lista(parametry, plan, ListaPrzewozowa::Styl::Wydruk);
    DokumentDrukarki dokument(drukarka, QStringLiteral("Lista przewozowa"));
    for (int p = 1; p <= plan.StronyRazem; ++p) {
        mainwindow::mainState().Wydrukowano = true;
        const WynikStrony wynik = lista.PDT(p, dokument);
        if (wynik == WynikStrony::BezWierszy)
            break; // the service-order rows are gone: the list ends with this page
        if (wynik == WynikStrony::Blad) {
            dokument.zakoncz();
            bladDruku(lista.blad());
            return;
        }
    }
    if (!dokument.zakoncz(&blad))
        bladDruku(blad);
}

} // namespace printing
