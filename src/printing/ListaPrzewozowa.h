#pragma once

#include "printing/Kolumny.h"
#include "printing/PlanStron.h"

#include <QImage>
#include <QSizeF>
#include <QSqlRecord>
#include <QString>

class QPainter;

namespace core
{
class CelPaintera;
}

namespace printing
{

class DokumentDrukarki;
class PisarzWierszy;

// What drawing a page came to.
enum class WynikStrony {
    Narysowana,
    BezWierszy, // a service-order page whose selection holds no row: only the frame was drawn
    Blad,       // a query or the printer failed; the text says why
};

// The pages of one vehicle's passenger list: the page frame (margin, font, the vehicle's label
// at the top), the stage pages and the service-order pages, drawn by one renderer on any
// drawing target at the zoom state().SkalaWydruku (1.0 on the printer).
class ListaPrzewozowa
{
public:
    // The page layouts: the preview's (and what the preview prints), or the passenger list that
    // the print run sends straight to the printer, with its own few differences.
    enum class Styl { Podglad, Wydruk };

    ListaPrzewozowa(const ParametryListy &parametry, const PlanStron &plan,
                    Styl styl = Styl::Podglad);

    const PlanStron &plan() const { return m_plan; }
    QString blad() const { return m_blad; }

    // Lays the list's pages out on the paper of printer `drukarka`: a page whose rows at a
    // readable size need more than one sheet goes on over the next ones. Until then, and
    // without the printer, each page of the plan is one sheet.
    void podziel(const QString &drukarka);
    const PodzialStron &podzial() const { return m_podzial; }
    // The sheets of the list; the page numbers below count them.
    int iloscStron() const { return m_podzial.ilosc(); }

    // Page Rec on a preview surface: cleared first, then drawn. Nothing at all when the plan has
    // no page.
    WynikStrony PDT(int Rec, core::CelPaintera &podglad);
    // Page Rec on the printer, at zoom 1 (the preview's zoom is kept). The job is ended after the
    // list's last page, after a page printed alone (samaStrona), and with the pause option after
    // every page, so each page reaches the spooler before the pause message; the message follows a
    // stage page that is not the last.
    WynikStrony PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona = false);

    // Draws page Rec on the target without clearing or ending anything.
    WynikStrony rysuj(int Rec, core::CelPaintera &cel);

    // A preview image of page Rec: the page at 96 dpi times the zoom, white, with the page drawn.
    QImage obrazStrony(int Rec, const QSizeF &stronaTwips);

private:
    struct Rysownik;
    // Sheet a of the list on the target; with *u, its rows from the sheet's first are laid out
    // as far as they fit at a readable size, and *u says how many did.
    WynikStrony rysujArkusz(const Arkusz &a, core::CelPaintera &cel, UlozenieArkusza *u);
    WynikStrony stronaEtapu(Rysownik &r, const Strona &s, const Arkusz &a, UlozenieArkusza *u);
    WynikStrony stronaObslugi(Rysownik &r, const Strona &s, const Arkusz &a, UlozenieArkusza *u);
    // One booking block of a stage page, or one line of a service-order page, with its top at
    // y; returns the next one's top.
    double blokEtapu(PisarzWierszy &p, const QSqlRecord &w, const QSqlRecord &kl, int nr,
                     const Strona &s, double y);
    double liniaObslugi(PisarzWierszy &p, const QSqlRecord &w, int nr, double y);

    ParametryListy m_parametry;
    PlanStron m_plan;
    PodzialStron m_podzial;
    Styl m_styl;
    int m_idAuta = 0;
    QString m_dataPowrotu;
    QString m_blad;
};

// The size of the pages of a document type's printer (twips, portrait); A4 without a printer.
QSizeF rozmiarStrony(int typ);
// The same for a printer by name (the paper core::papierKolejki takes); A4 when it offers no
// paper or is not there.
QSizeF rozmiarStronyDrukarki(const QString &nazwa);

} // namespace printing
