#pragma once

#include "mainwindow/MainState.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

// The label tables of the current vehicle's labels: one parcel label for every parcel of every
// parcel booking, one luggage label for every passenger booking, on the vehicle's stage-1
// (outbound pick-up) and stage-3 (return pick-up) stop lists, the outbound list first, each in
// stop order. The tables are built by plain functions from the stop lists' rows of the day
// database and the clients, countries and vehicles of the main database; reading them never
// touches the stop grids.
namespace labels
{

// Label n (from 1) is element n - 1; each label is its texts, column 0 first.
using Naklejki = QVector<QStringList>;

// Program-wide values of the labels: the table of the last build, parcels or luggage.
struct LabelsState {
    Naklejki TabNaklejek;
};
LabelsState &labelsState();
void resetLabelsState();

// The rows of the two pick-up lists, in list order.
struct ListyNaklejek {
    QVector<QSqlRecord> wyjazd; // stage 1: the departure date, TempKraj 0
    QVector<QSqlRecord> powrot; // stage 3: the vehicle's return date, TempKraj 1
};

// What the rows name in the main database, by ID. A client that is not here is gone.
struct DaneNaklejek {
    QHash<int, QSqlRecord> klienci;  // TS_Klienci rows
    QHash<int, QString> kraje;       // Kraj of TS_Kraj
    QHash<int, QString> rejestracje; // Rejestracja of TS_Auta (the pick-up vehicles A1)
};

// The rows of one stop-list selection from the day database; none for vehicle 0, without a day
// database, or when the read failed (the labels carry on without them).
QVector<QSqlRecord> wierszeListy(const mainwindow::WyborPrzystankow &wybor);
// The stage-1 and stage-3 lists as the last fill of the stop lists selected them.
ListyNaklejek listyPojazdu();
// The clients, countries and pick-up vehicles the rows name. A look-up that fails leaves its
// entry out: no label for a client, an empty text for a country or a vehicle.
DaneNaklejek daneNaklejek(const ListyNaklejek &listy);

// Parcel labels: for every row with Co exactly "P", Ilosc identical labels of eleven columns:
// 0 "Wyjazd" or "Powrót"; 1 the client's name; 2 the client's phones; 3 to 5 the pick-up
// country, town line and street line; 6 and 7 the booking's recipient and phone; 8 to 10 the
// delivery country, town line and street line.
Naklejki naklejkiPaczek(const ListyNaklejek &listy, const DaneNaklejek &dane);
// Luggage labels: one label for every row with Co exactly "O", whatever its counts, of ten
// columns: 0 the number plate of the row's A1; 1 the client's name; 2 the phones; 3 to 5 the
// start country, place and street; 6 to 8 the stop country, place and street; 9 "WYJAZD" or
// "POWRÓT".
Naklejki naklejkiBagazu(const ListyNaklejek &listy, const DaneNaklejek &dane);

// The current vehicle's labels, read and built; also left in labelsState().TabNaklejek.
Naklejki zbudujNaklejkiPaczek();
Naklejki zbudujNaklejkiBagazu();

} // namespace labels
