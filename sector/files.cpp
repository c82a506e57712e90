// The files of hxm-sector: a sector file and its metadata read, closed by
// their owner; the sixteen subsector files written into a folder.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "sector/convert.h"
#include "sector/sector.h"
#include "sector/text.h"
#include "subsector/replacefile.h"

namespace {
// A file read from, closed by its owner; standard input is only borrowed.
class InputFile {
public:
	explicit InputFile(const std::string &path, bool standardInput = false)
		: file(standardInput ? stdin : fopen(path.c_str(), "r")), owned(!standardInput) {}
	explicit InputFile(FILE *opened, bool owning = true) : file(opened), owned(owning) {}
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
}  // namespace

// The metadata beside a data file: its name with the extension ".xml";
// none beside standard input or a file of that name itself.
static std::string besidePath(const std::string &path)
{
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
		                 " subsectors, routes, borders or labels skipped (an index, hex or offset not understood, or a label without text)");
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
// one; only a named file that cannot be read fails. `found` tells whether
// there was any.
static bool readMetadataFor(const std::string &dataPath, const char *metadataPath, Sector &sector,
                            const Diagnostics &diagnostics, bool &found)
{
	bool named = metadataPath != nullptr;
	std::string path = named ? metadataPath : besidePath(dataPath), why;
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

// Formats that hold no routes or borders have them only from metadata.
static void sayNoMetadata(const std::string &dataPath, const Sector &sector, const Diagnostics &diagnostics)
{
	if (sector.format != tabFormat && sector.format != columnFormat)
		return;
	std::string beside = besidePath(dataPath);
	std::string input = dataPath == "-" ? "standard input" : dataPath;
	diagnostics.warn("no metadata " + (beside.empty() ? "for " + input : "in " + beside) +
	                 " (" + formatName(sector.format) + " files hold no routes or borders; -m names the metadata)");
}

// A sector named nowhere is called after its file: "ablaz.sec" is "ablaz".
static void nameAfterFile(const std::string &path, Sector &sector, const Diagnostics &diagnostics)
{
	std::string stem = std::filesystem::path(path).stem().string();
	if (!sector.name.text.empty() || path == "-" || stem.empty())
		return;
	takeName(sector.name, asUtf8(stem), fromFileName);
	diagnostics.warn(path + " names no sector; it is called \"" + sector.name.text + "\" after its file");
}

// The sector from `input`, then its close by `input`'s owner, when it is
// one; `path` names it in messages and places the metadata beside it.
static bool readSectorFrom(InputFile &input, const std::string &path, const char *metadataPath, Sector &sector,
                           Diagnostics &diagnostics)
{
	bool metadataFound;
	diagnostics.setSource(path == "-" ? "stdin" : path);
	if (!readMetadataFor(path, metadataPath, sector, diagnostics, metadataFound))
		return false;
	bool known = readSector(input.get(), sector, diagnostics);
	if (ferror(input.get()) || !input.close()) {
		diagnostics.warn(diagnostics.source() + ": cannot be read: " + strerror(errno));
		return false;
	}
	if (!known || holdsNothing(sector)) {
		std::string tried = formatsTried(sector, diagnostics);
		diagnostics.reportNotShown();
		diagnostics.warn(diagnostics.source() + ": " +
		                 (tried.empty() ? "holds nothing to read" : "no world, route or border read; " + tried));
		return false;
	}
	if (!metadataFound)
		sayNoMetadata(path, sector, diagnostics);
	nameAfterFile(path, sector, diagnostics);
	return true;
}

bool loadSector(const std::string &path, const char *metadataPath, Sector &sector, Diagnostics &diagnostics)
{
	InputFile input(path, path == "-");
	if (!input.get()) {
		diagnostics.warn("Cannot open " + shownName(path) + ": " + strerror(errno));
		return false;
	}
	return readSectorFrom(input, path, metadataPath, sector, diagnostics);
}

bool loadSector(FILE *opened, const std::string &path, const char *metadataPath, Sector &sector,
                Diagnostics &diagnostics)
{
	InputFile input(opened, false);
	return readSectorFrom(input, path, metadataPath, sector, diagnostics);
}

// No name part is longer than this many bytes, so that the file's whole
// name stays well within what a file system takes.
enum { maxNamePartBytes = 200 };

static bool isControl(const std::string &character)
{
	unsigned char first = character[0];
	return first < 0x20 || first == 0x7f || (first == 0xc2 && (unsigned char)character[1] < 0xa0);
}

// The name as part of a file name: a '/' or a control character becomes
// '_', leading dots are dropped, and it is cut at a character's end.
static std::string namePart(const std::string &name)
{
	std::string part;
	std::vector<size_t> starts = characterStarts(name);
	for (size_t i = 0; i + 1 < starts.size(); i++) {
		std::string character = name.substr(starts[i], starts[i + 1] - starts[i]);
		if (character == "/" || isControl(character))
			character = "_";
		if (character == "." && part.empty())
			continue;
		if (part.size() + character.size() > maxNamePartBytes)
			break;
		part += character;
	}
	return part;
}

// "C-Regina.dat", "C.dat".
static std::string subsectorFileName(const Sector &sector, int index)
{
	std::string part = namePart(sector.subsectors[index].name.text);
	return std::string(1, 'A' + index) + (part.empty() ? "" : "-" + part) + ".dat";
}

// The folder, made when it is missing.
static bool useFolder(const std::string &folder, const Diagnostics &diagnostics)
{
	struct stat status;
	if (mkdir(folder.c_str(), 0777) == 0)
		return true;
	int error = errno;
	if (error == EEXIST && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
		return true;
	diagnostics.warn("Cannot make the folder " + folder + ": " + strerror(error == EEXIST ? ENOTDIR : error));
	return false;
}

namespace {
// A new file written, closed by its owner; `finish` checks what is left.
class OutputFile {
public:
	explicit OutputFile(int descriptor)
	{
		if (descriptor >= 0 && !(file = fdopen(descriptor, "w")))
			close(descriptor);
	}
	~OutputFile()
	{
		if (file)
			fclose(file);
	}
	OutputFile(const OutputFile &) = delete;
	OutputFile &operator=(const OutputFile &) = delete;
	FILE *get() const { return file; }
	// Written out and closed; false with the reason in `reason`.
	bool finish(std::string &reason)
	{
		bool written = fflush(file) == 0 && !ferror(file);
		reason = strerror(errno ? errno : EIO);
		bool closed = fclose(file) == 0;
		file = nullptr;
		if (written && !closed)
			reason = strerror(errno);
		return written && closed;
	}

private:
	FILE *file = nullptr;
};
}  // namespace

// Writes the file under a temporary name beside it, then gives it its
// name; on failure nothing is left behind.
static bool writeFile(const std::string &path, const Sector &sector, int index, const Diagnostics &diagnostics,
                      std::string &reason)
{
	char temporary[temporaryNameRoom];
	int descriptor = createTemporaryFor(path.c_str(), creationMode(), temporary);
	if (descriptor < 0) {
		reason = strerror(errno);
		return false;
	}
	OutputFile out(descriptor);
	if (!out.get()) {
		reason = strerror(errno);
		unlink(temporary);
		return false;
	}
	writeSubsector(out.get(), sector, index, defaultTitle(sector, index), diagnostics);
	bool finished = out.finish(reason);
	if (finished && rename(temporary, path.c_str()) == 0)
		return true;
	if (finished)
		reason = strerror(errno);
	unlink(temporary);
	return false;
}

// The file among the sixteen that is the input, through any name or link
// of it, is said; none is written then.
static bool replacesInput(const std::string &folder, const Sector &sector, const std::string &inputPath,
                          const Diagnostics &diagnostics)
{
	struct stat input, output;
	if ((inputPath == "-" ? fstat(STDIN_FILENO, &input) : stat(inputPath.c_str(), &input)) != 0)
		return false;
	for (int index = 0; index < subsectorCount; index++) {
		std::string path = folder + "/" + subsectorFileName(sector, index);
		if (stat(path.c_str(), &output) == 0 && output.st_dev == input.st_dev && output.st_ino == input.st_ino) {
			diagnostics.warn(path + ": input file is output file");
			return true;
		}
	}
	return false;
}

int writeSubsectorFiles(const std::string &folder, const Sector &sector, const std::string &inputPath,
                        const Diagnostics &diagnostics)
{
	if (!useFolder(folder, diagnostics) || replacesInput(folder, sector, inputPath, diagnostics))
		return 0;
	for (int index = 0; index < subsectorCount; index++) {
		std::string path = folder + "/" + subsectorFileName(sector, index), reason;
		if (!writeFile(path, sector, index, diagnostics, reason)) {
			diagnostics.warn("Cannot write " + path + ": " + reason);
			return index;
		}
	}
	return subsectorCount;
}
