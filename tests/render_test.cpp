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

// Icon rows as two XBM bytes each, least significant bit leftmost.
void expectIcon(const Xwd &xwd, int x, int y, int size, const std::vector<unsigned> &rows)
{
	for (int j = 0; j < size; j++)
		for (int i = 0; i < size; i++) {
			int bit = rows[j] >> i & 1;
			ASSERT_EQ(rgbAt(xwd, x + i, y + j), bit ? blue : white) << "icon pixel " << i << "," << j;
		}
}

TEST(Render, BaseIconsAreCopiedBitForBit)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump(worldLine("Alpha", "0102", "A555555-5", 'A', ' ', '0', "  ") +
	                       worldLine("Hotel", "0304", "A555555-5", 'H', ' ', '0', "  ") +
	                       worldLine("Zulu", "0506", "A555555-5", 'Z', ' ', '0', "  ") +
	                       worldLine("Echo", "0708", "A555555-5", 'E', ' ', '0', "  ") +
	                       worldLine("Lower", "0208", "A555555-5", 'a', ' ', '0', "  "),
	                       {}, &xwd));
	const std::vector<unsigned> filledStar = { 0x0000, 0x0060, 0x0060, 0x00f0, 0x07fe, 0x03fc,
	                                           0x01f8, 0x00f0, 0x01f8, 0x01f8, 0x030c, 0x0000 };
	const std::vector<unsigned> filledTriangle = { 0x0000, 0x0060, 0x0060, 0x00f0, 0x00f0, 0x01f8,
	                                               0x01f8, 0x03fc, 0x03fc, 0x07fe, 0x07fe, 0x0000 };
	const std::vector<unsigned> outlineStar = { 0x0000, 0x0060, 0x0060, 0x0090, 0x079e, 0x0204,
	                                            0x0108, 0x0090, 0x0108, 0x01f8, 0x030c, 0x0000 };
	const std::vector<unsigned> twinStars = { 0, 0, 0, 0, 0, 0x0808, 0x1c1c, 0x7f7f, 0x3e3e, 0x1c1c,
	                                          0x3636, 0, 0, 0, 0, 0 };
	const std::vector<unsigned> filledDiamond = { 0x0180, 0x0180, 0x03c0, 0x07e0, 0x07e0, 0x0ff0,
	                                              0x0ff0, 0x1ff8, 0x1ff8, 0x0ff0, 0x0ff0, 0x07e0,
	                                              0x07e0, 0x03c0, 0x0180, 0x0180 };
	HexPoint p = anchorOf("0102");
	expectIcon(xwd, p.x - 35, p.y - 4, 12, filledStar);
	expectIcon(xwd, p.x - 35, p.y + 12, 12, filledTriangle);
	p = anchorOf("0304");
	expectIcon(xwd, p.x - 35, p.y + 12, 16, twinStars);
	expectIcon(xwd, p.x - 35, p.y - 4, 12, outlineStar);
	p = anchorOf("0506");
	expectIcon(xwd, p.x - 35, p.y - 4, 16, filledDiamond);
	for (const char *hex : { "0708", "0208" }) {
		p = anchorOf(hex);
		EXPECT_EQ(countRgb(xwd, p.x - 35, p.y - 4, 16, 32, blue), 0) << hex;
	}
}

TEST(Render, LabelsAtTheirPlaces)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump("@Ab\n" + worldLine("Plain", "0304", "A555855-5", ' ', ' ', '0') +
	                       worldLine("Plain", "0506", "A555955-5", ' ', ' ', '0'),
	                       {}, &xwd));
	HexPoint p = anchorOf("0304");
	EXPECT_GT(countRgb(xwd, p.x - 16, p.y - 31, 32, 13, black), 10);   // hex number
	EXPECT_GT(countRgb(xwd, p.x - 4, p.y - 13, 8, 13, black), 5);      // starport
	EXPECT_GT(countRgb(xwd, p.x - 38, p.y + 23, 16, 13, black), 5);    // allegiance
	EXPECT_GT(countRgb(xwd, p.x + 17, p.y + 23, 32, 13, black), 5);    // trade codes
	EXPECT_GT(countRgb(xwd, p.x - 20, p.y + 41, 40, 13, black), 10);   // name
	EXPECT_GT(countRgb(xwd, p.x - 24, p.y + 54, 48, 10, black), 10);   // UWP
	// Population above 8 draws the name bold: more ink, same place.
	HexPoint q = anchorOf("0506");
	EXPECT_GT(countRgb(xwd, q.x - 20, q.y + 41, 40, 13, black),
	          countRgb(xwd, p.x - 20, p.y + 41, 40, 13, black));
	EXPECT_EQ(countRgb(xwd, q.x - 36, q.y + 41, 15, 13, black), 0);
	// The title is centred: "Ab" is 16 pixels wide in the normal font.
	EXPECT_GT(countRgb(xwd, 377, 3, 16, 16, black), 10);
	EXPECT_EQ(countRgb(xwd, 0, 0, 377, 24, black), 0);
	EXPECT_EQ(countRgb(xwd, 393, 0, 377, 24, black), 0);
}

TEST(Render, TitleLosesOnlyItsLineEnd)
{
	// Without a final line end the last character stays; with "\r\n" both go.
	for (const char *data : { "@Ab", "@Ab\r\n" }) {
		Xwd xwd;
		ASSERT_TRUE(renderDump(data, {}, &xwd));
		EXPECT_GT(countRgb(xwd, 385, 3, 8, 16, black), 5) << data;
		EXPECT_EQ(countRgb(xwd, 0, 0, 377, 24, black), 0) << data;
		EXPECT_EQ(countRgb(xwd, 393, 0, 377, 24, black), 0) << data;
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
