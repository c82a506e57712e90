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

// The dashes of a patterned line, in map units: on, off, on, off; a pattern
// of no dashes is a solid line. Polities' borders take them in turn.
struct DashPattern {
	int count;
	double dashes[4];
};

enum { dashPatternCount = 6 };
extern const DashPattern dashPatterns[dashPatternCount];
// The pattern of a patterned amber zone's ring.
enum { amberZoneDash = 2 };

// A style: the colour each slot takes where no option gives one (null: the
// colour option's default), how the polities and zones are drawn, how the
// hexes are numbered and whether those without a world are.
struct StyleRow {
	const char *name;
	const char *colours[paletteSlots];
	int colouredPolities;   // in their own colours; else in the border slot's
	int dashedPolities;     // each in a dash pattern of its own
	ZoneLook zones;
	HexNumbering numbering;
	int everyHexNumbered;
};

enum { styleCount = 4 };
extern const StyleRow styles[styleCount];   // the first is the default

// The style of that name; null when there is none.
const StyleRow *styleNamed(const char *name);
// The styles' names as a list into `text`: "a, b or c" with " or " as `last`.
void listStyles(const char *last, char *text, int size);

struct NumberingName {
	const char *name;
	HexNumbering numbering;
};

enum { numberingNameCount = 2 };
extern const NumberingName numberingNames[numberingNameCount];
// The numbering of that name (-n); null when there is none.
const NumberingName *numberingNamed(const char *name);

#endif
