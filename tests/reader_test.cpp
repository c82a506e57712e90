#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "capturedstderr.h"
#include "state/mapstate.h"
#include "subsector/subsector.h"
#include "worlds.h"

namespace {

// Places texts at fixed columns of a line, blanks between.
std::string columns(std::initializer_list<std::pair<int, std::string>> fields)
{
	std::string line;
	for (const auto &field : fields) {
		if (line.size() < field.first + field.second.size())
			line.resize(field.first + field.second.size(), ' ');
		line.replace(field.first, field.second.size(), field.second);
	}
	return line;
}

std::string world(const std::string &name, const std::string &hex, const std::string &uwp = "A867A98-C",
                  const std::string &rest = "")
{
	return columns({ { 0, name }, { 14, hex }, { 19, uwp } }) + rest;
}

const std::string dataFile = "map.dat";
const std::string notSubsector = "hxm: map.dat does not look like a subsector file: most of its world lines lie "
                                 "on no grid position or on a hex already taken; hxm-sector makes one from a "
                                 "whole sector\n";

// The 80 hexes of the grid, column by column.
std::string hexNumber(int i)
{
	return "0" + std::to_string(i / 10 + 1) + (i % 10 < 9 ? "0" : "") + std::to_string(i % 10 + 1);
}

// Reads `content` as the data file; returns what was written to stderr.
std::string load(const std::string &content)
{
	FILE *input = fmemopen((void *)content.data(), content.size(), "r");
	EXPECT_NE(input, nullptr);
	if (!input)
		return "";
	CapturedStderr captured;
	EXPECT_TRUE(readSubsector(input, "hxm", dataFile.c_str(), &subsector));
	fclose(input);
	return captured.text();
}

TEST(Reader, WorldLineFieldsAtTheirColumns)
{
	std::string line = columns({ { 0, "New Avalon" }, { 14, "0304" }, { 19, "B7657A9-9" },
	                             { 30, "N" }, { 32, "Ag" }, { 35, "Ri" }, { 38, "Ga" },
	                             { 48, "A" }, { 53, "3" }, { 55, "Im" }, { 58, "ignored" } });
	EXPECT_EQ(load(line + "\n"), "");
	ASSERT_EQ(subsector.worldCount, 1);
	// column, row, kind, gas giants, starport, base, zone, hex, name, UWP, trade codes, allegiance
	const World expected = { 2, 3, Garden, 3, "B", "N", "A", "0304", "New Avalon", "7657A9-9", "AgRiGa", "Im" };
	EXPECT_EQ(subsector.worlds[0], expected);
	EXPECT_EQ(subsector.worlds[0].kind, Garden);
}

TEST(Reader, HexNumbersWrapByTruncatedRemainder)
{
	struct HexCase {
		const char *hex;
		int column, row;
	};
	const HexCase cases[] = {
		{ "0304", 2, 3 }, { "0810", 7, 9 }, { "2534", 0, 3 }, { "1703", 0, 2 },
		{ "0911", 0, 0 }, { "1640", 7, 9 }, { " 7 1", 6, 0 },
	};
	for (const HexCase &c : cases) {
		load(world("World", c.hex) + "\n");
		ASSERT_EQ(subsector.worldCount, 1) << c.hex;
		EXPECT_EQ(subsector.worlds[0].column, c.column) << c.hex;
		EXPECT_EQ(subsector.worlds[0].row, c.row) << c.hex;
	}
}

TEST(Reader, WorldsOnNoGridPositionAreSkippedWithTheirLineNumber)
{
	std::string messages = load("# first\n" + world("Nowhere", "0000") + "\n" + world("Top", "0100") + "\n" +
	                            world("Kept", "0202") + "\n" + world("Left", "0011") + "\n" +
	                            world("Blank", "  05") + "\n" + world("Signed", "-105") + "\n");
	ASSERT_EQ(subsector.worldCount, 1);
	EXPECT_STREQ(subsector.worlds[0].name, "Kept");
	const std::string at = "hxm: " + dataFile + ":";
	EXPECT_EQ(messages, at + "2: hex 0000 lies on no grid position: column and row numbers start at 01; skipped\n" +
	                    at + "3: hex 0100 lies on no grid position: column and row numbers start at 01; skipped\n" +
	                    at + "5: hex 0011 lies on no grid position: column and row numbers start at 01; skipped\n" +
	                    at + "6: the hex \"  05\" is not four digits; write the column 01-08 and the row 01-10, as 0304; skipped\n" +
	                    at + "7: the hex \"-105\" is not four digits; write the column 01-08 and the row 01-10, as 0304; skipped\n" + notSubsector);
}

TEST(Reader, KindGasGiantsTradeCodesAndNames)
{
	load(world("Rock", "0101", "X000000-0") + "\n" +       // asteroid wins over desert
	     world("Dust", "0102", "X500000-0") + "\n" +       // desert
	     world("Green", "0103", "X555000-0") + "\n" +      // garden
	     world("Blank", "0104", "X 5 000-0") + "\n" +      // blanks are not "0"
	     columns({ { 0, "Two" }, { 14, "0105" }, { 32, "Ag" }, { 35, "Ri" }, { 41, "Xx" }, { 53, "x" } }) + "\n" +
	     columns({ { 0, "Gap" }, { 14, "0106" }, { 35, "Ri" }, { 53, " " } }) + "\n" +
	     columns({ { 0, "  Five  Codes" }, { 14, "0107" }, { 32, "Ab" }, { 35, "Cd" }, { 38, "E " },
	               { 41, "Gh" }, { 44, "Ij" }, { 47, "Kl" }, { 53, "9" } }) + "\n" +
	     world("Io", "0108") + "\n" + world("X", "0109") + "\n" + world("", "0110") + "\n");
	ASSERT_EQ(subsector.worldCount, 10);
	const World *w = subsector.worlds;
	EXPECT_EQ(w[0].kind, Asteroid);
	EXPECT_EQ(w[1].kind, Desert);
	EXPECT_EQ(w[2].kind, Garden);
	EXPECT_EQ(w[3].kind, Garden);
	EXPECT_STREQ(w[4].tradeCodes, "AgRi");
	EXPECT_EQ(w[4].gasGiants, 0);
	EXPECT_STREQ(w[5].tradeCodes, "");
	EXPECT_EQ(w[5].gasGiants, 0);
	EXPECT_STREQ(w[6].tradeCodes, "AbCdE GhIj");
	EXPECT_STREQ(w[6].name, "  Five  Codes");
	EXPECT_EQ(w[6].gasGiants, 9);
	EXPECT_STREQ(w[7].name, "Io");
	EXPECT_STREQ(w[8].name, "X");
	EXPECT_STREQ(w[9].name, "");
}

TEST(Reader, RoutesShiftIntoNeighbouringSubsectors)
{
	load("$0801 0101  1 0\n"
	     "$0801 0101 -1-1\n"
	     "$0810 0101 05+3\n"
	     "$0304 0506\n"
	     "$0000 0000 00 0\n");
	ASSERT_EQ(subsector.routeCount, 5);
	const Route expected[] = {
		{ 7, 0, 8, 0 }, { 7, 0, -8, -10 }, { 7, 9, 8, 10 }, { 2, 3, 4, 5 }, { -1, -1, -1, -1 },
	};
	for (int i = 0; i < 5; i++) {
		const Route &r = subsector.routes[i];
		EXPECT_EQ(r.fromColumn, expected[i].fromColumn) << i;
		EXPECT_EQ(r.fromRow, expected[i].fromRow) << i;
		EXPECT_EQ(r.toColumn, expected[i].toColumn) << i;
		EXPECT_EQ(r.toRow, expected[i].toRow) << i;
	}
}

TEST(Reader, BorderLinesOnTheGridOnly)
{
	load("^0101 0\n^0101 5\n^0202 3\n"
	     "^0001 0\n^0100 0\n^0101 6\n^0101 9\n^-101 0\n^0101 a\n^0505\n^0505 -\n^0505 +1\n");
	ASSERT_EQ(subsector.fileBorderCount, 3);
	const BorderSegment expected[] = { { 40, 26, 100, 26 }, { 10, 76, 40, 26 }, { 190, 276, 130, 276 } };
	for (int i = 0; i < 3; i++) {
		const BorderSegment &s = subsector.fileBorders[i];
		EXPECT_EQ(s.x1, expected[i].x1);
		EXPECT_EQ(s.y1, expected[i].y1);
		EXPECT_EQ(s.x2, expected[i].x2);
		EXPECT_EQ(s.y2, expected[i].y2);
	}
}

TEST(Reader, TitlesKeepTheirLineEnd)
{
	EXPECT_EQ(load("# none\n"), "");
	EXPECT_STREQ(subsector.title, "");

	load("@First\n@Second\n");
	EXPECT_STREQ(subsector.title, "Second\n");

	load("@Crlf\r\n@Last");
	EXPECT_STREQ(subsector.title, "Last");

	load("@" + std::string(85, 't') + "\n");
	EXPECT_EQ(std::string(subsector.title), std::string(79, 't'));
}

TEST(Reader, OverLongLinesAreOneRecord)
{
	// The tail of a long comment is not a world; nor is that of a world line.
	std::string longWorld = world("Longline", "0101") + std::string(30, ' ') + "Tailworld     0202 A867A98-C";
	load("#" + std::string(79, '-') + "Tail  0505 A\n" + longWorld + "\n");
	ASSERT_EQ(subsector.worldCount, 1);
	EXPECT_STREQ(subsector.worlds[0].name, "Longline");
}

TEST(Reader, BlankAndShortLines)
{
	std::string full = columns({ { 0, "Fullworld" }, { 14, "0101" }, { 19, "A867A98-C" }, { 30, "N" },
	                             { 32, "Ag" }, { 48, "R" }, { 53, "5" }, { 55, "Im" } });
	load("\n   \n\t \r\n" + full + "\n" + "Short         0202 B12\n" + columns({ { 0, "Dos" }, { 14, "0303" }, { 55, "Zh" } }) + "\r\n\r\n");
	ASSERT_EQ(subsector.worldCount, 3);
	const World shortWorld = { 1, 1, Garden, 0, "B", " ", " ", "0202", "Short", "12      ", "", "  " };
	EXPECT_EQ(subsector.worlds[1], shortWorld);
	EXPECT_STREQ(subsector.worlds[2].allegiance, "Zh");
}

// A world for each of the 80 hexes fills the worlds' table; one more can
// only be a second world on a hex.
TEST(Reader, FullTablesSkipOnlyTheirOwnKind)
{
	std::string content;
	for (int i = 0; i < 80; i++)
		content += world("World", hexNumber(i)) + "\n";
	content += world("Extra", "0505") + "\n";
	for (int i = 0; i < 81; i++)
		content += "$0101 0202\n";
	for (int i = 0; i < 170; i++)
		content += "^0101 " + std::to_string(i % 6) + "\n";
	content += "@After all\n";
	std::string messages = load(content);
	EXPECT_EQ(subsector.worldCount, 80);
	EXPECT_EQ(subsector.routeCount, 80);
	EXPECT_EQ(subsector.fileBorderCount, 160);
	EXPECT_STREQ(subsector.title, "After all\n");
	EXPECT_EQ(messages, "hxm: " + dataFile + ":81: a second world on hex 0505 (line 45 holds the first); skipped\n"
	                    "hxm: " + dataFile + " holds more than 80 routes; the rest are ignored\n"
	                    "hxm: " + dataFile + " holds more than 160 border sides; the rest are ignored\n");
}

// The first world on a hex is drawn; a second one, also under another
// number that wraps to the same hex, is skipped and takes no place in the
// table, so the worlds after it still find room.
TEST(Reader, SecondWorldOnAHexIsSkipped)
{
	std::string messages = load(world("First", "0101") + "\n" + world("Second", "0101") + "\n" +
	                            world("Wrapped", "0911") + "\n" + world("Other", "0202") + "\n");
	ASSERT_EQ(subsector.worldCount, 2);
	EXPECT_STREQ(subsector.worlds[0].name, "First");
	EXPECT_STREQ(subsector.worlds[1].name, "Other");
	EXPECT_EQ(messages, "hxm: map.dat:2: a second world on hex 0101 (line 1 holds the first); skipped\n"
	                    "hxm: map.dat:3: a second world on hex 0911 (line 1 holds the first); skipped\n");

	// Each hex taken twice, the second time at once: all 80 first worlds fit.
	std::string content;
	for (int i = 0; i < 80; i++)
		content += world("First", hexNumber(i)) + "\n" + world("Again", hexNumber(i)) + "\n";
	messages = load(content);
	ASSERT_EQ(subsector.worldCount, 80);
	for (int i = 0; i < 80; i++)
		EXPECT_STREQ(subsector.worlds[i].hexText, hexNumber(i).c_str());
	EXPECT_EQ(messages.find("Again"), std::string::npos);
	EXPECT_EQ(messages.substr(0, messages.find('\n') + 1),
	          "hxm: map.dat:2: a second world on hex 0101 (line 1 holds the first); skipped\n");
	EXPECT_NE(messages.find("hxm: map.dat:40: a second world on hex 0210 (line 39 holds the first); skipped\n"
	                        "hxm: map.dat: 60 more lines with a second world on a hex\n"),
	          std::string::npos);
}

// Fields are read at fixed columns, so a tab moves every field after it;
// it is said once for each world, route or border line that holds one.
TEST(Reader, TabsInFieldLinesAreSaidOncePerLine)
{
	std::string messages = load("#\tcomment\n@Title\twith a tab\n\t \r\n" +
	                            world("Tabbed\t\tname", "0101") + "\n$0101\t0202\n^0101\t3\n^0102 3\n");
	EXPECT_EQ(subsector.worldCount, 1);
	EXPECT_EQ(subsector.routeCount, 1);
	const std::string said = ": a tab in the line: fields are in fixed columns; a tab shifts them; write blanks instead\n";
	EXPECT_EQ(messages, "hxm: map.dat:4" + said + "hxm: map.dat:5" + said + "hxm: map.dat:6" + said);
}

// Twenty lines of one kind are said one by one; one more line counts the rest.
TEST(Reader, EachKindOfMistakeIsSaidTwentyTimes)
{
	std::string content;
	for (int i = 0; i < 22; i++)
		content += world("Nowhere", "0000") + "\n";
	for (int i = 0; i < 21; i++)
		content += "$0101\t0202\n";
	std::string messages = load(content);
	std::string expected;
	for (int i = 1; i <= 20; i++)
		expected += "hxm: map.dat:" + std::to_string(i) + ": hex 0000 lies on no grid position: column and row numbers start at 01; skipped\n";
	for (int i = 23; i <= 42; i++)
		expected += "hxm: map.dat:" + std::to_string(i) + ": a tab in the line: fields are in fixed columns; "
		                                                  "a tab shifts them; write blanks instead\n";
	expected += "hxm: map.dat: 1 more line with a tab\n"
	            "hxm: map.dat: 2 more lines with a hex on no grid position\n" + notSubsector;
	EXPECT_EQ(messages, expected);
}

// A file most of whose world lines lie off the grid or on a taken hex is
// told to be no subsector file; a single such line is a mistake of its own.
TEST(Reader, MostWorldsMisplacedIsNoSubsectorFile)
{
	struct Case {
		int placed, offGrid, second;
		bool judged;
	};
	const Case cases[] = {
		{ 0, 1, 0, false }, { 3, 3, 0, false }, { 3, 2, 2, true }, { 0, 2, 0, true }, { 1, 0, 1, false },
		{ 2, 1, 2, true },
	};
	for (const Case &c : cases) {
		std::string content = "# comments and routes count for nothing\n$0101 0202\n";
		for (int i = 0; i < c.placed; i++)
			content += world("Placed", hexNumber(i)) + "\n";
		for (int i = 0; i < c.offGrid; i++)
			content += world("Off", "0100") + "\n";
		for (int i = 0; i < c.second; i++)
			content += world("Second", hexNumber(0)) + "\n";
		std::string messages = load(content);
		bool judged = messages.size() >= notSubsector.size() &&
		              messages.compare(messages.size() - notSubsector.size(), notSubsector.size(), notSubsector) == 0;
		EXPECT_EQ(judged, c.judged) << c.placed << " " << c.offGrid << " " << c.second << "\n" << messages;
	}
}

// A hex field is quoted with every control byte visible, so that a data
// file cannot drive the terminal; other bytes are quoted as they stand.
TEST(Reader, ControlCharactersInQuotedFieldsAreShownEscaped)
{
	std::string messages = load(world("Clear", "\x1b[2J") + "\n" + world("Bell", "\x07\x7f\x9b\x85") + "\n" +
	                            world("Accent", "\xc3\xa9\x1b" "0") + "\n" + world("First", "0101") + "\n" +
	                            world("Second", "01\x0b" "1") + "\n");
	EXPECT_EQ(messages, "hxm: map.dat:1: the hex \"\\x1b[2J\" is not four digits; write the column 01-08 and the row 01-10, as 0304; skipped\n"
	                    "hxm: map.dat:2: the hex \"\\x07\\x7f\\x9b\\x85\" is not four digits; write the column 01-08 and the row 01-10, as 0304; skipped\n"
	                    "hxm: map.dat:3: the hex \"\xc3\xa9\\x1b0\" is not four digits; write the column 01-08 and the row 01-10, as 0304; skipped\n"
	                    "hxm: map.dat:5: the hex \"01\\x0b1\" is not four digits; write the column 01-08 and the row 01-10, as 0304\n"
	                    "hxm: map.dat:5: a second world on hex 01\\x0b1 (line 4 holds the first); skipped\n" +
	                    notSubsector);
}

// Line numbers are counted in 64 bits: past 2^32 lines they stay right.
TEST(Reader, LineNumbersDoNotOverflow)
{
	std::string content = world("Nowhere", "0000") + "\n" + world("First", "0101") + "\n" +
	                      world("Second", "0101") + "\n";
	FILE *input = fmemopen((void *)content.data(), content.size(), "r");
	ASSERT_NE(input, nullptr);
	CapturedStderr captured;
	EXPECT_TRUE(readSubsectorAfter(input, "hxm", "map.dat", 4294967295LL, &subsector));
	fclose(input);
	EXPECT_EQ(captured.text(),
	          "hxm: map.dat:4294967296: hex 0000 lies on no grid position: column and row numbers start at 01; skipped\n"
	          "hxm: map.dat:4294967298: a second world on hex 0101 (line 4294967297 holds the first); skipped\n" +
	          notSubsector);
	EXPECT_EQ(subsector.worldCount, 1);
}

TEST(Reader, EmptyInputGivesEmptySubsector)
{
	load("");
	EXPECT_EQ(subsector.worldCount, 0);
	EXPECT_EQ(subsector.routeCount, 0);
	EXPECT_EQ(subsector.fileBorderCount, 0);
	EXPECT_STREQ(subsector.title, "");
}

TEST(Reader, EachReadingStartsFromAnEmptySubsector)
{
	std::string full;
	for (int i = 0; i < 81; i++)
		full += "$0101 0202\n";
	load("@Old\n" + world("Old", "0202") + "\n" + full + "^0101 0\n");
	// The overflow is reported again and the old world's hex is free:
	// nothing is left over from the last reading.
	EXPECT_EQ(load(world("New", "0202") + "\n$0303 0404\n" + full),
	          "hxm: map.dat holds more than 80 routes; the rest are ignored\n");
	ASSERT_EQ(subsector.worldCount, 1);
	EXPECT_STREQ(subsector.worlds[0].name, "New");
	EXPECT_STREQ(subsector.title, "");
	EXPECT_EQ(subsector.routeCount, 80);
	EXPECT_EQ(subsector.routes[0].fromColumn, 2);
	EXPECT_EQ(subsector.fileBorderCount, 0);
}

// A directory opens as a stream but cannot be read: the reader says so by
// its result and leaves the message to its caller.
TEST(Reader, InputThatCannotBeReadFails)
{
	FILE *input = fopen(FIXTURES, "r");
	ASSERT_NE(input, nullptr);
	CapturedStderr captured;
	EXPECT_FALSE(readSubsector(input, "hxm", "fixtures", &subsector));
	EXPECT_EQ(captured.text(), "");
	fclose(input);
}

} // namespace
