#include "core/Paths.h"

#include "core/CoreState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace core {

QString katalogProgramu()
{
    const QString fromEnv = qEnvironmentVariable("KOLVERA_KATALOG");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QStringList folderyDanychProgramu(const QString &podfolder)
{
    QStringList foldery;
    for (const QString &katalog : {state().KatalogProgramu, state().KatalogPlikuProgramu}) {
        if (katalog.isEmpty())
            continue;
        const QString folder = QDir::cleanPath(podfolder.isEmpty() ? katalog : katalog + QLatin1Char('/') + podfolder);
        if (!foldery.contains(folder))
            foldery << folder;
    }
    return foldery;
}

QString plikDanychProgramu(const QString &nazwa)
{
    for (const QString &folder : folderyDanychProgramu()) {
        const QString plik = QDir(folder).filePath(nazwa);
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
