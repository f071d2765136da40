#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of its file and folder dialogs, the context menu of an edit box)
// in Polish, like the rest of the program.
namespace core
{

// Installs Qt's Polish translations into the application; false when they are not installed
// (the texts then stay in English).
bool zaladujTlumaczeniaQt(QCoreApplication *app);

// Makes Polish the program's language, also where Qt asks the system (the dates in its file
// dialog). Call it first in main, before the application object is made.
void ustawJezykPolski();

} // namespace core
