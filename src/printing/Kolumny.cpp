/*
 * Fits list rows to a printer's paper. ulozWKolumnie decides, for each text, whether shrinking is
 * enough or wrapping is needed. PisarzWierszy either draws rows or only measures them through the
 * same calls, depending on rysuje, and dopasuj runs the caller's layout again at smaller scales
 * until the rows fit without any text falling below kCzytelnyRozmiar. podzialNaDrukarce runs that
 * layout sheet by sheet on probaWydruku's trial file to split pages into sheets, and
 * ostrzezenieListy turns the resulting PodzialStron into one message. m_najmniejszy links tekst to
 * dopasuj: tekst lowers it, and each measuring pass resets it.
 */
#include "printing/Kolumny.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"
#include "core/PapierDrukarki.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Obrazki.h"

#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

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
            // A letter starts a new piece when adding it would overflow; every piece keeps at
            // least one letter, so a letter wider than the column stands alone.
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
                             const std::function<double(const QString &)> &miara,
                             double najmniejsza)
{
    TekstWKolumnie t;
    const double w = miara(tekst);
    // A width of zero or less cannot be fitted, so the text stays whole at full size.
    if (w <= szerokosc || szerokosc <= 0) {
        t.linie << tekst;
        return t;
    }
    // Shrinking alone is enough when the text fits at the least size: a text 120 wide in a column
    // 100 wide gives 120 × 0.8 = 96 ≤ 100, so czesc = 100/120 ≈ 0.83 on one line.
    if (w * najmniejsza <= szerokosc) {
        t.linie << tekst;
        t.czesc = szerokosc / w;
        return t;
    }
    // Otherwise the least size is used and the text is wrapped: with a column 100 wide and
    // najmniejsza 0.8, lines are measured against 125 at full size.
    t.czesc = najmniejsza;
    // Measured at the full size against the column widened by as much as the text shrinks.
    const double szer = szerokosc / najmniejsza;
    QString linia;
    for (const QString &slowo : slowaWKolumnie(tekst, szer, miara)) {
        const QString dalej = linia.isEmpty() ? slowo : linia + QLatin1Char(' ') + slowo;
        // A word joins the current line unless that line already has a word and would overflow, so
        // no line starts empty.
        if (!linia.isEmpty() && miara(dalej) > szer) {
            t.linie << linia;
            linia = slowo;
        } else {
            linia = dalej;
        }
    }
    // A text made only of blanks yields no words; an empty line is still added so linie is never
    // empty, which tekst relies on through constLast.
    if (!linia.isEmpty() || t.linie.isEmpty())
        t.linie << linia;
    return t;
}

void PisarzWierszy::rozmiar(double punkty)
{
    m_punkty = punkty;
    // The font follows both the zoom and the skala being tried, so each measuring pass wraps at
    // that pass's size.
    m_cel.ustawRozmiarCzcionki(punkty * m_z * skala);
}

void PisarzWierszy::pogrub(bool b)
{
    m_cel.ustawPogrubienie(b);
}

double PisarzWierszy::szerokosc(const QString &t)
{
    // Divided by the zoom, so widths are page twips at zoom 1 whatever zoom the target uses.
    return m_cel.TextWidth(t) / m_z;
}

int PisarzWierszy::dopasuj(double miejsce, const std::function<QVector<double>()> &uloz,
                           bool wszystkie)
{
    // Nothing is drawn during the measuring passes; rysuje is turned back on only at the end.
    rysuje = false;
    // A hundredth of a point: what rounding leaves of a text made exactly the readable size.
    constexpr double kLuz = 0.01;
    // Each pass resets the smallest-text record, so czytelne judges only the pass just run.
    const auto zmierz = [&](double s) {
        skala = s;
        m_najmniejszy = std::numeric_limits<double>::infinity();
        return uloz();
    };
    const auto czytelne = [&] { return m_najmniejszy >= kCzytelnyRozmiar - kLuz; };
    // How many rows, from the first, end within the room at the scale s.
    const auto mieszczace = [&](const QVector<double> &konce, double s) {
        qsizetype n = 0;
        while (n < konce.size() && konce.at(n) * s <= miejsce)
            ++n;
        return int(n);
    };
    double s = 1;
    QVector<double> konce = zmierz(s);
    const int wiersze = int(konce.size());
    m_czytelne = czytelne();
    // Smaller texts wrap less: each step is measured again. A paper on which the texts are
    // too small already at their size gets them at that size, the largest it can.
    constexpr double kKrok = 0.05;
    // Shrinks by 0.05 while every text stays readable and some rows still overflow; s never goes
    // below 0.05. A step that makes a text unreadable is measured but not kept.
    while (m_czytelne && mieszczace(konce, s) < wiersze && s - kKrok > kKrok / 2) {
        QVector<double> mniejsze = zmierz(s - kKrok);
        if (!czytelne())
            break;
        s -= kKrok;
        konce = std::move(mniejsze);
    }
    int ile = mieszczace(konce, s);
    // When too few rows fit: with wszystkie, the last row's end sets the scale for all rows,
    // otherwise the first row alone; rows ending at 12000 twips with miejsce 9000 give s = 0.75,
    // marked as unreadable.
    if ((wszystkie && ile < wiersze) || (ile == 0 && wiersze > 0)) {
        // Rows that must stand on this page, drawn as much smaller as it takes.
        ile = wszystkie ? wiersze : 1;
        // A zero end would mean dividing by zero; s then keeps its value.
        if (konce.at(ile - 1) > 0)
            s = miejsce / konce.at(ile - 1);
        m_czytelne = false;
    }
    skala = s;
    rysuje = true;
    return ile;
}

double skalaPapieru(const core::CelPaintera &cel)
{
    // The world transform's horizontal factor m11 is taken as the paper scale; with no painter the
    // scale is 1.
    return cel.painter() ? cel.painter()->worldTransform().m11() : 1;
}

double rozmiarCzytelny(const core::CelPaintera &cel, double punkty)
{
    const double s = skalaPapieru(cel);
    // A page drawn at half size on the paper turns 10 pt into max(10, 6 / 0.5) = 12 pt; a scale of
    // zero or less leaves the size as it is.
    return s > 0 ? std::max(punkty, kCzytelnyRozmiar / s) : punkty;
}

PodzialStron::PodzialStron(int strony)
{
    // Sheet s is the whole of page s: from row 0, ile -1.
    for (int s = 1; s <= strony; ++s)
        m_arkusze.append(Arkusz{s, 0, -1});
}

void PodzialStron::dodaj(const Arkusz &a, const QStringList &niecale)
{
    m_arkusze.append(a);
    const int nr = int(m_arkusze.size());
    // Each line is kept once, in the order first seen, with each sheet number listed once for it.
    for (const QString &linia : niecale) {
        auto it = std::find_if(m_niecale.begin(), m_niecale.end(),
                               [&](const Niecala &n) { return n.linia == linia; });
        if (it == m_niecale.end())
            m_niecale.append(Niecala{linia, {nr}});
        else if (!it->arkusze.contains(nr))
            it->arkusze.append(nr);
    }
}

void liniaArkusza(core::CelPaintera &cel, UlozenieArkusza *u, const QString &co,
                  const std::function<void()> &rysuj)
{
    const int przed = cel.niecaleTeksty();
    rysuj();
    // A line counts as not printed whole when drawing it raised the target's count of incomplete
    // texts.
    if (u && cel.niecaleTeksty() != przed && !u->niecale.contains(co))
        u->niecale << co;
}

Arkusz PodzialStron::arkusz(int nr) const
{
    if (nr >= 1 && nr <= m_arkusze.size())
        return m_arkusze.at(nr - 1);
    // Outside the division, page nr is returned as one whole sheet, the same as the
    // one-sheet-per-page division gives.
    return Arkusz{nr, 0, -1};
}

PodzialStron podzialNaDrukarce(
    const QString &drukarka, int strony,
    const std::function<UlozenieArkusza(core::CelPaintera &, const Arkusz &)> &uloz)
{
    // With no pages, no trial print is run.
    if (strony <= 0)
        return PodzialStron(strony);
    PodzialStron podzial;
    Arkusz nastepny{1, 0, -1};
    const bool wydrukowano = probaWydruku(
        drukarka, QString(), QPageLayout::Portrait, DokumentDrukarki::Poczatek::ObszarWydruku,
        [&](core::CelPaintera &cel) {
            // Each call lays out one sheet starting from nastepny; page 2 with 30 rows, 18 of
            // which fit, gives the sheets (2, 0, 18) and then (2, 18, -1) if the rest fit.
            const Arkusz a = nastepny;
            const UlozenieArkusza u = uloz(cel, a);
            podzial.nieczytelne = podzial.nieczytelne || !u.czytelne;
            // A page's last sheet is stored with ile -1, meaning all the remaining rows.
            podzial.dodaj(Arkusz{a.strona, a.od, u.koniec ? -1 : u.ile}, u.niecale);
            // A sheet that ends its page, or fits no row at all, moves on to the next page, so a
            // row that never fits cannot repeat forever.
            nastepny = u.koniec || u.ile <= 0 ? Arkusz{a.strona + 1, 0, -1}
                                              : Arkusz{a.strona, a.od + u.ile, -1};
            // Returning false after the last page stops probaWydruku's loop.
            return nastepny.strona <= strony;
        });
    // With no trial print, each page takes one sheet, whatever the callback had gathered.
    return wydrukowano ? podzial : PodzialStron(strony);
}

QString komunikatMalegoPapieru(const QString &dokument, const QString &drukarka)
{
    // Names the queue's own paper as core::papierKolejki gives it, with its size in millimetres
    // formatted for the current locale.
    const QPageSize papier = core::papierKolejki(QPrinterInfo::printerInfo(drukarka)).papier;
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    const QLocale l;
    return QStringLiteral("Papier drukarki %1 (%2, %3 x %4 mm) jest za mały na %5: część tekstu "
                          "będzie na nim mniejsza niż %6 pkt.")
        .arg(drukarka, papier.name(), l.toString(mm.width(), 'f', 1),
             l.toString(mm.height(), 'f', 1), dokument, l.toString(kCzytelnyRozmiar));
}

namespace
{
// Sheet numbers as the operator reads them: runs of three or more joined ("1-13, 15").
QString numeryArkuszy(const QList<int> &nr)
{
    QStringList out;
    for (qsizetype i = 0; i < nr.size();) {
        qsizetype j = i;
        // Extends the run while each number is one more than the last; runs of two are written
        // separately, so 1, 2, 3, 5, 6 becomes "1-3, 5, 6".
        while (j + 1 < nr.size() && nr.at(j + 1) == nr.at(j) + 1)
            ++j;
        if (j - i >= 2)
            out << QStringLiteral("%1-%2").arg(nr.at(i)).arg(nr.at(j));
        else
            for (qsizetype k = i; k <= j; ++k)
                out << QString::number(nr.at(k));
        i = j + 1;
    }
    return out.join(QStringLiteral(", "));
}
} // namespace

QString ostrzezenieListy(const QString &dokument, const QString &tytul, const QString &drukarka,
                         const PodzialStron &podzial)
{
    QStringList zdania;
    // At most two sentences, joined by a carriage return; with neither one the warning is empty,
    // and the caller shows nothing.
    if (podzial.nieczytelne)
        zdania << komunikatMalegoPapieru(dokument, drukarka);
    if (!podzial.niecale().isEmpty()) {
        QStringList linie;
        for (const PodzialStron::Niecala &n : podzial.niecale())
            linie << QStringLiteral("%1 (%2 %3 z %4)")
                         .arg(n.linia,
                              n.arkusze.size() == 1 ? QStringLiteral("arkusz")
                                                    : QStringLiteral("arkusze"),
                              numeryArkuszy(n.arkusze))
                         .arg(podzial.ilosc());
        zdania << QStringLiteral("Na drukarce %1 wydruk „%2” nie zmieści się w całości - nie "
                                 "zostaną wydrukowane lub zostaną skrócone: %3.")
                      .arg(drukarka, tytul, linie.join(QStringLiteral("; ")));
    }
    return zdania.join(QLatin1Char('\r'));
}

double PisarzWierszy::tekst(double x, double y, double szer, const QString &t, int align,
                            bool bialo, double *koniec)
{
    const TekstWKolumnie k =
        ulozWKolumnie(t, szer, [this](const QString &s) { return szerokosc(s); });
    // A text on one line keeps the full line height; wrapped lines step at the reduced size.
    const double krok = krokLinii(k, wysokoscLinii());
    // Records the size on the paper as points × shrink × skala × paper scale: 10 pt at 0.8 with
    // skala 0.9 and paper scale 1 gives 7.2; empty texts are left out.
    if (!t.isEmpty())
        m_najmniejszy = std::min(m_najmniejszy, m_punkty * k.czesc * skala * skalaPapieru(m_cel));
    // The anchor passed on for drawing: the column's left edge, its centre, or its right edge.
    const double punkt = align == 1 ? x + szer / 2 : align == 2 ? x + szer : x;
    if (koniec) {
        // The end is also computed while only measuring, so callers can place what follows the
        // text.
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
        // Each text starts at its design line or below the text above, whichever is lower: with
        // linia 210 and a first text that ends at 378, the second starts at 378, not 210.
        const double yi = std::max(dol, y + double(i) * linia);
        // An empty text is not drawn but still takes up one line.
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
    // Pictures, like lines, draw nothing while rysuje is false; only tekst results feed the
    // measuring.
    if (!rysuje)
        return;
    const QPointF p = naStrone(r.x(), r.y());
    // Position and size are scaled by skala towards gora, then by the zoom.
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
