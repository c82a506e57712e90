/*
 * Turns a folder into a sector in two stages: the file names are sorted out by subsector and
 * checked as a whole, and only then is a subsector file loaded. Each subsector in turn is loaded,
 * named from its title, and has its routes and borders moved from subsector to sector positions
 * and gathered in one SectorLines. The gathered lines go into the map after the last subsector,
 * since a route can join two of them. Trouble with the folder is told through Messages where it is
 * found, so the callers just pass the false on.
 */
#include "sector/folder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "sector/sector.h"
#include "sector/sectormap.h"
#include "sector/text.h"

namespace fs = std::filesystem;

int subsectorOfFileName(const std::string &name)
{
	static const char extension[] = ".dat";
	// This wraps round for a name shorter than the extension, so the length test must stay first
	// in the next condition. That test also turns away ".dat" itself, which leaves no letter to
	// read.
	size_t stem = name.size() - strlen(extension);
	if (name.size() <= strlen(extension) || lower(name.substr(stem)) != extension)
		return -1;
	// With a stem of one character name[1] is the extension's dot, so only longer stems are
	// tested. "C-Regina.dat" has a stem of 8 with '-' second and gives 2; "Aslan.dat" stops at the
	// 's'.
	if (stem > 1 && !strchr("-_ ", name[1]))
		return -1;
	return subsectorOfLetter(toupper(static_cast<unsigned char>(name[0])));
}

std::string folderName(const std::string &path)
{
	std::error_code error;
	fs::path full = fs::absolute(path, error).lexically_normal();
	// "maps/spin/" and "." both normalize to a path that ends in a separator and so has an empty
	// last part; the parent path drops that separator.
	if (!full.has_filename())
		full = full.parent_path();
	return asUtf8(full.filename().string());
}

namespace {
// The folder's subsector files by letter.
struct FolderFiles {
	std::vector<std::string> files[subsectorCount];   // paths, by name
	bool any = false;
};
}  // namespace

namespace {
// Where the folder's messages go, and the program that says them.
struct Messages {
	const char *program;
	FILE *out;
	void say(const std::string &text) const { fprintf(out, "%s: %s\n", program, text.c_str()); }
};
}  // namespace

// Directories and other files that are not regular are not read: a FIFO
// would hold up the run.
static bool listFiles(const std::string &path, const Messages &messages, FolderFiles *found)
{
	std::error_code error;
	std::vector<fs::path> entries;
	// With an error code these calls do not throw: a failure ends the loop, and the entries listed
	// so far are dropped.
	for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
		entries.push_back(it->path());
	if (error) {
		messages.say("Cannot read " + escapedControls(path) + ": " + error.message());
		return false;
	}
	// A directory is listed in no set order; sorting keeps the messages the same from run to run.
	std::sort(entries.begin(), entries.end());
	for (const fs::path &entry : entries) {
		// The name is tested before the file's kind, so unrelated files and directories are passed
		// over without a message.
		int index = subsectorOfFileName(entry.filename().string());
		if (index < 0)
			continue;
		struct stat status;
		// stat follows symbolic links: a link to a regular file counts, a dangling one is
		// reported.
		if (stat(entry.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
			messages.say(escapedControls(entry.string()) + " is not a regular file; not read");
			continue;
		}
		found->files[index].push_back(entry.string());
		found->any = true;
	}
	return true;
}


// Each file alone in its subsector, and at least one.
static bool checkFiles(const std::string &path, const FolderFiles &found, const Messages &messages)
{
	bool single = true;
	// Goes through all letters before answering, so one run reports every doubled one.
	for (int index = 0; index < subsectorCount; index++) {
		const std::vector<std::string> &files = found.files[index];
		if (files.size() < 2)
			continue;
		messages.say(listedWithAnd(files) + (files.size() == 2 ? " both" : " all") + " hold subsector " +
		                               char('A' + index) + "; keep one file a subsector");
		single = false;
	}
	if (!found.any)
		messages.say(escapedControls(path) + " holds no subsector files: name them by their letter, " +
		                               "A.dat to P.dat, or with a name after it, as C-Regina.dat");
	return single && found.any;
}

// The subsector's name in its title as hxm-sector writes titles.
static std::string nameInTitle(const char *title, int index)
{
	std::string text = trim(std::string(title, strcspn(title, "\r\n")));
	std::string letter(1, char('A' + index)), ofSector = ", subsector " + letter;
	// The letter must be the file's own: for index 2 "Subsector C" gives no name, but "Subsector
	// D" is kept as one.
	if (text == "Subsector " + letter ||
	    (text.size() > ofSector.size() && text.compare(text.size() - ofSector.size(), ofSector.size(), ofSector) == 0))
		return "";
	// Cuts at the last " (", so "Regina (Old) (Spinward Marches)" gives "Regina (Old)".
	size_t open = text.rfind(" (");
	if (open != std::string::npos && open > 0 && text.back() == ')')
		text.erase(open);
	return text;
}

// The hex and side of the subsector's grid whose segment hxm's reader drew
// for a border line, in the sector's numbering.
static bool sideOfSegment(const BorderSegment &segment, int index, HexSide *side)
{
	SectorHex corner = subsectorCorner(index);
	for (int column = 0; column < gridColumns; column++)
		for (int row = 0; row < gridRows; row++)
			for (int s = 0; s < hexSides; s++) {
				// All four coordinates must be equal, with the ends in the order sideSegment gives
				// them; a segment drawn the other way round does not match.
				BorderSegment drawn = sideSegment(column, row, s);
				if (drawn.x1 == segment.x1 && drawn.y1 == segment.y1 && drawn.x2 == segment.x2 &&
				    drawn.y2 == segment.y2) {
					*side = { { corner.column + column, corner.row + row }, s };
					return true;
				}
			}
	return false;
}

namespace {
// The routes and border sides of the files, in the sector.
struct SectorLines {
	std::vector<SectorRoute> routes;   // one between two subsectors twice, once from each file
	std::vector<HexSide> sides;
};
}  // namespace

static void takeLines(const Subsector &subsector, int index, SectorLines *lines)
{
	SectorHex corner = subsectorCorner(index);
	// The ends are offsets from the corner and are not held to the grid: a toColumn equal to
	// gridColumns falls in the next subsector's first column.
	for (int i = 0; i < subsector.routeCount; i++) {
		const Route &route = subsector.routes[i];
		lines->routes.push_back({ { corner.column + route.fromColumn, corner.row + route.fromRow },
		                          { corner.column + route.toColumn, corner.row + route.toRow } });
	}
	std::vector<HexSide> sides;
	HexSide side;
	for (int i = 0; i < subsector.fileBorderCount; i++)
		if (sideOfSegment(subsector.fileBorders[i], index, &side))
			sides.push_back(side);
	mergeSides(lines->sides, sides);
}

static void copyName(const std::string &latin1, char *field)
{
	// The field needs titleCapacity + 1 bytes: the text is cut to titleCapacity, and its closing
	// zero is copied with it.
	std::string text = latin1.substr(0, titleCapacity);
	memcpy(field, text.c_str(), text.size() + 1);
}

// After a false from a file that fails to load, the map already holds the subsectors before it and
// `sectorName` is not set.
bool readSubsectorFolder(const std::string &path, const char *program, FILE *messagesOut, SectorMap *map,
                         std::string *sectorName)
{
	FolderFiles found;
	Messages messages = { program, messagesOut };
	if (!listFiles(path, messages, &found) || !checkFiles(path, found, messages))
		return false;
	SectorLines lines;
	for (int index = 0; index < subsectorCount; index++) {
		Subsector &subsector = map->subsectors[index];
		// Clears what the map held before, so a letter without a file ends up with nothing but its
		// title.
		subsector = Subsector();
		if (found.files[index].empty())
			snprintf(subsector.title, sizeof subsector.title, "Subsector %c", 'A' + index);
		else if (!loadSubsectorFile(program, found.files[index][0].c_str(), &subsector))
			return false;
		// Needs the title set above; the one given to a missing file yields an empty name.
		copyName(nameInTitle(subsector.title, index), map->names[index]);
		takeLines(subsector, index, &lines);
	}
	fillSectorLines(lines.routes, lines.sides, map);
	*sectorName = folderName(path);
	return true;
}
