/*
 * Holds the settings window's rules apart from its widgets: turning the stored Nr1 to Nr4 into
 * list positions and back, the swap rule when a list picks a number another list holds, the checks
 * of the number boxes, which buttons are offered, and the guarded write of the settings row.
 * zapiszUstawienia builds parallel lists of column names and values, then inside one transaction
 * locks the row, compares it with what the window read, checks the rates, updates, sets the
 * password and commits.
 */
#include "maintenance/UstawieniaReguly.h"

#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/HasloForm.h"
#include "core/Lookups.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Repricing.h"
#include "mainwindow/MainState.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace maintenance
{

namespace
{

// True only when the four values are 1 to 4, each once; flag 0 stays unused so a value indexes its
// own flag. {2,1,4,3} passes, {1,1,3,4} fails at the second 1.
bool jestPermutacja(const Strony &s)
{
    std::array<bool, 5> jest{};
    for (int v : s) {
        if (v < 1 || v > 4 || jest[size_t(v)])
            return false;
        jest[size_t(v)] = true;
    }
    return true;
}

std::optional<double> liczbaWLokalu(const QString &text)
{
    bool ok = false;
    // Trimmed, then read by the program's locale; text the locale rejects and NaN or infinity both
    // give none.
    const double d = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Within the range of a single-precision column: a larger number cannot be stored.
bool miesciSieWReal(double d)
{
    return std::abs(d) <= double(std::numeric_limits<float>::max());
}

QVariant tekstLubNull(const QString &text)
{
    // An empty text becomes a QString-typed null, so the bound parameter stores Null rather than
    // an empty string.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QVariant liczbaLubNull(const std::optional<float> &v)
{
    return v ? QVariant(double(*v)) : QVariant(QMetaType(QMetaType::Double));
}

QString opisBledu(const QSqlError &e)
{
    return core::tekstBledu(core::bladZapytania(e));
}

} // namespace

// --- Page order ---------------------------------------------------------------------------------

Strony pozycjeEtapow(const std::array<QVariant, 4> &nr)
{
    Strony stored{};
    // A Null or non-integer stored value becomes 0, which the permutation check then refuses.
    for (size_t k = 0; k < 4; ++k) {
        bool ok = false;
        stored[k] = nr[k].isNull() ? 0 : nr[k].toString().trimmed().toInt(&ok);
        if (!ok)
            stored[k] = 0;
    }
    if (!jestPermutacja(stored))
        return {1, 2, 3, 4};
    Strony pozycje{};
    // stored[p-1] is the stage at position p, so the stage's slot gets p: stored {3,1,4,2} gives
    // {2,4,1,3}, stage 1 at position 2.
    for (int p = 1; p <= 4; ++p)
        pozycje[size_t(stored[size_t(p - 1)] - 1)] = p;
    return pozycje;
}

Strony numeryStron(const Strony &pozycje)
{
    if (!jestPermutacja(pozycje))
        return pozycje;
    Strony nr{};
    // The same inversion the other way: {2,4,1,3} gives {3,1,4,2} again, so the two functions
    // round-trip.
    for (int s = 1; s <= 4; ++s)
        nr[size_t(pozycje[size_t(s - 1)] - 1)] = s;
    return nr;
}

Strony regulaStron(const Strony &tagi, int k, int n)
{
    Strony wynik = tagi;
    if (k < 0 || k > 3)
        return wynik;
    // Only the first other list holding n swaps. tagi {1,2,3,4}, k 0, n 3: list 2 held 3 and takes
    // 1, giving {3,2,1,4}.
    for (int i = 0; i < 4; ++i) {
        if (i == k || tagi[size_t(i)] != n)
            continue;
        wynik[size_t(i)] = tagi[size_t(k)];
        wynik[size_t(k)] = n;
        return wynik;
    }
    return wynik;
}

// --- Number boxes -------------------------------------------------------------------------------

std::optional<int> liczbaDni(const QString &text)
{
    const std::optional<double> d = liczbaWLokalu(text);
    // Fractions fail the floor test: "12,5" gives none, "12" gives 12.
    if (!d || *d < 0 || *d > 99 || std::floor(*d) != *d)
        return std::nullopt;
    return int(*d);
}

std::optional<double> masaPaczki(const QString &text)
{
    const std::optional<double> d = liczbaWLokalu(text);
    if (!d || *d < 0 || !miesciSieWReal(*d))
        return std::nullopt;
    return *d;
}

std::optional<int> przelicznikPaczki(const QString &text)
{
    // The plain number at the start, a point as its decimal separator, as the column has
    // always been filled; a minus sign in front makes it negative.
    const int v = mainwindow::liczbaZPoczatku(text);
    // A negative leading number is refused.
    if (v < 0)
        return std::nullopt;
    return v;
}

// --- Buttons ------------------------------------------------------------------------------------

Dostepnosc dostepnosc(int typBazy, bool bazaZHaslem, bool mapaAktywna, bool pierwszeUruchomienie)
{
    Dostepnosc d;
    d.eksportImport = typBazy == 1;
    d.zabezpiecz = typBazy == 1 && !bazaZHaslem;
    d.startowe = !pierwszeUruchomienie;
    d.przesiadka = mapaAktywna;
    return d;
}

// --- Write --------------------------------------------------------------------------------------

WynikZapisuUstawien zapiszUstawienia(const UstawieniaDoZapisu &u, QString *kursOdrzucony)
{
    // The lowest ID is the row written and compared when several exist.
    QSqlDatabase db = core::ConBaza();
    QVariant id;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID FROM TS_Ustawienia ORDER BY ID")))
            return {false, opisBledu(q.lastError())};
        if (!q.next())
            return {false, QStringLiteral("Opis błędu: brak rekordu ustawień w bazie danych.")};
        id = q.value(0);
    }

    // kolumny and wartosci are kept in step: entry i of one is entry i of the other, and the
    // UPDATE binds them in that order, so a column added to one list must go into the other at the
    // same place.
    QStringList kolumny{QStringLiteral("IDUni"),     QStringLiteral("MasaP"),
                        QStringLiteral("P2P"),       QStringLiteral("MapPoint"),
                        QStringLiteral("InterArch"), QStringLiteral("DniPo")};
    QVariantList wartosci{u.IDUni, u.MasaP, u.P2P, u.MapPoint, u.InterArch, u.DniPo};
    for (int k = 0; k < 4; ++k) {
        // Interleaved as Ng1, Nr1, Ng2, Nr2 and so on, matching the values appended beside them.
        kolumny << QStringLiteral("Ng%1").arg(k + 1) << QStringLiteral("Nr%1").arg(k + 1);
        wartosci << u.Ng[size_t(k)] << u.Nr[size_t(k)];
    }
    kolumny << QStringLiteral("NgZ") << QStringLiteral("Przes1") << QStringLiteral("Przes2")
            << QStringLiteral("Rozbij") << QStringLiteral("KO") << QStringLiteral("KP")
            << QStringLiteral("B2P") << QStringLiteral("Z2P") << QStringLiteral("EU")
            << QStringLiteral("GBP") << QStringLiteral("CHF");
    wartosci << u.NgZ << u.Przes1 << u.Przes2 << u.Rozbij << u.KO << u.KP << u.B2P << u.Z2P
             << u.EU << u.GBP << u.CHF;
    // With Zostaw the seven transfer columns are left out of both lists, so they are neither
    // written nor compared.
    if (u.trybPrzesiadki != ZapisPrzesiadki::Zostaw) {
        const bool zapisz = u.trybPrzesiadki == ZapisPrzesiadki::Zapisz;
        const MiejscePrzesiadki &p = u.przesiadka;
        const QVariant nullTekst(QMetaType(QMetaType::QString));
        kolumny << QStringLiteral("IDKP") << QStringLiteral("KodP")
                << QStringLiteral("MiejscowoscP") << QStringLiteral("NrMP")
                << QStringLiteral("LokalizacjaP") << QStringLiteral("LxP") << QStringLiteral("LyP");
        // Zapisz binds the point with empty texts and missing coordinates as Null; Wyczysc binds
        // typed Nulls to all seven, lokalizacja included.
        if (zapisz)
            wartosci << p.idKraju << tekstLubNull(p.kod) << tekstLubNull(p.miejscowosc)
                     << tekstLubNull(p.nr) << p.lokalizacja << liczbaLubNull(p.lx)
                     << liczbaLubNull(p.ly);
        else
            wartosci << QVariant(QMetaType(QMetaType::Int)) << nullTekst << nullTekst << nullTekst
                     << nullTekst << liczbaLubNull({}) << liczbaLubNull({});
    }

    core::Transaction t(db);
    QSqlError e;
    // The row is held before the compare, the rate check and the update, so all three see it as it
    // stands.
    if (!core::lockRows(db, QStringLiteral("TS_Ustawienia"), QStringLiteral("ID"), {id}, &e))
        return {false, opisBledu(e)};
    if (!u.odczytane.isEmpty()) {
        QSqlQuery r(db);
        r.setForwardOnly(true);
        // The column names are this function's own constants.
        if (!r.prepare(QStringLiteral("SELECT %1 FROM TS_Ustawienia WHERE ID=?")
                           .arg(kolumny.join(QStringLiteral(", ")))))
            return {false, opisBledu(r.lastError())};
        r.addBindValue(id);
        if (!r.exec())
            return {false, opisBledu(r.lastError())};
        // A row gone since it was read counts as changed by another desk: zmienione true, blad
        // empty.
        if (!r.next())
            return {false, QString(), true};
        for (int i = 0; i < kolumny.size(); ++i) {
            // Only columns present in odczytane are compared; a written column missing from it is
            // written without a check.
            const int k = u.odczytane.indexOf(kolumny.at(i));
            if (k >= 0 && !core::takaSamaWartosc(r.value(i), u.odczytane.value(k)))
                return {false, QString(), true};
        }
    }
    // A rate typed here is held to the bound the re-pricing holds it to, over the rows as they
    // stand with the settings row held: the re-pricing would refuse it later, and a booking's
    // save at it too.
    {
        // The rates stored before this write go to kursyDoZapisu with the new ones and today's
        // date; a failed read returns the connection's error.
        const std::optional<dictionaries::KursyWalut> dotad = dictionaries::kursyWBazie(db);
        if (!dotad)
            return {false, opisBledu(db.lastError())};
        const dictionaries::WynikPrzeliczenia k = dictionaries::kursyDoZapisu(
            db, {u.EU.toDouble(), u.GBP.toDouble(), u.CHF.toDouble()}, *dotad, core::today());
        if (!k.ok) {
            if (kursOdrzucony)
                *kursOdrzucony = k.kursOdrzucony;
            // A rejected rate brings its own wording in blad; any other failure is formatted by
            // liniaOpisuBledu.
            return {false, k.kursOdrzucony.isEmpty() ? core::liniaOpisuBledu(k.blad) : k.blad};
        }
    }
    QSqlQuery q(db);
    // The column names are this function's own constants; every value is bound.
    if (!q.prepare(QStringLiteral("UPDATE TS_Ustawienia SET %1=? WHERE ID=?")
                       .arg(kolumny.join(QStringLiteral("=?, ")))))
        return {false, opisBledu(q.lastError())};
    // Values in kolumny order, then the row id for the WHERE.
    for (const QVariant &v : std::as_const(wartosci))
        q.addBindValue(v);
    q.addBindValue(id);
    if (!q.exec())
        return {false, opisBledu(q.lastError())};
    // The password goes in the same transaction; if it fails the return comes before commit, like
    // every failure above.
    if (u.haslo && !core::ustawHasloOpcji(*u.haslo))
        return {false, QStringLiteral("Opis błędu: nie udało się zapisać hasła opcji.")};
    if (!t.commit())
        return {false, opisBledu(db.lastError())};
    return {true, QString()};
}

} // namespace maintenance
