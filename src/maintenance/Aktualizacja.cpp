/*
 * Checks a server over HTTPS for a newer program version and, when there is one, downloads the
 * program file and its detached signature. The signature is verified with libsodium against a
 * base64 public key from the settings. The new file then takes the program's name, while the old
 * one stays under a numbered backup name. zainstalujAktualizacje does the work in steps 0 to 4,
 * reporting each through a callback and turning every failure into one result kind. Aktualizuj
 * drives it for a window, shows a message for each result and restarts the program after an
 * install. ustawZamiane can replace the rename step, which otherwise uses std::filesystem::rename.
 */
#include "maintenance/Aktualizacja.h"

#include "core/Komunikat.h"
#include "core/ProcessLauncher.h"
#include "core/Settings.h"
#include "core/WersjaProgramu.h"
#include "maintenance/PobieranieHttps.h"
#include "mainwindow/NazwyStron.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QWidget>

#include <sodium.h>

#include <filesystem>

namespace maintenance
{

namespace
{

const QChar kCr(13);
const QString kSekcja = QStringLiteral("Internet");

// Bounds of what the server may send: a version text, a program file, a signature.
constexpr qint64 kNajwiecejWersji = 64 * 1024;
constexpr qint64 kNajwiecejProgramu = 512LL * 1024 * 1024;
constexpr qint64 kNajwiecejPodpisu = 4 * 1024;

// A function-local static holds the installed replacement for the rename; while it is empty,
// zamien renames through the file system.
std::function<bool(const QString &, const QString &)> &zamianaSlot()
{
    static std::function<bool(const QString &, const QString &)> zamiana;
    return zamiana;
}

std::filesystem::path sciezka(const QString &s)
{
#ifdef Q_OS_WIN
    // On Windows the path is built from wide characters; elsewhere from the file-name encoding Qt
    // uses, so names outside ASCII reach the file system intact.
    return std::filesystem::path(s.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(s).toStdString());
#endif
}

// One rename: the new file is there under the program's name, whole, or the old one still is.
bool zamien(const QString &z, const QString &na)
{
    if (const auto &zamiana = zamianaSlot())
        return zamiana(z, na);
    std::error_code blad;
    // The error_code overload reports a failure instead of throwing.
    std::filesystem::rename(sciezka(z), sciezka(na), blad);
    return !blad;
}

// The running file under the backup's name: a second name for the same file where the file
// system allows it, else a copy.
bool zachowajKopie(const QString &program, const QString &kopia)
{
    std::error_code blad;
    // A hard link is tried first, since it needs no copy of the file's contents.
    std::filesystem::create_hard_link(sciezka(program), sciezka(kopia), blad);
    if (!blad)
        return true;
    // When the backup name is already taken, it is not written over and the update stops.
    if (std::filesystem::exists(sciezka(kopia)))
        return false;
    blad.clear();
    // copy_file with default options also fails on an existing target; a partial copy is removed
    // so that no broken backup remains.
    if (std::filesystem::copy_file(sciezka(program), sciezka(kopia), blad) && !blad)
        return true;
    QFile::remove(kopia);
    return false;
}

// The stem and extension of the program's file: "Kolvera" and "" here, "Kolvera" and ".exe" on
// Windows.
struct NazwaProgramu {
    QString katalog;
    QString rdzen;
    QString rozszerzenie;
    QString plik(const QString &doRdzenia) const
    {
        // Example: katalog "/opt/x", stem "prog", no extension and "_down" give
        // "/opt/x/prog_down".
        return katalog + QLatin1Char('/') + rdzen + doRdzenia + rozszerzenie;
    }
};

NazwaProgramu nazwaProgramu(const QString &plikProgramu)
{
    const QFileInfo info(plikProgramu);
    NazwaProgramu n{info.absolutePath(), info.fileName(), QString()};
#ifdef Q_OS_WIN
    // Only a case-insensitive ".exe" suffix is split off: "Prog.EXE" gives stem "Prog" and
    // extension ".EXE".
    if (n.rdzen.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        n.rozszerzenie = n.rdzen.right(4);
        n.rdzen.chop(4);
    }
#endif
    return n;
}

QString tekstKroku(int krok)
{
    // A negative step shows as an empty text.
    return krok < 0 ? QString() : QString::number(krok);
}

} // namespace

// --- Decisions -----------------------------------------------------------------------------------

std::optional<QVersionNumber> wersjaZTekstu(const QString &tekst)
{
    const QString t = tekst.trimmed();
    // The text must start with a digit, and fromString must consume all of it: "1.2.3" passes,
    // while "1.2.3b" and "v1.2" fail.
    if (t.isEmpty() || !t.at(0).isDigit())
        return std::nullopt;
    qsizetype koniec = 0;
    const QVersionNumber v = QVersionNumber::fromString(t, &koniec);
    if (v.isNull() || koniec != t.size())
        return std::nullopt;
    return v;
}

bool jestNowsza(const QVersionNumber &serwera, const QVersionNumber &biezaca)
{
    // Normalizing drops trailing zeros, so 1.2.0 and 1.2 compare equal and no update is offered.
    return QVersionNumber::compare(serwera.normalized(), biezaca.normalized()) > 0;
}

QVersionNumber wersjaBiezaca()
{
    const QVersionNumber v = core::wersjaProgramu();
    // Only major, minor and micro are kept, so any further segments of the program's version take
    // no part in the comparison.
    return QVersionNumber({v.majorVersion(), v.minorVersion(), v.microVersion()});
}

int numerKopii(const QString &katalog, const QString &rdzen, const QString &rozszerzenie)
{
    // Matches stem(N)extension with N of 1 to 9 digits, for example "prog(3)"; nine digits keep
    // toInt in range. The result is one above the highest N found, or 1 when there is none.
    const QRegularExpression wzor(QLatin1Char('^') + QRegularExpression::escape(rdzen) +
                                  QStringLiteral("\\((\\d{1,9})\\)") +
                                  QRegularExpression::escape(rozszerzenie) + QLatin1Char('$'));
    int najwyzszy = 0;
    // Hidden and system files are listed too, so a backup with such attributes is never numbered
    // over.
    const QStringList nazwy = QDir(katalog).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nazwa : nazwy) {
        const QRegularExpressionMatch m = wzor.match(nazwa);
        if (m.hasMatch())
            najwyzszy = std::max(najwyzszy, m.captured(1).toInt());
    }
    return najwyzszy + 1;
}

// Only the leading bytes are checked: "MZ" on Windows, 0x7F followed by "ELF" elsewhere.
bool jestProgramem(const QByteArray &tresc)
{
#ifdef Q_OS_WIN
    return tresc.startsWith("MZ");
#else
    return tresc.startsWith("\x7f"
                            "ELF");
#endif
}

std::optional<QByteArray> kluczZTekstu(const QString &base64)
{
    // AbortOnBase64DecodingErrors rejects any invalid base64 character, and the decoded key must
    // have libsodium's public-key length.
    const auto wynik = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!wynik || wynik.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    return wynik.decoded;
}

QByteArray trescPodpisana(const QString &wersja, const QByteArray &program)
{
    // Signing the version text, a newline and the program together binds the file to the version
    // it was announced as, so a signature made for another version fails.
    return wersja.toUtf8() + '\n' + program;
}

bool podpisPoprawny(const QByteArray &podpis, const QByteArray &tresc, const QByteArray &klucz)
{
    // sodium_init must succeed before libsodium is used, and it may be called again; signatures or
    // keys of the wrong length fail without reaching the verifier.
    if (sodium_init() < 0 || podpis.size() != crypto_sign_BYTES ||
        klucz.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(podpis.constData()),
               reinterpret_cast<const unsigned char *>(tresc.constData()),
               static_cast<unsigned long long>(tresc.size()),
               reinterpret_cast<const unsigned char *>(klucz.constData())) == 0;
}

// --- The command ---------------------------------------------------------------------------------

ParametryAktualizacji parametryAktualizacji()
{
    ParametryAktualizacji p;
    p.host = mainwindow::hostAktualizacji();
    p.plikCA = core::readSetting(kSekcja, QStringLiteral("PlikCA")).toString().trimmed();
    p.klucz = core::readSetting(kSekcja, QStringLiteral("KluczAktualizacji")).toString().trimmed();
    p.plikProgramu = core::plikProgramu();
    p.wersja = wersjaBiezaca();
    return p;
}

WynikAktualizacji zainstalujAktualizacje(const ParametryAktualizacji &p,
                                         const std::function<void(int krok)> &naKroku)
{
    WynikAktualizacji wynik;
    const auto krok = [&](int k) {
        wynik.krok = k;
        if (naKroku)
            naKroku(k);
    };
    const NazwaProgramu nazwa = nazwaProgramu(p.plikProgramu);
    const QString pobrany = nazwa.plik(QStringLiteral("_down"));
    QString kopia;
    // Whatever stopped the update, the program's file is as it was and no download is left.
    const auto przerwij = [&] {
        QFile::remove(pobrany);
        wynik.rodzaj = WynikAktualizacji::Przerwano;
        return wynik;
    };

    // Without a valid key nothing is downloaded.
    const std::optional<QByteArray> klucz = kluczZTekstu(p.klucz);
    if (!klucz) {
        wynik.rodzaj = WynikAktualizacji::BrakKlucza;
        return wynik;
    }
    const QString adres = QStringLiteral("https://") + p.host + QStringLiteral("/media/");

    const Pobranie plikWersji =
        pobierzHttps(adres + QStringLiteral("Kolvera.ver"), p.plikCA, kNajwiecejWersji);
    if (!plikWersji.ok)
        return przerwij();
    // Step 0 is reported only after the version file has arrived.
    krok(0);
    const QString tekstWersji = QString::fromUtf8(plikWersji.tresc).trimmed();
    // An empty version text is reported as no connection rather than as an interrupted update.
    if (tekstWersji.isEmpty()) {
        wynik.rodzaj = WynikAktualizacji::BrakPolaczenia;
        return wynik;
    }
    const std::optional<QVersionNumber> wersja = wersjaZTekstu(tekstWersji);
    if (!wersja)
        return przerwij();
    // The trimmed server text, not the parsed number, is kept for the message and was used in the
    // signed content.
    wynik.wersja = tekstWersji;
    if (!jestNowsza(*wersja, p.wersja)) {
        wynik.rodzaj = WynikAktualizacji::NieWymagana;
        return wynik;
    }

    krok(1);
    const QString adresProgramu =
        adres + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(p.plikProgramu).fileName()));
    const Pobranie program = pobierzHttps(adresProgramu, p.plikCA, kNajwiecejProgramu);
    // A download that does not start like an executable stops the update before its signature is
    // fetched.
    if (!program.ok || !jestProgramem(program.tresc))
        return przerwij();
    const Pobranie podpis =
        pobierzHttps(adresProgramu + QStringLiteral(".sig"), p.plikCA, kNajwiecejPodpisu);
    if (!podpis.ok ||
        !podpisPoprawny(podpis.tresc, trescPodpisana(tekstWersji, program.tresc), *klucz))
        return przerwij();

    krok(2);
    // Example: with backups prog(1) and prog(4) present, the backup becomes prog(5).
    kopia = nazwa.plik(
        QStringLiteral("(%1)").arg(numerKopii(nazwa.katalog, nazwa.rdzen, nazwa.rozszerzenie)));

    krok(3);
    {
        // Written under a temporary name and renamed when whole: a left-over download is
        // replaced, never written over in part.
        QSaveFile plik(pobrany);
        if (!plik.open(QIODevice::WriteOnly) || plik.write(program.tresc) != program.tresc.size() ||
            !plik.commit())
            return przerwij();
    }
    // The new file keeps the old file's permissions, plus read and execute for the owner and user
    // and write for the owner, so it can be started.
    const QFileDevice::Permissions prawa =
        QFile::permissions(p.plikProgramu) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::ExeUser;
    if (!QFile::setPermissions(pobrany, prawa))
        return przerwij();

    krok(4);
    // The backup is made before the rename, so the old program stays reachable under the backup
    // name.
    if (!zachowajKopie(p.plikProgramu, kopia))
        return przerwij();
    if (!zamien(pobrany, p.plikProgramu)) {
        // A failed rename removes the backup, so an interrupted update leaves no new backup
        // behind.
        QFile::remove(kopia);
        return przerwij();
    }
    wynik.rodzaj = WynikAktualizacji::Zainstalowano;
    return wynik;
}

void Aktualizuj(QWidget *okno, const ParametryAktualizacji &p)
{
    // However the command ends, the window is usable again.
    struct Przywroc {
        QWidget *okno;
        // The destructor runs on every return, so the window is re-enabled even after an early
        // message.
        ~Przywroc()
        {
            if (okno) {
                okno->setEnabled(true);
                okno->unsetCursor();
            }
        }
    } przywroc{okno};

    const WynikAktualizacji wynik = zainstalujAktualizacje(p, [okno](int krok) {
        if (!okno)
            return;
        // From step 1 the window is disabled during the downloads; at step 4 the cursor is
        // restored, while the window stays disabled until the destructor runs.
        if (krok == 1) {
            okno->setCursor(Qt::WaitCursor);
            okno->setEnabled(false);
        } else if (krok == 4) {
            okno->unsetCursor();
        }
    });

    switch (wynik.rodzaj) {
    case WynikAktualizacji::BrakKlucza:
        core::Komunikat(
            QStringLiteral("Brak klucza weryfikacji aktualizacji - aktualizacja niemożliwa."), 2,
            16);
        return;
    case WynikAktualizacji::BrakPolaczenia:
        core::Komunikat(QStringLiteral("Brak połączenia z internetem - aktualizacja niemożliwa."),
                        2, 16);
        return;
    case WynikAktualizacji::NieWymagana:
        core::Komunikat(QStringLiteral("Aktualizacja nie jest wymagana.") + kCr + kCr +
                            QStringLiteral("Pracujesz na najnowszej wersji programu."),
                        2, 64);
        return;
    case WynikAktualizacji::Przerwano:
        core::Komunikat(QStringLiteral("Błąd połączenia internetowego lub zbyt restrykcyjne "
                                       "ustawienia ochrony komputera - Przerywam!") +
                            kCr + kCr + QStringLiteral("Przerwano w kroku numer: ") +
                            tekstKroku(wynik.krok),
                        2, 16);
        return;
    case WynikAktualizacji::Zainstalowano:
        break;
    }
    core::Komunikat(QStringLiteral("Program KolveraMap został zaktualizowany do wersji: ") +
                        wynik.wersja + kCr + QStringLiteral(" Nastąpi teraz RESTART programu."),
                    2, 64);
    // The map window unloaded, the new file started with "/updaterestart <pid>", this program
    // ended.
    core::restartProgramu();
}

void ustawZamiane(std::function<bool(const QString &z, const QString &na)> zamiana)
{
    // Installing an empty function puts the file-system rename back.
    zamianaSlot() = std::move(zamiana);
}

} // namespace maintenance
