/*
 * Probes whether a stream holds a sector, and copies a loaded Sector into the fixed arrays of a
 * SectorMap. readSectorMap is the whole path: it loads the data while RelayedMessages captures the
 * messages, passes these on to standard error, then has fillSectorMap fill names, subsectors,
 * routes, polities, labels and marks. Lists longer than their array are cut without a message, and
 * hexes numbered from 1 become cells numbered from 0.
 */
#include "sector/sectormap.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "sector/text.h"

static bool holdsWorlds(const Sector &sector)
{
	return std::any_of(std::begin(sector.subsectors), std::end(sector.subsectors),
	                   [](const SubsectorPart &part) { return !part.worlds.empty(); });
}

bool isSectorFile(FILE *input, std::string *unfit)
{
	// The readers report to /dev/null, so a failed probe prints nothing. When it cannot be opened
	// the answer is false and `unfit` keeps its old value.
	FILE *silence = fopen("/dev/null", "w");
	bool sector = false;
	if (silence) {
		Sector trial;
		Diagnostics quiet(silence);
		// The tab and column formats count even without worlds; another format needs at least one
		// world to count as a sector.
		sector = readSector(input, trial, quiet) &&
		         (trial.format == tabFormat || trial.format == columnFormat || holdsWorlds(trial));
		*unfit = formatsTried(trial, quiet);
		fclose(silence);
	}
	return sector;
}

bool isSectorFile(FILE *input)
{
	std::string unfit;
	return isSectorFile(input, &unfit);
}

static const char sectorPrefix[] = "hxm-sector: ";

RelayedMessages::RelayedMessages(const std::string &program)
    : prefix_(program + ": "), stream_(open_memstream(&buffer_, &size_))
{
}

// Sends what is still unsent, so an early return in the owner loses no message. The stream is
// closed before its buffer is freed, since closing may still write to the buffer.
RelayedMessages::~RelayedMessages()
{
	send();
	if (stream_)
		fclose(stream_);
	free(buffer_);
}

void RelayedMessages::send()
{
	// The flush is what brings buffer_ and size_ up to date with the memory stream; before it they
	// may be stale.
	if (!stream_ || fflush(stream_) != 0)
		return;
	// Only the bytes after sent_ are taken, so repeated calls print each message once.
	std::string text(buffer_ + sent_, size_ - sent_);
	sent_ = size_;
	size_t prefixLength = strlen(sectorPrefix);
	for (size_t start = 0; start < text.size();) {
		size_t end = text.find('\n', start);
		end = end == std::string::npos ? text.size() : end + 1;
		std::string line = text.substr(start, end - start);
		// The prefix is replaced only at the start of a line: for the program "hxm", "hxm-sector:
		// text" becomes "hxm: text". Other lines pass unchanged.
		if (line.compare(0, prefixLength, sectorPrefix) == 0)
			line = prefix_ + line.substr(prefixLength);
		fputs(line.c_str(), stderr);
		start = end;
	}
}

std::string sectorName(const Sector &sector)
{
	return sector.name.text.empty() ? "Sector" : sector.name.text;
}

// The field must have room for the text and its final zero; nothing is checked here, so callers
// shorten the text first.
static void copyField(const std::string &text, char *field)
{
	memcpy(field, text.c_str(), text.size() + 1);
}

// Cuts after the conversion, when each character is a single byte, so the cut cannot split one.
static void copyLatin1(const std::string &utf8, char *field)
{
	copyField(toLatin1(utf8).substr(0, titleCapacity), field);
}

// A route given twice, either way round, is drawn once: a line drawn over
// itself comes out darker at its smoothed edges.
static void fillRoutes(const std::vector<SectorRoute> &routes, SectorMap *map)
{
	// Holds both directions of each route taken. After 0101 to 0203 it has (1,1,2,3) and
	// (2,3,1,1), so 0203 to 0101 fails at the first insert. A route from a hex to itself fails at
	// the second and is not drawn.
	std::set<std::tuple<int, int, int, int>> taken;
	map->routeCount = 0;
	for (const SectorRoute &route : routes) {
		if (map->routeCount == sectorRouteLines)
			break;
		if (!taken.insert({ route.from.column, route.from.row, route.to.column, route.to.row }).second ||
		    !taken.insert({ route.to.column, route.to.row, route.from.column, route.from.row }).second)
			continue;
		map->routes[map->routeCount++] = { int16_t(route.from.column - 1), int16_t(route.from.row - 1),
		                                   int16_t(route.to.column - 1), int16_t(route.to.row - 1) };
	}
}

// As many as the map holds.
static void appendSides(const std::vector<HexSide> &sides, SectorMap *map)
{
	for (const HexSide &side : sides) {
		if (map->sideCount == sectorSides)
			break;
		map->sides[map->sideCount++] = { int16_t(side.hex.column - 1), int16_t(side.hex.row - 1),
		                                 int16_t(side.side) };
	}
}

// The colours of polities without one of their own: the same code, the
// same colour, on every page and run.
static const Rgb allegianceColours[] = {
	{ 200, 30, 30 },  { 30, 90, 200 },   { 20, 140, 60 },  { 150, 60, 170 }, { 220, 120, 0 },
	{ 0, 140, 150 },  { 170, 110, 40 },  { 200, 40, 130 }, { 90, 110, 20 },  { 80, 60, 160 },
	{ 120, 120, 120 }, { 0, 100, 100 },
};

static Rgb fixedColour(const std::string &allegiance)
{
	// The hash works on unsigned bytes and wraps at 32 bits, so it depends on the code alone. The
	// remainder depends on the table's length: adding or removing a colour changes the colours of
	// existing codes.
	uint32_t hash = 2166136261u;
	for (unsigned char c : allegiance)
		hash = (hash ^ c) * 16777619u;
	return allegianceColours[hash % (sizeof allegianceColours / sizeof *allegianceColours)];
}

// The border's own colour, else the stylesheet's for its allegiance, else
// the fixed one of its allegiance; none without either.
static std::optional<Rgb> polityColour(const Sector &sector, const SectorRegion &region, const ColourLookup &lookup)
{
	// Each step runs only while nothing is found, so a colour the lookup does not know falls
	// through to the next. Among the stylesheet's entries the first one that resolves wins.
	// Without a lookup only the fixed colour remains.
	std::optional<Rgb> found;
	if (!region.colour.empty() && lookup)
		found = lookup(region.colour);
	for (const auto &[code, colour] : sector.borderColours)
		if (!found && code == region.allegiance && lookup)
			found = lookup(colour);
	if (!found && !region.allegiance.empty())
		found = fixedColour(region.allegiance);
	return found;
}

static SectorCell cellOf(SectorHex hex)
{
	return { int16_t(hex.column - 1), int16_t(hex.row - 1) };
}

// The region's hex nearest the middle of its hexes.
static SectorHex centreOf(const std::vector<SectorHex> &hexes)
{
	// Needs at least one hex, for the division and for the result; fillPolities skips empty
	// regions. The mean may fall outside a curved region, but the result is one of its hexes. On a
	// tie the first listed wins: of 0101 and 0103, both one row from the mean, 0101.
	double column = 0, row = 0;
	for (SectorHex hex : hexes) {
		column += hex.column;
		row += hex.row;
	}
	column /= hexes.size();
	row /= hexes.size();
	auto distance = [&](SectorHex hex) { return std::hypot(hex.column - column, hex.row - row); };
	return *std::min_element(hexes.begin(), hexes.end(),
	                         [&](SectorHex a, SectorHex b) { return distance(a) < distance(b); });
}

// The regions in the metadata's order, as many as the map holds, each
// with its sides and hexes.
static void fillPolities(const Sector &sector, SectorMap *map, const ColourLookup &lookup)
{
	map->sideCount = map->cellCount = map->polityCount = 0;
	for (const SectorRegion &region : sector.regions) {
		if (map->polityCount == sectorPolities || region.hexes.empty())
			continue;
		SectorPolity &polity = map->polities[map->polityCount++];
		std::optional<Rgb> colour = polityColour(sector, region, lookup);
		polity.coloured = colour.has_value();
		// Black is only a filler here; `coloured` tells whether the colour counts.
		polity.colour = colour.value_or(Rgb{ 0, 0, 0 });
		copyLatin1(region.label, polity.label);
		copyLatin1(region.allegiance, polity.allegiance);
		polity.labelAt = cellOf(region.labelPlaced ? region.labelHex : centreOf(region.hexes));
		// Each segment once: a side between two subsectors is listed for both.
		std::vector<HexSide> sides;
		// Merging into an empty list drops duplicates within region.sides itself, as each side
		// added is remembered by its segment.
		mergeSides(sides, region.sides);
		// A polity owns the run of sides from firstSide on. Its count is the growth of the map's
		// total, so it stays right when the map fills up midway; the cells below work the same
		// way.
		polity.firstSide = map->sideCount;
		appendSides(sides, map);
		polity.sideCount = map->sideCount - polity.firstSide;
		polity.firstCell = map->cellCount;
		for (SectorHex hex : region.hexes)
			if (map->cellCount < sectorCells)
				map->cells[map->cellCount++] = cellOf(hex);
		polity.cellCount = map->cellCount - polity.firstCell;
	}
}

static void fillLabels(const Sector &sector, SectorMap *map, const ColourLookup &lookup)
{
	map->labelCount = 0;
	for (const MetadataLabel &given : sector.labels) {
		if (map->labelCount == sectorLabels)
			break;
		SectorLabel &label = map->labels[map->labelCount++];
		// An empty lookup must not be called, as std::function would throw.
		std::optional<Rgb> colour = given.colour.empty() || !lookup ? std::nullopt : lookup(given.colour);
		label.coloured = colour.has_value();
		label.colour = colour.value_or(Rgb{ 0, 0, 0 });
		copyLatin1(given.text, label.text);
		label.at = cellOf(given.hex);
	}
}

// The codes in full where two would merge, and the capitals.
static void fillMarks(const Sector &sector, SectorMap *map)
{
	std::set<std::string> merged;
	for (const std::vector<std::string> &codes : mergedAllegiances(sector))
		merged.insert(codes.begin(), codes.end());
	// Cleared first because the loop sets only hexes that have marks, and an allegiance only when
	// its code is in a merged group; the others stay empty strings.
	memset(map->allegiances, 0, sizeof map->allegiances);
	memset(map->capitals, 0, sizeof map->capitals);
	for (const auto &[hex, marks] : sector.marks) {
		if (merged.count(marks.allegiance))
			copyField(marks.allegiance.substr(0, allegianceCodeCapacity), map->allegiances[hex]);
		map->capitals[hex] = marks.capital;
	}
}

bool fillSectorMap(const Sector &sector, SectorMap *map, const ColourLookup &lookup)
{
	for (int index = 0; index < subsectorCount; index++) {
		const RankedName &name = sector.subsectors[index].name;
		copyLatin1(name.placeholder ? "" : name.text, map->names[index]);
		// A failure leaves the map partly filled: the names and subsectors before it are new, the
		// rest is untouched.
		if (!subsectorRecord(sector, index, map->subsectors[index]))
			return false;
	}
	fillRoutes(sector.routes, map);
	fillPolities(sector, map, lookup);
	fillLabels(sector, map, lookup);
	fillMarks(sector, map);
	return true;
}

bool readSectorMap(FILE *data, const std::string &path, const char *metadataPath, const std::string &program,
                   int first, int count, Sector *sector, SectorMap *map, const ColourLookup &lookup)
{
	// Declared before the diagnostics so that the stream outlives them. If loading fails, its
	// destructor still sends the reasons.
	RelayedMessages messages(program);
	Diagnostics diagnostics(messages.stream());
	if (!loadSector(data, path, metadataPath, *sector, diagnostics))
		return false;
	reportWritten(*sector, first, count, diagnostics);
	// Sent before the map is filled, so that these messages come ahead of the error below and
	// printing them cannot disturb the errno it reports.
	messages.send();
	if (fillSectorMap(*sector, map, lookup))
		return true;
	fprintf(stderr, "%s: %s: %s\n", program.c_str(), escapedControls(path).c_str(), strerror(errno));
	return false;
}

void fillSectorLines(const std::vector<SectorRoute> &routes, const std::vector<HexSide> &sides, SectorMap *map)
{
	fillRoutes(routes, map);
	// appendSides only adds, so the count must start at zero here; fillRoutes resets its own.
	map->sideCount = 0;
	appendSides(sides, map);
	map->cellCount = map->polityCount = map->labelCount = 0;
	memset(map->allegiances, 0, sizeof map->allegiances);
	memset(map->capitals, 0, sizeof map->capitals);
}
