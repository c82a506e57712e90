// The subsector data file: fixed columns, one record per line, the first
// character telling the kind of line.
#include "subsector/subsector.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "geometry/hexgeometry.h"
#include "subsector/visible.h"
#include "subsector/worldline.h"

namespace {
// The mistakes a line may show. Each kind is said for at most mistakeLimit
// lines; one closing line counts the rest.
enum Mistake { offGrid, secondWorld, tabbed, mistakeKinds };
}  // namespace
enum { mistakeLimit = 20 };
static const char *const mistakeLines[mistakeKinds] = {
	"with a world on no grid position",
	"with a second world on a hex",
	"with a tab",
};

namespace {
// One reading: where it goes, what its messages call the input, how far it
// got, and which tables' overflow it reported. Counts of lines are 64-bit:
// an endless input stays numbered right.
struct Reading {
	Subsector *out;
	const char *programName;
	const char *name;
	long long lineNumber;
	int warned[subsectorTables];
	long long worldLines;
	long long mistakes[mistakeKinds];
	long long worldLineAt[gridColumns][gridRows];   // 0 while the hex is free
};
}  // namespace

// The line as read (at most 80 characters, line end included when it fits)
// and its content padded with blanks, so that every column can be read.
static char record[lineCapacity + 1];
static char columns[lineCapacity + 1];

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
		fprintf(stderr, "%s: %s%s\n", reading->programName, reading->name, text);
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

// Says a mistake of the current line, unless its kind was said often enough.
static void sayMistake(Reading *reading, Mistake kind, const char *format, ...)
{
	if (++reading->mistakes[kind] > mistakeLimit)
		return;
	char text[2 * lineCapacity];
	va_list arguments;
	va_start(arguments, format);
	vsnprintf(text, sizeof text, format, arguments);
	va_end(arguments);
	fprintf(stderr, "%s: %s:%lld: %s\n", reading->programName, reading->name, reading->lineNumber, text);
}

static const char *visibleHex(char *out) { return visibleText(columns + hexColumn, hexWidth, out); }

// A column or row number of 00, blank or below 0 has no place in the grid
// under any wrap; such a world would be drawn over the frame.
static int onGrid(Reading *reading, int column, int row)
{
	if (column >= 0 && row >= 0)
		return 1;
	char hex[4 * hexWidth + 1];
	sayMistake(reading, offGrid, "world at hex %s lies on no grid position; skipped", visibleHex(hex));
	return 0;
}

// Two worlds on one hex would be drawn over each other; the first stays.
// With one world a hex, the grid bounds the worlds' table.
static_assert(maxWorlds >= gridColumns * gridRows, "a world for every hex");
static int onFreeHex(Reading *reading, int column, int row)
{
	long long first = reading->worldLineAt[column][row];
	if (!first)
		return 1;
	char hex[4 * hexWidth + 1];
	sayMistake(reading, secondWorld, "a second world on hex %s (line %lld holds the first); skipped",
	           visibleHex(hex), first);
	return 0;
}

static void takeWorld(Reading *reading)
{
	Subsector *out = reading->out;
	int column = columnIndex(hexColumn), row = rowIndex(hexColumn + 2);
	reading->worldLines++;
	if (!onGrid(reading, column, row) || !onFreeHex(reading, column, row))
		return;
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

// A side outside the grid, or one that is not a digit 0-5, has no segment
// and is skipped.
static void takeBorder(Reading *reading)
{
	Subsector *out = reading->out;
	int column = columnIndex(borderHexColumn), row = rowIndex(borderHexColumn + 2);
	int side = columns[borderSideColumn] - '0';
	if (column < 0 || row < 0 || side < 0 || side >= hexSides)
		return;
	if (!hasRoom(reading, borderTable, out->fileBorderCount))
		return;
	out->fileBorders[out->fileBorderCount++] = sideSegment(column, row, side);
}

static void takeTitle(Subsector *out)
{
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
	if (!fgets(record, sizeof record, input))
		return 0;
	if (!memchr(record, '\n', lineCapacity)) {
		int c;
		while ((c = getc_unlocked(input)) != EOF && c != '\n')
			;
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
	if (record[0] != commentMark && record[0] != titleMark && memchr(columns, '\t', lineCapacity))
		sayMistake(reading, tabbed, "a tab in the line: fields are in fixed columns; a tab shifts them");
	switch (record[0]) {
	case commentMark: break;
	case titleMark: takeTitle(reading->out); break;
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
			fprintf(stderr, "%s: %s: %lld more %s %s\n", reading->programName, reading->name, unsaid,
			        unsaid == 1 ? "line" : "lines", mistakeLines[kind]);
	}
}

// A whole sector, or a file in another layout, shows itself by most of its
// world lines lying off the grid or on a hex already taken; one such line
// alone is no sign of a layout.
static void judgeLayout(const Reading *reading)
{
	long long misplaced = reading->mistakes[offGrid] + reading->mistakes[secondWorld];
	if (misplaced > 1 && 2 * misplaced > reading->worldLines)
		fprintf(stderr, "%s: %s does not look like a subsector file: most of its world lines lie on no grid "
		        "position or on a hex already taken; hxm-sector makes one from a whole sector\n",
		        reading->programName, reading->name);
}

int readSubsectorAfter(FILE *input, const char *programName, const char *name, long long linesBefore,
                       Subsector *out)
{
	Reading reading = { out, programName, name, linesBefore, {}, 0, {}, {} };
	*out = Subsector();
	while (readRecord(input)) {
		reading.lineNumber++;
		if (padColumns())
			takeLine(&reading);
	}
	countUnsaid(&reading);
	judgeLayout(&reading);
	return !ferror(input);
}

int readSubsector(FILE *input, const char *programName, const char *name, Subsector *out)
{
	return readSubsectorAfter(input, programName, name, 0, out);
}

int loadSubsectorFile(const char *programName, const char *path, Subsector *out)
{
	int standardInput = strcmp(path, "-") == 0;
	const char *name = standardInput ? "stdin" : path;
	FILE *input = standardInput ? stdin : fopen(path, "r");
	if (!input) {
		// An empty name is quoted, so that the message still shows it.
		fprintf(stderr, "%s: Cannot open %s for input\n", programName, *path ? path : "\"\"");
		return 0;
	}
	int read = readSubsector(input, programName, name, out);
	if (fclose(input) != 0)
		read = 0;
	if (!read)
		fprintf(stderr, "%s: Cannot read %s\n", programName, name);
	return read;
}
