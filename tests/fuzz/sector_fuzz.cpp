// Arbitrary bytes as a sector file, for a subsector chosen by the size: no
// crash, the worlds kept lie in that subsector on distinct hexes, every
// line written fits in what hxm reads as one line and holds no control
// character, and hxm's reader reads the file back to the same title, worlds
// and routes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
	REQUIRE(sector.worlds.size() <= maxWorlds && sector.routes.size() <= maxRoutes);
	for (size_t i = 0; i < sector.worlds.size(); i++) {
		const std::string &world = sector.worlds[i];
		SectorHex hex;
		REQUIRE(world.size() > hexColumn + hexWidth);
		REQUIRE(parseHex(world.substr(hexColumn, hexWidth), hex) && subsectorOf(hex) == sector.chosen);
		for (size_t j = 0; j < i; j++)
			REQUIRE(world.compare(hexColumn, hexWidth, sector.worlds[j], hexColumn, hexWidth) != 0);
	}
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

static std::string writtenFile(const Sector &sector, const Diagnostics &diagnostics)
{
	char *buffer;
	size_t size;
	FILE *out = open_memstream(&buffer, &size);
	REQUIRE(out);
	writeSubsector(out, sector, defaultTitle(sector), diagnostics);
	fclose(out);
	std::string text(buffer, size);
	free(buffer);
	return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!size)
		return 0;
	FILE *input = fmemopen((void *)data, size, "r");
	Sector sector;
	sector.chosen = size % subsectorCount;
	Diagnostics diagnostics(quiet);
	bool read = readSector(input, sector, diagnostics);
	fclose(input);
	requireWorldsKept(sector);
	if (!read)
		return 0;
	std::string text = writtenFile(sector, diagnostics);
	requireReadableLines(text);
	FILE *written = fmemopen((void *)text.data(), text.size(), "r");
	auto back = std::make_unique<Subsector>();
	REQUIRE(written && readSubsector(written, "sector_fuzz", "output", back.get()));
	fclose(written);
	REQUIRE(toLatin1(defaultTitle(sector)).substr(0, titleCapacity - 1) + "\n" == back->title);
	REQUIRE(back->worldCount == (int)sector.worlds.size());
	for (int i = 0; i < back->worldCount; i++)
		REQUIRE(readsBackTo(back->worlds[i], sector.worlds[i]));
	REQUIRE(back->routeCount == (int)sector.routes.size());
	return 0;
}
