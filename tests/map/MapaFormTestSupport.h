#pragma once

// A map window over the shipped map data in a test's own program folder, with fresh map and
// main-window state and the program's procedures of the map wired in.

#include "MapTestSupport.h"

#include "core/CoreState.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "map/MapControl.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"

#include <QFile>
#include <QSqlField>
#include <QSqlRecord>

#include <memory>

class MapaFixture
{
public:
    // withData false: the program folder has no map data.
    explicit MapaFixture(bool withData = true, bool withSymbol = true)
    {
        map::resetMapState();
        mainwindow::resetMainState();
        mainwindow::resetRozszerzenia();
        if (withData)
            QFile::link(maptest::shippedDataFolder(), env.path(QStringLiteral("Mapa")));
        if (withSymbol)
            QFile::copy(QStringLiteral(KOLVERA_SOURCE_DIR "/data/P3.bmp"),
                        env.path(QStringLiteral("P3.bmp")));
        map::podlaczMape();
        setPrecision(QVariant(2));
    }
    ~MapaFixture()
    {
        mainwindow::mainState().Zamykanie = true;
        delete map::mapState().okno.data();
        core::state().mapaWspoldzieliEkran = {};
        core::state().zamknijMape = {};
        mainwindow::resetRozszerzenia();
        mainwindow::resetMainState();
        map::resetMapState();
    }

    // Loads the map window as the main window does; the window, or nullptr when it failed.
    map::MapaForm *load()
    {
        const auto &r = mainwindow::rozszerzenia();
        if (!r.ChecForMapPoin() || !map::zaladujOknoMapy())
            return nullptr;
        mainwindow::mainState().MapaAktywna = true;
        return map::mapState().okno;
    }

    // The search precision of the settings record (column MapPoint); a null value: none set.
    static void setPrecision(const QVariant &value)
    {
        QSqlRecord rec;
        QSqlField f(QStringLiteral("MapPoint"), QMetaType(QMetaType::QString));
        f.setValue(value);
        rec.append(f);
        mainwindow::mainState().RsUstawienia = rec;
    }

    TestEnvironment env;
};
