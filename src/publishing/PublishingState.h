#pragma once

// Program-wide values of publishing. One instance, reached through publishing::publishingState();
// tests reset it with resetPublishingState().
namespace publishing
{

struct PublishingState {
    // An upload (or a picture or page of the run) failed: the publishing run clears it at its
    // start and stops as soon as it is set.
    bool BladPublikowania = false;
};

PublishingState &publishingState();
void resetPublishingState();

} // namespace publishing
