#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/SqlCipherDriver.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kolvera"));
    QApplication::setApplicationName(QStringLiteral("Kolvera"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    core::registerSqlCipherDriver();

    auto &s = core::state();
    s.KatalogProgramu = core::katalogProgramu();
    s.KatalogDanych = s.KatalogProgramu;
    s.TypBazy = 1;
    core::OpenBaza(0);
    core::UpgradeBaza();
    core::UstawDomyslne();
    return 0;
}
