#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace core
{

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
};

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

private:
    void zastosujCzcionke(QFont f, double points);
    double naUrzadzenieX(double twips) const { return (twips - m_skala.x()) * m_dpiX / 1440.0; }
    double naUrzadzenieY(double twips) const { return (twips - m_skala.y()) * m_dpiY / 1440.0; }

    QPainter *m_painter;
    double m_dpiX = 96;
    double m_dpiY = 96;
    QPointF m_pozycja;
    QPointF m_skala;
    double m_gruboscLinii = 15;
    // The font's pixels per pixel of text on the device (see zastosujCzcionke).
    double m_skalaTekstu = 1;
    static constexpr double kWielkoscCzcionki = 512;
};

// Prints one line of text at a page position (twips) times state().SkalaWydruku. align: 0 the
// text starts at x, 1 it is centred on x, 2 it ends at x; any other value keeps the current
// horizontal position. whiteBox: a white box is drawn under the text first, covering its area
// less a strip of 15 twips (times the zoom) at its top.
void DrukujTekst(int x, int y, const QString &text, int align, CelWydruku &target, bool whiteBox);
void DrukujTekst(int x, int y, const QString &text, int align, QPainter *target, bool whiteBox);

} // namespace core
