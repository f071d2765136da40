/*
 * Keeps one function-local PublishingState; resetting assigns a freshly default-built value.
 */
#include "publishing/PublishingState.h"

namespace publishing
{

PublishingState &publishingState()
{
    static PublishingState s;
    return s;
}

void resetPublishingState()
{
    publishingState() = PublishingState();
}

} // namespace publishing
