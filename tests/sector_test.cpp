// hxm-sector: the three sector formats and what real data holds, routes and
// borders from classic lines and metadata, names and titles, the command
// line, bounded reading, the round trip through hxm's reader, and the drawn
// result.
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"
#include "sector/sector.h"
#include "sector/text.h"
#include "subsector/worldline.h"
#include "sectortool.h"
#include "support.h"
#include "worlds.h"

namespace {

// The line naming the source, cut as every line is to the 79 characters hxm
// reads with their line end, however deep the checkout lies.
std::string sourceLine(const std::string &text) { return text.substr(0, 79) + "\n"; }

// Skips the # lines above the title by cutting at the first @. The text must hold one, or find
// gives npos and substr throws; an @ in the path or sector name of the first line would cut too
// early, so the callers use neither.
std::string fromTitle(const std::string &out) { return out.substr(out.find('@')); }

// The line expected for a world given with the PBG 310: of the three digits only the last, the gas
// giants, is written, so 310 ends as a lone 0 before the allegiance. Several tests share these two
// lines, and both hexes, 1703 and 2006, lie in subsector C.
const char corvel[] = "Corvel        1703 C544755-7  A Ag Ni Ga             0 Im\n";
const char meridian[] = "Meridian      2006 B586878-A  B Ri Pa Ph An Cp  A    4 Im\n";

// The last two fields say how many subsectors the end lies from C, across and then down, each two
// characters wide, which is why 0-1 has no blank between. 1711 is one row below C, giving 0 1;
// 1740 is the bottom row of the sector above, giving 0-1; 2540 is both right and up, giving 1-1;
// 1604 is one column to the left, giving -1 0.
const char routeLines[] =
	"$1705 1805  0 0\n"
	"$1710 1711  0 1\n"
	"$1701 1740  0-1\n"
	"$2401 2540  1-1\n"
	"$1703 2006  0 0\n"
	"$1703 1604 -1 0\n"
	"$2401 2439  0-1\n";
// Side 0 is the top of a hex and side 3 its bottom. 1903 and 1904 form one region and touch there,
// so 1903 lacks side 3 and 1904 lacks side 0, which leaves five sides each, ten in all.
const char borderLines[] =
	"^1903 0\n^1903 1\n^1903 2\n^1903 4\n^1903 5\n"
	"^1904 1\n^1904 2\n^1904 3\n^1904 4\n^1904 5\n";

// The listing of the routes fixture: C holds its worlds, routes and region.
std::string routesListing()
{
	std::string listing;
	for (char letter = 'A'; letter <= 'P'; letter++) {
		// A route counts for each subsector it touches: 1710 to 1711 is the one of G, whose rows
		// start at 11, and 1703 to 1604 is the one of B, whose columns end at 16. The numbers are
		// padded to three places, and a name follows only where the subsector has one.
		const char *counts = letter == 'A' ? "  0 worlds   2 routes   0 border sides"
		                   : letter == 'B' ? "  1 worlds   1 routes   0 border sides"
		                   : letter == 'C' ? "  2 worlds   7 routes  10 border sides  Emberfall"
		                   : letter == 'G' ? "  0 worlds   1 routes   0 border sides"
		                                   : "  0 worlds   0 routes   0 border sides";
		listing += std::string(1, letter) + " " + counts + "\n";
	}
	return listing;
}

// What hxm-sector writes and says for each fixture: the classic format read
// by the look of its fields; the tab and column formats by their headers,
// columns counted in characters; unknown PBGs, gas giants in eHex, names
// beyond ASCII (and a Latin-1 byte), other base codes and a hex given twice;
// routes from classic lines and metadata with their directions from C, one
// elsewhere dropped, and the border of a region; the listing.
TEST(SectorTool, WhatEachFixtureGives)
{
	std::string classic = sectorFixture("classic.sec"), column = sectorFixture("column.txt"),
	            losses = sectorFixture("losses.sec"), utf8 = sectorFixture("utf8.txt"), routes = sectorFixture("routes.sec");
	const std::string range = "# Hex numbers are the sector's own: columns 17-24, rows 01-10.\n";
	const std::string noColumnMetadata = " (column-delimited files hold no routes or borders; -m names the metadata)\n";
	struct Case {
		std::string arguments, out, errors;
	} cases[] = {
		{ "-s c " + classic,
		  sourceLine("# Cindermark, subsector C, from " + classic) +
		  "# classic fixed-column format: 8 worlds, 0 routes, 0 border sides\n" + range +
		  "@Cindermark, subsector C\n" + corvel +
		  "Fourteenchars 1804 B7657A9-9  W Ag Ri           R    3 Im\n"
		  "Longername He 1905 A000996-E  D As Hi In Na          1 Im\n"
		  "Shifted By A  2006 B586878-A  B Ri Pa Ph An Cp  A    4 Im\n"
		  "Tabbed        2107 D766523-5    Ag Ni                1 Zh\n"
		  "Trailing      2208 E300122-8  N Lo Ni Va             2 Im\n"
		  "Windows       2309 X411000-0    Ba Ic                0 --\n"
		  "Quiet         2410 C6A5686-8    Wa                   0 Ko\n",
		  "hxm-sector: " + classic + ":8: name \"Longername Here\" written as \"Longername He\"\n"
		  "hxm-sector: " + classic + ":9: name \"Shifted By A Long Name\" written as \"Shifted By A\"\n"
		  "hxm-sector: " + classic + ":14: no UWP after a hex number; skipped\n"
		  "hxm-sector: " + classic + ":15: no hex number 0101 to 3240 (\"3341\"); skipped\n"
		  "hxm-sector: " + classic + ":16: no PBG (three digits, \"?\" or \"X\") after the UWP; skipped\n"
		  "hxm-sector: allegiances Im and ImDd are both \"Im\" in hxm's files; maps of the sector show them in full\n"
		  "hxm-sector: subsector C: 3 remarks dropped (not two-character trade codes, or beyond the fifth)\n"
		  "hxm-sector: subsector C: 1 allegiances cut to two characters\n" },
		{ "-s C -t 'Tab test' - <" + sectorFixture("tab.tsv"),
		  "# Sector, subsector C, from stdin\n"
		  "# tab-delimited format: 4 worlds, 0 routes, 0 border sides\n" + range +
		  "@Tab test\n" + corvel +
		  "A Name Of Twe 1804 B7657A9-9  W Ag Ri           R    3 Im\n" + meridian +
		  "Tabbed        2107 D766523-5    Ag Ni                1 Zh\n",
		  "hxm-sector: stdin:3: name \"A Name Of Twenty Chars\" written as \"A Name Of Twe\"\n"
		  "hxm-sector: stdin:7: fewer fields than the header names; skipped\n"
		  "hxm-sector: stdin:8: no UWP (\"notauwp\"); skipped\n"
		  "hxm-sector: no metadata for standard input"
		  " (tab-delimited files hold no routes or borders; -m names the metadata)\n"
		  "hxm-sector: allegiances Im and ImDd are both \"Im\" in hxm's files; maps of the sector show them in full\n"
		  "hxm-sector: subsector C: 3 remarks dropped (not two-character trade codes, or beyond the fifth)\n"
		  "hxm-sector: subsector C: 2 allegiances cut to two characters\n" },
		{ "-s C " + column,
		  sourceLine("# Cindermark, subsector C, from " + column) +
		  "# column-delimited format: 3 worlds, 0 routes, 0 border sides\n" + range +
		  "@Cindermark, subsector C\n" + corvel +
		  "Fourteen Char 1804 B7657A9-9  W Ag Ri           R    3 Im\n" + meridian,
		  "hxm-sector: " + column + ":5: name \"Fourteen Chars\" written as \"Fourteen Char\"\n"
		  "hxm-sector: " + column + ":8: no UWP (\"D766523\"); skipped\n"
		  "hxm-sector: no metadata in " + sectorFixture("column.xml") + noColumnMetadata +
		  "hxm-sector: allegiances Im and ImDd are both \"Im\" in hxm's files; maps of the sector show them in full\n"
		  "hxm-sector: subsector C: 2 remarks dropped (not two-character trade codes, or beyond the fifth)\n"
		  "hxm-sector: subsector C: 2 allegiances cut to two characters\n" },
		{ column,   // subsector A by default
		  sourceLine("# Cindermark, subsector A, from " + column) +
		  "# column-delimited format: 1 worlds, 0 routes, 0 border sides\n"
		  "# Hex numbers are the sector's own: columns 01-08, rows 01-10.\n"
		  "@Cindermark, subsector A\n"
		  "Aldebrand     0102 A867A98-C  N Hi Ri           A    2 Im\n",
		  "hxm-sector: " + column + ":5: name \"Fourteen Chars\" written as \"Fourteen Char\"\n"
		  "hxm-sector: " + column + ":8: no UWP (\"D766523\"); skipped\n"
		  "hxm-sector: no metadata in " + sectorFixture("column.xml") + noColumnMetadata },   // nothing of A dropped
		{ "-s C " + losses,
		  sourceLine("# Cindermark, subsector C, from " + losses) +
		  "# classic fixed-column format: 9 worlds, 0 routes, 0 border sides\n" + range +
		  "@Kilnmoor (Cindermark)\n"
		  "Unknownpop    1701 C544755-7  A Ag Ni           A    4 Im\n"
		  "Allunknown    1702 B7657A9-9  N Ri                     Im\n"
		  "Belts         1703 A867A98-C    Hi                     Zh\n"
		  "Manygiants    1704 C6A5686-8    Wa                   9 Ko\n"
		  "Ferr\xe9         1805 B586878-A    Ri                   3 Im\n"
		  "K'kree Home   1806 B586878-A    Ri                   3 Kk\n"
		  "Hapantali-Hap 1907 B586878-A    Ri                   1 Hu\n" +
		  std::string(13, '\xeb') + " 1908 B586878-A    Ri                   1 Im\n"
		  "Latin\xe9one     2009 E300122-8    Lo                   2 Im\n",
		  "hxm-sector: " + losses + ":11: name \"K\u2019kree Home\" written as \"K'kree Home\" for hxm's Latin-1 fonts\n"
		  "hxm-sector: " + losses + ":12: name \"Ḫapantali-Ḫapantali\" written as \"Hapantali-Hap\"\n"
		  "hxm-sector: " + losses + ":13: name \"ëëëëëëëëëëëëëëë\" written as \"ëëëëëëëëëëëëë\"\n"
		  "hxm-sector: " + losses + ":14: hex 1701 already holds the world of line 6; skipped\n"
		  "hxm-sector: subsector C: base codes dropped (no icon, or a second base): 1 Q, 1 X\n"
		  "hxm-sector: subsector C: 2 unknown gas giant counts written as blanks\n" },
		{ "-s C " + utf8,
		  sourceLine("# Cindermark, subsector C, from " + utf8) +
		  "# column-delimited format: 3 worlds, 0 routes, 0 border sides\n" + range +
		  "@Cindermark, subsector C\n"
		  "Hapantali     1703 C544755-7  A Ag Ni                4 Hu\n"
		  "Ferr\xe9         1804 B7657A9-9  N Ag Ri           R    9 Im\n"
		  "K'kree Outpos 2006 B586878-A  A Ri              A      Kk\n",
		  "hxm-sector: " + utf8 + ":4: name \"\u1e2a" "apantali\" written as \"Hapantali\" for hxm's Latin-1 fonts\n"
		  "hxm-sector: " + utf8 + ":6: name \"K’kree Outpost\" written as \"K'kree Outpos\"\n"
		  "hxm-sector: no metadata in " + sectorFixture("utf8.xml") + noColumnMetadata +
		  "hxm-sector: subsector C: 1 unknown gas giant counts written as blanks\n" },
		{ "-s C " + routes,
		  sourceLine("# Cindermark, subsector C, from " + routes) +
		  "# classic fixed-column format: 2 worlds, 7 routes, 10 border sides\n" + range +
		  "@Emberfall (Cindermark)\n" + corvel +
		  "Meridian      2006 B586878-A  N Ri                   4 Im\n" + routeLines + borderLines,
		  "hxm-sector: reading the metadata in " + sectorFixture("routes.xml") + "\n"
		  "hxm-sector: " + routes + ":10: not a route \"$SSSS EEEE dx dy\"; skipped\n" },
		{ "-l " + routes, routesListing(),
		  "hxm-sector: reading the metadata in " + sectorFixture("routes.xml") + "\n"
		  "hxm-sector: " + routes + ":10: not a route \"$SSSS EEEE dx dy\"; skipped\n" },
	};
	for (const Case &c : cases) {
		TempDir dir;
		Output run = sectorTool(c.arguments, dir.path);
		EXPECT_EQ(run.status, 0) << c.arguments;
		EXPECT_EQ(run.out, c.out) << c.arguments;
		EXPECT_EQ(run.errors, c.errors) << c.arguments;
	}
}

TEST(SectorTool, Latin1ForHxmsFonts)
{
	// A letter outside Latin-1 loses its marks where a plain letter is left, so the first letter
	// of Ḫapantali becomes H, and one with no such base becomes a question mark. A combining
	// accent is dropped, not joined to its letter: the e before the bytes cc 81 stays a plain e.
	// Some punctuation is spelled out, one ellipsis as three dots, and control characters, U+0085
	// among them, become blanks.
	struct Case {
		std::string in, out;
	} cases[] = {
		{ "Ferré", "Ferr\xe9" }, { "Ḫapantali", "Hapantali" }, { "K’kree", "K'kree" },
		{ "ǂ Ωmega", "? ?mega" }, { "Cafe\xcc\x81", "Cafe" }, { "Ŝtoŭ", "Stou" }, { "ẞ…", "?..." },
		{ "Ậu", "Au" }, { "tab\there", "tab here" }, { "\xc2\x85next", " next" },
	};
	for (const Case &c : cases)
		EXPECT_EQ(toLatin1(asUtf8(c.in)), c.out) << c.in;
	// Bytes that are not UTF-8 are Latin-1, overlong forms and surrogates included.
	EXPECT_EQ(asUtf8("caf\xe9 \xc0\xaf \xed\xa0\x80"), "café À¯ í\xc2\xa0\xc2\x80");
	// Counts characters, not bytes: each ë is two bytes in UTF-8, so a cut after two bytes would
	// leave one letter where two are wanted.
	EXPECT_EQ(firstCharacters("ëëë", 2), "ëë");
}

// Beyond what hxm holds: the first 80 routes and 160 border sides, and a warning.
TEST(SectorTool, RoutesAndBorderSidesBeyondHxmsTables)
{
	TempDir dir;
	std::string sector = "Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n", metadata = "<Sector><Borders>";
	// One route more than the 80 that fit. They are all alike, so the count of 80 below also shows
	// that equal routes are kept and not merged.
	for (int i = 0; i < 81; i++)
		sector += "$1703 1804 0 0\n";
	sector += "$1703 2006 0 2\n";   // two subsectors down: hxm cannot draw it
	// Eight columns by five odd rows make 40 borders of one hex with 240 sides. Hexes of one row
	// in neighbouring columns share a side, 7 * 5 = 35 of them, so even with shared sides counted
	// once 205 remain, well over 160. Rows are padded to two digits, as a hex number needs all
	// four.
	for (int column = 17; column <= 24; column++)
		for (int row = 1; row <= 9; row += 2)
			metadata += "<Border>" + std::to_string(column) + (row < 10 ? "0" : "") + std::to_string(row) + "</Border>";
	writeFile(dir.path + "/full.sec", sector);
	// The metadata has the name of the sector file with .xml in place of .sec, and that alone
	// makes the tool find it without -m.
	writeFile(dir.path + "/full.xml", metadata + "</Borders></Sector>\n");
	Output run = sectorTool("-s C full.sec", dir.path);
	EXPECT_EQ(run.status, 0);
	size_t routes = 0, borders = 0;
	// The piece after the last line end is empty. Reading line[0] of an empty std::string gives a
	// zero character, so it counts as neither a route nor a border side.
	for (const std::string &line : split(run.out, '\n')) {
		routes += line[0] == '$';
		borders += line[0] == '^';
	}
	EXPECT_EQ(routes, 80u);
	EXPECT_EQ(borders, 160u);
	// The three warnings are looked for one by one, so this test does not depend on their order or
	// on what else is said.
	EXPECT_NE(run.errors.find("hxm-sector: subsector C holds more than 80 routes; the rest are ignored\n"),
	          std::string::npos) << run.errors;
	EXPECT_NE(run.errors.find("hxm-sector: subsector C holds more than 160 border sides; the rest are ignored\n"),
	          std::string::npos) << run.errors;
	EXPECT_NE(run.errors.find("hxm-sector: subsector C: 1 routes left out: they reach beyond the next subsector\n"),
	          std::string::npos) << run.errors;
}

// Which name wins, and the titles made of them.
TEST(SectorTool, NamesAndTitles)
{
	const std::string world = "Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n";
	const std::string metadata = "<Sector><Name>Meta Sector</Name><Subsectors>"
	                             "<Subsector Index=\"C\">Meta Sub</Subsector></Subsectors></Sector>\n";
	struct Case {
		std::string sector, metadata, arguments, title;
	} cases[] = {
		{ world, "", "", "names, subsector C" },   // a sector named nowhere is called after its file
		{ "# Name: Cindermark\n" + world, "", "", "Cindermark, subsector C" },
		{ "#sector :  Cindermark  \n" + world, "", "", "Cindermark, subsector C" },
		{ "# Subsector C: Comment Sub\n# Name: Cindermark\n" + world, "", "", "Comment Sub (Cindermark)" },
		{ "# Subsector C: Comment Sub\nC: Letter Sub\n" + world, "", "", "Letter Sub (names)" },
		{ "C: Letter Sub\n@SUB-SECTOR: Line Sub  SECTOR: Line Sector\n" + world, "", "", "Line Sub (Line Sector)" },
		{ "@SUB-SECTOR: Line Sub SECTOR: Line Sector\n" + world, metadata, "", "Meta Sub (Meta Sector)" },
		{ "# Name: Cindermark\n" + world, metadata, "-t 'Given Title'", "Given Title" },
		{ "# Name: Ḫattusa\n" + world, "", "", "Hattusa, subsector C" },
		{ "# Name: " + std::string(100, 'x') + "\n" + world, "", "", std::string(78, 'x') },
	};
	for (const Case &c : cases) {
		TempDir dir;
		writeFile(dir.path + "/names.sec", c.sector);
		if (!c.metadata.empty())
			writeFile(dir.path + "/names.xml", c.metadata);
		Output run = sectorTool("-s C " + c.arguments + " names.sec", dir.path);
		EXPECT_EQ(run.status, 0) << c.title;
		EXPECT_EQ(fromTitle(run.out), "@" + c.title + "\n" + corvel) << run.errors;
	}
}

TEST(SectorTool, Errors)
{
	TempDir scratch;
	std::string dir = scratch.path, classic = " " + sectorFixture("classic.sec");
	writeFile(dir + "/plain.txt", "hello\nworld\n");
	writeFile(dir + "/nopbg.sec", "Nopbg         2002 A788899-C    Ri\nNopbg         2003 A788899-C    Ri\n");
	writeFile(dir + "/header.tsv", "Hex\tName\tUWP\n");
	writeFile(dir + "/empty.sec", "\n  \n");
	writeFile(dir + "/broken.xml", "<Sector>\n<Name>x</Sector>\n");
	const std::string unfitTab = "tab-delimited: no header line with tabs that names Hex and UWP; ",
	                  unfitColumn = "column-delimited: no line of dashes under a header that names Hex and UWP; ",
	                  unfitClassic = "classic fixed-column: no line with a hex number, blanks and a UWP\n";
	// Nothing read is a failure, with what each format found; -a makes no folder.
	struct Case {
		std::string arguments, errors;
	} cases[] = {
		{ "plain.txt", "hxm-sector: plain.txt: no world, route or border read; " + unfitTab + unfitColumn + unfitClassic },
		{ "-a maps nopbg.sec",
		  "hxm-sector: nopbg.sec:1: no PBG (three digits, \"?\" or \"X\") after the UWP; skipped\n"
		  "hxm-sector: nopbg.sec:2: no PBG (three digits, \"?\" or \"X\") after the UWP; skipped\n"
		  "hxm-sector: nopbg.sec: no world, route or border read; " + unfitTab + unfitColumn +
		  "classic fixed-column: its first world line fit, but no line gave a world (2 lines without a PBG)\n" },
		{ "header.tsv",
		  "hxm-sector: header.tsv: no world, route or border read; tab-delimited: its header fit, but no line gave "
		  "a world; " + unfitColumn + unfitClassic },
		{ "empty.sec", "hxm-sector: empty.sec: holds nothing to read\n" },
		{ "nosuch.sec", "hxm-sector: Cannot open nosuch.sec: No such file or directory\n" },
		{ "-s Q" + classic, "hxm-sector: no subsector \"Q\"; the subsectors are A to P\n" },
		{ "-s AB" + classic, "hxm-sector: no subsector \"AB\"; the subsectors are A to P\n" },
		{ dir, "hxm-sector: " + dir + ": cannot be read: Is a directory\n" },
		{ "-t 'two\nlines'" + classic, "hxm-sector: the title may not hold a line end or another control character\n" },
		{ "-t \"$(printf 'bell\\007')\"" + classic, "hxm-sector: the title may not hold a line end or another control character\n" },
		{ "-m nosuch.xml" + classic, "hxm-sector: Cannot open nosuch.xml: No such file or directory\n" },
		{ "-m broken.xml" + classic, "hxm-sector: broken.xml: line 2: mismatched tag\n" },
	};
	for (const Case &c : cases) {
		Output run = sectorTool(c.arguments, dir);
		EXPECT_EQ(run.status, 1) << c.arguments;
		EXPECT_EQ(run.errors, c.errors);
		EXPECT_EQ(run.out, "");
	}
	EXPECT_EQ(access((dir + "/maps").c_str(), F_OK), -1);
	// A broken metadata file found beside the data is said and left out.
	writeFile(dir + "/side.sec", readFile(sectorFixture("classic.sec")));
	writeFile(dir + "/side.xml", "<Sector>\n<Name>x</Sector>\n");
	Output side = sectorTool("-s C side.sec", dir);
	EXPECT_EQ(side.status, 0);
	EXPECT_EQ(side.errors.find("hxm-sector: reading the metadata in side.xml\n"
	                           "hxm-sector: side.xml: line 2: mismatched tag; not used\n"), 0u) << side.errors;
}

// A full device: the subsector and the listing both fail with the reason.
TEST(SectorTool, OutputThatCannotBeWritten)
{
	TempDir dir;
	for (const char *arguments : { "-s C ", "-l " }) {
		// Runs the tool through system because its standard output must go to /dev/full, where
		// every write fails with "No space left on device". The output is short, so if it is
		// buffered the failure may show only at the last flush, and the exit status must still
		// tell of it.
		std::string command = "cd " + dir.path + " && " HXM_SECTOR_BINARY " " + arguments +
		                      sectorFixture("classic.sec") + " >/dev/full 2>errors";
		int status = system(command.c_str());
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << arguments;
		std::string errors = readFile(dir.path + "/errors");
		EXPECT_NE(errors.find("hxm-sector: Cannot write standard output: No space left on device\n"), std::string::npos)
			<< errors;
	}
}

// A sector of its own for -a: names to be made safe for a file name, and
// subsectors without one.
const char namedSector[] =
	"# Name: Cindermark\n"
	"# Subsector C: Tab\tBell\x07\n"
	"Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n"
	"Aldebrand     0102 A867A98-C  N Hi Ri Zzz       A  102 Im\n";
// These are the names of A, B and D; that of C comes from the comment line in the sector file. So
// one run covers names from both sources.
const char namedMetadata[] =
	"<Sector><Subsectors><Subsector Index=\"A\">Ferré/.Deep</Subsector>"
	"<Subsector Index=\"B\">..Hidden</Subsector><Subsector Index=\"D\">...</Subsector></Subsectors></Sector>\n";

// -a writes the sixteen files, each what -s writes for its letter, named by
// letter and name made safe; an existing folder is used and what it held
// stays; the counts are of all sixteen.
TEST(SectorTool, AllSixteenIntoAFolder)
{
	TempDir dir;
	writeFile(dir.path + "/named.sec", namedSector);
	writeFile(dir.path + "/named.xml", namedMetadata);
	// The order is that of the letters, because the loop below pairs names[i] with the letter 'A'
	// + i. A slash, a tab and the bell each become an underscore, dots at the start go while the
	// one inside A's name stays, and "..." leaves nothing, so D gets its letter alone. The é is
	// kept, as file names are not turned into Latin-1.
	std::vector<std::string> names = { "A-Ferré_.Deep.dat", "B-Hidden.dat", "C-Tab_Bell_.dat", "D.dat" };
	for (char letter = 'E'; letter <= 'P'; letter++)
		names.push_back(std::string(1, letter) + ".dat");
	// The first round has the tool make the folder; the second gives it one that already holds a
	// file.
	for (const char *folder : { "made", "kept" }) {
		if (std::string(folder) == "kept") {
			ASSERT_EQ(mkdir((dir.path + "/kept").c_str(), 0777), 0);
			writeFile(dir.path + "/kept/other.txt", "stays\n");
		}
		Output run = sectorTool(std::string("-a ") + folder + " named.sec", dir.path);
		EXPECT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.out, "");
		// The dropped remark is the Zzz of Aldebrand in A. It is counted once over A-P, not with a
		// line for each file.
		EXPECT_EQ(run.errors, "hxm-sector: reading the metadata in named.xml\n"
		                      "hxm-sector: subsectors A-P: 1 remarks dropped (not two-character trade codes, or beyond the fifth)\n");
		// A copy is sorted to match the order of filesIn, so that names keeps the order of the
		// letters for the comparison of contents.
		std::vector<std::string> expected = names;
		if (std::string(folder) == "kept")
			expected.push_back("other.txt");
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(filesIn(dir.path + "/" + folder), expected);
		for (size_t i = 0; i < 16; i++) {
			// Compares with a fresh -s run on the same file in the same folder, so even the line
			// naming the source must agree byte for byte.
			Output one = sectorTool(std::string("-s ") + char('A' + i) + " named.sec", dir.path);
			EXPECT_EQ(readFile(dir.path + "/" + folder + "/" + names[i]), one.out) << names[i];
		}
	}
	EXPECT_EQ(readFile(dir.path + "/kept/other.txt"), "stays\n");
}

// A file that cannot be written ends the run with its reason; those before
// it stay, nothing is left half written, and the counts are of those written.
TEST(SectorTool, AllSixteenStopAtAFileThatCannotBeWritten)
{
	TempDir dir;
	writeFile(dir.path + "/named.sec", namedSector);
	writeFile(dir.path + "/named.xml", namedMetadata);
	ASSERT_EQ(mkdir((dir.path + "/files").c_str(), 0777), 0);
	// A folder in the place of B's file makes that write fail for every user, root included, which
	// taking away write permission would not. A is written before it, and C to P would come after.
	ASSERT_EQ(mkdir((dir.path + "/files/B-Hidden.dat").c_str(), 0777), 0);
	writeFile(dir.path + "/file", "not a folder\n");
	// In the first case the totals name subsector A alone, since B failed before it was written.
	// In the other two the folder itself cannot be made, so no subsector is reached and no totals
	// are given.
	struct Case {
		std::string arguments, errors;
		std::vector<std::string> files;
	} cases[] = {
		{ "-a files named.sec",
		  "hxm-sector: reading the metadata in named.xml\n"
		  "hxm-sector: Cannot write files/B-Hidden.dat: Is a directory\n"
		  "hxm-sector: subsector A: 1 remarks dropped (not two-character trade codes, or beyond the fifth)\n",
		  { "A-Ferré_.Deep.dat", "B-Hidden.dat" } },
		{ "-a file named.sec",
		  "hxm-sector: reading the metadata in named.xml\n"
		  "hxm-sector: Cannot make the folder file: Not a directory\n", {} },
		{ "-a nosuch/files named.sec",
		  "hxm-sector: reading the metadata in named.xml\n"
		  "hxm-sector: Cannot make the folder nosuch/files: No such file or directory\n", {} },
	};
	for (const Case &c : cases) {
		Output run = sectorTool(c.arguments, dir.path);
		EXPECT_EQ(run.status, 1) << c.arguments;
		EXPECT_EQ(run.errors, c.errors);
	}
	// Looked at after all three runs: A is there, B-Hidden.dat is still the folder made above, and
	// the missing C to P show that the run stopped at B. A temporary file left behind would show
	// up here too.
	EXPECT_EQ(filesIn(dir.path + "/files"), cases[0].files);
	EXPECT_TRUE(filesIn(dir.path + "/files/B-Hidden.dat").empty());
	EXPECT_EQ(readFile(dir.path + "/file"), "not a folder\n");
	// The message is the whole of the errors, without the line about reading the metadata in
	// named.xml, so the clash of options is found before any input is read.
	for (const char *arguments : { "-a files -l named.sec", "-a files -s C named.sec", "-a files -t Title named.sec" }) {
		Output run = sectorTool(arguments, dir.path);
		EXPECT_EQ(run.status, 1) << arguments;
		EXPECT_EQ(run.errors, "hxm-sector: -a writes all sixteen subsectors with their own titles: not with -l, -s or -t\n");
	}
}

// A file of the sixteen that is the input, by its name or a link, is
// refused before any is written: before, the input was replaced.
TEST(SectorTool, AllSixteenNeverReplaceTheInput)
{
	TempDir dir;
	ASSERT_EQ(mkdir((dir.path + "/files").c_str(), 0777), 0);
	writeFile(dir.path + "/files/D.dat", namedSector);
	writeFile(dir.path + "/files/D.xml", namedMetadata);
	ASSERT_EQ(link((dir.path + "/files/D.dat").c_str(), (dir.path + "/hard.sec").c_str()), 0);
	for (const char *arguments : { "-a files files/D.dat", "-a files hard.sec", "-a ./files - <files/D.dat" }) {
		Output run = sectorTool(arguments, dir.path);
		EXPECT_EQ(run.status, 1) << arguments;
		std::string folder = std::string(arguments).find("./") == std::string::npos ? "files" : "./files";
		EXPECT_NE(run.errors.find("hxm-sector: " + folder + "/D.dat: input file is output file\n"), std::string::npos)
		    << run.errors;
		EXPECT_EQ(filesIn(dir.path + "/files"), (std::vector<std::string>{ "D.dat", "D.xml" })) << arguments;
		EXPECT_EQ(readFile(dir.path + "/files/D.dat"), namedSector);
	}
}

// --help writes the usage that a bad command line gets on standard error,
// on standard output; --version the name and the project's version.
TEST(SectorTool, HelpAndVersion)
{
	TempDir dir;
	Output help = sectorTool("--help", dir.path), version = sectorTool("--version", dir.path),
	       bad = sectorTool("-x", dir.path);
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.errors, "");
	EXPECT_EQ(help.out.rfind("Usage: hxm-sector [-s letter]", 0), 0u) << help.out;
	EXPECT_NE(help.out.find("\n       hxm-sector --help | --version\n"), std::string::npos) << help.out;
	EXPECT_EQ(bad.errors, "hxm-sector: unknown option \"-x\"\n" + help.out);
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out, std::string("hxm-sector ") + HXM_VERSION + "\n");
	EXPECT_EQ(version.errors, "");
}

TEST(SectorTool, CommandLineErrorsBeforeTheUsage)
{
	TempDir dir;
	std::string classic = sectorFixture("classic.sec");
	// Options may stand after the file, which is how -s and -m come last here with no value to
	// take.
	struct Case {
		std::string arguments, message;
	} cases[] = {
		{ "-x " + classic, "hxm-sector: unknown option \"-x\"\n" },
		{ "--list " + classic, "hxm-sector: unknown option \"--list\"\n" },
		{ classic + " -s", "hxm-sector: option -s needs a value\n" },
		{ classic + " -m", "hxm-sector: option -m needs a value\n" },
		{ classic + " other.sec", "hxm-sector: one sector file only, not also \"other.sec\"\n" },
		{ "-l", "hxm-sector: no sector file given\n" },
	};
	for (const Case &c : cases) {
		Output run = sectorTool(c.arguments, dir.path);
		EXPECT_EQ(run.status, 1) << c.arguments;
		// 18 is the length of "Usage: hxm-sector ", so the comparison covers the message and the
		// start of the usage, and the rest of the usage can change without touching this test.
		EXPECT_EQ(run.errors.substr(0, c.message.size() + 18), c.message + "Usage: hxm-sector ") << c.arguments;
		EXPECT_EQ(run.out, "");
	}
	// A value may also be joined to its option, so -sC is the same as -s C.
	Output attached = sectorTool("-sC -tTitle " + classic, dir.path);
	EXPECT_EQ(attached.status, 0);
	EXPECT_NE(attached.out.find("@Title\n"), std::string::npos);
}

TEST(SectorTool, OverlongLinesZeroBytesAndControlCharacters)
{
	TempDir dir;
	std::string good = "Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n";
	writeFile(dir.path + "/odd.sec", good + std::string(5000, 'x') + "\n" +
	                                 std::string("Zero\0byte     1704 C544755-7    Ag   310 Im\n", 44) +
	                                 "Stray\rcr      1705 C544755-7    Ag               310 I\rm\n" +
	                                 std::string(50000, ' ') + "\n" + std::string(50000, '-') + "\n" +
	                                 "# Name: " + std::string(50000, 'n') + "\n");
	Output run = sectorTool("-s C odd.sec", dir.path);
	EXPECT_EQ(run.status, 0);
	EXPECT_NE(run.out.find(corvel), std::string::npos);
	EXPECT_NE(run.out.find("Stray cr      1705 C544755-7    Ag                   0 I\n"), std::string::npos);
	EXPECT_EQ(run.errors, "hxm-sector: odd.sec:2: longer than 1000 characters; skipped\n"
	                      "hxm-sector: odd.sec:3: holds a zero byte; skipped\n"
	                      "hxm-sector: odd.sec:4: name \"Stray\\x0dcr\" written as \"Stray cr\" for hxm's Latin-1 fonts\n"
	                      "hxm-sector: odd.sec:5: longer than 1000 characters; skipped\n"
	                      "hxm-sector: odd.sec:6: longer than 1000 characters; skipped\n"
	                      "hxm-sector: odd.sec:7: longer than 1000 characters; skipped\n"
	                      "hxm-sector: odd.sec names no sector; it is called \"odd\" after its file\n");
}

// At most 20 messages of one kind, then their count at the end.
TEST(SectorTool, DiagnosticsOfOneKindCapped)
{
	TempDir dir;
	std::string sector = "Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n";
	for (int i = 0; i < 25; i++)
		sector += "Again         1703 C544755-7  A Ag Ni Ga           310 Im\n";
	for (int i = 0; i < 3; i++)
		sector += "Broken line   2001 nonsense here\n";
	writeFile(dir.path + "/many.sec", sector);
	Output run = sectorTool("-s C many.sec", dir.path);
	EXPECT_EQ(run.status, 0);
	std::vector<std::string> lines = split(run.errors, '\n');
	ASSERT_EQ(lines.size(), 20u + 3 + 1 + 1 + 1) << run.errors;
	EXPECT_EQ(lines[19], "hxm-sector: many.sec:21: hex 1703 already holds the world of line 1; skipped");
	EXPECT_EQ(lines[20], "hxm-sector: many.sec:27: no UWP after a hex number; skipped");
	EXPECT_EQ(lines[23], "hxm-sector: many.sec names no sector; it is called \"many\" after its file");
	EXPECT_EQ(lines[24], "hxm-sector: 5 more worlds on a hex already taken not shown");
	EXPECT_EQ(lines[25], "");
}

// A segment as the two hexes it parts, in either order.
typedef std::pair<std::pair<int, int>, std::pair<int, int>> Segment;

// Pairs compare by column and then by row, so the smaller hex goes first and a side reached from
// either of its hexes gives the same value. The sets below depend on this to find doubles.
Segment segmentOf(SectorHex a, SectorHex b)
{
	std::pair<int, int> first = { a.column, a.row }, second = { b.column, b.row };
	return first < second ? Segment(first, second) : Segment(second, first);
}

// The model a whole-sector map draws from: routes with both ends, across
// left-right, top-bottom and corner edges and out of the sector; a border
// side shared by hexes of two subsectors once, though both files hold it.
TEST(SectorModel, RoutesAndBordersWholeAcrossSubsectorEdges)
{
	TempDir dir;
	writeFile(dir.path + "/edges.sec", "Corvel        0810 C544755-7  A Ag Ni Ga           310 Im\n"
	                                   "$1610 1711 1 1\n");
	// The offsets count whole sectors of 32 columns by 40 rows. 0105 one sector to the right
	// becomes column 1 + 32 = 33, and 3240 one sector left and up becomes column 0, row 0.
	writeFile(dir.path + "/edges.xml",
	          "<Sector><Routes><Route Start=\"0805\" End=\"0905\"/><Route Start=\"0810\" End=\"0811\"/>"
	          "<Route Start=\"0810\" End=\"0911\"/><Route Start=\"3205\" End=\"0105\" EndOffsetX=\"1\"/>"
	          "<Route Start=\"0101\" End=\"3240\" EndOffsetX=\"-1\" EndOffsetY=\"-1\"/></Routes>"
	          "<Borders><Border>0810</Border><Border>3201 3301 3302 3202</Border></Borders></Sector>\n");
	Sector sector;
	// The stream must outlive the diagnostics that write to it. It is declared first and so
	// destroyed last.
	std::unique_ptr<FILE, decltype(&fclose)> quiet(fopen("/dev/null", "w"), &fclose);
	Diagnostics diagnostics(quiet.get());
	ASSERT_TRUE(loadSector(dir.path + "/edges.sec", nullptr, sector, diagnostics));

	// The five routes of the metadata come first, in their order there, then the one from the
	// sector file. Ends outside the sector keep running numbers, so column 33 and column 0 are
	// expected here and not wrapped round.
	const int routes[][4] = { { 8, 5, 9, 5 }, { 8, 10, 8, 11 }, { 8, 10, 9, 11 }, { 32, 5, 33, 5 }, { 1, 1, 0, 0 },
	                          { 16, 10, 17, 11 } };
	ASSERT_EQ(sector.routes.size(), 6u);
	for (size_t i = 0; i < 6; i++)
		EXPECT_EQ(std::vector<int>({ sector.routes[i].from.column, sector.routes[i].from.row, sector.routes[i].to.column,
		                             sector.routes[i].to.row }),
		          std::vector<int>(routes[i], routes[i] + 4)) << i;

	// 0810 is a corner hex of A: four of its sides face B, E (two) and F, whose
	// files hold them too. 3201-3202 at the right edge, with the hexes past it,
	// is bordered by seven sides, two of them towards the sectors around.
	std::set<Segment> expected;
	// The hexes of both borders in one set, which works because 0810 touches none of the others.
	// Columns 33 and above lie outside the sector but must be there, or the sides of 3201 and 3202
	// facing them would wrongly count as border.
	std::set<std::pair<int, int>> region = { { 8, 10 }, { 32, 1 }, { 33, 1 }, { 33, 2 }, { 32, 2 } };
	for (auto hex : region)
		for (int side = 0; side < 6; side++) {
			SectorHex across = neighbour({ hex.first, hex.second }, side);
			// subsectorOf is negative outside the sector. A side counts when at least one of its
			// hexes is inside, which leaves out the far sides of 3301 and 3302.
			bool drawn = subsectorOf({ hex.first, hex.second }) >= 0 || subsectorOf(across) >= 0;
			if (drawn && !region.count({ across.column, across.row }))
				expected.insert(segmentOf({ hex.first, hex.second }, across));
		}
	std::vector<HexSide> sides = sectorBorderSides(sector);
	std::set<Segment> found;
	for (const HexSide &side : sides)
		EXPECT_TRUE(found.insert(segmentOf(side.hex, neighbour(side.hex, side.side))).second)
			<< "twice: " << side.hex.column << "," << side.hex.row << " side " << side.side;
	EXPECT_EQ(found, expected);
	// 0810 stands alone and has all six sides. 3201 has three, towards 3200, 3101 and 3102, and
	// 3202 has four, towards 3203, 3102, 3103 and 3303.
	EXPECT_EQ(sides.size(), 6u + 7u);
	// These add up to 17 while the whole sector has 13: the four sides of 0810 facing B, E and F
	// are in the file of A and again in that of the neighbour. The ten letters after F are not
	// listed and so are zero.
	const size_t inFiles[subsectorCount] = { 6, 1, 0, 7, 2, 1 };
	for (int index = 0; index < subsectorCount; index++)
		EXPECT_EQ(sector.subsectors[index].borders.size(), inFiles[index]) << char('A' + index);
}

// The largest sectors people keep, with all their routes and borders, read
// once and written sixteen times, in little memory.
TEST(SectorTool, FullSectorInLittleMemory)
{
	if (sanitized)
		GTEST_SKIP() << "the sanitizer pass checks memory itself";
	TempDir dir;
	for (const char *format : { "classic", "tab", "column" }) {
		std::string file = dir.path + "/" + format + ".sec";
		ASSERT_EQ(system((std::string(GENSECTOR " ") + format + " " + file).c_str()), 0);
		int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
		Launch tool;
		tool.path = HXM_SECTOR_BINARY;
		tool.args = { "hxm-sector", "-a", dir.path + "/" + format, file };
		tool.descriptors = { -1, -1, quiet };
		pid_t pid = launch(tool);
		close(quiet);
		ASSERT_GT(pid, 0);
		int status;
		struct rusage usage;
		ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << format;
		EXPECT_EQ(filesIn(dir.path + "/" + format).size(), 16u) << format;
		EXPECT_LT(usage.ru_maxrss, 10 * 1024) << format << ": peak " << usage.ru_maxrss << " KiB";
	}
}

// hxm-sector on an input without end: a child writing `lines` forever into a
// pipe, or /dev/zero when there are none.
struct EndlessRun {
	// writer stays -1 when there is no writing child, and users of the struct must check for that
	// before they signal it.
	pid_t writer, tool;
};

EndlessRun startEndless(const std::string &lines)
{
	int pipeEnds[2];
	EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
	int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
	EndlessRun run = { -1, -1 };
	if (!lines.empty()) {
		Launch writer;
		writer.path = "/usr/bin/yes";
		writer.args = { "yes", lines };
		writer.descriptors = { -1, pipeEnds[1] };
		run.writer = launch(writer);
	}
	Launch tool;
	tool.path = HXM_SECTOR_BINARY;
	tool.args = { "hxm-sector", "-s", "C", lines.empty() ? "/dev/zero" : "-" };
	tool.descriptors = { pipeEnds[0], quiet, quiet };
	run.tool = launch(tool);
	close(quiet);
	close(pipeEnds[0]);
	close(pipeEnds[1]);
	return run;
}

// rchar counts the bytes a process got from its read calls, pipes and devices included, whether or
// not a disk was touched. The 7 skips "rchar: "; without that field the result is -1, which is
// below any amount waited for.
long bytesRead(pid_t pid)
{
	std::string io = readFile("/proc/" + std::to_string(pid) + "/io");
	size_t at = io.find("rchar: ");
	return at == std::string::npos ? -1 : atol(io.c_str() + at + 7);
}

// Waits until the tool has read `bytes` in all, two minutes at most; returns
// what it has read by then.
long readAtLeast(pid_t pid, long bytes)
{
	long read = 0;
	waitUntil([&] { return (read = bytesRead(pid)) >= bytes; }, 120000);
	return read;
}

// Measured by what the tool has read, not by time, which a busy machine
// makes short.
TEST(SectorTool, MemoryFlatForEndlessInput)
{
	if (sanitized)
		GTEST_SKIP() << "the sanitizer pass checks memory itself";
	std::string block = "Corvel        1703 C544755-7  A Ag Ni Ga           310 Im\n$1703 1804 0 0\n" +
	                    std::string(3000, 'x') + "\nBroken line   2001 nonsense here\n# Name: Cindermark";
	for (const std::string &lines : { block, std::string() }) {
		EndlessRun run = startEndless(lines);
		ASSERT_GT(run.tool, 0);
		long readEarly = readAtLeast(run.tool, 32L << 20);
		long early = residentKiB(run.tool);
		long readLate = readAtLeast(run.tool, readEarly + (256L << 20));
		long late = residentKiB(run.tool);
		EXPECT_EQ(waitpid(run.tool, nullptr, WNOHANG), 0) << "it ended on endless input";
		for (pid_t pid : { run.tool, run.writer })
			stopProcess(pid);
		EXPECT_GE(readLate - readEarly, 256L << 20) << "it read too little to tell";
		EXPECT_LT(late, 10 * 1024);
		EXPECT_LT(late - early, 512) << early << " KiB, then " << late << " KiB";
	}
}

// routes.sec must stay last: the round trip checks its routes and border sides after the loop, on
// the record left by the last fixture read.
const char *const fixtureNames[] = { "classic.sec", "tab.tsv", "column.txt", "losses.sec", "utf8.txt", "routes.sec" };

// The fixture's sector as the tool reads it in this process, with the
// metadata beside it, its messages dropped.
void readFixture(const std::string &name, Sector &sector)
{
	std::unique_ptr<FILE, decltype(&fclose)> quiet(fopen("/dev/null", "w"), &fclose);
	// A failed ASSERT returns from this function only, not from the test that called it, so the
	// caller goes on with the sector as it stands.
	ASSERT_TRUE(quiet);
	Diagnostics diagnostics(quiet.get());
	ASSERT_TRUE(loadSector(sectorFixture(name), nullptr, sector, diagnostics));
}

// Used inside EXPECT_TRUE and not through EXPECT_EQ, since the templates of gtest would not find
// an operator declared in this unnamed namespace.
bool operator==(const Route &a, const Route &b)
{
	return a.fromColumn == b.fromColumn && a.fromRow == b.fromRow && a.toColumn == b.toColumn && a.toRow == b.toRow;
}

// The order of the ends counts: the same segment drawn from the other end is not equal.
bool operator==(const BorderSegment &a, const BorderSegment &b)
{
	return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The sector's record of a subsector is what hxm reads of its file.
void expectSameRecords(const Subsector &file, const Subsector &record, const std::string &name)
{
	EXPECT_STREQ(file.title, record.title) << name;
	// The counts are asserted before the loops, which use the index on both records and would
	// otherwise compare entries that one of them does not have.
	ASSERT_EQ(file.worldCount, record.worldCount) << name;
	for (int i = 0; i < file.worldCount; i++) {
		EXPECT_EQ(file.worlds[i], record.worlds[i]) << name;
		EXPECT_EQ(file.worlds[i].kind, record.worlds[i].kind) << name;
	}
	ASSERT_EQ(file.routeCount, record.routeCount) << name;
	for (int i = 0; i < file.routeCount; i++)
		EXPECT_TRUE(file.routes[i] == record.routes[i]) << name << " route " << i;
	ASSERT_EQ(file.fileBorderCount, record.fileBorderCount) << name;
	for (int i = 0; i < file.fileBorderCount; i++)
		EXPECT_TRUE(file.fileBorders[i] == record.fileBorders[i]) << name << " side " << i;
}

// What the tool writes, hxm's reader reads back to the same worlds, routes
// and border sides, and to the sector's own record of the subsector.
TEST(SectorTool, RoundTripThroughTheReader)
{
	auto read = std::make_unique<Subsector>(), record = std::make_unique<Subsector>();
	for (const char *name : fixtureNames) {
		TempDir dir;
		Output run = sectorTool("-s C " + sectorFixture(name), dir.path);
		ASSERT_EQ(run.status, 0);
		Sector sector;
		readFixture(name, sector);
		// The stream reads straight from the memory of run.out, so the string must outlive it and
		// stay unchanged. The cast only drops const for fmemopen; mode "r" does not write.
		std::unique_ptr<FILE, decltype(&fclose)> written(fmemopen((void *)run.out.data(), run.out.size(), "r"), &fclose);
		*read = Subsector();
		ASSERT_TRUE(written && readSubsector(written.get(), "hxm", "sub.dat", read.get()));
		const std::vector<std::string> &worlds = sector.subsectors[2].worlds;
		ASSERT_EQ(read->worldCount, (int)worlds.size()) << name;
		// More than one world, so that a fixture read as empty on both sides cannot pass.
		EXPECT_GT(read->worldCount, 1) << name;
		for (int i = 0; i < read->worldCount; i++)
			EXPECT_TRUE(readsBackTo(read->worlds[i], worlds[i])) << name << ": " << worlds[i];
		ASSERT_TRUE(subsectorRecord(sector, 2, *record));
		expectSameRecords(*read, *record, name);
	}
	// The routes and border sides of the metadata fixture, as hxm places them.
	const Route routes[] = {
		{ 0, 4, 1, 4 }, { 0, 9, 0, 10 }, { 0, 0, 0, -1 }, { 7, 0, 8, -1 }, { 0, 2, 3, 5 }, { 0, 2, -1, 3 }, { 7, 0, 7, -2 },
	};
	// Places count from 0 at the upper left hex of C, so 1705 to 1805 is 0,4 to 1,4. Ends outside
	// C go below 0 or beyond the last place: 1740 of the sector above is row -1, and 2439 is row
	// -2.
	ASSERT_EQ(read->routeCount, 7);
	for (int i = 0; i < 7; i++) {
		const Route &a = routes[i], &b = read->routes[i];
		EXPECT_EQ(std::vector<int>({ a.fromColumn, a.fromRow, a.toColumn, a.toRow }),
		          std::vector<int>({ b.fromColumn, b.fromRow, b.toColumn, b.toRow })) << i;
	}
	// Column, row and side, counted from 0 within C: 1903 is 19 - 17 = 2 and 3 - 1 = 2. These are
	// the lines of borderLines turned into places.
	const int sides[][3] = { { 2, 2, 0 }, { 2, 2, 1 }, { 2, 2, 2 }, { 2, 2, 4 }, { 2, 2, 5 },
	                         { 2, 3, 1 }, { 2, 3, 2 }, { 2, 3, 3 }, { 2, 3, 4 }, { 2, 3, 5 } };
	ASSERT_EQ(read->fileBorderCount, 10);
	for (int i = 0; i < 10; i++) {
		BorderSegment a = sideSegment(sides[i][0], sides[i][1], sides[i][2]), b = read->fileBorders[i];
		EXPECT_EQ(std::vector<int>({ a.x1, a.y1, a.x2, a.y2 }), std::vector<int>({ b.x1, b.y1, b.x2, b.y2 })) << i;
	}
}

// hxm-sector -s C FILE | hxm -p - draws the worlds in their hexes, the
// zones and bases of the fixtures that hold Fourteenchars and Meridian, and
// the routes and borders of the metadata fixture.
TEST(SectorTool, PipedIntoHxmDrawsTheSubsector)
{
	// zonesAndBase needs a red zone at 1804 and an amber zone with base B at 2006. utf8.txt has
	// both zones but base A there, so it is left out.
	const struct {
		const char *name;
		bool zonesAndBase, routeAndBorder;
	} cases[] = {
		{ "classic.sec", true, false }, { "tab.tsv", true, false },    { "column.txt", true, false },
		{ "losses.sec", false, false }, { "utf8.txt", false, false }, { "routes.sec", false, true },
	};
	for (const auto &c : cases) {
		TempDir dir;
		Output run = sectorTool("-s C " + sectorFixture(c.name), dir.path);
		ASSERT_EQ(run.status, 0);
		RunResult drawn = runHxm({ "-p", "-" }, { dir.path, "private", run.out, 0 });
		ASSERT_EQ(drawn.status, 0) << drawn.errors;
		// Besides the picture, hxm must accept every line the tool wrote without a word of
		// complaint.
		EXPECT_EQ(drawn.errors, "") << c.name;
		Xwd xwd;
		ASSERT_TRUE(readXwd(dir.path + "/hxm.xwd", &xwd));
		HexPoint corvelAt = anchorPoint(0, 2);
		EXPECT_EQ(rgbAt(xwd, corvelAt.x, corvelAt.y + 13), black) << c.name;   // a garden world
		if (c.routeAndBorder) {
			// The metadata route 1705-1805, a quarter of the way, and the top side of 1903.
			HexPoint from = anchorPoint(0, 4), to = anchorPoint(1, 4);
			// The route is looked for mapYOffset below the line joining the two anchors, while the
			// border sides are used just as sideSegment gives them.
			EXPECT_EQ(rgbAt(xwd, from.x + (to.x - from.x) / 4, from.y + (to.y - from.y) / 4 + mapYOffset),
			          midnightBlue);
			BorderSegment top = sideSegment(2, 2, 0);
			EXPECT_EQ(rgbAt(xwd, (top.x1 + top.x2) / 2, (top.y1 + top.y2) / 2), slateGrey);
			BorderSegment bottom = sideSegment(2, 2, 3);   // between the two hexes of the region
			// Shows that the side inside the region is not drawn; a border round each hex on its
			// own would pass the check of the top side but fail here.
			EXPECT_NE(rgbAt(xwd, (bottom.x1 + bottom.x2) / 2, (bottom.y1 + bottom.y2) / 2), slateGrey);
		}
		if (c.zonesAndBase) {
			// Fourteenchars at 1804 and Meridian at 2006, counted from 0 within C: 18 - 17 = 1 and
			// 4 - 1 = 3, then 3 and 5.
			HexPoint fourteenAt = anchorPoint(1, 3), meridianAt = anchorPoint(3, 5);
			EXPECT_EQ(rgbAt(xwd, fourteenAt.x - 35, fourteenAt.y + 16), red) << c.name;         // red zone
			EXPECT_EQ(rgbAt(xwd, meridianAt.x - 45, meridianAt.y + 16), goldenrod) << c.name;   // amber zone
			EXPECT_EQ(rgbAt(xwd, meridianAt.x - 35 + 6, meridianAt.y - 4 + 5), blue) << c.name; // base B: a star
		}
	}
}

// The old form (UWPs without PBG, bases and zones in words, an alignment
// and codes at the end, each subsector's hexes from 0101 under its
// heading) and column lines whose Remarks run past their column or stop
// short of it, read by the look of their fields. Before: the old form gave
// no world at all, and the column lines lost their bases, zones, gas giants
// and allegiances (a D base from "ImDd").
TEST(SectorTool, OldFormAndRemarksOffTheirColumn)
{
	const std::string oldForm = sectorFixture("oldform.sec"), remarks = sectorFixture("remarks.txt");
	const struct {
		std::string arguments, worlds;
	} cases[] = {
		{ "-s A " + oldForm,
		  "@Issoudun (oldform)\n"
		  "Kaldor        0103 C978643-3  S Ag Ni           A    1 Im\n"
		  "Berengar      0206 A867A98-C  N Hi In                1 Im\n"
		  "Tolle         0405 X200000-0    As Va           R    0 Na\n"
		  "Quiet Water   0810 E586433-6    Ni Po                0 Im\n" },
		{ "-s B " + oldForm,
		  "@Ormond (oldform)\n"
		  "Corse         0902 B544755-7  A Ag                   1 Im\n"
		  "Aubade        1107 D766523-5  W Ag Ni                1 Cs\n"
		  "Lisle         1310 C6A5686-8    Wa              A    0 Im\n" },
		{ "-s C " + remarks,
		  "@Cindermark, subsector C\n"
		  "Corvel        1703 C544755-7  A Ag Ni Ga Pa Ph       0 Im\n"
		  "Fourteen Char 1804 B7657A9-9  W Ag Ri           R    3 Im\n"
		  "Meridian      2006 B586878-A  B Ri Pa Ph An Cp  A    4 Im\n"
		  "Tallow        2107 D766523-5  D Ag Ni           A    2 Zh\n" },
	};
	for (const auto &c : cases) {
		TempDir dir;
		Output run = sectorTool(c.arguments, dir.path);
		EXPECT_EQ(run.status, 0) << c.arguments << run.errors;
		EXPECT_EQ(fromTitle(run.out), c.worlds) << c.arguments << run.errors;
	}
	TempDir dir;
	Output list = sectorTool("-l " + oldForm, dir.path);
	EXPECT_EQ(list.out.substr(0, list.out.find("C  ")), "A   4 worlds   0 routes   0 border sides  Issoudun\n"
	                                                    "B   3 worlds   0 routes   0 border sides  Ormond\n");
}

// No check of hxm's reader fires for a file the tool writes: every file of
// made-up sectors like the public ones, in the three formats, and of the
// fixtures, drawn by hxm without a message.
TEST(SectorTool, HxmSaysNothingOfWhatTheToolWrites)
{
	TempDir dir;
	std::vector<std::string> sectors;
	for (const char *format : { "classic", "tab", "column" }) {
		sectors.push_back(dir.path + "/" + format + ".sec");
		ASSERT_EQ(system((std::string(GENSECTOR " ") + format + " " + sectors.back() + " 7").c_str()), 0);
	}
	for (const char *name : fixtureNames)
		sectors.push_back(sectorFixture(name));
	for (const char *name : { "oldform.sec", "remarks.txt" })
		sectors.push_back(sectorFixture(name));
	for (size_t i = 0; i < sectors.size(); i++) {
		std::string folder = dir.path + "/" + std::to_string(i);
		Output run = sectorTool("-a " + folder + " " + sectors[i], dir.path);
		ASSERT_EQ(run.status, 0) << sectors[i] << run.errors;
		std::vector<std::string> files = filesIn(folder);
		ASSERT_EQ(files.size(), 16u) << sectors[i];
		for (const std::string &file : files) {
			RunResult drawn = runHxm({ "-p", folder + "/" + file }, { dir.path, "private", "", 0 });
			EXPECT_EQ(drawn.status, 0) << sectors[i] << ": " << file;
			EXPECT_EQ(drawn.errors, "") << sectors[i] << ": " << file;
		}
	}
}

} // namespace
