#include "print/listing.h"

#include <algorithm>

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
	return std::any_of(worlds.begin(), worlds.end(),
	                   [&](const SourceWorld &world) { return !trim(world.*field).empty(); });
}

TextTable worldListing(const SubsectorPart &part, const std::string &heading)
{
	std::vector<SourceWorld> worlds = part.sources;
	std::stable_sort(worlds.begin(), worlds.end(),
	                 [](const SourceWorld &a, const SourceWorld &b) { return a.hex < b.hex; });
	TextTable table = { heading, {}, std::vector<std::vector<std::string>>(worlds.size()) };
	for (const ListedField &column : listedFields) {
		if (!anyFilled(worlds, column.field))
			continue;
		table.headers.push_back(column.header);
		for (size_t row = 0; row < worlds.size(); row++)
			table.rows[row].push_back(escapedControls(trim(worlds[row].*column.field)));
	}
	return table;
}
