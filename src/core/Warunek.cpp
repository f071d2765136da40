#include "core/Warunek.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QCollator>
#include <QLocale>

namespace core {

namespace {

QString escapeClause()
{
    return QStringLiteral(" ESCAPE '%1'").arg(QChar(kZnakUcieczki));
}

// The comparison form of a column on each engine. SQLite knows no Unicode case of its own, so
// our driver lends it the same upper-casing the bound values get; PostgreSQL upper-cases through
// its ICU Polish collation, SQL Server compares under a case-insensitive Polish collation.
QString kolumnaBezWielkosci(Dialect dialect, const QString &column)
{
    switch (dialect) {
    case Dialect::SQLite:
        return QStringLiteral("%1(%2)").arg(QLatin1String(kFunkcjaWielkich), ident(column));
    case Dialect::PostgreSQL:
        return QStringLiteral("UPPER(%1 COLLATE \"%2\")")
            .arg(ident(column), QLatin1String(kKolacjaPostgres));
    case Dialect::SqlServer:
        break;
    }
    return QStringLiteral("UPPER(%1 COLLATE Polish_CI_AS)").arg(ident(column));
}

// The first text after every text that begins with `prefix` in code-point order.
QString zaPrzedrostkiem(const QString &prefix)
{
    QString next = prefix;
    next[next.size() - 1] = QChar(char16_t(next.at(next.size() - 1).unicode() + 1));
    return next;
}

QCollator &kolator()
{
    static QCollator c = [] {
        QCollator k(QLocale(QLocale::Polish, QLocale::Poland));
        k.setCaseSensitivity(Qt::CaseSensitive);
        k.setNumericMode(false);
        return k;
    }();
    return c;
}

// Texts the collation holds equal still need one order, so that sorting is stable.
int rozstrzygnij(int wynikKolacji, QStringView a, QStringView b)
{
    return wynikKolacji != 0 ? wynikKolacji : a.compare(b);
}

int porownajPolsko(void *, int lenA, const void *a, int lenB, const void *b)
{
    const QStringView va(static_cast<const char16_t *>(a), lenA / 2);
    const QStringView vb(static_cast<const char16_t *>(b), lenB / 2);
    return rozstrzygnij(kolator().compare(va, vb), va, vb);
}

void wielkieSql(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString upper = wielkieLitery(QString(reinterpret_cast<const QChar *>(text), bytes / 2));
    sqlite3_result_text16(ctx, upper.utf16(), int(upper.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

QString wielkieLitery(const QString &text)
{
    return text.toUpper();
}

QString wzorzecDoslowny(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar(kZnakUcieczki) || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QChar(kZnakUcieczki);
        out += c;
    }
    return out;
}

Warunek warunekZawiera(Dialect dialect, const QString &column, const QString &text)
{
    return {kolumnaBezWielkosci(dialect, column) + QStringLiteral(" LIKE ?") + escapeClause(),
            {QLatin1Char('%') + wzorzecDoslowny(wielkieLitery(text)) + QLatin1Char('%')}};
}

Warunek warunekZaczynaSie(Dialect dialect, const QString &column, const QStringList &letters)
{
    QList<Warunek> czesci;
    // The ranges of distinct single characters have no value in common.
    QStringList poczatki;
    bool rozlaczne = true;
    for (const QString &letter : letters) {
        if (letter.isEmpty())
            continue;
        if (dialect == Dialect::SQLite) {
            // Ranges of the column's own index, one for each case of the letter: the list of one
            // letter reads only its own part of the index.
            QStringList odmiany{wielkieLitery(letter)};
            if (!odmiany.contains(letter.toLower()))
                odmiany << letter.toLower();
            for (const QString &o : odmiany) {
                rozlaczne = rozlaczne && o.size() == 1 && !poczatki.contains(o);
                poczatki << o;
                czesci << Warunek{QStringLiteral("%1 >= ? AND %1 < ?").arg(ident(column)),
                                  {o, zaPrzedrostkiem(o)}};
            }
        } else {
            czesci << Warunek{kolumnaBezWielkosci(dialect, column) + QStringLiteral(" LIKE ?") +
                                  escapeClause(),
                              {wzorzecDoslowny(wielkieLitery(letter)) + QLatin1Char('%')}};
        }
    }
    Warunek w = lubWarunki(czesci);
    if (dialect == Dialect::SQLite && rozlaczne && czesci.size() > 1)
        w.rozlaczne = czesci;
    return w;
}

Warunek lubWarunki(const QList<Warunek> &conditions)
{
    Warunek w;
    QStringList teksty;
    for (const Warunek &c : conditions) {
        if (c.pusty())
            continue;
        teksty << QLatin1Char('(') + c.sql + QLatin1Char(')');
        w.wartosci += c.wartosci;
    }
    w.sql = teksty.join(QStringLiteral(" OR "));
    return w;
}

KluczPolski::KluczPolski(const QVariant &value)
{
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        m_rodzaj = 1;
        m_liczba = value.toDouble();
        return;
    case QMetaType::QByteArray:
        m_rodzaj = 3;
        m_bajty = value.toByteArray();
        return;
    default:
        break;
    }
    m_rodzaj = 2;
    m_tekst = value.toString();
    m_klucz = kolator().sortKey(m_tekst);
}

int KluczPolski::compare(const KluczPolski &other) const
{
    if (m_rodzaj != other.m_rodzaj)
        return m_rodzaj < other.m_rodzaj ? -1 : 1;
    switch (m_rodzaj) {
    case 1:
        return m_liczba < other.m_liczba ? -1 : (m_liczba > other.m_liczba ? 1 : 0);
    case 2: {
        // The collation's own shortcut: an empty text before every other, whatever the keys say.
        const int wynik = m_tekst.isEmpty() || other.m_tekst.isEmpty()
                              ? int(!m_tekst.isEmpty()) - int(!other.m_tekst.isEmpty())
                              : m_klucz->compare(*other.m_klucz);
        return rozstrzygnij(wynik, m_tekst, other.m_tekst);
    }
    case 3:
        return m_bajty.compare(other.m_bajty);
    default:
        return 0;
    }
}

QString porzadekPolski(Dialect dialect, const QString &column)
{
    switch (dialect) {
    case Dialect::SQLite:
        return QStringLiteral("%1 COLLATE %2").arg(ident(column), QLatin1String(kKolacjaPolska));
    case Dialect::PostgreSQL:
        // Nulls first, as on the other engines.
        return QStringLiteral("%1 COLLATE \"%2\" NULLS FIRST")
            .arg(ident(column), QLatin1String(kKolacjaPostgres));
    case Dialect::SqlServer:
        break;
    }
    return QStringLiteral("%1 COLLATE Polish_CI_AS").arg(ident(column));
}

bool zarejestrujRegulyPolskie(sqlite3 *db)
{
    if (!db)
        return false;
    const bool kolacja = sqlite3_create_collation(db, kKolacjaPolska, SQLITE_UTF16_ALIGNED,
                                                  nullptr, porownajPolsko) == SQLITE_OK;
    const bool funkcja =
        sqlite3_create_function(db, kFunkcjaWielkich, 1,
                                SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                wielkieSql, nullptr, nullptr) == SQLITE_OK;
    return kolacja && funkcja;
}

} // namespace core
