/*
 * Builds route page file names and addresses from vehicle labels, and the maker's page addresses
 * from hosts in the settings store. A label passes through letter folding, then file-name
 * cleaning, then percent-encoding. Publishing and the web tab therefore get the same name.
 */
#include "mainwindow/NazwyStron.h"

#include "core/Settings.h"

#include <QUrl>

namespace mainwindow
{

namespace
{
const QString kSekcja = QStringLiteral("Internet");
const QString kDomyslnyHost = QStringLiteral("www.kolvera.pl");

QString hostZUstawien(const QString &key, const QString &domyslny = kDomyslnyHost)
{
    QString host = core::readSetting(kSekcja, key, domyslny).toString().trimmed();
    // A stored address with a scheme or a trailing slash still names the same host.
    const int scheme = static_cast<int>(host.indexOf(QLatin1String("://")));
    if (scheme >= 0)
        host = host.mid(scheme + 3);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}
} // namespace

QString ZmienPolskieZnaki(const QString &CiagWe)
{
    static const QString z = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString na = QStringLiteral("acelnoszzACELNOSZZ");
    QString wynik;
    wynik.reserve(CiagWe.size());
    for (const QChar c : CiagWe) {
        // The two strings pair letters by position, so each Polish letter found at index i becomes
        // the letter at i.
        const qsizetype i = z.indexOf(c);
        wynik.append(i >= 0 ? na.at(i) : c);
    }
    return wynik;
}

QString bezpiecznaNazwaPliku(const QString &text)
{
    static const QString zakazane = QStringLiteral("/\\<>:\"|?*");
    QString wynik;
    wynik.reserve(text.size());
    for (const QChar c : text) {
        if (zakazane.contains(c) || c.unicode() < 32 || c.unicode() == 127 ||
            c.category() == QChar::Other_Control)
            wynik.append(QLatin1Char('_'));
        else
            wynik.append(c);
    }
    // Replaced left to right without overlap: "a/b..c" gives "a_b_c", and "..." gives "_.".
    while (wynik.contains(QLatin1String("..")))
        wynik.replace(QLatin1String(".."), QLatin1String("_"));
    if (wynik.isEmpty())
        wynik = QStringLiteral("_");
    return wynik;
}

QString nazwaStronyTrasy(const QString &etykieta)
{
    QString nazwa = bezpiecznaNazwaPliku(ZmienPolskieZnaki(etykieta));
    // A name starting with a dot would be a hidden file here and on the server.
    if (nazwa.startsWith(QLatin1Char('.')))
        nazwa[0] = QLatin1Char('_');
    return nazwa;
}

QString poczatekAdresuStron(const QString &serwerFTP, const QString &katalogWWW)
{
    const qsizetype kropka = serwerFTP.indexOf(QLatin1Char('.'));
    const QString host = kropka >= 0 ? serwerFTP.mid(kropka + 1) : serwerFTP;
    return QStringLiteral("http://www.") + host + katalogWWW + QLatin1Char('/');
}

QString adresStronyTrasy(const QString &poczatek, const QString &etykieta)
{
    // Blanks become %20 and brackets stay, so "Bus (A)" becomes "Bus%20(A).html"; the encoded
    // result is ASCII, so reading it as Latin-1 loses nothing.
    const QByteArray nazwa = QUrl::toPercentEncoding(nazwaStronyTrasy(etykieta), "()");
    return poczatek + QString::fromLatin1(nazwa) + QStringLiteral(".html");
}

QString adresStronyDomowej()
{
    const QString host = hostZUstawien(QStringLiteral("StronaDomowa"));
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + QLatin1Char('/');
}

QString hostAktualizacji()
{
    // The fallback is already stripped of scheme and slashes, as is the default home host behind
    // it.
    return hostZUstawien(QStringLiteral("SerwerAktualizacji"),
                         hostZUstawien(QStringLiteral("StronaDomowa")));
}

QString adresStronySponsora(int n)
{
    const QString host = hostZUstawien(QStringLiteral("SerwerSponsorow"));
    if (host.isEmpty())
        return QString();
    return QStringLiteral("https://") + host + QStringLiteral("/media/S%1.html").arg(n);
}

} // namespace mainwindow
