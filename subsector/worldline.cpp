/*
 * Turns worlds, routes and border sides into the fixed-column lines that the reader takes, and
 * holds the starport codes and table capacities it checks against. A world line starts as all
 * blanks, has its fields laid over them, and is then trimmed.
 */
#include "subsector/worldline.h"

#include <cstdio>
#include <cstring>

const char starportCodes[] = "ABCDEFGHXY?";

// Rows are picked by table number, as hasRoom does, so their order must match the table constants.
const TableSize tableSizes[subsectorTables] = {
	/* what            capacity */
	{ "worlds",        maxWorlds },
	{ "routes",        maxRoutes },
	{ "border sides",  maxBorders },
};

int isLineKindMark(char first)
{
	return first == commentMark || first == titleMark || first == borderMark || first == routeMark;
}

void formatTableFull(int table, char *text)
{
	snprintf(text, tableFullRoom, " holds more than %d %s; the rest are ignored", tableSizes[table].capacity,
	         tableSizes[table].what);
}

static void put(char *line, int column, const char *text, int width)
{
	// Stopping at the terminator leaves the rest of a short field blank and keeps NULs out of the
	// line.
	int length = strnlen(text, width);
	memcpy(line + column, text, length);
}

int formatWorldLine(const World *world, char *line)
{
	memset(line, ' ', worldLineWidth);
	put(line, nameColumn, world->name, nameWidth);
	put(line, hexColumn, world->hexText, hexWidth);
	put(line, starportColumn, world->starport, 1);
	put(line, uwpColumn, world->uwp, uwpWidth);
	put(line, baseColumn, world->base, 1);
	// Halving drops an odd last character, so only whole two-letter codes are written.
	int codes = strnlen(world->tradeCodes, 2 * tradePlaces) / 2;
	for (int place = 0; place < codes; place++)
		put(line, tradeColumn + tradePitch * place, world->tradeCodes + 2 * place, 2);
	put(line, zoneColumn, world->zone, 1);
	line[gasGiantColumn] = world->gasGiants == unknownGasGiants ? ' ' : '0' + world->gasGiants % 10;
	put(line, allegianceColumn, world->allegiance, allegianceWidth);
	int length = worldLineWidth;
	// The reader pads lines again, so trailing blanks can go; an untrimmed line needs
	// worldLineWidth + 2 bytes.
	while (length > 0 && line[length - 1] == ' ')
		length--;
	line[length++] = '\n';
	line[length] = '\0';
	return length;
}

int formatRouteLine(HexNumber from, HexNumber to, int columnDirection, int rowDirection, char *line)
{
	return snprintf(line, routeLineWidth + 2, "%c%02d%02d %02d%02d %*d%*d\n", routeMark, from.column, from.row,
	                to.column, to.row, (int)directionWidth, columnDirection, (int)directionWidth, rowDirection);
}

int formatBorderLine(HexNumber hex, int side, char *line)
{
	return snprintf(line, borderLineWidth + 2, "%c%02d%02d %d\n", borderMark, hex.column, hex.row, side);
}
