// A sector's XML metadata: its name, the subsector names, routes and borders.
#ifndef HXM_METADATA_H
#define HXM_METADATA_H

#include <cstdio>
#include <string>
#include <vector>

#include "sector/sectorgeometry.h"

struct MetadataRoute { SectorHex start, end; };       // offsets already applied (offsetHex)
// A bordered region and its polity: its allegiance code, the name to set
// and where (none: at the region's centre), and its colour as written.
struct MetadataBorder {
	std::vector<SectorHex> perimeter;
	std::string allegiance, label, colour;
	bool labelPlaced = false;
	SectorHex labelHex;
};
// A <Label>: text set centred on a hex, in a colour as written ("" none).
struct MetadataLabel {
	SectorHex hex;
	std::string text, colour;
};
struct SectorMetadata {
	std::string name;                       // first <Name>, "" when none
	std::string subsectorNames[subsectorCount];        // <Subsector Index="A".."P">, "" when none
	std::vector<MetadataRoute> routes;
	std::vector<MetadataBorder> borders;
	std::vector<MetadataLabel> labels;
	// The stylesheet's border colours by allegiance code: "border.Im { color: red }".
	std::vector<std::pair<std::string, std::string>> borderColours;
	int unreadable;                         // <Subsector>, <Route>, <Border> and <Label> elements skipped:
	                                        // an index, hex or offset not understood
	int gappedBorders;                      // borders whose perimeter had gaps, bridged
	std::string firstGap;                   // where the first lies: "line 12, from 0105 to 0308"
};

// Bounds against hostile files: beyond them the file is refused.
enum {
	maxMetadataBytes = 4 << 20, maxMetadataRoutes = 10000, maxMetadataBorders = 1000, maxNameBytes = 1024,
	maxMetadataLabels = 1000,
};

// Reads a metadata file with a real XML parser (libexpat). On failure returns false,
// leaves `out` empty and sets `error` to a one-line reason that includes the line
// number, e.g. "line 12: mismatched tag". Text is kept as UTF-8, names with their
// blank runs and line ends made single blanks.
bool readMetadata(FILE *input, SectorMetadata &out, std::string &error);

#endif
