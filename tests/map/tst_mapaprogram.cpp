// The map window in the program: the main window loads, places and closes it, and the message
// dialogs hide it while they are open on a shared screen.
#include "../mainwindow/MainWindowTestSupport.h"
#include "MapTestSupport.h"

#include "core/Settings.h"
#include "app/Podsystemy.h"
#include "map/MapState.h"
#include "map/MapaForm.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace mainwindow;

class TestMapaProgram : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        mainState().Zamykanie = true;
        delete map::mapState().okno.data();
        map::resetMapState();
        core::state().mapaWspoldzieliEkran = {};
        core::state().zamknijMape = {};
    }

    void theMapWindowOpensBesideTheMainWindowAndClosesWithIt()
    {
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        QVERIFY(QFile::link(maptest::shippedDataFolder(), f.env.path(QStringLiteral("Mapa"))));
        QVERIFY(QFile::copy(QStringLiteral(KOLVERA_SOURCE_DIR "/data/P3.bmp"),
                            f.env.path(QStringLiteral("P3.bmp"))));
        core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Szukanie"), QStringLiteral("1"));
        app::podlaczPodsystemy();
        rozszerzenia().ZakonczProgram = [] {};
        core::state().JestDrugiMonitor = false;
        TransportForm w;
        w.Form_Load();
        QVERIFY(mainState().MapaAktywna);
        map::MapaForm *okno = map::mapState().okno;
        QVERIFY(okno);
        QVERIFY(okno->isVisible());
        QCOMPARE(okno->TrybAutomatyczny, 1);
        // One screen: the lower right quarter of it.
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(okno->geometry().topLeft(), QPoint(g.width() / 2, g.height() / 2));
        QCOMPARE(f.env.host().messageTexts().filter(QStringLiteral("Nie wykryto drugiego monitora.")).size(),
                 1);
        QVERIFY(f.env.host().messageTexts().filter(QStringLiteral("P3.bmp")).isEmpty());

        // A message on the shared screen shows above the map window (the dialog host asks this
        // hook for every message).
        QVERIFY(core::state().mapaWspoldzieliEkran());
        core::state().JestDrugiMonitor = true;
        QVERIFY(!core::state().mapaWspoldzieliEkran());
        core::state().JestDrugiMonitor = false;

        // The window refuses to close until the program closes.
        QVERIFY(!okno->close());
        okno->XPButton7->click();
        f.env.host().answerYes(); // end the program
        f.env.host().answerNo();  // no archive copy
        QVERIFY(w.close());
        QVERIFY(!map::mapState().okno);
        QCOMPARE(core::readSetting(QStringLiteral("Baza"), QStringLiteral("Szukanie")).toString(),
                 QStringLiteral("0"));
    }

    void withoutMapDataTheProgramSaysSo()
    {
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        app::podlaczPodsystemy();
        rozszerzenia().ZakonczProgram = [] {};
        core::state().JestDrugiMonitor = false;
        TransportForm w;
        w.Form_Load();
        QVERIFY(!mainState().MapaAktywna);
        QVERIFY(!map::mapState().okno);
        QVERIFY(core::state().JestDrugiMonitor);
        const QStringList said = f.env.host().messageTexts().filter(QStringLiteral("Nie wykryto danych mapy."));
        QCOMPARE(said.size(), 1);
        // Where the map data belong: the folders looked in.
        QVERIFY2(said[0].contains(QStringLiteral("w folderach: ") +
                                  QDir::toNativeSeparators(f.env.path(QStringLiteral("Mapa")))),
                 qPrintable(said[0]));
        QVERIFY(said[0].endsWith(QStringLiteral("KolveraMap będzie pracował wyłącznie w trybie BAZA DANYCH.")));
        // No map window to hide behind a message.
        QVERIFY(!core::state().mapaWspoldzieliEkran());
    }
};

QTEST_MAIN(TestMapaProgram)
#include "tst_mapaprogram.moc"
