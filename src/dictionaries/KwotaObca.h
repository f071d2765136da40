#pragma once

#include "dictionaries/Repricing.h"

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

// A currency code as the program compares and shows it: in capitals ("eu" is "EU"); Null gives
// the empty code.
QString kodWaluty(const QVariant &waluta);

// The currency of a country's regions' foreign fares: euros ("EU") for the home country, whose
// regions the re-pricing keeps in euros; the country's own code for every other.
QString walutaRegionow(int idKraju, const QVariant &waluta);

// The country whose fares a booking's foreign amount comes from: the stop side's when it lies
// abroad (with both sides abroad only its fares count), else the start side's when that lies
// abroad; with neither abroad the home country (its regions' fares are euros); 0 when neither side
// has a country.
int krajKwotyObcej(int kraj1, int kraj2);

// The currency code of a booking's foreign amount, from the countries (records with ID and
// Waluta); none when that country is not among them or the booking has no country.
std::optional<QString> walutaZgloszenia(const QVariant &kraj1, const QVariant &kraj2,
                                        const QVector<QSqlRecord> &kraje);

// A booking's foreign amount: its złoty amount (to whole grosze) at the rate of the currency,
// rounded once to whole units, halves to even. Null for a Null złoty amount.
QVariant kwotaObca(const QVariant &zlote, const QString &waluta, const KursyWalut &kursy);

} // namespace dictionaries
