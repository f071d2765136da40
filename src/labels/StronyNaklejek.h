#pragma once

#include "labels/Naklejki.h"
#include "printing/DokumentDrukarki.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace core
{
class CelPaintera;
}

namespace mainwindow
{
class OknoGlowne;
}

// The label sheets: parcel labels four to a landscape page (two by two cells of 7250 x 5000
// twips, the sheet 1000 twips inside the drawing surface: the printable area on paper), luggage
// labels twenty-one to a portrait page (three by seven cells of 3969 x 2405 twips from the
// surface's origin: the paper's corner), drawn at the zoom core::state().SkalaWydruku on a
// preview picture or on the printer.
namespace labels
{

enum class Rodzaj { Paczki, Bagaz };

// What tells the two sheets apart.
struct OpisRodzaju {
    int naStronie;                        // labels per page
    int typDrukarki;                      // document type of the printer: 3 parcels, 2 luggage
    QPageLayout::Orientation orientacja;  // landscape for parcels, portrait for luggage
    QString tytul;                        // the print job's name
    // Luggage: the sheet is the paper, its cells pre-cut at their places, so it is printed from
    // the paper's corner. Parcels: the sheet lies 1000 twips inside the printable area, so the
    // printer's margins never cut it.
    printing::DokumentDrukarki::Poczatek poczatek;
};
OpisRodzaju opisRodzaju(Rodzaj r);

// The page count: the labels divided by the labels per page, rounded up; 0 labels no page.
int iloscStron(int ileNaklejek, int naStronie);

// What the sheets print beside the table.
struct TrescNaklejek {
    Rodzaj rodzaj = Rodzaj::Paczki;
    Naklejki tab;
    QString pojazd; // parcels: the label of the current vehicle (XPText9)
    QString firma;  // the operator's company name
    QImage logo;    // parcels: the operator's logo (Image5); a null image prints none
};

// Where the texts of one luggage label stand, in twips of the page at zoom 1: the label's cell
// with its top-left corner `komorka`, the printable area `obszar` (the whole page when it is
// empty) and the height of a line of text `wysokosc`. The texts keep 50 twips inside the part of
// the cell that the printer reaches: where the printer's margin takes a little of an outer cell,
// its texts move inward by what the margin takes, and the operator's name moves between the
// upper and the lower lines so as not to meet them. Left and top edges are rounded up, right and
// bottom ones down, so a text never crosses the printable area's edge. Where the printer reaches
// too little of the cell for that, the label is scaled down as a whole into the part it reaches
// (core::dopasowanie), never below kNajmniejszaSkalaBagazu; a label that would need less is not
// printed whole: the lines beyond the printer's reach are left out. Whether a label is printed
// whole is told by its drawing (rysujStrone), which knows its texts.
struct UkladBagazu {
    int lewa = 0;        // where the texts aligned left begin
    int prawa = 0;       // where the plate and the direction end
    int srodek = 0;      // the middle of the operator's name
    int gora = 0;        // the top of the first of the five upper lines
    int nazwa = 0;       // the top of the operator's name
    int dol = 0;         // the top of the first of the three lower lines
    double odstep = 200; // from one line's top to the next one's
    double skala = 1;    // the size of the texts, as a part of 10 points
    QRectF zasieg;       // the part of the cell the printer reaches
};
inline constexpr double kNajmniejszaSkalaBagazu = 0.6;
UkladBagazu ukladBagazu(QPointF komorka, const QRectF &obszar, double wysokosc);

// The width in pixels of the preview's cutting grid: the zoom rounded to whole pixels, halves to
// the even neighbour, at least 1.
int gruboscSiatki(double skala);

// Draws page `strona` (from 1) of the labels on the target at the zoom, with the preview's
// dotted grey cutting grid when `siatka` is set. Labels beyond the table leave their cells
// empty. `niepelne` takes the places on the page (from 1, row by row) of the labels that are
// not whole: some text of theirs cut or left out, there being no room for it in its cell or
// within the printer's reach.
void rysujStrone(core::CelPaintera &cel, const TrescNaklejek &t, int strona, bool siatka,
                 QList<int> *niepelne = nullptr);

// The texts, logo and company name of the current vehicle's labels on the main window.
TrescNaklejek trescOkna(Rodzaj r, const mainwindow::OknoGlowne *okno);

// For each of the pages od to doStrony, the places (as rysujStrone gives them) of the labels
// the printer `drukarka` would not print whole: the pages drawn beforehand on a file of the
// job's paper, margins and orientation. Empty when there is no such printer.
QList<QList<int>> niepelneNaklejki(const TrescNaklejek &t, const QString &drukarka, int od,
                                   int doStrony);

// Before pages od to doStrony of the labels go to the printer `drukarka`: when some of their
// labels would not be printed whole, the operator is told which places of the sheet (row/column,
// and the page when there are several) they are on.
void ostrzezONiepelnych(const TrescNaklejek &t, const QString &drukarka, int od, int doStrony);

// Prints every page of the labels on the printer of their document type, as one print job, at
// zoom 1 (SkalaWydruku is left at 1.0). mainState().Wydrukowano is set at every page. No labels:
// nothing is sent and true. No printer at all, or a failing printer: a message, and false.
bool drukujNaklejki(const TrescNaklejek &t);

// DrukujPaczka and DrukujBagaz: the current vehicle's labels, built afresh and printed.
bool DrukujPaczka(const mainwindow::OknoGlowne *okno);
bool DrukujBagaz(const mainwindow::OknoGlowne *okno);

} // namespace labels
