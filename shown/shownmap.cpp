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

// A scale the module cannot draw falls back to 1:1, which X draws.
static void drawFrame(void)
{
	XFillRectangle(display, frame.pixmap, eraseGC, 0, 0, frame.width, frame.height);
	if (view.scale != 1) {
		buildMapScene(subsector, displayToggles, marking.markedBorders, marking.markedBorderCount,
		              &scaledScene);
		if (drawScaledScene(frame.pixmap, frame.width, frame.height, scaledScene, view, options.programName))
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

int dumpShownMap(void)
{
	return writeMapDump(options.programName, subsector, displayToggles, marking.markedBorders,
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

void actOnView(int action) { showChange(applyViewAction(&view, action)); }

void zoomMapAt(int steps, int x, int y) { showChange(zoomAt(&view, steps, x, y)); }

void dragMap(int dx, int dy) { showChange(panView(&view, dx, dy)); }
