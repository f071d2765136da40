#pragma once

#include "maintenance/PlikZewnetrzny.h"

#include <QSqlDatabase>

// How the check of a file from outside names what it refuses or lists: the row as the windows
// show it, the field, the value and where it is mended.
namespace maintenance
{

// The refusal of the value `z` of the file open on `db`, checked as `w` says.
WynikSprawdzenia odmowaWartosci(QSqlDatabase db, const WartoscPliku &z, const WymaganiaPliku &w);

} // namespace maintenance
