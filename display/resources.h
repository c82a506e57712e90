// What the program draws with: fonts, palette, graphics contexts, the
// checker tile and the base icons. All made once at start-up.
#ifndef HXM_RESOURCES_H
#define HXM_RESOURCES_H

#include <X11/Xlib.h>

#include "scene/scene.h"

struct FontSet {
	XFontStruct *normal;
	XFontStruct *bold;
	XFontStruct *small;
};

struct IconSet {
	Pixmap checkerTile;
	Pixmap icons[iconCount];
	int sizes[iconCount];
};

enum { fontCount = 3 };

// What the resources are made from, as the command line names them; a null
// name takes the default. Messages begin with programName.
struct ResourceNames {
	const char *programName;
	const char *fonts[fontCount];       // normal, bold, small
	const char *colors[paletteSlots];   // by slot
	int blackAndWhite;                  // black on white, whatever the screen
	int everySlot;                      // also the slots no option of hxm's sets (a sector's)
};

extern FontSet fontSet;
extern unsigned long palette[paletteSlots];
extern unsigned long blackPixel, whitePixel;
extern GC mainGC, eraseGC, inverseGC, rubberGC;
// The map's figures: one GC for each pen, by PenId.
extern GC penGCs[penCount];
extern IconSet iconSet;

// Sends the requests for the three fonts and the palette's colours at once;
// loadFonts and then setUpPalette take their replies.
void requestFontsAndColors(const ResourceNames &names);
// Ends the program, as its message says, at the first font that cannot be had.
void loadFonts(void);
// A colour that cannot be had is said, and its slot takes white (the
// background) or black.
void setUpPalette(void);
void createGraphicsContexts(Window window);
// The font of a FontRole.
XFontStruct *roleFont(int role);
// Whether figures in `slot` are drawn in the checker tile: their colour fell to black.
int slotIsCheckered(int slot);
void createIcons(Window window);

#endif
