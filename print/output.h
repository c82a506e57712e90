// The three outputs of a map: a PDF page, an SVG drawing and a PNG image.
#ifndef HXM_PRINT_OUTPUT_H
#define HXM_PRINT_OUTPUT_H

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "print/colours.h"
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
};

struct OutputSettings {
	OutputFormat format;
	PageSize page;
	int dpi;
};

// The pixel size of the map at `dpi`.
int pixelsAt(int units, int dpi);

// Writes the map to `out`; false with the reason when that failed.
bool writeMap(FILE *out, const MapDrawing &drawing, const OutputSettings &settings, std::string *reason);

// A PDF of many maps, one a page, each with its bookmark, and at its foot
// its letter line and its page number. The first page's bookmark holds the
// others'. Each page's scene is built when the page is drawn.
struct AtlasPage {
	std::string bookmark;   // UTF-8
	std::string foot;       // UTF-8: "Subsector C"
};

struct AtlasDrawing {
	const PrintPalette &palette;
	const MapFonts &fonts;
	std::string title;   // UTF-8, for the document's properties
	std::vector<AtlasPage> pages;
	std::function<const Scene &(int page)> sceneOf;   // page 0 first
};

// On pages of `page`'s size; a page of no size is each map's own, with a
// strip below it for the foot.
bool writeAtlas(FILE *out, const AtlasDrawing &atlas, const PageSize &page, std::string *reason);

#endif
