/*
 * Turns the list on the map into a route table for one vehicle, then lets hand edits work on that
 * table. planuj checks the picked row, the start and the target. It then either collects, keys,
 * sorts, fits and chains the candidates (zbierzIUporzadkuj, methods 1 to 3) or chains the nearest
 * bookings from the picked one (lancuch, method 4). It finishes with one swap pass and an end
 * check. rysunek, etykietuj and the edit functions work only on the resulting TabelaTrasy, and of
 * these only planning sets its load fields.
 */
#include "map/PlanTrasy.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace map
{

namespace
{

// The first of equal distances wins; a farther booking than these is never chosen.
constexpr double kDalekoKolejnosc = 100000; // methods 1 to 3
constexpr double kDalekoLancuch = 10000;    // method 4

// Null gives 0, and so does a value toInt cannot read.
int liczba(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

std::optional<double> wspolrzedna(const QVariant &v)
{
    // A coordinate must be present, numeric and finite; NaN or infinity is refused like a missing
    // one.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<Punkt> punkt(const QVariant &x, const QVariant &y)
{
    const auto px = wspolrzedna(x);
    const auto py = wspolrzedna(y);
    if (!px || !py)
        return std::nullopt;
    return Punkt{*px, *py};
}

WierszTrasy wierszTrasy(const WierszListy &r, int k, const Punkt &p)
{
    // The key is left unset and the row untaken; dodatkowe is carried along but no function here
    // uses it.
    WierszTrasy w;
    w.wiersz = k;
    w.x = p.x;
    w.y = p.y;
    w.miejscowosc = r.miejscowosc;
    w.id = r.id;
    w.co = r.co;
    w.ilosc = liczba(r.ilosc);
    w.dodatkowe = liczba(r.iloscDB) + liczba(r.iloscZ);
    w.wzieta = 0;
    return w;
}

// The fit of one row against the load of its kind; taken rows add to the load.
bool zmiesci(TabelaTrasy &t, WierszTrasy &w)
{
    // A row that does not fit stays untaken and leaves the load unchanged, so a smaller later row
    // may still fit: with 8 seats and 6 taken, 3 persons are refused and 2 then fill the vehicle.
    if (w.osoby()) {
        if (w.ilosc + t.ZajeteMiejsca > t.MiejscaAuta)
            return false;
        t.ZajeteMiejsca += w.ilosc;
    } else {
        if (w.ilosc + t.ZajetePaczki > t.PaczkiAuta)
            return false;
        t.ZajetePaczki += w.ilosc;
    }
    w.wzieta = 1;
    return true;
}

double zaokraglij6(double v)
{
    return std::round(v * 1e6) / 1e6;
}

// Methods 1 to 3.
bool zbierzIUporzadkuj(const DanePlanu &d, const Punkt &S, const Punkt &T, const Odleglosc &odl,
                       TabelaTrasy &t)
{
    // D, the start-target distance, is both the filter radius and the base of the triangle each
    // candidate is keyed by.
    const double D = odl(S, T);
    for (int k = 1; k <= d.lista.size(); ++k) {
        const WierszListy &r = d.lista.at(k - 1);
        const int a1 = liczba(r.a1);
        // Rows of another vehicle are skipped; an a1 of Null or 0 counts as unassigned.
        if (!(r.a1.isNull() || a1 == 0 || a1 == d.idAuta))
            continue;
        const auto p = punkt(r.lx1, r.ly1);
        if (!p)
            continue; // a booking without pick-up coordinates cannot be placed on a route
        const double doCelu = odl(*p, T);
        // Except for Okolica, a booking joins only when it is no farther from the target than the
        // start is; the picked booking lies exactly D from the target and passes.
        if (d.metoda == Metoda::Okolica || D >= doCelu)
            t.wiersze.append(wierszTrasy(r, k, *p));
    }
    if (t.wiersze.isEmpty())
        return false;

    for (WierszTrasy &w : t.wiersze) {
        const Punkt R = w.punkt();
        const double a = odl(S, R);
        const double b = odl(T, R);
        const double s = (a + b + D) / 2;
        // Heron's formula on the triangle start, target, booking, so that h is the booking's
        // distance from the straight line between start and target. A negative product is replaced
        // by 5 before the root.
        double p = s * (s - D) * (s - a) * (s - b);
        if (p < 0)
            p = 5;
        const double pole = std::sqrt(p);
        // With start and target at one point there is no line, and every height is 0.
        const double h = D == 0 ? 0 : zaokraglij6(2 * pole / D);
        switch (d.metoda) {
        case Metoda::WzdluzTrasy:
            w.klucz = h;
            break;
        case Metoda::OkolicaWzdluzTrasy:
            w.klucz = h + a;
            break;
        default:
            w.klucz = a;
            break;
        }
    }
    // The sort is stable, so equal keys keep list order; every row has a key by now.
    std::stable_sort(t.wiersze.begin(), t.wiersze.end(),
                     [](const WierszTrasy &l, const WierszTrasy &r) { return *l.klucz < *r.klucz; });

    // Fitting follows key order, so rows with lower keys get the room first.
    for (WierszTrasy &w : t.wiersze)
        zmiesci(t, w);

    const int n = t.IlePunktow();
    for (int i = 0; i < n - 1; ++i) {
        double najlepsza = kDalekoKolejnosc;
        int jNaj = -1;
        for (int j = i + 1; j < n; ++j) {
            if (t.wiersze.at(j).wzieta != 1)
                continue;
            const double o = odl(t.wiersze.at(i).punkt(), t.wiersze.at(j).punkt());
            if (o < najlepsza) {
                najlepsza = o;
                jNaj = j;
            }
        }
        if (jNaj >= 0)
            std::swap(t.wiersze[i + 1], t.wiersze[jNaj]);
    }
    return true;
}

// Method 4.
void lancuch(const DanePlanu &d, const Punkt &S, const Odleglosc &odl, TabelaTrasy &t)
{
    t.wiersze.append(wierszTrasy(d.lista.at(d.wybranyWiersz - 1), d.wybranyWiersz, S));
    t.wiersze.first().wzieta = 1;
    // Unlike methods 1 to 3, no row is skipped here for its pick-up vehicle.
    for (int k = 1; k <= d.lista.size(); ++k) {
        if (k == d.wybranyWiersz)
            continue;
        const WierszListy &r = d.lista.at(k - 1);
        if (const auto p = punkt(r.lx1, r.ly1))
            t.wiersze.append(wierszTrasy(r, k, *p));
    }
    // The picked booking stays taken even when it alone is more than the vehicle holds.
    WierszTrasy &pierwszy = t.wiersze.first();
    (pierwszy.osoby() ? t.ZajeteMiejsca : t.ZajetePaczki) += pierwszy.ilosc;

    // Each step pulls the nearest remaining row up and then fits it. The first row that does not
    // fit ends the chain and stays untaken below the last stop, like every row after it.
    const int n = t.IlePunktow();
    for (int i = 0; i < n - 1; ++i) {
        double najlepsza = kDalekoLancuch;
        int jNaj = -1;
        for (int j = i + 1; j < n; ++j) {
            const double o = odl(t.wiersze.at(i).punkt(), t.wiersze.at(j).punkt());
            if (o < najlepsza) {
                najlepsza = o;
                jNaj = j;
            }
        }
        if (jNaj < 0)
            break;
        std::swap(t.wiersze[i + 1], t.wiersze[jNaj]);
        if (!zmiesci(t, t.wiersze[i + 1]))
            break;
    }
}

} // namespace

std::optional<Punkt> celPlanu(const WierszListy &wybrany, Metoda metoda, const QVariant &lxP,
                              const QVariant &lyP)
{
    if (metoda == Metoda::Okolica)
        return punkt(wybrany.lx1, wybrany.ly1);
    // Only lxP decides: a set lxP with a missing lyP gives no target rather than the destination.
    if (!lxP.isNull() && lxP.isValid())
        return punkt(lxP, lyP);
    return punkt(wybrany.lx2, wybrany.ly2);
}

Plan planuj(const DanePlanu &d, const Odleglosc &odl)
{
    Plan plan;
    // The capacities are set before any early return, so even a refused plan carries them.
    plan.tabela.MiejscaAuta = d.miejscaAuta;
    plan.tabela.PaczkiAuta = d.paczkiAuta;
    // An out-of-range row, or a missing start or target, leaves wynik at its default BrakCelu.
    if (d.wybranyWiersz < 1 || d.wybranyWiersz > d.lista.size())
        return plan;
    const WierszListy &wybrany = d.lista.at(d.wybranyWiersz - 1);
    const auto start = punkt(wybrany.lx1, wybrany.ly1);
    const auto cel = celPlanu(wybrany, d.metoda, d.lxP, d.lyP);
    if (!start || !cel)
        return plan;
    plan.start = *start;
    plan.cel = *cel;

    TabelaTrasy &t = plan.tabela;
    // Method 4 never yields BrakKandydatow.
    if (d.metoda == Metoda::DoNajblizszego) {
        lancuch(d, *start, odl, t);
    } else if (!zbierzIUporzadkuj(d, *start, *cel, odl, t)) {
        plan.wynik = WynikPlanu::BrakKandydatow;
        return plan;
    }

    const int n = t.IlePunktow();
    auto p = [&](int wiersz) { return t.wiersze.at(wiersz - 1).punkt(); };
    // One left-to-right pass over all lines, taken or not: for rows i to i+3 it swaps the middle
    // two when that shortens the two outer legs. Points on a line at 0, 2, 1, 3 give 2+2=4 against
    // 1+1=2, so the order becomes 0, 1, 2, 3.
    if (n > 3) {
        for (int i = 1; i <= n - 3; ++i)
            if (odl(p(i), p(i + 1)) + odl(p(i + 2), p(i + 3)) >
                odl(p(i), p(i + 2)) + odl(p(i + 1), p(i + 3)))
                std::swap(t.wiersze[i], t.wiersze[i + 1]);
    }
    if (n > 2) {
        // k counts the taken rows; when row k-2 lies nearer row k than row k-1, rows k-1 and k
        // change places.
        const int k = int(std::count_if(t.wiersze.cbegin(), t.wiersze.cend(),
                                        [](const WierszTrasy &w) { return w.wzieta == 1; }));
        if (k >= 3 && odl(p(k - 2), p(k - 1)) > odl(p(k - 2), p(k)))
            std::swap(t.wiersze[k - 2], t.wiersze[k - 1]);
    }
    plan.wynik = WynikPlanu::Zaplanowano;
    return plan;
}

void etykietuj(TabelaTrasy &t, const QVector<PunktTrasy> &punkty)
{
    for (const PunktTrasy &pt : punkty) {
        for (WierszTrasy &w : t.wiersze) {
            if (w.wiersz != pt.wiersz)
                continue;
            // Positive places get a leading space: place 7 gives " 7. " before the town, while
            // place 0 or below gets no space. A Null town leaves the label ending in ". ".
            const QString pozycja =
                pt.pozycja > 0 ? QLatin1Char(' ') + QString::number(pt.pozycja)
                               : QString::number(pt.pozycja);
            w.etykieta = pozycja + QStringLiteral(". ") + w.miejscowosc.toString();
            break;
        }
    }
}

Rysunek rysunek(const TabelaTrasy &t, const Odleglosc &odl)
{
    Rysunek r;
    const int n = t.IlePunktow();
    // The loads are summed afresh from the taken rows, not read from the table's fields, so hand
    // edits show in them.
    for (const WierszTrasy &w : t.wiersze) {
        const bool wzieta = w.wzieta == 1;
        r.wzieta.append(wzieta);
        r.tenSamoMiasto.append(false);
        r.etykiety.append(w.etykieta);
        if (wzieta) {
            (w.osoby() ? r.ZajeteMiejsca : r.ZajetePaczki) += w.ilosc;
            r.przystanki.append(w.punkt());
        }
    }
    // A stop left out is marked when a taken stop of its town stands above it.
    for (int i = 0; i < n - 1; ++i) {
        const WierszTrasy &wi = t.wiersze.at(i);
        // Only a taken row with a town marks others. A Null town neither marks nor is marked,
        // while two empty non-Null towns match.
        if (wi.wzieta != 1 || wi.miejscowosc.isNull())
            continue;
        for (int j = i + 1; j < n; ++j) {
            const WierszTrasy &wj = t.wiersze.at(j);
            if (wj.wzieta == 0 && !wj.miejscowosc.isNull() &&
                wj.miejscowosc.toString() == wi.miejscowosc.toString())
                r.tenSamoMiasto[j] = true;
        }
    }
    // With fewer than two stops the length stays 0.
    for (int k = 0; k + 1 < r.przystanki.size(); ++k)
        r.dlugosc += odl(r.przystanki.at(k), r.przystanki.at(k + 1));
    return r;
}

QString tekstDlugosci(double km)
{
    // QLocale() is the default locale, so the decimal sign follows the program's locale setting.
    return QStringLiteral("Trasa = ") + QLocale().toString(km, 'f', 1) + QStringLiteral(" km");
}

QString tekstZaladunku(const TabelaTrasy &t)
{
    return QStringLiteral("[%1/%2] [%3/%4]")
        .arg(t.ZajeteMiejsca)
        .arg(t.MiejscaAuta)
        .arg(t.ZajetePaczki)
        .arg(t.PaczkiAuta);
}

bool przelaczPrzystanek(TabelaTrasy &t, int linia)
{
    if (linia < 0 || linia >= t.IlePunktow())
        return false;
    WierszTrasy &w = t.wiersze[linia];
    // Neither taking a stop out nor taking one in changes ZajeteMiejsca or ZajetePaczki.
    if (w.wzieta == 1) {
        w.wzieta = 0;
        return true;
    }
    // With 8 seats and 7 persons taken, a stop of 4 persons is admitted and the load becomes 11;
    // once 8 are taken, no stop of persons is admitted.
    int zaladunek = 0;
    for (const WierszTrasy &inny : std::as_const(t.wiersze))
        if (inny.wzieta == 1 && inny.osoby() == w.osoby())
            zaladunek += inny.ilosc;
    // The stop's own quantity is not counted: the last one taken in may overfill the vehicle.
    if (zaladunek >= (w.osoby() ? t.MiejscaAuta : t.PaczkiAuta))
        return false;
    w.wzieta = 1;
    return true;
}

bool przesunWGore(TabelaTrasy &t, int linia)
{
    // The first line never moves and nothing goes above it.
    if (linia < 2 || linia >= t.IlePunktow() || t.wiersze.at(linia).wzieta != 1)
        return false;
    // Only a taken row moves, and the row it swaps with may be untaken.
    std::swap(t.wiersze[linia - 1], t.wiersze[linia]);
    return true;
}

bool przesunWDol(TabelaTrasy &t, int linia)
{
    if (linia < 1 || linia >= t.IlePunktow() - 1 || t.wiersze.at(linia).wzieta != 1)
        return false;
    std::swap(t.wiersze[linia], t.wiersze[linia + 1]);
    return true;
}

} // namespace map
