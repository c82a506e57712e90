// Draws the whole map, in a fixed order in which later figures cover earlier
// ones. Every call draws everything; mainGC is left at rest.
#include "display/renderer.h"

#include <cstring>
#include <cstddef>

#include "display/resources.h"
#include "driver/xstate.h"
#include "geometry/hexgeometry.h"
#include "subsector/subsector.h"

static_assert(sizeof(BorderSegment) == sizeof(XSegment) &&
              offsetof(BorderSegment, x1) == offsetof(XSegment, x1) &&
              offsetof(BorderSegment, y1) == offsetof(XSegment, y1) &&
              offsetof(BorderSegment, x2) == offsetof(XSegment, x2) &&
              offsetof(BorderSegment, y2) == offsetof(XSegment, y2),
              "border segments go to the server as XSegment");
static_assert(sizeof(HexPoint) == sizeof(XPoint) &&
              offsetof(HexPoint, x) == offsetof(XPoint, x) &&
              offsetof(HexPoint, y) == offsetof(XPoint, y),
              "hex outlines go to the server as XPoint");

DisplayToggles displayToggles = { 1, 1, 1 };

enum { fullCircle = 360 * 64, routeLimit = 4999 };
enum Place { upper = -4, lower = 12 };

struct BaseIcons {
	char base;
	int first, firstPlace, second, secondPlace;
};

static const int noIcon = -1;

static const BaseIcons baseIconTable[] = {
	/* base  first            place   second            place */
	{ 'A',   filledStar,      upper,  filledTriangle,   lower },
	{ 'B',   filledStar,      upper,  outlineTriangle,  lower },
	{ 'C',   twinStars,       lower,  noIcon,           0 },
	{ 'D',   filledSquare,    upper,  noIcon,           0 },
	{ 'F',   outlineStar,     upper,  noIcon,           0 },
	{ 'G',   outlineStar,     upper,  noIcon,           0 },
	{ 'H',   twinStars,       lower,  outlineStar,      upper },
	{ 'J',   outlineStar,     upper,  noIcon,           0 },
	{ 'M',   twinDiscs,       lower,  noIcon,           0 },
	{ 'N',   filledStar,      upper,  noIcon,           0 },
	{ 'R',   outlineDiamond,  upper,  noIcon,           0 },
	{ 'S',   filledTriangle,  upper,  noIcon,           0 },
	{ 'T',   forkedMark,      lower,  noIcon,           0 },
	{ 'W',   outlineTriangle, upper,  noIcon,           0 },
	{ 'Z',   filledDiamond,   upper,  noIcon,           0 },
};

// The four rectangles around the frame; the right one stops short of the bottom.
static const XRectangle margins[] = {
	{ 0, 0, 770, 26 }, { 0, 0, 10, 1086 }, { 0, 1076, 770, 10 }, { 760, 0, 10, 1070 },
};

// The asteroid glyph: four small discs.
static const XPoint asteroidDots[] = { { -8, 5 }, { 0, 9 }, { -8, 13 }, { 2, 15 } };

static void fillCircle(Drawable d, GC gc, int x, int y, int size)
{
	XFillArc(display, d, gc, x, y, size, size, 0, fullCircle);
}

static void drawCircle(Drawable d, int x, int y, int size)
{
	XDrawArc(display, d, mainGC, x, y, size, size, 0, fullCircle);
}

// Image text centred on x by its width in `font`, drawn in mainGC's font.
static void drawCentred(Drawable d, XFontStruct *font, const char *text, int x, int y)
{
	int length = strlen(text);
	int width = XTextWidth(font, text, length);
	XDrawImageString(display, d, mainGC, x - width / 2, y, text, length);
}

static void drawRoutes(Drawable d)
{
	XSetForeground(display, mainGC, palette[xboat]);
	setLineAttributes(5, CapRound);
	for (int i = 0; i < subsector.routeCount; i++) {
		const Route &route = subsector.routes[i];
		HexPoint from = anchorPoint(route.fromColumn, route.fromRow);
		HexPoint to = anchorPoint(route.toColumn, route.toRow);
		int values[] = { from.x, from.y, to.x, to.y };
		int inside = 1;
		for (int v : values)
			inside &= v >= -routeLimit && v <= routeLimit;
		if (inside)
			XDrawLine(display, d, mainGC, from.x, from.y + mapYOffset, to.x, to.y + mapYOffset);
	}
	XFlush(display);
}

static void drawGridAndFrame(Drawable d)
{
	setLineAttributes(1, CapButt);
	XFillRectangles(display, d, eraseGC, (XRectangle *)margins, 4);
	XSetForeground(display, mainGC, palette[hex]);
	setLineAttributes(0, CapButt);
	for (int row = 0; row < gridRows; row++)
		for (int column = 0; column < gridColumns; column++) {
			XPoint outline[1 + hexSides];
			HexPoint start = hexTopLeft(column, row);
			outline[0] = { start.x, start.y };
			memcpy(outline + 1, hexOutlineMoves, sizeof hexOutlineMoves);
			XDrawLines(display, d, mainGC, outline, 1 + hexSides, CoordModePrevious);
		}
	XSetForeground(display, mainGC, palette[foreground]);
	XDrawLine(display, d, mainGC, 730, 76, 760, 26);
	XDrawLine(display, d, mainGC, 40, 1026, 10, 1076);
	setLineAttributes(3, CapButt);
	XDrawRectangle(display, d, mainGC, 10, 26, 750, 1050);
	setLineAttributes(1, CapButt);
}

// The title without its line end, drawn bold but centred by its normal width.
static void drawTitle(Drawable d)
{
	const char *title = subsector.title;
	int length = strcspn(title, "\n");
	if (length > 0 && title[length - 1] == '\r')
		length--;
	if (length == 0)
		return;
	int width = XTextWidth(fontSet.normal, title, length);
	XSetFont(display, mainGC, fontSet.bold->fid);
	XDrawImageString(display, d, mainGC, (mapWidth - width) / 2, 16, title, length);
	XSetFont(display, mainGC, fontSet.normal->fid);
}

static void drawBorders(Drawable d)
{
	if (subsector.markedBorderCount == 0 && subsector.fileBorderCount == 0)
		return;
	XSetForeground(display, mainGC, palette[border]);
	int tiled = setFillForColor(palette[border]);
	setLineAttributes(5, CapButt);
	for (int i = 0; i < subsector.markedBorderCount; i++) {
		const BorderSegment &s = subsector.markedBorders[i];
		XDrawLine(display, d, mainGC, s.x1, s.y1, s.x2, s.y2);
	}
	if (subsector.fileBorderCount)
		XDrawSegments(display, d, mainGC, (XSegment *)subsector.fileBorders,
		              subsector.fileBorderCount);
	endFillForColor(tiled);
	setLineAttributes(1, CapButt);
	XSetForeground(display, mainGC, palette[foreground]);
}

static void drawZone(Drawable d, const World &world, int x, int y)
{
	int red = world.zone[0] == 'R';
	if (!red && world.zone[0] != 'A')
		return;
	unsigned long color = palette[red ? redZone : amberZone];
	int tiled = setFillForColor(color);
	XSetForeground(display, mainGC, color);
	if (red)
		fillCircle(d, mainGC, x - 45, y - 29, 90);
	else {
		setLineAttributes(5, CapButt);
		drawCircle(d, x - 45, y - 29, 90);
		setLineAttributes(1, CapButt);
	}
	endFillForColor(tiled);
}

static void drawGlyph(Drawable d, const World &world, int x, int y)
{
	XSetForeground(display, mainGC, palette[foreground]);
	fillCircle(d, eraseGC, x - 12, y + 1, 24);
	if (world.kind == Desert) {
		setLineAttributes(2, CapButt);
		drawCircle(d, x - 10, y + 3, 20);
		setLineAttributes(1, CapButt);
	} else if (world.kind == Garden)
		fillCircle(d, mainGC, x - 10, y + 3, 20);
	else
		for (const XPoint &dot : asteroidDots)
			fillCircle(d, mainGC, x + dot.x, y + dot.y, 5);
}

static void drawGasGiant(Drawable d, const World &world, int x, int y)
{
	if (world.gasGiants == 0)
		return;
	XSetForeground(display, mainGC, palette[icon]);
	fillCircle(d, eraseGC, x + 26, y - 14, 13);
	fillCircle(d, mainGC, x + 28, y - 12, 9);
}

static void copyIcon(Drawable d, int id, int x, int y)
{
	int size = iconSet.sizes[id];
	XCopyArea(display, iconSet.icons[id], d, mainGC, 0, 0, size, size, x, y);
}

static void drawBaseIcons(Drawable d, const World &world, int x, int y)
{
	XSetForeground(display, mainGC, palette[icon]);
	for (const BaseIcons &row : baseIconTable) {
		if (row.base != world.base[0])
			continue;
		copyIcon(d, row.first, x - 35, y + row.firstPlace);
		if (row.second != noIcon)
			copyIcon(d, row.second, x - 35, y + row.secondPlace);
	}
}

static void drawLabels(Drawable d, const World &world, int x, int y)
{
	XSetForeground(display, mainGC, palette[foreground]);
	drawCentred(d, fontSet.normal, world.hexText, x, y - 20);
	XSetFont(display, mainGC, fontSet.bold->fid);
	XDrawImageString(display, d, mainGC, x - 4, y - 2, world.starport, 1);
	XSetFont(display, mainGC, fontSet.normal->fid);
	if (displayToggles.showAllegiance)
		drawCentred(d, fontSet.normal, world.allegiance, x - 30, y + 34);
	if (displayToggles.showTradeCodes)
		drawCentred(d, fontSet.normal, world.tradeCodes, x + 25, y + 34);
	if (world.name[0]) {
		XFontStruct *font = (signed char)world.uwp[3] > '8' ? fontSet.bold : fontSet.normal;
		XSetFont(display, mainGC, font->fid);
		drawCentred(d, font, world.name, x, y + 52);
		XSetFont(display, mainGC, fontSet.normal->fid);
	}
	if (displayToggles.showUwp) {
		XSetFont(display, mainGC, fontSet.small->fid);
		drawCentred(d, fontSet.small, world.uwp, x, y + 62);
		XSetFont(display, mainGC, fontSet.normal->fid);
	}
}

static void drawWorld(Drawable d, const World &world)
{
	HexPoint anchor = anchorPoint(world.column, world.row);
	drawZone(d, world, anchor.x, anchor.y);
	drawGlyph(d, world, anchor.x, anchor.y);
	drawGasGiant(d, world, anchor.x, anchor.y);
	drawBaseIcons(d, world, anchor.x, anchor.y);
	drawLabels(d, world, anchor.x, anchor.y);
}

void drawMap(Drawable drawable)
{
	drawRoutes(drawable);
	drawGridAndFrame(drawable);
	drawTitle(drawable);
	XFlush(display);
	drawBorders(drawable);
	for (int i = 0; i < subsector.worldCount; i++)
		drawWorld(drawable, subsector.worlds[i]);
	XFlush(display);
}
