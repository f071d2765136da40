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

} // namespace mainwindow
