#include "dictionaries/KwotaObca.h"

#include "dictionaries/Slowniki.h"

#include <cmath>

namespace dictionaries
{

QString kodWaluty(const QVariant &waluta)
{
    return waluta.isNull() ? QString() : waluta.toString().toUpper();
}

QString walutaRegionow(int idKraju, const QVariant &waluta)
{
    return idKraju == kKrajDomowy ? QStringLiteral("EU") : kodWaluty(waluta);
}

int krajKwotyObcej(int kraj1, int kraj2)
{
    if (kraj2 > kKrajDomowy)
        return kraj2;
    if (kraj1 > kKrajDomowy)
        return kraj1;
    if (kraj1 == kKrajDomowy || kraj2 == kKrajDomowy)
        return kKrajDomowy;
    return 0;
}

std::optional<QString> walutaZgloszenia(const QVariant &kraj1, const QVariant &kraj2,
                                        const QVector<QSqlRecord> &kraje)
{
    const int kraj = krajKwotyObcej(kraj1.toInt(), kraj2.toInt());
    if (kraj == 0)
        return std::nullopt;
    for (const QSqlRecord &r : kraje)
        if (r.value(QStringLiteral("ID")).toInt() == kraj)
            return walutaRegionow(kraj, r.value(QStringLiteral("Waluta")));
    return std::nullopt;
}

QVariant kwotaObca(const QVariant &zlote, const QString &waluta, const KursyWalut &kursy)
{
    if (zlote.isNull() || !zlote.isValid())
        return przeliczKwote(zlote, 1);
    // A real column may hold 99.99 as 99.9899978: the amount is whole grosze.
    const double grosze = std::round(zlote.toDouble() * 100) / 100;
    return przeliczKwote(grosze, kursWaluty(waluta, kursy));
}

} // namespace dictionaries
