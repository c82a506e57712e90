// What the map window shows: a region of the map, in map units, at a scale
// and from an origin. Zoom, pan and fit are worked out here, free of X;
// the window only draws what the view says.
#ifndef HXM_VIEW_H
#define HXM_VIEW_H

#include <cstdint>

// The region is the canvas its scene is built on (a subsector's map is
// mapWidth x mapWindowHeight). The map point (originX, originY) lies at the
// window's top-left corner; a map unit is `scale` window pixels.
struct View {
	int32_t regionWidth, regionHeight;   // map units
	int32_t windowWidth, windowHeight;   // pixels
	double scale;
	double originX, originY;
};

// What a key or the wheel asks of the view.
enum ViewAction {
	zoomIn, zoomOut, fitToWindow, oneToOne, panLeft, panRight, panUp, panDown,
	// Of a sector only:
	previousSubsector, nextSubsector, spinwardSubsector, trailingSubsector, corewardSubsector,
	rimwardSubsector, wholeSectorShown,
};

// A point of the map window, in map units, and back.
struct MapPoint {
	double x, y;
};

// The scale at which the whole region fits the window, aspect kept.
double fitScale(const View &view);
// The region fitted to a window of that size, centred.
void fitView(View *view, int windowWidth, int windowHeight);
// Applies `action` around the window's centre; returns 0 when nothing
// changed (a pan with nothing more to show, a zoom at its limit).
int applyViewAction(View *view, int action);
// Zooms by one step in (`steps` 1) or out (-1) keeping the map point under
// window pixel (x, y) in place.
int zoomAt(View *view, int steps, int x, int y);
// Moves what is shown by (dx, dy) window pixels, as dragging the map does.
int panView(View *view, int dx, int dy);

// Shows the area from (left, top), `width` x `height` map units, fitted to
// the window but at most at scale `largest`; centred.
int showArea(View *view, int left, int top, int width, int height, double largest);

// Whether two views show the same: the same scale, origin and window size.
int sameView(const View &a, const View &b);

// Whether the window shows the region at 1:1 exactly as it is, every
// window pixel one map unit from (0, 0): the window the region's size.
int viewIsIdentity(const View &view);

// The integer nearest to `value`, halves away from zero, as lround gives it;
// here, so that hxm needs no maths library for it.
long nearestInteger(double value);

MapPoint windowToMap(const View &view, int x, int y);
// The window pixel of a map point, rounded to the nearest.
void mapToWindow(const View &view, double x, double y, int *windowX, int *windowY);

// The size of a window that shows the whole region at the largest scale
// not above 1 that fits within `width` x `height` pixels.
void fittedWindowSize(int regionWidth, int regionHeight, int width, int height, int *fittedWidth,
                      int *fittedHeight);

#endif
