// Arbitrary bytes as hxm-print's input: its first line a colour, the rest
// the data file on a pipe. No crash; what is kept of the pipe is all of it
// within the bound and nothing beyond; the data read twice from memory is
// told apart and read alike both times; a colour read once reads back the
// same written as #rrggbb.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "cairo/colours.h"
#include "print/sectorinput.h"
#include "require.h"
#include "subsector/subsector.h"

static FILE *quiet;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	quiet = fopen("/dev/null", "w");
	return 0;
}

static void requireColourReadsBack(const std::string &text)
{
	std::optional<Rgb> colour = parseColour(text);
	if (!colour)
		return;
	char hex[8];
	snprintf(hex, sizeof hex, "#%02x%02x%02x", colour->red, colour->green, colour->blue);
	REQUIRE(parseColour(hex) == colour);
}

// The bound is cut to the input's size or one byte less, to reach both sides.
static void requireKeptWithinBound(const std::string &data)
{
	int ends[2];
	REQUIRE(pipe(ends) == 0);
	REQUIRE(write(ends[1], data.data(), data.size()) == ssize_t(data.size()));
	close(ends[1]);
	std::string kept;
	size_t limit = data.size() - (data.size() % 2);
	bool read = readWhole(ends[0], limit, &kept);
	close(ends[0]);
	REQUIRE(read == (data.size() <= limit));
	REQUIRE(read ? kept == data : errno == EFBIG);
}

static bool readBack(DataInput &input, bool *sector, int *worlds)
{
	FILE *file = input.fromStart();
	if (!file)
		return false;
	*sector = isSectorFile(file);
	static Subsector subsector;
	file = input.fromStart();
	REQUIRE(file != nullptr);
	fflush(stderr);
	int saved = dup(STDERR_FILENO);
	dup2(fileno(quiet), STDERR_FILENO);
	readSubsector(file, "fuzz", "input", &subsector);
	fflush(stderr);
	dup2(saved, STDERR_FILENO);
	close(saved);
	*worlds = subsector.worldCount;
	return true;
}

static void requireReadAlike(const std::string &data)
{
	int ends[2];
	REQUIRE(pipe(ends) == 0);
	REQUIRE(write(ends[1], data.data(), data.size()) == ssize_t(data.size()));
	close(ends[1]);
	DataInput input;
	REQUIRE(input.open("/proc/self/fd/" + std::to_string(ends[0])));
	close(ends[0]);
	bool firstSector, secondSector;
	int firstWorlds, secondWorlds;
	REQUIRE(readBack(input, &firstSector, &firstWorlds));
	REQUIRE(readBack(input, &secondSector, &secondWorlds));
	REQUIRE(firstSector == secondSector && firstWorlds == secondWorlds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
	std::string all(reinterpret_cast<const char *>(bytes), size);
	size_t end = all.find('\n');
	requireColourReadsBack(all.substr(0, end));
	std::string data = end == std::string::npos ? "" : all.substr(end + 1);
	requireKeptWithinBound(data);
	requireReadAlike(data);
	return 0;
}
