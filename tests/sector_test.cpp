// hxm-sector: the three sector formats, the awkward lines, the listing, the
// errors, the round trip through hxm's reader, and the drawn result.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"
#include "sector/sector.h"
#include "support.h"
#include "worlds.h"

namespace {

struct Output {
	int status;
	std::string out, errors;
};

Output sectorTool(const std::string &arguments, const std::string &dir)
{
	std::string command = "cd " + dir + " && " HXM_SECTOR_BINARY " " + arguments + " >out 2>errors";
	int status = system(command.c_str());
	return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/out"), readFile(dir + "/errors") };
}

std::string sectorFixture(const std::string &name) { return fixture("sector/" + name); }

const char corvel[] = "Corvel        1703 C544755-7  A Ag Ni Ga             0 Im\n";
const char meridian[] = "Meridian      2006 B586878-A  B Ri Pa Ph An Cp  A    4 Im\n";

TEST(SectorTool, ClassicFormatReadByTheLookOfItsFields)
{
	std::string dir = makeTempDir();
	Output run = sectorTool("-s c " + sectorFixture("classic.sec"), dir);
	EXPECT_EQ(run.status, 0);
	std::string path = sectorFixture("classic.sec");
	EXPECT_EQ(run.out,
	          "# Cindermark, subsector C, from " + path + " (classic fixed-column format): 8 worlds\n"
	          "# Hex numbers are the sector's own: columns 17-24, rows 01-10.\n"
	          "@Cindermark, subsector C\n" + std::string(corvel) +
	          "Fourteenchars 1804 B7657A9-9  W Ag Ri           R    3 Im\n"
	          "Longername He 1905 A000996-E  D As Hi In Na          1 Im\n"
	          "Shifted By A  2006 B586878-A  B Ri Pa Ph An Cp  A    4 Im\n"
	          "Tabbed        2107 D766523-5    Ag Ni                1 Zh\n"
	          "Trailing      2208 E300122-8    Lo Ni Va             2 Im\n"
	          "Windows       2309 X411000-0    Ba Ic                0 --\n"
	          "Quiet         2410 C6A5686-8    Wa                   0 Ko\n");
	std::string at = "hxm-sector: " + path + ":";
	EXPECT_EQ(run.errors,
	          at + "8: name \"Longername Here\" written as \"Longername He\"\n" +
	          at + "9: name \"Shifted By A Long Name\" written as \"Shifted By A\"\n" +
	          at + "14: no UWP after a hex number; skipped\n" +
	          at + "15: no hex number 0101 to 3240 (\"3341\"); skipped\n" +
	          at + "16: no PBG (three digits) after the UWP; skipped\n"
	          "hxm-sector: 3 remarks dropped (not two-character trade codes, or beyond the fifth)\n"
	          "hxm-sector: 1 base codes dropped (no icon, or a second base)\n"
	          "hxm-sector: 1 allegiances cut to two characters\n");
}

TEST(SectorTool, TabAndColumnFormatsByTheirHeaders)
{
	std::string dir = makeTempDir();
	Output tab = sectorTool("-s C -t 'Tab test' - <" + sectorFixture("tab.tsv"), dir);
	EXPECT_EQ(tab.status, 0);
	EXPECT_EQ(tab.out.substr(tab.out.find('@')),
	          "@Tab test\n" + std::string(corvel) +
	          "A Name Of Twe 1804 B7657A9-9  W Ag Ri           R    3 Im\n" + meridian +
	          "Tabbed        2107 D766523-5    Ag Ni                1 Zh\n");
	EXPECT_NE(tab.errors.find("stdin:7: fewer fields than the header names; skipped\n"), std::string::npos);
	EXPECT_NE(tab.errors.find("stdin:8: no UWP (\"notauwp\"); skipped\n"), std::string::npos);

	Output column = sectorTool("-s C " + sectorFixture("column.txt"), dir);
	EXPECT_EQ(column.status, 0);
	EXPECT_EQ(column.out.substr(column.out.find('@')),
	          "@Cindermark, subsector C\n" + std::string(corvel) +
	          "Fourteen Char 1804 B7657A9-9  W Ag Ri           R    3 Im\n" + meridian);
	EXPECT_NE(column.errors.find(":8: no UWP (\"D766523\"); skipped\n"), std::string::npos);
	EXPECT_NE(column.errors.find("2 remarks dropped"), std::string::npos);

	Output first = sectorTool(sectorFixture("column.txt"), dir);   // subsector A by default
	EXPECT_NE(first.out.find("Aldebrand     0102 A867A98-C  N Hi Ri           A    2 Im\n"), std::string::npos);
}

TEST(SectorTool, ListsTheSixteenSubsectors)
{
	std::string dir = makeTempDir();
	Output run = sectorTool("-l " + sectorFixture("classic.sec"), dir);
	EXPECT_EQ(run.status, 0);
	std::string expected;
	for (char letter = 'A'; letter <= 'P'; letter++)
		expected += std::string(1, letter) + (letter == 'A' || letter == 'F' ? "   1\n" : letter == 'C' ? "   8\n" : "   0\n");
	EXPECT_EQ(run.out, expected);
}

TEST(SectorTool, Errors)
{
	std::string dir = makeTempDir();
	writeFile(dir + "/plain.txt", "hello\nworld\n");
	struct Case {
		std::string arguments, errors;
	} cases[] = {
		{ "plain.txt", "hxm-sector: plain.txt: not a sector file in a format I know\n" },
		{ "nosuch.sec", "hxm-sector: Cannot open nosuch.sec for input\n" },
		{ "-s Q " + sectorFixture("classic.sec"), "hxm-sector: no subsector \"Q\"; the subsectors are A to P\n" },
		{ "-s AB " + sectorFixture("classic.sec"), "hxm-sector: no subsector \"AB\"; the subsectors are A to P\n" },
		{ dir, "hxm-sector: " + dir + ": cannot be read\n" },
	};
	for (const Case &c : cases) {
		Output run = sectorTool(c.arguments, dir);
		EXPECT_EQ(run.status, 1) << c.arguments;
		EXPECT_EQ(run.errors, c.errors);
		EXPECT_EQ(run.out, "");
	}
	Output usage = sectorTool("-x", dir);
	EXPECT_EQ(usage.status, 1);
	EXPECT_EQ(usage.errors.rfind("Usage: hxm-sector", 0), 0u);
}

TEST(SectorTool, OverlongLinesZeroBytesAndControlCharacters)
{
	std::string dir = makeTempDir();
	std::string good = "Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n";
	writeFile(dir + "/odd.sec", good + std::string(5000, 'x') + "\n" +
	                            std::string("Zero\0byte     1704 C544755-7    Ag   310 Im\n", 44) +
	                            "Stray\rcr      1705 C544755-7    Ag               310 I\rm\n");
	Output run = sectorTool("-s C odd.sec", dir);
	EXPECT_EQ(run.status, 0);
	EXPECT_NE(run.out.find(corvel), std::string::npos);
	EXPECT_NE(run.out.find("Stray cr      1705 C544755-7    Ag                   0 I\n"), std::string::npos);
	EXPECT_EQ(run.errors, "hxm-sector: odd.sec:2: longer than 1000 characters; skipped\n"
	                      "hxm-sector: odd.sec:3: holds a zero byte; skipped\n");
}

// What the tool writes, hxm's reader reads back to the same worlds.
TEST(SectorTool, RoundTripThroughTheReader)
{
	for (const char *name : { "classic.sec", "tab.tsv", "column.txt" }) {
		std::string dir = makeTempDir();
		Output run = sectorTool("-s C " + sectorFixture(name), dir);
		ASSERT_EQ(run.status, 0);
		FILE *input = fopen(sectorFixture(name).c_str(), "r");
		Sector sector = {};
		FILE *saved = stderr;
		stderr = fopen("/dev/null", "w");
		ASSERT_TRUE(readSector(input, &sector));
		fclose(stderr);
		stderr = saved;
		fclose(input);
		input = fmemopen((void *)run.out.data(), run.out.size(), "r");
		ASSERT_TRUE(input && readSubsector(input, "hxm", "sub.dat", &subsector));
		fclose(input);
		int compared = 0;
		for (const SectorWorld &expected : sector.worlds) {
			if (expected.subsector != 2)
				continue;
			ASSERT_LT(compared, subsector.worldCount) << name;
			EXPECT_EQ(expected.world, subsector.worlds[compared++]) << name;
		}
		EXPECT_EQ(compared, subsector.worldCount) << name;
		EXPECT_GT(compared, 2) << name;
	}
}

// hxm-sector -s C FILE | hxm -p - draws the worlds in their hexes.
TEST(SectorTool, PipedIntoHxmDrawsTheSubsector)
{
	for (const char *name : { "classic.sec", "tab.tsv", "column.txt" }) {
		std::string dir = makeTempDir();
		Output run = sectorTool("-s C " + sectorFixture(name), dir);
		ASSERT_EQ(run.status, 0);
		RunResult drawn = runHxm({ "-p", "-" }, { dir, "private", run.out, 0 });
		ASSERT_EQ(drawn.status, 0) << drawn.errors;
		Xwd xwd;
		ASSERT_TRUE(readXwd(dir + "/hxm.xwd", &xwd));
		HexPoint corvelAt = anchorPoint(0, 2), fourteenAt = anchorPoint(1, 3), meridianAt = anchorPoint(3, 5);
		EXPECT_EQ(rgbAt(xwd, corvelAt.x, corvelAt.y + 13), black) << name;            // a garden world
		EXPECT_EQ(rgbAt(xwd, fourteenAt.x - 35, fourteenAt.y + 16), red) << name;      // red zone
		EXPECT_EQ(rgbAt(xwd, meridianAt.x - 45, meridianAt.y + 16), goldenrod) << name; // amber zone
		EXPECT_EQ(rgbAt(xwd, meridianAt.x - 35 + 6, meridianAt.y - 4 + 5), blue) << name; // base B: a star
	}
}

} // namespace
