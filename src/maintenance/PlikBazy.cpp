#include "maintenance/PlikBazy.h"

#include "core/AktualizacjaBazy.h"
#include "core/BlokadaPliku.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/DialogHost.h"
#include "core/HasloForm.h"
#include "core/Komunikat.h"
#include "core/Liczniki.h"
#include "core/PostepStartu.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Odzyskaj.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace maintenance {

namespace {

const QChar kCr(13);
const QString kKontrola = QStringLiteral("KontrolaPlikuBazy");
const QString kMozeKtosInny =
    QStringLiteral("Być może ktoś inny korzysta w tej chwili z bazy - Przerywam !");

std::function<bool(const QString &)> &przerwanie()
{
    static std::function<bool(const QString &)> f;
    return f;
}

QString przerwanyTekst(const QString &krok)
{
    return QStringLiteral("Przerwano krok: ") + krok;
}

// The message of a failed action: its own lines, and the reason when there is one.
void pokazBlad(const QString &tekst, const QString &blad, int wyrownanie = 2)
{
    WynikSprawdzenia w;
    w.blad = blad;
    // A refused file is told as every command tells it.
    core::Komunikat(blad.isEmpty() ? tekst : tekstOdmowy(tekst, w), wyrownanie, 16);
}

QString wKatalogu(const QString &name)
{
    return QDir(core::state().KatalogDanych).filePath(name);
}

bool tenSamPlik(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Copies with copyFileWhole unless the test stops that step.
bool kopiuj(const QString &krok, const QString &from, const QString &to, QString *blad)
{
    if (przerwanyKrok(krok)) {
        *blad = przerwanyTekst(krok);
        return false;
    }
    return copyFileWhole(from, to, blad);
}

bool zamien(const QString &krok, const QString &from, const QString &to, QString *blad)
{
    if (przerwanyKrok(krok)) {
        *blad = przerwanyTekst(krok);
        return false;
    }
    return replaceFile(from, to, blad);
}

} // namespace

void ustawPrzerwanieKroku(std::function<bool(const QString &)> przerwij)
{
    przerwanie() = std::move(przerwij);
}

bool przerwanyKrok(const QString &krok)
{
    const auto &f = przerwanie();
    return f && f(krok);
}

QString nazwaKopiiImportu(const QStringList &names)
{
    static const QRegularExpression numbered(QStringLiteral("^Kolvera\\((\\d{1,9})\\)\\.db$"),
                                             QRegularExpression::CaseInsensitiveOption);
    int najwyzszy = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (m.hasMatch())
            najwyzszy = std::max(najwyzszy, m.captured(1).toInt());
    }
    return QStringLiteral("Kolvera(%1).db").arg(najwyzszy + 1);
}

KontrolaPliku sprawdzPlikBazy(const QString &path, bool tylkoZHaslem)
{
    // The checks of an archive and of a data package: a file that passes them gives archive
    // copies that the restore takes.
    const WynikSprawdzenia w = otworzPlikZewnetrzny(kKontrola, path, wymaganiaBazy(tylkoZHaslem));
    KontrolaPliku k;
    for (const WartoscPliku &v : w.wartosci)
        k.wartosci << opisWartosciPliku(QSqlDatabase::database(kKontrola, false), v, v.id);
    zamknijPlikZewnetrzny(kKontrola);
    k.ok = w.ok;
    k.blad = w.blad;
    k.wiecejWartosci = w.wiecejWartosci;
    return k;
}

void otworzPonownie()
{
    core::OpenBaza(0);
    mainwindow::wczytajUstawienia();
}

bool EksportujBaze(QWidget *owner)
{
    const QString folder = WskazFolder(owner, QStringLiteral("Wskaż folder docelowy"));
    if (folder.isEmpty())
        return false;
    const QString niepowodzenie =
        QStringLiteral("Eksport bazy danych nie powiódł się.") + kCr + kMozeKtosInny;

    QString blad;
    bool ok = core::zablokujBazeWylacznie(&blad);
    if (ok) {
        core::closeConnection(core::kConBaza);
        if (przerwanyKrok(QStringLiteral("eksport"))) {
            blad = przerwanyTekst(QStringLiteral("eksport"));
            ok = false;
        } else {
            ok = copyIntoFolder(core::plikBazy(), folder, &blad);
        }
    }
    otworzPonownie();
    if (!ok) {
        pokazBlad(niepowodzenie, blad);
        return false;
    }
    core::Komunikat(QStringLiteral("Eksport zakończony."), 2, 64);
    return true;
}

WynikImportu ImportujBaze(QWidget *owner)
{
    core::CoreState &s = core::state();
    core::FileRequest request;
    request.title = QStringLiteral("Wskaż plik bazy");
    request.initialDir = s.KatalogDanych;
    request.filters = {{QStringLiteral("Baza KolveraMap"), QStringLiteral("Kolvera.db")}};
    request.parent = owner;
    s.DialogPliku = request;
    const QString wybrany = core::dialogHost().openFile(request);
    s.ZwrotnyTekst = wybrany;
    if (wybrany.isEmpty())
        return WynikImportu::Anulowano;

    const QString niepowodzenie = QStringLiteral("Import bazy danych nie powiódł się.") + kCr
                                  + QStringLiteral("Pozostaję przy starej bazie.");
    const QString glowny = core::plikBazy();
    const QString literaPrzed = core::literaInstalacji(core::ConBaza());
    // The current file itself: there is nothing to put in its place.
    if (tenSamPlik(wybrany, glowny)) {
        pokazBlad(niepowodzenie, QStringLiteral("Wskazano bieżący plik bazy danych."));
        return WynikImportu::Odmowa;
    }

    // The new file is copied in beside the main one and checked there: what is checked is what
    // takes the place of the main file.
    const QString nowy = glowny + QStringLiteral(".import");
    QString blad;
    // Copied through the engine: what it sees of the file, a log beside it included.
    bool ok = !przerwanyKrok(QStringLiteral("kopia"));
    if (!ok)
        blad = przerwanyTekst(QStringLiteral("kopia"));
    else if (!kopiujPlikZewnetrzny(wybrany, nowy, &blad)) {
        ok = false;
        // A file the engine cannot read is refused for the reason the check gives.
        const KontrolaPliku k = sprawdzPlikBazy(wybrany);
        if (!k.ok)
            blad = k.blad;
    }
    KontrolaPliku wartosci;
    if (ok) {
        // Like the main file: its owner's only.
        QFile::setPermissions(nowy, QFile::ReadOwner | QFile::WriteOwner);
        wartosci = sprawdzPlikBazy(nowy);
        ok = wartosci.ok;
        blad = wartosci.blad;
    }
    // Taken only with what the program lives by: its parts and counters made good.
    if (ok)
        ok = przygotujPlikBazy(nowy, &blad);
    bool zablokowano = false;
    if (ok)
        ok = zablokowano = core::zablokujBazeWylacznie(&blad);
    if (ok) {
        core::closeConnection(core::kConBaza);
        const QStringList nazwy = QDir(s.KatalogDanych).entryList(QDir::Files);
        const QString zachowany = wKatalogu(nazwaKopiiImportu(nazwy));
        ok = kopiuj(QStringLiteral("zachowanie"), glowny, zachowany, &blad);
        if (ok) {
            ok = zamien(QStringLiteral("zamiana"), nowy, glowny, &blad);
            // The current file stays the main one: its kept copy is no longer needed.
            if (!ok)
                QFile::remove(zachowany);
        }
    }
    QFile::remove(nowy);

    if (!ok) {
        if (zablokowano)
            otworzPonownie();
        // The file the operator chose, never the copy of it that was checked.
        pokazBlad(niepowodzenie + kCr + QStringLiteral("Wskazany plik: ")
                      + QDir::toNativeSeparators(wybrany),
                  blad);
        return WynikImportu::Odmowa;
    }

    // The new file as at start-up: its schema, its defaults, its options password, with the
    // start-up window while a step of them is long.
    core::OpenBaza(0);
    QString znak;
    {
        core::PostepStartu postep;
        core::UpgradeBaza(&postep);
        // Before the defaults give keys to rows without one: what the mark lacks for the new
        // file's keys, told with the closing message, and not again after the first save.
        znak = core::znakKluczyDoZgloszenia(core::ConBaza(), literaPrzed);
        if (!znak.isEmpty())
            s.BrakZnakuKluczyZgloszony = true;
        core::UstawDomyslne(&postep);
    }
    core::MigrujHasloOpcji();
    mainwindow::wczytajUstawienia();
    mainwindow::wczytajKraje();
    s.BazaDniaNieaktualna = true;
    // Another office's file brings its letter, whose keys this office would give again.
    komunikatPoPrzyjeciu(QStringLiteral("Import bazy danych zakończony.") + kCr +
                             QStringLiteral("Rozpoczynam pracę z nową wersją bazy."),
                         QStringLiteral("Wskazany plik bazy zmienił"), QStringLiteral("plik"),
                         literaPrzed, core::literaInstalacji(core::ConBaza()), znak);
    // The file's letter as an older version may have taken it: told as at start.
    core::sprawdzLitereBazy(core::ConBaza());
    // The file was taken as it is: the rows holding values to mend are named.
    if (!wartosci.wartosci.isEmpty())
        core::Komunikat(tekstPrzyjetychWartosci(QStringLiteral("Zaimportowana baza zawiera"),
                                                wartosci.wartosci, wartosci.wiecejWartosci),
                        2, 48);
    return WynikImportu::Zaimportowano;
}

WynikZabezpieczenia ZabezpieczBaze()
{
    core::CoreState &s = core::state();
    const QString niepowodzenie = QStringLiteral("Baza danych NIE ZOSTAŁA ZABEZPIECZONA!");
    QString blad;
    if (!core::zablokujBazeWylacznie(&blad)) {
        pokazBlad(niepowodzenie + kCr + kMozeKtosInny, blad);
        otworzPonownie();
        return WynikZabezpieczenia::Odmowa;
    }

    const QString glowny = core::plikBazy();
    const QString chroniony = wKatalogu(QStringLiteral("KolveraP.db"));
    const QString niezabezpieczony = wKatalogu(QStringLiteral("_Kolvera.db"));

    // The protected copy, whole and opening with the password only, before anything moves.
    if (!nadajNoweKluczePowtorzonym()) {
        otworzPonownie();
        return WynikZabezpieczenia::Odmowa;
    }
    bool ok = !przerwanyKrok(QStringLiteral("budowa"));
    BuildResult zbudowana;
    if (!ok) {
        blad = przerwanyTekst(QStringLiteral("budowa"));
    } else {
        // Checked by the builder as an import would check it, opening with the password only.
        zbudowana = buildCopyFile(chroniony, BuildMode::WholeCopy);
        ok = zbudowana.ok;
        blad = zbudowana.error;
    }
    if (!ok) {
        QFile::remove(chroniony);
        otworzPonownie();
        pokazBlad(niepowodzenie, blad);
        return WynikZabezpieczenia::Odmowa;
    }

    // The exchange: the unprotected file is kept, then the protected one takes the place of
    // the main file by one rename. Until that rename Kolvera.db is the old file, whole.
    core::closeConnection(core::kConBaza);
    ok = kopiuj(QStringLiteral("kopia niezabezpieczona"), glowny, niezabezpieczony, &blad)
         && zamien(QStringLiteral("zamiana"), chroniony, glowny, &blad);
    QFile::remove(chroniony);
    if (!ok) {
        otworzPonownie();
        pokazBlad(niepowodzenie + kCr + kMozeKtosInny, blad);
        return WynikZabezpieczenia::Nieudane;
    }

    core::Komunikat(QStringLiteral("Baza danych została zabezpieczona."), 2, 64);
    pokazWartosciKopii(zbudowana, QStringLiteral("Zabezpieczona baza zachowała je bez zmian"));
    if (core::Pytanie(QStringLiteral("Czy usunąć niezabezpieczoną wersję bazy?"), 2, 16) == -1)
        QFile::remove(niezabezpieczony);

    otworzPonownie();
    QSqlQuery sd(core::ConBaza());
    sd.prepare(QStringLiteral("UPDATE TS_Ustawienia SET SD=?"));
    sd.addBindValue(1);
    sd.exec();
    mainwindow::wczytajUstawienia();
    mainwindow::wczytajKraje();
    // Securing renumbers the bookings.
    s.BazaDniaNieaktualna = true;
    return WynikZabezpieczenia::Zabezpieczono;
}

} // namespace maintenance
