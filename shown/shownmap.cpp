// At 1:1 on a window of the map's size a subsector's map is drawn straight
// into the window, as it always was. Any other view is drawn into a
// picture of the window's size and copied to the window, so that nothing
// flickers: at 1:1 by the X drawing of a pixmap of the whole map, at other
// scales, and for a sector, by the cairo module. The pictures of the last
// two views are kept until what the map shows changes, so that going back
// and forth between two views (a subsector and the whole sector) draws each
// once; the scene is kept as long.
#include "shown/shownmap.h"

#include "display/renderer.h"
#include "display/resources.h"
#include "display/scaled.h"
#include "dump/xwd.h"
#include "scene/hexnumbers.h"
#include "state/mapstate.h"
#include "state/options.h"
#include "state/sectorview.h"
#include "state/view.h"
#include "state/xstate.h"

namespace {
struct Picture {
	Pixmap pixmap;
	int width, height;
	View shown;    // what it shows
	int current;   // shows the map as it is now
};

struct Frame {
	Picture pictures[2];
	int latest;             // the picture of the view shown
	Pixmap wholeMap;        // a subsector's map at 1:1, for views at that scale
	int wholeMapCurrent;
	int sceneCurrent;       // scaledScene holds the map as it is now
	GC copyGC;              // copies without graphics exposures
};
}  // namespace

static Frame frame;
static Scene scaledScene;

static void drawMapInto(Drawable drawable)
{
	drawMap(drawable, subsector, displayToggles, marking.markedBorders, marking.markedBorderCount);
}

// A picture of the window's size, its pixmap made anew when the size changed.
static void preparePicture(Picture *picture)
{
	if (!frame.copyGC) {
		XGCValues values;
		values.graphics_exposures = False;
		frame.copyGC = XCreateGC(display, mapWindow, GCGraphicsExposures, &values);
	}
	if (picture->pixmap && picture->width == view.windowWidth && picture->height == view.windowHeight)
		return;
	if (picture->pixmap)
		XFreePixmap(display, picture->pixmap);
	picture->width = view.windowWidth;
	picture->height = view.windowHeight;
	picture->pixmap = XCreatePixmap(display, mapWindow, picture->width, picture->height, screenDepth);
	picture->current = 0;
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

// A sector's polities named, in their colours where its style has them and
// no option gives all borders one colour (-bc, -bw), as hxm-print draws them.
static MapLook sectorLook(void)
{
	int coloured = shownStyle->colouredPolities && !options.blackAndWhite && !options.colors[border];
	return { coloured, 0, 1, shownStyle->dashedPolities, shownStyle->zones };
}

static void buildScaledScene(void)
{
	if (frame.sceneCurrent)
		return;
	if (showsSector) {
		buildSectorScene(sectorMap, wholeSector, "", displayToggles, &scaledScene, marking.markedBorders,
		                 marking.markedBorderCount, sectorLook());
		if (shownStyle->everyHexNumbered)
			addSectorHexNumbers(sectorMap, wholeSector, shownStyle->numbering, &scaledScene);
	} else
		buildMapScene(subsector, displayToggles, marking.markedBorders, marking.markedBorderCount,
		              &scaledScene);
	frame.sceneCurrent = 1;
}

// A sector's title is the subsector's at the window's centre, above the
// map. A subsector's map at a scale the module cannot draw falls back to
// 1:1, which X draws.
static void drawPicture(Picture *picture)
{
	XFillRectangle(display, picture->pixmap, eraseGC, 0, 0, picture->width, picture->height);
	if (view.scale != 1 || showsSector) {
		buildScaledScene();
		const char *title = showsSector ? sectorMap.subsectors[centredSubsector(view)].title : nullptr;
		if (drawScaledScene(picture->pixmap, picture->width, picture->height, scaledScene, view, title,
		                    options.programName) ||
		    showsSector)
			return;
		applyViewAction(&view, oneToOne);
	}
	drawWholeMap();
	XCopyArea(display, frame.wholeMap, picture->pixmap, frame.copyGC, 0, 0, view.regionWidth,
	          view.regionHeight, (int)-view.originX, (int)-view.originY);
}

// The picture of the view, kept or drawn into the older one.
static Picture *viewPicture(void)
{
	Picture *latest = &frame.pictures[frame.latest], *other = &frame.pictures[1 - frame.latest];
	if (latest->current && sameView(latest->shown, view))
		return latest;
	frame.latest = 1 - frame.latest;
	if (other->current && sameView(other->shown, view))
		return other;
	preparePicture(other);
	drawPicture(other);
	other->shown = view;
	other->current = 1;
	return other;
}

void drawMapWindow(void)
{
	if (viewIsIdentity(view)) {
		drawMapInto(mapWindow);
		return;
	}
	Picture *picture = viewPicture();
	XCopyArea(display, picture->pixmap, mapWindow, frame.copyGC, 0, 0, picture->width, picture->height, 0, 0);
	XFlush(display);
}

void renderMapWindow(void)
{
	frame.pictures[0].current = frame.pictures[1].current = 0;
	frame.wholeMapCurrent = frame.sceneCurrent = 0;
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
	                    marking.markedBorderCount, sectorLook());
}

// A sector's subsector at the centre stays there, fitted to the new size.
void resizeMapWindow(int width, int height)
{
	if (width == view.windowWidth && height == view.windowHeight)
		return;
	int centred = showsSector ? centredSubsector(view) : 0;
	fitView(&view, width, height);
	if (showsSector)
		fitSubsector(&view, centred);
}

static void showChange(int changed)
{
	if (!changed)
		return;
	if (viewIsIdentity(view))
		XClearWindow(display, mapWindow);
	drawMapWindow();
}

void actOnView(int action) { showChange(showsSector ? moveInSector(&view, action) : applyViewAction(&view, action)); }

void zoomMapAt(int steps, int x, int y) { showChange(zoomAt(&view, steps, x, y)); }

void pickMapAt(int x, int y) { showChange(showsSector && pickSubsector(&view, x, y)); }

void dragMap(int dx, int dy) { showChange(panView(&view, dx, dy)); }
