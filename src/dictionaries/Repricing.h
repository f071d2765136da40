#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The re-pricing: from three exchange rates (złoty per unit of "EU", "GBP" and "CHF") it
// rewrites the foreign-currency fares of every region from their złoty fares, the foreign cost
// of every booking dated today or later from its złoty cost (kwotaObca, in the currency of
// walutaZgloszenia, as the booking window works it out), and stores the rates in the
// settings record. All of it is one transaction: it is done whole or not at all.
namespace dictionaries
{

struct KursyWalut {
    double EU = 0;
    double GBP = 0;
    double CHF = 0;
};

// The rate of a region's currency code, whatever its letter case and blanks around it: "EU",
// "GBP", "CHF" take their rate, every other code ("PLN", Null, "USD") takes 1.
double kursWaluty(const QVariant &waluta, const KursyWalut &kursy);

// Rounded to a whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 -2).
double zaokraglijDoParzystej(double value);
// A złoty amount in the foreign currency: the quotient rounded as above, worked exactly
// (kwotaPoKursie); Null stays Null.
QVariant przeliczKwote(const QVariant &zlote, double kurs);

// One entry per country, in the order of the countries by name, with the rate of its currency
// code (kursWaluty: the home country's "PLN", like every code without a rate, takes 1).
struct KursKraju {
    int idKraju = 0;
    double kurs = 1;
};
// The rate table of the countries from the database (ID, currency), by name.
QVector<KursKraju> tabelaKursow(QSqlDatabase db, const KursyWalut &kursy, bool *ok = nullptr);

struct WynikPrzeliczenia {
    bool ok = false;
    QString blad;
    int regiony = 0;    // regions rewritten
    int zgloszenia = 0; // bookings re-costed
    // The code ("EU", "GBP", "CHF") of a rate refused before anything was written, since at it
    // a region's fare or a booking's cost would pass what the columns hold (blad names the row);
    // empty otherwise.
    QString kursOdrzucony;
};

// Whether a rate may be used: above zero, within its bound, in whole millionths
// (kursWMilionowych). Every box a rate is typed in goes by it (kursWpisany).
bool poprawnyKurs(double kurs);
// What is said of a rate that is not: "Kurs waluty musi być większy od zera." for one not above
// zero, "Kurs waluty może wynosić najwyżej 1000000000." for one past kNajwiekszyKurs, "Kurs
// waluty może mieć najwyżej 6 miejsc po przecinku." for one with more decimals. A rate typed in
// a box is said of the box, by the name its label shows (`pole`): "Koszt EU musi być większy od
// zera - Popraw!".
QString komunikatKursu(double kurs, const QString &pole = QString());

// What the re-pricing reads before its transaction: the countries with their currencies, the
// regions' złoty fares, the bookings dated from `dzis` on with their countries and złoty amounts,
// and the settings record's ID.
struct OdczytPrzeliczenia {
    struct Region {
        int id = 0;
        int idKraju = 0;
        QVariant zlote[4]; // Cena, CenaP, CenaN, CenaZ
    };
    struct Zgloszenie {
        int id = 0;
        QVariant kraj1;
        QVariant kraj2;
        QVariant koszt;
    };
    QString data; // dzis as stored
    QVector<QSqlRecord> kraje;
    QVector<Region> regiony;
    QVector<Zgloszenie> zgloszenia;
    QVariant idUstawien;
};
bool czytajDoPrzeliczenia(QSqlDatabase db, const QDate &dzis, OdczytPrzeliczenia *odczyt,
                          QString *blad);

// The rates the database holds, read inside the caller's transaction and held against a
// re-pricing until that transaction ends: a save that works a foreign amount out at them
// (naWylacznosc false) waits for a re-pricing under way and then reads its rates; a re-pricing
// (naWylacznosc true) waits for the saves under way and keeps the others waiting until it has
// re-costed. A database file needs no hold: the transaction holds the whole file. None when
// they cannot be read, the reason in *blad.
std::optional<KursyWalut> kursyNaCzasZapisu(QSqlDatabase db, bool naWylacznosc, QString *blad);

// The writes of the re-pricing, in one transaction, from what was read. The rates are taken only
// where every region's fare and every booking's cost dated from `dzis` on can be stored at them
// (within kNajwiekszaKwota): a rate below 1 that would put one past it is refused before a row is
// written (kursOdrzucony), the first such row named as the windows show it, so that the run never
// stops half-way for what entry took. A region is written only
// while it still holds the country and the złoty fares (to the grosz) it was read with, and a
// region another desk changed is read again and worked out from what it holds now. A booking is written
// only while it still holds the countries and the złoty amount (to the grosz) its foreign amount
// was worked from; one another desk changed since it was read is read again and worked out from
// what it holds now, and one that is gone or now dated before `dzis` is left alone. A booking
// saved since the read is re-costed as well: the rates are held first (kursyNaCzasZapisu), and
// then the bookings dated from `dzis` on that the read did not hold are read.
WynikPrzeliczenia zapiszPrzeliczenie(QSqlDatabase db, const KursyWalut &kursy,
                                     const OdczytPrzeliczenia &odczyt,
                                     const std::function<void(int)> &postep = {});

// Whether rates stored without a re-pricing (the settings window's "Zapisz") may be stored in
// place of `dotad`: each rate that changed is held to the bound the re-pricing holds it to, over
// every region and every booking dated `dzis` or later, and refused as the re-pricing refuses it
// (kursOdrzucony, blad naming the row). Read on `db` in the caller's transaction, so that the
// rows weighed are the ones the write goes on with. ok when they may be stored.
WynikPrzeliczenia kursyDoZapisu(QSqlDatabase db, const KursyWalut &kursy, const KursyWalut &dotad,
                                const QDate &dzis);

// Runs the re-pricing on `db` for bookings dated `dzis` or later. postep(percent) is called
// after each booking (0..100), for a progress bar. A rate not above zero, or any failed
// statement, leaves everything as it was.
WynikPrzeliczenia Przelicz(QSqlDatabase db, const KursyWalut &kursy, const QDate &dzis,
                           const std::function<void(int)> &postep = {});

} // namespace dictionaries
