// hxm-sector: writes one subsector of a whole sector file as an hxm data
// file, or lists the subsectors with their world counts.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sector/sector.h"
#include "subsector/worldline.h"

struct SectorOptions {
	const char *subsector;
	char letter;
	const char *title;
	int list;
	const char *path;
};

static void usage(void)
{
	fprintf(stderr, "Usage: %s [-s letter] [-t title] file\n"
	                "       %s -l file\n"
	                "\t-s letter\tthe subsector, A to P (default A)\n"
	                "\t-t title\tthe title line (default: the sector's name and the letter)\n"
	                "\t-l\t\tlist the subsectors with their world counts\n"
	                "\tfile\t\tthe sector file (\"-\" for standard input)\n",
	        programName, programName);
}

static int parseArguments(int argc, char **argv, SectorOptions *options)
{
	*options = { "A", 'A', nullptr, 0, nullptr };
	for (int i = 1; i < argc; i++) {
		const char *arg = argv[i];
		if (strcmp(arg, "-l") == 0)
			options->list = 1;
		else if ((strcmp(arg, "-s") == 0 || strcmp(arg, "-t") == 0) && i + 1 < argc) {
			if (arg[1] == 's')
				options->subsector = argv[++i];
			else
				options->title = argv[++i];
		} else if ((arg[0] != '-' || arg[1] == '\0') && !options->path)
			options->path = arg;
		else
			return 0;
	}
	return options->path != nullptr;
}

static const char *formatName(SectorFormat format)
{
	switch (format) {
	case classicFormat: return "classic fixed-column";
	case tabFormat: return "tab-delimited";
	case columnFormat: return "column-delimited";
	default: return "unknown";
	}
}

static void listSubsectors(const Sector &sector)
{
	int counts[subsectorCount] = {};
	for (const SectorWorld &world : sector.worlds)
		counts[world.subsector]++;
	for (int i = 0; i < subsectorCount; i++)
		printf("%c %3d\n", 'A' + i, counts[i]);
}

static void writeSubsector(const Sector &sector, const SectorOptions &options)
{
	int index = options.letter - 'A';
	int count = 0;
	for (const SectorWorld &world : sector.worlds)
		count += world.subsector == index;
	printf("# %s, subsector %c, from %s (%s format): %d worlds\n", sector.name.empty() ? "Sector" : sector.name.c_str(),
	       options.letter, sourceName, formatName(sector.format), count);
	printf("# Hex numbers are the sector's own: columns %02d-%02d, rows %02d-%02d.\n",
	       index % 4 * gridColumns + 1, index % 4 * gridColumns + gridColumns,
	       index / 4 * gridRows + 1, index / 4 * gridRows + gridRows);
	std::string title = options.title ? options.title
	                  : sector.name.empty() ? std::string("Subsector ") + options.letter
	                                        : sector.name + ", subsector " + options.letter;
	printf("@%.78s\n", title.c_str());
	char line[worldLineWidth + 2];
	for (const SectorWorld &world : sector.worlds)
		if (world.subsector == index) {
			formatWorldLine(&world.world, line);
			fputs(line, stdout);
		}
}

static void reportCounts(const ConversionCounts &counts)
{
	if (counts.remarksDropped)
		fprintf(stderr, "%s: %d remarks dropped (not two-character trade codes, or beyond the fifth)\n",
		        programName, counts.remarksDropped);
	if (counts.basesDropped)
		fprintf(stderr, "%s: %d base codes dropped (no icon, or a second base)\n", programName, counts.basesDropped);
	if (counts.allegiancesCut)
		fprintf(stderr, "%s: %d allegiances cut to two characters\n", programName, counts.allegiancesCut);
}

int main(int argc, char **argv)
{
	SectorOptions options;
	if (!parseArguments(argc, argv, &options)) {
		usage();
		return 1;
	}
	options.letter = toupper((unsigned char)options.subsector[0]);
	if (strlen(options.subsector) != 1 || options.letter < 'A' || options.letter > 'P') {
		fprintf(stderr, "%s: no subsector \"%s\"; the subsectors are A to P\n", programName, options.subsector);
		return 1;
	}
	sourceName = strcmp(options.path, "-") == 0 ? "stdin" : options.path;
	FILE *input = strcmp(options.path, "-") == 0 ? stdin : fopen(options.path, "r");
	if (!input) {
		fprintf(stderr, "%s: Cannot open %s for input\n", programName, sourceName);
		return 1;
	}
	Sector sector = {};
	int read = readSector(input, &sector);
	int failed = ferror(input);
	fclose(input);
	if (!read) {
		fprintf(stderr, "%s: %s: %s\n", programName, sourceName,
		        failed ? "cannot be read" : "not a sector file in a format I know");
		return 1;
	}
	if (options.list)
		listSubsectors(sector);
	else
		writeSubsector(sector, options);
	reportCounts(sector.counts);
	return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
