#pragma once

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

#include <functional>
#include <optional>

class QWidget;

// The program update: the version file on the maker's server is compared with the running
// version; a newer program file is fetched, checked (whole, an executable, signed by the maker
// for exactly that version), written beside the running one, the running file kept as a
// numbered backup, the new file renamed into its place, and the program restarted.
namespace maintenance
{

// --- Decisions ---------------------------------------------------------------------------------

// The version a text names: the whole text, trimmed, read as numbers joined by full stops;
// nothing for any other text.
std::optional<QVersionNumber> wersjaZTekstu(const QString &tekst);
// Only a higher version is newer; trailing zeros do not count (2.41 equals 2.41.0).
bool jestNowsza(const QVersionNumber &serwera, const QVersionNumber &biezaca);
// The running program's major.minor.revision.
QVersionNumber wersjaBiezaca();

// The backup number: the highest n of the files named <stem>(<n>)<suffix> in the folder, plus
// one; 1 when there is none. `suffix` is the program file's extension with its dot, or empty.
int numerKopii(const QString &katalog, const QString &rdzen, const QString &rozszerzenie);

// Whether the bytes begin with the header of this platform's executables (ELF; MZ on Windows).
bool jestProgramem(const QByteArray &tresc);

// The public key of the maker (base64 of 32 bytes); nothing when the text is no such key.
std::optional<QByteArray> kluczZTekstu(const QString &base64);
// What the maker signs: the version text, a line feed, the program file's bytes. So the
// signature of an older build cannot pass for a newer version.
QByteArray trescPodpisana(const QString &wersja, const QByteArray &program);
// The Ed25519 detached signature (64 bytes) of `tresc` under the public key (32 bytes).
bool podpisPoprawny(const QByteArray &podpis, const QByteArray &tresc, const QByteArray &klucz);

// --- The command -------------------------------------------------------------------------------

struct ParametryAktualizacji {
    QString host;          // the maker's server ("host" or "host:port")
    QString plikCA;        // further trusted authorities (PEM), empty for none
    QString klucz;         // the maker's public key, base64
    QString plikProgramu;  // the running program's file
    QVersionNumber wersja; // the running version
};
// From the settings store (section Internet: SerwerAktualizacji, PlikCA, KluczAktualizacji) and
// the running program.
ParametryAktualizacji parametryAktualizacji();

struct WynikAktualizacji {
    enum Rodzaj { BrakKlucza, BrakPolaczenia, NieWymagana, Przerwano, Zainstalowano };
    Rodzaj rodzaj = Przerwano;
    int krok = -1;  // how far it got when it stopped; -1 before the comparison
    QString wersja; // the server's version text
};

// Steps 0 to 4 without a window: fetch and compare, fetch and check, number the backup, write
// the download, replace. `naKroku` hears each step as it begins. Every failure leaves the
// program file as it was and no download beside it.
WynikAktualizacji zainstalujAktualizacje(const ParametryAktualizacji &p,
                                         const std::function<void(int krok)> &naKroku = {});

// The click of "Aktualizacja Kolvera": the steps above with their messages, then the restart.
// `okno` is disabled, with the hourglass, while the new program is fetched and written.
void Aktualizuj(QWidget *okno, const ParametryAktualizacji &p);

// How the download takes the program file's place (one atomic rename); tests make it fail. An
// empty function restores the rename.
void ustawZamiane(std::function<bool(const QString &z, const QString &na)> zamiana);

} // namespace maintenance
