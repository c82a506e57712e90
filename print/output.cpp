#include "print/output.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "print/png.h"
#include "print/replay.h"

struct FormatName {
	const char *extension;
	OutputFormat format;
};

static const FormatName formatNames[] = {
	{ ".pdf", OutputFormat::pdf },
	{ ".svg", OutputFormat::svg },
	{ ".png", OutputFormat::png },
};

std::optional<OutputFormat> formatOf(const std::string &path)
{
	size_t dot = path.find_last_of("./");
	if (dot == std::string::npos || path[dot] != '.')
		return std::nullopt;
	std::string extension = path.substr(dot);
	for (char &c : extension)
		c = std::tolower(static_cast<unsigned char>(c));
	for (const FormatName &row : formatNames)
		if (extension == row.extension)
			return row.format;
	return std::nullopt;
}

static const double pointsPerMm = 72 / 25.4, pointsPerUnit = 72.0 / screenDpi, pageMargin = 10 * pointsPerMm;

static const PageSize pageSizes[] = {
	{ "a4",     210 * pointsPerMm, 297 * pointsPerMm },
	{ "letter", 8.5 * 72,          11 * 72 },
	{ "fit",    0,                 0 },
};

const PageSize *pageNamed(const std::string &name)
{
	for (const PageSize &page : pageSizes)
		if (name == page.name)
			return &page;
	return nullptr;
}

int pixelsAt(int units, int dpi)
{
	return static_cast<int>(std::lround(units * double(dpi) / screenDpi));
}

// What cairo's streams write goes to the file; a failed write keeps errno.
struct Sink {
	FILE *file;
	int error;
};

static cairo_status_t writeToSink(void *closure, const unsigned char *data, unsigned int length)
{
	Sink *sink = static_cast<Sink *>(closure);
	if (fwrite(data, 1, length, sink->file) == length)
		return CAIRO_STATUS_SUCCESS;
	sink->error = errno;
	return CAIRO_STATUS_WRITE_ERROR;
}

static bool succeeded(cairo_status_t status, const Sink &sink, std::string *reason)
{
	if (status == CAIRO_STATUS_SUCCESS)
		return true;
	*reason = status == CAIRO_STATUS_WRITE_ERROR && sink.error ? strerror(sink.error)
	                                                           : cairo_status_to_string(status);
	return false;
}

// Draws the map with `cr`'s matrix as set, then finishes the surface, which
// writes what is left; the first error of either.
static bool finish(cairo_t *cr, const MapDrawing &drawing, const Sink &sink, std::string *reason)
{
	drawScene(cr, drawing.scene, drawing.palette, drawing.fonts);
	cairo_show_page(cr);
	cairo_status_t status = cairo_status(cr);
	cairo_surface_t *surface = cairo_get_target(cr);
	cairo_surface_finish(surface);
	if (status == CAIRO_STATUS_SUCCESS)
		status = cairo_surface_status(surface);
	cairo_destroy(cr);
	return succeeded(status, sink, reason);
}

// The map as large as fits inside the margins, centred; or the page of the
// map's own size.
static bool writePdf(FILE *out, const MapDrawing &drawing, const PageSize &page, std::string *reason)
{
	const Scene &scene = drawing.scene;
	double width = page.width, height = page.height, scale = pointsPerUnit;
	if (!width) {
		width = scene.width * pointsPerUnit;
		height = scene.height * pointsPerUnit;
	} else
		scale = std::min((width - 2 * pageMargin) / scene.width, (height - 2 * pageMargin) / scene.height);
	Sink sink = { out, 0 };
	cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(writeToSink, &sink, width, height);
	cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, drawing.title.c_str());
	cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "hxm-print");
	cairo_t *cr = cairo_create(surface);
	cairo_surface_destroy(surface);
	cairo_translate(cr, (width - scene.width * scale) / 2, (height - scene.height * scale) / 2);
	cairo_scale(cr, scale, scale);
	return finish(cr, drawing, sink, reason);
}

static bool writeSvg(FILE *out, const MapDrawing &drawing, std::string *reason)
{
	Sink sink = { out, 0 };
	cairo_surface_t *surface =
	    cairo_svg_surface_create_for_stream(writeToSink, &sink, drawing.scene.width, drawing.scene.height);
	cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
	cairo_t *cr = cairo_create(surface);
	cairo_surface_destroy(surface);
	return finish(cr, drawing, sink, reason);
}

// The image is drawn in bands of about this many bytes, one after the other
// into one surface, each drawing only what reaches into it, so that memory
// stays flat at any resolution.
enum { bandBytes = 1 << 20 };

static bool drawBand(cairo_surface_t *band, const MapDrawing &drawing, int top, double scale,
                     std::string *reason)
{
	cairo_t *cr = cairo_create(band);
	cairo_translate(cr, 0, -top);
	cairo_scale(cr, scale, scale);
	MapRows rows = { top / scale, (top + cairo_image_surface_get_height(band)) / scale };
	drawScene(cr, drawing.scene, drawing.palette, drawing.fonts, rows);
	cairo_status_t status = cairo_status(cr);
	cairo_destroy(cr);
	cairo_surface_flush(band);
	Sink none = { nullptr, 0 };
	return succeeded(status, none, reason);
}

static bool writePng(FILE *out, const MapDrawing &drawing, int dpi, std::string *reason)
{
	int width = pixelsAt(drawing.scene.width, dpi), height = pixelsAt(drawing.scene.height, dpi);
	long long bytes = 4LL * width * height;
	int bands = static_cast<int>(std::min<long long>((bytes + bandBytes - 1) / bandBytes, height));
	int bandRows = (height + bands - 1) / bands;
	cairo_surface_t *band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, bandRows);
	Sink none = { nullptr, 0 };
	bool ok = succeeded(cairo_surface_status(band), none, reason);
	PngWriter png;
	ok = ok && png.begin(out, width, height, dpi);
	const unsigned char *pixels = cairo_image_surface_get_data(band);
	int stride = cairo_image_surface_get_stride(band);
	for (int top = 0; ok && top < height; top += bandRows) {
		ok = drawBand(band, drawing, top, double(dpi) / screenDpi, reason);
		for (int y = 0; ok && y < bandRows && top + y < height; y++)
			ok = png.writeRow(reinterpret_cast<const uint32_t *>(pixels + y * stride));
	}
	ok = ok && png.end();
	if (!ok && reason->empty())
		*reason = png.failure();
	cairo_surface_destroy(band);
	return ok;
}

bool writeMap(FILE *out, const MapDrawing &drawing, const OutputSettings &settings, std::string *reason)
{
	switch (settings.format) {
	case OutputFormat::pdf:
		return writePdf(out, drawing, *settings.page, reason);
	case OutputFormat::svg:
		return writeSvg(out, drawing, reason);
	case OutputFormat::png:
		break;
	}
	return writePng(out, drawing, settings.dpi, reason);
}
