// Where each field of a world line stands, shared by the reader and by the
// programs that write such lines.
#ifndef HXM_WORLDLINE_H
#define HXM_WORLDLINE_H

#include "subsector/subsector.h"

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

// Writes `world` as a world line into `line` (room for worldLineWidth + 2),
// line end included; returns its length.
int formatWorldLine(const World *world, char *line);

#endif
