#pragma once

#include "routes/Przystanki.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// The foreign order of a vehicle apart from any window: its stage-2 drop-offs (TempKraj 0 on the
// departure date, leg A2) and stage-3 pick-ups (TempKraj 1 on its return date, leg A1) in one
// sequence numbered in column Lp of the main database; the day database follows every write
// through the day-row refresh.
namespace routes
{

// One booking of the sequence as the parcel order list shows it.
struct Paczka {
    int id = 0;
    QVariant lp; // Null until numbered
    int tempKraj = 0;
    QString co;
    QVariant ilosc;
    QString kto;         // GetKlient of IDP
    QString kraj;        // of the side served abroad
    QString miejscowosc;
    QString ulica;       // street, a blank, house number
    QString lokalizacja; // the place on the map; empty for none
    int auto_ = 0;       // A2 for a stage-2 row, A1 for any other
    bool etap2() const { return tempKraj == 0; }
    // Only parcel rows take the selection.
    bool paczka() const { return co != QLatin1String("O"); }
};

// The sequence of the vehicles of stage 2 (idAutaWyjazd on dataWyjazdu) and stage 3
// (idAutaPowrot on dataPowrotu), read from the main database in Lp order (rows without a number
// first, ties by ID). False with the error when the read failed.
bool wczytajPaczki(const QString &dataWyjazdu, int idAutaWyjazd, const QString &dataPowrotu,
                   int idAutaPowrot, QVector<Paczka> *lista, QString *blad);

// The numbering: the stage-2 stops 1 to k in their list order, then the stage-3 stops k + 1 to
// N in theirs.
QVector<Zmiana> numeracjaZaGranica(const QVector<Przystanek> &etap2,
                                   const QVector<Przystanek> &etap3);

// Moving row i (from 0) one place up (kierunek -1) or down (+1): the two rows exchange their
// stored numbers, so numbers with gaps (1, 3) stay unique. None when the move is blocked: the
// first row up, the last down, or either number empty.
std::optional<QVector<Zmiana>> zamianaPaczek(const QVector<Paczka> &lista, int i, int kierunek);

// The bookings of the sequence as a list on screen (core::ListaNaEkranie): the rows the list
// showed, under the lock of the vehicle's order abroad. Every write of Lp goes through
// zapiszNaLiscie with it: all or nothing in both databases, and nothing when the sequence is no
// longer what the list showed.
core::ListaNaEkranie paczkiNaEkranie(const QString &dataWyjazdu, int idAutaWyjazd,
                                     const QString &dataPowrotu, int idAutaPowrot,
                                     QVector<core::WierszListy> wiersze);
// The rows of the parcel order list with the numbers it shows.
QVector<core::WierszListy> wierszePaczek(const QVector<Paczka> &lista);
// The rows of the stop lists of stages 2 and 3: only that they are still the sequence counts,
// since those lists do not show its numbers.
QVector<core::WierszListy> wierszePrzystankow(const QVector<Przystanek> &etap2,
                                              const QVector<Przystanek> &etap3);

} // namespace routes
