#ifndef HXM_MARKING_H
#define HXM_MARKING_H

#include <cstdint>

#include "subsector/subsector.h"

// The borders the user marks on the map, and where the latest marking began,
// which CLEAR BORDER cuts them back to.
struct Marking {
	BorderSegment markedBorders[maxBorders];
	int32_t markedBorderCount;
	int32_t clearMark;
};

extern Marking marking;

// Returns 0 when the program is to end: the window manager's close or a stop
// signal came during marking. Sets *mapExposed when an exposure of the map
// window was dropped meanwhile, which leaves a part of it blank.
int markBorders(int *mapExposed);

#endif
