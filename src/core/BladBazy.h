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

// Whether the server's number `numer` says that its statement gave up waiting for a row another
// desk held, or was refused since another desk changed the row meanwhile: PostgreSQL's lock
// timeout (55P03) and serialization failure (40001), SQL Server's lock timeout (1222) and
// snapshot conflict (3960). Nothing of the statement was written, and the write may be
// repeated.
bool zajetyWiersz(const QString &numer);

// Whether the failure `b` is another desk's hold and nothing more: a file held past the
// engine's wait (its words, as the file's engine gives them), a deadlock or a busy row on a
// server.
bool zajetaBaza(const BladBazy &b);

// The engine's error `e` as a result: its number ("0" when it gave none) and its text, in place
// of which the busy words (tekstZajetejBazy) where another desk's hold refused the statement.
// Every failed statement of a write is read here, so that the operator never reads a server's
// own words for a busy database.
BladBazy bladZapytania(const QSqlError &e);

// The same where only a text is carried on to the window: the busy words, or the engine's text
// (`gdyBrak` where it gave none).
QString opisBledu(const QSqlError &e, const QString &gdyBrak = QString());

// The message of a failed statement: "Numer błędu: " and "Opis błędu: " on two lines, after the
// heading `naglowek` on a line of its own when one is given; for another desk's hold (zajetaBaza)
// the busy words alone, since neither the engine's number nor the statement's heading tells the
// operator more than that the write may be repeated.
QString tekstBledu(const BladBazy &b, const QString &naglowek = QString());

// The line of a failure's text `opis` under a window's own heading: "Opis błędu: " before it; the
// busy words (tekstZajetejBazy) as they stand, since they are the program's own sentence to the
// operator and no engine's description.
QString liniaOpisuBledu(const QString &opis);

} // namespace core
