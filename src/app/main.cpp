/*
 * Entry point of the program. It sets the language and prepares the browser before the
 * QApplication exists. It then names the application, loads the Qt translations and registers the
 * SQLCipher driver. Next it plugs in the subsystems and hands the start-up to core::Main.
 */
#include "core/SqlCipherDriver.h"
#include "core/Startup.h"
#include "core/TlumaczeniaQt.h"
#include "app/Podsystemy.h"
#include "mainwindow/TransportForm.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    core::ustawJezykPolski();
    mainwindow::przygotujPrzegladarke();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kolvera"));
    QApplication::setApplicationName(QStringLiteral("Kolvera"));
    core::zaladujTlumaczeniaQt(&app);
    core::registerSqlCipherDriver();

    // The whole argument text as one string, as the start-up reads it.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    core::UslugiStartu uslugi;
    // The subsystems are plugged in before core::Main can show the main window.
    app::podlaczPodsystemy();
    uslugi.pokazOknoGlowne = [] { mainwindow::pokazTransportForm(); };
    // The event loop runs only when start-up ends at the main window; any other result exits with
    // 0.
    const core::WynikStartu wynik = core::Main(commandLine, uslugi);
    if (wynik == core::WynikStartu::OknoGlowne)
        return QApplication::exec();
    return 0;
}
