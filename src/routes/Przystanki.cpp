/*
 * Reads, names, renumbers and saves the stops of one vehicle's list for a date, leg (noga) and
 * TempKraj. wczytajPrzystankiBezNazw reads the rows from the day connection, and nazwijKlientow
 * then fills in client names from the main database with a single statement. The numbering helpers
 * build Zmiana lists (stop ID, new Lp), which zastosuj applies in memory and zapiszNaLiscie writes
 * through planning::zapiszRazem. naEkranie describes a shown list: its Lp column, row selection,
 * key and the IDs with the Lp values they had when shown. Both saving and the checks against the
 * database use that description.
 */
#include "routes/Przystanki.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/ZapytaniaPrzygotowane.h"
#include "core/ZapisListy.h"
#include "planning/BazaDnia.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace routes
{

namespace
{

// An empty error description gives the fallback, here always a table name.
QString tekstBledu(const QSqlError &e, const QString &zastepczy)
{
    const QString t = core::opisBledu(e).trimmed();
    return t.isEmpty() ? zastepczy : t;
}

// A NULL value gives an empty string instead of the variant's own text.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The country names of the dictionary cache by ID.
QHash<int, QString> kraje()
{
    // Rebuilt from mainState().RsKraje on every call; with a repeated ID, the record read last
    // wins.
    QHash<int, QString> k;
    for (const QSqlRecord &r : std::as_const(mainwindow::mainState().RsKraje))
        k.insert(r.value(QStringLiteral("ID")).toInt(), tekst(r.value(QStringLiteral("Kraj"))));
    return k;
}

// "Nazwisko Imie" of the clients with the given IDs, from the main database in one statement.
bool klienci(const QSet<int> &ids, QHash<int, QString> *nazwy, QString *blad)
{
    // An empty set returns true without a query and leaves nazwy and blad untouched.
    if (ids.isEmpty())
        return true;
    // The list of IDs is filled up to a multiple of 16 with its last ID, so that a few
    // statements, kept prepared, serve lists of every length.
    QVariantList wartosci;
    for (int id : ids)
        wartosci << id;
    // Padding with the last ID, e.g. 5 IDs become 16 and 17 become 32; the repeated IDs only fetch
    // the same client again, and its hash entry is replaced with the same name.
    while (wartosci.size() % 16 != 0)
        wartosci << wartosci.last();
    QStringList znaki;
    for (qsizetype i = 0; i < wartosci.size(); ++i)
        znaki << QStringLiteral("?");
    QSqlError e;
    const bool ok = core::czytajPrzygotowane(
        core::ConBaza(),
        QStringLiteral("SELECT ID, Nazwisko, Imie FROM TS_Klienci WHERE ID IN (%1)")
            .arg(znaki.join(QLatin1Char(','))),
        wartosci,
        [nazwy](const QSqlQuery &q) {
            nazwy->insert(q.value(0).toInt(),
                          tekst(q.value(1)) + QLatin1Char(' ') + tekst(q.value(2)));
        },
        &e);
    // blad is written only on failure, so a caller must pass a non-null pointer.
    if (!ok)
        *blad = tekstBledu(e, QStringLiteral("TS_Klienci"));
    return ok;
}

} // namespace

namespace
{

// Leg 2 uses the A2/Lp2 columns; any other leg value falls back to A1/Lp1.
QString kolumnaAuta(const mainwindow::WyborPrzystankow &w)
{
    return w.noga == 2 ? QStringLiteral("A2") : QStringLiteral("A1");
}
QString kolumnaLp(const mainwindow::WyborPrzystankow &w)
{
    return w.noga == 2 ? QStringLiteral("Lp2") : QStringLiteral("Lp1");
}

} // namespace

// The leg's Lp column serves both as the written column and as the counter, and the rows keep the
// Lp values read, so a save can detect rows changed since the list was shown.
core::ListaNaEkranie naEkranie(const mainwindow::WyborPrzystankow &w,
                               const QVector<Przystanek> &lista)
{
    core::ListaNaEkranie l;
    l.kolumna = kolumnaLp(w);
    l.wybor = {QStringLiteral("Data=? AND %1=? AND TempKraj=?").arg(kolumnaAuta(w)),
               w.wartosci()};
    l.licznik = kolumnaLp(w);
    l.klucz = core::kluczPrzystankow(w.idAuta, w.data, w.tempKraj);
    for (const Przystanek &p : lista)
        l.wiersze.append({p.id, p.lp});
    return l;
}

WynikZapisu zapiszNaLiscie(const core::ListaNaEkranie &lista, const QVector<Zmiana> &zmiany,
                           QString *numer)
{
    // No changes means a default result without opening a transaction.
    if (zmiany.isEmpty())
        return {};
    QVector<QPair<int, QVariant>> nowe;
    for (const Zmiana &z : zmiany)
        nowe.append({z.id, z.lp});
    bool zmieniona = false;
    const planning::WynikRazem r =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze,
                                  planning::WynikRazem &b) {
            QSqlError blad;
            switch (core::zapiszNadPokazanymi(baza, lista, nowe, &blad, &wiersze)) {
            case core::WynikNadpisania::Zapisano:
                return true;
            // A conflict sets only the flag and fills no error text, unlike Blad below.
            case core::WynikNadpisania::ZmienionaGdzieIndziej:
                zmieniona = true;
                return false;
            case core::WynikNadpisania::Blad:
                break;
            }
            planning::bladBazy(b, blad, QStringLiteral("TS_Zgloszenia"));
            return false;
        });
    WynikZapisu wynik{r.ok, r.ok ? QString() : r.opis};
    wynik.bazaDniaOdnowiona = r.bazaDniaOdnowiona;
    // A list changed elsewhere clears the error text, so callers can tell a conflict from a
    // database failure.
    if (zmieniona) {
        wynik.zmienionaGdzieIndziej = true;
        wynik.blad.clear();
    }
    // numer is optional and is written even when the save fails.
    if (numer)
        *numer = r.numer;
    return wynik;
}

WynikZapisu zapiszNumeryListy(const mainwindow::WyborPrzystankow &w,
                              const QVector<Przystanek> &pokazane, const QVector<Zmiana> &zmiany,
                              QString *numer)
{
    return zapiszNaLiscie(naEkranie(w, pokazane), zmiany, numer);
}

bool zgodnaZBaza(const mainwindow::WyborPrzystankow &w, const QVector<Przystanek> &lista,
                 QString *blad)
{
    QSqlError e;
    const std::optional<bool> z = core::zgodnaZBaza(core::ConBaza(), naEkranie(w, lista), &e);
    // false means either a mismatch or a failed read; blad is set only in the second case, so
    // callers who need the difference must clear it first.
    if (!z)
        *blad = tekstBledu(e, QStringLiteral("TS_Zgloszenia"));
    return z.value_or(false);
}

std::optional<QMap<int, bool>> zgodneZBaza(const QMap<int, ListaDoSprawdzenia> &etapy,
                                           QString *blad)
{
    QVector<core::ListaNaEkranie> naEkranieListy;
    // QMap iterates in key order, so the lists go out in ascending stage order.
    for (const auto &[w, lista] : etapy)
        naEkranieListy << naEkranie(w, *lista);
    QSqlError e;
    const std::optional<QVector<bool>> z = core::zgodneZBaza(core::ConBaza(), naEkranieListy, &e);
    if (!z) {
        *blad = tekstBledu(e, QStringLiteral("TS_Zgloszenia"));
        return std::nullopt;
    }
    // The verdicts come in the order of the lists given, which skips the stages not given.
    QMap<int, bool> wynik;
    qsizetype i = 0;
    // E.g. with stages 1 and 3 given, z[0] belongs to stage 1 and z[1] to stage 3.
    for (auto etap = etapy.cbegin(); etap != etapy.cend(); ++etap, ++i)
        wynik.insert(etap.key(), z->at(i));
    return wynik;
}

bool odswiezWybor(const mainwindow::WyborPrzystankow &w, QString *blad)
{
    // An empty list suffices because only the selection part of the description is used.
    const planning::WynikDnia d = planning::odswiezWybor(naEkranie(w, {}).wybor);
    if (!d.ok)
        *blad = d.blad;
    return d.ok;
}

OpisListy opisListy(int etap)
{
    // Stages 1 and 3 use Lp1, stages 2 and 4 use Lp2; any stage outside 2 to 4 is described as
    // stage 1.
    switch (etap) {
    case 2:
        return {2, 2, 0, QStringLiteral("Lp2"), 7};
    case 3:
        return {3, 1, 1, QStringLiteral("Lp1"), 6};
    case 4:
        return {4, 2, 1, QStringLiteral("Lp2"), 8};
    default:
        return {1, 1, 0, QStringLiteral("Lp1"), 5};
    }
}

mainwindow::WyborPrzystankow wyborListy(int etap, int idAuta, const QString &data)
{
    const OpisListy o = opisListy(etap);
    mainwindow::WyborPrzystankow w;
    w.data = data;
    w.noga = o.noga;
    w.idAuta = idAuta;
    w.tempKraj = o.tempKraj;
    return w;
}

// With znane null, a local cache is used and then discarded; names are looked up only when the
// read succeeds.
bool wczytajPrzystanki(const mainwindow::WyborPrzystankow &w, QVector<Przystanek> *lista,
                       QString *blad, QHash<int, QString> *znane)
{
    QHash<int, QString> wlasne;
    return wczytajPrzystankiBezNazw(w, lista, blad) &&
           nazwijKlientow({lista}, znane ? znane : &wlasne, blad);
}

bool wczytajPrzystankiBezNazw(const mainwindow::WyborPrzystankow &w, QVector<Przystanek> *lista,
                              QString *blad)
{
    // The list is cleared first; after a failed read it may still hold the rows appended before
    // the error.
    lista->clear();
    const QString s = QString::number(w.noga);
    const QHash<int, QString> nazwyKrajow = kraje();
    // The columns' places in the row, found at its first row.
    int iId = -1, iLp = -1, iIdp = -1, iCo = -1, iIlosc = -1, iKraj = -1, iMiejscowosc = -1,
        iUlica = -1, iDom = -1, iLokalizacja = -1;
    QSqlError e;
    // Kept prepared from one showing of the lists to the next.
    const bool ok = core::czytajPrzygotowane(
        core::ConDzien(), w.sql(), w.wartosci(),
        [&](const QSqlQuery &q) {
            // Column positions are looked up once, at the first row, and reused for the rest.
            if (iId < 0) {
                const QSqlRecord r = q.record();
                iId = r.indexOf(QStringLiteral("ID"));
                iLp = r.indexOf(w.noga == 2 ? QStringLiteral("Lp2") : QStringLiteral("Lp1"));
                iIdp = r.indexOf(QStringLiteral("IDP"));
                iCo = r.indexOf(QStringLiteral("Co"));
                iIlosc = r.indexOf(QStringLiteral("Ilosc"));
                // Address columns carry the leg number, e.g. leg 2 reads Kraj2, Miejscowosc2,
                // Ulica2.
                iKraj = r.indexOf(QStringLiteral("Kraj") + s);
                iMiejscowosc = r.indexOf(QStringLiteral("Miejscowosc") + s);
                iUlica = r.indexOf(QStringLiteral("Ulica") + s);
                iDom = r.indexOf(QStringLiteral("Dom") + s);
                iLokalizacja = r.indexOf(QStringLiteral("Lokalizacja") + s);
            }
            Przystanek p;
            p.id = q.value(iId).toInt();
            p.lp = q.value(iLp);
            p.co = tekst(q.value(iCo));
            p.ilosc = q.value(iIlosc);
            const QVariant kraj = q.value(iKraj);
            // A NULL country gives an empty name, and so does an ID missing from the dictionary.
            p.kraj = kraj.isNull() ? QString() : nazwyKrajow.value(kraj.toInt());
            p.miejscowosc = tekst(q.value(iMiejscowosc));
            // Street and house number are joined by a space, so a stop with neither shows a single
            // space.
            p.ulica = tekst(q.value(iUlica)) + QLatin1Char(' ') + tekst(q.value(iDom));
            p.lokalizacja = tekst(q.value(iLokalizacja));
            // Only the client ID is stored here; kto stays empty until nazwijKlientow runs.
            p.klient = q.value(iIdp).toInt();
            lista->append(p);
        },
        &e);
    if (!ok) {
        *blad = tekstBledu(e, QStringLiteral("TS_Zgloszenia"));
        return false;
    }
    return true;
}

bool nazwijKlientow(const QVector<QVector<Przystanek> *> &listy, QHash<int, QString> *znane,
                    QString *blad)
{
    QSet<int> ids;
    for (const QVector<Przystanek> *l : listy) {
        for (const Przystanek &p : *l) {
            // Only positive IDs not already in znane are queried, so one cache shared across calls
            // saves repeated reads.
            if (p.klient > 0 && !znane->contains(p.klient))
                ids.insert(p.klient);
        }
    }
    if (!klienci(ids, znane, blad))
        return false;
    // Every stop gets kto; a client of 0 or one the query did not return gives an empty name.
    for (QVector<Przystanek> *l : listy) {
        for (Przystanek &p : *l)
            p.kto = znane->value(p.klient);
    }
    return true;
}

// Numbers by position, 1 to n. Stops without an Lp produce no change. E.g. Lp values 1, 3, 4 give
// changes for the second stop to 2 and the third to 3.
QVector<Zmiana> numeracjaWyswietlenia(const QVector<Przystanek> &lista)
{
    QVector<Zmiana> z;
    for (int k = 1; k <= lista.size(); ++k) {
        const Przystanek &p = lista.at(k - 1);
        if (!p.lp.isNull() && p.lp.toInt() != k)
            z.append({p.id, k});
    }
    return z;
}

std::optional<QVector<Zmiana>> przesuniecie(const QVector<Przystanek> &lista, int i, int kierunek)
{
    // kierunek below 0 means the previous stop, anything else the next.
    const int j = i + (kierunek < 0 ? -1 : 1);
    if (i < 0 || i >= lista.size() || j < 0 || j >= lista.size())
        return std::nullopt;
    const Przystanek &a = lista.at(i);
    const Przystanek &b = lista.at(j);
    if (a.lp.isNull() || b.lp.isNull())
        return std::nullopt;
    // Moving up a stop whose Lp is 1 or less is refused. E.g. Lp 3 moving down beside Lp 4 gives 4
    // and 3.
    if (kierunek < 0 && a.lp.toInt() <= 1)
        return std::nullopt;
    const int d = kierunek < 0 ? -1 : 1;
    return QVector<Zmiana>{{a.id, a.lp.toInt() + d}, {b.id, b.lp.toInt() - d}};
}

// Unlike numeracjaWyswietlenia, every stop gets a change, including stops with a NULL Lp or one
// already equal to its position.
QVector<Zmiana> numeracjaKolejna(const QVector<Przystanek> &lista)
{
    QVector<Zmiana> z;
    for (int k = 1; k <= lista.size(); ++k)
        z.append({lista.at(k - 1).id, k});
    return z;
}

// Every stop with a matching ID is updated, and a change whose ID is not in the list is ignored.
void zastosuj(QVector<Przystanek> &lista, const QVector<Zmiana> &zmiany)
{
    for (const Zmiana &z : zmiany) {
        for (Przystanek &p : lista) {
            if (p.id == z.id)
                p.lp = z.lp;
        }
    }
}

} // namespace routes
