#pragma once

#include "core/CoreState.h"

// The operator's details live in the settings store, section Firma, keys NazwaFirmy, SerwerFTP,
// UzytkownikFTP, HasloFTP, KatalogWWW and KatalogSerweraFTP (a missing key reads as empty).
namespace core
{

Firma wczytajDaneFirmy();

} // namespace core
