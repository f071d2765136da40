#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>

// The text of a PostgreSQL array, bound as one value and cast on the server ("CAST(? AS
// bigint[])"): a bound value a row cost the driver more than the server's work on the rows.
namespace core
{

// The numbers ids[od .. od+ile) as an array's text, "{1,2,3}".
inline QString tablicaLiczb(const QList<qint64> &ids, qsizetype od = 0, qsizetype ile = -1)
{
    const qsizetype koniec = ile < 0 ? ids.size() : std::min(ids.size(), od + ile);
    QString tablica;
    tablica.reserve((koniec - od) * 8 + 2);
    tablica += QLatin1Char('{');
    for (qsizetype i = od; i < koniec; ++i) {
        if (i > od)
            tablica += QLatin1Char(',');
        tablica += QString::number(ids.at(i));
    }
    tablica += QLatin1Char('}');
    return tablica;
}

// `tekst` as a quoted element of an array's text, after *tablica: a quote or a backslash in it
// escaped, so that no value ends the element or the array.
inline void elementTablicy(QStringView tekst, QString *tablica)
{
    *tablica += QLatin1Char('"');
    for (const QChar c : tekst) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            *tablica += QLatin1Char('\\');
        *tablica += c;
    }
    *tablica += QLatin1Char('"');
}

} // namespace core
