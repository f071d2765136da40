#pragma once

#include "core/Warunek.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

// The decisions of the stage lists, apart from any window: which columns and dates a stage
// reads, the statement of a list, the cells and the total of its rows, what a booking needs of
// a vehicle, the column widths and the place of the filter boxes under the columns.
namespace planning
{

// What tells the four stages apart.
struct Etap {
    int nr = 1;            // 1 to 4
    int partner = 2;       // the other stage of the same direction
    QString kolumnaAuta;   // "A1" (stages 1, 3) or "A2" (stages 2, 4)
    QString kolumnaLp;     // "Lp1" or "Lp2"
    int strona = 1;        // side shown: 1 start (Kraj1, Miejscowosc1, Lokalizacja1) or 2 stop
    int tempKraj = 0;      // 0 outbound (stages 1, 2), 1 return (3, 4)
    int kolumnaOsob = 4;   // the vehicle table's load columns of the stage
    int kolumnaPaczek = 5;
    bool zSuma = true;     // stages 1 and 3 show the total and lay out the filter row
};
// Stage 1 to 4; anything else is taken as stage 1.
Etap etap(int nr);

// One booking row of a stage list, as read with its client, vehicle and country.
struct WierszEtapu {
    int id = 0;
    QString co;
    QVariant ilosc, iloscDB, iloscZ;
    int przekaz = 0;
    QVariant grupa;       // A: group letter of the vehicle assigned last, or Null
    QVariant auto_;       // the stage's leg: A1 or A2
    QString lokalizacja;  // Lokalizacja1 or Lokalizacja2 of the side shown
    QString miejscowosc;  // Miejscowosc1 or 2
    QString kraj;         // the name of Kraj1 or Kraj2, empty when none
    QString klient;       // "Nazwisko Imie"; empty when no client has the IDP
    QString rejestracja;  // the leg's vehicle's plate; empty for none or a vehicle gone
};

// The cells of columns 1 to 6 of a row (column 0 is the row number).
struct KomorkiWiersza {
    QString kto, osoby, paczki, zwierzeta, miejsce, pojazd;
    bool przekazany = false; // the "Lp" cell is coloured
};
KomorkiWiersza komorki(const WierszEtapu &w, bool mapaAktywna);
// The sum of Ilosc over the rows (an empty count is 0).
int suma(const QVector<WierszEtapu> &wiersze);

// What a booking needs of a vehicle (PotrzebneMiejsca, PotrzebnePaczki); an empty count is 0.
struct Potrzeby {
    int miejsca = 0;
    int paczki = 0;
};
Potrzeby potrzeby(const WierszEtapu &w, int p2p);

// A statement with its bound values.
struct Zapytanie {
    QString sql;
    QVariantList wartosci;
};
// The rows of a stage on a date under the run's condition (appended after " AND "), in the
// day-list order with Null positions first on every engine.
Zapytanie zapytanieListy(const Etap &e, const QString &data, const core::Warunek &filtr);
// The same columns of one booking by ID (the re-read after a write).
Zapytanie zapytanieWiersza(const Etap &e, int id);
// Reads the rows of a statement of the two above; false with the error when it failed.
bool wczytajWiersze(const Zapytanie &z, QVector<WierszEtapu> &wiersze, QString *blad);

// The registration a picker entry names: "(G) REG" gives "REG", any other text itself.
QString rejestracjaZWpisu(const QString &wpis);
// The first row (0-based) of load-grid labels whose registration is `rejestracja`; -1 when none.
int wierszPojazdu(const QStringList &etykiety, const QString &rejestracja);

// Column widths of a list in twips: the client column w and the place column 2w.
double szerokoscW(double szerokoscListy);

// The filter row under the columns, in twips (left edges; widths where they change). kwadrat is
// the width of the three count columns (the header row's height).
struct UkladFiltrow {
    double suma, kraj, region, grupa, pojazd, przycisk, panel, rodzaj;
    double szerokoscKraju, szerokoscPojazdu;
};
UkladFiltrow ukladFiltrow(double w, double kwadrat, double szerokoscSumy, double szerokoscGrupy,
                          double szerokoscPrzycisku, double szerokoscRodzaju);

} // namespace planning
