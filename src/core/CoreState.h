#pragma once

#include "core/DialogHost.h"
#include "core/PostepPracy.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

// Program-wide values of the start-up, database and shared services. One instance, reached
// through core::state(); tests reset it with core::resetState().
namespace core {

// The operator's details: the company name and the publishing account (settings store, section
// Firma, read at start-up). HasloFTP is a secret: never shown or logged.
struct Firma {
    QString NazwaFirmy;
    QString SerwerFTP;
    QString UzytkownikFTP;
    QString HasloFTP;
    QString KatalogWWW;
    QString KatalogSerweraFTP;
};

struct CoreState {
    // Start-up values, set once.
    // The installation's own files: the folder of the program file, KOLVERA_KATALOG, or the
    // user's data folder of an installed program (core::folderyProgramu).
    QString KatalogProgramu;
    // Where the shipped read-only data stand when the program folder holds none: the folder of
    // the program file, or the installed data folder (empty: only the program folder is used).
    QString KatalogPlikuProgramu;
    QString KatalogDanych;   // database folder: the program folder
    QString KatalogRoboczy;  // documents folder + "/Kolvera": the day databases
    int TypBazy = 0;         // 0 none chosen, 1 local file, 2 server database
    bool JestDrugiMonitor = false;
    QString FormatDaty = QStringLiteral("yyyy-MM-dd"); // every stored or compared date
    Firma DaneFirmy;

    // Server connection values held for the run.
    QString SterownikODBC;
    QString SerwerSQL;
    QString UzytkownikSQL;
    QString HasloSQL;
    QString NazwaBazySQL = QStringLiteral("Kolvera");

    // Flags and answers of the shared procedures.
    int WynikOK = 0;      // -1 true, 0 false
    int Odpowiedz = 0;    // -1 "&OK"/"TAK", 0 otherwise
    int NieWyswietlaj = 0;
    bool OpcjeOdblokowane = false;
    int BazaZHaslem = 0;  // -1 once the file needed the database password
    // The day database no longer matches the main one: a maintenance action renumbered or
    // deleted bookings, or put another database file in place. Whatever passes the day
    // database's gate next (ConDzien, BazaDniaGotowa) builds it again, which clears the flag.
    bool BazaDniaNieaktualna = false;
    // The operator was told this run that the mark of the keys given (Kolvera.klucze) was
    // missing while the database held keys, or that it could not be written: once is enough.
    bool BrakZnakuKluczyZgloszony = false;
    bool ZnakKluczyNiezapisanyZgloszony = false;
    // Builds the day database again for the dates of its last build; set by every build (the
    // stop order installs it), empty before the first one. The gate of ConDzien runs it.
    std::function<bool(QString *blad)> zbudujBazeDnia;
    QString WersjaProgramu;
    QString ZwrotnyTekst;
    FileRequest DialogPliku; // the open-file request the caller of WskazPlik fills
    double SkalaWydruku = 1.0;

    // Current values left by the lookups.
    int IDKraj = 0;
    int IDRegion = 0;
    // Cena, CenaP, CenaN, CenaZ, CenaEU, CenaEUP, CenaEUN, CenaEUZ
    std::array<float, 8> CenyRegionu{};
    QVariant GrupaAuta = QString(); // one-letter text, empty text, or null

    // Window protocol.
    QString TrybOkna;
    QString OknoEdycji;
    // Slots handed to the edit windows: 2 booking kind (-1 new, 0 persons, 1 parcels), 3 client
    // status, 4 Rejon1, 5 Rejon2, 6 Zaplata, 7 TempKraj.
    std::array<int, 8> WyboryList{};

    // The map window stays on top of the screen it shares with the program's other windows:
    // the message dialog then shows above it, without hiding it. The map subsystem installs
    // this when its window exists.
    std::function<bool()> mapaWspoldzieliEkran;
    // Before the program restarts: the map subsystem marks the program as closing and unloads
    // its window when it is usable.
    std::function<void()> zamknijMape;
    // The placement of the small dialogs over the main window; the main window installs it.
    // Without it, with two monitors, or while TrybOkna is "UstawStart", a dialog is centred.
    std::function<void(QWidget *dialog)> UstawPozycjeOkna;
    // The exchange-rates window's variant: over the lists panel of the third tab.
    std::function<void(QWidget *dialog)> UstawPozycjeOknaWaluty;
    // The main window while it exists: every window opens on its screen.
    QPointer<QWidget> oknoGlowne;
    // Tests: the area of a screen of another size, in place of the one the window system gives
    // (none: the window system's), and the part of it a window may take, its task bar or panel
    // left out (none: the whole stand-in screen).
    QRect ekranZastepczy;
    QRect dostepnyZastepczy;
    // Where long copies (archive, day database, packages) show their progress. Not owned; null
    // while no window shows progress.
    ArchiveProgress *postep = nullptr;
};

CoreState &state();
void resetState();

} // namespace core
