// The map the run shows: the subsector read once at start-up, the label
// sets shown, and the borders the user marks on it.
#ifndef HXM_MAPSTATE_H
#define HXM_MAPSTATE_H

#include <cstdint>

#include "scene/pens.h"
#include "scene/scene.h"
#include "state/view.h"

extern Subsector subsector;

// The labels the map shows.
extern DisplayToggles displayToggles;

// The borders the user marks on the map, in map units, and where the latest
// marking began, which CLEAR BORDER cuts them back to.
struct Marking {
	BorderSegment markedBorders[maxBorders];
	int32_t markedBorderCount;
	int32_t clearMark;
};

extern Marking marking;

// How the map window shows the map.
extern View view;

// Whether a whole sector is shown, its subsectors in `sectorMap`; then
// `subsector` is unused (a dump writes the subsector at the window's centre)
// and marked borders are in the units of the sector's canvas.
extern int showsSector;
extern SectorMap sectorMap;
extern int shownSubsector;   // of sectorMap: the one shown first
// How a sector is drawn (-S); a subsector file is always drawn as hxm draws it.
extern const StyleRow *shownStyle;

#endif
