#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of its file and folder dialogs, the context menu of an edit box)
// in Polish, like the rest of the program.
namespace core
{

// Installs Qt's Polish translations into the application; false when they are not installed
// (the texts then stay in English).
bool zaladujTlumaczeniaQt(QCoreApplication *app);

} // namespace core
