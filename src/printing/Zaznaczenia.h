#pragma once

#include "mainwindow/MainState.h"

#include <QString>

// Which vehicles of the day the print run and the publishing take, decided from the vehicle
// table alone, and what to tell the operator when they would take none.
namespace printing
{

// The vehicle carries persons or parcels on any stage of the date.
bool maLadunek(const mainwindow::Pojazd &p);

// The print run of document `dokument` (1 passenger list, 2 luggage labels, 3 parcel labels)
// prints this vehicle: it has a load, and for the passenger list a switch is on whose group
// prints a stage that carries something (group g prints stage kolejnosc[g]), for the labels its
// first switch is on.
bool doDruku(const mainwindow::Pojazd &p, int dokument, const std::array<int, 5> &kolejnosc);

// The publishing takes this vehicle: one with a load only when a switch is on, one without any
// load always (its page says it has no departures).
bool doPublikacji(const mainwindow::Pojazd &p);

// The switch columns of the vehicles' grid as their headers read for the document: "S1, S2, S3
// lub S4" after the page order of the settings for the passenger list, "D" for the labels.
QString nazwyPrzelacznikow(int dokument, const std::array<int, 5> &kolejnosc);

// The message for a print run that would print nothing, empty when some vehicle is printed: no
// vehicle with a load, or loaded vehicles none of which is ticked (for the passenger list: on a
// stage that carries something).
QString nicDoDruku(const QVector<mainwindow::Pojazd> &pojazdy, int dokument,
                   const std::array<int, 5> &kolejnosc);

// The message for a print run that printed no page, though a vehicle seemed to have one: for
// the passenger list as when nothing is ticked; for the labels, that the vehicles ticked carry
// nothing the labels are made of.
QString nicNieWydrukowano(int dokument, const std::array<int, 5> &kolejnosc);

// The message for a publishing that would skip every vehicle (all loaded, none ticked), empty
// when some vehicle is published or there is none at all.
QString nicDoPublikacji(const QVector<mainwindow::Pojazd> &pojazdy, int dokument,
                        const std::array<int, 5> &kolejnosc);

} // namespace printing
