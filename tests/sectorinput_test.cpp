// hxm-sector on what real and hostile files hold: perimeters with gaps,
// white space beyond ASCII, terminal controls in the fields, line numbers past
// 2^31, and files that cannot be opened or read, each said with its reason.
#include <cstdio>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sector/convert.h"
#include "sectortool.h"
#include "support.h"

namespace {

const char gapWorlds[] =
	"@Cindermark, subsector A\n"
	"Hollow        0505 C544755-7  A Ag Ni                0 Im\n"
	"Rimward       0604 B586878-A    Ri                   4 Im\n";

// The ring around 0505 lists 0404 0504 0604 0506 0404: 0605 and 0405 are
// missing. Before, the region was the listed hexes alone, each drawn round
// (20 sides); bridged, it is the ring and the hex it encloses.
TEST(SectorInput, PerimeterGapsBridged)
{
	TempDir dir;
	std::string path = sectorFixture("gap.sec");
	Output run = sectorTool("-s A " + path, dir.path);
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.out.substr(run.out.find('@')),
	          std::string(gapWorlds) +
	          "^0404 0\n^0404 4\n^0404 5\n^0405 3\n^0405 4\n^0405 5\n^0504 0\n^0504 1\n^0504 5\n"
	          "^0506 2\n^0506 3\n^0506 4\n^0604 0\n^0604 1\n^0604 2\n^0605 1\n^0605 2\n^0605 3\n");
	EXPECT_EQ(run.errors, "hxm-sector: reading the metadata in " + sectorFixture("gap.xml") + "\n"
	                      "hxm-sector: " + sectorFixture("gap.xml") + ": 1 borders with gaps in their perimeter, "
	                      "bridged along the shortest hex path (the first at line 5, from 0604 to 0506)\n");
}

// A no-break space, an em space and an ideographic space between the hex
// numbers: before, the border was skipped as not understood.
TEST(SectorInput, BorderTextSplitAtAnyWhiteSpace)
{
	TempDir dir;
	Output run = sectorTool("-m " + sectorFixture("spaces.xml") + " " + sectorFixture("gap.sec"), dir.path);
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.out.substr(run.out.find('@')),
	          std::string(gapWorlds) + "^0801 0\n^0801 4\n^0801 5\n^0802 2\n^0802 3\n^0802 4\n^0802 5\n");
	EXPECT_EQ(run.errors, "");
}

// ESC, BEL and CSI (as a byte and as UTF-8) in a name, a hex, a UWP and a
// subsector name: before, each went raw to the terminal.
TEST(SectorInput, ControlsQuotedEscaped)
{
	TempDir dir;
	std::string path = sectorFixture("controls.tsv"), at = "hxm-sector: " + path + ":";
	Output run = sectorTool(path, dir.path);
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.errors,
	          at + "4: name \"Esc\\x1b[2JClearing All\" written as \"Esc [2JCleari\"\n" +
	          at + "5: no hex number 0101 to 3240 (\"01\\x1b03\"); skipped\n" +
	          at + "6: no UWP (\"A867\\x9bA98-C\"); skipped\n" +
	          at + "7: name \"Csi\\x9bUtf8 Long Name\" written as \"Csi Utf8 Long\"\n"
	          "hxm-sector: no metadata in " + sectorFixture("controls.xml") +
	          " (tab-delimited files hold no routes or borders; -m names the metadata)\n"
	          "hxm-sector: " + path + " names no sector; it is called \"controls\" after its file\n");
	// The file for hxm has blanks for them, as ever.
	EXPECT_EQ(run.out.find_first_of("\x1b\x07\x9b"), std::string::npos);
	EXPECT_NE(run.out.find("@ ]0;Owned Title (controls)\n"), std::string::npos) << run.out;

	Output list = sectorTool("-l " + path, dir.path);
	EXPECT_EQ(list.status, 0);
	EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "A   2 worlds   0 routes   0 border sides  \\x1b]0;Owned\\x07Title");

	// A title with any control, C1 too, in UTF-8 or as a byte, is refused.
	for (const char *title : { "bell\\007", "csi\\302\\233", "csi\\233", "nel\\302\\205" }) {
		Output titled = sectorTool("-t \"$(printf '" + std::string(title) + "')\" " + path, dir.path);
		EXPECT_EQ(titled.status, 1) << title;
		EXPECT_EQ(titled.errors, "hxm-sector: the title may not hold a line end or another control character\n")
			<< title;
	}
	Output latin = sectorTool("-t \"$(printf 'Ferr\\351 \\302\\240')\" " + path, dir.path);
	EXPECT_EQ(latin.status, 0);
	EXPECT_NE(latin.out.find("@Ferr\xe9 \xa0\n"), std::string::npos) << latin.out;
}

// Past 2^31 lines an int would wrap: the line of the first world on a hex
// is kept, and said, in full.
TEST(SectorInput, LineNumbersPast32Bits)
{
	FILE *messages = tmpfile();
	ASSERT_NE(messages, nullptr);
	Diagnostics diagnostics(messages);
	diagnostics.setSource("long.sec");
	Sector sector;
	Conversion conversion(sector, diagnostics);
	SourceWorld world = { "Corvel", "0102", "C544755-7", "", "Ag", "", "310", "Im", "" };
	const long long first = (1LL << 32) + 1;
	EXPECT_EQ(takeWorld(world, first, conversion), 0);
	EXPECT_EQ(takeWorld(world, first + (1LL << 31), conversion), -1);
	rewind(messages);
	char text[200] = "";
	EXPECT_NE(fgets(text, sizeof text, messages), nullptr);
	fclose(messages);
	EXPECT_STREQ(text, "hxm-sector: long.sec:6442450945: hex 0102 already holds the world of line 4294967297; "
	                   "skipped\n");
}

// Each says why; an empty name is shown as "".
TEST(SectorInput, FilesThatCannotBeOpenedSayWhy)
{
	TempDir dir;
	std::string classic = " " + sectorFixture("classic.sec");
	struct Case {
		std::string arguments, errors;
	} cases[] = {
		{ "x.sec", "hxm-sector: Cannot open x.sec: No such file or directory\n" },
		{ "''", "hxm-sector: Cannot open \"\": No such file or directory\n" },
		{ "-m ''" + classic, "hxm-sector: Cannot open \"\": No such file or directory\n" },
		{ "-m /" + classic, "hxm-sector: /: line 1: cannot be read: Is a directory\n" },
	};
	for (const Case &c : cases) {
		Output run = sectorTool(c.arguments, dir.path);
		EXPECT_EQ(run.status, 1) << c.arguments;
		EXPECT_EQ(run.errors, c.errors) << c.arguments;
		EXPECT_EQ(run.out, "") << c.arguments;
	}
}

// Metadata beside the data that is there but cannot be read is named with
// the reason and left out; a FIFO or a device is never opened. Before, each
// was passed over in silence, or, for a FIFO, the run waited for a writer.
TEST(SectorInput, UnreadableMetadataBesideTheData)
{
	struct Case {
		const char *name, *make, *reason;
	} cases[] = {
		{ "directory", "mkdir side.xml", "Is a directory" },
		{ "FIFO", "mkfifo side.xml", "not a regular file" },
		{ "device", "ln -s /dev/null side.xml", "not a regular file" },
		{ "loop of links", "ln -s side.xml side.xml", "Too many levels of symbolic links" },
		{ "no permission", "echo '<Sector/>' >side.xml && chmod 0 side.xml", "Permission denied" },
	};
	std::string sector = readFile(sectorFixture("classic.sec"));
	for (const Case &c : cases) {
		if (std::string(c.name) == "no permission" && geteuid() == 0)
			continue;   // root reads it all the same
		TempDir dir;
		writeFile(dir.path + "/side.sec", sector);
		ASSERT_EQ(system(("cd " + dir.path + " && " + c.make).c_str()), 0) << c.name;
		Output run = sectorTool("-s C side.sec", dir.path);
		EXPECT_EQ(run.status, 0) << c.name;
		EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1),
		          std::string("hxm-sector: side.xml: ") + c.reason + "; not used\n") << c.name;
		EXPECT_NE(run.out.find("@Cindermark, subsector C\n"), std::string::npos) << c.name;
	}
}

// What real files hold and the old code misread, fixture by fixture, from
// the title on, and all that is said. Before: companion orbits S0, S12 were
// taken for scout bases (S12 even for naval and scout, A); X200000-- and the
// old form C978643 3 were no UWPs, the worlds lost; a column line shifted by a
// long name was "no UWP", lost too; routes with both ends in neighbouring
// sectors left out in silence.
TEST(SectorInput, RealFilesReadRight)
{
	struct Case {
		std::string arguments, fromTitle, errors;
	} cases[] = {
		{ "-s C companions.sec",
		  "@Cindermark, subsector C\n"
		  "Binary        1701 C544755-7    Ag Ni                0 Im\n"
		  "Trinary       1702 B586878-A    Ri                   4 Im\n"
		  "Scouted       1703 A867A98-C  S Hi                   2 Im\n"
		  "Naval         1704 B7657A9-9  N Ag                   3 Im\n",
		  "hxm-sector: subsector C: 4 remarks dropped (not two-character trade codes, or beyond the fifth)\n" },
		{ "-s C oldforms.sec",
		  "@Cindermark, subsector C\n"
		  "Unsurveyed    1701 X200000--    Ba                   0 --\n"
		  "Guessed       1702 C5?7??7-?    Ni                   0 Im\n"
		  "Olden         1703 C978643-3    Ag Ni                1 Im\n"
		  "Elder         1704 B586878-A  N Ri                   4 Im\n",
		  "hxm-sector: subsector C: 2 UWPs read in the old form without the dash (\"C978643 3\")\n" },
		{ "-s C shifted.txt",
		  "@Cindermark, subsector C\n"
		  "Corvel        1703 C544755-7  A Ag Ni Ga             0 Im\n"
		  "The Very Long 1804 B7657A9-9  W Ag Ri           R    3 Im\n"
		  "Meridian      2006 B586878-A  B Ri Pa Ph An Cp  A    4 Im\n"
		  "Twenty-One Ch 2107 D766523-5  S Ag Ni                1 Zh\n",
		  "hxm-sector: shifted.txt:5: name \"The Very Long Name Of Old Tharn\" written as \"The Very Long\"\n"
		  "hxm-sector: shifted.txt:7: name \"Twenty-One Characters\" written as \"Twenty-One Ch\"\n"
		  "hxm-sector: no metadata in shifted.xml"
		  " (column-delimited files hold no routes or borders; -m names the metadata)\n"
		  "hxm-sector: allegiances Im and ImDd are both \"Im\" in hxm's files; maps of the sector show them in full\n"
		  "hxm-sector: subsector C: 2 remarks dropped (not two-character trade codes, or beyond the fifth)\n"
		  "hxm-sector: subsector C: 2 allegiances cut to two characters\n" },
		{ "-m neighbours.xml gap.sec",
		  std::string(gapWorlds) + "$0505 0604  0 0\n$0101 0140  0-1\n",
		  "hxm-sector: 2 routes left out: both ends lie in neighbouring sectors\n" },
	};
	TempDir dir;   // the fixtures by their short names, as in the messages
	ASSERT_EQ(system(("cp " + sectorFixture("*") + " " + dir.path).c_str()), 0);
	for (const Case &c : cases) {
		Output run = sectorTool(c.arguments, dir.path);
		EXPECT_EQ(run.status, 0) << c.arguments;
		EXPECT_EQ(run.out.substr(run.out.find('@')), c.fromTitle) << c.arguments;
		EXPECT_EQ(run.errors, c.errors) << c.arguments;
	}
}

// "@SUB-SECTOR D: NAME", a file name after a letter line's name, and
// placeholders that give way to the real name of a later or lesser source.
// Before: D was "sec_D" (the letter form was not read), A "Verdance
// sub_a.dat", B "sec_B", C "C", E "Subsector E".
TEST(SectorInput, SubsectorNamesOfOlderFiles)
{
	TempDir dir;
	Output list = sectorTool("-l " + sectorFixture("names.sec"), dir.path);
	EXPECT_EQ(list.status, 0);
	EXPECT_EQ(list.out.substr(0, list.out.find("F  ")),
	          "A   1 worlds   0 routes   0 border sides  Verdance\n"
	          "B   0 worlds   0 routes   0 border sides  Brinefold\n"
	          "C   0 worlds   0 routes   0 border sides  Emberfall\n"
	          "D   0 worlds   0 routes   0 border sides  Ashlands\n"
	          "E   0 worlds   0 routes   0 border sides  Hollowmere\n");
	EXPECT_EQ(list.errors, "");
	Output title = sectorTool("-s D " + sectorFixture("names.sec"), dir.path);
	EXPECT_NE(title.out.find("\n@Ashlands (Cindermark)\n"), std::string::npos) << title.out;

	// Names that only look like placeholders or file names stay whole.
	for (const char *name : { "Sector D", "sec_DD", "St. Ives", "Regina 2.0", "Ex Sub_a.DAT" }) {
		writeFile(dir.path + "/one.sec", std::string("C: ") + name + "\nCorvel        1703 C544755-7  A Ag  310 Im\n");
		Output run = sectorTool("-s C one.sec", dir.path);
		EXPECT_NE(run.out.find(std::string("\n@") + name + " (one)\n"), std::string::npos) << run.out;
	}
}

} // namespace
