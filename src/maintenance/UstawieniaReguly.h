#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The decisions of the settings window, apart from the window: the page order of the four
// stages, the reading of its number boxes, which buttons it offers, and the write of the
// settings record.
namespace maintenance
{

// --- Page order ---------------------------------------------------------------------------------
// Nr1 to Nr4 keep the meaning the printouts give them: position k of the printed list shows
// stage Nr k. The list beside the heading of stage s shows the position of stage s, so that its
// label "strona:" tells the truth.
using Strony = std::array<int, 4>;

// The positions the four lists show for the stored Nr1 to Nr4. Stored numbers that are not a
// permutation of 1 to 4 (or not numbers at all) show as 1, 2, 3, 4.
Strony pozycjeEtapow(const std::array<QVariant, 4> &nr);
// Nr1 to Nr4 to store for the positions the lists show (the inverse of pozycjeEtapow). Shown
// numbers that are no permutation are stored as they stand.
Strony numeryStron(const Strony &pozycje);
// The page-order rule: the user picked number n (1 to 4) in list k (0 to 3) whose last accepted
// numbers are `tagi`. The first other list (in ascending order) that held n takes list k's
// previous number; list k keeps n. When no other list held n, nothing changes. Returns the new
// accepted numbers, which are also what the lists show.
Strony regulaStron(const Strony &tagi, int k, int n);

// --- Number boxes -------------------------------------------------------------------------------
// Each takes the text of a box that passed the numeric check of the program's locale and tells
// whether it also fits the column and its meaning; none when it does not.
// Archive interval and return days: a whole number 0 to 99.
std::optional<int> liczbaDni(const QString &text);
// Parcel weight: not negative, within the range of the column's single-precision number.
std::optional<double> masaPaczki(const QString &text);
// Large-parcel factor: the leading plain number of the text ("2,5" gives 2), not negative.
std::optional<int> przelicznikPaczki(const QString &text);
// (A rate box goes by the rule of every typed rate, dictionaries::kursWpisany.)

// --- Buttons ------------------------------------------------------------------------------------
struct Dostepnosc {
    bool eksportImport = false; // XPButton5, XPButton6 enabled
    bool zabezpiecz = false;    // XPButton7 visible
    bool startowe = false;      // XPButton1, XPButton2, XPButton4 enabled
    bool przesiadka = false;    // frame Frame1 enabled
};
Dostepnosc dostepnosc(int typBazy, bool bazaZHaslem, bool mapaAktywna, bool pierwszeUruchomienie);

// --- Write --------------------------------------------------------------------------------------
enum class ZapisPrzesiadki {
    Zostaw,   // the map is not usable: the stored transfer point stays as it is
    Wyczysc,  // no location listed: the seven columns become Null
    Zapisz,   // the point below
};

struct MiejscePrzesiadki {
    int idKraju = 0;
    QString kod;         // empty text stored as Null
    QString miejscowosc; // empty text stored as Null
    QString nr;          // empty text stored as Null
    QString lokalizacja;
    std::optional<float> lx; // none stored as Null (the location could not be pinned)
    std::optional<float> ly;
};

struct UstawieniaDoZapisu {
    QString IDUni;
    double MasaP = 0;
    int P2P = 0;
    int MapPoint = 0;
    int InterArch = 0;
    int DniPo = 0;
    std::array<QString, 4> Ng;
    Strony Nr{1, 2, 3, 4};
    QString NgZ;
    QString Przes1;
    QString Przes2;
    int Rozbij = 0;
    int KO = 0;
    int KP = 0;
    int B2P = 0;
    int Z2P = 0;
    // A rate typed, or the value read where the box was left as it was filled.
    QVariant EU;
    QVariant GBP;
    QVariant CHF;
    ZapisPrzesiadki trybPrzesiadki = ZapisPrzesiadki::Zostaw;
    MiejscePrzesiadki przesiadka;
    // None: the password box was left untouched and the stored password stays. Otherwise the
    // new options password; empty or blanks only remove it.
    std::optional<QString> haslo;
    // The settings row as the window read it. The write goes on only while every column it
    // writes still holds the value read: another desk (or its re-pricing) may have changed
    // them since. Empty: written without that compare.
    QSqlRecord odczytane;
};

struct WynikZapisuUstawien {
    bool ok = false;
    QString blad; // "Numer błędu: ..." and "Opis błędu: ..." lines when !ok
    bool zmienione = false; // !ok because another desk changed a column since it was read
};

// Writes the first settings row on the main connection: the columns in one update and, when it
// was edited, the options password (as its salted hash), in one transaction that holds the row.
// Nothing is written when any step fails or another desk changed a column since `odczytane`,
// nor when a changed rate is one the re-pricing would refuse (kursyDoZapisu): blad then names
// the row as the re-pricing does and *kursOdrzucony holds the rate's code ("EU", "GBP", "CHF").
WynikZapisuUstawien zapiszUstawienia(const UstawieniaDoZapisu &u, QString *kursOdrzucony = nullptr);

} // namespace maintenance
