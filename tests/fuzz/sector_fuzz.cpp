// Arbitrary bytes as a sector file: no crash; each subsector's worlds lie in
// it on distinct hexes and the routes kept stay bounded; for a subsector
// chosen by the size, every line written fits in what hxm reads as one line
// and holds no control character, hxm's reader reads the file back to the
// same title, worlds and routes, and the sector's own record of it is that.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "require.h"
#include "sector/sector.h"
#include "sector/text.h"
#include "subsector/worldline.h"
#include "tests/worlds.h"

static FILE *quiet;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	quiet = fopen("/dev/null", "w");
	return 0;
}

static void requireWorldsKept(const Sector &sector)
{
	std::set<std::string> hexes;
	for (int index = 0; index < subsectorCount; index++) {
		const std::vector<std::string> &worlds = sector.subsectors[index].worlds;
		REQUIRE(worlds.size() <= maxWorlds);
		for (const std::string &world : worlds) {
			SectorHex hex;
			REQUIRE(world.size() > hexColumn + hexWidth);
			REQUIRE(parseHex(world.substr(hexColumn, hexWidth), hex) && subsectorOf(hex) == index);
			REQUIRE(hexes.insert(world.substr(hexColumn, hexWidth)).second);
		}
	}
	REQUIRE(sector.routes.size() <= 2 * maxRoutes * subsectorCount);
}

// Every line within 80 characters with its end, no control character in it.
static void requireReadableLines(const std::string &text)
{
	size_t start = 0, end;
	while ((end = text.find('\n', start)) != std::string::npos) {
		REQUIRE(end - start < 80);
		for (size_t i = start; i < end; i++)
			REQUIRE((unsigned char)text[i] >= 0x20 && text[i] != 0x7f);
		start = end + 1;
	}
	REQUIRE(start == text.size());
}

static std::string writtenFile(const Sector &sector, int index, const Diagnostics &diagnostics)
{
	char *buffer;
	size_t size;
	FILE *out = open_memstream(&buffer, &size);
	REQUIRE(out);
	writeSubsector(out, sector, index, defaultTitle(sector, index), diagnostics);
	fclose(out);
	std::string text(buffer, size);
	free(buffer);
	return text;
}

static bool sameRecords(const Subsector &a, const Subsector &b)
{
	if (strcmp(a.title, b.title) != 0 || a.worldCount != b.worldCount || a.routeCount != b.routeCount ||
	    a.fileBorderCount != b.fileBorderCount)
		return false;
	for (int i = 0; i < a.worldCount; i++)
		if (!(a.worlds[i] == b.worlds[i]) || a.worlds[i].kind != b.worlds[i].kind)
			return false;
	return memcmp(a.routes, b.routes, sizeof a.routes[0] * a.routeCount) == 0 &&
	       memcmp(a.fileBorders, b.fileBorders, sizeof a.fileBorders[0] * a.fileBorderCount) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!size)
		return 0;
	FILE *input = fmemopen((void *)data, size, "r");
	Sector sector;
	Diagnostics diagnostics(quiet);
	bool read = readSector(input, sector, diagnostics);
	fclose(input);
	requireWorldsKept(sector);
	if (!read)
		return 0;
	int index = size % subsectorCount;
	std::string text = writtenFile(sector, index, diagnostics);
	requireReadableLines(text);
	FILE *written = fmemopen((void *)text.data(), text.size(), "r");
	auto back = std::make_unique<Subsector>(), record = std::make_unique<Subsector>();
	REQUIRE(written && readSubsector(written, "sector_fuzz", "output", back.get()));
	fclose(written);
	REQUIRE(toLatin1(defaultTitle(sector, index)).substr(0, titleCapacity - 1) + "\n" == back->title);
	const std::vector<std::string> &worlds = sector.subsectors[index].worlds;
	REQUIRE(back->worldCount == (int)worlds.size());
	for (int i = 0; i < back->worldCount; i++)
		REQUIRE(readsBackTo(back->worlds[i], worlds[i]));
	REQUIRE(back->routeCount == std::min(sector.subsectors[index].routeCount, (int)maxRoutes));
	REQUIRE(subsectorRecord(sector, index, *record) && sameRecords(*back, *record));
	return 0;
}
