#include "scene/hexnumbers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

// A world's hex number: centred on its anchor, this far above it.
enum { hexNumberY = -20 };

static bool isHexNumber(const char *text)
{
	for (int i = 0; i < 4; i++)
		if (!std::isdigit(static_cast<unsigned char>(text[i])))
			return false;
	return true;
}

// The sector column and row before this subsector's first, from the first
// world whose number says it; 0 for a file numbered 0101 to 0810.
static void numberOrigin(const Subsector &subsector, int *column, int *row)
{
	*column = *row = 0;
	for (int i = 0; i < subsector.worldCount; i++) {
		const World &world = subsector.worlds[i];
		if (!isHexNumber(world.hexText))
			continue;
		int number = atoi(world.hexText);
		*column = std::max(0, number / 100 - 1 - world.column);
		*row = std::max(0, number % 100 - 1 - world.row);
		return;
	}
}

// Hex (column, row) of the subsector, counted from sector column and row
// (column0, row0): four digits.
static void formatNumber(char *text, int size, int column0, int row0, int column, int row)
{
	snprintf(text, size, "%02u%02u", unsigned(column0 + column + 1) % 100, unsigned(row0 + row + 1) % 100);
}

// Worlds off the grid keep their numbers.
static void numberWorlds(Subsector *subsector, int column0, int row0)
{
	for (int i = 0; i < subsector->worldCount; i++) {
		World &world = subsector->worlds[i];
		if (world.column >= 0 && world.column < gridColumns && world.row >= 0 && world.row < gridRows)
			formatNumber(world.hexText, sizeof world.hexText, column0, row0, world.column, world.row);
	}
}

void numberSubsector(Subsector *subsector, HexNumbering numbering)
{
	int column0 = 0, row0 = 0;
	if (numbering == numberedAsData)
		return;
	if (numbering == numberedBySector)
		numberOrigin(*subsector, &column0, &row0);
	numberWorlds(subsector, column0, row0);
}

void numberSector(SectorMap *map, HexNumbering numbering)
{
	if (numbering == numberedAsData)
		return;
	int bySector = numbering == numberedBySector;
	for (int index = 0; index < sceneSubsectors; index++) {
		int left = index % sectorSubsectorColumns * gridColumns, top = index / sectorSubsectorColumns * gridRows;
		numberWorlds(&map->subsectors[index], bySector ? left : 0, bySector ? top : 0);
	}
}

static void addNumber(Scene *scene, HexPoint anchor, const char *text)
{
	addText(scene, thinPen, normalText, centredOnX, anchor.x, anchor.y + hexNumberY, text, strlen(text));
}

namespace {
// The hexes of a subsector that hold a world.
struct TakenHexes {
	bool taken[gridColumns][gridRows] = {};
};
}  // namespace

static TakenHexes takenHexes(const Subsector &subsector)
{
	TakenHexes hexes;
	for (int i = 0; i < subsector.worldCount; i++) {
		const World &world = subsector.worlds[i];
		if (world.column >= 0 && world.column < gridColumns && world.row >= 0 && world.row < gridRows)
			hexes.taken[world.column][world.row] = true;
	}
	return hexes;
}

// The empty hexes of `subsector`, drawn from canvas column and row
// (left, top), numbered from sector column and row (column0, row0) on.
static void numberEmptyHexes(const Subsector &subsector, int left, int top, int column0, int row0, Scene *scene)
{
	TakenHexes hexes = takenHexes(subsector);
	for (int column = 0; column < gridColumns; column++)
		for (int row = 0; row < gridRows; row++) {
			if (hexes.taken[column][row])
				continue;
			char text[16];
			formatNumber(text, sizeof text, column0, row0, column, row);
			addNumber(scene, anchorPoint(left + column, top + row), text);
		}
}

void addHexNumbers(const Subsector &subsector, Scene *scene)
{
	int column0, row0;
	numberOrigin(subsector, &column0, &row0);
	numberEmptyHexes(subsector, 0, 0, column0, row0, scene);
}

void addSectorHexNumbers(const SectorMap &map, const SectorWindow &window, HexNumbering numbering, Scene *scene)
{
	int bySector = numbering != numberedBySubsector;
	for (int down = 0; down < window.down; down++)
		for (int across = 0; across < window.across; across++) {
			int column = window.left + across, row = window.top + down;
			numberEmptyHexes(map.subsectors[row * sectorSubsectorColumns + column], across * gridColumns,
			                 down * gridRows, bySector * column * gridColumns, bySector * row * gridRows, scene);
		}
}
