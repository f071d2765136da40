// The server's numbering of clients and bookings: read, lifted above the keys, and taken.
#include "core/Liczniki.h"
#include "core/LicznikiWewnatrz.h"

#include "core/Database.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace core
{

using namespace liczniki;

namespace
{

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
        // numbers are taken holding the table. The numbers come as one text, "12,-13,14" (a
        // taken key's number marked), in the order they were given: a renaming takes thousands
        // at once, and the driver's fetch of a row a number cost more than the server's giving
        // them. The sequence is looked up once (a subquery), not for every number: that took
        // the server longer than the numbers themselves.
        if (!wykonajNaSerwerze(q,
                               QStringLiteral("WITH trzymaj AS (DELETE FROM %1 WHERE false) "
                                              "SELECT string_agg(CASE WHEN EXISTS(SELECT 1 FROM "
                                              "%1 t WHERE t.IDUni = CAST(s.n AS varchar) || ?) "
                                              "THEN '-' ELSE '' END || s.n, ',' ORDER BY s.i) "
                                              "FROM (SELECT g.i, nextval((SELECT %2)) AS n FROM "
                                              "generate_series(1, ?) AS g(i)) s")
                                   .arg(name, kSekwencja),
                               blad, {litera, name, ile})) {
            bladNumeracjiSerwera(db, name, blad);
            return {};
        }
        const QString dane = q.next() ? q.value(0).toString() : QString();
        numery.reserve(ile);
        for (const QStringView n : QStringView(dane).tokenize(u',', Qt::SkipEmptyParts)) {
            const bool wziety = n.startsWith(u'-');
            bool liczba = false;
            const qint64 numer = (wziety ? n.mid(1) : n).toLongLong(&liczba);
            if (!liczba)
                break;
            numery << numer;
            if (zajete)
                *zajete << wziety;
        }
        if (numery.size() != ile) {
            *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(name);
            return {};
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

} // namespace

namespace liczniki
{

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

// The giver on a server: `ile` numbers of its numbering, above the numbers given under the mark
// (the numbering lifted there first) and each one's key free in the table (asked of its index).
// Where one is not (a key of the letter put in above the numbering by other means, or the
// server database replaced under a running desk), every key of the letter is read once and the
// numbering lifted above the highest and the mark. As nadajNumeryKluczy.
qint64 numeryNaSerwerze(QSqlDatabase db, const QString &name, const QString &litera, int ile,
                        QList<qint64> *numery, QString *blad)
{
    const qint64 znak = znakKluczy(name, litera);
    const qint64 granica = granicaNadanych(name, litera, znak);
    if (!podniesNumeracjeDo(db, name, granica, blad))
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
            const std::optional<bool> w = n <= granica ? std::optional<bool>(false)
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
        if (!podniesTozsamosc(db, name, std::max({k, znak, granica}), blad))
            return -1;
    }
    const qint64 ostatni = *std::max_element(dane.cbegin(), dane.cend());
    zapamietajNumeracje(db, name, ostatni);
    podniesZnakPoZatwierdzeniu(db, name, litera, ostatni, znak);
    if (numery)
        *numery = dane;
    return dane.first();
}

// A new row on PostgreSQL with no number given: the identity's next number, its key's check and
// the row in one statement, as the giver would give it (above the numbers given under the mark,
// its key free in the table's index), so that a save sends no statement the row itself does not.
// The INSERT holds the table as the giver does: PostgreSQL takes a statement's table locks before
// running any of it. The row's ID, -1 where the number does not pass (nothing written: the giver
// then finds the number, and the skipped one costs nothing), 0 with *blad where the server
// refuses.
int wierszPodNastepnymNumerem(QSqlDatabase db, const QString &name, const QStringList &columns,
                              const QVariantList &values, const QString &litera, QString *blad)
{
    const qint64 znak = znakKluczy(name, litera);
    const qint64 granica = granicaNadanych(name, litera, znak);
    if (!podniesNumeracjeDo(db, name, granica, blad))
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
    q.addBindValue(granica);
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
        bezZapasuZnaku(name, litera);
        return -1;
    }
    const qint64 n = q.value(0).toLongLong();
    zapamietajNumeracje(db, name, n);
    podniesZnakPoZatwierdzeniu(db, name, litera, n, znak);
    return int(n);
}

} // namespace liczniki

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
            n = std::max(n, granicaNadanych(t, l, znakKluczy(t, l)));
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

} // namespace core
