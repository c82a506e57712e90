/*
 * Keeps one relation between window and map: a pixel is a map point less the origin, times the
 * scale. Each operation that changes scale or origin ends in clampView, and most then compare the
 * result with a copy taken before, so a request that the limits undo reports no change. The
 * region's size must be set, and not zero, before a fit, which divides by it.
 */
#include "state/view.h"

#include <algorithm>
#include <cmath>

// Zoom goes by steps of the square root of 2, from a quarter of the fitted
// scale to four times 1:1.
static const double zoomStep = M_SQRT2;
static const double largestScale = 4;

double fitScale(const View &view)
{
	return std::min((double)view.windowWidth / view.regionWidth,
	                (double)view.windowHeight / view.regionHeight);
}

static double smallestScale(const View &view) { return fitScale(view) / 4; }

// Along one axis: centred when the region is shown whole, else kept within
// the region; on whole pixels, so that 1:1 stays pixel for pixel.
static double clampedOrigin(double origin, int region, int window, double scale)
{
	// A region of 800 in a window of 1000 at scale 1 gets origin -100, leaving equal bands on both
	// sides.
	double shown = window / scale;
	if (region * scale <= window)
		origin = (region - shown) / 2;
	else
		origin = std::max(0.0, std::min(origin, region - shown));
	// At scale 4 an origin of 10.3 is pixel 41.2, so it becomes 41 / 4 = 10.25.
	return nearestInteger(origin * scale) / scale;
}

static void clampView(View *view)
{
	view->originX = clampedOrigin(view->originX, view->regionWidth, view->windowWidth, view->scale);
	view->originY = clampedOrigin(view->originY, view->regionHeight, view->windowHeight, view->scale);
}

// Sets the scale keeping the map point under window pixel (x, y) there.
static int setScale(View *view, double scale, int x, int y)
{
	// Repeated steps of an irrational factor can miss 1 by a rounding error, and viewIsIdentity
	// tests for exactly 1.
	if (std::fabs(scale - 1) < 1e-9)
		scale = 1;
	View before = *view;
	// The anchor must be read before the scale changes: pixel 100 at origin 0 going from scale 1
	// to 2 gives origin 50. Clamping may still shift it near an edge.
	MapPoint anchor = windowToMap(*view, x, y);
	view->scale = scale;
	view->originX = anchor.x - x / scale;
	view->originY = anchor.y - y / scale;
	clampView(view);
	return !sameView(*view, before);
}

void fitView(View *view, int windowWidth, int windowHeight)
{
	view->windowWidth = windowWidth;
	view->windowHeight = windowHeight;
	view->scale = fitScale(*view);
	clampView(view);
}

int zoomAt(View *view, int steps, int x, int y)
{
	double scale = view->scale;
	for (int i = 0; i < steps; i++)
		scale *= zoomStep;
	for (int i = 0; i > steps; i--)
		scale /= zoomStep;
	// A fit can leave the scale outside the usual limits, so they stretch to include it; zooming
	// in at scale 6 stays at 6 instead of dropping to 4.
	double smallest = std::min(smallestScale(*view), view->scale);
	double largest = std::max(largestScale, view->scale);
	return setScale(view, std::max(smallest, std::min(scale, largest)), x, y);
}

int panView(View *view, int dx, int dy)
{
	View before = *view;
	view->originX -= dx / view->scale;
	view->originY -= dy / view->scale;
	clampView(view);
	return !sameView(*view, before);
}

int applyViewAction(View *view, int action)
{
	int centreX = view->windowWidth / 2, centreY = view->windowHeight / 2;
	int stepX = view->windowWidth / 10, stepY = view->windowHeight / 10;
	switch (action) {
	case zoomIn: return zoomAt(view, 1, centreX, centreY);
	case zoomOut: return zoomAt(view, -1, centreX, centreY);
	case fitToWindow: return setScale(view, fitScale(*view), centreX, centreY);
	case oneToOne: return setScale(view, 1, centreX, centreY);
	// Panning left passes a positive distance, because panView moves the content and so lowers the
	// origin.
	case panLeft: return panView(view, stepX, 0);
	case panRight: return panView(view, -stepX, 0);
	case panUp: return panView(view, 0, stepY);
	case panDown: return panView(view, 0, -stepY);
	default: return 0;
	}
}

int showArea(View *view, int left, int top, int width, int height, double largest)
{
	double scale = std::min(largest, std::min((double)view->windowWidth / width, (double)view->windowHeight / height));
	int centreX = view->windowWidth / 2, centreY = view->windowHeight / 2;
	View before = *view;
	view->scale = scale;
	view->originX = left + width / 2.0 - centreX / scale;
	view->originY = top + height / 2.0 - centreY / scale;
	clampView(view);
	return !sameView(*view, before);
}

int viewIsIdentity(const View &view)
{
	return view.scale == 1 && view.originX == 0 && view.originY == 0 &&
	       view.windowWidth == view.regionWidth && view.windowHeight == view.regionHeight;
}

int sameView(const View &a, const View &b)
{
	// The region is not compared, so a change of region alone counts as the same view.
	return a.scale == b.scale && a.originX == b.originX && a.originY == b.originY &&
	       a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight;
}

long nearestInteger(double value)
{
	// The cast drops the fraction toward zero, so negatives are rounded as positives: -2.5 becomes
	// -(long)3.0.
	return value < 0 ? -(long)(0.5 - value) : (long)(value + 0.5);
}

MapPoint windowToMap(const View &view, int x, int y)
{
	return { view.originX + x / view.scale, view.originY + y / view.scale };
}

void mapToWindow(const View &view, double x, double y, int *windowX, int *windowY)
{
	*windowX = (int)nearestInteger((x - view.originX) * view.scale);
	*windowY = (int)nearestInteger((y - view.originY) * view.scale);
}

void fittedWindowSize(int regionWidth, int regionHeight, int width, int height, int *fittedWidth,
                      int *fittedHeight)
{
	// A region of 800 x 600 in 400 x 450 takes the smaller ratio, 0.5, and gives 400 x 300.
	double scale = std::min(1.0, std::min((double)width / regionWidth, (double)height / regionHeight));
	*fittedWidth = (int)(regionWidth * scale);
	*fittedHeight = (int)(regionHeight * scale);
}
