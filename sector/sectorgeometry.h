// Hexes of a sector and its neighbours: numbers, subsectors, neighbours, and
// what a route or a bordered region makes of them for one subsector.
#ifndef HXM_SECTORGEOMETRY_H
#define HXM_SECTORGEOMETRY_H

#include <string>
#include <vector>

#include "subsector/worldline.h"

// A hex anywhere on the map of sectors, in the chosen sector's numbering as written
// in the files: column 1-32, row 1-40 inside it; 0 / 33 (row 0 / 41) and beyond lie in
// the neighbouring sectors.
struct SectorHex { int column; int row; };

enum { subsectorCount = 16 };

bool parseHex(const std::string &text, SectorHex &hex);  // "XXYY", four digits
std::string hexNumber(SectorHex hex);                   // "XXYY" again, for messages
int subsectorOf(SectorHex hex);                         // 0 (A) .. 15 (P), -1 outside the sector
SectorHex subsectorCorner(int subsector);               // its upper left hex
int subsectorOfLetter(int letter);                      // 'A' .. 'P' to 0 .. 15, -1 for any other
SectorHex neighbour(SectorHex hex, int side);           // side 0 top .. 5 upper left, as hxm draws them

// Where the second end of a classic "$SSSS EEEE dx dy" route lies: EEEE's place
// inside its subsector, in the subsector (dx, dy) away from the start's subsector.
SectorHex classicRouteEnd(SectorHex start, SectorHex end, int dx, int dy);
// A metadata route end: the hex moved by whole sectors (offsets -1, 0, 1).
SectorHex offsetHex(SectorHex hex, int sectorOffsetX, int sectorOffsetY);

// One hxm route line: the first hex lies in the chosen subsector (sector-wide
// number); the second is written as a number whose (n-1) rem 8 / rem 10 is its place
// inside its own subsector (here: its number in its own sector, 0101-3240), and
// (dx, dy) is that subsector's offset from the chosen one.
struct RouteEnds { SectorHex first; SectorHex second; int dx; int dy; };
// Whether the route touches `subsector` (either end in it); if so `out` is its
// line, the end inside as `first`.
bool clipRoute(SectorHex from, SectorHex to, int subsector, RouteEnds &out);
// Whether hxm can draw the line: it moves the second hex at most one subsector over.
bool withinNextSubsector(const RouteEnds &ends);

// One hxm border line: a hex of the sector and one of its sides 0-5.
struct HexSide { SectorHex hex; int side; };
// The region is the perimeter hexes (listed clockwise, may double back, may lie one
// step outside the sector) and every hex they enclose. Returns the sides between a
// region hex and a non-region hex as the subsectors' files hold them, in a stable
// order (by hex, then side): each side for the hex of the sector inside the region,
// and for the one outside it too when the region hex across lies in another
// subsector or outside the sector, so that each subsector's file draws it.
std::vector<HexSide> regionBorderSides(const std::vector<SectorHex> &perimeter);
// The region's hexes that lie in the sector, by column, then row.
std::vector<SectorHex> regionHexes(const std::vector<SectorHex> &perimeter);
// A step from one listed hex to the next that is not to a neighbour (nor to
// the same hex), the last back to the first included.
struct PerimeterGap { SectorHex from, to; };
// Fills each gap of the perimeter with the hexes of a shortest path across it,
// so that the region it encloses is closed, up to a few thousand hexes in all;
// returns the gaps it filled.
std::vector<PerimeterGap> bridgeGaps(std::vector<SectorHex> &perimeter);
// Appends the sides of `more` whose segment `sides` does not hold yet (as the same
// side of the same hex, or as the opposite side of the hex across it).
void mergeSides(std::vector<HexSide> &sides, const std::vector<HexSide> &more);

#endif
