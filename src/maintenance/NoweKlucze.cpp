/*
 * Keeps the TS_NoweKlucze list of rows given new keys. zapiszNoweKlucze stamps a batch of entries
 * with one time and operation and appends them, czytajNoweKlucze reads the list back in ID order,
 * and przyjmijNoweKlucze copies in the archive entries this database lacks. Every append goes
 * through dopisz: on a PostgreSQL server it sends batches of a thousand entries as one JSON array,
 * on any other dialect one prepared INSERT per entry. listaPoPrzyjeciu and listaZapisana turn
 * entries into list windows, each line built by opisZmiany, and the settings button shows the
 * stored list.
 */
#include "maintenance/NoweKlucze.h"

#include "core/BladBazy.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Schema.h"
#include "maintenance/Scalanie.h"
#include "maintenance/UstawieniaForm.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace maintenance
{

namespace
{

// Only the existence check in przyjmijNoweKlucze uses this name; the SQL statements spell the
// table out.
const QString kTabela = QStringLiteral("TS_NoweKlucze");
const QString kTytul = QStringLiteral("Nowe klucze wierszy");
const QString kPlik = QStringLiteral("Nowe_klucze");

QString bladZapytania(const QSqlQuery &q)
{
    return core::opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
}

// On a PostgreSQL server a statement a thousand entries, their values as one bound value (as the
// renaming sends its keys), in their order: a statement an entry waited for a round trip each,
// which cost more than the renaming itself. The value a JSON array of the entries' arrays, read
// as jsonb: the server read 200,000 entries sent as objects with named fields
// (json_to_recordset) in 1.5 s, as arrays in 0.86 s, against 0.74 s for the bare INSERT.
bool dopiszNaSerwerze(QSqlDatabase baza, const QList<NowyKlucz> &wpisy, QString *blad)
{
    // Entries per statement. For example, 2,500 entries run as three executions of 1,000, 1,000
    // and 500, the last bounded by std::min.
    constexpr qsizetype kNaRaz = 1000;
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    // WITH ORDINALITY numbers the array elements, and ORDER BY w.n inserts them in array order.
    // e->>0 to e->>6 take each inner array's seven texts by position, so they must match the field
    // order built below.
    if (!q.prepare(QStringLiteral(
            "INSERT INTO TS_NoweKlucze (Kiedy, Operacja, Tabela, StaryKlucz, NowyKlucz, Wiersz, "
            "Przyjety) SELECT w.e->>0, w.e->>1, w.e->>2, w.e->>3, w.e->>4, w.e->>5, w.e->>6 "
            "FROM jsonb_array_elements(CAST(? AS jsonb)) WITH ORDINALITY AS w(e, n) "
            "ORDER BY w.n"))) {
        *blad = bladZapytania(q);
        return false;
    }
    for (qsizetype od = 0; od < wpisy.size(); od += kNaRaz) {
        QString json = QStringLiteral("[");
        for (qsizetype i = od; i < std::min(od + kNaRaz, wpisy.size()); ++i) {
            const NowyKlucz &w = wpisy.at(i);
            // Each batch starts a fresh outer array; every entry after the batch's first is
            // preceded by a comma.
            json += i > od ? QLatin1String(",[") : QLatin1String("[");
            bool pierwsze = true;
            // The seven fields go in the same order as the SELECT's positions 0 to 6, each written
            // into the text by wJson.
            for (const QString *v : {&w.kiedy, &w.operacja, &w.tabela, &w.staryKlucz,
                                     &w.nowyKlucz, &w.wiersz, &w.przyjety}) {
                if (!pierwsze)
                    json += QLatin1Char(',');
                pierwsze = false;
                wJson(*v, &json);
            }
            json += QLatin1Char(']');
        }
        json += QLatin1Char(']');
        // The one prepared statement is reused for every batch with a single bound value. A failed
        // batch returns at once, and batches already sent are not undone here.
        q.addBindValue(json);
        if (!q.exec()) {
            *blad = bladZapytania(q);
            return false;
        }
    }
    return true;
}

bool dopisz(QSqlDatabase baza, const QList<NowyKlucz> &wpisy, QString *blad)
{
    // An empty list is success, and nothing is prepared.
    if (wpisy.isEmpty())
        return true;
    // Only PostgreSQL takes the batched path; every other dialect binds seven values per entry.
    if (core::dialectOf(baza) == core::Dialect::PostgreSQL)
        return dopiszNaSerwerze(baza, wpisy, blad);
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("INSERT INTO TS_NoweKlucze (Kiedy, Operacja, Tabela, "
                                  "StaryKlucz, NowyKlucz, Wiersz, Przyjety) VALUES (?, ?, ?, ?, "
                                  "?, ?, ?)"))) {
        *blad = bladZapytania(q);
        return false;
    }
    for (const NowyKlucz &w : wpisy) {
        for (const QString *v : {&w.kiedy, &w.operacja, &w.tabela, &w.staryKlucz, &w.nowyKlucz,
                                 &w.wiersz, &w.przyjety})
            q.addBindValue(*v);
        if (!q.exec()) {
            *blad = bladZapytania(q);
            return false;
        }
    }
    return true;
}

// The row and its keys, without when and by what.
QString opisZmiany(const NowyKlucz &w)
{
    // Only the first letter is lowered so the incoming row's description reads mid-sentence, e.g.
    // "Klient X" becomes "klient X". An empty description stays empty.
    QString przyjety = w.przyjety;
    if (!przyjety.isEmpty())
        przyjety[0] = przyjety.at(0).toLower();
    // %2 is used twice: the old key is named as the one changed and as the one the incoming row
    // now holds.
    return QStringLiteral("%1: klucz %2 zmieniony na %3 (klucz %2 ma teraz %4)")
        .arg(w.wiersz, w.staryKlucz, w.nowyKlucz, przyjety);
}

} // namespace

bool zapiszNoweKlucze(QSqlDatabase baza, const QString &operacja, QList<NowyKlucz> *wpisy,
                      QString *blad)
{
    // One timestamp for the whole batch. Every entry of one operation shares its kiedy, which
    // przyjmijNoweKlucze uses when matching entries.
    const QString kiedy = core::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The stamps are written into the caller's entries as well, so the list shown after the
    // operation carries them.
    for (NowyKlucz &w : *wpisy) {
        w.kiedy = kiedy;
        w.operacja = operacja;
    }
    return dopisz(baza, *wpisy, blad);
}

bool czytajNoweKlucze(QSqlDatabase db, QList<NowyKlucz> *wpisy, QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Kiedy, Operacja, Tabela, StaryKlucz, NowyKlucz, Wiersz, "
                               "Przyjety FROM TS_NoweKlucze ORDER BY ID"))) {
        *blad = bladZapytania(q);
        return false;
    }
    // Appends to *wpisy without clearing it. Values map by SELECT position onto NowyKlucz's member
    // order.
    while (q.next())
        wpisy->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                       q.value(6).toString()});
    // Checked after the loop, because a fetch error also ends next(), just as the last row does.
    if (q.lastError().isValid()) {
        *blad = bladZapytania(q);
        return false;
    }
    return true;
}

bool przyjmijNoweKlucze(QSqlDatabase archiwum, QSqlDatabase baza, bool tejBazy, QString *blad)
{
    // An archive made before the list was kept has none.
    if (!tejBazy || !core::TableExists(archiwum, kTabela))
        return true;
    QList<NowyKlucz> wArchiwum;
    QList<NowyKlucz> tutaj;
    if (!czytajNoweKlucze(archiwum, &wArchiwum, blad) || !czytajNoweKlucze(baza, &tutaj, blad))
        return false;
    // One renaming is one row once: when, the table and both keys.
    const auto tozsamy = [](const NowyKlucz &w) {
        // Joined with QChar(0) so that fields cannot run together: "A"+"BC" and "AB"+"C" give
        // different strings.
        return QStringList{w.kiedy, w.tabela, w.staryKlucz, w.nowyKlucz}.join(QChar(0));
    };
    // Operation, row and przyjety texts are not compared, so an entry that differs only in them
    // counts as already present.
    QSet<QString> sa;
    for (const NowyKlucz &w : std::as_const(tutaj))
        sa.insert(tozsamy(w));
    QList<NowyKlucz> brak;
    for (const NowyKlucz &w : std::as_const(wArchiwum))
        if (!sa.contains(tozsamy(w)))
            brak << w;
    // Appends only the archive entries missing here, in the archive's order; if none are missing,
    // dopisz returns true at once.
    return dopisz(baza, brak, blad);
}

core::ListRequest listaPoPrzyjeciu(const QList<NowyKlucz> &wpisy, const QString &kiedy,
                                   const QString &czego)
{
    core::ListRequest r;
    r.caption = kTytul;
    r.plik = kPlik;
    // The args are chained one value at a time; %3 appears twice and receives czego both times.
    r.text =
        QStringLiteral("Wiersze zapisane w tej bazie danych %1 (%2) miały te same klucze co inne "
                       "wiersze %3. Zachowano jedne i drugie: wiersze %3 mają swoje klucze, a "
                       "wiersze zapisane tutaj dostały nowe - każdy jest niżej ze starym i nowym "
                       "kluczem.\rJeden klucz dostają dwa wiersze, gdy nadano go dwa razy: "
                       "na przykład baza danych (plik lub serwer) wróciła z kopii i nadała "
                       "ponownie klucze nadane już po wykonaniu tej kopii, albo stanowisko nie "
                       "znało kluczy nadanych wcześniej w biurze.\rPodawaj dalej (paczki, inne "
                       "biura) nowe klucze. Tę listę można otworzyć ponownie przyciskiem „Nowe "
                       "klucze” w oknie Ustawienia programu.")
            .arg(kiedy)
            .arg(wpisy.size())
            .arg(czego);
    for (const NowyKlucz &w : wpisy)
        r.lines << opisZmiany(w);
    return r;
}

core::ListRequest listaZapisana(const QList<NowyKlucz> &wpisy)
{
    core::ListRequest r;
    r.caption = kTytul;
    r.plik = kPlik;
    // An empty list still yields a window, with its own text and no lines.
    r.text = wpisy.isEmpty()
                 ? QStringLiteral("Żaden wiersz tej bazy danych nie dostał nowego klucza przy "
                                  "odzyskaniu archiwum ani przy wczytaniu paczki danych.")
                 : QStringLiteral("Wiersze tej bazy danych, które dostały nowe klucze przy "
                                  "odzyskaniu archiwum lub wczytaniu paczki danych, bo wiersze "
                                  "archiwum lub paczki miały te same klucze (%1): kiedy, przy "
                                  "czym, stary i nowy klucz.")
                       .arg(wpisy.size());
    for (const NowyKlucz &w : wpisy)
        r.lines << QStringLiteral("%1, %2 - %3").arg(w.kiedy, w.operacja, opisZmiany(w));
    return r;
}

QString zapowiedzListy(qsizetype ile)
{
    return QStringLiteral("Wiersze zapisane tutaj, które dostały nowe klucze (%1), wymienia "
                          "następne okno.")
        .arg(ile);
}

void UstawieniaForm::NoweKlucze_Click()
{
    QList<NowyKlucz> wpisy;
    QString blad;
    // Reads from the main connection; if reading fails, an error message is shown instead of an
    // empty window.
    if (!czytajNoweKlucze(core::ConBaza(), &wpisy, &blad)) {
        core::Komunikat(QStringLiteral("Nie można odczytać listy nowych kluczy.") + QChar(13) +
                            core::liniaOpisuBledu(blad),
                        2, 16);
        return;
    }
    core::dialogHost().showList(listaZapisana(wpisy));
}

} // namespace maintenance
