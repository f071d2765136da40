/*
 * Builds and runs the statements behind the reports, the payment register and the courier search.
 * Each zapytanie* function assembles SQL text plus positional values. Each wczytaj* function hands
 * that to czytaj, which prepares it, binds the values in order, runs it forward-only and turns
 * every row into a record or grid row through a lambda. Sorting by names goes through
 * core::porzadekPolski for the database's dialect. wierszeWgKlienta and wierszeZAdresami shape
 * booking records into grid rows afterwards, and zarejestrujWplate is the one statement that
 * writes. Failures come back as BladBazy built from the query's last error.
 */
#include "reports/DaneRaportow.h"

#include "core/Kalendarz.h"
#include "core/Warunek.h"
#include "lists/Filtry.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace reports
{

namespace
{

// A Null column gives an empty text.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A whole number as plain digits; Null gives an empty text.
QString liczba(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Surname, one blank, first name: the client's name of every report row.
QString nazwa(const QVariant &nazwisko, const QVariant &imie)
{
    // Each part is passed through tekst, so a missing surname or first name leaves only the blank
    // around it.
    return tekst(nazwisko) + QLatin1Char(' ') + tekst(imie);
}

BladBazy blad(const QSqlError &e)
{
    return core::bladZapytania(e);
}

bool wykonaj(QSqlQuery &q, const Zapytanie &z)
{
    // Forward-only must be set before exec. Values are bound by position in list order, so the
    // order of wartosci has to match the order of the ? marks in the text.
    q.setForwardOnly(true);
    if (!q.prepare(z.sql))
        return false;
    for (const QVariant &v : z.wartosci)
        q.addBindValue(v);
    return q.exec();
}

// Runs the statement and hands every row to `wiersz`; the error of the statement or of the read.
template <typename F>
BladBazy czytaj(QSqlDatabase db, const Zapytanie &z, F wiersz)
{
    QSqlQuery q(db);
    if (!wykonaj(q, z))
        return blad(q.lastError());
    while (q.next())
        wiersz(q);
    // next() also returns false when a read fails, so the error is checked once the loop ends.
    if (q.lastError().isValid())
        return blad(q.lastError());
    return {};
}

QString polski(core::Dialect d, const QString &kolumna)
{
    return core::porzadekPolski(d, kolumna);
}

// The bounds of a date column as conditions, each left out when empty.
void dodajGranice(Zapytanie &z, const QString &kolumna, const QString &od, const QString &doDaty)
{
    // Each bound is appended with AND, so the statement so far must already end in a WHERE with a
    // condition. The column name is put into the text itself, while the bound's value is bound.
    if (!od.isEmpty()) {
        z.sql += QStringLiteral(" AND %1 >= ?").arg(kolumna);
        z.wartosci << od;
    }
    if (!doDaty.isEmpty()) {
        z.sql += QStringLiteral(" AND %1 <= ?").arg(kolumna);
        z.wartosci << doDaty;
    }
}

} // namespace

// --- Booking reports ---------------------------------------------------------------------------

Zapytanie zapytanieWyjazdow(core::Dialect dialect, const QString &od, const QString &doDaty,
                            bool paczki, bool zAdresem)
{
    Zapytanie z;
    z.sql = QStringLiteral("SELECT z.IDP, k.ID AS KlientID, k.Nazwisko AS KlientNazwisko, "
                           "k.Imie AS KlientImie, k.Telefon1 AS KlientTelefon1, z.Telefon, "
                           "z.Ilosc, z.IloscZ, z.Data");
    // The address columns sit at positions 9 to 14 only when zAdresem is set. wczytajWyjazdy must
    // get the same flag, or it reads columns that are not there.
    if (zAdresem)
        z.sql += QStringLiteral(", kr.Kraj, z.Kod1, z.Miejscowosc1, z.NrM1, z.Ulica1, z.Dom1");
    z.sql += QStringLiteral(" FROM TS_Zgloszenia z LEFT JOIN TS_Klienci k ON z.IDP = k.ID");
    if (zAdresem)
        z.sql += QStringLiteral(" LEFT JOIN TS_Kraj kr ON kr.ID = z.Kraj1");
    // z.ID ends the order, so bookings of one client on one date keep a fixed order between runs.
    z.sql += QStringLiteral(" WHERE z.Data >= ? AND z.Data <= ? AND z.Co = ? ORDER BY ") +
             polski(dialect, QStringLiteral("k.Nazwisko")) + QStringLiteral(", ") +
             polski(dialect, QStringLiteral("k.Imie")) + QStringLiteral(", z.Data, z.ID");
    // The three values follow the three ? marks: start, end, then "P" for parcels or "O"
    // otherwise.
    z.wartosci = {od, doDaty, paczki ? QStringLiteral("P") : QStringLiteral("O")};
    return z;
}

// Empty but non-Null parts still add a blank. For example, kraj "Polska" with parts "12-345",
// "Miasto", Null, "Ulica", "5" gives "Polska 12-345 Miasto Ulica 5".
QString adresOdbioru(const QString &kraj, const QVariantList &czesci)
{
    QString a = kraj;
    for (const QVariant &c : czesci) {
        if (!c.isNull())
            a += QLatin1Char(' ') + c.toString();
    }
    return a;
}

BladBazy wczytajWyjazdy(QSqlDatabase db, const Zapytanie &z, bool zAdresem,
                        QVector<RekordWyjazdu> &rekordy)
{
    rekordy.clear();
    return czytaj(db, z, [&](const QSqlQuery &q) {
        RekordWyjazdu r;
        r.idp = q.value(0);
        // False when the booking's IDP matched no row of TS_Klienci.
        r.jestKlient = !q.value(1).isNull();
        r.nazwa = nazwa(q.value(2), q.value(3));
        r.telefon1 = tekst(q.value(4));
        r.telefon = tekst(q.value(5));
        r.ilosc = q.value(6);
        r.iloscZ = q.value(7);
        r.data = tekst(q.value(8));
        if (zAdresem)
            r.adres = adresOdbioru(tekst(q.value(9)),
                                   {q.value(10), q.value(11), q.value(12), q.value(13),
                                    q.value(14)});
        rekordy.append(r);
    });
}

QVector<WierszRaportu> wierszeWgKlienta(const QVector<RekordWyjazdu> &rekordy, bool paczki)
{
    QVector<WierszRaportu> out;
    out.reserve(rekordy.size());
    // A group is a run of records of one client reference; an empty reference never starts one,
    // and reference 0 does not while no group has started.
    qint64 biezacy = 0;
    for (const RekordWyjazdu &r : rekordy) {
        // Person bookings show Ilosc. Parcel bookings show Ilosc plus IloscZ, and nothing when
        // either is Null. For example, 2 and 3 give "5".
        QString ile;
        if (!paczki)
            ile = liczba(r.ilosc);
        else if (!r.ilosc.isNull() && !r.iloscZ.isNull())
            ile = QString::number(r.ilosc.toLongLong() + r.iloscZ.toLongLong());
        WierszRaportu w;
        // A record with client reference 7 after a group of 7 continues that group: its name and
        // phone cells stay empty. A following 9 starts a new shaded row. Parcels show the
        // booking's own phone, persons the client's Telefon1.
        if (!r.idp.isNull() && r.idp.toLongLong() != biezacy) {
            w.komorki = {r.nazwa, paczki ? r.telefon : r.telefon1, ile, r.data};
            w.cien = true;
            biezacy = r.idp.toLongLong();
        } else {
            w.komorki = {QString(), QString(), ile, r.data};
        }
        out.append(w);
    }
    return out;
}

QVector<WierszRaportu> wierszeZAdresami(const QVector<RekordWyjazdu> &rekordy, bool paczki)
{
    QVector<WierszRaportu> out;
    out.reserve(rekordy.size());
    for (const RekordWyjazdu &r : rekordy) {
        WierszRaportu w;
        w.komorki = {r.nazwa, r.adres, r.data};
        if (paczki)
            w.komorki << QString();
        out.append(w);
    }
    return out;
}

// --- Bookings of one vehicle --------------------------------------------------------------------

BladBazy wczytajPojazdy(QSqlDatabase db, QVector<QPair<int, QString>> &pojazdy)
{
    pojazdy.clear();
    // There are no bound values, and the dialect is taken from the connection itself. ID settles
    // equal plates.
    const Zapytanie z{QStringLiteral("SELECT ID, Rejestracja FROM TS_Auta WHERE Rejestracja IS "
                                     "NOT NULL ORDER BY ") +
                          polski(core::dialectOf(db), QStringLiteral("Rejestracja")) +
                          QStringLiteral(", ID"),
                      {}};
    return czytaj(db, z, [&](const QSqlQuery &q) {
        pojazdy.append({q.value(0).toInt(), q.value(1).toString()});
    });
}

Zapytanie zapytaniePojazdu(core::Dialect dialect, int idAuta, Noga noga, const QString &od,
                           const QString &doDaty)
{
    Zapytanie z;
    z.sql = QStringLiteral("SELECT k.Nazwisko AS KlientNazwisko, k.Imie AS KlientImie, "
                           "k.Telefon1 AS KlientTelefon1, z.Data FROM TS_Zgloszenia z "
                           "LEFT JOIN TS_Klienci k ON z.IDP = k.ID WHERE ");
    // Wszystko binds the vehicle twice, once for each ? of the OR, so it matches a booking on
    // either leg.
    switch (noga) {
    case Noga::Wszystko:
        z.sql += QStringLiteral("(z.A1 = ? OR z.A2 = ?)");
        z.wartosci << idAuta << idAuta;
        break;
    case Noga::Wyjazd:
        z.sql += QStringLiteral("z.A1 = ?");
        z.wartosci << idAuta;
        break;
    case Noga::Powrot:
        z.sql += QStringLiteral("z.A2 = ?");
        z.wartosci << idAuta;
        break;
    }
    // The date bounds come after the vehicle condition, which supplies the WHERE they are appended
    // to.
    dodajGranice(z, QStringLiteral("z.Data"), od, doDaty);
    z.sql += QStringLiteral(" ORDER BY z.Data, ") + polski(dialect, QStringLiteral("k.Nazwisko")) +
             QStringLiteral(", ") + polski(dialect, QStringLiteral("k.Imie")) +
             QStringLiteral(", z.ID");
    return z;
}

BladBazy wczytajWierszePojazdu(QSqlDatabase db, const Zapytanie &z,
                               QVector<WierszRaportu> &wiersze)
{
    wiersze.clear();
    return czytaj(db, z, [&](const QSqlQuery &q) {
        // The running number is taken before the append, so rows are numbered 1, 2, 3 and so on.
        // The false marks a row as not shaded.
        wiersze.append({{QString::number(wiersze.size() + 1), nazwa(q.value(0), q.value(1)),
                         tekst(q.value(2)), tekst(q.value(3))},
                        false});
    });
}

// --- Clients of one category --------------------------------------------------------------------

BladBazy wczytajKategorie(QSqlDatabase db, QStringList &kategorie)
{
    kategorie.clear();
    // GROUP BY lists each category once, however many clients share it.
    const Zapytanie z{QStringLiteral("SELECT Kategoria FROM TS_Klienci WHERE Kategoria IS NOT "
                                     "NULL GROUP BY Kategoria ORDER BY ") +
                          polski(core::dialectOf(db), QStringLiteral("Kategoria")),
                      {}};
    return czytaj(db, z, [&](const QSqlQuery &q) { kategorie << q.value(0).toString(); });
}

Zapytanie zapytanieKategorii(core::Dialect dialect, const QString &kategoria)
{
    // ID ends the order, so clients with equal names keep a fixed order.
    return {QStringLiteral("SELECT Nazwisko, Imie, Telefon1, Telefon2 FROM TS_Klienci WHERE "
                           "Kategoria = ? ORDER BY ") +
                polski(dialect, QStringLiteral("Nazwisko")) + QStringLiteral(", ") +
                polski(dialect, QStringLiteral("Imie")) + QStringLiteral(", ID"),
            {kategoria}};
}

BladBazy wczytajKlientowKategorii(QSqlDatabase db, const Zapytanie &z,
                                  QVector<WierszRaportu> &wiersze)
{
    wiersze.clear();
    return czytaj(db, z, [&](const QSqlQuery &q) {
        wiersze.append({{QString::number(wiersze.size() + 1), nazwa(q.value(0), q.value(1)),
                         tekst(q.value(2)), tekst(q.value(3))},
                        false});
    });
}

// --- Bank-transfer payments ---------------------------------------------------------------------

Zapytanie zapytaniePrzelewow(const QString &od, const QString &doDaty)
{
    Zapytanie z;
    // The plate shown is that of the vehicle in A1 only.
    z.sql = QStringLiteral("SELECT z.ID, z.Data, k.ID AS KlientID, k.Nazwisko AS KlientNazwisko, "
                           "k.Imie AS KlientImie, k.Telefon1 AS KlientTelefon1, "
                           "k.Telefon2 AS KlientTelefon2, z.Koszt, a.Rejestracja, z.Uwagi "
                           "FROM TS_Zgloszenia z LEFT JOIN TS_Klienci k ON k.ID = z.IDP "
                           "LEFT JOIN TS_Auta a ON a.ID = z.A1 WHERE z.Zaplata = 3");
    dodajGranice(z, QStringLiteral("z.Data"), od, doDaty);
    z.sql += QStringLiteral(" ORDER BY z.Data, z.ID");
    return z;
}

QString kwota(const QVariant &koszt)
{
    if (koszt.isNull())
        return {};
    // Uses the default locale without group separators. For example, 1234.5 becomes "1234.50" or
    // "1234,50", depending on the locale's decimal mark.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(koszt.toDouble(), 'f', 2);
}

BladBazy wczytajPrzelewy(QSqlDatabase db, const Zapytanie &z, QVector<Przelew> &przelewy)
{
    przelewy.clear();
    return czytaj(db, z, [&](const QSqlQuery &q) {
        Przelew p;
        // The booking ID is kept beside the grid row it belongs to.
        p.id = q.value(0).toInt();
        const bool klient = !q.value(2).isNull();
        p.wiersz.komorki = {QString::number(przelewy.size() + 1),
                            tekst(q.value(1)),
                            klient ? nazwa(q.value(3), q.value(4)) : QString(),
                            lists::telefonKlienta(q.value(5), q.value(6)),
                            kwota(q.value(7)),
                            tekst(q.value(8)),
                            tekst(q.value(9))};
        przelewy.append(p);
    });
}

WynikWplaty zarejestrujWplate(QSqlDatabase db, int idZgloszenia, BladBazy *b)
{
    QSqlQuery q(db);
    // Keeping Zaplata = 3 in the WHERE makes the change conditional. If the mode has already
    // changed, no row is touched, and the result is JuzNieOczekuje instead of an error.
    if (!wykonaj(q, {QStringLiteral("UPDATE TS_Zgloszenia SET Zaplata = 1 WHERE ID = ? AND "
                                    "Zaplata = 3"),
                     {idZgloszenia}})) {
        // b is optional; the error text is stored only when a place for it is given.
        if (b)
            *b = blad(q.lastError());
        return WynikWplaty::Blad;
    }
    return q.numRowsAffected() > 0 ? WynikWplaty::Zapisano : WynikWplaty::JuzNieOczekuje;
}

// --- Courier orders -----------------------------------------------------------------------------

Zapytanie zapytanieKuriera(core::Dialect dialect, const FiltrKuriera &f)
{
    // Every text is at least the empty text: the second condition says again that the number is
    // there, in a form that lets SQLite read only the orders' part of the NrZP index.
    Zapytanie z;
    z.sql = QStringLiteral(
        "SELECT z.ID, z.DataZP, z.DzienZP, z.NrZP, k.ID AS KlientID, k.Nazwisko AS KlientNazwisko, "
        "k.Imie AS KlientImie, z.Kod1, z.Miejscowosc1, z.Ulica1, z.Dom1, z.Nazwisko, z.Kod2, "
        "z.Miejscowosc2, z.Ulica2, z.Dom2 FROM TS_Zgloszenia z "
        "LEFT JOIN TS_Klienci k ON k.ID = z.IDP WHERE z.NrZP IS NOT NULL AND z.NrZP >= ''");
    // Each pair of bounds adds up to two conditions and two values, and an empty bound adds
    // neither.
    dodajGranice(z, QStringLiteral("z.DataZP"), f.zlecenieOd, f.zlecenieDo);
    dodajGranice(z, QStringLiteral("z.DzienZP"), f.dostawaOd, f.dostawaDo);
    if (!f.numer.isEmpty()) {
        const core::Warunek w = core::warunekZawiera(dialect, QStringLiteral("z.NrZP"), f.numer);
        // The condition's text and its values are appended together, keeping the ? marks and the
        // bound values in step.
        z.sql += QStringLiteral(" AND ") + w.sql;
        z.wartosci += w.wartosci;
    }
    // PostgreSQL puts Null last in ascending order unless told otherwise. NULLS FIRST keeps orders
    // without a date at the top there too.
    z.sql += dialect == core::Dialect::PostgreSQL
                 ? QStringLiteral(" ORDER BY z.DataZP NULLS FIRST, z.ID")
                 : QStringLiteral(" ORDER BY z.DataZP, z.ID");
    return z;
}

BladBazy wczytajZlecenia(QSqlDatabase db, const Zapytanie &z, QVector<ZlecenieKuriera> &zlecenia)
{
    zlecenia.clear();
    return czytaj(db, z, [&](const QSqlQuery &q) {
        ZlecenieKuriera k;
        k.id = q.value(0).toInt();
        k.dataZP = tekst(q.value(1));
        k.dzienZP = tekst(q.value(2));
        k.nrZP = tekst(q.value(3));
        // The sender's name is empty when the booking has no client row.
        k.nadawca = q.value(4).isNull() ? QString() : nazwa(q.value(5), q.value(6));
        k.kod1 = tekst(q.value(7));
        k.miejscowosc1 = tekst(q.value(8));
        k.ulica1 = tekst(q.value(9));
        k.dom1 = tekst(q.value(10));
        // When the booking names no recipient of its own, the sender's name is shown for the
        // recipient.
        k.odbiorca = q.value(11).isNull() ? k.nadawca : q.value(11).toString();
        k.kod2 = tekst(q.value(12));
        k.miejscowosc2 = tekst(q.value(13));
        k.ulica2 = tekst(q.value(14));
        k.dom2 = tekst(q.value(15));
        zlecenia.append(k);
    });
}

QString granicaDaty(const QString &tekstPola)
{
    const QDate d = core::dataZPola(tekstPola);
    // A text that does not read as a date gives an empty bound, which dodajGranice leaves out, so
    // such a box limits nothing.
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace reports
