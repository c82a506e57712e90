/*
 * Maps a base letter to the one or two icons drawn for it and their heights, by a linear search of
 * a constant table.
 */
#include "scene/bases.h"

// Above or below the world's centre.
enum { upperIconY = -20, lowerIconY = -4 };

// The first icon is added to the scene before the second. Each y is the icon's top edge from the
// hex's centre: with the centre at 500, an upper icon starts at 480 and a lower one at 496. Beside
// noIcon the y is not read.
static const BaseIcons baseIconTable[] = {
	/* base  first            y           second            y */
	{ 'A',   filledStar,      upperIconY, filledTriangle,   lowerIconY },
	{ 'B',   filledStar,      upperIconY, outlineTriangle,  lowerIconY },
	{ 'C',   twinStars,       lowerIconY, noIcon,           0 },
	{ 'D',   filledSquare,    upperIconY, noIcon,           0 },
	{ 'F',   outlineStar,     upperIconY, noIcon,           0 },
	{ 'G',   outlineStar,     upperIconY, noIcon,           0 },
	{ 'H',   twinStars,       lowerIconY, outlineStar,      upperIconY },
	{ 'J',   outlineStar,     upperIconY, noIcon,           0 },
	{ 'M',   twinDiscs,       lowerIconY, noIcon,           0 },
	{ 'N',   filledStar,      upperIconY, noIcon,           0 },
	{ 'R',   outlineDiamond,  upperIconY, noIcon,           0 },
	{ 'S',   filledTriangle,  upperIconY, noIcon,           0 },
	{ 'T',   forkedMark,      lowerIconY, noIcon,           0 },
	{ 'W',   outlineTriangle, upperIconY, noIcon,           0 },
	{ 'Z',   filledDiamond,   upperIconY, noIcon,           0 },
};

const BaseIcons *findBaseIcons(char base)
{
	for (const BaseIcons &row : baseIconTable)
		if (row.base == base)
			return &row;
	return nullptr;
}

int baseDrawsIcons(char base) { return findBaseIcons(base) != nullptr; }
