// Where the top-level windows go, from the screen's top-left corner: the map
// at (windowMargin, windowMargin), the panel right of it at panelBesideX when
// the screen has room. Both have a border of windowBorder.
#ifndef HXM_PLACEMENT_H
#define HXM_PLACEMENT_H

#include "geometry/hexgeometry.h"

enum { windowMargin = 10, windowBorder = 1, panelBesideX = windowMargin + mapWidth + windowMargin };

#endif
