// hxm on a whole sector: told apart from a subsector file by its content,
// opened on the subsector -s names, moved about by keys and clicks, and
// dumped as the subsector at the window's centre, byte for byte what
// hxm-sector's file of that subsector gives.
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sectortool.h"
#include "support.h"

namespace {

// The dump of `hxm-sector -s LETTER FILE | hxm -p -`.
Xwd subsectorDump(const std::string &letter, const std::string &file)
{
	TempDir dir;
	Output converted = sectorTool("-s " + letter + " '" + file + "'", dir.path);
	EXPECT_EQ(converted.status, 0) << converted.errors;
	Xwd xwd = {};
	EXPECT_TRUE(renderDump(converted.out, {}, &xwd));
	return xwd;
}

bool sameDump(const Xwd &a, const Xwd &b)
{
	return a.fileSize && a.fileSize == b.fileSize && a.data == b.data && a.colorEntries == b.colorEntries &&
	       std::equal(a.header, a.header + 25, b.header) && a.windowName == b.windowName;
}

const std::string sectorFile() { return fixture("whole-sector.sec"); }

// -p on a sector file writes the subsector of -s (A without it), by its
// letter or its name, saying nothing of the file's lines.
TEST(SectorShown, PrintOnlyIsTheDumpOfHxmSectorsSubsectorFile)
{
	struct Case {
		std::vector<std::string> choice;
		const char *letter;
	};
	const Case cases[] = { { {}, "A" }, { { "-s", "B" }, "B" }, { { "-sd" }, "D" } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.letter);
		TempDir dir;
		std::vector<std::string> args = c.choice;
		args.push_back("-p");
		args.push_back(sectorFile());
		RunResult run = runHxm(args, { dir.path, "private", "", 0 });
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.errors.find("look like a subsector file"), std::string::npos) << run.errors;
		Xwd shown = {};
		ASSERT_TRUE(readXwd(dir.path + "/hxm.xwd", &shown));
		EXPECT_TRUE(sameDump(shown, subsectorDump(c.letter, sectorFile())));
	}
}

// A folder of subsector files, as hxm-sector -a writes them, is the sector.
TEST(SectorShown, AFolderOfSubsectorFilesIsTheSector)
{
	TempDir dir;
	Output written = sectorTool("-a maps '" + sectorFile() + "'", dir.path);
	ASSERT_EQ(written.status, 0) << written.errors;
	for (const char *letter : { "A", "C" }) {
		SCOPED_TRACE(letter);
		TempDir out;
		RunResult run = runHxm({ "-p", "-s", letter, dir.path + "/maps" }, { out.path, "private", "", 0 });
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.errors, "");
		Xwd shown = {};
		ASSERT_TRUE(readXwd(out.path + "/hxm.xwd", &shown));
		EXPECT_TRUE(sameDump(shown, subsectorDump(letter, sectorFile())));
	}
}

TEST(SectorShown, ChoicesThatCannotBeHadAreSaid)
{
	struct Case {
		std::vector<std::string> args;
		std::string errors;
	};
	const std::string sub = fixture("two-worlds.dat");
	const Case cases[] = {
		{ { "-p", "-s", "Q", sectorFile() }, "hxm: no subsector \"Q\"; the subsectors are A to P, or their names\n" },
		{ { "-p", "-s", "B", sub }, "hxm: " + sub + " is a subsector file; -s is for sector files\n" },
		{ { "-p", "-m", sub + ".xml", sub }, "hxm: " + sub + " is a subsector file; -m is for sector files\n" },
		{ { "-p", "-s", "B", "-" }, "hxm: stdin is a subsector file; -s is for sector files\n" },
		{ { "-p", "-S", "poster", sub }, "hxm: " + sub + " is a subsector file; -S is for sector files\n" },
		{ { "-p", "-Sdark", sectorFile() },
		  "hxm: no style \"dark\"; the styles are classic, atlas, poster and handout\n" },
	};
	for (const Case &c : cases) {
		TempDir dir;
		RunResult run = runHxm(c.args, { dir.path, "private", readFile(sub), 0 });
		EXPECT_EQ(run.status, 1);
		EXPECT_EQ(run.errors, c.errors);
		EXPECT_TRUE(filesIn(dir.path).empty());
	}
}

// The dump of a sector's subsector is in the style's colours, without the
// zones that the handout leaves out.
TEST(SectorShown, TheDumpIsInTheStyle)
{
	TempDir dir;
	const std::string sector = dir.path + "/zones.sec";
	writeFile(sector, "Name          Hex  UWP        B Remarks         Z  PBG Al\n"
	                  "Redmoor       0102 A867A98-C  N Ag Ni           R 102 Im\n"
	                  "Farside       0905 B544755-7  N Ag Ni             102 Im\n");
	struct Case {
		std::vector<std::string> style;
		uint32_t ground;
		bool redZone;
	};
	const Case cases[] = {
		{ {}, 0xffffff, true },
		{ { "-S", "poster" }, 0x141821, false },
		{ { "-S", "handout" }, 0xffffff, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.style));
		TempDir out;
		std::vector<std::string> args = c.style;
		args.insert(args.end(), { "-p", sector });
		RunResult run = runHxm(args, { out.path, "private", "", 0 });
		ASSERT_EQ(run.status, 0) << run.errors;
		Xwd xwd = {};
		ASSERT_TRUE(readXwd(out.path + "/hxm.xwd", &xwd));
		EXPECT_EQ(rgbAt(xwd, 2, 2), c.ground);
		EXPECT_EQ(countRgb(xwd, 0, 0, 770, 1080, 0xff0000) > 0, c.redZone);
	}
}

class SectorOnScreen : public testing::Test {
protected:
	Session s;
	Window map = 0;

	void start(const std::vector<std::string> &args)
	{
		map = startShownSession(&s, args);
		ASSERT_TRUE(map);
	}
	void key(const char *name, const std::vector<const char *> &modifiers = {})
	{
		movePointer(s.display, rootX(385), rootY(543));
		typeKey(s.display, name, modifiers);
	}
	// PRINT MAP, once the program has handled what came before.
	Xwd printed()
	{
		std::string path = s.dir.path + "/hxm.xwd";
		remove(path.c_str());
		clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
		Xwd xwd = {};
		EXPECT_TRUE(waitForFile(path, 5000));
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		EXPECT_TRUE(readXwd(path, &xwd));
		return xwd;
	}
};

// Page Down and Page Up go by letter, Control with an arrow to the
// subsector beside in that direction; PRINT MAP writes the one at the
// window's centre.
TEST_F(SectorOnScreen, KeysMoveFromSubsectorToSubsector)
{
	start({ "-s", "A", sectorFile() });
	struct Step {
		const char *key;
		std::vector<const char *> modifiers;
		const char *letter;
	};
	const Step steps[] = {
		{ "Next", {}, "B" },
		{ "Down", { "Control_L" }, "F" },
		{ "Right", { "Control_L" }, "G" },
		{ "Prior", {}, "F" },
		{ "Left", { "Control_L" }, "E" },
		{ "Up", { "Control_L" }, "A" },
	};
	for (const Step &step : steps) {
		SCOPED_TRACE(step.key);
		key(step.key, step.modifiers);
		EXPECT_TRUE(sameDump(printed(), subsectorDump(step.letter, sectorFile()))) << step.letter;
	}
}

// s shows the whole sector; a click on a subsector zooms into it.
TEST_F(SectorOnScreen, TheWholeSectorAndAClickIntoASubsector)
{
	start({ sectorFile() });
	key("s");
	// The whole sector, 2930 x 4086 units, fitted into 770 x 1086 pixels:
	// subsector K (column 2, row 2) lies around the middle of its area.
	double scale = std::min(770.0 / 2930, 1086.0 / 4086);
	int left = (int)((770 - 2930 * scale) / 2), top = (int)((1086 - 4086 * scale) / 2);
	int x = left + (int)((2 * 720 + 385) * scale), y = top + (int)((2 * 1000 + 543) * scale);
	std::this_thread::sleep_for(std::chrono::milliseconds(200));
	clickAt(s.display, rootX(x), rootY(y), 1);
	EXPECT_TRUE(sameDump(printed(), subsectorDump("K", sectorFile())));
	EXPECT_EQ(readFile(s.dir.path + "/errors"), "");
}

// hxm carries libX11 and libxcb: the libraries that its module brings call
// those on the one connection, never the shared copies loaded with them.
TEST_F(SectorOnScreen, TheModulesLibrariesCallHxmsOwnXLibraries)
{
#ifndef HXM_STATIC_X
	GTEST_SKIP() << "hxm links the shared X libraries";
#endif
	std::string log = s.dir.path + "/bindings";
	commandPrefix = { "env", "LD_DEBUG=bindings", "LD_DEBUG_OUTPUT=" + log };
	start({ sectorFile() });
	commandPrefix.clear();
	key("s");   // the whole sector, drawn by cairo
	log += "." + std::to_string(s.pid);
	std::regex cairoToHxm("libcairo\\.so\\.2 \\[0\\] to " + std::string(HXM_BINARY) + " \\[0\\]: normal symbol `X");
	EXPECT_TRUE(waitUntil([&] { return std::regex_search(readFile(log), cairoToHxm); }, 5000));
	endSession(&s);
	std::string bindings = readFile(log);
	std::smatch shared;
	EXPECT_FALSE(std::regex_search(bindings, shared, std::regex(".* to [^ ]*/lib(X11|X11-xcb|xcb)\\.so\\.[0-9]+ .*")))
		<< shared.str();
}

// The sector on screen in its style: poster's dark ground; the polities in
// their colours, as hxm-print draws them, in classic (the default), and
// grey in atlas.
TEST(SectorStyles, TheSectorOnScreenIsDrawnInItsStyle)
{
	const std::string sector = fixture("sector/polities.sec"), metadata = fixture("sector/polities.xml");
	struct Case {
		std::vector<std::string> style;
		unsigned long ground, orrin;   // a margin's pixel; the middle of a side of Orrin's border
	};
	const Case cases[] = {
		{ {}, 0xffffff, 0xc02020 },
		{ { "-S", "poster" }, 0x141821, 0xc02020 },
		{ { "-Satlas" }, 0xffffff, 0x404040 },
	};
	BorderSegment side = sideSegment(2, 1, 0);
	size_t margin = 40 * 770 + 3, orrin = size_t(side.y1 + side.y2) / 2 * 770 + (side.x1 + side.x2) / 2;
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.style));
		Session s;
		std::vector<std::string> args = c.style;
		args.insert(args.end(), { "-m", metadata, sector });
		Window map = startShownSession(&s, args);
		ASSERT_TRUE(map);
		std::vector<unsigned long> pixels;
		bool drawn = waitUntil([&] {
			pixels = windowPixels(s.display, map, 770, 1086);
			return pixels[margin] == c.ground && pixels[orrin] == c.orrin;
		}, 5000);
		EXPECT_TRUE(drawn) << std::hex << pixels[margin] << " " << pixels[orrin];
	}
}

} // namespace
