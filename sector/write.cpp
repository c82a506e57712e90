// Writes a subsector of the sector in hxm's format, as hxm's record of it,
// or the list of subsectors.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "sector/sector.h"
#include "sector/text.h"
#include "subsector/worldline.h"

// What hxm reads of a line, without its end.
enum { outputLineLength = lineCapacity - 1 };

// The name wins when there is one, with the sector's in brackets if known. Otherwise the letter,
// counted from A, stands in: index 2 of an unnamed sector gives "Subsector C".
std::string defaultTitle(const Sector &sector, int index)
{
	char letter = 'A' + index;
	const std::string &name = sector.subsectors[index].name.text, &sectorName = sector.name.text;
	if (!name.empty())
		return sectorName.empty() ? name : name + " (" + sectorName + ")";
	if (!sectorName.empty())
		return sectorName + ", subsector " + letter;
	return std::string("Subsector ") + letter;
}

// The route lines of subsector `index`: the first that hxm can draw, as many
// as it holds.
static std::vector<RouteEnds> routeLines(const Sector &sector, int index)
{
	std::vector<RouteEnds> lines;
	for (const SectorRoute &route : sector.routes) {
		RouteEnds ends;
		// The capacity test comes first, so a full list ends the clipping, and a route that fails
		// a later test uses up no place. clipRoute has to run before withinNextSubsector, which
		// reads the ends it fills in.
		if (lines.size() < maxRoutes && clipRoute(route.from, route.to, index, ends) && withinNextSubsector(ends))
			lines.push_back(ends);
	}
	return lines;
}

// A line of Latin-1 within what hxm reads as one line.
static void writeLine(FILE *out, const std::string &utf8)
{
	// Converted before it is cut: Latin-1 has one byte for each character, so the byte limit below
	// cannot split one.
	std::string text = toLatin1(utf8);
	fprintf(out, "%.*s\n", (int)outputLineLength, text.c_str());
}

// The caller passes the number of route lines it will write, since routeLines may leave some of
// the sector's routes out. Border sides are counted up to maxBorders, where writeContents stops
// too.
static void writeHeader(FILE *out, const Sector &sector, int index, size_t routes, const std::string &source)
{
	const SubsectorPart &part = sector.subsectors[index];
	char letter = 'A' + index;
	writeLine(out, "# " + (sector.name.text.empty() ? "Sector" : sector.name.text) + ", subsector " + letter +
	          ", from " + source);
	writeLine(out, std::string("# ") + formatName(sector.format) + " format: " + std::to_string(part.worlds.size()) +
	          " worlds, " + std::to_string(routes) + " routes, " +
	          std::to_string(std::min<size_t>(part.borders.size(), maxBorders)) + " border sides");
	SectorHex corner = subsectorCorner(index);
	char range[2 * outputLineLength];
	snprintf(range, sizeof range, "# Hex numbers are the sector's own: columns %02d-%02d, rows %02d-%02d.",
	         corner.column, corner.column + gridColumns - 1, corner.row, corner.row + gridRows - 1);
	writeLine(out, range);
}

// What hxm reads: the title, the worlds, the routes and the border sides.
static void writeContents(FILE *out, const Sector &sector, int index, const std::vector<RouteEnds> &routes,
                          const std::string &title)
{
	const SubsectorPart &part = sector.subsectors[index];
	// The title is converted and cut by writeLine. The world lines go out as stored, and fputs
	// adds no line end, so each has to bring its own.
	writeLine(out, "@" + title);
	for (const std::string &world : part.worlds)
		fputs(world.c_str(), out);
	char line[worldLineWidth + 2];
	for (const RouteEnds &route : routes) {
		formatRouteLine({ route.first.column, route.first.row }, { route.second.column, route.second.row }, route.dx,
		                route.dy, line);
		fputs(line, out);
	}
	for (size_t i = 0; i < part.borders.size() && i < maxBorders; i++) {
		formatBorderLine({ part.borders[i].hex.column, part.borders[i].hex.row }, part.borders[i].side, line);
		fputs(line, out);
	}
}

// Warns as hxm would of a table it cannot hold.
static void warnBeyond(const Diagnostics &diagnostics, int count, int table, char letter)
{
	// A count equal to the capacity still fits.
	if (count <= tableSizes[table].capacity)
		return;
	char text[tableFullRoom];
	formatTableFull(table, text);
	diagnostics.warn(std::string("subsector ") + letter + text);
}

void writeSubsector(FILE *out, const Sector &sector, int index, const std::string &title,
                    const Diagnostics &diagnostics)
{
	// Worked out once for both calls, so that the header's route count agrees with the lines below
	// it.
	std::vector<RouteEnds> routes = routeLines(sector, index);
	writeHeader(out, sector, index, routes.size(), diagnostics.source());
	writeContents(out, sector, index, routes, title);
}

// "subsector C", "subsectors A-P".
static std::string subsectorsCalled(int first, int last)
{
	std::string letters(1, 'A' + first);
	return first == last ? "subsector " + letters : "subsectors " + letters + "-" + char('A' + last);
}

// Groups the allegiances by their first allegianceWidth characters and keeps groups of two or more
// different codes. With a width of 2, "ImDd" and "ImSy" would meet under "Im"; one code on many
// hexes enters its set once.
std::vector<std::vector<std::string>> mergedAllegiances(const Sector &sector)
{
	std::map<std::string, std::set<std::string>> byCut;
	for (const auto &[hex, marks] : sector.marks)
		byCut[marks.allegiance.substr(0, allegianceWidth)].insert(marks.allegiance);
	std::vector<std::vector<std::string>> merged;
	for (const auto &[cut, codes] : byCut)
		if (codes.size() > 1)
			merged.emplace_back(codes.begin(), codes.end());
	return merged;
}


void reportWritten(const Sector &sector, int first, int count, const Diagnostics &diagnostics)
{
	std::set<std::string> written;   // the codes cut in the files written
	for (const auto &[hex, marks] : sector.marks) {
		// The key counts hexes from 0 along the rows, while columns and rows count from 1: key 0
		// is column 1, row 1, and key sectorColumns is column 1, row 2.
		int index = subsectorOf({ hex % sectorColumns + 1, hex / sectorColumns + 1 });
		if (index >= first && index < first + count && marks.allegiance.size() > allegianceWidth)
			written.insert(marks.allegiance);
	}
	// The groups are the whole sector's, so a message may name codes from outside the range, but
	// it is given only when at least one of them was cut within it.
	for (const std::vector<std::string> &codes : mergedAllegiances(sector))
		if (std::any_of(codes.begin(), codes.end(), [&](const std::string &code) { return written.count(code); }))
			diagnostics.warn("allegiances " + listedWithAnd(codes) + (codes.size() == 2 ? " are both \"" : " are all \"") +
			                 escapedControls(codes[0].substr(0, allegianceWidth)) +
			                 "\" in hxm's files; maps of the sector show them in full");
	for (int index = first; index < first + count; index++) {
		const SubsectorPart &part = sector.subsectors[index];
		warnBeyond(diagnostics, part.routeCount, routeTable, 'A' + index);
		warnBeyond(diagnostics, part.borders.size(), borderTable, 'A' + index);
	}
	diagnostics.reportNotShown();
	diagnostics.reportRoutesOutside(sector.routesOutside);
	// With a count of 0 the last index would fall below the first.
	if (count > 0)
		diagnostics.reportConversion(countsOf(sector, first, first + count - 1),
		                             subsectorsCalled(first, first + count - 1));
}

// Writes the subsector as text in memory and reads it back with readSubsector, so the record is
// what the reader makes of those lines. A failure after the stream is opened leaves out reset or
// partly read.
bool subsectorRecord(const Sector &sector, int index, Subsector &out)
{
	char *buffer = nullptr;
	size_t size = 0;
	FILE *text = open_memstream(&buffer, &size);
	if (!text)
		return false;
	writeContents(text, sector, index, routeLines(sector, index), defaultTitle(sector, index));
	// Closing brings buffer and size up to date, so neither may be used before this.
	bool written = fclose(text) == 0;
	// Declared before input and so destroyed after it: the reading stream uses this memory in
	// place and has to be closed before it is freed.
	std::unique_ptr<char, decltype(&free)> kept(buffer, &free);
	std::unique_ptr<FILE, decltype(&fclose)> input(written ? fmemopen(buffer, size, "r") : nullptr, &fclose);
	out = Subsector();
	std::string name = std::string("subsector ") + char('A' + index);
	return input && readSubsector(input.get(), programName, name.c_str(), &out);
}

std::vector<HexSide> sectorBorderSides(const Sector &sector)
{
	std::vector<HexSide> sides;
	for (const SubsectorPart &part : sector.subsectors)
		mergeSides(sides, part.borders);
	return sides;
}

void listSubsectors(FILE *out, const Sector &sector)
{
	for (int i = 0; i < subsectorCount; i++) {
		const SubsectorPart &part = sector.subsectors[i];
		// Border sides are counted in full here, beyond maxBorders too.
		fprintf(out, "%c %3zu worlds %3d routes %3zu border sides%s%s\n", 'A' + i, part.worlds.size(), part.routeCount,
		        part.borders.size(), part.name.text.empty() ? "" : "  ", escapedControls(part.name.text).c_str());
	}
}

// Both first and last are included in the sum.
ConversionCounts countsOf(const Sector &sector, int first, int last)
{
	ConversionCounts total;
	for (int index = first; index <= last; index++) {
		const ConversionCounts &counts = sector.subsectors[index].counts;
		total.remarksDropped += counts.remarksDropped;
		for (int code = 0; code < 256; code++)
			total.basesDropped[code] += counts.basesDropped[code];
		total.allegiancesCut += counts.allegiancesCut;
		total.gasGiantsUnknown += counts.gasGiantsUnknown;
		total.routesTooLong += counts.routesTooLong;
		total.uwpsWithoutDash += counts.uwpsWithoutDash;
	}
	return total;
}
