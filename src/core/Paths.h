#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace core {

// The program's two folders, decided once at start from the folder of the program file.
struct FolderyProgramu {
    // Where the installation keeps its own files (the database, archives, packages, the key
    // mark, GIF, PTM, the operator's map additions).
    QString program;
    // Where its shipped read-only data stand (Mapa, P3.bmp).
    QString dane;
};

// KOLVERA_KATALOG, when set, names the program folder. Otherwise a program run from a folder of
// its own (a build, a copied folder) keeps its files there while it may write there, as it
// always did. An installed program (the program file in <prefix>/bin, its data in
// <prefix>/share/kolvera) and one whose folder it may not write keep them in the user's data
// folder of the program instead: a system folder never gets a database, not even from root.
FolderyProgramu folderyProgramu(const QString &folderPlikuProgramu);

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
