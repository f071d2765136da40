/*
 * Keeps a single MapState made on first use; reset refills it in place, keeping references valid.
 */
#include "map/MapState.h"

#include "map/MapaForm.h"

#include <QDialog>

namespace map
{

namespace
{
MapState &instance()
{
    static MapState s;
    return s;
}
} // namespace

MapState &mapState()
{
    return instance();
}

void resetMapState()
{
    instance() = MapState();
}

} // namespace map
