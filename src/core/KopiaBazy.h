#pragma once

#include <QSqlDatabase>
#include <QString>

namespace core {

// Copies the whole database open on `source` into the one open on `target`, both SQLite files
// of our driver with the same key and cipher settings, through the engine's backup: the copy
// shows the source as it stood at one moment. The source is read-locked only while a step
// copies its share of pages, so that other programs write between the steps; a write of
// another connection makes the engine start again, and after a few such restarts the rest goes
// in one step. False with the engine's text in *error.
bool kopiujCalaBaze(QSqlDatabase source, QSqlDatabase target, QString *error);

} // namespace core
