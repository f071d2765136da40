#pragma once

#include <QString>

#include <functional>

namespace printing
{

// A text's width in twips at zoom 1, in the font the heading line is drawn in.
using MiaraTekstu = std::function<double(const QString &)>;

// The heading line of a passenger-list page and of a section of the route picture: the vehicle's
// label from x 0, a title centred on x 5000 (none when empty) and a text ending at x 10000 (the
// date or the foreign-order heading), all in one font. A long label (a driver's name in it) must
// not run into the title: the title moves right as far as the right text lets it, and a label
// that still does not fit is elided with "…".
struct NaglowekStrony {
    QString etykieta;        // the label as drawn
    int srodekTytulu = 5000; // the x the title is centred on
};

NaglowekStrony ulozNaglowek(const QString &etykieta, const QString &tytul, const QString &prawy,
                            const MiaraTekstu &szerokosc);

// The text, or its beginning followed by "…", no wider than `najwiecej` twips.
QString przytnijTekst(const QString &t, double najwiecej, const MiaraTekstu &szerokosc);

} // namespace printing
