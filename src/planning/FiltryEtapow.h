#pragma once

#include "core/Warunek.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// The conditions of the two runs of the stage lists, apart from any window: what a filter box,
// the combined filter, the group filter and a load-grid double-click make of the values they
// are given. A condition is held as clauses of column, operator and value, rendered with "?"
// for the lists' statements, or as text for people (and tests) to read.
namespace planning
{

// One comparison of a booking column: "A1" "=" 5, "Co" "<>" "O", "A" " Is Null".
struct Porownanie {
    QString kolumna;
    QString op;       // "=", "<>", ">", " Is Null", " Is Not Null"
    QVariant wartosc; // none for the Null tests
};

// Comparisons joined by OR, in brackets when the clause says so.
struct Klauzula {
    QVector<Porownanie> lub;
    bool nawias = false;
};

// The clauses of a run joined by " And "; no clause: no filter.
struct FiltrEtapu {
    QVector<Klauzula> klauzule;

    bool pusty() const { return klauzule.isEmpty(); }
    // For the stage lists' statement: every value bound.
    core::Warunek warunek() const;
    // The same as text with the values in it: "A1=5", "(Kraj1<>3 OR Kraj2<>3)", "A Is Null",
    // "ID>0 And Co='O'". Never sent to a database.
    QString tekst() const;
    bool operator==(const FiltrEtapu &) const = default;
};

// What a filter box filters on.
enum class PoleFiltru {
    Rodzaj, // Co: "Osoba", "Paczka" (the first letter)
    Kraj,   // Kraj1 or Kraj2: a country ID
    Region, // Rejon1 or Rejon2: a region ID
    Grupa,  // A: a group letter
    Auto2,  // A2: a vehicle ID (the stage 2 and stage 4 vehicle boxes)
    Auto1,  // A1: a vehicle ID (the stage 1 and stage 3 vehicle boxes)
};

// The value a box shows: its text and the ID kept with the entry (0 when the entry has none).
// An empty text is a box that shows nothing.
struct WartoscPola {
    QString tekst;
    int id = 0;
    bool pusta() const { return tekst.isEmpty(); }
};

// The clause of one box under the switch (rowne: matching). None for an empty type box, which
// has no empty entry.
std::optional<Klauzula> klauzulaPola(PoleFiltru pole, const WartoscPola &w, bool rowne);

// The single-box filter: that box's clause alone. An empty type box gives no filter.
FiltrEtapu filtrPola(PoleFiltru pole, const WartoscPola &w, bool rowne);

// The boxes of one run.
struct PolaBiegu {
    WartoscPola rodzaj, kraj, region, grupa, auto2, auto1;
};

// After the switch: the single-box filter of the first box of the switch's order that shows a
// text (outbound type, country, region, stage 2 vehicle, stage 1 vehicle; return the same
// without the stage 3 vehicle). None when all of them are empty: the condition stays.
std::optional<FiltrEtapu> filtrPoPrzelaczeniu(const PolaBiegu &p, bool powrot, bool rowne);

// The combined filter: "ID>0" and a clause for every box that shows a text. On the return run
// the stage 4 vehicle box tests both legs and the stage 3 vehicle box takes no part.
FiltrEtapu filtrLaczony(const PolaBiegu &p, bool powrot, bool rowne);

// The group filter of the leg column ("A1" or "A2"): "(A2=5 OR A2=9)" for the ticked vehicles;
// no tick gives no filter.
FiltrEtapu filtrGrupowy(const QString &kolumna, const QVector<int> &idAut);

// A load-grid double-click: the leg column equal to the vehicle ID ("A1=5").
FiltrEtapu filtrPojazdu(const QString &kolumna, int idAuta);

} // namespace planning
