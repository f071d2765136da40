#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace core {

// The folder of the program file; KOLVERA_KATALOG names another folder for installations whose
// program folder is read-only, and for the tests.
QString katalogProgramu();

// Where the program's shipped read-only data (the map data, P3.bmp) are looked for, each with
// the subfolder appended: the program folder first, so that an operator's own copy there
// counts, then the folder of the program file when that is another one.
QStringList folderyDanychProgramu(const QString &podfolder = QString());
// The first of those folders holding the file; empty when none does.
QString plikDanychProgramu(const QString &nazwa);
// The folders for a message: native separators, one after another.
QString listaFolderow(const QStringList &foldery);

// A pattern of file names (anchored by the caller) compared as the file system compares names:
// letter case aside on Windows, exactly elsewhere, where "kolverap.db" is another file than
// "KolveraP.db" and may be someone else's.
QRegularExpression wzorNazwPlikow(const QString &pattern);

} // namespace core
