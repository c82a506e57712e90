// Where the top-level windows go. Where the screen's work area holds the
// whole map at 1:1, the map sits at (windowMargin, windowMargin) and the
// panel right of it at panelBesideX when the screen has room, over the
// map's top-left corner otherwise; on a smaller screen the map window is as
// large as the area allows with the panel beside it, the map fitted to it.
// Both have a border of windowBorder.
#ifndef HXM_PLACEMENT_H
#define HXM_PLACEMENT_H

#include <cstdint>

#include "geometry/hexgeometry.h"

enum {
	windowMargin = 10,
	windowBorder = 1,
	panelWidth = 110,
	panelHeight = 180,
	panelBesideX = windowMargin + mapWidth + windowMargin,
	frameAllowance = 40,   // the title bar a window manager adds
};

// The part of the screen that windows may take, as the window manager says.
struct ScreenArea {
	int32_t x, y, width, height;
};

// A top-level window's place and size; a minimum size of 0 asks for none.
struct WindowPlace {
	int32_t x, y, width, height;
	int32_t minWidth, minHeight;
};

// The map window as it always was, which every print-only run makes.
const WindowPlace wholeMapPlace = { windowMargin, windowMargin, mapWidth, mapWindowHeight, 0, 0 };

WindowPlace placeMapWindow(const ScreenArea &area);
WindowPlace placePanel(const WindowPlace &map, const ScreenArea &area);

#endif
