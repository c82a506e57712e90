#include "print/svg.h"

#include <cerrno>
#include <cstring>

#include "cairo/replay.h"
#include "scene/icons.h"
#include "scene/pens.h"
#include "sector/text.h"
#include "subsector/visible.h"

namespace {
enum Layer {
	regionsLayer, namesLayer, routesLayer, gridLayer, furnitureLayer, bordersLayer, zonesLayer, worldsLayer,
	labelsLayer, layerCount
};

struct LayerRow {
	Layer layer;
	const char *id;   // also its name in an editor
};

struct PenLayer {
	PenId pen;
	int kind;   // FigureKind, or anyKind
	Layer layer;
};
}  // namespace

// Bottom to top. Every figure of a layer comes after every figure of the
// layers below it in the scene's order too, or lies apart from them, so
// that the layers draw what the scene draws.
static constexpr LayerRow layers[] = {
	{ regionsLayer,   "regions" },            // the polities' tints
	{ namesLayer,     "subsector-names" },
	{ routesLayer,    "routes" },
	{ gridLayer,      "grid" },
	{ furnitureLayer, "furniture" },          // margins, frame, corner and subsector lines
	{ bordersLayer,   "borders" },            // with the polities' names
	{ zonesLayer,     "zones" },
	{ worldsLayer,    "worlds" },             // glyphs, gas giants, capitals, bases
	{ labelsLayer,    "labels" },             // the title and the worlds' texts
};

enum { anyKind = -1 };

static const PenLayer penLayers[] = {
	/* pen            kind              layer */
	{ tintPen,      anyKind,          regionsLayer },
	{ namePen,      anyKind,          namesLayer },
	{ strongNamePen, anyKind,         namesLayer },
	{ routePen,     anyKind,          routesLayer },
	{ gridPen,      anyKind,          gridLayer },
	{ erasePen,     filledRectangles, furnitureLayer },
	{ thinPen,      lineSegments,     furnitureLayer },
	{ framePen,     anyKind,          furnitureLayer },
	{ boundaryPen,  anyKind,          furnitureLayer },
	{ borderPen,    anyKind,          bordersLayer },
	{ strongBorderPen, anyKind,       bordersLayer },
	{ polityPen,    anyKind,          bordersLayer },
	{ strongPolityPen, anyKind,       bordersLayer },
	{ strongLabelPen, anyKind,        bordersLayer },
	{ labelPen,     anyKind,          bordersLayer },
	{ redZonePen,   anyKind,          zonesLayer },
	{ amberZonePen, anyKind,          zonesLayer },
	{ erasePen,     filledDiscs,      worldsLayer },
	{ thinPen,      filledDiscs,      worldsLayer },
	{ ringPen,      anyKind,          worldsLayer },
	{ iconPen,      anyKind,          worldsLayer },
	{ thinPen,      textRun,          labelsLayer },
	{ boldPen,      anyKind,          labelsLayer },
	{ smallPen,     anyKind,          labelsLayer },
	{ dotNamePen,   anyKind,          labelsLayer },
	{ dotBoldPen,   anyKind,          labelsLayer },
};

static constexpr bool inLayerOrder()
{
	for (int i = 0; i < layerCount; i++)
		if (layers[i].layer != i)
			return false;
	return sizeof layers / sizeof *layers == layerCount;
}
static_assert(inLayerOrder(), "one row for each layer, in the order of Layer");

// A figure of a pen and kind without a row goes on top, where the last
// figures drawn are.
static Layer layerOf(const Figure &figure)
{
	for (const PenLayer &row : penLayers)
		if (row.pen == figure.pen && (row.kind == anyKind || row.kind == figure.kind))
			return row.layer;
	return labelsLayer;
}

namespace {
struct Svg {
	const MapDrawing &drawing;
	std::string out;
	std::vector<const Figure *> tints;   // the regions' fillings
};
}  // namespace

static void addNumber(std::string &out, double value)
{
	char number[32];
	snprintf(number, sizeof number, "%.10g", value);
	out += number;
}

// x and y as a path's or a move's pair.
static void addPoint(std::string &out, double x, double y)
{
	addNumber(out, x);
	out += ' ';
	addNumber(out, y);
	out += ' ';
}

static std::string escapedXml(const std::string &text)
{
	std::string escaped;
	for (char c : text)
		switch (c) {
		case '&': escaped += "&amp;"; break;
		case '<': escaped += "&lt;"; break;
		case '>': escaped += "&gt;"; break;
		case '"': escaped += "&quot;"; break;
		default: escaped += c;
		}
	return escaped;
}

static std::string hexColour(const Rgb &rgb)
{
	char colour[8];
	snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
	return colour;
}

static std::string paintOf(const Svg &svg, const Figure &figure)
{
	Rgb colour;
	if (!figureColour(svg.drawing.scene, svg.drawing.palette, figure, &colour))
		return "url(#checker)";
	return hexColour(colour);
}

// The dashes of a patterned line, as an attribute; none for a solid one.
static std::string dashArray(const Figure &figure)
{
	const DashPattern &dash = dashPatterns[figure.dash];
	std::string dashes;
	for (int i = 0; i < dash.count; i++) {
		dashes += i ? " " : " stroke-dasharray=\"";
		addNumber(dashes, dash.dashes[i]);
	}
	return dash.count ? dashes + "\"" : dashes;
}

// A path's element: filled, or stroked with the figure's pen.
static void addPath(Svg &svg, const Figure &figure, const std::string &data, bool filled)
{
	std::string paint = paintOf(svg, figure);
	svg.out += "<path d=\"" + data + "\"";
	if (filled) {
		svg.out += " fill=\"" + paint + "\"/>\n";
		return;
	}
	// Width 0 is X's thin line, which also paints its end points.
	const char *cap = !figure.lineWidth ? "square" : figure.cap == roundCap ? "round" : "butt";
	svg.out += " fill=\"none\" stroke=\"" + paint + "\" stroke-width=\"" +
	           std::to_string(figure.lineWidth ? figure.lineWidth : 1) + "\" stroke-linecap=\"" + cap +
	           "\" stroke-miterlimit=\"10\"" + dashArray(figure) + "/>\n";
}

static void addRectangles(Svg &svg, const Figure &figure, bool filled)
{
	double offset = filled ? 0 : toCentre;
	std::string data;
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const SceneRectangle &r = svg.drawing.scene.rectangles[i];
		data += 'M';
		addPoint(data, r.x + offset, r.y + offset);
		data += "h" + std::to_string(r.width) + " v" + std::to_string(r.height) + " h-" +
		        std::to_string(r.width) + " z ";
	}
	addPath(svg, figure, data, filled);
}

static void addSegments(Svg &svg, const Figure &figure)
{
	std::string data;
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const BorderSegment &s = svg.drawing.scene.segments[i];
		data += 'M';
		addPoint(data, s.x1 + toCentre, s.y1 + toCentre);
		data += 'L';
		addPoint(data, s.x2 + toCentre, s.y2 + toCentre);
	}
	addPath(svg, figure, data, false);
}

// The scene's arcs are whole ellipses inscribed in their boxes: two halves.
static void addDiscs(Svg &svg, const Figure &figure, bool filled)
{
	std::string data;
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const SceneArc &arc = svg.drawing.scene.arcs[i];
		if (!arc.width || !arc.height)
			continue;
		double rx = arc.width / 2.0, ry = arc.height / 2.0;
		data += 'M';
		addPoint(data, arc.x + toCentre, arc.y + ry + toCentre);
		for (double across : { 2 * rx, -2 * rx }) {
			data += 'a';
			addPoint(data, rx, ry);
			data += "0 1 0 ";
			addPoint(data, across, 0);
		}
		data += "z ";
	}
	addPath(svg, figure, data, filled);
}

static void addHexes(Svg &svg, const Figure &figure)
{
	std::string data;
	for (int i = figure.first; i < figure.first + figure.count; i++) {
		const HexPoint &start = svg.drawing.scene.hexes[i];
		data += 'M';
		addPoint(data, start.x + toCentre, start.y + toCentre);
		for (const HexPoint &move : hexOutlineMoves) {
			data += 'l';
			addPoint(data, move.x, move.y);
		}
		data += "z ";
	}
	addPath(svg, figure, data, true);
}

// The parts of a tint's hexes in a box, as path data.
static std::string partsPath(const Svg &svg, const Figure &tint, const GroundBox &box, double inset)
{
	std::string data;
	for (const std::vector<MapPoint> &part : hexPartsInBox(svg.drawing.scene, tint, box, inset)) {
		data += 'M';
		for (const MapPoint &point : part)
			addPoint(data, point.x, point.y);
		data += "z ";
	}
	return data;
}

// A box of the background, as image text and icons fill it; where it lies
// in a tinted region, the region's tint shows in it: one tint all over it
// fills it, and across a region's edge the background less the tints'
// parts moved in, then those parts.
static void addGround(Svg &svg, const GroundBox &box)
{
	int ground = groundUnder(svg.drawing.scene, svg.tints, box);
	if (ground != mixedGround) {
		svg.out += "<rect x=\"" + std::to_string(box.x) + "\" y=\"" + std::to_string(box.y) + "\" width=\"" +
		           std::to_string(box.width) + "\" height=\"" + std::to_string(box.height) + "\" fill=\"" +
		           (ground >= 0 ? paintOf(svg, *svg.tints[ground]) : hexColour(svg.drawing.palette.colours[background])) +
		           "\"/>\n";
		return;
	}
	std::string data = "M";
	addPoint(data, box.x, box.y);
	data += "h" + std::to_string(box.width) + " v" + std::to_string(box.height) + " h" +
	        std::to_string(-box.width) + " z ";
	for (const Figure *tint : svg.tints)
		data += partsPath(svg, *tint, box, groundInset);
	svg.out += "<path d=\"" + data + "\" fill-rule=\"evenodd\" fill=\"" +
	           hexColour(svg.drawing.palette.colours[background]) + "\"/>\n";
	for (const Figure *tint : svg.tints) {
		std::string parts = partsPath(svg, *tint, box, 0);
		if (!parts.empty())
			svg.out += "<path d=\"" + parts + "\" fill=\"" + paintOf(svg, *tint) + "\"/>\n";
	}
}

// Like an X pixmap copied in: its square in the background, its 1-bits' runs
// in the icon's colour.
static void addIcon(Svg &svg, const Figure &figure)
{
	const IconBitmap &bitmap = iconBitmaps[figure.icon];
	std::string data;
	addGround(svg, { figure.x, figure.y, bitmap.size, bitmap.size });
	forEachBitRun(bitmap, [&](int x, int y, int length) {
		data += 'M';
		addPoint(data, figure.x + x, figure.y + y);
		data += "h" + std::to_string(length) + " v1 h-" + std::to_string(length) + " z ";
	});
	addPath(svg, figure, data, true);
}

// Image text on its box of the background; control characters as messages
// quote them, as XML has no place for them.
static void addText(Svg &svg, const Figure &figure)
{
	const MapFonts &fonts = svg.drawing.fonts;
	PlacedText placed = placeText(svg.drawing.scene, fonts, figure);
	if (penRow(figure.pen).imageText)
		addGround(svg, { placed.x, placed.top, placed.width, placed.height });
	std::string shown(4 * placed.text.size() + 1, '\0');
	shown.resize(strlen(visibleText(placed.text.data(), placed.text.size(), &shown[0])));
	svg.out += "<text x=\"" + std::to_string(placed.x) + "\" y=\"" + std::to_string(figure.y) +
	           "\" font-family=\"" + escapedXml(fonts.family(figure.font)) + "\" font-size=\"";
	addNumber(svg.out, fonts.size(figure.font));
	svg.out += std::string("\" font-weight=\"") + (fonts.bold(figure.font) ? "bold" : "normal") + "\" fill=\"" +
	           paintOf(svg, figure) + "\">" + escapedXml(shown) + "</text>\n";
}

static void addFigure(Svg &svg, const Figure &figure)
{
	switch (figure.kind) {
	case filledRectangles:
	case rectangleOutlines:
		addRectangles(svg, figure, figure.kind == filledRectangles);
		break;
	case lineSegments:
		addSegments(svg, figure);
		break;
	case filledDiscs:
	case discOutlines:
		addDiscs(svg, figure, figure.kind == filledDiscs);
		break;
	case iconFigure:
		addIcon(svg, figure);
		break;
	case textRun:
		addText(svg, figure);
		break;
	case filledHexes:
		addHexes(svg, figure);
		break;
	}
}

// The checker of one-unit squares, background where x + y is even, fixed to
// the map's origin.
static void addChecker(Svg &svg)
{
	const PrintPalette &palette = svg.drawing.palette;
	std::string ground = hexColour(palette.colours[background]);
	svg.out += "<defs><pattern id=\"checker\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">"
	           "<rect width=\"2\" height=\"2\" fill=\"" + hexColour(palette.colours[foreground]) + "\"/>"
	           "<path d=\"M0 0h1v1h-1z M1 1h1v1h-1z\" fill=\"" + ground + "\"/></pattern></defs>\n";
}

static std::string svgOf(const MapDrawing &drawing)
{
	Svg svg = { drawing, {}, tintsOf(drawing.scene) };
	const Scene &scene = drawing.scene;
	std::string width = std::to_string(scene.width), height = std::to_string(scene.height);
	svg.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	          "<svg xmlns=\"http://www.w3.org/2000/svg\" "
	          "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
	          width + "px\" height=\"" + height + "px\" viewBox=\"0 0 " + width + " " + height +
	          "\" xml:space=\"preserve\">\n<title>" + escapedXml(escapedControls(drawing.title)) + "</title>\n";
	addChecker(svg);
	svg.out += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
	           hexColour(drawing.palette.colours[background]) + "\"/>\n";
	for (const LayerRow &layer : layers) {
		svg.out += std::string("<g id=\"") + layer.id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" +
		           layer.id + "\">\n";
		for (int i = 0; i < scene.figureCount; i++)
			if (layerOf(scene.figures[i]) == layer.layer)
				addFigure(svg, scene.figures[i]);
		svg.out += "</g>\n";
	}
	svg.out += "</svg>\n";
	return svg.out;
}

bool writeSvgDrawing(FILE *out, const MapDrawing &drawing, std::string *reason)
{
	std::string text = svgOf(drawing);
	if (fwrite(text.data(), 1, text.size(), out) == text.size() && fflush(out) == 0)
		return true;
	*reason = strerror(errno);
	return false;
}
