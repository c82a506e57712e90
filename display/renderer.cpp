// Draws the whole map by replaying its scene, figure by figure, in the order
// in which later figures cover earlier ones. Every call draws everything.
// Each figure is one request, with the GC made at start-up for its pen, so a
// redraw changes no GC; the pools go to the server as they are.
#include "display/renderer.h"

#include <cstddef>

#include "display/resources.h"
#include "scene/pens.h"
#include "state/xstate.h"

static_assert(sizeof(BorderSegment) == sizeof(XSegment) &&
              offsetof(BorderSegment, x1) == offsetof(XSegment, x1) &&
              offsetof(BorderSegment, y1) == offsetof(XSegment, y1) &&
              offsetof(BorderSegment, x2) == offsetof(XSegment, x2) &&
              offsetof(BorderSegment, y2) == offsetof(XSegment, y2),
              "segments go to the server as XSegment");
static_assert(sizeof(SceneRectangle) == sizeof(XRectangle) &&
              offsetof(SceneRectangle, x) == offsetof(XRectangle, x) &&
              offsetof(SceneRectangle, y) == offsetof(XRectangle, y) &&
              offsetof(SceneRectangle, width) == offsetof(XRectangle, width) &&
              offsetof(SceneRectangle, height) == offsetof(XRectangle, height),
              "rectangles go to the server as XRectangle");
static_assert(sizeof(SceneArc) == sizeof(XArc) && offsetof(SceneArc, x) == offsetof(XArc, x) &&
              offsetof(SceneArc, y) == offsetof(XArc, y) &&
              offsetof(SceneArc, width) == offsetof(XArc, width) &&
              offsetof(SceneArc, height) == offsetof(XArc, height) &&
              offsetof(SceneArc, angle1) == offsetof(XArc, angle1) &&
              offsetof(SceneArc, angle2) == offsetof(XArc, angle2),
              "arcs go to the server as XArc");

// Built afresh by every redraw, without allocating.
static Scene scene;

// Image text, placed by its width in the measuring font.
static void drawText(Drawable d, GC gc, const Figure &figure)
{
	const char *text = &scene.text[figure.first];
	int x = figure.x;
	if (figure.align != fromX) {
		int width = XTextWidth(roleFont(figure.measureFont), text, figure.count);
		x = figure.align == centredOnX ? x - width / 2 : (2 * x - width) / 2;
	}
	if (penRow(figure.pen).imageText)
		XDrawImageString(display, d, gc, x, figure.y, text, figure.count);
	else
		XDrawString(display, d, gc, x, figure.y, text, figure.count);
}

static void copyIcon(Drawable d, GC gc, const Figure &figure)
{
	int size = iconSet.sizes[figure.icon];
	XCopyArea(display, iconSet.icons[figure.icon], d, gc, 0, 0, size, size, figure.x, figure.y);
}

// Each hex as a polygon of its outline's moves; the X back end has no inks,
// so a filling is in its pen's colour.
static void fillHexes(Drawable d, GC gc, const Figure &figure)
{
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		XPoint points[1 + hexSides] = { { scene.hexes[i].x, scene.hexes[i].y } };
		for (int side = 0; side < hexSides; side++)
			points[1 + side] = { hexOutlineMoves[side].x, hexOutlineMoves[side].y };
		XFillPolygon(display, d, gc, points, 1 + hexSides, Convex, CoordModePrevious);
	}
}

static void replayFigure(Drawable d, const Figure &figure)
{
	GC gc = penGCs[figure.pen];
	int first = figure.first, count = figure.count;
	switch (figure.kind) {
	case filledRectangles:
		XFillRectangles(display, d, gc, (XRectangle *)&scene.rectangles[first], count);
		break;
	case rectangleOutlines:
		XDrawRectangles(display, d, gc, (XRectangle *)&scene.rectangles[first], count);
		break;
	case lineSegments: XDrawSegments(display, d, gc, (XSegment *)&scene.segments[first], count); break;
	case filledDiscs: XFillArcs(display, d, gc, (XArc *)&scene.arcs[first], count); break;
	case discOutlines: XDrawArcs(display, d, gc, (XArc *)&scene.arcs[first], count); break;
	case iconFigure: copyIcon(d, gc, figure); break;
	case textRun: drawText(d, gc, figure); break;
	case filledHexes: fillHexes(d, gc, figure); break;
	}
}

void drawMap(Drawable drawable, const Subsector &subsector, const DisplayToggles &toggles,
             const BorderSegment *marked, int markedCount, const MapLook &look)
{
	buildMapScene(subsector, toggles, marked, markedCount, &scene, look);
	for (int i = 0; i < scene.figureCount; i++)
		replayFigure(drawable, scene.figures[i]);
	XFlush(display);
}
