// Draws the whole map, in a fixed order in which later figures cover earlier
// ones. Every call draws everything. Each figure has a GC of its own, and
// figures of one kind go in one request where nothing drawn between them
// could overlap them: the names of a world cover its neighbours' zones, so
// the worlds are drawn one after the other.
#include "display/renderer.h"

#include <cstddef>
#include <cstring>

#include "display/resources.h"
#include "geometry/hexgeometry.h"
#include "scene/bases.h"
#include "state/xstate.h"
#include "subsector/subsector.h"

static_assert(sizeof(BorderSegment) == sizeof(XSegment) &&
              offsetof(BorderSegment, x1) == offsetof(XSegment, x1) &&
              offsetof(BorderSegment, y1) == offsetof(XSegment, y1) &&
              offsetof(BorderSegment, x2) == offsetof(XSegment, x2) &&
              offsetof(BorderSegment, y2) == offsetof(XSegment, y2),
              "border segments go to the server as XSegment");

enum { fullCircle = 360 * 64, routeClip = 4999 };

// The frame of the map, its corner lines, and the title's baseline.
static const XRectangle frame = { 10, 26, 750, 1050 };
static const XSegment cornerLines[] = { { 730, 76, 760, 26 }, { 40, 1026, 10, 1076 } };
enum { cornerLineCount = sizeof cornerLines / sizeof cornerLines[0], titleBaseline = 16 };

// The four rectangles around the frame; the right one stops short of the bottom.
static const XRectangle margins[] = {
	{ 0, 0, 770, 26 }, { 0, 0, 10, 1086 }, { 0, 1076, 770, 10 }, { 760, 0, 10, 1070 },
};
enum { marginCount = sizeof margins / sizeof margins[0] };

// The discs of a world, by the corner of their box relative to its anchor.
struct Disc {
	short x, y, size;
};

static const Disc zoneDisc = { -45, -29, 90 };
static const Disc glyphClearing = { -12, 1, 24 };
static const Disc glyphDisc = { -10, 3, 20 };
static const Disc gasGiantClearing = { 26, -14, 13 };
static const Disc gasGiantDisc = { 28, -12, 9 };
// The asteroid glyph: four small discs.
static const Disc asteroidDots[] = { { -8, 5, 5 }, { 0, 9, 5 }, { -8, 13, 5 }, { 2, 15, 5 } };
enum { asteroidDotCount = sizeof asteroidDots / sizeof asteroidDots[0] };

// Where the labels of a world go: centred on x, or from x for the starport.
enum {
	hexNumberY = -20, starportX = -4, starportY = -2, lowerLabelsY = 34, allegianceX = -30,
	tradeCodesX = 25, nameY = 52, uwpY = 62,
};

static XArc arcAt(HexPoint anchor, const Disc &disc)
{
	return { short(anchor.x + disc.x), short(anchor.y + disc.y), (unsigned short)disc.size,
	         (unsigned short)disc.size, 0, fullCircle };
}

static void fillDisc(Drawable d, GC gc, HexPoint anchor, const Disc &disc)
{
	XArc arc = arcAt(anchor, disc);
	XFillArcs(display, d, gc, &arc, 1);
}

static void drawRing(Drawable d, GC gc, HexPoint anchor, const Disc &disc)
{
	XArc arc = arcAt(anchor, disc);
	XDrawArcs(display, d, gc, &arc, 1);
}

// Image text centred on x by its width in `font`, the font of `gc`.
static void drawCentred(Drawable d, GC gc, XFontStruct *font, const char *text, int x, int y)
{
	int length = strlen(text);
	int width = XTextWidth(font, text, length);
	XDrawImageString(display, d, gc, x - width / 2, y, text, length);
}

static int insideRouteClip(HexPoint p)
{
	return p.x >= -routeClip && p.x <= routeClip && p.y >= -routeClip && p.y <= routeClip;
}

static void drawRoutes(Drawable d, const Subsector &subsector)
{
	XSegment lines[maxRoutes];
	int count = 0;
	for (int i = 0; i < subsector.routeCount; i++) {
		const Route &route = subsector.routes[i];
		HexPoint from = anchorPoint(route.fromColumn, route.fromRow);
		HexPoint to = anchorPoint(route.toColumn, route.toRow);
		if (insideRouteClip(from) && insideRouteClip(to))
			lines[count++] = { from.x, short(from.y + mapYOffset), to.x, short(to.y + mapYOffset) };
	}
	if (count)
		XDrawSegments(display, d, routeGC, lines, count);
	XFlush(display);
}

// Every side of every hex as a segment, in the order and direction of the
// hex's outline; returns their count.
static int gridSides(XSegment *sides)
{
	int count = 0;
	for (int row = 0; row < gridRows; row++)
		for (int column = 0; column < gridColumns; column++) {
			HexPoint from = hexTopLeft(column, row);
			for (const HexPoint &move : hexOutlineMoves) {
				HexPoint to = { short(from.x + move.x), short(from.y + move.y) };
				sides[count++] = { from.x, from.y, to.x, to.y };
				from = to;
			}
		}
	return count;
}

static void drawGridAndFrame(Drawable d)
{
	XFillRectangles(display, d, eraseGC, (XRectangle *)margins, marginCount);
	XSegment sides[gridColumns * gridRows * hexSides];
	int count = gridSides(sides);
	XDrawSegments(display, d, gridGC, sides, count);
	XDrawSegments(display, d, mainGC, (XSegment *)cornerLines, cornerLineCount);
	XDrawRectangle(display, d, frameGC, frame.x, frame.y, frame.width, frame.height);
}

// The title without its line end, drawn bold but centred by its normal width.
static void drawTitle(Drawable d, const Subsector &subsector)
{
	const char *title = subsector.title;
	int length = strcspn(title, "\n");
	if (length > 0 && title[length - 1] == '\r')
		length--;
	if (length == 0)
		return;
	int width = XTextWidth(fontSet.normal, title, length);
	XDrawImageString(display, d, boldGC, (mapWidth - width) / 2, titleBaseline, title, length);
}

static void drawBorders(Drawable d, const Subsector &subsector, const BorderSegment *marked,
                        int markedCount)
{
	if (markedCount)
		XDrawSegments(display, d, borderGC, (XSegment *)marked, markedCount);
	if (subsector.fileBorderCount)
		XDrawSegments(display, d, borderGC, (XSegment *)subsector.fileBorders,
		              subsector.fileBorderCount);
}

static void drawZone(Drawable d, const World &world, HexPoint anchor)
{
	if (world.zone[0] == 'R')
		fillDisc(d, redZoneGC, anchor, zoneDisc);
	else if (world.zone[0] == 'A')
		drawRing(d, amberZoneGC, anchor, zoneDisc);
}

// The clearings under the glyph and the gas giant marker first, in one
// request: neither figure reaches into the other's clearing.
static void drawGlyphAndGasGiant(Drawable d, const World &world, HexPoint anchor)
{
	XArc clearings[] = { arcAt(anchor, glyphClearing), arcAt(anchor, gasGiantClearing) };
	XFillArcs(display, d, eraseGC, clearings, world.gasGiants ? 2 : 1);
	if (world.kind == Desert)
		drawRing(d, ringGC, anchor, glyphDisc);
	else if (world.kind == Garden)
		fillDisc(d, mainGC, anchor, glyphDisc);
	else {
		XArc dots[asteroidDotCount];
		for (int i = 0; i < asteroidDotCount; i++)
			dots[i] = arcAt(anchor, asteroidDots[i]);
		XFillArcs(display, d, mainGC, dots, asteroidDotCount);
	}
	if (world.gasGiants)
		fillDisc(d, iconGC, anchor, gasGiantDisc);
}

static void copyIcon(Drawable d, int id, int x, int y)
{
	int size = iconSet.sizes[id];
	XCopyArea(display, iconSet.icons[id], d, iconGC, 0, 0, size, size, x, y);
}

static void drawBaseIcons(Drawable d, const World &world, HexPoint anchor)
{
	const BaseIcons *icons = findBaseIcons(world.base[0]);
	if (!icons)
		return;
	copyIcon(d, icons->first, anchor.x + baseIconX, anchor.y + icons->firstY);
	if (icons->second != noIcon)
		copyIcon(d, icons->second, anchor.x + baseIconX, anchor.y + icons->secondY);
}

// A population above 8 draws the name bold.
static void drawLabels(Drawable d, const World &world, HexPoint anchor,
                       const DisplayToggles &toggles)
{
	int x = anchor.x, y = anchor.y;
	drawCentred(d, mainGC, fontSet.normal, world.hexText, x, y + hexNumberY);
	XDrawImageString(display, d, boldGC, x + starportX, y + starportY, world.starport, 1);
	if (toggles.showAllegiance)
		drawCentred(d, mainGC, fontSet.normal, world.allegiance, x + allegianceX, y + lowerLabelsY);
	if (toggles.showTradeCodes)
		drawCentred(d, mainGC, fontSet.normal, world.tradeCodes, x + tradeCodesX, y + lowerLabelsY);
	if (world.name[0]) {
		int bold = (signed char)world.uwp[uwpPopulation] > '8';
		drawCentred(d, bold ? boldGC : mainGC, bold ? fontSet.bold : fontSet.normal, world.name, x,
		            y + nameY);
	}
	if (toggles.showUwp)
		drawCentred(d, smallGC, fontSet.small, world.uwp, x, y + uwpY);
}

static void drawWorld(Drawable d, const World &world, const DisplayToggles &toggles)
{
	HexPoint anchor = anchorPoint(world.column, world.row);
	drawZone(d, world, anchor);
	drawGlyphAndGasGiant(d, world, anchor);
	drawBaseIcons(d, world, anchor);
	drawLabels(d, world, anchor, toggles);
}

void drawMap(Drawable drawable, const Subsector &subsector, const DisplayToggles &toggles,
             const BorderSegment *marked, int markedCount)
{
	drawRoutes(drawable, subsector);
	drawGridAndFrame(drawable);
	drawTitle(drawable, subsector);
	XFlush(display);
	drawBorders(drawable, subsector, marked, markedCount);
	for (int i = 0; i < subsector.worldCount; i++)
		drawWorld(drawable, subsector.worlds[i], toggles);
	XFlush(display);
}
