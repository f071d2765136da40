#pragma once

#include <QString>

// The day database: a working copy of the bookings of the planning's departure and return dates
// in a plain SQLite file of the working folder, read by the stop lists, the stage loads, the next
// stop number and the return-run loads. Every planning write goes to the main database first;
// the day database then follows it row by row (OdswiezWierszDnia), and is built anew from the
// main database whenever the planning dates change or the planning tabs are entered.
namespace routes
{

struct WynikDnia {
    bool ok = false;
    QString blad; // the database's or the file system's text when !ok
};

// KatalogRoboczy + "/yyyy-mm-dd.db" for a departure date; an empty text when the text is not a
// date of that exact form (nothing else may name a file).
QString plikDnia(const QString &dataWyjazdu);

// Builds the day file of the departure date holding every booking of both dates (both
// directions) under its main-database ID, and opens ConDzien on it. The file is built beside its
// place under another name, in one transaction on a connection of its own, and takes its place
// only when whole; the main connection is only read. ConDzien is closed first: on failure it
// stays closed and no day file of that date is left. A successful build deletes the day files
// of other dates (files named exactly like one), which nobody reads any more and which hold
// personal data unencrypted. Progress goes to the installed ArchiveProgress.
WynikDnia OpenDzien(const QString &dataWyjazdu, const QString &dataPowrotu);

// Makes the day row of booking `id` what the main database holds: the row is replaced by the
// main row, added when missing, and removed when the main row is gone or no longer falls on one
// of the day file's dates. Run after every planning write on the main database.
WynikDnia OdswiezWierszDnia(int id);
// The same inside the caller's transaction on the day database: a save of several rows puts
// them all in one transaction, so that a failure leaves the day file as it was.
WynikDnia PrzepiszWierszDnia(int id);

} // namespace routes
