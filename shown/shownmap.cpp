// At 1:1 on a window of the map's size the map is drawn straight into the
// window, as it always was. Any other view is drawn into a frame pixmap of
// the window's size, kept until what is shown changes, and copied to the
// window, so that nothing flickers: at 1:1 by the X drawing of a pixmap of
// the whole map, at other scales by the cairo module.
#include "shown/shownmap.h"

#include "display/renderer.h"
#include "display/resources.h"
#include "display/scaled.h"
#include "dump/xwd.h"
#include "state/mapstate.h"
#include "state/options.h"
#include "state/sectorview.h"
#include "state/view.h"
#include "state/xstate.h"

namespace {
struct Frame {
	Pixmap pixmap;          // the window's picture
	int width, height;
	int current;            // shows the map as it is now
	Pixmap wholeMap;        // the map at 1:1, for views at that scale
	int wholeMapCurrent;
	GC copyGC;              // copies without graphics exposures
};
}  // namespace

static Frame frame;

// The scene of the scaled drawing, built afresh for each frame.
static Scene scaledScene;

static void drawMapInto(Drawable drawable)
{
	drawMap(drawable, subsector, displayToggles, marking.markedBorders, marking.markedBorderCount);
}

static void prepareFrame(void)
{
	if (!frame.copyGC) {
		XGCValues values;
		values.graphics_exposures = False;
		frame.copyGC = XCreateGC(display, mapWindow, GCGraphicsExposures, &values);
	}
	if (frame.pixmap && frame.width == view.windowWidth && frame.height == view.windowHeight)
		return;
	if (frame.pixmap)
		XFreePixmap(display, frame.pixmap);
	frame.width = view.windowWidth;
	frame.height = view.windowHeight;
	frame.pixmap = XCreatePixmap(display, mapWindow, frame.width, frame.height, screenDepth);
}

static void drawWholeMap(void)
{
	if (!frame.wholeMap)
		frame.wholeMap = XCreatePixmap(display, mapWindow, view.regionWidth, view.regionHeight, screenDepth);
	if (frame.wholeMapCurrent)
		return;
	XFillRectangle(display, frame.wholeMap, eraseGC, 0, 0, view.regionWidth, view.regionHeight);
	drawMapInto(frame.wholeMap);
	frame.wholeMapCurrent = 1;
}

// A sector's title is the subsector's at the window's centre, above the map.
static const char *buildScaledScene(void)
{
	if (!showsSector) {
		buildMapScene(subsector, displayToggles, marking.markedBorders, marking.markedBorderCount,
		              &scaledScene);
		return nullptr;
	}
	buildSectorScene(sectorMap, wholeSector, "", displayToggles, &scaledScene, marking.markedBorders,
	                 marking.markedBorderCount);
	return sectorMap.subsectors[centredSubsector(view)].title;
}

// A subsector's map at a scale the module cannot draw falls back to 1:1,
// which X draws.
static void drawFrame(void)
{
	XFillRectangle(display, frame.pixmap, eraseGC, 0, 0, frame.width, frame.height);
	if (view.scale != 1 || showsSector) {
		const char *title = buildScaledScene();
		if (drawScaledScene(frame.pixmap, frame.width, frame.height, scaledScene, view, title,
		                    options.programName) ||
		    showsSector)
			return;
		applyViewAction(&view, oneToOne);
	}
	drawWholeMap();
	XCopyArea(display, frame.wholeMap, frame.pixmap, frame.copyGC, 0, 0, view.regionWidth,
	          view.regionHeight, (int)-view.originX, (int)-view.originY);
}

void drawMapWindow(void)
{
	if (viewIsIdentity(view)) {
		drawMapInto(mapWindow);
		return;
	}
	prepareFrame();
	if (!frame.current)
		drawFrame();
	frame.current = 1;
	XCopyArea(display, frame.pixmap, mapWindow, frame.copyGC, 0, 0, frame.width, frame.height, 0, 0);
	XFlush(display);
}

void renderMapWindow(void)
{
	frame.current = frame.wholeMapCurrent = 0;
	if (viewIsIdentity(view))
		XClearWindow(display, mapWindow);
	drawMapWindow();
}

// Of a sector, the subsector at the window's centre, with the marked
// borders moved onto its map.
int dumpShownMap(void)
{
	if (!showsSector)
		return writeMapDump(options.programName, subsector, displayToggles, marking.markedBorders,
		                    marking.markedBorderCount);
	int index = centredSubsector(view), left, top;
	subsectorArea(index, &left, &top);
	BorderSegment marked[maxBorders];
	for (int i = 0; i < marking.markedBorderCount; i++) {
		const BorderSegment &s = marking.markedBorders[i];
		marked[i] = { int16_t(s.x1 - left), int16_t(s.y1 - top), int16_t(s.x2 - left), int16_t(s.y2 - top) };
	}
	return writeMapDump(options.programName, sectorMap.subsectors[index], displayToggles, marked,
	                    marking.markedBorderCount);
}

void resizeMapWindow(int width, int height)
{
	if (width == view.windowWidth && height == view.windowHeight)
		return;
	fitView(&view, width, height);
	frame.current = 0;
}

static void showChange(int changed)
{
	if (!changed)
		return;
	frame.current = 0;
	if (viewIsIdentity(view))
		XClearWindow(display, mapWindow);
	drawMapWindow();
}

void actOnView(int action) { showChange(showsSector ? moveInSector(&view, action) : applyViewAction(&view, action)); }

void zoomMapAt(int steps, int x, int y) { showChange(zoomAt(&view, steps, x, y)); }

void pickMapAt(int x, int y) { showChange(showsSector && pickSubsector(&view, x, y)); }

void dragMap(int dx, int dy) { showChange(panView(&view, dx, dy)); }
