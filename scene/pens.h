// What the map is drawn with, one table for each rule: the pens of its
// figures and the colour options that give the palette's slots their
// colours. The scene, both back ends and the command lines read them.
#ifndef HXM_SCENE_PENS_H
#define HXM_SCENE_PENS_H

#include "scene/scene.h"

// A figure's colour slot, line width, cap and font, whether it is drawn in
// the checker pattern when its colour comes out black, and whether its text
// is image text, on a box of the background.
struct PenRow {
	PaletteSlot color;
	int lineWidth;   // 0: the thinnest line the back end draws
	LineCap cap;
	FontRole font;
	int checkeredWhenBlack;
	int imageText;
};

const PenRow &penRow(int pen);   // a PenId

// Whether any pen of `slot` is drawn in the checker when the slot is black.
int slotCheckeredWhenBlack(int slot);

// What a colour that cannot be had says (printf formats taking the program
// and the colour's name): why, as the X server tells it or when the
// colourcells are full, then what is used instead.
struct ColourFailure {
	const char *unknown;
	const char *full;
	const char *fallback;
};

// A colour option: the slot it sets, its default (none: white for the
// background, black for the others), its message and its help line. The
// rows are in the order colours are allocated, which is their messages'.
struct ColourOption {
	PaletteSlot slot;
	const char *option;        // "-bg"
	const char *defaultName;
	const ColourFailure *failure;
	int inHxm;                 // hxm takes it too; else hxm-print only
	const char *help;
};

enum { colourOptionCount = 9 };
extern const ColourOption colourOptions[colourOptionCount];

#endif
