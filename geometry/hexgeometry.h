// Where every hexagon lies in the map window, in pixels. Pure tables and
// functions that include nothing else of the program; points and segments
// have the layout of the X point and segment records.
#ifndef HXM_HEXGEOMETRY_H
#define HXM_HEXGEOMETRY_H

#include <cstdint>

struct HexPoint {
	int16_t x;
	int16_t y;
};

// Same layout as the X segment record, so a table goes to the server as is.
struct BorderSegment {
	int16_t x1;
	int16_t y1;
	int16_t x2;
	int16_t y2;
};

// The map: a title strip, the grid and its frame in mapWidth x mapHeight;
// the window adds a bottom margin that no dump holds.
enum { mapWidth = 770, mapHeight = 1080, mapWindowHeight = 1086 };

// The hex grid of one subsector and its pitch in the map window.
enum {
	gridColumns = 8,
	gridRows = 10,
	rowPitch = 100,
	mapYOffset = 16,
	firstCenterColumn = -6,
	lastCenterColumn = 13,
	hexSides = 6,
};

extern const HexPoint hexVertexOffsets[hexSides];
extern const HexPoint hexOutlineMoves[hexSides];

// A hex number's column (01-08) or row (01-10) as a 0-based index; other
// numbers wrap as (number - 1) rem 8 or rem 10, which takes 00 to -1.
int columnIndexOf(int number);
int rowIndexOf(int number);

// The hex across side `side` (0 top, clockwise to 5 upper left) of the hex
// at 0-based (column, row): even columns stand half a hex higher than odd
// ones, also beyond the grid, as the grid continues.
void hexAcross(int column, int row, int side, int *acrossColumn, int *acrossRow);

HexPoint anchorPoint(int column, int row);
HexPoint hexTopLeft(int column, int row);
BorderSegment sideSegment(int column, int row, int side);
HexPoint snapToLattice(int x, int y);

#endif
