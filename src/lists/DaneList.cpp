#include "lists/DaneList.h"

#include "core/Database.h"
#include "core/SqlCipherDriver.h"
#include "core/ZapisListy.h"
#include "lists/Filtry.h"

#include <QSqlError>
#include <QSqlQuery>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <vector>

namespace lists
{

namespace
{

const QString kKolumnyKlienta =
    QStringLiteral("ID, Nazwisko, Imie, Telefon1, Telefon2, Kod, Miejscowosc, Kategoria, Staly, "
                   "IDUni");
// The first three of kKolumnyKlienta.
const QString kKolumnyNazwy = QStringLiteral("ID, Nazwisko, Imie");
const QStringList kKolumnyZgloszenia = {
    QStringLiteral("ID"),           QStringLiteral("IDP"),          QStringLiteral("Data"),
    QStringLiteral("Ilosc"),        QStringLiteral("NrZP"),         QStringLiteral("Co"),
    QStringLiteral("Zaplata"),      QStringLiteral("Potwierdz"),    QStringLiteral("Przekaz"),
    QStringLiteral("Rabat"),        QStringLiteral("Godzina"),      QStringLiteral("Lokalizacja1"),
    QStringLiteral("Lokalizacja2"), QStringLiteral("Miejscowosc1"), QStringLiteral("Miejscowosc2"),
    QStringLiteral("Kraj1"),        QStringLiteral("Kraj2"),        QStringLiteral("LpZ"),
    QStringLiteral("Uwagi")};
constexpr int kLiczbaKolumnZgloszenia = 19;
constexpr int kLiczbaKolumnKlienta = 10;

QString kolumnyZgloszenia(const QString &alias = QString())
{
    QStringList c;
    for (const QString &k : kKolumnyZgloszenia)
        c << (alias.isEmpty() ? k : alias + QLatin1Char('.') + k);
    return c.join(QStringLiteral(", "));
}

BladBazy blad(const QSqlError &e)
{
    return core::bladZapytania(e);
}

QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// One client row from the columns starting at `o` (kKolumnyKlienta order).
Klient klientZWiersza(const QSqlQuery &q, int o, const KontekstList &k)
{
    Klient c;
    c.id = q.value(o).toInt();
    c.nazwa = nazwaKlienta(q.value(o + 1), q.value(o + 2));
    c.telefon = telefonKlienta(q.value(o + 3), q.value(o + 4));
    c.kodMiejscowosc = kodIMiejscowosc(q.value(o + 5), q.value(o + 6));
    c.kategoria = tekst(q.value(o + 7));
    c.staly = q.value(o + 8).toInt();
    c.obcy = czyObcy(q.value(o + 9), k.literaBazy);
    return c;
}

QString miejsce(const QVariant &lokalizacja, const QVariant &miejscowosc, const QVariant &kraj,
                const KontekstList &k)
{
    if (k.mapa)
        return tekst(lokalizacja);
    return tekst(miejscowosc) + QStringLiteral(", ") + k.kraje.value(kraj.toInt());
}

bool wykonaj(QSqlQuery &q, const Zapytanie &z)
{
    q.setForwardOnly(true);
    if (!q.prepare(z.sql))
        return false;
    for (const QVariant &v : z.wartosci)
        q.addBindValue(v);
    return q.exec();
}

// The distinct values of a list's sort columns, each with its key made once (names repeat
// from client to client), and their places in the Polish order.
class MiejscaWartosci
{
public:
    // The number of the value in a column (1 or 2) of the row the engine holds, the same for
    // every equal text and for every Null: a text is found by its bytes and converted the first
    // time only. A text equal to the latest one of its column (the index hands equal surnames
    // over one after another) is known without a look-up.
    int dodaj(sqlite3_stmt *stmt, int kolumna)
    {
        const int typ = sqlite3_column_type(stmt, kolumna);
        if (typ == SQLITE_NULL) {
            if (m_null < 0)
                m_null = nowa(QVariant());
            return m_null;
        }
        if (typ != SQLITE_TEXT)
            return nowa(core::columnValue(stmt, kolumna));
        const auto *znaki = reinterpret_cast<const char *>(sqlite3_column_text(stmt, kolumna));
        const QByteArray bajty =
            QByteArray::fromRawData(znaki, sqlite3_column_bytes(stmt, kolumna));
        Poprzedni &poprzedni = m_poprzedni[kolumna];
        if (poprzedni.numer >= 0 && poprzedni.bajty == bajty)
            return poprzedni.numer;
        auto it = m_teksty.constFind(bajty);
        if (it == m_teksty.constEnd())
            it = m_teksty.insert(QByteArray(bajty.constData(), bajty.size()),
                                 nowa(core::columnValue(stmt, kolumna)));
        // The key held by the table, shared: no copy of the bytes.
        poprzedni = {it.key(), *it};
        return *it;
    }
    // The numbered value as the list shows it.
    const QString &napis(int n) const { return m_napisy[n]; }
    // The place of each numbered value in the order; values the order holds equal share one.
    std::vector<int> miejsca() const
    {
        std::vector<int> kolejnosc(m_klucze.size());
        for (size_t i = 0; i < kolejnosc.size(); ++i)
            kolejnosc[i] = int(i);
        std::sort(kolejnosc.begin(), kolejnosc.end(), [this](int a, int b) {
            return m_klucze[a].compare(m_klucze[b]) < 0;
        });
        std::vector<int> miejsce(m_klucze.size());
        for (size_t i = 0; i < kolejnosc.size(); ++i) {
            const bool rowna =
                i > 0 && m_klucze[kolejnosc[i - 1]].compare(m_klucze[kolejnosc[i]]) == 0;
            miejsce[kolejnosc[i]] = rowna ? miejsce[kolejnosc[i - 1]] : int(i);
        }
        return miejsce;
    }

private:
    // The latest text of a column, with its number (-1: none yet).
    struct Poprzedni {
        QByteArray bajty;
        int numer = -1;
    };

    int nowa(const QVariant &v)
    {
        m_klucze.emplace_back(v);
        m_napisy.push_back(tekst(v));
        return int(m_klucze.size() - 1);
    }

    std::vector<core::KluczPolski> m_klucze;
    std::vector<QString> m_napisy;
    QHash<QByteArray, int> m_teksty;
    Poprzedni m_poprzedni[3]; // by the statement's column
    int m_null = -1;
};

// The client list by ID and name in the order of ORDER BY Nazwisko, Imie, ID under the Polish
// collation. The names are taken from the engine's rows as they come, so that a long letter
// list costs little more than the engine's reading of it; each distinct surname and first name
// is placed once, then the rows are sorted by those places, and clients of the same name share
// one text of it.
BladBazy wczytajWPorzadkuNazwisk(QSqlQuery &q, QVector<Klient> &wiersze)
{
    struct Wiersz {
        int nazwisko;
        int imie;
        int id;
    };
    std::vector<Wiersz> odczytane;
    MiejscaWartosci wartosci;
    const bool ok = core::forEachRow(q, [&odczytane, &wartosci](sqlite3_stmt *s) {
        odczytane.push_back(
            {wartosci.dodaj(s, 1), wartosci.dodaj(s, 2), int(sqlite3_column_int64(s, 0))});
    });
    if (!ok)
        return blad(q.lastError());
    const std::vector<int> miejsce = wartosci.miejsca();
    // One number per row for the surname's and the first name's places together: the sort
    // compares two numbers, not four places looked up.
    struct Klucz {
        quint64 nazwa;
        int id;
        int wiersz;
    };
    std::vector<Klucz> klucze;
    klucze.reserve(odczytane.size());
    for (size_t i = 0; i < odczytane.size(); ++i) {
        const Wiersz &w = odczytane[i];
        klucze.push_back({(quint64(quint32(miejsce[w.nazwisko])) << 32) |
                              quint32(miejsce[w.imie]),
                          w.id, int(i)});
    }
    std::sort(klucze.begin(), klucze.end(), [](const Klucz &a, const Klucz &b) {
        return a.nazwa != b.nazwa ? a.nazwa < b.nazwa : a.id < b.id;
    });
    wiersze.reserve(qsizetype(klucze.size()));
    const Wiersz *poprzedni = nullptr;
    for (const Klucz &k : klucze) {
        const Wiersz &w = odczytane[size_t(k.wiersz)];
        const bool tenSam =
            poprzedni && poprzedni->nazwisko == w.nazwisko && poprzedni->imie == w.imie;
        Klient &c = wiersze.emplaceBack();
        c.id = w.id;
        if (tenSam)
            c.nazwa = wiersze.at(wiersze.size() - 2).nazwa;
        else
            c.nazwa = nazwaKlienta(wartosci.napis(w.nazwisko), wartosci.napis(w.imie));
        c.wczytany = false;
        poprzedni = &w;
    }
    return {};
}

} // namespace

Zapytanie zapytanieKlientow(core::Dialect dialect, const core::Warunek &warunek)
{
    // SQLite would call our collation for each comparison of its sort, thousands of times per
    // client on a long list; the reading orders by one key per value instead, and reads only
    // what the order needs, so that a long letter list costs little more than its names.
    Zapytanie z;
    z.porzadekNazwisk = dialect == core::Dialect::SQLite;
    const QString wybor = QStringLiteral("SELECT ") +
                          (z.porzadekNazwisk ? kKolumnyNazwy : kKolumnyKlienta) +
                          QStringLiteral(" FROM TS_Klienci");
    z.sql = wybor;
    if (!warunek.pusty())
        z.sql += QStringLiteral(" WHERE ") + warunek.sql;
    z.wartosci = warunek.wartosci;
    if (z.porzadekNazwisk && !warunek.rozlaczne.isEmpty()) {
        // The reading orders the rows itself: the letter's ranges are read one after another,
        // with no set of the rows given kept for the OR.
        QStringList czesci;
        z.wartosci.clear();
        for (const core::Warunek &c : warunek.rozlaczne) {
            czesci << wybor + QStringLiteral(" WHERE ") + c.sql;
            z.wartosci += c.wartosci;
        }
        z.sql = czesci.join(QStringLiteral(" UNION ALL "));
    }
    if (z.porzadekNazwisk)
        return z;
    z.sql += QStringLiteral(" ORDER BY ") +
             core::porzadekPolski(dialect, QStringLiteral("Nazwisko")) + QStringLiteral(", ") +
             core::porzadekPolski(dialect, QStringLiteral("Imie")) + QStringLiteral(", ID");
    return z;
}

Zapytanie zapytanieKlientowDnia(const QString &data)
{
    return {QStringLiteral("SELECT ") + kKolumnyKlienta +
                QStringLiteral(" FROM TS_Klienci WHERE DataLP = ? ORDER BY NrLP, ID"),
            {data}};
}

Zapytanie zapytanieZgloszenKlienta(int idKlienta)
{
    return {QStringLiteral("SELECT ") + kolumnyZgloszenia() +
                QStringLiteral(" FROM TS_Zgloszenia WHERE IDP = ? ORDER BY Data, ID"),
            {idKlienta}};
}

Zapytanie zapytanieDnia(core::Dialect dialect, const QString &data)
{
    QStringList klient;
    for (const QString &c : kKolumnyKlienta.split(QStringLiteral(", ")))
        klient << QStringLiteral("k.") + c;
    // PostgreSQL puts Nulls last unless told; the other engines put them first.
    const QString nulle =
        dialect == core::Dialect::PostgreSQL ? QStringLiteral(" NULLS FIRST") : QString();
    return {QStringLiteral("SELECT ") + kolumnyZgloszenia(QStringLiteral("z")) +
                QStringLiteral(", ") + klient.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM TS_Zgloszenia z LEFT JOIN TS_Klienci k ON k.ID = z.IDP"
                               " WHERE z.Data = ? ORDER BY z.LpZ") +
                nulle + QStringLiteral(", z.ID"),
            {data}};
}

Zapytanie zapytanieOznaczonych(const Znaczniki &z)
{
    return {QStringLiteral("SELECT ") + kolumnyZgloszenia() +
                QStringLiteral(" FROM TS_Zgloszenia WHERE IDTemp > 0 AND IDTemp BETWEEN ? AND ? "
                               "ORDER BY IDTemp, ID"),
            {z.od, z.do_}};
}

BladBazy wczytajKlientow(QSqlDatabase db, const Zapytanie &z, const KontekstList &k,
                         QVector<Klient> &wiersze)
{
    wiersze.clear();
    QSqlQuery q(db);
    if (!wykonaj(q, z))
        return blad(q.lastError());
    if (z.porzadekNazwisk)
        return wczytajWPorzadkuNazwisk(q, wiersze);
    while (q.next())
        wiersze.append(klientZWiersza(q, 0, k));
    if (q.lastError().isValid())
        return blad(q.lastError());
    return {};
}

BladBazy uzupelnijKlientow(QSqlDatabase db, const KontekstList &k, QVector<Klient> &wiersze,
                           qsizetype od, qsizetype ile)
{
    QHash<int, qsizetype> doWczytania;
    const qsizetype koniec = qMin(wiersze.size(), od + ile);
    for (qsizetype i = qMax<qsizetype>(0, od); i < koniec; ++i) {
        if (!wiersze.at(i).wczytany)
            doWczytania.insert(wiersze.at(i).id, i);
    }
    if (doWczytania.isEmpty())
        return {};
    Zapytanie z;
    QStringList znaki;
    for (auto it = doWczytania.cbegin(); it != doWczytania.cend(); ++it) {
        znaki << QStringLiteral("?");
        z.wartosci << it.key();
    }
    z.sql = QStringLiteral("SELECT ") + kKolumnyKlienta +
            QStringLiteral(" FROM TS_Klienci WHERE ID IN (") + znaki.join(QLatin1Char(',')) +
            QLatin1Char(')');
    QSqlQuery q(db);
    if (!wykonaj(q, z))
        return blad(q.lastError());
    while (q.next()) {
        Klient &w = wiersze[doWczytania.value(q.value(0).toInt())];
        Klient c = klientZWiersza(q, 0, k);
        // The name stays as listed: the rows are in its order.
        c.nazwa = w.nazwa;
        w = std::move(c);
    }
    if (q.lastError().isValid())
        return blad(q.lastError());
    // Read or gone: either way not asked for again.
    for (const qsizetype i : std::as_const(doWczytania))
        wiersze[i].wczytany = true;
    return {};
}

BladBazy wczytajZgloszenia(QSqlDatabase db, const Zapytanie &z, const KontekstList &k,
                           bool zKlientem, QVector<Zgloszenie> &wiersze)
{
    wiersze.clear();
    QSqlQuery q(db);
    if (!wykonaj(q, z))
        return blad(q.lastError());
    while (q.next()) {
        Zgloszenie r;
        r.id = q.value(0).toInt();
        r.idp = q.value(1).toInt();
        r.data = tekst(q.value(2));
        r.coIle = coIIle(q.value(3), q.value(4));
        r.osoby = tekst(q.value(5)) == QLatin1String("O");
        r.zaplata = q.value(6).toInt();
        r.potwierdzone = q.value(7).toInt() != 0;
        r.przekazane = q.value(8).toInt() == 1;
        r.rabat = q.value(9).toInt() == 1;
        r.godzina = tekst(q.value(10));
        r.z = miejsce(q.value(11), q.value(13), q.value(15), k);
        r.doMiejsca = miejsce(q.value(12), q.value(14), q.value(16), k);
        r.lpz = q.value(17);
        r.uwagi = q.value(18);
        if (zKlientem) {
            if (q.value(kLiczbaKolumnZgloszenia).isNull())
                r.klient.nazwa = QStringLiteral("KLIENT NIEZNANY");
            else
                r.klient = klientZWiersza(q, kLiczbaKolumnZgloszenia, k);
        }
        wiersze.append(r);
    }
    static_assert(kLiczbaKolumnKlienta == 10);
    if (q.lastError().isValid())
        return blad(q.lastError());
    return {};
}

QVariant uwagi(QSqlDatabase db, const QString &tabela, int id, BladBazy *b)
{
    QSqlQuery q(db);
    if (!wykonaj(q, {QStringLiteral("SELECT Uwagi FROM %1 WHERE ID = ?").arg(tabela), {id}})) {
        if (b)
            *b = blad(q.lastError());
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

BladBazy zapiszUwagi(QSqlDatabase db, const QString &tabela, int id, const QString &tekst,
                     const QString &wBoksie, bool *zapisano)
{
    *zapisano = false;
    const QVariant wartosc =
        tekst.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(tekst);
    QSqlQuery q(db);
    // The box shows Null as an empty text, so the two count as one value.
    if (!wykonaj(q, {QStringLiteral("UPDATE %1 SET Uwagi = ? WHERE ID = ? AND "
                                    "COALESCE(Uwagi, '') = ?")
                         .arg(tabela),
                     {wartosc, id, wBoksie}}))
        return blad(q.lastError());
    *zapisano = q.numRowsAffected() > 0;
    return {};
}

BladBazy zapiszPozycje(QSqlDatabase db, const QString &data, const QVector<Zgloszenie> &pokazane,
                       const QVector<QPair<int, QVariant>> &pozycje,
                       bool *zmienionaGdzieIndziej)
{
    *zmienionaGdzieIndziej = false;
    core::ListaNaEkranie lista;
    lista.kolumna = QStringLiteral("LpZ");
    lista.wybor = {QStringLiteral("Data=?"), {data}};
    // The same turn as a new booking takes for the next position of its date.
    lista.licznik = QStringLiteral("LpZ");
    lista.klucz = data;
    for (const Zgloszenie &z : pokazane)
        lista.wiersze.append({z.id, z.lpz});
    core::Transaction t(db);
    if (!t.isActive())
        return blad(db.lastError());
    QSqlError e;
    switch (core::zapiszNadPokazanymi(db, lista, pozycje, &e)) {
    case core::WynikNadpisania::Zapisano:
        break;
    case core::WynikNadpisania::ZmienionaGdzieIndziej:
        *zmienionaGdzieIndziej = true;
        return {};
    case core::WynikNadpisania::Blad:
        return blad(e);
    }
    if (!t.commit())
        return {false, QStringLiteral("0"), t.error()};
    return {};
}

QPair<QVariant, QVariant> pozycjePrzesuniecia(const QVariant &wybrana, const QVariant &sasiednia,
                                              bool wGore)
{
    const int krok = wGore ? 1 : -1;
    auto przesun = [](const QVariant &v, int o) {
        return v.isNull() ? QVariant() : QVariant(v.toInt() + o);
    };
    return {przesun(wybrana, -krok), przesun(sasiednia, krok)};
}

bool wykonajZapytanie(QSqlQuery &q, const Zapytanie &z)
{
    return wykonaj(q, z);
}

BladBazy bladZapytania(const QSqlError &e)
{
    return blad(e);
}

} // namespace lists
