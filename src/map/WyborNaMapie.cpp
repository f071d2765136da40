/*
 * Works out what a booking needs in a vehicle, with the caption, and where a floating panel opens
 * beside the pointer. It also reads a booking's columns from one of two databases. The three
 * functions share no state.
 */
#include "map/WyborNaMapie.h"

#include "core/Database.h"

#include <QSqlQuery>

namespace map
{

namespace
{
int liczba(const QVariant &v)
{
    // Null counts as 0.
    return v.isNull() ? 0 : v.toInt();
}
} // namespace

Ilosci ilosciZgloszenia(const QString &co, const QVariant &ilosc, const QVariant &iloscDB,
                        const QVariant &iloscZ, int b2p, int z2p, int p2p)
{
    Ilosci w;
    // Only exactly "O" means persons; any other value is parcels.
    w.osoby = co == QLatin1String("O");
    w.miejsca = liczba(ilosc);
    if (w.osoby) {
        if (b2p == 1)
            w.paczki += liczba(iloscDB);
        if (z2p == 1)
            w.paczki += liczba(iloscZ);
    } else {
        // Example: Ilosc null, IloscDB 2 and P2P 1 give 2 parcel units. With no count those units
        // become the seats, so the caption is "x 2".
        w.paczki = liczba(iloscDB) * p2p;
        if (w.miejsca == 0 && w.paczki > 0) {
            w.miejsca = w.paczki;
            w.paczki = 0;
        }
    }
    w.opis = QStringLiteral("x ") + QString::number(w.miejsca);
    // Example for persons: Ilosc 3, B2P 1 and IloscDB 1 give "x 3 + B x 1".
    if (w.paczki > 0)
        w.opis += (w.osoby ? QStringLiteral(" + B x ") : QStringLiteral(" + DP x ")) +
                  QString::number(w.paczki);
    return w;
}

QPoint polozeniePanelu(RodzajPanelu ktory, QSize panel, QPoint mysz, int dolMapy, QSize okno)
{
    int lewa = mysz.x() + 300;
    int gora = mysz.y() + 960;
    // The manual and automatic panels may reach up to 960 twips below the map; the stop order
    // panel keeps 960 twips above its bottom.
    if (ktory == RodzajPanelu::Kolejnosc ? gora + panel.height() > dolMapy - 960
                                      : gora + panel.height() - 960 > dolMapy)
        gora = dolMapy - panel.height() - 150;
    if (lewa < 0)
        lewa = 0;
    // The small panels come back only when they would open beyond the window; the automatic
    // panel as soon as its right edge passes it.
    if (ktory == RodzajPanelu::Planowanie ? lewa + panel.width() > okno.width()
                                       : lewa > okno.width())
        lewa = okno.width() - panel.width();
    if (gora < 0)
        gora = 0;
    // Only a top past the window's height is moved back, so the panel's bottom lines up with the
    // window's bottom.
    if (gora > okno.height())
        gora = okno.height() - panel.height();
    return {lewa, gora};
}

std::optional<ZgloszenieNaMapie> czytajZgloszenie(int id, bool zBazyDnia)
{
    QSqlQuery q(zBazyDnia ? core::ConDzien() : core::ConBaza());
    q.setForwardOnly(true);
    // A failed prepare or exec, or no row for the ID, gives no booking.
    if (!q.prepare(QStringLiteral("SELECT Co, Ilosc, IloscDB, IloscZ, A, Lokalizacja1, "
                                  "Lokalizacja2, Lx1, Ly1, Lx2, Ly2, A1, Miejscowosc1 FROM TS_Zgloszenia "
                                  "WHERE ID=?")))
        return std::nullopt;
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    // Columns are read by position, so these indices must follow the order of the SELECT list.
    ZgloszenieNaMapie z;
    z.id = id;
    z.co = q.value(0).toString();
    z.ilosc = q.value(1);
    z.iloscDB = q.value(2);
    z.iloscZ = q.value(3);
    z.grupa = q.value(4);
    z.lokalizacja1 = q.value(5);
    z.lokalizacja2 = q.value(6);
    z.lx1 = q.value(7);
    z.ly1 = q.value(8);
    z.lx2 = q.value(9);
    z.ly2 = q.value(10);
    z.a1 = q.value(11);
    z.miejscowosc1 = q.value(12);
    return z;
}

} // namespace map
