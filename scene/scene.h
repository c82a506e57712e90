// The map as an ordered list of figures in map units (the pixels of the map
// window), free of any drawing system: the X back end and the print back end
// both replay it, in order, later figures covering earlier ones. Shapes of
// one kind and pen share one figure where nothing drawn between them could
// overlap them; the X back end sends each figure as one request, so two
// figures of one pen in a row (the marked and the file borders) stay two.
// Text widths are the back end's to measure.
#ifndef HXM_SCENE_H
#define HXM_SCENE_H

#include <cstdint>

#include "geometry/hexgeometry.h"
#include "scene/icons.h"
#include "subsector/subsector.h"

// Which label sets a map shows; all on unless switched off.
struct DisplayToggles {
	int32_t showAllegiance;
	int32_t showTradeCodes;
	int32_t showUwp;
};

const DisplayToggles allLabelsShown = { 1, 1, 1 };

struct Rgb {
	uint8_t red, green, blue;
	bool operator==(const Rgb &other) const
	{
		return red == other.red && green == other.green && blue == other.blue;
	}
};

// The colours a figure may have; each back end resolves them. A border,
// redZone, amberZone or subsectorName figure whose colour comes out black
// (as under -bw) is drawn in the checker pattern of checkerBits instead, so
// it stands out, or stays faint. Only the sector's canvas has subsector
// names, in a light colour of their own under the map.
enum PaletteSlot {
	background, foreground, hex, border, xboat, redZone, amberZone, icon, subsectorName, paletteSlots
};

// largeText, the subsector names of a sector's canvas, only the print back
// end draws.
// mediumText, the polities' names, too; and the larger names of a map
// printed small (scene/detail.h): nameText, boldNameText, hugeText.
enum FontRole { normalText, boldText, smallText, largeText, mediumText, nameText, boldNameText, hugeText, fontRoles };

enum FigureKind {
	filledRectangles,    // rectangles, filled
	rectangleOutlines,   // rectangle outlines, lineWidth wide
	lineSegments,        // segments, lineWidth wide, with cap
	filledDiscs,         // full circles inscribed in their boxes, filled
	discOutlines,        // the same, outlined lineWidth wide
	iconFigure,          // icon `icon` with its top-left corner at (x, y)
	textRun,             // Latin-1 bytes, not terminated, on the baseline y
	filledHexes,         // hexes by their outline's start (hexTopLeft), filled
};

enum LineCap { buttCap, roundCap };

// Zones as hxm draws them (a red disc, an amber ring), as patterns (the
// disc hatched, the ring dashed), or not drawn.
enum ZoneLook { solidZones, patternedZones, hiddenZones };

// How hexes are numbered: as the data file numbers its worlds, each
// subsector's 0101 to 0810, or the whole sector's 0101 to 3240.
enum HexNumbering { numberedAsData, numberedBySubsector, numberedBySector };

// How a canvas shows its polities and zones. A sector's polities: borders
// in their own colours (else all in the border slot's, as a subsector's
// map), each in a dash pattern of its own, the regions filled with a tint
// of them under the hexes, and their names set, in their colours where the
// borders have theirs. Zones on any map: as hxm draws them, as patterns
// that need no colour, or left out.
struct MapLook {
	int32_t coloured, filled, named, dashed;
	int32_t zones;   // ZoneLook
};

const MapLook plainLook = { 0, 0, 0, 0, solidZones };

// The dash pattern (dashPatterns) of the sector's polity `index` in `look`.
int polityDash(const MapLook &look, int index);

// The pens a figure is drawn with; scene/pens.h gives each its colour,
// width, cap and font.
enum PenId {
	routePen, erasePen, gridPen, thinPen, framePen, boldPen, smallPen, ringPen, borderPen, redZonePen,
	amberZonePen, iconPen, namePen, tintPen, polityPen, labelPen, dotNamePen, dotBoldPen, strongBorderPen,
	strongNamePen, boundaryPen, strongPolityPen, strongLabelPen, penCount
};

// Where text of width w (in measureFont) starts: at x; at x - w / 2; or at
// (2x - w) / 2, the title's centring, which puts the odd pixel of an odd w
// to the left. Halves truncate toward zero. Text is image text: first its
// box, as wide as the text and from the font's ascent above the baseline to
// its descent below, is filled with the background, blanks included.
enum TextAlign { fromX, centredOnX, centredAcrossX };

// The layouts of the X protocol's rectangle and arc records, so that a run
// of them goes to the server as it is.
struct SceneRectangle {
	int16_t x, y;
	uint16_t width, height;
};

struct SceneArc {
	int16_t x, y;
	uint16_t width, height;
	int16_t angle1, angle2;   // in 64ths of a degree
};

// A figure carries its pen and, resolved from it, the pen's colour, width,
// cap and font.
struct Figure {
	uint8_t kind;          // FigureKind
	uint8_t pen;           // PenId; the X back end draws with the GC made for it
	uint8_t color;         // PaletteSlot
	uint8_t lineWidth;     // 0: the thinnest line the back end draws;
	                       // fills and text have 0
	uint8_t cap;           // LineCap
	uint8_t font;          // FontRole the text is drawn in; normalText
	                       // for every other kind
	uint8_t measureFont;   // FontRole whose width centres it
	uint8_t align;         // TextAlign
	uint8_t icon;          // IconId
	uint8_t ink;           // 0: the colour of its slot; else the scene's inks[ink - 1],
	                       // and a filling takes a light tint of it
	uint8_t dash;          // a line's dashPatterns row (scene/pens.h); 0 solid
	int16_t x, y;          // text: its anchor; icon: its top-left corner
	int32_t first, count;  // entries of the pool of its kind: rectangles,
	                       // arcs, segments or text bytes; none for an icon
};

// Room for a whole sector: 16 subsectors on one canvas.
enum {
	sceneSubsectors = 16,
	sceneFigures = sceneSubsectors * (16 + 16 * maxWorlds),
	sceneRectangles = sceneSubsectors * 8,
	sceneArcs = sceneSubsectors * 8 * maxWorlds,
	zoneHatchLines = 16,   // of a red zone drawn as a pattern
	sceneSegments = sceneSubsectors * (gridColumns * gridRows * hexSides + maxRoutes + 2 * maxBorders + 8 +
	                                   maxWorlds * zoneHatchLines),
	sceneTextBytes = sceneSubsectors * (titleCapacity + 64 * maxWorlds),
	sceneHexes = 4 * sceneSubsectors * gridColumns * gridRows,
	sceneInks = 255,
};

struct Scene {
	int32_t width, height;   // the canvas, in map units
	Figure figures[sceneFigures];
	int32_t figureCount;
	SceneRectangle rectangles[sceneRectangles];
	int32_t rectangleCount;
	SceneArc arcs[sceneArcs];
	int32_t arcCount;
	BorderSegment segments[sceneSegments];
	int32_t segmentCount;
	char text[sceneTextBytes];
	int32_t textLength;
	HexPoint hexes[sceneHexes];
	int32_t hexCount;
	Rgb inks[sceneInks];
	int32_t inkCount;
	// Runs of figures that a book of pages may hold once. The worlds' figures,
	// from worldStart to worldEnd, in the DetailLevel worldDetail: a map
	// drawn from subsectors ends with its worlds, which the sector's page
	// and the subsector's share where both are drawn in the same detail. A
	// subsector's map's margins, grid, corner lines and frame, from gridStart
	// to gridEnd, alike on every subsector's map (none on a sector's).
	int32_t worldStart, worldEnd, worldDetail;
	int32_t gridStart, gridEnd;
};

// Adds a text figure in `pen`'s font, placed by its width in `measureFont`;
// empty text makes no figure: null then.
Figure *addText(Scene *scene, PenId pen, FontRole measureFont, TextAlign align, int x, int y,
                const char *text, int length);

// The whole map of one subsector, as hxm has always drawn it: routes,
// margins, grid, frame, title, borders (the marked ones first), then each
// world in file order. Starts `scene` afresh on a mapWidth x mapHeight
// canvas; the margins reach below it, into the window's bottom strip.
// Its zones as `look` asks; each builder draws in the detail of a
// DetailLevel (scene/detail.h).
void buildMapScene(const Subsector &subsector, const DisplayToggles &toggles,
                   const BorderSegment *marked, int markedCount, Scene *scene, const MapLook &look = plainLook,
                   int detail = 0);

// ---- Whole subsectors of one sector on one canvas

// The sector is 4 x 4 subsectors, A to D its top row; 32 columns, 40 rows.
// On a canvas each lies its pitch right of and below the one before it.
enum { sectorSubsectorColumns = 4, sectorSubsectorRows = 4, subsectorPitchX = 720, subsectorPitchY = 1000 };

// A route between two hexes, in sector columns 0-31 and rows 0-39, which
// go on into the neighbouring sectors (column -1 lies left of 0).
struct SectorRouteLine {
	int16_t fromColumn, fromRow, toColumn, toRow;
};

// Side 0-5 of a hex of the sector, numbered as in a border line.
struct SectorSide {
	int16_t column, row, side;
};

// Every side of the sector's hexes at most once.
enum {
	sectorRouteLines = sceneSubsectors * maxRoutes,
	sectorSides = sceneSubsectors * gridColumns * gridRows * hexSides / 2 +
	              2 * (sectorSubsectorColumns * gridColumns + sectorSubsectorRows * gridRows),
};

// A hex of the sector, in columns 0-31 and rows 0-39.
struct SectorCell {
	int16_t column, row;
};

// A bordered region and its polity: its colour, its name (Latin-1, empty
// when none) centred on a hex, its allegiance code, its sides in the map's `sides` and its
// hexes in the map's `cells`.
struct SectorPolity {
	Rgb colour;
	int32_t coloured;   // it has a colour of its own; else the border slot's
	char label[titleCapacity + 1];
	SectorCell labelAt;
	int32_t firstSide, sideCount;
	int32_t firstCell, cellCount;
	char allegiance[titleCapacity + 1];   // Latin-1, as the metadata gives it
};

// A name set on the map by itself, centred on a hex, in its own colour or
// the foreground's.
struct SectorLabel {
	Rgb colour;
	int32_t coloured;
	char text[titleCapacity + 1];
	SectorCell at;
};

enum {
	sectorPolities = 120, sectorLabels = 120, sectorCells = sceneHexes,
	sectorHexes = sectorSubsectorColumns * gridColumns * sectorSubsectorRows * gridRows, allegianceCodeCapacity = 4,
};

// What a canvas of the sector draws: each subsector's worlds and name, and
// the routes and bordered regions of the whole sector (the subsectors' own
// routes and file borders are not drawn).
struct SectorMap {
	Subsector subsectors[sceneSubsectors];            // A to P, as hxm reads them
	char names[sceneSubsectors][titleCapacity + 1];   // Latin-1; empty when unknown
	SectorRouteLine routes[sectorRouteLines];
	int32_t routeCount;
	SectorSide sides[sectorSides];                    // of each polity in turn
	int32_t sideCount;
	SectorCell cells[sectorCells];                    // of each polity in turn
	int32_t cellCount;
	SectorPolity polities[sectorPolities];
	int32_t polityCount;
	SectorLabel labels[sectorLabels];
	int32_t labelCount;
	// Of each hex, by row * 32 + column: its world's allegiance code in full
	// where hxm's two characters would merge it with another code of the
	// sector (else empty), and whether the world is a capital.
	char allegiances[sectorHexes][allegianceCodeCapacity + 1];
	uint8_t capitals[sectorHexes];
};

// The subsectors a canvas shows: `across` x `down` of them, the first at
// subsector column `left` and row `top` (0-3).
struct SectorWindow {
	int32_t left, top, across, down;
};

const SectorWindow wholeSector = { 0, 0, sectorSubsectorColumns, sectorSubsectorRows };

// The whole sector's canvas, with the bottom strip of a map window, and
// where on it subsector `index` (0-15, A-P) has its own map's area.
enum {
	sectorRegionWidth = mapWidth + subsectorPitchX * (sectorSubsectorColumns - 1),
	sectorRegionHeight = mapWindowHeight + subsectorPitchY * (sectorSubsectorRows - 1),
};
void subsectorArea(int index, int *left, int *top);
// The subsector whose hexes hold the point (x, y) of the whole sector's
// canvas, the nearest one for a point outside them.
int subsectorAt(double x, double y);

// Quadrant 0 (alpha: A B E F), 1 (beta: C D G H), 2 (gamma: I J M N) or
// 3 (delta: K L O P).
SectorWindow quadrantWindow(int quadrant);

// The window's subsectors on one canvas in the look of one subsector's map:
// subsector A's layout continued, so that the canvas is 770 + 720 units for
// each further subsector across and 1080 + 1000 for each further one down.
// In drawing order: each subsector's name (or letter) large and faint in its
// area; the routes, centre to centre, across subsector edges; the margins;
// the grid, each side once; the corner lines; the subsector boundaries,
// thin, straight between the hexes' tips; the frame; the title, Latin-1 up
// to its line end; the border sides that lie within the frame (of the
// window's hexes, and of hexes beyond it on its edge), each segment once;
// then the worlds of each subsector, A to P, in its file's order. Starts
// `scene` afresh.
// The `markedCount` marked borders, in the canvas's units, are drawn before
// the border sides.
void buildSectorScene(const SectorMap &map, const SectorWindow &window, const char *title,
                      const DisplayToggles &toggles, Scene *scene, const BorderSegment *marked = nullptr,
                      int markedCount = 0, const MapLook &look = plainLook, int detail = 0);

// Subsector `index` (0-15) of the map as buildMapScene draws it, with the
// polities as `look` asks: each region's hexes filled, its sides on the
// map in its colour instead of the file's borders, and the names.
void buildSubsectorScene(const SectorMap &map, int index, const DisplayToggles &toggles, const MapLook &look,
                         Scene *scene, int detail = 0);

#endif
