#include "dictionaries/OpisWiersza.h"

#include "core/Schema.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Slowniki.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace dictionaries
{

namespace
{

const char *const kLadunek[4] = {"OSOBY", "PACZKI", "NADBAGAŻU", "ZWIERZĘCIA"};

// The row of `tabela` with that ID, every column the database has; none when it cannot be read.
// The table name comes from the schema.
std::optional<QSqlRecord> wiersz(QSqlDatabase db, const QString &tabela, const QVariant &id)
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

// A column's text without blanks around it; empty where the row has no such column.
QString tekst(const std::optional<QSqlRecord> &r, const char *kolumna)
{
    if (!r)
        return QString();
    const int i = r->indexOf(QLatin1String(kolumna));
    return i < 0 || r->value(i).isNull() ? QString() : r->value(i).toString().trimmed();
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
    return kodWaluty(wartosc(wiersz(db, QStringLiteral("TS_Kraj"), idKraju), "Waluta"));
}

// Where a description reads the rows it names: a statement a row, or rows read before.
using CzytajWiersz =
    std::function<std::optional<QSqlRecord>(const QString &tabela, const QVariant &id)>;

CzytajWiersz zBazy(QSqlDatabase db)
{
    return [db](const QString &tabela, const QVariant &id) { return wiersz(db, tabela, id); };
}

QString nazwaRegionu(const CzytajWiersz &w, const QVariant &id)
{
    const std::optional<QSqlRecord> r = w(QStringLiteral("TS_Region"), id);
    if (!r)
        return nr(id);
    const QString kraj = krotki(tekst(w(QStringLiteral("TS_Kraj"), wartosc(r, "IDP")), "Kraj"));
    return QLatin1Char('"') + krotki(tekst(r, "Region")) + QLatin1Char('"') +
           (kraj.isEmpty() ? QString() : QStringLiteral(" (") + kraj + QLatin1Char(')'));
}

QString nazwaZgloszenia(const CzytajWiersz &w, const QVariant &id)
{
    const std::optional<QSqlRecord> r = w(QStringLiteral("TS_Zgloszenia"), id);
    if (!r)
        return nr(id);
    const std::optional<QSqlRecord> k = w(QStringLiteral("TS_Klienci"), wartosc(r, "IDP"));
    const auto miejsce = [&r](const char *miejscowosc, const char *lokalizacja) {
        const QString m = tekst(r, miejscowosc);
        return krotki(m.isEmpty() ? tekst(r, lokalizacja) : m);
    };
    QStringList czesci;
    const QString klient =
        (krotki(tekst(k, "Nazwisko")) + QLatin1Char(' ') + krotki(tekst(k, "Imie"))).trimmed();
    if (!klient.isEmpty())
        czesci << klient;
    const QString skad = miejsce("Miejscowosc1", "Lokalizacja1");
    const QString dokad = miejsce("Miejscowosc2", "Lokalizacja2");
    if (!skad.isEmpty() || !dokad.isEmpty())
        czesci << skad + QStringLiteral(" - ") + dokad;
    return QStringLiteral("z dnia ") + krotki(tekst(r, "Data")) +
           (czesci.isEmpty()
                ? QString()
                : QStringLiteral(" (") + czesci.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

OpisWartosci opisWiersza(const CzytajWiersz &czytaj, const QString &tabela, const QVariant &id);

// The columns the descriptions below read of a row of each table (the rest of a row is never
// shown): a batch reads these alone, a tenth of a booking's row.
QStringList kolumnyOpisu(const QString &tabela)
{
    static const QHash<QString, QStringList> kolumny{
        {QStringLiteral("ts_zgloszenia"),
         {QStringLiteral("Data"), QStringLiteral("IDP"), QStringLiteral("Miejscowosc1"),
          QStringLiteral("Lokalizacja1"), QStringLiteral("Miejscowosc2"),
          QStringLiteral("Lokalizacja2")}},
        {QStringLiteral("ts_klienci"),
         {QStringLiteral("Nazwisko"), QStringLiteral("Imie"), QStringLiteral("Miejscowosc")}},
        {QStringLiteral("ts_region"), {QStringLiteral("Region"), QStringLiteral("IDP")}},
        {QStringLiteral("ts_kraj"), {QStringLiteral("Kraj")}},
        {QStringLiteral("ts_auta"), {QStringLiteral("Rejestracja")}},
        {QStringLiteral("ts_kierowcy"), {QStringLiteral("Opis")}},
        {QStringLiteral("ts_auto_kierowca"), {QStringLiteral("IDA"), QStringLiteral("Data")}},
        {QStringLiteral("ts_ulubione"), {QStringLiteral("Nazwa")}},
        {QStringLiteral("ts_wektor"), {QStringLiteral("UserN")}}};
    return kolumny.value(tabela.toLower());
}

// The rows of tables read a batch of IDs to a statement, for the descriptions of many rows: a
// row not among those read is read alone. Each table's statement is prepared once.
class WierszePrzeczytane
{
public:
    explicit WierszePrzeczytane(QSqlDatabase db)
        : m_db(db), m_serwer(core::dialectOf(db) == core::Dialect::PostgreSQL)
    {
    }

    // The rows read so far forgotten (the statements kept): the next batch reads its own.
    void zapomnij() { m_tabele.clear(); }

    // The rows `ids` of `tabela` (an ID asked for and not found is remembered as none).
    void czytaj(const QString &tabela, const QList<qint64> &ids)
    {
        Tabela *znana = tabelaCzytana(tabela);
        if (!znana) {
            m_tabele.push_back({tabela, {}, {}});
            znana = &m_tabele.back();
        }
        Tabela &t = *znana;
        QList<qint64> nowe;
        for (const qint64 id : ids) {
            if (!t.pytane.contains(id)) {
                t.pytane.insert(id);
                nowe << id;
            }
        }
        QSqlQuery *q = nowe.isEmpty() ? nullptr : zapytanie(tabela);
        if (!q)
            return;
        if (const auto wzor = m_wzory.constFind(tabela.toLower()); wzor != m_wzory.cend()) {
            czytajJson(t, *q, *wzor, nowe);
            return;
        }
        // On a PostgreSQL server the IDs go as one bound value, an array: a bound value each
        // cost the driver more than the server's reading of the rows. Elsewhere a batch of
        // bound IDs, a short batch repeating one.
        const qsizetype naRaz = m_serwer ? nowe.size() : kPartia;
        for (qsizetype od = 0; od < nowe.size(); od += naRaz) {
            if (m_serwer) {
                QStringList tablica;
                for (const qint64 id : std::as_const(nowe))
                    tablica << QString::number(id);
                q->addBindValue(QLatin1Char('{') + tablica.join(QLatin1Char(',')) +
                                QLatin1Char('}'));
            } else {
                for (qsizetype i = 0; i < kPartia; ++i)
                    q->addBindValue(nowe.at(std::min(od + i, nowe.size() - 1)));
            }
            if (!q->exec())
                continue;
            const int indeksId = q->record().indexOf(QStringLiteral("ID"));
            while (q->next()) {
                const qint64 id = q->value(indeksId).toLongLong();
                // The first the engine gives, as a row read alone.
                if (!t.wiersze.contains(id))
                    t.wiersze.insert(id, q->record());
            }
            q->finish();
        }
    }

    // The IDs the column `kolumna` of the rows read of `tabela` holds.
    QList<qint64> odwolania(const QString &tabela, const char *kolumna) const
    {
        QList<qint64> ids;
        const Tabela *t = tabelaCzytana(tabela);
        if (!t)
            return ids;
        for (const QSqlRecord &r : t->wiersze) {
            const QVariant v = wartosc(r, kolumna);
            if (!v.isNull())
                ids << v.toLongLong();
        }
        return ids;
    }

    std::optional<QSqlRecord> operator()(const QString &tabela, const QVariant &id) const
    {
        const Tabela *t = tabelaCzytana(tabela);
        bool liczba = false;
        const qint64 n = id.toLongLong(&liczba);
        if (id.isNull() || !t || !liczba || !t->pytane.contains(n))
            return wiersz(m_db, tabela, id);
        const auto r = t->wiersze.constFind(n);
        return r == t->wiersze.constEnd() ? std::nullopt : std::optional<QSqlRecord>(*r);
    }

private:
    static constexpr int kPartia = 250;

    // The statement that reads rows of `tabela` by their IDs: the columns the descriptions
    // read, those of them the table has (a database of an older version may lack one), every
    // column of a table they do not know. None where it cannot be prepared.
    QSqlQuery *zapytanie(const QString &tabela)
    {
        const QString nazwa = tabela.toLower();
        if (const auto it = m_zapytania.find(nazwa); it != m_zapytania.end())
            return &*it;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        QString czytane = QStringLiteral("*");
        const QStringList opisu = kolumnyOpisu(tabela);
        // The table name comes from the schema.
        QSqlRecord wzor;
        if (!opisu.isEmpty() &&
            q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabela))) {
            const QSqlRecord jest = q.record();
            czytane = QStringLiteral("ID");
            wzor.append(jest.field(QStringLiteral("ID")));
            for (const QString &k : opisu) {
                if (jest.contains(k)) {
                    czytane += QLatin1Char(',') + k;
                    wzor.append(jest.field(k));
                }
            }
        }
        q.finish();
        // On a PostgreSQL server the rows as one value (czytajJson). The table and column
        // names come from the schema; the IDs are bound.
        if (m_serwer && !wzor.isEmpty() && wzor.indexOf(QStringLiteral("ID")) == 0) {
            if (!q.prepare(QStringLiteral("SELECT json_agg(json_build_array(%1)) FROM %2 WHERE "
                                          "ID = ANY(CAST(? AS bigint[]))")
                               .arg(czytane, tabela)))
                return nullptr;
            m_wzory.insert(nazwa, wzor);
            return &*m_zapytania.insert(nazwa, q);
        }
        const QStringList znaki(kPartia, QStringLiteral("?"));
        // The table and column names come from the schema; the IDs are bound.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ID %3")
                                .arg(czytane, tabela,
                                     m_serwer ? QStringLiteral("= ANY(CAST(? AS bigint[]))")
                                              : QStringLiteral("IN (%1)")
                                                    .arg(znaki.join(QLatin1Char(','))));
        if (!q.prepare(sql))
            return nullptr;
        return &*m_zapytania.insert(nazwa, q);
    }

    struct Tabela {
        QString nazwa;
        QSet<qint64> pytane;
        QHash<qint64, QSqlRecord> wiersze;
    };
    // The rows `nowe` of a table of a PostgreSQL server read into `t` as one value, a JSON
    // array of the rows, each the array of the values of the columns of `wzor` (ID first): the
    // driver's fetch of a value at a time cost more than the server's reading of the rows. A
    // value is as the driver would give it to a description, a text its text, a number its
    // number, nothing as Null.
    static void czytajJson(Tabela &t, QSqlQuery &q, const QSqlRecord &wzor,
                           const QList<qint64> &nowe)
    {
        QStringList tablica;
        for (const qint64 id : nowe)
            tablica << QString::number(id);
        q.addBindValue(QLatin1Char('{') + tablica.join(QLatin1Char(',')) + QLatin1Char('}'));
        if (!q.exec() || !q.next())
            return;
        const QJsonArray wiersze =
            QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
        q.finish();
        for (const QJsonValue &w : wiersze) {
            const QJsonArray wartosci = w.toArray();
            const qint64 id = wartosci.at(0).toInteger();
            // The first the engine gives, as a row read alone.
            if (wartosci.size() != wzor.count() || t.wiersze.contains(id))
                continue;
            QSqlRecord r = wzor;
            for (int i = 0; i < wzor.count(); ++i) {
                const QJsonValue v = wartosci.at(i);
                r.setValue(i, v.isNull() ? QVariant() : v.toVariant());
            }
            t.wiersze.insert(id, r);
        }
    }

    // A description asks for a row by the table's name many times over: a few tables, looked
    // for without a copy of the name.
    Tabela *tabelaCzytana(const QString &tabela)
    {
        for (Tabela &t : m_tabele) {
            if (t.nazwa.compare(tabela, Qt::CaseInsensitive) == 0)
                return &t;
        }
        return nullptr;
    }
    const Tabela *tabelaCzytana(const QString &tabela) const
    {
        return const_cast<WierszePrzeczytane *>(this)->tabelaCzytana(tabela);
    }

    QSqlDatabase m_db;
    bool m_serwer = false;
    // std::list: a table's rows stay where they are as another table is added.
    std::list<Tabela> m_tabele;
    QHash<QString, QSqlQuery> m_zapytania;
    // The columns of the tables read as JSON (czytajJson), by the table's name in lower case.
    QHash<QString, QSqlRecord> m_wzory;
};

} // namespace

QString nazwaRegionu(QSqlDatabase db, const QVariant &id)
{
    return nazwaRegionu(zBazy(db), id);
}

QString nazwaZgloszenia(QSqlDatabase db, const QVariant &id)
{
    return nazwaZgloszenia(zBazy(db), id);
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
        const std::optional<QSqlRecord> r = wiersz(db, QStringLiteral("TS_Region"), id);
        const QVariant kraj = wartosc(r, "IDP");
        const QString waluta = walutaRegionow(kraj.toInt(), walutaKraju(db, kraj));
        const qsizetype i = kolumnyCen().indexOf(kolumna, Qt::CaseInsensitive);
        return {QStringLiteral("Region ") + nazwaRegionu(db, id) + QStringLiteral(", ") +
                    nazwaCeny(int(i), waluta.isEmpty() ? QStringLiteral("waluta obca") : waluta),
                QStringLiteral("Popraw cenę w oknie regionów")};
    }
    QString waluta = QStringLiteral("PLN");
    if (jest(kolumna, "KosztEU")) {
        const std::optional<QSqlRecord> r = wiersz(db, QStringLiteral("TS_Zgloszenia"), id);
        QVector<QSqlRecord> kraje;
        for (const char *strona : {"Kraj1", "Kraj2"})
            if (std::optional<QSqlRecord> k = wiersz(db, QStringLiteral("TS_Kraj"), wartosc(r, strona)))
                kraje << *k;
        waluta = walutaZgloszenia(wartosc(r, "Kraj1"), wartosc(r, "Kraj2"), kraje)
                     .value_or(QString());
        if (waluta.isEmpty())
            waluta = QStringLiteral("waluta obca");
    }
    return {QStringLiteral("Zgłoszenie ") + nazwaZgloszenia(db, id) +
                QStringLiteral(", KOSZT TRANSPORTU [") + waluta + QLatin1Char(']'),
            QStringLiteral("Popraw kwotę w oknie zgłoszenia")};
}

OpisWartosci opisWiersza(QSqlDatabase db, const QString &tabela, const QVariant &id)
{
    return opisWiersza(zBazy(db), tabela, id);
}

struct OpisyWierszy::Dane {
    explicit Dane(QSqlDatabase db) : przeczytane(db) {}
    WierszePrzeczytane przeczytane;
};

OpisyWierszy::OpisyWierszy(QSqlDatabase db) : d(std::make_unique<Dane>(db)) {}

OpisyWierszy::~OpisyWierszy() = default;

QVector<OpisWartosci> OpisyWierszy::opisz(const QString &tabela, const QList<qint64> &ids)
{
    WierszePrzeczytane &przeczytane = d->przeczytane;
    przeczytane.zapomnij();
    przeczytane.czytaj(tabela, ids);
    // The rows the descriptions name beside their own.
    static const struct {
        const char *tabela, *kolumna, *wskazana;
    } kWskazane[] = {{"TS_Zgloszenia", "IDP", "TS_Klienci"},
                     {"TS_Region", "IDP", "TS_Kraj"},
                     {"TS_Auto_Kierowca", "IDA", "TS_Auta"}};
    for (const auto &w : kWskazane) {
        if (tabela.compare(QLatin1String(w.tabela), Qt::CaseInsensitive) == 0)
            przeczytane.czytaj(QString::fromLatin1(w.wskazana),
                               przeczytane.odwolania(tabela, w.kolumna));
    }
    const CzytajWiersz czytaj = std::cref(przeczytane);
    QVector<OpisWartosci> opisy;
    opisy.reserve(ids.size());
    for (const qint64 id : ids)
        opisy << opisWiersza(czytaj, tabela, QVariant(id));
    return opisy;
}

QVector<OpisWartosci> opisyWierszy(QSqlDatabase db, const QString &tabela,
                                   const QList<qint64> &ids)
{
    return OpisyWierszy(db).opisz(tabela, ids);
}

namespace
{

OpisWartosci opisWiersza(const CzytajWiersz &czytaj, const QString &tabela, const QVariant &id)
{
    const auto jest = [&tabela](const char *b) {
        return tabela.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    const auto w = [&czytaj](const char *t, const QVariant &i) {
        return czytaj(QString::fromLatin1(t), i);
    };
    const auto wCudzyslowie = [](const QString &t) {
        return QStringLiteral("\u201e") + krotki(t) + QStringLiteral("\u201d");
    };
    const QString popraw = QStringLiteral("Popraw dane w oknie ");
    if (jest("TS_Zgloszenia"))
        return {QStringLiteral("Zgłoszenie ") + nazwaZgloszenia(czytaj, id),
                popraw + QStringLiteral("zgłoszenia")};
    if (jest("TS_Region"))
        return {QStringLiteral("Region ") + nazwaRegionu(czytaj, id),
                popraw + QStringLiteral("regionów")};
    if (jest("TS_Ustawienia"))
        return {QStringLiteral("Ustawienia programu"),
                popraw + QStringLiteral("\u201eUstawienia programu\u201d")};
    const std::optional<QSqlRecord> r = czytaj(tabela, id);
    if (jest("TS_Klienci")) {
        const QString nazwa =
            (krotki(tekst(r, "Nazwisko")) + QLatin1Char(' ') + krotki(tekst(r, "Imie"))).trimmed();
        const QString miejscowosc = krotki(tekst(r, "Miejscowosc"));
        return {QStringLiteral("Klient ") + (r ? nazwa : nr(id)) +
                    (miejscowosc.isEmpty() ? QString()
                                           : QStringLiteral(" (") + miejscowosc + QLatin1Char(')')),
                popraw + QStringLiteral("klienta")};
    }
    if (jest("TS_Kraj"))
        return {QStringLiteral("Kraj ") + (r ? wCudzyslowie(tekst(r, "Kraj")) : nr(id)),
                popraw + QStringLiteral("krajów")};
    if (jest("TS_Auta"))
        return {QStringLiteral("Pojazd ") + (r ? krotki(tekst(r, "Rejestracja")) : nr(id)),
                popraw + QStringLiteral("pojazdów")};
    if (jest("TS_Kierowcy"))
        return {QStringLiteral("Kierowca ") + (r ? wCudzyslowie(tekst(r, "Opis")) : nr(id)),
                popraw + QStringLiteral("kierowców")};
    if (jest("TS_Auto_Kierowca")) {
        if (!r)
            return {QStringLiteral("Kierowca pojazdu ") + nr(id), QString()};
        const QString pojazd = krotki(tekst(w("TS_Auta", wartosc(r, "IDA")), "Rejestracja"));
        return {QStringLiteral("Kierowca pojazdu ") + pojazd + QStringLiteral(" z dnia ") +
                    krotki(tekst(r, "Data")),
                popraw + QStringLiteral("pojazdów dnia")};
    }
    if (jest("TS_Ulubione"))
        return {QStringLiteral("Ulubiona strona ") + (r ? wCudzyslowie(tekst(r, "Nazwa")) : nr(id)),
                QStringLiteral("Usuń ją z ulubionych w zakładce Internet i dodaj ponownie")};
    if (jest("TS_Wektor"))
        return {QStringLiteral("Uprawnienia użytkownika ") +
                    (r ? wCudzyslowie(tekst(r, "UserN")) : nr(id)),
                QString()};
    return {QStringLiteral("Tabela ") + tabela + QStringLiteral(", wiersz ") + nr(id), QString()};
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
