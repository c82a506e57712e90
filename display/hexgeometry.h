// Where every hexagon lies in the map window, in pixels. Pure tables and
// functions; points have the layout of the X point record.
#ifndef HXM_HEXGEOMETRY_H
#define HXM_HEXGEOMETRY_H

#include <cstdint>

#include "subsector/subsector.h"

struct HexPoint {
	int16_t x;
	int16_t y;
};

enum {
	rowPitch = 100,
	mapYOffset = 16,
	firstCenterColumn = -6,
	lastCenterColumn = 13,
	hexSides = 6,
};

extern const HexPoint columnCenters[lastCenterColumn - firstCenterColumn + 1];
extern const HexPoint columnTopLefts[gridColumns];
extern const HexPoint hexVertexOffsets[hexSides];
extern const HexPoint hexOutlineMoves[hexSides];

HexPoint anchorPoint(int column, int row);
HexPoint hexTopLeft(int column, int row);
BorderSegment sideSegment(int column, int row, int side);
HexPoint snapToLattice(int x, int y);

#endif
