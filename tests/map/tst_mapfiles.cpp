// Map files: save and load, damaged files, and the GPX export read back by gpsbabel.
#include "MapTestSupport.h"

#include "map/MapControl.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace map;

namespace
{

// What a map holds, as text, to compare two maps.
QStringList describe(Map &map)
{
    QStringList out;
    // Locations are written with six decimals, so two maps count as equal when their coordinates
    // agree to a millionth of a degree, not bit for bit.
    auto loc = [](const MapLocation &l) {
        return QStringLiteral("%1 @ %2 %3")
            .arg(l.Name())
            .arg(l.Latitude(), 0, 'f', 6)
            .arg(l.Longitude(), 0, 'f', 6);
    };
    // Data sets and their pushpins are listed in container order, so a load that keeps every
    // pushpin but reorders them still makes the comparison fail.
    for (const MapDataSet *set : map.DataSets()->sets()) {
        out << QStringLiteral("set ") + set->Name();
        for (const MapPushpin *p : set->pushpins())
            out << QStringLiteral("pin %1 | %2 | %3 | %4")
                       .arg(p->Name(), p->Note())
                       .arg(p->SymbolNo())
                       .arg(loc(p->Location()));
    }
    // The list position is written next to each waypoint, so a reload that renumbers the route
    // shows up even when the names keep their order.
    for (const MapWaypoint *w : map.Route()->Waypoints()->items())
        out << QStringLiteral("waypoint %1 %2 | %3")
                   .arg(w->ListPosition())
                   .arg(w->Name(), loc(w->Location()));
    // Whether the route is calculated is part of the description, so a loaded map must come back
    // with the same calculated state as the saved one.
    out << QStringLiteral("calculated %1").arg(map.Route()->IsCalculated());
    // The end location is written only when it is valid; otherwise the last field is empty, and
    // every shape yields one line whatever its kind.
    for (const MapShape *s : map.Shapes()->items())
        out << QStringLiteral("shape %1 %2 %3x%4 '%5' %6 %7 %8 %9 %10")
                   .arg(s->ShapeKind())
                   .arg(s->form())
                   .arg(s->width())
                   .arg(s->height())
                   .arg(s->ShapeText())
                   .arg(s->ShapeLine()->LineColour())
                   .arg(s->ShapeLine()->LineWeight())
                   .arg(s->ShapeLine()->LineFlag())
                   .arg(loc(s->Location()),
                        s->endLocation().isValid() ? loc(s->endLocation()) : QString());
    // Symbols are one-based, from 1 to Count inclusive; built-in and added symbols alike are
    // listed by id and name.
    for (int i = 1; i <= map.Symbols()->Count(); ++i)
        out << QStringLiteral("symbol %1 %2")
                   .arg(map.Symbols()->Item(i)->SymbolId())
                   .arg(map.Symbols()->Item(i)->Name());
    // The view is compared as well, so the centre and zoom set by GoTo in fillMap must also
    // survive a save and a load.
    out << QStringLiteral("view %1 %2 %3")
               .arg(map.viewport().centerLatitude(), 0, 'f', 6)
               .arg(map.viewport().centerLongitude(), 0, 'f', 6)
               .arg(map.viewport().zoom(), 0, 'f', 6);
    return out;
}

} // namespace

// QtTest runs init before every test function and every data row, so each gets a new sandbox and a
// new control, with nothing left over from the one before.
class TestMapFiles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<maptest::Sandbox> m_box;
    std::unique_ptr<MapControl> m_control;

    // Assumes init has made a usable control; every test works on its active map through this.
    Map &map() { return *m_control->ActiveMap(); }
    // Takes the first hit of a search, with one-based numbering; callers check isValid when the
    // place must exist.
    MapLocation place(const QString &name) { return map().Find(name).Item(1); }

    // Pushpins of three kinds, two at one place, a calculated route, drawings of each kind and
    // a symbol from a picture file.
    void fillMap()
    {
        // White with one blue pixel at (8, 8); the round-trip test later compares exactly that
        // pixel to prove the picture travelled inside the map file.
        QImage bmp(16, 16, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        bmp.setPixel(8, 8, qRgb(0, 0, 255));
        QVERIFY(bmp.save(m_box->path(QStringLiteral("P3.bmp")), "BMP"));
        MapSymbol *custom = map().Symbols()->AddSymbol(m_box->path(QStringLiteral("P3.bmp")));
        QVERIFY(custom);
        const MapLocation k = place(QStringLiteral("Kraków, Polska"));
        const MapLocation w = place(QStringLiteral("Warszawa, Polska"));
        const MapLocation o = place(QStringLiteral("Osiek, Świętokrzyskie, Polska"));
        // Each later step needs all three places, so a search that found nothing stops the test
        // here and not at some later access.
        QVERIFY(k.isValid() && w.isValid() && o.isValid());
        MapPushpin *a = map().AddPushpin(k);
        // The pipe, angle brackets, ampersand and quotes test escaping in the saved file and in
        // the GPX, where the export test looks for the escaped form.
        a->setNote(QStringLiteral("1 Kraków | (A) KR <&> \"1\""));
        a->setSymbolNo(MapSymbols::kPerson);
        // A second pushpin at the same place as the first, named and given the custom symbol;
        // saveAndLoadRoundTrip reads it back as the second pushpin of the first data set.
        MapPushpin *b = map().AddPushpin(k, QStringLiteral("Paczka"));
        b->setNote(QStringLiteral("2 Kraków"));
        b->setSymbolNo(custom->SymbolId());
        // Left without a name; the GPX test expects the full place text to appear in the exported
        // file.
        map().AddPushpin(o)->setNote(QStringLiteral("3 Osiek"));
        map().Route()->Waypoints()->AddWaypoint(k, QStringLiteral("1 Kraków"));
        map().Route()->Waypoints()->AddWaypoint(o, QStringLiteral("3 Osiek"));
        // A waypoint with an empty name, so the save and the GPX export must cope with a nameless
        // stop.
        map().Route()->Waypoints()->AddWaypoint(w, QString());
        // Calculated only after all three stops are added, so the saved route has a distance that
        // a load must restore to the same value.
        QVERIFY(map().Route()->CalculateRoute());
        MapShape *mark = map().Shapes()->AddShape(MapShape::kOval, w, 5, 5);
        mark->ShapeLine()->setLineColour(255);
        mark->ShapeLine()->setLineWeight(10);
        MapShape *cross = map().Shapes()->AddTextBox(o, 27, 20);
        cross->setShapeText(QStringLiteral("X"));
        cross->ShapeLine()->setLineColour(255);
        MapShape *line = map().Shapes()->AddLine(k, w);
        line->ShapeLine()->setLineColour(16711680);
        line->ShapeLine()->setLineFlag(true);
        // Moves the view, which describe records, so the round trip also checks that the viewport
        // is stored.
        w.GoTo();
    }

private slots:
    void init()
    {
        m_box = std::make_unique<maptest::Sandbox>();
        m_control = std::make_unique<MapControl>(maptest::shippedDataFolder());
        // A missing or unreadable data folder makes every test meaningless, so the control's own
        // error text is shown here.
        QVERIFY2(m_control->isUsable(), qPrintable(m_control->LastError()));
    }
    void cleanup()
    {
        // The control is released before the sandbox folder that its files were written into.
        m_control.reset();
        m_box.reset();
    }

    void saveAndLoadRoundTrip()
    {
        fillMap();
        const QStringList before = describe(map());
        // The PTM subfolder is created first; without it the save would fail, as
        // savingWhereNoFileCanBeWrittenFails expects.
        QDir().mkpath(m_box->path(QStringLiteral("PTM")));
        const QString file = m_box->path(QStringLiteral("PTM/2020-02-13Etap1.ptm"));
        QVERIFY2(m_control->SaveMap(file), qPrintable(m_control->LastError()));

        // Another control, as after a restart, reads it back.
        MapControl other(maptest::shippedDataFolder());
        // The second control already holds a pushpin, so the comparison with before passes only if
        // LoadMap replaces the map rather than merging the file into it.
        other.ActiveMap()->AddPushpin(
            other.ActiveMap()->Find(QStringLiteral("Łódź, Polska")).Item(1));
        QVERIFY2(other.LoadMap(file), qPrintable(other.LastError()));
        QCOMPARE(describe(*other.ActiveMap()), before);
        // RouteDistance is empty for a route that is not calculated, so its presence is checked
        // before it is dereferenced.
        QVERIFY(other.ActiveMap()->Route()->RouteDistance());
        QCOMPARE(*other.ActiveMap()->Route()->RouteDistance(), *map().Route()->RouteDistance());
        // The custom symbol came with the file.
        const MapPushpin *parcel = other.ActiveMap()->DataSets()->Item(1)->pushpins()[1];
        QCOMPARE(other.ActiveMap()->Symbols()->byId(parcel->SymbolNo())->image().pixel(8, 8),
                 map().Symbols()->byId(parcel->SymbolNo())->image().pixel(8, 8));

        // Saving twice under one name replaces the file.
        map().AddPushpin(place(QStringLiteral("Łódź, Polska")));
        // The same name again after adding a pushpin; the reload must show the new pin, so the
        // file was replaced and not appended to.
        QVERIFY(m_control->SaveMap(file));
        QVERIFY(other.LoadMap(file));
        QCOMPARE(describe(*other.ActiveMap()), describe(map()));
    }

    // An untouched map has no data sets, waypoints or shapes, so this checks that a save and load
    // of nothing restores the same symbols and view.
    void anEmptyMapRoundTrips()
    {
        const QString file = m_box->path(QStringLiteral("pusta.ptm"));
        QVERIFY(m_control->SaveMap(file));
        MapControl other(maptest::shippedDataFolder());
        QVERIFY(other.LoadMap(file));
        QCOMPARE(describe(*other.ActiveMap()), describe(map()));
    }

    void aFileThatCannotBeReadChangesNothing_data()
    {
        // Rows are written to zla.ptm in a fresh sandbox, so the empty row simply leaves the file
        // absent.
        QTest::addColumn<QByteArray>("contents"); // empty: no such file
        QTest::newRow("missing") << QByteArray();
        // The length is given explicitly so the NUL bytes are kept in the array rather than ending
        // it.
        QTest::newRow("not JSON") << QByteArray("MSCF\x00\x00 a binary map of another program", 36);
        QTest::newRow("other JSON") << QByteArray(R"({"type":"FeatureCollection"})");
        // Valid JSON up to a point and then cut off in the middle of a pushpin.
        QTest::newRow("cut") << QByteArray(
            R"({"format":"kolvera-map","version":1,"dataSets":[{"name":"My pushpins","pushpins":[{)");
        // Right format name but a version number the loader is expected to refuse.
        QTest::newRow("newer version") << QByteArray(R"({"format":"kolvera-map","version":7})");
        // Each row from here on is well-formed JSON of the right format that breaks one rule about
        // its contents, so the loader must check values, not only syntax.
        QTest::newRow("bad location") << QByteArray(
            R"({"format":"kolvera-map","version":1,"dataSets":[{"name":"My pushpins","pushpins":[{"location":{"latitude":"north","longitude":19}}]}]})");
        QTest::newRow("latitude out of range") << QByteArray(
            R"({"format":"kolvera-map","version":1,"route":{"waypoints":[{"location":{"latitude":123,"longitude":19}}]}})");
        QTest::newRow("unknown shape") << QByteArray(
            R"({"format":"kolvera-map","version":1,"shapes":[{"kind":"star","location":{"latitude":50,"longitude":19}}]})");
        // A symbol entry whose picture data is expected to be rejected.
        QTest::newRow("bad symbol") << QByteArray(
            R"({"format":"kolvera-map","version":1,"symbols":[{"id":256,"png":"bm90IGEgcGljdHVyZQ=="}]})");
    }
    // Every row starts from a filled map and demands three things: LoadMap fails, the error names
    // the file, and the map's description is the same as before the attempt.
    void aFileThatCannotBeReadChangesNothing()
    {
        QFETCH(QByteArray, contents);
        fillMap();
        const QStringList before = describe(map());
        const QString file = m_box->path(QStringLiteral("zla.ptm"));
        if (!contents.isEmpty())
            QVERIFY(maptest::writeFile(file, contents));
        QVERIFY(!m_control->LoadMap(file));
        QVERIFY2(m_control->LastError().contains(QStringLiteral("zla.ptm")),
                 qPrintable(m_control->LastError()));
        QCOMPARE(describe(map()), before);
    }

    // The operator is told in Polish what is wrong with the file he chose, never the system's
    // own (English) text.
    void aFileThatCannotBeReadIsNamedWithItsReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "plik nie istnieje";
        QTest::newRow("folder") << "folder" << "wskazano folder, a nie plik";
        QTest::newRow("empty") << "empty" << "plik jest pusty";
    }
    void aFileThatCannotBeReadIsNamedWithItsReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = m_box->path(QStringLiteral("trasa.ptm"));
        // The folder row puts a directory at the file's path, the empty row writes a zero-byte
        // file, and the missing row writes nothing.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file));
        else if (kind == QLatin1String("empty"))
            QVERIFY(maptest::writeFile(file, QByteArray()));
        QVERIFY(!m_control->LoadMap(file));
        // The whole message is compared, with the path in native separators, so on Windows the
        // expected text holds backslashes.
        QCOMPARE(m_control->LastError(), QStringLiteral("Nie można wczytać mapy z pliku %1: %2.")
                                             .arg(QDir::toNativeSeparators(file), reason));
    }

    void savingWhereNoFileCanBeWrittenFails()
    {
        fillMap();
        // Neither brak nor folderu exists, and the save must not create them.
        const QString file = m_box->path(QStringLiteral("brak/folderu/mapa.ptm"));
        QVERIFY(!m_control->SaveMap(file));
        QVERIFY(!m_control->LastError().isEmpty());
        // A failed save leaves no partial file behind.
        QVERIFY(!QFile::exists(file));
        // The GPX export fails the same way when its folder is missing.
        QVERIFY(!m_control->ExportGPX(m_box->path(QStringLiteral("brak/mapa.gpx"))));
    }

    void gpxIsReadBackByGpsbabel()
    {
        // A missing gpsbabel fails the test with QFAIL rather than skipping it, so it cannot pass
        // silently where the tool is absent.
        const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
        if (gpsbabel.isEmpty())
            QFAIL("gpsbabel is not installed (Debian package gpsbabel)");
        fillMap();
        const QString file = m_box->path(QStringLiteral("2020-02-13Etap1.gpx"));
        QVERIFY2(m_control->ExportGPX(file), qPrintable(m_control->LastError()));
        const QString out = m_box->path(QStringLiteral("przeczytany.gpx"));
        QProcess p;
        // -w and -r keep waypoints and routes, -i and -f give the input format and file, and -o
        // and -F the output format and file, so gpsbabel parses the export and writes it out
        // again.
        p.start(gpsbabel, {QStringLiteral("-w"), QStringLiteral("-r"), QStringLiteral("-i"),
                           QStringLiteral("gpx"), QStringLiteral("-f"), file, QStringLiteral("-o"),
                           QStringLiteral("gpx"), QStringLiteral("-F"), out});
        // Waits at most 30 seconds; a gpsbabel that hangs fails the test instead of blocking it.
        QVERIFY(p.waitForFinished(30000));
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Any text on standard error fails as well, even with exit code 0, so warnings about the
        // export count as errors.
        QVERIFY2(p.exitCode() == 0 && errors.trimmed().isEmpty(), qPrintable(errors));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString back = QString::fromUtf8(f.readAll());
        // Three pushpins become three wpt elements, and the three waypoints become three rtept
        // elements inside one rte.
        QCOMPARE(back.count(QStringLiteral("<wpt ")), 3);
        QCOMPARE(back.count(QStringLiteral("<rtept ")), 3);
        QCOMPARE(back.count(QStringLiteral("<rte>")), 1);
        QVERIFY(back.contains(QStringLiteral("Paczka")));
        QVERIFY(back.contains(QStringLiteral("Osiek, Świętokrzyskie, Polska")));
        // The note's special characters must arrive escaped as XML entities after gpsbabel has
        // parsed them and written them out again.
        QVERIFY(back.contains(QStringLiteral("1 Kraków | (A) KR &lt;&amp;&gt;")));
        // Both precisions are accepted for the same coordinate, as gpsbabel may write either
        // number of decimals.
        QVERIFY(back.contains(QStringLiteral("lat=\"52.229770\"")) ||
                back.contains(QStringLiteral("lat=\"52.229770000\"")));
    }

    void anEmptyMapExportsAnEmptyGpx()
    {
        const QString file = m_box->path(QStringLiteral("pusta.gpx"));
        QVERIFY(m_control->ExportGPX(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Even with nothing to export, the file is a GPX 1.1 document with no waypoint or route
        // elements.
        QVERIFY(text.contains("<gpx") && text.contains("version=\"1.1\""));
        QVERIFY(!text.contains("<wpt") && !text.contains("<rte"));
    }
};

QTEST_MAIN(TestMapFiles)
#include "tst_mapfiles.moc"
