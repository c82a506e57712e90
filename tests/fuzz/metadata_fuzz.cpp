// Arbitrary bytes as a metadata file: no crash, a refusal names its line,
// what is read stays within the bounds, and the routes and region sides made
// of it for a subsector lie in that subsector, each side once and in order,
// and each route line leads back to the route's other end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "require.h"
#include "sector/metadata.h"

static int before(const HexSide &a, const HexSide &b)
{
	if (a.hex.column != b.hex.column)
		return a.hex.column < b.hex.column;
	if (a.hex.row != b.hex.row)
		return a.hex.row < b.hex.row;
	return a.side < b.side;
}

static void checkSides(const std::vector<HexSide> &sides, int subsector)
{
	for (size_t i = 0; i < sides.size(); i++) {
		REQUIRE(subsectorOf(sides[i].hex) == subsector);
		REQUIRE(sides[i].side >= 0 && sides[i].side < 6);
		REQUIRE(i == 0 || before(sides[i - 1], sides[i]));
	}
	std::vector<HexSide> once;
	mergeSides(once, sides);
	REQUIRE(once.size() == sides.size());
}

static void checkRoute(const MetadataRoute &route, int subsector)
{
	RouteEnds ends;
	int touches = subsectorOf(route.start) == subsector || subsectorOf(route.end) == subsector;
	REQUIRE(clipRoute(route.start, route.end, subsector, ends) == touches);
	if (!touches)
		return;
	REQUIRE(subsectorOf(ends.first) == subsector && subsectorOf(ends.second) >= 0);
	// Read back as hxm reads the line, the second hex is the other end.
	SectorHex other = subsectorOf(route.start) == subsector ? route.end : route.start;
	SectorHex second = classicRouteEnd(ends.first, ends.second, ends.dx, ends.dy);
	REQUIRE(second.column == other.column && second.row == other.row);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (!size)
		return 0;
	FILE *input = fmemopen((void *)data, size, "r");
	SectorMetadata metadata;
	std::string error;
	bool ok = readMetadata(input, metadata, error);
	fclose(input);
	if (!ok) {
		REQUIRE(error.rfind("line ", 0) == 0 && error.find('\n') == std::string::npos);
		REQUIRE(metadata.name.empty() && metadata.routes.empty() && metadata.borders.empty());
		return 0;
	}
	REQUIRE(metadata.routes.size() <= maxMetadataRoutes && metadata.borders.size() <= maxMetadataBorders);
	REQUIRE(metadata.name.size() <= maxNameBytes);
	int subsector = data[0] % subsectorCount;
	std::vector<HexSide> all;
	for (const MetadataBorder &border : metadata.borders) {
		REQUIRE(!border.perimeter.empty());
		std::vector<HexSide> sides;
		for (const HexSide &side : regionBorderSides(border.perimeter))
			if (subsectorOf(side.hex) == subsector)
				sides.push_back(side);
		checkSides(sides, subsector);
		mergeSides(all, sides);
	}
	// The sides of all borders, merged, hold no segment twice.
	std::vector<HexSide> again = all;
	mergeSides(again, all);
	REQUIRE(again.size() == all.size());
	for (const MetadataRoute &route : metadata.routes)
		checkRoute(route, subsector);
	return 0;
}
