/*
 * Turns requests about subsectors into changes of a View: an index becomes an area of the canvas,
 * which showArea or panView then brings to the window's centre. No current subsector is stored;
 * moves work it out from the map point at the window's centre, so a drag or zoom also changes
 * where the next step starts.
 */
#include "state/sectorview.h"

#include "scene/scene.h"

void showSubsector(View *view, int index)
{
	int left, top;
	subsectorArea(index, &left, &top);
	view->regionWidth = sectorRegionWidth;
	view->regionHeight = sectorRegionHeight;
	showArea(view, left, top, mapWidth, mapWindowHeight, 1);
}

int centredSubsector(const View &view)
{
	MapPoint centre = windowToMap(view, view.windowWidth / 2, view.windowHeight / 2);
	return subsectorAt(centre.x, centre.y);
}

// The subsector beside `index` in a direction of the sector's grid, or
// `index` itself at its edge.
static int besideSubsector(int index, int across, int down)
{
	// With 4 columns, index 7 is column 3 of row 1; a step across would give column 4, so 7 comes
	// back instead of 8.
	int column = index % sectorSubsectorColumns + across, row = index / sectorSubsectorColumns + down;
	if (column < 0 || column >= sectorSubsectorColumns || row < 0 || row >= sectorSubsectorRows)
		return index;
	return row * sectorSubsectorColumns + column;
}

// Keeps the scale: the subsector is centred as it is shown now.
static int centreSubsector(View *view, int index)
{
	int left, top;
	subsectorArea(index, &left, &top);
	MapPoint centre = windowToMap(*view, view->windowWidth / 2, view->windowHeight / 2);
	return panView(view, (int)((centre.x - left - mapWidth / 2.0) * view->scale),
	               (int)((centre.y - top - mapWindowHeight / 2.0) * view->scale));
}

int fitSubsector(View *view, int index)
{
	int left, top;
	subsectorArea(index, &left, &top);
	// The huge limit lets a small subsector grow past 1:1 to fill the window.
	return showArea(view, left, top, mapWidth, mapWindowHeight, 1e9);
}

static int showsManySubsectors(const View &view)
{
	// With a pitch of 400 units and a 1000 pixel window, this holds across at scales below 1.25.
	return view.scale * subsectorPitchX < view.windowWidth / 2 || view.scale * subsectorPitchY < view.windowHeight / 2;
}

int pickSubsector(View *view, int x, int y)
{
	MapPoint point = windowToMap(*view, x, y);
	return showsManySubsectors(*view) && fitSubsector(view, subsectorAt(point.x, point.y));
}

int moveInSector(View *view, int action)
{
	int index = centredSubsector(*view);
	switch (action) {
	case fitToWindow: return fitSubsector(view, index);
	// Index order runs on from one row to the next, unlike the four directions, and stops at
	// either end without wrapping.
	case previousSubsector: return index > 0 && centreSubsector(view, index - 1);
	case nextSubsector: return index < sceneSubsectors - 1 && centreSubsector(view, index + 1);
	case spinwardSubsector: return centreSubsector(view, besideSubsector(index, -1, 0));
	case trailingSubsector: return centreSubsector(view, besideSubsector(index, 1, 0));
	case corewardSubsector: return centreSubsector(view, besideSubsector(index, 0, -1));
	case rimwardSubsector: return centreSubsector(view, besideSubsector(index, 0, 1));
	case wholeSectorShown: return applyViewAction(view, fitToWindow);
	}
	return applyViewAction(view, action);
}
