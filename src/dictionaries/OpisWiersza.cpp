#include "dictionaries/OpisWiersza.h"

#include "core/Schema.h"
#include "core/TablicaSerwera.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Slowniki.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringBuilder>
#include <QStringList>
#include <QVector>

#include <QHash>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace dictionaries
{

namespace
{

const char *const kLadunek[4] = {"OSOBY", "PACZKI", "NADBAGAŻU", "ZWIERZĘCIA"};

// The row of `tabela` with that ID, every column the database has; none when it cannot be read.
// The table name comes from the schema.
std::optional<QSqlRecord> rekord(QSqlDatabase db, const QString &tabela, const QVariant &id)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (id.isNull() || !q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(tabela)))
        return std::nullopt;
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.record();
}

QVariant wartosc(const std::optional<QSqlRecord> &r, const char *kolumna)
{
    return r && r->indexOf(QLatin1String(kolumna)) >= 0 ? r->value(QLatin1String(kolumna))
                                                        : QVariant();
}

QString nr(const QVariant &id)
{
    return QStringLiteral("nr ") + id.toString();
}

// A text a message names a row by, cut where it is long (a value typed past its column).
QString krotki(const QString &t)
{
    constexpr int kNajwyzej = 40;
    return t.size() <= kNajwyzej ? t : t.left(kNajwyzej) + QStringLiteral("\u2026");
}

// The currency code of a country (its Waluta), as the program compares it.
QString walutaKraju(QSqlDatabase db, const QVariant &idKraju)
{
    return kodWaluty(wartosc(rekord(db, QStringLiteral("TS_Kraj"), idKraju), "Waluta"));
}

// The tables whose rows the descriptions read.
enum class Opisywana {
    Zgloszenia,
    Klienci,
    Region,
    Kraj,
    Auta,
    Kierowcy,
    AutoKierowca,
    Ulubione,
    Wektor
};
constexpr int kIleOpisywanych = int(Opisywana::Wektor) + 1;
constexpr int kNajwiecejKolumn = 6;

// Of each table the descriptions read, its name in the schema and the columns they read (the
// rest of a row is never shown: a tenth of a booking's row), and the column naming a row of
// another table that a description names too (a booking's client, a region's country, a
// driver's vehicle), with that table; none where the column is empty.
struct TabelaOpisu {
    std::string_view nazwa;
    std::array<std::string_view, kNajwiecejKolumn> kolumny;
    std::string_view wskazujaca;
    Opisywana wskazana;
};
constexpr TabelaOpisu kTabeleOpisu[kIleOpisywanych] = {
    {"TS_Zgloszenia",
     {"Data", "IDP", "Miejscowosc1", "Lokalizacja1", "Miejscowosc2", "Lokalizacja2"},
     "IDP",
     Opisywana::Klienci},
    {"TS_Klienci", {"Nazwisko", "Imie", "Miejscowosc"}, {}, Opisywana::Klienci},
    {"TS_Region", {"Region", "IDP"}, "IDP", Opisywana::Kraj},
    {"TS_Kraj", {"Kraj"}, {}, Opisywana::Kraj},
    {"TS_Auta", {"Rejestracja"}, {}, Opisywana::Auta},
    {"TS_Kierowcy", {"Opis"}, {}, Opisywana::Kierowcy},
    {"TS_Auto_Kierowca", {"IDA", "Data"}, "IDA", Opisywana::Auta},
    {"TS_Ulubione", {"Nazwa"}, {}, Opisywana::Ulubione},
    {"TS_Wektor", {"UserN"}, {}, Opisywana::Wektor}};

const TabelaOpisu &opisTabeli(Opisywana t)
{
    return kTabeleOpisu[int(t)];
}

QLatin1String latin1(std::string_view t)
{
    return QLatin1String(t.data(), qsizetype(t.size()));
}

// The table of the schema named `tabela`, as a caller may write it; none for a table whose rows
// the descriptions do not read.
std::optional<Opisywana> opisywana(const QString &tabela)
{
    for (int i = 0; i < kIleOpisywanych; ++i) {
        if (tabela.compare(latin1(kTabeleOpisu[i].nazwa), Qt::CaseInsensitive) == 0)
            return Opisywana(i);
    }
    return std::nullopt;
}

// The place of the column `kolumna` of `t` in a row read for a description: known when the
// program is built, so that a description finds a value without looking for its name (a name
// the descriptions do not read does not build).
consteval int kol(Opisywana t, std::string_view kolumna)
{
    for (int i = 0; i < kNajwiecejKolumn; ++i) {
        if (!kTabeleOpisu[int(t)].kolumny[i].empty() && kTabeleOpisu[int(t)].kolumny[i] == kolumna)
            return i;
    }
    throw "a column the descriptions do not read";
}

// A row as the descriptions read it: the values of its table's columns of kTabeleOpisu, each at
// its place there; Null where the database has no such column.
using Wiersz = std::array<QVariant, kNajwiecejKolumn>;

// A column's text without blanks around it; empty where there is no row.
QString tekst(const Wiersz *r, int kolumna)
{
    if (!r || (*r)[kolumna].isNull())
        return QString();
    return (*r)[kolumna].toString().trimmed();
}

QVariant wartosc(const Wiersz *r, int kolumna)
{
    return r ? (*r)[kolumna] : QVariant();
}

// Where a description reads the rows it names: a statement a row, or rows read before. A row
// given stays until the reader is told to forget.
class CzytajWiersz
{
public:
    virtual ~CzytajWiersz() = default;
    // None when the row cannot be read.
    virtual const Wiersz *operator()(Opisywana t, const QVariant &id) = 0;
};

// Each row read alone from the database, as a window's message asks for one row.
class WierszZBazy : public CzytajWiersz
{
public:
    explicit WierszZBazy(QSqlDatabase db) : m_db(db) {}

    const Wiersz *operator()(Opisywana t, const QVariant &id) override
    {
        const TabelaOpisu &opis = opisTabeli(t);
        const std::optional<QSqlRecord> r = rekord(m_db, QString(latin1(opis.nazwa)), id);
        if (!r)
            return nullptr;
        Wiersz &w = m_wiersze.emplace_back();
        for (int i = 0; i < kNajwiecejKolumn && !opis.kolumny[i].empty(); ++i) {
            const int j = r->indexOf(QString(latin1(opis.kolumny[i])));
            if (j >= 0)
                w[i] = r->value(j);
        }
        return &w;
    }

    void zapomnij() { m_wiersze.clear(); }

private:
    QSqlDatabase m_db;
    // std::deque: a row given stays where it is as the next is read.
    std::deque<Wiersz> m_wiersze;
};

QString nazwaRegionu(CzytajWiersz &w, const QVariant &id)
{
    using enum Opisywana;
    const Wiersz *r = w(Region, id);
    if (!r)
        return nr(id);
    const QString kraj = krotki(tekst(w(Kraj, wartosc(r, kol(Region, "IDP"))), kol(Kraj, "Kraj")));
    QString nazwa = QLatin1Char('"') % krotki(tekst(r, kol(Region, "Region"))) % QLatin1Char('"');
    if (!kraj.isEmpty())
        nazwa += QStringLiteral(" (") % kraj % QLatin1Char(')');
    return nazwa;
}

// The booking's name after `przed`: one text made for a description of many, not one a part.
QString nazwaZgloszenia(CzytajWiersz &w, const QVariant &id, QString przed = QString())
{
    using enum Opisywana;
    const Wiersz *r = w(Zgloszenia, id);
    if (!r)
        return przed % nr(id);
    const Wiersz *k = w(Klienci, wartosc(r, kol(Zgloszenia, "IDP")));
    const auto miejsce = [r](int miejscowosc, int lokalizacja) {
        const QString m = tekst(r, miejscowosc);
        return krotki(m.isEmpty() ? tekst(r, lokalizacja) : m);
    };
    const QString klient = QString(krotki(tekst(k, kol(Klienci, "Nazwisko"))) % QLatin1Char(' ') %
                                   krotki(tekst(k, kol(Klienci, "Imie"))))
                               .trimmed();
    const QString skad = miejsce(kol(Zgloszenia, "Miejscowosc1"), kol(Zgloszenia, "Lokalizacja1"));
    const QString dokad = miejsce(kol(Zgloszenia, "Miejscowosc2"), kol(Zgloszenia, "Lokalizacja2"));
    const bool trasa = !skad.isEmpty() || !dokad.isEmpty();
    const QString data = krotki(tekst(r, kol(Zgloszenia, "Data")));
    QString nazwa = std::move(przed);
    nazwa.reserve(nazwa.size() + data.size() + klient.size() + skad.size() + dokad.size() + 16);
    nazwa += QStringLiteral("z dnia ") % data;
    if (klient.isEmpty() && !trasa)
        return nazwa;
    // The client and the way, each where there is one.
    nazwa += QStringLiteral(" (") % klient;
    if (!klient.isEmpty() && trasa)
        nazwa += QStringLiteral(", ");
    if (trasa)
        nazwa += skad % QStringLiteral(" - ") % dokad;
    nazwa += QLatin1Char(')');
    return nazwa;
}

OpisWartosci opisWiersza(CzytajWiersz &czytaj, const QString &tabela, const QVariant &id);

// The JSON text a PostgreSQL server gives for rows (json_agg of json_build_array): an array of
// arrays of plain values, read straight into the values of rows, as the driver would give them
// to a description: a text its text, a whole number a number, nothing as Null.
class CzytnikJson
{
public:
    explicit CzytnikJson(QStringView json) : m_p(json.data()), m_koniec(json.data() + json.size())
    {
    }

    // The start of the outer array; false when the text is none.
    bool poczatek() { return znak(u'['); }
    // The start of the next row (its "["); false at the end of the outer array, or where the
    // text is not as the server writes it (blad()).
    bool nastepnyWiersz()
    {
        spacje();
        if (m_p < m_koniec && *m_p == u',' && !m_pierwszy)
            ++m_p;
        else if (znak(u']'))
            return false;
        m_pierwszy = false;
        return znak(u'[') || bladNa();
    }
    // The next value of a row, after a "," where it is not the first; false at the row's "]"
    // (passed) or where the text is not as the server writes it.
    bool wartosc(bool pierwsza, QVariant *v)
    {
        if (znak(u']'))
            return false;
        if (!pierwsza && !znak(u','))
            return bladNa();
        spacje();
        if (m_p >= m_koniec)
            return bladNa();
        if (*m_p == u'"')
            return tekst(v);
        if (slowo(u"null")) {
            *v = QVariant();
            return true;
        }
        if (slowo(u"true")) {
            *v = QVariant(true);
            return true;
        }
        if (slowo(u"false")) {
            *v = QVariant(false);
            return true;
        }
        return liczba(v);
    }
    bool blad() const { return m_blad; }

private:
    void spacje()
    {
        while (m_p < m_koniec && (*m_p == u' ' || *m_p == u'\n' || *m_p == u'\r' || *m_p == u'\t'))
            ++m_p;
    }
    bool znak(char16_t c)
    {
        spacje();
        if (m_p >= m_koniec || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    bool slowo(QStringView s)
    {
        if (m_koniec - m_p < s.size() || QStringView(m_p, s.size()) != s)
            return false;
        m_p += s.size();
        return true;
    }
    bool bladNa()
    {
        m_blad = true;
        m_p = m_koniec;
        return false;
    }
    bool liczba(QVariant *v)
    {
        const QChar *od = m_p;
        while (m_p < m_koniec && ((*m_p >= u'0' && *m_p <= u'9') || *m_p == u'-' || *m_p == u'+' ||
                                  *m_p == u'.' || *m_p == u'e' || *m_p == u'E'))
            ++m_p;
        const QStringView t(od, m_p);
        bool ok = false;
        if (const qlonglong n = t.toLongLong(&ok); ok) {
            *v = QVariant(n);
            return true;
        }
        if (const double d = t.toDouble(&ok); ok) {
            *v = QVariant(d);
            return true;
        }
        return bladNa();
    }
    // A text in quotes. Most hold no escape: such a text is the JSON's own characters, not a
    // copy (the JSON is kept as long as its values are read, and every description is a text
    // made anew, never one of these).
    bool tekst(QVariant *v)
    {
        const QChar *od = ++m_p;
        while (m_p < m_koniec && *m_p != u'"' && *m_p != u'\\')
            ++m_p;
        if (m_p >= m_koniec)
            return bladNa();
        if (*m_p == u'"') {
            *v = QVariant(QString::fromRawData(od, m_p - od));
            ++m_p;
            return true;
        }
        QString t(od, m_p - od);
        while (*m_p != u'"') {
            if (*m_p == u'\\') {
                if (m_koniec - m_p < 2)
                    return bladNa();
                const char16_t c = (++m_p)->unicode();
                ++m_p;
                // The characters written after a backslash, and what each stands for.
                constexpr std::u16string_view kPoUkosniku = u"\"\\/bfnrt";
                constexpr std::u16string_view kZnaczy = u"\"\\/\b\f\n\r\t";
                if (const size_t k = kPoUkosniku.find(c); k != std::u16string_view::npos) {
                    t += QChar(kZnaczy[k]);
                } else if (c == u'u') {
                    bool ok = false;
                    // A character beyond 16 bits comes as two, each a half of UTF-16.
                    const ushort u =
                        m_koniec - m_p >= 4 ? QStringView(m_p, 4).toUShort(&ok, 16) : 0;
                    if (!ok)
                        return bladNa();
                    t += QChar(u);
                    m_p += 4;
                } else {
                    return bladNa();
                }
            } else {
                t += *m_p++;
            }
            if (m_p >= m_koniec)
                return bladNa();
        }
        ++m_p;
        *v = QVariant(std::move(t));
        return true;
    }

    const QChar *m_p;
    const QChar *m_koniec;
    bool m_pierwszy = true;
    bool m_blad = false;
};

// The rows of the tables of the descriptions of many rows, read a batch of IDs to a statement,
// then the rows they name that are not read yet: a row not among those read is read alone. Each
// table's statement is prepared once.
class WierszePrzeczytane : public CzytajWiersz
{
public:
    explicit WierszePrzeczytane(QSqlDatabase db)
        : m_db(db), m_serwer(core::dialectOf(db) == core::Dialect::PostgreSQL), m_zBazy(db)
    {
    }

    // The rows read so far forgotten (the statements kept), but for the rows of the tables a
    // description names (clients, countries, vehicles) other than `pytana`: the next batch
    // reads its own rows, and only the named rows no batch has read. A renaming's batches
    // name the same clients again and again, and reading each with every booking that names
    // it cost more than the bookings themselves; the named rows stay as they were meanwhile
    // (held, only their keys renamed, which no description shows).
    void zapomnij(std::optional<Opisywana> pytana)
    {
        for (int t = 0; t < kIleOpisywanych; ++t) {
            if (Opisywana(t) != pytana && wskazywana(Opisywana(t)))
                continue;
            m_czytane[t].clear();
            m_teksty[t].clear();
        }
        m_zBazy.zapomnij();
    }

    // The rows `ids` of `t` and those they name (a booking's client, ...); an ID asked for and
    // not found is remembered as none.
    void czytaj(Opisywana t, const QList<qint64> &ids)
    {
        const QList<qint64> nowe = m_czytane[int(t)].pytaj(ids);
        if (nowe.isEmpty())
            return;
        Zapytanie *z = m_serwer ? zapytanie(t, true) : nullptr;
        if (z)
            czytajJson(t, *z, nowe);
        else
            czytajPartiami(t, nowe);
        const TabelaOpisu &opis = opisTabeli(t);
        if (!opis.wskazujaca.empty())
            czytaj(opis.wskazana, odwolania(t));
    }

    const Wiersz *operator()(Opisywana t, const QVariant &id) override
    {
        if (const std::optional<const Wiersz *> w = przeczytany(t, id))
            return *w;
        return m_zBazy(t, id);
    }

    // The row of `id` as read (none where it is not there, or for no ID, as the database
    // gives none); not known where it was not asked for.
    std::optional<const Wiersz *> przeczytany(Opisywana t, const QVariant &id) const
    {
        if (id.isNull())
            return nullptr;
        const Czytane &c = m_czytane[int(t)];
        bool liczba = false;
        const qint64 n = id.toLongLong(&liczba);
        const auto r = liczba ? c.miejsca.constFind(n) : c.miejsca.cend();
        if (r == c.miejsca.cend())
            return std::nullopt;
        return *r < 0 ? nullptr : &c.wiersze[*r];
    }

private:
    static constexpr int kPartia = 250;

    // Whether a description of another table names rows of `t`.
    static bool wskazywana(Opisywana t)
    {
        return std::any_of(
            std::begin(kTabeleOpisu), std::end(kTabeleOpisu),
            [t](const TabelaOpisu &o) { return !o.wskazujaca.empty() && o.wskazana == t; });
    }

    // The rows of a table asked for: of each ID the place of its row, -1 where it is not there.
    // The rows' memory is kept from batch to batch.
    struct Czytane {
        QHash<qint64, qsizetype> miejsca;
        std::vector<Wiersz> wiersze;

        void clear()
        {
            miejsca.clear();
            wiersze.clear();
        }
        // The ID's row, once read, or a new one where it is not there yet; none where a row of
        // the ID was read already (the first the engine gives, as a row read alone).
        Wiersz *nowy(qint64 id)
        {
            auto m = miejsca.find(id);
            if (m == miejsca.end())
                m = miejsca.insert(id, -1);
            if (*m >= 0)
                return nullptr;
            *m = qsizetype(wiersze.size());
            return &wiersze.emplace_back();
        }
        // The IDs not asked for yet among `ids`, each once, now marked as not there.
        QList<qint64> pytaj(const QList<qint64> &ids)
        {
            miejsca.reserve(miejsca.size() + ids.size());
            QList<qint64> nowe;
            for (const qint64 id : ids) {
                if (!miejsca.contains(id)) {
                    miejsca.insert(id, -1);
                    nowe << id;
                }
            }
            return nowe;
        }
        void cofnij(const QList<qint64> &ids)
        {
            for (const qint64 id : ids)
                miejsca.remove(id);
        }
    };

    // A table's statement and where its values go: a value of the row at the place of its
    // column in Wiersz; -1 for the ID.
    struct Zapytanie {
        QSqlQuery q;
        QVector<int> miejsca;
        bool gotowe = false;
    };

    // The IDs the rows read of `t` name in its column naming another table's row.
    QList<qint64> odwolania(Opisywana t) const
    {
        const int k = kolumnaWskazujaca(t);
        QList<qint64> ids;
        for (const Wiersz &w : m_czytane[int(t)].wiersze) {
            bool liczba = false;
            const qint64 id = k >= 0 ? w[k].toLongLong(&liczba) : 0;
            if (liczba)
                ids << id;
        }
        return ids;
    }

    static int kolumnaWskazujaca(Opisywana t)
    {
        const TabelaOpisu &opis = opisTabeli(t);
        for (int i = 0; i < kNajwiecejKolumn && !opis.wskazujaca.empty(); ++i) {
            if (opis.kolumny[i] == opis.wskazujaca)
                return i;
        }
        return -1;
    }

    // The columns of the descriptions that table `t` has (a database of an older version may
    // lack one), as a SELECT names them, with their places in Wiersz (-1 for the ID, which
    // comes first); false when its columns cannot be read.
    bool kolumny(Opisywana t, QStringList *czytane, QVector<int> *miejsca)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        const TabelaOpisu &opis = opisTabeli(t);
        // The table name comes from the schema.
        if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(latin1(opis.nazwa))))
            return false;
        const QSqlRecord jest = q.record();
        if (!jest.contains(QStringLiteral("ID")))
            return false;
        *czytane << QStringLiteral("ID");
        *miejsca << -1;
        for (int i = 0; i < kNajwiecejKolumn && !opis.kolumny[i].empty(); ++i) {
            const QString k = QString(latin1(opis.kolumny[i]));
            if (jest.contains(k)) {
                *czytane << core::ident(k);
                *miejsca << i;
            }
        }
        return true;
    }

    // The statement that reads rows of `t` by their IDs: on a server all at once, as one JSON
    // value; elsewhere a batch of bound IDs. None where it cannot be prepared.
    Zapytanie *zapytanie(Opisywana t, bool json)
    {
        std::optional<Zapytanie> &jest = (json ? m_jsonem : m_partiami)[int(t)];
        if (!jest) {
            jest.emplace(Zapytanie{QSqlQuery(m_db), {}, false});
            jest->gotowe = przygotuj(t, json, *jest);
        }
        return jest->gotowe ? &*jest : nullptr;
    }

    bool przygotuj(Opisywana t, bool json, Zapytanie &z)
    {
        z.q.setForwardOnly(true);
        const TabelaOpisu &opis = opisTabeli(t);
        QStringList czytane;
        QString sql;
        if (!json) {
            if (!kolumny(t, &czytane, &z.miejsca))
                return false;
            const QStringList znaki(kPartia, QStringLiteral("?"));
            // The table and column names come from the schema; the IDs are bound.
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID IN (%3)")
                      .arg(czytane.join(QLatin1Char(',')), latin1(opis.nazwa),
                           znaki.join(QLatin1Char(',')));
        } else {
            // The IDs as one bound value, an array: a bound value each cost the driver more
            // than the server's reading of the rows; the rows as one value, a JSON array of
            // the arrays of their values, since the driver's fetch of a value at a time cost
            // more again. The rows they name are read after them by their own statement, only
            // those not read yet: joined here, a renaming's batches read a client again with
            // every booking that named it, which cost the server more than the bookings (a
            // renaming's 180,000 bookings and the 180,000 that came in, of 40,000 clients, in
            // batches of 4,000: 2.0-2.4 s joined, against 0.9 s for the bookings and 0.15 s
            // for their clients each read once).
            if (!kolumny(t, &czytane, &z.miejsca))
                return false;
            // The table and column names come from the schema; the IDs are bound.
            sql = QStringLiteral("SELECT json_agg(json_build_array(%1)) FROM %2 WHERE "
                                 "ID = ANY(CAST(? AS bigint[]))")
                      .arg(czytane.join(QLatin1Char(',')), latin1(opis.nazwa));
        }
        return z.q.prepare(sql);
    }

    // The rows `nowe` of `t` (asked for) a batch of bound IDs at a time, a short batch
    // repeating one. A batch that cannot be read is read a row at a time.
    void czytajPartiami(Opisywana t, const QList<qint64> &nowe)
    {
        Zapytanie *z = nowe.isEmpty() ? nullptr : zapytanie(t, false);
        Czytane &c = m_czytane[int(t)];
        if (!z)
            return c.cofnij(nowe);
        for (qsizetype od = 0; od < nowe.size(); od += kPartia) {
            for (qsizetype i = 0; i < kPartia; ++i)
                z->q.addBindValue(nowe.at(std::min(od + i, nowe.size() - 1)));
            if (!z->q.exec()) {
                c.cofnij(nowe.mid(od, kPartia));
                continue;
            }
            while (z->q.next()) {
                if (Wiersz *w = c.nowy(z->q.value(0).toLongLong())) {
                    for (int i = 1; i < z->miejsca.size(); ++i)
                        (*w)[z->miejsca.at(i)] = z->q.value(i);
                }
            }
            z->q.finish();
        }
    }

    // The rows `nowe` of `t` (asked for) on a PostgreSQL server, as one JSON value
    // (zapytanie). Where the value cannot be read whole, none of them counts as read: each is
    // read alone.
    void czytajJson(Opisywana t, Zapytanie &z, const QList<qint64> &nowe)
    {
        Czytane &c = m_czytane[int(t)];
        z.q.addBindValue(core::tablicaLiczb(nowe));
        if (!z.q.exec() || !z.q.next())
            return c.cofnij(nowe);
        // The rows' texts are views of the JSON: it stays until the rows are forgotten.
        m_teksty[int(t)] << z.q.value(0).toString();
        z.q.finish();
        const QString &json = m_teksty[int(t)].constLast();
        // json_agg gives Null, not an empty array, for no rows.
        if (json.isEmpty())
            return;
        CzytnikJson czytnik(json);
        if (!czytnik.poczatek())
            return c.cofnij(nowe);
        const qsizetype ile = z.miejsca.size();
        // A row read already (the first the engine gives counts) is read into this.
        Wiersz inny;
        QVariant id;
        QVariant nadmiar;
        while (czytnik.nastepnyWiersz()) {
            if (!czytnik.wartosc(true, &id))
                return c.cofnij(nowe);
            Wiersz *nowy = c.nowy(id.toLongLong());
            Wiersz &w = nowy ? *nowy : inny;
            qsizetype i = 1;
            for (; i < ile; ++i) {
                if (!czytnik.wartosc(false, &w[z.miejsca.at(i)]))
                    break;
            }
            if (i != ile || czytnik.wartosc(false, &nadmiar))
                return c.cofnij(nowe);
        }
        if (czytnik.blad())
            c.cofnij(nowe);
    }

    QSqlDatabase m_db;
    bool m_serwer = false;
    WierszZBazy m_zBazy;
    std::array<Czytane, kIleOpisywanych> m_czytane;
    // Of each table the JSON texts its rows read on a server point into.
    std::array<QStringList, kIleOpisywanych> m_teksty;
    std::array<std::optional<Zapytanie>, kIleOpisywanych> m_partiami;
    std::array<std::optional<Zapytanie>, kIleOpisywanych> m_jsonem;
};

// The rows a reader read and no other: a row it did not read is missed, never read.
class TylkoPrzeczytane : public CzytajWiersz
{
public:
    explicit TylkoPrzeczytane(const WierszePrzeczytane &p) : m_p(p) {}

    const Wiersz *operator()(Opisywana t, const QVariant &id) override
    {
        const std::optional<const Wiersz *> w = m_p.przeczytany(t, id);
        m_brak = m_brak || !w;
        return w.value_or(nullptr);
    }

    bool brak() const { return m_brak; }

private:
    const WierszePrzeczytane &m_p;
    bool m_brak = false;
};

} // namespace

QString nazwaRegionu(QSqlDatabase db, const QVariant &id)
{
    WierszZBazy w(db);
    return nazwaRegionu(w, id);
}

QString nazwaZgloszenia(QSqlDatabase db, const QVariant &id)
{
    WierszZBazy w(db);
    return nazwaZgloszenia(w, id);
}

QString nazwaCeny(int i, const QString &waluta)
{
    return QStringLiteral("CENA [") + (i % 2 == 0 ? QStringLiteral("PLN") : waluta) +
           QStringLiteral("] przewozu ") + QString::fromUtf8(kLadunek[(i / 2) % 4]);
}

OpisWartosci opisWartosci(QSqlDatabase db, const QString &tabela, const QString &kolumna,
                          const QVariant &id)
{
    const auto jest = [](const QString &a, const char *b) {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    switch (regulaKolumny(tabela, kolumna)) {
    case RegulaWartosci::Brak:
        return {};
    case RegulaWartosci::Kurs:
        return {QStringLiteral("Kurs waluty ") + kolumna.toUpper(),
                QStringLiteral("Wpisz kurs ponownie w oknie \u201eKurs walut\u201d")};
    case RegulaWartosci::Kwota:
        break;
    }
    if (jest(tabela, "TS_Region")) {
        const std::optional<QSqlRecord> r = rekord(db, QStringLiteral("TS_Region"), id);
        const QVariant kraj = wartosc(r, "IDP");
        const QString waluta = walutaRegionow(kraj.toInt(), walutaKraju(db, kraj));
        const qsizetype i = kolumnyCen().indexOf(kolumna, Qt::CaseInsensitive);
        return {QStringLiteral("Region ") + nazwaRegionu(db, id) + QStringLiteral(", ") +
                    nazwaCeny(int(i), waluta.isEmpty() ? QStringLiteral("waluta obca") : waluta),
                QStringLiteral("Popraw cenę w oknie regionów")};
    }
    QString waluta = QStringLiteral("PLN");
    if (jest(kolumna, "KosztEU")) {
        const std::optional<QSqlRecord> r = rekord(db, QStringLiteral("TS_Zgloszenia"), id);
        QVector<QSqlRecord> kraje;
        for (const char *strona : {"Kraj1", "Kraj2"})
            if (std::optional<QSqlRecord> k =
                    rekord(db, QStringLiteral("TS_Kraj"), wartosc(r, strona)))
                kraje << *k;
        waluta =
            walutaZgloszenia(wartosc(r, "Kraj1"), wartosc(r, "Kraj2"), kraje).value_or(QString());
        if (waluta.isEmpty())
            waluta = QStringLiteral("waluta obca");
    }
    return {QStringLiteral("Zgłoszenie ") + nazwaZgloszenia(db, id) +
                QStringLiteral(", KOSZT TRANSPORTU [") + waluta + QLatin1Char(']'),
            QStringLiteral("Popraw kwotę w oknie zgłoszenia")};
}

OpisWartosci opisWiersza(QSqlDatabase db, const QString &tabela, const QVariant &id)
{
    WierszZBazy w(db);
    return opisWiersza(w, tabela, id);
}

struct OpisyWierszy::Dane {
    explicit Dane(QSqlDatabase db) : przeczytane(db) {}
    WierszePrzeczytane przeczytane;
};

OpisyWierszy::OpisyWierszy(QSqlDatabase db) : d(std::make_unique<Dane>(db)) {}

OpisyWierszy::~OpisyWierszy() = default;

void OpisyWierszy::czytaj(const QString &tabela, const QList<qint64> &ids)
{
    const std::optional<Opisywana> t = opisywana(tabela);
    d->przeczytane.zapomnij(t);
    if (t)
        d->przeczytane.czytaj(*t, ids);
}

QVector<OpisWartosci> OpisyWierszy::opisz(const QString &tabela, const QList<qint64> &ids)
{
    czytaj(tabela, ids);
    QVector<OpisWartosci> opisy;
    opisy.reserve(ids.size());
    for (const qint64 id : ids)
        opisy << opisWiersza(d->przeczytane, tabela, QVariant(id));
    return opisy;
}

std::optional<QVector<OpisWartosci>> OpisyWierszy::opiszCzytane(const QString &tabela,
                                                                const QList<qint64> &ids) const
{
    TylkoPrzeczytane przeczytane(d->przeczytane);
    QVector<OpisWartosci> opisy;
    opisy.reserve(ids.size());
    for (const qint64 id : ids) {
        opisy << opisWiersza(przeczytane, tabela, QVariant(id));
        if (przeczytane.brak())
            return std::nullopt;
    }
    return opisy;
}

QVector<OpisWartosci> opisyWierszy(QSqlDatabase db, const QString &tabela, const QList<qint64> &ids)
{
    return OpisyWierszy(db).opisz(tabela, ids);
}

namespace
{

OpisWartosci opisWiersza(CzytajWiersz &czytaj, const QString &tabela, const QVariant &id)
{
    using enum Opisywana;
    const auto wCudzyslowie = [](const QString &t) -> QString {
        return QStringLiteral("\u201e") % krotki(t) % QStringLiteral("\u201d");
    };
    const std::optional<Opisywana> t = opisywana(tabela);
    if (t == Zgloszenia)
        return {nazwaZgloszenia(czytaj, id, QStringLiteral("Zgłoszenie ")),
                QStringLiteral("Popraw dane w oknie zgłoszenia")};
    if (t == Region)
        return {QStringLiteral("Region ") % nazwaRegionu(czytaj, id),
                QStringLiteral("Popraw dane w oknie regionów")};
    if (tabela.compare(QLatin1String("TS_Ustawienia"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Ustawienia programu"),
                QStringLiteral("Popraw dane w oknie \u201eUstawienia programu\u201d")};
    if (!t)
        return {QStringLiteral("Tabela ") % tabela % QStringLiteral(", wiersz ") % nr(id),
                QString()};
    const Wiersz *r = czytaj(*t, id);
    switch (*t) {
    case Klienci: {
        const QString miejscowosc = krotki(tekst(r, kol(Klienci, "Miejscowosc")));
        QString co = QStringLiteral("Klient ") %
                     (r ? QString(krotki(tekst(r, kol(Klienci, "Nazwisko"))) % QLatin1Char(' ') %
                                  krotki(tekst(r, kol(Klienci, "Imie"))))
                              .trimmed()
                        : nr(id));
        if (!miejscowosc.isEmpty())
            co += QStringLiteral(" (") % miejscowosc % QLatin1Char(')');
        return {co, QStringLiteral("Popraw dane w oknie klienta")};
    }
    case Kraj:
        return {QStringLiteral("Kraj ") % (r ? wCudzyslowie(tekst(r, kol(Kraj, "Kraj"))) : nr(id)),
                QStringLiteral("Popraw dane w oknie krajów")};
    case Auta:
        return {QStringLiteral("Pojazd ") %
                    (r ? krotki(tekst(r, kol(Auta, "Rejestracja"))) : nr(id)),
                QStringLiteral("Popraw dane w oknie pojazdów")};
    case Kierowcy:
        return {QStringLiteral("Kierowca ") %
                    (r ? wCudzyslowie(tekst(r, kol(Kierowcy, "Opis"))) : nr(id)),
                QStringLiteral("Popraw dane w oknie kierowców")};
    case AutoKierowca: {
        if (!r)
            return {QStringLiteral("Kierowca pojazdu ") % nr(id), QString()};
        const QString pojazd = krotki(
            tekst(czytaj(Auta, wartosc(r, kol(AutoKierowca, "IDA"))), kol(Auta, "Rejestracja")));
        return {QStringLiteral("Kierowca pojazdu ") % pojazd % QStringLiteral(" z dnia ") %
                    krotki(tekst(r, kol(AutoKierowca, "Data"))),
                QStringLiteral("Popraw dane w oknie pojazdów dnia")};
    }
    case Ulubione:
        return {QStringLiteral("Ulubiona strona ") %
                    (r ? wCudzyslowie(tekst(r, kol(Ulubione, "Nazwa"))) : nr(id)),
                QStringLiteral("Usuń ją z ulubionych w zakładce Internet i dodaj ponownie")};
    case Wektor:
        return {QStringLiteral("Uprawnienia użytkownika ") %
                    (r ? wCudzyslowie(tekst(r, kol(Wektor, "UserN"))) : nr(id)),
                QString()};
    case Zgloszenia:
    case Region:
        break;
    }
    return {};
}

} // namespace

OpisWartosci opisPola(QSqlDatabase db, const QString &tabela, const QString &kolumna,
                      const QVariant &id)
{
    if (regulaKolumny(tabela, kolumna) != RegulaWartosci::Brak)
        return opisWartosci(db, tabela, kolumna, id);
    const OpisWartosci w = opisWiersza(db, tabela, id);
    return {w.co + QStringLiteral(", pole ") + kolumna, w.gdzie};
}

} // namespace dictionaries
