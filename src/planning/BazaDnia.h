#pragma once

#include "core/Warunek.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

class QSqlError;

// The day database: a working copy of the bookings of the planning's departure and return dates
// in a plain SQLite file of the working folder, read by the stop lists, the stage loads, the next
// stop number and the return-run loads. Every write that touches both goes through zapiszRazem;
// every reader and writer reaches the file through the gate of core::ConDzien, which builds it
// again when it is stale or missing. It is built anew from the main database whenever the
// planning dates change or the planning tabs are entered.
namespace planning
{

struct WynikDnia {
    WynikDnia() = default;
    WynikDnia(bool ok_, QString blad_, QString numer_ = QString())
        : ok(ok_), blad(std::move(blad_)), numer(std::move(numer_))
    {
    }
    bool ok = false;
    QString blad;  // the database's or the file system's text when !ok
    QString numer; // the database's error number, when it gave one
};

// KatalogRoboczy + "/yyyy-mm-dd.db" for a departure date; an empty text when the text is not a
// date of that exact form (nothing else may name a file).
QString plikDnia(const QString &dataWyjazdu);

// Whether `name` is what a day build stopped on its way leaves in the working folder:
// "yyyy-mm-dd.db.part" and its journal. Nothing else there is the build's to delete.
bool resztkaBudowyDnia(const QString &name);

// Builds the day file of the departure date holding every booking of both dates (both
// directions) under its main-database ID, and opens ConDzien on it. The file is built beside its
// place under another name, in one transaction on a connection of its own, and takes its place
// only when whole; the main connection is only read. ConDzien is closed first: on failure it
// stays closed and no day file of that date is left. A successful build deletes the day files
// of other dates (files named exactly like one), which nobody reads any more and which hold
// personal data unencrypted, and every part left by a build that never ended
// (resztkaBudowyDnia). The file is its owner's only, and so is the working folder when the build
// creates it. It also tells the gate of core::ConDzien how to build these dates again. Progress
// goes to the installed ArchiveProgress.
WynikDnia OpenDzien(const QString &dataWyjazdu, const QString &dataPowrotu);

// Whether the day file open on ConDzien is current and was built for these dates: when not,
// the date pickers build it again.
bool bazaDniaDla(const QString &dataWyjazdu, const QString &dataPowrotu);

// Makes the day row of booking `id` what the main database holds: the row is replaced by the
// main row, added when missing, and removed when the main row is gone or no longer falls on one
// of the day file's dates. Run after every planning write on the main database.
WynikDnia OdswiezWierszDnia(int id);
// The same inside the caller's transaction on the day database: a save of several rows puts
// them all in one transaction, so that a failure leaves the day file as it was.
WynikDnia PrzepiszWierszDnia(int id);

// Makes the day rows of the bookings that `warunek` (a condition on TS_Zgloszenia) selects what
// the main database holds: those the main database selects and those the day file selects, in
// one transaction on the day file. So a desk's day file takes in what another desk sharing the
// main database changed there.
WynikDnia odswiezWybor(const core::Warunek &warunek);

// What a write to both databases reports: on failure the database's error number ("0" when it
// gave none) and text, for "Numer błędu: " and "Opis błędu: ".
struct WynikRazem {
    bool ok = false;
    QString numer;
    QString opis;
    // The day file was stale and has been built again; nothing was written. A list read from it
    // before holds IDs of before: it reads them again before the operator repeats the change.
    bool bazaDniaOdnowiona = false;
};
void bladBazy(WynikRazem &w, const QSqlError &e, const QString &zastepczy = QString());

// The main-database half of a write: its statements on `baza`, inside the transaction
// zapiszRazem holds; `wiersze` receives the ID of every booking it changed. False with the error
// in `blad` (bladBazy) when a statement failed.
using ZapisGlowny =
    std::function<bool(QSqlDatabase baza, QVector<int> &wiersze, WynikRazem &blad)>;

// The one write of the main and the day database together: it passes the day file's gate, opens
// a transaction on the main database, runs `zapis`, makes the day rows of the bookings it changed
// what the main rows now are (one transaction on the day file), and only then commits the main
// database. On any failure both files stay as they were. A day file found stale is built again
// and the write refused: the caller's IDs may be from before.
WynikRazem zapiszRazem(const ZapisGlowny &zapis);
} // namespace planning
