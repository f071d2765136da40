#include "core/Liczniki.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace core {

namespace {

bool jestSqlite(QSqlDatabase db)
{
    return dialectOf(db) == Dialect::SQLite;
}

// The schema's spelling of a table; empty for a name that is none of the schema's.
QString nazwaTabeli(const QString &table)
{
    const int index = schemaIndexOf(table);
    return index < 0 ? QString() : schemaTables().at(index).name;
}

bool maKlucze(const QString &table)
{
    return table == QLatin1String("TS_Klienci") || table == QLatin1String("TS_Zgloszenia");
}

QString bladZapytania(const QSqlQuery &q)
{
    const QString t = q.lastError().text();
    return t.isEmpty() ? QStringLiteral("Nieznany błąd bazy danych.") : t;
}

// Whether the character shows as one of its own: no blank or space of any kind, no control or
// format character, no mark that only joins the character before it, none unassigned.
bool znakWidoczny(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return true;
    }
}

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

// The number a key carrying `litera` was made from; -1 for a key of another form.
qint64 numerKlucza(const QString &klucz, const QString &litera)
{
    if (klucz.size() <= litera.size() || !klucz.endsWith(litera))
        return -1;
    const QString cyfry = klucz.left(klucz.size() - litera.size());
    if (!std::all_of(cyfry.cbegin(), cyfry.cend(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return -1;
    bool ok = false;
    const qint64 n = cyfry.toLongLong(&ok);
    // More digits than a number holds: as far beyond any counter as a number goes.
    return ok ? n : std::numeric_limits<qint64>::max();
}

qint64 najwyzszyKlucz(QSqlDatabase db, const QString &table, const QString &litera)
{
    if (!FieldExists(db, table, QStringLiteral("IDUni")))
        return 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (jestSqlite(db)) {
        // In the engine: a million keys are not carried through the program one by one. The
        // digits before the letter, and nothing else, make a key's number. Telling a key's
        // digits from other characters costs the engine most of a pass over every key, and
        // every new booking asks: the longest keys that begin with a digit are found first, by
        // a cheap pass, and only those are looked at. Their highest number is the answer when
        // it has as many digits as the keys have places (no key shorter can be higher);
        // otherwise, or when none of them is a number, every key is looked at. The table name
        // comes from the schema.
        const qsizetype n = litera.size();
        const auto jeden = [&](const QString &sql, const QVariantList &wartosci,
                               bool *ok) -> QVariant {
            q.prepare(sql.arg(table));
            for (const QVariant &v : wartosci)
                q.addBindValue(v);
            *ok = q.exec() && q.next();
            const QVariant v = *ok ? q.value(0) : QVariant();
            q.finish();
            return v;
        };
        const QString liczba = QStringLiteral(
            "SELECT MAX(CAST(substr(IDUni, 1, length(IDUni)-?) AS INTEGER)) FROM %1 "
            "WHERE length(IDUni)>? AND substr(IDUni, length(IDUni)-?+1)=? "
            "AND substr(IDUni, 1, length(IDUni)-?) NOT GLOB '*[^0-9]*'");
        // A digit first and the letter last, as a pattern the engine matches without taking
        // the key apart; a character of the letter that the pattern would read as a wildcard
        // stands in brackets.
        QString wzor = QStringLiteral("[0-9]*");
        for (const QChar c : litera)
            wzor += QStringLiteral("*?[").contains(c) ? QStringLiteral("[%1]").arg(c) : QString(c);
        bool ok = false;
        const QVariant dlugosc = jeden(
            QStringLiteral("SELECT MAX(length(IDUni)) FROM %1 WHERE IDUni GLOB ?"), {wzor}, &ok);
        if (!ok)
            return -1;
        if (dlugosc.isNull())
            return 0;
        const qint64 l = dlugosc.toLongLong();
        // The length first: the engine weighs the conditions in the order they are written.
        const QVariant najdluzsze = jeden(
            QStringLiteral("SELECT MAX(CAST(substr(IDUni, 1, length(IDUni)-?) AS INTEGER)) FROM "
                           "%1 WHERE length(IDUni)=? AND IDUni GLOB ? "
                           "AND substr(IDUni, 1, length(IDUni)-?) NOT GLOB '*[^0-9]*'"),
            {n, l, wzor, n}, &ok);
        if (!ok)
            return -1;
        const qint64 cyfry = l - n;
        if (!najdluzsze.isNull() && cyfry > 0 && cyfry <= 18) {
            qint64 najmniejsza = 1;
            for (qint64 i = 1; i < cyfry; ++i)
                najmniejsza *= 10;
            if (najdluzsze.toLongLong() >= najmniejsza)
                return najdluzsze.toLongLong();
        }
        const QVariant wszystkie = jeden(liczba, {n, n, n, litera, n}, &ok);
        return ok ? wszystkie.toLongLong() : -1;
    }
    q.prepare(QStringLiteral("SELECT IDUni FROM %1 WHERE IDUni LIKE ?").arg(table));
    q.addBindValue(QStringLiteral("%") + litera);
    if (!q.exec())
        return -1;
    qint64 n = 0;
    while (q.next())
        n = std::max(n, numerKlucza(q.value(0).toString(), litera));
    return q.lastError().isValid() ? -1 : n;
}

// Sets the counter of the table (schema spelling) of an SQLite file to `numer` where it is lower
// or missing; `odczytany`, where given, the counter as read in the same transaction.
bool ustawLicznik(QSqlDatabase db, const QString &name, qint64 numer, QString *blad,
                  const std::optional<std::optional<qint64>> &odczytany = std::nullopt)
{
    bool ok = true;
    const std::optional<qint64> jest = odczytany ? *odczytany : licznikTabeli(db, name, &ok);
    if (!ok) {
        *blad = QStringLiteral("Nie można odczytać licznika tabeli %1.").arg(name);
        return false;
    }
    if (jest && *jest >= numer)
        return true;
    QSqlQuery q(db);
    if (jest) {
        q.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE lower(name)=lower(?)"));
        q.addBindValue(numer);
        q.addBindValue(name);
    } else {
        // A table of the program is made with AUTOINCREMENT, so the engine keeps its counters.
        q.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        q.addBindValue(name);
        q.addBindValue(numer);
    }
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

QString brakNumeru(const QString &name, qint64 numer)
{
    return QStringLiteral("Tabela %1: numery sięgają %2, a program numeruje wiersze najwyżej do "
                          "%3 - nie zostaje numer dla nowego wiersza.")
        .arg(name)
        .arg(numer)
        .arg(kNajwyzszeId);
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
                       "inaczej nowe zgłoszenia mogą dostać klucze nadane tam wcześniej i "
                       "przy scaleniu paczki zastąpić cudze zgłoszenia.\r"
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

// A statement of the key numbers on a server, with its bound values; false with the reason.
bool wykonajNaSerwerze(QSqlQuery &q, const QString &sql, QString *blad,
                       const QVariantList &wartosci = {})
{
    bool ok = q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok)
        *blad = bladZapytania(q);
    return ok;
}

// The numbering (PostgreSQL's sequence) of a server table's ID, the table's name bound as every
// other value is.
const QString kSekwencja = QStringLiteral("pg_get_serial_sequence(?, 'id')::regclass");

// The last number the server's numbering of `name` gave (0 when none yet); -1 when it cannot be
// read.
qint64 stanNumeracji(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString blad;
    const bool ok =
        dialectOf(db) == Dialect::PostgreSQL
            ? wykonajNaSerwerze(q,
                                QStringLiteral("SELECT pg_sequence_last_value(%1)").arg(kSekwencja),
                                &blad, {name})
            : wykonajNaSerwerze(q, QStringLiteral("SELECT IDENT_CURRENT(?)"), &blad, {name});
    return ok && q.next() ? q.value(0).toLongLong() : -1;
}

// Where a server refused a new number because its numbering reached the last number a row can
// take, the refusal in the words a file gives; any other refusal stays as the server gave it.
void bladNumeracjiSerwera(QSqlDatabase db, const QString &name, QString *blad)
{
    const qint64 stan = stanNumeracji(db, name);
    if (stan >= kNajwyzszeId)
        *blad = brakNumeru(name, stan);
}

// Leaves the identity of the server table `name` (the schema's spelling) above `numer`: the
// next number it gives is higher, so the key made of it is none that came in. The table is held
// meanwhile, so that no desk takes a number between the look and the change: a desk takes its
// numbers holding the table as an insert does (numeryZTozsamosci, or the new row's INSERT
// itself, wierszPodNastepnymNumerem), and the lift waits for every desk that holds it to
// commit. The raise stays when the transaction rolls back: the numbers passed over are never
// given, which costs nothing.
bool podniesTozsamosc(QSqlDatabase db, const QString &name, qint64 numer, QString *blad)
{
    if (numer <= 0)
        return true;
    if (numer >= kNajwyzszeId) {
        *blad = brakNumeru(name, numer);
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema, the number is an integer.
    if (dialectOf(db) == Dialect::PostgreSQL) {
        // The lift takes a number to learn where the numbering stands, which the server refuses
        // at its last number: that refusal in the words a file gives.
        if (wykonajNaSerwerze(
                q, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(name), blad) &&
            wykonajNaSerwerze(
                q, QStringLiteral("SELECT setval(%1, GREATEST(nextval(%1), ?))").arg(kSekwencja),
                blad, {name, name, numer}))
            return true;
        bladNumeracjiSerwera(db, name, blad);
        return false;
    }
    if (!wykonajNaSerwerze(
            q, QStringLiteral("SELECT COUNT(*) FROM %1 WITH (TABLOCKX, HOLDLOCK)").arg(name),
            blad) ||
        !wykonajNaSerwerze(q, QStringLiteral("SELECT IDENT_CURRENT(?)"), blad, {name}))
        return false;
    if (q.next() && q.value(0).toLongLong() >= numer)
        return true;
    q.finish();
    return wykonajNaSerwerze(
        q, QStringLiteral("DBCC CHECKIDENT ('%1', RESEED, %2)").arg(name).arg(numer), blad);
}

// `ile` numbers the identity of the server table `name` gives and no row takes by itself: the
// giver's, for new rows added under them and for keys made for rows that exist already. Taken
// holding the table as an insert holds it, so that a lift of the numbering (podniesTozsamosc)
// waits for this desk's commit, and this desk for the lift's. Not necessarily one after
// another: other desks take numbers meanwhile. Empty with *blad.
QList<qint64> numeryZTozsamosci(QSqlDatabase db, const QString &name, int ile, QString *blad,
                                const QString &litera = QString(), QList<bool> *zajete = nullptr)
{
    QList<qint64> numery;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (dialectOf(db) == Dialect::PostgreSQL) {
        // Each number comes with whether its key is taken, asked of the index, and the table is
        // held, all in one statement: a save to a server pays for every statement it sends. The
        // DELETE that deletes nothing is the hold: PostgreSQL takes a statement's table locks
        // before it runs any of it, an insert's lock (ROW EXCLUSIVE) for a DELETE, so the
        // numbers are taken holding the table.
        if (!wykonajNaSerwerze(q,
                               QStringLiteral("WITH trzymaj AS (DELETE FROM %1 WHERE false) "
                                              "SELECT s.n, EXISTS(SELECT 1 FROM %1 t WHERE "
                                              "t.IDUni = CAST(s.n AS varchar) || ?) FROM "
                                              "(SELECT nextval(%2) AS n FROM "
                                              "generate_series(1, ?)) s")
                                   .arg(name, kSekwencja),
                               blad, {litera, name, ile})) {
            bladNumeracjiSerwera(db, name, blad);
            return {};
        }
        while (q.next()) {
            numery << q.value(0).toLongLong();
            if (zajete)
                *zajete << q.value(1).toBool();
        }
        return numery;
    }
    if (!wykonajNaSerwerze(
            q, QStringLiteral("SELECT COUNT(*) FROM %1 WITH (TABLOCKX, HOLDLOCK)").arg(name),
            blad) ||
        !wykonajNaSerwerze(q, QStringLiteral("SELECT IDENT_CURRENT(?)"), blad, {name}) || !q.next())
        return {};
    const qint64 biezaca = q.value(0).toLongLong();
    q.finish();
    if (!podniesTozsamosc(db, name, biezaca + ile, blad))
        return {};
    for (int i = 1; i <= ile; ++i)
        numery << biezaca + i;
    return numery;
}

} // namespace

QString plikZnakowKluczy()
{
    return QDir(state().KatalogProgramu).filePath(QStringLiteral("Kolvera.klucze"));
}

std::optional<qint64> licznikTabeli(QSqlDatabase db, const QString &table, bool *ok)
{
    if (ok)
        *ok = true;
    if (!jestSqlite(db))
        return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'"))) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    q.finish();
    q.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE lower(name)=lower(?)"));
    q.addBindValue(table);
    if (!q.exec()) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

QString literaInstalacji(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT IDUni FROM TS_Ustawienia ORDER BY ID")) && q.next()
        && !q.value(0).toString().isEmpty())
        return q.value(0).toString();
    return QStringLiteral("A");
}

QString bladLiteryBazy(const QString &litera)
{
    if (litera.isEmpty())
        return QStringLiteral("Nie wprowadzono identyfikatora bazy - Popraw!");
    const QList<uint> znaki = litera.toUcs4();
    if (znaki.size() == 1 && znakWidoczny(znaki.first()))
        return QString();
    return QStringLiteral("IDENTYFIKATOR BAZY musi być jednym widocznym znakiem (np. A), bez "
                          "spacji i znaków sterujących - Popraw!");
}

qint64 najwyzszyNumerKlucza(QSqlDatabase db, const QString &table, const QString &litera)
{
    const QString name = nazwaTabeli(table);
    if (!maKlucze(name))
        return -1;
    return TableExists(db, name) ? najwyzszyKlucz(db, name, litera) : 0;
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

} // namespace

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
    poZatwierdzeniu(db, [czeka] {
        {
            QMutexLocker lock(&znakiMutex());
            czeka->zapisywane = true;
        }
        // A mark that cannot be written is said so; that it was missing, only where it is
        // there now.
        if (podniesZnaki(czeka->znaki) && !czeka->brakZnaku.isEmpty())
            zglosBrakZnaku(czeka->brakZnaku);
    });
}

namespace {

// What najwyzszyUzytyNumer weighs but the keys and the mark: the counter of the table (schema
// spelling) and its highest ID (the end of the primary key). Each a look-up, whatever the number
// of rows; -1 when it cannot be read. `licznik` gets the counter as read.
qint64 numerLicznikow(QSqlDatabase db, const QString &name,
                      std::optional<qint64> *licznik = nullptr)
{
    bool ok = true;
    const std::optional<qint64> c = licznikTabeli(db, name, &ok);
    if (!ok)
        return -1;
    if (licznik)
        *licznik = c;
    const qint64 n = c.value_or(0);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MAX(ID) FROM %1").arg(name)) || !q.next())
        return -1;
    return std::max(n, q.value(0).toLongLong());
}

// Whether every key of the numbers od..od+ile-1 carrying `litera` is free in `name`: each asked
// of the table's index of its keys, one look-up a number. Empty when it cannot be read.
std::optional<bool> kluczeWolne(QSqlDatabase db, const QString &name, const QString &litera,
                                qint64 od, int ile)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE IDUni=?").arg(name)))
        return std::nullopt;
    for (qint64 n = od; n < od + ile; ++n) {
        q.addBindValue(QString::number(n) + litera);
        if (!q.exec())
            return std::nullopt;
        const bool jest = q.next();
        if (q.lastError().isValid())
            return std::nullopt;
        q.finish();
        if (jest)
            return false;
    }
    return true;
}

// The number this run knows the server's numbering of a table to stand at or above, by database
// and table: what it was lifted to, or gave. The connections of one process to one database
// share it; desks run apart in threads of one process in the tests: held under a lock.
struct Numeracje {
    QMutex mutex;
    QHash<QString, qint64> stoi;
};

Numeracje &numeracje()
{
    static Numeracje n;
    return n;
}

QString kluczNumeracji(QSqlDatabase db, const QString &name)
{
    return db.databaseName() + QLatin1Char('\n') + name;
}

void zapamietajNumeracje(QSqlDatabase db, const QString &name, qint64 numer, bool odNowa = false)
{
    Numeracje &n = numeracje();
    QMutexLocker lock(&n.mutex);
    qint64 &stoi = n.stoi[kluczNumeracji(db, name)];
    stoi = odNowa ? numer : std::max(stoi, numer);
}

// The server's numbering of `name` lifted to `numer` where this run does not know it to stand
// there yet: the first new key of a run, or a mark raised since (a restore or a merge lifted it
// before its first row, and the desk's own numbers come from it).
bool podniesNumeracjeDo(QSqlDatabase db, const QString &name, qint64 numer, QString *blad)
{
    {
        Numeracje &n = numeracje();
        QMutexLocker lock(&n.mutex);
        const auto it = n.stoi.constFind(kluczNumeracji(db, name));
        if (it != n.stoi.constEnd() && *it >= numer)
            return true;
    }
    if (!podniesTozsamosc(db, name, numer, blad))
        return false;
    zapamietajNumeracje(db, name, numer);
    return true;
}

// The giver on a server: `ile` numbers of its numbering, above the mark (the numbering lifted to
// it first) and each one's key free in the table (asked of its index). Where one is not (a key
// of the letter put in above the numbering by other means, or the server database replaced
// under a running desk), every key of the letter is read once and the numbering lifted above
// the highest and the mark. As nadajNumeryKluczy.
qint64 numeryNaSerwerze(QSqlDatabase db, const QString &name, const QString &litera, int ile,
                        QList<qint64> *numery, QString *blad)
{
    const qint64 znak = znakKluczy(name, litera);
    if (!podniesNumeracjeDo(db, name, znak, blad))
        return -1;
    QList<qint64> dane;
    for (int proba = 0;; ++proba) {
        QList<bool> zajete;
        dane = numeryZTozsamosci(db, name, ile, blad, litera, &zajete);
        if (dane.size() != ile)
            return -1;
        bool wolne = true;
        for (qsizetype i = 0; i < dane.size(); ++i) {
            const qint64 n = dane.at(i);
            const std::optional<bool> w = n <= znak ? std::optional<bool>(false)
                                          : zajete.size() == ile
                                              ? std::optional<bool>(!zajete.at(i))
                                              : kluczeWolne(db, name, litera, n, 1);
            if (!w) {
                *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(name);
                return -1;
            }
            wolne = wolne && *w;
        }
        if (wolne)
            break;
        const qint64 k = proba == 0 ? najwyzszyKlucz(db, name, litera) : -1;
        if (k < 0) {
            *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(name);
            return -1;
        }
        if (!podniesTozsamosc(db, name, std::max(k, znak), blad))
            return -1;
    }
    const qint64 ostatni = *std::max_element(dane.cbegin(), dane.cend());
    zapamietajNumeracje(db, name, ostatni);
    podniesZnakPoZatwierdzeniu(db, name, litera, ostatni, znak);
    if (numery)
        *numery = dane;
    return dane.first();
}

} // namespace

qint64 najwyzszyUzytyNumer(QSqlDatabase db, const QString &table, const QString &litera)
{
    const QString name = nazwaTabeli(table);
    if (name.isEmpty() || !TableExists(db, name))
        return name.isEmpty() ? -1 : 0;
    const qint64 n = numerLicznikow(db, name);
    if (n < 0 || !maKlucze(name))
        return n;
    const qint64 k = najwyzszyKlucz(db, name, litera);
    return k < 0 ? -1 : std::max({n, k, znakKluczy(name, litera)});
}

bool podniesLicznik(QSqlDatabase db, const QString &table, qint64 numer, QString *blad)
{
    const QString name = nazwaTabeli(table);
    if (name.isEmpty() || !jestSqlite(db)) {
        *blad = QStringLiteral("Licznik tabeli %1 nie jest licznikiem pliku bazy.").arg(table);
        return false;
    }
    // At the last number itself the counter stands where the last row took it: the file gives
    // no new row a number (the giver refuses it), and what carries the numbers (an archive, a
    // restore, an import) goes through.
    if (numer > kNajwyzszeId) {
        *blad = brakNumeru(name, numer);
        return false;
    }
    return ustawLicznik(db, name, numer, blad);
}

bool przeniesLiczniki(QSqlDatabase source, QSqlDatabase target, QString *blad)
{
    const QString litera = literaInstalacji(source);
    for (const TableDef &t : schemaTables()) {
        if (!TableExists(target, t.name))
            continue;
        const qint64 n = najwyzszyUzytyNumer(source, t.name, litera);
        if (n < 0) {
            *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(t.name);
            return false;
        }
        if (n > 0 && !podniesLicznik(target, t.name, n, blad))
            return false;
    }
    return true;
}

bool kluczInstalacji(const QString &klucz, const QString &litera)
{
    return numerKlucza(klucz, litera) >= 0;
}

qint64 nadajNumeryKluczy(QSqlDatabase db, const QString &table, const QString &litera, int ile,
                         QString *blad, QList<qint64> *numery)
{
    const QString name = nazwaTabeli(table);
    if (!maKlucze(name) || ile < 1) {
        *blad = QStringLiteral("Tabela %1 nie dostaje kluczy z licznika pliku.").arg(table);
        return -1;
    }
    // The rule is the one below; only where the next number comes from differs.
    if (!jestSqlite(db))
        return numeryNaSerwerze(db, name, litera, ile, numery, blad);
    // Every path that brings rows keeping their keys raises the counter and the mark above
    // them, so the numbers above those are free: a save asks the index for its keys alone and
    // never reads every key, whatever the size of the office. Every key is read once where that
    // may not hold: without a mark (its first save here, a file kept by an older version of the
    // program, the mark lost), and where a key is found taken (put in by other means); the
    // numbers then go on above the highest, and the counter and the mark raised below spare the
    // next save the reading.
    const qint64 znak = znakKluczy(name, litera);
    std::optional<qint64> licznik;
    qint64 uzyty = numerLicznikow(db, name, &licznik);
    bool wszystkie = znak == 0;
    if (uzyty >= 0 && !wszystkie && std::max(uzyty, znak) <= kNajwyzszeId - ile) {
        const std::optional<bool> wolne =
            kluczeWolne(db, name, litera, std::max(uzyty, znak) + 1, ile);
        wszystkie = wolne && !*wolne;
        if (!wolne)
            uzyty = -1;
    }
    if (uzyty >= 0 && wszystkie) {
        const qint64 k = najwyzszyKlucz(db, name, litera);
        uzyty = k < 0 ? -1 : std::max(uzyty, k);
    }
    if (uzyty >= 0)
        uzyty = std::max(uzyty, znak);
    if (uzyty < 0) {
        *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(name);
        return -1;
    }
    if (uzyty > kNajwyzszeId - ile) {
        *blad = brakNumeru(name, uzyty);
        return -1;
    }
    const qint64 ostatni = uzyty + ile;
    if (!ustawLicznik(db, name, ostatni, blad,
                      std::optional<std::optional<qint64>>(std::in_place, licznik)))
        return -1;
    // The counter now stands at the last number (it was at most `uzyty`), and the mark was read
    // above: the raise reads neither again.
    podniesZnakPoZatwierdzeniu(db, name, litera, ostatni, znak);
    if (numery) {
        numery->clear();
        for (qint64 n = uzyty + 1; n <= ostatni; ++n)
            *numery << n;
    }
    return uzyty + 1;
}

QString kluczPoprawianego(QSqlDatabase db, const QString &table, const QString &litera,
                          qint64 id, QString *blad)
{
    const QString name = nazwaTabeli(table);
    if (!maKlucze(name)) {
        *blad = QStringLiteral("Tabela %1 nie ma kluczy IDUni.").arg(table);
        return QString();
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    q.prepare(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(name));
    q.addBindValue(id);
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return QString();
    }
    const QString klucz = q.next() ? q.value(0).toString() : QString();
    q.finish();
    if (kluczInstalacji(klucz, litera))
        return klucz;
    return kluczeZamiastObcych(db, name, litera, {id}, blad).value(0);
}

QStringList kluczeZamiastObcych(QSqlDatabase db, const QString &table, const QString &litera,
                                const QList<qint64> &ids, QString *blad)
{
    QStringList klucze;
    if (ids.isEmpty())
        return klucze;
    // Not the row's ID: a row added by a restore or a merge took its ID before the numbering was
    // raised above the keys that came in, or is a row of a file renumbered since, so its ID and
    // the letter may be a key given before.
    QList<qint64> numery;
    if (nadajNumeryKluczy(db, table, litera, int(ids.size()), blad, &numery) < 0)
        return klucze;
    klucze.reserve(ids.size());
    for (const qint64 n : std::as_const(numery))
        klucze << QString::number(n) + litera;
    return klucze;
}

qint64 numeryNowychWierszy(QSqlDatabase db, const QString &table, const QString &litera, int ile,
                           QString *blad)
{
    return jestSqlite(db) ? nadajNumeryKluczy(db, table, litera, ile, blad) : 0;
}

namespace
{

// A new row on PostgreSQL with no number given: the identity's next number, its key's check and
// the row in one statement, as the giver would give it (above the mark, its key free in the
// table's index), so that a save sends no statement the row itself does not. The INSERT holds
// the table as the giver does: PostgreSQL takes a statement's table locks before running any of
// it. The row's ID, -1 where the number does not pass (nothing written: the giver then finds
// the number, and the skipped one costs nothing), 0 with *blad where the server refuses.
int wierszPodNastepnymNumerem(QSqlDatabase db, const QString &name, const QStringList &columns,
                              const QVariantList &values, const QString &litera, QString *blad)
{
    const qint64 znak = znakKluczy(name, litera);
    if (!podniesNumeracjeDo(db, name, znak, blad))
        return 0;
    QStringList kolumny;
    QStringList znaki;
    for (const QString &c : std::as_const(columns)) {
        kolumny << ident(c);
        znaki << QStringLiteral("?");
    }
    kolumny << QStringLiteral("IDUni") << QStringLiteral("ID");
    znaki << QStringLiteral("CAST(n.n AS varchar) || ?") << QStringLiteral("n.n");
    // The table and column names come from the schema. The values take their columns' types
    // as in VALUES: an INSERT's SELECT leaves untyped values to its columns.
    const QString sql =
        QStringLiteral("WITH n AS (SELECT nextval(%1) AS n) INSERT INTO %2 (%3) SELECT %4 FROM n "
                       "WHERE n.n > ? AND NOT EXISTS(SELECT 1 FROM %2 t WHERE t.IDUni = "
                       "CAST(n.n AS varchar) || ?) RETURNING ID")
            .arg(kSekwencja, name, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(',')));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    q.addBindValue(name);
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(litera);
    q.addBindValue(znak);
    q.addBindValue(litera);
    if (!ok || !q.exec()) {
        *blad = bladZapytania(q);
        bladNumeracjiSerwera(db, name, blad);
        return 0;
    }
    if (!q.next()) {
        if (q.lastError().isValid()) {
            *blad = bladZapytania(q);
            return 0;
        }
        return -1;
    }
    const qint64 n = q.value(0).toLongLong();
    zapamietajNumeracje(db, name, n);
    podniesZnakPoZatwierdzeniu(db, name, litera, n, znak);
    return int(n);
}

} // namespace

int dodajWierszZKluczem(QSqlDatabase db, const QString &table, QStringList columns,
                        QVariantList values, const QString &litera, QString *blad, qint64 numer)
{
    const QString name = nazwaTabeli(table);
    if (numer <= 0 && maKlucze(name) && dialectOf(db) == Dialect::PostgreSQL) {
        const int id = wierszPodNastepnymNumerem(db, name, columns, values, litera, blad);
        if (id >= 0)
            return id;
    }
    const qint64 n = numer > 0 ? numer : nadajNumeryKluczy(db, table, litera, 1, blad);
    if (n < 0)
        return 0;
    columns << QStringLiteral("IDUni");
    values << QString::number(n) + litera;
    // SQL Server gives an identity column no number of ours without a right the desk's login
    // may lack: the row takes the identity's next, and its key the giver's.
    const bool podNumerem = dialectOf(db) != Dialect::SqlServer;
    if (podNumerem) {
        columns << QStringLiteral("ID");
        values << n;
    }
    const int id = insertRow(db, nazwaTabeli(table), columns, values, blad);
    if (podNumerem && id > 0 && id != n) {
        *blad = QStringLiteral("Tabela %1: nowy wiersz nie dostał numeru %2.").arg(table).arg(n);
        return 0;
    }
    return id;
}

namespace
{

// The row of `name` in the SQLite file `zrodlo` whose key carrying `litera` was made from the
// last number the program gives or above: its ID and key; no ID where it cannot be read.
std::pair<QVariant, QString> wierszNaGranicy(QSqlDatabase zrodlo, const QString &name,
                                             const QString &litera)
{
    QSqlQuery q(zrodlo);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    q.prepare(
        QStringLiteral("SELECT ID, IDUni FROM %1 WHERE substr(IDUni, -?)=? ORDER BY ID").arg(name));
    q.addBindValue(litera.size());
    q.addBindValue(litera);
    if (q.exec())
        while (q.next())
            if (numerKlucza(q.value(1).toString(), litera) >= kNajwyzszeId)
                return {q.value(0), q.value(1).toString()};
    return {};
}

// The refusal of an archive whose key of `litera` in `name` stands at the last number: on a
// server the numbering goes on above every key that comes in, so no new row would get a number.
QString archiwumNaGranicy(QSqlDatabase zrodlo, const QString &name, const QString &litera,
                          const NazwaWiersza &nazwaWiersza)
{
    const auto [id, klucz] = wierszNaGranicy(zrodlo, name, litera);
    const QString wiersz = id.isNull() ? QStringLiteral("Wiersz tabeli %1 w archiwum").arg(name)
                                       : nazwaWiersza(name, id);
    return QStringLiteral("%1 ma klucz %2 - najwyższy numer, jaki program nadaje (%3). Na "
                          "serwerze nowe wiersze dostają numery powyżej kluczy z archiwum, więc "
                          "po jego odzyskaniu nie zostałby numer dla żadnego nowego wiersza "
                          "tabeli %4: archiwum nie zostało odzyskane, baza danych jest bez "
                          "zmian.")
               .arg(wiersz, klucz)
               .arg(kNajwyzszeId)
               .arg(name) +
           QChar(13) +
           QStringLiteral("Dane tego archiwum przyjmie w całości instalacja z bazą danych w pliku "
                          "(SQLite): odzyskaj je tam przyciskiem „Odzyskaj archiwum” w oknie "
                          "„Ustawienia programu”.");
}

} // namespace

bool podniesNumeracjeSerwera(QSqlDatabase db, QSqlDatabase zrodlo, QString *blad,
                             const QString &literaZrodla, const NazwaWiersza &nazwaWiersza)
{
    if (jestSqlite(db))
        return true;
    QStringList litery{literaInstalacji(db)};
    if (!literaZrodla.isEmpty() && !litery.contains(literaZrodla))
        litery << literaZrodla;
    for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")}) {
        if (!TableExists(db, t))
            continue;
        qint64 n = 0;
        for (const QString &l : std::as_const(litery)) {
            n = std::max(n, znakKluczy(t, l));
            const qint64 k = zrodlo.isValid() ? najwyzszyNumerKlucza(zrodlo, t, l) : 0;
            if (k < 0) {
                *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(t);
                return false;
            }
            if (k >= kNajwyzszeId && nazwaWiersza) {
                *blad = archiwumNaGranicy(zrodlo, t, l, nazwaWiersza);
                return false;
            }
            n = std::max(n, k);
        }
        // Each table in a short transaction of its own, committed before the caller writes a
        // row: the lift waits only for the desks that hold the table, never while it holds
        // another, so it makes no deadlock with a desk's save; and a restore killed later has
        // left the numbering above every key it brings.
        Transaction tx(db);
        if (!tx.isActive()) {
            *blad = tx.error();
            return false;
        }
        if (!podniesTozsamosc(db, t, n, blad))
            return false;
        if (!tx.commit()) {
            *blad = tx.error();
            return false;
        }
        zapamietajNumeracje(db, t, n, !zrodlo.isValid());
        // At the start the mark comes back to every number the server gave, as a file's counter
        // brings it back: where it was lost here, the numbers given since the last save of each
        // table would otherwise be known by the server alone, and a server database rebuilt
        // from an older archive would give them again.
        const qint64 stan = zrodlo.isValid() ? 0 : stanNumeracji(db, t);
        if (stan > 0) {
            podniesZnakKluczy(t, litery.first(), stan);
            zapamietajNumeracje(db, t, stan);
        }
    }
    return true;
}

bool podniesLicznikiKluczy(QSqlDatabase zrodlo, QSqlDatabase db, QString *blad)
{
    const QString litera = literaInstalacji(db);
    for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")}) {
        if (!TableExists(db, t) || !TableExists(zrodlo, t))
            continue;
        // The keys that came in are the source's; the file's own were counted when they were
        // given, and the giver counts every key again, so the file's million keys are not gone
        // through once more here.
        const qint64 n = najwyzszyKlucz(zrodlo, t, litera);
        if (n < 0) {
            *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(t);
            return false;
        }
        if (!jestSqlite(db)) {
            // Lifted by podniesNumeracjeSerwera before the first row came in; here only where
            // that was not done, holding the table inside this transaction.
            if (!podniesNumeracjeDo(db, t, std::max(n, znakKluczy(t, litera)), blad))
                return false;
        } else if (n > 0 && !podniesLicznik(db, t, n, blad)) {
            return false;
        }
        podniesZnakPoZatwierdzeniu(db, t, litera, n);
    }
    return true;
}

bool nadajNoweKlucze(QSqlDatabase db, const QString &table, QStringList *zmiany, QString *blad)
{
    zmiany->clear();
    const QString tabela = nazwaTabeli(table);
    if (!maKlucze(tabela) || !jestSqlite(db) || !TableExists(db, tabela)
        || !FieldExists(db, tabela, QStringLiteral("IDUni")))
        return true;
    Transaction tx(db);
    if (!tx.isActive()) {
        *blad = tx.error();
        return false;
    }
    const QString litera = literaInstalacji(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT ID, IDUni FROM %1 WHERE ID IS NOT NULL AND "
                               "IDUni IN (SELECT IDUni FROM %1 WHERE ID IS NOT NULL "
                               "AND IDUni<>'' GROUP BY IDUni HAVING COUNT(*)>1) "
                               "ORDER BY IDUni, ID")
                    .arg(tabela))) {
        *blad = bladZapytania(q);
        return false;
    }
    QList<QPair<qint64, QString>> nowsze;
    QString poprzedni;
    bool pierwszy = true;
    while (q.next()) {
        const QString klucz = q.value(1).toString();
        if (pierwszy || klucz != poprzedni)
            poprzedni = klucz;
        else
            nowsze.append({q.value(0).toLongLong(), klucz});
        pierwszy = false;
    }
    q.finish();
    if (nowsze.isEmpty())
        return true;
    qint64 numer = nadajNumeryKluczy(db, tabela, litera, int(nowsze.size()), blad);
    if (numer < 0)
        return false;
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE %1 SET IDUni=? WHERE ID=?").arg(tabela));
    QStringList opis;
    for (const auto &[id, stary] : std::as_const(nowsze)) {
        const QString nowy = QString::number(numer++) + litera;
        u.addBindValue(nowy);
        u.addBindValue(id);
        if (!u.exec()) {
            *blad = bladZapytania(u);
            return false;
        }
        opis << QStringLiteral("ID %1: %2 → %3").arg(id).arg(stary, nowy);
    }
    if (!tx.commit()) {
        *blad = tx.error();
        return false;
    }
    *zmiany = opis;
    return true;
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
        QStringLiteral(" - inaczej nowe zgłoszenia mogą dostać klucze nadane tam wcześniej, a "
                       "scalenie paczki zastąpi nimi cudze zgłoszenia.");
    if (!literaPrzed.isEmpty() && literaPrzed != litera) {
        // Another office's data are no reason to fetch a mark; the office's own are.
        tekst += QStringLiteral("Jeśli to dane innego biura, wystarczy wpisać literę swojego "
                                "biura w polu „Identyfikator bazy”, jak wyżej. Jeśli to dane "
                                "tego biura przeniesione z innego komputera, przed zapisaniem "
                                "pierwszego nowego zgłoszenia zamknij program i skopiuj tu plik "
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
    const QString sciezka = QDir::toNativeSeparators(plikZnakowKluczy());
    Komunikat(
        (QFileInfo::exists(plikZnakowKluczy())
             ? QStringLiteral("Plik Kolvera.klucze (%1) nie zna żadnego klucza z literą %2")
             : QStringLiteral("W folderze programu brak pliku Kolvera.klucze (%1)"))
                .arg(sciezka, litera) +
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
