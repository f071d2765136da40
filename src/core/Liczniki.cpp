#include "core/Liczniki.h"
#include "core/LicznikiWewnatrz.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace core
{

using namespace liczniki;

namespace liczniki
{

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
    return opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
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

namespace
{

qint64 odczytajNajwyzszyKlucz(QSqlDatabase db, const QString &table, const QString &litera)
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
        const QString liczba =
            QStringLiteral("SELECT MAX(CAST(substr(IDUni, 1, length(IDUni)-?) AS INTEGER)) FROM %1 "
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

} // namespace

qint64 najwyzszyKlucz(QSqlDatabase db, const QString &table, const QString &litera)
{
    // A file from outside (an archive, a package) is read once for it: its check, the raise of
    // the counters and the weighing of the mark after its rows each ask, and its connection
    // never writes it.
    const auto *plik = qobject_cast<const SqlCipherDriver *>(db.driver());
    const QString nazwa = QStringLiteral("najwyzszyKlucz:%1:%2").arg(table, litera);
    if (plik) {
        if (const std::optional<qint64> n = plik->zapamietany(nazwa))
            return *n;
    }
    const qint64 n = odczytajNajwyzszyKlucz(db, table, litera);
    if (plik && n >= 0)
        plik->zapamietaj(nazwa, n);
    return n;
}

// Sets the counter of the table (schema spelling) of an SQLite file to `numer` where it is lower
// or missing; `odczytany`, where given, the counter as read in the same transaction.
bool ustawLicznik(QSqlDatabase db, const QString &name, qint64 numer, QString *blad,
                  const std::optional<std::optional<qint64>> &odczytany)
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

} // namespace liczniki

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
    if (q.exec(QStringLiteral("SELECT IDUni FROM TS_Ustawienia ORDER BY ID")) && q.next() &&
        !q.value(0).toString().isEmpty())
        return q.value(0).toString();
    return QStringLiteral("A");
}

QString bladLiteryBazy(const QString &litera)
{
    if (litera.isEmpty())
        return QStringLiteral("Nie wprowadzono identyfikatora bazy - Popraw!");
    const QList<uint> znaki = litera.toUcs4();
    if (znaki.size() != 1 || !znakWidoczny(znaki.first()))
        return QStringLiteral("IDENTYFIKATOR BAZY musi być jednym widocznym znakiem (np. A), bez "
                              "spacji i znaków sterujących - Popraw!");
    // A key is its number's digits followed by the letter: with a digit for the letter a key is
    // digits alone, whose number and letter no reader tells apart.
    if (QChar::category(char32_t(znaki.first())) == QChar::Number_DecimalDigit)
        return QStringLiteral("IDENTYFIKATOR BAZY nie może być cyfrą: klucze zgłoszeń i klientów "
                              "(numer i identyfikator) byłyby samymi cyframi - Popraw!");
    return QString();
}

QString literaBazyDoZgloszenia(QSqlDatabase db)
{
    if (!db.isOpen())
        return QString();
    const QString litera = literaInstalacji(db);
    if (bladLiteryBazy(litera).isEmpty())
        return QString();
    const QList<uint> znaki = litera.toUcs4();
    const bool cyfra = znaki.size() == 1 &&
                       QChar::category(char32_t(znaki.first())) == QChar::Number_DecimalDigit;
    return (cyfra ? QStringLiteral("Identyfikator bazy tej bazy danych („%1”) jest cyfrą: nowe "
                                   "zgłoszenia i nowi klienci dostaną klucze z samych cyfr (np. "
                                   "300%1), które inne biura odczytają jako klucze innego biura.")
                  : QStringLiteral("Identyfikator bazy tej bazy danych („%1”) nie jest jednym "
                                   "widocznym znakiem, a kończy klucz każdego nowego zgłoszenia "
                                   "i klienta."))
               .arg(litera) +
           QChar(13) +
           QStringLiteral("Przed zapisaniem pierwszego nowego zgłoszenia lub klienta wpisz w polu "
                          "„Identyfikator bazy” w oknie „Ustawienia programu” literę biura "
                          "(jeden widoczny znak, nie cyfrę, inny niż identyfikatory pozostałych "
                          "biur) i naciśnij „Zapisz”.");
}

qint64 najwyzszyNumerKlucza(QSqlDatabase db, const QString &table, const QString &litera)
{
    const QString name = nazwaTabeli(table);
    if (!maKlucze(name))
        return -1;
    return TableExists(db, name) ? najwyzszyKlucz(db, name, litera) : 0;
}

namespace liczniki
{

// What najwyzszyUzytyNumer weighs but the keys and the mark: the counter of the table (schema
// spelling) and its highest ID (the end of the primary key). Each a look-up, whatever the number
// of rows; -1 when it cannot be read. `licznik` gets the counter as read.
qint64 numerLicznikow(QSqlDatabase db, const QString &name, std::optional<qint64> *licznik)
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

} // namespace liczniki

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
            if (!podniesNumeracjeDo(
                    db, t, std::max(n, granicaNadanych(t, litera, znakKluczy(t, litera))), blad))
                return false;
        } else if (n > 0 && !podniesLicznik(db, t, n, blad)) {
            return false;
        }
        podniesZnakPoZatwierdzeniu(db, t, litera, n);
    }
    return true;
}

} // namespace core
