// The three sector formats, read line by line: classic fixed columns (read
// by the look of the fields), tab-delimited with a header row, and
// column-delimited with a header over a line of dashes. Besides the worlds:
// classic route lines and the lines that name the sector and its subsectors.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "sector/convert.h"
#include "sector/text.h"

namespace {
// How a format shows itself: by a header line with tabs, by a ruler of
// dashes under its header line, or by its first data line.
enum Detection { byTabbedHeader, byRuler, byFirstWorld };
// How its data lines are read: the fields between tabs, the fields in the
// ruler's columns, or the fields found by their look.
enum LineReading { tabFields, rulerColumns, fieldsByLook };

// A format, how it shows itself and is read, and why an input that never
// showed it does not fit.
struct FormatEntry {
	SectorFormat format;
	const char *name;
	Detection detection;
	LineReading reading;
	const char *unfit;
};
}  // namespace

// Tried in this order on each line until one fits.
static const FormatEntry formatTable[] = {
	{ tabFormat, "tab-delimited", byTabbedHeader, tabFields, "no header line with tabs that names Hex and UWP" },
	{ columnFormat, "column-delimited", byRuler, rulerColumns,
	  "no line of dashes under a header that names Hex and UWP" },
	{ classicFormat, "classic fixed-column", byFirstWorld, fieldsByLook,
	  "no line with a hex number, blanks and a UWP" },
};

std::string formatsTried(const Sector &sector, const Diagnostics &diagnostics)
{
	if (!sector.linesWithText)
		return "";
	std::string tried;
	for (const FormatEntry &entry : formatTable) {
		tried += std::string(tried.empty() ? "" : "; ") + entry.name + ": ";
		if (entry.format != sector.format)
			tried += entry.unfit;
		else
			tried += std::string("its ") + (entry.detection == byFirstWorld ? "first world line" : "header") +
			         " fit, but no line gave a world" + diagnostics.skippedLines();
	}
	return tried;
}

const char *formatName(SectorFormat format)
{
	for (const FormatEntry &entry : formatTable)
		if (entry.format == format)
			return entry.name;
	return "unknown";
}

// Where a delimited format's field stands.
typedef std::string SourceWorld::*SourceField;
namespace {
struct Span {
	SourceField field;
	size_t start, width;   // in characters; for tabs: start is the field's index
};

// The reading of one input: the format once it is known, a delimited
// format's fields, the line before (for a header over a ruler), the name
// of an "@SUB-SECTOR:" line for the next world's subsector, and the number
// of headings ("# The Issoudun Subsector") so far.
struct Reading {
	Reading(Sector &sector, Diagnostics &diagnostics) : conversion(sector, diagnostics) {}
	Conversion conversion;
	const FormatEntry *format = nullptr;
	std::vector<Span> spans;
	std::string previous;
	std::string pendingName;
	int headings = 0;
};
}  // namespace

// The orbit of a companion star among the remarks: "S0", "S8", "S12".
static bool isCompanionOrbit(const std::string &text)
{
	return text.size() >= 2 && text.size() <= 3 && text[0] == 'S' && allDigits(text.substr(1));
}

static bool isBaseToken(const std::string &text)
{
	if (text.size() > 3 || isCompanionOrbit(text))
		return false;
	for (char c : text)
		if (!isupper((unsigned char)c) && !isdigit((unsigned char)c) && c != '-')
			return false;
	return true;
}

// Population multiplier, belts, gas giants; unknown ones as "?" or "X".
static bool isPbg(const std::string &text)
{
	return text.size() == 3 && strchr("0123456789?X", text[0]) && strchr("0123456789ABCDEFGH?X", text[1]) &&
	       strchr("0123456789ABCDEFGH?X", text[2]);
}

namespace {
// A classic data line: the name (which may run into the hex), the hex,
// blanks, the UWP, and the rest.
struct ClassicParts {
	std::string name, hex, uwp, tail;
};
}  // namespace

// Of the old form, whose blank could be any field's end, only a UWP
// followed by a blank or the line's end.
static bool uwpEnds(const std::string &text, size_t uwp)
{
	return text[uwp + 7] == '-' || uwp + 9 == text.size() || isspace((unsigned char)text[uwp + 9]);
}

static bool splitClassicLine(const std::string &text, ClassicParts &parts)
{
	for (size_t at = 0; at + 4 <= text.size(); at++) {
		if (!allDigits(text.substr(at, 4)))
			continue;
		size_t uwp = at + 4;
		while (uwp < text.size() && isspace((unsigned char)text[uwp]))
			uwp++;
		if (uwp > at + 4 && isUwp(text.substr(uwp, 9)) && uwpEnds(text, uwp)) {
			parts = { trim(text.substr(0, at)), text.substr(at, 4), text.substr(uwp, 9), text.substr(uwp + 9) };
			return true;
		}
	}
	return false;
}

// The words of the old form's remarks that name a base or a zone: "Scout
// Base, Amber Zone".
namespace {
struct RemarkPhrase {
	const char *words;
	char base, zone;
};
}  // namespace

static const RemarkPhrase remarkPhrases[] = {
	/* words             base zone */
	{ "naval base",       'N', 0 },
	{ "scout base",       'S', 0 },
	{ "way station",      'W', 0 },
	{ "depot",            'D', 0 },
	{ "amber zone",       0,   'A' },
	{ "red zone",         0,   'R' },
};

// The phrase of remarkPhrases that begins at word `at`; null for none.
static const RemarkPhrase *phraseAt(const std::vector<std::string> &lowered, size_t at, size_t &length)
{
	for (const RemarkPhrase &phrase : remarkPhrases) {
		std::vector<std::string> phraseWords = words(phrase.words);
		if (at + phraseWords.size() <= lowered.size() &&
		    std::equal(phraseWords.begin(), phraseWords.end(), lowered.begin() + at)) {
			length = phraseWords.size();
			return &phrase;
		}
	}
	return nullptr;
}

// A word of the remarks without the punctuation that ends a phrase.
static std::string bareWord(const std::string &word)
{
	size_t end = word.find_last_not_of(",.;:");
	return end == std::string::npos ? "" : word.substr(0, end + 1);
}

// The old form's codes at the end of the line: G for gas giants, A or R for
// a zone, a capital for a base.
static void takeOldCode(char code, SourceWorld &world, bool &gasGiants)
{
	if (code == 'G')
		gasGiants = true;
	else if ((code == 'A' || code == 'R') && world.zone.empty())
		world.zone = std::string(1, code);
	else
		world.bases += code;
}

// An allegiance stands apart from the remarks, after two blanks or more.
static bool isAlignment(const std::string &tail, const Token &token)
{
	return token.offset >= 2 && tail.compare(token.offset - 2, 2, "  ") == 0 && token.text.size() >= 2 &&
	       token.text.size() <= 4 && isupper((unsigned char)token.text[0]) &&
	       std::all_of(token.text.begin(), token.text.end(), [](char c) { return isalnum((unsigned char)c); });
}

// The old form after its UWP ("C978643 3"): free remarks, where trade codes
// and the words of bases and zones stand ("Ag Ni. Scout Base, Amber Zone."),
// then the alignment and single-letter codes ("Im  G").
static void splitOldTail(const std::string &tail, SourceWorld &world)
{
	std::vector<Token> found = tokens(tail);
	bool gasGiants = false;
	size_t end = found.size();
	while (end > 0 && found[end - 1].text.size() == 1 && isupper((unsigned char)found[end - 1].text[0]))
		takeOldCode(found[--end].text[0], world, gasGiants);
	if (end > 0 && isAlignment(tail, found[end - 1]))
		world.allegiance = found[--end].text;
	std::vector<std::string> bare, lowered;
	for (size_t i = 0; i < end; i++) {
		bare.push_back(bareWord(found[i].text));
		lowered.push_back(lower(bare.back()));
	}
	for (size_t i = 0; i < bare.size();) {
		size_t length = 1;
		const RemarkPhrase *phrase = phraseAt(lowered, i, length);
		if (phrase && phrase->base)
			world.bases += phrase->base;
		else if (phrase && world.zone.empty())
			world.zone = std::string(1, phrase->zone);
		else if (!phrase && !bare[i].empty())
			world.remarks += (world.remarks.empty() ? "" : " ") + bare[i];
		i += length;
	}
	world.pbg = gasGiants ? "??1" : "??0";
}

// After the UWP: bases near their column, remarks, a one-letter zone, the
// PBG, and the allegiance; or the old form's words.
static bool splitClassicTail(const std::string &tail, long long line, Diagnostics &diagnostics, SourceWorld &world)
{
	std::vector<Token> found = tokens(tail);
	for (Token &token : found)
		token.offset += 9;   // from the start of the UWP
	size_t pbg = 0;
	while (pbg < found.size() && !isPbg(found[pbg].text))
		pbg++;
	if (pbg == found.size() && world.uwp[uwpTechLevelDash] == ' ') {
		splitOldTail(tail, world);
		return true;
	}
	if (pbg == found.size()) {
		diagnostics.reportLine(noPbg, line, "no PBG (three digits, \"?\" or \"X\") after the UWP");
		return false;
	}
	world.pbg = found[pbg].text;
	if (pbg + 1 < found.size())
		world.allegiance = found[pbg + 1].text;
	size_t first = 0, last = pbg;
	if (last > first && found[last - 1].text.size() == 1 && (last - 1 > first || found[last - 1].offset > 20))
		world.zone = found[--last].text;
	if (last > first && isBaseToken(found[first].text) && found[first].offset < 15)
		world.bases = found[first++].text;
	for (size_t i = first; i < last; i++)
		world.remarks += (world.remarks.empty() ? "" : " ") + found[i].text;
	return true;
}

static bool isRuler(const std::string &text)
{
	std::vector<std::string> found = words(text);
	for (const std::string &word : found)
		if (word.find_first_not_of('-') != std::string::npos)
			return false;
	return found.size() >= 3;
}

static bool hasHexToken(const std::string &text)
{
	SectorHex hex;
	for (const std::string &word : words(text))
		if (parseHex(word, hex))
			return true;
	return false;
}

// Under the second heading and later, a file that numbers each subsector's
// hexes from 0101 has them in the heading's subsector.
static SourceWorld placedUnderHeading(const SourceWorld &world, const Reading &reading)
{
	SectorHex hex;
	int heading = reading.headings - 1;
	if (heading < 1 || heading >= subsectorCount || !parseHex(world.hex, hex) || subsectorOf(hex) != 0)
		return world;
	SectorHex corner = subsectorCorner(heading);
	SourceWorld placed = world;
	placed.hex = hexNumber({ corner.column - 1 + hex.column, corner.row - 1 + hex.row });
	return placed;
}

// A world taken names its subsector when an "@SUB-SECTOR:" line came before it.
static void takeWorldOf(const SourceWorld &source, long long line, Reading &reading)
{
	SourceWorld world = placedUnderHeading(source, reading);
	int index = takeWorld(world, line, reading.conversion);
	if (index < 0)
		return;
	if (!reading.pendingName.empty())
		takeName(reading.conversion.sector.subsectors[index].name, reading.pendingName, fromSubsectorLine);
	reading.pendingName.clear();
}

static void readClassicLine(const std::string &text, long long line, Reading &reading)
{
	ClassicParts parts;
	Diagnostics &diagnostics = reading.conversion.diagnostics;
	if (!splitClassicLine(text, parts)) {
		if (hasHexToken(text) && !isRuler(text))
			diagnostics.reportLine(noUwpAfterHex, line, "no UWP after a hex number");
		return;
	}
	SourceWorld world;
	world.name = parts.name;
	world.hex = parts.hex;
	world.uwp = parts.uwp;
	if (splitClassicTail(parts.tail, line, diagnostics, world))
		takeWorldOf(world, line, reading);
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
		{ "stars", &SourceWorld::stars },         { "stellar", &SourceWorld::stars },
	};
	std::string key = lower(trim(header));
	for (const auto &entry : headers)
		if (key == entry.name)
			return entry.field;
	return nullptr;
}

static bool hasHexAndUwp(const std::vector<Span> &spans)
{
	bool hex = false, uwp = false;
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

static bool looksLikeWorld(const SourceWorld &world)
{
	SectorHex hex;
	return isHexNumber(world.hex, hex) && isUwp(world.uwp);
}

static void readTabLine(const std::string &text, long long line, Reading &reading)
{
	std::vector<std::string> fields = split(text, '\t');
	if (fields.size() < reading.spans.size()) {
		reading.conversion.diagnostics.reportLine(tooFewFields, line, "fewer fields than the header names");
		return;
	}
	SourceWorld world;
	for (const Span &span : reading.spans)
		if (span.field)
			world.*span.field = trim(fields[span.start]);
	takeWorldOf(world, line, reading);
}

// The index of the span of `field`; npos when the header has none.
static size_t spanOf(const std::vector<Span> &spans, SourceField field)
{
	for (size_t i = 0; i < spans.size(); i++)
		if (spans[i].field == field)
			return i;
	return std::string::npos;
}

// The spans from `first` on moved by `delta` characters, the one before them
// running up to them; false when that one would vanish.
static bool moveSpans(std::vector<Span> &spans, size_t first, long delta)
{
	if (first == 0 || first >= spans.size() || long(spans[first].start) + delta <= long(spans[first - 1].start))
		return false;
	for (size_t i = first; i < spans.size(); i++)
		spans[i].start += delta;
	spans[first - 1].width = spans[first].start - spans[first - 1].start;
	return true;
}

// Where the first token of the line from character `from` on that `looks`
// stands, in characters; npos for none.
static size_t tokenByLook(const std::string &text, const std::vector<size_t> &starts, size_t from,
                          bool (*looks)(const std::string &text, size_t offset))
{
	for (const Token &token : tokens(text)) {
		size_t at = std::lower_bound(starts.begin(), starts.end(), token.offset) - starts.begin();
		if (at >= from && looks(text, token.offset))
			return at;
	}
	return std::string::npos;
}

static bool uwpLooks(const std::string &text, size_t offset)
{
	return isUwp(text.substr(offset, 9)) && uwpEnds(text, offset);
}

static bool pbgLooks(const std::string &text, size_t offset)
{
	size_t end = text.find_first_of(" \t", offset);
	return isPbg(text.substr(offset, end == std::string::npos ? end : end - offset));
}

// Whether the span holds one whole token that `looks`, blanks around it.
static bool holdsToken(const std::string &text, const std::vector<size_t> &starts, const Span &span,
                       bool (*looks)(const std::string &text, size_t offset))
{
	std::string field = characters(text, starts, span.start, span.width);
	size_t lead = field.find_first_not_of(' ');
	bool openBefore = span.start == 0 || characters(text, starts, span.start - 1, 1) == " ";
	std::string after = characters(text, starts, span.start + span.width, 1);
	return lead != std::string::npos && openBefore && (after.empty() || after == " ") &&
	       looks(text, starts[std::min(span.start, starts.size() - 1)] + lead) &&
	       field.find(' ', lead) == std::string::npos;
}

// The spans of a line whose fields a long one shifted off their columns:
// at the UWP, where its look shows it (a long name), and at the PBG (Remarks
// that run past their column or stop short of it), the fields after each
// moved by as much as it was.
static std::vector<Span> spansByLook(const std::string &text, const std::vector<size_t> &starts,
                                     std::vector<Span> spans)
{
	size_t uwp = spanOf(spans, &SourceWorld::uwp), pbg = spanOf(spans, &SourceWorld::pbg),
	       remarks = spanOf(spans, &SourceWorld::remarks);
	if (uwp != std::string::npos && !holdsToken(text, starts, spans[uwp], uwpLooks)) {
		size_t found = tokenByLook(text, starts, 0, uwpLooks);
		if (found != std::string::npos)
			moveSpans(spans, uwp, long(found) - long(spans[uwp].start));
	}
	if (pbg != std::string::npos && remarks != std::string::npos && remarks < pbg &&
	    !holdsToken(text, starts, spans[pbg], pbgLooks)) {
		size_t found = tokenByLook(text, starts, spans[remarks].start, pbgLooks);
		if (found != std::string::npos)
			moveSpans(spans, remarks + 1, long(found) - long(spans[pbg].start));
	}
	return spans;
}

static void readColumnLine(const std::string &text, long long line, Reading &reading)
{
	std::vector<size_t> starts = characterStarts(text);
	SourceWorld world;
	for (const Span &span : spansByLook(text, starts, reading.spans))
		if (span.field)
			world.*span.field = trim(characters(text, starts, span.start, span.width));
	ClassicParts parts;
	// A line that is no column line at all may still be a classic one.
	if (!looksLikeWorld(world) && splitClassicLine(text, parts))
		readClassicLine(text, line, reading);
	else
		takeWorldOf(world, line, reading);
}

static void readDataLine(const FormatEntry &format, const std::string &text, long long line, Reading &reading)
{
	switch (format.reading) {
	case tabFields: readTabLine(text, line, reading); break;
	case rulerColumns: readColumnLine(text, line, reading); break;
	case fieldsByLook: readClassicLine(text, line, reading); break;
	}
}

// Whether the line shows the format; a delimited format's fields are set.
static bool showsFormat(const FormatEntry &format, const std::string &text, Reading &reading)
{
	ClassicParts parts;
	switch (format.detection) {
	case byTabbedHeader:
		return text.find('\t') != std::string::npos && hasHexAndUwp(reading.spans = tabSpans(text));
	case byRuler:
		return isRuler(text) && hasHexAndUwp(reading.spans = columnSpans(reading.previous, text));
	case byFirstWorld:
		return splitClassicLine(text, parts);
	}
	return false;
}

// A format known by its first world reads that line as a world; a header
// line is not one.
static void detectFormat(const std::string &text, long long line, Reading &reading)
{
	for (const FormatEntry &format : formatTable)
		if (showsFormat(format, text, reading)) {
			reading.format = &format;
			reading.conversion.sector.format = format.format;
			break;
		}
	if (reading.format && reading.format->detection == byFirstWorld)
		readDataLine(*reading.format, text, line, reading);
	reading.previous = reading.format ? "" : text;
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

// "# The Issoudun Subsector": the next subsector, A onwards, and its name.
static bool readHeading(const std::string &text, Reading &reading)
{
	std::vector<std::string> found = words(text.substr(1));
	size_t first = !found.empty() && lower(found[0]) == "the";
	if (found.size() < first + 2 || lower(found.back()) != "subsector")
		return false;
	std::string name;
	for (size_t i = first; i + 1 < found.size(); i++)
		name += (name.empty() ? "" : " ") + found[i];
	if (reading.headings < subsectorCount)
		takeName(reading.conversion.sector.subsectors[reading.headings].name, name, fromSubsectorComment);
	reading.headings++;
	return true;
}

// "# Name: NAME", "# Sector: NAME", "# Subsector C: NAME".
static void readComment(const std::string &text, Sector &sector)
{
	size_t at = expect(text, 1, "name");
	if (at == std::string::npos)
		at = expect(text, 1, "sector");
	if ((at = expect(text, at, ":")) != std::string::npos) {
		takeName(sector.name, text.substr(at), fromNameComment);
		return;
	}
	at = expect(text, 1, "subsector");
	if (at == std::string::npos || (at = skipBlanks(text, at)) >= text.size())
		return;
	int index = subsectorOfLetter(toupper((unsigned char)text[at]));
	if (index >= 0 && (at = expect(text, at + 1, ":")) != std::string::npos)
		takeName(sector.subsectors[index].name, text.substr(at), fromSubsectorComment);
}

// The subsector of "@SUB-SECTOR C:", its letter and colon passed; -1 when
// the line names none.
static int subsectorLetterAt(const std::string &text, size_t &at)
{
	size_t letter = skipBlanks(text, at);
	int index = letter < text.size() ? subsectorOfLetter(toupper((unsigned char)text[letter])) : -1;
	size_t colon = index < 0 ? std::string::npos : expect(text, letter + 1, ":");
	if (colon == std::string::npos)
		return -1;
	at = colon;
	return index;
}

// "@SUB-SECTOR: NAME SECTOR: SECTOR": the subsector is that of the worlds
// after it; "@SUB-SECTOR C: NAME SECTOR: SECTOR" names C.
static void readSubsectorLine(const std::string &text, Reading &reading)
{
	size_t at = expect(text, 1, "sub-sector");
	if (at == std::string::npos)
		return;
	int index = subsectorLetterAt(text, at);
	if (index < 0 && (at = expect(text, at, ":")) == std::string::npos)
		return;
	Sector &sector = reading.conversion.sector;
	std::string rest = text.substr(at);
	size_t sectorAt = lower(rest).find("sector:");
	takeName(sector.name, sectorAt == std::string::npos ? "" : rest.substr(sectorAt + 7), fromSubsectorLine);
	std::string name = trim(rest.substr(0, sectorAt));
	if (index >= 0)
		takeName(sector.subsectors[index].name, name, fromSubsectorLine);
	else
		reading.pendingName = name;
}

// A word such as "sub_a.dat": a stem of letters, digits, "_" and "-", and an
// extension of up to four small letters.
static bool isFileName(const std::string &word)
{
	size_t dot = word.rfind('.');
	if (dot == std::string::npos || dot == 0 || word.size() - dot - 1 < 1 || word.size() - dot - 1 > 4)
		return false;
	for (size_t i = 0; i < word.size(); i++)
		if (i < dot ? !isalnum((unsigned char)word[i]) && !strchr("_-", word[i])
		            : i > dot && !islower((unsigned char)word[i]))
			return false;
	return true;
}

// "C: NAME" in a classic file; a file name after the name ("A: Regina
// sub_a.dat", as some tools write them) is no part of it.
static bool readLetterLine(const std::string &text, Sector &sector)
{
	int index = text.size() > 3 ? subsectorOfLetter(text[0]) : -1;
	if (index < 0 || text[1] != ':' || text[2] != ' ')
		return false;
	std::string name = text.substr(3);
	std::vector<Token> found = tokens(name);
	if (found.size() > 1 && isFileName(found.back().text))
		name.resize(found.back().offset);
	takeName(sector.subsectors[index].name, name, fromLetterLine);
	return true;
}

// "$SSSS EEEE dx dy [colour]".
static void readRouteLine(const std::string &text, long long line, Conversion &conversion)
{
	std::vector<std::string> found = words(text.substr(1));
	if (found.size() < 4 || found.size() > 5) {
		conversion.diagnostics.reportLine(badRoute, line, "not a route \"$SSSS EEEE dx dy\"");
		return;
	}
	takeRoute({ found[0], found[1], found[2], found[3] }, line, conversion);
}

// Letter lines belong to the classic format, and are looked for before a
// format is known.
static void readText(const std::string &text, long long line, Reading &reading)
{
	Sector &sector = reading.conversion.sector;
	if (text[0] == '#') {
		if (!readHeading(text, reading))
			readComment(text, sector);
	}
	else if (text[0] == '@')
		readSubsectorLine(text, reading);
	else if (text[0] == '$')
		readRouteLine(text, line, reading.conversion);
	else if ((reading.format && reading.format->reading != fieldsByLook) || !readLetterLine(text, sector)) {
		if (reading.format)
			readDataLine(*reading.format, text, line, reading);
		else
			detectFormat(text, line, reading);
	}
}

static void readSectorLine(const InputLine &input, long long line, Reading &reading)
{
	Diagnostics &diagnostics = reading.conversion.diagnostics;
	if (input.overlong)
		diagnostics.reportLine(overlongLine, line, "longer than " + std::to_string(maxLineLength) + " characters");
	else if (input.zeroByte)
		diagnostics.reportLine(zeroByteLine, line, "holds a zero byte");
	else if (!trim(input.text).empty()) {
		reading.conversion.sector.linesWithText++;
		readText(asUtf8(input.text), line, reading);
	}
}

bool readSector(FILE *input, Sector &sector, Diagnostics &diagnostics)
{
	Reading reading(sector, diagnostics);
	InputLine line;
	for (long long number = 1; readLine(input, line); number++)
		readSectorLine(line, number, reading);
	return !ferror(input) && reading.format;
}
