// What a printed page carries around its map, within a margin of 10 mm:
// the title above, the directions and the neighbouring subsectors' names at
// the map's edges, and below it a legend, a scale bar in parsecs, the
// page's foot line and its number. A listing's page has its title (its
// table's heading) and its foot line only.
#ifndef HXM_PRINT_FURNITURE_H
#define HXM_PRINT_FURNITURE_H

#include <string>
#include <vector>

#include <cairo.h>

#include "cairo/fonts.h"
#include "cairo/palette.h"
#include "scene/scene.h"

// A polity of the legend: its colour, its name, UTF-8, and its line's
// dash pattern (dashPatterns; 0 is solid).
struct LegendPolity {
	Rgb colour;
	std::string name;
	int dash;
};

// A text at an edge of the map: its direction's name, or a neighbour's,
// centred at `along` (0 to 1) of the edge, left to right or top to bottom.
struct EdgeText {
	std::string text;   // UTF-8
	double along;
};

enum Edge { corewardEdge, trailingEdge, rimwardEdge, spinwardEdge, edgeCount };

struct PageFurniture {
	std::string title;   // UTF-8; a listing's is its heading, drawn with its table
	std::string foot;    // UTF-8, left on the foot line
	int number = 1;
	bool map = true;     // a map's page, not a listing's
	bool capitals = false;   // the map marks capitals
	int zones = solidZones;  // ZoneLook: as the map draws its zones, or none
	std::vector<LegendPolity> polities;
	std::vector<EdgeText> edges[edgeCount];
};

// A box on the page, in points from its top-left corner.
struct PageBox {
	double x, y, width, height;
};

// Where everything goes on a page `width` x `height`: the room left for the
// map (which is fitted in it, as large as fits, centred) and the box of
// each thing drawn around it.
struct FurnitureLayout {
	double width, height;
	PageBox room;
	std::vector<PageBox> drawn;
};

const double millimetre = 72 / 25.4, furnitureMargin = 10 * millimetre;

FurnitureLayout layOutFurniture(const PageFurniture &furniture, double width, double height, const MapFonts &fonts);

// Draws it on a page `width` x `height` around the map's box, the map at
// `scale` points a unit (a parsec, from a hex's centre to the next, is 100
// units); returns the layout with the boxes of what was drawn.
FurnitureLayout drawFurniture(cairo_t *cr, const PageFurniture &furniture, const PageBox &map, double scale,
                              double width, double height, const PrintPalette &palette, const MapFonts &fonts);

// A foot line on `baseline`, in `size` points: `foot` (UTF-8) from `left`,
// the page's number ending at `right`.
void drawFootLine(cairo_t *cr, const std::string &foot, int number, double left, double right, double baseline,
                  double size, const PrintPalette &palette, const MapFonts &fonts);

// The directions at a canvas's edges, with the names of the subsectors
// beyond them within the sector (`names` A to P, UTF-8), each centred on
// the part of the edge it lies beyond.
void setEdges(PageFurniture *furniture, const SectorWindow *window, const std::string *names);

#endif
