#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

class QWidget;

// The two actions on the bookings table: the re-index, which numbers the bookings 1, 2, 3 ...
// in the order of their IDs, and the cleaning of old booking history.
namespace maintenance {

struct WynikReindeksu {
    bool ok = false;
    bool tablicaUtworzona = false; // the temporary table was made, the copy could begin
    QString blad;
};

// The re-index in one transaction on `db`: TS_ZgloszeniaX (a leftover dropped first) made as
// the schema defines the bookings, every booking copied into it in ID order, the counts
// compared, TS_Zgloszenia dropped, TS_ZgloszeniaX renamed to it and the schema's indexes made
// again. A failure rolls all of it back: the bookings table is as it was. SQLite files only.
WynikReindeksu reindeksujZgloszenia(QSqlDatabase db);

// The re-index as the settings window starts it: the question, the file taken for this program
// alone, the re-index, the main connection and the settings record open again, a failure shown.
// Nothing happens with the server database. `okno` is disabled while it runs.
void Reindeksuj(QWidget *okno);

// The count of the history cleaning: a whole number 0 to 99 as typed, nothing else.
std::optional<int> liczbaHistorii(const QString &text);

struct WynikCzyszczenia {
    bool ok = false;
    int liczba = 0; // bookings marked, or deleted
    QString blad;
    int znak = 1;   // the mark the bookings to delete carry
};

// Marks the bookings of each client of TS_Klienci beyond its `zostaw` bookings with the highest
// IDs with a mark of the cleaning's own (znak): one value above every mark the table holds,
// taken in turn with the prints of the last bookings, whose marks stay as they are; one
// transaction.
WynikCzyszczenia oznaczHistorie(QSqlDatabase db, int zostaw);
// Deletes, in one transaction, the bookings that still carry the cleaning's mark `znak` and are
// still beyond the `zostaw` newest of their client.
WynikCzyszczenia usunHistorie(QSqlDatabase db, int zostaw, int znak);
// Clears the cleaning's mark `znak` of a cleaning that was not carried out: a booking left
// marked would be deleted by the next action that deletes marked bookings.
WynikCzyszczenia odznaczHistorie(QSqlDatabase db, int zostaw, int znak);

} // namespace maintenance
