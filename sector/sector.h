// A whole sector (32 x 40 hexes, subsectors A to P) read once from the
// sector formats people keep, with every subsector kept: its names, world
// lines, routes and border sides. A subsector is chosen only when it is
// written: as an hxm data file, as hxm's own Subsector record, or all
// sixteen into a folder. Routes and borders are kept sector-wide too, whole
// across the subsector edges, for a map of the whole sector.
#ifndef HXM_SECTOR_H
#define HXM_SECTOR_H

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sector/diagnostics.h"
#include "sector/metadata.h"
#include "sector/sectorgeometry.h"
#include "subsector/subsector.h"

enum SectorFormat { unknownFormat, classicFormat, tabFormat, columnFormat };

// Names, each with the rank of its source (lower wins; the first of a rank
// stays), except that a real name wins over a placeholder ("sec_D",
// "Subsector D", "D") from any source.
enum NameSource {
	fromMetadata, fromSubsectorLine, fromLetterLine, fromSubsectorComment, fromNameComment, fromFileName, noName
};
struct RankedName {
	std::string text;   // UTF-8
	NameSource source = noName;
	bool placeholder = false;
};

// A route with both its ends, in the sector's numbering continued into the
// neighbouring sectors (column 0 lies left of 01, row 41 below 40).
struct SectorRoute {
	SectorHex from, to;
};

// One data line's fields as the source holds them (UTF-8); ""
// where the format has no such field.
struct SourceWorld {
	std::string name, hex, uwp, bases, remarks, zone, pbg, allegiance, stars;
};

// What the sector holds of one subsector.
struct SubsectorPart {
	RankedName name;
	// Its world lines as hxm reads them, in the order read; their hex
	// numbers the sector's own. A hex holds one world: at most 80.
	std::vector<std::string> worlds;
	std::vector<SourceWorld> sources;   // the same worlds as the source has them, for listings
	int routeCount = 0;             // of the routes its file can draw, beyond its table too
	// Its file's border sides: the sides of its hexes between a region and
	// the rest, each segment once.
	std::vector<HexSide> borders;
	ConversionCounts counts;        // what the conversion dropped of its worlds and routes
};

// A bordered region of the metadata and its polity: its allegiance code,
// name, where its name goes, its colour as written, and its hexes in the
// sector and its sides (as regionBorderSides gives them).
struct SectorRegion {
	std::string allegiance, label, colour;   // UTF-8; "" when not given
	bool labelPlaced = false;
	SectorHex labelHex;
	std::vector<SectorHex> hexes;
	std::vector<HexSide> sides;
};

// What the map shows of a world beyond its hxm line: its allegiance code
// as written (Latin-1) and whether its remarks name it a capital (Cp, Cs, Cx).
struct WorldMarks {
	std::string allegiance;
	bool capital = false;
};

struct Sector {
	SectorFormat format = unknownFormat;
	RankedName name;
	SubsectorPart subsectors[subsectorCount];
	// The routes that touch the sector, in the order read: metadata, then
	// route lines. A route is kept while a subsector it touches has had fewer
	// than 80 (of those its file can draw, or of those too long for it), so
	// that endless input stays bounded.
	std::vector<SectorRoute> routes;
	int routesOutside = 0;   // of the metadata, left out: both ends in neighbouring sectors
	long long linesWithText = 0;   // of the data file: lines that are not blank
	std::map<int, WorldMarks> marks;      // of each world taken, by (row - 1) * 32 + column - 1
	std::vector<SectorRegion> regions;   // of the metadata, in its order
	std::vector<MetadataLabel> labels;
	std::vector<std::pair<std::string, std::string>> borderColours;   // the stylesheet's, by allegiance
};

// Reads the input line by line; each line that cannot be read is reported
// and skipped. False when the input cannot be read or its format is not
// recognised.
bool readSector(FILE *input, Sector &sector, Diagnostics &diagnostics);
const char *formatName(SectorFormat format);
// Why each format did not fit an input from which nothing was read: "tab-
// delimited: no header line ...; classic fixed-column: its first world line
// fit, but ..."; empty when the input held no line with text.
std::string formatsTried(const Sector &sector, const Diagnostics &diagnostics);
// Whether the sector holds no world, route or border side.
bool holdsNothing(const Sector &sector);
// Takes the names, routes and borders of metadata (convert.cpp).
void applyMetadata(const SectorMetadata &metadata, Sector &sector);

// Reads a sector file ("-" for standard input) with its metadata: the file
// named, or FILE.xml beside it when there is one. Every failure is said;
// only an unreadable data file or named metadata file returns false (files.cpp).
bool loadSector(const std::string &path, const char *metadataPath, Sector &sector, Diagnostics &diagnostics);
// The same from a file opened by the caller, which `path` names.
bool loadSector(FILE *input, const std::string &path, const char *metadataPath, Sector &sector,
                Diagnostics &diagnostics);

// Writing (write.cpp).
// What the run says at its end of the `count` subsectors from `first` that
// it wrote or drew: routes and border sides beyond hxm's tables, the
// messages not shown, the routes outside, what the conversion dropped.
void reportWritten(const Sector &sector, int first, int count, const Diagnostics &diagnostics);
// The title made of the names known, for subsector `index`.
std::string defaultTitle(const Sector &sector, int index);
// The data file of subsector `index`, with that title or another.
void writeSubsector(FILE *out, const Sector &sector, int index, const std::string &title,
                    const Diagnostics &diagnostics);
// Subsector `index` as hxm reads its file with the default title: worlds in
// their hexes with their kinds, routes and border segments as hxm draws them.
bool subsectorRecord(const Sector &sector, int index, Subsector &out);
// Every border side of the sector once: a hex of the sector and its side.
std::vector<HexSide> sectorBorderSides(const Sector &sector);
void listSubsectors(FILE *out, const Sector &sector);
// The allegiance codes of the sector that hxm's two characters would merge,
// each group sorted, the groups by their two characters: { "CsIm", "CsZh" }.
std::vector<std::vector<std::string>> mergedAllegiances(const Sector &sector);
// What the conversion dropped of the subsectors `first` to `last`, for their messages.
ConversionCounts countsOf(const Sector &sector, int first, int last);

// Writes all sixteen files into `folder`, made when it is missing, named by
// letter and name: "C-Regina.dat", or "C.dat" without a name (files.cpp).
// Each file is written under a temporary name, then renamed. The first that fails is said with
// its reason and ends the writing; those written stay. None is written when
// one would replace the input at `inputPath` ("-": standard input). Returns
// the number written, A onwards: all sixteen on success.
int writeSubsectorFiles(const std::string &folder, const Sector &sector, const std::string &inputPath,
                        const Diagnostics &diagnostics);

#endif
