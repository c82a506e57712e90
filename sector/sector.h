// A whole sector (32 x 40 hexes, subsectors A to P) read line by line from
// the sector formats people keep, converted, and written as one subsector of
// hxm data. Only what the chosen subsector needs is kept, and the names.
#ifndef HXM_SECTOR_H
#define HXM_SECTOR_H

#include <string>
#include <vector>

#include "sector/metadata.h"
#include "sector/sectorgeometry.h"
#include "sector/text.h"
#include "subsector/subsector.h"

enum SectorFormat { unknownFormat, classicFormat, tabFormat, columnFormat };

// One data line's fields as the source holds them (UTF-8).
struct SourceWorld {
	std::string name, hex, uwp, bases, remarks, zone, pbg, allegiance;
};

// A classic route line: "$SSSS EEEE dx dy [colour]".
struct SourceRoute {
	std::string start, end, dx, dy;
};

// Where a delimited format's field stands.
typedef std::string SourceWorld::*SourceField;
struct Span {
	SourceField field;
	size_t start, width;   // in characters; for tabs: start is the field's index
};

// Names, each with the rank of its source (lower wins; the first of a rank stays).
enum NameSource { fromMetadata, fromSubsectorLine, fromLetterLine, fromSubsectorComment, fromNameComment, noName };
struct RankedName {
	std::string text;   // UTF-8
	NameSource source;
};

struct Sector {
	int chosen;                    // the subsector written, 0 (A) to 15 (P); -1 lists them all
	SectorFormat format;
	std::vector<Span> spans;       // of a delimited format
	std::string previous;          // the line before, for a header over a ruler
	RankedName sectorName;
	RankedName subsectorNames[subsectorCount];
	std::string pendingName;       // of an "@SUB-SECTOR:" line, for the next world's subsector
	int worldCounts[subsectorCount], routeCounts[subsectorCount];
	int firstLines[sectorColumns * sectorRows];   // the line of the world on each hex, 0 for none
	// What goes into the chosen subsector's file: its worlds (their hex
	// numbers as in the sector), its routes within what hxm holds, and its
	// border sides (those of every subsector for the listing).
	std::vector<World> worlds;
	std::vector<RouteEnds> routes;
	std::vector<HexSide> borders[subsectorCount];
};

// A sector set up to gather `chosen` (-1 for all).
void startSector(int chosen, Sector *sector);
// Reads the input line by line; each line that cannot be read is reported
// and skipped. Returns 0 when the input cannot be read or its format is not
// recognised.
int readSector(FILE *input, Sector *sector);
const char *formatName(SectorFormat format);
// Takes the names, routes and borders of metadata.
void applyMetadata(const SectorMetadata &metadata, Sector *sector);

// The title made of the names known; the subsector's file with that
// title or another; the listing of all subsectors (write.cpp).
std::string defaultTitle(const Sector &sector);
void writeSubsector(FILE *out, const Sector &sector, const std::string &title);
void listSubsectors(FILE *out, const Sector &sector);

// Conversion of what a reader found (convert.cpp).
void takeWorld(const SourceWorld &source, int line, Sector *sector);
void takeRoute(const SourceRoute &source, int line, Sector *sector);
void takeRoutes(SectorHex from, SectorHex to, Sector *sector);
void takeBorder(const std::vector<SectorHex> &perimeter, Sector *sector);
void takeName(RankedName *name, const std::string &text, NameSource source);
// A UWP: starport, six characters, a dash and the tech level.
int isUwp(const std::string &text);
// A hex number 0101 to 3240, and the hex it names.
int isHexNumber(const std::string &text, SectorHex *hex);

#endif
