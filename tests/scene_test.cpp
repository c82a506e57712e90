// The scene built without a display: where its figures lie on the hex grid,
// the order in which they cover each other, and what the toggles take away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scene/detail.h"
#include "scene/pens.h"
#include "scene/scene.h"

namespace {

// Shared by the helpers below: each build overwrites it. A Figure holds only indices into its
// text, segments and arcs, so figures copied out of it can be resolved only until the next build.
Scene scene;   // far too big for the stack

// The static buffer is cleared on every call, so nothing of an earlier fixture shows through, and
// callers get their own copy to change. A file that does not open or parse fails the test through
// EXPECT but still returns whatever was read, so callers that index into the result assert its
// counts first.
Subsector readFixture(const char *name)
{
	static Subsector subsector;
	subsector = {};
	std::string path = std::string(FIXTURES) + "/" + name;
	FILE *input = fopen(path.c_str(), "r");
	EXPECT_TRUE(input && readSubsector(input, "hxm", name, &subsector));
	if (input)
		fclose(input);
	return subsector;
}

// Column and row count from 0 while hexText counts from 1, so makeWorld(1, 1, ...) is labelled
// "0202". The strings are copied with strcpy and must fit their fields. Every such world has one
// gas giant, hence one marker in the layers tested below.
World makeWorld(int column, int row, int kind, const char *zone, const char *base)
{
	World world = {};
	world.column = column;
	world.row = row;
	world.kind = kind;
	world.gasGiants = 1;
	strcpy(world.starport, "A");
	strcpy(world.base, base);
	strcpy(world.zone, zone);
	snprintf(world.hexText, sizeof world.hexText, "%02d%02d", column + 1, row + 1);
	strcpy(world.name, "Ferrule");
	strcpy(world.uwp, "867A977-C");
	strcpy(world.tradeCodes, "Hi In");
	strcpy(world.allegiance, "Im");
	return world;
}

Subsector oneWorld(const World &world)
{
	Subsector subsector = {};
	subsector.worlds[0] = world;
	subsector.worldCount = 1;
	return subsector;
}

// The figures a world adds, after those of the map itself.
std::vector<Figure> worldFigures(const Subsector &subsector, const DisplayToggles &toggles)
{
	// The map's own figures are counted by building a subsector without worlds, then skipped in
	// the second build. This holds only while the subsector passed in has no title, routes or
	// borders, as from oneWorld: each of those would add a figure to the map's part and shift the
	// cut. The second build must come last, because the returned figures index into what it leaves
	// in the scene.
	Subsector empty = {};
	buildMapScene(empty, toggles, nullptr, 0, &scene);
	int mapFigures = scene.figureCount;
	buildMapScene(subsector, toggles, nullptr, 0, &scene);
	return std::vector<Figure>(scene.figures + mapFigures, scene.figures + scene.figureCount);
}

// Works out the centre from plain numbers instead of asking the code under test. Odd columns lie
// 50 lower: (4, 5) gives x = 70 + 360 = 430 and y = 60 + 500 + 16 = 576, and (3, 4) gives x = 340
// and y = 60 + 50 + 400 + 16 = 526. The abs is for routes that end left of the map: -1 % 2 is -1
// in C++, which would move column -1 up instead of down.
HexPoint centreOf(int column, int row)
{
	int x = 70 + 90 * column;
	int y = 60 + 50 * std::abs(column % 2) + 100 * row + 16;
	return { int16_t(x), int16_t(y) };
}

// Inside or on the outline of hex (column, row), a convex hexagon.
bool insideHex(int column, int row, int x, int y)
{
	HexPoint corner = hexTopLeft(column, row);
	for (int side = 0; side < hexSides; side++) {
		// Walks the outline one side at a time, the modulo joining the last vertex to the first.
		// The cross product of the side and the vector from its start to the point is negative
		// when the point is on the outer side; zero means on the line, which counts as inside.
		HexPoint a = hexVertexOffsets[side], b = hexVertexOffsets[(side + 1) % hexSides];
		int px = x - corner.x - a.x, py = y - corner.y - a.y;
		if ((b.x - a.x) * py - (b.y - a.y) * px < 0)   // clockwise on screen: inside is right
			return false;
	}
	return true;
}

bool onHexVertex(int x, int y)
{
	for (int row = 0; row < gridRows; row++)
		for (int column = 0; column < gridColumns; column++)
			for (const HexPoint &offset : hexVertexOffsets) {
				HexPoint corner = hexTopLeft(column, row);
				if (corner.x + offset.x == x && corner.y + offset.y == y)
					return true;
			}
	return false;
}

// Reads the global scene, so the figure must come from its latest build; one taken from another
// Scene would pick up unrelated text.
std::string textOf(const Figure &figure)
{
	return std::string(scene.text + figure.first, figure.count);
}

// Compares what the pen sets rather than the pen's number, so two pens with the same colour,
// width, cap and font count as one.
bool samePen(const Figure &a, const Figure &b)
{
	return a.kind == b.kind && a.color == b.color && a.lineWidth == b.lineWidth && a.cap == b.cap &&
	       a.font == b.font;
}

TEST(Scene, MapFiguresComeInDrawingOrder)
{
	Subsector subsector = readFixture("full.dat");
	// Three marked sides give the map one figure more than the file alone does: here the marks are
	// figure 6 and the file's borders figure 7, while without marks the file's borders are figure
	// 6.
	const BorderSegment marked[] = { sideSegment(2, 2, 0), sideSegment(2, 2, 1), sideSegment(5, 7, 4) };
	buildMapScene(subsector, allLabelsShown, marked, 3, &scene);
	EXPECT_EQ(scene.width, 770);
	EXPECT_EQ(scene.height, 1080);
	struct Expected {
		FigureKind kind;
		PaletteSlot color;
		int lineWidth, count;
	};
	// Routes first, so the margins erase their ends beyond the frame; the
	// marked borders under the file's.
	const Expected expected[] = {
		{ lineSegments, xboat, 5, subsector.routeCount }, { filledRectangles, background, 0, 4 },
		{ lineSegments, hex, 0, 480 },                    { lineSegments, foreground, 0, 2 },
		{ rectangleOutlines, foreground, 3, 1 },          { textRun, foreground, 0, 10 },
		{ lineSegments, border, 5, 3 },                   { lineSegments, border, 5, 160 },
	};
	// An assertion, since the code below reads the first eight figures and the loop over the
	// worlds starts at the ninth.
	ASSERT_GT(scene.figureCount, 8);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(scene.figures[i].kind, expected[i].kind) << i;
		EXPECT_EQ(scene.figures[i].color, expected[i].color) << i;
		EXPECT_EQ(scene.figures[i].lineWidth, expected[i].lineWidth) << i;
		EXPECT_EQ(scene.figures[i].count, expected[i].count) << i;
	}
	EXPECT_EQ(scene.figures[0].cap, roundCap);
	const Figure &marks = scene.figures[6], &files = scene.figures[7];
	EXPECT_EQ(memcmp(&scene.segments[marks.first], marked, sizeof marked), 0);
	// Compares the whole array and not just the used entries, so the fixture has to fill the
	// table; the 160 sides expected above are that full table.
	EXPECT_EQ(memcmp(&scene.segments[files.first], subsector.fileBorders, sizeof subsector.fileBorders), 0);
	// Each world's labels are drawn before the next world's zone, which
	// they may overlap; and no two shapes in a row share a pen, as they
	// would go in one request (texts and icons are one request each).
	int zones = 0, labelsBeforeZone = 0;
	// Starts at the first world's figures and looks back one each time. A zone on the fixture's
	// first world would follow the border figure instead of a label and fail the count, so that
	// world has to be without one.
	for (int i = 8; i < scene.figureCount; i++) {
		const Figure &figure = scene.figures[i];
		if (figure.color == redZone || figure.color == amberZone) {
			zones++;
			labelsBeforeZone += scene.figures[i - 1].kind == textRun;
		}
		bool shape = figure.kind != textRun && figure.kind != iconFigure;
		EXPECT_FALSE(shape && samePen(figure, scene.figures[i - 1])) << i;
	}
	// Keeps the equality below from holding trivially with no zones at all.
	EXPECT_GT(zones, 1);
	EXPECT_EQ(labelsBeforeZone, zones);
}

// Each figure carries its pen's colour, width, cap and font, which the X
// back end draws from the pen's GC and cairo from the figure: a whole
// subsector, and a sector's canvas with its subsector names.
TEST(Scene, EveryFigureIsDrawnInItsPen)
{
	static SectorMap map;
	map = {};
	// The sector gets one subsector and one each of name, side, cell, polity and label, so that
	// the pens for those are put to use; the check at the end needs them.
	map.subsectors[0] = readFixture("full.dat");
	strcpy(map.names[0], "Name");
	map.sides[map.sideCount++] = { 3, 3, 0 };
	map.cells[map.cellCount++] = { 3, 3 };
	map.polities[map.polityCount++] = { { 200, 0, 0 }, 1, "Polity", { 3, 3 }, 0, 1, 0, 1, "Po" };
	map.labels[map.labelCount++] = { {}, 0, "Label", { 5, 5 } };
	// The same sector is built twice because the dot detail draws with pens of its own, such as
	// dotNamePen and strongBorderPen, and leaves out borderPen.
	static Scene sector, dots;
	buildSectorScene(map, wholeSector, "Sector", allLabelsShown, &sector, nullptr, 0, { 1, 1, 1, 0, solidZones });
	buildSectorScene(map, wholeSector, "Sector", allLabelsShown, &dots, nullptr, 0, { 1, 1, 1, 0, solidZones },
	                 dotDetail);
	buildMapScene(readFixture("full.dat"), allLabelsShown, nullptr, 0, &scene);
	bool used[penCount] = {};
	for (const Scene *built : { &scene, &sector, &dots })
		for (int i = 0; i < built->figureCount; i++) {
			const Figure &figure = built->figures[i];
			// Stops here on a bad number, because the pen is used as an index just below.
			ASSERT_LT(figure.pen, penCount) << i;
			const PenRow &pen = penRow(figure.pen);
			EXPECT_EQ(figure.color, pen.color) << i;
			EXPECT_EQ(figure.lineWidth, pen.lineWidth) << i;
			EXPECT_EQ(figure.cap, pen.cap) << i;
			EXPECT_EQ(figure.font, pen.font) << i;
			used[figure.pen] = true;
		}
	// Taken over all three scenes together, so a pen added later fails here until the data above
	// makes something draw with it.
	for (int pen = 0; pen < penCount; pen++)
		EXPECT_TRUE(used[pen]) << "pen " << pen << " draws nothing";
}

TEST(Scene, EachWorldCoversInLayers)
{
	// zone, clearings, glyph, gas giant, icons, labels
	auto layer = [](const Figure &figure) {
		// The order of the tests matters: texts and icons are told by kind before any colour is
		// looked at, as a label may share the glyph's colour. Whatever shape is left, neither
		// zone, background nor foreground, counts as the gas giant.
		if (figure.kind == textRun)
			return 5;
		if (figure.kind == iconFigure)
			return 4;
		if (figure.color == redZone || figure.color == amberZone)
			return 0;
		return figure.color == background ? 1 : figure.color == foreground ? 2 : 3;
	};
	const char *zones[] = { "R", "A", " " };
	for (const char *zone : zones)
		for (int kind = 0; kind < 4; kind++) {
			std::vector<Figure> figures =
				worldFigures(oneWorld(makeWorld(3, 4, kind, zone, "A")), allLabelsShown);
			std::vector<int> layers;
			for (const Figure &figure : figures)
				layers.push_back(layer(figure));
			// Clearings, glyph and gas giant, the two icons of base "A", then six labels: hex
			// number, starport, allegiance, trade codes, name and UWP. A red or amber zone goes in
			// front of them all.
			std::vector<int> expected = { 1, 2, 3, 4, 4, 5, 5, 5, 5, 5, 5 };
			if (zone[0] != ' ')
				expected.insert(expected.begin(), 0);
			EXPECT_EQ(layers, expected) << zone << " kind " << kind;
		}
}

TEST(Scene, GlyphsByKindCentredOnTheHex)
{
	struct KindCase {
		int kind;
		FigureKind figure;
		int lineWidth, discs;
	};
	const KindCase cases[] = {
		{ Desert, discOutlines, 2, 1 }, { Garden, filledDiscs, 0, 1 },
		{ Asteroid, filledDiscs, 0, 4 }, { 7, filledDiscs, 0, 4 },
	};
	// Kind 7 stands for a value outside the named ones and must be drawn like an asteroid, with
	// four dots in one figure.
	for (const KindCase &c : cases) {
		std::vector<Figure> figures = worldFigures(oneWorld(makeWorld(4, 5, c.kind, " ", " ")), allLabelsShown);
		ASSERT_GE(figures.size(), 2u);
		// With a blank zone the first figure is the clearing, so the glyph is the second.
		const Figure &glyph = figures[1];
		EXPECT_EQ(glyph.kind, c.figure) << c.kind;
		EXPECT_EQ(glyph.color, foreground) << c.kind;
		EXPECT_EQ(glyph.lineWidth, c.lineWidth) << c.kind;
		ASSERT_EQ(glyph.count, c.discs) << c.kind;
		// The dots of an asteroid spread around the same point as the disc.
		int left = 9999, right = -9999, top = 9999, bottom = -9999;
		// Finds the box around all the arcs. Left plus right is twice its middle, which avoids
		// halves: a difference of 2 allows one pixel. For hex (4, 5) the sums must be near 2 * 430
		// = 860 across and 2 * (576 - 3) = 1146 down, since glyphs sit three pixels above the
		// centre.
		for (int i = glyph.first; i < glyph.first + glyph.count; i++) {
			const SceneArc &arc = scene.arcs[i];
			left = std::min<int>(left, arc.x);
			right = std::max<int>(right, arc.x + arc.width);
			top = std::min<int>(top, arc.y);
			bottom = std::max<int>(bottom, arc.y + arc.height);
			// X measures arcs in 64ths of a degree, so this is a full circle.
			EXPECT_EQ(arc.angle2, 360 * 64);
		}
		HexPoint centre = centreOf(4, 5);
		EXPECT_LE(std::abs(left + right - 2 * centre.x), 2) << c.kind;
		EXPECT_LE(std::abs(top + bottom - 2 * (centre.y - 3)), 2) << c.kind;
	}
}

TEST(Scene, EverythingOfAWorldLiesInItsHex)
{
	for (int row = 0; row < gridRows; row++)
		for (int column = 0; column < gridColumns; column++) {
			std::vector<Figure> figures =
				worldFigures(oneWorld(makeWorld(column, row, Garden, "R", "H")), allLabelsShown);
			HexPoint centre = centreOf(column, row);
			for (const Figure &figure : figures) {
				if (figure.kind == textRun) {
					// Only the anchor point is tested, since the extent of a text depends on fonts
					// that are not loaded here.
					EXPECT_TRUE(insideHex(column, row, figure.x, figure.y)) << textOf(figure);
				}
				if (figure.kind == iconFigure) {
					int size = iconBitmaps[figure.icon].size;
					EXPECT_TRUE(insideHex(column, row, figure.x, figure.y));
					EXPECT_TRUE(insideHex(column, row, figure.x + size, figure.y + size));
				}
				// The kind is part of the loop condition, so other figures run no turn; their
				// first and count need not refer to arcs.
				for (int i = figure.first; figure.kind == filledDiscs && i < figure.first + figure.count; i++) {
					const SceneArc &arc = scene.arcs[i];
					// Tests the leftmost, rightmost, top and bottom points of the disc, not its
					// whole edge.
					int r = arc.width / 2, x = arc.x + r, y = arc.y + r;
					EXPECT_TRUE(insideHex(column, row, x - r, y) && insideHex(column, row, x + r, y) &&
					            insideHex(column, row, x, y - r) && insideHex(column, row, x, y + r));
				}
			}
			// The zone is centred on the hex.
			const SceneArc &zone = scene.arcs[figures[0].first];
			// The red zone asked for above is drawn first, so figure 0 is the zone and its first
			// arc the disc.
			EXPECT_EQ(zone.x + zone.width / 2, centre.x);
			EXPECT_EQ(zone.y + zone.height / 2, centre.y);
		}
}

TEST(Scene, RoutesRunCentreToCentreAndFarOnesAreLeftOut)
{
	Subsector subsector = readFixture("full.dat");
	ASSERT_GT(subsector.routeCount, 2);
	// Spoils the second route rather than the first or last, so the test also shows that the
	// routes after a dropped one move up without a gap.
	subsector.routes[1].toColumn = 60;   // x = 5470, beyond what is drawn
	buildMapScene(subsector, allLabelsShown, nullptr, 0, &scene);
	const Figure &routes = scene.figures[0];
	ASSERT_EQ(routes.count, subsector.routeCount - 1);
	for (int i = 0, drawn = 0; i < subsector.routeCount; i++) {
		if (i == 1)
			continue;
		const Route &route = subsector.routes[i];
		// The drawn index falls behind once route 1 is skipped: route 2 is compared with segment
		// 1, route 3 with segment 2.
		const BorderSegment &line = scene.segments[routes.first + drawn++];
		HexPoint from = centreOf(route.fromColumn, route.fromRow);
		HexPoint to = centreOf(route.toColumn, route.toRow);
		EXPECT_EQ(line.x1, from.x);
		EXPECT_EQ(line.y1, from.y);
		EXPECT_EQ(line.x2, to.x);
		EXPECT_EQ(line.y2, to.y);
	}
	// Without a route there is no route figure: the margins come first.
	Subsector empty = {};
	buildMapScene(empty, allLabelsShown, nullptr, 0, &scene);
	EXPECT_EQ(scene.figures[0].kind, filledRectangles);
	EXPECT_EQ(scene.figureCount, 4);   // margins, grid, corner lines, frame
}

TEST(Scene, GridAndBordersLieOnHexVertices)
{
	Subsector subsector = readFixture("full.dat");
	buildMapScene(subsector, allLabelsShown, nullptr, 0, &scene);
	// Routes are figure 0 and margins figure 1. The grid's segments run by row, then column, then
	// side, and each hex brings all its sides, so a side shared by two hexes is in the list twice.
	const Figure &grid = scene.figures[2];
	ASSERT_EQ(grid.count, gridColumns * gridRows * hexSides);
	int i = grid.first;
	for (int row = 0; row < gridRows; row++)
		for (int column = 0; column < gridColumns; column++)
			for (int side = 0; side < hexSides; side++) {
				BorderSegment expected = sideSegment(column, row, side);
				EXPECT_EQ(memcmp(&scene.segments[i++], &expected, sizeof expected), 0)
					<< column << "," << row << " side " << side;
			}
	const Figure &borders = scene.figures[6];   // after the title
	ASSERT_EQ(borders.kind, lineSegments);
	ASSERT_EQ(borders.count, subsector.fileBorderCount);
	for (int j = borders.first; j < borders.first + borders.count; j++) {
		const BorderSegment &side = scene.segments[j];
		EXPECT_TRUE(onHexVertex(side.x1, side.y1) && onHexVertex(side.x2, side.y2)) << j;
	}
}

TEST(Scene, TogglesRemoveExactlyTheirLabels)
{
	World world = makeWorld(2, 6, Desert, "A", "B");
	HexPoint centre = centreOf(2, 6);
	std::vector<Figure> all = worldFigures(oneWorld(world), allLabelsShown);
	// The texts are copied out now, because every build in the loop below replaces the characters
	// these figures point to.
	std::vector<std::string> allTexts;
	for (const Figure &figure : all)
		allTexts.push_back(figure.kind == textRun ? textOf(figure) : "");
	for (int mask = 0; mask < 8; mask++) {
		// The three bits of the mask go to the toggles in the order they are declared, which
		// covers all eight combinations; mask 0 hides three labels and mask 7 none.
		DisplayToggles toggles = { mask & 1, mask >> 1 & 1, mask >> 2 & 1 };
		std::vector<Figure> shown = worldFigures(oneWorld(world), toggles);
		// Steps through both lists together: a figure whose label is switched off is passed over
		// in the full list, and the rest must match in order and position. The final comparison
		// catches figures left over in the shown list.
		size_t next = 0;
		for (size_t i = 0; i < all.size(); i++) {
			const Figure &figure = all[i];
			bool allegiance = allTexts[i] == "Im" && figure.x == centre.x - 30;
			bool codes = allTexts[i] == "Hi In" && figure.x == centre.x + 25;
			// The font alone picks out the UWP, so no other label of this world may be in
			// smallText.
			bool uwp = figure.kind == textRun && figure.font == smallText;
			if ((allegiance && !toggles.showAllegiance) || (codes && !toggles.showTradeCodes) ||
			    (uwp && !toggles.showUwp))
				continue;
			ASSERT_LT(next, shown.size()) << mask;
			EXPECT_TRUE(samePen(shown[next], figure) && shown[next].x == figure.x &&
			            shown[next].y == figure.y) << mask << " figure " << i;
			EXPECT_EQ(figure.kind == textRun ? textOf(shown[next]) : "", allTexts[i]) << mask;
			next++;
		}
		EXPECT_EQ(next, shown.size()) << mask;
	}
}

TEST(Scene, TitleWithoutItsLineEndCentredOnTheCanvas)
{
	struct TitleCase {
		const char *title, *shown;
	};
	const TitleCase cases[] = {
		{ "Full House\n", "Full House" }, { "Spinward\r\n", "Spinward" }, { "No end", "No end" },
		{ "\n", "" }, { "", "" },
	};
	for (const TitleCase &c : cases) {
		Subsector subsector = {};
		strcpy(subsector.title, c.title);
		buildMapScene(subsector, allLabelsShown, nullptr, 0, &scene);
		std::string shown;
		for (int i = 0; i < scene.figureCount; i++) {
			const Figure &figure = scene.figures[i];
			if (figure.kind != textRun)
				continue;
			// The subsector has no worlds, so the title is the only text there can be. A title
			// that is empty, or just a line end, leaves the string empty.
			shown = textOf(figure);
			EXPECT_EQ(figure.font, boldText);
			// The title is drawn bold but carries normalText as its measuring font, unlike a
			// world's name, where the two agree.
			EXPECT_EQ(figure.measureFont, normalText);
			EXPECT_EQ(figure.align, centredAcrossX);
			// Half of the canvas width of 770.
			EXPECT_EQ(figure.x, 385);
			EXPECT_EQ(figure.y, 16);
		}
		EXPECT_EQ(shown, c.shown) << c.title;
	}
}

TEST(Scene, LabelsOfAWorld)
{
	struct NameCase {
		char population;
		FontRole font;
	};
	const NameCase cases[] = {
		{ '8', normalText }, { '9', boldText },   { 'A', boldText },   { 'Z', boldText },   { '?', normalText },
		{ '-', normalText }, { ' ', normalText }, { 'a', normalText }, { '\xe9', normalText },
	};
	// Bold starts at '9' and takes in 'A' to 'Z'. A lower-case letter stays normal, and so does a
	// byte above 127, which is negative where char is signed.
	for (const NameCase &c : cases) {
		World world = makeWorld(1, 1, Garden, " ", " ");
		world.uwp[uwpPopulation] = c.population;
		std::vector<Figure> figures = worldFigures(oneWorld(world), allLabelsShown);
		std::vector<std::string> texts;
		const Figure *name = nullptr;
		for (const Figure &figure : figures)
			if (figure.kind == textRun) {
				texts.push_back(textOf(figure));
				// Points into the vector, which must not change while the pointer is in use.
				if (texts.back() == "Ferrule")
					name = &figure;
			}
		std::string uwp = world.uwp;
		EXPECT_EQ(texts, (std::vector<std::string>{ "0202", "A", "Im", "Hi In", "Ferrule", uwp }));
		ASSERT_TRUE(name);
		EXPECT_EQ(name->font, c.font);
		EXPECT_EQ(name->measureFont, c.font);
		EXPECT_EQ(name->align, centredOnX);
	}
	// Without a name there is no name label; the starport stays one byte.
	World world = makeWorld(1, 1, Garden, " ", " ");
	world.name[0] = '\0';
	world.starport[0] = '\0';
	std::vector<Figure> figures = worldFigures(oneWorld(world), allLabelsShown);
	int texts = 0;
	for (const Figure &figure : figures)
		if (figure.kind == textRun) {
			texts++;
			EXPECT_NE(textOf(figure), "Ferrule");
			// The other labels left are longer than one character, so fromX can only be the
			// starport's; its count stays 1 although the field is empty.
			if (figure.align == fromX) {
				EXPECT_EQ(figure.count, 1);
			}
		}
	EXPECT_EQ(texts, 5);
}

TEST(Scene, BaseIconsLeftOfTheWorld)
{
	struct BaseCase {
		const char *base;
		std::vector<int> icons;
		std::vector<int> places;   // y of the top-left corner from the hex's centre
	};
	const BaseCase cases[] = {
		{ "H", { twinStars, outlineStar }, { -4, -20 } },
		{ "A", { filledStar, filledTriangle }, { -20, -4 } },
		{ "Z", { filledDiamond }, { -20 } },
		{ "E", {}, {} }, { "a", {}, {} }, { " ", {}, {} },
	};
	// Hex (6, 8) has its centre at (610, 876), so the icons of base "H" lie at x = 575 with y =
	// 872 first and then 856. The lists are compared in drawing order, which differs from base
	// "A", where the upper icon comes first.
	HexPoint centre = centreOf(6, 8);
	for (const BaseCase &c : cases) {
		std::vector<int> icons, places;
		for (const Figure &figure : worldFigures(oneWorld(makeWorld(6, 8, Garden, " ", c.base)), allLabelsShown))
			if (figure.kind == iconFigure) {
				icons.push_back(figure.icon);
				places.push_back(figure.y - centre.y);
				EXPECT_EQ(figure.x, centre.x - 35);
				EXPECT_EQ(figure.color, icon);
			}
		EXPECT_EQ(icons, c.icons) << c.base;
		EXPECT_EQ(places, c.places) << c.base;
	}
}

TEST(Scene, IconBitmapsStayInsideTheirSize)
{
	for (const IconBitmap &bitmap : iconBitmaps) {
		// Counts set bits so that a blank bitmap, which would pass the test for stray bits, still
		// fails.
		int set = 0;
		for (int y = 0; y < 16; y++)
			for (int x = 0; x < 16; x++) {
				int bit = bitmapBit(bitmap.bits, x, y);
				set += bit;
				if (x >= bitmap.size || y >= bitmap.size) {
					EXPECT_EQ(bit, 0) << bitmap.size << " at " << x << "," << y;
				}
			}
		EXPECT_GT(set, 10);
	}
	const IconBitmap &square = iconBitmaps[filledSquare];
	// The square fills 10 by 10 pixels and leaves a clear margin of one inside its 12 by 12.
	for (int y = 0; y < 12; y++)
		for (int x = 0; x < 12; x++)
			EXPECT_EQ(bitmapBit(square.bits, x, y), x >= 1 && x <= 10 && y >= 1 && y <= 10);
	// A pixel is set where x + y is even: (0, 0) is set, (1, 0) and (0, 1) are clear.
	for (int y = 0; y < checkerSize; y++)
		for (int x = 0; x < checkerSize; x++)
			EXPECT_EQ(bitmapBit(checkerBits, x, y), (x + y + 1) % 2);
}

} // namespace

namespace {

// Where a hex is printed under 10 mm across, each world is a dot with its
// name and starport, larger; hex numbers, UWPs, trade codes, allegiances
// and the title are left out, and the borders are wider; the dot goes
// without the glyph's clearing, which it covers. At 10 mm and more
// the map is drawn as it always was.
TEST(Scene, SmallHexesDrawDotsWithNamesAndStarportsOnly)
{
	EXPECT_EQ(detailForHex(26.5), fullDetail);
	EXPECT_EQ(detailForHex(10), fullDetail);
	EXPECT_EQ(detailForHex(9.9), dotDetail);
	EXPECT_EQ(detailForHex(0.5), dotDetail);
	Subsector full = readFixture("full.dat");
	static Scene plain, same;
	buildMapScene(full, allLabelsShown, nullptr, 0, &plain);
	// Passing plainLook and fullDetail by name must give the same figures as leaving them out.
	buildMapScene(full, allLabelsShown, nullptr, 0, &same, plainLook, fullDetail);
	ASSERT_EQ(same.figureCount, plain.figureCount);
	EXPECT_EQ(memcmp(same.figures, plain.figures, sizeof(Figure) * plain.figureCount), 0);
	// textOf reads the text of `scene`.
	Scene &dots = scene;
	buildMapScene(full, allLabelsShown, nullptr, 0, &dots, plainLook, dotDetail);
	std::vector<std::string> texts, names, starports;
	int worldDots = 0, wideBorders = 0, clearings = 0, gasGiants = 0;
	for (int i = 0; i < dots.figureCount; i++) {
		const Figure &figure = dots.figures[i];
		// Adds the discs and not the figures, because one figure can hold several clearings.
		clearings += figure.kind == filledDiscs && figure.pen == erasePen ? figure.count : 0;
		// Names and starports share these pens and are told apart by length, so a world in the
		// fixture with a one-letter name would be counted as a starport.
		if (figure.kind == textRun && (figure.pen == dotNamePen || figure.pen == dotBoldPen))
			(textOf(figure).size() == 1 ? starports : names).push_back(textOf(figure));
		else if (figure.kind == textRun)
			texts.push_back(textOf(figure));
		worldDots += figure.kind == filledDiscs && figure.pen == thinPen && figure.count == 1 &&
		             dots.arcs[figure.first].width == 24;
		wideBorders += figure.pen == strongBorderPen;
		EXPECT_NE(figure.pen, borderPen);
	}
	// The message is evaluated only on failure, when there is a first text to show; front() on an
	// empty vector would be undefined.
	EXPECT_TRUE(texts.empty()) << texts.front();
	EXPECT_EQ(worldDots, full.worldCount);
	// A dot covers its glyph's clearing, which is left out; a gas giant's
	// marker keeps its own.
	for (int i = 0; i < full.worldCount; i++)
		gasGiants += full.worlds[i].gasGiants != 0;
	EXPECT_GT(gasGiants, 0);
	EXPECT_EQ(clearings, gasGiants);
	EXPECT_EQ(int(starports.size()), full.worldCount);
	// All the file's sides go into a single figure, so the count is one however many there are,
	// and zero without any.
	EXPECT_EQ(wideBorders, full.fileBorderCount ? 1 : 0);
	for (int i = 0; i < full.worldCount; i++) {
		if (full.worlds[i].name[0]) {
			EXPECT_NE(std::find(names.begin(), names.end(), full.worlds[i].name), names.end()) << full.worlds[i].name;
		}
	}
}

}  // namespace
