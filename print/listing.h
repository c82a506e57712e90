// The listing of a subsector's worlds for the atlas: one row a world, by hex.
#ifndef HXM_PRINT_LISTING_H
#define HXM_PRINT_LISTING_H

#include <string>

#include "print/output.h"
#include "sector/sector.h"

// Hex, name, UWP, bases, remarks, zone, PBG, allegiance and stars as the
// data file has them; a column that no world fills is left out. The hexes
// numbered within their subsector (0101 to 0810) when `bySubsector`; the
// zones left out unless `zonesShown`, as the map leaves them out.
TextTable worldListing(const SubsectorPart &part, const std::string &heading, bool bySubsector = false,
                       bool zonesShown = true);

#endif
