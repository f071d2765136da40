/*
 * Prints the passenger list once through. It computes the page plan, lays out the sheets in
 * advance on the type-1 printer's paper, gives at most one warning about what will not fit, and
 * draws the pages into a single DokumentDrukarki. That document is ended, and so sent, at the end
 * or when a page fails. A Klepsydra on the stack keeps the wait cursor from the layout until the
 * return.
 */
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
    // The cursor is set in the constructor and restored in the destructor, so every return from
    // DrukujLista restores it.
    Klepsydra() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Klepsydra() { QGuiApplication::restoreOverrideCursor(); }
};

void bladDruku(const QString &drukarka, const QString &opis)
{
    core::Komunikat(QStringLiteral("Błąd podczas drukowania listy przewozowej na drukarce ") +
                        drukarka + QStringLiteral(".\r\rOpis błędu: ") + opis,
                    2, 16);
}
} // namespace

bool DrukujLista(const ParametryListy &parametry)
{
    // The zoom is set to 1 before the plan is computed, so the pages are measured at print size.
    core::state().SkalaWydruku = 1.0;
    const QString drukarka = drukarkaTypu(1);
    QString blad;
    // A failure shows up as a non-empty text, not as the return value; it is checked before the
    // empty-plan test, so a failed query is reported even when no pages come back.
    const PlanStron plan = ObliczPlanStron(parametry, true, &blad);
    if (!blad.isEmpty()) {
        bladDruku(drukarka, blad);
        return false;
    }
    if (plan.StronyRazem == 0)
        return true;

    // Checked only when the plan has pages: an empty list succeeds even with no printer installed.
    if (drukarka.isEmpty()) {
        core::Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki - Przerywam!"), 2, 16);
        return false;
    }

    Klepsydra klepsydra;
    ListaPrzewozowa lista(parametry, plan, ListaPrzewozowa::Styl::Wydruk);
    lista.podziel(drukarka);
    const QString ostrzezenie =
        ostrzezenieListy(QStringLiteral("listę przewozową"), QStringLiteral("Lista przewozowa"),
                         drukarka, lista.podzial());
    if (!ostrzezenie.isEmpty())
        core::Komunikat(ostrzezenie, 2, 48);
    DokumentDrukarki dokument(drukarka, QStringLiteral("Lista przewozowa"));
    for (int p = 1; p <= lista.iloscStron(); ++p) {
        // Set before each page is drawn, so a page that then fails still counts as printed.
        mainwindow::mainState().Wydrukowano = true;
        const WynikStrony wynik = lista.PDT(p, dokument);
        if (wynik == WynikStrony::BezWierszy)
            break; // the service-order rows are gone: the list ends with this page
        if (wynik == WynikStrony::Blad) {
            // Ends the job so the pages already drawn are sent before the error message.
            dokument.zakoncz();
            bladDruku(drukarka, lista.blad());
            return false;
        }
    }
    if (!dokument.zakoncz(&blad)) {
        bladDruku(drukarka, blad);
        return false;
    }
    return true;
}

} // namespace printing
