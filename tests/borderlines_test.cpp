// Marked segments turned into the border lines appended to a data file: which
// hex side each runs along, and the text that follows the file's own lines.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capturedstderr.h"
#include "subsector/borderlines.h"
#include "subsector/subsector.h"

namespace {

// The text appended to `file` for `marked`, and what became of each segment.
std::string added(const std::string &file, const std::vector<BorderSegment> &marked, BorderAddition *addition)
{
	FileScan scan;
	startScan(&scan);
	// In two pieces, so that a line is cut between them.
	size_t half = file.size() / 2;
	scanText(&scan, file.data(), half);
	scanText(&scan, file.data() + half, file.size() - half);
	finishScan(&scan);
	char text[additionRoom];
	size_t length = addBorderLines(&scan, marked.data(), marked.size(), text, addition);
	return std::string(text, length);
}

// The border segments the reader takes from `text`.
std::vector<BorderSegment> bordersRead(const std::string &text)
{
	static Subsector read;
	FILE *input = fmemopen((void *)text.data(), text.size(), "r");
	CapturedStderr quiet;
	EXPECT_TRUE(input && readSubsector(input, "hxm", "map.dat", &read));
	if (input)
		fclose(input);
	return std::vector<BorderSegment>(read.fileBorders, read.fileBorders + read.fileBorderCount);
}

bool sameSide(BorderSegment a, BorderSegment b)
{
	return (a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) ||
	       (a.x1 == b.x2 && a.y1 == b.y2 && a.x2 == b.x1 && a.y2 == b.y1);
}

// Map units: hex 0101's top-left vertex is (40, 26), a hex is 90 wide from
// its left vertex and 100 high; odd-numbered columns stand half a hex
// higher than even ones.
struct SideCase {
	const char *what;
	BorderSegment marked;
	const char *line;   // "" when the segment follows no side of the grid
};

const SideCase sideCases[] = {
	{ "0101 top, on the grid's top edge",        { 40, 26, 100, 26 },     "^0101 0\n" },
	{ "the same, drawn the other way",           { 100, 26, 40, 26 },     "^0101 0\n" },
	{ "0101 upper right, no hex across it",      { 100, 26, 130, 76 },    "^0101 1\n" },
	{ "0101 lower right, 0201 across",           { 130, 76, 100, 126 },   "^0101 2\n" },
	{ "0201 upper left: the same side",          { 100, 126, 130, 76 },   "^0101 2\n" },
	{ "0101 upper left, on the left edge",       { 10, 76, 40, 26 },      "^0101 5\n" },
	{ "0304 lower left, 0204 across",            { 220, 426, 190, 376 },  "^0204 1\n" },
	{ "0304 top, 0303 across",                   { 220, 326, 280, 326 },  "^0303 3\n" },
	{ "0810 bottom, the last row's edge",        { 730, 1076, 670, 1076 }, "^0810 3\n" },
	{ "0810 lower right, the last column's edge", { 760, 1026, 730, 1076 }, "^0810 2\n" },
	{ "0106 lower left, drawn upwards",          { 10, 576, 40, 626 },    "^0106 4\n" },
	{ "across hex 0101",                         { 40, 26, 130, 76 },     "" },
	{ "half of 0101's top",                      { 40, 26, 70, 26 },      "" },
	{ "a side of a hex beyond the grid",         { 760, 26, 820, 26 },    "" },
	{ "from vertex to vertex over two sides",    { 40, 26, 130, 126 },    "" },
};

TEST(BorderLines, EachMarkedSideBecomesTheLineOfAHexOfTheGrid)
{
	for (const SideCase &c : sideCases) {
		SCOPED_TRACE(c.what);
		BorderAddition addition;
		std::string text = added("", { c.marked }, &addition);
		EXPECT_EQ(text, c.line);
		EXPECT_EQ(addition.fates[0], *c.line ? sideAdded : offSides);
		std::vector<BorderSegment> read = bordersRead(text);
		ASSERT_EQ(read.size(), *c.line ? 1u : 0u);
		if (*c.line) {
			EXPECT_TRUE(sameSide(read[0], c.marked));   // the reader draws what was marked
		}
	}
}

TEST(BorderLines, ZeroLengthSegmentsAreNoSidesAndNotCountedAsOff)
{
	BorderAddition addition;
	EXPECT_EQ(added("", { { 40, 26, 40, 26 } }, &addition), "");
	EXPECT_EQ(addition.fates[0], noLength);
	EXPECT_EQ(addition.counts[offSides], 0);
}

// The file's own lines stay as they are; what is appended follows them.
struct FileCase {
	const char *what;
	std::string file;
	std::vector<BorderSegment> marked;
	std::string appended;
	std::vector<int> fates;
};

const BorderSegment top0101 = { 40, 26, 100, 26 }, upperRight0101 = { 100, 26, 130, 76 },
                    bottom0101 = { 100, 126, 40, 126 }, lowerRight0101 = { 130, 76, 100, 126 };

const FileCase fileCases[] = {
	{ "an empty file", "", { top0101 }, "^0101 0\n", { sideAdded } },
	{ "after the last line end", "@Title\n", { top0101 }, "^0101 0\n", { sideAdded } },
	{ "a last line without a line end", "@Title\n^0101 0", { top0101, upperRight0101 }, "\n^0101 1\n",
	  { sideThere, sideAdded } },
	{ "a file of \\r\\n line ends", "@Title\r\n^0101 0\r\n", { upperRight0101 }, "^0101 1\r\n", { sideAdded } },
	{ "its last line without one", "@Title\r\n#x", { upperRight0101 }, "\r\n^0101 1\r\n", { sideAdded } },
	{ "a side the file holds from the hex across it", "^0102 0\n", { bottom0101 }, "", { sideThere } },
	{ "a side the file holds under a wrapped number", "^0911 2\n", { lowerRight0101 }, "", { sideThere } },
	{ "a line the reader skips holds no side", "#^0101 0\n^0101 9\n^0001 0\n", { top0101 }, "^0101 0\n",
	  { sideAdded } },
	{ "a side marked twice", "", { top0101, { 100, 26, 40, 26 } }, "^0101 0\n", { sideAdded, sideRepeated } },
	{ "only the start of a long line counts", "^0101 1" + std::string(100, ' ') + "x\n", { upperRight0101 }, "",
	  { sideThere } },
};

TEST(BorderLines, LinesGoAfterTheFilesOwnAndNoSideIsWrittenTwice)
{
	for (const FileCase &c : fileCases) {
		SCOPED_TRACE(c.what);
		BorderAddition addition;
		EXPECT_EQ(added(c.file, c.marked, &addition), c.appended);
		for (size_t i = 0; i < c.fates.size(); i++)
			EXPECT_EQ(addition.fates[i], c.fates[i]) << i;
		// What the file holds afterwards, as the reader will take it.
		std::vector<BorderSegment> read = bordersRead(c.file + c.appended);
		ASSERT_EQ((int)read.size(), addition.fileSideCount);
		for (size_t i = 0; i < read.size(); i++)
			EXPECT_TRUE(sameSide(read[i], addition.fileSides[i])) << i;
	}
}

// The reader takes the first 160 border lines: no more are written.
TEST(BorderLines, NoMoreSidesThanTheReaderTakes)
{
	std::string file;
	for (int i = 0; i < maxBorders - 1; i++)
		file += "^0505 1\n";
	BorderAddition addition;
	EXPECT_EQ(added(file, { top0101, upperRight0101, bottom0101 }, &addition), "^0101 0\n");
	EXPECT_EQ(addition.counts[sideAdded], 1);
	EXPECT_EQ(addition.counts[beyondCapacity], 2);
	EXPECT_EQ(addition.fates[2], beyondCapacity);
	EXPECT_EQ(addition.fileSideCount, maxBorders);
	EXPECT_EQ(bordersRead(file + "^0101 0\n").size(), (size_t)maxBorders);
}

}  // namespace
