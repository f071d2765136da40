#pragma once

#include <QColor>
#include <QFont>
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

// A QPainter on a printer, an image or a widget. Positions in twips go to the device by its
// resolution (1440 twips an inch); the painter's font, chosen by the caller, is measured on the
// device. The print position starts at the page's top-left corner.
class CelPaintera : public CelWydruku
{
public:
    explicit CelPaintera(QPainter *painter);

    double TextWidth(const QString &text) override;
    double TextHeight(const QString &text) override;
    QPointF pozycja() const override { return m_pozycja; }
    void ustawPozycje(QPointF twips) override { m_pozycja = twips; }
    void wypelnij(const QRectF &twips, const QColor &color) override;
    void Print(const QString &text) override;

private:
    double naUrzadzenieX(double twips) const { return twips * m_dpiX / 1440.0; }
    double naUrzadzenieY(double twips) const { return twips * m_dpiY / 1440.0; }

    QPainter *m_painter;
    double m_dpiX = 96;
    double m_dpiY = 96;
    QPointF m_pozycja;
};

// Prints one line of text at a page position (twips) times state().SkalaWydruku. align: 0 the
// text starts at x, 1 it is centred on x, 2 it ends at x; any other value keeps the current
// horizontal position. whiteBox: a white box is drawn under the text first, covering its area
// less a strip of 15 twips (times the zoom) at its top.
void DrukujTekst(int x, int y, const QString &text, int align, CelWydruku &target, bool whiteBox);
void DrukujTekst(int x, int y, const QString &text, int align, QPainter *target, bool whiteBox);

} // namespace core
