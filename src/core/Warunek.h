#pragma once

#include "core/Schema.h"

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

struct sqlite3;

// Conditions of the lists as SQL text with "?" and the values that go with them, and the one
// rule by which names are compared and ordered on every engine: case does not count, also for
// Polish letters ("ł" finds "Łukasz"), and names sort in Polish order (Ł after L, Ż last).
namespace core {

struct Warunek {
    QString sql;          // without the word WHERE; empty: no condition
    QVariantList wartosci; // the bound values, in the order of the "?"
    // When not empty: sql is the OR of these, and no row meets two of them, so a reading may
    // take each on its own (the engine's OR keeps the rows it gave in a set, row by row, lest
    // it give one twice).
    QList<Warunek> rozlaczne = QList<Warunek>();

    bool pusty() const { return sql.isEmpty(); }
    bool operator==(const Warunek &) const = default;
};

// The escape character of the LIKE patterns the program builds.
inline constexpr char16_t kZnakUcieczki = u'\\';

// The form in which texts are compared when case does not count.
QString wielkieLitery(const QString &text);
// Typed text as a LIKE pattern that matches it literally: "%", "_" and the escape character are
// escaped.
QString wzorzecDoslowny(const QString &text);

// The column contains the text anywhere, case not counting; an empty text matches every value
// that is not Null.
Warunek warunekZawiera(Dialect dialect, const QString &column, const QString &text);
// The column begins with one of the letters (or signs), case not counting. On SQLite, letters of
// one character each give disjoint ranges of the column's index (Warunek::rozlaczne).
Warunek warunekZaczynaSie(Dialect dialect, const QString &column, const QStringList &letters);
// Several conditions joined by OR, each in brackets.
Warunek lubWarunki(const QList<Warunek> &conditions);

// The column as an ORDER BY term in Polish order, Null values first.
QString porzadekPolski(Dialect dialect, const QString &column);

// A value's place in the order an SQLite column takes under the Polish collation (Null first,
// then numbers, texts in Polish order, blobs), made once per value: comparing two keys gives
// what the engine's sort would, at the cost of comparing bytes, where the engine calls the
// collation for every comparison.
class KluczPolski
{
public:
    explicit KluczPolski(const QVariant &value);
    // Negative, zero or positive as this value sorts before, with or after the other.
    int compare(const KluczPolski &other) const;

private:
    int m_rodzaj = 0; // Null, number, text, blob
    double m_liczba = 0;
    std::optional<QCollatorSortKey> m_klucz;
    QString m_tekst;
    QByteArray m_bajty;
};

// The names under which our SQLite connections know the rule.
inline constexpr const char *kKolacjaPolska = "POLSKI";
inline constexpr const char *kFunkcjaWielkich = "PL_UPPER";
// The ICU Polish collation of a PostgreSQL server.
inline constexpr const char *kKolacjaPostgres = "pl-PL-x-icu";

// Registers the Polish collation and the upper-case function on an SQLite connection.
bool zarejestrujRegulyPolskie(sqlite3 *db);

} // namespace core
