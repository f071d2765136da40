#include "maintenance/Scalanie.h"

#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DodanieWiersza.h"
#include "core/KopiujTabele.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"
#include "dictionaries/OpisWiersza.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/PlikZewnetrzny.h"
#include "maintenance/ScalanieWewnatrz.h"

#include <QAnyStringView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace maintenance
{

QString scalanie::bladZapytania(const QSqlQuery &q)
{
    return core::opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
}

using scalanie::bladZapytania;

namespace
{

int indeksKolumny(const QSqlRecord &rec, const QString &name)
{
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool calkowita(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Whether writing `nowa` over `stara` would leave the column as it is: the same value of the same
// kind (whole numbers of any width alike), texts to the letter, numbers to the last bit.
bool takaSama(const QVariant &nowa, const QVariant &stara)
{
    if (nowa.isNull() || stara.isNull())
        return false;
    if (calkowita(nowa) && calkowita(stara))
        return nowa.toLongLong() == stara.toLongLong();
    if (nowa.metaType() != stara.metaType())
        return false;
    if (nowa.metaType().id() == QMetaType::Double) {
        const double a = nowa.toDouble();
        const double b = stara.toDouble();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    return nowa == stara;
}

// takaSama for a stored value of the row the engine holds (read under core::RowLock), compared
// where it lies: the rule above, kind by kind, without making a value of it. `nowa` is not Null.
bool takaSamaWSilniku(const QVariant &nowa, sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return calkowita(nowa) && nowa.toLongLong() == sqlite3_value_int64(v);
    case SQLITE_FLOAT: {
        if (nowa.metaType().id() != QMetaType::Double)
            return false;
        const double a = nowa.toDouble();
        const double b = sqlite3_value_double(v);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case SQLITE_BLOB: {
        if (nowa.metaType().id() != QMetaType::QByteArray)
            return false;
        const void *dane = sqlite3_value_blob(v);
        const QByteArrayView zapisana(static_cast<const char *>(dane), sqlite3_value_bytes(v));
        return QByteArrayView(*static_cast<const QByteArray *>(nowa.constData())) == zapisana;
    }
    default: {
        if (nowa.metaType().id() != QMetaType::QString)
            return false;
        const char *tekst = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return QAnyStringView::equal(*static_cast<const QString *>(nowa.constData()),
                                     QUtf8StringView(tekst, sqlite3_value_bytes(v)));
    }
    }
}

// takaSama for two stored values of rows the engine holds (each read under core::RowLock):
// of one kind, whole numbers alike, numbers to the last bit, texts and bytes to the byte.
// `nowa` is not Null.
bool takieSameWSilniku(sqlite3_value *nowa, sqlite3_value *stara)
{
    const int rodzaj = sqlite3_value_type(nowa);
    if (rodzaj != sqlite3_value_type(stara))
        return false;
    switch (rodzaj) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(nowa) == sqlite3_value_int64(stara);
    case SQLITE_FLOAT: {
        const double a = sqlite3_value_double(nowa);
        const double b = sqlite3_value_double(stara);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    default: {
        // The pointer first, then its length: the engine's rule for reading a value.
        const auto dane = [rodzaj](sqlite3_value *v) -> const void * {
            if (rodzaj == SQLITE_BLOB)
                return sqlite3_value_blob(v);
            return sqlite3_value_text(v);
        };
        const void *a = dane(nowa);
        const int n = sqlite3_value_bytes(nowa);
        const void *b = dane(stara);
        return n == sqlite3_value_bytes(stara) && (n == 0 || std::memcmp(a, b, size_t(n)) == 0);
    }
    }
}

} // namespace

// Writes `v` to *json as a JSON value the server reads back as the driver would bind it: a
// whole number, a number to its last bit, a text escaped. Whether `v` is of such a kind (json
// may be null to ask only).
bool wJson(const QVariant &v, QString *json)
{
    if (calkowita(v)) {
        if (json)
            *json += QString::number(v.toLongLong());
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        if (json)
            *json += QString::number(d, 'g', 17);
        return true;
    }
    case QMetaType::QString: {
        if (!json)
            return true;
        const QString &t = *static_cast<const QString *>(v.constData());
        *json += QLatin1Char('"');
        // Most texts need no escape: taken whole.
        const bool bezZmian = std::none_of(t.cbegin(), t.cend(), [](QChar ch) {
            const char16_t u = ch.unicode();
            return u == u'"' || u == u'\\' || u < 0x20;
        });
        if (bezZmian) {
            *json += t;
            *json += QLatin1Char('"');
            return true;
        }
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            if (u == u'"' || u == u'\\') {
                *json += QLatin1Char('\\');
                *json += ch;
            } else if (u < 0x20) {
                *json += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            } else {
                *json += ch;
            }
        }
        *json += QLatin1Char('"');
        return true;
    }
    default:
        return false;
    }
}

OdczytWiersza::OdczytWiersza(const QSqlQuery &q, const QStringList &kolumny)
{
    const QSqlRecord rec = q.record();
    m_indeksId = indeksKolumny(rec, QStringLiteral("ID"));
    for (const QString &k : kolumny)
        m_indeksy << indeksKolumny(rec, k);
    m_wartosci.resize(kolumny.size());
}

void OdczytWiersza::czytaj(const QSqlQuery &q)
{
    m_id = m_indeksId >= 0 ? q.value(m_indeksId) : QVariant();
    for (int i = 0; i < m_indeksy.size(); ++i)
        m_wartosci[i] = m_indeksy.at(i) >= 0 ? q.value(m_indeksy.at(i)) : QVariant();
}

QVector<int> indeksyKolumn(const QSqlQuery &q, const QStringList &kolumny)
{
    const QSqlRecord rec = q.record();
    QVector<int> indeksy;
    indeksy.reserve(kolumny.size());
    for (const QString &k : kolumny)
        indeksy << indeksKolumny(rec, k);
    return indeksy;
}

QVector<QVariant> wartosciWiersza(sqlite3_stmt *s, const QVector<int> &indeksy)
{
    QVector<QVariant> wartosci(indeksy.size());
    for (int i = 0; i < indeksy.size(); ++i) {
        if (indeksy.at(i) >= 0)
            wartosci[i] = core::storedValue(sqlite3_column_value(s, indeksy.at(i)));
    }
    return wartosci;
}

bool czytajWiersze(QSqlQuery &q, const QStringList &kolumny, const CzytanyWiersz &wiersz,
                   QString *blad)
{
    const int indeksId = indeksKolumny(q.record(), QStringLiteral("ID"));
    const QVector<int> indeksy = indeksyKolumn(q, kolumny);
    bool przerwane = false;
    if (qobject_cast<const core::SqlCipherDriver *>(q.driver())) {
        const bool ok = core::forEachRowWhile(q, [&](sqlite3_stmt *s) {
            QVector<QVariant> wartosci;
            QVariant id;
            {
                const core::RowLock zamek(s);
                wartosci = wartosciWiersza(s, indeksy);
                if (indeksId >= 0)
                    id = core::storedValue(sqlite3_column_value(s, indeksId));
            }
            przerwane = !wiersz(id, std::move(wartosci));
            return !przerwane;
        });
        if (!ok && !przerwane)
            *blad = bladZapytania(q);
        return ok && !przerwane;
    }
    OdczytWiersza odczyt(q, kolumny);
    while (!przerwane && q.next()) {
        odczyt.czytaj(q);
        QVector<QVariant> wartosci(kolumny.size());
        for (int i = 0; i < kolumny.size(); ++i)
            wartosci[i] = odczyt.value(i);
        przerwane = !wiersz(odczyt.id(), std::move(wartosci));
    }
    if (!przerwane && q.lastError().isValid()) {
        *blad = bladZapytania(q);
        return false;
    }
    return !przerwane;
}

ZapisWierszy::ZapisWierszy(QSqlDatabase db, const QString &table, const QStringList &kolumny)
    : m_db(db), m_table(table), m_kolumny(kolumny)
{
}

qint64 ZapisWierszy::dodaj(const QVector<QVariant> &wartosci, QString *blad)
{
    // The columns written, one mark a column: the rows of a table mostly leave out the same
    // ones, and each such set has its statement, prepared once.
    QByteArray ktore(m_kolumny.size(), '0');
    QVariantList vals;
    vals.reserve(m_kolumny.size());
    for (int i = 0; i < m_kolumny.size(); ++i) {
        if (!wartosci.at(i).isNull()) {
            ktore[i] = '1';
            vals << wartosci.at(i);
        }
    }
    QString error;
    auto it = m_dodaniePojedyncze.find(ktore);
    if (it == m_dodaniePojedyncze.end()) {
        // A few sets at most in an office's rows; rows of every set at once are no reason to
        // keep a statement for each.
        if (m_dodaniePojedyncze.size() >= 64)
            m_dodaniePojedyncze.clear();
        QStringList cols;
        for (int i = 0; i < m_kolumny.size(); ++i) {
            if (ktore.at(i) == '1')
                cols << m_kolumny.at(i);
        }
        QSqlQuery q(m_db);
        if (!core::prepareInsertRow(m_db, &q, m_table, cols, &error)) {
            *blad = error.isEmpty() ? QStringLiteral("Nie dodano wiersza do %1.").arg(m_table)
                                    : error;
            return 0;
        }
        it = m_dodaniePojedyncze.insert(ktore, q);
    }
    const qint64 id = core::insertPreparedRow(m_db, *it, m_table, vals, &error);
    if (id <= 0) {
        *blad = error.isEmpty() ? QStringLiteral("Nie dodano wiersza do %1.").arg(m_table)
                                : error;
        return 0;
    }
    return id;
}

int ZapisWierszy::wierszyNaRaz() const
{
    if (core::dialectOf(m_db) != core::Dialect::PostgreSQL)
        return 1;
    // A statement's rows go as one bound value (see dodajWiele); a few hundred pay the round
    // trips of their statement many times over.
    return 500;
}

namespace
{

// Rows to a statement that binds every value: the server takes at most 65,535 bound values to
// a statement, and its ODBC driver loses its way in the description of some 8,000.
int wierszyWartosciami(qsizetype kolumny)
{
    return std::max(1, 4000 / std::max(1, int(kolumny)));
}

} // namespace

bool ZapisWierszy::dodajWiele(const QVector<QVector<QVariant>> &wiersze, QVector<qint64> *ids,
                              QString *blad, int *zly)
{
    ids->clear();
    ids->reserve(wiersze.size());
    // One by one: the rows of a single-row batch, and the rows of a statement that failed,
    // whose error is then told of the row it belongs to.
    const auto poJednym = [&](qsizetype od) {
        for (qsizetype i = od; i < wiersze.size(); ++i) {
            const qint64 id = dodaj(wiersze.at(i), blad);
            if (id <= 0) {
                *zly = int(i);
                return false;
            }
            ids->append(id);
        }
        return true;
    };
    if (wiersze.size() < 2 || wierszyNaRaz() < 2 || m_kolumny.isEmpty())
        return poJednym(0);

    if (!m_zDomyslna) {
        // A row added alone leaves its Null columns out: a column with a default takes it.
        QVector<bool> zDomyslna(m_kolumny.size(), false);
        m_nazwy = QStringList(m_kolumny.size(), QString());
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT column_name, column_default FROM "
                                 "information_schema.columns WHERE "
                                 "table_schema=current_schema() AND table_name=?"));
        // The table as the server created it.
        q.addBindValue(m_table.toLower());
        if (!q.exec()) {
            *blad = bladZapytania(q);
            return false;
        }
        while (q.next()) {
            const QString kolumna = q.value(0).toString();
            for (qsizetype i = 0; i < m_kolumny.size(); ++i) {
                if (m_kolumny.at(i).compare(kolumna, Qt::CaseInsensitive) == 0) {
                    m_nazwy[i] = kolumna;
                    zDomyslna[i] = !q.value(1).isNull();
                }
            }
        }
        m_zDomyslna = zDomyslna;
    }
    // The rows go as one bound value, a JSON array of their non-Null values named by column,
    // which the server makes into rows of the table (each value read as its column reads its
    // text, as a bound value is): a few bound values a row cost the driver more than the
    // server's whole insert. Where a Null falls to a column's default, or a value is of
    // another kind, the rows go as a list of values instead, a Null bound as it is where the
    // column has no default (the same as leaving it out), so that batches of as many rows
    // share one statement, which the server parses once.
    bool jakoJson = !m_nazwy.contains(QString());
    for (qsizetype i = 0; i < wiersze.size() && jakoJson; ++i) {
        for (qsizetype c = 0; c < m_kolumny.size() && jakoJson; ++c) {
            const QVariant &v = wiersze.at(i).at(c);
            jakoJson = v.isNull() ? !m_zDomyslna->at(c) : wJson(v, nullptr);
        }
    }
    if (!jakoJson && wiersze.size() > wierszyWartosciami(m_kolumny.size())) {
        const int naRaz = wierszyWartosciami(m_kolumny.size());
        for (qsizetype od = 0; od < wiersze.size(); od += naRaz) {
            QVector<qint64> czesc;
            int zlyCzesci = -1;
            if (!dodajWiele(wiersze.mid(od, naRaz), &czesc, blad, &zlyCzesci)) {
                *zly = zlyCzesci < 0 ? -1 : int(od) + zlyCzesci;
                return false;
            }
            *ids += czesc;
        }
        return true;
    }
    QStringList kolumny;
    for (const QString &k : m_kolumny)
        kolumny << core::ident(k);
    QString sql;
    QString json;
    if (jakoJson) {
        // Table and column names come from the schema; the rows are one bound value, read in
        // their order.
        sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(NULL::%1, "
                             "CAST(? AS json)) WITH ORDINALITY AS w ORDER BY w.ordinality "
                             "RETURNING ID")
                  .arg(m_table, kolumny.join(QLatin1Char(',')));
        json.reserve(int(wiersze.size() * m_kolumny.size() * 16));
        json += QLatin1Char('[');
        for (qsizetype i = 0; i < wiersze.size(); ++i) {
            json += i ? QStringLiteral(",{") : QStringLiteral("{");
            bool pierwsza = true;
            for (qsizetype c = 0; c < m_kolumny.size(); ++c) {
                const QVariant &v = wiersze.at(i).at(c);
                if (v.isNull())
                    continue;
                if (!pierwsza)
                    json += QLatin1Char(',');
                pierwsza = false;
                json += QLatin1Char('"');
                json += m_nazwy.at(c);
                json += QLatin1StringView("\":");
                wJson(v, &json);
            }
            json += QLatin1Char('}');
        }
        json += QLatin1Char(']');
    } else {
        // Table and column names come from the schema; every value is bound.
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                  .arg(m_table, kolumny.join(QLatin1Char(',')));
        for (qsizetype i = 0; i < wiersze.size(); ++i) {
            sql += i ? QStringLiteral(",(") : QStringLiteral("(");
            for (qsizetype c = 0; c < m_kolumny.size(); ++c) {
                if (c)
                    sql += QLatin1Char(',');
                sql += m_zDomyslna->at(c) && wiersze.at(i).at(c).isNull()
                           ? QStringLiteral("DEFAULT")
                           : QStringLiteral("?");
            }
            sql += QLatin1Char(')');
        }
        // The server gives the returned rows in the order of the values, each with the number
        // its identity gave it in that order.
        sql += QStringLiteral(" RETURNING ID");
    }

    // A failed statement leaves the server's transaction unable to go on: the savepoint takes it
    // back to before the batch, to add its rows one by one.
    QSqlQuery punkt(m_db);
    punkt.setForwardOnly(true);
    if (!punkt.exec(QStringLiteral("SAVEPOINT zapis_wierszy"))) {
        *blad = bladZapytania(punkt);
        return false;
    }
    auto it = m_dodania.find(sql);
    bool ok = true;
    if (it == m_dodania.end()) {
        // A few shapes at most: full batches, the last one, and those with a default taken.
        if (m_dodania.size() >= 8)
            m_dodania.clear();
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        ok = q.prepare(sql);
        it = m_dodania.insert(sql, q);
    }
    QSqlQuery &q = *it;
    if (ok) {
        if (jakoJson) {
            q.addBindValue(json);
        } else {
            for (const QVector<QVariant> &w : wiersze) {
                for (qsizetype c = 0; c < m_kolumny.size(); ++c) {
                    if (!m_zDomyslna->at(c) || !w.at(c).isNull())
                        q.addBindValue(w.at(c));
                }
            }
        }
        ok = q.exec();
    }
    while (ok && q.next())
        ids->append(q.value(0).toLongLong());
    ok = ok && !q.lastError().isValid() && ids->size() == wiersze.size();
    const QString bladPartii = ok ? QString() : bladZapytania(q);
    q.finish();
    if (ok) {
        if (!punkt.exec(QStringLiteral("RELEASE SAVEPOINT zapis_wierszy"))) {
            *blad = bladZapytania(punkt);
            return false;
        }
        return true;
    }
    ids->clear();
    m_dodania.erase(it);
    if (!punkt.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zapis_wierszy"))) {
        *blad = bladPartii;
        return false;
    }
    return poJednym(0);
}

bool ZapisWierszy::zmien(qint64 id, const QVector<QVariant> &wartosci, QString *blad)
{
    if (wartosci.isEmpty())
        return true;
    QByteArray klucz(m_kolumny.size(), '0');
    for (int i = 0; i < m_kolumny.size(); ++i) {
        if (!wartosci.at(i).isNull())
            klucz[i] = '1';
    }
    if (!klucz.contains('1'))
        return true;
    auto it = m_zmiany.find(klucz);
    if (it == m_zmiany.end()) {
        QStringList sety;
        for (int i = 0; i < m_kolumny.size(); ++i) {
            if (klucz.at(i) == '1')
                sety << core::ident(m_kolumny.at(i)) + QStringLiteral("=?");
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // Table and column names come from the schema.
        if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?")
                           .arg(m_table, sety.join(QLatin1Char(','))))) {
            *blad = bladZapytania(q);
            return false;
        }
        it = m_zmiany.insert(klucz, q);
    }
    QSqlQuery &q = *it;
    for (int i = 0; i < m_kolumny.size(); ++i) {
        if (klucz.at(i) == '1')
            q.addBindValue(wartosci.at(i));
    }
    q.addBindValue(id);
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

QVector<QVariant> tylkoRozne(const QVector<QVariant> &wartosci,
                             const QVector<QVariant> &zapisane)
{
    QVector<QVariant> rozne = wartosci;
    for (int i = 0; i < rozne.size() && i < zapisane.size(); ++i) {
        if (takaSama(rozne.at(i), zapisane.at(i)))
            rozne[i] = QVariant();
    }
    return rozne;
}

SzukanieKluczy::SzukanieKluczy(QSqlDatabase db, const QString &table, const QStringList &kolumny)
    : m_table(table), m_kolumny(kolumny), m_q(db),
      m_znak(core::FieldExists(db, table, QStringLiteral("ZrodloKlucza")))
{
    m_q.setForwardOnly(true);
}

bool SzukanieKluczy::szukaj(const QHash<QString, QVector<QVariant>> &nowe,
                            QHash<QString, WierszKlucza> *wynik, QString *blad)
{
    if (nowe.isEmpty())
        return true;
    if (!m_gotowe) {
        // The identity of a row of the key is read whether or not the file brings identities: a
        // row here with one is another row than a file's row of its key without one.
        QStringList kolumny{QStringLiteral("ID"), QStringLiteral("IDUni"),
                            m_znak ? QStringLiteral("ZrodloKlucza") : QStringLiteral("NULL")};
        for (const QString &k : m_kolumny)
            kolumny << core::ident(k);
        const QStringList znaki(kPartia, QStringLiteral("?"));
        // Table and column names come from the schema; the keys are bound. No ORDER BY: a key
        // has few rows and the first by ID is kept below, where the engine sorted the batch's
        // whole rows.
        if (!m_q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE IDUni IN (%3) AND ID IS NOT "
                                        "NULL")
                             .arg(kolumny.join(QLatin1Char(',')), m_table,
                                  znaki.join(QLatin1Char(','))))) {
            *blad = bladZapytania(m_q);
            return false;
        }
        m_gotowe = true;
    }
    // A batch shorter than the statement repeats a key.
    int bound = 0;
    for (auto it = nowe.cbegin(); it != nowe.cend(); ++it, ++bound)
        m_q.addBindValue(it.key());
    for (; bound < kPartia; ++bound)
        m_q.addBindValue(nowe.cbegin().key());
    if (!m_q.exec()) {
        *blad = bladZapytania(m_q);
        return false;
    }
    QHash<QString, WierszKlucza> znalezione;
    // A row of a key not sought (a server's looser compare), of a key already known, or after
    // a row of the key with a lower ID, is passed over.
    const auto szukany = [&](const QString &klucz, qint64 id) -> const QVector<QVariant> * {
        const auto n = nowe.constFind(klucz);
        if (n == nowe.constEnd() || wynik->contains(klucz))
            return nullptr;
        const auto z = znalezione.constFind(klucz);
        return z != znalezione.constEnd() && z->id <= id ? nullptr : &*n;
    };
    bool ok = false;
    if (qobject_cast<const core::SqlCipherDriver *>(m_q.driver())) {
        ok = core::forEachRow(m_q, [&](sqlite3_stmt *s) {
            const core::RowLock zamek(s);
            const qint64 id = sqlite3_column_int64(s, 0);
            const QString klucz = core::storedValue(sqlite3_column_value(s, 1)).toString();
            const QVector<QVariant> *wartosci = szukany(klucz, id);
            if (!wartosci)
                return;
            const QString zrodlo = core::storedValue(sqlite3_column_value(s, 2)).toString();
            // The values are copied only once one differs: an unchanged row, the most common,
            // holds none.
            QVector<QVariant> zmiany;
            for (int i = 0; i < wartosci->size(); ++i) {
                const QVariant &nowa = wartosci->at(i);
                if (nowa.isNull() || takaSamaWSilniku(nowa, sqlite3_column_value(s, 3 + i)))
                    continue;
                if (zmiany.isEmpty())
                    zmiany.resize(wartosci->size());
                zmiany[i] = nowa;
            }
            znalezione.insert(klucz, WierszKlucza{id, std::move(zmiany), false, zrodlo});
        });
        if (!ok)
            *blad = bladZapytania(m_q);
    } else {
        QStringList czytane = m_kolumny;
        czytane << QStringLiteral("ZrodloKlucza") << QStringLiteral("IDUni");
        ok = czytajWiersze(
            m_q, czytane,
            [&](const QVariant &id, QVector<QVariant> &&zapisane) {
                const QString klucz = zapisane.takeLast().toString();
                const QVariant znak = zapisane.takeLast();
                if (const QVector<QVariant> *wartosci = szukany(klucz, id.toLongLong())) {
                    const QString zrodlo = znak.isNull() ? QString() : znak.toString();
                    znalezione.insert(klucz,
                                      WierszKlucza{id.toLongLong(), tylkoRozne(*wartosci, zapisane),
                                                   false, zrodlo});
                }
                return true;
            },
            blad);
    }
    m_q.finish();
    if (!ok)
        return false;
    wynik->insert(znalezione);
    return true;
}

SzukanieWSilniku::SzukanieWSilniku(QSqlDatabase db, const QString &table,
                                   const QStringList &kolumny)
    : m_q(db), m_znak(core::FieldExists(db, table, QStringLiteral("ZrodloKlucza"))),
      m_table(table), m_kolumny(kolumny)
{
    m_q.setForwardOnly(true);
}

bool SzukanieWSilniku::szukaj(const QString &klucz, sqlite3_stmt *plik,
                              const QVector<int> &indeksy, const QVector<bool> &zamienione,
                              const QVector<QVariant> &zamiany,
                              std::optional<WierszKlucza> *wynik, QString *blad)
{
    wynik->reset();
    if (!m_gotowe) {
        // A row here with an identity is another row than a file's row of its key without one:
        // it is read whether or not the file brings identities.
        QStringList kolumny{QStringLiteral("ID"), QStringLiteral("IDUni"),
                            m_znak ? QStringLiteral("ZrodloKlucza") : QStringLiteral("NULL")};
        for (const QString &k : std::as_const(m_kolumny))
            kolumny << core::ident(k);
        // Table and column names come from the schema; the key is bound. The key's index holds
        // the rows of a key in ID order, so the first is read without a sort.
        if (!m_q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE IDUni=? AND ID IS NOT NULL "
                                        "ORDER BY ID LIMIT 1")
                             .arg(kolumny.join(QLatin1Char(',')), m_table))) {
            *blad = bladZapytania(m_q);
            return false;
        }
        m_gotowe = true;
    }
    // Run without the driver's description of the row's columns and its values made at each
    // run: once for each row of the file.
    const bool ok = core::runForEachRow(m_q, {klucz}, [&](sqlite3_stmt *s) {
        const core::RowLock zamek(s);
        const char *tekst = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
        if (!tekst ||
            !QAnyStringView::equal(klucz, QUtf8StringView(tekst, sqlite3_column_bytes(s, 1))))
            return false;
        WierszKlucza w;
        w.id = sqlite3_column_int64(s, 0);
        w.zrodlo = core::storedValue(sqlite3_column_value(s, 2)).toString();
        const core::RowLock zamekPliku(plik);
        for (int i = 0; i < m_kolumny.size(); ++i) {
            sqlite3_value *stara = sqlite3_column_value(s, 3 + i);
            QVariant nowa;
            if (zamienione.at(i)) {
                const QVariant &z = zamiany.at(i);
                if (z.isNull() || takaSamaWSilniku(z, stara))
                    continue;
                nowa = z;
            } else {
                sqlite3_value *v =
                    indeksy.at(i) >= 0 ? sqlite3_column_value(plik, indeksy.at(i)) : nullptr;
                if (!v || sqlite3_value_type(v) == SQLITE_NULL || takieSameWSilniku(v, stara))
                    continue;
                nowa = core::storedValue(v);
            }
            if (w.zmiany.isEmpty())
                w.zmiany.resize(m_kolumny.size());
            w.zmiany[i] = nowa;
        }
        *wynik = std::move(w);
        return false;
    });
    if (!ok)
        *blad = bladZapytania(m_q);
    m_q.finish();
    return ok;
}

PostepScalania::PostepScalania() : m_p(core::state().postep)
{
    ++maintenanceState().PostepyWToku;
    if (m_p)
        m_p->setVisible(true);
    m_od.start();
}

PostepScalania::~PostepScalania()
{
    int &wToku = maintenanceState().PostepyWToku;
    wToku = std::max(0, wToku - 1);
    if (m_p && wToku == 0)
        m_p->setVisible(false);
}

void PostepScalania::ustaw(int procent)
{
    if (m_p)
        m_p->setValue(procent);
}

void PostepScalania::status(const QString &text)
{
    if (m_p)
        m_p->setStatus(text);
}

void PostepScalania::pracuj()
{
    // Every 20 ms rather than after every row: the windows stay painted and a large merge does
    // not spend its time asking for events.
    if (m_od.elapsed() < 20)
        return;
    QCoreApplication::processEvents();
    m_od.restart();
}

QString bladTransakcji(QSqlDatabase baza, const QString &tekst)
{
    // A file another connection held, or a server's deadlock or busy row: the busy words.
    const core::BladBazy b = core::bladZapytania(baza.lastError());
    return core::zajetaBaza(b) ? b.opis : tekst;
}

} // namespace maintenance
