/*
 * Chooses between the full-size map window and one shrunk to the work area, then puts the panel
 * beside or over whichever resulted, so placePanel needs the place that placeMapWindow returned.
 */
#include "state/placement.h"

#include "state/view.h"

static int holdsWholeMap(const ScreenArea &area)
{
	return area.height - frameAllowance >= mapWindowHeight &&
	       area.width >= windowMargin + mapWidth + 2 * windowBorder;
}

// Room for the map, its margins, the panel beside it, and the borders.
WindowPlace placeMapWindow(const ScreenArea &area)
{
	if (holdsWholeMap(area))
		return wholeMapPlace;
	int width = area.width - 2 * windowMargin - panelWidth - 2 * windowBorder;
	int height = area.height - frameAllowance - windowMargin - 2 * windowBorder;
	WindowPlace place = { area.x + windowMargin, area.y + windowMargin, 0, 0, mapWidth / 4,
	                      mapWindowHeight / 4 };
	fittedWindowSize(mapWidth, mapWindowHeight, width, height, &place.width, &place.height);
	return place;
}

WindowPlace placePanel(const WindowPlace &map, const ScreenArea &area)
{
	int besideX = map.x + map.width + windowMargin;
	// A map at x 10 and w wide needs the area's right edge at w + 132 or beyond.
	int room = area.x + area.width >= besideX + panelWidth + 2 * windowBorder;
	return { room ? besideX : map.x, map.y, panelWidth, panelHeight, 0, 0 };
}
