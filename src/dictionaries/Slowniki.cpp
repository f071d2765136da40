/*
 * Runs every database read and write of the dictionary windows on the main connection, each
 * statement prepared with bound values. Three private paths do the writing: wstaw adds a row and
 * returns its new ID; zmien locks a row in a transaction, checks that the columns it writes still
 * hold what the window read, then updates it; wykonaj runs one statement and can treat an
 * untouched row as a failure. The per-table functions build column and value lists for these paths
 * and return their WynikZapisu unchanged. usunKraj runs its own transaction for a country and its
 * regions.
 */
#include "dictionaries/Slowniki.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace dictionaries
{

namespace
{

QVariant nullTekst()
{
    // A null value that still carries the string type, bound wherever an empty text is stored as
    // Null.
    return QVariant(QMetaType(QMetaType::QString));
}

QString nieMaWiersza()
{
    return QStringLiteral("Wskazany wiersz nie istnieje - mógł zostać usunięty.");
}

// One statement with bound values. A change that touched no row is a failure too: the row it
// meant has gone, and saying "saved" would not be true.
WynikZapisu wykonaj(QSqlDatabase db, const QString &sql, const QVariantList &values,
                    bool wymagaWiersza)
{
    WynikZapisu w;
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        w.blad = core::opisBledu(q.lastError());
        return w;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        w.blad = core::opisBledu(q.lastError());
        return w;
    }
    // Only an exact count of 0 fails. A driver that cannot tell the count reports -1, which
    // passes.
    if (wymagaWiersza && q.numRowsAffected() == 0) {
        w.blad = nieMaWiersza();
        return w;
    }
    w.ok = true;
    return w;
}

WynikZapisu wstaw(const QString &table, const QStringList &columns, const QVariantList &values)
{
    WynikZapisu w;
    w.id = core::dodajWierszZTozsamoscia(core::ConBaza(), table, columns, values, &w.blad);
    // An ID of 0 or less counts as a failed insert. The generic message covers a helper that
    // failed without giving a reason.
    w.ok = w.id > 0;
    if (!w.ok && w.blad.isEmpty())
        w.blad = QStringLiteral("Nie udało się dodać wiersza.");
    return w;
}

// Changes `kolumny` of row `id` of `table` to `wartosci` where the row still holds, in each of
// them, what the window read (`odczytany`); `opis` names the row to the operator ("Region X").
// On a server the row is held from the check to the write.
WynikZapisu zmien(const QString &table, int id, const QStringList &kolumny,
                  QVariantList wartosci, const QSqlRecord &odczytany, const QString &opis)
{
    WynikZapisu w;
    w.id = id;
    QSqlDatabase db = core::ConBaza();
    // Every step up to the commit runs in this transaction, and each early return leaves without
    // committing.
    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = core::opisBledu(db.lastError());
        return w;
    }
    QSqlError e;
    if (!core::lockRows(db, table, QStringLiteral("ID"), {id}, &e)) {
        w.blad = core::opisBledu(e);
        return w;
    }
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Table and columns are the program's own names.
        if (!q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?")
                           .arg(kolumny.join(QStringLiteral(", ")), table))) {
            w.blad = core::opisBledu(q.lastError());
            return w;
        }
        q.addBindValue(id);
        if (!q.exec()) {
            w.blad = core::opisBledu(q.lastError());
            return w;
        }
        // No row and no error means the row was deleted after the window read it.
        if (!q.next()) {
            w.blad = q.lastError().isValid() ? core::opisBledu(q.lastError()) : nieMaWiersza();
            return w;
        }
        // Only the columns this change writes are compared, and the SELECT returns them in the
        // order of kolumny. A difference in any other column does not stop the write.
        for (qsizetype i = 0; i < kolumny.size(); ++i) {
            if (!core::takaSamaWartosc(q.value(int(i)), odczytany.value(kolumny.at(i)))) {
                w.zmienionyGdzieIndziej = true;
                w.blad = opis + QStringLiteral(" został zmieniony na innym stanowisku - zmiany "
                                               "nie zostały zapisane.");
                return w;
            }
        }
    }
    QStringList przypisania;
    for (const QString &k : kolumny)
        przypisania << k + QStringLiteral("=?");
    // The ID is bound last for the trailing WHERE ID=?. wartosci is a copy, so the caller's list
    // is unchanged. For a region edit, nine values plus the ID fill UPDATE TS_Region SET Region=?,
    // Cena=?, ... WHERE ID=?.
    wartosci << id;
    const WynikZapisu z = wykonaj(db,
                                  QStringLiteral("UPDATE %1 SET %2 WHERE ID=?")
                                      .arg(table, przypisania.join(QStringLiteral(", "))),
                                  wartosci, true);
    if (!z.ok) {
        w.blad = z.blad;
        return w;
    }
    if (!tx.commit()) {
        w.blad = core::opisBledu(db.lastError());
        return w;
    }
    w.ok = true;
    return w;
}

// The row's name as the window read it, after the kind of row.
QString opisWiersza(const QString &rodzaj, const QSqlRecord &odczytany, const QString &kolumna)
{
    // A vehicle read with label ABC123 gives "Pojazd ABC123". A null value leaves only the kind
    // and a blank.
    return rodzaj + QLatin1Char(' ') + tekstKomorki(odczytany.value(kolumna));
}

WynikZapisu usunWiersz(const QString &sql, int id)
{
    // A delete must hit its row, and the ID is reported even when it fails.
    WynikZapisu w = wykonaj(core::ConBaza(), sql, {id}, true);
    w.id = id;
    return w;
}

} // namespace

// A failed prepare or exec returns no rows and the driver's raw error text, not the opisBledu
// wording the writes use.
QVector<QSqlRecord> wczytajListe(const QString &sql, const QVariantList &values, QString *error)
{
    QVector<QSqlRecord> rows;
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    while (q.next())
        rows.append(q.record());
    return rows;
}

QString tekstKomorki(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString formatKwoty(const QVariant &value)
{
    // Invalid values, null values and anything that does not convert to a number give empty text.
    // 1234.5 becomes "1234.50", or "1234,50" where the locale's decimal separator is a comma.
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return QString();
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(d, 'f', 2);
}

std::optional<double> liczbaZTekstu(const QString &text)
{
    bool ok = false;
    // Text the locale parses to infinity or NaN is refused like unreadable text, while " 12 "
    // gives 12.
    const double d = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool jestDuplikat(const QVector<NazwaWiersza> &rows, const QString &text, int skipId)
{
    for (const NazwaWiersza &r : rows) {
        if (skipId != 0 && r.id == skipId)
            continue;
        if (r.nazwa == text)
            return true;
    }
    return false;
}

// Countries.

QStringList proponowaneKraje()
{
    return {QStringLiteral("Austria"),
            QStringLiteral("Belgium"),
            QStringLiteral("Bosnia and Herzegovina"),
            QStringLiteral("Bulgaria"),
            QStringLiteral("Czech Republic"),
            QStringLiteral("Denmark"),
            QStringLiteral("Estonia"),
            QStringLiteral("Finland"),
            QStringLiteral("France"),
            QStringLiteral("Germany"),
            QStringLiteral("Greece"),
            QStringLiteral("Hungary"),
            QStringLiteral("Ireland"),
            QStringLiteral("Italy"),
            QStringLiteral("Latvia"),
            QStringLiteral("Liechtenstein"),
            QStringLiteral("Luxembourg"),
            QStringLiteral("Montenegro"),
            QStringLiteral("Netherlands"),
            QStringLiteral("Norway"),
            QStringLiteral("Portugal"),
            QStringLiteral("Romania"),
            QStringLiteral("Russia"),
            QStringLiteral("Serbia"),
            QStringLiteral("Slovakia"),
            QStringLiteral("Spain"),
            QStringLiteral("Sweden"),
            QStringLiteral("Switzerland"),
            QStringLiteral("United Kingdom")};
}

QStringList walutyKraju()
{
    return {QStringLiteral("EU"), QStringLiteral("GBP"), QStringLiteral("CHF")};
}

WynikZapisu zapiszKraj(int id, const QString &kraj, const QString &waluta,
                       const QSqlRecord &odczytany)
{
    const QStringList kolumny{QStringLiteral("Kraj"), QStringLiteral("Waluta")};
    if (id == 0)
        return wstaw(QStringLiteral("TS_Kraj"), kolumny, {kraj, waluta});
    return zmien(QStringLiteral("TS_Kraj"), id, kolumny, {kraj, waluta}, odczytany,
                 opisWiersza(QStringLiteral("Kraj"), odczytany, QStringLiteral("Kraj")));
}

WynikZapisu usunKraj(int id)
{
    WynikZapisu w;
    w.id = id;
    // The home country is refused before any transaction or lock is taken.
    if (id == kKrajDomowy) {
        w.blad = QStringLiteral("Kraju macierzystego nie można usunąć.");
        return w;
    }
    QSqlDatabase db = core::ConBaza();
    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = core::opisBledu(db.lastError());
        return w;
    }
    // The country and its regions held first, in the one order of every write (the country
    // before its regions, each by ID): the DELETE by the country would take the regions in the
    // order the table stores them, and before their country, while a desk saving a booking holds
    // the country and then its region.
    {
        QSqlError e;
        if (!core::lockRowsInOrder(
                db, {{QStringLiteral("TS_Kraj"), id}},
                {{QStringLiteral("TS_Region"), core::Warunek{QStringLiteral("IDP=?"), {id}}}},
                &e)) {
            w.blad = core::opisBledu(e);
            return w;
        }
    }
    // The regions go first; the country follows in the same transaction, so a failure of
    // either leaves both in place.
    const WynikZapisu regiony =
        wykonaj(db, QStringLiteral("DELETE FROM TS_Region WHERE IDP=?"), {id}, false);
    if (!regiony.ok) {
        w.blad = regiony.blad;
        return w;
    }
    const WynikZapisu kraj =
        wykonaj(db, QStringLiteral("DELETE FROM TS_Kraj WHERE ID=?"), {id}, true);
    if (!kraj.ok) {
        w.blad = kraj.blad;
        return w;
    }
    if (!tx.commit()) {
        w.blad = core::opisBledu(db.lastError());
        return w;
    }
    w.ok = true;
    return w;
}

// Regions.

const QStringList &kolumnyCen()
{
    // Built once. zapiszRegion pairs index i of this list with ceny[i], so the order must match
    // the order of CenyRegionu.
    static const QStringList kolumny{QStringLiteral("Cena"),  QStringLiteral("CenaEU"),
                                     QStringLiteral("CenaP"), QStringLiteral("CenaEUP"),
                                     QStringLiteral("CenaN"), QStringLiteral("CenaEUN"),
                                     QStringLiteral("CenaZ"), QStringLiteral("CenaEUZ")};
    return kolumny;
}

WynikZapisu zapiszRegion(int id, int idKraju, const QString &nazwa, const CenyRegionu &ceny,
                         const QSqlRecord &odczytany)
{
    QStringList kolumny{QStringLiteral("Region")};
    QVariantList wartosci{nazwa};
    for (int i = 0; i < 8; ++i) {
        kolumny << kolumnyCen().at(i);
        wartosci << ceny[size_t(i)];
    }
    // Only a new region gets IDP, which ties it to its country. An edit neither writes nor checks
    // IDP.
    if (id == 0) {
        kolumny.prepend(QStringLiteral("IDP"));
        wartosci.prepend(idKraju);
        return wstaw(QStringLiteral("TS_Region"), kolumny, wartosci);
    }
    return zmien(QStringLiteral("TS_Region"), id, kolumny, wartosci, odczytany,
                 opisWiersza(QStringLiteral("Region"), odczytany, QStringLiteral("Region")));
}

WynikZapisu usunRegion(int id)
{
    return usunWiersz(QStringLiteral("DELETE FROM TS_Region WHERE ID=?"), id);
}

// Vehicles.

std::optional<int> pojemnoscPojazdu(const QString &text)
{
    const std::optional<double> d = liczbaZTekstu(text);
    // "12" gives 12, while "-1", "100" and "2.5" give nothing. "2,0" in a comma locale reads as
    // 2.0 and is accepted as 2.
    if (!d || *d < 0 || *d > 99 || std::floor(*d) != *d)
        return std::nullopt;
    return int(*d);
}

namespace
{

QString opisPojazdu(const QSqlRecord &odczytany)
{
    return opisWiersza(QStringLiteral("Pojazd"), odczytany, QStringLiteral("Rejestracja"));
}

} // namespace

WynikZapisu zapiszPojazd(int id, const QString &rejestracja, const QString &grupa, int osoby,
                         int paczki, const QSqlRecord &odczytany)
{
    const QVariant g = grupa.isEmpty() ? nullTekst() : QVariant(grupa);
    QStringList kolumny{QStringLiteral("Rejestracja"), QStringLiteral("Grupa"), QStringLiteral("O"),
                        QStringLiteral("P")};
    // Only the insert adds column A with 1. An edit neither writes nor compares the flag, so a
    // toggle made at another desk does not block it.
    if (id == 0)
        return wstaw(QStringLiteral("TS_Auta"), kolumny << QStringLiteral("A"),
                     {rejestracja, g, osoby, paczki, 1});
    return zmien(QStringLiteral("TS_Auta"), id, kolumny, {rejestracja, g, osoby, paczki}, odczytany,
                 opisPojazdu(odczytany));
}

int przelaczonaAktywnosc(const QVariant &a)
{
    // Anything but a non-null 1 counts as inactive: Null, 0 or 2 give 1, and only 1 gives 0.
    return !a.isNull() && a.toInt() == 1 ? 0 : 1;
}

// Only A is written and compared. A label changed elsewhere since the read does not stop a toggle,
// but a flag already toggled elsewhere does.
WynikZapisu przelaczAktywnosc(const QSqlRecord &odczytany)
{
    const QString a = QStringLiteral("A");
    return zmien(QStringLiteral("TS_Auta"), odczytany.value(QStringLiteral("ID")).toInt(), {a},
                 {przelaczonaAktywnosc(odczytany.value(a))}, odczytany, opisPojazdu(odczytany));
}

WynikZapisu usunPojazd(int id)
{
    return usunWiersz(QStringLiteral("DELETE FROM TS_Auta WHERE ID=?"), id);
}

// Drivers.

WynikZapisu zapiszKierowce(int id, const QString &opis, const QSqlRecord &odczytany)
{
    // Drivers have the single column Opis, which an edit both writes and checks.
    const QString kolumna = QStringLiteral("Opis");
    if (id == 0)
        return wstaw(QStringLiteral("TS_Kierowcy"), {kolumna}, {opis});
    return zmien(QStringLiteral("TS_Kierowcy"), id, {kolumna}, {opis}, odczytany,
                 opisWiersza(QStringLiteral("Kierowca"), odczytany, kolumna));
}

WynikZapisu usunKierowce(int id)
{
    return usunWiersz(QStringLiteral("DELETE FROM TS_Kierowcy WHERE ID=?"), id);
}

} // namespace dictionaries
