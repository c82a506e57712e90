// A whole sector (32 x 40 hexes, subsectors A to P) read line by line from
// the sector formats people keep, converted, and written as one subsector of
// hxm data. Only what the chosen subsector needs is kept, and the names.
#ifndef HXM_SECTOR_H
#define HXM_SECTOR_H

#include <cstdio>
#include <string>
#include <vector>

#include "sector/diagnostics.h"
#include "sector/metadata.h"
#include "sector/sectorgeometry.h"

enum SectorFormat { unknownFormat, classicFormat, tabFormat, columnFormat };

// Names, each with the rank of its source (lower wins; the first of a rank
// stays), except that a real name wins over a placeholder ("sec_D",
// "Subsector D", "D") from any source.
enum NameSource { fromMetadata, fromSubsectorLine, fromLetterLine, fromSubsectorComment, fromNameComment, noName };
struct RankedName {
	std::string text;   // UTF-8
	NameSource source = noName;
	bool placeholder = false;
};

struct Sector {
	int chosen = 0;                // the subsector written, 0 (A) to 15 (P); -1 lists them all
	SectorFormat format = unknownFormat;
	RankedName sectorName;
	RankedName subsectorNames[subsectorCount];
	int worldCounts[subsectorCount] = {}, routeCounts[subsectorCount] = {};
	ConversionCounts counts;       // of the whole input; the routes left out of the chosen subsector
	// What goes into the chosen subsector's file: its world lines (their hex
	// numbers as in the sector), its routes within what hxm holds, and its
	// border sides (those of every subsector for the listing).
	std::vector<std::string> worlds;
	std::vector<RouteEnds> routes;
	std::vector<HexSide> borders[subsectorCount];
};

// Reads the input line by line; each line that cannot be read is reported
// and skipped. False when the input cannot be read or its format is not
// recognised.
bool readSector(FILE *input, Sector &sector, Diagnostics &diagnostics);
const char *formatName(SectorFormat format);
// Takes the names, routes and borders of metadata (convert.cpp).
void applyMetadata(const SectorMetadata &metadata, Sector &sector);

// The title made of the names known; the subsector's file with that
// title or another; the listing of all subsectors (write.cpp).
std::string defaultTitle(const Sector &sector);
void writeSubsector(FILE *out, const Sector &sector, const std::string &title, const Diagnostics &diagnostics);
void listSubsectors(FILE *out, const Sector &sector);

#endif
