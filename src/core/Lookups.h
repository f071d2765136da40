#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// Short shared queries by ID or name, the counters and the status text. Several lookups leave
// their result in the current values of state() (IDKraj, IDRegion, CenyRegionu, GrupaAuta) that
// their callers read next. Values are always bound, so a name with an apostrophe works.
namespace core {

QString GetKraj(int id);
void FindKraj(const QString &name);
int KrajID(const QString &name);
QString GetRegion(int id);
void FindRegion(const QString &name);
int RegionID(const QString &name);
QString GetKlient(int id);
QString GetTelefon(int id);
QString GetAuto(int id);
int FindAuto(const QString &displayText);
int KierowcaID(const QString &label);
QString GetKierowca(int id);

// The largest value of column plus one, or 1, on the main (NextNr) or the day database
// (NextNrW). condition is SQL with "?" placeholders, values its bound values; column, table and
// condition are the program's own text, never input. No value when the query failed (a closed
// connection, a missing column): the caller then writes nothing, since a guessed number would
// be handed out twice.
std::optional<int> NextNr(const QString &column, const QString &table,
                          const QString &condition = QString(), const QVariantList &values = {});
std::optional<int> NextNrW(const QString &column, const QString &table,
                           const QString &condition = QString(), const QVariantList &values = {});
// The same on any connection.
std::optional<int> nextNumber(QSqlDatabase db, const QString &column, const QString &table,
                              const QString &condition, const QVariantList &values);
// The number of rows; no value when the query failed.
std::optional<int> IleRekordow(const QString &table, const QString &condition = QString(),
                               const QVariantList &values = {});

QString StatusTekst(int status);

} // namespace core
