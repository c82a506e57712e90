// The subsector data file: fixed columns, one record per line, the first
// character telling the kind of line.
#include "subsector/subsector.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/hexgeometry.h"
#include "subsector/visible.h"
#include "subsector/worldline.h"

namespace {
// The mistakes a line may show, in the order they are looked for. Each kind
// is said for at most mistakeLimit lines; one closing line counts the rest.
enum Mistake {
	overlong, tabbed, nameOverrun, hexShape, hexBeyond, noPosition, lowercaseStarport, uwpShape,
	baseOff, baseCode, zoneOff, zoneCode, gasGiantsOff, gasGiantsCode, borderSide, secondWorld, mistakeKinds
};
}  // namespace
enum { mistakeLimit = 20 };

namespace {
// One reading: where it goes, what its messages call the input, how far it
// got, and which tables' overflow it reported. Counts of lines are 64-bit:
// an endless input stays numbered right.
struct Reading {
	Subsector *out;
	FILE *messages;
	const char *programName;
	const char *name;
	long long lineNumber;
	int warned[subsectorTables];
	long long worldLines;
	long long misplacedWorlds;   // on no grid position, or on a hex already taken
	long long mistakes[mistakeKinds];
	long long worldLineAt[gridColumns][gridRows];   // 0 while the hex is free
};
}  // namespace

// The line as read (at most 80 characters, line end included when it fits)
// and its content padded with blanks, so that every column can be read.
static char record[lineCapacity + 1];
static char columns[lineCapacity + 1];
static int recordCut;   // the line ran past lineCapacity characters

// White space as atoi skips it in the C locale.
static int isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The field's number as atoi reads it: blanks, a sign, digits. Fields are a
// few columns wide, so the value cannot overflow.
static int fieldNumber(int column, int width)
{
	const char *c = columns + column, *end = c + width;
	while (c < end && isBlank(*c))
		c++;
	int sign = c < end && *c == '-' ? -1 : 1;
	c += c < end && (*c == '-' || *c == '+');
	int value = 0;
	for (; c < end && *c >= '0' && *c <= '9'; c++)
		value = 10 * value + (*c - '0');
	return sign * value;
}

static void copyField(char *text, int column, int width)
{
	memcpy(text, columns + column, width);
	text[width] = '\0';
}

static int columnIndex(int column) { return columnIndexOf(fieldNumber(column, 2)); }
static int rowIndex(int column) { return rowIndexOf(fieldNumber(column, 2)); }

static int hasRoom(Reading *reading, int table, int count)
{
	if (count < tableSizes[table].capacity)
		return 1;
	if (!reading->warned[table]) {
		char text[tableFullRoom];
		formatTableFull(table, text);
		fprintf(reading->messages, "%s: %s%s\n", reading->programName, reading->name, text);
	}
	reading->warned[table] = 1;
	return 0;
}

static void takeName(char *name)
{
	copyField(name, nameColumn, nameWidth);
	for (int n = nameWidth; n > 0 && name[n - 1] == ' '; n--)
		name[n - 1] = '\0';
}

static void takeTradeCodes(char *codes)
{
	int n = 0;
	for (int place = 0; place < tradePlaces; place++) {
		const char *code = columns + tradeColumn + tradePitch * place;
		if (code[0] == ' ')
			break;
		codes[n++] = code[0];
		codes[n++] = code[1];
	}
	codes[n] = '\0';
}

// The kinds of line a check looks at.
enum { worldLines = 1, routeLines = 2, borderLines = 4, titleLines = 8, dataLines = 7 };

static int lineKind(void)
{
	switch (record[0]) {
	case commentMark: return 0;
	case titleMark: return titleLines;
	case borderMark: return borderLines;
	case routeMark: return routeLines;
	default: return worldLines;
	}
}

static int isBlankColumn(char c) { return c == ' '; }
static int isDigit(char c) { return c >= '0' && c <= '9'; }
static int isCapital(char c) { return c >= 'A' && c <= 'Z'; }
static int isSmall(char c) { return c >= 'a' && c <= 'z'; }

static void quote(char *found, int column, int width) { visibleText(columns + column, width, found); }

// The hex fields of the line: a world's, a border's, a route's two.
static int hexFields(int *at)
{
	int kind = lineKind();
	at[0] = kind == worldLines ? (int)hexColumn : (int)borderHexColumn;
	at[1] = routeToColumn;
	return kind == routeLines ? 2 : 1;
}

static int fourDigits(int column)
{
	for (int i = 0; i < hexWidth; i++)
		if (!isDigit(columns[column + i]))
			return 0;
	return 1;
}

// Each check looks at the padded line; when it fires it quotes what it
// found in `found` (room for 4 * lineCapacity + 1) and returns non-zero.
static int cutLine(char *) { return recordCut; }
static int hasTab(char *) { return memchr(columns, '\t', lineCapacity) != nullptr; }

// A name that fills its field and runs on; four digits there are a hex one
// column early, which the hex check names.
static int nameRunsOn(char *)
{
	return !isBlankColumn(columns[nameWidth - 1]) && !isBlankColumn(columns[nameWidth]) && !fourDigits(nameWidth);
}

static int hexNotDigits(char *found)
{
	int at[2], count = hexFields(at);
	for (int i = 0; i < count; i++)
		if (!fourDigits(at[i])) {
			quote(found, at[i], hexWidth);
			return 1;
		}
	return 0;
}

// Beyond a whole sector's 3240 the wrap moves a hex where the writer did
// not mean it: "0999 is drawn at 0109".
static int hexWrapsAway(char *found)
{
	int at[2], count = hexFields(at);
	for (int i = 0; i < count; i++) {
		int column = fieldNumber(at[i], 2), row = fieldNumber(at[i] + 2, 2);
		if (column > 0 && row > 0 && (column > sectorColumns || row > sectorRows)) {
			sprintf(found, "%.4s is drawn at %02d%02d", columns + at[i], columnIndexOf(column) + 1,
			        rowIndexOf(row) + 1);
			return 1;
		}
	}
	return 0;
}

static int hexAtZero(char *found)
{
	int at[2], count = hexFields(at);
	for (int i = 0; i < count; i++)
		if (fieldNumber(at[i], 2) <= 0 || fieldNumber(at[i] + 2, 2) <= 0) {
			quote(found, at[i], hexWidth);
			return 1;
		}
	return 0;
}

static int starportSmall(char *found)
{
	quote(found, starportColumn, 1);
	return isSmall(columns[starportColumn]) && strchr(starportCodes, columns[starportColumn] - 'a' + 'A');
}

// A digit or letter of the UWP, or "?" (and "-") where it is not known.
static int isUwpDigit(char c) { return isDigit(c) || isCapital(c) || isSmall(c) || c == '?' || c == '-'; }

static int uwpMisshapen(char *found)
{
	const char *uwp = columns + starportColumn;
	int shaped = uwp[0] && strchr(starportCodes, isSmall(uwp[0]) ? uwp[0] - 'a' + 'A' : uwp[0]) &&
	             uwp[uwpTechLevelDash] == '-' && isUwpDigit(uwp[uwpTechLevelDash + 1]);
	for (int i = 1; i < uwpTechLevelDash; i++)
		shaped = shaped && isUwpDigit(uwp[i]);
	quote(found, starportColumn, 1 + uwpWidth);
	return !shaped;
}

// A one-character field left blank with what it takes in a column beside it:
// the column quoted.
static int besideField(int column, int (*takes)(int column), char *found)
{
	if (!isBlankColumn(columns[column]))
		return 0;
	int beside = takes(column - 1) ? column - 1 : takes(column + 1) ? column + 1 : -1;
	if (beside >= 0)
		sprintf(found, "%d", beside);
	return beside >= 0;
}

// A capital letter that is not a trade code's first letter.
static int takesBase(int column) { return isCapital(columns[column]) && !isSmall(columns[column + 1]); }
static int takesZone(int column)
{
	return (columns[column] == 'A' || columns[column] == 'R') && isBlankColumn(columns[column + 1]);
}
static int takesGasGiants(int column) { return isDigit(columns[column]); }

static int baseBeside(char *found) { return besideField(baseColumn, takesBase, found); }
static int zoneBeside(char *found) { return besideField(zoneColumn, takesZone, found); }
static int gasGiantsBeside(char *found) { return besideField(gasGiantColumn, takesGasGiants, found); }

static int notBase(char *found)
{
	quote(found, baseColumn, 1);
	return !isBlankColumn(columns[baseColumn]) && !isCapital(columns[baseColumn]);
}

static int notZone(char *found)
{
	quote(found, zoneColumn, 1);
	return !strchr(" AR", columns[zoneColumn]);
}

static int notGasGiants(char *found)
{
	quote(found, gasGiantColumn, 1);
	return !isBlankColumn(columns[gasGiantColumn]) && !isDigit(columns[gasGiantColumn]);
}

static int notSide(char *found)
{
	quote(found, borderSideColumn, 1);
	return columns[borderSideColumn] < '0' || columns[borderSideColumn] >= '0' + hexSides;
}

// One row a kind of mistake, in the order they are looked for: the lines it
// looks at, what it looks at, whether it shifts the fields after it (so that
// no later check of the line is made), whether it tells why a line is
// skipped, the message (printf, with what the check found for %s) and what
// the closing count calls such lines. Rows without a check are said where
// the line is taken.
namespace {
struct Check {
	int lines;
	int (*fires)(char *found);
	int shifts;
	int tellsSkip;
	const char *message;
	const char *counted;
};
}  // namespace

static const Check checks[mistakeKinds] = {
	/* lines    fires            shifts skip message, counted */
	{ dataLines | titleLines, cutLine, 0, 0,
	  "the line runs past column 80 and the rest of it is not read; keep lines within 80 characters",
	  "longer than 80 characters" },
	{ dataLines, hasTab, 1, 1,
	  "a tab in the line: fields are in fixed columns; a tab shifts them; write blanks instead",
	  "with a tab" },
	{ worldLines, nameRunsOn, 1, 1,
	  "the name runs past column 13 and shifts every field after it; names have at most 13 characters",
	  "with a name past column 13" },
	{ dataLines, hexNotDigits, 1, 1,
	  "the hex \"%s\" is not four digits; write the column 01-08 and the row 01-10, as 0304",
	  "with a hex that is not four digits" },
	{ dataLines, hexWrapsAway, 0, 0,
	  "hex %s; a subsector's hexes run from 0101 to 0810 (a whole sector's numbers, up to 3240, wrap into them)",
	  "with a hex beyond 3240" },
	{ dataLines, hexAtZero, 0, 1,
	  "hex %s lies on no grid position: column and row numbers start at 01",
	  "with a hex on no grid position" },
	{ worldLines, starportSmall, 0, 0,
	  "the starport \"%s\" is lowercase; write it as a capital letter",
	  "with a lowercase starport" },
	{ worldLines, uwpMisshapen, 0, 0,
	  "the UWP in columns 19-27 is \"%s\", not a starport (A-E, X, the spaceports F-H and Y, or ? where unknown), six digits or letters, "
	  "a dash and a tech level, as A867A98-C",
	  "with a UWP not of that form" },
	{ worldLines, baseBeside, 0, 0,
	  "the base code stands in column %s, one column off; it belongs in column 30",
	  "with a base code one column off" },
	{ worldLines, notBase, 0, 0,
	  "column 30 holds \"%s\", which is no base code; base codes are capital letters, as N (naval) or S (scout)",
	  "with no base code in column 30" },
	{ worldLines, zoneBeside, 0, 0,
	  "the zone stands in column %s, one column off; it belongs in column 48",
	  "with a zone one column off" },
	{ worldLines, notZone, 0, 0,
	  "column 48 holds \"%s\", which is no zone; write A (amber), R (red) or a blank",
	  "with no zone in column 48" },
	{ worldLines, gasGiantsBeside, 0, 0,
	  "the number of gas giants stands in column %s, one column off; it belongs in column 53",
	  "with a number of gas giants one column off" },
	{ worldLines, notGasGiants, 0, 0,
	  "column 53 holds \"%s\", which is no number of gas giants; write one digit 0-9, or a blank when not known",
	  "with no number of gas giants in column 53" },
	{ borderLines, notSide, 0, 1,
	  "the border side \"%s\" in column 6 is not a digit 0-5 (0 top, 1 upper right, 2 lower right, 3 bottom, "
	  "4 lower left, 5 upper left)",
	  "with a border side that is not 0-5" },
	{ 0, nullptr, 0, 0, nullptr, "with a second world on a hex" },
};

// Says a mistake of the current line, unless its kind was said often enough.
static void sayMistake(Reading *reading, Mistake kind, const char *text)
{
	if (++reading->mistakes[kind] <= mistakeLimit)
		fprintf(reading->messages, "%s: %s:%lld: %s\n", reading->programName, reading->name, reading->lineNumber,
		        text);
}

// Makes the checks of the line's kind, until one that shifts the fields
// after it fires. The first message that tells why a skipped line is
// skipped says so.
static void checkLine(Reading *reading, int skipped)
{
	int kind = lineKind();
	char found[4 * lineCapacity + 1], text[8 * lineCapacity];
	for (int i = 0; i < mistakeKinds; i++) {
		const Check *check = &checks[i];
		found[0] = '\0';   // zeroing all of it for each check was 10 % of a print-only run
		if (!(check->lines & kind) || !check->fires(found))
			continue;
		int length = snprintf(text, sizeof text, check->message, found);
		if (skipped && check->tellsSkip && length < (int)sizeof text) {
			snprintf(text + length, sizeof text - length, "; skipped");
			skipped = 0;
		}
		sayMistake(reading, (Mistake)i, text);
		if (check->shifts)
			break;
	}
}

// Two worlds on one hex would be drawn over each other; the first stays.
// With one world a hex, the grid bounds the worlds' table.
static_assert(maxWorlds >= gridColumns * gridRows, "a world for every hex");
static int onFreeHex(Reading *reading, int column, int row)
{
	long long first = reading->worldLineAt[column][row];
	if (!first)
		return 1;
	char hex[4 * hexWidth + 1], text[8 * lineCapacity];
	snprintf(text, sizeof text, "a second world on hex %s (line %lld holds the first); skipped",
	         visibleText(columns + hexColumn, hexWidth, hex), first);
	sayMistake(reading, secondWorld, text);
	return 0;
}

static void takeWorld(Reading *reading)
{
	Subsector *out = reading->out;
	int column = columnIndex(hexColumn), row = rowIndex(hexColumn + 2);
	reading->worldLines++;
	// A column or row number of 00, blank or below 0 has no place in the grid
	// under any wrap; such a world would be drawn over the frame.
	int onGrid = column >= 0 && row >= 0;
	checkLine(reading, !onGrid);
	if (!onGrid || !onFreeHex(reading, column, row)) {
		reading->misplacedWorlds++;
		return;
	}
	reading->worldLineAt[column][row] = reading->lineNumber;
	World *world = &out->worlds[out->worldCount++];
	takeName(world->name);
	copyField(world->hexText, hexColumn, hexWidth);
	world->column = column;
	world->row = row;
	copyField(world->starport, starportColumn, 1);
	copyField(world->uwp, uwpColumn, uwpWidth);
	copyField(world->base, baseColumn, 1);
	takeTradeCodes(world->tradeCodes);
	copyField(world->zone, zoneColumn, 1);
	world->gasGiants = fieldNumber(gasGiantColumn, 1);
	copyField(world->allegiance, allegianceColumn, allegianceWidth);
	// The size is the first character of the UWP, the hydrographics the third.
	world->kind = columns[uwpColumn + uwpHydrographics] == '0' ? Desert : Garden;
	if (columns[uwpColumn + uwpSize] == '0')
		world->kind = Asteroid;
}

// Only the sign of a direction counts: it moves the hex one subsector over.
static int shifted(int index, int direction, int span)
{
	return index + (direction < 0 ? -span : direction > 0 ? span : 0);
}

static void takeRoute(Reading *reading)
{
	Subsector *out = reading->out;
	checkLine(reading, 0);
	if (!hasRoom(reading, routeTable, out->routeCount))
		return;
	Route *route = &out->routes[out->routeCount++];
	route->fromColumn = columnIndex(routeFromColumn);
	route->fromRow = rowIndex(routeFromColumn + 2);
	int columnDirection = fieldNumber(routeColumnDirection, directionWidth);
	int rowDirection = fieldNumber(routeRowDirection, directionWidth);
	route->toColumn = shifted(columnIndex(routeToColumn), columnDirection, gridColumns);
	route->toRow = shifted(rowIndex(routeToColumn + 2), rowDirection, gridRows);
}

// The hex and side of the border line in `columns`. A side outside the
// grid, or one that is not a digit 0-5, has no segment: 0.
static int lineSide(int *column, int *row, int *side)
{
	*column = columnIndex(borderHexColumn);
	*row = rowIndex(borderHexColumn + 2);
	*side = columns[borderSideColumn] - '0';
	return *column >= 0 && *row >= 0 && *side >= 0 && *side < hexSides;
}

// A border line without a segment is skipped.
static void takeBorder(Reading *reading)
{
	Subsector *out = reading->out;
	int column, row, side;
	int skipped = !lineSide(&column, &row, &side);
	checkLine(reading, skipped);
	if (skipped)
		return;
	if (!hasRoom(reading, borderTable, out->fileBorderCount))
		return;
	out->fileBorders[out->fileBorderCount++] = sideSegment(column, row, side);
}

static void takeTitle(Reading *reading)
{
	Subsector *out = reading->out;
	checkLine(reading, 0);
	strncpy(out->title, record + 1, titleCapacity);
	out->title[titleCapacity] = '\0';
}

// Reads one line; its first 80 characters make the record, the rest is
// dropped. Returns 0 at end of input or on a read error. The record is
// cleared first: a NUL in the line hides its length, so only a line end
// among the characters read tells that the line is complete.
static int readRecord(FILE *input)
{
	memset(record, '\0', sizeof record);
	recordCut = 0;
	if (!fgets(record, sizeof record, input))
		return 0;
	if (!memchr(record, '\n', lineCapacity)) {
		int c;
		while ((c = getc_unlocked(input)) != EOF && c != '\n')
			recordCut |= c != '\r';
	}
	return !ferror(input);
}

// Strips the line end ("\n" or "\r\n"), pads with blanks, and tells whether
// anything but white space is left.
static int padColumns(void)
{
	int n = strcspn(record, "\n");
	if (n > 0 && record[n - 1] == '\r')
		n--;
	memcpy(columns, record, n);
	memset(columns + n, ' ', lineCapacity - n);
	columns[lineCapacity] = '\0';
	return n > (int)strspn(record, " \t\r");
}

static void takeLine(Reading *reading)
{
	switch (record[0]) {
	case commentMark: break;
	case titleMark: takeTitle(reading); break;
	case borderMark: takeBorder(reading); break;
	case routeMark: takeRoute(reading); break;
	default: takeWorld(reading); break;
	}
}

// The lines of each kind of mistake that were not said one by one.
static void countUnsaid(const Reading *reading)
{
	for (int kind = 0; kind < mistakeKinds; kind++) {
		long long unsaid = reading->mistakes[kind] - mistakeLimit;
		if (unsaid > 0)
			fprintf(reading->messages, "%s: %s: %lld more %s %s\n", reading->programName, reading->name, unsaid,
			        unsaid == 1 ? "line" : "lines", checks[kind].counted);
	}
}

// A whole sector, or a file in another layout, shows itself by most of its
// world lines lying off the grid or on a hex already taken; one such line
// alone is no sign of a layout.
static int judgeLayout(const Reading *reading)
{
	long long misplaced = reading->misplacedWorlds;
	int foreign = misplaced > 1 && 2 * misplaced > reading->worldLines;
	if (foreign)
		fprintf(reading->messages, "%s: %s does not look like a subsector file: most of its world lines lie on "
		        "no grid position or on a hex already taken; hxm-sector makes one from a whole sector\n",
		        reading->programName, reading->name);
	return foreign;
}

int readSubsectorTo(FILE *input, FILE *messages, const char *programName, const char *name,
                    long long linesBefore, Subsector *out, int *foreignLayout)
{
	Reading reading = { out, messages, programName, name, linesBefore, {}, 0, 0, {}, {} };
	*out = Subsector();
	while (readRecord(input)) {
		reading.lineNumber++;
		if (padColumns())
			takeLine(&reading);
	}
	countUnsaid(&reading);
	*foreignLayout = judgeLayout(&reading);
	return !ferror(input);
}

int readSubsectorAfter(FILE *input, const char *programName, const char *name, long long linesBefore,
                       Subsector *out)
{
	int foreign;
	return readSubsectorTo(input, stderr, programName, name, linesBefore, out, &foreign);
}

int readSubsector(FILE *input, const char *programName, const char *name, Subsector *out)
{
	return readSubsectorAfter(input, programName, name, 0, out);
}

int loadSubsectorFileTo(const char *programName, const char *path, Subsector *out, FILE *messages,
                        int *foreignLayout)
{
	int standardInput = strcmp(path, "-") == 0;
	char *name = visibleCopy(standardInput ? "stdin" : path);
	FILE *input = standardInput ? stdin : fopen(path, "r");
	int read = 0;
	*foreignLayout = 0;
	if (input) {
		read = readSubsectorTo(input, messages, programName, name, 0, out, foreignLayout);
		read = fclose(input) == 0 && read;
		if (!read)
			fprintf(messages, "%s: Cannot read %s\n", programName, name);
	} else   // an empty name is quoted, so that the message still shows it
		fprintf(messages, "%s: Cannot open %s for input\n", programName, *path ? name : "\"\"");
	free(name);
	return read;
}

int loadSubsectorFile(const char *programName, const char *path, Subsector *out)
{
	int foreign;
	return loadSubsectorFileTo(programName, path, out, stderr, &foreign);
}

// The line goes through the record as a line read does, so that it is
// taken by the same rule.
int borderLineSide(const char *line, size_t length, int *column, int *row, int *side)
{
	memset(record, '\0', sizeof record);
	memcpy(record, line, length < lineCapacity ? length : (size_t)lineCapacity);
	padColumns();
	return record[0] == borderMark && lineSide(column, row, side);
}
