#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace core
{
class CelPaintera;
}

// The rows of the printed lists, each text kept to its column: a text wider than its column is
// made smaller, down to a readable part of its size, and then wrapped within the column, so the
// row grows; rows that then need more height than the page has are drawn scaled down as a whole,
// but never below a readable size on the paper: the rows that do not fit then go on to a sheet
// of their own.
namespace printing
{

// The least part of its size a text of a row is made before it is wrapped.
inline constexpr double kNajmniejszyTekst = 0.8;

// A text set into a column: its lines and the part of the font's size they are printed at.
struct TekstWKolumnie {
    QStringList linie;
    double czesc = 1;
};

// Sets `tekst` into a column `szerokosc` wide, `miara` giving a text's width at the font's full
// size (same units): as it is when it fits; else made smaller, only as far as it must be and not
// below `najmniejsza` (kNajmniejszyTekst unless a text may be made less smaller); else wrapped
// at that size between words, a word wider than the column between its letters. Every character
// of the text is on one of the lines (the blanks where a line breaks excepted).
TekstWKolumnie ulozWKolumnie(const QString &tekst, double szerokosc,
                             const std::function<double(const QString &)> &miara,
                             double najmniejsza = kNajmniejszyTekst);

// The height from one line's top to the next of a text set into a column whose full line is
// `linia` high: a text on one line keeps the full line, so a row whose texts fit stands as
// designed; wrapped lines stand at the text's size.
inline double krokLinii(const TekstWKolumnie &t, double linia)
{
    return t.linie.size() > 1 ? linia * t.czesc : linia;
}

// The texts of one column, one under the other from y: each where the design puts it (`linia`
// under the one before) or lower when the one above took more lines; an empty text keeps its
// line. `tekst` sets one text with its top at the y given and returns the y under it. Returns
// the y under the last.
double ulozKolumne(double y, double linia, const QStringList &teksty,
                   const std::function<double(double, const QString &)> &tekst);

// Draws the rows of a list page on a target at the zoom z, each text in its column. Positions
// and sizes are page twips at zoom 1. The rows' part of the page starts at `gora`; with `skala`
// below 1 their heights, pictures and texts are drawn that much smaller towards that top, in
// columns that keep their places and widths. While `rysuje` is false nothing is drawn: the calls
// only say where the texts end, so rows are measured by the same code that draws them.
class PisarzWierszy
{
public:
    PisarzWierszy(core::CelPaintera &cel, double z) : m_cel(cel), m_z(z) {}

    bool rysuje = true;
    double gora = 0;
    double skala = 1;

    // Sets `skala` to the largest part, down in steps of a twentieth, at which the rows fit
    // `miejsce` (twips of height from `gora`), but never one at which a text of them would stand
    // on the paper smaller than kCzytelnyRozmiar; and `rysuje` again. `uloz` goes through the
    // rows at the current `skala` without drawing them and returns where each ends, from `gora`,
    // before the scale. Returns how many rows fit at that size, from the first: all, or those
    // that fit, the others being for the next sheet. wszystkie: the rows must all stand on
    // this page; when they do not fit at a readable size they are drawn smaller to fit, as is a
    // single row that does not fit alone. `czytelne` says afterwards whether every text is of a
    // readable size.
    int dopasuj(double miejsce, const std::function<QVector<double>()> &uloz,
                bool wszystkie = true);
    bool czytelne() const { return m_czytelne; }

    // The font size of the rows' texts in points (before the zoom and `skala`) and the weight.
    void rozmiar(double punkty);
    void pogrub(bool b);
    // The height of one line at the font's full size.
    double wysokoscLinii() const { return m_punkty * 21; }

    // A text in the column from x, `szerokosc` wide, its first line's top at y (align 0: lines
    // start at x; 1: they are centred in the column; 2: they end at x + szerokosc); bialo: each
    // line over a white box. Returns the y under its last line: one full line under y for a text
    // on one line, less per line when wrapped at a smaller size. *koniec: where the last line
    // ends.
    double tekst(double x, double y, double szerokosc, const QString &t, int align = 0,
                 bool bialo = false, double *koniec = nullptr);
    // The texts of one column, one under the other: each where the design puts it (a line
    // under the one before) or lower when the one above took more lines; an empty text keeps its
    // line. Returns the y under the last.
    double kolumna(double x, double y, double szerokosc, const QStringList &teksty,
                   bool bialo = false);
    // A count ("x" and the number) at (x, y) in its column, with its picture before it.
    void ilosc(const QImage &obrazek, double x, double y, double szerokosc, const QString &liczba);
    // A text's width at the font's full size.
    double szerokosc(const QString &t);
    void obraz(const QImage &img, const QRectF &r);
    void linia(double x1, double y1, double x2, double y2);

private:
    QPointF naStrone(double x, double y) const { return {x, gora + (y - gora) * skala}; }

    core::CelPaintera &m_cel;
    double m_z;
    double m_punkty = 10;
    // The smallest text of the rows laid out since it was reset, in points on the paper.
    double m_najmniejszy = 0;
    bool m_czytelne = true;
};

// The size, in points on the paper, below which no text of a printed list is made.
inline constexpr double kCzytelnyRozmiar = 6;

// How much smaller than designed the page drawn on the target lands on the paper: the page
// fitted into the printer's reach (core::CelPaintera::dopasujDoObszaru), apart from the zoom.
double skalaPapieru(const core::CelPaintera &cel);
// A font size of the page (points at zoom 1) made larger where needed to stand on the paper at
// kCzytelnyRozmiar at least.
double rozmiarCzytelny(const core::CelPaintera &cel, double punkty);

// A sheet of a list: page `strona` of the list's plan, from its row after the first `od`, with
// `ile` rows (-1: all the rest of the page's rows).
struct Arkusz {
    int strona = 1;
    int od = 0;
    int ile = -1;
};

// What laying a sheet out came to: how many of its rows stand on it, whether they are the
// page's last, whether all its texts are of a readable size, and which of its lines (as the
// warning names them: the heading, the rows, the footer) the printer's reach cuts or leaves out.
struct UlozenieArkusza {
    int ile = 0;
    bool koniec = true;
    bool czytelne = true;
    QStringList niecale;
};

// The lines of a sheet, as the warning before a job names them.
inline const QString kNaglowekArkusza = QStringLiteral("nagłówek strony");
inline const QString kWierszeArkusza = QStringLiteral("wiersze listy");
inline const QString kStopkaArkusza = QStringLiteral("stopka z nazwą firmy");

// Draws a line of a sheet (`rysuj`) and, while the sheet is laid out (u), notes it as `co` where
// a text of it was cut or left out at the printer's reach.
void liniaArkusza(core::CelPaintera &cel, UlozenieArkusza *u, const QString &co,
                  const std::function<void()> &rysuj);

// The sheets a list's pages take on a paper: each page of the plan on one sheet, or on more
// where its rows at a readable size need more room than one sheet has.
class PodzialStron
{
public:
    PodzialStron() = default;
    // Each of the plan's `strony` pages on one sheet of its own.
    explicit PodzialStron(int strony);

    int ilosc() const { return int(m_arkusze.size()); }
    // Sheet nr (from 1); outside the division, page nr of the plan whole.
    Arkusz arkusz(int nr) const;
    // A sheet; `niecale` the lines of it that the printer's reach cuts or leaves out.
    void dodaj(const Arkusz &a, const QStringList &niecale = {});
    // Some text of the list stands on the paper smaller than kCzytelnyRozmiar: the paper is too
    // small for the list.
    bool nieczytelne = false;
    // Each line not printed whole on some sheet, with those sheets (from 1), in the order met.
    struct Niecala {
        QString linia;
        QList<int> arkusze;
    };
    const QList<Niecala> &niecale() const { return m_niecale; }

private:
    QVector<Arkusz> m_arkusze;
    QList<Niecala> m_niecale;
};

// The sheets of a list of `strony` pages on the paper of printer `drukarka`, laid out beforehand
// on a file of the job's paper, margins and orientation, so that they are measured as on the
// printer. `uloz` lays out on the target the rows of a page from a sheet's first row (its `ile`
// is -1: as many as fit). Without the printer each page takes one sheet.
PodzialStron podzialNaDrukarce(
    const QString &drukarka, int strony,
    const std::function<UlozenieArkusza(core::CelPaintera &, const Arkusz &)> &uloz);

// What the operator hears before a list goes to a paper too small for it: which list, which
// printer and which paper.
QString komunikatMalegoPapieru(const QString &dokument, const QString &drukarka);

// The one warning before a list (`dokument` as komunikatMalegoPapieru calls it, `tytul` its
// title) goes to the printer `drukarka` on the sheets `podzial`: that the paper is too small
// where some text would be smaller than readable, and each line the printer cannot print whole,
// with its sheets. Empty when there is nothing to say.
QString ostrzezenieListy(const QString &dokument, const QString &tytul, const QString &drukarka,
                         const PodzialStron &podzial);

} // namespace printing
