#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;

namespace core
{

// The least size a text is shrunk to before it is cut (a part of its font's size).
inline constexpr double kNajmniejszeZmniejszenie = 0.8;

// A page that DrukujTekst writes on, in twips: the text's size in the current font, a current
// print position, a filled rectangle and printing at the current position.
class CelWydruku
{
public:
    virtual ~CelWydruku() = default;
    virtual double TextWidth(const QString &text) = 0;
    virtual double TextHeight(const QString &text) = 0;
    virtual QPointF pozycja() const = 0;
    virtual void ustawPozycje(QPointF twips) = 0;
    virtual void wypelnij(const QRectF &twips, const QColor &color) = 0;
    // Prints at the current position; the position then moves to the start of the next line.
    virtual void Print(const QString &text) = 0;
    // Where texts may stand (twips of the page at the zoom, as DrukujTekst places them): the
    // part of the paper the printer reaches, or less (a label's cell); none: anywhere. An empty
    // rectangle takes no text at all.
    virtual std::optional<QRectF> granica() const { return std::nullopt; }
    // The size of the texts measured and printed next, as a part of the font's size (1 whole).
    virtual void ustawZmniejszenie(double) {}
    // The least part of its size a text too wide for its bound is made before it is cut.
    virtual double najmniejszeZmniejszenie() const { return kNajmniejszeZmniejszenie; }
    // DrukujTekst tells the page of every text it could not print whole within the bound: cut
    // with "…" or left out; and, besides, of every such text it left out altogether.
    virtual void tekstNiecaly() {}
    virtual void tekstPominiety() {}
};

// Where a print job's pages lie on its paper, in twips of the paper turned as the page: the
// paper's size, the rectangle the job's drawing surface covers (its point (0, 0) at that
// rectangle's corner: the paper's corner for a job drawn from it, the printable area's
// otherwise) and the part of the paper the printer reaches (for a job drawn from the printable
// area's corner, its surface). An empty reach: no printer, the surface is the paper and every
// part of it is reached.
struct StronaZadania {
    QSizeF papier;
    QRectF powierzchnia;
    QRectF obszar;
};
StronaZadania stronaZadania(const QPrinter &drukarka);

// How a page's layout is fitted into the part of the paper that a printer reaches: a point p of
// the layout lands at przesuniecie + skala * p.
struct Dopasowanie {
    double skala = 1;
    QPointF przesuniecie;
    bool miesci = true; // the whole layout lies inside the area (false only below `najmniejsza`)

    QPointF naObszar(QPointF p) const { return przesuniecie + skala * p; }
    QRectF naObszar(const QRectF &r) const
    {
        return QRectF(naObszar(r.topLeft()), r.size() * skala);
    }
};

// The one rule of paper within reach. A layout that lies inside the area stays as it is. One
// that does not is scaled down as a whole, only as far as it must be to fit (never enlarged),
// and moved by the least that brings it inside. Never below `najmniejsza`: a layout that would
// need less is scaled to `najmniejsza`, placed at the area's top-left corner and does not fit
// whole. An empty area takes any layout as it is.
Dopasowanie dopasowanie(const QRectF &uklad, const QRectF &obszar, double najmniejsza = 0);

// The text, or its beginning followed by "…", no wider than `najwiecej` by `szerokosc`.
QString przytnij(const QString &text, double najwiecej,
                 const std::function<double(const QString &)> &szerokosc);

// The font family that stands on this system for a font name of the printed pages: "Arial",
// "Arial CE" and the sans-serif screen fonts become Liberation Sans, "Times New Roman" Liberation
// Serif, "Courier New" Liberation Mono; other names stay.
QString rodzinaCzcionkiDruku(const QString &name);

// A QPainter on a printer, an image or a widget: the one drawing target of printed pages and
// their previews. Positions in twips go to the device by its resolution (1440 twips an inch);
// the scale origin says where the point (0, 0) lies (scale left and top: the page coordinate at
// the device's top-left corner, 0 by default). The painter's font is measured on the device.
// The print position starts at the point (0, 0).
class CelPaintera : public CelWydruku
{
public:
    explicit CelPaintera(QPainter *painter);
    // A picture of a job's page: the painter draws on a surface that shows the paper at the zoom
    // z, its corner at the paper's; the page is drawn as the job draws it, from the corner of
    // the job's surface and fitted into the same reach, so that every text lands on the picture
    // where the job puts it on paper.
    CelPaintera(QPainter *painter, const StronaZadania &strona, double z);

    // The page coordinates (twips) at the device's top-left corner: -1000 puts the point (0, 0)
    // 1000 twips right of and below it.
    void ustawSkale(double scaleLeft, double scaleTop);
    // Font by name (see rodzinaCzcionkiDruku), size in points and weight.
    void ustawCzcionke(const QString &name, double points, bool bold);
    void ustawRozmiarCzcionki(double points);
    void ustawPogrubienie(bool bold);
    // Width of the lines drawn next, in twips.
    void ustawGruboscLinii(double twips);
    void linia(QPointF from, QPointF to, const QColor &color = Qt::black);
    // The picture scaled into the rectangle (twips: top-left corner and size).
    void obraz(const QImage &picture, const QRectF &twips);
    // Fills the whole device white (the preview surface before a page).
    void wyczysc();

    double TextWidth(const QString &text) override;
    double TextHeight(const QString &text) override;
    QPointF pozycja() const override { return m_pozycja; }
    void ustawPozycje(QPointF twips) override { m_pozycja = twips; }
    void wypelnij(const QRectF &twips, const QColor &color) override;
    void Print(const QString &text) override;

    QPainter *painter() const { return m_painter; }

    // The part of the device the printer reaches, in twips from the device's top-left corner:
    // the whole device but on a printer whose drawing starts at the paper's corner (or a
    // picture of such a job's page).
    QRectF obszarUrzadzenia() const;
    // The part of the paper the printer reaches, in twips of the page at zoom 1 from the corner
    // of the job's surface; empty where the surface stands for no printer's page (a picture
    // drawn without one).
    QRectF zasiegDrukarki() const;
    // Fits the page, whose texts and drawings lie in `uklad` (twips of the page at the zoom),
    // into the part of the device the printer reaches (see dopasowanie): everything drawn next
    // goes through the fit, and every text keeps inside that part. Called once a page, after
    // ustawSkale.
    void dopasujDoObszaru(const QRectF &uklad);
    // The texts drawn next keep inside `r` too (twips of the page at the zoom); an empty `r`
    // takes none. bezGranicy: only the printer's reach again.
    void ustawGranice(const QRectF &r)
    {
        m_granica = r;
        m_maGranice = true;
    }
    void bezGranicy() { m_maGranice = false; }
    std::optional<QRectF> granica() const override;
    void ustawZmniejszenie(double czesc) override { m_zmniejszenie = czesc > 0 ? czesc : 1; }
    double zmniejszenie() const { return m_zmniejszenie; }
    // The size of the font set, in points (the zoom in it), before the part above.
    double rozmiarCzcionki() const { return m_punkty; }
    void tekstNiecaly() override { ++m_niecale; }
    // How many texts so far were cut or left out at a bound.
    int niecaleTeksty() const { return m_niecale; }

private:
    void zastosujCzcionke(QFont f, double points);
    double naUrzadzenieX(double twips) const { return (twips - m_skala.x()) * m_dpiX / 1440.0; }
    double naUrzadzenieY(double twips) const { return (twips - m_skala.y()) * m_dpiY / 1440.0; }

    QPainter *m_painter;
    // A picture of a job's page: where the job's surface begins on it (device pixels), the
    // printer's reach (zasiegDrukarki) and the zoom.
    QPointF m_poczatek;
    QRectF m_zasiegPodgladu;
    bool m_podglad = false;
    double m_skalaPodgladu = 1;
    double m_dpiX = 96;
    double m_dpiY = 96;
    QPointF m_pozycja;
    QPointF m_skala;
    QRectF m_zasieg;  // the printer's reach in page twips at the zoom, once the page is fitted
    QRectF m_granica; // a narrower bound of the texts
    bool m_maZasieg = false;
    bool m_maGranice = false;
    double m_zmniejszenie = 1;
    double m_punkty = 0;
    int m_niecale = 0;
    double m_gruboscLinii = 15;
    // The font's pixels per pixel of text on the device (see zastosujCzcionke).
    double m_skalaTekstu = 1;
    static constexpr double kWielkoscCzcionki = 512;
};

// The printable area of the paper a printer prints on, in twips from the paper's top-left
// corner (its page layout's margins, never less than those the printer keeps), in the printer's
// orientation.
QRectF obszarDrukarki(const QPrinter &drukarka);

// Prints one line of text at a page position (twips) times state().SkalaWydruku. align: 0 the
// text starts at x, 1 it is centred on x, 2 it ends at x; any other value keeps the current
// horizontal position. whiteBox: a white box is drawn under the text first, covering its area
// less a strip of 15 twips (times the zoom) at its top. Where the target bounds its texts
// (granica), a text whose line does not lie within the bound's height is left out, and one too
// wide for the room from its alignment point to the bound's edges is shrunk, down to the
// target's najmniejszeZmniejszenie of its size, and then cut with "…"; a centred text may move
// inward. A text cut or left out there is told to the target (tekstNiecaly); an empty one is not.
void DrukujTekst(int x, int y, const QString &text, int align, CelWydruku &target, bool whiteBox);
void DrukujTekst(int x, int y, const QString &text, int align, QPainter *target, bool whiteBox);

} // namespace core
