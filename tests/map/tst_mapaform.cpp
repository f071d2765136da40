// The map window: its load, the refused close, the pointing mode kept between runs, the panels,
// its placement by the main window, and the menu "Plik" of map files.
#include "MapaFormTestSupport.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "core/Twips.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapaPomoc.h"
#include "map/PlikiMapy.h"
#include "map/ZapiszJakoForm.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

using namespace map;

namespace
{

// Counts the keys that reach a control.
class KeyCounter : public QObject
{
public:
    // Counts only Escape presses and returns false, so the key still goes on to the control; the
    // Esc test needs this to show that hiding the panels does not swallow the key the focused box
    // gets.
    int escapes = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++escapes;
        return false;
    }
};

// Simulates dropping a panel on a widget by sending a drag-enter and then a drop. Both carry the
// panel's name under the map control's panel MIME type. sendEvent delivers them at once, so any
// move is finished when this returns. The MIME object on the stack outlives both events because
// they are sent within this scope.
void dropPanel(QWidget *target, const QByteArray &panel, const QPoint &at)
{
    QMimeData mime;
    mime.setData(QLatin1String(MapControl::kPanelMimeType), panel);
    // The enter goes first, as in a real drag, and proposes the same move action as the drop.
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

class TestMapaForm : public QObject
{
    Q_OBJECT
private:
    // Owns the test environment, its scripted dialog host and the loaded window. It is built anew
    // in init and dropped in cleanup, so each test starts from a freshly loaded map window and its
    // own folders.
    std::unique_ptr<MapaFixture> m_fx;
    // Not owned. After a test resets m_fx it must take the new fixture's load result before it is
    // used again.
    MapaForm *m_okno = nullptr;
    // Tests read the messages and file requests this host recorded, and queue file-dialog answers
    // on it.
    ScriptedDialogHost &host() { return m_fx->env.host(); }
    // With the default empty name, QDir::filePath returns the PTM folder itself, so ptm() is the
    // folder and ptm("x") is a file in it.
    QString ptm(const QString &name = QString()) const
    {
        return QDir(m_fx->env.path(QStringLiteral("PTM"))).filePath(name);
    }
    // Answers the next name dialog with a script run while it is "open".
    void whenAskedForAName(std::function<void(ZapiszJakoForm &)> script)
    {
        // Replaces the map state's modal display hook so that no modal loop runs. The dialog is
        // shown and the script acts on it at once, so its clicks and typing happen while the
        // dialog counts as open. The cast requires the next dialog to be a ZapiszJakoForm.
        mapState().pokazModalnie = [script](QDialog &d) {
            d.show();
            script(static_cast<ZapiszJakoForm &>(d));
        };
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<MapaFixture>();
        // The PTM folder must exist before the load, since the saving tests list its files.
        QVERIFY(QDir().mkpath(m_fx->env.path(QStringLiteral("PTM"))));
        m_okno = m_fx->load();
        QVERIFY(m_okno);
        // Messages from the load are dropped so each test sees only the ones it causes; the tests
        // that check load messages build a fixture of their own and load again.
        host().messages.clear();
    }
    void cleanup()
    {
        // An empty clock undoes the fixed date set by the save-as test, so it does not carry into
        // the next test.
        core::setClock({});
        m_fx.reset();
    }

    void loadPreparesTheMapAndThePanels()
    {
        QCOMPARE(m_okno->windowTitle(), QStringLiteral("Mapa Europy"));
        // After a plain load the shared result flag is still -1, the value no dialog has answered
        // yet.
        QCOMPARE(core::state().WynikOK, -1);
        QVERIFY(m_okno->MP->ActiveMap()->showsEurope());
        // Toolbars 1, 2 and 4 show and 3 is hidden; items are counted from 1, as Item(Count())
        // being the last symbol below also shows.
        for (int i : {1, 2, 4})
            QVERIFY(m_okno->MP->Toolbars()->Item(i)->Visible());
        QVERIFY(!m_okno->MP->Toolbars()->Item(3)->Visible());
        // The parcels' symbol is the map's last symbol.
        const MapSymbols *s = m_okno->MP->ActiveMap()->Symbols();
        QCOMPARE(s->Item(s->Count())->Name(), QStringLiteral("P3.bmp"));
        for (QWidget *p : {m_okno->Picture1, m_okno->Picture2, m_okno->Picture3})
            QVERIFY(p->isHidden());
        // Four modes, so the last one is at index 3.
        QCOMPARE(m_okno->XPCombo2->count(), 4);
        QCOMPARE(m_okno->XPCombo2->itemText(3), QStringLiteral("4. Do najbliższego"));
        QCOMPARE(m_okno->TrybAutomatyczny, 0);
        QVERIFY(m_okno->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_okno->testAttribute(Qt::WA_ShowWithoutActivating));
        // Separators are turned into "-" so the whole menu, its order included, is compared as one
        // list.
        QStringList menu;
        for (QAction *a : m_okno->findChild<QMenu *>(QStringLiteral("MenPlik"))->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu, (QStringList{"Zapisz", "Zapisz jako", "-", "Export GPX", "Export GPX jako",
                                    "-", "Drukuj", "-", "Wczytaj"}));
    }

    void withoutThePushpinPictureTheMapStaysUsable()
    {
        // The old fixture goes first, so its window and folders are gone before the new one is
        // built.
        m_fx.reset();
        m_fx = std::make_unique<MapaFixture>(true, false);
        m_okno = m_fx->load();
        QVERIFY(m_okno);
        // With the second fixture flag false, the load gives exactly one message, which names
        // P3.bmp, yet still returns a window and leaves the result flag at -1.
        QCOMPARE(host().messages.size(), 1);
        QVERIFY2(host().messages[0].text.contains(QStringLiteral("P3.bmp")),
                 qPrintable(host().messages[0].text));
        QCOMPARE(host().messages[0].icon, 16);
        QCOMPARE(core::state().WynikOK, -1);
        // Parcels then get the last symbol there is.
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QString(),
                             QStringLiteral("P"))
                    .ok);
    }

    // With no map data, the check made from the main window fails, no window is loaded and the map
    // state keeps no window.
    void withoutMapDataThereIsNoWindow()
    {
        m_fx.reset();
        m_fx = std::make_unique<MapaFixture>(false);
        QVERIFY(!mainwindow::rozszerzenia().ChecForMapPoin());
        QVERIFY(!zaladujOknoMapy());
        QVERIFY(!mapState().okno);
    }

    // KOLVERA_KATALOG names a program folder without the shipped data: they are found beside
    // the program file, and an operator's file in the program folder's map folder still adds
    // its places.
    void theShippedDataStandBesideTheProgramFile()
    {
        m_fx.reset();
        m_fx = std::make_unique<MapaFixture>(false, false);
        // Acts as the program's folder: the shipped data are linked into it as "Mapa" and P3.bmp
        // is copied next to it.
        QTemporaryDir programFile;
        QVERIFY(QFile::link(maptest::shippedDataFolder(), QDir(programFile.path()).filePath(QStringLiteral("Mapa"))));
        QVERIFY(QFile::copy(QStringLiteral(KOLVERA_SOURCE_DIR "/data/P3.bmp"),
                            QDir(programFile.path()).filePath(QStringLiteral("P3.bmp"))));
        // Points the program folder at the temporary one, so the shipped data are looked for there
        // and not in the environment.
        core::state().KatalogPlikuProgramu = programFile.path();
        QVERIFY(QDir().mkpath(m_fx->env.path(QStringLiteral("Mapa"))));
        // One dump line with a newline, written as UTF-8, in the operator's Mapa folder; the place
        // must be found after the load next to the shipped places.
        QVERIFY(maptest::writeFile(
            QDir(m_fx->env.path(QStringLiteral("Mapa"))).filePath(QStringLiteral("PL.txt")),
            (maptest::dumpLine(9000004, QStringLiteral("Zielona Dolinka"), QString(), 50.12, 19.80,
                               QStringLiteral("PPL"), QStringLiteral("PL"), QStringLiteral("77"),
                               QStringLiteral("1206"), 120) +
             QLatin1Char('\n'))
                .toUtf8()));

        m_okno = m_fx->load();
        QVERIFY(m_okno);
        QVERIFY2(host().messages.isEmpty(), qPrintable(host().messages.value(0).text));
        const MapSymbols *s = m_okno->MP->ActiveMap()->Symbols();
        QCOMPARE(s->Item(s->Count())->Name(), QStringLiteral("P3.bmp"));
        const auto *data = m_okno->MP->ActiveMap()->data();
        // The operator's folder and the shipped folder are kept apart: the first is the
        // environment's Mapa, the second the program folder's Mapa.
        QCOMPARE(data->folder(), QDir(m_fx->env.path(QStringLiteral("Mapa"))).absolutePath());
        QCOMPARE(data->shippedFolder(), QDir(programFile.path()).filePath(QStringLiteral("Mapa")));
        QVERIFY(!data->gazetteer().findPlace(QStringLiteral("Zielona Dolinka")).isEmpty());
        QVERIFY(!data->gazetteer().findPlace(QStringLiteral("Kraków")).isEmpty());
    }

    // Nowhere to be found: the messages name the folders looked in.
    void missingShippedDataNameTheFoldersLookedIn()
    {
        m_fx.reset();
        m_fx = std::make_unique<MapaFixture>(false, false);
        QTemporaryDir programFile;
        core::state().KatalogPlikuProgramu = programFile.path();
        // The expected list gives the environment's Mapa first, then the program folder's Mapa, in
        // native separators and joined by "; ".
        const QString folders = QDir::toNativeSeparators(m_fx->env.path(QStringLiteral("Mapa"))) +
                                QStringLiteral("; ") +
                                QDir::toNativeSeparators(QDir(programFile.path()).filePath(QStringLiteral("Mapa")));
        QVERIFY(!mainwindow::rozszerzenia().ChecForMapPoin());
        QVERIFY2(mainwindow::mainState().BrakMapy.contains(folders),
                 qPrintable(mainwindow::mainState().BrakMapy));

        // The map data beside the program file, the pushpin picture nowhere.
        QVERIFY(QFile::link(maptest::shippedDataFolder(), QDir(programFile.path()).filePath(QStringLiteral("Mapa"))));
        m_okno = m_fx->load();
        QVERIFY(m_okno);
        QCOMPARE(host().messages.size(), 1);
        // For the picture, the folders named are the environment folder and the program folder
        // themselves, not their Mapa subfolders.
        QCOMPARE(host().messages[0].text,
                 QStringLiteral("Nie znaleziono pliku P3.bmp w folderach: %1; %2.")
                     .arg(QDir::toNativeSeparators(m_fx->env.dir()), QDir::toNativeSeparators(programFile.path())));
    }

    void theCloseIsRefusedWhileTheProgramRuns()
    {
        m_okno->show();
        // The close is refused whether the window is shown or hidden, and the map state still
        // holds the window afterwards.
        QVERIFY(!m_okno->close());
        QVERIFY(m_okno->isVisible());
        m_okno->hide();
        QVERIFY(!m_okno->close());
        QVERIFY(mapState().okno);
        // Closing with the program: the pointing mode is stored.
        m_okno->XPButton6->click();
        // Only once the main state says the program is closing does zamknijOknoMapy drop the
        // window and store the mode as the text "1".
        mainwindow::mainState().Zamykanie = true;
        zamknijOknoMapy();
        QVERIFY(!mapState().okno);
        QCOMPARE(core::readSetting(QStringLiteral("Baza"), QStringLiteral("Szukanie")).toString(),
                 QStringLiteral("1"));
    }

    void theStoredModeIsReadAtLoad_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("mode");
        // Only the text "1" gives mode 1; a missing key, "0" and text that is no number all give
        // 0.
        QTest::newRow("missing") << QVariant() << 0;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << 0;
        QTest::newRow("abc") << QVariant(QStringLiteral("abc")) << 0;
    }
    void theStoredModeIsReadAtLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, mode);
        // For the "missing" row nothing is written, so the load finds no key at all.
        if (!stored.isNull())
            core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Szukanie"), stored);
        QVERIFY(zaladujOknoMapy());
        QCOMPARE(mapState().okno->TrybAutomatyczny, mode);
        // The switch buttons change it and hide their own panel.
        MapaForm *w = mapState().okno;
        w->Picture3->show();
        // XPButton7 sets mode 0 and hides Picture3, XPButton6 sets mode 1 and hides Picture2; each
        // panel is shown first so hiding it can be seen.
        w->XPButton7->click();
        QCOMPARE(w->TrybAutomatyczny, 0);
        QVERIFY(w->Picture3->isHidden());
        w->Picture2->show();
        w->XPButton6->click();
        QCOMPARE(w->TrybAutomatyczny, 1);
        QVERIFY(w->Picture2->isHidden());
    }

    void escHidesThePanelsAndStillReachesTheFocusedBox()
    {
        m_okno->show();
        for (QWidget *p : {m_okno->Picture1, m_okno->Picture2, m_okno->Picture3})
            p->show();
        KeyCounter counter;
        // The filter sees the key only if it reaches the list, so a count of 1 shows Escape hid
        // the panels and still got to the box.
        m_okno->XPList1->installEventFilter(&counter);
        QTest::keyClick(m_okno->XPList1, Qt::Key_Escape);
        for (QWidget *p : {m_okno->Picture1, m_okno->Picture2, m_okno->Picture3})
            QVERIFY(p->isHidden());
        QCOMPARE(counter.escapes, 1);
        // Other keys do nothing to the panels.
        m_okno->Picture1->show();
        // A letter key leaves a shown panel as it was; only Escape hides them.
        QTest::keyClick(m_okno->XPList1, Qt::Key_A);
        QVERIFY(m_okno->Picture1->isVisible());
    }

    void theBoxesArePickOnly()
    {
        m_okno->resize(900, 700); // room for the expanded panel
        m_okno->show();
        m_okno->Picture3->show();
        const int full = m_okno->Picture3->height();
        // The full panel height the test expects is 5805 twips converted to pixels.
        QCOMPARE(full, core::twipsToPixels(5805));
        m_okno->XPCombo1->addItems({QStringLiteral("(A) KR 1"), QStringLiteral("(B) KR 2")});
        m_okno->XPCombo1->setCurrentIndex(-1);
        m_okno->XPCombo2->setCurrentIndex(-1);
        // Restored after the index changes above, so the height check after typing starts from the
        // full height.
        m_okno->Picture3->resize(m_okno->Picture3->width(), full); // filled, nothing chosen
        for (QComboBox *c : {m_okno->XPCombo1, m_okno->XPCombo2}) {
            // Typing "1(" and pressing Down must leave each box with no item chosen: the boxes
            // take no typed text and Down does not pick.
            QTest::keyClicks(c, QStringLiteral("1("));
            QTest::keyClick(c, Qt::Key_Down);
            QCOMPARE(c->currentIndex(), -1);
        }
        QCOMPARE(m_okno->Picture3->height(), full);
        // Choosing an item shrinks the panel to 1545 twips in pixels, so a height still at full
        // shows the keys chose nothing.
        m_okno->XPCombo2->setCurrentIndex(1);
        QCOMPARE(m_okno->Picture3->height(), core::twipsToPixels(1545));
    }

    void aPanelDroppedOnTheMapMovesThere()
    {
        m_okno->resize(900, 700);
        m_okno->show();
        m_okno->Picture2->show();
        const QPoint before = m_okno->Picture2->pos();
        dropPanel(m_okno->MP, "Picture2", QPoint(210, 140));
        // The drop point is given in the map's coordinates and the panel's position in the central
        // widget's, so the expected place is (210, 140) mapped from MP.
        QCOMPARE(m_okno->Picture2->pos(), m_okno->MP->mapTo(m_okno->centralWidget(), QPoint(210, 140)));
        QVERIFY(m_okno->Picture2->pos() != before);
        // Dropped on another panel: it stays.
        const QPoint now = m_okno->Picture2->pos();
        m_okno->Picture3->show();
        // Dropped on another panel, the panel keeps the place it moved to.
        dropPanel(m_okno->Picture3, "Picture2", QPoint(20, 20));
        QCOMPARE(m_okno->Picture2->pos(), now);
        // Something else dropped on the map moves nothing.
        dropPanel(m_okno->MP, "MP", QPoint(30, 30));
        QCOMPARE(m_okno->Picture2->pos(), now);
    }

    void theMapFollowsTheWindowNotWhenMinimised()
    {
        m_okno->resize(900, 700);
        m_okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_okno));
        const QSize area = m_okno->centralWidget()->size();
        // The map keeps a 2-pixel margin on each side: a central area of 880×660 gives a map of
        // 876×656 at (2, 2).
        QCOMPARE(m_okno->MP->size(), area - QSize(4, 4));
        QCOMPARE(m_okno->MP->pos(), QPoint(2, 2));
        // A tiny window: the map keeps a size it can draw in.
        m_okno->resize(30, 20);
        QCoreApplication::processEvents();
        // A window of 30×20 would leave less than the margins; the map must still have a positive
        // width and height.
        QVERIFY(m_okno->MP->width() > 0 && m_okno->MP->height() > 0);
        m_okno->resize(800, 600);
        QCoreApplication::processEvents();
        const QSize size = m_okno->MP->size();
        m_okno->showMinimized();
        QCoreApplication::processEvents();
        // While minimised, the map keeps the size it had at 800×600, and after showNormal it
        // follows the window again.
        QCOMPARE(m_okno->MP->size(), size);
        m_okno->showNormal();
        m_okno->resize(700, 500);
        QCoreApplication::processEvents();
        QCOMPARE(m_okno->MP->size(), m_okno->centralWidget()->size() - QSize(4, 4));
    }

    // ---- the menu "Plik" ----

    void fileNamesOfTheMapsContents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("ptm");
        // Modes 1 and 2 take the first date, 3 and 4 the second, and 5 to 9 the label followed by
        // the third date. Mode 6 gives Etap3 and mode 7 Etap2, and mode 9 gives Etap2+3; modes 0
        // and 10 give no name.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("2020-02-13Etap1.ptm");
        QTest::newRow("2") << 2 << QStringLiteral("2020-02-13Etap2.ptm");
        QTest::newRow("3") << 3 << QStringLiteral("2020-02-14Etap3.ptm");
        QTest::newRow("4") << 4 << QStringLiteral("2020-02-14Etap4.ptm");
        QTest::newRow("5") << 5 << QStringLiteral("(A) KR 12342020-02-20Etap1.ptm");
        QTest::newRow("6") << 6 << QStringLiteral("(A) KR 12342020-02-20Etap3.ptm");
        QTest::newRow("7") << 7 << QStringLiteral("(A) KR 12342020-02-20Etap2.ptm");
        QTest::newRow("8") << 8 << QStringLiteral("(A) KR 12342020-02-20Etap4.ptm");
        QTest::newRow("9") << 9 << QStringLiteral("(A) KR 12342020-02-20Etap2+3.ptm");
        QTest::newRow("10") << 10 << QString();
    }
    void fileNamesOfTheMapsContents()
    {
        QFETCH(int, mode);
        QFETCH(QString, ptm);
        ZawartoscMapy z{mode, QStringLiteral("2020-02-13"), QStringLiteral("2020-02-14"),
                        QStringLiteral("2020-02-20"), QStringLiteral("(A) KR 1234")};
        QCOMPARE(nazwaPlikuMapy(z, QStringLiteral("ptm")), ptm);
        // The GPX name is the PTM name with .gpx in place of .ptm; an empty name stays empty.
        QString gpx = ptm;
        gpx.replace(QLatin1String(".ptm"), QLatin1String(".gpx"));
        QCOMPARE(nazwaPlikuMapy(z, QStringLiteral("gpx")), gpx);
    }

    void labelsStayInsideThePtmFolder_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("file");
        // A slash in the label and a leading "../" come out as underscores, so the name cannot
        // leave the PTM folder.
        QTest::newRow("slash") << QStringLiteral("WX/1") << QStringLiteral("WX_12020-02-20Etap1.ptm");
        QTest::newRow("up") << QStringLiteral("../x") << QStringLiteral("__x2020-02-20Etap1.ptm");
    }
    void labelsStayInsideThePtmFolder()
    {
        QFETCH(QString, label);
        QFETCH(QString, file);
        ZawartoscMapy z{5, {}, {}, QStringLiteral("2020-02-20"), label};
        QCOMPARE(nazwaPlikuMapy(z, QStringLiteral("ptm")), file);
        // A relative name that climbs out of the folder gets an empty path back.
        QCOMPARE(sciezkaWPTM(m_fx->env.dir(), QStringLiteral("../x.ptm")), QString());
        // Saved through the menu, the file lands in PTM.
        mapState().TrybMapy = 5;
        mapState().TagImage1 = label;
        m_okno->MenMapa_Click();
        QVERIFY(host().messages.isEmpty());
        // chopped(19) cuts "2020-02-20Etap1.ptm" (10 + 5 + 4 characters) and keeps the label part,
        // e.g. "WX_1". Saved with no main window the date is empty, so the one file is
        // "WX_1Etap1.ptm".
        QCOMPARE(QDir(ptm()).entryList(QDir::Files), QStringList{QStringLiteral("Etap1.ptm").prepend(
                                                          QFileInfo(file).fileName().chopped(19))});
        QVERIFY(QFile::exists(ptm(QFileInfo(file).fileName().chopped(19) + QStringLiteral("Etap1.ptm"))));
    }

    void saveAsProposesTodayAndAlwaysAddsTheEnding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("gpx");
        QTest::addColumn<QString>("file");
        QTest::newRow("today") << QString() << false << QStringLiteral("2024-05-17.ptm");
        QTest::newRow("trasa.ptm") << QStringLiteral("trasa.ptm") << false
                                   << QStringLiteral("trasa.ptm.ptm");
        QTest::newRow("blanks") << QStringLiteral("   ") << false << QStringLiteral("   .ptm");
        QTest::newRow("gpx") << QStringLiteral("trasa") << true << QStringLiteral("trasa.gpx");
    }
    void saveAsProposesTodayAndAlwaysAddsTheEnding()
    {
        QFETCH(QString, typed);
        QFETCH(bool, gpx);
        QFETCH(QString, file);
        // A fixed clock makes the proposed name the date 2024-05-17 whatever day the test runs.
        core::setClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QStringLiteral("1"),
                             QStringLiteral("O"))
                    .ok);
        QString proposed;
        whenAskedForAName([&](ZapiszJakoForm &d) {
            proposed = d.XPText1->text();
            // An empty typed value keeps the proposal, so that row saves "2024-05-17.ptm".
            if (!typed.isEmpty())
                d.XPText1->setText(typed);
            d.Command1->click();
        });
        // The same dialog serves both menus; the row chooses the GPX export or the PTM save.
        gpx ? m_okno->MenExportGPXJako_Click() : m_okno->MenZapiszJako_Click();
        QCOMPARE(proposed, QStringLiteral("2024-05-17"));
        QVERIFY(host().messages.isEmpty());
        // The ending is always added: "trasa.ptm" becomes "trasa.ptm.ptm" and blanks are kept as
        // typed.
        QCOMPARE(QDir(ptm()).entryList(QDir::Files), QStringList{file});
    }

    void aForbiddenCharacterKeepsTheDialogOpen()
    {
        int shown = 0;
        whenAskedForAName([&](ZapiszJakoForm &d) {
            d.XPText1->setText(QStringLiteral("a*b?c"));
            d.Command1->click();
            // The dialog still visible after each refused OK adds 1, so 2 means both names were
            // refused; Command2 then closes it.
            shown = d.isVisible();
            d.XPText1->clear();
            d.Command1->click(); // empty: refused too
            shown += d.isVisible();
            d.Command2->click();
        });
        m_okno->MenZapiszJako_Click();
        QCOMPARE(shown, 2);
        // The first message quotes '?', although the name also holds '*'.
        QCOMPARE(host().messageTexts(),
                 (QStringList{" W nazwie zastosowano niedozwolony znak '?' - Zmień nazwę !",
                              "Nie wprowadzono NAZWY - Popraw !"}));
        QVERIFY(QDir(ptm()).entryList(QDir::Files).isEmpty());
    }

    void cancellingSavesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Anuluj") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancellingSavesNothing()
    {
        QFETCH(int, how);
        core::state().WynikOK = -1; // left by an earlier dialog
        whenAskedForAName([how](ZapiszJakoForm &d) {
            if (how == 0)
                d.Command2->click();
            else if (how == 1)
                QTest::keyClick(d.XPText1, Qt::Key_Escape);
            else
                d.close();
        });
        // Both menus are cancelled the same way in one run; afterwards the result flag is 0 and
        // the PTM folder is empty.
        m_okno->MenZapiszJako_Click();
        m_okno->MenExportGPXJako_Click();
        QCOMPARE(core::state().WynikOK, 0);
        QVERIFY(QDir(ptm()).entryList(QDir::Files).isEmpty());
    }

    void aMapThatShowsNoListIsNamedByTheUser()
    {
        mapState().TrybMapy = 0;
        // In mode 0 both the save and the export ask for a name, and this one script answers both.
        whenAskedForAName([](ZapiszJakoForm &d) {
            d.XPText1->setText(QStringLiteral("moja"));
            d.Command1->click();
        });
        m_okno->MenMapa_Click();
        m_okno->MenExportGPX_Click();
        QCOMPARE(QDir(ptm()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"moja.gpx", "moja.ptm"}));
    }

    void loadRestoresASavedMapThatBelongsToNoList()
    {
        QVERIFY(DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QStringLiteral("1 Kraków"),
                             QStringLiteral("O"))
                    .ok);
        mapState().TrybMapy = 1;
        // Mode 1 with no dates gives the bare name "Etap1.ptm".
        m_okno->MenMapa_Click(); // no main window: the dates are empty
        const QString saved = ptm(QStringLiteral("Etap1.ptm"));
        QVERIFY(QFile::exists(saved));
        CzyscPinezki();
        // A grid registered in the main state, so the test can see that loading a file leaves none
        // registered.
        auto *grid = new QTableWidget(m_okno);
        mainwindow::mainState().GridMapy = grid;
        host().fileAnswers.enqueue(saved);
        // The dialog request must have its title, the environment's PTM folder as its start and
        // "*.ptm" as its first filter.
        m_okno->MenPlikCzytaj_Click();
        QCOMPARE(host().fileRequests.size(), 1);
        QCOMPARE(host().fileRequests[0].title, QStringLiteral("Wskaż plik PTM"));
        QCOMPARE(host().fileRequests[0].initialDir, m_fx->env.dir() + QStringLiteral("/PTM"));
        QCOMPARE(host().fileRequests[0].filters.value(0).second, QStringLiteral("*.ptm"));
        const MapDataSet *set = m_okno->MP->ActiveMap()->DataSets()->Item(1);
        QVERIFY(set);
        QCOMPARE(set->pushpins().front()->Note(), QStringLiteral("1 Kraków"));
        // The loaded map belongs to no list, so the mode falls back to 0.
        QCOMPARE(mapState().TrybMapy, 0);
        QVERIFY(!mainwindow::mainState().GridMapy);
        // Cancelled: nothing; a file that is no map: the control's message.
        m_okno->MenPlikCzytaj_Click();
        QVERIFY(host().messages.isEmpty());
        QFile junk(ptm(QStringLiteral("junk.ptm")));
        // A 4-byte file that is no map; loading it must give one message from the map control.
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("junk") == 4);
        junk.close();
        host().fileAnswers.enqueue(junk.fileName());
        m_okno->MenPlikCzytaj_Click();
        QCOMPARE(host().messages.size(), 1);
        QVERIFY(!host().messages[0].text.isEmpty());
        // The failed load keeps the pushpin loaded before, so the data set still has one record.
        QCOMPARE(m_okno->MP->ActiveMap()->DataSets()->Item(1)->RecordCount(), 1);
    }

    void printingToPdfGivesOneLandscapePage()
    {
        const QString pdf = m_fx->env.path(QStringLiteral("mapa.pdf"));
        // Sends the print to this PDF file instead of a printer, so the test can read the page
        // that results.
        m_okno->setPlikWydruku(pdf);
        m_okno->MenDrukuj_Click();
        QVERIFY(host().messages.isEmpty());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Requiring a newline, CR, slash or space after "/Type /Page" keeps the count from taking
        // in "/Type /Pages".
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                     bytes.count("/Type /Page/") + bytes.count("/Type /Page "),
                 1);
        const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const auto m = box.match(QString::fromLatin1(bytes));
        QVERIFY(m.hasMatch());
        // A MediaBox wider than it is high shows the page is landscape.
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
    }

    void anUnwritablePtmGivesTheMessage()
    {
        const QString folder = ptm();
        // Read and enter rights only, so no file can be created in the folder.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The superuser writes even into a read-only folder, so the folder is removed and a plain
        // file takes its name; saving into it then fails as well.
        if (::geteuid() == 0) {
            // The superuser writes anywhere: a file in the folder's place stands in for it.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            QVERIFY(QDir(folder).removeRecursively());
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        mapState().TrybMapy = 2;
        m_okno->MenMapa_Click();
        m_okno->MenExportGPX_Click();
        // The save and the export each give one message, both with icon 16.
        QCOMPARE(host().messages.size(), 2);
        for (const auto &m : host().messages) {
            QVERIFY(!m.text.isEmpty());
            QCOMPARE(m.icon, 16);
        }
        // Write rights are given back, so the fixture can delete the folder's contents when it is
        // dropped.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
};

// Creates the application and runs each private slot, with init before it and cleanup after.
QTEST_MAIN(TestMapaForm)
#include "tst_mapaform.moc"
