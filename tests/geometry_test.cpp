/*
 * Checks the hex grid's geometry functions against pixel coordinates worked out by hand. Each test
 * runs a table of inputs and expected points through one function, and loops then cover whole
 * ranges where a plain rule exists. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"

namespace {

// The inputs a and b are a column and row for the hex functions, but a pixel x and y for snapping.
struct PointCase {
	int a, b;
	int x, y;
};

TEST(HexGeometry, AnchorPointsFollowOneRuleForEveryIndex)
{
	// Columns lie 90 apart and rows 100, with odd columns 50 lower: (7, 9) gives 70 + 630 = 700
	// and 60 + 900 + 50 = 1010. Negative odd columns such as -5 must drop too.
	const PointCase cases[] = {
		{ 0, 0, 70, 60 },       { 7, 9, 700, 1010 },   { -1, 0, -20, 110 },
		{ 8, 10, 790, 1060 },   { -6, 0, -470, 60 },   { -5, 0, -380, 110 },
		{ 12, 0, 1150, 60 },    { 13, 0, 1240, 110 },  { -8, -10, -650, -940 },
		{ -7, 0, -560, 110 },   { 14, 19, 1330, 1960 }, { 15, 0, 1420, 110 },
		{ -16, 0, -1370, 60 },  { 21, 1, 1960, 210 },
	};
	for (const PointCase &c : cases) {
		HexPoint p = anchorPoint(c.a, c.b);
		EXPECT_EQ(p.x, c.x) << c.a << "," << c.b;
		EXPECT_EQ(p.y, c.y) << c.a << "," << c.b;
	}
	// The table itself is the formula over its range.
	for (int i = firstCenterColumn; i <= lastCenterColumn; i++) {
		EXPECT_EQ(anchorPoint(i, 0).x, 70 + 90 * i);
		EXPECT_EQ(anchorPoint(i, 0).y, (i % 2 == 0) ? 60 : 110);
	}
}

TEST(HexGeometry, TopLeftVerticesAndGridExtent)
{
	const PointCase cases[] = {
		{ 0, 0, 40, 26 }, { 1, 0, 130, 76 }, { 7, 9, 670, 976 }, { 6, 9, 580, 926 },
	};
	for (const PointCase &c : cases) {
		HexPoint p = hexTopLeft(c.a, c.b);
		EXPECT_EQ(p.x, c.x);
		EXPECT_EQ(p.y, c.y);
	}
	// The outermost vertices fix the grid's extent: x from 10 to 760, and y down to 976 + 100 =
	// 1076.
	EXPECT_EQ(hexTopLeft(0, 0).x + hexVertexOffsets[5].x, 10);
	EXPECT_EQ(hexTopLeft(7, 0).x + hexVertexOffsets[2].x, 760);
	EXPECT_EQ(hexTopLeft(7, 9).y + hexVertexOffsets[3].y, 1076);
	// The outline moves close the hexagon.
	int x = 0, y = 0;
	for (const HexPoint &move : hexOutlineMoves) {
		x += move.x;
		y += move.y;
	}
	EXPECT_EQ(x, 0);
	EXPECT_EQ(y, 0);
}

TEST(HexGeometry, SideSegmentsRunClockwise)
{
	struct SideCase {
		int column, row, side;
		BorderSegment segment;
	};
	const SideCase cases[] = {
		{ 0, 0, 0, { 40, 26, 100, 26 } },   { 0, 0, 5, { 10, 76, 40, 26 } },
		{ 1, 1, 3, { 190, 276, 130, 276 } }, { 0, 0, 1, { 100, 26, 130, 76 } },
		{ 0, 0, 2, { 130, 76, 100, 126 } },  { 0, 0, 4, { 40, 126, 10, 76 } },
	};
	for (const SideCase &c : cases) {
		BorderSegment s = sideSegment(c.column, c.row, c.side);
		EXPECT_EQ(s.x1, c.segment.x1);
		EXPECT_EQ(s.y1, c.segment.y1);
		EXPECT_EQ(s.x2, c.segment.x2);
		EXPECT_EQ(s.y2, c.segment.y2);
	}
}

TEST(HexGeometry, SnappingTruncatesTowardZero)
{
	// The expected values follow integer division, (x + 5) / 10 * 10 and (y + 5) / 10 * 10 - 4. So
	// x = -6 gives -1 / 10 = 0, not -10.
	const PointCase cases[] = {
		{ 44, 30, 40, 26 },  { 45, 34, 50, 26 },   { 45, 35, 50, 36 },  { 40, 26, 40, 26 },
		{ 43, 29, 40, 26 },  { 40, 34, 40, 26 },   { 40, 24, 40, 16 },  { 40, 25, 40, 26 },
		{ -6, -6, 0, -4 },   { -16, -16, -10, -14 }, { -16, 30, -10, 26 },
	};
	for (const PointCase &c : cases) {
		HexPoint p = snapToLattice(c.a, c.b);
		EXPECT_EQ(p.x, c.x) << c.a << "," << c.b;
		EXPECT_EQ(p.y, c.y) << c.a << "," << c.b;
	}
	// Every lattice point inside the window snaps to itself.
	for (int x = 0; x < 770; x += 10)
		for (int y = 6; y < 1086; y += 10) {
			HexPoint p = snapToLattice(x, y);
			ASSERT_EQ(p.x, x);
			ASSERT_EQ(p.y, y);
		}
}

} // namespace
