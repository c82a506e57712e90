/*
 * Makes the table of a subsector's worlds from a copy of its source records. worldListing first
 * renumbers hexes and blanks zones as asked, then sorts, then adds the columns; in that order the
 * rows follow the hexes as shown, and blanked zones drop their column.
 */
#include "print/listing.h"

#include <algorithm>
#include <cstdio>

#include "sector/text.h"

namespace {
struct ListedField {
	const char *header;
	std::string SourceWorld::*field;
};
}  // namespace

static const ListedField listedFields[] = {
	{ "Hex",        &SourceWorld::hex },
	{ "Name",       &SourceWorld::name },
	{ "UWP",        &SourceWorld::uwp },
	{ "Bases",      &SourceWorld::bases },
	{ "Remarks",    &SourceWorld::remarks },
	{ "Zone",       &SourceWorld::zone },
	{ "PBG",        &SourceWorld::pbg },
	{ "Allegiance", &SourceWorld::allegiance },
	{ "Stars",      &SourceWorld::stars },
};

static bool anyFilled(const std::vector<SourceWorld> &worlds, std::string SourceWorld::*field)
{
	// A field of blanks alone counts as empty.
	return std::any_of(worlds.begin(), worlds.end(),
	                   [&](const SourceWorld &world) { return !trim(world.*field).empty(); });
}

// "1703" as the third subsector across numbers it: "0103".
static std::string numberInSubsector(const std::string &hex)
{
	// Anything but four digits is listed as it stands.
	if (hex.size() != 4 || hex.find_first_not_of("0123456789") != std::string::npos)
		return hex;
	int column = std::stoi(hex.substr(0, 2)), row = std::stoi(hex.substr(2));
	if (column < 1 || row < 1)
		return hex;
	char number[8];
	// Counting from 1 needs the shift before and after the remainder: "1640" gives (16 + 7) % 8 +
	// 1 = 8 and (40 + 9) % 10 + 1 = 10, so "0810".
	snprintf(number, sizeof number, "%02d%02d", (column + gridColumns - 1) % gridColumns + 1,
	         (row + gridRows - 1) % gridRows + 1);
	return number;
}

TextTable worldListing(const SubsectorPart &part, const std::string &heading, bool bySubsector, bool zonesShown)
{
	std::vector<SourceWorld> worlds = part.sources;
	for (SourceWorld &world : worlds) {
		world.hex = bySubsector ? numberInSubsector(world.hex) : world.hex;
		world.zone = zonesShown ? world.zone : "";
	}
	// Worlds with the same hex keep the file's order.
	std::stable_sort(worlds.begin(), worlds.end(),
	                 [](const SourceWorld &a, const SourceWorld &b) { return a.hex < b.hex; });
	TextTable table = { heading, {}, std::vector<std::vector<std::string>>(worlds.size()) };
	for (const ListedField &column : listedFields) {
		if (!anyFilled(worlds, column.field))
			continue;
		table.headers.push_back(column.header);
		// Every row gets a cell, even an empty one, to stay in line with the headers.
		for (size_t row = 0; row < worlds.size(); row++)
			table.rows[row].push_back(escapedControls(trim(worlds[row].*column.field)));
	}
	return table;
}
