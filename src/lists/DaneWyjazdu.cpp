/*
 * Reads and writes one booking for the departure dialogs, and builds a text of a booking with its
 * client. Every read goes through wiersz, which fetches one row by ID into a hash keyed by column
 * name, so later code finds each value by the names in the column lists rather than by position.
 * czytajStanWyjazdu gives the state a dialog shows. zapiszPrzekazanie writes the hand-over inside
 * one transaction, holding the vehicle rows, and writes only over that shown state when it is
 * passed. wczytajWyjazd fills a WyjazdDoSchowka from the booking and its client, and tekstWyjazdu
 * turns it into lines ended by CR LF.
 */
#include "lists/DaneWyjazdu.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/Warunek.h"
#include "dictionaries/KwotaObca.h"
#include "mainwindow/Slowniki.h"

#include <QLocale>

namespace lists
{

namespace
{

// The booking columns wczytajWyjazd reads. tekstWyjazdu and strona look values up by these exact
// names, so a name changed here must change there too. Each name goes through core::ident when the
// statement is built.
const QStringList kKolumnyWyjazdu = {
    QStringLiteral("IDP"),          QStringLiteral("Data"),      QStringLiteral("Godzina"),
    QStringLiteral("Co"),           QStringLiteral("Ilosc"),     QStringLiteral("IloscDB"),
    QStringLiteral("IloscZ"),       QStringLiteral("Kraj1"),     QStringLiteral("Kod1"),
    QStringLiteral("Miejscowosc1"), QStringLiteral("NrM1"),      QStringLiteral("Ulica1"),
    QStringLiteral("Dom1"),         QStringLiteral("1Telefon1"), QStringLiteral("1Telefon2"),
    QStringLiteral("Lokalizacja1"), QStringLiteral("Kraj2"),     QStringLiteral("Kod2"),
    QStringLiteral("Miejscowosc2"), QStringLiteral("NrM2"),      QStringLiteral("Ulica2"),
    QStringLiteral("Dom2"),         QStringLiteral("2Telefon1"), QStringLiteral("2Telefon2"),
    QStringLiteral("Lokalizacja2"), QStringLiteral("Zaplata"),   QStringLiteral("Koszt"),
    QStringLiteral("KosztEU"),      QStringLiteral("Uwagi")};
// The client columns, read from TS_Klienci by the booking's IDP.
const QStringList kKolumnyKlienta = {QStringLiteral("Nazwisko"), QStringLiteral("Imie"),
                                     QStringLiteral("Telefon1"), QStringLiteral("Telefon2"),
                                     QStringLiteral("Poczta")};
// Every line of the built text ends with a carriage return and a line feed.
const QString kCrLf = QStringLiteral("\r\n");

QString lista(const QStringList &kolumny)
{
    // The SELECT list keeps the order of kolumny, which is how wiersz pairs result column i with
    // kolumny[i].
    QStringList c;
    for (const QString &k : kolumny)
        c << core::ident(k);
    return c.join(QStringLiteral(", "));
}

// One row of the columns into a hash by name; false when there is no row.
BladBazy wiersz(QSqlDatabase db, const QString &tabela, const QStringList &kolumny, int id,
                QHash<QString, QVariant> &wynik, bool *jest)
{
    // The hash is emptied and *jest reset before anything can fail, so on an error or a missing
    // row the caller sees no stale values.
    wynik.clear();
    *jest = false;
    QSqlQuery q(db);
    if (!wykonajZapytanie(q, {QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                  .arg(lista(kolumny), tabela),
                              {id}}))
        return bladZapytania(q.lastError());
    // No row: a pending error is returned as one; otherwise the result is a success with *jest
    // still false.
    if (!q.next())
        return q.lastError().isValid() ? bladZapytania(q.lastError()) : BladBazy{};
    for (int i = 0; i < kolumny.size(); ++i)
        wynik.insert(kolumny.at(i), q.value(i));
    *jest = true;
    return {};
}

QString tekst(const QVariant &v)
{
    // A Null cell gives an empty text.
    return v.isNull() ? QString() : v.toString();
}

QString liczba(const QVariant &v)
{
    // A Null cell gives an empty text; any other value is written as a whole number.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString kwota(const QVariant &v)
{
    // Two decimals in the default locale with no grouping: 1234.5 gives 1234,50 under a Polish
    // locale and 1234.50 under an English one. A Null reads as 0 and so prints 0,00.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v.toDouble(), 'f', 2);
}

// "Wyjazd z: " / "Dojazd do: ": the country and every filled part of the side.
QString strona(const QString &naglowek, const QString &kraj, const WyjazdDoSchowka &w,
               QChar nr)
{
    // The country follows the header directly; each further part is added after one space.
    QString s = naglowek + kraj;
    const QString n(nr);
    // For side 1 these are Kod1 to Dom1 and the phones 1Telefon1 and 1Telefon2. The digit trails
    // the address columns but leads the phone ones, as in kKolumnyWyjazdu.
    for (const QString &kolumna :
         {QStringLiteral("Kod") + n, QStringLiteral("Miejscowosc") + n, QStringLiteral("NrM") + n,
          QStringLiteral("Ulica") + n, QStringLiteral("Dom") + n, n + QStringLiteral("Telefon1"),
          n + QStringLiteral("Telefon2")}) {
        const QString v = tekst(w.zgloszenie.value(kolumna));
        if (!v.isEmpty())
            s += QLatin1Char(' ') + v;
    }
    // The location, when filled, closes the line in parentheses.
    const QString lokalizacja = tekst(w.zgloszenie.value(QStringLiteral("Lokalizacja") + n));
    if (!lokalizacja.isEmpty())
        s += QStringLiteral(" (") + lokalizacja + QLatin1Char(')');
    return s + kCrLf;
}

// One hook for the whole process, empty until ustawChwilePoOdczycieAuta sets it. zapiszPrzekazanie
// calls it after reading the vehicle's ID and before its write, while the vehicle rows are still
// held.
std::function<void()> &chwilaPoOdczycieAuta()
{
    static std::function<void()> f;
    return f;
}

} // namespace

void ustawChwilePoOdczycieAuta(std::function<void()> chwila)
{
    // An empty function turns the hook off, since zapiszPrzekazanie calls it only when it is set.
    chwilaPoOdczycieAuta() = std::move(chwila);
}

BladBazy czytajStanWyjazdu(QSqlDatabase db, int id, StanWyjazdu &stan)
{
    // Reset first, so a missing booking leaves jest false and every other field at its default.
    stan = {};
    QHash<QString, QVariant> w;
    const BladBazy b = wiersz(db, QStringLiteral("TS_Zgloszenia"),
                              {QStringLiteral("Potwierdz"), QStringLiteral("Godzina"),
                               QStringLiteral("Przekaz"), QStringLiteral("A1"),
                               QStringLiteral("A2")},
                              id, w, &stan.jest);
    // A failed read returns its error. A missing row returns a success, with stan.jest false.
    if (!b.ok || !stan.jest)
        return b;
    stan.potwierdzone = w.value(QStringLiteral("Potwierdz")).toInt() != 0;
    stan.godzina = tekst(w.value(QStringLiteral("Godzina")));
    // Przekaz counts as handed over only at exactly 1, while Potwierdz counts at any non-zero
    // value. A Null reads as 0 in both.
    stan.przekazane = w.value(QStringLiteral("Przekaz")).toInt() == 1;
    stan.a1 = w.value(QStringLiteral("A1")).toInt();
    stan.a2 = w.value(QStringLiteral("A2")).toInt();
    return {};
}

BladBazy zapiszPotwierdzenie(QSqlDatabase db, int id, bool potwierdzone, const QString &godzina,
                             bool *jest)
{
    // An empty hour is stored as a Null of string type, not as an empty text.
    const QVariant czas =
        godzina.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(godzina);
    QSqlQuery q(db);
    if (!wykonajZapytanie(
            q, {QStringLiteral("UPDATE TS_Zgloszenia SET Potwierdz = ?, Godzina = ? WHERE ID = ?"),
                {potwierdzone ? 1 : 0, czas, id}}))
        return bladZapytania(q.lastError());
    // Another desk may have deleted the booking: a write of no row stored nothing.
    if (jest)
        *jest = q.numRowsAffected() > 0;
    return {};
}

BladBazy rejestracjeAut(QSqlDatabase db, QStringList &wynik)
{
    wynik.clear();
    QSqlQuery q(db);
    // Rows without a designation are left out, and the rest come in the Polish order that
    // core::porzadekPolski builds for this connection's engine.
    const QString porzadek =
        core::porzadekPolski(core::dialectOf(db), QStringLiteral("Rejestracja"));
    if (!wykonajZapytanie(q, {QStringLiteral("SELECT Rejestracja FROM TS_Auta "
                                             "WHERE Rejestracja IS NOT NULL ORDER BY ") +
                                  porzadek,
                              {}}))
        return bladZapytania(q.lastError());
    while (q.next())
        wynik << q.value(0).toString();
    if (q.lastError().isValid())
        return bladZapytania(q.lastError());
    return {};
}

BladBazy zapiszPrzekazanie(QSqlDatabase db, int id, const QString &rejestracja, bool *jest,
                           const StanWyjazdu *pokazany, bool *zmieniony, bool *bezPojazdu)
{
    // These two flags are cleared first, so every early return reports neither a changed booking
    // nor a missing vehicle.
    if (zmieniony)
        *zmieniony = false;
    if (bezPojazdu)
        *bezPojazdu = false;
    // The vehicle is held from before its look-up to the write, so that no desk deletes it
    // between.
    core::Transaction t(db);
    if (!t.isActive())
        return bladZapytania(db.lastError());
    // Only over the booking as the dialog showed it: handed over or not, with its vehicles.
    Zapytanie warunek{QStringLiteral(" WHERE ID = ?"), {id}};
    if (pokazany) {
        // Null Przekaz, A1 and A2 compare as 0. A booking read with Nulls (which czytajStanWyjazdu
        // also turns into 0 and false) still matches its shown state.
        warunek.sql += QStringLiteral(" AND COALESCE(Przekaz, 0) = ? AND COALESCE(A1, 0) = ? AND "
                                      "COALESCE(A2, 0) = ?");
        warunek.wartosci << (pokazany->przekazane ? 1 : 0) << pokazany->a1 << pokazany->a2;
    }
    Zapytanie zapis;
    QSqlQuery q(db);
    // An empty designation clears the hand-over. Both vehicles go to 0 and Lp1 and Lp2 to Null,
    // with no vehicle looked up or held.
    if (rejestracja.isEmpty()) {
        zapis = {QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz = 0, A1 = 0, A2 = 0, "
                                "Lp1 = NULL, Lp2 = NULL"),
                 {}};
    } else {
        // The vehicles of the designation are held first and read after: a vehicle another
        // desk deleted before is not found, and one found cannot be deleted until the write
        // ends (the hold alone does not say whether a row was there). Held by ID, as every
        // write holds them: two of one designation taken as the table stores them would wait
        // for a merge or restore holding them by ID while it waits here.
        QSqlError e;
        if (!core::lockRowsInOrder(db, {},
                                   {{QStringLiteral("TS_Auta"),
                                     core::Warunek{QStringLiteral("Rejestracja = ?"),
                                                   {rejestracja}}}},
                                   &e))
            return bladZapytania(e);
        int idAuta = 0;
        if (!wykonajZapytanie(
                q, {QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja = ? ORDER BY ID"),
                    {rejestracja}}))
            return bladZapytania(q.lastError());
        // Of several vehicles with the designation, the one with the lowest ID is taken.
        if (q.next())
            idAuta = q.value(0).toInt();
        else if (q.lastError().isValid())
            return bladZapytania(q.lastError());
        // The read is finished before the hook and the write run on the same connection.
        q.finish();
        if (chwilaPoOdczycieAuta())
            chwilaPoOdczycieAuta()();
        // No vehicle with the designation: nothing is written and the transaction is not committed
        // here. The booking is reported present and *bezPojazdu is set.
        if (idAuta <= 0) {
            if (bezPojazdu)
                *bezPojazdu = true;
            if (jest)
                *jest = true;
            return {};
        }
        // A1 and A2 both get the one vehicle's ID.
        zapis = {QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz = 1, A1 = ?, A2 = ?, "
                                "Lp1 = NULL, Lp2 = NULL"),
                 {idAuta, idAuta}};
    }
    QSqlQuery u(db);
    // The SET values come before the WHERE values, the order of their placeholders in the joined
    // statement.
    if (!wykonajZapytanie(u, {zapis.sql + warunek.sql, zapis.wartosci + warunek.wartosci}))
        return bladZapytania(u.lastError());
    // Another desk may have deleted the booking, or changed it since the dialog read it: a
    // write of no row stored nothing.
    bool zapisano = u.numRowsAffected() > 0;
    bool istnieje = zapisano;
    // Nothing was written over the shown state, so one more read by ID tells a changed booking
    // (still there, *zmieniony) from a deleted one. Without pokazany, no row written simply means
    // the booking is gone.
    if (!zapisano && pokazany) {
        QHash<QString, QVariant> w;
        const BladBazy b =
            wiersz(db, QStringLiteral("TS_Zgloszenia"), {QStringLiteral("ID")}, id, w, &istnieje);
        if (!b.ok)
            return b;
        if (zmieniony)
            *zmieniony = istnieje;
    }
    if (jest)
        *jest = istnieje;
    // A failed commit gives a failed result carrying the transaction's error.
    if (!t.commit())
        return {false, QStringLiteral("0"), t.error()};
    return {};
}

QString walutaWyjazdu(int kraj1, int kraj2, const QVector<QSqlRecord> &kraje)
{
    // No currency found for the two countries gives an empty text.
    return dictionaries::walutaZgloszenia(kraj1, kraj2, kraje).value_or(QString());
}

BladBazy wczytajWyjazd(QSqlDatabase db, int id, const QVector<QSqlRecord> &kraje,
                       WyjazdDoSchowka &wyjazd, bool *jest)
{
    // Cleared first, so a missing booking leaves an empty WyjazdDoSchowka.
    wyjazd = {};
    BladBazy b = wiersz(db, QStringLiteral("TS_Zgloszenia"), kKolumnyWyjazdu, id,
                        wyjazd.zgloszenie, jest);
    if (!b.ok || !*jest)
        return b;
    // A missing client is no error. wyjazd.klient stays empty, and the client's part of the text
    // is then blank.
    bool klient = false;
    b = wiersz(db, QStringLiteral("TS_Klienci"), kKolumnyKlienta,
               wyjazd.zgloszenie.value(QStringLiteral("IDP")).toInt(), wyjazd.klient, &klient);
    if (!b.ok)
        return b;
    const int kraj1 = wyjazd.zgloszenie.value(QStringLiteral("Kraj1")).toInt();
    const int kraj2 = wyjazd.zgloszenie.value(QStringLiteral("Kraj2")).toInt();
    // A country another desk added after this desk read its countries is read with them
    // (`kraje` are the countries in memory).
    mainwindow::slownikZawiera(mainwindow::Slownik::Kraje, {kraj1, kraj2});
    wyjazd.kraj1 = core::GetKraj(kraj1);
    wyjazd.kraj2 = core::GetKraj(kraj2);
    // The currency depends on the stored KosztEU as well as on the two countries. With none, the
    // text leaves out the second amount.
    wyjazd.waluta = dictionaries::walutaKwotyZapisanej(
                        kraj1, kraj2, wyjazd.zgloszenie.value(QStringLiteral("KosztEU")), kraje)
                        .value_or(QString());
    return {};
}

QString tekstWyjazdu(const WyjazdDoSchowka &w)
{
    const auto &z = w.zgloszenie;
    const auto &k = w.klient;
    // The surname, first name and first phone are always written, even when empty, with single
    // spaces between them.
    QString s = tekst(k.value(QStringLiteral("Nazwisko"))) + QLatin1Char(' ') +
                tekst(k.value(QStringLiteral("Imie"))) + QLatin1Char(' ') +
                tekst(k.value(QStringLiteral("Telefon1")));
    // The second phone and Poczta are added only when not Null.
    for (const QString &kolumna : {QStringLiteral("Telefon2"), QStringLiteral("Poczta")}) {
        const QVariant v = k.value(kolumna);
        if (!v.isNull())
            s += QLatin1Char(' ') + v.toString();
    }
    s += kCrLf;

    s += QStringLiteral("Wyjazd w dniu: ") + tekst(z.value(QStringLiteral("Data")));
    const QVariant godzina = z.value(QStringLiteral("Godzina"));
    if (!godzina.isNull())
        s += QStringLiteral(" o godzinie: ") + godzina.toString();
    s += kCrLf;

    // Co "O" marks persons: their count, then extra luggage and animals only when above 0. Any
    // other Co is written as a count of parcels.
    if (tekst(z.value(QStringLiteral("Co"))) == QLatin1String("O")) {
        s += QStringLiteral("Liczba osób: ") + liczba(z.value(QStringLiteral("Ilosc"))) + kCrLf;
        const QVariant bagaz = z.value(QStringLiteral("IloscDB"));
        if (bagaz.toInt() > 0)
            s += QStringLiteral("Dodatkowy bagaż: ") + liczba(bagaz) + kCrLf;
        const QVariant zwierzeta = z.value(QStringLiteral("IloscZ"));
        if (zwierzeta.toInt() > 0)
            s += QStringLiteral("Zwierzęta: ") + liczba(zwierzeta) + kCrLf;
    } else {
        s += QStringLiteral("Liczba paczek :") + liczba(z.value(QStringLiteral("Ilosc"))) + kCrLf;
    }
    s += kCrLf;

    s += strona(QStringLiteral("Wyjazd z: "), w.kraj1, w, QLatin1Char('1'));
    s += strona(QStringLiteral("Dojazd do: "), w.kraj2, w, QLatin1Char('2'));

    const QVariant zaplata = z.value(QStringLiteral("Zaplata"));
    // The amount to collect is added only when Zaplata is stored and equal to 0; a Null Zaplata
    // adds nothing. For example, Koszt 150 and KosztEU 35 with currency EUR give "Pobrać kwotę:
    // 150,00 [PLN] lub 35,00 [EUR]" under a Polish locale.
    if (!zaplata.isNull() && zaplata.toInt() == 0)
        s += kCrLf + QStringLiteral("Pobrać kwotę: ") + kwota(z.value(QStringLiteral("Koszt"))) +
             QStringLiteral(" [PLN]") +
             (w.waluta.isEmpty()
                  ? QString()
                  : QStringLiteral(" lub ") + kwota(z.value(QStringLiteral("KosztEU"))) +
                        QStringLiteral(" [") + w.waluta + QStringLiteral("]")) +
             kCrLf;

    const QVariant uwagi = z.value(QStringLiteral("Uwagi"));
    // The remarks close the text, with no line end after them.
    if (!uwagi.isNull())
        s += kCrLf + QStringLiteral("Uwagi: ") + uwagi.toString();
    return s;
}

} // namespace lists
