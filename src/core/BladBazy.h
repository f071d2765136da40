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

// The message of a failed statement: "Numer błędu: " and "Opis błędu: " on two lines.
QString tekstBledu(const BladBazy &b);

} // namespace core
