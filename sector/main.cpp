// hxm-sector: writes one subsector of a whole sector file as an hxm data
// file, all sixteen into a folder, or lists the subsectors. The sector is
// read once, line by line, with every subsector kept; the one written is
// chosen after.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sector/sector.h"
#include "sector/text.h"

namespace {
struct SectorOptions {
	const char *subsector = nullptr;
	const char *title = nullptr;
	const char *metadataPath = nullptr;
	const char *folder = nullptr;
	bool list = false;
	const char *path = nullptr;
};
}  // namespace

static void usage(void)
{
	fprintf(stderr, "Usage: %s [-s letter] [-t title] [-m metadata.xml] file\n"
	                "       %s -a folder [-m metadata.xml] file\n"
	                "       %s -l [-m metadata.xml] file\n"
	                "\t-s letter\tthe subsector, A to P (default A)\n"
	                "\t-t title\tthe title line (default: the names of the subsector and the sector)\n"
	                "\t-m file\t\tthe sector's XML metadata (default: file.xml beside the file, if any)\n"
	                "\t-a folder\twrite all sixteen subsectors into the folder, as C-Name.dat\n"
	                "\t-l\t\tlist the subsectors: names, worlds, routes and border sides\n"
	                "\tfile\t\tthe sector file (\"-\" for standard input)\n",
	        programName, programName, programName);
}

static const char **valueOf(char option, SectorOptions &options)
{
	switch (option) {
	case 's': return &options.subsector;
	case 't': return &options.title;
	case 'm': return &options.metadataPath;
	case 'a': return &options.folder;
	default: return nullptr;
	}
}

// One argument; a value may follow its option or be attached to it.
static bool parseArgument(int argc, char **argv, int &i, SectorOptions &options, const Diagnostics &diagnostics)
{
	std::string arg = argv[i];
	if (arg == "-l") {
		options.list = true;
		return true;
	}
	if (arg[0] != '-' || arg == "-") {
		if (options.path)
			diagnostics.warn("one sector file only, not also \"" + arg + "\"");
		else
			options.path = argv[i];
		return options.path == argv[i];
	}
	const char **value = valueOf(arg[1], options);
	if (!value) {
		diagnostics.warn("unknown option \"" + arg + "\"");
		return false;
	}
	if (arg.size() > 2)
		*value = argv[i] + 2;
	else if (i + 1 < argc)
		*value = argv[++i];
	else {
		diagnostics.warn("option " + arg + " needs a value");
		return false;
	}
	return true;
}

static bool parseArguments(int argc, char **argv, SectorOptions &options, const Diagnostics &diagnostics)
{
	for (int i = 1; i < argc; i++)
		if (!parseArgument(argc, argv, i, options, diagnostics))
			return false;
	if (!options.path)
		diagnostics.warn("no sector file given");
	return options.path != nullptr;
}

static int chosenSubsector(const SectorOptions &options)
{
	return options.subsector ? subsectorOfLetter(toupper((unsigned char)options.subsector[0])) : 0;
}

static bool checkOptions(const SectorOptions &options, const Diagnostics &diagnostics)
{
	if (options.subsector && (strlen(options.subsector) != 1 || chosenSubsector(options) < 0)) {
		diagnostics.warn(std::string("no subsector \"") + options.subsector + "\"; the subsectors are A to P");
		return false;
	}
	if (options.title && escapedControls(options.title) != options.title) {
		diagnostics.warn("the title may not hold a line end or another control character");
		return false;
	}
	if (options.folder && (options.list || options.subsector || options.title)) {
		diagnostics.warn("-a writes all sixteen subsectors with their own titles: not with -l, -s or -t");
		return false;
	}
	return true;
}

// Writes what the options ask for; the conversion's counts are of the
// subsectors written (-a writes from A on, and -s is not given with it).
static bool write(const SectorOptions &options, const Sector &sector, const Diagnostics &diagnostics)
{
	if (options.list) {
		listSubsectors(stdout, sector);
		reportWritten(sector, 0, 0, diagnostics);
		return true;
	}
	int first = chosenSubsector(options), count = 1;
	if (options.folder)
		count = writeSubsectorFiles(options.folder, sector, options.path, diagnostics);
	else
		writeSubsector(stdout, sector, first, options.title ? asUtf8(options.title) : defaultTitle(sector, first),
		               diagnostics);
	reportWritten(sector, first, count, diagnostics);
	return !options.folder || count == subsectorCount;
}

// Standard output written out and closed; a failure is said.
static bool finishOutput(const Diagnostics &diagnostics)
{
	if (fflush(stdout) == 0 && !ferror(stdout) && fclose(stdout) == 0)
		return true;
	diagnostics.warn(std::string("Cannot write standard output: ") + strerror(errno));
	return false;
}

int main(int argc, char **argv)
{
	Diagnostics diagnostics;
	SectorOptions options;
	if (!parseArguments(argc, argv, options, diagnostics)) {
		usage();
		return 1;
	}
	if (!checkOptions(options, diagnostics))
		return 1;
	Sector sector;
	if (!loadSector(options.path, options.metadataPath, sector, diagnostics))
		return 1;
	bool written = write(options, sector, diagnostics);
	return finishOutput(diagnostics) && written ? 0 : 1;
}
