/*
 * Decides the day's vehicle list apart from the window (load colours, what a press does to the
 * print switches, the driver text of each vehicle) and reads and writes the driver assignments of
 * a date in TS_Auto_Kierowca. Two local helpers prepare a statement, bind positional values,
 * execute it and turn a failure into error text, falling back to the SQL itself when the driver
 * gives none. wczytajKierowcowDnia reads every vehicle of a date at once, while zapiszKierowce
 * writes one vehicle. zapiszKierowce runs a fixed order of checks (driver name, label length,
 * transaction and turn, listed driver, shown text) before it updates, adds or clears the vehicle's
 * first row. A settable hook runs between finding no row and adding one.
 */
#include "routes/PojazdyDnia.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/ZapytaniaPrzygotowane.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace routes
{

namespace
{

// Used as the fallback error text and as the counter name of the per-vehicle-and-date turn on a
// server.
const QString kTabela = QStringLiteral("TS_Auto_Kierowca");

QString tekstBledu(const QSqlError &e, const QString &zastepczy)
{
    const QString t = core::opisBledu(e).trimmed();
    return t.isEmpty() ? zastepczy : t;
}

// Toggles a switch: 0 becomes 1 and any other value becomes 0, so 2 also becomes 0.
int przeciw(int wartosc)
{
    return wartosc == 0 ? 1 : 0;
}

// The first value of a statement; no value with the error set when it failed, an invalid
// value when there is no row.
std::optional<QVariant> pierwsza(QSqlDatabase db, const QString &sql, const QVariantList &wartosci,
                                 QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *blad = tekstBledu(q.lastError(), sql);
        return std::nullopt;
    }
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = tekstBledu(q.lastError(), sql);
        return std::nullopt;
    }
    // No row gives an invalid QVariant, which callers tell apart from the nullopt of a failure.
    return q.next() ? q.value(0) : QVariant();
}

// ile: the number of rows the statement changed, when asked.
bool wykonaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci, QString *blad,
             int *ile = nullptr)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *blad = tekstBledu(q.lastError(), sql);
        return false;
    }
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = tekstBledu(q.lastError(), sql);
        return false;
    }
    // Lets the caller see that an INSERT guarded by NOT EXISTS added nothing.
    if (ile)
        *ile = q.numRowsAffected();
    return true;
}

// Function-local static that is empty until set, so callers test it before calling.
std::function<void()> &chwilaPrzedDodaniem()
{
    static std::function<void()> f;
    return f;
}

} // namespace

void ustawChwilePrzedDodaniemKierowcy(std::function<void()> chwila)
{
    chwilaPrzedDodaniem() = std::move(chwila);
}

KolorLadunku kolorLadunku(int ladunek, const std::optional<int> &pojemnosc)
{
    if (!pojemnosc)
        return KolorLadunku::Zwykly;
    // With capacity 8, a load of 8 is Pelny, 9 is Przeladowany and 7 is Zwykly; without a capacity
    // every load is Zwykly.
    if (ladunek == *pojemnosc)
        return KolorLadunku::Pelny;
    return ladunek > *pojemnosc ? KolorLadunku::Przeladowany : KolorLadunku::Zwykly;
}

bool naciskPrzelacza(int wiersz, int kolumna)
{
    // On vehicle rows, columns 1 to 10 (name, loads, return date) never reach the switch action.
    return kolumna == 0 || wiersz <= 1 || kolumna >= 11;
}

Skutek akcjaPrzelacznika(QVector<mainwindow::Pojazd> &tab, int wiersz, int kolumna)
{
    if (kolumna < 0 || kolumna > 14 || wiersz < 0)
        return Skutek::Nic;
    if (wiersz <= 1) {
        // A header press on an empty list or on a name, load or date column changes nothing but
        // still asks for a refill.
        if (tab.isEmpty() || (kolumna >= 1 && kolumna <= 10))
            return Skutek::Odswiez;
        if (kolumna == 0) {
            // All four switches of every vehicle take the toggled value of the first vehicle's
            // switch 0: if that is 1, every switch of every vehicle becomes 0, whatever it held.
            const int v = przeciw(tab.first().drukuj[0]);
            for (mainwindow::Pojazd &p : tab)
                p.drukuj.fill(v);
        } else {
            // Columns 11 to 14 map to switches 0 to 3, and the whole column takes the toggled
            // value of the first vehicle.
            const int s = kolumna - 11;
            const int v = przeciw(tab.first().drukuj[s]);
            for (mainwindow::Pojazd &p : tab)
                p.drukuj[s] = v;
        }
        return Skutek::Odswiez;
    }
    // Row 2 is vehicle 0; rows past the list do nothing.
    const int i = wiersz - 2;
    if (i >= tab.size())
        return Skutek::Nic;
    mainwindow::Pojazd &p = tab[i];
    if (kolumna == 0) {
        p.drukuj.fill(przeciw(p.drukuj[0]));
        return Skutek::Odswiez;
    }
    if (kolumna >= 11) {
        int &s = p.drukuj[kolumna - 11];
        // A single switch cell: 1 becomes 0 and any other value becomes 1.
        s = s == 1 ? 0 : 1;
        return Skutek::Odswiez;
    }
    // Only column 1 of a vehicle row asks for the driver dialog.
    return kolumna == 1 ? Skutek::Kierowca : Skutek::Nic;
}

bool wczytajKierowcowDnia(const QString &data, QHash<int, KierowcaDnia> *wynik, QString *blad)
{
    wynik->clear();
    QSqlError e;
    // Kept prepared from one showing of the list to the next.
    const bool ok = core::czytajPrzygotowane(
        core::ConBaza(),
        QStringLiteral("SELECT a.IDA, a.IDK, a.Opis, k.Opis FROM TS_Auto_Kierowca a LEFT JOIN "
                       "TS_Kierowcy k ON k.ID=a.IDK WHERE a.Data=? ORDER BY a.ID"),
        {data},
        [wynik](const QSqlQuery &q) {
            const int ida = q.value(0).toInt();
            // Rows come ordered by ID, so only the first row of each vehicle counts and later rows
            // of the same vehicle and date are skipped.
            if (wynik->contains(ida))
                return;
            KierowcaDnia k;
            // A driver reference of 0 is no driver, as Null is.
            k.zKierowca = !q.value(1).isNull() && q.value(1).toInt() > 0;
            k.opis = q.value(2).isNull() ? QString() : q.value(2).toString();
            k.kierowca = q.value(3).isNull() ? QString() : q.value(3).toString();
            wynik->insert(ida, k);
        },
        &e);
    if (!ok) {
        *blad = tekstBledu(e, kTabela);
        return false;
    }
    return true;
}

namespace
{

// The driver of the date of one vehicle as wczytajKierowcowDnia reads it: its first row.
std::optional<KierowcaDnia> kierowcaPojazdu(QSqlDatabase db, const QString &data, int idAuta,
                                            QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // No matching row returns this default, a vehicle without a driver.
    KierowcaDnia k;
    if (q.prepare(QStringLiteral("SELECT a.IDK, a.Opis, k.Opis FROM TS_Auto_Kierowca a LEFT "
                                 "JOIN TS_Kierowcy k ON k.ID=a.IDK WHERE a.Data=? AND a.IDA=? "
                                 "ORDER BY a.ID"))) {
        q.addBindValue(data);
        q.addBindValue(idAuta);
        if (q.exec() && q.next()) {
            k.zKierowca = !q.value(0).isNull() && q.value(0).toInt() > 0;
            k.opis = q.value(1).isNull() ? QString() : q.value(1).toString();
            k.kierowca = q.value(2).isNull() ? QString() : q.value(2).toString();
        }
    }
    // lastError covers both a failed prepare and a failed exec; a missing row is not an error.
    if (q.lastError().isValid()) {
        *blad = tekstBledu(q.lastError(), kTabela);
        return std::nullopt;
    }
    return k;
}

} // namespace

QString etykietaDnia(const KierowcaDnia &k)
{
    // The label, a blank and the driver; an empty string when no driver is assigned.
    return k.zKierowca ? k.opis + QLatin1Char(' ') + k.kierowca : QString();
}

QString tekstPojazdu(const KierowcaDnia &k, const QString &etykietaPojazdu)
{
    return k.zKierowca ? k.opis + QStringLiteral(" | ") + k.kierowca : etykietaPojazdu;
}

Wypelnienie wypelnienieZKomorki(const QString &komorka)
{
    const int kreska = komorka.indexOf(QLatin1Char('|'));
    if (kreska < 0) {
        // The vehicle's display text; when the database cannot hold it whole, the plate alone,
        // without the group mark "(A) " in front of it.
        if (komorka.size() <= kDlugoscOpisu)
            return {komorka, QString()};
        // Strips a leading parenthesised group and its blank: "(A) WX12345" (11 characters, over
        // the limit of 10) becomes "WX12345".
        static const QRegularExpression grupa(QStringLiteral("^\\([^)]*\\) "));
        return {QString(komorka).remove(grupa), QString()};
    }
    // "abc | xyz" pre-fills label "abc" and driver "xyz", both trimmed.
    return {komorka.left(kreska).trimmed(), komorka.mid(kreska + 1).trimmed()};
}

WynikKierowcy zapiszKierowce(QSqlDatabase db, const QString &data, int idAuta,
                             const QString &kierowca, const QString &opis,
                             const QString &opisWstepny, const QString &etykietaPojazdu,
                             const std::optional<QString> &pokazana, bool zListy)
{
    WynikKierowcy w;
    int idKierowcy = 0;
    if (!kierowca.isEmpty()) {
        const auto id =
            pierwsza(db, QStringLiteral("SELECT ID FROM TS_Kierowcy WHERE Opis=? ORDER BY ID"),
                     {kierowca}, &w.blad);
        if (!id)
            return {false, w.blad, {}, {}};
        // A name no driver has gives 0, which takes the path that clears the row's driver and
        // label, unless the listed-driver check below stops it.
        idKierowcy = id->isValid() ? id->toInt() : 0;
    }
    // An emptied label box falls back to the label the dialog was pre-filled with.
    const QString etykieta = opis.isEmpty() ? opisWstepny : opis;
    // A label is stored whole or not at all.
    if (idKierowcy > 0 && etykieta.size() > kDlugoscOpisu)
        return {false,
                QStringLiteral("Opis „%1” jest za długi: mieści się najwyżej %2 znaków.")
                    .arg(etykieta)
                    .arg(kDlugoscOpisu),
                {},
                {}};

    // Two desks that both find no row of the vehicle and date must not both add one. On a
    // server the desks take turns on that vehicle and date until the commit. A database file
    // lets one writer in at a time and the add below looks again in the same statement, so
    // there no turn is needed (and none is held while another desk may be adding the row).
    // A write checked against what the list showed holds the file's write lock from the check
    // on, as a server holds the turn.
    std::optional<core::Transaction> t;
    const bool serwer = core::dialectOf(db) != core::Dialect::SQLite;
    // SQLite without a shown text runs without a transaction; the guarded INSERT below is its only
    // guard.
    if (serwer || pokazana) {
        t.emplace(db);
        QSqlError e;
        if (!t->isActive() ||
            (serwer && !core::lockCounter(db, kTabela,
                                          data + QLatin1Char('/') + QString::number(idAuta), &e)))
            return {false, tekstBledu(t->isActive() ? e : db.lastError(), kTabela), {}, {}};
    }
    // Only a name picked from the dialog's list is checked against the current drivers; a failed
    // check returns its error, and a missing driver returns kierowcaUsuniety with the message.
    if (zListy && !kierowca.isEmpty()) {
        QSqlError e;
        const std::optional<core::WierszSlownika> brak =
            core::brakujacyWierszSlownika(db,
                                          {{QStringLiteral("TS_Kierowcy"), QStringLiteral("Opis"),
                                            idKierowcy, kierowca, QStringLiteral("Kierowca")}},
                                          &e);
        if (e.isValid())
            return {false, tekstBledu(e, QStringLiteral("TS_Kierowcy")), {}, {}};
        if (brak) {
            WynikKierowcy usuniety{
                false,
                core::brakWierszaSlownika(*brak, QStringLiteral("Zmiany nie zostały zapisane.")),
                {},
                {}};
            usuniety.kierowcaUsuniety = true;
            return usuniety;
        }
    }
    if (pokazana) {
        const std::optional<KierowcaDnia> teraz = kierowcaPojazdu(db, data, idAuta, &w.blad);
        if (!teraz)
            return {false, w.blad, {}, {}};
        // The stored assignment is rendered exactly as the list renders column 1, so any change of
        // driver or label since the dialog opened makes the texts differ.
        if (tekstPojazdu(*teraz, etykietaPojazdu) != *pokazana) {
            WynikKierowcy zmieniony{false, {}, {}, {}};
            zmieniony.zmienionaGdzieIndziej = true;
            return zmieniony;
        }
    }
    // The first row by ID, the same row the reads treat as the vehicle's assignment.
    const auto wiersz = pierwsza(
        db, QStringLiteral("SELECT ID FROM TS_Auto_Kierowca WHERE Data=? AND IDA=? ORDER BY ID"),
        {data, idAuta}, &w.blad);
    if (!wiersz)
        return {false, w.blad, {}, {}};

    if (idKierowcy > 0) {
        bool ok = false;
        if (wiersz->isValid()) {
            ok = wykonaj(db, QStringLiteral("UPDATE TS_Auto_Kierowca SET IDK=?, Opis=? WHERE ID=?"),
                         {idKierowcy, etykieta, wiersz->toInt()}, &w.blad);
        } else {
            // The point between finding no row and adding one, where the hook can add a competing
            // row.
            if (chwilaPrzedDodaniem())
                chwilaPrzedDodaniem()();
            int dodane = 0;
            // The casts give the bound values types in the FROM-less SELECT; the NOT EXISTS
            // repeats the lookup inside the same statement.
            ok = wykonaj(db,
                         QStringLiteral("INSERT INTO TS_Auto_Kierowca (Data, IDA, IDK, Opis) "
                                        "SELECT CAST(? AS VARCHAR(10)), CAST(? AS INTEGER), "
                                        "CAST(? AS INTEGER), CAST(? AS VARCHAR(10)) WHERE NOT "
                                        "EXISTS (SELECT 1 FROM TS_Auto_Kierowca WHERE Data=? "
                                        "AND IDA=?)"),
                         {data, idAuta, idKierowcy, etykieta, data, idAuta}, &w.blad, &dodane);
            // Another desk added the row since it was looked for: the driver goes on it.
            if (ok && dodane == 0)
                ok = wykonaj(db,
                             QStringLiteral("UPDATE TS_Auto_Kierowca SET IDK=?, Opis=? WHERE "
                                            "ID=(SELECT MIN(ID) FROM TS_Auto_Kierowca WHERE "
                                            "Data=? AND IDA=?)"),
                             {idKierowcy, etykieta, data, idAuta}, &w.blad);
        }
        // A commit only happens when a transaction was opened, and a failed commit turns the
        // result into an error.
        if (ok && t && !t->commit()) {
            w.blad = t->error();
            ok = false;
        }
        if (!ok)
            return {false, w.blad.isEmpty() ? kTabela : w.blad, {}, {}};
        // Mirrors etykietaDnia and tekstPojazdu for the driver just stored, so the list needs no
        // reread.
        w.etykietaDnia = etykieta + QLatin1Char(' ') + kierowca;
        w.komorka = etykieta + QStringLiteral(" | ") + kierowca;
        return w;
    }
    // Without a driver, an existing row has its driver and label set to Null; with no row nothing
    // is written.
    if (wiersz->isValid()) {
        // Typed null QVariants bind as NULL of integer and text type.
        const QVariant brak(QMetaType(QMetaType::Int));
        const QVariant brakTekstu(QMetaType(QMetaType::QString));
        if (!wykonaj(db, QStringLiteral("UPDATE TS_Auto_Kierowca SET IDK=?, Opis=? WHERE ID=?"),
                     {brak, brakTekstu, wiersz->toInt()}, &w.blad))
            return {false, w.blad, {}, {}};
    }
    if (t && !t->commit())
        return {false, t->error().isEmpty() ? kTabela : t->error(), {}, {}};
    // Matches what etykietaDnia and tekstPojazdu give for a vehicle without a driver: an empty
    // column 24 and the vehicle's own text.
    w.etykietaDnia.clear();
    w.komorka = etykietaPojazdu;
    return w;
}

} // namespace routes
