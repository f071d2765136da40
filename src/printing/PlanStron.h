#pragma once

#include "mainwindow/MainState.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <array>

// The page plan of a passenger list ("Lista przewozowa") of one vehicle: first the pages of the
// four stage groups (the g-th group prints stage KolejnoscStron(g)), ten bookings a page; then
// the service-order pages, forty lines a page. The counts and the passenger numbers come from
// the very rows the pages draw: each stage's stop-list selection run on the main database, and
// the service-order selection itself.
namespace printing
{

// What a passenger list is printed for, as the print run hands it over.
struct ParametryListy {
    int NrTa = 0;         // row of the vehicle table (1 to its count)
    QString dataWyjazdu;  // the departure date of the planning tab (stages 1, 2, service order)
    QString dataNaglowka; // the date of the stop-order tab, printed in the heading of stages 1, 2
    QString etykieta;     // the vehicle's label, printed in capitals at the top of every page
    bool pauza = false;   // "Komunikat przed drukowaniem kolejnej strony"
    bool stronyZ = true;  // "Dodaj stronę z kolejnością obsługi paczek"
};

// The bookings a vehicle serves abroad: its drop-offs of the departure date (stage 2) and its
// pick-ups of the return date (stage 3), in the foreign order Lp; bookings without one first,
// then by Lp, then by ID.
struct WyborObslugi {
    QString dataWyjazdu;
    QString dataPowrotu;
    int idAuta = 0;

    QString sql() const;
    QVariantList wartosci() const;
};

struct PlanStron {
    std::array<int, 5> StronyGrupy{}; // groups 1 to 4
    int StronyZ = 0;
    int StronyRazem = 0;
    std::array<int, 5> KolejnoscStron{0, 1, 2, 3, 4};
    // NumerOsoby[k][r - 1]: the passenger number of row r of stage k's list; 0 for a parcel.
    std::array<QVector<int>, 5> NumerOsoby;

    int numerOsoby(int r, int k) const;
};

enum class RodzajStrony { Brak, StronaEtapu, StronaZ };

struct Strona {
    RodzajStrony Rodzaj = RodzajStrony::Brak;
    int NrGrupy = 0;
    int Etap = 0;
    int Pomin = 0; // rows of the page's list before its first row
};

// The plan from what the lists hold: for each stage k (1 to 4) the Co of its rows in order, and
// the number of service-order rows. przelaczniki: the print switches of groups 1 to 4 (print
// run); nullptr for the preview, which ignores them and keeps service-order pages of a list
// without stage pages.
PlanStron planStron(const std::array<QStringList, 5> &coEtapow, int wierszeObslugi,
                    const std::array<int, 5> &kolejnosc, const std::array<int, 4> *przelaczniki,
                    bool stronyZ);

// Page p of the plan (1 to StronyRazem); Brak outside it.
Strona ZnajdzStrone(const PlanStron &plan, int p);

// The selection of stage k's stop list of the vehicle with the given dates.
mainwindow::WyborPrzystankow wyborEtapu(int k, int idAuta, const QString &dataWyjazdu,
                                        const QString &dataPowrotu);

// The plan of the list of vehicle row NrTa. Writes the stop-list selections and the heading
// dates into columns 2 and 6 of TabEtapy. wydruk: the print run (the vehicle's print switches
// count, and a list without stage pages gets no service-order pages). On a failed query the
// plan has no page and *error says why.
PlanStron ObliczPlanStron(const ParametryListy &p, bool wydruk, QString *error = nullptr);

} // namespace printing
