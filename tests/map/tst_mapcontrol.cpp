// The map control as a widget: picking, mouse and drop events, panning and zooming, toolbars,
// new maps, printing, a control without its data, and what it shows.
#include "MapTestSupport.h"

#include "CupsTest.h"

#include "map/MapControl.h"
#include "map/MapRenderer.h"

#include <QMimeData>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace map;

namespace
{

// Matches a pixel within 8 of a fixed colour on each channel, with some tolerance for
// anti-aliasing.
bool isSea(QRgb c)
{
    return std::abs(qRed(c) - 166) < 8 && std::abs(qGreen(c) - 203) < 8 &&
           std::abs(qBlue(c) - 227) < 8;
}
// Accepts light pixels, with all channels above 200, but not ones that match the sea colour.
bool isLand(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200 && !isSea(c);
}
// Accepts pixels where red and blue each exceed green by more than 15 and red stays below 215.
bool isBorder(QRgb c)
{
    return qRed(c) < 215 && qRed(c) - qGreen(c) > 15 && qBlue(c) - qGreen(c) > 15;
}

// Delivers the event directly with sendEvent, so any signal arrives before the next line runs.
// button is the button that changed and buttons are the ones held, which lets moves carry a held
// left button.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestMapControl : public QObject
{
    Q_OBJECT
private:
    // Created before the control and, in cleanup, destroyed after it.
    std::unique_ptr<maptest::Sandbox> m_box;
    std::unique_ptr<MapControl> m_control;

    Map &map() { return *m_control->ActiveMap(); }
    // Takes the first match of Find, since items are indexed from 1.
    MapLocation place(const QString &name) { return map().Find(name).Item(1); }
    QPoint pixelOf(const MapLocation &l)
    {
        // The pixel of the location in the current viewport, rounded to whole pixels.
        return map().viewport().toPixel(l.Latitude(), l.Longitude()).toPoint();
    }

private slots:
    void init()
    {
        m_box = std::make_unique<maptest::Sandbox>();
        m_control = std::make_unique<MapControl>(maptest::shippedDataFolder());
        // On failure the control's LastError is printed with the assertion.
        QVERIFY2(m_control->isUsable(), qPrintable(m_control->LastError()));
        m_control->resize(900, 650);
        m_control->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_control.get()));
        // After the window is shown, the viewport already matches the widget size.
        QCOMPARE(map().viewport().size(), QSize(900, 650));
    }
    void cleanup()
    {
        m_control.reset();
        m_box.reset();
    }

    void aPushpinAndAWaypointAtOnePlaceArePickedApart()
    {
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        // GoTo runs before any pixel is taken, so pixelOf uses the view after the move.
        k.GoTo();
        MapPushpin *pin = map().AddPushpin(k);
        pin->setSymbolNo(MapSymbols::kPerson);
        pin->setNote(QStringLiteral("1 Kraków"));
        MapWaypoint *wp = map().Route()->Waypoints()->AddWaypoint(k, QStringLiteral("1 Kraków"));
        const QPoint p = pixelOf(k);

        // At the shared point the pushpin takes precedence over the waypoint.
        QCOMPARE(m_control->objectAt(p).kind(), MapSelection::Kind::Pushpin);
        QCOMPARE(m_control->objectAt(p).pushpin(), pin);
        // The centre of the flag drawn for waypoint 1 picks the waypoint, not the pin.
        const QPoint flag = MapRenderer::flagRect(QPointF(p), 1).center().toPoint();
        QCOMPARE(m_control->objectAt(flag).kind(), MapSelection::Kind::Waypoint);
        QCOMPARE(m_control->objectAt(flag).waypoint(), wp);
        // 22 pixels straight above the point lies on the flag's pole.
        QCOMPARE(m_control->objectAt(p - QPoint(0, 22)).waypoint(), wp); // the pole
        const MapSelection bare = m_control->objectAt(p + QPoint(60, 60));
        // Away from any object, a pick falls back to a plain location.
        QCOMPARE(bare.kind(), MapSelection::Kind::Location);
        QVERIFY(!bare.location().Name().isEmpty()); // the nearest town names it

        // Clicks report each kind, with the selection before.
        QSignalSpy spy(m_control.get(), &MapControl::SelectionChange);
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, flag);
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, p);
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, p + QPoint(60, 60));
        QCOMPARE(spy.size(), 3);
        // Argument 0 of each signal is the new selection and argument 1 the previous one, so the
        // second click reports the waypoint as what came before.
        const auto first = spy[0][0].value<MapSelection>();
        QCOMPARE(first.kind(), MapSelection::Kind::Waypoint);
        QCOMPARE(first.waypoint()->ListPosition(), 1);
        QCOMPARE(spy[1][0].value<MapSelection>().pushpin(), pin);
        QCOMPARE(spy[1][1].value<MapSelection>().waypoint(), wp);
        QCOMPARE(spy[2][0].value<MapSelection>().kind(), MapSelection::Kind::Location);

        // Without the pushpin the foot of the flag picks the waypoint.
        pin->Delete();
        // Once the pin is deleted, the shared point picks the waypoint.
        QCOMPARE(m_control->objectAt(p).waypoint(), wp);
        // A deleted selection is no selection.
        QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, flag);
        // The flag click selects the waypoint; deleting it must leave Selection reporting None.
        wp->Delete();
        QCOMPARE(m_control->Selection().kind(), MapSelection::Kind::None);
    }

    void theTopmostOfSeveralPushpinsIsPicked()
    {
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        map().AddPushpin(w);
        // The pin added later is the one picked at the shared pixel.
        MapPushpin *top = map().AddPushpin(w);
        QCOMPARE(m_control->objectAt(pixelOf(w)).pushpin(), top);
    }

    void mouseEventsReportButtonsKeysAndPosition()
    {
        QSignalSpy spy(m_control.get(), &MapControl::MapMouse);
        sendMouse(m_control.get(), QEvent::MouseMove, QPoint(120, 80), Qt::NoButton, Qt::NoButton,
                  Qt::ShiftModifier);
        sendMouse(m_control.get(), QEvent::MouseButtonPress, QPoint(130, 90), Qt::RightButton,
                  Qt::RightButton, Qt::ControlModifier);
        QCOMPARE(spy.size(), 2);
        // The arguments are button, key, x and y. A move with no button pressed reports 0 as the
        // button, and Shift maps to ShiftKey.
        QCOMPARE(spy[0], (QList<QVariant>{0, MapControl::ShiftKey, 120, 80}));
        QCOMPARE(spy[1], (QList<QVariant>{MapControl::RightButton, MapControl::CtrlKey, 130, 90}));
    }

    void draggingPansWithoutPicking()
    {
        QSignalSpy picks(m_control.get(), &MapControl::SelectionChange);
        const double lat = map().viewport().centerLatitude(),
                     lon = map().viewport().centerLongitude();
        // The press at (400, 300) and the moves to (500, 350) make a total drag of 100 pixels
        // right and 50 down.
        sendMouse(m_control.get(), QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(m_control.get(), QEvent::MouseMove, QPoint(450, 330), Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(m_control.get(), QEvent::MouseMove, QPoint(500, 350), Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(m_control.get(), QEvent::MouseButtonRelease, QPoint(500, 350), Qt::LeftButton,
                  Qt::NoButton);
        // Dragging emits no SelectionChange, even though the press and release form a click.
        QCOMPARE(picks.size(), 0);
        // The map moved with the mouse: east and north of the old centre is now in the middle.
        QVERIFY(map().viewport().centerLongitude() < lon);
        QVERIFY(map().viewport().centerLatitude() > lat);
        double atLat = 0, atLon = 0;
        // The old centre pixel (450, 325) of the 900 by 650 view moves by (100, 50) to (550, 375),
        // so that pixel now maps back to the old centre.
        map().viewport().toLatLon(QPointF(550, 375), atLat, atLon);
        QVERIFY(std::abs(atLat - lat) < 1e-6 && std::abs(atLon - lon) < 1e-6);
    }

    void wheelAndButtonsZoom()
    {
        const double z = map().viewport().zoom();
        // One wheel notch, an angle delta of 120, raises the zoom by 0.5.
        QWheelEvent wheel(QPointF(300, 200), m_control->mapToGlobal(QPointF(300, 200)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_control.get(), &wheel);
        QCOMPARE(map().viewport().zoom(), z + 0.5);

        QCOMPARE(m_control->Toolbars()->Count(), 4);
        auto *in = m_control->findChild<QToolButton *>(QStringLiteral("MapZoomIn"));
        // The zoom-in button exists but is hidden until its toolbar is shown.
        QVERIFY(in && !in->isVisible());
        QVERIFY(m_control->ShowToolbar(1));
        QVERIFY(m_control->ShowToolbar(2));
        QVERIFY(m_control->ShowToolbar(4));
        // There are four toolbars, so index 7 is refused.
        QVERIFY(!m_control->ShowToolbar(7));
        QVERIFY(in->isVisible());
        QVERIFY(m_control->Toolbars()->Item(4)->Visible());
        // Only the toolbars that were asked for become visible; toolbar 3 stays hidden.
        QVERIFY(!m_control->Toolbars()->Item(3)->Visible());
        QTest::mouseClick(in, Qt::LeftButton);
        // Each button step changes the zoom by 1: z + 0.5 goes to z + 1.5 and back again.
        QCOMPARE(map().viewport().zoom(), z + 1.5);
        QTest::mouseClick(m_control->findChild<QToolButton *>(QStringLiteral("MapZoomOut")),
                          Qt::LeftButton);
        QCOMPARE(map().viewport().zoom(), z + 0.5);
        QVERIFY(!map().showsEurope());
        QTest::mouseClick(m_control->findChild<QToolButton *>(QStringLiteral("MapWholeEurope")),
                          Qt::LeftButton);
        QVERIFY(map().showsEurope());
        // The whole-Europe view returns to the starting zoom z, so the control opens on Europe.
        QCOMPARE(map().viewport().zoom(), z);
    }

    void aDroppedPanelIsReported()
    {
        QSignalSpy spy(m_control.get(), &MapControl::DragDrop);
        QMimeData mime;
        mime.setData(QLatin1String(MapControl::kPanelMimeType), "Picture2");
        // As a drag delivers it: the control is entered first, then the panel dropped.
        QDragEnterEvent enter(QPoint(200, 130), Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(m_control.get(), &enter);
        // The enter event is accepted only for the panel MIME type.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(210, 140), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_control.get(), &drop);
        QCOMPARE(spy.size(), 1);
        // Arguments 1 and 2 carry the drop position (210, 140), not the enter position (200, 130).
        QCOMPARE(spy[0][1].toInt(), 210);
        QCOMPARE(spy[0][2].toInt(), 140);
        // Other things dropped on the map are not panels.
        QMimeData text;
        text.setText(QStringLiteral("Kraków"));
        QDragEnterEvent enterOther(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                                   Qt::NoModifier);
        QCoreApplication::sendEvent(m_control.get(), &enterOther);
        QVERIFY(!enterOther.isAccepted());
        QDropEvent other(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_control.get(), &other);
        // A drop of plain text, sent anyway, emits no signal.
        QCOMPARE(spy.size(), 1);
    }

    void newMapEmptiesTheMap()
    {
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        map().AddPushpin(k);
        map().Route()->Waypoints()->AddWaypoint(k);
        map().Shapes()->AddShape(MapShape::kOval, k, 5, 5);
        k.GoTo();
        // NewMap(1) fails with an error and leaves the map's contents alone: one data set remains.
        QVERIFY(!m_control->NewMap(1));
        QVERIFY(!m_control->LastError().isEmpty());
        QCOMPARE(map().DataSets()->Count(), 1);
        QVERIFY(m_control->NewMap(MapControl::kEurope));
        QCOMPARE(map().DataSets()->Count(), 0);
        QCOMPARE(map().Route()->Waypoints()->Count(), 0);
        QCOMPARE(map().Shapes()->Count(), 0);
        QVERIFY(map().showsEurope());
        // The pane state set on the control reads back unchanged.
        m_control->setPaneState(3);
        QCOMPARE(m_control->PaneState(), 3);
    }

    // "Plik > Drukuj" to a PDF: the view as the window shows it, scaled to fill the page, with
    // its names at a size a printed map is read at (7 to 9 points), not
    // enlarged once more by the printer's resolution; the title at its 14 points above it.
    void printsTheViewToAPdf()
    {
        map().AddPushpin(place(QStringLiteral("Kraków, Polska")));
        const QString pdf = m_box->path(QStringLiteral("mapa.pdf"));
        // On failure the map's LastError is printed with the assertion.
        QVERIFY2(map().PrintMap(pdf, QStringLiteral("Mapa Europy"), 1, 0, 2, 2, 0, 0, 0, 0),
                 qPrintable(map().LastError()));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // More than 10000 bytes with a "%PDF" header rules out an empty or truncated file.
        QVERIFY(f.size() > 10000);
        QVERIFY(f.read(5).startsWith("%PDF"));
        f.close();
        // Setting this environment variable keeps a copy of the PDF for viewing.
        const QString keep = qEnvironmentVariable("KOLVERA_MAP_PRINT");
        if (!keep.isEmpty())
            QFile::copy(pdf, keep);
        int names = 0;
        double titleBottom = 0;
        for (const cupstest::Slowo &w : cupstest::slowa(pdf)) {
            // Each word's height on the page is taken from its bounding box.
            const double height = w.yMax - w.yMin;
            if (w.tekst == QLatin1String("Mapa") || w.tekst == QLatin1String("Europy")) {
                QVERIFY2(height > 13 && height < 18, qPrintable(QString::number(height)));
                // Only the title's lower edge is kept, and it is used only to prove the title was
                // found.
                titleBottom = std::max(titleBottom, w.yMax);
                continue;
            }
            // Every word other than the title must be 4 to 12 high, and at least 10 such names are
            // required.
            QVERIFY2(height >= 4 && height <= 12,
                     qPrintable(QStringLiteral("%1: %2 pt high").arg(w.tekst).arg(height)));
            ++names;
        }
        QVERIFY(titleBottom > 0);
        QVERIFY2(names >= 10, qPrintable(QString::number(names)));
    }

    void theScreenShowsLandBordersAndPushpins()
    {
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        map().AddPushpin(w);
        map().AddPushpin(k)->setSymbolNo(MapSymbols::kPerson);
        m_control->ShowToolbar(1);
        // Converted to RGB32 so that pixel() returns comparable RGB values.
        const QImage shot = m_control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString keep = qEnvironmentVariable("KOLVERA_MAP_SCREENSHOT");
        if (!keep.isEmpty())
            shot.save(keep);
        QCOMPARE(shot.size(), QSize(900, 650));
        // Reads the screenshot pixel where a latitude and longitude project in the current view.
        auto at = [&](double lat, double lon) {
            const QPoint p = map().viewport().toPixel(lat, lon).toPoint();
            return shot.pixel(p);
        };
        // Sea: the North Sea and the Bay of Biscay.
        QVERIFY(isSea(at(55.5, 3.0)));
        QVERIFY(isSea(at(45.5, -4.0)));
        // Land: points inland, most of them free of town names.
        int land = 0;
        const std::pair<double, double> inland[] = {{50.9, 15.8}, {53.3, 22.3}, {47.3, 2.0},
                                                    {49.2, 9.8},  {40.0, -4.5}, {47.1, 19.4},
                                                    {62.5, 15.0}, {53.5, 28.3}};
        for (auto [lat, lon] : inland)
            land += isLand(at(lat, lon));
        // At least 6 of the 8 inland points must be land, because town names may cover the others.
        QVERIFY2(land >= 6, qPrintable(QString::number(land)));
        // A border: the Oder between Germany and Poland.
        bool border = false;
        // Scans latitude 52.9 from longitude 14.0 to 15.3 in steps of 0.01, stopping at the first
        // border pixel.
        for (double lon = 14.0; lon < 15.3 && !border; lon += 0.01)
            border = isBorder(at(52.9, lon));
        QVERIFY(border);
        // The pushpins: the red pin at Warszawa and the blue person at Kraków.
        auto anyPixel = [&](const MapLocation &l, auto test) {
            const QPoint c = pixelOf(l);
            for (int dy = -8; dy <= 8; ++dy)
                for (int dx = -8; dx <= 8; ++dx)
                    if (test(shot.pixel(c + QPoint(dx, dy))))
                        return true;
            return false;
        };
        QVERIFY(
            anyPixel(w, [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }));
        QVERIFY(anyPixel(k, [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 80; }));
        // Łódź has no pushpin, so finding no red there shows the red near Warszawa comes from its
        // pin.
        QVERIFY(!anyPixel(place(QStringLiteral("Łódź, Polska")),
                          [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }));
    }

    void aControlWithoutDataShowsWhyAndFailsSafely()
    {
        const QString empty = m_box->path(QStringLiteral("Mapa"));
        QDir().mkpath(empty);
        // The folder exists but is empty, so the control is built without its data.
        MapControl broken(empty);
        broken.resize(400, 300);
        QVERIFY(!broken.isUsable());
        // The error names the missing europe.basemap file.
        QVERIFY2(broken.LastError().contains(QStringLiteral("europe.basemap")),
                 qPrintable(broken.LastError()));
        QVERIFY(!broken.NewMap(MapControl::kEurope));
        QVERIFY(!broken.SaveMap(m_box->path(QStringLiteral("x.ptm"))));
        QVERIFY(!broken.LoadMap(m_box->path(QStringLiteral("x.ptm"))));
        QVERIFY(!broken.ExportGPX(m_box->path(QStringLiteral("x.gpx"))));
        // Without data, a place search finds nothing.
        QCOMPARE(broken.ActiveMap()->FindPlace(QStringLiteral("Kraków")).Count(), 0);
        QCOMPARE(broken.objectAt(QPoint(10, 10)).kind(), MapSelection::Kind::None);
        QSignalSpy spy(&broken, &MapControl::SelectionChange);
        broken.show();
        QVERIFY(QTest::qWaitForWindowExposed(&broken));
        QTest::mouseClick(&broken, Qt::LeftButton, {}, QPoint(50, 50));
        QWheelEvent wheel(QPointF(30, 30), QPointF(30, 30), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&broken, &wheel);
        // Neither the click nor the wheel emits a selection on a control without data.
        QCOMPARE(spy.size(), 0);
        const QImage shot = broken.grab().toImage();
        QCOMPARE(shot.size(), QSize(400, 300));
        // The grab has the widget's size, but its top area is not painted in the sea colour.
        QVERIFY(!isSea(shot.pixel(200, 10)));
    }
};

QTEST_MAIN(TestMapControl)
#include "tst_mapcontrol.moc"
