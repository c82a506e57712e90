// The icons that stand for a world's base letter, left of the world, above
// or below its centre. Letters without a row draw nothing.
#ifndef HXM_BASES_H
#define HXM_BASES_H

#include "scene/scene.h"

// A base icon's top-left corner lies baseIconX right of the hex's centre.
enum { baseIconX = -35 };

enum { noIcon = -1 };

struct BaseIcons {
	char base;
	int first, firstY;     // IconId, and its corner's y from the hex's centre
	int second, secondY;   // IconId or noIcon
};

// The row of `base`; null when the letter draws no icon.
const BaseIcons *findBaseIcons(char base);

int baseDrawsIcons(char base);

#endif
