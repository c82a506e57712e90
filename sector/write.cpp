// Writes the chosen subsector in hxm's format, or the list of subsectors.
#include <algorithm>
#include <cstdio>

#include "sector/sector.h"
#include "sector/text.h"
#include "subsector/worldline.h"

// What hxm reads of a line, without its end.
enum { outputLineLength = lineCapacity - 1 };

std::string defaultTitle(const Sector &sector)
{
	char letter = 'A' + sector.chosen;
	const std::string &name = sector.subsectorNames[sector.chosen].text, &sectorName = sector.sectorName.text;
	if (!name.empty())
		return sectorName.empty() ? name : name + " (" + sectorName + ")";
	if (!sectorName.empty())
		return sectorName + ", subsector " + letter;
	return std::string("Subsector ") + letter;
}

// A line of Latin-1 within what hxm reads as one line.
static void writeLine(FILE *out, const std::string &utf8)
{
	std::string text = toLatin1(utf8);
	fprintf(out, "%.*s\n", (int)outputLineLength, text.c_str());
}

static void writeHeader(FILE *out, const Sector &sector, const std::string &title, const std::string &source)
{
	int index = sector.chosen;
	char letter = 'A' + index;
	writeLine(out, "# " + (sector.sectorName.text.empty() ? "Sector" : sector.sectorName.text) + ", subsector " + letter +
	          ", from " + source);
	writeLine(out, std::string("# ") + formatName(sector.format) + " format: " + std::to_string(sector.worlds.size()) +
	          " worlds, " + std::to_string(sector.routes.size()) + " routes, " +
	          std::to_string(std::min<size_t>(sector.borders[index].size(), maxBorders)) + " border sides");
	SectorHex corner = subsectorCorner(index);
	char range[2 * outputLineLength];
	snprintf(range, sizeof range, "# Hex numbers are the sector's own: columns %02d-%02d, rows %02d-%02d.",
	         corner.column, corner.column + gridColumns - 1, corner.row, corner.row + gridRows - 1);
	writeLine(out, range);
	writeLine(out, "@" + title);
}

// Warns as hxm would of a table it cannot hold.
static void warnBeyond(const Diagnostics &diagnostics, int count, int table, char letter)
{
	if (count <= tableSizes[table].capacity)
		return;
	char text[tableFullRoom];
	formatTableFull(table, text);
	diagnostics.warn(std::string("subsector ") + letter + text);
}

void writeSubsector(FILE *out, const Sector &sector, const std::string &title, const Diagnostics &diagnostics)
{
	char letter = 'A' + sector.chosen;
	writeHeader(out, sector, title, diagnostics.source());
	for (const std::string &world : sector.worlds)
		fputs(world.c_str(), out);
	char line[worldLineWidth + 2];
	for (const RouteEnds &route : sector.routes) {
		formatRouteLine({ route.first.column, route.first.row }, { route.second.column, route.second.row }, route.dx,
		                route.dy, line);
		fputs(line, out);
	}
	const std::vector<HexSide> &borders = sector.borders[sector.chosen];
	for (size_t i = 0; i < borders.size() && i < maxBorders; i++) {
		formatBorderLine({ borders[i].hex.column, borders[i].hex.row }, borders[i].side, line);
		fputs(line, out);
	}
	warnBeyond(diagnostics, sector.routeCounts[sector.chosen], routeTable, letter);
	warnBeyond(diagnostics, borders.size(), borderTable, letter);
}

void listSubsectors(FILE *out, const Sector &sector)
{
	for (int i = 0; i < subsectorCount; i++)
		fprintf(out, "%c %3d worlds %3d routes %3zu border sides%s%s\n", 'A' + i, sector.worldCounts[i],
		       sector.routeCounts[i], sector.borders[i].size(), sector.subsectorNames[i].text.empty() ? "" : "  ",
		       escapedControls(sector.subsectorNames[i].text).c_str());
}

