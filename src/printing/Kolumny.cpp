#include "printing/Kolumny.h"

#include "core/DrukujTekst.h"
#include "printing/Obrazki.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace printing
{

namespace
{

// The text's words, each wider than `szer` broken between its letters.
QStringList slowaWKolumnie(const QString &tekst, double szer,
                           const std::function<double(const QString &)> &miara)
{
    QStringList out;
    for (const QString &slowo : tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (miara(slowo) <= szer) {
            out << slowo;
            continue;
        }
        QString kawalek;
        for (const QChar c : slowo) {
            if (!kawalek.isEmpty() && miara(kawalek + c) > szer) {
                out << kawalek;
                kawalek.clear();
            }
            kawalek += c;
        }
        if (!kawalek.isEmpty())
            out << kawalek;
    }
    return out;
}

} // namespace

TekstWKolumnie ulozWKolumnie(const QString &tekst, double szerokosc,
                             const std::function<double(const QString &)> &miara)
{
    TekstWKolumnie t;
    const double w = miara(tekst);
    if (w <= szerokosc || szerokosc <= 0) {
        t.linie << tekst;
        return t;
    }
    if (w * kNajmniejszyTekst <= szerokosc) {
        t.linie << tekst;
        t.czesc = szerokosc / w;
        return t;
    }
    t.czesc = kNajmniejszyTekst;
    // Measured at the full size against the column widened by as much as the text shrinks.
    const double szer = szerokosc / kNajmniejszyTekst;
    QString linia;
    for (const QString &slowo : slowaWKolumnie(tekst, szer, miara)) {
        const QString dalej = linia.isEmpty() ? slowo : linia + QLatin1Char(' ') + slowo;
        if (!linia.isEmpty() && miara(dalej) > szer) {
            t.linie << linia;
            linia = slowo;
        } else {
            linia = dalej;
        }
    }
    if (!linia.isEmpty() || t.linie.isEmpty())
        t.linie << linia;
    return t;
}

void PisarzWierszy::rozmiar(double punkty)
{
    m_punkty = punkty;
    m_cel.ustawRozmiarCzcionki(punkty * m_z * skala);
}

void PisarzWierszy::pogrub(bool b)
{
    m_cel.ustawPogrubienie(b);
}

double PisarzWierszy::szerokosc(const QString &t)
{
    return m_cel.TextWidth(t) / m_z;
}

void PisarzWierszy::dopasuj(double miejsce, const std::function<double()> &uloz)
{
    rysuje = false;
    skala = 1;
    // Smaller texts wrap less: each step is measured again.
    constexpr double kKrok = 0.05, kNajmniej = 0.3;
    for (;;) {
        const double wysokosc = uloz() * skala;
        if (wysokosc <= miejsce || wysokosc <= 0)
            break;
        if (skala - kKrok < kNajmniej) {
            skala *= miejsce / wysokosc;
            break;
        }
        skala -= kKrok;
    }
    rysuje = true;
}

double PisarzWierszy::tekst(double x, double y, double szer, const QString &t, int align,
                            bool bialo, double *koniec)
{
    const TekstWKolumnie k =
        ulozWKolumnie(t, szer, [this](const QString &s) { return szerokosc(s); });
    const double krok = krokLinii(k, wysokoscLinii());
    const double punkt = align == 1 ? x + szer / 2 : align == 2 ? x + szer : x;
    if (koniec) {
        const double w = szerokosc(k.linie.constLast()) * k.czesc;
        *koniec = align == 1 ? punkt + w / 2 : align == 2 ? punkt : punkt + w;
    }
    if (rysuje) {
        double yl = y;
        for (const QString &l : k.linie) {
            // Per line: a text the printer's reach shrinks further comes back at its size.
            m_cel.ustawZmniejszenie(k.czesc);
            const QPointF p = naStrone(punkt, yl);
            core::DrukujTekst(int(std::lround(p.x())), int(std::lround(p.y())), l,
                              align == 1 || align == 2 ? align : 0, m_cel, bialo);
            yl += krok;
        }
        m_cel.ustawZmniejszenie(1);
    }
    return y + krok * k.linie.size();
}

double ulozKolumne(double y, double linia, const QStringList &teksty,
                   const std::function<double(double, const QString &)> &tekst)
{
    double dol = y;
    for (qsizetype i = 0; i < teksty.size(); ++i) {
        const double yi = std::max(dol, y + double(i) * linia);
        dol = teksty.at(i).isEmpty() ? yi + linia : tekst(yi, teksty.at(i));
    }
    return dol;
}

double PisarzWierszy::kolumna(double x, double y, double szer, const QStringList &teksty,
                             bool bialo)
{
    return ulozKolumne(y, wysokoscLinii(), teksty, [&](double yi, const QString &t) {
        return tekst(x, yi, szer, t, 0, bialo);
    });
}

void PisarzWierszy::ilosc(const QImage &obrazek, double x, double y, double szer,
                          const QString &liczba)
{
    obraz(obrazek, ikonaLiczby(x, y));
    tekst(x, y, szer, QStringLiteral("x") + liczba);
}

void PisarzWierszy::obraz(const QImage &img, const QRectF &r)
{
    if (!rysuje)
        return;
    const QPointF p = naStrone(r.x(), r.y());
    m_cel.obraz(img, QRectF(p.x() * m_z, p.y() * m_z, r.width() * skala * m_z,
                            r.height() * skala * m_z));
}

void PisarzWierszy::linia(double x1, double y1, double x2, double y2)
{
    if (!rysuje)
        return;
    const QPointF a = naStrone(x1, y1), b = naStrone(x2, y2);
    m_cel.linia(a * m_z, b * m_z);
}


} // namespace printing
