#include "geometry/hexgeometry.h"

// Anchor of the row-0 hex of columns -6 to 13: the pattern continues into the
// neighbouring subsectors, where route ends can lie.
const HexPoint columnCenters[] = {
	{ -470,  60 }, { -380, 110 }, { -290,  60 }, { -200, 110 }, { -110,  60 },
	{  -20, 110 }, {   70,  60 }, {  160, 110 }, {  250,  60 }, {  340, 110 },
	{  430,  60 }, {  520, 110 }, {  610,  60 }, {  700, 110 }, {  790,  60 },
	{  880, 110 }, {  970,  60 }, { 1060, 110 }, { 1150,  60 }, { 1240, 110 },
};

// Top-left vertex of the row-0 hex of each column, before mapYOffset.
const HexPoint columnTopLefts[] = {
	{  40, 10 }, { 130, 60 }, { 220, 10 }, { 310, 60 },
	{ 400, 10 }, { 490, 60 }, { 580, 10 }, { 670, 60 },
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

HexPoint hexTopLeft(int column, int row)
{
	const HexPoint &top = columnTopLefts[column];
	return { top.x, int16_t(top.y + rowPitch * row + mapYOffset) };
}

BorderSegment sideSegment(int column, int row, int side)
{
	HexPoint origin = hexTopLeft(column, row);
	const HexPoint &from = hexVertexOffsets[side];
	const HexPoint &to = hexVertexOffsets[(side + 1) % hexSides];
	return { int16_t(origin.x + from.x), int16_t(origin.y + from.y),
	         int16_t(origin.x + to.x), int16_t(origin.y + to.y) };
}

HexPoint snapToLattice(int x, int y)
{
	return { int16_t((x + 5) / 10 * 10), int16_t((y + 5) / 10 * 10 - 4) };
}
