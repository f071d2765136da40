/*
 * Serves now() and today() from one stored function, falling back to the system clock while it is
 * empty.
 */
#include "core/Clock.h"

namespace core {

namespace {
std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

} // namespace core
