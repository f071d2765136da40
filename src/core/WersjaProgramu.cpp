#include "core/WersjaProgramu.h"

// Written by the build into its own folder, rewritten only when the version changes.
#include "WersjaKompilacji.h"

namespace core
{

QVersionNumber wersjaProgramu()
{
    return QVersionNumber::fromString(QStringLiteral(KOLVERA_WERSJA));
}

} // namespace core
