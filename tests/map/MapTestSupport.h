#pragma once

// Helpers of the map tests: the shipped map data, a test's own settings store and folder, and
// small GeoNames files written by the tests.

#include "TestEnvironment.h"
#include "core/CoreState.h"
#include "mainwindow/MainState.h"
#include "map/MapState.h"
#include "map/MapaForm.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace maptest
{

// The map data as the build puts it beside the program file.
inline QString shippedDataFolder()
{
    return QStringLiteral(KOLVERA_BINARY_DIR "/Mapa");
}

// A test case's own folder and settings store, with the program's locale: the common test
// environment of the program.
class Sandbox
{
public:
    QString path(const QString &name) const { return m_env.path(name); }
    QString dir() const { return m_env.dir(); }

    // A map folder of the test's own holding the shipped files.
    QString copyOfShippedData(const QString &name = QStringLiteral("Mapa")) const
    {
        const QString target = path(name);
        QDir().mkpath(target);
        const QDir source(shippedDataFolder());
        for (const QString &f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), QDir(target).filePath(f));
        return target;
    }

private:
    TestEnvironment m_env;
};

// The shipped map data and the parcels' pushpin symbol in a test's program folder, for the map
// window the test loads.
inline void daneMapy(const TestEnvironment &env)
{
    QFile::link(shippedDataFolder(), env.path(QStringLiteral("Mapa")));
    QFile::copy(QStringLiteral(KOLVERA_SOURCE_DIR "/data/P3.bmp"), env.path(QStringLiteral("P3.bmp")));
}

// Unloads the map window a test loaded and forgets the map's hooks and state.
inline void zamknijMape()
{
    mainwindow::mainState().Zamykanie = true;
    delete map::mapState().okno.data();
    core::state().mapaWspoldzieliEkran = {};
    core::state().zamknijMape = {};
    map::resetMapState();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One line of a GeoNames place dump (19 tab-separated columns).
inline QString dumpLine(int id, const QString &name, const QString &alternates, double lat,
                        double lon, const QString &featureCode, const QString &country,
                        const QString &admin1, const QString &admin2, int population)
{
    return QStringList{QString::number(id),
                       name,
                       name,
                       alternates,
                       QString::number(lat, 'f', 5),
                       QString::number(lon, 'f', 5),
                       QStringLiteral("P"),
                       featureCode,
                       country,
                       QString(),
                       admin1,
                       admin2,
                       QString(),
                       QString(),
                       QString::number(population),
                       QString(),
                       QStringLiteral("250"),
                       QStringLiteral("Europe/Warsaw"),
                       QStringLiteral("2024-01-01")}
        .join(QLatin1Char('\t'));
}

// One line of a GeoNames postal-code file (12 tab-separated columns).
inline QString postalLine(const QString &country, const QString &code, const QString &place,
                          const QString &region, double lat, double lon)
{
    return QStringList{country,
                       code,
                       place,
                       region,
                       QString(),
                       QString(),
                       QString(),
                       QString(),
                       QString(),
                       QString::number(lat, 'f', 4),
                       QString::number(lon, 'f', 4),
                       QStringLiteral("4")}
        .join(QLatin1Char('\t'));
}

} // namespace maptest
