#pragma once

#include <QSqlDatabase>

// The schema upgrade with its progress shown: what the start-up runs while its window tells the
// operator what it does (the plain calls of Database.h show nothing).
namespace core {

class ArchiveProgress;

// UpgradeBaza; an upgrade shows on `postep` what it does before it begins, and how far each
// index it builds has got.
void UpgradeBaza(ArchiveProgress *postep);
// AddMissingIndexes; each index is named on `postep` before it is built, and the build's
// progress follows.
bool AddMissingIndexes(QSqlDatabase db, ArchiveProgress *postep);

} // namespace core
