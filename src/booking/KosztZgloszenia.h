#pragma once

#include "dictionaries/KwotaObca.h"

#include <QString>
#include <QVariant>

#include <array>

// The suggested cost of a booking from the price lists of its two regions, apart from the
// window: the quantities as the suggestion reads them, the parts of the suggestion, and the
// texts the window shows.
namespace booking
{

// The eight fare parts of a region: Cena, CenaP, CenaN, CenaZ (złoty: person, parcel, extra
// luggage, animal) and CenaEU, CenaEUP, CenaEUN, CenaEUZ (the same in the country's currency).
using Ceny = std::array<float, 8>;

// A quantity as the suggestion counts it: 0 when the text is not a number in the program's
// number format, otherwise the number at the start of the text read with a point as the decimal
// separator ("2,5" counts 2, "3" counts 3).
double iloscDoKosztu(const QString &tekst);
// The number at the start of a text, read with a point as the decimal separator, without asking
// whether the whole text is a number ("3 osoby" gives 3, "abc" 0).
double liczbaNaPoczatku(const QString &tekst);

// What the suggestion is worked out from. rodzaj: 0 persons, 1 parcels. A side without a
// chosen region comes with all prices 0.
struct DaneKosztu {
    int rodzaj = 0;
    double ilosc = 0;      // q: persons or parcels
    double dodatkowe = 0;  // x: extra luggage or over-weight parcels
    double zwierzeta = 0;  // z: animals
    Ceny start{};
    Ceny stop{};
    int idKrajStart = 0;
    int idKrajStop = 0;
    int p2p = 0;           // the settings' large-parcel factor
    // The currency of the booking's foreign amount (walutaZgloszenia) and the rates the
    // database holds.
    QString waluta;
    dictionaries::KursyWalut kursy;
};

// The three parts in złoty (single precision) and in the foreign currency (double), and the
// booking's foreign amount. Without one (a currency with no rate) the foreign values are 0.
struct CzesciKosztu {
    float glownaPln = 0;
    float dodatkowaPln = 0;
    float zwierzetaPln = 0;
    double glownaObca = 0;
    double dodatkowaObca = 0;
    double zwierzetaObca = 0;
    double obca = 0;
    bool bezObcej = false;

    float sumaPln() const { return glownaPln + dodatkowaPln + zwierzetaPln; }
};

// The parts. With both countries abroad only the stop side's prices count: the start side's
// stay loaded for when a country is changed back, but count 0 while both lie abroad. The
// foreign amount is the złoty sum made foreign by kwotaObca, as the re-pricing makes it of the
// stored booking, and the foreign parts are its share of each part (czesciKwoty), so that they
// add up to it. A currency without a usable rate gives no foreign amount: never the regions'
// own foreign fares, which need not be in the booking's currency.
CzesciKosztu policzKoszt(const DaneKosztu &d);

// An amount with two decimals in the program's number format, without grouping ("1234,50").
QString kwota(double wartosc);
// One suggestion line: "600,00 [PLN]  150,00 [EU]"; without a currency the złoty part alone
// ("600,00 [PLN]"), not an amount in brackets that name nothing.
QString liniaKosztu(float pln, double obca, const QString &waluta);

// The currency code a country shows: its Waluta in capitals; a country without one shows an
// empty code.
using dictionaries::kodWaluty;

// Whether the direction frame applies: both countries chosen and both at home (ID 1) or both
// abroad.
bool kierunekDoWyboru(int idKrajStart, int idKrajStop);

// TempKraj of a booking: the chosen direction while the direction frame applies, else 0 when
// the start country is the home country and 1 when it lies abroad.
int tempKraj(int idKrajStart, int idKrajStop, int wybranyKierunek);

} // namespace booking
