/*
 * Draws report text, lines, fills and pictures given in twips onto a QPainter, a printer page or a
 * zoomed preview of one. CelPaintera converts twips to device pixels by the device's logical dpi.
 * It sets each font at a large whole pixel size and draws text scaled down to the exact size.
 * dopasowanie and dopasujDoObszaru shrink and shift a layout into the reach of the printer, and
 * record that reach in layout coordinates as the bound granica gives. DrukujTekst places one text
 * by its alignment and, through wGranicy, shrinks it, cuts it with an ellipsis or skips it against
 * that bound. It reports partial or skipped text to the target and restores the shrink afterwards.
 */
#include "core/DrukujTekst.h"

#include "core/CoreState.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace core
{

// Family names are compared trimmed and with letter case ignored; any other name is returned
// exactly as given, untrimmed.
QString rodzinaCzcionkiDruku(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("arial") || n == QLatin1String("arial ce") ||
        n == QLatin1String("ms sans serif") || n == QLatin1String("microsoft sans serif"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("comic sans ms"))
        return QStringLiteral("DejaVu Sans");
    return name;
}

CelPaintera::CelPaintera(QPainter *painter) : m_painter(painter)
{
    if (m_painter && m_painter->device()) {
        m_dpiX = m_painter->device()->logicalDpiX();
        m_dpiY = m_painter->device()->logicalDpiY();
    }
    // A missing device, or one that reports no dpi, falls back to 96 dpi, so the twip conversions
    // never divide by zero.
    if (m_dpiX <= 0)
        m_dpiX = 96;
    if (m_dpiY <= 0)
        m_dpiY = 96;
}

CelPaintera::CelPaintera(QPainter *painter, const StronaZadania &strona, double z)
    : CelPaintera(painter)
{
    m_podglad = true;
    // A zoom of zero or below is taken as 1.
    m_skalaPodgladu = z > 0 ? z : 1;
    if (!strona.obszar.isEmpty())
        m_zasiegPodgladu = strona.obszar.translated(-strona.powierzchnia.topLeft());
    // Surface corner from twips to pixels at the zoom: a left edge of 360 twips at 96 dpi and zoom
    // 1 gives 24 px.
    m_poczatek = QPointF(strona.powierzchnia.left() * m_skalaPodgladu * m_dpiX / 1440.0,
                         strona.powierzchnia.top() * m_skalaPodgladu * m_dpiY / 1440.0);
    if (m_painter)
        m_painter->setWorldTransform(QTransform::fromTranslate(m_poczatek.x(), m_poczatek.y()));
}

void CelPaintera::ustawSkale(double scaleLeft, double scaleTop)
{
    m_skala = QPointF(scaleLeft, scaleTop);
}

void CelPaintera::ustawCzcionke(const QString &name, double points, bool bold)
{
    if (!m_painter)
        return;
    QFont f(rodzinaCzcionkiDruku(name));
    f.setBold(bold);
    zastosujCzcionke(f, points > 0 ? points : f.pointSizeF());
}

void CelPaintera::ustawRozmiarCzcionki(double points)
{
    if (!m_painter || !(points > 0))
        return;
    zastosujCzcionke(m_painter->font(), points);
}

void CelPaintera::ustawPogrubienie(bool bold)
{
    if (!m_painter)
        return;
    QFont f = m_painter->font();
    f.setBold(bold);
    m_painter->setFont(f);
}

void CelPaintera::zastosujCzcionke(QFont f, double points)
{
    // A font takes a whole number of pixels: 10 points at 96 dpi would be 13 pixels instead of
    // 13.33, and every line of a preview 2.5 % shorter than on paper. The font is set at a large
    // whole size and the text drawn scaled down to the exact one, on the printer as on screen.
    const double px = points * m_dpiY / 72.0;
    m_punkty = points;
    // For a size of zero or below, or an infinite one, the font is set unchanged and m_skalaTekstu
    // keeps its previous value.
    if (!(px > 0) || !std::isfinite(px)) {
        m_painter->setFont(f);
        return;
    }
    // The font size is a whole multiple of px, rounded: with px 13.33 and a multiple of 8 it is
    // 107 px, and m_skalaTekstu is 8.025, so the text is drawn at 13.33 px.
    const int duzy = qRound(px * std::ceil(kWielkoscCzcionki / px));
    f.setPixelSize(qMax(1, duzy));
    m_skalaTekstu = f.pixelSize() / px;
    m_painter->setFont(f);
}

void CelPaintera::ustawGruboscLinii(double twips)
{
    m_gruboscLinii = twips;
}

void CelPaintera::linia(QPointF from, QPointF to, const QColor &color)
{
    if (!m_painter)
        return;
    QPen pen(color);
    // Twips to pixels; a negative thickness becomes 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidthF(qMax(0.0, m_gruboscLinii) * m_dpiX / 1440.0);
    // Flat caps end the line at its end points instead of half the pen width beyond them.
    pen.setCapStyle(Qt::FlatCap);
    m_painter->save();
    m_painter->setPen(pen);
    m_painter->drawLine(QPointF(naUrzadzenieX(from.x()), naUrzadzenieY(from.y())),
                        QPointF(naUrzadzenieX(to.x()), naUrzadzenieY(to.y())));
    m_painter->restore();
}

void CelPaintera::obraz(const QImage &picture, const QRectF &twips)
{
    if (!m_painter || picture.isNull())
        return;
    const QRectF r(QPointF(naUrzadzenieX(twips.left()), naUrzadzenieY(twips.top())),
                   QPointF(naUrzadzenieX(twips.right()), naUrzadzenieY(twips.bottom())));
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->drawImage(r, picture);
    m_painter->restore();
}

void CelPaintera::wyczysc()
{
    if (!m_painter || !m_painter->device())
        return;
    const QPaintDevice *d = m_painter->device();
    m_painter->fillRect(QRectF(0, 0, d->width(), d->height()), Qt::white);
}

double CelPaintera::TextWidth(const QString &text)
{
    if (!m_painter)
        return 0;
    const QFontMetricsF fm(m_painter->font(), m_painter->device());
    // The advance at the large font, times the shrink and divided by m_skalaTekstu, is pixels at
    // the exact size: 1070 px at 8.025 gives 133.3 px, which is 2000 twips at 96 dpi.
    return fm.horizontalAdvance(text) * m_zmniejszenie / m_skalaTekstu * 1440.0 / m_dpiX;
}

double CelPaintera::TextHeight(const QString &)
{
    if (!m_painter)
        return 0;
    const QFontMetricsF fm(m_painter->font(), m_painter->device());
    // The text is ignored: every line has the font's full line height.
    return fm.height() * m_zmniejszenie / m_skalaTekstu * 1440.0 / m_dpiY;
}

QRectF obszarDrukarki(const QPrinter &drukarka)
{
    QPageLayout l = drukarka.pageLayout();
    l.setUnits(QPageLayout::Point);
    const QMarginsF m = l.margins();
    const QMarginsF min = l.minimumMargins();
    // No margin is narrower than the printer's minimum margin.
    const QMarginsF kraje(std::max(m.left(), min.left()), std::max(m.top(), min.top()),
                          std::max(m.right(), min.right()), std::max(m.bottom(), min.bottom()));
    const QRectF r = l.fullRect(QPageLayout::Point).marginsRemoved(kraje);
    // One point is 20 twips.
    return QRectF(r.x() * 20, r.y() * 20, r.width() * 20, r.height() * 20);
}

StronaZadania stronaZadania(const QPrinter &drukarka)
{
    QPageLayout l = drukarka.pageLayout();
    l.setUnits(QPageLayout::Point);
    StronaZadania s;
    s.papier = l.fullRect(QPageLayout::Point).size() * 20;
    s.obszar = obszarDrukarki(drukarka);
    // Drawing from the paper's corner: the surface is the whole sheet, while the reach stays the
    // printable area.
    if (drukarka.fullPage()) {
        s.powierzchnia = QRectF(QPointF(), s.papier);
        return s;
    }
    // The surface is the printable area as the printer places it, rounded to whole points, as
    // large as the printer says it is; the page is fitted into that.
    const double dpiX = drukarka.logicalDpiX() > 0 ? drukarka.logicalDpiX() : 96;
    const double dpiY = drukarka.logicalDpiY() > 0 ? drukarka.logicalDpiY() : 96;
    s.powierzchnia = QRectF(QPointF(l.paintRectPoints().topLeft()) * 20,
                            QSizeF(drukarka.width() * 1440.0 / dpiX,
                                   drukarka.height() * 1440.0 / dpiY));
    // Drawing from the printable corner: the reach is the whole surface.
    s.obszar = s.powierzchnia;
    return s;
}

QRectF CelPaintera::zasiegDrukarki() const
{
    if (m_podglad)
        return m_zasiegPodgladu;
    const QPaintDevice *d = m_painter ? m_painter->device() : nullptr;
    const auto *drukarka = dynamic_cast<const QPrinter *>(d);
    if (!drukarka)
        return {};
    // A printer drawing from the paper's corner reaches only its printable area; one drawing
    // from the printable area's corner reaches its whole surface.
    if (drukarka->fullPage())
        return obszarDrukarki(*drukarka);
    // The device's origin is already the printable corner, so the reach is the whole device from
    // 0,0.
    return QRectF(0, 0, d->width() * 1440.0 / m_dpiX, d->height() * 1440.0 / m_dpiY);
}

QRectF CelPaintera::obszarUrzadzenia() const
{
    if (!m_painter || !m_painter->device())
        return {};
    const QRectF zasieg = zasiegDrukarki();
    // The reach is scaled by the preview zoom; an empty reach, as on a device that is no printer,
    // falls back to the whole device.
    if (!zasieg.isEmpty())
        return QRectF(zasieg.topLeft() * m_skalaPodgladu, zasieg.size() * m_skalaPodgladu);
    const QPaintDevice *d = m_painter->device();
    return QRectF(0, 0, d->width() * 1440.0 / m_dpiX, d->height() * 1440.0 / m_dpiY);
}

void CelPaintera::dopasujDoObszaru(const QRectF &uklad)
{
    if (!m_painter)
        return;
    const QRectF obszar = obszarUrzadzenia();
    // In twips from the device's corner, where the layout lands unfitted.
    const Dopasowanie d = dopasowanie(uklad.translated(-m_skala), obszar);
    // Scale and shift are applied first, then the preview's surface offset, because QTransform
    // applies the left factor first.
    m_painter->setWorldTransform(QTransform(d.skala, 0, 0, d.skala,
                                            d.przesuniecie.x() * m_dpiX / 1440.0,
                                            d.przesuniecie.y() * m_dpiY / 1440.0) *
                                 QTransform::fromTranslate(m_poczatek.x(), m_poczatek.y()));
    m_maZasieg = !obszar.isEmpty();
    // The area mapped back into layout twips: with a scale of 0.5, no shift and m_skala 0, an area
    // of 11000×15000 gives a bound of 22000×30000.
    if (m_maZasieg)
        m_zasieg = QRectF((obszar.topLeft() - d.przesuniecie) / d.skala + m_skala,
                          obszar.size() / d.skala);
}

std::optional<QRectF> CelPaintera::granica() const
{
    std::optional<QRectF> g;
    if (m_maZasieg)
        g = m_zasieg;
    // With both set, the bound is their overlap; with neither set it is none, and DrukujTekst
    // places text unbounded.
    if (m_maGranice)
        g = g ? g->intersected(m_granica) : m_granica;
    return g;
}

Dopasowanie dopasowanie(const QRectF &uklad, const QRectF &obszar, double najmniejsza)
{
    Dopasowanie d;
    // An empty area or layout gets the default Dopasowanie.
    if (obszar.isEmpty() || uklad.isEmpty())
        return d;
    // A hundredth of a twip: what rounding leaves of a layout drawn exactly to the edge.
    constexpr double kLuz = 0.01;
    if (uklad.left() >= obszar.left() - kLuz && uklad.top() >= obszar.top() - kLuz &&
        uklad.right() <= obszar.right() + kLuz && uklad.bottom() <= obszar.bottom() + kLuz)
        return d;
    // A layout is never enlarged: a layout 12000 wide in an area 10000 wide takes 0.833, if its
    // height allows.
    double s = std::min({1.0, obszar.width() / uklad.width(), obszar.height() / uklad.height()});
    if (s < najmniejsza) {
        s = najmniejsza;
        // Below the smallest scale allowed, the layout is drawn at that scale and marked as not
        // fitting.
        d.miesci = false;
    }
    // The least move along one axis that brings the scaled layout inside, from where it began.
    const auto poloz = [](double poczatek, double dlugosc, double od, double doo) {
        // A length longer than the room starts at the near edge and runs past the far one.
        if (dlugosc > doo - od)
            return od;
        return std::clamp(poczatek, od, doo - dlugosc);
    };
    const double lewa = poloz(uklad.left(), s * uklad.width(), obszar.left(), obszar.right());
    const double gora = poloz(uklad.top(), s * uklad.height(), obszar.top(), obszar.bottom());
    d.skala = s;
    d.przesuniecie = QPointF(lewa - s * uklad.left(), gora - s * uklad.top());
    return d;
}

QString przytnij(const QString &t, double najwiecej,
                 const std::function<double(const QString &)> &szerokosc)
{
    // Half a twip of slack: a width given back as room must let its own text fit.
    najwiecej += 0.5;
    if (szerokosc(t) <= najwiecej)
        return t;
    const QString wielokropek(QChar(0x2026));
    // The longest beginning that fits with the ellipsis; texts here are a line at most.
    qsizetype dlugosc = t.size();
    // Shortens one character at a time from the end, measuring at each step; trimming keeps the
    // ellipsis off a trailing space.
    while (dlugosc > 0 && szerokosc(t.left(dlugosc).trimmed() + wielokropek) > najwiecej)
        --dlugosc;
    // Empty when not even the ellipsis alone fits.
    return dlugosc > 0 ? t.left(dlugosc).trimmed() + wielokropek : QString();
}

void CelPaintera::wypelnij(const QRectF &twips, const QColor &color)
{
    if (!m_painter)
        return;
    const QRectF r(QPointF(naUrzadzenieX(twips.left()), naUrzadzenieY(twips.top())),
                   QPointF(naUrzadzenieX(twips.right()), naUrzadzenieY(twips.bottom())));
    m_painter->fillRect(r, color);
}

void CelPaintera::Print(const QString &text)
{
    if (!m_painter)
        return;
    const QFontMetricsF fm(m_painter->font(), m_painter->device());
    const double skala = m_zmniejszenie / m_skalaTekstu;
    m_painter->save();
    m_painter->translate(naUrzadzenieX(m_pozycja.x()),
                         naUrzadzenieY(m_pozycja.y()) + fm.ascent() * skala);
    m_painter->scale(skala, skala);
    m_painter->drawText(QPointF(0, 0), text);
    m_painter->restore();
    // Like a new line: x returns to 0, and y moves down one line height in twips.
    m_pozycja = QPointF(0, m_pozycja.y() + fm.height() * skala * 1440.0 / m_dpiY);
}

namespace
{
// Shrinks or cuts a text too wide for the bound and moves it inside; false when the bound takes
// no part of it (its line lies outside the bound's height, or no room is left).
bool wGranicy(const QRectF &g, double x, double gora, int align, QString &text, double &w,
              double &lewa, CelWydruku &target, bool &zmniejszony)
{
    // Half a twip: what rounding leaves of a text placed exactly at an edge.
    const double luz = 0.5;
    const double h = target.TextHeight(text);
    // The whole line height must lie within the bound's height, give or take the slack.
    if (g.isEmpty() || gora < g.top() - luz || gora + h > g.bottom() + luz)
        return false;
    double od = std::max(lewa, g.left());
    double doo = g.right();
    // Centred text may use the whole bound width; right-aligned text has the room from the bound's
    // left edge to its own right edge; any other alignment has the room from its own left edge.
    if (align == 1) {
        od = g.left();
    } else if (align == 2) {
        od = g.left();
        doo = std::min(lewa + w, g.right());
    }
    const double miejsce = doo - od;
    if (miejsce <= luz)
        return false;
    if (w > miejsce + luz) {
        // Shrinks just enough to fit, but never below the target's smallest shrink.
        target.ustawZmniejszenie(std::max(target.najmniejszeZmniejszenie(), miejsce / w));
        zmniejszony = true;
        w = target.TextWidth(text);
        if (w > miejsce + luz) {
            // przytnij adds the half twip back, so the cut text fits the room exactly.
            text = przytnij(text, miejsce - luz,
                            [&target](const QString &t) { return target.TextWidth(t); });
            w = target.TextWidth(text);
        }
    }
    if (align == 1)
        lewa = w >= miejsce ? od : std::clamp(x - w / 2, od, doo - w);
    else if (align == 2)
        lewa = doo - w;
    else
        lewa = od;
    // Text cut to nothing, or given empty, is not drawn.
    return !text.isEmpty();
}
} // namespace

void DrukujTekst(int x, int y, const QString &text, int align, CelWydruku &target, bool whiteBox)
{
    // SkalaWydruku scales the layout coordinates x and y into twips.
    const double z = state().SkalaWydruku;
    QString tekst = text;
    double w = target.TextWidth(tekst);
    double lewa = target.pozycja().x();
    switch (align) {
    case 0:
        lewa = x * z;
        break;
    case 1:
        lewa = x * z - w / 2;
        break;
    case 2:
        lewa = x * z - w;
        break;
    // Any other alignment starts at the target's current x.
    default:
        break;
    }
    const double gora = z * double(y);
    if (!std::isfinite(lewa) || !std::isfinite(gora))
        return;
    bool zmniejszony = false;
    // Restores a shrink made by wGranicy on every way out, including the early returns.
    struct Przywroc {
        CelWydruku &cel;
        bool &zmniejszony;
        ~Przywroc()
        {
            if (zmniejszony)
                cel.ustawZmniejszenie(1);
        }
    } przywroc{target, zmniejszony};
    if (const std::optional<QRectF> g = target.granica()) {
        const bool stoi = wGranicy(*g, x * z, gora, align, tekst, w, lewa, target, zmniejszony);
        // Blank text that is cut or skipped is not reported.
        if ((!stoi || tekst != text) && !text.trimmed().isEmpty()) {
            target.tekstNiecaly();
            if (!stoi)
                target.tekstPominiety();
        }
        if (!stoi)
            return;
    }

    if (whiteBox) {
        // The box and the text share L, w and h, so the box lies under the text at every zoom.
        const double h = target.TextHeight(tekst);
        // The box starts 15 units below y, scaled like y.
        target.wypelnij(QRectF(QPointF(lewa, z * (double(y) + 15)), QPointF(lewa + w, gora + h)),
                        QColor(255, 255, 255));
    }
    target.ustawPozycje(QPointF(lewa, gora));
    target.Print(tekst);
}

void DrukujTekst(int x, int y, const QString &text, int align, QPainter *target, bool whiteBox)
{
    if (!target)
        return;
    // A fresh target for each call: only what the painter itself holds, such as its font and
    // transform, carries over between calls.
    CelPaintera cel(target);
    DrukujTekst(x, y, text, align, cel, whiteBox);
}

} // namespace core
