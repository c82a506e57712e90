// Arbitrary bytes as a sector file: no crash, every world lands in a
// subsector, and the lines written for a subsector read back to its worlds.
#include <cstdint>
#include <cstdio>
#include <string>

#include "require.h"
#include "sector/sector.h"
#include "subsector/worldline.h"
#include "tests/worlds.h"

static FILE *quiet;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	quiet = fopen("/dev/null", "w");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!size)
		return 0;
	FILE *input = fmemopen((void *)data, size, "r");
	Sector sector = {};
	FILE *saved = stderr;
	stderr = quiet;
	readSector(input, &sector);
	fclose(input);

	std::string lines;
	char line[worldLineWidth + 2];
	int written = 0;
	for (const SectorWorld &world : sector.worlds) {
		REQUIRE(world.subsector >= 0 && world.subsector < subsectorCount);
		if (world.subsector == sector.worlds[0].subsector && written < maxWorlds) {
			REQUIRE(formatWorldLine(&world.world, line) <= worldLineWidth + 1);
			lines += line;
			written++;
		}
	}
	FILE *output = fmemopen((void *)lines.data(), lines.size(), "r");
	REQUIRE(output && readSubsector(output, "sector_fuzz", "output", &subsector));
	fclose(output);
	stderr = saved;
	REQUIRE(subsector.worldCount == written);
	int compared = 0;
	for (const SectorWorld &world : sector.worlds)
		if (world.subsector == sector.worlds[0].subsector && compared < written)
			REQUIRE(world.world == subsector.worlds[compared++]);
	return 0;
}
