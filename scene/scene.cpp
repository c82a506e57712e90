// Builds the map's figures in the order in which they cover each other, and
// in the groups that go to an X server as one request each: figures of one
// pen go together only where nothing drawn between them could overlap them,
// so each world's figures follow the world before it.
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scene/bases.h"
#include "scene/detail.h"
#include "scene/pens.h"

enum { fullCircle = 360 * 64, routeClip = 4999, titleBaseline = 16 };

namespace {
// The frame of a canvas of width w and height h, its corner lines, and the
// four rectangles around the frame; the right one stops short of the
// bottom. For one subsector's map: the frame (10, 26, 750, 1050), the
// margins reaching 6 below the map, into the window's bottom strip.
struct Furniture {
	SceneRectangle frame;
	BorderSegment cornerLines[2];
	SceneRectangle margins[4];
};
}  // namespace

static Furniture furnitureOf(int w, int h)
{
	int16_t right = w - 10, bottom = h - 4;
	return { { 10, 26, uint16_t(w - 20), uint16_t(h - 30) },
	         { { int16_t(w - 40), 76, right, 26 }, { 40, int16_t(h - 54), 10, bottom } },
	         { { 0, 0, uint16_t(w), 26 }, { 0, 0, 10, uint16_t(h + 6) }, { 0, bottom, uint16_t(w), 10 },
	           { right, 0, 10, uint16_t(h - 10) } } };
}

namespace {
// The discs of a world, by the corner of their box relative to its hex's
// centre.
struct Disc {
	int16_t x, y, size;
};
}  // namespace

static const Disc zoneDisc = { -45, -45, 90 };
static const Disc glyphClearing = { -12, -15, 24 };
static const Disc glyphDisc = { -10, -13, 20 };
static const Disc capitalRing = { -16, -19, 32 };
static const Disc worldDot = glyphClearing;
static const Disc gasGiantClearing = { 26, -30, 13 };
static const Disc gasGiantDisc = { 28, -28, 9 };
// The asteroid glyph: four small discs.
static const Disc asteroidDots[] = { { -8, -11, 5 }, { 0, -7, 5 }, { -8, -3, 5 }, { 2, -1, 5 } };

// Where the labels of a world go, from its hex's centre: centred on x, or
// from x for the starport.
enum {
	hexNumberY = -36, starportX = -4, starportY = -18, dotStarportX = 24, dotStarportY = 6, lowerLabelsY = 18, allegianceX = -30,
	tradeCodesX = 25, nameY = 36, uwpY = 46,
};

// Everything drawn for a hex is placed from its centre, which lies the
// grid's shift below its anchor.
static HexPoint hexCentre(int column, int row)
{
	HexPoint anchor = anchorPoint(column, row);
	return { anchor.x, int16_t(anchor.y + mapYOffset) };
}

static Figure *startFigure(Scene *scene, FigureKind kind, PenId pen, int first)
{
	Figure *figure = &scene->figures[scene->figureCount++];
	const PenRow &row = penRow(pen);
	*figure = {};
	figure->kind = kind;
	figure->pen = pen;
	figure->color = row.color;
	figure->lineWidth = row.lineWidth;
	figure->cap = row.cap;
	figure->font = row.font;
	figure->measureFont = row.font;
	figure->first = first;
	return figure;
}

static void addRectangles(Scene *scene, FigureKind kind, PenId pen,
                          const SceneRectangle *rectangles, int count)
{
	startFigure(scene, kind, pen, scene->rectangleCount)->count = count;
	memcpy(&scene->rectangles[scene->rectangleCount], rectangles, count * sizeof *rectangles);
	scene->rectangleCount += count;
}

static void addSegments(Scene *scene, PenId pen, const BorderSegment *segments, int count)
{
	if (count == 0)
		return;
	startFigure(scene, lineSegments, pen, scene->segmentCount)->count = count;
	memcpy(&scene->segments[scene->segmentCount], segments, count * sizeof *segments);
	scene->segmentCount += count;
}

// Ends a segment figure started empty; one that stayed empty is taken back.
static void endSegments(Scene *scene, Figure *figure)
{
	figure->count = scene->segmentCount - figure->first;
	if (figure->count == 0)
		scene->figureCount--;
}

static Figure *startDiscs(Scene *scene, FigureKind kind, PenId pen)
{
	return startFigure(scene, kind, pen, scene->arcCount);
}

static void addDisc(Scene *scene, Figure *figure, HexPoint centre, const Disc &disc)
{
	scene->arcs[scene->arcCount++] = { int16_t(centre.x + disc.x), int16_t(centre.y + disc.y),
	                                   uint16_t(disc.size), uint16_t(disc.size), 0, fullCircle };
	figure->count++;
}

static void addOneDisc(Scene *scene, FigureKind kind, PenId pen, HexPoint centre,
                       const Disc &disc)
{
	addDisc(scene, startDiscs(scene, kind, pen), centre, disc);
}

Figure *addText(Scene *scene, PenId pen, FontRole measureFont, TextAlign align, int x, int y,
                       const char *text, int length)
{
	if (length == 0)
		return nullptr;
	Figure *figure = startFigure(scene, textRun, pen, scene->textLength);
	figure->measureFont = measureFont;
	figure->align = align;
	figure->x = x;
	figure->y = y;
	figure->count = length;
	memcpy(&scene->text[scene->textLength], text, length);
	scene->textLength += length;
	return figure;
}

static void addCentred(Scene *scene, PenId pen, int x, int y, const char *text)
{
	addText(scene, pen, penRow(pen).font, centredOnX, x, y, text, strlen(text));
}

static int insideRouteClip(HexPoint p)
{
	return p.x >= -routeClip && p.x <= routeClip && p.y >= -routeClip && p.y <= routeClip;
}

// Centre to centre; a route with an end far off the map is left out whole.
// The ends are in the canvas's columns and rows.
static void addRoute(Scene *scene, int fromColumn, int fromRow, int toColumn, int toRow)
{
	HexPoint from = hexCentre(fromColumn, fromRow), to = hexCentre(toColumn, toRow);
	if (insideRouteClip(from) && insideRouteClip(to))
		scene->segments[scene->segmentCount++] = { from.x, from.y, to.x, to.y };
}

static void addRoutes(Scene *scene, const Subsector &subsector)
{
	Figure *routes = startFigure(scene, lineSegments, routePen, scene->segmentCount);
	for (int i = 0; i < subsector.routeCount; i++) {
		const Route &route = subsector.routes[i];
		addRoute(scene, route.fromColumn, route.fromRow, route.toColumn, route.toRow);
	}
	endSegments(scene, routes);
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

// The title without its line end, bold but centred by its normal width;
// none where the map is printed too small for it.
static void addTitle(Scene *scene, const char *title, const DetailRow &detail)
{
	if (!detail.title)
		return;
	int length = strcspn(title, "\n");
	if (length > 0 && title[length - 1] == '\r')
		length--;
	addText(scene, boldPen, normalText, centredAcrossX, scene->width / 2, titleBaseline, title, length);
}

// The largest whole number whose square is at most `n`.
static int wholeRoot(int n)
{
	int root = 0;
	while ((root + 1) * (root + 1) <= n)
		root++;
	return root;
}

// The zone disc's outline, thin, and its chords x - y = k every hatchStep
// units, from its centre.
enum { hatchStep = 8 };

static void addHatchedDisc(Scene *scene, HexPoint centre)
{
	addOneDisc(scene, discOutlines, redZonePen, centre, zoneDisc);
	Figure *lines = startFigure(scene, lineSegments, redZonePen, scene->segmentCount);
	int radius = zoneDisc.size / 2, x = centre.x + zoneDisc.x + radius, y = centre.y + zoneDisc.y + radius;
	for (int k = -(zoneHatchLines - 1) * hatchStep / 2; k <= (zoneHatchLines - 1) * hatchStep / 2; k += hatchStep) {
		int root = wholeRoot(2 * radius * radius - k * k), top = (-k - root) / 2, bottom = (-k + root) / 2;
		scene->segments[scene->segmentCount++] = { int16_t(x + top + k), int16_t(y + top), int16_t(x + bottom + k),
		                                           int16_t(y + bottom) };
	}
	endSegments(scene, lines);
}

static void addZone(Scene *scene, const World &world, HexPoint centre, const MapLook &look)
{
	if (look.zones == hiddenZones)
		return;
	if (world.zone[0] == 'R' && look.zones == patternedZones)
		addHatchedDisc(scene, centre);
	else if (world.zone[0] == 'R')
		addOneDisc(scene, filledDiscs, redZonePen, centre, zoneDisc);
	else if (world.zone[0] == 'A') {
		Figure *ring = startDiscs(scene, discOutlines, amberZonePen);
		ring->dash = look.zones == patternedZones ? amberZoneDash : 0;
		addDisc(scene, ring, centre, zoneDisc);
	}
}

// The clearings under the glyph and the gas giant marker first, together:
// neither figure reaches into the other's clearing. A dot covers the whole
// of the glyph's clearing, which it goes without.
static void addGlyphAndGasGiant(Scene *scene, const World &world, HexPoint centre, const DetailRow &detail)
{
	if (!detail.dots || world.gasGiants) {
		Figure *clearings = startDiscs(scene, filledDiscs, erasePen);
		if (!detail.dots)
			addDisc(scene, clearings, centre, glyphClearing);
		if (world.gasGiants)
			addDisc(scene, clearings, centre, gasGiantClearing);
	}
	if (detail.dots)
		addOneDisc(scene, filledDiscs, thinPen, centre, worldDot);
	else if (world.kind == Desert)
		addOneDisc(scene, discOutlines, ringPen, centre, glyphDisc);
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

// A population of 9, or a letter (ten and more), draws the name bold; an
// unknown one ("?", "-", a blank) does not.
static int isHighPopulation(char digit) { return digit == '9' || (digit >= 'A' && digit <= 'Z'); }

namespace {
// What a sector's map adds to a world: its allegiance code in full, where
// the world's own would merge two, and whether it is a capital.
struct WorldMarksShown {
	const char *allegiance;   // null: the world's own
	int capital;
};
}  // namespace

static const WorldMarksShown noMarks = { nullptr, 0 };

// Of the world in sector column `column` and row `row`, 0-based.
static WorldMarksShown marksOf(const SectorMap *map, int column, int row)
{
	int columns = sectorSubsectorColumns * gridColumns;
	if (!map || column < 0 || column >= columns || row < 0 || row >= sectorSubsectorRows * gridRows)
		return noMarks;
	const char *code = map->allegiances[row * columns + column];
	return { code[0] ? code : nullptr, map->capitals[row * columns + column] };
}

// A dot's starport is beside it, to the right.
static void addStarport(Scene *scene, const World &world, HexPoint centre, const DetailRow &detail)
{
	if (detail.dots)
		addText(scene, detail.starport, penRow(detail.starport).font, centredOnX, centre.x + dotStarportX,
		        centre.y + dotStarportY, world.starport, 1);
	else
		addText(scene, detail.starport, boldText, fromX, centre.x + starportX, centre.y + starportY, world.starport, 1);
}

static void addLabels(Scene *scene, const World &world, HexPoint centre, const DisplayToggles &toggles,
                      const WorldMarksShown &marks, const DetailRow &detail)
{
	int x = centre.x, y = centre.y;
	if (detail.hexNumbers)
		addCentred(scene, thinPen, x, y + hexNumberY, world.hexText);
	addStarport(scene, world, centre, detail);
	if (toggles.showAllegiance && detail.allegiance)
		addCentred(scene, thinPen, x + allegianceX, y + lowerLabelsY,
		           marks.allegiance ? marks.allegiance : world.allegiance);
	if (toggles.showTradeCodes && detail.tradeCodes)
		addCentred(scene, thinPen, x + tradeCodesX, y + lowerLabelsY, world.tradeCodes);
	int bold = isHighPopulation(world.uwp[uwpPopulation]);
	addCentred(scene, bold ? detail.boldName : detail.name, x, y + nameY, world.name);
	if (toggles.showUwp && detail.uwp)
		addCentred(scene, smallPen, x, y + uwpY, world.uwp);
}

// The world drawn in hex (column, row) of the canvas; a capital ringed.
static void addWorld(Scene *scene, const World &world, int column, int row, const DisplayToggles &toggles,
                     const MapLook &look, const WorldMarksShown &marks, const DetailRow &detail)
{
	HexPoint centre = hexCentre(column, row);
	addZone(scene, world, centre, look);
	addGlyphAndGasGiant(scene, world, centre, detail);
	if (marks.capital)
		addOneDisc(scene, discOutlines, ringPen, centre, capitalRing);
	addBaseIcons(scene, world, centre);
	addLabels(scene, world, centre, toggles, marks, detail);
}

static void startScene(Scene *scene, int width, int height)
{
	scene->width = width;
	scene->height = height;
	scene->figureCount = scene->rectangleCount = scene->arcCount = 0;
	scene->segmentCount = scene->textLength = 0;
	scene->hexCount = scene->inkCount = 0;
	scene->worldStart = scene->worldEnd = scene->worldDetail = 0;
	scene->gridStart = scene->gridEnd = 0;
}

// ---- Whole subsectors of one sector

// Subsector A's layout continued: each further subsector adds its columns
// and rows of hexes to the canvas.
enum {
	nameCentreX = 385, mediumBaseline = 7,
	boundaryX = 25, boundaryY = 51,
};

void subsectorArea(int index, int *left, int *top)
{
	*left = subsectorPitchX * (index % sectorSubsectorColumns);
	*top = subsectorPitchY * (index / sectorSubsectorColumns);
}

// The boundaries lie between the subsectors' hexes.
int subsectorAt(double x, double y)
{
	int across = (int)std::floor((x - boundaryX) / subsectorPitchX);
	int down = (int)std::floor((y - boundaryY) / subsectorPitchY);
	across = std::max(0, std::min(across, sectorSubsectorColumns - 1));
	down = std::max(0, std::min(down, sectorSubsectorRows - 1));
	return down * sectorSubsectorColumns + across;
}

// What a whole sector's canvas may hold: a grid and border sides of at
// most every side once, the routes, 6 boundaries, 2 corner lines and the
// hatching of each world's zone; 24
// figures of its own, three for each polity (filling, border, name), one
// for each label, and at most 14 for each world, or one hex number for an
// empty hex; the title, the names, at most 38 bytes of labels a world or a
// hex number; at most 8 discs a world.
enum { worldFigures = 14, worldTextBytes = 38, worldDiscs = 8 };
static_assert(2 * sectorSides + sectorRouteLines + 8 + sceneSubsectors * maxWorlds * zoneHatchLines <= sceneSegments,
              "segments of a whole sector");
static_assert(24 + 3 * sectorPolities + sectorLabels + sceneSubsectors * maxWorlds * worldFigures <= sceneFigures,
              "figures of a whole sector");
static_assert((1 + sceneSubsectors + sectorPolities + sectorLabels) * titleCapacity +
                  sceneSubsectors * maxWorlds * worldTextBytes <= sceneTextBytes,
              "text of a whole sector");
static_assert(sceneSubsectors * maxWorlds * worldDiscs <= sceneArcs, "discs of a whole sector");
static_assert(sectorPolities + sectorLabels <= sceneInks, "an ink for each polity and label");

namespace {
struct SectorCanvas {
	int columns, rows;              // of hexes
	int firstColumn, firstRow;      // the sector's column and row of its top-left hex
};
}  // namespace

static SectorCanvas canvasOf(const SectorWindow &window)
{
	return { window.across * gridColumns, window.down * gridRows, window.left * gridColumns,
	         window.top * gridRows };
}

SectorWindow quadrantWindow(int quadrant)
{
	return { 2 * (quadrant % 2), 2 * (quadrant / 2), 2, 2 };
}

static int onCanvas(const SectorCanvas &canvas, int column, int row)
{
	return column >= 0 && column < canvas.columns && row >= 0 && row < canvas.rows;
}

// Sides 0-2 of every hex, and the others where no hex of the canvas lies
// across them: every side once.
static void addSharedGrid(Scene *scene, const SectorCanvas &canvas)
{
	Figure *grid = startFigure(scene, lineSegments, gridPen, scene->segmentCount);
	for (int row = 0; row < canvas.rows; row++)
		for (int column = 0; column < canvas.columns; column++)
			for (int side = 0; side < hexSides; side++) {
				int acrossColumn, acrossRow;
				hexAcross(column, row, side, &acrossColumn, &acrossRow);
				if (side < hexSides / 2 || !onCanvas(canvas, acrossColumn, acrossRow))
					scene->segments[scene->segmentCount++] = sideSegment(column, row, side);
			}
	endSegments(scene, grid);
}

// Straight lines halfway between the tips of the hexes on either side.
static void addBoundaries(Scene *scene, const SectorWindow &window, const DetailRow &detail)
{
	Figure *lines = startFigure(scene, lineSegments, detail.boundary, scene->segmentCount);
	int16_t right = scene->width - 10, bottom = scene->height - 4;
	for (int i = 1; i < window.across; i++) {
		int16_t x = boundaryX + subsectorPitchX * i;
		scene->segments[scene->segmentCount++] = { x, 26, x, bottom };
	}
	for (int i = 1; i < window.down; i++) {
		int16_t y = boundaryY + subsectorPitchY * i;
		scene->segments[scene->segmentCount++] = { 10, y, right, y };
	}
	endSegments(scene, lines);
}

// Each name in its subsector's area; a subsector without one shows its letter.
static void addSubsectorNames(Scene *scene, const SectorMap &map, const SectorWindow &window,
                              const DetailRow &detail)
{
	for (int down = 0; down < window.down; down++)
		for (int across = 0; across < window.across; across++) {
			int index = (window.top + down) * sectorSubsectorColumns + window.left + across;
			char letter[2] = { char('A' + index), '\0' };
			const char *name = map.names[index][0] ? map.names[index] : letter;
			addText(scene, detail.subsectorName, penRow(detail.subsectorName).font, centredOnX,
			        nameCentreX + subsectorPitchX * across, detail.subsectorNameBaseline + subsectorPitchY * down,
			        name, strnlen(name, titleCapacity));
		}
}

static void addSectorRoutes(Scene *scene, const SectorMap &map, const SectorCanvas &canvas)
{
	Figure *routes = startFigure(scene, lineSegments, routePen, scene->segmentCount);
	for (int i = 0; i < map.routeCount; i++) {
		const SectorRouteLine &route = map.routes[i];
		addRoute(scene, route.fromColumn - canvas.firstColumn, route.fromRow - canvas.firstRow,
		         route.toColumn - canvas.firstColumn, route.toRow - canvas.firstRow);
	}
	endSegments(scene, routes);
}

// A segment's ends in a fixed order, so that a side met from either of its
// hexes, in either direction, is the same segment.
static BorderSegment canonical(BorderSegment s)
{
	if (s.x1 > s.x2 || (s.x1 == s.x2 && s.y1 > s.y2))
		return { s.x2, s.y2, s.x1, s.y1 };
	return s;
}

static bool segmentBefore(const BorderSegment &a, const BorderSegment &b)
{
	return memcmp(&a, &b, sizeof a) < 0;
}

static bool sameSegment(const BorderSegment &a, const BorderSegment &b)
{
	return memcmp(&a, &b, sizeof a) == 0;
}

static int insideFrame(const SceneRectangle &frame, int x, int y)
{
	return x >= frame.x && x <= frame.x + frame.width && y >= frame.y && y <= frame.y + frame.height;
}

// The scene's ink for `colour`, added the first time; 0 (the slot's own
// colour) when the scene holds no more inks.
static int inkOf(Scene *scene, const Rgb &colour)
{
	for (int i = 0; i < scene->inkCount; i++)
		if (scene->inks[i] == colour)
			return i + 1;
	if (scene->inkCount == sceneInks)
		return 0;
	scene->inks[scene->inkCount++] = colour;
	return scene->inkCount;
}

// Sides `first` to `first + count` of the map that lie within the frame,
// each segment once however often it is listed: those of the canvas's
// hexes, and of hexes beyond it on its edge.
static void addSides(Scene *scene, const SectorMap &map, int first, int count, const SectorCanvas &canvas,
                     const SceneRectangle &frame, int ink, int dash, PenId pen)
{
	Figure *borders = startFigure(scene, lineSegments, pen, scene->segmentCount);
	borders->ink = ink;
	borders->dash = dash;
	BorderSegment *start = scene->segments + scene->segmentCount;
	for (int i = first; i < first + count; i++) {
		const SectorSide &side = map.sides[i];
		BorderSegment s = sideSegment(side.column - canvas.firstColumn, side.row - canvas.firstRow, side.side);
		if (insideFrame(frame, s.x1, s.y1) && insideFrame(frame, s.x2, s.y2))
			scene->segments[scene->segmentCount++] = canonical(s);
	}
	BorderSegment *end = scene->segments + scene->segmentCount;
	std::sort(start, end, segmentBefore);
	end = std::unique(start, end, sameSegment);
	scene->segmentCount = end - scene->segments;
	endSegments(scene, borders);
}

static int bordersByPolity(const SectorMap &map, const MapLook &look)
{
	return (look.coloured || look.dashed) && map.polityCount;
}

// The polity's own colour where the look takes it and it has one, else its slot's.
static int polityInk(Scene *scene, const MapLook &look, int coloured, const Rgb &colour)
{
	return look.coloured && coloured ? inkOf(scene, colour) : 0;
}

int polityDash(const MapLook &look, int index)
{
	return look.dashed ? index % dashPatternCount : 0;
}

// All sides in the border slot's colour, or each polity's in its own
// colour or dashes.
static void addSectorBorders(Scene *scene, const SectorMap &map, const SectorCanvas &canvas,
                             const SceneRectangle &frame, const MapLook &look, PenId pen)
{
	if (!bordersByPolity(map, look)) {
		addSides(scene, map, 0, map.sideCount, canvas, frame, 0, 0, pen);
		return;
	}
	for (int i = 0; i < map.polityCount; i++) {
		const SectorPolity &polity = map.polities[i];
		addSides(scene, map, polity.firstSide, polity.sideCount, canvas, frame,
		         polityInk(scene, look, polity.coloured, polity.colour), polityDash(look, i), pen);
	}
}

// Each region's hexes on the canvas, in a tint of its colour.
static void addPolityFills(Scene *scene, const SectorMap &map, const SectorCanvas &canvas)
{
	for (int i = 0; i < map.polityCount; i++) {
		const SectorPolity &polity = map.polities[i];
		Figure *fill = startFigure(scene, filledHexes, tintPen, scene->hexCount);
		fill->ink = polity.coloured ? inkOf(scene, polity.colour) : 0;
		for (int c = polity.firstCell; c < polity.firstCell + polity.cellCount && scene->hexCount < sceneHexes; c++) {
			int column = map.cells[c].column - canvas.firstColumn, row = map.cells[c].row - canvas.firstRow;
			if (onCanvas(canvas, column, row))
				scene->hexes[scene->hexCount++] = hexTopLeft(column, row);
		}
		fill->count = scene->hexCount - fill->first;
		if (!fill->count)
			scene->figureCount--;
	}
}

// A name centred on a hex of the sector, where that hex is on the canvas.
static void addSectorName(Scene *scene, PenId pen, int ink, const char *name, SectorCell at,
                          const SectorCanvas &canvas)
{
	int column = at.column - canvas.firstColumn, row = at.row - canvas.firstRow;
	if (!onCanvas(canvas, column, row))
		return;
	HexPoint centre = hexCentre(column, row);
	Figure *figure = addText(scene, pen, penRow(pen).font, centredOnX, centre.x, centre.y + mediumBaseline, name,
	                         strnlen(name, titleCapacity));
	if (figure)
		figure->ink = ink;
}

static void addPolityNames(Scene *scene, const SectorMap &map, const SectorCanvas &canvas, const MapLook &look,
                           const DetailRow &detail)
{
	for (int i = 0; i < map.polityCount; i++) {
		const SectorPolity &polity = map.polities[i];
		addSectorName(scene, detail.polity, polityInk(scene, look, polity.coloured, polity.colour), polity.label,
		              polity.labelAt, canvas);
	}
	for (int i = 0; i < map.labelCount; i++) {
		const SectorLabel &label = map.labels[i];
		addSectorName(scene, detail.label, polityInk(scene, look, label.coloured, label.colour), label.text, label.at,
		              canvas);
	}
}

static void addSectorWorlds(Scene *scene, const SectorMap &map, const SectorWindow &window,
                            const DisplayToggles &toggles, const MapLook &look, const DetailRow &detail)
{
	for (int down = 0; down < window.down; down++)
		for (int across = 0; across < window.across; across++) {
			const Subsector &subsector = map.subsectors[(window.top + down) * sectorSubsectorColumns +
			                                            window.left + across];
			int left = (window.left + across) * gridColumns, top = (window.top + down) * gridRows;
			for (int i = 0; i < subsector.worldCount; i++) {
				const World &world = subsector.worlds[i];
				addWorld(scene, world, across * gridColumns + world.column, down * gridRows + world.row,
				         toggles, look, marksOf(&map, left + world.column, top + world.row), detail);
			}
		}
}

// One subsector's map; from a sector's map, with its polities as `look` asks.
static void buildSubsectorMap(const Subsector &subsector, const DisplayToggles &toggles,
                              const BorderSegment *marked, int markedCount, const SectorMap *map, int index,
                              const MapLook &look, int level, Scene *scene)
{
	const DetailRow &detail = detailRow(level);
	startScene(scene, mapWidth, mapHeight);
	Furniture furniture = furnitureOf(mapWidth, mapHeight);
	SectorCanvas canvas = canvasOf({ index % sectorSubsectorColumns, index / sectorSubsectorColumns, 1, 1 });
	if (map && look.filled)
		addPolityFills(scene, *map, canvas);
	addRoutes(scene, subsector);
	scene->gridStart = scene->figureCount;
	addRectangles(scene, filledRectangles, erasePen, furniture.margins, 4);
	addGrid(scene);
	addSegments(scene, thinPen, furniture.cornerLines, 2);
	addRectangles(scene, rectangleOutlines, framePen, &furniture.frame, 1);
	scene->gridEnd = scene->figureCount;
	addTitle(scene, subsector.title, detail);
	addSegments(scene, borderPen, marked, markedCount);
	if (map && bordersByPolity(*map, look))
		addSectorBorders(scene, *map, canvas, furniture.frame, look, detail.border);
	else
		addSegments(scene, detail.border, subsector.fileBorders, subsector.fileBorderCount);
	if (map && look.named)
		addPolityNames(scene, *map, canvas, look, detail);
	int left = index % sectorSubsectorColumns * gridColumns, top = index / sectorSubsectorColumns * gridRows;
	scene->worldStart = scene->figureCount;
	scene->worldDetail = level;
	for (int i = 0; i < subsector.worldCount; i++) {
		const World &world = subsector.worlds[i];
		addWorld(scene, world, world.column, world.row, toggles, look,
		         marksOf(map, left + world.column, top + world.row), detail);
	}
	scene->worldEnd = scene->figureCount;
}

void buildMapScene(const Subsector &subsector, const DisplayToggles &toggles,
                   const BorderSegment *marked, int markedCount, Scene *scene, const MapLook &look, int detail)
{
	buildSubsectorMap(subsector, toggles, marked, markedCount, nullptr, 0, look, detail, scene);
}

void buildSubsectorScene(const SectorMap &map, int index, const DisplayToggles &toggles, const MapLook &look,
                         Scene *scene, int detail)
{
	buildSubsectorMap(map.subsectors[index], toggles, nullptr, 0, &map, index, look, detail, scene);
}

void buildSectorScene(const SectorMap &map, const SectorWindow &window, const char *title,
                      const DisplayToggles &toggles, Scene *scene, const BorderSegment *marked, int markedCount,
                      const MapLook &look, int level)
{
	const DetailRow &detail = detailRow(level);
	int width = mapWidth + subsectorPitchX * (window.across - 1);
	int height = mapHeight + subsectorPitchY * (window.down - 1);
	startScene(scene, width, height);
	SectorCanvas canvas = canvasOf(window);
	Furniture furniture = furnitureOf(width, height);
	if (look.filled)
		addPolityFills(scene, map, canvas);
	addSubsectorNames(scene, map, window, detail);
	addSectorRoutes(scene, map, canvas);
	addRectangles(scene, filledRectangles, erasePen, furniture.margins, 4);
	addSharedGrid(scene, canvas);
	addSegments(scene, thinPen, furniture.cornerLines, 2);
	addBoundaries(scene, window, detail);
	addRectangles(scene, rectangleOutlines, framePen, &furniture.frame, 1);
	addTitle(scene, title, detail);
	if (markedCount)
		addSegments(scene, borderPen, marked, markedCount);
	addSectorBorders(scene, map, canvas, furniture.frame, look, detail.border);
	if (look.named)
		addPolityNames(scene, map, canvas, look, detail);
	scene->worldStart = scene->figureCount;
	scene->worldDetail = level;
	addSectorWorlds(scene, map, window, toggles, look, detail);
	scene->worldEnd = scene->figureCount;
}
