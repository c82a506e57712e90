// Where each field of a world, route and border line stands, shared by the
// reader and by the programs that write such lines.
#ifndef HXM_WORLDLINE_H
#define HXM_WORLDLINE_H

#include "subsector/subsector.h"

// A reader keeps the first lineCapacity characters of a line, its end
// included; the rest is dropped.
enum { lineCapacity = 80 };

// The first character of a line tells its kind; a line that begins with any
// other is a world line, so no world's name may begin with one of these.
enum { commentMark = '#', titleMark = '@', borderMark = '^', routeMark = '$' };

int isLineKindMark(char first);

// The tables of a subsector: what messages call their entries and how many
// they hold.
enum SubsectorTable { worldTable, routeTable, borderTable, subsectorTables };

struct TableSize {
	const char *what;
	int capacity;
};

extern const TableSize tableSizes[subsectorTables];

// What a message says after the input's name when `table` is given more than
// it holds: " holds more than 80 worlds; the rest are ignored". `text` has
// room for tableFullRoom characters.
enum { tableFullRoom = 64 };

void formatTableFull(int table, char *text);

enum {
	nameColumn = 0, nameWidth = 13,
	hexColumn = 14, hexWidth = 4,
	starportColumn = 19,
	uwpColumn = 20, uwpWidth = 8,
	baseColumn = 30,
	tradeColumn = 32, tradePitch = 3, tradePlaces = 5,
	zoneColumn = 48,
	gasGiantColumn = 53,
	allegianceColumn = 55, allegianceWidth = 2,
	worldLineWidth = 57,
};

// Route line, "$0801 0101  1 0": the two hexes, then the directions of the
// second hex's subsector (columns, rows).
enum {
	routeFromColumn = 1, routeToColumn = 6,
	routeColumnDirection = 11, routeRowDirection = 13, directionWidth = 2,
	routeLineWidth = 15,
};

// Border line, "^0501 4": the hex and the side.
enum { borderHexColumn = 1, borderSideColumn = 6, borderLineWidth = 7 };

// A whole sector's hexes, 0101-3240, whose numbers wrap into the grid.
enum { sectorColumns = 32, sectorRows = 40 };

// The starport codes a UWP begins with: A-E and X, the spaceports F-H and
// Y, and ? where it is not known. The dash before the tech level stands
// this many characters after the starport.
extern const char starportCodes[];
enum { uwpTechLevelDash = 7 };

// A hex as written: column and row number, 00-99 (the reader wraps them).
struct HexNumber {
	int column;
	int row;
};

// A gas giant count that the source does not know: written as a blank.
enum { unknownGasGiants = -1 };

// Writes `world` as a world line into `line` (room for worldLineWidth + 2),
// line end included; returns its length.
int formatWorldLine(const World *world, char *line);
// Write a route line (room for routeLineWidth + 2) and a border line (room
// for borderLineWidth + 2), line end included; return the length.
int formatRouteLine(HexNumber from, HexNumber to, int columnDirection, int rowDirection, char *line);
int formatBorderLine(HexNumber hex, int side, char *line);

#endif
