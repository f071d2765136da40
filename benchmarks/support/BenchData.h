#pragma once

#include "core/DialogHost.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <cstddef>
#include <functional>
#include <vector>

// A large database of the program's own schema for the benchmarks: clients, bookings spread
// over a span of days, countries with regions, vehicles, drivers and their daily assignments.
// The content depends only on the options (fixed random seed), so two runs measure the same
// rows. Generating a million bookings takes a while, so the finished file is kept in a cache
// folder and copied for each run.
namespace bench {

struct BenchDataOptions {
    int clients = 100000;
    int bookings = 1000000;
    // Bookings fall on the days from firstDay on, `days` of them, evenly.
    QDate firstDay = QDate(2024, 1, 1);
    int days = 731;
    int vehicles = 20;
    int drivers = 20;
    // Share of bookings (percent) that have a vehicle on each leg.
    int assignedPercent = 40;
    // SQLCipher key of the file; empty gives a plain SQLite file.
    QString key;
};

// Creates the database at `path`: made as the program's first start makes its file
// (core::otworzBazeGlowna, core::przygotujBazeGlowna: the schema, the settings row, the
// database's identity, the first-run defaults), then filled as an office's own lists and rows
// would fill it. It is made in a folder of its own beside `path`, so that runs generating one
// file at once never meet, and put in place whole by one rename (replacing a file there). Needs
// the benchmark's own settings store (wlasneUstawienia); the start's messages are answered at
// once and printed (CichyHost, which stays the dialog host after it). Returns false with `error`
// set when a step failed; nothing of it is then left.
bool generate(const QString &path, const BenchDataOptions &options, QString *error);

// The file at `path` made by the program's own first start (the start's two steps, as generate
// begins), in a folder of its own as the program's folder and its data folder, with `key` as the
// database password (none: a plain file, as a program of an older version left it): the empty
// database an office starts from. What the start changes of the program's state and settings
// is put back after it; the main connection is closed. Needs wlasneUstawienia. False with
// *error.
bool pierwszyStart(const QString &path, const QString &key, QString *error);

// A copy of the generated database for the options at `path`, made from the cache folder
// (KOLVERA_BENCH_CACHE, else "bench-data" in the current folder), generating it there first
// when the cache lacks it. Prints a line while generating.
bool preparedCopy(const QString &path, const BenchDataOptions &options, QString *error);

// The day that holds bookings in the middle of the span (a stable choice for "a day's list").
QDate middleDay(const BenchDataOptions &options);

// The benchmark's own settings store in `folder`: whatever a run writes (database type, key,
// window state) goes there and the user's store is neither read nor written. Points both the
// native and the INI store there and switches the standard paths to their test folders; false
// (with a message) when the program's store would still be elsewhere. Call it before anything
// reads a setting.
bool wlasneUstawienia(const QString &folder);

// What every window benchmark does first: its own settings store in `folder`, the program's
// locale and database driver, the options from the command line ([clients]
// [bookings], encrypted file), a prepared copy in `folder`, opened as the main connection with
// the schema's indexes, and a line saying what was opened; `folder` is the program's folder
// where the benchmark named none, with the mark of the keys (znakJakPoZapisach) in it, and every
// dialog is answered at once, its text printed (CichyHost). False (with a message) on failure.
bool openMainCopy(int argc, char *argv[], const QString &folder, BenchDataOptions &options);

// The median time in milliseconds of five runs (or `runs`) of the work, after one unmeasured run
// whose result (a row count) goes to *rows. Wall time only, one work alone: a measure with a
// baseline takes both in turn (wTurze, inTurn).
double medianMs(const std::function<int()> &work, int *rows, int runs = 5);

// The process's CPU time so far, in milliseconds.
double cpuMs();

// The CPU time so far, in milliseconds, of the PostgreSQL server on this machine that
// KOLVERA_TEST_PG_SERVER names by its socket folder and port (the test server): its postmaster
// and every process it started (the desks' backends, the background workers), those that ended
// already by the time the postmaster was given of them. A restore's work on a server is partly
// the server's: a measure of it beside another's counts the server's CPU on both sides. -1 where
// there is no such server here, or it cannot be read.
double cpuSerweraMs();
// The test server's processes that serve the database `baza` now, with those of its children that
// ended and are not yet taken back (whose time cpuSerweraMs does not hold yet); -1 where there is
// no such server here. Other databases' backends, other programs' work, are not counted.
int procesyBazy(const QString &baza);

// A step of the benchmark's work that failed, told on the error output as printf tells it; the
// benchmark then ends with wynik(), other than 0.
void bladKroku(const char *format, ...) __attribute__((format(printf, 1, 2)));
// What a benchmark returns at its end: 1 when a step failed (bladKroku), else 0.
int wynik();

// A time taken: wall and the process's CPU time, in milliseconds.
struct Czas {
    double ms = 0, cpuMs = 0;
};
// The time of the work.
Czas zmierz(const std::function<void()> &work);
// The time since `od`, a Czas taken by teraz().
Czas teraz();
Czas od(const Czas &poczatek);

// A measure beside its baseline: each time is the median of the rounds', each ratio the median
// of the rounds' ratios; wall time and the process's CPU time (the one to read on a loaded
// machine).
struct InTurn {
    double ms = 0, baseMs = 0, ratio = 0;
    double cpuMs = 0, cpuBaseMs = 0, cpuRatio = 0;
};

// The times of sides taken in turn, by side and round.
class Tury
{
public:
    // Side `strona` beside side `baza` (a side beside itself: its medians, ratio 1).
    InTurn strona(std::size_t strona, std::size_t baza) const;
    // The sum of the sides `strony` of each round beside the sum of the sides `baza`.
    InTurn suma(const std::vector<std::size_t> &strony, const std::vector<std::size_t> &baza) const;

    std::vector<std::vector<Czas>> czasy;
};
// Sides measured in turn, so that a change of load on the machine falls on all alike: one
// unmeasured round, then `rounds`, each side once a round in the order given (A, B, A, B...). A
// side gives its own time: zmierz of its whole work, or of the part that counts where it
// prepares or clears up outside the measure. Every benchmark takes its sides through here.
Tury wTurze(const std::vector<std::function<Czas()>> &strony, int rounds);

// A work and its baseline in turn (wTurze): one unmeasured round, whose row counts go to *rows
// and *baseRows, then `rounds`; each side's time is its whole work.
InTurn inTurn(const std::function<int()> &work, const std::function<int()> &baseline, int *rows,
              int *baseRows, int rounds = 7);
// One work alone, its medians (wall and CPU) after one unmeasured run.
Czas mediana(const std::function<void()> &work, int rounds = 5);

// The line of a measure beside its baseline: "<what> <ms> ms, <baseline> <ms> ms, ratio <r>
// (CPU <ms> / <ms> ms, <r>)", indented, `szerokosc` columns for the name.
void wypiszWTurze(const char *co, const InTurn &m, const char *baza, int szerokosc = 40);

// A statement run on the main connection and read to the end, every column of every row taken:
// the raw cost beside which a window's fill is measured. The number of rows (0 on failure).
int readToEnd(const QString &sql, const QVariantList &values);
// The same on the connection `db`, a statement without values: the number of rows, -1 (the step
// told as failed) where the statement fails.
qint64 readToEnd(QSqlDatabase db, const QString &sql);

// The values of the settings row the windows measured are set up with: `DniPo` 7 (the return
// seven days after the departure, where a first start writes 1) and `MasaP` 30, unless `masaP`
// asks for another; other values may follow in the caller's own statement. The row is made
// where a database has none.
bool zapiszUstawienia(int masaP = 30);

// Both legs of every booking of the days `departure` and `ret` on the active vehicles in turn,
// stop numbers counting up per vehicle, in one transaction on the main connection. The active
// vehicles' IDs; empty (with a message) when there are none or a write failed.
QVector<int> przydzielDwaDni(const QString &departure, const QString &ret);

// Main windows made from here on get an empty page in place of the embedded browser, whose
// start has nothing to do with the database being measured.
void bezPrzegladarki();

// Every dialog answered at once, as a user who wants nothing (no question is answered "TAK");
// with `wypisz` each message's text goes to the error output, so that a benchmark shows what it
// would have asked. A benchmark without a screen has no one to answer a window: openMainCopy
// installs it, printing.
class CichyHost : public core::DialogHost
{
public:
    explicit CichyHost(bool wypisz) : m_wypisz(wypisz) {}
    core::MessageResult showMessage(const core::MessageRequest &r) override;
    QString openFile(const core::FileRequest &) override { return {}; }
    QString chooseFolder(const core::FileRequest &) override { return {}; }
    void beep() override {}
    core::DatabaseTypeResult chooseDatabaseType(int) override { return {}; }
    core::OdbcResult editOdbc(const core::OdbcValues &) override { return {}; }
    QString askPassword() override { return {}; }
    core::DateResult pickDate(const core::DateRequest &) override { return {}; }
    core::PrinterResult choosePrinter(const QString &) override { return {}; }
    // Told as a message: a list is no question, but a benchmark that shows one renamed rows.
    void showList(const core::ListRequest &r) override { showMessage({r.text, 0, 64, r.caption}); }
    bool showDialog(QDialog &dialog) override;

private:
    bool m_wypisz;
};
void bezDialogow(bool wypisz = false);
// The texts of the messages and the titles of the dialogs CichyHost answered since the last
// call, taken out: a measure that asked the operator anything measured more than its work.
QStringList pytaniaOdOstatniego();

// The mark of the keys given beside the program (core::plikZnakowKluczy) where an office's saves
// leave it: at the highest number of the keys of clients and bookings of the database on `db`. A
// generated database without it would be a mark lost, which the first write tells the operator
// of, and every start would read every key to weigh them against it; openMainCopy writes it.
// False (with a message) where a number cannot be read or the mark cannot be written.
bool znakJakPoZapisach(QSqlDatabase db);
// The same mark for the database file `file` (opened with `key`) in `folder`, the program's
// folder of a benchmark that opens the file by starting the program.
bool znakObokPliku(const QString &file, const QString &key, const QString &folder);

} // namespace bench
