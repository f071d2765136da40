/*
 * Builds the names of map and GPX files from what the map shows, keeps paths inside the program's
 * PTM folder, and checks names the user types.
 */
#include "map/PlikiMapy.h"

#include "mainwindow/NazwyStron.h"

#include <QDir>
#include <QFileInfo>

namespace map
{

QString nazwaPlikuMapy(const ZawartoscMapy &mapa, const QString &rozszerzenie)
{
    QString poczatek, etap;
    // Modes 5 to 9 name their stages in the order 1, 3, 2, 4, 2+3, not in mode order. Mode 3 with
    // "gpx" gives the return date followed by "Etap3.gpx".
    switch (mapa.TrybMapy) {
    case 1: poczatek = mapa.dataWyjazdu; etap = QStringLiteral("Etap1"); break;
    case 2: poczatek = mapa.dataWyjazdu; etap = QStringLiteral("Etap2"); break;
    case 3: poczatek = mapa.dataPowrotu; etap = QStringLiteral("Etap3"); break;
    case 4: poczatek = mapa.dataPowrotu; etap = QStringLiteral("Etap4"); break;
    case 5: etap = QStringLiteral("Etap1"); break;
    case 6: etap = QStringLiteral("Etap3"); break;
    case 7: etap = QStringLiteral("Etap2"); break;
    case 8: etap = QStringLiteral("Etap4"); break;
    case 9: etap = QStringLiteral("Etap2+3"); break;
    default: return {};
    }
    // For modes 5 to 9 the prefix is the label made safe, or nothing, followed by the stop-order
    // date.
    if (mapa.TrybMapy >= 5) {
        // A label may hold anything a vehicle's label holds, "/" and ".." too.
        const QString etykieta =
            mapa.etykieta.isEmpty() ? QString() : mainwindow::bezpiecznaNazwaPliku(mapa.etykieta);
        poczatek = etykieta + mapa.dataKolejnosci;
    }
    return poczatek + etap + QLatin1Char('.') + rozszerzenie;
}

QString sciezkaWPTM(const QString &katalogProgramu, const QString &nazwa)
{
    if (nazwa.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(QDir(katalogProgramu).absoluteFilePath(QStringLiteral("PTM")));
    const QString sciezka = QDir::cleanPath(folder + QLatin1Char('/') + nazwa);
    // The cleaned path's parent must be exactly the PTM folder, so ".." and subfolders are
    // refused. A name that cleans to the folder itself has another parent and is refused too.
    if (QFileInfo(sciezka).absolutePath() != folder || QFileInfo(sciezka).fileName().isEmpty())
        return {};
    return sciezka;
}

QString bladNazwyMapy(const QString &nazwa)
{
    // The first character in test order is reported, not the first one in the name: "a*b?" reports
    // '?'.
    for (const QChar znak : {QLatin1Char('?'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('*')})
        if (nazwa.contains(znak))
            return QStringLiteral(" W nazwie zastosowano niedozwolony znak '%1' - Zmień nazwę !")
                .arg(znak);
    return {};
}

} // namespace map
