/*
 * Builds the vehicle choice of a booking for one stage. Each vehicle's stage load is read from its
 * per-stage person and parcel arrays by table column and tested against its capacities and the
 * booking's needs. The labels that pass go into a list, with the group's vehicles first when the
 * booking has a group. WypAuta gathers the needs from the shared main state and the KO and KP
 * settings, then replaces Combo1's items with that list.
 */
#include "load/PojazdyZMiejscem.h"

#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"

#include <QComboBox>

namespace load
{

using mainwindow::Pojazd;

namespace
{

// A load column of the vehicle table (4 to 11); empty outside it.
std::optional<int> kolumnaLadunku(const Pojazd &p, int kolumna)
{
    if (kolumna < 4 || kolumna > 11)
        return std::nullopt;
    // Columns pair up by stage, persons even and parcels odd: column 7 gives (7-4)/2 = 1 and,
    // being odd, jednostki[1]; column 10 gives osoby[3].
    const int etap = (kolumna - 4) / 2;
    return kolumna % 2 == 0 ? p.osoby[etap] : p.jednostki[etap];
}

// capacity >= load + need; false when the capacity or the load is empty.
bool miesci(std::optional<int> pojemnosc, std::optional<int> ladunek, int potrzeba)
{
    // Example: capacity 8, load 6 and need 2 fit (8 >= 8); need 3 does not.
    return pojemnosc && ladunek && *pojemnosc >= *ladunek + potrzeba;
}

bool wlaczony(const QVariant &v)
{
    // Only a setting of 1 turns a test on; null, 0 or any other value leaves it off.
    return !v.isNull() && v.toInt() == 1;
}

} // namespace

bool maMiejsce(const Pojazd &p, const Potrzeba &potrzeba, int kolOsob, int kolPaczek)
{
    // A person booking must fit both ways: its persons in the seats and its further parcel units
    // in the parcel room.
    if (potrzeba.co == QLatin1String("O")) {
        if (!wlaczony(potrzeba.testOsob))
            return true;
        return miesci(p.miejsca, kolumnaLadunku(p, kolOsob), potrzeba.miejsca) &&
               miesci(p.paczki, kolumnaLadunku(p, kolPaczek), potrzeba.paczki);
    }
    // Any other booking counts all its needs as parcel units: 3 parcels plus 1 further unit need
    // room for 4.
    if (!wlaczony(potrzeba.testPaczek))
        return true;
    return miesci(p.paczki, kolumnaLadunku(p, kolPaczek), potrzeba.miejsca + potrzeba.paczki);
}

QStringList pojazdyZMiejscem(const QVector<Pojazd> &pojazdy, const Potrzeba &potrzeba,
                             const QVariant &grupa, int kolOsob, int kolPaczek)
{
    // The leading empty entry lets the combo offer no vehicle.
    QStringList lista{QString()};
    if (grupa.isNull()) {
        for (const Pojazd &p : pojazdy) {
            if (maMiejsce(p, potrzeba, kolOsob, kolPaczek))
                lista << p.opis;
        }
        return lista;
    }
    // With grupa "B" the marker is "(B)", compared with the first three characters of each label.
    const QString znak = QLatin1Char('(') + grupa.toString() + QLatin1Char(')');
    // The label's first three characters name the group, letter case counting.
    auto zGrupy = [&znak](const Pojazd &p) { return p.opis.left(3) == znak; };
    for (const Pojazd &p : pojazdy) {
        if (zGrupy(p) && maMiejsce(p, potrzeba, kolOsob, kolPaczek))
            lista << p.opis;
    }
    // This separating empty entry is added even when the group has no vehicle with room.
    lista << QString();
    for (const Pojazd &p : pojazdy) {
        if (!zGrupy(p) && maMiejsce(p, potrzeba, kolOsob, kolPaczek))
            lista << p.opis;
    }
    return lista;
}

void WypAuta(mainwindow::OknoGlowne &t, const QString &CoZgl, const QVariant &GrupaZgl,
             int KolOsob, int KolPaczek)
{
    const mainwindow::MainState &ms = mainwindow::mainState();
    Potrzeba potrzeba;
    potrzeba.co = CoZgl;
    potrzeba.miejsca = ms.PotrzebneMiejsca;
    potrzeba.paczki = ms.PotrzebnePaczki;
    potrzeba.testOsob = mainwindow::ustawienie(QStringLiteral("KO"));
    potrzeba.testPaczek = mainwindow::ustawienie(QStringLiteral("KP"));
    const QStringList lista = pojazdyZMiejscem(ms.TabAuta, potrzeba, GrupaZgl, KolOsob, KolPaczek);
    // Clearing first leaves the combo holding only this call's list.
    t.Combo1->clear();
    t.Combo1->addItems(lista);
}

} // namespace load
