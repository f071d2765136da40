#include "core/TlumaczeniaQt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QPair>
#include <QLocale>
#include <QTranslator>

namespace core
{

bool zaladujTlumaczeniaQt(QCoreApplication *app)
{
    if (!app)
        return false;
    auto *tlumacz = new QTranslator(app);
    if (!tlumacz->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tlumacz;
        return false;
    }
    return QCoreApplication::installTranslator(tlumacz);
}

void ustawJezykPolski()
{
    // Qt's file dialog formats dates with the system's language, which Qt reads from these
    // variables once, at its first use. The programs this one starts (the print commands) keep
    // the desk's own settings: the variables go back once Qt has read them.
    const char *zmienne[] = {"LC_ALL", "LC_TIME", "LANG"};
    QList<QPair<bool, QByteArray>> bylo;
    for (const char *z : zmienne) {
        bylo.append({qEnvironmentVariableIsSet(z), qgetenv(z)});
        qputenv(z, QByteArrayLiteral("pl_PL.UTF-8"));
    }
    QLocale::system();
    for (int i = 0; i < bylo.size(); ++i) {
        if (bylo.at(i).first)
            qputenv(zmienne[i], bylo.at(i).second);
        else
            qunsetenv(zmienne[i]);
    }
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

} // namespace core
