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

// Copies the file of the database open on `source` (an SQLite file of our driver) byte for byte
// into the file `path`, which is created or emptied: under a read lock of the source, so the copy
// is the database as it stood at one moment, under the source's own key. No decryption and no
// encryption, so several times quicker than the backup; but other programs' saves wait for the
// lock meanwhile, so the copy gives up once it has held it `najdluzejMs` milliseconds. False
// when given up, or where the file alone is not the database (a write-ahead log, a transaction
// open on `source`), or on a failure: what `path` then holds is of no use.
bool kopiujPlikBazy(QSqlDatabase source, const QString &path, int najdluzejMs);

} // namespace core
