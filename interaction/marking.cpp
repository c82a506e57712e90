// Border marking: a modal loop of its own that chains snapped segments on the
// map window until pointer button 3, the window manager's close or a stop
// signal. Every other event is dropped; an exposure of the map is noted, so
// the map is drawn once when marking ends.
#include "interaction/marking.h"

#include "display/resources.h"
#include "geometry/hexgeometry.h"
#include "state/xstate.h"

Marking marking;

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
	XDrawLine(display, mapWindow, gc, from.x, from.y, to.x, to.y);
}

// A full table takes no more segments; button 3 still ends the mode.
static void pressPoint(MarkingState *state, const XButtonEvent &press)
{
	if (state->started && marking.markedBorderCount < maxBorders) {
		drawLine(borderGC, state->startPoint, state->endPoint);
		marking.markedBorders[marking.markedBorderCount++] = {
			state->startPoint.x, state->startPoint.y, state->endPoint.x, state->endPoint.y };
	}
	if (state->started && press.button == Button3)
		state->finished = 1;
	state->started = 1;
	state->startPoint = state->endPoint = snapToLattice(press.x, press.y);
}

// The rubber band is drawn and removed by the same inversion (rubberGC).
static void movePointer(MarkingState *state, const XMotionEvent &motion)
{
	if (state->started && motion.window == mapWindow) {
		if (!state->firstMotion)
			drawLine(rubberGC, state->startPoint, state->endPoint);
		state->endPoint = snapToLattice(motion.x, motion.y);
		drawLine(rubberGC, state->startPoint, state->endPoint);
		state->firstMotion = 0;
	}
	XFlush(display);
}

int markBorders(int *mapExposed)
{
	marking.clearMark = marking.markedBorderCount;
	MarkingState state = { 0, 0, 1, {}, {} };
	int closed = 0;
	*mapExposed = 0;
	while (!state.finished && !closed && nextEvent()) {
		if (currentEvent.type == ButtonPress && currentEvent.xbutton.window == mapWindow)
			pressPoint(&state, currentEvent.xbutton);
		else if (currentEvent.type == MotionNotify)
			movePointer(&state, currentEvent.xmotion);
		else if (currentEvent.type == Expose)
			*mapExposed |= currentEvent.xexpose.window == mapWindow;
		else
			closed = isCloseRequest(&currentEvent);
	}
	return !closed && !stopRequested();
}
