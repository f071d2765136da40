#pragma once

#include "dictionaries/Repricing.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// A booking's foreign amount: in which currency it is and how much it is. The booking window,
// the re-pricing and every text and paper that names the amount go by these, so that a booking
// shows one amount in one currency everywhere and keeps it through any number of re-pricings at
// the same rates.
namespace dictionaries
{

// A currency code as the program compares and shows it: without blanks around it, in capitals
// ("eu " is "EU"); Null gives the empty code.
QString kodWaluty(const QVariant &waluta);

// The code of the home country's currency: a booking between two home places has its foreign
// amount in it, at rate 1.
inline constexpr const char *kWalutaDomowa = "PLN";

// The caption of a country's regions' foreign fares in the region window: "EU" for the home
// country, the country's own code for every other. (The re-pricing gives the home country's
// regions rate 1, by their code "PLN": kursWaluty.)
QString walutaRegionow(int idKraju, const QVariant &waluta);

// The country whose fares a booking's foreign amount comes from: the stop side's when it lies
// abroad (with both sides abroad only its fares count), else the start side's when that lies
// abroad; with neither abroad the home country; 0 when neither side has a country.
int krajKwotyObcej(int kraj1, int kraj2);

// The currency code of a booking's foreign amount, from the countries (records with ID and
// Waluta): the home currency when the booking does not leave the home country, else the code
// of the country abroad; none when that country is not among them or the booking has no country.
std::optional<QString> walutaZgloszenia(const QVariant &kraj1, const QVariant &kraj2,
                                        const QVector<QSqlRecord> &kraje);

// The largest rate the division takes: its millionths are a whole number a double holds exactly
// (below 2^53), so that a rate typed with six decimals is the rate divided by.
inline constexpr double kNajwiekszyKurs = 1e9;

// A rate as the division takes it: a whole number of millionths of a złoty per unit, at least
// one, up to kNajwiekszyKurs. A rate the division cannot hold exactly (more than six decimals, as
// 4,123456789 or 0,0000005) is none: it is refused, never cut. A rate an older server kept in a
// 4-byte column (its rate columns are 8 bytes since) is read as its single-precision neighbour
// (4,3 as 4,30000019): that is the rate of whole millionths it holds.
std::optional<qint64> kursWMilionowych(double kurs);

// A rate as the operator types it in any box that takes one (both windows' rate boxes, for
// "Przelicz" and "Zapisz" alike): written as an amount is written (digits, at most one decimal
// separator of the program's locale, a sign, blanks around it; no exponent, no grouping), then
// held to the rule the re-pricing divides by (poprawnyKurs: above zero, up to kNajwiekszyKurs,
// whole millionths), with no seventh decimal however small ("4,0000000000001" is refused). An
// empty box is no number. Every refusal names the box as its label does (`pole`: "Koszt EU").
enum class StanKursu {
    Kurs,      // a rate the re-pricing takes
    NieLiczba, // not a number written as the operator writes one: "Koszt EU nie jest liczbą -
               // Popraw!"
    Odrzucony, // a number the rule refuses: blad says why (komunikatKursu of the box)
};
struct KursWpisany {
    StanKursu stan = StanKursu::NieLiczba;
    double kurs = 0; // the number typed, where it is one
    QString blad;    // empty where taken (and without `pole`, for no number)
};
KursWpisany kursWpisany(const QString &tekst, const QString &pole = QString());

// A stored rate as every window shows it: the whole millionths the rule takes, with the decimals
// they hold and at least two ("4,00", "4,273", "0,000001"; a server's 4-byte neighbour is read as
// its millionths); a value the rule refuses written out as it is held, without an exponent
// ("0,0000001"); Null gives the empty text.
QString tekstKursu(const QVariant &kurs);
// How many characters a rate box takes: every rate the rule takes, written with six decimals.
inline constexpr int kZnakowKursu = 17;

// The rate a booking's foreign amount in that currency is worked at: 1 for the home currency,
// the stored rate for "EU", "GBP" and "CHF" while the division can hold it (kursWMilionowych);
// none for any other code and for a rate of 0, below 0, missing or with more than six decimals.
std::optional<double> kursKwotyObcej(const QString &waluta, const KursyWalut &kursy);
// Why a currency gives no foreign amount, as the booking window says it (no code, a code without
// a rate, a rate that cannot be used); empty when it gives one.
QString brakKwotyObcej(const QString &waluta, const KursyWalut &kursy);

// A złoty amount at a rate, exactly: the amount is taken to whole grosze (a real column holds
// 19.35 as 19.3500004 or 19.3499999) and the rate in whole millionths, so that a quotient that
// is a half is a half and goes to the even neighbour. Null for a Null amount or a rate the
// division cannot hold (kursWMilionowych).
QVariant kwotaPoKursie(const QVariant &zlote, double kurs);

// The largest amount the program stores: a server's 4-byte real column holds every amount to
// the grosz up to it, and not all beyond (999 999,99 comes back as 1 000 000,00). A whole
// number, so that an amount rounded to whole units at a rate of 1 or more (the home currency's
// foreign amount is its złoty amount rounded) never passes it.
inline constexpr double kNajwiekszaKwota = 131072.00;
// Whether an amount is one the amount columns give back to the grosz on every engine.
bool kwotaWZakresie(double kwota);
// What is said of an amount past it: `co` names the amount ("KOSZT TRANSPORTU [PLN]").
QString kwotaPozaZakresem(const QString &co);
// Whether an amount is whole grosze: at most two decimals, as a rate is whole millionths (an
// amount with a third decimal is refused, whatever a 4-byte float makes of it: 65 536,0625 is a
// float, and a server's column would store 65 536,06). Typed text goes by kwotaWpisana.
bool kwotaWGroszach(double kwota);
// The same for an amount read back from a column: a server's 4-byte real column gives back an
// amount as its single-precision neighbour (19,35 as 19,3500004, 65 536,06 as 65 536,0625), and
// that neighbour is the amount of whole grosze the column holds. Only for values read from a
// column (outside files), never for what is typed.
bool kwotaZKolumnyWGroszach(double kwota);
// Where an amount comes from: typed (entry), or read back from a column.
enum class ZrodloKwoty { Wpis, Kolumna };
// The rule an amount held as a number is taken by (a value of an outside file; typed text goes
// by bladKwotyWpisanej): what is said of the first check it fails (within the bound, then whole
// grosze, as `zrodlo` reads them), `co` naming it; empty when it passes.
QString bladKwoty(double kwota, const QString &co, ZrodloKwoty zrodlo = ZrodloKwoty::Wpis);
// An amount as the operator types it in any box that takes one: digits with at most one decimal
// separator of the program's locale (a comma; a point where the locale's is a point), at most two
// decimals after it (zeros past them change nothing: "12,500" is 12,50), a sign in front (every
// amount box takes negative amounts), blanks around it ignored. No exponent, no grouping, no
// fraction of a grosz however small ("1000,000000001", "0,00000001" and "1e-9" are refused). The
// amount is read from its digits, so that it is the decimal number typed, as near as a double
// holds it.
enum class StanKwoty {
    Kwota,        // an amount entry takes
    NieLiczba,    // not an amount written as the operator writes one
    ZaDuzoMiejsc, // a fraction of a grosz
    PozaZakresem, // past kNajwiekszaKwota
};
struct KwotaWpisana {
    StanKwoty stan = StanKwoty::NieLiczba;
    double kwota = 0; // the amount where stan is Kwota, else 0
};
KwotaWpisana kwotaWpisana(const QString &tekst);
// What a box's check says of its text (`co` names the box: "KOSZT TRANSPORTU [PLN] nie jest
// liczbą"); empty when it holds an amount entry takes.
QString bladKwotyWpisanej(const QString &tekst, const QString &co);

// The rule of entry by which a column of the schema takes its values: the amounts (a booking's
// costs, a region's fares) and the exchange rates (the settings' EU, GBP and CHF); none for the
// other columns.
enum class RegulaWartosci { Brak, Kwota, Kurs };
RegulaWartosci regulaKolumny(const QString &tabela, const QString &kolumna);
// What entry says of a value of such a column that it refuses (bladKwoty of "kwota" read back
// from a column, komunikatKursu); empty when entry takes it, and for a column without a rule.
// Values from outside files are taken by it, so that they meet the rules of entry.
QString bladWartosci(RegulaWartosci regula, double wartosc);

// A booking's foreign amount in a currency: kwotaPoKursie at kursKwotyObcej. Null when the
// złoty amount is Null or the currency has no rate.
QVariant kwotaObca(const QVariant &zlote, const QString &waluta, const KursyWalut &kursy);

// A booking's foreign amount and its currency, the one rule the window, the re-pricing and the
// documents go by.
struct KwotaZgloszenia {
    std::optional<QString> waluta; // none: the booking has no country to take one from
    QVariant kwota;                // Null: no foreign amount (no rate, or no złoty amount)
};
KwotaZgloszenia kwotaZgloszenia(const QVariant &kraj1, const QVariant &kraj2, const QVariant &zlote,
                                const QVector<QSqlRecord> &kraje, const KursyWalut &kursy);

// The currency a stored foreign amount is shown with on every text and paper; none (the złoty
// amount is shown alone) when nothing is stored, the booking's currency is not known, or it is a
// currency that has no rate.
std::optional<QString> walutaKwotyZapisanej(const QVariant &kraj1, const QVariant &kraj2,
                                            const QVariant &kosztEU,
                                            const QVector<QSqlRecord> &kraje);

// The foreign amount shown as the parts it is made of: the whole amount in cents shared among
// the parts in proportion to their złoty amounts (largest remainders first), so that the parts
// add up to the amount exactly.
QVector<double> czesciKwoty(double kwota, const QVector<double> &czesciZlote);

// The three rates the database holds now (the settings record); none when they cannot be read.
// A missing rate reads 0.
std::optional<KursyWalut> kursyWBazie(QSqlDatabase db);

} // namespace dictionaries
