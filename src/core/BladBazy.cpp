#include "core/BladBazy.h"

namespace core
{

QString tekstZajetejBazy()
{
    return QStringLiteral("Baza danych jest zajęta przez inne stanowisko. Spróbuj ponownie "
                          "później.");
}

bool zajetyPlik(int kod)
{
    const int glowny = kod & 0xff;
    return glowny == 5 || glowny == 6;
}

QString tekstBledu(const BladBazy &b)
{
    if (b.opis.startsWith(tekstZajetejBazy()))
        return tekstZajetejBazy();
    return QStringLiteral("Numer błędu: ") + b.numer + QChar(13) + QStringLiteral("Opis błędu: ") +
           b.opis;
}

} // namespace core
