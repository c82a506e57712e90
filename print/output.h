// The three outputs of a map: a PDF page, an SVG drawing and a PNG image.
#ifndef HXM_PRINT_OUTPUT_H
#define HXM_PRINT_OUTPUT_H

#include <cstdio>
#include <optional>
#include <string>

#include "print/colours.h"
#include "print/fonts.h"
#include "scene/scene.h"

enum class OutputFormat { pdf, svg, png };

// The format named by the extension of `path`, in any case.
std::optional<OutputFormat> formatOf(const std::string &path);

// A PDF page in points; a page of no size is the map's own.
struct PageSize {
	const char *name;
	double width, height;
};

const PageSize *pageNamed(const std::string &name);

enum { minimumDpi = 10, maximumDpi = 2400, screenDpi = 96 };

struct MapDrawing {
	const Scene &scene;
	const PrintPalette &palette;
	const MapFonts &fonts;
	std::string title;   // UTF-8, for the document's properties
};

struct OutputSettings {
	OutputFormat format;
	const PageSize *page;
	int dpi;
};

// The pixel size of the map at `dpi`.
int pixelsAt(int units, int dpi);

// Writes the map to `out`; false with the reason when that failed.
bool writeMap(FILE *out, const MapDrawing &drawing, const OutputSettings &settings, std::string *reason);

#endif
