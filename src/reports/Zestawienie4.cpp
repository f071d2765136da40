/*
 * Builds the category report on the shared one-grid layout: a choose-only category list filled
 * from the database, a check that one is chosen, and a query built from the category's text.
 * Double-clicking a row passes its name column to the main window.
 */
#include "reports/Zestawienie4.h"

#include "core/Database.h"
#include "core/Komunikat.h"
#include "reports/SiatkaRaportu.h"

#include <QComboBox>

namespace reports
{

Zestawienie4::Zestawienie4(mainwindow::OknoGlowne *okno)
    : RaportJednejSiatki(okno, QStringLiteral("Zestawienie4"),
                         QStringLiteral("Zestawienie klienta wg kategorii"),
                         // The search box just below the grid's frame (which ends at 8685).
                         {495, QRect(7230, 30, 1155, 405), QPoint(8430, 120), 540,
                          QPoint(570, 8685), 9390, 825, 3600},
                         {QStringLiteral("Lp"), QStringLiteral("Nazwisko i imię"),
                          QStringLiteral("Telefon"), QStringLiteral("Telefon")},
                         {500, 1400, 1400})
{
    napis(QStringLiteral("Label1"), QStringLiteral("Kategoria"), 120, 120);
    XPCombo1 = lista(QStringLiteral("XPCombo1"), 1020, 90, 2835);
    QStringList kategorie;
    const BladBazy b = wczytajKategorie(core::ConBaza(), kategorie);
    if (!b.ok)
        core::Komunikat(lists::tekstBledu(b), 0, 16);
    XPCombo1->addItems(kategorie);
    // The list starts unchosen, so sprawdz stops a run until a category is picked; a failed
    // category read is reported but the window still opens.
    XPCombo1->setCurrentIndex(-1);
}

bool Zestawienie4::sprawdz()
{
    if (XPCombo1->currentText().isEmpty()) {
        core::Komunikat(QStringLiteral("Wskaż kategorię - Przerywam!"), 0, 0);
        return false;
    }
    return true;
}

BladBazy Zestawienie4::wczytaj(QVector<WierszRaportu> &wiersze)
{
    QSqlDatabase db = core::ConBaza();
    // The category goes into the query by its text, not by an ID.
    return wczytajKlientowKategorii(
        db, zapytanieKategorii(core::dialectOf(db), XPCombo1->currentText()), wiersze);
}

void Zestawienie4::Grid1_DblClick()
{
    const int r = Grid1->biezacyWiersz();
    if (r >= 0)
        wskazWOknieGlownym(Grid1->model()->tekst(r, 1));
}

void pokazZestawienie4(mainwindow::OknoGlowne &okno)
{
    Zestawienie4 z(&okno);
    z.exec();
}

} // namespace reports
