#include "print/output.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <regex>
#include <vector>

#include <cairo-pdf.h>

#include "print/png.h"
#include "print/svg.h"
#include "cairo/replay.h"
#include "scene/detail.h"
#include "sector/text.h"

namespace {
struct FormatName {
	const char *extension;
	OutputFormat format;
};
}  // namespace

static const FormatName formatNames[] = {
	{ ".pdf", OutputFormat::pdf },
	{ ".svg", OutputFormat::svg },
	{ ".png", OutputFormat::png },
};

std::optional<OutputFormat> formatOf(const std::string &path)
{
	// Searching for either character keeps a dot in a directory name from counting: "maps.d/chart"
	// stops at the slash and has no format, while "out/map.PDF" yields ".pdf" after lowering.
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

static const double pointsPerMm = millimetre, pointsPerUnit = 72.0 / screenDpi, pageMargin = furnitureMargin;

namespace {
struct NamedPage {
	const char *name;
	double width, height;   // in points, upright
};
}  // namespace

static const NamedPage namedPages[] = {
	{ "a5",      148 * pointsPerMm, 210 * pointsPerMm },
	{ "a4",      210 * pointsPerMm, 297 * pointsPerMm },
	{ "a3",      297 * pointsPerMm, 420 * pointsPerMm },
	{ "a2",      420 * pointsPerMm, 594 * pointsPerMm },
	{ "a1",      594 * pointsPerMm, 841 * pointsPerMm },
	{ "a0",      841 * pointsPerMm, 1189 * pointsPerMm },
	{ "letter",  8.5 * 72,          11 * 72 },
	{ "legal",   8.5 * 72,          14 * 72 },
	{ "tabloid", 11 * 72,           17 * 72 },
	{ "fit",     0,                 0 },
};

enum { smallestPageMm = 30, largestPageMm = 5000 };

// "210x297mm": whole or decimal millimetres.
static std::optional<PageSize> pageOfMillimetres(const std::string &name, bool landscape)
{
	std::smatch sides;
	if (!std::regex_match(name, sides, std::regex("([0-9]{1,4}(\\.[0-9]+)?)x([0-9]{1,4}(\\.[0-9]+)?)mm")))
		return std::nullopt;
	double width = std::stod(sides[1]), height = std::stod(sides[3]);
	for (double side : { width, height })
		if (side < smallestPageMm || side > largestPageMm)
			return std::nullopt;
	return PageSize{ width * pointsPerMm, height * pointsPerMm, landscape };
}

std::optional<PageSize> pageNamed(const std::string &name, bool landscape)
{
	for (const NamedPage &page : namedPages)
		if (name == page.name)
			return PageSize{ page.width, page.height, landscape };
	return pageOfMillimetres(name, landscape);
}

int pixelsAt(int units, int dpi)
{
	// Rounds to the nearest pixel, halves upward: 100 units at 300 dpi are 312.5, hence 313.
	return static_cast<int>(std::lround(units * double(dpi) / screenDpi));
}

namespace {
// What cairo's streams write goes to the file; a failed write keeps errno.
struct Sink {
	FILE *file;
	// 0 until a write fails.
	int error;
};
}  // namespace

static cairo_status_t writeToSink(void *closure, const unsigned char *data, unsigned int length)
{
	Sink *sink = static_cast<Sink *>(closure);
	if (fwrite(data, 1, length, sink->file) == length)
		return CAIRO_STATUS_SUCCESS;
	// Taken at once, since later library calls may overwrite errno before the reason is worded.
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
	// The drawing's status is read before finishing, so that an earlier error is the one reported.
	cairo_status_t status = cairo_status(cr);
	cairo_surface_t *surface = cairo_get_target(cr);
	cairo_surface_finish(surface);
	if (status == CAIRO_STATUS_SUCCESS)
		status = cairo_surface_status(surface);
	// The callers have dropped their own reference to the surface, so this releases it along with
	// the context; it must follow the last use of `surface`.
	cairo_destroy(cr);
	return succeeded(status, sink, reason);
}

namespace {
// Where a map goes on a page: as large as fits inside the margins (and
// the furniture, where there is any), centred; on a page of no size, the
// map's own size with `strip` below it.
struct Placement {
	double width, height;   // the page
	double x, y, scale;     // the map's corner and its points per unit
	const PageFurniture *furniture = nullptr;   // drawn around it; null for none
	double mapWidth = 0, mapHeight = 0;         // in points
};
}  // namespace

// The room for the map on a page `width` x `height`.
static PageBox roomOn(const PageFurniture *furniture, const MapFonts &fonts, double width, double height)
{
	if (furniture)
		return layOutFurniture(*furniture, width, height, fonts).room;
	return { pageMargin, pageMargin, width - 2 * pageMargin, height - 2 * pageMargin };
}

static double scaleIn(const PageBox &room, int width, int height)
{
	return std::max(0.0, std::min(room.width / width, room.height / height));
}

static Placement placeOn(int width, int height, const PageSize &page, double strip, const PageFurniture *furniture,
                         const MapFonts &fonts)
{
	Placement placed = { page.width, page.height, 0, 0, pointsPerUnit };
	if (!page.width) {
		placed.width = width * pointsPerUnit;
		placed.height = height * pointsPerUnit + strip;
		return placed;
	}
	double shorter = std::min(page.width, page.height), longer = std::max(page.width, page.height);
	PageBox upright = roomOn(furniture, fonts, shorter, longer), turned = roomOn(furniture, fonts, longer, shorter);
	bool landscape = page.landscape || scaleIn(turned, width, height) > scaleIn(upright, width, height);
	const PageBox &room = landscape ? turned : upright;
	placed.width = landscape ? longer : shorter;
	placed.height = landscape ? shorter : longer;
	placed.scale = scaleIn(room, width, height);
	placed.x = room.x + (room.width - width * placed.scale) / 2;
	placed.y = room.y + (room.height - height * placed.scale) / 2;
	placed.furniture = furniture;
	placed.mapWidth = width * placed.scale;
	placed.mapHeight = height * placed.scale;
	return placed;
}

static Placement placeOn(const Scene &scene, const PageSize &page, double strip, const PageFurniture *furniture,
                         const MapFonts &fonts)
{
	return placeOn(scene.width, scene.height, page, strip, furniture, fonts);
}

// A hex is 100 units across its flat sides.
int detailOf(const OutputSettings &settings, const PageFurniture &furniture, const MapFonts &fonts, int width,
             int height)
{
	double pointsPerHex = 100 * pointsPerUnit;
	if (settings.format == OutputFormat::png)
		pointsPerHex *= double(settings.dpi) / screenDpi;
	else if (settings.format == OutputFormat::pdf && settings.page.width)
		pointsPerHex = 100 * placeOn(width, height, settings.page, 0, &furniture, fonts).scale;
	return detailForHex(pointsPerHex / pointsPerMm);
}

// The page's furniture around the map placed, drawn in the page's own
// points; the page's number and foot where they are given.
static void furnish(cairo_t *cr, const Placement &placed, const PrintPalette &palette, const MapFonts &fonts,
                    const PageFurniture *given = nullptr)
{
	const PageFurniture *furniture = given ? given : placed.furniture;
	if (!furniture)
		return;
	PageBox map = { placed.x, placed.y, placed.mapWidth, placed.mapHeight };
	drawFurniture(cr, *furniture, map, placed.scale, placed.width, placed.height, palette, fonts);
}

static cairo_surface_t *pdfSurface(Sink *sink, const std::string &title, const Placement &first)
{
	cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(writeToSink, sink, first.width, first.height);
	cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, escapedControls(title).c_str());
	cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "hxm-print");
	return surface;
}

// A page whose background is not white is painted in it to its edges, so
// that the margins of a dark style are dark too.
static void paintPage(cairo_t *cr, const PrintPalette &palette)
{
	if (palette.colours[background] == whiteRgb)
		return;
	cairo_identity_matrix(cr);
	setColour(cr, palette.colours[background]);
	cairo_paint(cr);
}

static void placeMap(cairo_t *cr, const Placement &placed)
{
	// An atlas draws all pages with one context, so the previous page's matrix is cleared first.
	// Translating before scaling keeps the offset in points.
	cairo_identity_matrix(cr);
	cairo_translate(cr, placed.x, placed.y);
	cairo_scale(cr, placed.scale, placed.scale);
}

static bool writePdf(FILE *out, const MapDrawing &drawing, const PageSize &page, std::string *reason)
{
	Placement placed = placeOn(drawing.scene, page, 0, drawing.furniture, drawing.fonts);
	Sink sink = { out, 0 };
	cairo_surface_t *surface = pdfSurface(&sink, drawing.title, placed);
	cairo_t *cr = cairo_create(surface);
	cairo_surface_destroy(surface);
	paintPage(cr, drawing.palette);
	furnish(cr, placed, drawing.palette, drawing.fonts);
	placeMap(cr, placed);
	return finish(cr, drawing, sink, reason);
}

// The foot of an atlas page: its letter line at the left, its number at
// the right, in the middle of the bottom margin or strip.
static const double footStrip = 10 * pointsPerMm, footSize = 9;

static void setInk(cairo_t *cr, const PrintPalette &palette)
{
	setColour(cr, palette.colours[foreground]);
}

static void drawFoot(cairo_t *cr, const AtlasDrawing &atlas, int index, int number, const Placement &placed)
{
	cairo_identity_matrix(cr);
	double baseline = placed.height - footStrip / 2 + footSize / 3;
	double left = placed.x + pageMargin * (placed.x == 0), right = placed.width - left;
	drawFootLine(cr, atlas.pages[index].foot, number, left, right, baseline, footSize, atlas.palette, atlas.fonts);
}

// A table's sizes in points, its gap between columns in characters, and
// the narrowest that a wrapped column becomes.
static const double largestTableText = 10, smallestTableText = 6, tableLeading = 1.25, headingScale = 1.3;
enum { columnGap = 2, narrowestWrapped = 8, headingLines = 3 };

namespace {
// A table set as lines of the fixed-width font, its columns padded to line
// up, each row's lines kept on one page.
struct TableLayout {
	std::string header;
	std::vector<std::vector<std::string>> rows;   // each row's lines
	double size;                                  // in points
	int linesPerPage;
};
}  // namespace

static size_t characterCount(const std::string &text)
{
	return characterStarts(text).size() - 1;
}

// The cell in pieces of at most `width` characters, broken after a blank
// where there is one.
static std::vector<std::string> wrapped(const std::string &cell, size_t width)
{
	std::vector<std::string> pieces;
	std::vector<size_t> starts = characterStarts(cell);
	size_t first = 0, count = starts.size() - 1;
	while (count - first > width) {
		size_t end = first + width;
		while (end > first && cell[starts[end]] != ' ')
			end--;
		end = end == first ? first + width : end + 1;
		pieces.push_back(trim(cell.substr(starts[first], starts[end] - starts[first])));
		first = end;
	}
	pieces.push_back(cell.substr(starts[first]));
	return pieces;
}

// One line of cells, each padded to its column's width.
static std::string paddedLine(const std::vector<std::string> &cells, const std::vector<size_t> &widths)
{
	std::string line;
	for (size_t column = 0; column < cells.size(); column++) {
		size_t pad = column + 1 < cells.size() ? widths[column] - characterCount(cells[column]) + columnGap : 0;
		line += cells[column] + std::string(pad, ' ');
	}
	return line;
}

static size_t lineWidth(const std::vector<size_t> &widths)
{
	size_t total = widths.empty() ? 0 : columnGap * (widths.size() - 1);
	for (size_t width : widths)
		total += width;
	return total;
}

// The columns as wide as their widest cells, the widest narrowed until the
// line fits `characters`.
static std::vector<size_t> columnWidths(const TextTable &table, size_t characters)
{
	std::vector<size_t> widths;
	for (const std::string &header : table.headers)
		widths.push_back(characterCount(header));
	for (const std::vector<std::string> &row : table.rows)
		for (size_t column = 0; column < row.size(); column++)
			widths[column] = std::max(widths[column], characterCount(row[column]));
	while (lineWidth(widths) > characters) {
		size_t &widest = *std::max_element(widths.begin(), widths.end());
		if (widest <= narrowestWrapped)
			break;
		widest--;
	}
	return widths;
}

// `advance` is the font's advance at one point; `width` x `height` the
// room inside the margins.
static TableLayout layOut(const TextTable &table, double advance, double width, double height)
{
	std::vector<size_t> widths = columnWidths(table, size_t(width / (advance * smallestTableText)));
	TableLayout layout = { paddedLine(table.headers, widths), {}, 0, 0 };
	size_t lines = 0;
	for (const std::vector<std::string> &row : table.rows) {
		std::vector<std::vector<std::string>> pieces;
		size_t count = 1;
		for (size_t column = 0; column < row.size(); column++) {
			pieces.push_back(wrapped(row[column], widths[column]));
			count = std::max(count, pieces.back().size());
		}
		layout.rows.emplace_back();
		for (size_t line = 0; line < count; line++) {
			std::vector<std::string> cells;
			for (const std::vector<std::string> &cell : pieces)
				cells.push_back(line < cell.size() ? cell[line] : "");
			layout.rows.back().push_back(paddedLine(cells, widths));
		}
		lines += count;
	}
	if (table.rows.empty())
		layout.rows.push_back({ "No worlds." });
	double across = width / (advance * std::max<size_t>(lineWidth(widths), 1));
	double down = height / (tableLeading * (std::max<size_t>(lines, 1) + headingLines));
	layout.size = std::max(smallestTableText, std::min({ largestTableText, across, down }));
	layout.linesPerPage = std::max(1, int(height / (tableLeading * layout.size)) - headingLines);
	return layout;
}

static void showLine(cairo_t *cr, const std::string &text, double x, double *y, double step)
{
	cairo_move_to(cr, x, *y);
	cairo_show_text(cr, text.c_str());
	*y += step;
}

// The rows from `first` that fit one page, under the heading and the
// header; the row after them.
static size_t drawTablePage(cairo_t *cr, const AtlasDrawing &atlas, const TextTable &table,
                            const TableLayout &layout, size_t first)
{
	cairo_identity_matrix(cr);
	setInk(cr, atlas.palette);
	double step = layout.size * tableLeading, y = pageMargin + layout.size * headingScale;
	cairo_set_font_face(cr, atlas.fonts.face(boldText));
	cairo_set_font_size(cr, layout.size * headingScale);
	showLine(cr, table.heading, pageMargin, &y, 2 * step);
	cairo_set_font_size(cr, layout.size);
	showLine(cr, layout.header, pageMargin, &y, step);
	cairo_set_font_face(cr, atlas.fonts.face(normalText));
	size_t row = first;
	for (int used = 0; row < layout.rows.size(); row++) {
		used += int(layout.rows[row].size());
		if (used > layout.linesPerPage && row > first)
			break;
		for (const std::string &line : layout.rows[row])
			showLine(cr, line, pageMargin, &y, step);
	}
	return row;
}

// The atlas being written: its surface, its pages so far and the last
// one's placement, and the bookmark that holds the others.
namespace {
struct AtlasOutput {
	Sink sink;
	cairo_surface_t *surface = nullptr;
	cairo_t *cr = nullptr;
	int pages = 0;
	int parent = 0;
	Placement last = {};
	cairo_pattern_t *worlds[sceneSubsectors] = {};   // of each subsector's map
	cairo_pattern_t *grid = nullptr;                 // of every subsector's map
};
}  // namespace

static void startPage(AtlasOutput *output, const AtlasDrawing &atlas, const Placement &placed)
{
	if (!output->surface) {
		output->surface = pdfSurface(&output->sink, atlas.title, placed);
		output->cr = cairo_create(output->surface);
	} else if (placed.width != output->last.width || placed.height != output->last.height)
		cairo_pdf_surface_set_size(output->surface, placed.width, placed.height);   // cuts to whole points
	paintPage(output->cr, atlas.palette);
	output->pages++;
	output->last = placed;
}

// The page's label and foot; the bookmark of the first page of each entry.
static void endPage(AtlasOutput *output, const AtlasDrawing &atlas, int index, bool first)
{
	const AtlasPage &page = atlas.pages[index];
	cairo_pdf_surface_set_page_label(output->surface, escapedControls(page.label).c_str());
	if (output->last.furniture) {
		PageFurniture furniture = *output->last.furniture;
		furniture.foot = page.foot;
		furniture.number = output->pages;
		furnish(output->cr, output->last, atlas.palette, atlas.fonts, &furniture);
	} else
		drawFoot(output->cr, atlas, index, output->pages, output->last);
	if (first) {
		std::string link = "page=" + std::to_string(output->pages);
		int id = cairo_pdf_surface_add_outline(output->surface, index ? output->parent : CAIRO_PDF_OUTLINE_ROOT,
		                                       escapedControls(page.bookmark).c_str(), link.c_str(),
		                                       index ? cairo_pdf_outline_flags_t(0) : CAIRO_PDF_OUTLINE_FLAG_OPEN);
		output->parent = index ? output->parent : id;
	}
	cairo_show_page(output->cr);
}

// A table upright on a named page, unless every page is turned; on a page
// of no size, as large as the page before it.
static Placement tablePlacement(const PageSize &page, const Placement &before)
{
	if (!page.width)
		return { before.width, before.height, 0, 0, 1 };
	double shorter = std::min(page.width, page.height), longer = std::max(page.width, page.height);
	return page.landscape ? Placement{ longer, shorter, 0, 0, 1 } : Placement{ shorter, longer, 0, 0, 1 };
}

static void writeTable(AtlasOutput *output, const AtlasDrawing &atlas, int index, const PageSize &page)
{
	TextTable table = atlas.tableOf(index);
	Placement placed = tablePlacement(page, output->last);
	placed.furniture = page.width ? &atlas.pages[index].furniture : nullptr;
	PageBox room = roomOn(placed.furniture, atlas.fonts, placed.width, placed.height);
	startPage(output, atlas, placed);
	cairo_t *cr = output->cr;
	cairo_set_font_face(cr, atlas.fonts.face(normalText));
	cairo_set_font_size(cr, 1);
	cairo_text_extents_t extents;
	cairo_text_extents(cr, "0", &extents);
	TableLayout layout = layOut(table, extents.x_advance, room.width, room.height);
	size_t row = 0;
	do {
		bool first = row == 0;
		if (!first)
			startPage(output, atlas, placed);
		row = drawTablePage(cr, atlas, table, layout, row);
		endPage(output, atlas, index, first);
	} while (row < layout.rows.size());
}

// A subsector's map shows its own worlds; the sector's all of them, each
// subsector's from the corner of its area, where they are recorded: false
// when the page draws its own.
static bool worldsShown(const AtlasOutput &output, int subsector, std::vector<PlacedDrawing> *shown)
{
	for (int index = 0; index < sceneSubsectors; index++) {
		if (subsector >= 0 && subsector != index)
			continue;
		if (!output.worlds[index])
			return false;
		PlacedDrawing placed = { output.worlds[index], 0, 0 };
		if (subsector < 0)
			subsectorArea(index, &placed.x, &placed.y);
		shown->push_back(placed);
	}
	return true;
}

// What of the page's scene the atlas holds recorded: a subsector map's grid
// and worlds, the sector's worlds.
static std::vector<RecordedRun> recordedRuns(const AtlasOutput &output, const Scene &scene, int subsector)
{
	std::vector<RecordedRun> runs;
	if (subsector >= 0 && output.grid && scene.gridEnd > scene.gridStart)
		runs.push_back({ scene.gridStart, scene.gridEnd, { { output.grid, 0, 0 } } });
	std::vector<PlacedDrawing> worlds;
	if (worldsShown(output, subsector, &worlds))
		runs.push_back({ scene.worldStart, scene.worldEnd, worlds });
	return runs;
}

static void writeMapPage(AtlasOutput *output, const AtlasDrawing &atlas, int index, const PageSize &page)
{
	const Scene &scene = atlas.sceneOf(index);
	Placement placed = placeOn(scene, page, footStrip, &atlas.pages[index].furniture, atlas.fonts);
	startPage(output, atlas, placed);
	placeMap(output->cr, placed);
	drawSceneWithRecorded(output->cr, scene, atlas.palette, atlas.fonts,
	                      recordedRuns(*output, scene, atlas.pages[index].subsector));
	endPage(output, atlas, index, true);
}

// The grid of the subsectors' maps is recorded once for all of them; where
// the sector's page is drawn in the detail of the subsectors' pages, each
// subsector's worlds once for both; else each page draws its own.
static void recordShared(AtlasOutput *output, const AtlasDrawing &atlas)
{
	int detail = -1;
	for (int index = 0; index < int(atlas.pages.size()) && detail < 0; index++)
		if (!atlas.pages[index].table && atlas.pages[index].subsector < 0)
			detail = atlas.sceneOf(index).worldDetail;
	for (int index = 0; index < int(atlas.pages.size()); index++) {
		const AtlasPage &page = atlas.pages[index];
		if (page.table || page.subsector < 0 || output->worlds[page.subsector])
			continue;
		const Scene &scene = atlas.sceneOf(index);
		if (!output->grid && scene.gridEnd > scene.gridStart)
			output->grid = recordFigures(scene, scene.gridStart, scene.gridEnd, atlas.palette, atlas.fonts);
		if (scene.worldDetail == detail)
			output->worlds[page.subsector] =
				recordFigures(scene, scene.worldStart, scene.worldEnd, atlas.palette, atlas.fonts);
	}
}

bool writeAtlas(FILE *out, const AtlasDrawing &atlas, const PageSize &page, std::string *reason)
{
	AtlasOutput output;
	output.sink = { out, 0 };
	recordShared(&output, atlas);
	for (int index = 0; index < int(atlas.pages.size()); index++) {
		(atlas.pages[index].table ? writeTable : writeMapPage)(&output, atlas, index, page);
		if (cairo_status(output.cr) != CAIRO_STATUS_SUCCESS)
			break;
	}
	cairo_status_t status = cairo_status(output.cr);
	cairo_surface_finish(output.surface);
	if (status == CAIRO_STATUS_SUCCESS)
		status = cairo_surface_status(output.surface);
	cairo_destroy(output.cr);
	cairo_surface_destroy(output.surface);
	for (cairo_pattern_t *worlds : output.worlds)
		if (worlds)
			cairo_pattern_destroy(worlds);
	if (output.grid)
		cairo_pattern_destroy(output.grid);
	return succeeded(status, output.sink, reason);
}

// The image is drawn in bands of about this many bytes, one after the other
// into one surface, each drawing only what reaches into it, so that memory
// stays flat at any resolution; small, as nothing overlaps the drawing of
// the first band and the compressing of the last.
enum { bandBytes = 1 << 19 };

// cairo's widest image; a wider one is drawn in tiles side by side, each a
// surface over its columns of the band's memory.
enum { widestTile = 32767 };

static bool drawBand(cairo_surface_t *band, const MapDrawing &drawing, int left, int top, double scale,
                     std::string *reason)
{
	cairo_t *cr = cairo_create(band);
	// The whole band first: where the map ends inside a pixel, that pixel's
	// other part is the background, not what the band held before.
	setColour(cr, drawing.palette.colours[background]);
	cairo_paint(cr);
	cairo_translate(cr, -left, -top);
	cairo_scale(cr, scale, scale);
	MapArea rows = { top / scale, (top + cairo_image_surface_get_height(band)) / scale };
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
	int bandRows = (height + bands - 1) / bands, stride = 4 * width;
	std::vector<unsigned char> pixels(size_t(stride) * bandRows);
	std::vector<cairo_surface_t *> tiles;
	Sink none = { nullptr, 0 };
	bool ok = true;
	for (int left = 0; ok && left < width; left += widestTile) {
		tiles.push_back(cairo_image_surface_create_for_data(&pixels[4 * size_t(left)], CAIRO_FORMAT_RGB24,
		                                                    std::min(int(widestTile), width - left), bandRows, stride));
		ok = succeeded(cairo_surface_status(tiles.back()), none, reason);
	}
	BandedPng png;
	ok = ok && png.begin(out, width, height, dpi, bandRows);
	for (int top = 0; ok && top < height; top += bandRows) {
		for (size_t tile = 0; ok && tile < tiles.size(); tile++)
			ok = drawBand(tiles[tile], drawing, int(tile) * widestTile, top, double(dpi) / screenDpi, reason);
		ok = ok && png.add(pixels.data(), stride, std::min(bandRows, height - top));
	}
	ok = ok && png.end();
	if (!ok && reason->empty())
		*reason = png.failure();
	for (cairo_surface_t *tile : tiles)
		cairo_surface_destroy(tile);
	return ok;
}

bool writeMap(FILE *out, const MapDrawing &drawing, const OutputSettings &settings, std::string *reason)
{
	switch (settings.format) {
	case OutputFormat::pdf:
		return writePdf(out, drawing, settings.page, reason);
	case OutputFormat::svg:
		return writeSvgDrawing(out, drawing, reason);
	case OutputFormat::png:
		break;
	}
	return writePng(out, drawing, settings.dpi, reason);
}
