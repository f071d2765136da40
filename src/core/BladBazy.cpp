#include "core/BladBazy.h"

namespace core
{

QString tekstBledu(const BladBazy &b)
{
    return QStringLiteral("Numer błędu: ") + b.numer + QChar(13) + QStringLiteral("Opis błędu: ") +
           b.opis;
}

} // namespace core
