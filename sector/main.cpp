// hxm-sector: writes one subsector of a whole sector file as an hxm data
// file, or lists the subsectors. Read, convert, write: the input is read line
// by line and only what the output needs is kept.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sector/sector.h"
#include "sector/text.h"

struct SectorOptions {
	const char *subsector = "A";
	const char *title = nullptr;
	const char *metadataPath = nullptr;
	bool list = false;
	const char *path = nullptr;
};

// A file read from, closed by its owner; standard input is only borrowed.
class InputFile {
public:
	explicit InputFile(const std::string &path, bool standardInput = false)
		: file(standardInput ? stdin : fopen(path.c_str(), "r")), owned(!standardInput) {}
	explicit InputFile(FILE *opened) : file(opened), owned(true) {}
	~InputFile() { close(); }
	InputFile(const InputFile &) = delete;
	InputFile &operator=(const InputFile &) = delete;
	FILE *get() const { return file; }
	// False when the close fails: what was read may not be all there was.
	bool close()
	{
		bool closed = !owned || !file || fclose(file) == 0;
		file = owned ? nullptr : file;
		return closed;
	}

private:
	FILE *file;
	bool owned;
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

static const char **valueOf(char option, SectorOptions &options)
{
	switch (option) {
	case 's': return &options.subsector;
	case 't': return &options.title;
	case 'm': return &options.metadataPath;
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

// The metadata beside a data file: its name with the extension ".xml";
// none beside standard input or a file of that name itself.
static std::string besidePath(const SectorOptions &options)
{
	std::string path = options.path;
	size_t slash = path.rfind('/'), dot = path.rfind('.');
	if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
		dot = path.size();
	std::string beside = path.substr(0, dot) + ".xml";
	return path == "-" || beside == path ? "" : beside;
}

static bool takeMetadata(InputFile &input, const std::string &path, bool named, Sector &sector,
                         const Diagnostics &diagnostics)
{
	SectorMetadata metadata;
	std::string error;
	bool read = readMetadata(input.get(), metadata, error);
	if (!input.close() && read) {
		read = false;
		error = std::string("cannot be read: ") + strerror(errno);
	}
	if (!read) {
		diagnostics.warn(path + ": " + error + (named ? "" : "; not used"));
		return !named;
	}
	if (metadata.unreadable)
		diagnostics.warn(path + ": " + std::to_string(metadata.unreadable) +
		                 " subsectors, routes or borders skipped (an index, hex or offset not understood)");
	if (metadata.gappedBorders)
		diagnostics.warn(path + ": " + std::to_string(metadata.gappedBorders) +
		                 " borders with gaps in their perimeter, bridged along the shortest hex path (the first at " +
		                 metadata.firstGap + ")");
	applyMetadata(metadata, sector);
	return true;
}

// A file's name in a message; an empty one is shown as "".
static std::string shownName(const std::string &path)
{
	return path.empty() ? "\"\"" : path;
}

// The metadata beside the data file, opened only when it is a regular file,
// so that a FIFO or a device never holds up the run. Null with the reason
// otherwise; the reason is empty when there is no such file.
static FILE *openBeside(const std::string &path, std::string &why)
{
	struct stat status;
	if (stat(path.c_str(), &status) != 0) {
		why = errno == ENOENT ? "" : strerror(errno);
		return nullptr;
	}
	bool regular = S_ISREG(status.st_mode);
	int fd = regular ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
	if (fd < 0)
		why = regular ? strerror(errno) : S_ISDIR(status.st_mode) ? strerror(EISDIR) : "not a regular file";
	else if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))   // replaced after the stat
		why = "not a regular file";
	FILE *file = why.empty() ? fdopen(fd, "r") : nullptr;
	if (!file && fd >= 0) {
		why = why.empty() ? strerror(errno) : why;
		close(fd);
	}
	return file;
}

// Reads the metadata named, or the one beside the data file when there is
// one; only a named file that cannot be read fails the run. `found` tells
// whether there was any.
static bool readMetadataFor(const SectorOptions &options, Sector &sector, const Diagnostics &diagnostics, bool &found)
{
	bool named = options.metadataPath != nullptr;
	std::string path = named ? options.metadataPath : besidePath(options), why;
	found = named || !path.empty();
	if (!found)
		return true;
	InputFile input(named ? InputFile(path) : InputFile(openBeside(path, why)));
	if (named && !input.get()) {
		diagnostics.warn("Cannot open " + shownName(path) + ": " + strerror(errno));
		return false;
	}
	found = input.get() || !why.empty();
	if (!input.get()) {
		if (found)
			diagnostics.warn(path + ": " + why + "; not used");
		return true;
	}
	if (!named)
		diagnostics.warn("reading the metadata in " + path);
	return takeMetadata(input, path, named, sector, diagnostics);
}

static int chosenSubsector(const SectorOptions &options)
{
	return subsectorOfLetter(toupper((unsigned char)options.subsector[0]));
}

static bool checkOptions(const SectorOptions &options, const Diagnostics &diagnostics)
{
	if (strlen(options.subsector) != 1 || chosenSubsector(options) < 0) {
		diagnostics.warn(std::string("no subsector \"") + options.subsector + "\"; the subsectors are A to P");
		return false;
	}
	if (options.title && escapedControls(options.title) != options.title) {
		diagnostics.warn("the title may not hold a line end or another control character");
		return false;
	}
	return true;
}

// Formats that hold no routes or borders have them only from metadata.
static void sayNoMetadata(const SectorOptions &options, const Sector &sector, const Diagnostics &diagnostics)
{
	if (sector.format != tabFormat && sector.format != columnFormat)
		return;
	std::string beside = besidePath(options);
	std::string input = strcmp(options.path, "-") == 0 ? "standard input" : options.path;
	diagnostics.warn("no metadata " + (beside.empty() ? "for " + input : "in " + beside) +
	                 " (" + formatName(sector.format) + " files hold no routes or borders; -m names the metadata)");
}

static bool convert(InputFile &input, const SectorOptions &options, Sector &sector, Diagnostics &diagnostics)
{
	bool metadataFound;
	if (!readMetadataFor(options, sector, diagnostics, metadataFound))
		return false;
	bool read = readSector(input.get(), sector, diagnostics);
	bool unreadable = ferror(input.get()) || !input.close();
	if (!read || unreadable) {
		diagnostics.warn(diagnostics.source() + ": " + (unreadable ? std::string("cannot be read: ") + strerror(errno)
		                                                           : "not a sector file in a format I know"));
		return false;
	}
	if (!metadataFound)
		sayNoMetadata(options, sector, diagnostics);
	if (options.list)
		listSubsectors(stdout, sector);
	else
		writeSubsector(stdout, sector, options.title ? asUtf8(options.title) : defaultTitle(sector), diagnostics);
	diagnostics.reportTotals(sector.counts);
	return true;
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
	bool standardInput = strcmp(options.path, "-") == 0;
	diagnostics.setSource(standardInput ? "stdin" : options.path);
	InputFile input(options.path, standardInput);
	if (!input.get()) {
		diagnostics.warn("Cannot open " + shownName(options.path) + ": " + strerror(errno));
		return 1;
	}
	Sector sector;
	sector.chosen = options.list ? -1 : chosenSubsector(options);
	bool converted = convert(input, options, sector, diagnostics);
	return converted && finishOutput(diagnostics) ? 0 : 1;
}
