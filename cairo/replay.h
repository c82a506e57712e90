// Draws a scene with cairo, figure by figure in the scene's order, in map
// units: at a scale of 1 each unit is one pixel, and the figures land on the
// pixels hxm's X drawing gives them.
#ifndef HXM_CAIRO_REPLAY_H
#define HXM_CAIRO_REPLAY_H

#include <string>
#include <vector>

#include <cairo.h>

#include "cairo/palette.h"
#include "cairo/fonts.h"
#include "scene/icons.h"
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

// The scene's figures from `first` to `end` alone, over nothing, on the
// scene's canvas: a drawing of their own, which a PDF writes once however
// many pages paint it. The caller destroys it.
cairo_pattern_t *recordFigures(const Scene &scene, int first, int end, const PrintPalette &palette,
                               const MapFonts &fonts);

// A recorded drawing with the corner of its canvas on another one.
struct PlacedDrawing {
	cairo_pattern_t *drawing;
	int x, y;
};

// The scene's figures from `first` to `end`, shown by `drawings` instead.
struct RecordedRun {
	int first, end;
	std::vector<PlacedDrawing> drawings;
};

// As drawScene, but each of `runs` (in the order of the figures) is
// painted from its drawings, in turn, in place of its own figures.
void drawSceneWithRecorded(cairo_t *cr, const Scene &scene, const PrintPalette &palette, const MapFonts &fonts,
                           const std::vector<RecordedRun> &runs);

// `rgb` as cairo's source.
void setColour(cairo_t *cr, const Rgb &rgb);

// Latin-1, the encoding of the data file and of hxm's fonts, as UTF-8.
std::string latin1ToUtf8(const char *text, int length);

// The rules every vector drawing of a scene follows.

// X puts its coordinates on pixel centres, vector drawings on pixel corners:
// lines and arcs move by half a unit, so a one-unit line covers one row of
// pixels. Filled rectangles stay, as X fills the pixels whose centres they
// hold.
const double toCentre = 0.5;

// The figure's colour: its ink where it has one (a light tint of it for a
// filling), else its slot's. False when the slot is drawn in the checker.
bool figureColour(const Scene &scene, const PrintPalette &palette, const Figure &figure, Rgb *colour);

// A box of the background that image text or an icon's square fills, in
// map units, and a point of a polygon.
struct GroundBox {
	int x, y, width, height;
};
struct MapPoint {
	double x, y;
};

// The scene's tinted regions: its figures of filled hexes.
std::vector<const Figure *> tintsOf(const Scene &scene);

// The ground under a box, of the tinted regions `tints` (tintsOf): the
// background alone (bareGround, also where there are none), one tint all
// over it (its index) or more (mixedGround).
enum { bareGround = -1, mixedGround = -2 };
int groundUnder(const Scene &scene, const std::vector<const Figure *> &tints, const GroundBox &box);

// The parts of a tint's hexes in a box, with their sides moved `inset` in
// towards their centres. In a box across a region's edge the background
// reaches at least groundInset under the tints, so that their edges there
// blend as around the box, but not to the box's edges in them, where it
// would show as a light seam.
std::vector<std::vector<MapPoint>> hexPartsInBox(const Scene &scene, const Figure &tint, const GroundBox &box,
                                                  double inset);
const double groundInset = 2;

// A text figure where it goes: its UTF-8 text, its box of character cells
// (image text fills it with the background first) and its baseline's start
// at (x, figure.y).
struct PlacedText {
	const Figure *figure;
	std::string text;
	int x, top, width, height;
};
PlacedText placeText(const Scene &scene, const MapFonts &fonts, const Figure &figure);

// The runs of an icon's 1-bits, row by row: `length` bits from (x, y).
template <typename Run> void forEachBitRun(const IconBitmap &bitmap, Run run)
{
	for (int y = 0; y < bitmap.size; y++)
		for (int x = 0; x < bitmap.size; x++) {
			if (!bitmapBit(bitmap.bits, x, y))
				continue;
			int start = x;
			while (x + 1 < bitmap.size && bitmapBit(bitmap.bits, x + 1, y))
				x++;
			run(start, y, x + 1 - start);
		}
}

#endif
