#include "sector/sectormap.h"

#include <algorithm>
#include <cerrno>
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
	FILE *silence = fopen("/dev/null", "w");
	bool sector = false;
	if (silence) {
		Sector trial;
		Diagnostics quiet(silence);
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

RelayedMessages::~RelayedMessages()
{
	send();
	if (stream_)
		fclose(stream_);
	free(buffer_);
}

void RelayedMessages::send()
{
	if (!stream_ || fflush(stream_) != 0)
		return;
	std::string text(buffer_ + sent_, size_ - sent_);
	sent_ = size_;
	size_t prefixLength = strlen(sectorPrefix);
	for (size_t start = 0; start < text.size();) {
		size_t end = text.find('\n', start);
		end = end == std::string::npos ? text.size() : end + 1;
		std::string line = text.substr(start, end - start);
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

static void copyLatin1(const std::string &utf8, char *field)
{
	std::string text = toLatin1(utf8).substr(0, titleCapacity);
	memcpy(field, text.c_str(), text.size() + 1);
}

// A route given twice, either way round, is drawn once: a line drawn over
// itself comes out darker at its smoothed edges.
static void fillRoutes(const std::vector<SectorRoute> &routes, SectorMap *map)
{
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

static void fillSides(const std::vector<HexSide> &sides, SectorMap *map)
{
	map->sideCount = 0;
	for (const HexSide &side : sides) {
		if (map->sideCount == sectorSides)
			break;
		map->sides[map->sideCount++] = { int16_t(side.hex.column - 1), int16_t(side.hex.row - 1),
		                                 int16_t(side.side) };
	}
}

bool fillSectorMap(const Sector &sector, SectorMap *map)
{
	for (int index = 0; index < subsectorCount; index++) {
		const RankedName &name = sector.subsectors[index].name;
		copyLatin1(name.placeholder ? "" : name.text, map->names[index]);
		if (!subsectorRecord(sector, index, map->subsectors[index]))
			return false;
	}
	fillSectorLines(sector.routes, sectorBorderSides(sector), map);
	return true;
}

bool readSectorMap(FILE *data, const std::string &path, const char *metadataPath, const std::string &program,
                   int first, int count, Sector *sector, SectorMap *map)
{
	RelayedMessages messages(program);
	Diagnostics diagnostics(messages.stream());
	if (!loadSector(data, path, metadataPath, *sector, diagnostics))
		return false;
	reportWritten(*sector, first, count, diagnostics);
	messages.send();
	if (fillSectorMap(*sector, map))
		return true;
	fprintf(stderr, "%s: %s: %s\n", program.c_str(), escapedControls(path).c_str(), strerror(errno));
	return false;
}

void fillSectorLines(const std::vector<SectorRoute> &routes, const std::vector<HexSide> &sides, SectorMap *map)
{
	fillRoutes(routes, map);
	fillSides(sides, map);
}
