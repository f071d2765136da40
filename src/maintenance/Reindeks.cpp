#include "maintenance/Reindeks.h"

#include "core/BladBazy.h"
#include "core/BlokadaPliku.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "maintenance/PlikBazy.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

namespace maintenance {

namespace {

const QString kTabela = QStringLiteral("TS_Zgloszenia");
const QString kTymczasowa = QStringLiteral("TS_ZgloszeniaX");

bool wykonaj(QSqlDatabase db, const QString &sql, QString *blad, const QVariantList &v = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *blad = core::opisBledu(q.lastError());
        return false;
    }
    for (const QVariant &x : v)
        q.addBindValue(x);
    if (q.exec())
        return true;
    *blad = core::opisBledu(q.lastError());
    return false;
}

qint64 liczbaWierszy(QSqlDatabase db, const QString &table, QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table names are the program's own constants.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !q.next()) {
        *blad = core::opisBledu(q.lastError());
        return -1;
    }
    return q.value(0).toLongLong();
}

QStringList kolumny(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList out;
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)))
        return out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}

} // namespace

WynikReindeksu reindeksujZgloszenia(QSqlDatabase db)
{
    WynikReindeksu w;
    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = tx.error();
        return w;
    }

    // The temporary table as the schema defines the bookings (index 3).
    const int indeks = core::schemaIndexOf(kTabela);
    if (core::TableExists(db, kTymczasowa)
        && !wykonaj(db, QStringLiteral("DROP TABLE %1").arg(kTymczasowa), &w.blad))
        return w;
    if (!core::CreateTable(db, kTymczasowa, &w.blad))
        return w;
    if (!core::AddMissingFields(db, kTymczasowa, indeks)
        || !core::FieldExists(db, kTymczasowa, QStringLiteral("IDTemp"))) {
        if (w.blad.isEmpty())
            w.blad = QStringLiteral("Nie utworzono kolumn tablicy tymczasowej.");
        return w;
    }
    w.tablicaUtworzona = true;

    // Every column the two tables share, but the ID: the new table numbers the rows as they
    // come, in the order of their old IDs.
    const QStringList docelowe = kolumny(db, kTymczasowa);
    QStringList wspolne;
    for (const QString &c : kolumny(db, kTabela)) {
        if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        if (docelowe.contains(c, Qt::CaseInsensitive))
            wspolne << core::ident(c);
    }
    const QString lista = wspolne.join(QLatin1Char(','));
    const qint64 przed = liczbaWierszy(db, kTabela, &w.blad);
    if (przed < 0)
        return w;
    if (!wykonaj(db,
                 QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY ID")
                     .arg(kTymczasowa, lista, kTabela),
                 &w.blad))
        return w;
    const qint64 po = liczbaWierszy(db, kTymczasowa, &w.blad);
    if (po != przed) {
        if (po >= 0)
            w.blad = QStringLiteral("Skopiowano %1 z %2 zgłoszeń.").arg(po).arg(przed);
        return w;
    }
    if (przerwanyKrok(QStringLiteral("po kopii"))) {
        w.blad = QStringLiteral("Przerwano krok: po kopii");
        return w;
    }

    // The bookings are numbered afresh, their keys stay: the counter goes on from the highest
    // number a key was made from, so that a new booking never takes a key already given.
    const qint64 uzyty = core::najwyzszyUzytyNumer(db, kTabela, core::literaInstalacji(db));
    if (uzyty < 0) {
        w.blad = QStringLiteral("Nie można odczytać numerów zgłoszeń.");
        return w;
    }
    if (!wykonaj(db, QStringLiteral("DROP TABLE %1").arg(kTabela), &w.blad)
        || !wykonaj(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(kTymczasowa, kTabela),
                    &w.blad)
        || (uzyty > 0 && !core::podniesLicznik(db, kTabela, uzyty, &w.blad)))
        return w;
    if (!core::AddMissingIndexes(db)) {
        w.blad = QStringLiteral("Nie utworzono indeksów tablicy zgłoszeń.");
        return w;
    }
    if (!tx.commit()) {
        w.blad = tx.error();
        return w;
    }
    w.ok = true;
    return w;
}

void Reindeksuj(QWidget *okno)
{
    core::CoreState &s = core::state();
    if (s.TypBazy != 1)
        return;
    if (core::Pytanie(QStringLiteral("Czy wykonać reindeksację tablicy zgłoszeń?"), 2, 128) != -1)
        return;

    const QString bladTablicy = QStringLiteral("Błąd tworzenia tablicy tymczasowej!");
    QString blad;
    if (!core::zablokujBazeWylacznie(&blad)) {
        otworzPonownie();
        core::Komunikat(bladTablicy + QChar(13) + core::liniaOpisuBledu(blad), 0, 16);
        return;
    }

    const QPointer<QWidget> guard(okno);
    if (guard)
        guard->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WynikReindeksu w = reindeksujZgloszenia(core::ConBaza());
    QApplication::restoreOverrideCursor();
    if (guard)
        guard->setEnabled(true);

    otworzPonownie();
    if (w.ok) {
        s.BazaDniaNieaktualna = true;
        return;
    }
    const QString tekst = w.tablicaUtworzona
                              ? QStringLiteral("Reindeksacja tablicy zgłoszeń nie powiodła się.")
                                    + QChar(13)
                                    + QStringLiteral("Zgłoszenia pozostały bez zmian.")
                              : bladTablicy;
    core::Komunikat(tekst + QChar(13) + core::liniaOpisuBledu(w.blad), 0, 16);
}

std::optional<int> liczbaHistorii(const QString &text)
{
    static const QRegularExpression cyfry(QStringLiteral("^\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = cyfry.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

namespace {

// Runs `statements` (each with its bound values) in one transaction, the bookings that meet
// `trzymane` held first in the one order of every write; the count is that of the last
// statement's rows.
WynikCzyszczenia wJednejTransakcji(QSqlDatabase db, const core::Warunek &trzymane,
                                   const QList<QPair<QString, QVariantList>> &statements)
{
    WynikCzyszczenia w;
    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = tx.error();
        return w;
    }
    QSqlError e;
    if (!core::lockRowsInOrder(db, {}, {{kTabela, trzymane}}, &e)) {
        w.blad = core::opisBledu(e);
        return w;
    }
    for (const auto &[sql, values] : statements) {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
        if (!ok) {
            w.blad = core::opisBledu(q.lastError());
            return w;
        }
        w.liczba = q.numRowsAffected();
    }
    if (!tx.commit()) {
        w.blad = tx.error();
        return w;
    }
    w.ok = true;
    return w;
}

} // namespace

namespace {

// A booking beyond the history kept: its client (one of TS_Klienci) has `zostaw` or more
// bookings with a higher ID; a booking without such a client never is. Bound: `zostaw`.
const QString kPozaHistoria = QStringLiteral(
    "IDP IN (SELECT ID FROM TS_Klienci) AND (SELECT COUNT(*) FROM TS_Zgloszenia n WHERE "
    "n.IDP=TS_Zgloszenia.IDP AND n.ID>TS_Zgloszenia.ID)>=?");

} // namespace

WynikCzyszczenia oznaczHistorie(QSqlDatabase db, int zostaw)
{
    WynikCzyszczenia w;
    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = tx.error();
        return w;
    }
    // The marks are shared with the print of the last bookings, whose desks each keep a range of
    // their own: the cleaning takes a value above every mark, in turn with them, and clears none
    // of theirs; their prints clear only their own ranges, never this one.
    QSqlError e;
    if (!core::lockCounter(db, QStringLiteral("IDTemp"), kTabela, &e)) {
        w.blad = core::opisBledu(e);
        return w;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MAX(IDTemp) FROM TS_Zgloszenia"))) {
        w.blad = core::opisBledu(q.lastError());
        return w;
    }
    const int znak = (q.next() ? qMax(0, q.value(0).toInt()) : 0) + 1;
    q.finish();
    // The bookings it marks, held in the one order of every write: the UPDATE below would take
    // them in the order the table stores them.
    if (!core::lockRowsInOrder(db, {}, {{kTabela, {kPozaHistoria, {zostaw}}}}, &e)) {
        w.blad = core::opisBledu(e);
        return w;
    }
    QSqlQuery u(db);
    if (!u.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET IDTemp=? WHERE ") + kPozaHistoria)) {
        w.blad = core::opisBledu(u.lastError());
        return w;
    }
    u.addBindValue(znak);
    u.addBindValue(zostaw);
    if (!u.exec()) {
        w.blad = core::opisBledu(u.lastError());
        return w;
    }
    w.liczba = u.numRowsAffected();
    if (!tx.commit()) {
        w.blad = tx.error();
        return w;
    }
    w.ok = true;
    w.znak = znak;
    return w;
}

// The condition is asked again in the transaction that acts: a booking no longer beyond the
// history (its client's newer bookings deleted meanwhile) stays, and one another desk's print
// has marked since carries that desk's mark, no longer the cleaning's.
WynikCzyszczenia usunHistorie(QSqlDatabase db, int zostaw, int znak)
{
    const core::Warunek usuwane{QStringLiteral("IDTemp=? AND ") + kPozaHistoria, {znak, zostaw}};
    return wJednejTransakcji(
        db, usuwane,
        {{QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ") + usuwane.sql, usuwane.wartosci}});
}

WynikCzyszczenia odznaczHistorie(QSqlDatabase db, int, int znak)
{
    return wJednejTransakcji(
        db, {QStringLiteral("IDTemp=?"), {znak}},
        {{QStringLiteral("UPDATE TS_Zgloszenia SET IDTemp=NULL WHERE IDTemp=?"), {znak}}});
}

} // namespace maintenance
