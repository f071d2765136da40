#pragma once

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

// The message of a failed statement: "Numer błędu: " and "Opis błędu: " on two lines; for a
// file another desk held, its words alone, since the engine's number tells the operator
// nothing.
QString tekstBledu(const BladBazy &b);

} // namespace core
