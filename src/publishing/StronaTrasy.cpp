#include "publishing/StronaTrasy.h"

#include "core/CoreState.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace publishing
{

namespace
{

// Escaped for the text of an element and for an attribute in single quotes.
QString htmlTekst(const QString &t)
{
    QString wynik;
    wynik.reserve(t.size());
    for (const QChar c : t) {
        switch (c.unicode()) {
        case '&':
            wynik += QStringLiteral("&amp;");
            break;
        case '<':
            wynik += QStringLiteral("&lt;");
            break;
        case '>':
            wynik += QStringLiteral("&gt;");
            break;
        case '"':
            wynik += QStringLiteral("&quot;");
            break;
        case '\'':
            wynik += QStringLiteral("&#39;");
            break;
        default:
            wynik += c;
        }
    }
    return wynik;
}

// The picture's name as a relative address: a '#' or '%' of the name would otherwise end it or
// start an escape. Brackets stay, as in the page's own address.
QString adresObrazu(const QString &nazwa)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(nazwa, "()"));
}

} // namespace

QString katalogStron()
{
    return QDir(core::state().KatalogProgramu).filePath(QStringLiteral("GIF"));
}

QByteArray tekstStrony(const QString &DlaKogo)
{
    const QString nazwa = htmlTekst(DlaKogo);
    const QStringList linie{
        QStringLiteral("<!DOCTYPE html PUBLIC '-//W3C//DTD HTML 4.01//EN' "
                       "'http://www.w3.org/TR/html4/strict.dtd'>"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv='content-type' content='text/html; charset=utf-8'>"),
        QStringLiteral("<title>Trasa dla: ") + nazwa + QStringLiteral("</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<img src='") + adresObrazu(DlaKogo) + QStringLiteral(".gif'>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>")};
    return (linie.join(QChar(13)) + QStringLiteral("\r\n")).toUtf8();
}

bool CreateHTML(const QString &DlaKogo, QString *blad)
{
    QDir().mkpath(katalogStron());
    QSaveFile plik(QDir(katalogStron()).filePath(DlaKogo + QStringLiteral(".html")));
    const QByteArray tresc = tekstStrony(DlaKogo);
    if (plik.open(QIODevice::WriteOnly) && plik.write(tresc) == tresc.size() && plik.commit())
        return true;
    if (blad)
        *blad = plik.errorString();
    return false;
}

} // namespace publishing
