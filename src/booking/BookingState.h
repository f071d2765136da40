#pragma once

#include <QString>

#include <functional>

class QDialog;

// Program-wide values of the booking window. One instance, reached through bookingState();
// tests reset it with resetBookingState().
namespace booking
{

struct BookingState {
    // The currency code (capitals) of the last country other than the home country chosen in
    // a booking window; kept for the whole run, empty at start.
    QString WalutaObca;
    // Shows a modal dialog of the booking window (the address history) and returns when it has
    // closed; tests replace it to work the dialog while it is "open". Empty: QDialog::exec().
    std::function<void(QDialog &)> pokazModalnie;
};

BookingState &bookingState();
void resetBookingState();

} // namespace booking
