#include "core/Startup.h"

#include "core/AktualizacjaBazy.h"
#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/DaneFirmy.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/HasloForm.h"
#include "core/JakaBaza.h"
#include "core/Komunikat.h"
#include "core/Liczniki.h"
#include "core/Monitors.h"
#include "core/Paths.h"
#include "core/PostepStartu.h"
#include "core/Settings.h"
#include "core/Umieszczenie.h"
#include "core/UstawSQL.h"
#include "core/Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>

#include <cmath>

namespace core
{

QString GetSpecialFolder(int folder)
{
    if (folder != 5)
        return QString();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

int odczytajTypBazy(const QString &text)
{
    // The leading number: blanks, a sign, digits with an optional fraction.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype poczatek = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double wartosc = text.mid(poczatek, i - poczatek).toDouble(&ok);
    if (!ok || !std::isfinite(wartosc))
        return 0;
    // Halves go to the even neighbour, as the stored type was always rounded.
    const double zaokraglona = std::nearbyint(wartosc);
    if (zaokraglona < -32768 || zaokraglona > 32767)
        return 0;
    return int(zaokraglona);
}

bool jestReset(const QString &commandLine)
{
    return commandLine.toUpper() == QLatin1String("RESET");
}

namespace
{

void zapiszTypBazy()
{
    writeSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy"),
                 QString::number(state().TypBazy));
}

bool bazaOtwarta()
{
    return state().WynikOK != 0 && ConBaza().isOpen();
}

QString bladBazy()
{
    const QSqlError e = ConBaza().lastError();
    return e.isValid() ? e.text() : QString();
}

} // namespace

bool otworzBazeGlowna(ArchiveProgress *postep)
{
    OpenBaza(0);
    if (!bazaOtwarta())
        return false;
    UpgradeBaza(postep);
    return ConBaza().isOpen();
}

void przygotujBazeGlowna(ArchiveProgress *postep)
{
    // Before the defaults give a key to a row without one, and before any save: a letter an
    // older version took against the rule of letters, and the mark of the keys given weighed
    // against the database's keys.
    sprawdzLitereBazy(ConBaza());
    sprawdzZnakKluczy(ConBaza());
    // 9: first-run defaults; a clear options password becomes a hash.
    UstawDomyslne(postep);
    MigrujHasloOpcji();
}

WynikStartu Main(const QString &commandLine, const UslugiStartu &uslugi)
{
    CoreState &s = state();
    // Every window from here on opens whole on the screen.
    pilnujOkien();

    // 1-3: the folders and the date format.
    const FolderyProgramu foldery = folderyProgramu(QCoreApplication::applicationDirPath());
    s.KatalogProgramu = foldery.program;
    s.KatalogPlikuProgramu = foldery.dane;
    s.KatalogDanych = s.KatalogProgramu;
    // The user's data folder of an installed program, or the one KOLVERA_KATALOG names, may not
    // be there yet. It holds the database and the archives: its owner's only. Without it there
    // is nowhere to keep anything.
    if (!QFileInfo(s.KatalogProgramu).isDir() && !createOwnerOnlyFolder(s.KatalogProgramu)) {
        Komunikat(QStringLiteral("Nie można utworzyć folderu programu:") + QChar(13)
                      + QDir::toNativeSeparators(s.KatalogProgramu),
                  2);
        return WynikStartu::Koniec;
    }
    const QString dokumenty = uslugi.specialFolder ? uslugi.specialFolder(5) : GetSpecialFolder(5);
    s.KatalogRoboczy = dokumenty + QStringLiteral("/Kolvera");
    // The whole path: a desktop without a documents folder is common, and without the working
    // folder no day database can be written. A file standing in its place is left alone. The
    // folder holds the day files' personal data unencrypted: its owner's only.
    if (!QFileInfo::exists(s.KatalogRoboczy) && !createOwnerOnlyFolder(s.KatalogRoboczy))
        Komunikat(QStringLiteral("Nie można utworzyć folderu roboczego:") + QChar(13)
                      + QDir::toNativeSeparators(s.KatalogRoboczy) + QChar(13)
                      + QStringLiteral("Bazy dnia nie będą zapisywane."),
                  2);
    s.FormatDaty = QStringLiteral("yyyy-MM-dd");
    s.DaneFirmy = wczytajDaneFirmy();

    // 4-5: the database type.
    s.TypBazy =
        odczytajTypBazy(readSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy")).toString());
    if (jestReset(commandLine) || s.TypBazy == 0) {
        pokazJakaBaza();
        zapiszTypBazy();
    }

    std::unique_ptr<LacznikSQL> wlasnyLacznik;
    LacznikSQL *lacznik = uslugi.lacznik;
    if (!lacznik) {
        wlasnyLacznik = lacznikODBC();
        lacznik = wlasnyLacznik.get();
    }

    // Shown from the first long step of the database's preparation until the main window is
    // there; nothing of it while no step is long.
    PostepStartu postep;
    bool ponownie = false;
    for (;;) {
        // 6: the server set-up; ODBC.ini makes every run a server run.
        if (FileExists(plikODBC()) > 0)
            s.TypBazy = 2;
        if (s.TypBazy >= 2 && !UstawSQL(commandLine, *lacznik, ponownie))
            return WynikStartu::Koniec;

        // 7-8: the main database and its schema.
        if (otworzBazeGlowna(&postep))
            break;
        postep.setVisible(false);
        // Nothing runs on a closed connection: the user chooses the type again or ends.
        const QString blad = bladBazy();
        QString tekst = QStringLiteral("Nie można otworzyć bazy danych.");
        if (!blad.isEmpty())
            tekst += QChar(13) + liniaOpisuBledu(blad);
        tekst += QChar(13) + QString(QChar(13)) +
                 QStringLiteral("Czy wybrać ponownie typ bazy danych ?");
        if (Pytanie(tekst, 2, 16) != -1) {
            closeConnection(kConBaza);
            return WynikStartu::Koniec;
        }
        pokazJakaBaza();
        zapiszTypBazy();
        ponownie = true;
    }

    przygotujBazeGlowna(&postep);

    // 10-11: the monitors and the main window.
    s.JestDrugiMonitor = DrugiMonitor();
    if (!uslugi.pokazOknoGlowne)
        return WynikStartu::BezOknaGlownego;
    // The main window reads its lists from the file just prepared: the window stays meanwhile.
    if (postep.widoczne())
        postep.setStatus(QStringLiteral("Otwieranie okna programu - proszę czekać..."));
    uslugi.pokazOknoGlowne();
    return WynikStartu::OknoGlowne;
}

} // namespace core
