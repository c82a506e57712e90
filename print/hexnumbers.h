// Printed subsector maps number every hex, also those without a world.
#ifndef HXM_PRINT_HEXNUMBERS_H
#define HXM_PRINT_HEXNUMBERS_H

#include "scene/scene.h"
#include "subsector/subsector.h"

// Adds the hex numbers of the hexes that hold no world, where a world's
// number stands. They count as the worlds' numbers do: a file numbered as
// part of a sector (hex 1703) numbers its empty hexes the same way.
void addHexNumbers(const Subsector &subsector, Scene *scene);
// The same on a sector's canvas: each empty hex of the window's subsectors
// by its number in the sector, 0101 to 3240.
void addSectorHexNumbers(const SectorMap &map, const SectorWindow &window, Scene *scene);

#endif
