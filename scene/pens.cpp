/*
 * Gives the scene's drawing vocabulary as constant tables, with small lookups into them. A pen is
 * found by its index, which a compile-time check makes possible; startFigure copies the row's
 * colour slot, width, cap and font into each figure it starts. Styles and numberings are found by
 * name, in a linear search that gives null when no row matches. The tables are never changed, so
 * the lookups can be called in any order and the pointers they return stay valid.
 */
#include "scene/pens.h"

#include <cstdio>
#include <cstring>

namespace {
struct NamedPen {
	// Read only by inPenOrder; penRow goes by position alone.
	PenId pen;
	PenRow row;
};
}  // namespace

// constexpr so that inPenOrder can read the rows while compiling. A new pen's row must stand at
// its place in PenId.
static constexpr NamedPen pens[] = {
	/* pen            colour         width  cap       font        checkered  image */
	{ routePen,     { xboat,         5,     roundCap, normalText, 0,         1 } },
	{ erasePen,     { background,    0,     buttCap,  normalText, 0,         1 } },
	{ gridPen,      { hex,           0,     buttCap,  normalText, 0,         1 } },
	{ thinPen,      { foreground,    0,     buttCap,  normalText, 0,         1 } },
	{ framePen,     { foreground,    3,     buttCap,  normalText, 0,         1 } },
	{ boldPen,      { foreground,    0,     buttCap,  boldText,   0,         1 } },
	{ smallPen,     { foreground,    0,     buttCap,  smallText,  0,         1 } },
	{ ringPen,      { foreground,    2,     buttCap,  normalText, 0,         1 } },
	{ borderPen,    { border,        5,     buttCap,  normalText, 1,         1 } },
	{ redZonePen,   { redZone,       0,     buttCap,  normalText, 1,         1 } },
	{ amberZonePen, { amberZone,     5,     buttCap,  normalText, 1,         1 } },
	{ iconPen,      { icon,          0,     buttCap,  normalText, 0,         1 } },
	{ namePen,      { subsectorName, 0,     buttCap,  largeText,  1,         1 } },
	// A polity's filling and name take its own colour where it has one.
	{ tintPen,      { border,        0,     buttCap,  normalText, 0,         0 } },
	{ polityPen,    { border,        0,     buttCap,  mediumText, 0,         0 } },
	{ labelPen,     { foreground,    0,     buttCap,  mediumText, 0,         0 } },
	// A map printed small (scene/detail.h).
	{ dotNamePen,      { foreground,    0,  buttCap,  nameText,     0,      1 } },
	{ dotBoldPen,      { foreground,    0,  buttCap,  boldNameText, 0,      1 } },
	{ strongBorderPen, { border,        12, buttCap,  normalText,   1,      1 } },
	{ strongNamePen,   { subsectorName, 0,  buttCap,  hugeText,     1,      1 } },
	{ boundaryPen,     { foreground,    4,  buttCap,  normalText,   0,      1 } },
	{ strongPolityPen, { border,        0,  buttCap,  boldNameText, 0,      0 } },
	{ strongLabelPen,  { foreground,    0,  buttCap,  boldNameText, 0,      0 } },
};

static constexpr bool inPenOrder()
{
	// With too few rows this loop would read past the table, which a constant expression may not
	// do, so the build stops here too.
	for (int i = 0; i < penCount; i++)
		if (pens[i].pen != i)
			return false;
	// Catches surplus rows, which the loop does not reach.
	return sizeof pens / sizeof *pens == penCount;
}
static_assert(inPenOrder(), "one row for each pen, in the order of PenId");

const PenRow &penRow(int pen)
{
	// Unchecked: `pen` must lie from 0 to penCount - 1.
	return pens[pen].row;
}

// One checkered pen is enough: border gives 1 because of borderPen, though tintPen and polityPen
// share the slot unchecked; foreground gives 0.
int slotCheckeredWhenBlack(int slot)
{
	for (const NamedPen &named : pens)
		if (named.row.color == slot && named.row.checkeredWhenBlack)
			return 1;
	return 0;
}

static const ColourFailure backgroundFailure = {
	"%s: %s - no such color in database\n", "%s: all colorcells allocated for %s!\n",
	"\tusing default value\n",
};
// Unlike the background's messages, the first two have no line end: the fallback continues their
// line and closes it.
static const ColourFailure slotFailure = {
	"%s: %s - not in color database", "%s: all colorcells allocated for %s",
	"...using black instead\n",
};

// Not in slot order, so look a row up by its `slot`: icon is row 3 here, but entry 7 of a style's
// colours.
const ColourOption colourOptions[colourOptionCount] = {
	/* slot          option  default           failure             hxm  help */
	{ background,    "-bg",  nullptr,          &backgroundFailure, 1,   "specifies the background color" },
	{ foreground,    "-fg",  nullptr,          &slotFailure,       1,   "specifies the foreground color" },
	{ hex,           "-hc",  nullptr,          &slotFailure,       1,   "specifies the color for the hexes" },
	{ icon,          "-ic",  "blue",           &slotFailure,       1,   "specifies the color for icons" },
	{ border,        "-bc",  "LightSlateGrey", &slotFailure,       1,   "specifies the sector border color" },
	{ xboat,         "-xc",  "MidnightBlue",   &slotFailure,       1,   "specifies the xboat route color" },
	{ redZone,       "-rc",  "red",            &slotFailure,       1,   "specifies the color for red zones" },
	{ amberZone,     "-ac",  "LightGoldenrod", &slotFailure,       1,   "specifies the color of amber zones" },
	// Light grey, found without the colour database.
	{ subsectorName, "-nc",  "#d3d3d3",        &slotFailure,       0,   "specifies the color of subsector names" },
};

// Row 0 must stay the solid line, since figures start with dash 0. Positions matter: amberZoneDash
// picks row 2 (8 on, 8 off), and polityDash wraps after six, so polity 6 is solid like polity 0.
const DashPattern dashPatterns[dashPatternCount] = {
	{ 0, {} },
	{ 2, { 24, 8 } },
	{ 2, { 8, 8 } },
	{ 4, { 20, 6, 4, 6 } },
	{ 2, { 3, 5 } },
	{ 4, { 14, 4, 14, 12 } },
};

// By slot: background, foreground, hex, border, xboat, redZone, amberZone,
// icon, subsectorName. The atlas's greys avoid black where black would be
// drawn in the checker.
const StyleRow styles[styleCount] = {
	/* name       colours   coloured  dashed  zones  numbering  every hex */
	{ "classic", {}, 1, 0, solidZones, numberedAsData, 0 },
	{ "atlas",
	  { nullptr, nullptr, "#8c8c8c", "#404040", "#a6a6a6", "#262626", "#595959", "#000000", "#e0e0e0" },
	  0, 1, patternedZones, numberedAsData, 0 },
	{ "poster",
	  { "#141821", "#e8e8e8", "#4a5263", "#9aa5b8", "#4f7fc0", "#d03838", "#e0b040", "#7ab8ff", "#262d3a" },
	  1, 0, solidZones, numberedAsData, 0 },
	{ "handout", {}, 1, 0, hiddenZones, numberedBySubsector, 1 },
};

// The match is exact, case included; `name` must not be null.
const StyleRow *styleNamed(const char *name)
{
	for (const StyleRow &row : styles)
		if (strcmp(row.name, name) == 0)
			return &row;
	return nullptr;
}

// With " or " as `last` this gives "classic, atlas, poster or handout". A `size` of 0 leaves
// `text` untouched, without even a terminator.
void listStyles(const char *last, char *text, int size)
{
	int used = 0;
	// snprintf returns the length it wanted, so `used` can pass `size`; the loop test then stops
	// before size - used turns negative. With size 10, "classic" makes 7, ", atlas" makes 14, and
	// the text ends as "classic, ".
	for (int i = 0; i < styleCount && used < size; i++)
		used += snprintf(text + used, size - used, "%s%s", i == 0 ? "" : i + 1 < styleCount ? ", " : last,
		                 styles[i].name);
}

// numberedAsData has no row, so it cannot be asked for by name.
const NumberingName numberingNames[numberingNameCount] = {
	{ "subsector", numberedBySubsector },
	{ "sector",    numberedBySector },
};

const NumberingName *numberingNamed(const char *name)
{
	for (const NumberingName &row : numberingNames)
		if (strcmp(row.name, name) == 0)
			return &row;
	return nullptr;
}
