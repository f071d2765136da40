/*
 * Lays out the heading line of a page by placing the title between the label and the right-hand
 * text, shifting it right only when the label would reach it, then trimming the label to the room
 * left. The caller's measure gives every width, so the same layout works for any font.
 */
#include "printing/NaglowekStrony.h"

#include "core/DrukujTekst.h"

#include <QtGlobal>

#include <algorithm>

namespace printing
{

namespace
{
// The least room between two texts of the heading line: about a blank and a half in 14 points.
constexpr double kOdstep = 200;
} // namespace

QString przytnijTekst(const QString &t, double najwiecej, const MiaraTekstu &szerokosc)
{
    return core::przytnij(t, najwiecej, szerokosc);
}

NaglowekStrony ulozNaglowek(const QString &etykieta, const QString &tytul, const QString &prawy,
                            const MiaraTekstu &szerokosc)
{
    NaglowekStrony n;
    // With no right text the label and title may run to the full width of 10000 twips.
    const double poczatekPrawego = prawy.isEmpty() ? 10000 : 10000 - szerokosc(prawy);
    double koniecEtykiety = poczatekPrawego - kOdstep;
    if (!tytul.isEmpty()) {
        const double w = szerokosc(tytul);
        double lewy = 5000 - w / 2;
        const double zaEtykieta = szerokosc(etykieta) + kOdstep;
        // Example: a 2000-wide title starts at 4000, and a 4500-wide label needs 4700, so the
        // title moves to 4700; with the right text starting at 6000 it could only go to 3800, and
        // max keeps it at 4000.
        if (zaEtykieta > lewy)
            lewy = std::max(lewy, std::min(zaEtykieta, poczatekPrawego - kOdstep - w));
        n.srodekTytulu = qRound(lewy + w / 2);
        koniecEtykiety = lewy - kOdstep;
    }
    n.etykieta = przytnijTekst(etykieta, koniecEtykiety, szerokosc);
    return n;
}

} // namespace printing
