#pragma once

#include "labels/Naklejki.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Kolumny.h"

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
// (core::dopasowanie), never below kNajmniejszaSkalaBagazu. A label that would need less is not
// printed whole: too low a part keeps the label's foot, its destination and direction, which is
// what a luggage label is for, and loses the lines at its top; too narrow a part shortens its
// lines. Whether a label is printed whole, in part or not at all is told by its drawing
// (rysujStrone), which knows its texts.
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
    int dodatkowe = 0;   // lines the destination's town and street take beyond one each
};
inline constexpr double kNajmniejszaSkalaBagazu = 0.6;
// `dodatkowe`: the destination's town and street, wrapped, take that many lines more than one
// each; its lines begin that many lines higher, the operator's name moving up with them, and
// where the label has no room for them at its size it is scaled down as a whole as above.
UkladBagazu ukladBagazu(QPointF komorka, const QRectF &obszar, double wysokosc, int dodatkowe = 0);

// The width in pixels of the preview's cutting grid: the zoom rounded to whole pixels, halves to
// the even neighbour, at least 1.
int gruboscSiatki(double skala);

// A label not printed whole, there being no room for some text of it in its cell or within the
// printer's reach: its place on the page (from 1, row by row); whether it is left out
// altogether; otherwise the parts of it (as the operator calls them: "adres docelowy") some text
// of which is left out, and those printed only shortened.
struct NiepelnaNaklejka {
    int miejsce = 0;
    bool pominieta = false;
    QStringList bez;
    QStringList skrocone;
    bool operator==(const NiepelnaNaklejka &) const = default;
};

// Draws page `strona` (from 1) of the labels on the target at the zoom, with the preview's
// dotted grey cutting grid when `siatka` is set. Labels beyond the table leave their cells
// empty. A luggage label that would lose its destination (or keep of a line of it less than
// its first word) or its direction word is left out altogether, its cell empty. `niepelne`
// takes the labels that are not whole. A text too wide for its place is made smaller only so
// far as it stays kCzytelnyRozmiar on the paper (and no more than the usual least part of its
// size), then cut; a bag's destination and a parcel's recipient (town, street and house) are
// wrapped within the cell before they are cut.
// *najmniejszy: lowered to the size, in points on the paper, of the smallest text drawn.
void rysujStrone(core::CelPaintera &cel, const TrescNaklejek &t, int strona, bool siatka,
                 QList<NiepelnaNaklejka> *niepelne = nullptr, double *najmniejszy = nullptr);

// The texts, logo and company name of the current vehicle's labels on the main window.
TrescNaklejek trescOkna(Rodzaj r, const mainwindow::OknoGlowne *okno);

// For each of the pages od to doStrony, the labels (as rysujStrone gives them) the printer
// `drukarka` would not print whole: the pages drawn beforehand on a file of the job's paper,
// margins and orientation. Empty when there is no such printer.
// *najmniejszy: the size, in points on the paper, of the smallest text of those pages.
QList<QList<NiepelnaNaklejka>> niepelneNaklejki(const TrescNaklejek &t, const QString &drukarka,
                                                int od, int doStrony,
                                                double *najmniejszy = nullptr);

// The warning about such labels before pages od to doStrony go to the printer `drukarka`,
// `niepelne` holding those of each page: which places of the sheet (row/column, and the page
// when there are several) hold labels left out altogether, and which hold labels printed
// without some of their parts or with parts shortened, and which parts. Empty when every label
// is whole. Where some text would stand on the paper smaller than kCzytelnyRozmiar
// (`najmniejszy`, points), the warning says first that the printer's paper is too small for the
// labels (printing::komunikatMalegoPapieru), naming it.
QString ostrzezenieONiepelnych(const TrescNaklejek &t, const QString &drukarka, int od,
                               const QList<QList<NiepelnaNaklejka>> &niepelne,
                               double najmniejszy = printing::kCzytelnyRozmiar);

// Before pages od to doStrony of the labels go to the printer `drukarka`: when some of their
// labels would not be printed whole, or some text would be smaller on its paper than readable,
// the operator is told in one warning (ostrzezenieONiepelnych).
void ostrzezONiepelnych(const TrescNaklejek &t, const QString &drukarka, int od, int doStrony);

// Prints every page of the labels on the printer of their document type, as one print job, at
// zoom 1 (SkalaWydruku is left at 1.0). mainState().Wydrukowano is set at every page. No labels:
// nothing is sent and true. No printer at all, or a failing printer: a message, and false.
bool drukujNaklejki(const TrescNaklejek &t);

// DrukujPaczka and DrukujBagaz: the current vehicle's labels, built afresh and printed.
bool DrukujPaczka(const mainwindow::OknoGlowne *okno);
bool DrukujBagaz(const mainwindow::OknoGlowne *okno);

} // namespace labels
