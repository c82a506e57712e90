// The three outputs of a map: a PDF page, an SVG drawing and a PNG image.
#ifndef HXM_PRINT_OUTPUT_H
#define HXM_PRINT_OUTPUT_H

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cairo/colours.h"
#include "print/furniture.h"
#include "cairo/fonts.h"
#include "scene/scene.h"

enum class OutputFormat { pdf, svg, png };

// The format named by the extension of `path`, in any case.
std::optional<OutputFormat> formatOf(const std::string &path);

// A PDF page in points; a page of no size is the map's own. Each map is
// set on it upright or turned, whichever shows the map larger, or turned
// to landscape when that is asked for.
struct PageSize {
	double width, height;
	bool landscape;
};

// a5 to a0, letter, legal, tabloid, "WxHmm" (each side 30 to 5000 mm) or fit.
std::optional<PageSize> pageNamed(const std::string &name, bool landscape);

enum { minimumDpi = 10, maximumDpi = 2400, screenDpi = 96 };

struct MapDrawing {
	const Scene &scene;
	const PrintPalette &palette;
	const MapFonts &fonts;
	std::string title;   // UTF-8, for the document's properties
	const PageFurniture *furniture = nullptr;   // on a PDF page of a size; null: the bare map
};

struct OutputSettings {
	OutputFormat format;
	PageSize page;
	int dpi;
};

// The pixel size of the map at `dpi`.
int pixelsAt(int units, int dpi);

// The DetailLevel of a map `width` x `height` units, by how large its hexes
// come out: on a PDF page of a size, fitted within `furniture`; on a page
// of no size and in an SVG, at the map's own size; in a PNG, at its pixels
// shown at the screen's 96 dpi.
int detailOf(const OutputSettings &settings, const PageFurniture &furniture, const MapFonts &fonts, int width,
             int height);

// Writes the map to `out`; false with the reason when that failed.
bool writeMap(FILE *out, const MapDrawing &drawing, const OutputSettings &settings, std::string *reason);

// A table of text in the map's fixed-width fonts, under its heading: as
// large as fits the page (at most 10 points), at least 6 points, its
// widest cells wrapped where the row would not fit across, and continued
// on further pages where its rows would not fit down.
struct TextTable {
	std::string heading;                          // UTF-8
	std::vector<std::string> headers;             // UTF-8, one a column
	std::vector<std::vector<std::string>> rows;   // UTF-8, a cell a column
};

// A PDF of many maps and tables, each with its bookmark and page label, and
// at its foot its letter line and its page number. The first page's bookmark
// holds the others'. Each page's scene or table is made when the page is
// drawn; a table that takes more than one page counts as one. The worlds of
// each subsector's map are written once, before the first page, and shown
// again on the map of the whole sector, in their places on its canvas.
struct AtlasPage {
	std::string bookmark;   // UTF-8
	std::string foot;       // UTF-8: "Subsector C"
	std::string label;      // UTF-8: "C", the viewer's name for the page
	bool table;             // a table of text, not a map
	PageFurniture furniture = {};   // on pages of a size; its foot and number are the page's
	int subsector = -1;             // 0-15 of a subsector's map; -1 of the whole sector's
};

struct AtlasDrawing {
	const PrintPalette &palette;
	const MapFonts &fonts;
	std::string title;   // UTF-8, for the document's properties
	std::vector<AtlasPage> pages;
	std::function<const Scene &(int page)> sceneOf;   // page 0 first
	std::function<TextTable(int page)> tableOf;
};

// On pages of `page`'s size, each with its furniture; a page of no size is
// each map's own, with a strip below it for the foot, and a table's the
// size of the page before it.
bool writeAtlas(FILE *out, const AtlasDrawing &atlas, const PageSize &page, std::string *reason);

#endif
