#pragma once

#include <QString>

namespace core {

// The folder of the program file; KOLVERA_KATALOG names another folder for installations whose
// program folder is read-only, and for the tests.
QString katalogProgramu();

} // namespace core
