#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace core {

// Copies the whole database open on `source` into the one open on `target`, both SQLite files
// of our driver with the same key and cipher settings, through the engine's backup: the copy
// shows the source as it stood at one moment. The source is read-locked only while a step
// copies its share of pages, each step short (about 0.1 s) however large the file, so that
// other programs save between the steps; a save of another program makes the engine begin
// again, still in short steps. While another program holds the file for itself the copy waits
// (up to 10 s, shown in the status panel of state().postep, the window kept responsive); when
// the other programs' saves keep the copy from ever completing (30 s after the first of them)
// it gives up. False with the reason in *error: in Polish where the file was busy, else the
// engine's text.
bool kopiujCalaBaze(QSqlDatabase source, QSqlDatabase target, QString *error);

// Tests make the byte copy below give up as it does on a file too large to copy in a moment:
// asked before each piece; true gives up. Empty: the time limit alone decides.
void ustawPoddanieKopiiPliku(std::function<bool()> poddaj);

// Copies the file of the database open on `source` (an SQLite file of our driver) byte for byte
// into the file `path`, which is created or emptied: under a read lock of the source, so the copy
// is the database as it stood at one moment, under the source's own key. No decryption and no
// encryption, so several times quicker than the backup; but other programs' saves wait for the
// lock meanwhile, so the copy gives up once it has held it `najdluzejMs` milliseconds. False
// when given up, when another program holds the file (not waited for), or where the file alone
// is not the database (a write-ahead log, a transaction open on `source`), or on a failure: what
// `path` then holds is of no use.
bool kopiujPlikBazy(QSqlDatabase source, const QString &path, int najdluzejMs);

} // namespace core
