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

bool zakleszczenie(const QString &numer)
{
    return numer == QLatin1String("40P01") || numer == QLatin1String("1205");
}

BladBazy bladZapytania(const QSqlError &e)
{
    const QString numer = e.nativeErrorCode();
    return {false, numer.isEmpty() ? QStringLiteral("0") : numer, e.text()};
}

QString tekstBledu(const BladBazy &b, const QString &naglowek)
{
    if (b.opis.startsWith(tekstZajetejBazy()) || zakleszczenie(b.numer))
        return tekstZajetejBazy();
    const QString tekst = QStringLiteral("Numer błędu: ") + b.numer + QChar(13) +
                          QStringLiteral("Opis błędu: ") + b.opis;
    return naglowek.isEmpty() ? tekst : naglowek + QChar(13) + tekst;
}

} // namespace core
