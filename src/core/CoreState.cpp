/*
 * One CoreState lives in a function-local static; resetState assigns it a default-constructed one.
 */
#include "core/CoreState.h"

namespace core {

namespace {
CoreState &instance()
{
    static CoreState s;
    return s;
}
} // namespace

CoreState &state()
{
    return instance();
}

void resetState()
{
    instance() = CoreState();
}

} // namespace core
