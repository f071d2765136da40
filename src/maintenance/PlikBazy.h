#pragma once

#include "maintenance/PlikZewnetrzny.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The local database file as a whole: its export into a folder, the import of another file in
// its place and its securing with the database password. Each action takes the file for this
// program alone first (the exclusive lock), works on it with the main connection closed, and
// leaves the main connection and the settings record open again, whatever the outcome.
namespace maintenance {

// The name under which an import keeps the current file: "Kolvera(<n + 1>).db", n the highest
// number of the names "Kolvera(<n>).db" among `names` (letter case aside), 0 when there is none.
QString nazwaKopiiImportu(const QStringList &names);

struct KontrolaPliku {
    bool ok = false;
    QString blad; // why the file is refused
    // The values it holds that entry would refuse or whose type does not fit their column, each
    // named as the windows show its row: a file is taken as it is, and the office told of them.
    QStringList wartosci;
    bool wiecejWartosci = false;
};

// Whether a file can serve as the main database: checked by otworzPlikZewnetrzny, the check of
// archives and data packages, with wymaganiaBazy(); the reason of a refusal in Polish.
KontrolaPliku sprawdzPlikBazy(const QString &path, bool tylkoZHaslem = false);

// The main connection and the settings record open again (and with them this program's shared
// lock on the file now in place).
void otworzPonownie();

// The export: the folder dialog (owned by `owner`), the copy of the main file into it under a
// temporary name and its rename into place, the closing message or the failure. True when the
// file was exported.
bool EksportujBaze(QWidget *owner);

// The import: the open-file dialog (owned by `owner`), the chosen file copied in beside the
// main file and checked, the current file kept as Kolvera(<n + 1>).db and the new one renamed
// into place; then the schema upgrade, the defaults and the options-password migration of the
// start-up. A refusal at any step changes nothing.
enum class WynikImportu { Anulowano, Odmowa, Zaimportowano };
WynikImportu ImportujBaze(QWidget *owner);

enum class WynikZabezpieczenia {
    Odmowa,       // the file was not free or the protected copy could not be built: untouched
    Nieudane,     // the exchange of the files failed: the old file is still the main one
    Zabezpieczono // the protected file is the main one
};

// The securing: the protected copy KolveraP.db built whole and checked, the unprotected file
// kept as _Kolvera.db, the protected file renamed into place; the question whether to delete
// _Kolvera.db; SD set. Kolvera.db is the old file, whole, until that rename.
WynikZabezpieczenia ZabezpieczBaze();

// Tests stop an action at a named step: the function is asked before each step and a true
// answer makes that step fail. Empty: no step fails.
void ustawPrzerwanieKroku(std::function<bool(const QString &krok)> przerwij);
bool przerwanyKrok(const QString &krok);

} // namespace maintenance
