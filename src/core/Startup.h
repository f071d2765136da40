#pragma once

#include <QString>

#include <functional>

namespace core
{

class ArchiveProgress;
class LacznikSQL;

// The path of a special folder by its number; 5 is the user's documents. Empty text when the
// system gives none.
QString GetSpecialFolder(int folder);

// The stored database type as start-up reads it: the leading number of the text, rounded to a
// whole number; 0 for empty or non-numeric text and for values beyond a 16-bit integer.
int odczytajTypBazy(const QString &text);
// Whether the command line (all arguments as one text) asks for the type window again.
bool jestReset(const QString &commandLine);

// What the start-up needs from outside; tests put their own in place.
struct UslugiStartu {
    // The special folder lookup (GetSpecialFolder when empty).
    std::function<QString(int)> specialFolder;
    // The server set-up's connector (the ODBC one when null).
    LacznikSQL *lacznik = nullptr;
    // Shows the main window, modeless; the main-window code installs it. While there is none,
    // the start-up ends after the first-run defaults.
    std::function<void()> pokazOknoGlowne;
};

enum class WynikStartu {
    OknoGlowne,      // the main window is shown: run the event loop
    BezOknaGlownego, // the database is ready, no main window to show
    Koniec,          // the user gave up, or the database could not be opened
};

// Steps 7 and 8 of the start-up: the main database of the stored type opened (a new file made
// with the database password where there is none) and its schema made or brought up to date,
// the settings row and the database's identity with it. False when it could not be opened; its
// error then stays on the main connection.
bool otworzBazeGlowna(ArchiveProgress *postep = nullptr);
// What the start-up does on the database just opened before any window uses it: the mark of
// the keys weighed, the first-run defaults and the Null repairs, the options password as a hash.
void przygotujBazeGlowna(ArchiveProgress *postep = nullptr);

// The start-up sequence: the folders, the database type (asking when none is stored or the
// command line is "RESET"), the server set-up, the main database with its schema and first-run
// defaults, the operator's details and the monitor count. When the main database cannot be
// opened, the error is shown and the type choice offered again, or the program ends. An upgrade
// of the database, and a fill of empty values over many rows, shows a window with what it does
// and how far it is (PostepStartu), which stays until the main window is shown.
WynikStartu Main(const QString &commandLine, const UslugiStartu &uslugi = {});

} // namespace core
