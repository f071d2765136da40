/*
 * Classifies a failed statement from the SQLite engine or a server and turns it into what the
 * operator reads. A failure counts as another desk's hold when it matches the busy sentence, a
 * deadlock number or a busy-row number; bladZapytania then puts the busy sentence in place of the
 * engine's text. tekstBledu and liniaOpisuBledu pass that sentence through without the number or
 * "Opis błędu: " prefix. All of them work from BladBazy's number and text.
 */
#include "core/BladBazy.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace core
{

QString tekstZajetejBazy()
{
    return QStringLiteral("Baza danych jest zajęta przez inne stanowisko. Spróbuj ponownie "
                          "później.");
}

bool zajetyPlik(int kod)
{
    // The low byte of an extended code is its primary code: 261 & 0xff gives 5, so it counts as
    // busy.
    const int glowny = kod & 0xff;
    return glowny == 5 || glowny == 6;
}

namespace
{

// Whether one of the numbers in `numer` is one of `kody`: an ODBC driver gives the numbers of
// all the records of a failure joined by ";".
bool jedenZ(const QString &numer, std::initializer_list<QLatin1String> kody)
{
    // Empty parts and spaces are dropped, so "40P01; 1205;" yields "40P01" and "1205".
    const QStringList numery = numer.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::any_of(numery.cbegin(), numery.cend(), [&kody](const QString &n) {
        const QString t = n.trimmed();
        return std::any_of(kody.begin(), kody.end(), [&t](QLatin1String k) { return t == k; });
    });
}

} // namespace

bool zakleszczenie(const QString &numer)
{
    return jedenZ(numer, {QLatin1String("40P01"), QLatin1String("1205")});
}

bool zajetyWiersz(const QString &numer)
{
    return jedenZ(numer, {QLatin1String("55P03"), QLatin1String("40001"), QLatin1String("1222"),
                          QLatin1String("3960")});
}

bool zajetaBaza(const BladBazy &b)
{
    // The startsWith test also matches a description that bladZapytania has already replaced, so a
    // result classified once still counts as busy.
    return b.opis.startsWith(tekstZajetejBazy()) || zakleszczenie(b.numer) || zajetyWiersz(b.numer);
}

BladBazy bladZapytania(const QSqlError &e)
{
    const QString numer = e.nativeErrorCode();
    // An engine that gives no native code still yields a number to show, "0".
    BladBazy b{false, numer.isEmpty() ? QStringLiteral("0") : numer, e.text()};
    if (zajetaBaza(b))
        b.opis = tekstZajetejBazy();
    return b;
}

QString opisBledu(const QSqlError &e, const QString &gdyBrak)
{
    const QString opis = bladZapytania(e).opis;
    return opis.isEmpty() ? gdyBrak : opis;
}

QString tekstBledu(const BladBazy &b, const QString &naglowek)
{
    if (zajetaBaza(b))
        return tekstZajetejBazy();
    const QString tekst = QStringLiteral("Numer błędu: ") + b.numer + QChar(13) +
                          QStringLiteral("Opis błędu: ") + b.opis;
    // With a heading the text has three lines: the heading, then the number line, then the
    // description line, each ended by a carriage return.
    return naglowek.isEmpty() ? tekst : naglowek + QChar(13) + tekst;
}

QString liniaOpisuBledu(const QString &opis)
{
    if (opis.startsWith(tekstZajetejBazy()))
        return opis;
    return QStringLiteral("Opis błędu: ") + opis;
}

} // namespace core
