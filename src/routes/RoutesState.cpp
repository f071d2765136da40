/*
 * One function-local static RoutesState; resetting assigns it a default-built value.
 */
#include "routes/RoutesState.h"

namespace routes
{

namespace
{
RoutesState &instance()
{
    static RoutesState s;
    return s;
}
} // namespace

RoutesState &routesState()
{
    return instance();
}

void resetRoutesState()
{
    instance() = RoutesState();
}

} // namespace routes
