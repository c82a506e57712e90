/*
 * Places and draws what surrounds a printed map, and the foot line of a listing's page. The static
 * planOf turns page size, flags and measured text widths into one plan; layOutFurniture returns
 * its layout, and drawFurniture computes the same plan again and draws from it, so the two agree
 * only when given equal furniture, size and fonts. The edge texts hang on the map's final box, so
 * their boxes join the layout while they are drawn. setEdges fills those texts beforehand. The
 * drawing helpers share cairo's current font, colour, dash and path, so each sets what it needs
 * and leaves no dash behind.
 */
#include "print/furniture.h"

#include <algorithm>
#include <cmath>

#include "cairo/replay.h"
#include "scene/bases.h"
#include "scene/icons.h"
#include "scene/pens.h"
#include "sector/text.h"

// Sizes in points on an A4 page; a larger page scales them up to four
// times, a smaller one down to 0.7. A line is 1.5 of its text's size.
static const double a4Width = 595.28, titleSize = 14, textSize = 7, footSize = 9, leading = 1.5;
static const double smallestFactor = 0.7, largestFactor = 4;

namespace {
// The last two stand in no row of legendRows: legendItems puts them in place of the amber and red
// symbols when zones are patterned.
enum Symbol { starportSymbol, iconSymbol, gasGiantSymbol, capitalSymbol, amberSymbol, redSymbol, routeSymbol,
              borderSymbol, politySymbol, scaleSymbol, dashedAmberSymbol, hatchedRedSymbol };

struct LegendRow {
	Symbol symbol;
	int icon;   // an IconId, for iconSymbol
	const char *label;
};

// Sizes of one page, in points.
struct Measures {
	double factor, title, text, foot;
};

struct LegendItem {
	Symbol symbol;
	int icon;
	Rgb colour;          // a polity's
	// Stays 0, a solid line, for every item but a polity's.
	int dash;            // a polity's dash pattern
	std::string label;   // UTF-8
	// Its y counts from the legend's top after flowLegend, and from the page's top once planOf has
	// moved it.
	PageBox box;
};

// Everything placed: the layout, the legend's items (the scale bar last).
struct Plan {
	Measures sizes;
	FurnitureLayout layout;
	std::vector<LegendItem> legend;
	double footBaseline;
};
}  // namespace

// What every map's legend explains, in its order; polities follow.
static const LegendRow legendRows[] = {
	/* symbol         icon             label */
	{ starportSymbol, 0,               "Starport A (best) to E, X none" },
	{ iconSymbol,     filledStar,      "Naval base" },
	{ iconSymbol,     filledTriangle,  "Scout base" },
	{ iconSymbol,     outlineTriangle, "Way station" },
	{ iconSymbol,     filledSquare,    "Depot" },
	{ gasGiantSymbol, 0,               "Gas giant" },
	{ capitalSymbol,  0,               "Capital" },
	{ amberSymbol,    0,               "Amber zone" },
	{ redSymbol,      0,               "Red zone" },
	{ routeSymbol,    0,               "Xboat route" },
	{ borderSymbol,   0,               "Border" },
};

static Measures measuresOf(double width, double height)
{
	// The shorter side decides, so turning a page keeps its text sizes. A4 gives 1; A0, about 2384
	// points wide, gives 4.005 and is held at 4.
	double factor = std::clamp(std::min(width, height) / a4Width, smallestFactor, largestFactor);
	return { factor, titleSize * factor, textSize * factor, footSize * factor };
}

// Control characters are shown as the messages quote them.
static double textWidth(const MapFonts &fonts, int role, const std::string &text, double size)
{
	// The width is measured at the font's own size and scaled in proportion: 50 points at size 10
	// become 35 at size 7.
	return fonts.width(role, escapedControls(text)) * size / fonts.size(role);
}

// The symbol of an item and the gap after it, and the room of the scale
// bar, in text sizes.
static const double symbolWidth = 2.2, symbolGap = 0.5, itemGap = 1.5, scaleRoom = 20;
// Only reserves room: two digits and the plural are the longest label that drawScaleBar's steps, 1
// to 40, can give. The text shown is made there.
static const char scaleLabel[] = "00 parsecs";
// Chords each side of a hatched disc's centre.
static const int hatchChords = 2;

static std::vector<LegendItem> legendItems(const PageFurniture &furniture)
{
	std::vector<LegendItem> items;
	for (const LegendRow &row : legendRows) {
		bool zone = row.symbol == amberSymbol || row.symbol == redSymbol;
		// The legend explains only what the map can show: capitals when the page has them marked,
		// zones unless they are hidden.
		if ((row.symbol == capitalSymbol && !furniture.capitals) || (zone && furniture.zones == hiddenZones))
			continue;
		// Any look other than solid that gets this far is a patterned one, and swaps in the dashed
		// or hatched symbol.
		Symbol symbol = !zone || furniture.zones == solidZones ? row.symbol
		                : row.symbol == redSymbol             ? hatchedRedSymbol
		                                                      : dashedAmberSymbol;
		items.push_back({ symbol, row.icon, {}, 0, row.label, {} });
	}
	for (const LegendPolity &polity : furniture.polities)
		items.push_back({ politySymbol, 0, polity.colour, polity.dash, polity.name, {} });
	items.push_back({ scaleSymbol, 0, {}, 0, scaleLabel, {} });
	return items;
}

// The items in rows from `left`, each row as wide as `width` at most; the
// height they take.
static double flowLegend(std::vector<LegendItem> &items, const MapFonts &fonts, double size, double left,
                         double top, double width)
{
	double x = left, y = top, line = size * leading;
	for (LegendItem &item : items) {
		double symbol = item.symbol == scaleSymbol ? scaleRoom : symbolWidth;
		// Must reserve the same symbol width and gap that drawLegend skips before the label, or
		// labels would run into the next item.
		double itemWidth = size * (symbol + symbolGap) + textWidth(fonts, normalText, item.label, size);
		// An item wider than a whole row stays at the row's start; without the first test it would
		// leave an empty row above itself. The gap after an item is not counted, so a row may end
		// flush with the right edge.
		if (x > left && x + itemWidth > left + width) {
			x = left;
			y += line;
		}
		item.box = { x, y, itemWidth, line };
		x += itemWidth + size * itemGap;
	}
	// The last row counts in full: three rows at size 7 take 3 * 10.5 = 31.5 points.
	return items.empty() ? 0 : y + line - top;
}

static Plan planOf(const PageFurniture &furniture, double width, double height, const MapFonts &fonts)
{
	Plan plan;
	Measures &sizes = plan.sizes = measuresOf(width, height);
	FurnitureLayout &layout = plan.layout;
	layout.width = width;
	layout.height = height;
	double left = furnitureMargin, right = width - furnitureMargin, top = furnitureMargin;
	double bottom = height - furnitureMargin, inside = right - left;
	double footLine = sizes.foot * leading;
	// The baseline lies a little above the margin to leave room for descenders.
	plan.footBaseline = bottom - sizes.foot * 0.3;
	layout.drawn.push_back({ left, bottom - footLine, inside, footLine });
	double below = footLine;
	// Zero for a listing, whose heading is drawn with its table, and for a map page whose title
	// was left out, so the map gains that height.
	double above = furniture.title.empty() || !furniture.map ? 0 : sizes.title * leading;
	if (above)
		layout.drawn.push_back({ left, top, std::min(inside, textWidth(fonts, boldText, furniture.title, sizes.title)),
		                         sizes.title * 1.2 });
	double band = 0;
	if (furniture.map) {
		// A strip on each side of the map for its edge texts. It must hold drawEdges' gap and one
		// text size: at size 7 that is 3.15 + 7 = 10.15 of the 10.5 points here.
		band = sizes.text * leading;
		plan.legend = legendItems(furniture);
		// Flowed from 0 first, since the legend's height, and so its top above the foot line, is
		// known only once its rows are broken.
		double legend = flowLegend(plan.legend, fonts, sizes.text, left, 0, inside);
		double legendTop = bottom - footLine - legend;
		for (LegendItem &item : plan.legend) {
			item.box.y += legendTop;
			layout.drawn.push_back(item.box);
		}
		below += legend + band;
		above += band;
	}
	// On an upright A4 map page the room is 595.28 less two margins of 28.35 and two bands of
	// 10.5, about 517.6 points wide. A listing has no bands and gets everything above the foot
	// line.
	layout.room = { left + band, top + above, inside - 2 * band, bottom - below - top - above };
	return plan;
}

FurnitureLayout layOutFurniture(const PageFurniture &furniture, double width, double height, const MapFonts &fonts)
{
	return planOf(furniture, width, height, fonts).layout;
}

static void setFont(cairo_t *cr, const MapFonts &fonts, int role, double size)
{
	cairo_set_font_face(cr, fonts.face(role));
	cairo_set_font_size(cr, size);
}

static void showAt(cairo_t *cr, const std::string &text, double x, double y)
{
	// Font, size and colour must be set before; (x, y) is the start of the text's baseline.
	cairo_move_to(cr, x, y);
	cairo_show_text(cr, escapedControls(text).c_str());
}

// The texts at an edge of the map's box, just outside it: Spinward's read
// upwards, Trailing's downwards.
static void drawEdges(cairo_t *cr, const PageFurniture &furniture, const PageBox &map, const Plan &plan,
                      const MapFonts &fonts, std::vector<PageBox> *drawn)
{
	double size = plan.sizes.text, gap = size * 0.45;
	setFont(cr, fonts, boldText, size);
	for (int edge = 0; edge < edgeCount; edge++)
		for (const EdgeText &text : furniture.edges[edge]) {
			double length = textWidth(fonts, boldText, text.text, size);
			bool across = edge == corewardEdge || edge == rimwardEdge;
			// With `along` 0.5 on a map 500 wide that starts at 40, the centre is 290.
			double centre = across ? map.x + text.along * map.width : map.y + text.along * map.height;
			double x = edge == spinwardEdge ? map.x - gap : map.x + map.width + gap;
			double y = edge == corewardEdge ? map.y - gap : map.y + map.height + gap;
			cairo_save(cr);
			if (across) {
				// y is the edge plus the gap. Coreward's baseline sits right there, while
				// Rimward's is lowered by 0.8 of the size so that the letters hang below the gap
				// instead of reaching into the map.
				cairo_translate(cr, centre - length / 2, edge == corewardEdge ? y : y + size * 0.8);
				drawn->push_back({ centre - length / 2, edge == corewardEdge ? y - size : y, length, size });
			} else {
				// The text starts at the end it reads from: the lower one for Spinward, which runs
				// up, the upper one for Trailing, which runs down. Either way the baseline faces
				// the map and the letters' tops point away from it.
				cairo_translate(cr, x, edge == spinwardEdge ? centre + length / 2 : centre - length / 2);
				cairo_rotate(cr, edge == spinwardEdge ? -M_PI / 2 : M_PI / 2);
				// Turned by a quarter, the text's length becomes the box's height.
				drawn->push_back({ edge == spinwardEdge ? x - size : x, centre - length / 2, size, length });
			}
			showAt(cr, text.text, 0, 0);
			cairo_restore(cr);
		}
}

static void drawIcon(cairo_t *cr, int icon, double x, double y, double size)
{
	const IconBitmap &bitmap = iconBitmaps[icon];
	double bit = size / bitmap.size;
	// Each run of set bits adds one rectangle to the path, and a single fill paints them all, so
	// the path must be empty on entry; drawSymbol sees to that.
	forEachBitRun(bitmap, [&](int column, int row, int length) {
		cairo_rectangle(cr, x + column * bit, y + row * bit, length * bit, bit);
	});
	cairo_fill(cr);
}

// A dash pattern of the map's, as long as on the map at `scale` points a unit.
static void setDash(cairo_t *cr, int dash, double scale)
{
	const DashPattern &pattern = dashPatterns[dash];
	// A pattern may have at most four lengths. One with none, such as the solid pattern 0,
	// switches dashing off.
	double dashes[4];
	for (int i = 0; i < pattern.count; i++)
		dashes[i] = pattern.dashes[i] * scale;
	cairo_set_dash(cr, dashes, pattern.count, 0);
}

// A patterned red zone: its outline and chords across it, as the map's.
static void drawHatchedDisc(cairo_t *cr, double x, double y, double radius, Rgb colour)
{
	setColour(cr, colour);
	cairo_set_line_width(cr, radius * 0.12);
	cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
	// The circle is kept in the path because the clip below uses it again.
	cairo_stroke_preserve(cr);
	cairo_save(cr);
	cairo_clip(cr);
	for (int k = -hatchChords; k <= hatchChords; k++) {
		// With two chords each side the offsets are -0.8, -0.4, 0, 0.4 and 0.8 of the radius. The
		// slanting lines overshoot the disc, and the clip cuts them at its outline.
		double offset = k * radius * 2 / (2 * hatchChords + 1);
		cairo_move_to(cr, x + offset - radius, y - radius);
		cairo_line_to(cr, x + offset + radius, y + radius);
	}
	cairo_stroke(cr);
	cairo_restore(cr);
}

static void drawSymbol(cairo_t *cr, const LegendItem &item, double size, double scale, const PrintPalette &palette,
                       const MapFonts &fonts)
{
	const Rgb *colours = palette.colours;
	double middle = item.box.y + item.box.height / 2, x = item.box.x, end = x + size * symbolWidth;
	double centre = (x + end) / 2, radius = size * 0.45;
	// Showing a label leaves a current point, and cairo_arc would join it to the circle with a
	// line.
	cairo_new_path(cr);
	cairo_set_line_width(cr, size * 0.2);
	switch (item.symbol) {
	case starportSymbol:
		setColour(cr, colours[foreground]);
		setFont(cr, fonts, boldText, size * 1.2);
		showAt(cr, "A", centre - size * 0.36, middle + size * 0.42);
		return;
	case iconSymbol:
		setColour(cr, colours[icon]);
		drawIcon(cr, item.icon, centre - size * 0.6, middle - size * 0.6, size * 1.2);
		return;
	case gasGiantSymbol:
		setColour(cr, colours[icon]);
		cairo_arc(cr, centre, middle, radius * 0.7, 0, 2 * M_PI);
		cairo_fill(cr);
		return;
	case capitalSymbol:
		setColour(cr, colours[foreground]);
		cairo_arc(cr, centre, middle, radius * 0.5, 0, 2 * M_PI);
		cairo_fill(cr);
		cairo_set_line_width(cr, size * 0.1);
		cairo_arc(cr, centre, middle, radius * 0.95, 0, 2 * M_PI);
		cairo_stroke(cr);
		return;
	case amberSymbol:
	case redSymbol:
	case dashedAmberSymbol:
		setColour(cr, colours[item.symbol == redSymbol ? redZone : amberZone]);
		// Solid zones take pattern 0. The dash is set back after drawing, since the colour and
		// font set for the next item would not undo it.
		setDash(cr, item.symbol == dashedAmberSymbol ? amberZoneDash : 0, scale);
		cairo_arc(cr, centre, middle, radius, 0, 2 * M_PI);
		if (item.symbol == redSymbol)
			cairo_fill(cr);
		else
			cairo_stroke(cr);
		setDash(cr, 0, scale);
		return;
	case hatchedRedSymbol:
		drawHatchedDisc(cr, centre, middle, radius, colours[redZone]);
		return;
	case routeSymbol:
	case borderSymbol:
	case politySymbol:
	// Listed to complete the switch: drawLegend hands the scale bar to drawScaleBar and does not
	// call this for it.
	case scaleSymbol:
		setColour(cr, item.symbol == politySymbol ? item.colour : colours[item.symbol == routeSymbol ? xboat : border]);
		cairo_set_line_width(cr, size * (item.symbol == routeSymbol ? 0.25 : 0.4));
		setDash(cr, item.dash, scale);
		cairo_move_to(cr, x, middle);
		cairo_line_to(cr, end, middle);
		cairo_stroke(cr);
		setDash(cr, 0, scale);
		return;
	}
}

static void drawScaleBar(cairo_t *cr, const LegendItem &item, double size, double scale,
                            const PrintPalette &palette, const MapFonts &fonts);

static void drawLegend(cairo_t *cr, const Plan &plan, double scale, const PrintPalette &palette,
                       const MapFonts &fonts)
{
	double size = plan.sizes.text;
	for (const LegendItem &item : plan.legend) {
		if (item.symbol == scaleSymbol) {
			drawScaleBar(cr, item, size, scale, palette, fonts);
			continue;
		}
		drawSymbol(cr, item, size, scale, palette, fonts);
		// Set again for each label, as drawSymbol leaves its own colour and perhaps the bold font.
		setColour(cr, palette.colours[foreground]);
		setFont(cr, fonts, normalText, size);
		showAt(cr, item.label, item.box.x + size * (symbolWidth + symbolGap),
		       item.box.y + item.box.height / 2 + size * 0.35);
	}
}

// The longest bar of 1, 2, 4, 5, 8, 10 ... parsecs that fits the room (or
// of one parsec), in segments of one parsec (of 4 or 5 for a long bar)
// alternately filled.
static void drawScaleBar(cairo_t *cr, const LegendItem &item, double size, double scale,
                            const PrintPalette &palette, const MapFonts &fonts)
{
	static const int steps[] = { 1, 2, 4, 5, 8, 10, 16, 20, 32, 40 };
	// A parsec is 100 map units, and `scale` is points a unit.
	double parsec = 100 * scale;
	int parsecs = 1;
	// The steps rise, so the last that fits is the longest. At size 7 the room is 140 points; with
	// a parsec of 30, 4 parsecs take 120 and 5 would take 150, so 4 is kept.
	for (int step : steps)
		if (step * parsec <= size * scaleRoom)
			parsecs = step;
	std::string label = std::to_string(parsecs) + (parsecs == 1 ? " parsec" : " parsecs");
	double length = parsecs * parsec, height = size * 0.5;
	double x = item.box.x, y = item.box.y + (item.box.height - height) / 2;
	double baseline = item.box.y + item.box.height / 2 + size * 0.35;
	// Up to 10 there is a segment a parsec; beyond, 16 and 32 are split by 4 into 4 and 8
	// segments, 20 and 40 by 5 into 4 and 8.
	int segments = parsecs <= 10 ? parsecs : parsecs / (parsecs % 5 ? 4 : 5);
	setColour(cr, palette.colours[foreground]);
	cairo_set_line_width(cr, size * 0.08);
	for (int i = 0; i < segments; i++) {
		cairo_rectangle(cr, x + i * length / segments, y, length / segments, height);
		// Filling keeps the rectangle in the path, so filled and empty segments alike get an
		// outline.
		if (i % 2 == 0)
			cairo_fill_preserve(cr);
		cairo_stroke(cr);
	}
	setFont(cr, fonts, normalText, size);
	showAt(cr, label, x + length + size * symbolGap, baseline);
}

void drawFootLine(cairo_t *cr, const std::string &foot, int number, double left, double right, double baseline,
                  double size, const PrintPalette &palette, const MapFonts &fonts)
{
	setColour(cr, palette.colours[foreground]);
	setFont(cr, fonts, normalText, size);
	showAt(cr, foot, left, baseline);
	std::string digits = std::to_string(number);
	// Set back by its measured width, so the number ends at `right` however many digits it has.
	showAt(cr, digits, right - textWidth(fonts, normalText, digits, size), baseline);
}

static void drawFoot(cairo_t *cr, const PageFurniture &furniture, const Plan &plan, const PrintPalette &palette,
                     const MapFonts &fonts)
{
	drawFootLine(cr, furniture.foot, furniture.number, furnitureMargin, plan.layout.width - furnitureMargin,
	             plan.footBaseline, plan.sizes.foot, palette, fonts);
}

FurnitureLayout drawFurniture(cairo_t *cr, const PageFurniture &furniture, const PageBox &map, double scale,
                              double width, double height, const PrintPalette &palette, const MapFonts &fonts)
{
	Plan plan = planOf(furniture, width, height, fonts);
	cairo_save(cr);
	// The plan is in page points, so a transform left from drawing the map must not apply; the
	// restore at the end brings it back.
	cairo_identity_matrix(cr);
	drawFoot(cr, furniture, plan, palette, fonts);
	if (furniture.map) {
		setColour(cr, palette.colours[foreground]);
		setFont(cr, fonts, boldText, plan.sizes.title);
		showAt(cr, furniture.title, furnitureMargin, furnitureMargin + plan.sizes.title * 0.95);
		// Adds the edge texts' boxes to the layout returned below; layOutFurniture's layout lacks
		// them.
		drawEdges(cr, furniture, map, plan, fonts, &plan.layout.drawn);
		drawLegend(cr, plan, scale, palette, fonts);
	}
	cairo_restore(cr);
	return plan.layout;
}

// Indexed by Edge, so the order must follow that enum.
static const char *const edgeNames[edgeCount] = { "Coreward", "Trailing", "Rimward", "Spinward" };

// Beyond each edge of the window: the subsectors' rows or columns.
void setEdges(PageFurniture *furniture, const SectorWindow *window, const std::string *names)
{
	for (int edge = 0; edge < edgeCount; edge++) {
		std::vector<EdgeText> &texts = furniture->edges[edge];
		// Assigning replaces earlier texts, so the furniture can be given new edges. The
		// direction's name always comes first, which the joining below relies on.
		texts = { { edgeNames[edge], 0.5 } };
		// Without a window, or with the whole sector in it, no neighbour is known, and the
		// directions stand alone.
		if (!window || (window->across == sectorSubsectorColumns && window->down == sectorSubsectorRows))
			continue;
		bool across = edge == corewardEdge || edge == rimwardEdge;
		int count = across ? window->across : window->down;
		// The column or row just outside the window. The one an edge does not use is 0, which
		// passes the range test below.
		int column = edge == spinwardEdge ? window->left - 1 : edge == trailingEdge ? window->left + window->across : 0;
		int row = edge == corewardEdge ? window->top - 1 : edge == rimwardEdge ? window->top + window->down : 0;
		// The window touches the sector's border here: left 0 gives column -1 for Spinward.
		if (column < 0 || column >= sectorSubsectorColumns || row < 0 || row >= sectorSubsectorRows)
			continue;
		for (int i = 0; i < count; i++) {
			// Names run row by row, four to a row. For a 2 by 2 window at left 2, top 2, the
			// Coreward row is 1, so the indexes are 6 and 7, G and H.
			int index = across ? row * sectorSubsectorColumns + window->left + i
			                   : (window->top + i) * sectorSubsectorColumns + column;
			// The subsector's middle along the canvas's edge.
			double middle = across ? (mapWidth / 2.0 + subsectorPitchX * i) / (mapWidth + subsectorPitchX * (count - 1))
			                       : (mapHeight / 2.0 + subsectorPitchY * i) / (mapHeight + subsectorPitchY * (count - 1));
			// A single neighbour would be centred at 0.5, on top of the direction's name, so the
			// two share one text.
			if (count == 1)
				texts[0].text += ": " + names[index];
			else
				texts.push_back({ names[index], middle });
		}
	}
}
