/*
 * Helpers behind the client card: phone normalisation, the required-field check, the save, the
 * phone-owner lookup and the conversions between a place's text and a town. zapiszKlienta builds
 * parallel column and value lists and, inside one transaction, holds the dictionary rows and the
 * edited row. It then either inserts through dodajWierszZKluczem or compares the stored row with
 * the one read before writing the update. Failures come back as core::BladBazy: an error number
 * for database errors, and none for refusals told in words.
 */
#include "booking/KlientZapis.h"

#include "core/Database.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Utils.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace booking
{

namespace
{

// An empty text becomes a typed Null, so the column gets NULL rather than an empty string.
// Surname, town and main phone are bound as plain text.
QVariant tekstLubNull(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

core::BladBazy blad(const QSqlError &e)
{
    return core::bladZapytania(e);
}

} // namespace

// When TylkoCyfry leaves nine characters, e.g. 600100200, the result is +48600100200. Ten or more
// get only a plus in front, and fewer come back unchanged, so an empty result stays empty.
QString NormalizujTelefon(const QString &tekst)
{
    const QString cyfry = core::TylkoCyfry(tekst);
    if (cyfry.size() == 9)
        return QStringLiteral("+48") + cyfry;
    if (cyfry.size() > 9)
        return QLatin1Char('+') + cyfry;
    return cyfry;
}

// The first failing field, in this order, is reported. The place is required only when the map is
// on, and only the selection flag is tested, not the place's text.
std::optional<BladKlienta> sprawdzKlienta(const PolaKlienta &p, bool mapaAktywna)
{
    if (p.nazwisko.isEmpty())
        return BladKlienta{PoleKlienta::Nazwisko,
                           QStringLiteral("Nie wprowadzono NAZWISKA - Popraw!")};
    if (p.miejscowosc.isEmpty())
        return BladKlienta{PoleKlienta::Miejscowosc,
                           QStringLiteral("Nie wprowadzono NAZWY MIEJSCOWOŚCI - Popraw!")};
    if (mapaAktywna && !p.wybranaLokalizacja)
        return BladKlienta{PoleKlienta::Lokalizacja,
                           QStringLiteral("Nie wskazano lokalizacji - Popraw!")};
    if (p.region.isEmpty())
        return BladKlienta{PoleKlienta::Region, QStringLiteral("Nie wprowadzono REJONU - Popraw!")};
    if (p.telefon1.isEmpty())
        return BladKlienta{PoleKlienta::Telefon1,
                           QStringLiteral("Nie wprowadzono NUMERU TELEFONU - Popraw!")};
    if (p.status.isEmpty())
        return BladKlienta{PoleKlienta::Status,
                           QStringLiteral("Nie wprowadzono STATUSU - Popraw!")};
    return std::nullopt;
}

core::BladBazy zapiszKlienta(QSqlDatabase db, const PolaKlienta &p, bool zapiszLokalizacje,
                              int idk, int idr, const QString &literaBazy, int &id, bool *jest,
                              const QSqlRecord *odczytany, bool *zmieniony)
{
    // Reset first, so the caller never reads a true left over from an earlier call.
    if (zmieniony)
        *zmieniony = false;
    QStringList kolumny{QStringLiteral("Nazwisko"), QStringLiteral("Imie"),
                        QStringLiteral("Kod"),      QStringLiteral("Miejscowosc"),
                        QStringLiteral("NrM"),      QStringLiteral("Ulica"),
                        QStringLiteral("Dom")};
    // kolumny and wartosci are parallel: the select and the update below rely on index i naming
    // the same column in both.
    QVariantList wartosci{p.nazwisko,           tekstLubNull(p.imie),  tekstLubNull(p.kod),
                          p.miejscowosc,        tekstLubNull(p.nrM),   tekstLubNull(p.ulica),
                          tekstLubNull(p.dom)};
    // Without the map, the stored place is neither compared nor overwritten.
    if (zapiszLokalizacje) {
        kolumny << QStringLiteral("Lokalizacja");
        wartosci << tekstLubNull(p.lokalizacja);
    }
    kolumny << QStringLiteral("Telefon1") << QStringLiteral("Telefon2") << QStringLiteral("Poczta")
            << QStringLiteral("Staly") << QStringLiteral("Kategoria") << QStringLiteral("IDK")
            << QStringLiteral("IDR");
    // A main phone without digits passes the check and is stored as the empty text.
    wartosci << p.telefon1 << tekstLubNull(p.telefon2) << tekstLubNull(p.poczta) << p.staly
             << tekstLubNull(p.kategoria) << idk << idr;

    core::Transaction t(db);
    // Every early return after this point leaves the transaction uncommitted.
    if (!t.isActive())
        return blad(db.lastError());
    // The country and region held, and the client a change compares and overwrites, in the one
    // order of every write.
    {
        QSqlError e;
        QVector<core::TrzymanyWiersz> zmieniany;
        // The client row is held only for an edit that passes the row it read.
        if (id > 0 && odczytany)
            zmieniany << core::TrzymanyWiersz{QStringLiteral("TS_Klienci"), id};
        const std::optional<core::WierszSlownika> brak =
            core::brakujacyWierszSlownika(db, p.slowniki, &e, zmieniany);
        if (e.isValid())
            return blad(e);
        // Told in words, with no error number: the database refused nothing.
        if (brak)
            return {
                false, QString(),
                core::brakWierszaSlownika(*brak, QStringLiteral("Zmiany nie zostały zapisane."))};
    }
    int idWiersza = id;
    QSqlQuery q(db);
    if (idWiersza <= 0) {
        QString bladWstawienia;
        idWiersza = core::dodajWierszZKluczem(db, QStringLiteral("TS_Klienci"), kolumny,
                                              wartosci, literaBazy, &bladWstawienia);
        if (idWiersza <= 0) {
            core::BladBazy b = blad(db.lastError());
            if (!bladWstawienia.isEmpty())
                b.opis = bladWstawienia;
            // Forced false, because the connection may hold no error when the insert helper itself
            // refused; its own text then replaces the database's.
            b.ok = false;
            return b;
        }
        if (jest)
            *jest = true;
        if (!t.commit())
            return blad(db.lastError());
        id = idWiersza;
        return {};
    } else {
        if (odczytany) {
            // The row is held since the dictionaries were: what is compared is what is
            // overwritten.
            q.setForwardOnly(true);
            if (!q.prepare(QStringLiteral("SELECT ") + kolumny.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM TS_Klienci WHERE ID=?")))
                return blad(q.lastError());
            q.addBindValue(idWiersza);
            if (!q.exec())
                return blad(q.lastError());
            // A row gone is told by the update below, which then writes nothing.
            if (q.next()) {
                // Columns are compared in list order, and the first difference ends the save
                // without writing. The message names the client as he was read.
                for (int i = 0; i < kolumny.size(); ++i) {
                    if (!core::takaSamaWartosc(q.value(i), odczytany->value(kolumny.at(i)))) {
                        if (zmieniony)
                            *zmieniony = true;
                        const auto tekst = [odczytany](const char *k) {
                            const QVariant v = odczytany->value(QLatin1String(k));
                            return v.isNull() ? QString() : v.toString();
                        };
                        return {false, QString(),
                                QStringLiteral("Klient ") + tekst("Nazwisko") +
                                    QLatin1Char(' ') + tekst("Imie") +
                                    QStringLiteral(" został zmieniony na innym stanowisku - "
                                                   "zmiany nie zostały zapisane.")};
                    }
                }
            } else if (q.lastError().isValid()) {
                return blad(q.lastError());
            }
            // The select is released before the same query object is prepared for the update.
            q.finish();
        }
        // A key once given is never given again: a key of this installation stays with its
        // client; another installation's key, or none, gives way to a fresh one of this
        // installation, never the ID and the letter, which may be a key given before.
        QString opis;
        QVariant zrodlo;
        const QString klucz = core::kluczPoprawianego(db, QStringLiteral("TS_Klienci"), literaBazy,
                                                      idWiersza, &opis, &zrodlo);
        if (klucz.isEmpty())
            return {false, QString(), opis};
        // Gives "Nazwisko=?, …, IDUni=?, ZrodloKlucza=?" followed by WHERE ID=?. The values are
        // bound in that same order: the column values, the key, its source, then the ID.
        QStringList przypisania;
        for (const QString &k : std::as_const(kolumny))
            przypisania << k + QStringLiteral("=?");
        przypisania << QStringLiteral("IDUni=?") << QStringLiteral("ZrodloKlucza=?");
        if (!q.prepare(QStringLiteral("UPDATE TS_Klienci SET ") +
                       przypisania.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID=?")))
            return blad(q.lastError());
        for (const QVariant &v : std::as_const(wartosci))
            q.addBindValue(v);
        q.addBindValue(klucz);
        q.addBindValue(zrodlo);
        q.addBindValue(idWiersza);
    }
    if (!q.exec())
        return blad(q.lastError());
    // No affected row means the row is gone; the caller then tells the operator that nothing was
    // saved.
    if (jest)
        *jest = q.numRowsAffected() > 0;
    if (!t.commit())
        return blad(db.lastError());
    id = idWiersza;
    return {};
}

std::optional<WlascicielTelefonu> wlascicielTelefonu(QSqlDatabase db, const QString &numer,
                                                     int pominiety, core::BladBazy *b)
{
    // Cleared first, so an absent owner with an ok result means the query ran and found nobody.
    if (b)
        *b = {};
    QString sql = QStringLiteral(
        "SELECT Nazwisko, Imie, Staly FROM TS_Klienci WHERE (Telefon1 LIKE ? OR Telefon2 LIKE ?)");
    if (pominiety > 0)
        sql += QStringLiteral(" AND ID <> ?");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Matches a stored number anywhere inside either phone: "+48600100200" is also found inside a
    // longer stored number that contains it. Only the first matching row is returned.
    const QString wzor = QLatin1Char('%') + numer + QLatin1Char('%');
    if (!q.prepare(sql)) {
        if (b)
            *b = blad(q.lastError());
        return std::nullopt;
    }
    q.addBindValue(wzor);
    q.addBindValue(wzor);
    if (pominiety > 0)
        q.addBindValue(pominiety);
    if (!q.exec()) {
        if (b)
            *b = blad(q.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    auto tekst = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    return WlascicielTelefonu{tekst(q.value(0)), tekst(q.value(1)), q.value(2).toInt()};
}

QString blokTelefonu(const WlascicielTelefonu &w)
{
    // Starts with two carriage returns; SprawdzTelefon uses them to tell that an owner was found.
    return QString(QChar(13)) + QChar(13) + w.nazwisko + QLatin1Char(' ') + w.imie +
           QStringLiteral("    status: ") + core::StatusTekst(w.staly);
}

std::optional<QString> miejscowoscZMiejsca(const QString &miejsce)
{
    // "Sopot, pomorskie" gives "Sopot", ",x" gives an empty town, and a text with no comma gives
    // none.
    const qsizetype przecinek = miejsce.indexOf(QLatin1Char(','));
    if (przecinek < 0)
        return std::nullopt;
    return miejsce.left(przecinek);
}

QString miejsceZeWspolrzednymi(const QString &nazwa, double szerokosc, double dlugosc)
{
    // The default locale decides the decimal sign: "Sopot", 54.44, 18.56 gives "Sopot, [54.44000
    // 18.56000]" under a point locale, and commas inside the brackets under a comma locale. The
    // name before the first comma still comes back through miejscowoscZMiejsca when it holds no
    // comma itself.
    const QLocale l;
    return nazwa + QStringLiteral(", [") + l.toString(szerokosc, 'f', 5) + QLatin1Char(' ') +
           l.toString(dlugosc, 'f', 5) + QLatin1Char(']');
}

} // namespace booking
