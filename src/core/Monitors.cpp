/*
 * Reports whether the desktop has two or more screens by counting Qt's list of screens.
 */
#include "core/Monitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace core
{

bool DrugiMonitor()
{
    return QGuiApplication::screens().size() >= 2;
}

} // namespace core
