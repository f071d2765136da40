#include "core/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace core {

QString katalogProgramu()
{
    const QString fromEnv = qEnvironmentVariable("KOLVERA_KATALOG");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace core
