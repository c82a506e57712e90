// The map as drawn: pixels of print-only dumps at places the layout fixes.
#include <string>

#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"
#include "support.h"

namespace {

std::string worldLine(const std::string &name, const std::string &hex, const std::string &uwp,
                      char base, char zone, char gasGiants, const std::string &allegiance = "Im")
{
	std::string line(57, ' ');
	line.replace(0, name.size(), name);
	line.replace(14, 4, hex);
	line.replace(19, uwp.size(), uwp);
	line[30] = base;
	line.replace(32, 5, "Ag Ri");
	line[48] = zone;
	line[53] = gasGiants;
	line.replace(55, 2, allegiance);
	return line + "\n";
}

// The anchor point of a hex given by its file number, such as "0302".
HexPoint anchorOf(const std::string &hex)
{
	return anchorPoint(std::stoi(hex.substr(0, 2)) - 1, std::stoi(hex.substr(2, 2)) - 1);
}

TEST(Render, EmptySubsectorShowsGridFrameAndCornerLinesOnly)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump("", {}, &xwd));
	// The frame is 3 pixels wide around (10, 26)-(760, 1076).
	for (int d = -1; d <= 1; d++) {
		EXPECT_EQ(rgbAt(xwd, 10 + d, 500), black);
		EXPECT_EQ(rgbAt(xwd, 760 + d, 500), black);
		EXPECT_EQ(rgbAt(xwd, 385, 26 + d), black);
		EXPECT_EQ(rgbAt(xwd, 385, 1076 + d), black);
	}
	EXPECT_EQ(rgbAt(xwd, 7, 500), white);
	EXPECT_EQ(rgbAt(xwd, 13, 500), white);
	EXPECT_EQ(rgbAt(xwd, 385, 1079), white);
	// Hex vertices and edges in thin lines; hex interiors and the title strip empty.
	for (int column = 0; column < 8; column++)
		for (int row = 0; row < 10; row++) {
			HexPoint top = hexTopLeft(column, row);
			ASSERT_EQ(rgbAt(xwd, top.x, top.y), black);
			ASSERT_EQ(rgbAt(xwd, top.x + 30, top.y), black);
			ASSERT_EQ(rgbAt(xwd, top.x + 75, top.y + 25), black);
			ASSERT_EQ(rgbAt(xwd, top.x + 30, top.y + 50), white);
			ASSERT_EQ(rgbAt(xwd, top.x + 30, top.y + 4), white);
		}
	EXPECT_EQ(countRgb(xwd, 0, 0, 770, 24, black), 0);
	EXPECT_EQ(rgbAt(xwd, 745, 51), black);     // corner line top right
	EXPECT_EQ(rgbAt(xwd, 25, 1051), black);    // corner line bottom left
	EXPECT_EQ(rgbAt(xwd, 745, 56), white);
}

TEST(Render, RoutesRunCentreToCentreAndStopAtTheFrame)
{
	Xwd xwd;
	// Hex 0801 to hex 0101 of the subsector to the right: (700, 126) to (790, 76).
	ASSERT_TRUE(renderDump("$0801 0101  1 0\n$0103 0104\n", {}, &xwd));
	EXPECT_EQ(rgbAt(xwd, 720, 115), midnightBlue);
	EXPECT_EQ(rgbAt(xwd, 700, 126), midnightBlue);
	EXPECT_EQ(rgbAt(xwd, 766, 90), white);
	EXPECT_EQ(countRgb(xwd, 762, 0, 8, 1080, midnightBlue), 0);
	// 0103 to 0104: a vertical line 5 pixels wide at x 70 from y 276 to 376.
	for (int d = -2; d <= 2; d++)
		EXPECT_EQ(rgbAt(xwd, 70 + d, 300), midnightBlue);
	EXPECT_EQ(rgbAt(xwd, 73, 300), white);
	// Round caps: the line reaches 2 pixels beyond the centre, which the glyph would cover.
	EXPECT_EQ(rgbAt(xwd, 70, 274), midnightBlue);
}

TEST(Render, ZonesGlyphsAndTheGasGiantMarker)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump(worldLine("Redworld", "0302", "A555555-5", ' ', 'R', '0') +
	                       worldLine("Amberworld", "0502", "A550555-5", ' ', 'A', '1') +
	                       worldLine("Rocks", "0704", "A055555-5", ' ', ' ', '0'),
	                       {}, &xwd));
	HexPoint r = anchorOf("0302"), a = anchorOf("0502"), s = anchorOf("0704");
	// Red disc of radius 45 around the hex centre, with the glyph's cleared ring.
	EXPECT_EQ(rgbAt(xwd, r.x - 35, r.y + 16), red);
	EXPECT_EQ(rgbAt(xwd, r.x + 14, r.y + 13), red);
	EXPECT_EQ(rgbAt(xwd, r.x + 11, r.y + 13), white);
	EXPECT_EQ(rgbAt(xwd, r.x, r.y + 13), black);       // garden: a filled disc
	EXPECT_EQ(rgbAt(xwd, r.x - 47, r.y + 16), white);
	// Amber ring 5 pixels wide, white inside.
	EXPECT_EQ(rgbAt(xwd, a.x - 45, a.y + 16), goldenrod);
	EXPECT_EQ(rgbAt(xwd, a.x - 35, a.y + 16), white);
	// Desert: an outline circle, white at its centre.
	EXPECT_EQ(rgbAt(xwd, a.x, a.y + 13), white);
	EXPECT_GT(countRgb(xwd, a.x - 1, a.y + 2, 3, 3, black), 0);
	// Gas giant: a blue dot with a white ring, up and to the right.
	EXPECT_EQ(rgbAt(xwd, a.x + 32, a.y - 8), blue);
	EXPECT_EQ(rgbAt(xwd, a.x + 32, a.y - 13), white);
	EXPECT_EQ(countRgb(xwd, r.x + 26, r.y - 14, 13, 13, blue), 0);
	// Asteroid: four small discs, nothing between them.
	const int dots[4][2] = { { -6, 7 }, { 2, 11 }, { -6, 15 }, { 4, 17 } };
	for (const auto &dot : dots)
		EXPECT_EQ(rgbAt(xwd, s.x + dot[0], s.y + dot[1]), black);
	EXPECT_EQ(rgbAt(xwd, s.x + 6, s.y + 5), white);
}

// The base icons as they should look, drawn by hand: '#' in the icon
// colour, '.' in the background colour, which the icon paints as well.
const Picture filledStar = {
	"............",
	".....##.....",
	".....##.....",
	"....####....",
	".##########.",
	"..########..",
	"...######...",
	"....####....",
	"...######...",
	"...######...",
	"..##....##..",
	"............",
};
const Picture outlineStar = {
	"............",
	".....##.....",
	".....##.....",
	"....#..#....",
	".####..####.",
	"..#......#..",
	"...#....#...",
	"....#..#....",
	"...#....#...",
	"...######...",
	"..##....##..",
	"............",
};
const Picture filledTriangle = {
	"............",
	".....##.....",
	".....##.....",
	"....####....",
	"....####....",
	"...######...",
	"...######...",
	"..########..",
	"..########..",
	".##########.",
	".##########.",
	"............",
};
const Picture outlineTriangle = {
	"............",
	".....##.....",
	".....##.....",
	"....#..#....",
	"....#..#....",
	"...#....#...",
	"...#....#...",
	"..#......#..",
	"..#......#..",
	".#........#.",
	".##########.",
	"............",
};
const Picture filledSquare = {
	"............",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	".##########.",
	"............",
};
const Picture outlineDiamond = {
	".......##.......",
	".......##.......",
	"......####......",
	".....##..##.....",
	".....##..##.....",
	"....##....##....",
	"....##....##....",
	"...##......##...",
	"...##......##...",
	"....##....##....",
	"....##....##....",
	".....##..##.....",
	".....##..##.....",
	"......####......",
	".......##.......",
	".......##.......",
};
const Picture twinStars = {
	"................",
	"................",
	"................",
	"................",
	"................",
	"...#.......#....",
	"..###.....###...",
	"#######.#######.",
	".#####...#####..",
	"..###.....###...",
	".##.##...##.##..",
	"................",
	"................",
	"................",
	"................",
	"................",
};
const Picture twinDiscs = {
	"................",
	"................",
	"................",
	"................",
	"................",
	"...###....###...",
	"..#####..#####..",
	"..#####..#####..",
	"..#####..#####..",
	"...###....###...",
	"................",
	"................",
	"................",
	"................",
	"................",
	"................",
};
const Picture forkedMark = {
	"................",
	"................",
	"................",
	"....##.....##...",
	"....###...###...",
	".....###.###....",
	".......###......",
	".....#######....",
	".....#######....",
	".......###......",
	".....#######....",
	".....#######....",
	".......###......",
	".......###......",
	"................",
	"................",
};
const Picture filledDiamond = {
	".......##.......",
	".......##.......",
	"......####......",
	".....######.....",
	".....######.....",
	"....########....",
	"....########....",
	"...##########...",
	"...##########...",
	"....########....",
	"....########....",
	".....######.....",
	".....######.....",
	"......####......",
	".......##.......",
	".......##.......",
};

// The icons of a base: one in the upper place, 20 pixels above the hex
// centre, and one in the lower place, 4 above it.
struct BaseCase {
	char base;
	const Picture *upper, *lower;
};

const BaseCase baseCases[] = {
	{ 'A', &filledStar, &filledTriangle },  { 'B', &filledStar, &outlineTriangle },
	{ 'C', nullptr, &twinStars },           { 'D', &filledSquare, nullptr },
	{ 'F', &outlineStar, nullptr },         { 'G', &outlineStar, nullptr },
	{ 'H', &outlineStar, &twinStars },      { 'J', &outlineStar, nullptr },
	{ 'M', nullptr, &twinDiscs },           { 'N', &filledStar, nullptr },
	{ 'R', &outlineDiamond, nullptr },      { 'S', &filledTriangle, nullptr },
	{ 'T', nullptr, &forkedMark },          { 'W', &outlineTriangle, nullptr },
	{ 'Z', &filledDiamond, nullptr },       { 'E', nullptr, nullptr },
	{ 'X', nullptr, nullptr },              { 'a', nullptr, nullptr },
	{ '1', nullptr, nullptr },              { ' ', nullptr, nullptr },
};

void paste(Picture *strip, const Picture *icon, int top)
{
	for (size_t y = 0; icon && y < icon->size(); y++)
		(*strip)[top + y].replace(0, (*icon)[y].size(), (*icon)[y]);
}

// The 16 x 32 pixels left of a world from (x - 35, y - 4), where its icons
// go. The allegiance label comes later, and its box of two blanks, from
// (x - 38, y + 23) to (x - 23, y + 36), covers the lower icon's last rows.
Picture iconStrip(const BaseCase &c)
{
	Picture strip(32, std::string(16, '.'));
	paste(&strip, c.upper, 0);
	paste(&strip, c.lower, 16);
	for (int y = 27; y < 32; y++)
		strip[y].replace(0, 13, 13, '.');
	return strip;
}

TEST(Render, BaseIconsInTheirPlaces)
{
	// One world a base, in every other column so no neighbour reaches in.
	std::string data;
	std::vector<std::string> hexes;
	for (size_t i = 0; i < sizeof baseCases / sizeof baseCases[0]; i++) {
		char hex[5];
		snprintf(hex, sizeof hex, "%02zu%02zu", 1 + 2 * (i % 4), 1 + 2 * (i / 4));
		hexes.push_back(hex);
		data += worldLine("Base", hex, "A555555-5", baseCases[i].base, ' ', '0', "  ");
	}
	Xwd xwd;
	ASSERT_TRUE(renderDump(data, {}, &xwd));
	for (size_t i = 0; i < hexes.size(); i++) {
		HexPoint p = anchorOf(hexes[i]);
		EXPECT_TRUE(showsPicture(xwd, p.x - 35, p.y - 4, iconStrip(baseCases[i]), blue, white))
		        << "base '" << baseCases[i].base << "' at " << hexes[i];
	}
}

// Each label in its place as image text: its ink in the foreground colour,
// the rest of its box in the background colour.
void expectLabels(const Xwd &xwd, HexPoint anchor, const std::vector<Label> &labels)
{
	for (const Label &label : labels) {
		PlacedLabel placed = placeLabel(anchor.x, anchor.y, label);
		ASSERT_FALSE(placed.text.empty()) << label.text;
		EXPECT_TRUE(showsPicture(xwd, placed.left, placed.top, placed.text, black, white))
		        << label.font << " \"" << label.text << "\"";
	}
}

// The title, drawn bold on the baseline 16 but centred by its width in the
// normal font, and nothing else above the frame.
void expectTitle(const Xwd &xwd, const std::string &text)
{
	int ascent = 0;
	int width = drawnText("8x13", text, &ascent)[0].size();
	Picture title = drawnText("8x13bold", text, &ascent);
	int left = (770 - width) / 2;
	EXPECT_TRUE(showsPicture(xwd, left, 16 - ascent, title, black, white)) << text;
	EXPECT_EQ(countRgb(xwd, 0, 0, left, 25, black), 0) << text;
	EXPECT_EQ(countRgb(xwd, left + width, 0, 770 - left - width, 25, black), 0) << text;
}

// The default fonts: 8x13 for most labels, 8x13bold for the starport and the
// names of populous worlds, 6x10 for the UWP.
TEST(Render, LabelsAtTheirPlaces)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump("@Ab\n" + worldLine("Plain", "0304", "A555855-5", ' ', ' ', '0') +
	                       worldLine("Plain", "0506", "B555955-5", ' ', 'R', '0', "Zh"),
	                       {}, &xwd));
	expectLabels(xwd, anchorOf("0304"), {
		{ "8x13", "0304", 0, -20, true },    { "8x13bold", "A", -4, -2, false },
		{ "8x13", "Im", -30, 34, true },     { "8x13", "AgRi", 25, 34, true },
		{ "8x13", "Plain", 0, 52, true },    { "6x10", "555855-5", 0, 62, true },
	});
	// Population above 8 draws the name bold, centred by its bold width. On
	// the red zone every label's box shows in the background colour.
	HexPoint q = anchorOf("0506");
	expectLabels(xwd, q, {
		{ "8x13", "0506", 0, -20, true },    { "8x13bold", "B", -4, -2, false },
		{ "8x13", "Zh", -30, 34, true },     { "8x13", "AgRi", 25, 34, true },
		{ "8x13bold", "Plain", 0, 52, true }, { "6x10", "555955-5", 0, 62, true },
	});
	EXPECT_EQ(rgbAt(xwd, q.x - 21, q.y + 45), red);
	EXPECT_EQ(rgbAt(xwd, q.x + 20, q.y + 45), red);
	expectTitle(xwd, "Ab");
}

TEST(Render, TitleLosesOnlyItsLineEnd)
{
	// Without a final line end the last character stays; with "\r\n" both go.
	for (const char *data : { "@Ab", "@Ab\r\n" }) {
		Xwd xwd;
		ASSERT_TRUE(renderDump(data, {}, &xwd));
		expectTitle(xwd, "Ab");
	}
}

TEST(Render, BordersInTheBorderColour)
{
	Xwd xwd;
	// The top side of hex 0302 runs from (220, 126) to (280, 126).
	ASSERT_TRUE(renderDump("^0302 0\n", {}, &xwd));
	for (int d = -2; d <= 2; d++)
		EXPECT_EQ(rgbAt(xwd, 250, 126 + d), slateGrey);
	EXPECT_EQ(rgbAt(xwd, 250, 129), white);
	EXPECT_EQ(rgbAt(xwd, 250, 123), white);
}

// Worlds whose column or row number is 00 or blank, and border lines whose
// side is not a digit 0-5, draw nothing at all.
TEST(Render, WorldsAndSidesOffTheGridDrawNothing)
{
	Xwd empty, offGrid;
	ASSERT_TRUE(renderDump("", {}, &empty));
	ASSERT_TRUE(renderDump(worldLine("Titlestrip", "0100", "A555555-5", 'A', 'R', '1') +
	                       worldLine("Leftframe", "0005", "A555555-5", 'A', 'A', '1') +
	                       worldLine("Blank", "  05", "A555555-5", 'N', ' ', '0') +
	                       "^0101 a\n^0505\n^0303 x\n", {}, &offGrid));
	EXPECT_EQ(offGrid.data, empty.data);
}

TEST(Render, MonochromeTilesBordersAndZonesOnly)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump("^0302 0\n" + worldLine("Redworld", "0305", "A555555-5", ' ', 'R', '1'),
	                       { "-bw", "-rc", "nosuchcolour", "-fg", "green" }, &xwd));
	// The checker tile: white where x + y is even.
	for (int x = 240; x < 246; x++)
		EXPECT_EQ(rgbAt(xwd, x, 126), (x + 126) % 2 ? black : white) << x;
	HexPoint r = anchorOf("0305");
	for (int x = r.x - 38; x < r.x - 32; x++)
		EXPECT_EQ(rgbAt(xwd, x, r.y + 16), (x + r.y + 16) % 2 ? black : white) << x;
	// Glyph, gas giant and grid are solid black.
	EXPECT_EQ(countRgb(xwd, r.x - 3, r.y + 10, 6, 6, black), 36);
	EXPECT_EQ(countRgb(xwd, r.x + 31, r.y - 9, 3, 3, black), 9);
	EXPECT_EQ(countRgb(xwd, 221, 226, 50, 1, black), 50);
	EXPECT_EQ(countRgb(xwd, 0, 0, 770, 1080, red), 0);
}

} // namespace
