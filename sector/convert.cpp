// From a sector's fields to the fields hxm reads.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <regex>

#include "sector/sector.h"
#include "subsector/worldline.h"

const char *programName = "hxm-sector";
const char *sourceName = "-";

void reportLine(int line, const std::string &why)
{
	fprintf(stderr, "%s: %s:%d: %s; skipped\n", programName, sourceName, line, why.c_str());
}

static void note(int line, const std::string &what)
{
	fprintf(stderr, "%s: %s:%d: %s\n", programName, sourceName, line, what.c_str());
}

static void copyText(char *field, size_t capacity, const std::string &text)
{
	size_t length = text.size() < capacity ? text.size() : capacity;
	memcpy(field, text.data(), length);
	field[length] = '\0';
}

// Base codes that hxm draws, and the pairs that stand for two bases at once.
static const char iconBases[] = "ABCDFGHJMNRSTWZ";

struct BasePair {
	char first, second, base;
};

static const BasePair basePairs[] = {
	{ 'N', 'S', 'A' },   // naval and scout
	{ 'N', 'W', 'B' },   // naval and way station
};

static char convertBases(const std::string &bases, int *dropped)
{
	std::string codes;
	for (char c : bases)
		if (isalpha((unsigned char)c))
			codes += toupper((unsigned char)c);
	for (const BasePair &pair : basePairs)
		if (codes.find(pair.first) != std::string::npos && codes.find(pair.second) != std::string::npos) {
			*dropped += codes.size() - 2;
			return pair.base;
		}
	for (size_t i = 0; i < codes.size(); i++)
		if (strchr(iconBases, codes[i])) {
			*dropped += codes.size() - 1;
			return codes[i];
		}
	*dropped += codes.size();
	return ' ';
}

// The two-character trade codes among the remarks, at most five.
static std::string convertRemarks(const std::string &remarks, int *dropped)
{
	static const std::regex code("^[A-Z][a-z]$");
	std::string codes;
	size_t start = 0;
	while (start < remarks.size()) {
		size_t end = remarks.find_first_of(" \t", start);
		if (end == std::string::npos)
			end = remarks.size();
		std::string remark = remarks.substr(start, end - start);
		start = end + 1;
		if (remark.empty())
			continue;
		if (std::regex_match(remark, code) && codes.size() < 2 * tradePlaces)
			codes += remark;
		else
			++*dropped;
	}
	return codes;
}

int isUwp(const std::string &text)
{
	static const std::regex uwp(R"(^[A-HXY?][0-9A-Za-z?]{6}-[0-9A-Za-z?]$)");
	return std::regex_match(text, uwp);
}

int isHexNumber(const std::string &hex, int *column, int *row)
{
	if (hex.size() != 4 || !std::all_of(hex.begin(), hex.end(), [](char c) { return isdigit((unsigned char)c); }))
		return 0;
	*column = std::stoi(hex.substr(0, 2));
	*row = std::stoi(hex.substr(2, 2));
	return *column >= 1 && *column <= sectorColumns && *row >= 1 && *row <= sectorRows;
}

// hxm takes a line beginning with one of these for another kind of line.
static std::string convertName(std::string name, int line)
{
	std::string original = name;
	while (!name.empty() && strchr("#@^$", name[0]))
		name.erase(0, 1);
	if (name.size() > nameWidth)
		name.resize(nameWidth);
	while (!name.empty() && name.back() == ' ')
		name.pop_back();
	if (name != original)
		note(line, "name \"" + original + "\" written as \"" + name + "\"");
	return name;
}

// Control characters (a stray carriage return, a tab) become blanks: in an
// hxm file they would be drawn, or end the line early.
static SourceWorld withoutControls(SourceWorld world)
{
	for (std::string *field : { &world.name, &world.hex, &world.uwp, &world.bases, &world.remarks,
	                            &world.zone, &world.pbg, &world.allegiance })
		for (char &c : *field)
			if (iscntrl((unsigned char)c))
				c = ' ';
	return world;
}

int convertWorld(const SourceWorld &raw, int line, Sector *sector)
{
	SourceWorld source = withoutControls(raw);
	int column, row;
	if (!isHexNumber(source.hex, &column, &row)) {
		reportLine(line, "no hex number 0101 to 3240 (\"" + source.hex + "\")");
		return 0;
	}
	if (!isUwp(source.uwp)) {
		reportLine(line, "no UWP (\"" + source.uwp + "\")");
		return 0;
	}
	SectorWorld converted = {};
	World &w = converted.world;
	copyText(w.name, nameWidth, convertName(source.name, line));
	copyText(w.hexText, hexWidth, source.hex);
	w.column = (column - 1) % gridColumns;
	w.row = (row - 1) % gridRows;
	copyText(w.starport, 1, source.uwp.substr(0, 1));
	copyText(w.uwp, uwpWidth, source.uwp.substr(1));
	w.base[0] = convertBases(source.bases, &sector->counts.basesDropped);
	copyText(w.tradeCodes, 2 * tradePlaces, convertRemarks(source.remarks, &sector->counts.remarksDropped));
	w.zone[0] = source.zone == "R" || source.zone == "A" ? source.zone[0] : ' ';
	w.gasGiants = source.pbg.size() == 3 && isdigit((unsigned char)source.pbg[2]) ? source.pbg[2] - '0' : 0;
	std::string allegiance = (source.allegiance + "  ").substr(0, allegianceWidth);
	sector->counts.allegiancesCut += source.allegiance.size() > allegianceWidth;
	copyText(w.allegiance, allegianceWidth, allegiance);
	converted.subsector = (row - 1) / gridRows * 4 + (column - 1) / gridColumns;
	converted.line = line;
	sector->worlds.push_back(converted);
	return 1;
}
