#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// What the parts of the restore and the merge share: the writes and reads of rows (Scalanie.cpp),
// the rows of tables without keys (PrzyjecieSlownika.cpp) and the recognising of incoming rows
// (Rozpoznanie.cpp). Not for other callers: maintenance/Scalanie.h, PrzyjecieSlownika.h and
// Rozpoznanie.h are what they include.
namespace maintenance::scalanie
{

QString bladZapytania(const QSqlQuery &q);

// Holds the rows of `tabela` of `ids` until the commit, in the order of their IDs as every write
// holds them, a statement's worth at a time. False with *blad.
bool trzymajPoId(QSqlDatabase baza, const QString &tabela, QList<qint64> ids, QString *blad);

} // namespace maintenance::scalanie
