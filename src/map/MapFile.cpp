/*
 * Saves a map to its JSON map file, reads such a file back into a map, and exports the pushpins
 * and route as GPX. Saving and GPX export build the whole file in memory and pass the bytes to
 * writeAll, which writes through QSaveFile. Loading first reads and checks every section into
 * local structs. Only then does it clear the map and rebuild symbols, data sets, route, shapes and
 * view in that order, so the custom symbols exist before pushpins refer to them. Locations go out
 * through locationJson and come back through readLocation, which rejects coordinates out of range.
 */
#include "map/MapFile.h"

#include "map/Map.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace map
{

namespace
{

// Loading accepts a file only when "format" equals this exactly.
constexpr const char *kFormat = "kolvera-map";
// Loading also rejects any other version; a file without "version" reads as 0 and is refused too.
constexpr int kVersion = 1;

// The JSON form of a location, which readLocation reads back; the map the location belongs to is
// not stored.
QJsonObject locationJson(const MapLocation &loc)
{
    return {{QStringLiteral("name"), loc.Name()},
            {QStringLiteral("latitude"), loc.Latitude()},
            {QStringLiteral("longitude"), loc.Longitude()}};
}

// Reads a location written by locationJson and binds it to the given map, so GoTo works on it.
// Returns false, leaving out untouched, when either coordinate is missing or not a number, when
// the latitude is beyond ±90, or when the longitude is beyond ±180. A missing name gives an empty
// one.
bool readLocation(const QJsonValue &v, Map &map, MapLocation &out)
{
    const QJsonObject o = v.toObject();
    const QJsonValue lat = o.value(QStringLiteral("latitude")),
                     lon = o.value(QStringLiteral("longitude"));
    if (!lat.isDouble() || !lon.isDouble() || std::abs(lat.toDouble()) > 90 ||
        std::abs(lon.toDouble()) > 180)
        return false;
    out = MapLocation(o.value(QStringLiteral("name")).toString(), lat.toDouble(), lon.toDouble(),
                      &map);
    return true;
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed save
// leaves any older file at path whole. A short write counts as a failure just like a failed open
// or commit.
bool writeAll(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku %1 (%2).")
                         .arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

// Fixed notation with six decimals, never an exponent: 52.2297 becomes "52.229700". A millionth of
// a degree is about a tenth of a metre.
QString coordinate(double v)
{
    return QString::number(v, 'f', 6);
}

} // namespace

bool saveMapFile(const Map &map, const QString &path, QString *error)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormat));
    root.insert(QStringLiteral("version"), kVersion);
    const MapViewport &view = map.viewport();
    root.insert(QStringLiteral("view"),
                QJsonObject{{QStringLiteral("latitude"), view.centerLatitude()},
                            {QStringLiteral("longitude"), view.centerLongitude()},
                            {QStringLiteral("zoom"), view.zoom()}});
    QJsonArray symbols;
    // Symbol collections count from 1. Built-in symbols are skipped because every map makes them
    // itself; only added symbols travel in the file.
    for (int i = 1; i <= map.Symbols()->Count(); ++i) {
        const MapSymbol *s = map.Symbols()->Item(i);
        if (s->isBuiltIn())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture goes in as PNG bytes, base64 text in the JSON, and loading decodes it the
        // same way.
        s->image().save(&buffer, "PNG");
        symbols.append(QJsonObject{{QStringLiteral("id"), s->SymbolId()},
                                   {QStringLiteral("name"), s->Name()},
                                   {QStringLiteral("png"), QString::fromLatin1(png.toBase64())}});
    }
    root.insert(QStringLiteral("symbols"), symbols);

    QJsonArray sets;
    for (const MapDataSet *set : map.DataSets()->sets()) {
        QJsonArray pins;
        // Pushpins keep their symbol by id, which is a built-in id or one of the custom ids saved
        // above.
        for (const MapPushpin *p : set->pushpins())
            pins.append(QJsonObject{{QStringLiteral("name"), p->Name()},
                                    {QStringLiteral("note"), p->Note()},
                                    {QStringLiteral("symbol"), p->SymbolNo()},
                                    {QStringLiteral("location"), locationJson(p->Location())}});
        sets.append(
            QJsonObject{{QStringLiteral("name"), set->Name()}, {QStringLiteral("pushpins"), pins}});
    }
    root.insert(QStringLiteral("dataSets"), sets);

    QJsonArray waypoints;
    for (const MapWaypoint *w : map.Route()->Waypoints()->items())
        waypoints.append(QJsonObject{{QStringLiteral("name"), w->Name()},
                                     {QStringLiteral("location"), locationJson(w->Location())}});
    root.insert(QStringLiteral("route"),
                QJsonObject{{QStringLiteral("calculated"), map.Route()->IsCalculated()},
                            {QStringLiteral("option"), map.Route()->RouteOption()},
                            {QStringLiteral("waypoints"), waypoints}});

    QJsonArray shapes;
    for (const MapShape *s : map.Shapes()->items()) {
        QJsonObject o;
        o.insert(QStringLiteral("location"), locationJson(s->Location()));
        // Any kind other than line or mark is saved as "text", and loading accepts exactly these
        // three kinds.
        switch (s->ShapeKind()) {
        case MapShape::kLine:
            o.insert(QStringLiteral("kind"), QStringLiteral("line"));
            o.insert(QStringLiteral("end"), locationJson(s->endLocation()));
            break;
        case MapShape::kMark:
            o.insert(QStringLiteral("kind"), QStringLiteral("mark"));
            o.insert(QStringLiteral("form"), s->form());
            break;
        default:
            o.insert(QStringLiteral("kind"), QStringLiteral("text"));
            break;
        }
        // Lines have an end point instead of a size, so only marks and text boxes carry width and
        // height.
        if (s->ShapeKind() != MapShape::kLine) {
            o.insert(QStringLiteral("width"), s->width());
            o.insert(QStringLiteral("height"), s->height());
        }
        o.insert(QStringLiteral("text"), s->ShapeText());
        o.insert(QStringLiteral("colour"), s->ShapeLine()->LineColour());
        o.insert(QStringLiteral("weight"), s->ShapeLine()->LineWeight());
        o.insert(QStringLiteral("arrow"), s->ShapeLine()->LineFlag());
        shapes.append(o);
    }
    root.insert(QStringLiteral("shapes"), shapes);
    // The JSON is written only after the whole document is built, so an error cannot leave half a
    // file behind.
    return writeAll(path, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

bool loadMapFile(Map &map, const QString &path, QString *error)
{
    // Every failure message names the file in native separators and adds the reason, and the
    // function then returns false.
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Nie można wczytać mapy z pliku %1: %2.")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    // What is wrong with the chosen file, in the operator's words; the system's own text would
    // reach him in English.
    const QFileInfo info(path);
    // Existence and folder checks run before opening, so the operator gets a specific reason
    // instead of a generic open failure.
    if (!info.exists())
        return fail(QStringLiteral("plik nie istnieje"));
    if (info.isDir())
        return fail(QStringLiteral("wskazano folder, a nie plik"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("brak uprawnień do odczytu pliku albo plik jest zajęty"));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(QStringLiteral("błąd odczytu pliku"));
    if (bytes.isEmpty())
        return fail(QStringLiteral("plik jest pusty"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // Text that is not JSON, or JSON whose top level is not an object, gets the same message as a
    // wrong "format".
    if (doc.isNull() || !doc.isObject())
        return fail(QStringLiteral("to nie jest plik mapy"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat))
        return fail(QStringLiteral("to nie jest plik mapy"));
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        return fail(QStringLiteral("nieznana wersja pliku"));

    // Everything is read and checked before the map changes.
    struct Pin {
        QString name, note;
        int symbol;
        MapLocation loc;
    };
    struct Set {
        QString name;
        QVector<Pin> pins;
    };
    struct Symbol {
        int id;
        QString name;
        QImage image;
    };
    struct Waypoint {
        QString name;
        MapLocation loc;
    };
    struct Shape {
        QString kind;
        MapLocation loc, end;
        int form;
        double w, h;
        QString text;
        int colour;
        double weight;
        bool arrow;
    };
    // Collected in file order. The map is touched only after every entry has passed its checks, so
    // a damaged entry anywhere leaves the map as it was.
    QVector<Symbol> symbols;
    QVector<Set> sets;
    QVector<Waypoint> waypoints;
    QVector<Shape> shapes;
    const QString damaged = QStringLiteral("plik jest uszkodzony");

    for (const QJsonValue &v : root.value(QStringLiteral("symbols")).toArray()) {
        const QJsonObject o = v.toObject();
        // A missing id reads as -1, so it fails the custom-id check below just like an id of a
        // built-in symbol.
        Symbol s{o.value(QStringLiteral("id")).toInt(-1),
                 o.value(QStringLiteral("name")).toString(),
                 {}};
        s.image.loadFromData(
            QByteArray::fromBase64(o.value(QStringLiteral("png")).toString().toLatin1()), "PNG");
        // A picture that does not decode as PNG also makes the file damaged.
        if (s.id < MapSymbol::kFirstCustomId || s.image.isNull())
            return fail(damaged);
        // Decoded pictures are brought into one pixel format, whatever format the PNG had.
        s.image = s.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        symbols << s;
    }
    for (const QJsonValue &v : root.value(QStringLiteral("dataSets")).toArray()) {
        const QJsonObject o = v.toObject();
        Set set{o.value(QStringLiteral("name")).toString(), {}};
        for (const QJsonValue &pv : o.value(QStringLiteral("pushpins")).toArray()) {
            const QJsonObject po = pv.toObject();
            Pin pin{po.value(QStringLiteral("name")).toString(),
                    po.value(QStringLiteral("note")).toString(),
                    po.value(QStringLiteral("symbol")).toInt(0),
                    {}};
            if (!readLocation(po.value(QStringLiteral("location")), map, pin.loc))
                return fail(damaged);
            set.pins << pin;
        }
        sets << set;
    }
    const QJsonObject route = root.value(QStringLiteral("route")).toObject();
    for (const QJsonValue &v : route.value(QStringLiteral("waypoints")).toArray()) {
        Waypoint w{v.toObject().value(QStringLiteral("name")).toString(), {}};
        if (!readLocation(v.toObject().value(QStringLiteral("location")), map, w.loc))
            return fail(damaged);
        waypoints << w;
    }
    for (const QJsonValue &v : root.value(QStringLiteral("shapes")).toArray()) {
        const QJsonObject o = v.toObject();
        Shape s{o.value(QStringLiteral("kind")).toString(),
                {},
                {},
                o.value(QStringLiteral("form")).toInt(),
                o.value(QStringLiteral("width")).toDouble(),
                o.value(QStringLiteral("height")).toDouble(),
                o.value(QStringLiteral("text")).toString(),
                o.value(QStringLiteral("colour")).toInt(),
                o.value(QStringLiteral("weight")).toDouble(1),
                o.value(QStringLiteral("arrow")).toBool()};
        // A shape needs a valid location; a line also needs a valid end; and the kind must be one
        // of the three written by saveMapFile.
        if (!readLocation(o.value(QStringLiteral("location")), map, s.loc) ||
            (s.kind == QLatin1String("line") &&
             !readLocation(o.value(QStringLiteral("end")), map, s.end)) ||
            (s.kind != QLatin1String("line") && s.kind != QLatin1String("mark") &&
             s.kind != QLatin1String("text")))
            return fail(damaged);
        shapes << s;
    }

    // From here on nothing can fail the load; the checks above have passed.
    map.clearContent();
    // Symbols come first, so that the setSymbolNo calls below can find the custom ids.
    for (const Symbol &s : std::as_const(symbols))
        map.Symbols()->addCustom(s.id, s.name, s.image);
    for (const Set &s : std::as_const(sets)) {
        MapDataSet *set = map.DataSets()->add(s.name);
        for (const Pin &p : s.pins) {
            MapPushpin *pin = set->addPushpin(p.loc, p.name);
            pin->setNote(p.note);
            // A pushpin whose symbol the map does not have gets the plain pin instead of failing
            // the load.
            if (!pin->setSymbolNo(p.symbol))
                pin->setSymbolNo(MapSymbols::kPin);
        }
    }
    for (const Waypoint &w : std::as_const(waypoints))
        map.Route()->Waypoints()->AddWaypoint(w.loc, w.name);
    map.Route()->SetRouteOption(route.value(QStringLiteral("option")).toInt());
    map.Route()->setCalculated(route.value(QStringLiteral("calculated")).toBool());
    for (const Shape &s : std::as_const(shapes)) {
        MapShape *shape = s.kind == QLatin1String("line") ? map.Shapes()->AddLine(s.loc, s.end)
                          : s.kind == QLatin1String("mark")
                              ? map.Shapes()->AddShape(s.form, s.loc, s.w, s.h)
                              : map.Shapes()->AddTextBox(s.loc, s.w, s.h);
        // A shape the map refuses is skipped; the rest of the file still loads.
        if (!shape)
            continue;
        shape->setShapeText(s.text);
        shape->ShapeLine()->setLineColour(s.colour);
        shape->ShapeLine()->setLineWeight(s.weight);
        shape->ShapeLine()->setLineFlag(s.arrow);
    }
    const QJsonObject view = root.value(QStringLiteral("view")).toObject();
    // The view is restored only when both centre coordinates are numbers. A missing zoom keeps the
    // current one. The viewport is copied, changed and set back as a whole.
    if (view.value(QStringLiteral("latitude")).isDouble() &&
        view.value(QStringLiteral("longitude")).isDouble()) {
        MapViewport v = map.viewport();
        v.setCenter(view.value(QStringLiteral("latitude")).toDouble(),
                    view.value(QStringLiteral("longitude")).toDouble());
        v.setZoom(view.value(QStringLiteral("zoom")).toDouble(v.zoom()));
        map.setViewport(v);
    }
    return true;
}

// Builds the GPX document in memory and writes it through writeAll, so a failed export leaves any
// older file whole.
bool exportGpxFile(const Map &map, const QString &path, QString *error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("gpx"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.topografix.com/GPX/1/1"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("Kolvera"));
    xml.writeStartElement(QStringLiteral("metadata"));
    // The document name is the file name without its last extension: "trip.final.gpx" gives
    // "trip.final".
    xml.writeTextElement(QStringLiteral("name"), QFileInfo(path).completeBaseName());
    xml.writeEndElement();
    // Pushpins of every data set become waypoints, data set by data set, in list order.
    for (const MapDataSet *set : map.DataSets()->sets()) {
        for (const MapPushpin *p : set->pushpins()) {
            xml.writeStartElement(QStringLiteral("wpt"));
            xml.writeAttribute(QStringLiteral("lat"), coordinate(p->Location().Latitude()));
            xml.writeAttribute(QStringLiteral("lon"), coordinate(p->Location().Longitude()));
            // An unnamed pushpin takes its location's name; when both are empty the element has no
            // name.
            const QString name = !p->Name().isEmpty() ? p->Name() : p->Location().Name();
            if (!name.isEmpty())
                xml.writeTextElement(QStringLiteral("name"), name);
            if (!p->Note().isEmpty())
                xml.writeTextElement(QStringLiteral("desc"), p->Note());
            xml.writeEndElement();
        }
    }
    const auto &waypoints = map.Route()->Waypoints()->items();
    // The rte element is written only when the route has waypoints. Its name is fixed, and its
    // points keep route order.
    if (!waypoints.empty()) {
        xml.writeStartElement(QStringLiteral("rte"));
        xml.writeTextElement(QStringLiteral("name"), QStringLiteral("Trasa"));
        for (const MapWaypoint *w : waypoints) {
            xml.writeStartElement(QStringLiteral("rtept"));
            xml.writeAttribute(QStringLiteral("lat"), coordinate(w->Location().Latitude()));
            xml.writeAttribute(QStringLiteral("lon"), coordinate(w->Location().Longitude()));
            const QString name = !w->Name().isEmpty() ? w->Name() : w->Location().Name();
            if (!name.isEmpty())
                xml.writeTextElement(QStringLiteral("name"), name);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return writeAll(path, bytes, error);
}

} // namespace map
