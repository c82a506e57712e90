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
	bool help = false, version = false;
	const char *subsector = nullptr;
	const char *title = nullptr;
	const char *metadataPath = nullptr;
	const char *folder = nullptr;
	bool list = false;
	const char *path = nullptr;
};
}  // namespace

// In the layout of hxm-print's: the forms of the command line, then one
// line for each option.
static void usage(FILE *out)
{
	std::string name = programName, indent(7, ' ');
	std::string text = "Usage: " + name + " [-s letter] [-t title] [-m metadata] file\n" +
	                   indent + name + " -a folder [-m metadata] file\n" +
	                   indent + name + " -l [-m metadata] file\n" +
	                   indent + name + " --help | --version\n\n" +
	                   usageEntry("-s letter", "specifies the subsector, A to P (A)") +
	                   usageEntry("-t title", "specifies the title line (the subsector's and the sector's names)") +
	                   usageEntry("-m metadata", "specifies the sector's XML metadata (file.xml beside the file)") +
	                   usageEntry("-a folder", "writes all sixteen subsectors into the folder, as C-Name.dat") +
	                   usageEntry("-l", "lists the subsectors: names, worlds, routes and border sides") +
	                   helpAndVersionEntries() + "\n" +
	                   usageEntry("file", "specifies the sector file (\"-\" for standard input)");
	fputs(text.c_str(), out);
}

// Gives the field that an option letter fills, or null for a letter that takes no value.
// parseArgument handles -l before asking, so it has no case here.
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
	if (arg == "-l" || arg == "--help" || arg == "--version") {
		(arg == "-l" ? options.list : arg == "--help" ? options.help : options.version) = true;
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
	if (!options.path && !options.help && !options.version)
		diagnostics.warn("no sector file given");
	return options.path || options.help || options.version;
}

static int chosenSubsector(const SectorOptions &options)
{
	// Without -s this is 0, subsector A; "c" and "C" both give 2. Only the first character is
	// looked at, so checkOptions has to refuse longer text. The cast keeps toupper defined for
	// bytes above 127.
	return options.subsector ? subsectorOfLetter(toupper((unsigned char)options.subsector[0])) : 0;
}

static bool checkOptions(const SectorOptions &options, const Diagnostics &diagnostics)
{
	// The length is tested first, which turns away "" and "AB"; a single character outside A to P
	// then gives -1.
	if (options.subsector && (strlen(options.subsector) != 1 || chosenSubsector(options) < 0)) {
		diagnostics.warn(std::string("no subsector \"") + options.subsector + "\"; the subsectors are A to P");
		return false;
	}
	if (options.title && escapedControls(options.title) != options.title) {
		diagnostics.warn("the title may not hold a line end or another control character");
		return false;
	}
	// Only -m may go with -a. Refusing -s here also keeps the first subsector at 0, on which the
	// range of counts in write relies.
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
	// The flush brings out errors still held in the buffer, and ferror those of earlier writes.
	// The stream is closed only when both are clear.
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
		usage(stderr);
		return 1;
	}
	if (options.help || options.version) {
		if (options.help)
			usage(stdout);
		else
			printf("%s %s\n", programName, HXM_VERSION);
		return finishOutput(diagnostics) ? 0 : 1;
	}
	if (!checkOptions(options, diagnostics))
		return 1;
	Sector sector;
	if (!loadSector(options.path, options.metadataPath, sector, diagnostics))
		return 1;
	bool written = write(options, sector, diagnostics);
	return finishOutput(diagnostics) && written ? 0 : 1;
}
