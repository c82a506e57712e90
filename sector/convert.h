// The conversion that the three formats share: from a sector's fields to
// the fields hxm reads, into the sector being read.
#ifndef HXM_SECTOR_CONVERT_H
#define HXM_SECTOR_CONVERT_H

#include <string>

#include "sector/sector.h"

// A classic route line's words: "$SSSS EEEE dx dy [colour]".
struct SourceRoute {
	std::string start, end, dx, dy;
};

// The sector being read, where its messages go, and the line of the world
// already on each hex (0 for none).
struct Conversion {
	Conversion(Sector &into, Diagnostics &messages) : sector(into), diagnostics(messages) {}
	Sector &sector;
	Diagnostics &diagnostics;
	long long firstLines[sectorColumns * sectorRows] = {};
};

// The subsector of the world taken; -1 when the line is reported and skipped.
int takeWorld(const SourceWorld &source, long long line, Conversion &conversion);
void takeRoute(const SourceRoute &source, long long line, Conversion &conversion);
void takeName(RankedName &name, const std::string &text, NameSource source);
// A UWP: starport, six characters, a dash (or, in the old form, a blank)
// and the tech level; a digit not known is "?" or "-".
bool isUwp(const std::string &text);
// A hex number 0101 to 3240, and the hex it names.
bool isHexNumber(const std::string &text, SectorHex &hex);

#endif
