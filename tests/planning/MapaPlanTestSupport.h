#pragma once

// The planning fixture with the real map window over the shipped map data: five outbound
// bookings and one return booking on the planning dates, and short ways to read the map.

#include "PlanowanieTestSupport.h"

#include "../map/MapTestSupport.h"
#include "core/CoreState.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/Shapes.h"
#include "planning/PoleceniaEtapow.h"

#include <QtTest>

#include <cmath>

namespace mapaplan
{
const QDate dD(2025, 3, 10);
const QDate dR(2025, 3, 17);
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");
} // namespace mapaplan

using namespace mapaplan;

class MapaPlanFixture : public PlanFixture
{
public:
    MapaPlanFixture() { maptest::daneMapy(env); }
    ~MapaPlanFixture() { maptest::zamknijMape(); }

    int p = 0, q = 0, r = 0, s = 0, u = 0, v = 0;

    // Five outbound bookings, one return booking; the map window loaded when zMapa.
    //      Co  Lokalizacja1 (A1)          Lokalizacja2 (A2, Lp2)
    //   p  O   Kraków (KR 1)              Gdańsk (0)
    //   q  P   Warszawa (0)               Łódź (Null)
    //   r  O   none                       Kraków (KR 2, 2)
    //   s  O   Xyzzyville (Null)          Warszawa (KR 2, 1)
    //   u  O   Gdańsk, Lx1 1.5 (WX 3)     none (KR 2, Null)
    //   v  O   Łódź (KR 1), return        Warszawa (KR 1)
    bool przygotuj(bool zMapa = true)
    {
        if (!otworz())
            return false;
        if (zMapa) {
            if (!map::zaladujOknoMapy())
                return false;
            mainwindow::mainState().MapaAktywna = true;
        }
        const int k = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        const QVariant brak = QVariant(QMetaType(QMetaType::QString));
        auto z = [&](int lpz, const QString &co, const QVariant &lok1, const QString &m1,
                     const QVariant &a1, const QVariant &lok2, const QString &m2,
                     const QVariant &a2, const QVariant &lp2) {
            return zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", co}, {"Ilosc", 1},
                        {"LpZ", lpz}, {"Lokalizacja1", lok1}, {"Miejscowosc1", m1}, {"A1", a1},
                        {"Lokalizacja2", lok2}, {"Miejscowosc2", m2}, {"A2", a2},
                        {"Lp2", lp2}});
        };
        p = z(1, "O", "Kraków, Polska", "Kraków", kr1, "Gdańsk, Polska", "Gdańsk", 0, nullInt());
        q = z(2, "P", "Warszawa, Polska", "Warszawa", 0, "Łódź, Polska", "Łódź", nullInt(),
              nullInt());
        r = z(3, "O", brak, "Nigdzie", kr2, "Kraków, Polska", "Kraków", kr2, 2);
        s = z(4, "O", "Xyzzyville, Polska", "Xyzzy", nullInt(), "Warszawa, Polska", "Warszawa",
              kr2, 1);
        u = z(5, "O", "Gdańsk, Polska", "Gdańsk", wx3, brak, "Gdańsk", kr2, nullInt());
        if (!wykonaj("UPDATE TS_Zgloszenia SET Lx1=1.5, Ly1=2.5 WHERE ID=?", {u}))
            return false;
        v = zgl({{"IDP", k}, {"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1},
                 {"Lokalizacja1", "Łódź, Polska"}, {"Miejscowosc1", "Łódź"}, {"A1", kr1},
                 {"Lokalizacja2", "Warszawa, Polska"}, {"Miejscowosc2", "Warszawa"},
                 {"A2", kr1}});
        t->SSTab1->setCurrentIndex(1);
        wyjazd(dD);
        powrot(dR);
        env.host().messages.clear();
        return l().wiersze(1).size() == 5 && l().wiersze(3).size() == 1;
    }

    planning::PoleceniaEtapow &pol() { return *planning::PoleceniaEtapow::z(*t); }
    static map::Map &mapa() { return *map::mapState().okno->MP->ActiveMap(); }

    // The notes of the pushpins, in the order they were put on the map.
    static QStringList notatki()
    {
        QStringList n;
        if (map::MapDataSet *set =
                mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (const map::MapPushpin *pin : set->pushpins())
                n << pin->Note();
        return n;
    }
    static const map::MapPushpin *pinezka(const QString &notatka)
    {
        if (map::MapDataSet *set =
                mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (const map::MapPushpin *pin : set->pushpins())
                if (pin->Note() == notatka)
                    return pin;
        return nullptr;
    }
    static QList<const map::MapShape *> ksztalty()
    {
        QList<const map::MapShape *> l;
        map::MapShapes *sh = mapa().Shapes();
        for (int i = 1; i <= sh->Count(); ++i)
            l << sh->Item(i);
        return l;
    }
    // The place the map's search gives for a name.
    static map::MapLocation miejsce(const QString &nazwa) { return mapa().Find(nazwa).Item(1); }
    static bool blisko(const map::MapLocation &a, double lat, double lon)
    {
        return std::abs(a.Latitude() - lat) < 1e-3 && std::abs(a.Longitude() - lon) < 1e-3;
    }
};
