#pragma once

#include <QSqlDatabase>

// The schema upgrade and the first-run defaults with their progress shown: what the start-up
// (and the import of a database file) runs while its window tells the operator what it does
// (the plain calls of Database.h and Defaults.h show nothing).
namespace core {

class ArchiveProgress;

// UpgradeBaza; an upgrade shows on `postep` what it does before it begins, and how far each
// index it builds has got.
void UpgradeBaza(ArchiveProgress *postep);
// AddMissingIndexes; each index is named on `postep` before it is built, and the build's
// progress follows.
bool AddMissingIndexes(QSqlDatabase db, ArchiveProgress *postep);
// UstawDomyslne; a fill of empty values or of universal keys over many rows shows on `postep`
// what it does before it begins, and how far it has got.
void UstawDomyslne(ArchiveProgress *postep);

} // namespace core
