// Arbitrary bytes as a sector file: no crash, every world lands in a
// subsector, and the lines written for a subsector read back to its worlds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "driver/options.h"
#include "sector/sector.h"
#include "subsector/worldline.h"

static int output = -1;
static std::string outputPath;
static FILE *quiet;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	output = memfd_create("subsector", 0);
	outputPath = "/proc/self/fd/" + std::to_string(output);
	quiet = fopen("/dev/null", "w");
	return 0;
}

#define REQUIRE(condition) do { if (!(condition)) { fprintf(stdout, "violated: %s\n", #condition); fflush(stdout); abort(); } } while (0)

static void requireSame(const World &a, const World &b)
{
	REQUIRE(strcmp(a.name, b.name) == 0 && strcmp(a.hexText, b.hexText) == 0);
	REQUIRE(a.column == b.column && a.row == b.row);
	REQUIRE(strcmp(a.starport, b.starport) == 0 && strcmp(a.uwp, b.uwp) == 0);
	REQUIRE(strcmp(a.base, b.base) == 0 && strcmp(a.tradeCodes, b.tradeCodes) == 0);
	REQUIRE(strcmp(a.zone, b.zone) == 0 && a.gasGiants == b.gasGiants);
	REQUIRE(strcmp(a.allegiance, b.allegiance) == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FILE *input = fmemopen((void *)data, size ? size : 1, "r");
	if (!size)
		return 0;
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
	if (ftruncate(output, 0) != 0 || pwrite(output, lines.data(), lines.size(), 0) != (ssize_t)lines.size())
		abort();
	options = Options();
	options.programName = "sector_fuzz";
	options.dataPath = outputPath.c_str();
	subsector = Subsector();
	readSubsector();
	stderr = saved;
	REQUIRE(subsector.worldCount == written);
	int compared = 0;
	for (const SectorWorld &world : sector.worlds)
		if (world.subsector == sector.worlds[0].subsector && compared < written)
			requireSame(world.world, subsector.worlds[compared++]);
	return 0;
}
