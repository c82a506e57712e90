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

// The colours a figure may have; each back end resolves them. A border,
// redZone or amberZone figure whose colour comes out black (as under -bw)
// is drawn in the checker pattern of checkerBits instead, so it stands out.
enum PaletteSlot { background, foreground, hex, border, xboat, redZone, amberZone, icon, paletteSlots };

enum FontRole { normalText, boldText, smallText, fontRoles };

enum FigureKind {
	filledRectangles,    // rectangles, filled
	rectangleOutlines,   // rectangle outlines, lineWidth wide
	lineSegments,        // segments, lineWidth wide, with cap
	filledDiscs,         // full circles inscribed in their boxes, filled
	discOutlines,        // the same, outlined lineWidth wide
	iconFigure,          // icon `icon` with its top-left corner at (x, y)
	textRun,             // Latin-1 bytes, not terminated, on the baseline y
};

enum LineCap { buttCap, roundCap };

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

struct Figure {
	uint8_t kind;          // FigureKind
	uint8_t color;         // PaletteSlot
	uint8_t lineWidth;     // 0: the thinnest line the back end draws;
	                       // fills and text have 0
	uint8_t cap;           // LineCap
	uint8_t font;          // FontRole the text is drawn in; normalText
	                       // for every other kind
	uint8_t measureFont;   // FontRole whose width centres it
	uint8_t align;         // TextAlign
	uint8_t icon;          // IconId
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
	sceneSegments = sceneSubsectors * (gridColumns * gridRows * hexSides + maxRoutes + 2 * maxBorders + 8),
	sceneTextBytes = sceneSubsectors * (titleCapacity + 64 * maxWorlds),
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
};

// The whole map of one subsector, as hxm has always drawn it: routes,
// margins, grid, frame, title, borders (the marked ones first), then each
// world in file order. Starts `scene` afresh on a mapWidth x mapHeight
// canvas; the margins reach below it, into the window's bottom strip.
void buildMapScene(const Subsector &subsector, const DisplayToggles &toggles,
                   const BorderSegment *marked, int markedCount, Scene *scene);

#endif
