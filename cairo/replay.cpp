#include "cairo/replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "scene/icons.h"
#include "scene/pens.h"
#include "subsector/visible.h"
#include "subsector/worldline.h"

enum { fullCircle = 360 * 64 };

namespace {
struct Replay {
	cairo_t *cr;
	const Scene &scene;
	const PrintPalette &palette;
	const MapFonts &fonts;
	cairo_pattern_t *checker;
	MapArea area;
	int end;                             // the figure after those drawn
	cairo_pattern_t *icons[iconCount];   // on a PDF page: each icon drawn once
	cairo_pattern_t *clearIcons[iconCount];   // the same without their squares, for tints
	std::vector<const Figure *> tints;   // the regions' fillings
};
}  // namespace

// Whether something from (left, top) to (right, bottom), drawn with a pen
// `reach` wide, touches the area drawn. Every part of every figure is
// asked, so that a band of an image, or a window on a sector, costs what
// lies in it, not the whole map.
static bool reaches(const Replay &replay, double left, double top, double right, double bottom, double reach)
{
	const MapArea &area = replay.area;
	return bottom + reach + 1 >= area.top && top - reach - 1 <= area.bottom && right + reach + 1 >= area.left &&
	       left - reach - 1 <= area.right;
}

std::string latin1ToUtf8(const char *text, int length)
{
	std::string utf8;
	utf8.reserve(length);
	for (int i = 0; i < length; i++) {
		unsigned char c = text[i];
		if (c < 0x80)
			utf8 += char(c);
		else {
			utf8 += char(0xc0 | c >> 6);
			utf8 += char(0x80 | (c & 0x3f));
		}
	}
	return utf8;
}

void setColour(cairo_t *cr, const Rgb &rgb)
{
	cairo_set_source_rgb(cr, rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0);
}

// The checker of one-unit squares, background where x + y is even, fixed to
// the map's origin as X fixes a tile to the drawable's.
static cairo_pattern_t *checkerPattern(const PrintPalette &palette)
{
	cairo_surface_t *tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
	cairo_t *cr = cairo_create(tile);
	setColour(cr, palette.colours[foreground]);
	cairo_paint(cr);
	setColour(cr, palette.colours[background]);
	cairo_rectangle(cr, 0, 0, 1, 1);
	cairo_rectangle(cr, 1, 1, 1, 1);
	cairo_fill(cr);
	cairo_destroy(cr);
	cairo_pattern_t *pattern = cairo_pattern_create_for_surface(tile);
	cairo_surface_destroy(tile);
	cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
	cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
	return pattern;
}

static void setSlot(const Replay &replay, int slot)
{
	if (replay.palette.checkered[slot])
		cairo_set_source(replay.cr, replay.checker);
	else
		setColour(replay.cr, replay.palette.colours[slot]);
}

// A filling's tint: this much of its ink over the background.
static const double tintShare = 0.25;

static uint8_t tinted(uint8_t ink, uint8_t ground)
{
	return uint8_t(std::lround(ground + (ink - ground) * tintShare));
}

bool figureColour(const Scene &scene, const PrintPalette &palette, const Figure &figure, Rgb *colour)
{
	if (!figure.ink) {
		*colour = palette.colours[figure.color];
		return !palette.checkered[figure.color];
	}
	Rgb ink = scene.inks[figure.ink - 1];
	if (figure.kind == filledHexes) {
		const Rgb &ground = palette.colours[background];
		ink = { tinted(ink.red, ground.red), tinted(ink.green, ground.green), tinted(ink.blue, ground.blue) };
	}
	*colour = ink;
	return true;
}

static void setFigureColour(const Replay &replay, const Figure &figure)
{
	Rgb colour;
	if (figureColour(replay.scene, replay.palette, figure, &colour))
		setColour(replay.cr, colour);
	else
		cairo_set_source(replay.cr, replay.checker);
}

// Width 0 is X's thin line, which also paints its end points.
static void setPen(cairo_t *cr, const Figure &figure)
{
	cairo_set_line_width(cr, figure.lineWidth ? figure.lineWidth : 1);
	cairo_set_line_cap(cr, !figure.lineWidth ? CAIRO_LINE_CAP_SQUARE
	                       : figure.cap == roundCap ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
	const DashPattern &dash = dashPatterns[figure.dash];
	cairo_set_dash(cr, dash.dashes, dash.count, 0);
}

static void addRectangles(const Replay &replay, const Figure &figure, double offset)
{
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const SceneRectangle &r = replay.scene.rectangles[i];
		if (reaches(replay, r.x, r.y, r.x + r.width, r.y + r.height, figure.lineWidth))
			cairo_rectangle(replay.cr, r.x + offset, r.y + offset, r.width, r.height);
	}
}

// Whether cairo writes to a PDF, or to a recording for one: a page's
// operations are text, and a drawing of its own is written once.
static bool writesVectors(cairo_t *cr)
{
	cairo_surface_type_t target = cairo_surface_get_type(cairo_get_target(cr));
	return target == CAIRO_SURFACE_TYPE_PDF || target == CAIRO_SURFACE_TYPE_RECORDING;
}

// In an image wide lines are stroked one by one: cairo is much slower at
// the union of many long wide lines in one path. Thin ones go in one path;
// a stroke of its own costs each short side of the grid more than its
// drawing. A PDF writes a path as it is: there every segment goes in one
// path, each from its own start (dashes start again at each), and a thin
// segment that starts where the one before ended goes on from it, as a
// hex's sides do, which writes one point instead of two; an image keeps
// each thin segment's own square ends, as X draws them.
static void strokeSegments(const Replay &replay, const Figure &figure)
{
	bool vectors = writesVectors(replay.cr), chained = !figure.lineWidth && vectors;
	bool eachAlone = figure.lineWidth && !vectors;
	const BorderSegment *last = nullptr;
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const BorderSegment &s = replay.scene.segments[i];
		if (!reaches(replay, std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2),
		             figure.lineWidth))
			continue;
		if (!chained || !last || last->x2 != s.x1 || last->y2 != s.y1)
			cairo_move_to(replay.cr, s.x1 + toCentre, s.y1 + toCentre);
		cairo_line_to(replay.cr, s.x2 + toCentre, s.y2 + toCentre);
		last = &s;
		if (eachAlone)
			cairo_stroke(replay.cr);
	}
	cairo_stroke(replay.cr);
}

// An X arc: counter-clockwise from three o'clock in 64ths of a degree, on
// the ellipse inscribed in its box; a filled part arc is a pie slice.
static void addArc(cairo_t *cr, const SceneArc &arc, bool filled)
{
	if (!arc.width || !arc.height)
		return;
	cairo_matrix_t saved;
	cairo_get_matrix(cr, &saved);
	cairo_translate(cr, arc.x + arc.width / 2.0 + toCentre, arc.y + arc.height / 2.0 + toCentre);
	cairo_scale(cr, arc.width / 2.0, arc.height / 2.0);
	cairo_new_sub_path(cr);
	if (std::abs(arc.angle2) >= fullCircle)
		cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
	else {
		double from = -arc.angle1 * M_PI / (180 * 64), to = -(arc.angle1 + arc.angle2) * M_PI / (180 * 64);
		if (filled)
			cairo_move_to(cr, 0, 0);
		if (arc.angle2 > 0)
			cairo_arc_negative(cr, 0, 0, 1, from, to);
		else
			cairo_arc(cr, 0, 0, 1, from, to);
		if (filled)
			cairo_close_path(cr);
	}
	cairo_set_matrix(cr, &saved);
}

static void addArcs(const Replay &replay, const Figure &figure, bool filled)
{
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const SceneArc &arc = replay.scene.arcs[i];
		if (reaches(replay, arc.x, arc.y, arc.x + arc.width, arc.y + arc.height, figure.lineWidth))
			addArc(replay.cr, arc, filled);
	}
}

// Each hex's outline from its start, on the grid's pixels.
static void addHexes(const Replay &replay, const Figure &figure)
{
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const HexPoint &start = replay.scene.hexes[i];
		if (!reaches(replay, start.x - rowPitch, start.y - rowPitch, start.x + rowPitch, start.y + rowPitch, 0))
			continue;
		cairo_move_to(replay.cr, start.x + toCentre, start.y + toCentre);
		for (const HexPoint &move : hexOutlineMoves)
			cairo_rel_line_to(replay.cr, move.x, move.y);
		cairo_close_path(replay.cr);
	}
}

// The part of a polygon on one side of the line x = bound (or y = bound):
// where sign * (coordinate - bound) is not negative.
static int clipPolygon(const MapPoint *in, int count, MapPoint *out, bool alongX, double bound, double sign)
{
	int kept = 0;
	for (int i = 0; i < count; i++) {
		const MapPoint &a = in[i], &b = in[(i + 1) % count];
		double da = sign * ((alongX ? a.x : a.y) - bound), db = sign * ((alongX ? b.x : b.y) - bound);
		if (da >= 0)
			out[kept++] = a;
		if ((da >= 0) != (db >= 0)) {
			double t = da / (da - db);
			out[kept++] = { a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) };
		}
	}
	return kept;
}

// The part of each of a tint's hexes (their outlines as addHexes draws
// them, moved in by `inset` towards their centres) that lies in the box, a
// polygon of `count` points; each hex once.
template <typename Part>
static void forEachHexInBox(const Scene &scene, const Figure &tint, const GroundBox &box, double inset, Part part)
{
	// A hex's vertices reach from its leftmost to its rightmost and a row
	// down from its start; its sides lie half a row from its centre.
	const HexPoint &leftmost = hexVertexOffsets[5], &rightmost = hexVertexOffsets[2];
	double shrink = 1 - inset / (rowPitch / 2.0);
	std::vector<HexPoint> seen;
	for (int i = tint.first; i < tint.first + tint.count; i++) {
		const HexPoint &start = scene.hexes[i];
		double x = start.x + toCentre, y = start.y + toCentre;
		if (x + leftmost.x >= box.x + box.width || x + rightmost.x <= box.x || y >= box.y + box.height ||
		    y + rowPitch <= box.y)
			continue;
		if (std::any_of(seen.begin(), seen.end(), [&](HexPoint p) { return p.x == start.x && p.y == start.y; }))
			continue;
		seen.push_back(start);
		MapPoint centre = { x + (leftmost.x + rightmost.x) / 2.0, y + rowPitch / 2.0 }, polygon[2][hexSides + 4];
		for (int side = 0; side < hexSides; side++) {
			MapPoint vertex = { x + hexVertexOffsets[side].x, y + hexVertexOffsets[side].y };
			polygon[0][side] = { centre.x + shrink * (vertex.x - centre.x), centre.y + shrink * (vertex.y - centre.y) };
		}
		int count = clipPolygon(polygon[0], hexSides, polygon[1], true, box.x, 1);
		count = clipPolygon(polygon[1], count, polygon[0], true, box.x + box.width, -1);
		count = clipPolygon(polygon[0], count, polygon[1], false, box.y, 1);
		count = clipPolygon(polygon[1], count, polygon[0], false, box.y + box.height, -1);
		if (count >= 3)
			part(polygon[0], count);
	}
}

std::vector<std::vector<MapPoint>> hexPartsInBox(const Scene &scene, const Figure &tint, const GroundBox &box,
                                                  double inset)
{
	std::vector<std::vector<MapPoint>> parts;
	forEachHexInBox(scene, tint, box, inset,
	                [&](const MapPoint *polygon, int count) { parts.emplace_back(polygon, polygon + count); });
	return parts;
}

static void addPolygon(cairo_t *cr, const MapPoint *polygon, int count)
{
	cairo_move_to(cr, polygon[0].x, polygon[0].y);
	for (int i = 1; i < count; i++)
		cairo_line_to(cr, polygon[i].x, polygon[i].y);
	cairo_close_path(cr);
}

std::vector<const Figure *> tintsOf(const Scene &scene)
{
	std::vector<const Figure *> tints;
	for (int i = 0; i < scene.figureCount; i++)
		if (scene.figures[i].kind == filledHexes)
			tints.push_back(&scene.figures[i]);
	return tints;
}

int groundUnder(const Scene &scene, const std::vector<const Figure *> &tints, const GroundBox &box)
{
	const double slack = 1e-6;
	double whole = double(box.width) * box.height;
	int ground = bareGround;
	for (size_t t = 0; t < tints.size(); t++) {
		double covered = 0;
		forEachHexInBox(scene, *tints[t], box, 0, [&](const MapPoint *polygon, int count) {
			double twice = 0;
			for (int i = 0; i < count; i++) {
				const MapPoint &a = polygon[i], &b = polygon[(i + 1) % count];
				twice += a.x * b.y - b.x * a.y;
			}
			covered += std::fabs(twice) / 2;
		});
		if (covered <= slack)
			continue;
		if (ground != bareGround || covered < whole - slack)
			return mixedGround;
		ground = int(t);
	}
	return ground;
}

// Boxes of the background, as image text and icons fill them; where they
// lie in a tinted region, its tint shows in them, as it does around them.
// A box on the background alone, or in one tint all over, is filled in its
// colour; one across a region's edge in the background less the tints'
// parts moved in, then those parts.
static void fillBox(const Replay &replay, const GroundBox &box, int ground)
{
	cairo_t *cr = replay.cr;
	if (ground >= 0)
		setFigureColour(replay, *replay.tints[ground]);
	else
		setColour(cr, replay.palette.colours[background]);
	cairo_rectangle(cr, box.x, box.y, box.width, box.height);
	if (ground != mixedGround) {
		cairo_fill(cr);
		return;
	}
	// A pixel and a half, or a point and a half of a PDF, within the hexes.
	double reach = 1.5, unused = 0;
	cairo_device_to_user_distance(cr, &reach, &unused);
	double inset = std::min(std::max(groundInset, std::fabs(reach)), 10.0);
	for (const Figure *tint : replay.tints)
		forEachHexInBox(replay.scene, *tint, box, inset,
		                [&](const MapPoint *polygon, int count) { addPolygon(cr, polygon, count); });
	cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
	cairo_fill(cr);
	cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
	for (const Figure *tint : replay.tints) {
		forEachHexInBox(replay.scene, *tint, box, 0,
		                [&](const MapPoint *polygon, int count) { addPolygon(cr, polygon, count); });
		if (!cairo_has_current_point(cr))
			continue;
		setFigureColour(replay, *tint);
		cairo_fill(cr);
	}
}

static void fillGround(const Replay &replay, const std::vector<GroundBox> &boxes)
{
	for (const GroundBox &box : boxes)
		fillBox(replay, box, groundUnder(replay.scene, replay.tints, box));
}

// Like an X pixmap copied in: the 0-bits paint the background (its square
// filled first), the 1-bits' runs are one path, so that no seam shows
// between them at any scale.
static void addBitRuns(cairo_t *cr, const IconBitmap &bitmap, int left, int top)
{
	forEachBitRun(bitmap, [&](int x, int y, int length) { cairo_rectangle(cr, left + x, top + y, length, 1); });
}

// An icon as a drawing of its own, which a PDF page writes once and refers
// to wherever the icon stands, instead of its runs at every place. It is
// drawn formScale times its size and placed shrunk as much: cairo 1.16,
// sorting a page's operations, puts the area of a form off by the form's
// offset times its scale, off the page for icons towards its right and
// bottom, and merges every later operation into a region of all those
// areas, a sixth of a sector page's work. From 512 on, cairo fails an
// assertion on the larger pages.
static const double formScale = 64;

static cairo_pattern_t *iconForm(const Replay &replay, int id, int slot, bool square)
{
	const IconBitmap &bitmap = iconBitmaps[id];
	double size = bitmap.size * formScale;
	cairo_rectangle_t extents = { 0, 0, size, size };
	cairo_surface_t *form = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
	cairo_t *cr = cairo_create(form);
	cairo_scale(cr, formScale, formScale);
	setColour(cr, replay.palette.colours[background]);
	if (square) {
		cairo_rectangle(cr, 0, 0, bitmap.size, bitmap.size);
		cairo_fill(cr);
	}
	addBitRuns(cr, bitmap, 0, 0);
	setColour(cr, replay.palette.colours[slot]);
	cairo_fill(cr);
	cairo_destroy(cr);
	cairo_pattern_t *pattern = cairo_pattern_create_for_surface(form);
	cairo_surface_destroy(form);
	return pattern;
}

static void drawIcon(Replay &replay, const Figure &figure)
{
	cairo_t *cr = replay.cr;
	const IconBitmap &bitmap = iconBitmaps[figure.icon];
	if (!reaches(replay, figure.x, figure.y, figure.x + bitmap.size, figure.y + bitmap.size, 0))
		return;
	GroundBox square = { figure.x, figure.y, bitmap.size, bitmap.size };
	// cairo 1.16's SVG surface keeps such forms beyond its end: a PDF only,
	// or a recording for one. Where a tint may show in its square, the
	// square is filled first and the form has none.
	bool formed = writesVectors(cr) && !replay.palette.checkered[figure.color];
	int ground = groundUnder(replay.scene, replay.tints, square);
	bool tinted = ground != bareGround;
	if (!formed || tinted)
		fillBox(replay, square, ground);
	if (!formed) {
		addBitRuns(cr, bitmap, figure.x, figure.y);
		setSlot(replay, figure.color);
		cairo_fill(cr);
		return;
	}
	cairo_pattern_t *&form = (tinted ? replay.clearIcons : replay.icons)[figure.icon];
	if (!form)
		form = iconForm(replay, figure.icon, figure.color, !tinted);
	cairo_save(cr);
	cairo_translate(cr, figure.x, figure.y);
	cairo_scale(cr, 1 / formScale, 1 / formScale);
	cairo_set_source(cr, form);
	cairo_paint(cr);
	cairo_restore(cr);
}

// `width` is the text's in its own font, which most texts are centred by.
static int textStart(const MapFonts &fonts, const Figure &figure, const std::string &text, int width)
{
	if (figure.align == fromX)
		return figure.x;
	if (figure.measureFont != figure.font)
		width = fonts.width(figure.measureFont, text);
	return figure.align == centredOnX ? figure.x - width / 2 : (2 * figure.x - width) / 2;
}

PlacedText placeText(const Scene &scene, const MapFonts &fonts, const Figure &figure)
{
	const FontCell &cell = fonts.cell(figure.font);
	PlacedText placed;
	placed.figure = &figure;
	placed.text = latin1ToUtf8(scene.text + figure.first, figure.count);
	placed.width = fonts.width(figure.font, placed.text);
	placed.x = textStart(fonts, figure, placed.text, placed.width);
	placed.top = figure.y - cell.ascent;
	placed.height = cell.ascent + cell.descent;
	return placed;
}

// Room between the boxes of texts drawn together, more than any glyph
// reaches out of its box, so that no box covers another one's text.
static const int inkReach = 4;

static bool apart(const PlacedText &a, const PlacedText &b)
{
	return a.x + a.width + inkReach <= b.x || b.x + b.width + inkReach <= a.x ||
	       a.top + a.height + inkReach <= b.top || b.top + b.height + inkReach <= a.top;
}

// False when the text does not reach the area drawn. No text of the map is
// wider than a line of a data file's characters.
static bool placeTextInArea(const Replay &replay, const Figure &figure, PlacedText *placed)
{
	const FontCell &cell = replay.fonts.cell(figure.font);
	double reach = cell.advance * lineCapacity;
	if (!reaches(replay, figure.x - reach, figure.y - cell.ascent, figure.x + reach, figure.y + cell.descent, 0))
		return false;
	*placed = placeText(replay.scene, replay.fonts, figure);
	return true;
}

// A text's control characters are the text a PDF reader extracts as \xhh,
// as messages quote them; the glyphs drawn stay those of the text.
static void showText(const Replay &replay, const PlacedText &placed)
{
	cairo_t *cr = replay.cr;
	const Figure &figure = *placed.figure;
	cairo_set_font_face(cr, replay.fonts.face(figure.font));
	cairo_set_font_size(cr, replay.fonts.size(figure.font));
	setFigureColour(replay, figure);
	cairo_move_to(cr, placed.x, figure.y);
	std::string extracted(4 * placed.text.size() + 1, '\0');
	extracted.resize(strlen(visibleText(placed.text.data(), placed.text.size(), &extracted[0])));
	if (extracted == placed.text) {
		cairo_show_text(cr, placed.text.c_str());
		return;
	}
	cairo_glyph_t *glyphs = nullptr;
	int count = 0;
	cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), placed.x, figure.y, placed.text.c_str(), -1,
	                                 &glyphs, &count, nullptr, nullptr, nullptr);
	cairo_text_cluster_t whole = { int(extracted.size()), count };
	cairo_show_text_glyphs(cr, extracted.c_str(), -1, glyphs, count, &whole, 1, cairo_text_cluster_flags_t(0));
	cairo_glyph_free(glyphs);
}

// Image text: the boxes of its character cells in the background first.
// Of texts that follow each other with their boxes apart (a world's
// labels), the boxes are filled first and the texts drawn after them: the
// pixels of text after text, but a PDF page sets the texts in one text
// object, without a colour change between each two. Returns the figure
// after them.
static int drawTexts(const Replay &replay, int first)
{
	std::vector<PlacedText> run;
	int next = first;
	for (; next < replay.end && replay.scene.figures[next].kind == textRun; next++) {
		PlacedText placed;
		if (!placeTextInArea(replay, replay.scene.figures[next], &placed))
			continue;
		if (!std::all_of(run.begin(), run.end(), [&](const PlacedText &t) { return apart(t, placed); }))
			break;
		run.push_back(std::move(placed));
	}
	std::vector<GroundBox> boxes;
	for (const PlacedText &placed : run)
		if (penRow(placed.figure->pen).imageText)
			boxes.push_back({ placed.x, placed.top, placed.width, placed.height });
	fillGround(replay, boxes);
	for (const PlacedText &placed : run)
		showText(replay, placed);
	return next;
}

// Returns the figure after those drawn.
static int drawFigure(Replay &replay, int index)
{
	const Figure &figure = replay.scene.figures[index];
	cairo_t *cr = replay.cr;
	setFigureColour(replay, figure);
	setPen(cr, figure);
	switch (figure.kind) {
	case filledRectangles:
		addRectangles(replay, figure, 0);
		cairo_fill(cr);
		break;
	case rectangleOutlines:
		addRectangles(replay, figure, toCentre);
		cairo_stroke(cr);
		break;
	case lineSegments:
		strokeSegments(replay, figure);
		break;
	case filledDiscs:
		addArcs(replay, figure, true);
		cairo_fill(cr);
		break;
	case discOutlines:
		addArcs(replay, figure, false);
		cairo_stroke(cr);
		break;
	case iconFigure:
		drawIcon(replay, figure);
		break;
	case textRun:
		return drawTexts(replay, index);
	case filledHexes:
		addHexes(replay, figure);
		cairo_fill(cr);
		break;
	}
	return index + 1;
}

static void setMapFontOptions(cairo_t *cr)
{
	cairo_font_options_t *options = mapFontOptions();
	cairo_set_font_options(cr, options);
	cairo_font_options_destroy(options);
}

static void drawFigures(Replay &replay, int first, int end)
{
	replay.end = end;
	for (int i = first; i < end;)
		i = drawFigure(replay, i);
}

static Replay startReplay(cairo_t *cr, const Scene &scene, const PrintPalette &palette, const MapFonts &fonts,
                          const MapArea &area)
{
	return { cr, scene, palette, fonts, checkerPattern(palette), area, 0, {}, {}, tintsOf(scene) };
}

static void endReplay(Replay &replay)
{
	cairo_pattern_destroy(replay.checker);
	for (cairo_pattern_t *form : replay.icons)
		if (form)
			cairo_pattern_destroy(form);
	for (cairo_pattern_t *form : replay.clearIcons)
		if (form)
			cairo_pattern_destroy(form);
}

// The scene over its ground; the runs of its figures recorded painted from
// their drawings.
static void replayScene(cairo_t *cr, const Scene &scene, const PrintPalette &palette, const MapFonts &fonts,
                        const MapArea &area, const std::vector<RecordedRun> &runs)
{
	cairo_save(cr);
	cairo_rectangle(cr, 0, 0, scene.width, scene.height);
	cairo_clip(cr);
	setColour(cr, palette.colours[background]);
	cairo_paint(cr);
	setMapFontOptions(cr);
	Replay replay = startReplay(cr, scene, palette, fonts, area);
	int next = 0;
	for (const RecordedRun &run : runs) {
		drawFigures(replay, next, run.first);
		for (const PlacedDrawing &placed : run.drawings) {
			cairo_save(cr);
			cairo_translate(cr, placed.x, placed.y);
			cairo_set_source(cr, placed.drawing);
			cairo_paint(cr);
			cairo_restore(cr);
		}
		next = run.end;
	}
	drawFigures(replay, next, scene.figureCount);
	endReplay(replay);
	cairo_restore(cr);
}

void drawScene(cairo_t *cr, const Scene &scene, const PrintPalette &palette, const MapFonts &fonts,
               const MapArea &area)
{
	replayScene(cr, scene, palette, fonts, area, {});
}

// One transparent pixel painted over the whole canvas: it draws nothing.
// cairo's PDF writer, replaying a recording to learn what it draws, joins
// the areas of its operations into one region, at a cost that grows with
// the region's pieces, hundreds for a subsector's worlds; an operation over
// the whole canvas first keeps the region one rectangle (a seventh of an
// atlas's time). One pixel for all recordings: the PDF holds it once.
static void coverCanvas(cairo_t *cr, const Scene &scene)
{
	static uint32_t clear = 0;
	static cairo_surface_t *none =
		cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(&clear), CAIRO_FORMAT_ARGB32, 1, 1, 4);
	cairo_save(cr);
	cairo_scale(cr, scene.width, scene.height);
	cairo_set_source_surface(cr, none, 0, 0);
	cairo_paint(cr);
	cairo_restore(cr);
}

cairo_pattern_t *recordFigures(const Scene &scene, int first, int end, const PrintPalette &palette,
                               const MapFonts &fonts)
{
	cairo_rectangle_t extents = { 0, 0, double(scene.width), double(scene.height) };
	cairo_surface_t *surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
	cairo_t *cr = cairo_create(surface);
	setMapFontOptions(cr);
	coverCanvas(cr, scene);
	Replay replay = startReplay(cr, scene, palette, fonts, wholeMap);
	drawFigures(replay, first, end);
	endReplay(replay);
	cairo_destroy(cr);
	cairo_pattern_t *drawing = cairo_pattern_create_for_surface(surface);
	cairo_surface_destroy(surface);
	return drawing;
}

void drawSceneWithRecorded(cairo_t *cr, const Scene &scene, const PrintPalette &palette, const MapFonts &fonts,
                           const std::vector<RecordedRun> &runs)
{
	replayScene(cr, scene, palette, fonts, wholeMap, runs);
}
