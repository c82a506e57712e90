// hxm-sector: writes one subsector of a whole sector file as an hxm data
// file, or lists the subsectors. Read, convert, write: the input is read line
// by line and only what the output needs is kept.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sector/diagnostics.h"
#include "sector/sector.h"

struct SectorOptions {
	const char *subsector;
	const char *title;
	const char *metadataPath;
	int list;
	const char *path;
};

static void usage(void)
{
	fprintf(stderr, "Usage: %s [-s letter] [-t title] [-m metadata.xml] file\n"
	                "       %s -l [-m metadata.xml] file\n"
	                "\t-s letter\tthe subsector, A to P (default A)\n"
	                "\t-t title\tthe title line (default: the names of the subsector and the sector)\n"
	                "\t-m file\t\tthe sector's XML metadata (default: file.xml beside the file, if any)\n"
	                "\t-l\t\tlist the subsectors: names, worlds, routes and border sides\n"
	                "\tfile\t\tthe sector file (\"-\" for standard input)\n",
	        programName, programName);
}

static const char **valueOf(char option, SectorOptions *options)
{
	switch (option) {
	case 's': return &options->subsector;
	case 't': return &options->title;
	case 'm': return &options->metadataPath;
	default: return nullptr;
	}
}

// One argument; a value may follow its option or be attached to it.
static int parseArgument(int argc, char **argv, int *i, SectorOptions *options)
{
	std::string arg = argv[*i];
	if (arg == "-l") {
		options->list = 1;
		return 1;
	}
	if (arg[0] != '-' || arg == "-") {
		if (options->path)
			warn("one sector file only, not also \"" + arg + "\"");
		else
			options->path = argv[*i];
		return options->path == argv[*i];
	}
	const char **value = valueOf(arg[1], options);
	if (!value) {
		warn("unknown option \"" + arg + "\"");
		return 0;
	}
	if (arg.size() > 2)
		*value = argv[*i] + 2;
	else if (*i + 1 < argc)
		*value = argv[++*i];
	else {
		warn("option " + arg + " needs a value");
		return 0;
	}
	return 1;
}

static int parseArguments(int argc, char **argv, SectorOptions *options)
{
	*options = { "A", nullptr, nullptr, 0, nullptr };
	for (int i = 1; i < argc; i++)
		if (!parseArgument(argc, argv, &i, options))
			return 0;
	if (!options->path)
		warn("no sector file given");
	return options->path != nullptr;
}

// The metadata beside a data file: its name with the extension ".xml".
static std::string metadataBeside(const std::string &path)
{
	size_t slash = path.rfind('/'), dot = path.rfind('.');
	if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
		dot = path.size();
	return path.substr(0, dot) + ".xml";
}

static int takeMetadata(FILE *input, const std::string &path, int named, Sector *sector)
{
	SectorMetadata metadata;
	std::string error;
	int read = readMetadata(input, &metadata, &error);
	fclose(input);
	if (!read) {
		warn(path + ": " + error + (named ? "" : "; not used"));
		return !named;
	}
	if (metadata.unreadable)
		warn(path + ": " + std::to_string(metadata.unreadable) +
		     " subsectors, routes or borders skipped (an index, hex or offset not understood)");
	applyMetadata(metadata, sector);
	return 1;
}

// Reads the metadata named, or the one beside the data file when there is
// one; only a named file that cannot be read fails the run.
static int readMetadataFor(const SectorOptions &options, Sector *sector)
{
	int named = options.metadataPath != nullptr;
	std::string path = named ? options.metadataPath : "";
	if (!named && strcmp(options.path, "-") != 0 && metadataBeside(options.path) != options.path)
		path = metadataBeside(options.path);
	FILE *input = path.empty() ? nullptr : fopen(path.c_str(), "r");
	if (!input) {
		if (named)
			warn("Cannot open " + path + " for input");
		return !named;
	}
	if (!named)
		warn("reading the metadata in " + path);
	return takeMetadata(input, path, named, sector);
}

static int hasControl(const char *text)
{
	for (; *text; text++)
		if ((unsigned char)*text < 0x20 || *text == 0x7f)
			return 1;
	return 0;
}

static int chosenSubsector(const SectorOptions &options)
{
	return subsectorOfLetter(toupper((unsigned char)options.subsector[0]));
}

static int checkOptions(const SectorOptions &options)
{
	if (strlen(options.subsector) != 1 || chosenSubsector(options) < 0) {
		warn(std::string("no subsector \"") + options.subsector + "\"; the subsectors are A to P");
		return 0;
	}
	if (options.title && hasControl(options.title)) {
		warn("the title may not hold a line end or another control character");
		return 0;
	}
	return 1;
}

static int convert(FILE *input, const SectorOptions &options, Sector *sector)
{
	if (!readMetadataFor(options, sector))
		return 0;
	int read = readSector(input, sector);
	if (!read) {
		warn(std::string(sourceName) + ": " + (ferror(input) ? "cannot be read" : "not a sector file in a format I know"));
		return 0;
	}
	if (options.list)
		listSubsectors(stdout, *sector);
	else
		writeSubsector(stdout, *sector, options.title ? asUtf8(options.title) : defaultTitle(*sector));
	reportTotals();
	return 1;
}

// Standard output written out and closed; a failure is said.
static int finishOutput(void)
{
	if (fflush(stdout) == 0 && !ferror(stdout) && fclose(stdout) == 0)
		return 1;
	warn(std::string("Cannot write standard output: ") + strerror(errno));
	return 0;
}

int main(int argc, char **argv)
{
	SectorOptions options;
	if (!parseArguments(argc, argv, &options)) {
		usage();
		return 1;
	}
	if (!checkOptions(options))
		return 1;
	int standardInput = strcmp(options.path, "-") == 0;
	sourceName = standardInput ? "stdin" : options.path;
	FILE *input = standardInput ? stdin : fopen(options.path, "r");
	if (!input) {
		warn(std::string("Cannot open ") + sourceName + " for input");
		return 1;
	}
	static Sector sector;
	startSector(options.list ? -1 : chosenSubsector(options), &sector);
	int converted = convert(input, options, &sector);
	fclose(input);
	return converted && finishOutput() ? 0 : 1;
}
