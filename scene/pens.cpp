#include "scene/pens.h"

namespace {
struct NamedPen {
	PenId pen;
	PenRow row;
};
}  // namespace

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
};

static constexpr bool inPenOrder()
{
	for (int i = 0; i < penCount; i++)
		if (pens[i].pen != i)
			return false;
	return sizeof pens / sizeof *pens == penCount;
}
static_assert(inPenOrder(), "one row for each pen, in the order of PenId");

const PenRow &penRow(int pen)
{
	return pens[pen].row;
}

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
static const ColourFailure slotFailure = {
	"%s: %s - not in color database", "%s: all colorcells allocated for %s",
	"...using black instead\n",
};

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
