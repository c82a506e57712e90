#include "geometry/hexgeometry.h"

// Anchor of the row-0 hex of columns -6 to 13: the pattern continues into the
// neighbouring subsectors, where route ends can lie.
static const HexPoint columnCenters[lastCenterColumn - firstCenterColumn + 1] = {
	{ -470,  60 }, { -380, 110 }, { -290,  60 }, { -200, 110 }, { -110,  60 },
	{  -20, 110 }, {   70,  60 }, {  160, 110 }, {  250,  60 }, {  340, 110 },
	{  430,  60 }, {  520, 110 }, {  610,  60 }, {  700, 110 }, {  790,  60 },
	{  880, 110 }, {  970,  60 }, { 1060, 110 }, { 1150,  60 }, { 1240, 110 },
};

// Vertex k relative to the top-left vertex; side k runs from vertex k to k + 1.
const HexPoint hexVertexOffsets[] = {
	{ 0, 0 }, { 60, 0 }, { 90, 50 }, { 60, 100 }, { 0, 100 }, { -30, 50 },
};

// Clockwise from the top-left vertex back to it, each move relative.
const HexPoint hexOutlineMoves[] = {
	{ 60, 0 }, { 30, 50 }, { -30, 50 }, { -60, 0 }, { -30, -50 }, { 30, -50 },
};

enum { columnPitch = 90 };

// The vertices across a hex, whose midpoint is its centre.
enum { rightVertex = 2, leftVertex = 5 };

// The marking lattice: points every latticeStep pixels.
enum { latticeStep = 10 };

int columnIndexOf(int number) { return (number - 1) % gridColumns; }
int rowIndexOf(int number) { return (number - 1) % gridRows; }

void hexAcross(int column, int row, int side, int *acrossColumn, int *acrossRow)
{
	static const int8_t steps[2][hexSides][2] = {
		{ { 0, -1 }, { 1, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 }, { -1, -1 } },
		{ { 0, -1 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 }, { -1, 0 } },
	};
	const int8_t *step = steps[column & 1][side];
	*acrossColumn = column + step[0];
	*acrossRow = row + step[1];
}

HexPoint anchorPoint(int column, int row)
{
	// Beyond the table, step by whole column pairs, which keeps the parity.
	int pairs = 0;
	if (column < firstCenterColumn)
		pairs = -((firstCenterColumn - column + 1) / 2);
	else if (column > lastCenterColumn)
		pairs = (column - lastCenterColumn + 1) / 2;
	const HexPoint &center = columnCenters[column - 2 * pairs - firstCenterColumn];
	return { int16_t(center.x + 2 * columnPitch * pairs),
	         int16_t(center.y + rowPitch * row) };
}

// The anchor is the hex's centre before mapYOffset.
HexPoint hexTopLeft(int column, int row)
{
	HexPoint center = anchorPoint(column, row);
	int halfX = (hexVertexOffsets[rightVertex].x + hexVertexOffsets[leftVertex].x) / 2;
	int halfY = (hexVertexOffsets[rightVertex].y + hexVertexOffsets[leftVertex].y) / 2;
	return { int16_t(center.x - halfX), int16_t(center.y - halfY + mapYOffset) };
}

BorderSegment sideSegment(int column, int row, int side)
{
	HexPoint origin = hexTopLeft(column, row);
	const HexPoint &from = hexVertexOffsets[side];
	const HexPoint &to = hexVertexOffsets[(side + 1) % hexSides];
	return { int16_t(origin.x + from.x), int16_t(origin.y + from.y),
	         int16_t(origin.x + to.x), int16_t(origin.y + to.y) };
}

// Rounds to the tens, then moves y up to the lattice row through the grid's
// top, so that every vertex of the grid is a lattice point.
HexPoint snapToLattice(int x, int y)
{
	int rowShift = hexTopLeft(0, 0).y % latticeStep - latticeStep;
	int half = latticeStep / 2;
	return { int16_t((x + half) / latticeStep * latticeStep),
	         int16_t((y + half) / latticeStep * latticeStep + rowShift) };
}
