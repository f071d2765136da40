#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace mainwindow
{
class OknoGlowne;
struct Pojazd;
} // namespace mainwindow

// The vehicle choice of a booking in one stage: the vehicles that still have room for it, those
// of the booking's vehicle group first. An empty entry stands for no vehicle.
namespace load
{

// What the booking needs and which rule tests it.
struct Potrzeba {
    QString co;          // the booking's Co: exactly "O" is a person booking, anything else parcels
    int miejsca = 0;     // PotrzebneMiejsca: persons, or parcels of a parcel booking
    int paczki = 0;      // PotrzebnePaczki: further parcel units
    QVariant testOsob;   // the settings KO and KP: the test is on only when the value is 1
    QVariant testPaczek;
};

// The room test of one vehicle against the stage's loads (vehicle-table columns kolOsob and
// kolPaczek, 4/5 to 10/11). A capacity never entered, or a load column outside the table, fails
// while the test is on.
bool maMiejsce(const mainwindow::Pojazd &p, const Potrzeba &potrzeba, int kolOsob, int kolPaczek);

// The list of choices: an empty entry; without a group (a null grupa) every vehicle with room in
// table order; with a group first the vehicles whose label begins "(" + group + ")", then an empty
// entry, then the other vehicles with room.
QStringList pojazdyZMiejscem(const QVector<mainwindow::Pojazd> &pojazdy, const Potrzeba &potrzeba,
                             const QVariant &grupa, int kolOsob, int kolPaczek);

// WypAuta: the list for the booking whose needs the caller left in PotrzebneMiejsca and
// PotrzebnePaczki, tested with the settings KO and KP, into the main window's Combo1.
void WypAuta(mainwindow::OknoGlowne &t, const QString &CoZgl, const QVariant &GrupaZgl,
             int KolOsob, int KolPaczek);

} // namespace load
