// The canvas of a whole sector or a quadrant, built without a display: its
// size and where each subsector's hexes lie on it, the grid and the border
// sides drawn once, routes and borders whole across subsector edges, the
// drawing order, and room for a full sector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "scene/scene.h"

namespace {

Scene scene;          // far too big for the stack
SectorMap sectorMap;

void clearMap()
{
	memset(&sectorMap, 0, sizeof sectorMap);
}

Subsector readFull()
{
	static Subsector subsector;
	subsector = {};
	std::string path = std::string(FIXTURES) + "/full.dat";
	FILE *input = fopen(path.c_str(), "r");
	EXPECT_TRUE(input && readSubsector(input, "hxm", "full.dat", &subsector));
	if (input)
		fclose(input);
	return subsector;
}

World worldAt(int column, int row)
{
	World world = {};
	world.column = column;
	world.row = row;
	world.kind = Garden;
	strcpy(world.starport, "A");
	strcpy(world.base, " ");
	strcpy(world.zone, " ");
	strcpy(world.hexText, "0101");
	strcpy(world.name, "Probe");
	strcpy(world.uwp, "867A977-C");
	return world;
}

// Where a subsector map puts hex (column, row), continued: x = 70 + 90 i,
// y = (i even ? 60 : 110) + 100 r, plus the title band's 16 for the centre.
HexPoint expectedCentre(int column, int row)
{
	return { int16_t(70 + 90 * column), int16_t((column % 2 == 0 ? 60 : 110) + 100 * row + 16) };
}

std::vector<const Figure *> figuresOf(FigureKind kind, PaletteSlot color)
{
	std::vector<const Figure *> found;
	for (int i = 0; i < scene.figureCount; i++)
		if (scene.figures[i].kind == kind && scene.figures[i].color == color)
			found.push_back(&scene.figures[i]);
	return found;
}

std::vector<BorderSegment> segmentsOf(PaletteSlot color)
{
	std::vector<BorderSegment> segments;
	for (const Figure *figure : figuresOf(lineSegments, color))
		segments.insert(segments.end(), scene.segments + figure->first,
		                scene.segments + figure->first + figure->count);
	return segments;
}

// A segment as the pair of its ends in either direction.
using SegmentKey = std::tuple<int, int, int, int>;

SegmentKey keyOf(BorderSegment s)
{
	if (std::make_pair(s.x1, s.y1) > std::make_pair(s.x2, s.y2))
		s = { s.x2, s.y2, s.x1, s.y1 };
	return { s.x1, s.y1, s.x2, s.y2 };
}

std::map<SegmentKey, int> timesDrawn(const std::vector<BorderSegment> &segments)
{
	std::map<SegmentKey, int> times;
	for (const BorderSegment &s : segments)
		times[keyOf(s)]++;
	return times;
}

TEST(SectorScene, CanvasSizeAndEverySubsectorsHexesWhereSubsectorALayoutContinues)
{
	struct WindowCase {
		SectorWindow window;
		int width, height;
	};
	const WindowCase cases[] = {
		{ wholeSector, 2930, 4080 },
		{ quadrantWindow(0), 1490, 2080 }, { quadrantWindow(1), 1490, 2080 },
		{ quadrantWindow(2), 1490, 2080 }, { quadrantWindow(3), 1490, 2080 },
	};
	// One world in a corner of each subsector, another in its middle.
	clearMap();
	for (int index = 0; index < 16; index++) {
		Subsector &subsector = sectorMap.subsectors[index];
		subsector.worlds[0] = worldAt(index % 8, index % 10);
		subsector.worlds[1] = worldAt(7 - index % 8, 9);
		subsector.worldCount = 2;
	}
	for (const WindowCase &c : cases) {
		buildSectorScene(sectorMap, c.window, "", allLabelsShown, &scene);
		EXPECT_EQ(scene.width, c.width);
		EXPECT_EQ(scene.height, c.height);
		// The glyph discs of the worlds, in A-to-P order within the window.
		std::vector<HexPoint> expected;
		for (int down = 0; down < c.window.down; down++)
			for (int across = 0; across < c.window.across; across++) {
				const Subsector &subsector = sectorMap.subsectors[(c.window.top + down) * 4 + c.window.left + across];
				for (int i = 0; i < subsector.worldCount; i++)
					expected.push_back(expectedCentre(8 * across + subsector.worlds[i].column,
					                                  10 * down + subsector.worlds[i].row));
			}
		std::vector<HexPoint> glyphs;
		for (const Figure *figure : figuresOf(filledDiscs, foreground)) {
			const SceneArc &disc = scene.arcs[figure->first];
			glyphs.push_back({ int16_t(disc.x + 10), int16_t(disc.y + 13) });
		}
		ASSERT_EQ(glyphs.size(), expected.size());
		for (size_t i = 0; i < glyphs.size(); i++) {
			EXPECT_EQ(glyphs[i].x, expected[i].x) << i;
			EXPECT_EQ(glyphs[i].y, expected[i].y) << i;
		}
		// The frame reaches the outermost hexes' tips: left of column 0,
		// right of the last (odd) column, top of row 0 of an even column,
		// bottom of the last row of an odd one.
		const Figure *frame = figuresOf(rectangleOutlines, foreground).at(0);
		const SceneRectangle &r = scene.rectangles[frame->first];
		int columns = 8 * c.window.across, rows = 10 * c.window.down;
		EXPECT_EQ(r.x, expectedCentre(0, 0).x - 60);
		EXPECT_EQ(r.x + r.width, expectedCentre(columns - 1, 0).x + 60);
		EXPECT_EQ(r.y, expectedCentre(0, 0).y - 50);
		EXPECT_EQ(r.y + r.height, expectedCentre(columns - 1, rows - 1).y + 50);
	}
}

TEST(SectorScene, GridDrawsEverySideOfEveryHexExactlyOnce)
{
	clearMap();
	const SectorWindow windows[] = { wholeSector, quadrantWindow(3) };
	for (const SectorWindow &window : windows) {
		buildSectorScene(sectorMap, window, "", allLabelsShown, &scene);
		std::map<SegmentKey, int> times = timesDrawn(segmentsOf(hex));
		int columns = 8 * window.across, rows = 10 * window.down;
		std::map<SegmentKey, int> sides;
		for (int row = 0; row < rows; row++)
			for (int column = 0; column < columns; column++)
				for (int side = 0; side < hexSides; side++)
					sides[keyOf(sideSegment(column, row, side))] = 1;
		EXPECT_EQ(times, sides);
	}
}

TEST(SectorScene, RoutesAcrossSubsectorEdgesAreOneLineCentreToCentre)
{
	clearMap();
	// Sector columns and rows, 0-based: A to B (columns 7 to 8), A to E
	// (rows 9 to 10), A to F (a corner), F to K (the other diagonal), and
	// out of the sector to the right and below.
	const SectorRouteLine routes[] = {
		{ 7, 3, 8, 3 }, { 4, 9, 4, 10 }, { 7, 9, 8, 10 }, { 16, 20, 15, 19 },
		{ 31, 5, 32, 5 }, { 12, 39, 12, 40 },
	};
	for (const SectorRouteLine &route : routes)
		sectorMap.routes[sectorMap.routeCount++] = route;
	buildSectorScene(sectorMap, wholeSector, "", allLabelsShown, &scene);
	std::vector<BorderSegment> drawn = segmentsOf(xboat);
	ASSERT_EQ(drawn.size(), std::size(routes));
	for (size_t i = 0; i < drawn.size(); i++) {
		HexPoint from = expectedCentre(routes[i].fromColumn, routes[i].fromRow);
		HexPoint to = expectedCentre(routes[i].toColumn, routes[i].toRow);
		EXPECT_EQ(keyOf(drawn[i]), keyOf({ from.x, from.y, to.x, to.y })) << i;
	}
	// Beyond the frame the margins erase them: routes come before.
	EXPECT_LT(figuresOf(lineSegments, xboat)[0], figuresOf(filledRectangles, background)[0]);
	// Quadrant delta's canvas starts at column 16, row 20: F to K runs out
	// of it at its top-left corner, into the margin.
	buildSectorScene(sectorMap, quadrantWindow(3), "", allLabelsShown, &scene);
	drawn = segmentsOf(xboat);
	HexPoint inside = expectedCentre(0, 0), outside = expectedCentre(-1, -1);
	EXPECT_EQ(timesDrawn(drawn)[keyOf({ inside.x, inside.y, outside.x, outside.y })], 1);
}

TEST(SectorScene, BorderSidesSharedAcrossSubsectorEdgesAreDrawnOnce)
{
	clearMap();
	// Side 2 (lower right) of 0-based hex (7, 4), the last column of A, is
	// side 5 (upper left) of (8, 5) in B; side 3 of (3, 9) in A is side 0
	// of (3, 10) in E; (7, 9) side 2 is (8, 10) side 5, the corner of A, B,
	// E and F. Each is listed from both hexes, twice over.
	const SectorSide shared[][2] = {
		{ { 7, 4, 2 }, { 8, 5, 5 } }, { { 3, 9, 3 }, { 3, 10, 0 } }, { { 7, 9, 2 }, { 8, 10, 5 } },
	};
	for (int round = 0; round < 2; round++)
		for (const auto &pair : shared)
			for (const SectorSide &side : pair)
				sectorMap.sides[sectorMap.sideCount++] = side;
	const SectorSide edge = { 31, 7, 1 };   // on the sector's right edge
	sectorMap.sides[sectorMap.sideCount++] = edge;
	buildSectorScene(sectorMap, wholeSector, "", allLabelsShown, &scene);
	std::map<SegmentKey, int> times = timesDrawn(segmentsOf(border));
	ASSERT_EQ(times.size(), std::size(shared) + 1);
	for (const auto &pair : shared) {
		const SectorSide &side = pair[0];
		EXPECT_EQ(times[keyOf(sideSegment(side.column, side.row, side.side))], 1);
		EXPECT_EQ(keyOf(sideSegment(pair[0].column, pair[0].row, pair[0].side)),
		          keyOf(sideSegment(pair[1].column, pair[1].row, pair[1].side)));
	}
	EXPECT_EQ(times[keyOf(sideSegment(edge.column, edge.row, edge.side))], 1);

	// On quadrant beta (columns 16-31, rows 0-19) the side between A and B
	// lies outside; a side of a hex outside the quadrant that it shares
	// with one inside is drawn, once; one of a hex outside that touches
	// nothing inside is not.
	clearMap();
	const SectorSide sides[] = { { 7, 4, 2 }, { 15, 4, 2 }, { 15, 4, 1 }, { 16, 5, 5 }, { 15, 4, 4 } };
	for (const SectorSide &side : sides)
		sectorMap.sides[sectorMap.sideCount++] = side;
	buildSectorScene(sectorMap, quadrantWindow(1), "", allLabelsShown, &scene);
	times = timesDrawn(segmentsOf(border));
	std::map<SegmentKey, int> expected = {
		{ keyOf(sideSegment(-1, 4, 2)), 1 },   // (15, 4) side 2, (16, 5) side 5
		{ keyOf(sideSegment(-1, 4, 1)), 1 },   // (15, 4) side 1, shared with (16, 4)
	};
	EXPECT_EQ(times, expected);
	// After the frame and the title, so that nothing of the map covers them.
	EXPECT_GT(figuresOf(lineSegments, border)[0], figuresOf(rectangleOutlines, foreground)[0]);
}

TEST(SectorScene, NamesUnderEverythingBoundariesAndTitle)
{
	clearMap();
	strcpy(sectorMap.names[0], "Regina");
	strcpy(sectorMap.names[5], "Lanth");
	sectorMap.subsectors[5].worlds[0] = worldAt(3, 3);
	sectorMap.subsectors[5].worldCount = 1;
	sectorMap.routes[sectorMap.routeCount++] = { 1, 1, 2, 2 };
	buildSectorScene(sectorMap, wholeSector, "Spinward Marches\r\n", allLabelsShown, &scene);
	// The sixteen names (a letter where there is none) come first, each
	// centred in its subsector's area.
	ASSERT_GT(scene.figureCount, 16);
	for (int i = 0; i < 16; i++) {
		const Figure &name = scene.figures[i];
		EXPECT_EQ(name.kind, textRun);
		EXPECT_EQ(name.color, subsectorName);
		EXPECT_EQ(name.font, largeText);
		EXPECT_EQ(name.align, centredOnX);
		std::string text(scene.text + name.first, name.count);
		EXPECT_EQ(text, i == 0 ? "Regina" : i == 5 ? "Lanth" : std::string(1, char('A' + i)));
		EXPECT_EQ(name.x, 10 + 720 * (i % 4) + 375);
		EXPECT_GT(name.y, 26 + 1000 * (i / 4) + 400);
		EXPECT_LT(name.y, 26 + 1000 * (i / 4) + 600);
	}
	EXPECT_EQ(scene.figures[16].color, xboat);
	// Three boundaries each way, halfway between the tips of the hexes on
	// either side, from frame to frame.
	std::vector<BorderSegment> lines;
	for (const Figure *figure : figuresOf(lineSegments, foreground))
		if (figure->count == 6)
			lines.assign(scene.segments + figure->first, scene.segments + figure->first + 6);
	ASSERT_EQ(lines.size(), 6u);
	for (int k = 1; k <= 3; k++) {
		int x = (expectedCentre(8 * k - 1, 0).x + 60 + expectedCentre(8 * k, 0).x - 60) / 2;
		int y = (expectedCentre(1, 10 * k - 1).y + 50 + expectedCentre(0, 10 * k).y - 50) / 2;
		EXPECT_EQ(keyOf(lines[k - 1]), SegmentKey(x, 26, x, 4076));
		EXPECT_EQ(keyOf(lines[2 + k]), SegmentKey(10, y, 2920, y));
	}
	std::vector<const Figure *> titles;
	for (const Figure *figure : figuresOf(textRun, foreground))
		if (figure->font == boldText && figure->y == 16)
			titles.push_back(figure);
	ASSERT_EQ(titles.size(), 1u);
	EXPECT_EQ(std::string(scene.text + titles[0]->first, titles[0]->count), "Spinward Marches");
	EXPECT_EQ(titles[0]->x, 2930 / 2);
}

TEST(SectorScene, AFullSectorFitsThePools)
{
	// Sixteen full subsectors, every route and every side of every hex.
	clearMap();
	Subsector full = readFull();
	ASSERT_EQ(full.worldCount, 80);
	for (int index = 0; index < 16; index++) {
		sectorMap.subsectors[index] = full;
		memset(sectorMap.names[index], 'W', titleCapacity);
	}
	for (int i = 0; i < sectorRouteLines; i++)
		sectorMap.routes[sectorMap.routeCount++] = { int16_t(i % 32), int16_t(i / 32), int16_t(i % 32 + 1),
		                                             int16_t(i / 32 + 1) };
	std::map<SegmentKey, SectorSide> everySide;
	for (int row = 0; row < 40; row++)
		for (int column = 0; column < 32; column++)
			for (int side = 0; side < hexSides; side++)
				everySide[keyOf(sideSegment(column, row, side))] = { int16_t(column), int16_t(row), int16_t(side) };
	ASSERT_LE(everySide.size(), size_t(sectorSides));
	for (const auto &entry : everySide)
		sectorMap.sides[sectorMap.sideCount++] = entry.second;
	std::string title(titleCapacity, 'T');
	buildSectorScene(sectorMap, wholeSector, title.c_str(), allLabelsShown, &scene);
	EXPECT_LE(scene.figureCount, sceneFigures);
	EXPECT_LE(scene.segmentCount, sceneSegments);
	EXPECT_LE(scene.arcCount, sceneArcs);
	EXPECT_LE(scene.textLength, sceneTextBytes);
	EXPECT_LE(scene.rectangleCount, sceneRectangles);
	// Every world of every subsector is there: its name once per world.
	int names = 0;
	for (const Figure *figure : figuresOf(textRun, foreground))
		names += std::string(scene.text + figure->first, figure->count) == full.worlds[17].name;
	EXPECT_EQ(names, 16);
	// Every side once in the borders as in the grid.
	EXPECT_EQ(timesDrawn(segmentsOf(border)), timesDrawn(segmentsOf(hex)));
}

}  // namespace
