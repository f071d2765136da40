/*
 * Holds the one LoadState for the program; a reset replaces it with a default-constructed value.
 */
#include "load/LoadState.h"

namespace load
{

namespace
{
LoadState &instance()
{
    static LoadState s;
    return s;
}
} // namespace

LoadState &loadState()
{
    return instance();
}

void resetLoadState()
{
    instance() = LoadState();
}

} // namespace load
