#include "sector/sectorgeometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "geometry/hexgeometry.h"
#include "sector/text.h"

enum {
	subsectorsAcross = sectorColumns / gridColumns,
	// Wider perimeters are not what a file can hold; they give no sides.
	maxRegionSpan = 1024,
	// More than any real border needs; a file of gaps alone cannot make its
	// perimeters grow without bound.
	maxBridgeHexes = 4096,
};

// Odd columns (01, 03, ...) sit half a hex higher than even ones.

static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
static int floorMod(int a, int b) { return a - b * floorDiv(a, b); }

bool parseHex(const std::string &text, SectorHex &hex)
{
	if (text.size() != 4 || !allDigits(text))
		return false;
	hex.column = (text[0] - '0') * 10 + (text[1] - '0');
	hex.row = (text[2] - '0') * 10 + (text[3] - '0');
	return true;
}

std::string hexNumber(SectorHex hex)
{
	char text[16];
	snprintf(text, sizeof text, "%02d%02d", hex.column, hex.row);
	return text;
}

int subsectorOf(SectorHex hex)
{
	if (hex.column < 1 || hex.column > sectorColumns || hex.row < 1 || hex.row > sectorRows)
		return -1;
	return (hex.column - 1) / gridColumns + subsectorsAcross * ((hex.row - 1) / gridRows);
}

int subsectorOfLetter(int letter)
{
	return letter >= 'A' && letter < 'A' + subsectorCount ? letter - 'A' : -1;
}

SectorHex subsectorCorner(int subsector)
{
	return { subsector % subsectorsAcross * gridColumns + 1, subsector / subsectorsAcross * gridRows + 1 };
}

// Hex numbers count from 1, the grid's columns and rows from 0.
SectorHex neighbour(SectorHex hex, int side)
{
	SectorHex across;
	hexAcross(hex.column - 1, hex.row - 1, side, &across.column, &across.row);
	return { across.column + 1, across.row + 1 };
}

SectorHex classicRouteEnd(SectorHex start, SectorHex end, int dx, int dy)
{
	int across = floorDiv(start.column - 1, gridColumns) + dx;
	int down = floorDiv(start.row - 1, gridRows) + dy;
	return { across * gridColumns + floorMod(end.column - 1, gridColumns) + 1,
	         down * gridRows + floorMod(end.row - 1, gridRows) + 1 };
}

SectorHex offsetHex(SectorHex hex, int sectorOffsetX, int sectorOffsetY)
{
	return { hex.column + sectorColumns * sectorOffsetX, hex.row + sectorRows * sectorOffsetY };
}

bool clipRoute(SectorHex from, SectorHex to, int subsector, RouteEnds &out)
{
	if (subsector < 0 || subsector >= subsectorCount)
		return false;
	if (subsectorOf(from) != subsector)
		std::swap(from, to);
	if (subsectorOf(from) != subsector)
		return false;
	out.first = from;
	out.second = { floorMod(to.column - 1, sectorColumns) + 1, floorMod(to.row - 1, sectorRows) + 1 };
	SectorHex corner = subsectorCorner(subsector);
	out.dx = floorDiv(to.column - corner.column, gridColumns);
	out.dy = floorDiv(to.row - corner.row, gridRows);
	return true;
}

// Steps between two hexes: with odd columns half a hex higher, a hex's row
// less half its column (rounded up) makes the rows of axial coordinates.
static int hexDistance(SectorHex a, SectorHex b)
{
	int across = b.column - a.column;
	int down = (b.row - floorDiv(b.column + 1, 2)) - (a.row - floorDiv(a.column + 1, 2));
	return (std::abs(across) + std::abs(down) + std::abs(across + down)) / 2;
}

// The neighbour one step nearer `to`; of two, the one on the left of the
// way, which is outside a perimeter listed clockwise, so that the region
// keeps every hex the listing meant to enclose.
static SectorHex stepToward(SectorHex from, SectorHex to)
{
	bool nearer[hexSides];
	for (int side = 0; side < hexSides; side++)
		nearer[side] = hexDistance(neighbour(from, side), to) < hexDistance(from, to);
	int side = 0;
	while (!nearer[side] || nearer[(side + hexSides - 1) % hexSides])
		side++;
	return neighbour(from, side);
}

// The hexes between `from` and `to` on a shortest path.
static void appendPath(SectorHex from, SectorHex to, std::vector<SectorHex> &path)
{
	for (int left = hexDistance(from, to); left > 1; left--)
		path.push_back(from = stepToward(from, to));
}

std::vector<PerimeterGap> bridgeGaps(std::vector<SectorHex> &perimeter)
{
	std::vector<PerimeterGap> gaps;
	std::vector<SectorHex> bridged;
	size_t added = 0;
	for (size_t i = 0; i < perimeter.size(); i++) {
		SectorHex from = perimeter[i], to = perimeter[(i + 1) % perimeter.size()];
		bridged.push_back(from);
		int distance = hexDistance(from, to);
		if (distance <= 1 || (added += distance - 1) > maxBridgeHexes)
			continue;
		gaps.push_back({ from, to });
		appendPath(from, to, bridged);
	}
	if (!gaps.empty())
		perimeter = bridged;
	return gaps;
}

bool withinNextSubsector(const RouteEnds &ends)
{
	return ends.dx >= -1 && ends.dx <= 1 && ends.dy >= -1 && ends.dy <= 1;
}

// The perimeter's bounding box with a ring of outside hexes around it; each
// cell is open, on the perimeter, or reached from outside.
enum { openCell, perimeterCell, outsideCell };

namespace {
struct RegionGrid {
	int left, top, width, height;
	std::vector<char> cells;
};
}  // namespace

static char *cellAt(RegionGrid &grid, SectorHex hex)
{
	int x = hex.column - grid.left, y = hex.row - grid.top;
	if (x < 0 || y < 0 || x >= grid.width || y >= grid.height)
		return nullptr;
	return &grid.cells[y * grid.width + x];
}

static bool layOutGrid(const std::vector<SectorHex> &perimeter, RegionGrid &grid)
{
	int left = perimeter[0].column, right = left, top = perimeter[0].row, bottom = top;
	for (SectorHex hex : perimeter) {
		left = std::min(left, hex.column);
		right = std::max(right, hex.column);
		top = std::min(top, hex.row);
		bottom = std::max(bottom, hex.row);
	}
	if (right - left > maxRegionSpan || bottom - top > maxRegionSpan)
		return false;
	grid = { left - 1, top - 1, right - left + 3, bottom - top + 3, {} };
	grid.cells.assign(size_t(grid.width) * grid.height, openCell);
	for (SectorHex hex : perimeter)
		*cellAt(grid, hex) = perimeterCell;
	return true;
}

// Marks every cell reached from the grid's corner without crossing the perimeter.
static void fillOutside(RegionGrid &grid)
{
	std::vector<SectorHex> pending = { { grid.left, grid.top } };
	*cellAt(grid, pending[0]) = outsideCell;
	while (!pending.empty()) {
		SectorHex hex = pending.back();
		pending.pop_back();
		for (int side = 0; side < hexSides; side++) {
			SectorHex next = neighbour(hex, side);
			char *cell = cellAt(grid, next);
			if (cell && *cell == openCell) {
				*cell = outsideCell;
				pending.push_back(next);
			}
		}
	}
}

static bool inRegion(RegionGrid &grid, SectorHex hex)
{
	char *cell = cellAt(grid, hex);
	return cell && *cell != outsideCell;
}

// Calls `visit` with each hex of the sector that the region's grid holds:
// only those can be in the region or next to it. False for a perimeter that
// makes no region.
template <typename Visit>
static bool visitRegionGrid(const std::vector<SectorHex> &perimeter, Visit visit)
{
	RegionGrid grid;
	if (perimeter.empty() || !layOutGrid(perimeter, grid))
		return false;
	fillOutside(grid);
	int lastColumn = std::min<int>(sectorColumns, grid.left + grid.width - 1);
	int lastRow = std::min<int>(sectorRows, grid.top + grid.height - 1);
	for (int column = std::max(1, grid.left); column <= lastColumn; column++)
		for (int row = std::max(1, grid.top); row <= lastRow; row++)
			visit(grid, SectorHex{ column, row });
	return true;
}

std::vector<HexSide> regionBorderSides(const std::vector<SectorHex> &perimeter)
{
	std::vector<HexSide> sides;
	visitRegionGrid(perimeter, [&](RegionGrid &grid, SectorHex hex) {
		for (int side = 0; side < hexSides; side++) {
			SectorHex across = neighbour(hex, side);
			bool inside = inRegion(grid, hex);
			if (inside != inRegion(grid, across) && (inside || subsectorOf(across) != subsectorOf(hex)))
				sides.push_back({ hex, side });
		}
	});
	return sides;
}

std::vector<SectorHex> regionHexes(const std::vector<SectorHex> &perimeter)
{
	std::vector<SectorHex> hexes;
	visitRegionGrid(perimeter, [&](RegionGrid &grid, SectorHex hex) {
		if (inRegion(grid, hex))
			hexes.push_back(hex);
	});
	return hexes;
}

// A segment by the hex and side that hold it on their upper half: sides 3
// to 5 are sides 0 to 2 of the hex across.
static long segmentKey(HexSide side)
{
	if (side.side >= hexSides / 2) {
		side.hex = neighbour(side.hex, side.side);
		side.side -= hexSides / 2;
	}
	return (long(side.hex.column) * 0x10000 + side.hex.row) * hexSides + side.side;
}

void mergeSides(std::vector<HexSide> &sides, const std::vector<HexSide> &more)
{
	if (more.empty())
		return;
	std::unordered_set<long> known;
	for (HexSide have : sides)
		known.insert(segmentKey(have));
	for (HexSide side : more)
		if (known.insert(segmentKey(side)).second)
			sides.push_back(side);
}
