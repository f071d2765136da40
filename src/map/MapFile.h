#pragma once

#include <QString>

// The files a map is kept in.
//
// Map file (".ptm"): UTF-8 JSON, one object:
//   "format": "kolvera-map", "version": 1,
//   "view": {"latitude", "longitude", "zoom"},
//   "symbols": [{"id" (256 and up), "name", "png" (the picture, base64 PNG)}],
//   "dataSets": [{"name", "pushpins": [{"name", "note", "symbol", "location"}]}],
//   "route": {"calculated" (bool), "option", "waypoints": [{"name", "location"}]},
//   "shapes": [{"kind": "line"|"mark"|"text", "location", "end" (lines), "form" (marks:
//              1 rectangle, 9 oval), "width", "height" (marks km, text boxes pixels),
//              "text", "colour" (Windows colour number), "weight", "arrow" (bool)}],
// a location being {"name", "latitude", "longitude"}. Waypoints are in route order, shapes in
// drawing order. Added symbols travel inside the file, so it opens on another computer.
//
// GPX: GPX 1.1; every pushpin a waypoint (<wpt>: its name or else its location's name, its
// note as description), the route's waypoints one route (<rte>) in their order.
namespace map
{

class Map;

// Written to a temporary file first and then put in place, so a failed save leaves an older
// file whole. False with a message when the file cannot be written.
bool saveMapFile(const Map &map, const QString &path, QString *error);
// Replaces the map's contents and view with the file's; a file that cannot be read or is not
// a map file changes nothing and gives a message.
bool loadMapFile(Map &map, const QString &path, QString *error);
bool exportGpxFile(const Map &map, const QString &path, QString *error);

} // namespace map
