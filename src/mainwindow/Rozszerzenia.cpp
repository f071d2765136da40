/*
 * Keeps the single process-wide table of plug-in procedures, which a reset replaces with an
 * all-empty one, and a separate table of tab-page builders that the reset never touches.
 */
#include "mainwindow/Rozszerzenia.h"

namespace mainwindow
{

namespace
{
Rozszerzenia &instance()
{
    static Rozszerzenia r;
    return r;
}
} // namespace

Rozszerzenia &rozszerzenia()
{
    return instance();
}

void resetRozszerzenia()
{
    instance() = Rozszerzenia();
}

StronyZakladek &stronyZakladek()
{
    static StronyZakladek strony;
    return strony;
}

} // namespace mainwindow
