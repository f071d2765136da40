/*
 * Matching works in two steps. rozbierz turns the pattern into a list of Znak tokens, or nothing
 * when the pattern is invalid. Like then walks the text against those tokens and, on a mismatch,
 * backtracks to the last star. pierwszyPasujacy wraps the typed text in stars and tests each row's
 * cell with Like, returning at the first hit, so an invalid pattern gives false or -1.
 */
#include "reports/Like.h"

#include <QAbstractItemModel>
#include <QVector>

#include <optional>

namespace reports
{

namespace
{

// One token of a parsed pattern; rodzaj decides which fields count: litera for Litera, przeczenie
// and zakresy for Lista.
struct Znak {
    enum Rodzaj { Dowolne, Jeden, Cyfra, Litera, Lista } rodzaj = Litera;
    QChar litera;
    bool przeczenie = false;
    QVector<QPair<QChar, QChar>> zakresy;

    // Dowolne falls through to false, but Like tests for stars itself before it calls pasuje, so a
    // star is never matched here.
    bool pasuje(QChar c) const
    {
        switch (rodzaj) {
        case Jeden:
            return true;
        case Cyfra:
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Litera:
            return c == litera;
        case Lista: {
            bool w = false;
            // Ranges are inclusive at both ends, and comparing with przeczenie inverts the result
            // for "[!...]": with "[!0-9]", '5' gives w true against przeczenie true, so no match.
            for (const auto &[od, doZnaku] : zakresy)
                w = w || (c >= od && c <= doZnaku);
            return w != przeczenie;
        }
        case Dowolne:
            break;
        }
        return false;
    }
};

// The pattern as a list of tokens; nothing when it is not valid.
std::optional<QVector<Znak>> rozbierz(const QString &wzorzec)
{
    QVector<Znak> out;
    for (qsizetype i = 0; i < wzorzec.size(); ++i) {
        const QChar c = wzorzec.at(i);
        Znak z;
        if (c == QLatin1Char('*')) {
            // Runs of stars are one star.
            if (!out.isEmpty() && out.last().rodzaj == Znak::Dowolne)
                continue;
            z.rodzaj = Znak::Dowolne;
        } else if (c == QLatin1Char('?')) {
            z.rodzaj = Znak::Jeden;
        } else if (c == QLatin1Char('#')) {
            z.rodzaj = Znak::Cyfra;
        } else if (c == QLatin1Char('[')) {
            // The list ends at the first "]", so "]" can never be a member, while "[" inside a
            // list is a plain member: "[a]b]" is the list "a", then the literals "b" and "]".
            const qsizetype koniec = wzorzec.indexOf(QLatin1Char(']'), i + 1);
            if (koniec < 0)
                return std::nullopt;
            QStringView lista = QStringView(wzorzec).mid(i + 1, koniec - i - 1);
            // i moves onto the "]" so that the loop's ++i continues after it.
            i = koniec;
            // An empty list stands for no character at all.
            if (lista.isEmpty())
                continue;
            z.rodzaj = Znak::Lista;
            if (lista.at(0) == QLatin1Char('!')) {
                z.przeczenie = true;
                lista = lista.mid(1);
            }
            // "a-cx" gives ranges (a,c) and (x,x); in "-a" or "a-" the "-" has no character on
            // both sides, so it becomes a one-character range of itself.
            for (qsizetype j = 0; j < lista.size(); ++j) {
                const QChar od = lista.at(j);
                // A "-" between two characters makes a range; first or last it is itself.
                if (j + 2 < lista.size() && lista.at(j + 1) == QLatin1Char('-')) {
                    const QChar doZnaku = lista.at(j + 2);
                    if (doZnaku < od)
                        return std::nullopt;
                    z.zakresy.append({od, doZnaku});
                    j += 2;
                } else {
                    z.zakresy.append({od, od});
                }
            }
        } else {
            // Every other character, including "-" and a "]" outside a list, matches only itself.
            z.litera = c;
        }
        out.append(z);
    }
    return out;
}

} // namespace

bool Like(const QString &text, const QString &pattern)
{
    const std::optional<QVector<Znak>> p = rozbierz(pattern);
    if (!p)
        return false;
    const QVector<Znak> &w = *p;
    // Greedy matching that goes back to the last star when a token fails.
    qsizetype t = 0, k = 0, gwiazda = -1, odGwiazdy = 0;
    while (t < text.size()) {
        if (k < w.size() && w.at(k).rodzaj != Znak::Dowolne && w.at(k).pasuje(text.at(t))) {
            ++t;
            ++k;
        } else if (k < w.size() && w.at(k).rodzaj == Znak::Dowolne) {
            // A star first tries to match nothing; later failures widen it one character at a
            // time.
            gwiazda = k++;
            odGwiazdy = t;
        } else if (gwiazda >= 0) {
            // Backtrack: the star takes one more character and matching restarts at the token
            // after it. For "abc" against "*c", 'a' and 'b' fail in turn, then 'c' matches.
            k = gwiazda + 1;
            t = ++odGwiazdy;
        } else {
            // A mismatch with no earlier star cannot be realigned.
            return false;
        }
    }
    // Only trailing stars may remain once the text is used up: "ab" against "ab?" leaves '?'
    // unmatched, so false.
    while (k < w.size() && w.at(k).rodzaj == Znak::Dowolne)
        ++k;
    return k == w.size();
}

int pierwszyPasujacy(const QAbstractItemModel &model, int column, const QString &typed,
                     int fromRow)
{
    // The typed text keeps its pattern meaning inside the stars. Empty text gives "**", which
    // collapses to one star and matches the first row checked.
    const QString wzorzec = QLatin1Char('*') + typed + QLatin1Char('*');
    // An invalid pattern returns -1 here without reading any cells.
    if (!rozbierz(wzorzec))
        return -1;
    // A negative fromRow starts at row 0.
    for (int r = qMax(0, fromRow); r < model.rowCount(); ++r) {
        if (Like(model.index(r, column).data().toString(), wzorzec))
            return r;
    }
    return -1;
}

} // namespace reports
