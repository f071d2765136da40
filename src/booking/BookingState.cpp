/*
 * Holds the one booking state; reset replaces it with defaults.
 */
#include "booking/BookingState.h"

namespace booking
{

namespace
{
BookingState g_stan;
}

BookingState &bookingState()
{
    return g_stan;
}

void resetBookingState()
{
    g_stan = BookingState();
}

} // namespace booking
