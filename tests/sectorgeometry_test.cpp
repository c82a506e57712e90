// Sector geometry: hex numbers, neighbours checked against the hexes hxm
// draws, route ends for one subsector, and the sides around bordered regions.
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"
#include "sector/sectorgeometry.h"

namespace {

SectorHex hexOf(const char *text)
{
	SectorHex hex = { -99, -99 };
	EXPECT_TRUE(parseHex(text, hex)) << text;
	return hex;
}

std::vector<SectorHex> hexesOf(std::initializer_list<const char *> texts)
{
	std::vector<SectorHex> hexes;
	for (const char *text : texts)
		hexes.push_back(hexOf(text));
	return hexes;
}

std::pair<int, int> key(SectorHex hex) { return { hex.column, hex.row }; }

TEST(SectorGeometry, HexNumbersAndSubsectors)
{
	SectorHex hex;
	ASSERT_TRUE(parseHex("3240", hex));
	EXPECT_EQ(key(hex), std::make_pair(32, 40));
	ASSERT_TRUE(parseHex("0000", hex));
	EXPECT_EQ(key(hex), std::make_pair(0, 0));
	for (const char *bad : { "", "101", "01012", "01a1", " 101", "0101 ", "-101" })
		EXPECT_FALSE(parseHex(bad, hex)) << '"' << bad << '"';

	const struct { int column, row, subsector; } cases[] = {
		{ 1, 1, 0 },    { 8, 10, 0 },  { 9, 1, 1 },   { 32, 1, 3 },  { 1, 11, 4 },  { 17, 11, 6 },
		{ 32, 40, 15 }, { 0, 1, -1 },  { 33, 1, -1 }, { 1, 0, -1 },  { 1, 41, -1 }, { -8, -3, -1 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(subsectorOf({ c.column, c.row }), c.subsector) << c.column << "," << c.row;
}

// Side `side` of the hex whose anchor is at column and row index, drawn as
// hxm draws it; the anchor table reaches into the neighbouring subsectors.
BorderSegment segmentAround(int column, int row, int side)
{
	HexPoint anchor = anchorPoint(column, row);
	int left = anchor.x - 30, top = anchor.y - 50 + mapYOffset;
	const HexPoint &from = hexVertexOffsets[side], &to = hexVertexOffsets[(side + 1) % hexSides];
	return { int16_t(left + from.x), int16_t(top + from.y), int16_t(left + to.x), int16_t(top + to.y) };
}

TEST(SectorGeometry, NeighboursShareTheSideHxmDraws)
{
	for (int subsector = 0; subsector < 16; subsector++) {
		int firstColumn = subsector % 4 * 8 + 1, firstRow = subsector / 4 * 10 + 1;
		for (int column = 0; column < 8; column++)
			for (int row = 0; row < 10; row++)
				for (int side = 0; side < hexSides; side++) {
					SectorHex hex = { firstColumn + column, firstRow + row };
					SectorHex across = neighbour(hex, side);
					int opposite = (side + 3) % hexSides;
					BorderSegment mine = sideSegment(column, row, side);
					BorderSegment theirs = segmentAround(across.column - firstColumn, across.row - firstRow, opposite);
					ASSERT_TRUE(mine.x1 == theirs.x2 && mine.y1 == theirs.y2 && mine.x2 == theirs.x1 && mine.y2 == theirs.y1)
						<< "hex " << hex.column << "," << hex.row << " side " << side;
					SectorHex back = neighbour(across, opposite);
					ASSERT_EQ(key(back), key(hex));
				}
	}
	// Beyond the sector the columns keep alternating.
	EXPECT_EQ(key(neighbour(hexOf("0101"), 5)), std::make_pair(0, 0));
	EXPECT_EQ(key(neighbour(hexOf("0101"), 4)), std::make_pair(0, 1));
	EXPECT_EQ(key(neighbour(hexOf("0040"), 2)), std::make_pair(1, 41));
	EXPECT_EQ(key(neighbour({ -1, 5 }, 1)), std::make_pair(0, 4));
}

TEST(SectorGeometry, ClassicRouteEnds)
{
	const struct { const char *start, *end; int dx, dy, column, row; } cases[] = {
		{ "2401", "2439", 0, -1, 24, -1 },   // 2439 of the sector above
		{ "2401", "0809", 0, -1, 24, -1 },   // the end written by its place in its subsector
		{ "0801", "0101", 1, 0, 9, 1 },
		{ "0101", "0810", -1, -1, 0, 0 },
		{ "3240", "0101", 1, 1, 33, 41 },
		{ "1715", "1715", 0, 0, 17, 15 },
		{ "1715", "2013", 0, 0, 20, 13 },
	};
	for (const auto &c : cases) {
		SectorHex end = classicRouteEnd(hexOf(c.start), hexOf(c.end), c.dx, c.dy);
		EXPECT_EQ(key(end), std::make_pair(c.column, c.row)) << c.start << " " << c.end;
	}
	EXPECT_EQ(key(offsetHex(hexOf("3240"), -1, -1)), std::make_pair(0, 0));
	EXPECT_EQ(key(offsetHex(hexOf("0101"), 1, 1)), std::make_pair(33, 41));
	EXPECT_EQ(key(offsetHex(hexOf("1710"), 0, 0)), std::make_pair(17, 10));
}

TEST(SectorGeometry, RoutesThatTouchTheSubsector)
{
	const struct {
		SectorHex from, to;
		int subsector;
		const char *first, *second;
		int dx, dy;
	} kept[] = {
		{ hexOf("0102"), hexOf("0201"), 0, "0102", "0201", 0, 0 },    // both inside
		{ hexOf("0901"), hexOf("0801"), 0, "0801", "0901", 1, 0 },    // start outside
		{ hexOf("0801"), hexOf("0901"), 1, "0901", "0801", -1, 0 },   // seen from the other side
		{ hexOf("0101"), { 0, 0 }, 0, "0101", "3240", -1, -1 },       // end in the sector up left
		{ hexOf("2401"), { 24, -1 }, 2, "2401", "2439", 0, -1 },
		{ { 33, 5 }, hexOf("3205"), 3, "3205", "0105", 1, 0 },
		{ hexOf("1720"), hexOf("1621"), 6, "1720", "1621", -1, 1 },
	};
	for (const auto &c : kept) {
		RouteEnds ends = { { -99, -99 }, { -99, -99 }, -99, -99 };
		ASSERT_TRUE(clipRoute(c.from, c.to, c.subsector, ends)) << c.first;
		EXPECT_EQ(key(ends.first), key(hexOf(c.first)));
		EXPECT_EQ(key(ends.second), key(hexOf(c.second))) << c.first;
		EXPECT_EQ(ends.dx, c.dx) << c.first;
		EXPECT_EQ(ends.dy, c.dy) << c.first;
	}
	const struct { SectorHex from, to; int subsector; } dropped[] = {
		{ hexOf("0901"), hexOf("1001"), 0 }, { { 0, 0 }, { 0, 1 }, 0 },
		{ { 0, 0 }, { 0, 1 }, -1 },         { hexOf("3240"), hexOf("3239"), 16 },
	};
	for (const auto &c : dropped) {
		RouteEnds ends;
		EXPECT_FALSE(clipRoute(c.from, c.to, c.subsector, ends)) << c.from.column << "," << c.from.row;
	}
}

struct Side {
	const char *hex;
	int side;
};

// The sides of the region that subsector's file holds, in their order.
std::vector<HexSide> sidesIn(const std::vector<SectorHex> &perimeter, int subsector)
{
	std::vector<HexSide> sides;
	for (const HexSide &side : regionBorderSides(perimeter))
		if (subsectorOf(side.hex) == subsector)
			sides.push_back(side);
	return sides;
}

void expectSides(const std::vector<HexSide> &sides, std::initializer_list<Side> expected)
{
	ASSERT_EQ(sides.size(), expected.size());
	size_t i = 0;
	for (const Side &side : expected) {
		EXPECT_EQ(key(sides[i].hex), key(hexOf(side.hex))) << "at " << i;
		EXPECT_EQ(sides[i].side, side.side) << "at " << i;
		i++;
	}
}

TEST(SectorGeometry, SidesAroundSmallRegions)
{
	expectSides(sidesIn(hexesOf({ "0503" }), 0),
	            { { "0503", 0 }, { "0503", 1 }, { "0503", 2 }, { "0503", 3 }, { "0503", 4 }, { "0503", 5 } });
	EXPECT_TRUE(sidesIn(hexesOf({ "0503" }), 1).empty());
	// Doubling back adds nothing.
	expectSides(sidesIn(hexesOf({ "2001", "2101", "2001" }), 2),
	            { { "2001", 0 }, { "2001", 2 }, { "2001", 3 }, { "2001", 4 }, { "2001", 5 },
	              { "2101", 0 }, { "2101", 1 }, { "2101", 2 }, { "2101", 3 }, { "2101", 5 } });
	// Hexes of the sector above are part of the region, never written; the
	// side 0301 shares with 0200 is written for 0301.
	expectSides(sidesIn(hexesOf({ "0100", "0200", "0201", "0101", "0100" }), 0),
	            { { "0101", 3 }, { "0101", 4 }, { "0101", 5 },
	              { "0201", 1 }, { "0201", 2 }, { "0201", 3 }, { "0201", 4 }, { "0301", 5 } });
}

TEST(SectorGeometry, RegionAcrossTwoSubsectors)
{
	std::vector<SectorHex> square = hexesOf({ "0801", "0901", "0902", "0802", "0801" });
	expectSides(sidesIn(square, 0),
	            { { "0801", 0 }, { "0801", 4 }, { "0801", 5 },
	              { "0802", 2 }, { "0802", 3 }, { "0802", 4 }, { "0802", 5 } });
	expectSides(sidesIn(square, 1),
	            { { "0901", 0 }, { "0901", 1 }, { "0901", 2 }, { "0901", 5 },
	              { "0902", 1 }, { "0902", 2 }, { "0902", 3 }, { "0903", 5 } });
	// A region just across the edge: its sides are written for the hexes of
	// the chosen subsector they face.
	expectSides(sidesIn(hexesOf({ "0902" }), 0), { { "0801", 2 }, { "0802", 1 } });
}

// The sides of a region given hex by hex, as the definition says.
std::set<std::pair<std::pair<int, int>, int>> sidesOfRegion(const std::set<std::pair<int, int>> &region, int subsector)
{
	std::set<std::pair<std::pair<int, int>, int>> sides;
	for (int column = 1; column <= 32; column++)
		for (int row = 1; row <= 40; row++)
			for (int side = 0; side < hexSides; side++) {
				SectorHex hex = { column, row }, across = neighbour(hex, side);
				int inside = region.count(key(hex)), outside = !region.count(key(across));
				if (subsectorOf(hex) == subsector && inside && outside)
					sides.insert({ key(hex), side });
			}
	return sides;
}

std::set<std::pair<std::pair<int, int>, int>> asSet(const std::vector<HexSide> &sides)
{
	std::set<std::pair<std::pair<int, int>, int>> set;
	for (const HexSide &side : sides)
		EXPECT_TRUE(set.insert({ key(side.hex), side.side }).second) << "twice: " << side.hex.column << "," << side.hex.row;
	return set;
}

TEST(SectorGeometry, EnclosedHexesBelongToTheRegion)
{
	// A ring around 0505, and the whole sector traced along its edge.
	std::vector<SectorHex> ring = hexesOf({ "0404", "0504", "0604", "0605", "0506", "0405", "0404" });
	std::set<std::pair<int, int>> flower = { { 5, 5 } };
	for (SectorHex hex : ring)
		flower.insert(key(hex));
	std::vector<HexSide> sides = sidesIn(ring, 0);
	EXPECT_EQ(sides.size(), 18u);
	EXPECT_EQ(asSet(sides), sidesOfRegion(flower, 0));

	std::vector<SectorHex> edge;
	std::set<std::pair<int, int>> sector;
	for (int column = 1; column <= 32; column++)
		edge.push_back({ column, 1 });
	for (int row = 2; row <= 40; row++)
		edge.push_back({ 32, row });
	for (int column = 31; column >= 1; column--)
		edge.push_back({ column, 40 });
	for (int row = 39; row >= 1; row--)
		edge.push_back({ 1, row });
	for (int column = 1; column <= 32; column++)
		for (int row = 1; row <= 40; row++)
			sector.insert({ column, row });
	for (int subsector : { 0, 5, 15 })
		EXPECT_EQ(asSet(sidesIn(edge, subsector)), sidesOfRegion(sector, subsector)) << subsector;
	EXPECT_TRUE(sidesIn(edge, 5).empty());
}

TEST(SectorGeometry, MergingKeepsEachSegmentOnce)
{
	std::vector<HexSide> sides = sidesIn(hexesOf({ "0801" }), 0);
	mergeSides(sides, sidesIn(hexesOf({ "0902" }), 0));   // 0801 side 2 again
	mergeSides(sides, sidesIn(hexesOf({ "0802" }), 0));   // 0801 side 3 from below
	expectSides(sides, { { "0801", 0 }, { "0801", 1 }, { "0801", 2 }, { "0801", 3 }, { "0801", 4 }, { "0801", 5 },
	                     { "0802", 1 }, { "0802", 2 }, { "0802", 3 }, { "0802", 4 }, { "0802", 5 } });
}

bool adjacent(SectorHex a, SectorHex b)
{
	for (int side = 0; side < hexSides; side++)
		if (key(neighbour(a, side)) == key(b))
			return true;
	return false;
}

// Each gap, the one back to the first hex too, filled along a shortest path
// that keeps outside a clockwise perimeter, so the region is what was meant.
TEST(SectorGeometry, PerimeterGapsBridged)
{
	std::vector<SectorHex> closed = hexesOf({ "0404", "0504", "0604", "0605", "0506", "0405", "0404" });
	std::vector<SectorHex> same = closed;
	EXPECT_TRUE(bridgeGaps(same).empty());
	EXPECT_EQ(same.size(), closed.size());

	std::vector<SectorHex> gapped = hexesOf({ "0404", "0504", "0604", "0506", "0404" });
	std::vector<PerimeterGap> gaps = bridgeGaps(gapped);
	ASSERT_EQ(gaps.size(), 2u);
	EXPECT_EQ(key(gaps[0].from), key(hexOf("0604")));
	EXPECT_EQ(key(gaps[0].to), key(hexOf("0506")));
	EXPECT_EQ(key(gaps[1].from), key(hexOf("0506")));
	EXPECT_EQ(key(gaps[1].to), key(hexOf("0404")));
	EXPECT_EQ(asSet(sidesIn(gapped, 0)), asSet(sidesIn(closed, 0)));

	// Long gaps, in each direction, and a perimeter that does not come back
	// to its first hex: every step is to a neighbour, and no longer than needed.
	const struct {
		std::initializer_list<const char *> perimeter;
		size_t bridgedSize;
	} cases[] = {
		{ { "0101", "0801" }, 14 },          // 7 steps there, 7 back
		{ { "0810", "0101" }, 26 },          // 7 columns and 6 more rows: 13 each way
		{ { "0203", "0207", "0503" }, 13 },  // 4, 6 and 3 steps
		{ { "3240", "3301" }, 80 },          // 40 each way, to the top of the sector on the right
	};
	for (const auto &c : cases) {
		std::vector<SectorHex> perimeter = hexesOf(c.perimeter);
		EXPECT_FALSE(bridgeGaps(perimeter).empty());
		EXPECT_EQ(perimeter.size(), c.bridgedSize) << *c.perimeter.begin();
		for (size_t i = 0; i < perimeter.size(); i++)
			EXPECT_TRUE(adjacent(perimeter[i], perimeter[(i + 1) % perimeter.size()])) << *c.perimeter.begin() << " at " << i;
	}

	// A hostile listing of gaps alone grows by a few thousand hexes, no more:
	// 27 of its gaps of 147 hexes.
	std::vector<SectorHex> hostile;
	for (int i = 0; i < 1000; i++)
		hostile.push_back(i % 2 ? SectorHex{ 99, 99 } : SectorHex{ 0, 0 });
	EXPECT_FALSE(bridgeGaps(hostile).empty());
	EXPECT_EQ(hostile.size(), 1000u + 27 * 147);
	EXPECT_LE(hostile.size(), 1000u + 4096u);
}

} // namespace
