#pragma once

#include <QVersionNumber>

namespace core
{

// The version of this build: the release's major and minor number and, as the revision, the
// number of commits in the history of its sources (cmake/WersjaProgramu.cmake), so that every
// later build is numbered higher. The package, the settings window, the schema version and the
// update check all take it from here.
QVersionNumber wersjaProgramu();

} // namespace core
