#include "core/DrukujTekst.h"

#include "core/CoreState.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace core
{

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
    if (m_dpiX <= 0)
        m_dpiX = 96;
    if (m_dpiY <= 0)
        m_dpiY = 96;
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
    if (!(px > 0) || !std::isfinite(px)) {
        m_painter->setFont(f);
        return;
    }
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
    pen.setWidthF(qMax(0.0, m_gruboscLinii) * m_dpiX / 1440.0);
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
    return fm.horizontalAdvance(text) / m_skalaTekstu * 1440.0 / m_dpiX;
}

double CelPaintera::TextHeight(const QString &)
{
    if (!m_painter)
        return 0;
    const QFontMetricsF fm(m_painter->font(), m_painter->device());
    return fm.height() / m_skalaTekstu * 1440.0 / m_dpiY;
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
    m_painter->save();
    m_painter->translate(naUrzadzenieX(m_pozycja.x()),
                         naUrzadzenieY(m_pozycja.y()) + fm.ascent() / m_skalaTekstu);
    m_painter->scale(1 / m_skalaTekstu, 1 / m_skalaTekstu);
    m_painter->drawText(QPointF(0, 0), text);
    m_painter->restore();
    m_pozycja = QPointF(0, m_pozycja.y() + fm.height() / m_skalaTekstu * 1440.0 / m_dpiY);
}

void DrukujTekst(int x, int y, const QString &text, int align, CelWydruku &target, bool whiteBox)
{
    const double z = state().SkalaWydruku;
    const double w = target.TextWidth(text);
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
    default:
        break;
    }
    const double gora = z * double(y);
    if (!std::isfinite(lewa) || !std::isfinite(gora))
        return;

    if (whiteBox) {
        // The box and the text share L, w and h, so the box lies under the text at every zoom.
        const double h = target.TextHeight(text);
        target.wypelnij(QRectF(QPointF(lewa, z * (double(y) + 15)), QPointF(lewa + w, gora + h)),
                        QColor(255, 255, 255));
    }
    target.ustawPozycje(QPointF(lewa, gora));
    target.Print(text);
}

void DrukujTekst(int x, int y, const QString &text, int align, QPainter *target, bool whiteBox)
{
    if (!target)
        return;
    CelPaintera cel(target);
    DrukujTekst(x, y, text, align, cel, whiteBox);
}

} // namespace core
