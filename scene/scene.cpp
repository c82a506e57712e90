// Builds the map's figures in the order in which they cover each other, and
// in the groups that go to an X server as one request each: figures of one
// pen go together only where nothing drawn between them could overlap them,
// so each world's figures follow the world before it.
#include "scene/scene.h"

#include <cstring>

#include "scene/bases.h"

enum { fullCircle = 360 * 64, routeClip = 4999, titleBaseline = 16 };

// A figure's colour, line width and cap; a text's fonts go beside them.
struct Pen {
	PaletteSlot color;
	int lineWidth;
	LineCap cap;
};

static const Pen routePen      = { xboat,      5, roundCap };
static const Pen erasePen      = { background, 0, buttCap };
static const Pen gridPen       = { hex,        0, buttCap };
static const Pen thinPen       = { foreground, 0, buttCap };
static const Pen framePen      = { foreground, 3, buttCap };
static const Pen borderPen     = { border,     5, buttCap };
static const Pen redZonePen    = { redZone,    0, buttCap };
static const Pen amberZonePen  = { amberZone,  5, buttCap };
static const Pen desertPen     = { foreground, 2, buttCap };
static const Pen iconPen       = { icon,       0, buttCap };

// The frame of the map, its corner lines, and the four rectangles around
// the frame; the right one stops short of the bottom.
static const SceneRectangle frame = { 10, 26, 750, 1050 };
static const BorderSegment cornerLines[] = { { 730, 76, 760, 26 }, { 40, 1026, 10, 1076 } };
static const SceneRectangle margins[] = {
	{ 0, 0, 770, 26 }, { 0, 0, 10, 1086 }, { 0, 1076, 770, 10 }, { 760, 0, 10, 1070 },
};

// The discs of a world, by the corner of their box relative to its hex's
// centre.
struct Disc {
	int16_t x, y, size;
};

static const Disc zoneDisc = { -45, -45, 90 };
static const Disc glyphClearing = { -12, -15, 24 };
static const Disc glyphDisc = { -10, -13, 20 };
static const Disc gasGiantClearing = { 26, -30, 13 };
static const Disc gasGiantDisc = { 28, -28, 9 };
// The asteroid glyph: four small discs.
static const Disc asteroidDots[] = { { -8, -11, 5 }, { 0, -7, 5 }, { -8, -3, 5 }, { 2, -1, 5 } };

// Where the labels of a world go, from its hex's centre: centred on x, or
// from x for the starport.
enum {
	hexNumberY = -36, starportX = -4, starportY = -18, lowerLabelsY = 18, allegianceX = -30,
	tradeCodesX = 25, nameY = 36, uwpY = 46,
};

// Everything drawn for a hex is placed from its centre, which lies the
// grid's shift below its anchor.
static HexPoint hexCentre(int column, int row)
{
	HexPoint anchor = anchorPoint(column, row);
	return { anchor.x, int16_t(anchor.y + mapYOffset) };
}

static Figure *startFigure(Scene *scene, FigureKind kind, const Pen &pen, int first)
{
	Figure *figure = &scene->figures[scene->figureCount++];
	*figure = {};
	figure->kind = kind;
	figure->color = pen.color;
	figure->lineWidth = pen.lineWidth;
	figure->cap = pen.cap;
	figure->first = first;
	return figure;
}

static void addRectangles(Scene *scene, FigureKind kind, const Pen &pen,
                          const SceneRectangle *rectangles, int count)
{
	startFigure(scene, kind, pen, scene->rectangleCount)->count = count;
	memcpy(&scene->rectangles[scene->rectangleCount], rectangles, count * sizeof *rectangles);
	scene->rectangleCount += count;
}

static void addSegments(Scene *scene, const Pen &pen, const BorderSegment *segments, int count)
{
	if (count == 0)
		return;
	startFigure(scene, lineSegments, pen, scene->segmentCount)->count = count;
	memcpy(&scene->segments[scene->segmentCount], segments, count * sizeof *segments);
	scene->segmentCount += count;
}

static Figure *startDiscs(Scene *scene, FigureKind kind, const Pen &pen)
{
	return startFigure(scene, kind, pen, scene->arcCount);
}

static void addDisc(Scene *scene, Figure *figure, HexPoint centre, const Disc &disc)
{
	scene->arcs[scene->arcCount++] = { int16_t(centre.x + disc.x), int16_t(centre.y + disc.y),
	                                   uint16_t(disc.size), uint16_t(disc.size), 0, fullCircle };
	figure->count++;
}

static void addOneDisc(Scene *scene, FigureKind kind, const Pen &pen, HexPoint centre,
                       const Disc &disc)
{
	addDisc(scene, startDiscs(scene, kind, pen), centre, disc);
}

// Empty text makes no figure.
static void addText(Scene *scene, FontRole font, FontRole measureFont, TextAlign align, int x, int y,
                    const char *text, int length)
{
	if (length == 0)
		return;
	Figure *figure = startFigure(scene, textRun, thinPen, scene->textLength);
	figure->font = font;
	figure->measureFont = measureFont;
	figure->align = align;
	figure->x = x;
	figure->y = y;
	figure->count = length;
	memcpy(&scene->text[scene->textLength], text, length);
	scene->textLength += length;
}

static void addCentred(Scene *scene, FontRole font, int x, int y, const char *text)
{
	addText(scene, font, font, centredOnX, x, y, text, strlen(text));
}

static int insideRouteClip(HexPoint p)
{
	return p.x >= -routeClip && p.x <= routeClip && p.y >= -routeClip && p.y <= routeClip;
}

// Centre to centre; a route with an end far off the map is left out whole.
static void addRoutes(Scene *scene, const Subsector &subsector)
{
	BorderSegment lines[maxRoutes];
	int count = 0;
	for (int i = 0; i < subsector.routeCount; i++) {
		const Route &route = subsector.routes[i];
		HexPoint from = hexCentre(route.fromColumn, route.fromRow);
		HexPoint to = hexCentre(route.toColumn, route.toRow);
		if (insideRouteClip(from) && insideRouteClip(to))
			lines[count++] = { from.x, from.y, to.x, to.y };
	}
	addSegments(scene, routePen, lines, count);
}

// Every side of every hex, in the order and direction of the hex's outline.
static void addGrid(Scene *scene)
{
	Figure *grid = startFigure(scene, lineSegments, gridPen, scene->segmentCount);
	for (int row = 0; row < gridRows; row++)
		for (int column = 0; column < gridColumns; column++) {
			HexPoint from = hexTopLeft(column, row);
			for (const HexPoint &move : hexOutlineMoves) {
				HexPoint to = { int16_t(from.x + move.x), int16_t(from.y + move.y) };
				scene->segments[scene->segmentCount++] = { from.x, from.y, to.x, to.y };
				from = to;
			}
		}
	grid->count = scene->segmentCount - grid->first;
}

// The title without its line end, bold but centred by its normal width.
static void addTitle(Scene *scene, const char *title)
{
	int length = strcspn(title, "\n");
	if (length > 0 && title[length - 1] == '\r')
		length--;
	addText(scene, boldText, normalText, centredAcrossX, mapWidth / 2, titleBaseline, title, length);
}

static void addZone(Scene *scene, const World &world, HexPoint centre)
{
	if (world.zone[0] == 'R')
		addOneDisc(scene, filledDiscs, redZonePen, centre, zoneDisc);
	else if (world.zone[0] == 'A')
		addOneDisc(scene, discOutlines, amberZonePen, centre, zoneDisc);
}

// The clearings under the glyph and the gas giant marker first, together:
// neither figure reaches into the other's clearing.
static void addGlyphAndGasGiant(Scene *scene, const World &world, HexPoint centre)
{
	Figure *clearings = startDiscs(scene, filledDiscs, erasePen);
	addDisc(scene, clearings, centre, glyphClearing);
	if (world.gasGiants)
		addDisc(scene, clearings, centre, gasGiantClearing);
	if (world.kind == Desert)
		addOneDisc(scene, discOutlines, desertPen, centre, glyphDisc);
	else if (world.kind == Garden)
		addOneDisc(scene, filledDiscs, thinPen, centre, glyphDisc);
	else {
		Figure *dots = startDiscs(scene, filledDiscs, thinPen);
		for (const Disc &dot : asteroidDots)
			addDisc(scene, dots, centre, dot);
	}
	if (world.gasGiants)
		addOneDisc(scene, filledDiscs, iconPen, centre, gasGiantDisc);
}

static void addIcon(Scene *scene, int id, int x, int y)
{
	Figure *figure = startFigure(scene, iconFigure, iconPen, 0);
	figure->icon = id;
	figure->x = x;
	figure->y = y;
}

static void addBaseIcons(Scene *scene, const World &world, HexPoint centre)
{
	const BaseIcons *icons = findBaseIcons(world.base[0]);
	if (!icons)
		return;
	addIcon(scene, icons->first, centre.x + baseIconX, centre.y + icons->firstY);
	if (icons->second != noIcon)
		addIcon(scene, icons->second, centre.x + baseIconX, centre.y + icons->secondY);
}

// A population above 8 draws the name bold.
static void addLabels(Scene *scene, const World &world, HexPoint centre,
                      const DisplayToggles &toggles)
{
	int x = centre.x, y = centre.y;
	addCentred(scene, normalText, x, y + hexNumberY, world.hexText);
	addText(scene, boldText, boldText, fromX, x + starportX, y + starportY, world.starport, 1);
	if (toggles.showAllegiance)
		addCentred(scene, normalText, x + allegianceX, y + lowerLabelsY, world.allegiance);
	if (toggles.showTradeCodes)
		addCentred(scene, normalText, x + tradeCodesX, y + lowerLabelsY, world.tradeCodes);
	int bold = (signed char)world.uwp[uwpPopulation] > '8';
	addCentred(scene, bold ? boldText : normalText, x, y + nameY, world.name);
	if (toggles.showUwp)
		addCentred(scene, smallText, x, y + uwpY, world.uwp);
}

static void addWorld(Scene *scene, const World &world, const DisplayToggles &toggles)
{
	HexPoint centre = hexCentre(world.column, world.row);
	addZone(scene, world, centre);
	addGlyphAndGasGiant(scene, world, centre);
	addBaseIcons(scene, world, centre);
	addLabels(scene, world, centre, toggles);
}

void buildMapScene(const Subsector &subsector, const DisplayToggles &toggles,
                   const BorderSegment *marked, int markedCount, Scene *scene)
{
	scene->width = mapWidth;
	scene->height = mapHeight;
	scene->figureCount = scene->rectangleCount = scene->arcCount = 0;
	scene->segmentCount = scene->textLength = 0;
	addRoutes(scene, subsector);
	addRectangles(scene, filledRectangles, erasePen, margins, sizeof margins / sizeof margins[0]);
	addGrid(scene);
	addSegments(scene, thinPen, cornerLines, sizeof cornerLines / sizeof cornerLines[0]);
	addRectangles(scene, rectangleOutlines, framePen, &frame, 1);
	addTitle(scene, subsector.title);
	addSegments(scene, borderPen, marked, markedCount);
	addSegments(scene, borderPen, subsector.fileBorders, subsector.fileBorderCount);
	for (int i = 0; i < subsector.worldCount; i++)
		addWorld(scene, subsector.worlds[i], toggles);
}
