// From a sector's fields to the fields hxm reads, and into the sector
// being read.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "scene/bases.h"
#include "sector/convert.h"
#include "sector/text.h"
#include "subsector/worldline.h"

// Names are kept no longer than any title or listing needs.
enum { nameCapacity = 200 };

static void copyText(char *field, size_t capacity, const std::string &text)
{
	size_t length = text.size() < capacity ? text.size() : capacity;
	memcpy(field, text.data(), length);
	field[length] = '\0';
}

namespace {
// The pairs that stand for two bases at once, and the codes of the sources
// that mean one of them; hxm draws the bases of its icon table.
struct BasePair {
	char first, second, base;
};
}  // namespace

static const BasePair basePairs[] = {
	{ 'N', 'S', 'A' },   // naval and scout
	{ 'N', 'W', 'B' },   // naval and way station
};

namespace {
struct BaseCode {
	char original, base;
	bool used;
};
}  // namespace

static const struct {
	char original;
	const char *bases;
} baseAliases[] = {
	{ '2', "NS" },   // naval and scout, in the classic files' own legends
	{ 'K', "N" },    // a naval base of another polity
};

static std::vector<BaseCode> baseCodes(const std::string &bases)
{
	std::vector<BaseCode> codes;
	for (char c : bases) {
		if (!isalnum((unsigned char)c))
			continue;
		c = toupper((unsigned char)c);
		std::string meaning(1, c);
		for (const auto &alias : baseAliases)
			if (alias.original == c)
				meaning = alias.bases;
		for (char base : meaning)
			codes.push_back({ c, base, false });
	}
	return codes;
}

static BaseCode *findBase(std::vector<BaseCode> &codes, char base)
{
	for (BaseCode &code : codes)
		if (!code.used && code.base == base)
			return &code;
	return nullptr;
}

static char chooseBase(std::vector<BaseCode> &codes)
{
	for (const BasePair &pair : basePairs) {
		BaseCode *first = findBase(codes, pair.first), *second = findBase(codes, pair.second);
		if (first && second) {
			first->used = second->used = true;
			return pair.base;
		}
	}
	for (BaseCode &code : codes)
		if (baseDrawsIcons(code.base)) {
			code.used = true;
			return code.base;
		}
	return ' ';
}

static char convertBases(const std::string &bases, ConversionCounts &counts)
{
	std::vector<BaseCode> codes = baseCodes(bases);
	char base = chooseBase(codes);
	for (const BaseCode &code : codes)
		counts.basesDropped[(unsigned char)code.original] += !code.used;
	return base;
}

static bool isTradeCode(const std::string &remark)
{
	return remark.size() == 2 && isupper((unsigned char)remark[0]) && islower((unsigned char)remark[1]);
}

// The two-character trade codes among the remarks, at most five.
static std::string convertRemarks(const std::string &remarks, ConversionCounts &counts)
{
	std::string codes;
	for (const std::string &remark : words(remarks)) {
		if (isTradeCode(remark) && codes.size() < 2 * tradePlaces)
			codes += remark;
		else
			counts.remarksDropped++;
	}
	return codes;
}

// A digit, or one not known: "?" or "-".
static bool isUwpCharacter(char c)
{
	return isalnum((unsigned char)c) || c == '?' || c == '-';
}

bool isUwp(const std::string &text)
{
	if (text.size() != 9 || !strchr(starportCodes, text[0]) || text[0] == '\0' ||
	    !strchr("- ", text[uwpTechLevelDash]) || !isUwpCharacter(text[uwpTechLevelDash + 1]))
		return false;
	for (int i = 1; i < 7; i++)
		if (!isUwpCharacter(text[i]))
			return false;
	return true;
}

bool isHexNumber(const std::string &text, SectorHex &hex)
{
	return parseHex(text, hex) && subsectorOf(hex) >= 0;
}

// In Latin-1; a leading character that hxm takes for another kind of line
// is dropped; cut to the field after the conversion. A change is said: a
// name cut, or one whose characters Latin-1 lacks.
static std::string convertName(const std::string &source, long long line, Diagnostics &diagnostics)
{
	std::string original = toLatin1(source), name = original;
	while (!name.empty() && isLineKindMark(name[0]))
		name.erase(0, 1);
	if (name.size() > nameWidth)
		name.resize(nameWidth);
	while (!name.empty() && name.back() == ' ')
		name.pop_back();
	std::string written = "name \"" + source + "\" written as \"" + fromLatin1(name) + "\"";
	if (name != original)
		diagnostics.noteLine(nameChanged, line, written);
	else if (fromLatin1(name) != source)
		diagnostics.noteLine(nameTransliterated, line, written + " for hxm's Latin-1 fonts");
	return name;
}

// The third PBG digit: an eHex digit above 9 means ten or more.
static int convertGasGiants(const std::string &pbg, ConversionCounts &counts)
{
	char digit = pbg.size() == 3 ? pbg[2] : '?';
	if (isdigit((unsigned char)digit))
		return digit - '0';
	if (digit >= 'A' && digit <= 'H')
		return 9;
	counts.gasGiantsUnknown++;
	return unknownGasGiants;
}

// The world as the line hxm reads. Its place in the grid and its kind are
// not in the line: hxm's reader takes them from the hex number and the UWP.
static std::string convertWorld(const SourceWorld &source, long long line, ConversionCounts &counts,
                                Diagnostics &diagnostics)
{
	World w = {};
	std::string uwp = toLatin1(source.uwp);
	if (uwp[7] == ' ') {   // the old form, without the dash
		uwp[7] = '-';
		counts.uwpsWithoutDash++;
	}
	copyText(w.name, nameWidth, convertName(source.name, line, diagnostics));
	copyText(w.hexText, hexWidth, source.hex);
	copyText(w.starport, 1, uwp.substr(0, 1));
	copyText(w.uwp, uwpWidth, uwp.substr(1));
	w.base[0] = convertBases(source.bases, counts);
	copyText(w.tradeCodes, 2 * tradePlaces, convertRemarks(source.remarks, counts));
	w.zone[0] = source.zone == "R" || source.zone == "A" ? source.zone[0] : ' ';
	w.gasGiants = convertGasGiants(source.pbg, counts);
	std::string allegiance = toLatin1(source.allegiance);
	counts.allegiancesCut += allegiance.size() > allegianceWidth;
	copyText(w.allegiance, allegianceWidth, (allegiance + "  ").substr(0, allegianceWidth));
	char text[worldLineWidth + 2];
	formatWorldLine(&w, text);
	return text;
}

// The first world on a hex stays; a later one is reported.
static bool claimHex(SectorHex place, const std::string &hex, long long line, Conversion &conversion)
{
	long long &first = conversion.firstLines[(place.row - 1) * sectorColumns + place.column - 1];
	if (first) {
		conversion.diagnostics.reportLine(duplicateHex, line,
		                                  "hex " + hex + " already holds the world of line " + std::to_string(first));
		return false;
	}
	first = line;
	return true;
}

int takeWorld(const SourceWorld &source, long long line, Conversion &conversion)
{
	SectorHex place;
	if (!isHexNumber(source.hex, place)) {
		conversion.diagnostics.reportLine(noHexNumber, line, "no hex number 0101 to 3240 (\"" + source.hex + "\")");
		return -1;
	}
	if (!isUwp(source.uwp)) {
		conversion.diagnostics.reportLine(noUwp, line, "no UWP (\"" + source.uwp + "\")");
		return -1;
	}
	if (!claimHex(place, source.hex, line, conversion))
		return -1;
	int index = subsectorOf(place);
	std::vector<std::string> remarks = words(source.remarks);
	bool capital = std::any_of(remarks.begin(), remarks.end(),
	                           [](const std::string &word) { return word == "Cp" || word == "Cs" || word == "Cx"; });
	conversion.sector.marks[(place.row - 1) * sectorColumns + place.column - 1] = { toLatin1(source.allegiance),
	                                                                                 capital };
	SubsectorPart &part = conversion.sector.subsectors[index];
	part.worlds.push_back(convertWorld(source, line, part.counts, conversion.diagnostics));
	part.sources.push_back(source);
	return index;
}

// Counted for each subsector it touches; kept while one of them can use it.
static void takeRoutes(SectorHex from, SectorHex to, Sector &sector)
{
	if (subsectorOf(from) < 0 && subsectorOf(to) < 0) {
		sector.routesOutside++;
		return;
	}
	bool kept = false;
	for (int index = 0; index < subsectorCount; index++) {
		RouteEnds ends;
		if (!clipRoute(from, to, index, ends))
			continue;
		SubsectorPart &part = sector.subsectors[index];
		int &count = withinNextSubsector(ends) ? part.routeCount : part.counts.routesTooLong;
		kept = kept || count < maxRoutes;
		count++;
	}
	if (kept)
		sector.routes.push_back({ from, to });
}

// A direction of a classic route: one sign and digits.
static bool parseOffset(const std::string &text, int &offset)
{
	size_t digits = text[0] == '-' || text[0] == '+';
	if (text.size() > 3 || !allDigits(text.substr(digits)))
		return false;
	offset = std::stoi(text);
	return true;
}

void takeRoute(const SourceRoute &source, long long line, Conversion &conversion)
{
	SectorHex start, end;
	int dx, dy;
	if (!parseHex(source.start, start) || !parseHex(source.end, end) || !parseOffset(source.dx, dx) ||
	    !parseOffset(source.dy, dy) || subsectorOf(start) < 0) {
		conversion.diagnostics.reportLine(badRoute, line, "not a route \"$SSSS EEEE dx dy\" from a hex of the sector");
		return;
	}
	takeRoutes(start, classicRouteEnd(start, end, dx, dy), conversion.sector);
}

// The region is laid out once; each subsector takes the sides of its hexes,
// and the sector keeps the region whole with its polity.
static void takeBorder(const MetadataBorder &border, Sector &sector)
{
	SectorRegion region = { border.allegiance, border.label, border.colour, border.labelPlaced, border.labelHex,
	                        regionHexes(border.perimeter), regionBorderSides(border.perimeter) };
	std::vector<HexSide> sides[subsectorCount];
	for (const HexSide &side : region.sides)
		sides[subsectorOf(side.hex)].push_back(side);
	for (int index = 0; index < subsectorCount; index++)
		mergeSides(sector.subsectors[index].borders, sides[index]);
	sector.regions.push_back(std::move(region));
}

// A name that only stands in for one: "sec_D", "Subsector D", the letter alone.
static bool isPlaceholder(const std::string &name)
{
	std::string key = lower(name);
	for (const std::string prefix : { "", "sec_", "subsector " })
		if (key.size() == prefix.size() + 1 && key.compare(0, prefix.size(), prefix) == 0 &&
		    subsectorOfLetter(toupper((unsigned char)key.back())) >= 0)
			return true;
	return false;
}

void takeName(RankedName &name, const std::string &text, NameSource source)
{
	std::string kept = trim(firstCharacters(text, nameCapacity));
	bool placeholder = isPlaceholder(kept);
	bool better = placeholder == name.placeholder ? source < name.source : !placeholder;
	if (!kept.empty() && (name.source == noName || better))
		name = { kept, source, placeholder };
}

bool holdsNothing(const Sector &sector)
{
	for (const SubsectorPart &part : sector.subsectors)
		if (!part.worlds.empty() || !part.borders.empty())
			return false;
	return sector.routes.empty();
}

void applyMetadata(const SectorMetadata &metadata, Sector &sector)
{
	takeName(sector.name, metadata.name, fromMetadata);
	for (int index = 0; index < subsectorCount; index++)
		takeName(sector.subsectors[index].name, metadata.subsectorNames[index], fromMetadata);
	for (const MetadataRoute &route : metadata.routes)
		takeRoutes(route.start, route.end, sector);
	for (const MetadataBorder &border : metadata.borders)
		takeBorder(border, sector);
	sector.labels.insert(sector.labels.end(), metadata.labels.begin(), metadata.labels.end());
	sector.borderColours.insert(sector.borderColours.end(), metadata.borderColours.begin(),
	                            metadata.borderColours.end());
}
