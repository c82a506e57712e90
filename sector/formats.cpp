// The three sector formats, read line by line: classic fixed columns (read
// by the look of the fields), tab-delimited with a header row, and
// column-delimited with a header over a line of dashes. Besides the worlds:
// classic route lines and the lines that name the sector and its subsectors.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "sector/diagnostics.h"
#include "sector/sector.h"

// How a format shows itself: by a header line with tabs, by a ruler of
// dashes under its header line, or by its first data line.
enum HeaderKind { tabHeader, rulerHeader, noHeader };

struct FormatEntry {
	SectorFormat format;
	const char *name;
	HeaderKind header;
};

// Tried in this order on each line until one fits.
static const FormatEntry formatTable[] = {
	{ tabFormat, "tab-delimited", tabHeader },
	{ columnFormat, "column-delimited", rulerHeader },
	{ classicFormat, "classic fixed-column", noHeader },
};

const char *formatName(SectorFormat format)
{
	for (const FormatEntry &entry : formatTable)
		if (entry.format == format)
			return entry.name;
	return "unknown";
}

static int isBaseToken(const std::string &text)
{
	if (text.size() > 3)
		return 0;
	for (char c : text)
		if (!isupper((unsigned char)c) && !isdigit((unsigned char)c) && c != '-')
			return 0;
	return 1;
}

// Population multiplier, belts, gas giants; unknown ones as "?" or "X".
static int isPbg(const std::string &text)
{
	return text.size() == 3 && strchr("0123456789?X", text[0]) && strchr("0123456789ABCDEFGH?X", text[1]) &&
	       strchr("0123456789ABCDEFGH?X", text[2]);
}

// A classic data line: the name (which may run into the hex), the hex,
// blanks, the UWP, and the rest.
struct ClassicParts {
	std::string name, hex, uwp, tail;
};

static int splitClassicLine(const std::string &text, ClassicParts *parts)
{
	for (size_t at = 0; at + 4 <= text.size(); at++) {
		if (!allDigits(text.substr(at, 4)))
			continue;
		size_t uwp = at + 4;
		while (uwp < text.size() && isspace((unsigned char)text[uwp]))
			uwp++;
		if (uwp > at + 4 && isUwp(text.substr(uwp, 9))) {
			*parts = { trim(text.substr(0, at)), text.substr(at, 4), text.substr(uwp, 9), text.substr(uwp + 9) };
			return 1;
		}
	}
	return 0;
}

// After the UWP: bases near their column, remarks, a one-letter zone, the
// PBG, and the allegiance.
static int splitClassicTail(const std::string &tail, int line, SourceWorld *world)
{
	std::vector<Token> found = tokens(tail);
	for (Token &token : found)
		token.offset += 9;   // from the start of the UWP
	size_t pbg = 0;
	while (pbg < found.size() && !isPbg(found[pbg].text))
		pbg++;
	if (pbg == found.size()) {
		reportLine(noPbg, line, "no PBG (three digits, \"?\" or \"X\") after the UWP");
		return 0;
	}
	world->pbg = found[pbg].text;
	if (pbg + 1 < found.size())
		world->allegiance = found[pbg + 1].text;
	size_t first = 0, last = pbg;
	if (last > first && found[last - 1].text.size() == 1 && (last - 1 > first || found[last - 1].offset > 20))
		world->zone = found[--last].text;
	if (last > first && isBaseToken(found[first].text) && found[first].offset < 15)
		world->bases = found[first++].text;
	for (size_t i = first; i < last; i++)
		world->remarks += (world->remarks.empty() ? "" : " ") + found[i].text;
	return 1;
}

static int isRuler(const std::string &text)
{
	std::vector<std::string> found = words(text);
	for (const std::string &word : found)
		if (word.find_first_not_of('-') != std::string::npos)
			return 0;
	return found.size() >= 3;
}

static int hasHexToken(const std::string &text)
{
	SectorHex hex;
	for (const std::string &word : words(text))
		if (parseHex(word, &hex))
			return 1;
	return 0;
}

static void readClassicLine(const std::string &text, int line, Sector *sector)
{
	ClassicParts parts;
	if (!splitClassicLine(text, &parts)) {
		if (hasHexToken(text) && !isRuler(text))
			reportLine(noUwpAfterHex, line, "no UWP after a hex number");
		return;
	}
	SourceWorld world;
	world.name = parts.name;
	world.hex = parts.hex;
	world.uwp = parts.uwp;
	if (splitClassicTail(parts.tail, line, &world))
		takeWorld(world, line, sector);
}

static SourceField fieldOf(const std::string &header)
{
	static const struct {
		const char *name;
		SourceField field;
	} headers[] = {
		{ "hex", &SourceWorld::hex },         { "name", &SourceWorld::name },
		{ "uwp", &SourceWorld::uwp },         { "bases", &SourceWorld::bases },
		{ "b", &SourceWorld::bases },         { "remarks", &SourceWorld::remarks },
		{ "zone", &SourceWorld::zone },       { "z", &SourceWorld::zone },
		{ "pbg", &SourceWorld::pbg },         { "allegiance", &SourceWorld::allegiance },
		{ "a", &SourceWorld::allegiance },    { "al", &SourceWorld::allegiance },
	};
	std::string key = lower(trim(header));
	for (const auto &entry : headers)
		if (key == entry.name)
			return entry.field;
	return nullptr;
}

static int hasHexAndUwp(const std::vector<Span> &spans)
{
	int hex = 0, uwp = 0;
	for (const Span &span : spans) {
		hex |= span.field == &SourceWorld::hex;
		uwp |= span.field == &SourceWorld::uwp;
	}
	return hex && uwp;
}

static std::vector<Span> tabSpans(const std::string &header)
{
	std::vector<Span> spans;
	std::vector<std::string> names = split(header, '\t');
	for (size_t i = 0; i < names.size(); i++)
		spans.push_back({ fieldOf(names[i]), i, 0 });
	return spans;
}

// The text of characters [start, start + width) of a line.
static std::string characters(const std::string &text, const std::vector<size_t> &starts, size_t start, size_t width)
{
	size_t count = starts.size() - 1;
	size_t first = start < count ? start : count, last = start + width < count ? start + width : count;
	return text.substr(starts[first], starts[last] - starts[first]);
}

static std::vector<Span> columnSpans(const std::string &header, const std::string &dashes)
{
	std::vector<Span> spans;
	std::vector<size_t> starts = characterStarts(header);
	for (size_t i = 0; i < dashes.size();) {
		if (dashes[i] != '-') {
			i++;
			continue;
		}
		size_t start = i;
		while (i < dashes.size() && dashes[i] == '-')
			i++;
		spans.push_back({ fieldOf(characters(header, starts, start, i - start)), start, i - start });
	}
	return spans;
}

static int looksLikeWorld(const SourceWorld &world)
{
	SectorHex hex;
	return isHexNumber(world.hex, &hex) && isUwp(world.uwp);
}

static void readDelimitedLine(const std::string &text, int line, Sector *sector)
{
	SourceWorld world;
	std::vector<std::string> fields = split(text, '\t');
	std::vector<size_t> starts = characterStarts(text);
	for (const Span &span : sector->spans) {
		if (!span.field)
			continue;
		if (sector->format == tabFormat)
			world.*span.field = trim(span.start < fields.size() ? fields[span.start] : "");
		else
			world.*span.field = trim(characters(text, starts, span.start, span.width));
	}
	ClassicParts parts;
	// A line that a long name shifted off its columns is read by the look of its fields.
	if (sector->format == columnFormat && !looksLikeWorld(world) && splitClassicLine(text, &parts))
		readClassicLine(text, line, sector);
	else if (sector->format == tabFormat && fields.size() < sector->spans.size())
		reportLine(tooFewFields, line, "fewer fields than the header names");
	else
		takeWorld(world, line, sector);
}

// Whether the line shows the format; a delimited format's header is kept.
static int showsFormat(const FormatEntry &entry, const std::string &text, Sector *sector)
{
	ClassicParts parts;
	switch (entry.header) {
	case tabHeader:
		return text.find('\t') != std::string::npos && hasHexAndUwp(sector->spans = tabSpans(text));
	case rulerHeader:
		return isRuler(text) && hasHexAndUwp(sector->spans = columnSpans(sector->previous, text));
	default:
		return splitClassicLine(text, &parts);
	}
}

static void detectFormat(const std::string &text, int line, Sector *sector)
{
	for (const FormatEntry &entry : formatTable)
		if (showsFormat(entry, text, sector)) {
			sector->format = entry.format;
			break;
		}
	if (sector->format == classicFormat)
		readClassicLine(text, line, sector);
	sector->previous = sector->format == unknownFormat ? text : "";
}

static size_t skipBlanks(const std::string &text, size_t at)
{
	while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
		at++;
	return at;
}

// After blanks, `word` in any case at `at`: the place after it, or npos.
static size_t expect(const std::string &text, size_t at, const char *word)
{
	if (at == std::string::npos)
		return at;
	at = skipBlanks(text, at);
	size_t length = strlen(word);
	return lower(text.substr(at, length)) == word ? at + length : std::string::npos;
}

// "# Name: NAME", "# Sector: NAME", "# Subsector C: NAME".
static void readComment(const std::string &text, Sector *sector)
{
	size_t at = expect(text, 1, "name");
	if (at == std::string::npos)
		at = expect(text, 1, "sector");
	if ((at = expect(text, at, ":")) != std::string::npos) {
		takeName(&sector->sectorName, text.substr(at), fromNameComment);
		return;
	}
	at = expect(text, 1, "subsector");
	if (at == std::string::npos || (at = skipBlanks(text, at)) >= text.size())
		return;
	int index = subsectorOfLetter(toupper((unsigned char)text[at]));
	if (index >= 0 && (at = expect(text, at + 1, ":")) != std::string::npos)
		takeName(&sector->subsectorNames[index], text.substr(at), fromSubsectorComment);
}

// "@SUB-SECTOR: NAME SECTOR: SECTOR": the subsector is that of the worlds after it.
static void readSubsectorLine(const std::string &text, Sector *sector)
{
	size_t at = expect(text, 1, "sub-sector:");
	if (at == std::string::npos)
		return;
	std::string rest = text.substr(at);
	size_t sectorAt = lower(rest).find("sector:");
	takeName(&sector->sectorName, sectorAt == std::string::npos ? "" : rest.substr(sectorAt + 7), fromSubsectorLine);
	sector->pendingName = trim(rest.substr(0, sectorAt));
}

// "C: NAME" in a classic file.
static int readLetterLine(const std::string &text, Sector *sector)
{
	int index = text.size() > 3 ? subsectorOfLetter(text[0]) : -1;
	if (index < 0 || text[1] != ':' || text[2] != ' ')
		return 0;
	takeName(&sector->subsectorNames[index], text.substr(3), fromLetterLine);
	return 1;
}

// "$SSSS EEEE dx dy [colour]".
static void readRouteLine(const std::string &text, int line, Sector *sector)
{
	std::vector<std::string> found = words(text.substr(1));
	if (found.size() < 4 || found.size() > 5) {
		reportLine(badRoute, line, "not a route \"$SSSS EEEE dx dy\"");
		return;
	}
	takeRoute({ found[0], found[1], found[2], found[3] }, line, sector);
}

static void readText(const std::string &text, int line, Sector *sector)
{
	if (text[0] == '#')
		readComment(text, sector);
	else if (text[0] == '@')
		readSubsectorLine(text, sector);
	else if (text[0] == '$')
		readRouteLine(text, line, sector);
	else if (sector->format == tabFormat || sector->format == columnFormat)
		readDelimitedLine(text, line, sector);
	else if (sector->format == classicFormat && !readLetterLine(text, sector))
		readClassicLine(text, line, sector);
	else if (sector->format == unknownFormat && !readLetterLine(text, sector))
		detectFormat(text, line, sector);
}

static void readSectorLine(const InputLine &input, int line, Sector *sector)
{
	if (input.overlong)
		reportLine(overlongLine, line, "longer than " + std::to_string(maxLineLength) + " characters");
	else if (input.zeroByte)
		reportLine(zeroByteLine, line, "holds a zero byte");
	else if (!trim(input.text).empty())
		readText(asUtf8(input.text), line, sector);
}

void startSector(int chosen, Sector *sector)
{
	*sector = Sector();
	sector->chosen = chosen;
	sector->sectorName.source = noName;
	for (RankedName &name : sector->subsectorNames)
		name.source = noName;
}

int readSector(FILE *input, Sector *sector)
{
	InputLine line;
	for (int number = 1; readLine(input, &line); number++)
		readSectorLine(line, number, sector);
	return !ferror(input) && sector->format != unknownFormat;
}

void applyMetadata(const SectorMetadata &metadata, Sector *sector)
{
	takeName(&sector->sectorName, metadata.name, fromMetadata);
	for (int index = 0; index < subsectorCount; index++)
		takeName(&sector->subsectorNames[index], metadata.subsectorNames[index], fromMetadata);
	for (const MetadataRoute &route : metadata.routes)
		takeRoutes(route.start, route.end, sector);
	for (const MetadataBorder &border : metadata.borders)
		takeBorder(border.perimeter, sector);
}
