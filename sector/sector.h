// A whole sector (32 x 40 hexes, subsectors A to P) read from the sector
// formats people keep, for writing one subsector as an hxm data file.
#ifndef HXM_SECTOR_H
#define HXM_SECTOR_H

#include <string>
#include <vector>

#include "subsector/subsector.h"

enum { sectorColumns = 32, sectorRows = 40, subsectorCount = 16 };

enum SectorFormat { unknownFormat, classicFormat, tabFormat, columnFormat };

// One data line's fields as the source holds them.
struct SourceWorld {
	std::string name, hex, uwp, bases, remarks, zone, pbg, allegiance;
};

struct SectorWorld {
	World world;       // the fields hxm reads; the hex number as in the sector
	int subsector;     // 0 (A) to 15 (P)
	int line;          // in the source
};

// What the conversion dropped or shortened, reported once at the end.
struct ConversionCounts {
	int remarksDropped;
	int basesDropped;
	int allegiancesCut;
};

struct Sector {
	SectorFormat format;
	std::string name;              // from a "# Name:" or "# Sector:" line
	std::vector<SectorWorld> worlds;
	ConversionCounts counts;
};

extern const char *programName;
extern const char *sourceName;

// Reads the sector; each line that cannot be read is reported and skipped.
// Returns 0 when the input cannot be read or its format is not recognised.
int readSector(FILE *input, Sector *sector);

// Converts one data line; reports and returns 0 when it cannot be read.
int convertWorld(const SourceWorld &source, int line, Sector *sector);

void reportLine(int line, const std::string &why);

// A UWP: starport, six characters, a dash and the tech level.
int isUwp(const std::string &text);
// A hex number 0101 to 3240, with its column and row.
int isHexNumber(const std::string &hex, int *column, int *row);

#endif
