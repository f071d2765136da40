// The mark beside the program: the highest number a key was given from, per letter and table.
#include "core/Liczniki.h"
#include "core/LicznikiWewnatrz.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace core
{

using namespace liczniki;

namespace
{

// A letter as it stands first on a line of the mark, whose parts are parted by blanks: a visible
// character as it is, any other (a blank, a control character, the percent sign itself) as the
// percent signs and hexadecimal digits of its UTF-8 bytes, so that the mark keeps any letter the
// program takes. A line an older version wrote reads the same, its letters being visible.
QByteArray literaZnaku(const QString &litera)
{
    QByteArray out;
    for (const uint u : litera.toUcs4()) {
        const char32_t c = u;
        const QByteArray bajty = QString::fromUcs4(&c, 1).toUtf8();
        if (znakWidoczny(c) && c != U'%')
            out += bajty;
        else
            out += bajty.toPercentEncoding(QByteArray(), bajty);
    }
    return out;
}

QString literaZLinii(const QByteArray &czesc)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(czesc));
}

using Znaki = QHash<QPair<QString, QString>, qint64>;

// What the desk would have written to the mark beside the program where it could not, by the
// mark's path: the marks it holds in memory until a write succeeds, so that a save still finds
// its key through the index (the mark known) and does not read every key each time.
QHash<QString, Znaki> &znakiWPamieci()
{
    static QHash<QString, Znaki> pamiec;
    return pamiec;
}

QMutex &znakiMutex()
{
    static QMutex m;
    return m;
}

// On a server the mark is written ahead of the numbers given, kZapasZnaku at a time: a save whose
// numbers the mark on the disk already covers writes nothing beside the program, and one whose
// number passes it writes, synced after its commit as every raise, that number and the next
// kZapasZnaku - 1. A mark ahead is never below a key given, so what it keeps after a kill or a
// power cut is what an exact one keeps; a desk's start lifts the server's numbering above it,
// passing over at most that many numbers no key was made from. Near the last number the program
// gives it is written exact: a start would otherwise take the numbers left for rows.

// What this run wrote ahead, by mark, letter and table: the mark (raised only) and whether it is
// on the disk, and the highest number this run gave. No desk that keeps this mark gave a number
// between the two: another run that reads it lifts the server's numbering above it before it
// gives any, and this run writes again before it gives one above it. So this run's numbers stand
// under the highest it gave, and a save need not lift the numbering to the mark (a lift holds
// the table, waiting for every desk that holds it). Where the mark read is not the one written
// (raised by another run sharing the folder, lost, replaced), the numbers stand under the mark
// read.
struct Zapas {
    qint64 znak = 0;
    bool naDysku = false;
    qint64 dany = 0;
};

QHash<QString, Zapas> &zapasy()
{
    static QHash<QString, Zapas> z;
    return z;
}

QString kluczZapasu(const QString &litera, const QString &name)
{
    return plikZnakowKluczy() + QLatin1Char('\n') + litera + QLatin1Char('\n') + name;
}

// What was written to `f` on the disk, not only in the system's cache: a power cut after it
// keeps it. False where the system says it could not.
bool naDysk(QFile &f)
{
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fdatasync(f.handle()) == 0;
#endif
}

// The marks of plikZnakowKluczy: a line "<letter> <table> <number>" each; with those held in
// memory where a write failed.
Znaki czytajZnaki()
{
    Znaki znaki;
    {
        QMutexLocker lock(&znakiMutex());
        znaki = znakiWPamieci().value(plikZnakowKluczy());
    }
    QFile f(plikZnakowKluczy());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return znaki;
    while (!f.atEnd()) {
        const QList<QByteArray> czesci = f.readLine().simplified().split(' ');
        bool ok = false;
        const qint64 n = czesci.size() == 3 ? czesci.at(2).toLongLong(&ok) : 0;
        if (ok && n > 0) {
            qint64 &z = znaki[{literaZLinii(czesci.at(0)), QString::fromUtf8(czesci.at(1))}];
            z = std::max(z, n);
        }
    }
    return znaki;
}

// Whether the SQLite file holds a key ending in the letter: one row is enough to tell.
bool maKluczeLitery(QSqlDatabase db, const QString &name, const QString &litera)
{
    if (!FieldExists(db, name, QStringLiteral("IDUni")))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE substr(IDUni, -?)=? LIMIT 1").arg(name));
    q.addBindValue(litera.size());
    q.addBindValue(litera);
    return q.exec() && q.next();
}

// The operator told, once a run, that the mark beside the program was not there for the
// letter while the database already held keys of it.
void zglosBrakZnaku(const QString &litera)
{
    if (state().BrakZnakuKluczyZgloszony)
        return;
    state().BrakZnakuKluczyZgloszony = true;
    Komunikat(
        QStringLiteral("Plik Kolvera.klucze (%1) nie znał dotąd żadnego klucza z literą %2, "
                       "choć baza danych miała już klucze zgłoszeń i klientów z tą literą. Ten "
                       "plik pamięta najwyższe numery nadanych kluczy, także kluczy "
                       "zgłoszeń już usuniętych lub wysłanych w paczkach do innych biur.\r"
                       "Jeśli program przeniesiono z innego komputera, zamknij program i "
                       "skopiuj tu plik Kolvera.klucze z folderu programu tamtego komputera - "
                       "inaczej nowe zgłoszenia mogą dostać klucze nadane tam wcześniej. "
                       "Archiwum lub paczka z takim kluczem nie zastąpi żadnego zgłoszenia: "
                       "zostaną oba, a zapisane tutaj dostanie nowy klucz i trafi na listę "
                       "„Nowe klucze” w oknie Ustawienia programu.\r"
                       "Program zapisał w nim teraz numery zapisane w bazie.")
            .arg(QDir::toNativeSeparators(plikZnakowKluczy()), litera),
        2, 48);
}

// The operator told, once a run, that the mark beside the program could not be written.
void zglosNiezapisanyZnak()
{
    if (state().ZnakKluczyNiezapisanyZgloszony)
        return;
    state().ZnakKluczyNiezapisanyZgloszony = true;
    Komunikat(
        QStringLiteral("Nie można zapisać pliku Kolvera.klucze (%1). Ten plik pamięta "
                       "najwyższe numery nadanych kluczy zgłoszeń i klientów, żeby żaden "
                       "klucz nie został nadany drugi raz - także wtedy, gdy bazą danych "
                       "stanie się jej starsza kopia.\r"
                       "Do czasu, aż program będzie mógł zapisywać w folderze programu "
                       "(sprawdź uprawnienia do folderu), numery pamięta tylko sama baza: nie "
                       "zastępuj jej starszą kopią ani archiwum.")
            .arg(QDir::toNativeSeparators(plikZnakowKluczy())),
        2, 48);
}

} // namespace

QString plikZnakowKluczy()
{
    return QDir(state().KatalogProgramu).filePath(QStringLiteral("Kolvera.klucze"));
}

qint64 znakKluczy(const QString &table, const QString &litera)
{
    return czytajZnaki().value({litera, nazwaTabeli(table)}, 0);
}

namespace
{

// Raises the marks beside the program to `podniesienia` (letter and table to a number) where
// they are lower, in one write of the file: a save raises clients' and bookings' marks, and
// those of all its rows, at once. False where the write failed; what it would have written is
// then kept in memory and the operator told once a run.
bool podniesZnaki(const Znaki &podniesienia)
{
    const QString plik = plikZnakowKluczy();
    Znaki znaki = czytajZnaki();
    Znaki nowe;
    for (auto it = podniesienia.cbegin(); it != podniesienia.cend(); ++it) {
        const QString &litera = it.key().first;
        if (it.key().second.isEmpty() || litera.isEmpty())
            continue;
        qint64 &z = znaki[it.key()];
        if (z < *it) {
            z = *it;
            nowe.insert(it.key(), *it);
        }
    }
    if (nowe.isEmpty())
        return true;
    const auto linie = [](const Znaki &z) {
        QByteArray tresc;
        for (auto it = z.cbegin(); it != z.cend(); ++it)
            tresc += literaZnaku(it.key().first) + ' ' + it.key().second.toUtf8() + ' ' +
                     QByteArray::number(*it) + '\n';
        return tresc;
    };
    bool zapisany = false;
    const QFileInfo info(plik);
    {
        QMutexLocker lock(&znakiMutex());
        // Held in memory (a write failed before): the whole mark goes to the file again.
        if (znakiWPamieci().contains(plik))
            nowe = znaki;
    }
    if (info.isFile() && info.size() < kDlugoscZnakow) {
        // The new marks' lines appended, and synced to the disk before the save goes on: a
        // reader takes the highest number of each letter and table, so the lines before stay
        // as they were, and a line cut short (a power cut, a full disk) can only read lower
        // or not at all. A synced append costs the disk a fraction of a whole new file put in
        // place (about 0.2 ms against 1 ms), and every save writes the mark.
        QFile f(plik);
        QByteArray tresc = linie(nowe);
        if (f.open(QIODevice::ReadWrite | QIODevice::Append)) {
            // A line left without its end by a write cut short is ended first, so that the
            // new line is read whole.
            if (f.size() > 0 && f.seek(f.size() - 1) && f.read(1) != "\n")
                tresc.prepend('\n');
            zapisany = f.write(tresc) == tresc.size() && f.flush() && naDysk(f);
        }
    } else {
        // Too long (or missing): written whole with one line per letter and table, under
        // another name, synced to the disk and put in place by one rename, so that a desk that
        // reads it meanwhile reads the old mark or the new one, never a part, and a power cut
        // keeps the one or the other whole. The lines are flushed before the commit: the
        // commit puts in place a file whose flush failed (a full disk) as if it were whole.
        QSaveFile f(plik);
        const QByteArray tresc = linie(znaki);
        zapisany = f.open(QIODevice::WriteOnly | QIODevice::Text) &&
                   f.write(tresc) == tresc.size() && f.flush() && f.commit();
        if (!zapisany)
            f.cancelWriting();
    }
    // Where an older copy or archive was taken as the main file the mark is the only record
    // above the file's counters. What a power cut between the commit and this write loses is
    // only this save's raise, which the file's counter (synced by the commit) holds and the
    // next raise takes back.
    QMutexLocker lock(&znakiMutex());
    if (zapisany) {
        znakiWPamieci().remove(plik);
        return true;
    }
    znakiWPamieci().insert(plik, znaki);
    lock.unlock();
    zglosNiezapisanyZnak();
    return false;
}

// The raises of the mark that the writes on one connection made since its transaction began,
// waiting for its commit: one write of the mark a save, whatever the number of its rows.
struct ZnakiPoZatwierdzeniu {
    Znaki znaki;
    // The letter whose mark was missing while the file held keys of it (empty: none).
    QString brakZnaku;
    bool zapisywane = false;
};

QHash<QString, std::weak_ptr<ZnakiPoZatwierdzeniu>> &znakiPoZatwierdzeniu()
{
    static QHash<QString, std::weak_ptr<ZnakiPoZatwierdzeniu>> czekajace;
    return czekajace;
}

// On a server, for a raise of the mark to `numer` (a number given) where the mark read is
// `znak`: false where this run's mark on the disk covers it already, nothing to write; otherwise
// true with `numer` set to the mark to write, ahead of it.
bool naprzod(const QString &name, const QString &litera, qint64 &numer, qint64 znak)
{
    QMutexLocker lock(&znakiMutex());
    Zapas &z = zapasy()[kluczZapasu(litera, name)];
    z.dany = std::max(z.dany, numer);
    if (z.naDysku && z.znak == znak && numer <= z.znak)
        return false;
    if (numer < kNajwyzszeId - kZapasZnaku)
        numer += kZapasZnaku - 1;
    return true;
}

} // namespace

namespace liczniki
{

qint64 granicaNadanych(const QString &name, const QString &litera, qint64 znak)
{
    QMutexLocker lock(&znakiMutex());
    const auto it = zapasy().constFind(kluczZapasu(litera, name));
    return it != zapasy().cend() && it->znak == znak ? it->dany : znak;
}

void bezZapasuZnaku(const QString &name, const QString &litera)
{
    QMutexLocker lock(&znakiMutex());
    zapasy().remove(kluczZapasu(litera, name));
}

} // namespace liczniki

bool podniesZnakKluczy(const QString &table, const QString &litera, qint64 numer)
{
    const QString name = nazwaTabeli(table);
    return name.isEmpty() || podniesZnaki({{{litera, name}, numer}});
}

void podniesZnakPoZatwierdzeniu(QSqlDatabase db, const QString &table, const QString &litera,
                                qint64 numer, std::optional<qint64> znakPrzed)
{
    const QString name = nazwaTabeli(table);
    if (name.isEmpty())
        return;
    // The file's counter with it: a mark that was lost, or lags behind a file brought from
    // another computer, comes back at the first write to all the file knows, not only to the
    // keys this write brought. A server's identity is never lowered: nothing to add. A giver
    // that passes the mark it read has just set the counter to `numer`: not read again.
    const bool plik = jestSqlite(db);
    if (plik && !znakPrzed)
        numer = std::max(numer, licznikTabeli(db, name).value_or(0));
    if (numer <= 0)
        return;
    if (!plik && !naprzod(name, litera, numer, znakPrzed ? *znakPrzed : znakKluczy(name, litera)))
        return;
    // Looked at now, before the rows of this write count (or as the giver read it, before it
    // gave the numbers): a file that held keys of the letter while the mark knew none of them
    // came from elsewhere, or the mark was lost.
    const bool brakZnaku = plik && !state().BrakZnakuKluczyZgloszony &&
                           (znakPrzed ? *znakPrzed : znakKluczy(name, litera)) == 0 &&
                           maKluczeLitery(db, name, litera);
    // Joined to the raises this write made before: they wait for its commit together (and go
    // with its rollback), one write of the mark for them all.
    std::shared_ptr<ZnakiPoZatwierdzeniu> czeka;
    {
        QMutexLocker lock(&znakiMutex());
        std::weak_ptr<ZnakiPoZatwierdzeniu> &w = znakiPoZatwierdzeniu()[db.connectionName()];
        czeka = w.lock();
        if (czeka && czeka->zapisywane)
            czeka.reset();
        const bool nowe = !czeka;
        if (nowe) {
            czeka = std::make_shared<ZnakiPoZatwierdzeniu>();
            w = czeka;
        }
        qint64 &z = czeka->znaki[{litera, name}];
        z = std::max(z, numer);
        if (brakZnaku && czeka->brakZnaku.isEmpty())
            czeka->brakZnaku = litera;
        if (!nowe)
            return;
    }
    poZatwierdzeniu(db, [czeka, plik] {
        {
            QMutexLocker lock(&znakiMutex());
            czeka->zapisywane = true;
        }
        // A mark that cannot be written is said so; that it was missing, only where it is
        // there now.
        const bool zapisany = podniesZnaki(czeka->znaki);
        if (zapisany && !czeka->brakZnaku.isEmpty())
            zglosBrakZnaku(czeka->brakZnaku);
        if (plik)
            return;
        // One held in memory only covers nothing: the next save writes it again.
        QMutexLocker lock(&znakiMutex());
        for (auto it = czeka->znaki.cbegin(); it != czeka->znaki.cend(); ++it) {
            Zapas &z = zapasy()[kluczZapasu(it.key().first, it.key().second)];
            z.znak = std::max(z.znak, *it);
            z.naDysku = zapisany;
        }
    });
}

namespace
{

// A table's keys of the letter against the mark: the highest number each knows.
struct KluczeZnaku {
    QString opis; // "zgłoszenia", "klienci"
    qint64 znak = 0;
    qint64 baza = 0;
};

} // namespace

QString znakKluczyDoZgloszenia(QSqlDatabase db, const QString &literaPrzed, QSqlDatabase przyjety)
{
    if (state().BrakZnakuKluczyZgloszony || !db.isOpen())
        return QString();
    const QString litera = literaInstalacji(db);
    const bool plik = jestSqlite(db);
    QList<KluczeZnaku> braki;
    // The numbers read, where they stand above the mark, for the mark at once.
    Znaki odczytane;
    bool zadnego = false;
    for (const auto &[table, opis] :
         {std::pair{QStringLiteral("TS_Zgloszenia"), QStringLiteral("zgłoszenia")},
          std::pair{QStringLiteral("TS_Klienci"), QStringLiteral("klienci")}}) {
        const qint64 znak = znakKluczy(table, litera);
        // On a server only a mark that knows none: reading every key is spared a desk whose
        // mark is there.
        if ((!plik && znak > 0) || !TableExists(db, table))
            continue;
        qint64 baza = 0;
        qint64 licznik = -1;
        if (przyjety.isValid()) {
            // The database's own keys were weighed at start, and every save since kept the
            // mark above them: the keys that came in are read, the database's only where the
            // mark knows none.
            baza = TableExists(przyjety, table) ? najwyzszyKlucz(przyjety, table, litera) : 0;
            if (znak == 0 && baza >= 0)
                baza = std::max(baza, najwyzszyKlucz(db, table, litera));
        } else {
            // A file's counter and highest ID stand at or above every key of its letter (every
            // path that brings keys raises them): at or below the mark, no key is above it, and
            // the keys are not read.
            licznik = plik ? numerLicznikow(db, table) : -1;
            if (licznik >= 0 && licznik <= znak)
                continue;
            baza = najwyzszyKlucz(db, table, litera);
        }
        if (baza > znak) {
            braki.append({opis, znak, baza});
            zadnego = zadnego || znak == 0;
            // The file's counter with them: the numbers given there whose rows are gone.
            if (!przyjety.isValid())
                odczytane.insert({litera, nazwaTabeli(table)}, std::max(baza, licznik));
        }
    }
    if (braki.isEmpty())
        return QString();
    const QString sciezka = QDir::toNativeSeparators(plikZnakowKluczy());
    const bool jestPlik = QFileInfo::exists(plikZnakowKluczy());
    QStringList wBazie;
    QStringList porownanie;
    for (const KluczeZnaku &b : std::as_const(braki)) {
        const QString klucz = QString::number(b.baza) + litera;
        wBazie << QStringLiteral("%1 do %2").arg(b.opis, klucz);
        porownanie << (b.znak == 0
                           ? QStringLiteral("%1: w bazie do %2, w pliku żadnego").arg(b.opis, klucz)
                           : QStringLiteral("%1: w bazie do %2, w pliku do %3%4")
                                 .arg(b.opis, klucz)
                                 .arg(b.znak)
                                 .arg(litera));
    }
    QString tekst =
        !jestPlik ? QStringLiteral("W folderze programu brak pliku Kolvera.klucze (%1), choć baza "
                                   "danych ma już klucze z literą %2 (%3).")
                        .arg(sciezka, litera, wBazie.join(QStringLiteral(", ")))
        : std::all_of(braki.cbegin(), braki.cend(),
                      [](const KluczeZnaku &b) { return b.znak == 0; })
            ? QStringLiteral("Plik Kolvera.klucze (%1) nie zna żadnego klucza z literą %2, choć "
                             "baza danych ma już takie klucze (%3).")
                  .arg(sciezka, litera, wBazie.join(QStringLiteral(", ")))
            : QStringLiteral("Plik Kolvera.klucze (%1) zna mniej kluczy z literą %2 niż baza "
                             "danych (%3).")
                  .arg(sciezka, litera, porownanie.join(QStringLiteral("; ")));
    tekst += QChar(13) +
             QStringLiteral("Ten plik pamięta najwyższe numery nadanych kluczy, także kluczy "
                            "zgłoszeń już usuniętych lub wysłanych w paczkach do innych biur, "
                            "żeby żaden klucz nie został nadany drugi raz.") +
             QChar(13);
    const QString inaczej =
        QStringLiteral(" - inaczej nowe zgłoszenia mogą dostać klucze nadane tam wcześniej. "
                       "Archiwum lub paczka z takim kluczem nie zastąpi żadnego zgłoszenia: "
                       "zostaną oba, a zapisane tutaj dostanie nowy klucz i trafi na listę "
                       "„Nowe klucze” w oknie Ustawienia programu.");
    if (!literaPrzed.isEmpty() && literaPrzed != litera) {
        // Another office's data are no reason to fetch a mark; the office's own are.
        tekst += QStringLiteral("Jeśli to dane innego biura, wystarczy wpisać literę swojego "
                                "biura w polu „Identyfikator bazy”, jak wyżej. Jeśli to dane "
                                "tego biura przeniesione z innego komputera, przed zapisaniem "
                                "pierwszego nowego zgłoszenia zamknij program i skopiuj tu plik "
                                "Kolvera.klucze z folderu programu tamtego komputera") +
                 inaczej;
    } else if (zadnego && !plik) {
        // On a server the office's keys are in the marks of the desks that gave them, each of
        // which lifts the numbering to its own at its start: a database put back from a copy
        // keeps none of them.
        tekst += QStringLiteral("Na serwerze każde stanowisko pamięta klucze, które samo nadało, "
                                "i przy uruchomieniu programu podnosi do nich numerację. Przed "
                                "zapisaniem tu pierwszego nowego zgłoszenia uruchom raz program "
                                "na każdym stanowisku, które pracowało z tą bazą (zawsze po "
                                "odtworzeniu bazy na serwerze z kopii lub archiwum); jeśli to "
                                "stanowisko pracowało z nią na innym komputerze, skopiuj tu plik "
                                "Kolvera.klucze z folderu programu tamtego komputera") +
                 inaczej;
    } else if (zadnego) {
        tekst += QStringLiteral("Tak jest, gdy program przeniesiono z innego komputera bez tego "
                                "pliku, plik usunięto albo przyniesiono z innej instalacji. Przed "
                                "zapisaniem pierwszego nowego zgłoszenia zamknij program i "
                                "skopiuj tu plik Kolvera.klucze z folderu programu, w którym ta "
                                "baza dotąd pracowała") +
                 inaczej + QChar(13) +
                 QStringLiteral("Jeśli takiego pliku nie ma, program zapisze go od numerów "
                                "zapisanych w bazie.");
    } else {
        tekst += QStringLiteral("Tak zostaje po przerwaniu programu w trakcie zapisu; poza tym "
                                "wtedy, gdy plik Kolvera.klucze odtworzono ze starszej kopii "
                                "folderu programu albo przyniesiono z innej instalacji. Nowe "
                                "klucze dostaną numery wyższe od znanych bazie i plikowi. Jeśli "
                                "jednak także baza danych pochodzi ze starszej kopii, przed "
                                "zapisaniem pierwszego nowego zgłoszenia zamknij program i "
                                "przywróć najnowszy plik Kolvera.klucze") +
                 inaczej;
    }
    // What the text says, new keys above those numbers, kept from now on: a file taken as the
    // main one later in the run (an older copy, whose keys the mark would then no longer stand
    // above) is not weighed again.
    if (!odczytane.isEmpty())
        podniesZnaki(odczytane);
    return tekst;
}

void sprawdzLitereBazy(QSqlDatabase db)
{
    const QString tekst = literaBazyDoZgloszenia(db);
    if (!tekst.isEmpty())
        Komunikat(tekst, 2, 48);
}

void sprawdzZnakKluczy(QSqlDatabase db)
{
    const QString tekst = znakKluczyDoZgloszenia(db);
    if (!tekst.isEmpty()) {
        state().BrakZnakuKluczyZgloszony = true;
        Komunikat(tekst, 2, 48);
        return;
    }
    // A server database that holds no key of the letter (or the weighing would have told) while
    // the mark knows none either: a desk's first start on a new server database. Started before
    // the office's archive is restored there, or before the desk that holds the office's mark,
    // its first saves would take keys the office gave already. Not counted as told: a restore
    // afterwards still weighs the mark against the archive's keys.
    if (state().BrakZnakuKluczyZgloszony || !db.isOpen() || jestSqlite(db))
        return;
    const QString litera = literaInstalacji(db);
    for (const QString &t : {QStringLiteral("TS_Zgloszenia"), QStringLiteral("TS_Klienci")})
        if (!TableExists(db, t) || znakKluczy(t, litera) > 0)
            return;
    // Said once a desk and server database, at the desk's first start there: a new office's
    // desk would otherwise hear it at every start until its first save.
    const QString bazaSerwera = state().SerwerSQL + QLatin1Char('/') + state().NazwaBazySQL;
    if (readSetting(QStringLiteral("Baza"), QStringLiteral("BezZnakuNaSerwerze")).toString() ==
        bazaSerwera)
        return;
    writeSetting(QStringLiteral("Baza"), QStringLiteral("BezZnakuNaSerwerze"), bazaSerwera);
    syncSettings();
    const QString sciezka = QDir::toNativeSeparators(plikZnakowKluczy());
    Komunikat(
        (QFileInfo::exists(plikZnakowKluczy())
             ? QStringLiteral("Plik Kolvera.klucze (%1) nie zna żadnego klucza z literą %2")
                   .arg(sciezka, litera)
             : QStringLiteral("W folderze programu brak pliku Kolvera.klucze (%1)")
                   .arg(sciezka)) +
            QStringLiteral(", a baza danych na serwerze nie ma jeszcze zgłoszeń ani klientów z "
                           "literą %1.")
                .arg(litera) +
            QChar(13) +
            QStringLiteral("Jeśli dane tego biura są w archiwum albo zapisywało je dotąd inne "
                           "stanowisko, przed zapisaniem tu pierwszego zgłoszenia lub klienta "
                           "odzyskaj archiwum biura („Odzyskaj archiwum” w oknie "
                           "„Ustawienia programu”) albo najpierw uruchom program na stanowisku, "
                           "które ma plik Kolvera.klucze biura - inaczej nowe zgłoszenia i "
                           "klienci mogą dostać klucze, które biuro już nadało.") +
            QChar(13) +
            QStringLiteral("Jeśli to nowe biuro bez wcześniejszych danych, nic nie trzeba robić."),
        2, 48);
}

} // namespace core
