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

extern FontSet fontSet;
extern unsigned long palette[paletteSlots];
extern unsigned long blackPixel, whitePixel;
extern GC mainGC, eraseGC, inverseGC, rubberGC;
// The map's figures: every colour, line width and font a redraw uses.
extern GC routeGC, gridGC, frameGC, boldGC, smallGC, ringGC, borderGC, redZoneGC, amberZoneGC, iconGC;
extern IconSet iconSet;

void loadFonts(void);
void setUpPalette(void);
void createGraphicsContexts(Window window);
void createIcons(Window window);

#endif
