// Border marking: a modal loop of its own that chains snapped segments on the
// map window until pointer button 3, the window manager's close or a stop
// signal. Points snap to the lattice of the map, in map units, whatever the
// view; the rubber band is drawn in window pixels. Every other event is
// dropped; an exposure of the map and a new window size are noted, so the
// map is drawn once when marking ends.
#include "interaction/marking.h"

#include "display/resources.h"
#include "geometry/hexgeometry.h"
#include "shown/shownmap.h"
#include "state/mapstate.h"
#include "state/view.h"
#include "state/xstate.h"

namespace {
struct MarkingState {
	int started;
	int finished;
	int firstMotion;
	HexPoint startPoint;
	HexPoint endPoint;
};
}  // namespace

static void drawLine(GC gc, HexPoint from, HexPoint to)
{
	int x1, y1, x2, y2;
	mapToWindow(view, from.x, from.y, &x1, &y1);
	mapToWindow(view, to.x, to.y, &x2, &y2);
	XDrawLine(display, mapWindow, gc, x1, y1, x2, y2);
}

static HexPoint snappedPoint(int x, int y)
{
	MapPoint point = windowToMap(view, x, y);
	return snapToLattice((int)nearestInteger(point.x), (int)nearestInteger(point.y));
}

// At 1:1 the new segment is drawn over the rubber band in the border's
// pen; at other scales the map is drawn again with it, which also takes
// the rubber band away. A full table takes no more segments; button 3
// still ends the mode.
static void pressPoint(MarkingState *state, const XButtonEvent &press)
{
	if (state->started && marking.markedBorderCount < maxBorders) {
		marking.markedBorders[marking.markedBorderCount++] = {
			state->startPoint.x, state->startPoint.y, state->endPoint.x, state->endPoint.y };
		if (viewIsIdentity(view))
			drawLine(penGCs[borderPen], state->startPoint, state->endPoint);
		else {
			renderMapWindow();
			state->firstMotion = 1;
		}
	}
	if (state->started && press.button == Button3)
		state->finished = 1;
	state->started = 1;
	state->startPoint = state->endPoint = snappedPoint(press.x, press.y);
}

// The rubber band is drawn and removed by the same inversion (rubberGC).
static void movePointer(MarkingState *state, const XMotionEvent &motion)
{
	if (state->started && motion.window == mapWindow) {
		if (!state->firstMotion)
			drawLine(rubberGC, state->startPoint, state->endPoint);
		state->endPoint = snappedPoint(motion.x, motion.y);
		drawLine(rubberGC, state->startPoint, state->endPoint);
		state->firstMotion = 0;
	}
	XFlush(display);
}

// Only a new size counts: a window manager also says so of moves.
static void noteSize(const XConfigureEvent &configure, int *width, int *height)
{
	if (configure.window != mapWindow)
		return;
	if (configure.width != view.windowWidth || configure.height != view.windowHeight) {
		*width = configure.width;
		*height = configure.height;
	}
}

int markBorders(int *mapExposed, int *resizedWidth, int *resizedHeight)
{
	marking.clearMark = marking.markedBorderCount;
	MarkingState state = { 0, 0, 1, {}, {} };
	int closed = 0;
	*mapExposed = *resizedWidth = *resizedHeight = 0;
	while (!state.finished && !closed && nextEvent()) {
		if (currentEvent.type == ButtonPress && currentEvent.xbutton.window == mapWindow)
			pressPoint(&state, currentEvent.xbutton);
		else if (currentEvent.type == MotionNotify)
			movePointer(&state, currentEvent.xmotion);
		else if (currentEvent.type == Expose)
			*mapExposed |= currentEvent.xexpose.window == mapWindow;
		else if (currentEvent.type == ConfigureNotify)
			noteSize(currentEvent.xconfigure, resizedWidth, resizedHeight);
		else
			closed = isCloseRequest(&currentEvent);
	}
	return !closed && !stopRequested();
}
