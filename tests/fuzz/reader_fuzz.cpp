// Arbitrary bytes as the data file: every count stays within its table,
// every text is terminated inside its field, every world and border lies
// on the grid, and no two worlds share a hex; the map's scene of what was
// read keeps every figure inside its pool.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "geometry/hexgeometry.h"
#include "require.h"
#include "scene/scene.h"
#include "state/mapstate.h"
#include "subsector/subsector.h"

static FILE *quiet;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	quiet = fopen("/dev/null", "w");   // the reader's warnings, not libFuzzer's output
	return 0;
}

template <size_t N> static int terminated(const char (&text)[N]) { return memchr(text, '\0', N) != nullptr; }

static int withinIndex(int value, int span) { return value > -span && value < span; }

// A side of a hex on the grid: both ends are hex vertices, one side apart.
static int onGrid(const BorderSegment &s)
{
	int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
	int side = (dy == 0 && (dx == 60 || dx == -60)) || ((dx == 30 || dx == -30) && (dy == 50 || dy == -50));
	return side && s.x1 >= 10 && s.x1 <= 760 && s.x2 >= 10 && s.x2 <= 760 &&
	       s.y1 >= 26 && s.y1 <= 1076 && s.y2 >= 26 && s.y2 <= 1076 && (s.y1 - 26) % 50 == 0;
}

static void checkWorld(const World &w)
{
	REQUIRE(terminated(w.starport) && terminated(w.base) && terminated(w.zone));
	REQUIRE(terminated(w.hexText) && terminated(w.name) && terminated(w.uwp));
	REQUIRE(terminated(w.tradeCodes) && terminated(w.allegiance));
	REQUIRE(w.kind == Desert || w.kind == Asteroid || w.kind == Garden);
	REQUIRE(w.gasGiants >= 0 && w.gasGiants <= 9);
	REQUIRE(w.column >= 0 && w.column < 8 && w.row >= 0 && w.row < 10);   // on the grid
	REQUIRE(strlen(w.tradeCodes) % 2 == 0);
}

static void checkRoute(const Route &r)
{
	REQUIRE(withinIndex(r.fromColumn, 8) && withinIndex(r.fromRow, 10));
	REQUIRE(withinIndex(r.toColumn, 16) && withinIndex(r.toRow, 20));
}

static Scene scene;

static int poolSize(const Figure &figure)
{
	switch (figure.kind) {
	case filledRectangles:
	case rectangleOutlines: return scene.rectangleCount;
	case lineSegments: return scene.segmentCount;
	case filledDiscs:
	case discOutlines: return scene.arcCount;
	case textRun: return scene.textLength;
	default: return 0;
	}
}

// The file's borders stand in for marked ones too: the most either can be.
static void checkScene(void)
{
	buildMapScene(subsector, allLabelsShown, subsector.fileBorders, subsector.fileBorderCount, &scene);
	for (int i = 0; i < scene.figureCount; i++) {
		const Figure &figure = scene.figures[i];
		REQUIRE(figure.kind <= textRun && figure.first >= 0 && figure.count >= 0);
		REQUIRE(figure.first + figure.count <= poolSize(figure));
		REQUIRE(figure.kind != iconFigure || figure.icon < iconCount);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FILE *input = fmemopen((void *)data, size, "r");
	REQUIRE(input);
	FILE *saved = stderr;
	stderr = quiet;
	int read = readSubsector(input, "hxm", "fuzz", &subsector);
	stderr = saved;
	fclose(input);
	REQUIRE(read);
	REQUIRE(subsector.worldCount >= 0 && subsector.worldCount <= maxWorlds);
	REQUIRE(subsector.routeCount >= 0 && subsector.routeCount <= maxRoutes);
	REQUIRE(subsector.fileBorderCount >= 0 && subsector.fileBorderCount <= maxBorders);
	REQUIRE(terminated(subsector.title));
	int taken[8][10] = {};
	for (int i = 0; i < subsector.worldCount; i++) {
		checkWorld(subsector.worlds[i]);
		REQUIRE(!taken[subsector.worlds[i].column][subsector.worlds[i].row]++);
	}
	for (int i = 0; i < subsector.routeCount; i++)
		checkRoute(subsector.routes[i]);
	for (int i = 0; i < subsector.fileBorderCount; i++)
		REQUIRE(onGrid(subsector.fileBorders[i]));
	checkScene();
	return 0;
}
