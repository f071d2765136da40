#pragma once

#include <QSqlError>
#include <QString>

namespace core
{

// The result of a read or a write: the database's error number and text on failure.
struct BladBazy {
    bool ok = true;
    QString numer;
    QString opis;
};

// The words for a database file another desk held past the engine's wait: the write changed
// nothing and may be repeated.
QString tekstZajetejBazy();

// Whether the SQLite engine's code `kod` (primary or extended) says that another connection
// held the file past the wait: busy (5) or locked (6).
bool zajetyPlik(int kod);

// Whether the server's number `numer` of a failed statement says that it was ended as a
// deadlock with another desk's write (PostgreSQL's SQLSTATE 40P01, SQL Server's 1205): its
// transaction was rolled back whole, and the write may be repeated.
bool zakleszczenie(const QString &numer);

// The engine's error `e` as a result: its number ("0" when it gave none) and its text.
BladBazy bladZapytania(const QSqlError &e);

// The message of a failed statement: "Numer błędu: " and "Opis błędu: " on two lines, after the
// heading `naglowek` on a line of its own when one is given; for a file another desk held, its
// words alone, since neither the engine's number nor the statement's heading tells the operator
// more than that the write may be repeated; so for a server's deadlock.
QString tekstBledu(const BladBazy &b, const QString &naglowek = QString());

} // namespace core
