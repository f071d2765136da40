/*
 * Works out where the program keeps its files and where its shipped data lie, and finds data files
 * in those places. folderyProgramu runs once with the folder of the program file. The other
 * functions read the two folders back from state(), so they give results only after those folders
 * are stored there.
 */
#include "core/Paths.h"

#include "core/CoreState.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace core {

namespace
{

// Written by the build: the installed data folder as seen from the installed program file.
#ifndef KOLVERA_DANE_INSTALACJI
#define KOLVERA_DANE_INSTALACJI "../share/kolvera"
#endif

// Tried, not judged from the permission bits: root passes those everywhere, a read-only mount
// does not show in them. The probe is removed at once.
bool moznaPisac(const QString &folder)
{
    // The X's are replaced by a unique suffix, and open creates the file. The file is removed when
    // proba goes out of scope.
    QTemporaryFile proba(QDir(folder).filePath(QStringLiteral(".kolvera-proba-XXXXXX")));
    return proba.open();
}

} // namespace

FolderyProgramu folderyProgramu(const QString &folderPlikuProgramu)
{
    FolderyProgramu f;
    const QString plikProgramu = QDir(folderPlikuProgramu).absolutePath();
    // cleanPath resolves the "..": /usr/bin with "/../share/kolvera" becomes /usr/share/kolvera.
    const QString zainstalowane =
        QDir::cleanPath(plikProgramu + QStringLiteral("/" KOLVERA_DANE_INSTALACJI));
    // The program counts as installed only if that data folder exists.
    const bool zainstalowany = QFileInfo(zainstalowane).isDir();
    f.dane = zainstalowany ? zainstalowane : plikProgramu;

    // The variable wins even for an installed program, and its folder is not tested for writing.
    const QString fromEnv = qEnvironmentVariable("KOLVERA_KATALOG");
    if (!fromEnv.isEmpty())
        f.program = QDir(fromEnv).absolutePath();
    else if (!zainstalowany && moznaPisac(plikProgramu))
        f.program = plikProgramu;
    else
        f.program = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return f;
}

QStringList folderyDanychProgramu(const QString &podfolder)
{
    QStringList foldery;
    // The program folder comes first. Empty folders are skipped.
    for (const QString &katalog : {state().KatalogProgramu, state().KatalogPlikuProgramu}) {
        if (katalog.isEmpty())
            continue;
        const QString folder = QDir::cleanPath(podfolder.isEmpty() ? katalog : katalog + QLatin1Char('/') + podfolder);
        // Two settings that lead to the same cleaned path give a single entry.
        if (!foldery.contains(folder))
            foldery << folder;
    }
    return foldery;
}

QString plikDanychProgramu(const QString &nazwa)
{
    for (const QString &folder : folderyDanychProgramu()) {
        const QString plik = QDir(folder).filePath(nazwa);
        // isFile skips a folder that happens to have the name.
        if (QFileInfo(plik).isFile())
            return plik;
    }
    return QString();
}

QString listaFolderow(const QStringList &foldery)
{
    QStringList lista;
    for (const QString &f : foldery)
        lista << QDir::toNativeSeparators(f);
    return lista.join(QStringLiteral("; "));
}

QRegularExpression wzorNazwPlikow(const QString &pattern)
{
#ifdef Q_OS_WIN
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
#else
    return QRegularExpression(pattern);
#endif
}

} // namespace core
