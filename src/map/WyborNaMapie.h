#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>

#include <optional>

// The decisions of a pick on the map apart from the window: what the picked booking needs in a
// vehicle and the caption of the manual panel, where a floating panel opens beside the pointer,
// and reading the picked booking.
namespace map
{

// What a booking needs in a vehicle (PotrzebneMiejsca, PotrzebnePaczki) and the caption Label2.
struct Ilosci {
    int miejsca = 0;
    int paczki = 0;
    bool osoby = true; // Co "O"; anything else is parcels
    QString opis;      // "x 3 + B x 1", "x 2 + DP x 2", "x 4"
};
// Persons add their extra luggage (B2P 1) and animals (Z2P 1) as parcel units; parcels count
// their over-weight parcels times P2P, and parcels without a count carry those units as their
// count. An empty count is 0.
Ilosci ilosciZgloszenia(const QString &co, const QVariant &ilosc, const QVariant &iloscDB,
                        const QVariant &iloscZ, int b2p, int z2p, int p2p);

// The floating panels of the map window.
enum class RodzajPanelu { Kolejnosc /* Picture1 */, Przydzial /* Picture2 */, Planowanie /* Picture3 */ };
// Where a panel of size `panel` opens for the pointer at `mysz`; every value in twips of the map
// window: `dolMapy` is the bottom edge of the map control, `okno` the window's outer size.
QPoint polozeniePanelu(RodzajPanelu ktory, QSize panel, QPoint mysz, int dolMapy, QSize okno);

// The columns of a picked booking that the pick and the planner read.
struct ZgloszenieNaMapie {
    int id = 0;
    QString co;
    QVariant ilosc, iloscDB, iloscZ;
    QVariant grupa; // A
    QVariant lokalizacja1, lokalizacja2;
    QVariant lx1, ly1, lx2, ly2;
    QVariant a1;           // the pick-up vehicle
    QVariant miejscowosc1; // the pick-up town
};
// Reads booking `id` from the main database or the day database; none when it cannot be read.
std::optional<ZgloszenieNaMapie> czytajZgloszenie(int id, bool zBazyDnia);

} // namespace map
