#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The one source of "now" for the program. Tests replace it to fix the date.
namespace core {

QDateTime now();
QDate today();
// An empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace core
