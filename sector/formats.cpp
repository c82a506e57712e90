// The three sector formats: classic fixed columns (read by the look of the
// fields), tab-delimited with a header row, and column-delimited with a
// header over a line of dashes.
#include <cctype>
#include <cstdio>
#include <regex>

#include "sector/sector.h"

// A data line of the classic format: name (which may run into the hex),
// hex, UWP, and the rest.
// "[\s\S]" rather than ".", which would stop at a stray carriage return.
static const std::regex classicLine(R"(^([\s\S]*?)(\d{4})\s+([A-HXY?][0-9A-Za-z?]{6}-[0-9A-Za-z?])([\s\S]*)$)");
static const std::regex anyHex(R"((^|\s)\d{4}(\s|$))");
static const std::regex rulerLine(R"(^\s*-+(\s+-+){2,}\s*$)");

// No sector line comes near this; longer ones are reported, never matched.
enum { maxLineLength = 1000 };

static std::string trim(const std::string &text)
{
	size_t first = text.find_first_not_of(" \t\r\n");
	if (first == std::string::npos)
		return "";
	return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

static std::string lower(std::string text)
{
	for (char &c : text)
		c = tolower((unsigned char)c);
	return text;
}

static std::vector<std::string> split(const std::string &text, char separator)
{
	std::vector<std::string> fields;
	size_t start = 0, end;
	while ((end = text.find(separator, start)) != std::string::npos) {
		fields.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	fields.push_back(text.substr(start));
	return fields;
}

struct Token {
	std::string text;
	size_t offset;   // from the start of the UWP
};

static std::vector<Token> tokens(const std::string &text, size_t base)
{
	std::vector<Token> found;
	for (size_t i = 0; i < text.size();) {
		if (isspace((unsigned char)text[i])) {
			i++;
			continue;
		}
		size_t start = i;
		while (i < text.size() && !isspace((unsigned char)text[i]))
			i++;
		found.push_back({ text.substr(start, i - start), base + start });
	}
	return found;
}

static int isBaseToken(const std::string &text)
{
	if (text.size() > 3)
		return 0;
	for (char c : text)
		if (!isupper((unsigned char)c) && c != '-')
			return 0;
	return 1;
}

static int isPbg(const std::string &text)
{
	return text.size() == 3 && isdigit((unsigned char)text[0]) && isdigit((unsigned char)text[1]) &&
	       isdigit((unsigned char)text[2]);
}

// After the UWP: bases near their column, remarks, a one-letter zone, the
// three digits of the PBG, and the allegiance.
static int splitClassicTail(const std::string &tail, int line, SourceWorld *world)
{
	std::vector<Token> found = tokens(tail, 9);
	size_t pbg = 0;
	while (pbg < found.size() && !isPbg(found[pbg].text))
		pbg++;
	if (pbg == found.size()) {
		reportLine(line, "no PBG (three digits) after the UWP");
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

static void readClassicLine(const std::string &text, int line, Sector *sector)
{
	std::smatch match;
	if (!std::regex_match(text, match, classicLine)) {
		if (std::regex_search(text, anyHex) && !std::regex_match(text, rulerLine))
			reportLine(line, "no UWP after a hex number");
		return;
	}
	SourceWorld world;
	world.name = trim(match[1]);
	world.hex = match[2];
	world.uwp = match[3];
	if (splitClassicTail(match[4], line, &world))
		convertWorld(world, line, sector);
}

// The source field that a header names; none for the ones not used.
typedef std::string SourceWorld::*SourceField;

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

// Column spans of a delimited format: where each named field stands.
struct Span {
	SourceField field;
	size_t start, width;   // for tabs: start is the field's index
};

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

static std::vector<Span> columnSpans(const std::string &header, const std::string &dashes)
{
	std::vector<Span> spans;
	for (size_t i = 0; i < dashes.size();) {
		if (dashes[i] != '-') {
			i++;
			continue;
		}
		size_t start = i;
		while (i < dashes.size() && dashes[i] == '-')
			i++;
		std::string name = start < header.size() ? header.substr(start, i - start) : "";
		spans.push_back({ fieldOf(name), start, i - start });
	}
	return spans;
}

static int looksLikeWorld(const SourceWorld &world)
{
	int column, row;
	return isHexNumber(world.hex, &column, &row) && isUwp(world.uwp);
}

static void readDelimitedLine(const std::string &text, int line, SectorFormat format,
                              const std::vector<Span> &spans, Sector *sector)
{
	SourceWorld world;
	std::vector<std::string> fields = split(text, '\t');
	for (const Span &span : spans) {
		if (!span.field)
			continue;
		if (format == tabFormat)
			world.*span.field = trim(span.start < fields.size() ? fields[span.start] : "");
		else if (span.start < text.size())
			world.*span.field = trim(text.substr(span.start, span.width));
	}
	// A line that a long name shifted off its columns is read by the look of its fields.
	if (format == columnFormat && !looksLikeWorld(world) && std::regex_match(text, classicLine))
		readClassicLine(text, line, sector);
	else if (format == tabFormat && fields.size() < spans.size())
		reportLine(line, "fewer fields than the header names");
	else
		convertWorld(world, line, sector);
}

static void noteSectorName(const std::string &text, Sector *sector)
{
	static const std::regex nameLine(R"(^#\s*(name|sector)\s*:\s*(.*?)\s*$)", std::regex::icase);
	std::smatch match;
	if (sector->name.empty() && std::regex_match(text, match, nameLine))
		sector->name = match[2];
}

static std::vector<std::string> readLines(FILE *input)
{
	std::vector<std::string> lines;
	std::string line;
	int c;
	while ((c = getc(input)) != EOF) {
		if (c == '\n') {
			lines.push_back(line);
			line.clear();
		} else
			line += (char)c;
	}
	if (!line.empty())
		lines.push_back(line);
	for (std::string &text : lines)
		if (!text.empty() && text.back() == '\r')
			text.pop_back();
	return lines;
}

// The header of a delimited format: the first line that names Hex and UWP,
// with tabs, or over a line of dashes.
static SectorFormat detectFormat(const std::vector<std::string> &lines, size_t *header,
                                 std::vector<Span> *spans)
{
	for (size_t i = 0; i < lines.size(); i++) {
		if (lines[i].empty() || lines[i][0] == '#' || lines[i].size() > maxLineLength)
			continue;
		if (lines[i].find('\t') != std::string::npos && hasHexAndUwp(*spans = tabSpans(lines[i]))) {
			*header = i;
			return tabFormat;
		}
		if (i + 1 < lines.size() && std::regex_match(lines[i + 1], rulerLine) &&
		    hasHexAndUwp(*spans = columnSpans(lines[i], lines[i + 1]))) {
			*header = i + 1;
			return columnFormat;
		}
		if (std::regex_match(lines[i], classicLine))
			return classicFormat;
	}
	return unknownFormat;
}

int readSector(FILE *input, Sector *sector)
{
	std::vector<std::string> lines = readLines(input);
	if (ferror(input))
		return 0;
	size_t header = 0;
	std::vector<Span> spans;
	sector->format = detectFormat(lines, &header, &spans);
	if (sector->format == unknownFormat)
		return 0;
	for (size_t i = 0; i < lines.size(); i++) {
		const std::string &text = lines[i];
		int line = i + 1;
		if (text.empty() || text[0] == '#') {
			noteSectorName(text, sector);
			continue;
		}
		if (trim(text).empty())
			continue;
		if (text.size() > maxLineLength) {
			reportLine(line, "longer than " + std::to_string(maxLineLength) + " characters");
			continue;
		}
		if (text.find('\0') != std::string::npos) {
			reportLine(line, "holds a zero byte");
			continue;
		}
		if (sector->format == classicFormat)
			readClassicLine(text, line, sector);
		else if (i > header)
			readDelimitedLine(text, line, sector->format, spans, sector);
	}
	return 1;
}
