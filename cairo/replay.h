// Draws a scene with cairo, figure by figure in the scene's order, in map
// units: at a scale of 1 each unit is one pixel, and the figures land on the
// pixels hxm's X drawing gives them.
#ifndef HXM_CAIRO_REPLAY_H
#define HXM_CAIRO_REPLAY_H

#include <string>

#include <cairo.h>

#include "cairo/palette.h"
#include "cairo/fonts.h"
#include "scene/scene.h"

// The part of the map that a band of an image, or a window, shows, in map
// units.
struct MapArea {
	double top, bottom;
	double left = -1e9, right = 1e9;
};

const MapArea wholeMap = { -1e9, 1e9 };

// The scene over a ground of the background colour, clipped to the scene's
// canvas; of the figures and their parts, only those that reach into `area`
// are drawn. cairo's state tells whether it went well.
void drawScene(cairo_t *cr, const Scene &scene, const PrintPalette &palette, const MapFonts &fonts,
               const MapArea &area = wholeMap);

// Latin-1, the encoding of the data file and of hxm's fonts, as UTF-8.
std::string latin1ToUtf8(const char *text, int length);

#endif
