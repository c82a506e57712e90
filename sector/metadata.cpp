/*
 * Streams a sector's XML through expat and fills a SectorMetadata without building a tree. The
 * start callback derives an element's kind from its parent's, takes its attributes and, where its
 * text matters, begins gathering that; the end callback then completes or drops the entry. The
 * callbacks share one MetadataParse, passed as expat's user data. An entry that cannot be
 * understood is counted and left out, while malformed XML or a passed limit ends the reading with
 * an empty result and the first reason noted.
 */
#include "sector/metadata.h"

#include <cctype>
#include <cstring>
#include <expat.h>
#include <memory>

#include "sector/text.h"

namespace {
// What an element is, known by its name and its parent's kind.
enum ElementKind {
	documentElement, otherElement, sectorElement, nameElement, subsectorsElement,
	subsectorElement, routesElement, routeElement, bordersElement, borderElement, labelsElement, labelElement,
	stylesheetElement,
};

struct ElementRule {
	ElementKind parent;
	const char *name;
	ElementKind kind;
};
}  // namespace

// Parent and name must both match, case included: a Name directly under Sector counts, one inside
// a Subsector does not.
static const ElementRule elementRules[] = {
	{ documentElement, "Sector", sectorElement },
	{ sectorElement, "Name", nameElement },
	{ sectorElement, "Subsectors", subsectorsElement },
	{ subsectorsElement, "Subsector", subsectorElement },
	{ sectorElement, "Routes", routesElement },
	{ routesElement, "Route", routeElement },
	{ sectorElement, "Borders", bordersElement },
	{ bordersElement, "Border", borderElement },
	{ sectorElement, "Labels", labelsElement },
	{ labelsElement, "Label", labelElement },
	{ sectorElement, "Stylesheet", stylesheetElement },
};

// The deepest rules end at depth 3 (Sector, Routes, Route), so deeper levels need no recorded
// kind; a rule one level further down needs trackedDepth raised with it.
enum { trackedDepth = 3, maxBorderTextBytes = 64 << 10 };

namespace {
// State of one reading. A single text buffer is enough because no rule has a text-gathering
// element as its parent, so one gathering cannot begin inside another.
struct MetadataParse {
	MetadataParse(XML_Parser reader, SectorMetadata &into) : parser(reader), out(into) {}
	XML_Parser parser;
	SectorMetadata &out;
	std::string error;
	int depth = 0;
	ElementKind kinds[trackedDepth + 1] = { documentElement };   // of the open elements, by depth
	int collecting = 0;                    // depth of the element whose text is gathered, 0 none
	size_t textLimit = 0;
	std::string text;
	bool nameSeen = false;
	int subsector = -1;                    // of the <Subsector> being read
	bool labelReadable = false;            // the <Label> being read has a hex
	unsigned long borderLine = 0;          // where the <Border> being read starts
};
}  // namespace

// The first reason given is the one reported.
static void noteError(MetadataParse &parse, const std::string &why)
{
	// Stopping the parser makes XML_Parse fail too, and parseAll then notes expat's general abort
	// message; keeping the first reason saves the real one.
	if (parse.error.empty())
		parse.error = "line " + std::to_string(XML_GetCurrentLineNumber(parse.parser)) + ": " + why;
}

// Refuses the whole file. XML_FALSE makes the stop final, yet the handler that called this runs on
// and expat may still deliver the end of an empty element, so the state must stay usable
// afterwards.
static void fail(MetadataParse &parse, const std::string &why)
{
	noteError(parse, why);
	XML_StopParser(parse.parser, XML_FALSE);
}

static ElementKind kindOf(ElementKind parent, const char *name)
{
	for (const ElementRule &rule : elementRules)
		if (rule.parent == parent && strcmp(rule.name, name) == 0)
			return rule.kind;
	return otherElement;
}

static const char *attribute(const XML_Char **attributes, const char *name)
{
	for (int i = 0; attributes[i]; i += 2)
		if (strcmp(attributes[i], name) == 0)
			return attributes[i + 1];
	return nullptr;
}

namespace {
struct OffsetText {
	const char *text;
	int value;
};
}  // namespace

static const OffsetText offsetTexts[] = { { "-1", -1 }, { "0", 0 }, { "1", 1 }, { "+1", 1 } };

// A sector offset: absent is 0; otherwise -1, 0 or 1.
static bool readOffset(const XML_Char **attributes, const char *name, int &offset)
{
	const char *text = attribute(attributes, name);
	offset = 0;
	if (!text)
		return true;
	for (const OffsetText &known : offsetTexts)
		if (strcmp(known.text, text) == 0) {
			offset = known.value;
			return true;
		}
	return false;
}

static bool readRouteEnd(const XML_Char **attributes, const char *hexName, const char *xName,
                         const char *yName, SectorHex &hex)
{
	const char *text = attribute(attributes, hexName);
	int x, y;
	if (!text || !parseHex(text, hex) || !readOffset(attributes, xName, x) || !readOffset(attributes, yName, y))
		return false;
	hex = offsetHex(hex, x, y);
	return true;
}

static void takeRoute(MetadataParse &parse, const XML_Char **attributes)
{
	MetadataRoute route;
	if (!readRouteEnd(attributes, "Start", "StartOffsetX", "StartOffsetY", route.start) ||
	    !readRouteEnd(attributes, "End", "EndOffsetX", "EndOffsetY", route.end)) {
		parse.out.unreadable++;
		return;
	}
	// Checked after both ends are read, so unreadable routes do not count towards the limit: the
	// 10001st readable one fails the file.
	if (parse.out.routes.size() >= maxMetadataRoutes)
		return fail(parse, "more than " + std::to_string(maxMetadataRoutes) + " routes");
	parse.out.routes.push_back(route);
}

static void takeSubsectorIndex(MetadataParse &parse, const XML_Char **attributes)
{
	const char *index = attribute(attributes, "Index");
	// One letter in either case: "c" is taken as "C", "AB" is refused. The -1 also keeps
	// finishText from storing the name of a refused element.
	parse.subsector = index && strlen(index) == 1 ? subsectorOfLetter(toupper((unsigned char)index[0])) : -1;
	if (parse.subsector < 0)
		parse.out.unreadable++;
}

static std::string attributeText(const XML_Char **attributes, const char *name)
{
	const char *text = attribute(attributes, name);
	return text ? text : "";
}

// A label position that is not a hex is left out: the label goes to the centre.
static void takeBorderStart(MetadataParse &parse, const XML_Char **attributes)
{
	if (parse.out.borders.size() >= maxMetadataBorders)
		return fail(parse, "more than " + std::to_string(maxMetadataBorders) + " borders");
	MetadataBorder border;
	border.allegiance = attributeText(attributes, "Allegiance");
	border.label = attributeText(attributes, "Label");
	border.colour = attributeText(attributes, "Color");
	const char *position = attribute(attributes, "LabelPosition");
	border.labelPlaced = position && parseHex(position, border.labelHex);
	// Pushed before its perimeter is known, since that comes as text; finishBorder fills in or
	// removes this same last entry.
	parse.out.borders.push_back(border);
	parse.borderLine = XML_GetCurrentLineNumber(parse.parser);
}

static void takeLabelStart(MetadataParse &parse, const XML_Char **attributes)
{
	if (parse.out.labels.size() >= maxMetadataLabels)
		return fail(parse, "more than " + std::to_string(maxMetadataLabels) + " labels");
	MetadataLabel label;
	const char *hex = attribute(attributes, "Hex");
	parse.labelReadable = hex && parseHex(hex, label.hex);
	label.colour = attributeText(attributes, "Color");
	parse.out.labels.push_back(label);
}

// Starts gathering for the element just opened. startElement must have raised depth already,
// because endElement compares against the depth kept here.
static void collect(MetadataParse &parse, size_t limit)
{
	parse.collecting = parse.depth;
	parse.textLimit = limit;
	parse.text.clear();
}

static void XMLCALL startElement(void *data, const XML_Char *name, const XML_Char **attributes)
{
	MetadataParse &parse = *static_cast<MetadataParse *>(data);
	// Below the tracked depth the parent counts as unknown, so no rule matches and kinds is not
	// read past its end: a Route at depth 5 is otherElement.
	ElementKind parent = parse.depth <= trackedDepth ? parse.kinds[parse.depth] : otherElement;
	ElementKind kind = kindOf(parent, name);
	parse.depth++;
	if (parse.depth <= trackedDepth)
		parse.kinds[parse.depth] = kind;
	if (parse.depth == 1 && kind != sectorElement)
		return fail(parse, std::string("the root element is <") + name + ">, not <Sector>");
	switch (kind) {
	case nameElement: collect(parse, maxNameBytes); break;
	case subsectorElement: takeSubsectorIndex(parse, attributes); collect(parse, maxNameBytes); break;
	case routeElement: takeRoute(parse, attributes); break;
	case borderElement: takeBorderStart(parse, attributes); collect(parse, maxBorderTextBytes); break;
	case labelElement: takeLabelStart(parse, attributes); collect(parse, maxNameBytes); break;
	case stylesheetElement: collect(parse, maxBorderTextBytes); break;
	default: break;
	}
}

static void XMLCALL characters(void *data, const XML_Char *text, int length)
{
	MetadataParse &parse = *static_cast<MetadataParse *>(data);
	if (!parse.collecting)
		return;
	// Expat may hand over one element's text in several pieces, so the limit applies to their sum.
	// Text of nested elements lands here too.
	if (parse.text.size() + length > parse.textLimit)
		return fail(parse, "an element's text is longer than " + std::to_string(parse.textLimit) + " bytes");
	parse.text.append(text, length);
}

// The text with blank runs and line ends made one blank, none at either end;
// white space beyond ASCII (a no-break space) is part of a name.
static std::string squeezed(const std::string &text)
{
	std::string result;
	bool blank = false;
	for (char c : text) {
		if (isspace((unsigned char)c)) {
			blank = true;
			continue;
		}
		// A blank is written only once another character follows, which drops those at the end;
		// the empty check drops those at the start. "  Spinward   Marches " becomes "Spinward
		// Marches".
		if (blank && !result.empty())
			result += ' ';
		blank = false;
		result += c;
	}
	return result;
}

// A perimeter is hex numbers between white space; one that is not leaves the border out.
static void finishBorder(MetadataParse &parse)
{
	MetadataBorder &border = parse.out.borders.back();
	SectorHex hex;
	bool readable = true;
	for (const std::string &word : words(parse.text))
		if (readable && (readable = parseHex(word, hex)))
			border.perimeter.push_back(hex);
	if (!readable || border.perimeter.empty()) {
		parse.out.borders.pop_back();
		parse.out.unreadable++;
		return;
	}
	std::vector<PerimeterGap> gaps = bridgeGaps(border.perimeter);
	if (gaps.empty())
		return;
	// Counts borders, not gaps: a border with three gaps adds 1. The old value is tested, so only
	// the first such border sets firstGap.
	if (!parse.out.gappedBorders++)
		parse.out.firstGap = "line " + std::to_string(parse.borderLine) + ", from " + hexNumber(gaps[0].from) +
		                     " to " + hexNumber(gaps[0].to);
}

static void finishLabel(MetadataParse &parse)
{
	MetadataLabel &label = parse.out.labels.back();
	label.text = squeezed(parse.text);
	if (!parse.labelReadable || label.text.empty()) {
		parse.out.labels.pop_back();
		parse.out.unreadable++;
	}
}

// Of the stylesheet, the rules "border.CODE { ... color: VALUE ... }"; the
// rest (other selectors and properties) is not the map's.
static void finishStylesheet(MetadataParse &parse)
{
	const std::string selectorStart = "border.";
	// For "border.Im { color: red }" the piece before "}" gives the selector "border.Im" and the
	// declaration " color: red ", stored as "Im" and "red". A piece without "{", such as the blank
	// after the last rule, is skipped, and so is "border." with no code.
	for (const std::string &rule : split(parse.text, '}')) {
		size_t open = rule.find('{');
		std::string selector = squeezed(rule.substr(0, open));
		if (open == std::string::npos || selector.compare(0, selectorStart.size(), selectorStart) != 0 ||
		    selector.size() == selectorStart.size())
			continue;
		for (const std::string &declaration : split(rule.substr(open + 1), ';')) {
			size_t colon = declaration.find(':');
			if (colon != std::string::npos && squeezed(declaration.substr(0, colon)) == "color")
				parse.out.borderColours.push_back(
				    { selector.substr(selectorStart.size()), squeezed(declaration.substr(colon + 1)) });
		}
	}
}

static void finishText(MetadataParse &parse, ElementKind kind)
{
	SectorMetadata &out = parse.out;
	// The first Name wins even when blank, hence the flag. A subsector's name stays open until one
	// is not empty: a blank one followed by "Regina" for the same index gives "Regina".
	if (kind == nameElement && !parse.nameSeen) {
		out.name = squeezed(parse.text);
		parse.nameSeen = true;
	} else if (kind == subsectorElement && parse.subsector >= 0 && out.subsectorNames[parse.subsector].empty()) {
		out.subsectorNames[parse.subsector] = squeezed(parse.text);
	} else if (kind == borderElement) {
		finishBorder(parse);
	} else if (kind == labelElement) {
		finishLabel(parse);
	} else if (kind == stylesheetElement) {
		finishStylesheet(parse);
	}
}

static void XMLCALL endElement(void *data, const XML_Char *)
{
	MetadataParse &parse = *static_cast<MetadataParse *>(data);
	// Elements nested in the gathered one lie deeper and do not finish it: with a Name at depth 2,
	// the end of a child at depth 3 passes by. The kind is looked up before depth drops, while it
	// still points at the closing element.
	if (parse.collecting == parse.depth) {
		finishText(parse, parse.kinds[parse.depth]);
		parse.collecting = 0;
	}
	parse.depth--;
}

// Entities declared in the file could expand without bound; a metadata file has none.
static void XMLCALL entityDeclaration(void *data, const XML_Char *, int, const XML_Char *, int,
                                      const XML_Char *, const XML_Char *, const XML_Char *, const XML_Char *)
{
	fail(*static_cast<MetadataParse *>(data), "entity declarations are not accepted");
}

static bool parseAll(FILE *input, MetadataParse &parse)
{
	char buffer[1 << 16];
	size_t total = 0;
	for (;;) {
		size_t length = fread(buffer, 1, sizeof buffer, input);
		total += length;
		if (ferror(input) || total > maxMetadataBytes) {
			noteError(parse, ferror(input) ? std::string("cannot be read: ") + strerror(errno)
			                 : "larger than " + std::to_string(maxMetadataBytes) + " bytes");
			return false;
		}
		// A short read marks the end. A file of exactly 65536 bytes fills the buffer, so a second
		// read of 0 bytes makes the final call, which expat needs to detect unclosed elements.
		bool last = length < sizeof buffer;
		if (XML_Parse(parse.parser, buffer, int(length), last) != XML_STATUS_OK) {
			noteError(parse, XML_ErrorString(XML_GetErrorCode(parse.parser)));
			return false;
		}
		if (last)
			return true;
	}
}

namespace {
// The parser, freed however the reading ends.
struct ParserDeleter {
	void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
}  // namespace

bool readMetadata(FILE *input, SectorMetadata &out, std::string &error)
{
	// Value initialisation matters here: the two int counters have no initialiser of their own,
	// and the empty parentheses zero them.
	out = SectorMetadata();
	std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
	if (!parser) {
		error = "line 0: out of memory";
		return false;
	}
	MetadataParse parse(parser.get(), out);
	XML_SetUserData(parser.get(), &parse);
	XML_SetElementHandler(parser.get(), startElement, endElement);
	XML_SetCharacterDataHandler(parser.get(), characters);
	XML_SetEntityDeclHandler(parser.get(), entityDeclaration);
	if (parseAll(input, parse))
		return true;
	// parseAll notes a reason before each false return, so this is not empty. Entries taken before
	// the failure are dropped, so the caller does not get half a file.
	error = parse.error;
	out = SectorMetadata();
	return false;
}
