// The numbers of the hexes: a map may number every hex, also those
// without a world, and number its worlds anew, by subsector or by sector.
#ifndef HXM_SCENE_HEXNUMBERS_H
#define HXM_SCENE_HEXNUMBERS_H

#include "scene/scene.h"
#include "subsector/subsector.h"

// Numbers the worlds of a subsector file as `numbering` asks: by their
// place in the subsector, 0101 to 0810, or in the sector, which the file's
// own numbers tell (hex 1703 lies in the third subsector across).
void numberSubsector(Subsector *subsector, HexNumbering numbering);
// The same for each subsector of a sector, whose place is known.
void numberSector(SectorMap *map, HexNumbering numbering);

// Adds the hex numbers of the hexes that hold no world, where a world's
// number stands. They count as the worlds' numbers do: a file numbered as
// part of a sector (hex 1703) numbers its empty hexes the same way.
void addHexNumbers(const Subsector &subsector, Scene *scene);
// The same on a sector's canvas: each empty hex of the window's subsectors
// by its number in the sector, 0101 to 3240, or in its subsector.
void addSectorHexNumbers(const SectorMap &map, const SectorWindow &window, HexNumbering numbering, Scene *scene);

#endif
