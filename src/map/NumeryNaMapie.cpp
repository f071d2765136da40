#include "map/NumeryNaMapie.h"

#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapaPomoc.h"
#include "map/Route.h"

namespace map
{

namespace
{

// Where the leading number of a note starts and ends; an empty span when there is none.
std::pair<qsizetype, qsizetype> zakresNumeru(const QString &notatka)
{
    qsizetype p = 0;
    while (p < notatka.size() && notatka.at(p) == QLatin1Char(' '))
        ++p;
    qsizetype k = p;
    while (k < notatka.size() && notatka.at(k).isDigit() && k - p < 9)
        ++k;
    return {p, k};
}

} // namespace

int numerNotatki(const QString &notatka)
{
    const auto [p, k] = zakresNumeru(notatka);
    return k > p ? notatka.mid(p, k - p).toInt() : 0;
}

QString zmienNumerNotatki(const QString &notatka, int numer)
{
    const auto [p, k] = zakresNumeru(notatka);
    if (k == p)
        return notatka;
    QString s = notatka;
    return s.replace(p, k - p, QString::number(numer));
}

bool zamienPrzystankiNaMapie(int wiersz, int kierunek)
{
    MapControl *mp = kontrolkaMapy();
    if (!mp || wiersz <= 0 || (kierunek != -1 && kierunek != 1))
        return false;
    Map *m = mp->ActiveMap();
    const int drugi = wiersz + kierunek;
    const auto zamien = [&](int numer) {
        return numer == wiersz ? drugi : numer == drugi ? wiersz : numer;
    };

    MapWaypoint *przesuwany = nullptr;
    MapWaypoint *sasiad = nullptr;
    for (MapWaypoint *w : m->Route()->Waypoints()->items()) {
        const int n = numerNotatki(w->Name());
        if (n == wiersz && !przesuwany)
            przesuwany = w;
        else if (n == drugi && !sasiad)
            sasiad = w;
    }
    for (MapWaypoint *w : m->Route()->Waypoints()->items()) {
        const int n = numerNotatki(w->Name());
        if (n == wiersz || n == drugi)
            w->setName(zmienNumerNotatki(w->Name(), zamien(n)));
    }
    for (MapDataSet *set : m->DataSets()->sets()) {
        for (MapPushpin *p : set->pushpins()) {
            const int n = numerNotatki(p->Note());
            if (n == wiersz || n == drugi)
                p->setNote(zmienNumerNotatki(p->Note(), zamien(n)));
        }
    }
    // A neighbour without a waypoint (its place was not found) leaves the route's order, which
    // already follows the list; otherwise the two stops change places in the route.
    return przesuwany && sasiad &&
           przesuwany->MoveWaypoint(kierunek < 0 ? MapWaypoint::kEarlier : MapWaypoint::kLater);
}

} // namespace map
