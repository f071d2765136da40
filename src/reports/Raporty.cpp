/*
 * Wires the report openers into the main window's Rozszerzenia; each entry builds its dialog and
 * runs it modally, and entries 1 and 3 share ZestawienieWyjazdow in its two kinds.
 */
#include "reports/Raporty.h"

#include "mainwindow/Rozszerzenia.h"
#include "reports/KurierSzukaj.h"
#include "reports/PrzelewyForm.h"
#include "reports/Zestawienie2.h"
#include "reports/Zestawienie4.h"
#include "reports/ZestawienieWyjazdow.h"

namespace reports
{

void podlaczRaporty(mainwindow::Rozszerzenia &r)
{
    r.Zestawienie1 = pokazZestawienie1;
    r.Zestawienie2 = pokazZestawienie2;
    r.Zestawienie3 = pokazZestawienie3;
    r.Zestawienie4 = pokazZestawienie4;
    r.PrzelewyForm = pokazPrzelewyForm;
    r.KurierSzukaj = pokazKurierSzukaj;
}

} // namespace reports
